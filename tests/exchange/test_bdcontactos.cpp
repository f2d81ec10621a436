#include "common/funcion.h"
#include "data/query.h"
#include "engine/database.h"
#include "engine/error.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "exchange/bdcontactos.h"
#include "exchange/csv.h"
#include "exchange/exportacion.h"
#include "exchange/fichero.h"
#include "exchange/vcard.h"
#include "richtext/rtfreader.h"
#include "support/agendaprueba.h"
#include "support/testsupport.h"

#include <QTest>

using namespace exchange;

namespace {

// A new agenda.db in a temporary program folder, attached.
struct Bd {
    testsupport::AgendaPrueba agenda;
    data::Database& db = agenda.db();

    void sql(const QString& texto, const QVariantHash& params = {})
    {
        data::Transaction t(db);
        data::SqlStatement s(t);
        s.setSql(texto);
        for (auto it = params.begin(); it != params.end(); ++it)
            s.setParam(it.key(), it.value());
        s.execute();
        t.commit();
    }

    QVariant uno(const QString& texto)
    {
        data::Transaction t(db);
        data::Query q(t);
        q.setSql(texto);
        q.open();
        const QVariant v = q.isEmpty() ? QVariant() : q.value(0);
        t.commit();
        return v;
    }

    int cuenta() { return uno(QStringLiteral("select count(*) from AGENDA")).toInt(); }

    QList<Contacto> leer(const QSet<int>& ids = {}, CamposLeidos campos = CamposLeidos::Todos)
    {
        data::Transaction t(db);
        QList<Contacto> r = LeerAgenda(t, ids, campos);
        t.commit();
        return r;
    }
};

QList<Contacto> SinId(QList<Contacto> l)
{
    for (Contacto& c : l)
        c.id = 0;
    return l;
}

Contacto Uno(const QString& nombre, const QDate& fechanaci = {})
{
    Contacto c;
    c.nombre = nombre;
    c.fechanaci = fechanaci;
    return c;
}

} // namespace

class TestBdContactos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ida_y_vuelta_data();
    void ida_y_vuelta();
    void columnas();
    void longitudes();
    void repetidos();
    void repetidosPorFecha();
    void errorNoDejaNada();
    void seleccion();
};

void TestBdContactos::initTestCase()
{
    FijarHoy(QDate(2026, 3, 10));
}

void TestBdContactos::ida_y_vuelta_data()
{
    QTest::addColumn<QString>("formato");
    QTest::newRow("vCard 4.0") << "vcf4";
    QTest::newRow("vCard 3.0") << "vcf3";
    QTest::newRow("CSV") << "csv";
}

