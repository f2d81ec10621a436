#include "support/programacopiado.h"

#include "platform/singleinstance.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr QFile::Permissions kSoloDuenio = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
}

ProgramaCopiado::ProgramaCopiado(const QString& nombreCarpeta)
    : carpeta(nombreCarpeta.isEmpty() ? testsupport::tempDir()
                                      : testsupport::tempDir() + u'/' + nombreCarpeta),
      runtime(testsupport::tempDir()), config(testsupport::tempDir()),
      cerrojo(testsupport::tempDir())
{
    QFile::setPermissions(runtime, kSoloDuenio);
    m_valido = copiar();
}

bool ProgramaCopiado::copiar()
{
    const QString exe = qEnvironmentVariable("AGENDA_EXE");
    const QString destino = carpeta + QStringLiteral("/agenda");
    // A copy, not a link: the program folder is where the executable really is.
    if (exe.isEmpty() || !QDir().mkpath(carpeta) || !QFile::copy(exe, destino) ||
        !QFile::setPermissions(destino, kSoloDuenio))
        return false;
    ejecutable = QFileInfo(destino).canonicalFilePath();
    return true;
}

bool ProgramaCopiado::valido() const
{
    return m_valido && QFileInfo(ejecutable).isExecutable();
}

QProcessEnvironment ProgramaCopiado::entorno() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), cerrojo);
    return env;
}

std::unique_ptr<QProcess> ProgramaCopiado::iniciar(const QStringList& args) const
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(entorno());
    p->setWorkingDirectory(runtime); // not the program folder
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    testsupport::startInOwnSession(*p); // a copy a test stops must outlive its group's orphaning
    p->start(ejecutable, args);
    p->waitForStarted();
    return p;
}

bool ProgramaCopiado::escuchando() const
{
    return !QDir(runtime)
                .entryList({QStringLiteral("MemoreliaPlataforma*")}, QDir::System)
                .isEmpty();
}

bool ProgramaCopiado::reactivar() const
{
    platform::SingleInstance otra(runtime, ejecutable);
    return otra.sendReactivation(10000);
}

int ProgramaCopiado::procesos() const
{
    int n = 0;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& pid : pids) {
        bool numero = false;
        pid.toInt(&numero);
        if (!numero)
            continue;
        const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
        if (exe == ejecutable)
            ++n;
    }
    return n;
}
