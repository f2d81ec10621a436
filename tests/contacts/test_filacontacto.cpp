#include "common/funcion.h"
#include "contacts/filacontacto.h"
#include "data/dataset.h"
#include "engine/error.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "storage/columnasagenda.h"
#include "storage/datamod.h"
#include "support/agendaprueba.h"

#include <QTest>
#include <functional>
#include <memory>

using C = testsupport::Contacto;

namespace {

// The text of the data::Error that f throws; empty when it throws none.
QString TextoError(const std::function<void()>& f)
{
    try {
        f();
    } catch (const data::Error& e) {
        return e.text();
    }
    return {};
}

} // namespace

// Saves and deletes work in the transaction they are given (here the data module's, as the
// list's) and are read back through the test kit's own attachment: what another user sees.
class TestFilaContacto : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void guardarNuevo_data();
    void guardarNuevo();
    void guardarExistente();
    void todasLasColumnas();
    void guardarSinFila();
    void borrar();
    void errorAlGuardar_data();
    void errorAlGuardar();
    void errorAlBorrar();
    void bufferDeLaLista();

private:
    data::Transaction& tx() { return dm->Ibt; }
    // Changes the row in the kit's attachment without committing: the row is locked for us.
    void Bloquear(int id);

    std::unique_ptr<testsupport::AgendaPrueba> m_db;
};

void TestFilaContacto::initTestCase()
{
    m_db = std::make_unique<testsupport::AgendaPrueba>();
    QVERIFY(m_db->conectado());
}

void TestFilaContacto::init()
{
    m_db->vaciar();
}

void TestFilaContacto::cleanup()
{
    if (m_db->tx().isActive())
        m_db->tx().rollback();
    if (tx().isActive())
        tx().commit();
}

void TestFilaContacto::Bloquear(int id)
{
    data::SqlStatement s(m_db->tx());
    s.setSql(QStringLiteral("update AGENDA set TELEFONO = '1' where ID = %1").arg(id));
    s.execute();
}

void TestFilaContacto::guardarNuevo_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("guardado");
    QTest::newRow("as typed") << "ANA GIL"
                              << "ANA GIL";
    QTest::newRow("blanks around") << "   ANA GIL  "
                                   << "ANA GIL";
    QTest::newRow("control characters around") << "\t\r\nANA GIL\n"
                                               << "ANA GIL";
    QTest::newRow("blanks inside stay") << " ANA  GIL "
                                        << "ANA  GIL";
    // Capitals are the editor's typing: the post does not make them.
    QTest::newRow("small letters stay") << " ana gil "
                                        << "ana gil";
}

void TestFilaContacto::guardarNuevo()
{
    QFETCH(QString, nombre);
    QFETCH(QString, guardado);
    const int antes = m_db->siguienteId();
    const int id = GuardarContacto(tx(), {{QStringLiteral("NOMBRE"), nombre},
                                          {QStringLiteral("TELEFONO"), QStringLiteral("912")},
                                          {QStringLiteral("FECHANACI"), QDate(1980, 2, 29)},
                                          {QStringLiteral("DIASANTO"), 7},
                                          {QStringLiteral("MESSANTO"), 3},
                                          {QStringLiteral("OBS"), QByteArray("{\\rtf1 x}")}});
    // The generator's next value, the one after what the kit took.
    QCOMPARE(id, antes + 1);
    // Committed at once, the transaction still running.
    QVERIFY(tx().isActive());
    QCOMPARE(m_db->ids(), QList<int>{id});
    QCOMPARE(m_db->columna(id, "NOMBRE").toString(), guardado);
    QCOMPARE(m_db->columna(id, "TELEFONO").toString(), QStringLiteral("912"));
    QCOMPARE(m_db->columna(id, "FECHANACI").toDate(), QDate(1980, 2, 29));
    QCOMPARE(m_db->columna(id, "DIASANTO").toInt(), 7);
    QCOMPARE(m_db->columna(id, "MESSANTO").toInt(), 3);
    QCOMPARE(m_db->columna(id, "OBS").toByteArray(), QByteArray("{\\rtf1 x}"));
    // What was not given is NULL.
    QVERIFY(!m_db->columna(id, "EMAIL").isValid());
    QVERIFY(!m_db->columna(id, "ANIVERSARIO").isValid());

    // An ID of 0 is no ID: another new row.
    const int otro = GuardarContacto(
        tx(), {{QStringLiteral("ID"), 0}, {QStringLiteral("NOMBRE"), QStringLiteral("LUIS")}});
    QCOMPARE(otro, id + 1);
    QCOMPARE(m_db->cuenta(), 2);
}

