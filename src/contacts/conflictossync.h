#pragma once

#include <QDialog>

class QTableWidget;
class QPushButton;
namespace sincro {
class Programador;
}

// The fields a sync found changed on both sides: the value here was kept; the user may take
// the server's instead ("Usar el del servidor") or keep this one ("Mantener el mío").
class TfConflictosSync : public QDialog {
    Q_OBJECT
public:
    explicit TfConflictosSync(sincro::Programador& programador, QWidget* parent = nullptr);

    QTableWidget* Tabla;
    QPushButton* BbServidor;
    QPushButton* BbMio;

private:
    void Llenar();
    void Resolver(bool usarServidor);

    sincro::Programador& m_programador;
};
