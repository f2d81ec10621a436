// Backup and restore of a database of 100,000 contacts with notes through the program's
// windows, against gbak through the service manager on the same files in the same run.
#include "backup/copias.h"
#include "backup/copiaseg.h"
#include "backup/copiasegrest.h"
#include "backup/servicios.h"
#include "bdprueba.h"
#include "common/funcion.h"
#include "engine/database.h"
#include "engine/transaction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Contactos = 100000;

std::vector<double> tiempos[2][2]; // [backup, restore][program, gbak]

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Gbak(const QStringList& argumentos)
{
    QStringList args = {QStringLiteral("-se"), QStringLiteral("service_mgr")};
    args << argumentos << QStringLiteral("-user") << UsuarioAdmin() << QStringLiteral("-password")
         << PasswordAdmin();
    QElapsedTimer reloj;
    reloj.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("gbak"), args);
    p.waitForFinished(-1);
    p.readAll();
    const double s = reloj.nsecsElapsed() / 1e9;
    if (p.exitCode() != 0)
        qFatal("gbak failed: %s", qPrintable(args.join(' ')));
    return s;
}

void backup_100k(benchmark::State& estado)
{
    Tfcopiaseg f;
    f.show();
    const QString otra =
        QDir::tempPath() +
        QStringLiteral("/bench_gbak_%1.gbk").arg(QCoreApplication::applicationPid());
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        f.HacerCopia();
        const double s = reloj.nsecsElapsed() / 1e9;
        if (f.TextoEstado() != QStringLiteral("Terminado"))
            qFatal("backup failed");
        estado.SetIterationTime(s);
        tiempos[0][0].push_back(s);
        tiempos[0][1].push_back(Gbak({QStringLiteral("-b"), QStringLiteral("-v"), RutaBd, otra}));
    }
    QFile::remove(otra);
}

void restore_100k(benchmark::State& estado)
{
    data::Database bd; // closed: the program's connection is shut before the restore anyway
    data::Transaction t(bd);
    auto conexion = ConexionSobre(bd, t);
    Tfcopiasegrest f(nullptr, conexion.get());
    f.show();
    const QString gbk = DirGeneracion(QuitarDelimitador(DirPrograma), 1) + QStringLiteral("/") +
                        CambiarExtension(FicheroBd, QStringLiteral(".gbk"));
    const QString otra = DirPrograma + QStringLiteral("gbak.db");
    if (!QFile::exists(gbk)) {
        Tfcopiaseg copia;
        copia.show();
        copia.HacerCopia();
    }
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        f.BbGoClick();
        const double s = reloj.nsecsElapsed() / 1e9;
        if (!f.Restaurado())
            qFatal("restore failed");
        estado.SetIterationTime(s);
        tiempos[1][0].push_back(s);
        tiempos[1][1].push_back(
            Gbak({QStringLiteral("-c"), QStringLiteral("-rep"), QStringLiteral("-v"),
                  QStringLiteral("-p"), QStringLiteral("4096"), gbk, otra}));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    InicializarRutas(dir.path());
    if (!bdprueba::CrearAgenda(RutaBd) || !bdprueba::AnadirContactos(RutaBd, 1, Contactos))
        qFatal("cannot build the database");

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("backup_100k", backup_100k)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("restore_100k", restore_100k)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const char* nombres[2] = {"backup_100k", "restore_100k"};
    for (int i = 0; i < 2; ++i)
        if (!tiempos[i][0].empty())
            std::printf("ratio %s %.3f\n", nombres[i],
                        Mediana(tiempos[i][0]) / Mediana(tiempos[i][1]));
    return 0;
}
