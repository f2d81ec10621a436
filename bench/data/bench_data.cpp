// ratio query_fetch: 100,000 AGENDA rows read through data::Query against a bare fetch loop
// on the engine's API, in the same run. Goal: at most 1.2.
#include "data/query.h"
#include "engine/connection_state.h"
#include "engine/database.h"
#include "engine/fbapi.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "support/mejores.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int kRows = 100000;
const char* const kSelect = "select * from AGENDA";

struct Env {
    QTemporaryDir dir;
    data::Database db;
    std::unique_ptr<data::Transaction> tx;

    Env()
    {
        db.create(dir.path() + QStringLiteral("/bench.db"), QStringLiteral("SYSDBA"),
                  QStringLiteral("x"));
        tx = std::make_unique<data::Transaction>(db);
        data::SqlStatement s(*tx);
        s.setSql(QStringLiteral(
            "CREATE TABLE AGENDA (ID INTEGER NOT NULL, NOMBRE VARCHAR(50), DIRECCION "
            "VARCHAR(50), DIRECCION2 VARCHAR(50), POBLACION VARCHAR(50), CP CHAR(5), PROVINCIA "
            "VARCHAR(30), PAIS VARCHAR(30), TELEFONO VARCHAR(30), MOVIL VARCHAR(30), EMAIL "
            "VARCHAR(50), FECHANACI DATE, DIASANTO SMALLINT, MESSANTO SMALLINT, OBS BLOB "
            "SUB_TYPE 0 SEGMENT SIZE 80, PRIMARY KEY (ID))"));
        s.execute();
        tx->commit();
        s.setSql(QStringLiteral(
            "insert into AGENDA values (:ID, :NOMBRE, :DIR, :DIR2, :POB, :CP, :PROV, :PAIS, "
            ":TEL, :MOVIL, :EMAIL, :FECHA, :DS, :MS, :OBS)"));
        for (int i = 1; i <= kRows; ++i) {
            s.setParam(QStringLiteral("ID"), i);
            s.setParam(QStringLiteral("NOMBRE"), QStringLiteral("Contacto número %1").arg(i));
            s.setParam(QStringLiteral("DIR"), QStringLiteral("Calle Mayor %1").arg(i % 200));
            s.setParam(QStringLiteral("DIR2"),
                       i % 3 ? QVariant() : QVariant(QStringLiteral("2º B")));
            s.setParam(QStringLiteral("POB"), QStringLiteral("Alcalá de Henares"));
            s.setParam(QStringLiteral("CP"),
                       QStringLiteral("28%1").arg(i % 1000, 3, 10, QChar(u'0')));
            s.setParam(QStringLiteral("PROV"), QStringLiteral("Madrid"));
            s.setParam(QStringLiteral("PAIS"), QStringLiteral("España"));
            s.setParam(QStringLiteral("TEL"), QStringLiteral("91 555 %1").arg(i % 10000));
            s.setParam(QStringLiteral("MOVIL"), QStringLiteral("600 %1").arg(i));
            s.setParam(QStringLiteral("EMAIL"), QStringLiteral("persona%1@ejemplo.es").arg(i));
            s.setParam(QStringLiteral("FECHA"), QDate(1950, 1, 1).addDays(i % 20000));
            s.setParam(QStringLiteral("DS"), 1 + i % 28);
            s.setParam(QStringLiteral("MS"), 1 + i % 12);
            s.setParam(QStringLiteral("OBS"),
                       i % 10 ? QVariant() : QVariant(QByteArray("{\\rtf1 nota}")));
            s.execute();
        }
        tx->commit();
        tx->start();
    }
};

Env* env = nullptr;

void BM_BareFetch(benchmark::State& state)
{
    using namespace Firebird;
    IAttachment* att = env->db.state()->att.get();
    ITransaction* tra = env->tx->state()->tra.get();
    long rows = 0;
    for (auto _ : state) {
        data::fb::Status st;
        IStatement* stmt =
            att->prepare(&st, tra, 0, kSelect, 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = stmt->getOutputMetadata(&st);
        std::vector<unsigned char> buffer(meta->getMessageLength(&st));
        IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
        rows = 0;
        while (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK)
            ++rows;
        rs->close(&st);
        meta->release();
        stmt->free(&st);
        benchmark::DoNotOptimize(buffer.data());
    }
    if (rows != kRows)
        state.SkipWithError("wrong row count");
}

void BM_QueryFetch(benchmark::State& state)
{
    long rows = 0;
    for (auto _ : state) {
        data::Query q(*env->tx);
        q.setSql(QString::fromLatin1(kSelect));
        q.open();
        rows = q.rowCount();
        benchmark::DoNotOptimize(rows);
    }
    if (rows != kRows)
        state.SkipWithError("wrong row count");
}

// Reads every value of every row: what a list does once the rows are in.
void BM_QueryReadAll(benchmark::State& state)
{
    data::Query q(*env->tx);
    q.setSql(QString::fromLatin1(kSelect));
    q.open();
    const int nf = q.fieldCount() - 1; // OBS (a blob) is left to when it is asked for
    for (auto _ : state) {
        for (int r = 0; r < q.rowCount(); ++r)
            for (int f = 0; f < nf; ++f)
                benchmark::DoNotOptimize(q.value(r, f));
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Env e;
    env = &e;
    for (int round = 0; round < 5; ++round) { // interleaved, so load on the machine hits both
        benchmark::RegisterBenchmark("BM_BareFetch", BM_BareFetch)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark("BM_QueryFetch", BM_QueryFetch)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
    benchmark::RegisterBenchmark("BM_QueryReadAll", BM_QueryReadAll)->Unit(benchmark::kMillisecond);
    MejoresTiempos reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.times["BM_BareFetch"];
    const double query = reporter.times["BM_QueryFetch"];
    if (bare > 0 && query > 0)
        std::printf("ratio query_fetch %.3f\n", query / bare);
    e.tx->commit();
    benchmark::Shutdown();
    return 0;
}
