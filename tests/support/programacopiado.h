#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

// The real program (AGENDA_EXE), copied into a program folder of its own, as a user's
// installation holds it, with private folders for what a user's session keeps apart: the
// runtime folder (single-instance lock and socket), the configuration folder and the engine's
// lock folder. Every test that starts the real program starts it through this.
struct ProgramaCopiado {
    QString carpeta;    // program folder: agenda and agenda.db
    QString runtime;    // XDG_RUNTIME_DIR
    QString config;     // XDG_CONFIG_HOME
    QString ejecutable; // its real path, as /proc/PID/exe names it
    // FIREBIRD_LOCK of the copies: the engine's locks of this process stay apart, as a user's
    // own copy keeps them; engines of two processes that share a lock folder can wait on each
    // other for good.
    QString cerrojo;

    // nombreCarpeta: the program folder's own name, inside a new temporary folder.
    explicit ProgramaCopiado(const QString& nombreCarpeta = QString());
    // Whether the copy is in place; check it with QVERIFY.
    bool valido() const;
    // Copies the executable into the program folder (again, after a test removed it).
    bool copiar();

    QProcessEnvironment entorno() const;
    // Starts a copy with the given arguments, in a session of its own as a launcher starts it;
    // the caller owns the process.
    std::unique_ptr<QProcess> iniciar(const QStringList& args) const;
    // True once the running copy listens for later starts.
    bool escuchando() const;
    // Asks the running copy to come forward, as a later start does; true when it answered.
    bool reactivar() const;
    // Processes running this program folder's executable.
    int procesos() const;

private:
    bool m_valido = false;
};
