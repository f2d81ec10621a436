// ratio import_10k: a 10,000-card vCard file imported through the program's own path (read,
// look for repeated contacts, insert in one transaction) against the engine inserting the
// same rows with one prepared statement in one transaction on its bare API. Goal: at most 2.
// ratio export_ics_100k: the iCalendar export of 100,000 contacts (read from the database,
// events built, serialised, written) against libical building and serialising the same events
// from values computed beforehand, and writing them the same way. Goal: at most 1.5.
// ratio export_memory_{vcf,csv,ics}_100k: the peak resident memory of a process exporting
// those 100,000 contacts to a file, against a process that reads the same rows through the
// engine's cursor and keeps none of them. Goal: at most 1.5 (an export in bounded memory).
#include "common/funcion.h"
#include "engine/connection_state.h"
#include "engine/cp1252.h"
#include "engine/database.h"
#include "engine/fbapi.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "exchange/bdcontactos.h"
#include "exchange/exportacion.h"
#include "exchange/fichero.h"
#include "exchange/ical.h"
#include "exchange/vcard.h"
#include "richtext/rtfwriter.h"
#include "storage/crearbd.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <libical/ical.h>
#include <map>

namespace {

constexpr int kCards = 10000;
constexpr int kContactos = 100000;

// The fastest run of each benchmark, in seconds.
std::map<std::string, double> g_mejor;

// Times paso alone; despues runs untimed after each run.
template <class F, class G>
void Medir(benchmark::State& state, const char* nombre, F&& paso, G&& despues)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        paso();
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        double& m = g_mejor[nombre];
        m = m > 0 ? std::min(m, s) : s;
        despues();
    }
}

struct Bd {
    QTemporaryDir dir;
    data::Database db;

    Bd()
    {
        InicializarRutas(dir.path());
        if (!CrearBaseDatos())
            qFatal("no database");
        db.attach(RutaBd, UsuarioAdmin(), PasswordAdmin());
        // The structure check adds the anniversary column at start; there is no start here.
        sql("alter table AGENDA add ANIVERSARIO DATE");
    }
    void sql(const char* texto)
    {
        data::Transaction t(db);
        data::SqlStatement s(t);
        s.setSql(QString::fromLatin1(texto));
        s.execute();
        t.commit();
    }
};