void TestFilaContacto::guardarExistente()
{
    const int id = m_db->insertar(C{.nombre = "MARTA",
                                    .fechanaci = QDate(1990, 1, 5),
                                    .obs = QByteArray("{\\rtf1 notas}"),
                                    .telefono = "600",
                                    .email = "marta@example.com",
                                    .poblacion = "Soria"});
    const int otro = m_db->insertar(C{.nombre = "PEDRO", .telefono = "700"});
    QCOMPARE(GuardarContacto(tx(), {{QStringLiteral("ID"), id},
                                    {QStringLiteral("NOMBRE"), QStringLiteral("  MARTA RUIZ ")},
                                    {QStringLiteral("TELEFONO"), QStringLiteral("601")},
                                    {QStringLiteral("EMAIL"), QVariant()},
                                    {QStringLiteral("ANIVERSARIO"), QDate(2015, 6, 20)}}),
             id);
    QVERIFY(tx().isActive());
    QCOMPARE(m_db->columna(id, "NOMBRE").toString(), QStringLiteral("MARTA RUIZ"));
    QCOMPARE(m_db->columna(id, "TELEFONO").toString(), QStringLiteral("601"));
    QVERIFY(!m_db->columna(id, "EMAIL").isValid());
    QCOMPARE(m_db->columna(id, "ANIVERSARIO").toDate(), QDate(2015, 6, 20));
    // The columns not given keep their values, the notes too.
    QCOMPARE(m_db->columna(id, "FECHANACI").toDate(), QDate(1990, 1, 5));
    QCOMPARE(m_db->columna(id, "POBLACION").toString(), QStringLiteral("Soria"));
    QCOMPARE(m_db->columna(id, "OBS").toByteArray(), QByteArray("{\\rtf1 notas}"));
    // Only that row.
    QCOMPARE(m_db->cuenta(), 2);
    QCOMPARE(m_db->columna(otro, "NOMBRE").toString(), QStringLiteral("PEDRO"));
    QCOMPARE(m_db->columna(otro, "TELEFONO").toString(), QStringLiteral("700"));
}

namespace {
// A value for each column the program uses but the ID, of its described type; otra gives
// different ones. A text fills the column's length.
ValoresContacto ValoresDePrueba(bool otra)
{
    ValoresContacto r;
    for (const ColumnaAgenda* col : ColumnasEnUso()) {
        QVariant v;
        switch (col->tipo) {
        case TipoColumnaAgenda::Entero:
            continue; // the key
        case TipoColumnaAgenda::Varchar:
        case TipoColumnaAgenda::Char:
            v = QString(col->longitud, otra ? u'B' : u'A');
            break;
        case TipoColumnaAgenda::Smallint:
            v = otra ? 9 : 4;
            break;
        case TipoColumnaAgenda::Fecha:
            v = otra ? QDate(2001, 6, 2) : QDate(1980, 2, 29);
            break;
        case TipoColumnaAgenda::Blob:
            v = otra ? QByteArray("{\\rtf1 b}") : QByteArray("{\\rtf1 a}");
            break;
        }
        r.insert(QLatin1String(col->nombre), v);
    }
    return r;
}
} // namespace

