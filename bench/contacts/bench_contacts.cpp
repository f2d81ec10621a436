// ratio list_100k: the contact list window opened on 100,000 contacts (shown, first paint
// done) against a bare fetch of the same statement (names in Spanish order) on the engine's
// API, in the same run; list_100k_vs_byte_order against the fetch in plain byte order.
// Goal: at most 1.5. Also prints the memory of the open list against the size of the fetched
// data (goal: at most 3), and re-sorting, the A-Z jump and reopening after an edit against
// the bare fetch.
// ratio search_100k: one keystroke in the list's search box over 100,000 contacts (filter,
// grid updated and painted) against a plain scan of the same five strings per contact held in
// memory with QString::contains, ignoring case. Goal: at most 2. search_first_100k is the
// first keystroke after the list was read, which also folds the search keys.
#include "common/funcion.h"
#include "contacts/agenda1.h"
#include "contacts/agenda2.h"
#include "contacts/listacontactos.h"
#include "data/dataset.h"
#include "data/query.h"
#include "data/searchfilter.h"
#include "engine/connection_state.h"
#include "engine/error.h"
#include "engine/fbapi.h"
#include "engine/sqlstatement.h"
#include "platform/messagebox.h"
#include "storage/actstru.h"
#include "storage/crearbd.h"
#include "storage/datamod.h"
#include "support/mejores.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <array>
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
            ActualizarEstructura(dm->Ibdb);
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
    IAttachment* att = dm->Ibdb.state()->att.get();
    ITransaction* tra = dm->Ibt.state()->tra.get();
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
        rows = BareFetch(SentenciaLista(QStringLiteral("nombre")).toUtf8().constData());
    if (rows != kRows)
        state.SkipWithError("wrong row count");
}

void BM_BareFetchTelefono(benchmark::State& state)
{
    for (auto _ : state)
        BareFetch(SentenciaLista(QStringLiteral("TELEFONO")).toUtf8().constData());
}

// The byte order the engine gave names before they were read in Spanish order.
void BM_BareFetchNombreBytes(benchmark::State& state)
{
    for (auto _ : state)
        BareFetch("select * from agenda order by nombre");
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

// The text typed, one keystroke before the next: "123" becomes "1234" and back.
const QString kBuscar = QStringLiteral("123");

void BM_SearchKeystroke(benchmark::State& state)
{
    auto w = AbrirLista();
    w->EdBuscar->setText(kBuscar);
    QCoreApplication::processEvents();
    int i = 0;
    int found = 0;
    for (auto _ : state) {
        w->EdBuscar->setText(i++ % 2 ? kBuscar : kBuscar + QLatin1Char('4'));
        QCoreApplication::processEvents();
        found = w->Filtro->rowCount();
    }
    if (found == 0 || found == kRows)
        state.SkipWithError("the search found nothing or everything");
    CerrarLista(w);
}

void BM_SearchFirstKeystroke(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto w = AbrirLista();
        state.ResumeTiming();
        w->EdBuscar->setText(kBuscar);
        QCoreApplication::processEvents();
        state.PauseTiming();
        CerrarLista(w);
        state.ResumeTiming();
    }
}

// The same five fields of every contact, as strings in memory.
std::vector<std::array<QString, 5>>& Textos()
{
    static std::vector<std::array<QString, 5>> textos = [] {
        std::vector<std::array<QString, 5>> t;
        auto w = AbrirLista();
        const data::DataSet& d = *w->IbdCli;
        const int campos[5] = {
            d.fieldIndex(QStringLiteral("NOMBRE")), d.fieldIndex(QStringLiteral("TELEFONO")),
            d.fieldIndex(QStringLiteral("MOVIL")), d.fieldIndex(QStringLiteral("EMAIL")),
            d.fieldIndex(QStringLiteral("POBLACION"))};
        t.resize(size_t(d.rowCount()));
        for (int r = 0; r < d.rowCount(); ++r)
            for (int c = 0; c < 5; ++c)
                t[size_t(r)][size_t(c)] = d.textValue(r, campos[c]);
        CerrarLista(w);
        return t;
    }();
    return textos;
}

void Scan(benchmark::State& state, Qt::CaseSensitivity cs)
{
    const auto& textos = Textos();
    int i = 0;
    for (auto _ : state) {
        const QString buscado = i++ % 2 ? kBuscar : kBuscar + QLatin1Char('4');
        std::vector<int> filas;
        for (size_t r = 0; r < textos.size(); ++r)
            for (const QString& t : textos[r])
                if (t.contains(buscado, cs)) {
                    filas.push_back(int(r));
                    break;
                }
        benchmark::DoNotOptimize(filas.data());
    }
}

void BM_ScanContains(benchmark::State& state)
{
    Scan(state, Qt::CaseInsensitive);
}

void BM_ScanContainsCaseSensitive(benchmark::State& state)
{
    Scan(state, Qt::CaseSensitive);
}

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
    benchmark::RegisterBenchmark("BM_BareFetchNombreBytes", BM_BareFetchNombreBytes)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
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
    for (int round = 0; round < 3; ++round) {
        benchmark::RegisterBenchmark("BM_ScanContains", BM_ScanContains)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark("BM_SearchKeystroke", BM_SearchKeystroke)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
    benchmark::RegisterBenchmark("BM_ScanContainsCaseSensitive", BM_ScanContainsCaseSensitive)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark("BM_SearchFirstKeystroke", BM_SearchFirstKeystroke)
        ->Unit(benchmark::kMillisecond);
    MejoresTiempos reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double bare = reporter.times["BM_BareFetchNombre"];
    const double bareTel = reporter.times["BM_BareFetchTelefono"];
    if (bare > 0 && reporter.times["BM_ListOpen"] > 0)
        std::printf("ratio list_100k %.3f\n", reporter.times["BM_ListOpen"] / bare);
    if (reporter.times["BM_BareFetchNombreBytes"] > 0)
        std::printf("ratio list_100k_vs_byte_order %.3f\n",
                    reporter.times["BM_ListOpen"] / reporter.times["BM_BareFetchNombreBytes"]);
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
    const double scan = reporter.times["BM_ScanContains"];
    const double scanCs = reporter.times["BM_ScanContainsCaseSensitive"];
    if (scan > 0 && reporter.times["BM_SearchKeystroke"] > 0) {
        std::printf("ratio search_100k %.3f\n", reporter.times["BM_SearchKeystroke"] / scan);
        std::printf("ratio search_first_100k %.3f\n",
                    reporter.times["BM_SearchFirstKeystroke"] / scan);
    }
    if (scanCs > 0 && reporter.times["BM_SearchKeystroke"] > 0)
        std::printf("ratio search_100k_vs_case_sensitive_scan %.3f\n",
                    reporter.times["BM_SearchKeystroke"] / scanCs);
    benchmark::Shutdown();
    return 0;
}
