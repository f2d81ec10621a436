#include "sync/multiestado.h"

#include <QTest>

using namespace sincro;

// The reader of the servers' multistatus answers.
class TestMultiestado : public QObject {
    Q_OBJECT

private slots:
    void syncCollection()
    {
        const Multiestado m = LeerMultiestado(
            "<?xml version='1.0' encoding='utf-8'?>\n<d:multistatus xmlns:d=\"DAV:\" "
            "xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
            "<d:response><d:href>/a/b/1.vcf</d:href><d:propstat><d:prop><d:getetag>\"e1\"</"
            "d:getetag><c:address-data>BEGIN:VCARD&#13;\nEND:VCARD</c:address-data></d:prop>"
            "<d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
            "<d:propstat><d:prop><d:displayname/></d:prop><d:status>HTTP/1.1 404 Not Found"
            "</d:status></d:propstat></d:response>"
            "<d:response><d:href>/a/b/2.vcf</d:href><d:status>HTTP/1.1 404 Not Found</d:status>"
            "</d:response><d:sync-token>http://x/sync/7</d:sync-token></d:multistatus>");
        QCOMPARE(m.respuestas.size(), 2);
        QCOMPARE(m.respuestas[0].href, QStringLiteral("/a/b/1.vcf"));
        QCOMPARE(m.respuestas[0].etag, QStringLiteral("\"e1\""));
        QCOMPARE(m.respuestas[0].tarjeta, QByteArray("BEGIN:VCARD\r\nEND:VCARD"));
        QCOMPARE(m.respuestas[0].estado, 200);
        QCOMPARE(m.respuestas[1].estado, 404);
        QCOMPARE(m.syncToken, QStringLiteral("http://x/sync/7"));
        QVERIFY(!m.truncado);
    }

    void descubrimiento()
    {
        const Multiestado m = LeerMultiestado(
            "<multistatus xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><response>"
            "<href>/ana/</href><propstat><prop><current-user-principal><href>/ana/</href>"
            "</current-user-principal><C:addressbook-home-set><href>/ana/</href>"
            "</C:addressbook-home-set><resourcetype><collection/><C:addressbook/></resourcetype>"
            "<displayname>Libreta</displayname></prop><status>HTTP/1.1 200 OK</status>"
            "</propstat></response></multistatus>");
        QCOMPARE(m.respuestas.size(), 1);
        QCOMPARE(m.respuestas[0].principal, QStringLiteral("/ana/"));
        QCOMPARE(m.respuestas[0].casa, QStringLiteral("/ana/"));
        QVERIFY(m.respuestas[0].libreta);
        QCOMPARE(m.respuestas[0].nombre, QStringLiteral("Libreta"));
    }

    void truncada()
    {
        const Multiestado m = LeerMultiestado(
            "<multistatus xmlns=\"DAV:\"><response><href>/l/</href><status>HTTP/1.1 507 "
            "Insufficient Storage</status></response><sync-token>t2</sync-token></multistatus>");
        QVERIFY(m.truncado);
        QCOMPARE(m.syncToken, QStringLiteral("t2"));
    }

    void malas_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("vacía") << QByteArray();
        QTest::newRow("no es XML") << QByteArray("BEGIN:VCARD\r\n");
        QTest::newRow("otra raíz") << QByteArray("<html xmlns=\"DAV:\"><body/></html>");
        QTest::newRow("sin cerrar")
            << QByteArray("<multistatus xmlns=\"DAV:\"><response><href>/a</href>");
        QTest::newRow("sin dirección")
            << QByteArray("<multistatus xmlns=\"DAV:\"><response><status>HTTP/1.1 200 OK"
                          "</status></response></multistatus>");
        QTest::newRow("valor enorme")
            << ("<multistatus xmlns=\"DAV:\"><response><href>" + QByteArray(100000, 'a') +
                "</href></response></multistatus>");
        QTest::newRow("basura tras la raíz")
            << QByteArray("<multistatus xmlns=\"DAV:\"></multistatus><otra>");
    }
    void malas()
    {
        QFETCH(QByteArray, xml);
        try {
            LeerMultiestado(xml);
            QFAIL("no error");
        } catch (const ErrorDav& e) {
            QVERIFY(e.mensaje().startsWith(QStringLiteral("El servidor ha contestado algo")));
        }
    }

    void lineaDeEstado_data()
    {
        QTest::addColumn<QString>("linea");
        QTest::addColumn<int>("estado");
        QTest::newRow("ok") << "HTTP/1.1 200 OK" << 200;
        QTest::newRow("blancos") << "  HTTP/1.1 404 Not Found\n" << 404;
        QTest::newRow("sin código") << "HTTP/1.1" << 0;
        QTest::newRow("fuera de rango") << "HTTP/1.1 999 X" << 0;
        QTest::newRow("otra cosa") << "200 OK" << 0;
    }
    void lineaDeEstado()
    {
        QFETCH(QString, linea);
        QFETCH(int, estado);
        QCOMPARE(EstadoDeLinea(linea), estado);
    }
};

QTEST_GUILESS_MAIN(TestMultiestado)
#include "test_multiestado.moc"
