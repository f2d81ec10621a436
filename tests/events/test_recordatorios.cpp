#include "common/funcion.h"
#include "data/memtable.h"
#include "events/recordatorios.h"
#include "events/tablaeventos.h"
#include "storage/datamod.h"
#include "storage/recordatoriosbd.h"
#include "support/agendaprueba.h"
#include "support/testsupport.h"
#include "ventanamenu.h"

#include <QTest>

// What the reminders ahead of the day announce, and what is kept of it, without windows.
namespace {

using testsupport::d;

const QDate Hoy10 = d(10, 3, 2015);

Evento ev(const QString& nombre, const QString& tipo, int dias)
{
    return {nombre, tipo, Hoy10.addDays(dias), dias, 0};
}

} // namespace

class TestRecordatorios : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ventanamenu::PrepararEntorno(Hoy10);
        m_agenda = std::make_unique<testsupport::AgendaPrueba>();
        QVERIFY(m_agenda->conectado());
    }
    void cleanupTestCase() { m_agenda.reset(); }

    void linea_data()
    {
        QTest::addColumn<Evento>("evento");
        QTest::addColumn<QString>("linea");
        QTest::newRow("today") << ev("ANA", TipoCumpleanos, 0) << "Hoy: Cumpleaños ANA";
        QTest::newRow("tomorrow") << ev("LUIS", TipoOnomastica, 1) << "Mañana: Onomástica LUIS";
        QTest::newRow("in 3 days")
            << ev("PEPE", TipoAniversario, 3) << "Dentro de 3 días: Aniversario PEPE";
        QTest::newRow("in 30 days")
            << ev("EVA", TipoCumpleanos, 30) << "Dentro de 30 días: Cumpleaños EVA";
    }
    void linea()
    {
        QFETCH(Evento, evento);
        QFETCH(QString, linea);
        QCOMPARE(LineaRecordatorio(evento), linea);
    }

    void texto()
    {
        QCOMPARE(TextoRecordatorios({ev("ANA", TipoCumpleanos, 0), ev("LUIS", TipoOnomastica, 1)},
                                    QStringLiteral("\n")),
                 QStringLiteral("Hoy: Cumpleaños ANA\nMañana: Onomástica LUIS"));
        QCOMPARE(TextoRecordatorios({}, QStringLiteral("\n")), QString());
    }

    void unaVezPorDiaYEvento()
    {
        const Evento ana = ev("ANA", TipoCumpleanos, 0);
        const Evento luis = ev("LUIS", TipoOnomastica, 1);
        const Evento anaSanto = ev("ANA", TipoOnomastica, 1);
        RecordatoriosMostrados nada;
        QCOMPARE(EventosPorAnunciar({ana, luis}, nada, Hoy10), (QList<Evento>{ana, luis}));

        const RecordatoriosMostrados hoy = AnotarAnunciados(nada, {ana}, Hoy10);
        QCOMPARE(hoy.fecha, Hoy10);
        // Another event of the same contact is another event.
        QCOMPARE(EventosPorAnunciar({ana, luis, anaSanto}, hoy, Hoy10),
                 (QList<Evento>{luis, anaSanto}));
        const RecordatoriosMostrados luego = AnotarAnunciados(hoy, {luis, anaSanto}, Hoy10);
        QVERIFY(EventosPorAnunciar({ana, luis, anaSanto}, luego, Hoy10).isEmpty());

        // What was kept for yesterday says nothing of today, and is dropped.
        const QDate manana = Hoy10.addDays(1);
        QCOMPARE(EventosPorAnunciar({luis}, luego, manana), QList<Evento>{luis});
        const RecordatoriosMostrados nuevo = AnotarAnunciados(luego, {luis}, manana);
        QCOMPARE(nuevo.fecha, manana);
        QCOMPARE(nuevo.claves, QStringList{ClaveRecordatorio(luis)});
    }

    void clavesComoBytes()
    {
        const RecordatoriosMostrados m{Hoy10,
                                       {ClaveRecordatorio(ev("ÑOÑO GÜEMES", TipoCumpleanos, 0)),
                                        ClaveRecordatorio(ev("ANA", TipoAniversario, 2))}};
        const QByteArray bytes = m.aBytes();
        QVERIFY(bytes.contains("\xd1O\xd1O G\xdc"
                               "EMES")); // Windows-1252
        QCOMPARE(RecordatoriosMostrados::desdeBytes(bytes), m.claves);
        QVERIFY(RecordatoriosMostrados::desdeBytes(QByteArray()).isEmpty());
    }

    void eventosHasta()
    {
        // The data module's events table, as the main window fills it.
        data::MemTable& cds = dm->Cds;
        cds.emptyTable();
        QCOMPARE(EventosHasta(cds, 3), QList<Evento>());
        const QList<Evento> todos = {ev("ANA", TipoCumpleanos, 0), ev("LUIS", TipoOnomastica, 1),
                                     ev("PEPE", TipoAniversario, 3), ev("EVA", TipoCumpleanos, 4)};
        for (const Evento& e : todos) {
            cds.append();
            cds.setValue(QStringLiteral("NOMBRE"), e.nombre);
            cds.setValue(QStringLiteral("TIPO"), e.tipo);
            cds.setValue(QStringLiteral("FECHA"), e.fecha);
            cds.setValue(QStringLiteral("DIASRESTANTES"), e.diasRestantes);
            cds.setValue(QStringLiteral("ANOS"), e.anos);
            cds.post();
        }
        QCOMPARE(EventosHasta(cds, 3), todos.mid(0, 3));
        QCOMPARE(EventosHasta(cds, 0), todos.mid(0, 1));
        QCOMPARE(EventosHasta(cds, 30), todos);
    }

    void guardadosEnLaFilaDeAjustes()
    {
        // Without the settings row nothing was announced, and nothing can be kept.
        QCOMPARE(LeerRecordatoriosMostrados(dm->Ibt).claves, QStringList());
        GuardarRecordatoriosMostrados(dm->Ibt, {Hoy10, {QStringLiteral("x")}});
        QVERIFY(!LeerRecordatoriosMostrados(dm->Ibt).fecha.isValid());

        CargarConfig(*dm);
        const RecordatoriosMostrados m{Hoy10,
                                       {ClaveRecordatorio(ev("ÁNGEL", TipoCumpleanos, 0)),
                                        ClaveRecordatorio(ev("LUIS", TipoOnomastica, 1))}};
        GuardarRecordatoriosMostrados(dm->Ibt, m);
        const RecordatoriosMostrados leido = LeerRecordatoriosMostrados(dm->Ibt);
        QCOMPARE(leido.fecha, m.fecha);
        QCOMPARE(leido.claves, m.claves);
        // The contacts' rows are not where it lives.
        m_agenda->reemplazar({{"ANA", d(10, 3, 1980)}});
        QCOMPARE(LeerRecordatoriosMostrados(dm->Ibt).claves, m.claves);
    }

private:
    std::unique_ptr<testsupport::AgendaPrueba> m_agenda;
};

QTEST_MAIN(TestRecordatorios)
#include "test_recordatorios.moc"