QList<exchange::Contacto> Generar(int n)
{
    QList<exchange::Contacto> r;
    for (int i = 1; i <= n; ++i) {
        exchange::Contacto c;
        c.nombre = QStringLiteral("CONTACTO NÚMERO %1").arg(i);
        c.direccion = QStringLiteral("Calle Mayor %1").arg(i % 200);
        c.direccion2 = i % 3 ? QString() : QStringLiteral("2º B");
        c.poblacion = QStringLiteral("Alcalá de Henares");
        c.cp = QStringLiteral("28%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
        c.provincia = QStringLiteral("Madrid");
        c.pais = QStringLiteral("España");
        c.telefono = QStringLiteral("91 555 %1").arg(i % 10000);
        c.movil = QStringLiteral("600 %1").arg(i);
        c.email = QStringLiteral("persona%1@ejemplo.es").arg(i);
        c.fechanaci = i % 7 ? QDate(1950, 1, 1).addDays(i % 20000)
                            : QDate(exchange::AnioSinAnio, 1 + i % 12, 1 + i % 28);
        c.diasanto = 1 + i % 28;
        c.messanto = 1 + i % 12;
        if (i % 5 == 0)
            c.aniversario = QDate(2000, 1, 1).addDays(i % 5000);
        if (i % 10 == 0)
            c.notas = QStringLiteral("Notas del contacto %1\nSegunda línea").arg(i);
        r.append(c);
    }
    return r;
}

// The same rows through the engine's API alone: one prepared statement, one message buffer.
void InsertarDirecto(data::Database& db, const QList<exchange::Contacto>& contactos,
                     const QList<QByteArray>& rtf)
{
    using namespace Firebird;
    IAttachment* att = db.state()->att.get();
    data::fb::Status st;
    ITransaction* tra = att->startTransaction(&st, 0, nullptr);
    const char* sql = "insert into AGENDA (ID, NOMBRE, DIRECCION, DIRECCION2, POBLACION, CP, "
                      "PROVINCIA, PAIS, TELEFONO, MOVIL, EMAIL, FECHANACI, DIASANTO, MESSANTO, "
                      "OBS, ANIVERSARIO) values (gen_id(IDAGENDA, 1), ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                      "?, ?, ?, ?, ?, ?)";
    IStatement* stmt = att->prepare(&st, tra, 0, sql, 3, 0);
    IMessageMetadata* in = stmt->getInputMetadata(&st);
    std::vector<unsigned char> msg(in->getMessageLength(&st));
    const auto nulo = [&](unsigned i, bool es) {
        *reinterpret_cast<short*>(&msg[in->getNullOffset(&st, i)]) = es ? -1 : 0;
    };
    const auto texto = [&](unsigned i, const QString& v) {
        nulo(i, v.isEmpty());
        const QByteArray b = data::cp1252::encode(v);
        unsigned char* p = &msg[in->getOffset(&st, i)];
        if (in->getType(&st, i) == SQL_TEXT) {
            std::memset(p, ' ', in->getLength(&st, i));
            std::memcpy(p, b.constData(), size_t(b.size()));
        } else {
            *reinterpret_cast<unsigned short*>(p) = static_cast<unsigned short>(b.size());
            std::memcpy(p + 2, b.constData(), size_t(b.size()));
        }
    };
    const auto fecha = [&](unsigned i, const QDate& d) {
        nulo(i, !d.isValid());
        *reinterpret_cast<ISC_DATE*>(&msg[in->getOffset(&st, i)]) =
            ISC_DATE(d.toJulianDay() - 2400001);
    };
    const auto corto = [&](unsigned i, int v) {
        nulo(i, v <= 0);
        *reinterpret_cast<short*>(&msg[in->getOffset(&st, i)]) = short(v);
    };
    for (qsizetype k = 0; k < contactos.size(); ++k) {
        const exchange::Contacto& c = contactos[k];
        unsigned i = 0;
        for (const exchange::ColumnaTexto& col : exchange::ColumnasTexto)
            texto(i++, c.*col.campo);
        fecha(i++, c.fechanaci);
        corto(i++, c.diasanto);
        corto(i++, c.messanto);
        nulo(i, rtf[k].isEmpty());
        if (!rtf[k].isEmpty()) {
            ISC_QUAD id;
            IBlob* blob = att->createBlob(&st, tra, &id, 0, nullptr);
            blob->putSegment(&st, unsigned(rtf[k].size()), rtf[k].constData());
            blob->close(&st);
            *reinterpret_cast<ISC_QUAD*>(&msg[in->getOffset(&st, i)]) = id;
        }
        ++i;
        fecha(i++, c.aniversario);
        stmt->execute(&st, tra, in, msg.data(), nullptr, nullptr);
    }
    in->release();
    stmt->free(&st);
    tra->commit(&st);
}

struct EntornoImport {
    Bd bd;
    // The contact list's transaction, running while its window is open.
    data::Transaction lista{bd.db};
    QByteArray fichero;
    QList<exchange::Contacto> leidos;
    QList<QByteArray> rtf;

    EntornoImport()
    {
        fichero = exchange::EscribirVCard(Generar(kCards), exchange::VersionVCard::V30);
        leidos = exchange::LeerContactos(fichero).contactos;
        QTextDocument doc;
        for (const exchange::Contacto& c : leidos) {
            doc.setPlainText(c.notas);
            rtf.append(c.notas.isEmpty() ? QByteArray() : richtext::writeRtf(&doc));
        }
    }
};
EntornoImport* g_import = nullptr;

