#include "common/funcion.h"
#include "contacts/intercambioagenda.h"
#include "engine/error.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "exchange/fichero.h"
#include "santoral/calendario.h"
#include "santoral/delprograma.h"
#include "storage/datamod.h"
#include "support/agendaprueba.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTest>

#include <memory>

using C = testsupport::Contacto;
using exchange::FormatoExportacion;

namespace {

QString Escribir(const QByteArray& bytes, const QString& nombre)
{
    const QString ruta = testsupport::tempDir() + QLatin1Char('/') + nombre;
    testsupport::writeFile(ruta, bytes);
    return ruta;
}

const QByteArray kTresTarjetas =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana\r\nBDAY:1980-05-01\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Luis\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Eva\r\nEND:VCARD\r\n";

QStringList Nombres(const QList<exchange::Contacto>& contactos)
{
    QStringList r;
    for (const exchange::Contacto& c : contactos)
        r.append(c.nombre.toUpper());
    return r;
}

} // namespace

// The list's import and export without their dialogs, on the test kit's database: read in the
// data module's transaction (as the list's), written through the connection, read back
// through the kit's own attachment.
class TestIntercambioAgenda : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::AgendaPrueba> m_db;

    QStringList NombresEnLaAgenda()
    {
        QStringList r;
        for (int id : m_db->ids())
            r.append(m_db->columna(id, QStringLiteral("NOMBRE")).toString().toUpper());
        r.sort();
        return r;
    }

