#pragma once

#include "santoral/calendario.h"

#include <QDialog>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

// The calendar of saints' days as the windows use it.

// The program's calendar (the table with the user's own file over it). The first time a
// reading of the user's file found lines it did not understand, says which, owned by owner.
const santoral::Calendario& SantoralAvisado(QWidget* owner);

// The dates of one name, to choose the name day from:
//   TfSantoral w(this);
//   w.Mostrar(encuentro, dia, mes);
//   if (w.exec() == QDialog::Accepted) ... w.elegida()
class TfSantoral : public QDialog {
    Q_OBJECT
public:
    explicit TfSantoral(QWidget* parent = nullptr);

    // Lists the name's dates and selects the one of dia and mes, else the first fixed one.
    void Mostrar(const santoral::Encuentro& encuentro, int dia, int mes);
    // The date chosen; a fixed one.
    santoral::Fecha elegida() const;

    QLabel* LbNombre;
    QListWidget* LbFechas;
    QLabel* LbMovil;
    QPushButton* BbAceptar;
    QPushButton* BbCancelar;

private:
    void Habilitar();

    QList<santoral::Fecha> m_fechas;
};

// What the editor's "Santoral…" does for the name as typed: tells when the name is empty or
// unknown, else lets the user choose among its dates. The date chosen, if any.
std::optional<santoral::Fecha> ElegirOnomastica(QWidget* owner, const QString& nombre, int dia,
                                                int mes);
