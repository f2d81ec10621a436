// ratio events_100k: the main window's CargarEventos over 100,000 contacts, each with a birth
// date (a tenth without its year) and a name day, a third with an anniversary too (about
// 233,000 events, the grid attached and brought up to date), against, in the same run, a bare
// cursor over the same five columns on the engine's own API.
// ratio grid_scroll_200k: the grid over those 200,000 rows jumping anywhere and repainting,
// against repainting it where it stands: no cost per row of the table.
#include "common/funcion.h"
#include "data/query.h"
#include "engine/sqlstatement.h"
#include "events/menu.h"
#include "events/tablaeventos.h"
#include "storage/actstru.h"
#include "storage/crearbd.h"
#include "storage/datamod.h"
#include "support/mejores.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <firebird/Interface.h>
#include <map>

using namespace Firebird;

namespace {

const int NumContactos = 100000;

// The five columns through a cursor and the engine's own message buffer: the least any
// reader of those rows can cost.
class LecturaDirecta {
public:
    explicit LecturaDirecta(const QString& ruta)
    {
        m_master = fb_get_master_interface();
        ThrowStatusWrapper st(m_master->getStatus());
        IProvider* prov = m_master->getDispatcher();
        IXpbBuilder* dpb =
            m_master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, UsuarioAdmin().toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, PasswordAdmin().toUtf8().constData());
        m_att = prov->attachDatabase(&st, ruta.toUtf8().constData(), dpb->getBufferLength(&st),
                                     dpb->getBuffer(&st));
        dpb->dispose();
        prov->release();
        st.dispose();
    }
    ~LecturaDirecta()
    {
        ThrowStatusWrapper st(m_master->getStatus());
        m_att->detach(&st);
        st.dispose();
    }

    // Fetches every row; returns how many came back.
    long leer()
    {
        ThrowStatusWrapper st(m_master->getStatus());
        ITransaction* tra = m_att->startTransaction(&st, 0, nullptr);
        IStatement* stmt = m_att->prepare(&st, tra, 0, SqlContactosEventos.toUtf8().constData(), 3,
                                          IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = stmt->getOutputMetadata(&st);
        std::vector<unsigned char> buf(meta->getMessageLength(&st));
        IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
        long filas = 0;
        while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
            benchmark::DoNotOptimize(buf.data());
            ++filas;
        }
        rs->close(&st);
        meta->release();
        stmt->free(&st);
        tra->commit(&st);
        st.dispose();
        return filas;
    }

private:
    IMaster* m_master = nullptr;
    IAttachment* m_att = nullptr;
};

QTemporaryDir* g_dir = nullptr;
TfMenu* g_menu = nullptr;

void Preparar()
{
    g_dir = new QTemporaryDir;
    InicializarRutas(g_dir->path());
    if (!CrearBaseDatos())
        std::abort();
    dm = new Tdm;
    // Files are brought up to date as at every start.
    if (dm->Ibdb.isConnected())
        ActualizarEstructura(dm->Ibdb);
    // Every contact yields two or three events.
    data::SqlStatement ins(dm->Ibt);
    ins.setSql(QStringLiteral(
        "insert into AGENDA (ID, NOMBRE, FECHANACI, DIASANTO, MESSANTO, ANIVERSARIO) "
        "values (:ID, :NOMBRE, :FECHANACI, :DIASANTO, :MESSANTO, :ANIVERSARIO)"));
    const QDate base(1940, 1, 1);
    for (int i = 1; i <= NumContactos; ++i) {
        ins.setParam(QStringLiteral("ID"), i);
        ins.setParam(QStringLiteral("NOMBRE"), QStringLiteral("CONTACTO NUMERO %1").arg(i));
        const QDate naci = base.addDays((i * 7919) % 25000);
        ins.setParam(QStringLiteral("FECHANACI"),
                     i % 10 == 0 ? QDate(AnioDesconocido, naci.month(), naci.day()) : naci);
        ins.setParam(QStringLiteral("ANIVERSARIO"),
                     i % 3 == 0 ? QVariant(base.addDays(7000 + (i * 104729) % 20000)) : QVariant());
        ins.setParam(QStringLiteral("DIASANTO"), 1 + i % 28);
        ins.setParam(QStringLiteral("MESSANTO"), 1 + (i / 28) % 12);
        ins.execute();
    }
    dm->Ibt.commitRetaining();
    g_menu = new TfMenu(true);
    g_menu->show();
}

void BM_LecturaDirecta(benchmark::State& state)
{
    LecturaDirecta lectura(RutaBd);
    for (auto _ : state) {
        if (lectura.leer() != NumContactos)
            state.SkipWithError("rows missing");
    }
}

void BM_CargarEventos(benchmark::State& state)
{
    for (auto _ : state) {
        g_menu->CargarEventos();
        // The grid takes the new table in the next event-loop turn: part of the cost.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dm->Cds.rowCount());
    }
    state.counters["eventos"] = dm->Cds.rowCount();
}

QScrollBar* BarraVertical()
{
    return g_menu->DBGrid1->verticalScrollBar();
}

void BM_PintarRejillaEventos(benchmark::State& state)
{
    if (dm->Cds.rowCount() == 0) {
        g_menu->CargarEventos();
        QCoreApplication::processEvents();
    }
    BarraVertical()->setValue(BarraVertical()->maximum() / 2);
    for (auto _ : state)
        g_menu->DBGrid1->viewport()->repaint();
    state.counters["filas"] = g_menu->DBGrid1->model()->rowCount();
}

void BM_DesplazarRejillaEventos(benchmark::State& state)
{
    QScrollBar* barra = BarraVertical();
    quint32 semilla = 12345;
    for (auto _ : state) {
        semilla = semilla * 1103515245u + 12345u;
        barra->setValue(int(semilla % quint32(barra->maximum() + 1)));
        g_menu->DBGrid1->viewport()->repaint();
    }
    state.counters["filas"] = g_menu->DBGrid1->model()->rowCount();
}

} // namespace

BENCHMARK(BM_LecturaDirecta)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CargarEventos)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PintarRejillaEventos)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_DesplazarRejillaEventos)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Preparar();
    benchmark::Initialize(&argc, argv);
    MejoresTiempos informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    const double limite = informe.times["BM_LecturaDirecta"];
    const double tiempo = informe.times["BM_CargarEventos"];
    if (limite > 0 && tiempo > 0)
        std::printf("ratio events_100k %.3f\n", tiempo / limite);
    const double pintar = informe.times["BM_PintarRejillaEventos"];
    const double desplazar = informe.times["BM_DesplazarRejillaEventos"];
    if (pintar > 0 && desplazar > 0)
        std::printf("ratio grid_scroll_200k %.3f\n", desplazar / pintar);
    delete g_menu;
    delete dm;
    dm = nullptr;
    delete g_dir;
    return 0;
}