private slots:
    void initTestCase() { FijarHoy(QDate(2024, 5, 10)); }
    void init()
    {
        m_db = std::make_unique<testsupport::AgendaPrueba>();
        QVERIFY(m_db->conectado());
    }
    void cleanup()
    {
        if (dm->Ibt.isActive())
            dm->Ibt.commit();
        m_db.reset();
    }

    void leerParaImportar()
    {
        m_db->insertar(C{"ANA", QDate(1980, 5, 1)});
        m_db->insertar(C{"ZOE"});
        const Importacion i = LeerParaImportar(dm->Ibt, Escribir(kTresTarjetas, "tres.vcf"));
        QCOMPARE(Nombres(i.lectura.contactos), (QStringList{"ANA", "LUIS", "EVA"}));
        QCOMPARE(i.repetidos, (QList<bool>{true, false, false}));
        QCOMPARE(i.cuantosRepetidos(), 1);
        QVERIFY(!i.todosRepetidos());
    }

    // The list's transaction is running; what another user commits meanwhile counts.
    void repetidosConLoQueOtroConfirma()
    {
        m_db->insertar(C{"ANA", QDate(1980, 5, 1)});
        const QString fichero = Escribir(kTresTarjetas, "tres.vcf");
        QCOMPARE(LeerParaImportar(dm->Ibt, fichero).cuantosRepetidos(), 1);
        QVERIFY(dm->Ibt.isActive());
        m_db->insertar(C{"LUIS"});
        m_db->insertar(C{"EVA"});
        const Importacion i = LeerParaImportar(dm->Ibt, fichero);
        QCOMPARE(i.cuantosRepetidos(), 3);
        QVERIFY(i.todosRepetidos());
    }

    void ficheroQueNoSeLee_data()
    {
        QTest::addColumn<QString>("fichero");
        QTest::newRow("no existe") << testsupport::tempDir() + "/no.vcf";
        QTest::newRow("vacio") << Escribir(QByteArray(), "vacio.vcf");
        QTest::newRow("tarjeta cortada") << Escribir("BEGIN:VCARD\r\nFN:Eva\r\n", "cortada.vcf");
        QTest::newRow("binario") << Escribir(QByteArray("\0\1\2\3", 4), "binario.vcf");
    }
    void ficheroQueNoSeLee()
    {
        QFETCH(QString, fichero);
        QVERIFY_THROWS_EXCEPTION(exchange::ErrorFichero, LeerParaImportar(dm->Ibt, fichero));
    }

    void importarLeidos_data()
    {
        QTest::addColumn<bool>("omitir");
        QTest::addColumn<int>("escritos");
        QTest::addColumn<QStringList>("nombres");
        QTest::newRow("todos") << false << 3 << QStringList{"ANA", "ANA", "EVA", "LUIS", "ZOE"};
        QTest::newRow("sin los repetidos") << true << 2 << QStringList{"ANA", "EVA", "LUIS", "ZOE"};
    }
    void importarLeidos()
    {
        QFETCH(bool, omitir);
        QFETCH(int, escritos);
        QFETCH(QStringList, nombres);
        m_db->insertar(C{"ANA", QDate(1980, 5, 1)});
        m_db->insertar(C{"ZOE"});
        const Importacion i = LeerParaImportar(dm->Ibt, Escribir(kTresTarjetas, "tres.vcf"));
        QCOMPARE(ImportarLeidos(dm->Ibdb, i, omitir), escritos);
        // Committed: another attachment sees them.
        QCOMPARE(NombresEnLaAgenda(), nombres);
    }

    // Only the contacts without a name day whose name the calendar knows get one, the name's
    // first fixed date, and they are written with it.
    void completarImportados()
    {
        santoral::Calendario calendario;
        calendario.leer(santoral::TablaIncorporada());
        Importacion i = LeerParaImportar(
            dm->Ibt, Escribir("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:José Luis Pérez\r\nEND:VCARD\r\n"
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Kevin\r\nEND:VCARD\r\n"
                              "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Pilar\r\n"
                              "X-MEMORELIA-ONOMASTICA:--0101\r\nEND:VCARD\r\n",
                              "santos.vcf"));
        QCOMPARE(CompletarImportados(i, calendario), 1);
        QCOMPARE(ImportarLeidos(dm->Ibdb, i, false), 3);
        const auto onomastica = [&](const char* nombre) {
            const int id =
                m_db->ids(QStringLiteral("where NOMBRE = '%1'").arg(QString::fromUtf8(nombre)))
                    .value(0);
            QStringList r;
            for (const char* col : {"DIASANTO", "MESSANTO"}) {
                const QVariant v = m_db->columna(id, QLatin1String(col));
                r.append(v.isValid() ? QString::number(v.toInt()) : QStringLiteral("null"));
            }
            return r.join(u'/');
        };
        QCOMPARE(onomastica("JOSÉ LUIS PÉREZ"), QStringLiteral("19/3"));
        QCOMPARE(onomastica("KEVIN"), QStringLiteral("null/null"));
        QCOMPARE(onomastica("PILAR"), QStringLiteral("1/1"));
        // A second pass finds nothing left to complete.
        QCOMPARE(CompletarImportados(i, calendario), 0);
    }

    void todosRepetidosNoEscribeNada()
    {
        m_db->insertar(C{"ANA", QDate(1980, 5, 1)});
        m_db->insertar(C{"LUIS"});
        m_db->insertar(C{"EVA"});
        const Importacion i = LeerParaImportar(dm->Ibt, Escribir(kTresTarjetas, "tres.vcf"));
        QVERIFY(i.todosRepetidos());
        QCOMPARE(ImportarLeidos(dm->Ibdb, i, true), 0);
        QCOMPARE(m_db->cuenta(), 3);
    }

    // A row the database refuses: nothing of the file stays written.
    void errorAlImportarNoDejaNada()
    {
        m_db->insertar(C{"ZOE"});
        {
            data::Transaction t(m_db->db());
            data::SqlStatement s(t);
            s.setSql("create exception NO_EVA 'Eva no'");
            s.execute();
            t.commit();
        }
        {
            data::Transaction t(m_db->db());
            data::SqlStatement s(t);
            s.setSql("create trigger SIN_EVA for AGENDA before insert as begin "
                     "if (upper(new.NOMBRE) = 'EVA') then exception NO_EVA; end");
            s.execute();
            t.commit();
        }
        const Importacion i = LeerParaImportar(dm->Ibt, Escribir(kTresTarjetas, "tres.vcf"));
        QVERIFY_THROWS_EXCEPTION(data::Error, ImportarLeidos(dm->Ibdb, i, false));
        QCOMPARE(NombresEnLaAgenda(), QStringList{"ZOE"});
    }

    void tipoDeFichero_data()
    {
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("vCard 4.0") << int(FormatoExportacion::VCard40) << "vcf"
                                   << "vCard";
        QTest::newRow("vCard 3.0") << int(FormatoExportacion::VCard30) << "vcf"
                                   << "vCard";
        QTest::newRow("CSV") << int(FormatoExportacion::Csv) << "csv"
                             << "CSV";
        QTest::newRow("iCalendar") << int(FormatoExportacion::ICalendar) << "ics"
                                   << "iCalendar";
    }
    void tipoDeFichero()
    {
        QFETCH(int, formato);
        QFETCH(QString, extension);
        QFETCH(QString, nombre);
        const TipoFichero t = TipoDeFichero(FormatoExportacion(formato));
        QCOMPARE(t.extension, extension);
        QCOMPARE(t.nombre, nombre);
    }

    void exportar_data()
    {
        QTest::addColumn<int>("formato");
        QTest::addColumn<bool>("solo"); // only LUIS
        QTest::addColumn<int>("escritos");
        QTest::newRow("vCard 4.0, todos") << int(FormatoExportacion::VCard40) << false << 2;
        QTest::newRow("vCard 3.0, uno") << int(FormatoExportacion::VCard30) << true << 1;
        QTest::newRow("CSV, todos") << int(FormatoExportacion::Csv) << false << 2;
        QTest::newRow("CSV, uno") << int(FormatoExportacion::Csv) << true << 1;
        QTest::newRow("iCalendar, todos") << int(FormatoExportacion::ICalendar) << false << 2;
    }
    void exportar()
    {
        QFETCH(int, formato);
        QFETCH(bool, solo);
        QFETCH(int, escritos);
        m_db->insertar(
            C{.nombre = "ANA", .fechanaci = QDate(1980, 5, 1), .diasanto = 26, .messanto = 7});
        const int luis = m_db->insertar(C{"LUIS", QDate(1992, 2, 29)});
        const auto f = FormatoExportacion(formato);
        const QString ruta = testsupport::tempDir() + "/salida." + TipoDeFichero(f).extension;

        QCOMPARE(ExportarAgendaA(dm->Ibdb, ruta, f, solo ? luis : 0), escritos);

        const QByteArray bytes = exchange::LeerFichero(ruta);
        if (f == FormatoExportacion::ICalendar) {
            // Birthdays and the name day, from the day the calendar is made.
            QCOMPARE(bytes.count("BEGIN:VEVENT"), 3);
            QVERIFY(bytes.contains("SUMMARY:Onomástica de ANA"));
        } else {
            QCOMPARE(Nombres(exchange::LeerContactos(bytes).contactos),
                     solo ? QStringList{"LUIS"} : (QStringList{"ANA", "LUIS"}));
        }
    }

    // The ID of no contact: an empty file, not every contact.
    void exportarUnoQueNoEsta()
    {
        m_db->insertar(C{"ANA"});
        const QString ruta = testsupport::tempDir() + "/nadie.vcf";
        QCOMPARE(ExportarAgendaA(dm->Ibdb, ruta, FormatoExportacion::VCard40, 999999), 0);
        QVERIFY(!exchange::LeerFichero(ruta).contains("ANA"));
    }

    void exportarACarpetaQueNoExiste()
    {
        m_db->insertar(C{"ANA"});
        const QString ruta = testsupport::tempDir() + "/no/existe.vcf";
        QVERIFY_THROWS_EXCEPTION(exchange::ErrorFichero,
                                 ExportarAgendaA(dm->Ibdb, ruta, FormatoExportacion::VCard40, 0));
        QVERIFY(!QFile::exists(ruta));
    }
};

QTEST_GUILESS_MAIN(TestIntercambioAgenda)
#include "test_intercambioagenda.moc"