// Empties the table between runs. The scan afterwards collects the deleted rows' garbage here,
// untimed, instead of in the next run's first read.
void Vaciar()
{
    g_import->bd.sql("delete from AGENDA");
    g_import->bd.sql("select count(*) from AGENDA");
}

void BM_InsertDirecto(benchmark::State& state)
{
    Medir(
        state, "directo", [] { InsertarDirecto(g_import->bd.db, g_import->leidos, g_import->rtf); },
        Vaciar);
}

void BM_Importar(benchmark::State& state)
{
    Medir(
        state, "importar",
        [] {
            const exchange::Lectura l = exchange::LeerContactos(g_import->fichero);
            const QList<bool> repetidos = exchange::Repetidos(g_import->lista, l.contactos);
            if (exchange::Importar(g_import->bd.db, l.contactos, repetidos) != kCards)
                qFatal("not every card was imported");
        },
        Vaciar);
}

struct EntornoIcs {
    Bd bd;
    QString ruta;
    // What libical is given in the bare run: every value already computed.
    struct Valores {
        QByteArray uid, titulo;
        icaltimetype inicio, fin;
        short mes, dia;
    };
    std::vector<Valores> eventos;

    EntornoIcs()
    {
        ruta = bd.dir.path() + QStringLiteral("/agenda.ics");
        const QList<exchange::Contacto> todos = Generar(kContactos);
        exchange::Importar(bd.db, todos);
        data::Transaction t(bd.db);
        for (const exchange::Contacto& c : exchange::LeerAgenda(t))
            for (const exchange::EventoAnual& e : exchange::EventosAnuales(c, Hoy())) {
                icaltimetype d = icaltime_null_date();
                d.year = e.inicio.year();
                d.month = e.inicio.month();
                d.day = e.inicio.day();
                eventos.push_back({e.uid.toUtf8(), e.titulo.toUtf8(), d,
                                   icaltime_add(d, icaldurationtype_from_int(86400)), short(e.mes),
                                   short(e.diaDelMes)});
            }
        t.commit();
    }
};
EntornoIcs* g_ics = nullptr;

