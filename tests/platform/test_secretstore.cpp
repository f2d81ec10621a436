#include "platform/secretstore.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace {
} // namespace

class TestSecretStore : public QObject {
    Q_OBJECT

    QString folder;
    QString keyFile;

private slots:
    void init()
    {
        folder = testsupport::tempDir() + QStringLiteral("/Memorelia");
        keyFile = folder + QStringLiteral("/secret.key");
        platform::setSecretKeyFile(keyFile);
    }

    void defaultKeyFileFollowsXdgConfigHome()
    {
        platform::setSecretKeyFile(QString());
        const QString config = testsupport::tempDir();
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        QCOMPARE(platform::secretKeyFile(), config + QStringLiteral("/Memorelia/secret.key"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::newRow("ascii") << "hunter2";
        QTest::newRow("accents and euro") << "contraseña€ÁÉÍÓÚü";
        QTest::newRow("beyond the BMP") << "clave\U0001F600";
        QTest::newRow("looks like prefix") << "$mr1$";
        QTest::newRow("50 characters") << QString(50, QChar(0x20AC));
        QTest::newRow("long") << QString(1000, QChar('x'));
    }
    void roundTrip()
    {
        QFETCH(QString, clear);
        const QString stored = platform::protectSecret(clear);
        QVERIFY(platform::isProtected(stored));
        QVERIFY(!stored.mid(5).contains(clear));
        QVERIFY(stored.size() <= platform::protectedLength(int(clear.size())));
        // Plain ASCII: fits any text column.
        for (QChar c : stored)
            QVERIFY(c.unicode() > 32 && c.unicode() < 127);
        QCOMPARE(platform::unprotectSecret(stored), clear);
    }

    void freshNoncePerValue()
    {
        const QString a = platform::protectSecret(QStringLiteral("igual"));
        const QString b = platform::protectSecret(QStringLiteral("igual"));
        QVERIFY(a != b);
        QCOMPARE(platform::unprotectSecret(a), platform::unprotectSecret(b));
    }

    void emptyStaysEmpty()
    {
        QCOMPARE(platform::protectSecret(QString()), QString());
        QCOMPARE(platform::unprotectSecret(QString()), QString());
        QVERIFY(!QFile::exists(keyFile)); // no key made for nothing
    }

    void clearValuesPassThrough_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "secreto";
        QTest::newRow("accents") << "año€";
        QTest::newRow("near prefix") << "$mr1";
        QTest::newRow("other prefix") << "$mr2$abcd";
    }
    void clearValuesPassThrough()
    {
        QFETCH(QString, stored);
        QVERIFY(!platform::isProtected(stored));
        QCOMPARE(platform::unprotectSecret(stored), stored);
    }

    void keyFileIsPrivate()
    {
        platform::protectSecret(QStringLiteral("x"));
        QVERIFY(QFile::exists(keyFile));
        QCOMPARE(testsupport::fileMode(keyFile), 0600u);
        QCOMPARE(testsupport::fileMode(folder), 0700u);
        QCOMPARE(QFile(keyFile).size(), qint64(32));
    }

    void keyIsKept()
    {
        const QString stored = platform::protectSecret(QStringLiteral("uno"));
        QFile f(keyFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray key = f.readAll();
        f.close();
        platform::protectSecret(QStringLiteral("dos"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), key);
        QCOMPARE(platform::unprotectSecret(stored), QStringLiteral("uno"));
    }

    void tampered_data()
    {
        QTest::addColumn<int>("position"); // in the base64 part; -1: truncate
        QTest::newRow("nonce") << 2;
        QTest::newRow("tag") << 40;
        QTest::newRow("body") << 60;
        QTest::newRow("truncated") << -1;
    }
    void tampered()
    {
        QFETCH(int, position);
        QString stored = platform::protectSecret(QStringLiteral("contraseña"));
        const int at = 5 + position;
        if (position < 0) {
            stored.chop(8);
        } else {
            QVERIFY(at < stored.size() - 2);
            stored[at] = stored[at] == QChar('A') ? QChar('B') : QChar('A');
        }
        QVERIFY_THROWS_EXCEPTION(platform::SecretError, platform::unprotectSecret(stored));
    }

    void notBase64()
    {
        QVERIFY_THROWS_EXCEPTION(platform::SecretError,
                                 platform::unprotectSecret(QStringLiteral("$mr1$***")));
        QVERIFY_THROWS_EXCEPTION(platform::SecretError,
                                 platform::unprotectSecret(QStringLiteral("$mr1$")));
    }

    void wrongKey()
    {
        const QString stored = platform::protectSecret(QStringLiteral("secreto"));
        platform::setSecretKeyFile(testsupport::tempDir() + QStringLiteral("/otra/secret.key"));
        platform::protectSecret(QStringLiteral("makes the other key"));
        QVERIFY_THROWS_EXCEPTION(platform::SecretError, platform::unprotectSecret(stored));
    }

    void missingKey()
    {
        const QString stored = platform::protectSecret(QStringLiteral("secreto"));
        QVERIFY(QFile::remove(keyFile));
        QVERIFY_THROWS_EXCEPTION(platform::SecretError, platform::unprotectSecret(stored));
        // Reading does not make a new key that could never decrypt the value.
        QVERIFY(!QFile::exists(keyFile));
    }

    void keyReadableByOthersIsRefused()
    {
        const QString stored = platform::protectSecret(QStringLiteral("secreto"));
        QVERIFY(::chmod(QFile::encodeName(keyFile).constData(), 0644) == 0);
        QVERIFY_THROWS_EXCEPTION(platform::SecretError, platform::unprotectSecret(stored));
        QVERIFY_THROWS_EXCEPTION(platform::SecretError,
                                 platform::protectSecret(QStringLiteral("otro")));
    }

    void damagedKeyIsRefused()
    {
        platform::protectSecret(QStringLiteral("x"));
        QFile f(keyFile);
        QVERIFY(f.open(QIODevice::Append));
        f.write("!");
        f.close();
        QVERIFY_THROWS_EXCEPTION(platform::SecretError,
                                 platform::protectSecret(QStringLiteral("otro")));
    }

    void protectedLengths_data()
    {
        QTest::addColumn<int>("clear");
        QTest::addColumn<int>("length");
        // "$mr1$" + base64 of 24 nonce + 16 tag + 3 bytes per character.
        QTest::newRow("0") << 0 << 5 + 56;
        QTest::newRow("1") << 1 << 5 + 60;
        QTest::newRow("40") << 40 << 5 + 216;
        QTest::newRow("50") << 50 << 5 + 256;
    }
    void protectedLengths()
    {
        QFETCH(int, clear);
        QFETCH(int, length);
        QCOMPARE(platform::protectedLength(clear), length);
    }
};

QTEST_GUILESS_MAIN(TestSecretStore)
#include "test_secretstore.moc"