// Rows as the windows write them, exported and imported into an empty agenda: the same
// contacts, field for field.
void TestBdContactos::ida_y_vuelta()
{
    QFETCH(QString, formato);
    Bd bd;
    bd.agenda.insertar({.nombre = "MARÍA PEÑA",
                        .fechanaci = QDate(1992, 2, 29),
                        .diasanto = 31,
                        .messanto = 4,
                        .aniversario = QDate(2015, 9, 12),
                        .obs = QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 "
                                          "Arial;}}\\f0\\fs20 Le gusta el \\b caf\\'e9\\b0 "
                                          ".\\par Segunda l\\'ednea\\par}"),
                        .telefono = "91 555 12 34",
                        .movil = "600 11 22 33",
                        .email = "maria@ejemplo.es",
                        .poblacion = "Alcalá de Henares",
                        .direccion = "Calle Mayor, 5",
                        .direccion2 = "2º B; izq.",
                        .cp = "288",
                        .provincia = "Madrid",
                        .pais = "España"});
    bd.agenda.insertar({.nombre = "LUIS", .fechanaci = QDate(1899, 12, 30)});
    bd.agenda.insertar({.nombre = "EVA SIN AÑO",
                        .fechanaci = QDate(AnioSinAnio, 2, 29),
                        .diasanto = 0,
                        .messanto = 0,
                        .aniversario = QDate(AnioSinAnio, 1, 1)});
    const QList<Contacto> antes = bd.leer();
    QCOMPARE(antes.size(), 3);
    QCOMPARE(antes[0].nombre, QStringLiteral("EVA SIN AÑO"));
    QCOMPARE(antes[1].fechanaci, QDate()); // day number 0 is none
    QCOMPARE(antes[2].cp, QStringLiteral("288"));
    QCOMPARE(antes[2].notas, QStringLiteral("Le gusta el café.\nSegunda línea"));

    const QByteArray fichero =
        formato == QLatin1String("csv")
            ? EscribirCsv(antes)
            : EscribirVCard(antes, formato == QLatin1String("vcf4") ? VersionVCard::V40
                                                                    : VersionVCard::V30);
    // The export writes each contact as it is read, to the same bytes.
    const QString ruta = testsupport::tempDir() + QStringLiteral("/contactos");
    const FormatoExportacion f = formato == QLatin1String("csv")    ? FormatoExportacion::Csv
                                 : formato == QLatin1String("vcf4") ? FormatoExportacion::VCard40
                                                                    : FormatoExportacion::VCard30;
    QCOMPARE(ExportarAgenda(bd.db, ruta, f, {}, Hoy(), QDateTime::currentDateTimeUtc()), 3);
    QCOMPARE(LeerFichero(ruta), fichero);
    QCOMPARE(ExportarAgenda(bd.db, ruta, f, {antes[1].id}, Hoy(), {}), 1);
    QCOMPARE(LeerContactos(LeerFichero(ruta)).contactos.value(0).nombre, QStringLiteral("LUIS"));
    GuardarFichero(ruta, fichero);
    bd.sql(QStringLiteral("delete from AGENDA"));
    const Lectura l = LeerContactos(LeerFichero(ruta));
    QVERIFY(l.problemas.isEmpty());
    QCOMPARE(Importar(bd.db, l.contactos), 3);
    QCOMPARE(SinId(bd.leer()), SinId(antes));
}

void TestBdContactos::columnas()
{
    Bd bd;
    const Lectura l = LeerContactos(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:  ana gil \r\nADR:;;C/ Sol 1;Vigo;;36201;\r\n"
        "BDAY:--0310\r\nX-MEMORELIA-ONOMASTICA:--0726\r\nNOTE:hola\\nadiós\r\nEND:VCARD\r\n");
    QCOMPARE(Importar(bd.db, l.contactos), 1);
    data::Transaction t(bd.db);
    data::Query q(t);
    q.setSql(QStringLiteral("select NOMBRE, CP, FECHANACI, DIASANTO, MESSANTO, OBS, TELEFONO, "
                            "ANIVERSARIO from AGENDA"));
    q.open();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.value(0).toString(), QStringLiteral("ANA GIL"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("36201"));
    QCOMPARE(q.value(2).toDate(), QDate(AnioSinAnio, 3, 10));
    QCOMPARE(q.value(3).toInt(), 26);
    QCOMPARE(q.value(4).toInt(), 7);
    QVERIFY(richtext::isRtf(q.value(5).toByteArray()));
    QVERIFY(!q.value(6).isValid()); // empty values are NULL, as the editor stores them
    QVERIFY(!q.value(7).isValid());
    t.commit();
    QCOMPARE(bd.leer().value(0).notas, QStringLiteral("hola\nadiós"));
    // The calendar's reading: the name and the dates only.
    const Contacto fechas = bd.leer({}, CamposLeidos::Fechas).value(0);
    QCOMPARE(fechas.nombre, QStringLiteral("ANA GIL"));
    QCOMPARE(fechas.fechanaci, QDate(AnioSinAnio, 3, 10));
    QCOMPARE(fechas.diasanto, 26);
    QVERIFY(fechas.notas.isEmpty() && fechas.cp.isEmpty());
}

// A value longer than any column is cut at its column's described length, which is the
// file's: the row goes in whole, each text filling its column.
void TestBdContactos::longitudes()
{
    Bd bd;
    Contacto c;
    for (const ColumnaTexto& col : ColumnasTexto)
        c.*col.campo = QString(60, u'x');
    Lectura l;
    QVERIFY(AnadirContacto(c, l));
    QCOMPARE(l.recortados, qsizetype(ColumnasTexto.size()));
    QCOMPARE(Importar(bd.db, l.contactos), 1);
    data::Transaction t(bd.db);
    for (const ColumnaTexto& col : ColumnasTexto) {
        data::Query q(t);
        q.setSql(QStringLiteral("select %1 from AGENDA").arg(QLatin1String(col.nombre)));
        q.open();
        QCOMPARE(q.value(0).toString().size(), qsizetype(col.longitud));
    }
    t.commit();
}

