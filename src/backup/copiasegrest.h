#pragma once

#include "backup/servicios.h"
#include "backup/ventanacopias.h"

// Restore window: restores the newest backup (Copia1 under PathGbk of agenda.ini, or beside
// the program) over the database. It closes the program's connection first. Once a restore
// has completed, closing the window tells the user that the program ends and sets
// FinPrograma(); the opener then ends the program without its own exit question.
//
// The opener:
//     Tfcopiasegrest f(this);
//     f.exec();
//     if (f.FinPrograma()) { /* quit without asking; the connection is already closed */ }
class Tfcopiasegrest : public VentanaCopias {
    Q_OBJECT
public:
    // conexion: the connection to close before the restore and to reopen after a failed one;
    // by default the data module's. servicio: by default the local engine's restore service.
    explicit Tfcopiasegrest(QWidget* parent = nullptr, ConexionPrograma* conexion = nullptr,
                            FuncionRestauracion servicio = {});
    ~Tfcopiasegrest() override;

    void BbGoClick();
    void BbSalirClick();

    // True once a restore has completed in this window.
    bool Restaurado() const { return swRestaurado; }
    // True once the window closed after a completed restore: the program must end now.
    bool FinPrograma() const { return swFinPrograma; }

    // Root of the generation folders to restore from, set at every showing.
    QString DirRestaurar;

signals:
    // Emitted when the window closes after a completed restore (FinPrograma() is then true).
    void FinProgramaSolicitado();

public slots:
    void done(int resultado) override;

protected:
    void FormShow() override;
    void FormClose();

private:
    std::unique_ptr<ConexionPrograma> conexionPropia;
    ConexionPrograma* conexion;
    FuncionRestauracion servicio;
    bool swRestaurado = false;
    bool swFinPrograma = false;
};
