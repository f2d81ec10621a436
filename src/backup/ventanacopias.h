#pragma once

#include "platform/busycursor.h"

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;
class QStatusBar;

// What the backup and the restore window share: a read-only memo over two full-width buttons
// and a one-area status line, client area 458 x 391, the memo growing with the window.
class VentanaCopias : public QDialog {
    Q_OBJECT
public:
    QPlainTextEdit* Memo1;
    QPushButton* BbGo;
    QPushButton* BbSalir;
    QStatusBar* Sb1;

    // Lines of the memo, in order.
    QStringList LineasMemo() const;
    // Text of the status line.
    QString TextoEstado() const;
    // True while the service runs; the window then refuses to close.
    bool Ocupado() const { return swOcupado; }

protected:
    // textoFallo: the status line after a failed run.
    VentanaCopias(QWidget* parent, const QString& titulo, int altoMemo, QString textoFallo);

    void AnadirLineas(const QStringList& lineas);
    // Appends one line of the service's output and lets the window repaint before the next.
    void AnadirLineaServicio(const QString& linea);
    void PonerEstado(const QString& texto);
    // Error text of a failed operation, shown by the general error report.
    void MostrarError(const QString& texto);
    // The end of a backup or restore, good or failed: buttons and cursor back, then either
    // the failure in the status line and the error, or "Terminado" with the beep.
    void TerminarTrabajo(platform::BusyCursor& cursor, const QString& error);

    virtual void FormShow() = 0;

    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    bool swOcupado = false;

private:
    int margenMemo; // client height minus memo height at the design size
    QString textoFallo;
};
