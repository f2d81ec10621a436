#pragma once

#include <QLineEdit>

#include <stdexcept>

// Ten-thousandths in a signed 64-bit integer: four fixed decimal places.
using Currency = qint64;

// Raised when the text of a numeric edit cannot be read as a number.
class ErrorConversion : public std::runtime_error {
public:
    explicit ErrorConversion(const QString& mensaje) : std::runtime_error(mensaje.toStdString()) {}
};

// Single-line edit that lets through only what can make a number while typing
// and reads and writes its text as a number. Text set from code or pasted
// from the context menu is not filtered.
class TezEditNum : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int Decimales READ Decimales WRITE SetDecimales)

public:
    explicit TezEditNum(QWidget* parent = nullptr);

    // Digits allowed after the comma; 0 means whole numbers only.
    int Decimales() const { return Fdecimales; }
    void SetDecimales(int decimales) { Fdecimales = decimales; }

    // Blank text reads 0; text that is not a number throws ErrorConversion.
    Currency Value() const;
    void SetValue(Currency valor);
    // As Value, rounded first to Decimales places (halves to even).
    Currency AsCurrency() const;
    void SetAsCurrency(Currency valor) { SetValue(valor); }
    int AsInteger() const;
    void SetAsInteger(int valor);

signals:
    // A typed character was refused (after the beep).
    void CaracterRechazado(QChar caracter);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The character the key types, or a null QChar when it types none.
    static QChar CaracterTecleado(const QKeyEvent* event);
    bool Acepta(QChar& caracter) const;
    bool PuedeIrSigno() const;
    void Rechazar(QChar caracter);
    // The text as a number of the regional settings, rounded to the given
    // decimal places and scaled by 10^decimales.
    qint64 Convertir(int decimales) const;

    int Fdecimales = 0;
};
