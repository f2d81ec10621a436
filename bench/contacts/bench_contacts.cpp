// ratio list_100k: the contact list window opened on 100,000 contacts (shown, first paint
// done) against a bare fetch of the same statement on the engine's API, in the same run.
// Goal: at most 1.5. Also prints the memory of the open list against the size of the fetched
// data (goal: at most 3), and re-sorting, the A-Z jump and reopening after an edit against
// the bare fetch.
#include "common/funcion.h"
#include "contacts/agenda1.h"
#include "contacts/agenda2.h"
#include "data/connection_state.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/fbapi.h"
#include "data/query.h"
#include "data/sqlstatement.h"
#include "platform/messagebox.h"
#include "storage/actstru.h"
#include "storage/crearbd.h"
#include "storage/datamod.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kRows = 100000;

// Rows made inside the engine: names in a scrambled order, notes on every tenth contact. The
// loop variable is written ": i" because ":i" would be taken as a statement parameter.
const char* const kFill = R"(execute block as
declare i integer = 0;
begin
  while (i < 100000) do
  begin
    i = i + 1;
    insert into AGENDA (ID, NOMBRE, DIRECCION, DIRECCION2, POBLACION, CP, PROVINCIA, PAIS,
      TELEFONO, MOVIL, EMAIL, FECHANACI, DIASANTO, MESSANTO, OBS)
    values (gen_id(IDAGENDA, 1),
      ascii_char(65 + mod(: i * 7919, 26)) || ascii_char(65 + mod(: i * 104729, 26)) ||
        ' APELLIDO ' || : i,
      'Calle Mayor ' || mod(: i, 200), iif(mod(: i, 3) = 0, '2 B', null), 'Alcala de Henares',
      lpad(mod(: i, 1000), 5, '0'), 'Madrid', 'Espana', '91 555 ' || mod(: i * 31, 10000),
      '600 ' || : i, 'persona' || : i || '@ejemplo.es', dateadd(mod(: i, 20000) day to date '1950-01-01'),
      1 + mod(: i, 28), 1 + mod(: i, 12),
      iif(mod(: i, 10) = 0, '{\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Notas del contacto ' || : i || '\par}', null));
  end
end)";

