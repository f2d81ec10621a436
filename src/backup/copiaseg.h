#pragma once

#include "backup/servicios.h"
#include "backup/ventanacopias.h"

// Backup window: checks the generation folders Copia1..Copia5 beside the program and backs
// the database up into Copia1, moving the older backups one generation up. The opener creates
// it, calls exec() and deletes it; nothing goes in or out.
class Tfcopiaseg : public VentanaCopias {
    Q_OBJECT
public:
    // servicio: the backup service; by default the local engine's.
    explicit Tfcopiaseg(QWidget* parent = nullptr, FuncionCopia servicio = {});

    void BbGoClick();
    void BbSalirClick();
    void HacerCopia();

    // Root of the generation folders: the program folder without its trailing separator.
    QString DirCopias;

protected:
    void FormShow() override;

private:
    FuncionCopia servicio;
};
