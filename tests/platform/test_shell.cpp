#include "platform/shell.h"

#include <QTest>
#include <QUrlQuery>

class TestShell : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        platform::setShellRecording(true);
        platform::clearRecordedUrls();
    }

    void mailto_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("plain") << "ana@example.com"
                               << "mailto:ana@example.com";
        QTest::newRow("headers smuggled") << "a@b.c?cc=x@y.z&body=hola"
                                          << "mailto:a@b.c%3Fcc=x@y.z&body=hola";
        QTest::newRow("fragment") << "a@b.c#x"
                                  << "mailto:a@b.c%23x";
        QTest::newRow("percent escapes stay text") << "a@b.c%3Fcc=x@y.z"
                                                   << "mailto:a@b.c%253Fcc=x@y.z";
        QTest::newRow("line break") << "a@b.c\r\nBcc: x@y.z"
                                    << "mailto:a@b.c%0D%0ABcc:%20x@y.z";
        QTest::newRow("accents") << "josé@ejemplo.es"
                                 << "mailto:jos%C3%A9@ejemplo.es";
    }
    void mailto()
    {
        QFETCH(QString, address);
        QFETCH(QString, encoded);
        const QUrl url = platform::mailtoUrl(address);
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QVERIFY(!url.hasQuery());
        QVERIFY(!url.hasFragment());
        QCOMPARE(url.path(QUrl::FullyDecoded), address);
        QCOMPARE(QString::fromLatin1(url.toEncoded()), encoded);
        // Read back as a mail client reads it: the same address, no header.
        const QUrl parsed(QString::fromLatin1(url.toEncoded()), QUrl::StrictMode);
        QVERIFY(!parsed.hasQuery());
        QCOMPARE(parsed.path(QUrl::FullyDecoded), address);
    }

    void openMailRecords()
    {
        QVERIFY(platform::openMail(QStringLiteral("a@b.c?cc=x@y.z")));
        QVERIFY(!platform::openMail(QString()));
        QCOMPARE(platform::recordedUrls().size(), 1);
        QCOMPARE(platform::recordedUrls().first(), platform::mailtoUrl("a@b.c?cc=x@y.z"));
    }

    void openFileAndUrl()
    {
        QVERIFY(platform::openFile(QStringLiteral("/opt/Agenda/html/index.html")));
        QVERIFY(platform::openUrl(QUrl(QStringLiteral("https://example.org/contacto"))));
        QVERIFY(!platform::openUrl(QUrl()));
        QVERIFY(!platform::openFile(QString()));
        const QList<QUrl> urls = platform::recordedUrls();
        QCOMPARE(urls.size(), 2);
        QVERIFY(urls[0].isLocalFile());
        QCOMPARE(urls[0].toLocalFile(), QStringLiteral("/opt/Agenda/html/index.html"));
        QCOMPARE(urls[1].host(), QStringLiteral("example.org"));
    }

    void fileNameWithUrlCharacters()
    {
        // '#' and '?' in a file name stay part of the path.
        QVERIFY(platform::openFile(QStringLiteral("/tmp/a#b?c.html")));
        const QUrl url = platform::recordedUrls().first();
        QCOMPARE(url.toLocalFile(), QStringLiteral("/tmp/a#b?c.html"));
        QVERIFY(!url.hasQuery());
    }
};

QTEST_GUILESS_MAIN(TestShell)
#include "test_shell.moc"
