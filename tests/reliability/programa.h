#pragma once

#include <QProcess>
#include <QString>
#include <functional>
#include <memory>

// The real program, copied into a temporary program folder of its own, with a private
// runtime folder (single-instance lock and socket) and configuration folder.
struct ProgramaCopiado {
    QString carpeta; // program folder: agenda and agenda.db
    QString runtime; // XDG_RUNTIME_DIR
    QString ejecutable;
    // FIREBIRD_LOCK of the copies: the engine's locks of this process stay apart, as a user's
    // own copy keeps them; engines of two processes that share a lock folder can wait on each
    // other for good.
    QString cerrojo;

    ProgramaCopiado();
    QProcessEnvironment entorno() const;
    // Starts a copy with the given arguments; the caller owns the process.
    std::unique_ptr<QProcess> iniciar(const QStringList& args) const;
    // True once the running copy listens for later starts.
    bool escuchando() const;
    // Asks the running copy to come forward, as a later start does; true when it answered.
    bool reactivar() const;
    // Processes running this program folder's executable.
    int procesos() const;
};

// Waits, running the event loop, until the condition holds or ms have gone by; false then.
// Unlike QTRY, which counts its steps, it keeps to the time when each try itself waits.
bool HastaQue(const std::function<bool()>& condicion, int ms);

// Runs a tool to its end; its output and error output, and in codigo its exit code (-1 when
// it crashed or did not end within two minutes).
QString Herramienta(const QString& programa, const QStringList& args, int* codigo);

// Peak resident memory (VmHWM) of a running process in KiB; -1 when unknown.
qint64 MemoriaPico(qint64 pid);