void BM_IcsDirecto(benchmark::State& state)
{
    Medir(
        state, "ics_directo",
        [] {
            icalcomponent* cal = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
            icalcomponent_add_property(cal, icalproperty_new_prodid("-//Memorelia//Agenda//ES"));
            icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
            icalcomponent_add_property(cal, icalproperty_new_calscale("GREGORIAN"));
            const icaltimetype stamp =
                icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
            for (const EntornoIcs::Valores& v : g_ics->eventos) {
                icalcomponent* ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
                icalcomponent_add_property(ev, icalproperty_new_uid(v.uid.constData()));
                icalcomponent_add_property(ev, icalproperty_new_dtstamp(stamp));
                icalcomponent_add_property(ev, icalproperty_new_dtstart(v.inicio));
                icalcomponent_add_property(ev, icalproperty_new_dtend(v.fin));
                icalrecurrencetype r;
                icalrecurrencetype_clear(&r);
                r.freq = ICAL_YEARLY_RECURRENCE;
                r.by_month[0] = v.mes;
                r.by_month_day[0] = v.dia;
                icalcomponent_add_property(ev, icalproperty_new_rrule(r));
                icalcomponent_add_property(ev, icalproperty_new_summary(v.titulo.constData()));
                icalcomponent_add_property(ev, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
                icalcomponent_add_component(cal, ev);
            }
            char* texto = icalcomponent_as_ical_string_r(cal);
            // Written as the export writes its file (beside it, then renamed), so that the
            // write weighs the same on both sides.
            exchange::GuardarFichero(g_ics->ruta, QByteArray(texto));
            free(texto);
            icalcomponent_free(cal);
        },
        [] {});
}

void BM_ExportarIcs(benchmark::State& state)
{
    Medir(
        state, "ics_exportar",
        [] {
            exchange::ExportarAgenda(g_ics->bd.db, g_ics->ruta,
                                     exchange::FormatoExportacion::ICalendar, {}, Hoy(),
                                     QDateTime::currentDateTimeUtc());
        },
        [] {});
}

// Peak resident memory of this process so far, in KiB.
long PicoMemoria()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// A process of its own: "--memoria MODE DATABASE FILE", MODE one of leer, vcf, csv, ics.
// Prints its peak memory.
int Hijo(const QString& modo, const QString& bd, const QString& fichero)
{
    data::Database db;
    db.attach(bd, UsuarioAdmin(), PasswordAdmin());
    if (modo == QLatin1String("leer")) {
        data::Transaction t(db);
        data::SqlStatement s(t);
        s.setSql(QStringLiteral("select ID, NOMBRE, DIRECCION, DIRECCION2, POBLACION, CP, "
                                "PROVINCIA, PAIS, TELEFONO, MOVIL, EMAIL, FECHANACI, DIASANTO, "
                                "MESSANTO, ANIVERSARIO, OBS from AGENDA order by NOMBRE, ID"));
        qint64 suma = 0;
        for (bool fila = s.execute(); fila; fila = s.next())
            for (int i = 0; i < s.fieldCount(); ++i)
                suma += s.value(i).toString().size();
        t.commit();
        if (suma == 0)
            qFatal("nothing read");
    } else {
        using exchange::FormatoExportacion;
        const FormatoExportacion f = modo == QLatin1String("ics")   ? FormatoExportacion::ICalendar
                                     : modo == QLatin1String("csv") ? FormatoExportacion::Csv
                                                                    : FormatoExportacion::VCard40;
        if (exchange::ExportarAgenda(db, fichero, f, {}, Hoy(), QDateTime::currentDateTimeUtc()) !=
            kContactos)
            qFatal("not every contact was exported");
    }
    db.detach();
    std::printf("%ld\n", PicoMemoria());
    return 0;
}

// Runs a process of its own in that mode and gives its peak memory in KiB.
long MemoriaDe(const QString& modo, const QString& bd, const QString& fichero)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--memoria"), modo, bd, fichero});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        qFatal("the memory run %s failed", qPrintable(modo));
    return p.readAllStandardOutput().trimmed().toLong();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--memoria") == 0)
        return Hijo(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                    QString::fromLocal8Bit(argv[4]));
    benchmark::Initialize(&argc, argv);
    // One reporter for both runs: the library's own does not survive a second run.
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    {
        EntornoImport e;
        g_import = &e;
        for (int round = 0; round < 5; ++round) {
            benchmark::RegisterBenchmark("BM_InsertDirecto", BM_InsertDirecto)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
            benchmark::RegisterBenchmark("BM_Importar", BM_Importar)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::ClearRegisteredBenchmarks();
        g_import = nullptr;
    }
    {
        EntornoIcs e;
        g_ics = &e;
        for (int round = 0; round < 2; ++round) {
            benchmark::RegisterBenchmark("BM_IcsDirecto", BM_IcsDirecto)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(2);
            benchmark::RegisterBenchmark("BM_ExportarIcs", BM_ExportarIcs)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(2);
        }
        benchmark::RunSpecifiedBenchmarks(&reporter);
        g_ics = nullptr;
        // The file is free for the processes of their own once this one lets it go.
        e.bd.db.detach();
        const long base = MemoriaDe(QStringLiteral("leer"), RutaBd, e.ruta);
        std::printf("memory read_100k %ld KiB\n", base);
        for (const char* formato : {"vcf", "csv", "ics"}) {
            const long pico = MemoriaDe(QString::fromLatin1(formato), RutaBd, e.ruta);
            std::printf("memory export_%s_100k %ld KiB\n", formato, pico);
            std::printf("ratio export_memory_%s_100k %.3f\n", formato, double(pico) / double(base));
        }
    }
    std::printf("ratio import_10k %.3f\n", g_mejor["importar"] / g_mejor["directo"]);
    std::printf("ratio export_ics_100k %.3f\n", g_mejor["ics_exportar"] / g_mejor["ics_directo"]);
    benchmark::Shutdown();
    return 0;
}