long RssBytes()
{
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

struct Env {
    QTemporaryDir dir;
    double dataBytes = 0;    // the values fetched: text bytes and fixed-size columns
    double messageBytes = 0; // the engine's output messages for the same rows

    Env()
    {
        InicializarRutas(dir.path());
        if (!CrearBaseDatos())
            qFatal("no database");
        dm = new Tdm;
        // Files are brought up to date as at every start.
        if (dm->Ibdb.isConnected())
            ActualizarEstructura();
        data::SqlStatement s(dm->Ibt);
        s.setSql(QString::fromLatin1(kFill));
        try {
            s.execute();
        } catch (const data::Error& err) {
            qFatal("%s", qPrintable(err.text()));
        }
        dm->Ibt.commit();
        s.setSql(QStringLiteral(
            "select cast(sum(coalesce(octet_length(NOMBRE), 0) + "
            "coalesce(octet_length(DIRECCION), 0) + coalesce(octet_length(DIRECCION2), 0) + "
            "coalesce(octet_length(POBLACION), 0) + coalesce(octet_length(CP), 0) + "
            "coalesce(octet_length(PROVINCIA), 0) + coalesce(octet_length(PAIS), 0) + "
            "coalesce(octet_length(TELEFONO), 0) + coalesce(octet_length(MOVIL), 0) + "
            "coalesce(octet_length(EMAIL), 0)) as double precision) + count(*) * (4 + 4 + 2 + 2 + "
            "8) "
            "from AGENDA"));
        s.execute();
        dataBytes = s.value(0).toDouble();
        dm->Ibt.commit();
        dm->Ibt.start();
    }
    ~Env()
    {
        delete dm;
        dm = nullptr;
    }
};

Env* env = nullptr;

long BareFetch(const char* sql, std::size_t* messageLength = nullptr)
{
    using namespace Firebird;
    IAttachment* att = dm->Ibdb.state()->att;
    ITransaction* tra = dm->Ibt.state()->tra;
    data::fb::Status st;
    IStatement* stmt = att->prepare(&st, tra, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> buffer(meta->getMessageLength(&st));
    if (messageLength)
        *messageLength = buffer.size();
    IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
    long rows = 0;
    while (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK)
        ++rows;
    rs->close(&st);
    meta->release();
    stmt->free(&st);
    benchmark::DoNotOptimize(buffer.data());
    return rows;
}

std::unique_ptr<TfAgenda1> AbrirLista()
{
    auto w = std::make_unique<TfAgenda1>();
    w->show();
    QCoreApplication::processEvents();
    return w;
}

void CerrarLista(std::unique_ptr<TfAgenda1>& w)
{
    w->close(); // commits fully, as when the user leaves it
    w.reset();
    dm->Ibt.start();
}

void BM_BareFetchNombre(benchmark::State& state)
{
    long rows = 0;
    for (auto _ : state)
        rows = BareFetch("select * from agenda order by nombre");
    if (rows != kRows)
        state.SkipWithError("wrong row count");
}

void BM_BareFetchTelefono(benchmark::State& state)
{
    for (auto _ : state)
        BareFetch("select * from agenda order by TELEFONO");
}

void BM_ListOpen(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state) {
        auto w = AbrirLista();
        state.PauseTiming();
        rows = w->DBGrid1->model()->rowCount();
        CerrarLista(w);
        state.ResumeTiming();
    }
    if (rows != kRows)
        state.SkipWithError("wrong row count");
}

void BM_Resort(benchmark::State& state)
{
    auto w = AbrirLista();
    for (auto _ : state) {
        emit w->DBGrid1->horizontalHeader()->sectionClicked(1); // Teléfono
        QCoreApplication::processEvents();
        state.PauseTiming();
        emit w->DBGrid1->horizontalHeader()->sectionClicked(0);
        state.ResumeTiming();
    }
    CerrarLista(w);
}

void BM_Jump(benchmark::State& state)
{
    auto w = AbrirLista();
    // The first button switches "nombre" to "NOMBRE" and reads the list again; time the
    // jumps themselves.
    w->Botones->button(0)->click();
    int i = 0;
    for (auto _ : state) {
        w->Botones->button(25 - (i++ % 26))->click();
        QCoreApplication::processEvents();
    }
    CerrarLista(w);
}

// Edit the current contact's telephone, Guardar, and the list is read again.
void BM_ReopenAfterEdit(benchmark::State& state)
{
    auto w = AbrirLista();
    int n = 0;
    for (auto _ : state) {
        QTimer::singleShot(0, [&n] {
            if (auto* e = qobject_cast<TfAgenda2*>(QApplication::activeModalWidget())) {
                e->DBEdit11->setText(QStringLiteral("91 %1").arg(++n));
                emit e->DBEdit11->textEdited(e->DBEdit11->text());
                e->BbGuardaCli->click();
            }
        });
        w->acEditar->trigger();
        QCoreApplication::processEvents();
    }
    CerrarLista(w);
}

class Collector : public benchmark::ConsoleReporter {
public:
    // No colours: their escape codes would run into the ratio lines.
    Collector() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                double& t = times[r.run_name.function_name];
                const double now = r.GetAdjustedRealTime();
                t = t > 0 ? std::min(t, now) : now;
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::setNonInteractive(true);
    benchmark::Initialize(&argc, argv);
    Env e;
    env = &e;

    // Memory of the open list, after a first opening has set up what every window shares.
    std::size_t messageLength = 0;
    BareFetch("select * from agenda order by nombre", &messageLength);
    e.messageBytes = double(messageLength) * kRows;
    {
        auto w = AbrirLista();
        CerrarLista(w);
    }
    malloc_trim(0);
    const long before = RssBytes();
    auto w = AbrirLista();
    const long open = RssBytes();
    CerrarLista(w);
    const double memory = double(open - before);

    for (int round = 0; round < 3; ++round) {
        benchmark::RegisterBenchmark("BM_BareFetchNombre", BM_BareFetchNombre)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark("BM_ListOpen", BM_ListOpen)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
    benchmark::RegisterBenchmark("BM_BareFetchTelefono", BM_BareFetchTelefono)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark("BM_Resort", BM_Resort)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark("BM_Jump", BM_Jump)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReopenAfterEdit", BM_ReopenAfterEdit)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double bare = reporter.times["BM_BareFetchNombre"];
    const double bareTel = reporter.times["BM_BareFetchTelefono"];
    if (bare > 0 && reporter.times["BM_ListOpen"] > 0)
        std::printf("ratio list_100k %.3f\n", reporter.times["BM_ListOpen"] / bare);
    std::printf("memory list_100k: open list %.1f MB, fetched values %.1f MB, engine messages "
                "%.1f MB\n",
                memory / 1e6, e.dataBytes / 1e6, e.messageBytes / 1e6);
    std::printf("ratio list_100k_memory %.3f\n", memory / e.dataBytes);
    if (bareTel > 0 && reporter.times["BM_Resort"] > 0)
        std::printf("ratio resort_100k %.3f\n", reporter.times["BM_Resort"] / bareTel);
    if (bare > 0 && reporter.times["BM_Jump"] > 0)
        std::printf("ratio jump_100k %.3f\n", reporter.times["BM_Jump"] / bare);
    if (bare > 0 && reporter.times["BM_ReopenAfterEdit"] > 0)
        std::printf("ratio reopen_100k %.3f\n", reporter.times["BM_ReopenAfterEdit"] / bare);
    benchmark::Shutdown();
    return 0;
}