// The buffer's statements write and read back every described column.
void TestFilaContacto::todasLasColumnas()
{
    const auto comprobar = [this](int id, const ValoresContacto& valores) {
        for (auto it = valores.begin(); it != valores.end(); ++it)
            QVERIFY2(m_db->columna(id, it.key()) == it.value(), qPrintable(it.key()));
    };
    const ValoresContacto primeros = ValoresDePrueba(false);
    const ValoresContacto segundos = ValoresDePrueba(true);
    QCOMPARE(primeros.size(), qsizetype(ColumnasEnUso().size() - 1));
    const int id = GuardarContacto(tx(), primeros);
    QVERIFY(id > 0);
    comprobar(id, primeros);
    ValoresContacto cambio = segundos;
    cambio.insert(QStringLiteral("ID"), id);
    QCOMPARE(GuardarContacto(tx(), cambio), id);
    comprobar(id, segundos);

    // A refresh reads back what another user wrote, every column.
    data::DataSet ds;
    PrepararFilaContacto(ds, tx());
    ds.open();
    QCOMPARE(ds.rowCount(), 1);
    {
        data::SqlStatement s(m_db->tx());
        QStringList asignaciones;
        for (auto it = primeros.begin(); it != primeros.end(); ++it)
            asignaciones.append(it.key() + QStringLiteral(" = :") + it.key());
        s.setSql(QStringLiteral("update AGENDA set ") + asignaciones.join(u',') +
                 QStringLiteral(" where ID = :ID"));
        for (auto it = primeros.begin(); it != primeros.end(); ++it)
            s.setParam(it.key(), it.value());
        s.setParam(QStringLiteral("ID"), id);
        s.execute();
        m_db->tx().commit();
    }
    tx().commitRetaining(); // a snapshot that sees the other user's commit
    QVERIFY(ds.refresh());
    for (auto it = primeros.begin(); it != primeros.end(); ++it)
        QVERIFY2(ds.value(it.key()) == it.value(), qPrintable(it.key()));
}

void TestFilaContacto::guardarSinFila()
{
    const int id = m_db->insertar(C{.nombre = "MARTA"});
    QCOMPARE(GuardarContacto(tx(), {{QStringLiteral("ID"), id + 100},
                                    {QStringLiteral("NOMBRE"), QStringLiteral("NADIE")}}),
             0);
    QCOMPARE(m_db->ids(), QList<int>{id});
    QCOMPARE(m_db->columna(id, "NOMBRE").toString(), QStringLiteral("MARTA"));
}

void TestFilaContacto::borrar()
{
    const int id = m_db->insertar(C{.nombre = "MARTA", .obs = QByteArray("{\\rtf1 notas}")});
    const int otro = m_db->insertar(C{.nombre = "PEDRO"});
    QVERIFY(BorrarContacto(tx(), id));
    QVERIFY(tx().isActive());
    QCOMPARE(m_db->ids(), QList<int>{otro});
    // Gone already: nothing to delete.
    QVERIFY(!BorrarContacto(tx(), id));
    QCOMPARE(m_db->ids(), QList<int>{otro});
}

void TestFilaContacto::errorAlGuardar_data()
{
    QTest::addColumn<bool>("existente");
    QTest::addColumn<bool>("bloqueada");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("detalle"); // part of the error's text
    const QVariant largo(QString(51, QLatin1Char('A')));
    const QString truncado = QStringLiteral("expected length 50, actual 51");
    QTest::newRow("new, name too long") << false << false << "NOMBRE" << largo << truncado;
    QTest::newRow("new, postcode too long")
        << false << false << "CP" << QVariant(QStringLiteral("123456"))
        << "expected length 5, actual 6";
    QTest::newRow("new, no such column")
        << false << false << "COLOR" << QVariant(QStringLiteral("rojo"))
        << "Field 'COLOR' not found";
    QTest::newRow("existing, name too long") << true << false << "NOMBRE" << largo << truncado;
    QTest::newRow("existing, changed by another user")
        << true << true << "TELEFONO" << QVariant(QStringLiteral("2"))
        << "update conflicts with concurrent update";
}

