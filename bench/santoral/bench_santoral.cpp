// ratio santoral_100k: the name days of 100,000 contacts without one completed through the
// program's own path (the contacts read, their names matched against the calendar, every
// proposal written in one transaction) against the engine updating the same rows with the
// same days, with one prepared statement in one transaction on its bare API. Goal: at most 1.5.
#include "common/funcion.h"
#include "engine/connection_state.h"
#include "engine/database.h"
#include "engine/fbapi.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "exchange/bdcontactos.h"
#include "santoral/completar.h"
#include "santoral/delprograma.h"
#include "storage/crearbd.h"
#include "support/mejores.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kContactos = 100000;

struct Entorno {
    QTemporaryDir dir;
    data::Database db;
    // The contact list's transaction, running while its window is open.
    std::unique_ptr<data::Transaction> lista;
    santoral::Calendario calendario;
    // What the bare run writes: the days the program proposes.
    QList<santoral::Eleccion> elecciones;

    Entorno()
    {
        InicializarRutas(dir.path());
        if (!CrearBaseDatos())
            qFatal("no database");
        db.attach(RutaBd, UsuarioAdmin(), PasswordAdmin());
        sql("alter table AGENDA add ANIVERSARIO DATE");
        calendario = santoral::DelPrograma();
        // Names as users write them, every one different: no two contacts share a lookup.
        const QStringList nombres{"JOSÉ LUIS",
                                  "MARÍA DEL CARMEN",
                                  "ANTONIO",
                                  "Mª PILAR",
                                  "FRANCISCO JAVIER",
                                  "JUAN",
                                  "MARIA JOSE",
                                  "PEPE",
                                  "LOLA",
                                  "MANUEL",
                                  "ISABEL",
                                  "DAVID",
                                  "JORDI",
                                  "NÚRIA",
                                  "IÑAKI",
                                  "XOSÉ MANUEL",
                                  "ANA MARÍA",
                                  "CONCHA",
                                  "RAFA",
                                  "MARÍA TERESA",
                                  "LAURA",
                                  "CRISTINA",
                                  "PABLO",
                                  "JAVIER",
                                  "CARMEN"};
        const QStringList apellidos{"GARCÍA", "LÓPEZ",  "MARTÍNEZ", "SÁNCHEZ", "PÉREZ",
                                    "GÓMEZ",  "MARTÍN", "JIMÉNEZ",  "RUIZ",    "HERNÁNDEZ"};
        QList<exchange::Contacto> contactos;
        for (int i = 0; i < kContactos; ++i) {
            exchange::Contacto c;
            const QString nombre = nombres[i % nombres.size()];
            const QString apellido = apellidos[(i / nombres.size()) % apellidos.size()];
            c.nombre = i % 4 == 0 ? QStringLiteral("%1 %2, %3").arg(apellido).arg(i).arg(nombre)
                                  : QStringLiteral("%1 %2 %3").arg(nombre, apellido).arg(i);
            c.telefono = QStringLiteral("91 555 %1").arg(i % 10000);
            contactos.append(c);
        }
        exchange::Importar(db, contactos);
        lista = std::make_unique<data::Transaction>(db);
        for (const santoral::Propuesta& p : santoral::Proponer(*lista, calendario))
            elecciones.append({p.id, p.fechas.first().dia, p.fechas.first().mes});
        if (elecciones.size() != kContactos)
            qFatal("not every contact has a proposal");
    }
    void sql(const char* texto)
    {
        data::Transaction t(db);
        data::SqlStatement s(t);
        s.setSql(QString::fromLatin1(texto));
        s.execute();
        t.commit();
    }
    // Every name day emptied again, untimed; the scan afterwards collects the old versions
    // here instead of in the next run.
    void Vaciar()
    {
        sql("update AGENDA set DIASANTO = null, MESSANTO = null");
        sql("select count(*) from AGENDA where DIASANTO is null");
        lista->commitRetaining();
    }
};
Entorno* g = nullptr;

// The same days through the engine's API alone: one prepared statement, one message buffer.
void ActualizarDirecto()
{
    using namespace Firebird;
    IAttachment* att = g->db.state()->att.get();
    data::fb::Status st;
    ITransaction* tra = att->startTransaction(&st, 0, nullptr);
    IStatement* stmt = att->prepare(
        &st, tra, 0, "update AGENDA set DIASANTO = ?, MESSANTO = ? where ID = ?", 3, 0);
    IMessageMetadata* in = stmt->getInputMetadata(&st);
    std::vector<unsigned char> msg(in->getMessageLength(&st));
    for (unsigned i = 0; i < 3; ++i)
        *reinterpret_cast<short*>(&msg[in->getNullOffset(&st, i)]) = 0;
    short* dia = reinterpret_cast<short*>(&msg[in->getOffset(&st, 0)]);
    short* mes = reinterpret_cast<short*>(&msg[in->getOffset(&st, 1)]);
    int* id = reinterpret_cast<int*>(&msg[in->getOffset(&st, 2)]);
    for (const santoral::Eleccion& e : g->elecciones) {
        *dia = short(e.dia);
        *mes = short(e.mes);
        *id = e.id;
        stmt->execute(&st, tra, in, msg.data(), nullptr, nullptr);
    }
    in->release();
    stmt->free(&st);
    tra->commit(&st);
}

// The table is emptied again after each run, untimed.
void BM_Directo(benchmark::State& state)
{
    for (auto _ : state) {
        ActualizarDirecto();
        state.PauseTiming();
        g->Vaciar();
        state.ResumeTiming();
    }
}

void BM_Completar(benchmark::State& state)
{
    for (auto _ : state) {
        QList<santoral::Eleccion> e;
        for (const santoral::Propuesta& p : santoral::Proponer(*g->lista, g->calendario))
            e.append({p.id, p.fechas.first().dia, p.fechas.first().mes});
        if (santoral::Guardar(g->db, e) != kContactos)
            qFatal("not every contact was completed");
        state.PauseTiming();
        g->Vaciar();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    MejoresTiempos reporter;
    {
        Entorno e;
        g = &e;
        for (int round = 0; round < 3; ++round) {
            benchmark::RegisterBenchmark("BM_Directo", BM_Directo)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(2);
            benchmark::RegisterBenchmark("BM_Completar", BM_Completar)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(2);
        }
        benchmark::RunSpecifiedBenchmarks(&reporter);
        g = nullptr;
    }
    const double directo = reporter.times["BM_Directo"];
    if (directo > 0)
        std::printf("ratio santoral_100k %.3f\n", reporter.times["BM_Completar"] / directo);
    benchmark::Shutdown();
    return 0;
}
