#pragma once

#include <QProcess>
#include <QString>
#include <memory>

// The real program, copied into a temporary program folder of its own, with a private
// runtime folder (single-instance lock and socket) and configuration folder.
struct ProgramaCopiado {
    QString carpeta; // program folder: agenda and agenda.db
    QString runtime; // XDG_RUNTIME_DIR
    QString ejecutable;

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

// Runs a tool to its end; its output and error output, and in codigo its exit code (-1 when
// it crashed or did not end within two minutes).
QString Herramienta(const QString& programa, const QStringList& args, int* codigo);

// Peak resident memory (VmHWM) of a running process in KiB; -1 when unknown.
qint64 MemoriaPico(qint64 pid);
