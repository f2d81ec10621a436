#include "programa.h"

#include "platform/singleinstance.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

ProgramaCopiado::ProgramaCopiado()
{
    carpeta = testsupport::tempDir();
    runtime = testsupport::tempDir();
    cerrojo = testsupport::tempDir();
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ejecutable = carpeta + QStringLiteral("/agenda");
    // A copy, not a link: the program folder is where the executable really is.
    if (!QFile::copy(qEnvironmentVariable("AGENDA_EXE"), ejecutable))
        qFatal("cannot copy the program");
    QFile::setPermissions(ejecutable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ejecutable = QFileInfo(ejecutable).canonicalFilePath();
}

QProcessEnvironment ProgramaCopiado::entorno() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), carpeta + QStringLiteral("/config"));
    env.insert(QStringLiteral("FIREBIRD_LOCK"), cerrojo);
    return env;
}

std::unique_ptr<QProcess> ProgramaCopiado::iniciar(const QStringList& args) const
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(entorno());
    p->setWorkingDirectory(runtime); // not the program folder
    p->setProcessChannelMode(QProcess::ForwardedChannels);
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

bool HastaQue(const std::function<bool()>& condicion, int ms)
{
    return QTest::qWaitFor(condicion, ms);
}

QString Herramienta(const QString& programa, const QStringList& args, int* codigo)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    *codigo = -1;
    if (!p.waitForFinished(120000))
        return QStringLiteral("timed out");
    if (p.exitStatus() == QProcess::NormalExit)
        *codigo = p.exitCode();
    return QString::fromLocal8Bit(p.readAll());
}

qint64 MemoriaPico(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
