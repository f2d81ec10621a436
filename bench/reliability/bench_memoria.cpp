// ratio startup_100k_memory: what the real program's peak resident memory (VmHWM) grows by
// when it starts hidden on 100,000 contacts instead of none, up to the point where its
// events are loaded, divided by the size of the database file that holds them. Above 1 the
// program keeps more than the whole file in memory.
// ratio startup_100k: that start-up's time against reading the same rows with isql-fb.
#include "common/funcion.h"
#include "engine/sqlstatement.h"
#include "platform/singleinstance.h"
#include "storage/actstru.h"
#include "storage/crearbd.h"
#include "storage/datamod.h"
#include "storage/funcionbd.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

#include <csignal>
#include <cstdio>
#include <vector>

namespace {

const char kRellenar[] =
    "insert into AGENDA (ID, NOMBRE, POBLACION, TELEFONO, FECHANACI, DIASANTO, MESSANTO)\n"
    "with recursive d (n) as (select 0 from rdb$database union all\n"
    "                         select n + 1 from d where n < 9),\n"
    "     c (i) as (select 1 + a.n + 10 * b.n + 100 * e.n + 1000 * f.n + 10000 * g.n\n"
    "               from d a, d b, d e, d f, d g)\n"
    "select i, ascii_char(65 + mod(i, 26)) || ' CONTACTO ' || lpad(i, 6, '0'), 'POBLACION',\n"
    "       '600' || i, dateadd(mod(i * 7, 30000) day to date '1920-01-01'),\n"
    "       mod(i, 28) + 1, mod(i, 12) + 1\n"
    "from c";

struct Carpeta {
    QTemporaryDir programa;
    QTemporaryDir runtime;
    QString exe;
    QString db() const { return programa.path() + QStringLiteral("/agenda.db"); }
};

// A program folder with a copy of the executable and a database of n contacts.
void Preparar(Carpeta& c, bool conContactos)
{
    QFile::setPermissions(c.runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    c.exe = c.programa.path() + QStringLiteral("/agenda");
    if (!QFile::copy(QStringLiteral(AGENDA_EXE_PATH), c.exe))
        qFatal("cannot copy the program");
    QFile::setPermissions(c.exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    c.exe = QFileInfo(c.exe).canonicalFilePath();
    InicializarRutas(c.programa.path());
    if (!CrearBaseDatos())
        qFatal("cannot build the database");
    if (!conContactos)
        return;
    dm = new Tdm;
    // Files are brought up to date as at every start.
    if (dm->Ibdb.isConnected())
        ActualizarEstructura(dm->Ibdb);
    data::SqlStatement s(dm->Ibt);
    EjecutarSql(s, QString::fromLatin1(kRellenar));
    dm->Ibt.commitRetaining();
    delete dm;
    dm = nullptr;
}

struct Medida {
    double segundos = 0;
    qint64 picoKiB = 0;
};

qint64 Pico(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts the program hidden and waits until it serves a later start, which it does only
// after its first showing has loaded the events.
Medida Arrancar(const Carpeta& c)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), c.runtime.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), c.programa.path() + QStringLiteral("/config"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer reloj;
    reloj.start();
    p.start(c.exe, {QStringLiteral("/autorun")});
    p.waitForStarted();
    platform::SingleInstance otra(c.runtime.path(), c.exe);
    QDeadlineTimer limite(300000);
    while (!otra.sendReactivation(1000)) {
        if (p.state() != QProcess::Running || limite.hasExpired())
            qFatal("the program did not come up");
        p.waitForFinished(20); // waiting on the process between attempts
    }
    Medida m;
    m.segundos = reloj.nsecsElapsed() / 1e9;
    // A second answer comes after the first showing for certain.
    otra.sendReactivation(60000);
    m.picoKiB = Pico(p.processId());
    ::kill(pid_t(p.processId()), SIGTERM);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        qFatal("the program did not end cleanly");
    return m;
}

double LeerConIsql(const QString& db)
{
    QElapsedTimer reloj;
    reloj.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("isql-fb"),
            {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSDBA"), db});
    p.write("select * from AGENDA;\n");
    p.closeWriteChannel();
    while (p.waitForReadyRead(-1))
        p.readAll();
    p.waitForFinished(-1);
    return reloj.nsecsElapsed() / 1e9;
}

Carpeta* g_vacia = nullptr;
Carpeta* g_llena = nullptr;
std::vector<Medida> g_vacias, g_llenas;
std::vector<double> g_isql;

void startup_100k(benchmark::State& estado)
{
    for (auto _ : estado) {
        const Medida llena = Arrancar(*g_llena);
        estado.SetIterationTime(llena.segundos);
        g_llenas.push_back(llena);
        g_vacias.push_back(Arrancar(*g_vacia));
        g_isql.push_back(LeerConIsql(g_llena->db()));
    }
}

template <typename T> T Mediana(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Carpeta vacia, llena;
    Preparar(vacia, false);
    Preparar(llena, true);
    g_vacia = &vacia;
    g_llena = &llena;

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("startup_100k", startup_100k)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_llenas.empty())
        return 0;

    std::vector<qint64> llenas, vacias;
    std::vector<double> tiempos;
    for (const Medida& m : g_llenas) {
        llenas.push_back(m.picoKiB);
        tiempos.push_back(m.segundos);
    }
    for (const Medida& m : g_vacias)
        vacias.push_back(m.picoKiB);
    const double fichero = QFileInfo(llena.db()).size() / 1024.0;
    std::printf("peak memory: %lld KiB on 100,000 contacts, %lld KiB on none; file %.0f KiB\n",
                static_cast<long long>(Mediana(llenas)), static_cast<long long>(Mediana(vacias)),
                fichero);
    std::printf("ratio startup_100k_memory %.3f\n", (Mediana(llenas) - Mediana(vacias)) / fichero);
    std::printf("ratio startup_100k %.3f\n", Mediana(tiempos) / Mediana(g_isql));
    return 0;
}