void TestBdContactos::repetidos()
{
    Bd bd;
    QCOMPARE(Importar(bd.db,
                      {Uno(QStringLiteral("ANA"), QDate(1980, 5, 1)), Uno(QStringLiteral("LUIS"))}),
             2);
    bd.agenda.insertar({.nombre = "PEPE", .fechanaci = QDate(1899, 12, 30)});
    const QList<Contacto> nuevos = {Uno(QStringLiteral("ANA"), QDate(1980, 5, 1)),
                                    Uno(QStringLiteral("ANA"), QDate(1981, 5, 1)),
                                    Uno(QStringLiteral("LUIS")), Uno(QStringLiteral("PEPE")),
                                    Uno(QStringLiteral("EVA"))};
    data::Transaction t(bd.db);
    const QList<bool> r = Repetidos(t, nuevos);
    t.commit();
    QCOMPARE(r, (QList<bool>{true, false, true, true, false}));
    QCOMPARE(Importar(bd.db, nuevos, r), 2);
    QCOMPARE(bd.cuenta(), 5);
    // Every one left out: nothing is written and nothing fails.
    QCOMPARE(Importar(bd.db, nuevos, QList<bool>(nuevos.size(), true)), 0);
    QCOMPARE(bd.cuenta(), 5);
}

// The same day is the same date, year-less ones too; a day the program takes as none
// (before day number 0, say) matches no date.
void TestBdContactos::repetidosPorFecha()
{
    Bd bd;
    QCOMPARE(Importar(bd.db, {Uno(QStringLiteral("ANA"), QDate(AnioSinAnio, 2, 29)),
                              Uno(QStringLiteral("LUIS"), QDate(1850, 1, 1)),
                              Uno(QStringLiteral("EVA"), QDate(9999, 12, 31))}),
             3);
    const QList<Contacto> nuevos = {
        Uno(QStringLiteral("ANA"), QDate(AnioSinAnio, 2, 29)),
        Uno(QStringLiteral("ANA"), QDate(AnioSinAnio, 3, 1)),
        Uno(QStringLiteral("ANA"), QDate(2004, 2, 29)),
        Uno(QStringLiteral("LUIS")),
        Uno(QStringLiteral("LUIS"), QDate(1899, 12, 30)),
        Uno(QStringLiteral("LUIS"), QDate(1899, 12, 31)),
        Uno(QStringLiteral("EVA"), QDate(9999, 12, 31)),
        Uno(QStringLiteral("Eva"), QDate(9999, 12, 31)),
    };
    data::Transaction t(bd.db);
    QCOMPARE(Repetidos(t, nuevos),
             (QList<bool>{true, false, false, true, true, false, true, false}));
    t.commit();
}

void TestBdContactos::errorNoDejaNada()
{
    Bd bd;
    Importar(bd.db, {Uno(QStringLiteral("ANA"))});
    // A value longer than its column makes the engine fail on the third row.
    const QList<Contacto> l = {Uno(QStringLiteral("B")), Uno(QStringLiteral("C")),
                               Uno(QString(51, QLatin1Char('D'))), Uno(QStringLiteral("E"))};
    QVERIFY_THROWS_EXCEPTION(data::Error, Importar(bd.db, l));
    QCOMPARE(bd.cuenta(), 1);
}

void TestBdContactos::seleccion()
{
    Bd bd;
    Importar(bd.db, {Uno(QStringLiteral("C")), Uno(QStringLiteral("A")), Uno(QStringLiteral("B"))});
    const QList<Contacto> todos = bd.leer();
    QCOMPARE(todos.size(), 3);
    QCOMPARE(todos[0].nombre, QStringLiteral("A"));
    const QList<Contacto> uno = bd.leer({todos[2].id});
    QCOMPARE(uno.size(), 1);
    QCOMPARE(uno[0].nombre, QStringLiteral("C"));
}

QTEST_MAIN(TestBdContactos)
#include "test_bdcontactos.moc"