void TestFilaContacto::errorAlGuardar()
{
    QFETCH(bool, existente);
    QFETCH(bool, bloqueada);
    QFETCH(QString, columna);
    QFETCH(QVariant, valor);
    QFETCH(QString, detalle);
    const int id = m_db->insertar(C{.nombre = "MARTA", .telefono = "600"});
    if (bloqueada)
        Bloquear(id);
    ValoresContacto valores{{columna, valor}};
    if (existente)
        valores.insert(QStringLiteral("ID"), id);
    const QString error = TextoError([&] { GuardarContacto(tx(), valores); });
    QVERIFY2(error.contains(detalle), qPrintable(error));
    if (bloqueada)
        m_db->tx().rollback();
    // Nothing written.
    QCOMPARE(m_db->ids(), QList<int>{id});
    QCOMPARE(m_db->columna(id, "NOMBRE").toString(), QStringLiteral("MARTA"));
    QCOMPARE(m_db->columna(id, "TELEFONO").toString(), QStringLiteral("600"));
    // The transaction goes on: the next save is committed.
    QVERIFY(tx().isActive());
    QCOMPARE(GuardarContacto(tx(), {{QStringLiteral("ID"), id},
                                    {QStringLiteral("TELEFONO"), QStringLiteral("601")}}),
             id);
    QCOMPARE(m_db->columna(id, "TELEFONO").toString(), QStringLiteral("601"));
    const int nuevo = GuardarContacto(tx(), {{QStringLiteral("NOMBRE"), QStringLiteral("LUIS")}});
    QCOMPARE(m_db->columna(nuevo, "NOMBRE").toString(), QStringLiteral("LUIS"));
}

void TestFilaContacto::errorAlBorrar()
{
    const int id = m_db->insertar(C{.nombre = "MARTA"});
    Bloquear(id);
    const QString error = TextoError([&] { BorrarContacto(tx(), id); });
    QVERIFY2(error.contains(QLatin1String("update conflicts with concurrent update")),
             qPrintable(error));
    m_db->tx().rollback();
    QCOMPARE(m_db->ids(), QList<int>{id});
    // Once the other side lets go, the delete goes through in the same transaction.
    QVERIFY(tx().isActive());
    QVERIFY(BorrarContacto(tx(), id));
    QCOMPARE(m_db->cuenta(), 0);
}

void TestFilaContacto::bufferDeLaLista()
{
    m_db->insertar(
        C{.nombre = "MARTA", .fechanaci = QDate(1990, 1, 5), .diasanto = 7, .messanto = 3});
    data::DataSet ds;
    PrepararFilaContacto(ds, tx());
    QCOMPARE(ds.selectSql(), QStringLiteral("select * from AGENDA"));
    ds.open();
    QCOMPARE(ds.rowCount(), 1);
    // The calculated columns follow the stored ones.
    QCOMPARE(ds.value(QStringLiteral("CALCFNACI")).toString(), QStringLiteral("05/01/1990"));
    QCOMPARE(ds.value(QStringLiteral("CALCSANTO")).toString(), QStringLiteral("7 Marzo"));

    // A post from the buffer: trimmed, generated ID, committed, the buffer still open on it.
    ds.append();
    ds.setValue(QStringLiteral("NOMBRE"), QStringLiteral("  LUIS  "));
    ds.post();
    const int id = ds.value(QStringLiteral("ID")).toInt();
    QVERIFY(id > 0);
    QCOMPARE(ds.value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("LUIS"));
    QCOMPARE(m_db->columna(id, "NOMBRE").toString(), QStringLiteral("LUIS"));
    QVERIFY(ds.isActive());
    QCOMPARE(ds.rowCount(), 2);

    // A delete from the buffer: committed at once.
    ds.remove();
    QCOMPARE(m_db->ids(QStringLiteral("where ID = %1").arg(id)).size(), 0);
    QVERIFY(ds.isActive());
    QCOMPARE(ds.rowCount(), 1);
}

QTEST_MAIN(TestFilaContacto)
#include "test_filacontacto.moc"
