#pragma once

#include "exchange/contacto.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// What an import will bring in, shown before anything is written; the user chooses to import
// every contact, to leave out those that look like ones already there, or to cancel.
//   TfImportar w(this);
//   w.Mostrar(fichero, lectura, repetidos);
//   if (w.exec() == QDialog::Accepted) ... w.swOmitirRepetidos
class TfImportar : public QDialog {
    Q_OBJECT
public:
    explicit TfImportar(QWidget* parent = nullptr);

    void Mostrar(const QString& fichero, const exchange::Lectura& lectura, int repetidos);

    // True when the user chose "Omitir los repetidos".
    bool swOmitirRepetidos = false;

    QLabel* LbResumen;
    QPlainTextEdit* MemoProblemas;
    // The incoming contacts without a name day get their name's from the calendar.
    QCheckBox* CbSantoral;
    QPushButton* BbTodos;
    QPushButton* BbOmitir;
    QPushButton* BbCancelar;
};

// How many problems the window lists, one a line.
inline constexpr int MaxProblemasMostrados = 100;
