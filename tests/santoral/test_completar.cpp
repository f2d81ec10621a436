#include "engine/error.h"
#include "engine/transaction.h"
#include "santoral/completar.h"
#include "santoral/delprograma.h"
#include "storage/datamod.h"
#include "support/agendaprueba.h"

#include <QTest>

namespace {

using C = testsupport::Contacto;

} // namespace

class TestCompletar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void proponer();
    void proponerPorAcentos();
    void guardar();
    void guardarNoTocaLosQueYaTienen();
    void errorNoDejaNada();

private:
    QList<santoral::Propuesta> Proponer();

    std::unique_ptr<testsupport::AgendaPrueba> m_db;
    santoral::Calendario m_calendario;
};

void TestCompletar::initTestCase()
{
    m_db = std::make_unique<testsupport::AgendaPrueba>();
    m_calendario.leer(santoral::TablaIncorporada());
}

void TestCompletar::init()
{
    m_db->vaciar();
}

QList<santoral::Propuesta> TestCompletar::Proponer()
{
    data::Transaction tx(m_db->db());
    QList<santoral::Propuesta> r = santoral::Proponer(tx, m_calendario);
    tx.commit();
    return r;
}

// Only contacts without a name day whose name has a fixed day, in name order.
void TestCompletar::proponer()
{
    const int jose = m_db->insertar(C{.nombre = "JOSÉ LUIS PÉREZ"});
    const int carmen =
        m_db->insertar(C{.nombre = "LÓPEZ, MARÍA DEL CARMEN", .diasanto = 0, .messanto = 0});
    const int pepe = m_db->insertar(C{.nombre = "PEPE", .diasanto = 5}); // no month: none
    const int lola = m_db->insertar(C{.nombre = "LOLA", .diasanto = -1, .messanto = 3});
    m_db->insertar(C{.nombre = "JUAN", .diasanto = 1, .messanto = 1}); // has one
    m_db->insertar(C{.nombre = "KEVIN"});                              // unknown
    m_db->insertar(C{.nombre = "ROCÍO"});                              // movable only
    const QList<santoral::Propuesta> p = Proponer();
    QCOMPARE(p.size(), 4);
    QCOMPARE(p[0].id, jose);
    QCOMPARE(p[0].nombre, QStringLiteral("JOSÉ LUIS PÉREZ"));
    QCOMPARE(p[0].fechas.size(), 2);
    QCOMPARE(p[0].fechas[0].dia, 19);
    QCOMPARE(p[0].fechas[0].mes, 3);
    QCOMPARE(p[1].id, lola);
    QCOMPARE(p[1].fechas.size(), 1); // the movable Viernes de Dolores is left out
    QCOMPARE(p[1].fechas[0].mes, 9);
    QCOMPARE(p[2].id, carmen);
    QCOMPARE(p[2].fechas[0].dia, 16);
    QCOMPARE(p[2].fechas[0].mes, 7);
    QCOMPARE(p[3].id, pepe);
}

// A name several fold to is proposed the more common one's day, the other's offered after it.
void TestCompletar::proponerPorAcentos()
{
    const int julia = m_db->insertar(C{.nombre = "JULIÁ"});
    const int julian = m_db->insertar(C{.nombre = "PUIG, JULIÀ"});
    const int toni = m_db->insertar(C{.nombre = "TONI"});
    const int toni2 = m_db->insertar(C{.nombre = "TOÑI"});
    const QList<santoral::Propuesta> p = Proponer();
    QCOMPARE(p.size(), 4);
    QCOMPARE(p[0].id, julia);
    QCOMPARE(p[0].fechas.size(), 2);
    QCOMPARE(p[0].fechas[0].santo, QStringLiteral("Santa Julia"));
    QCOMPARE(p[0].fechas[1].mes, 1);
    QCOMPARE(p[1].id, julian);
    QCOMPARE(p[1].fechas.size(), 1);
    QCOMPARE(p[1].fechas[0].dia, 28);
    QCOMPARE(p[2].id, toni);
    QCOMPARE(p[2].fechas.size(), 2);
    QCOMPARE(p[3].id, toni2);
    QCOMPARE(p[3].fechas.size(), 1);
    QCOMPARE(p[3].fechas[0].dia, 13);
}

void TestCompletar::guardar()
{
    const int jose = m_db->insertar(C{.nombre = "JOSE"});
    const int juan = m_db->insertar(C{.nombre = "JUAN"});
    const int ana = m_db->insertar(C{.nombre = "ANA"});
    const int escritos = santoral::Guardar(m_db->db(), {{jose, 1, 5}, {juan, 24, 6}});
    QCOMPARE(escritos, 2);
    QCOMPARE(m_db->columna(jose, "DIASANTO").toInt(), 1);
    QCOMPARE(m_db->columna(jose, "MESSANTO").toInt(), 5);
    QCOMPARE(m_db->columna(juan, "DIASANTO").toInt(), 24);
    QCOMPARE(m_db->columna(juan, "MESSANTO").toInt(), 6);
    QVERIFY(!m_db->columna(ana, "DIASANTO").isValid());
    QVERIFY(!m_db->columna(ana, "MESSANTO").isValid());
    QCOMPARE(Proponer().size(), 1);
}

// A contact given a name day meanwhile keeps it.
void TestCompletar::guardarNoTocaLosQueYaTienen()
{
    const int jose = m_db->insertar(C{.nombre = "JOSE"});
    const int pepe = m_db->insertar(C{.nombre = "PEPE", .diasanto = 7, .messanto = 8});
    const int lola = m_db->insertar(C{.nombre = "LOLA", .diasanto = 0, .messanto = 4});
    QCOMPARE(santoral::Guardar(m_db->db(), {{jose, 19, 3}, {pepe, 19, 3}, {lola, 15, 9}}), 2);
    QCOMPARE(m_db->columna(jose, "DIASANTO").toInt(), 19);
    QCOMPARE(m_db->columna(pepe, "DIASANTO").toInt(), 7);
    QCOMPARE(m_db->columna(pepe, "MESSANTO").toInt(), 8);
    QCOMPARE(m_db->columna(lola, "DIASANTO").toInt(), 15);
    QCOMPARE(m_db->columna(lola, "MESSANTO").toInt(), 9);
}

// One transaction: a row that fails leaves none of the others written.
void TestCompletar::errorNoDejaNada()
{
    const int jose = m_db->insertar(C{.nombre = "JOSE"});
    const int juan = m_db->insertar(C{.nombre = "JUAN"});
    QVERIFY_THROWS_EXCEPTION(data::Error,
                             santoral::Guardar(m_db->db(), {{jose, 19, 3}, {juan, 100000, 6}}));
    QVERIFY(!m_db->columna(jose, "DIASANTO").isValid());
    QVERIFY(!m_db->columna(juan, "DIASANTO").isValid());
}

QTEST_GUILESS_MAIN(TestCompletar)
#include "test_completar.moc"
