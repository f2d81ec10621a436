#include "ayudas.h"

#include <QFile>
#include <QProcess>
#include <QTest>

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
