#include "platform/autostart.h"
#include "platform/autostart_xdg.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using platform::AutostartCommand;
using platform::XdgAutostart;

Q_DECLARE_METATYPE(AutostartCommand)

class TestAutostart : public QObject {
    Q_OBJECT

    QString config;
    const QString name = QStringLiteral("Memorelia");
    const AutostartCommand command{QStringLiteral("/opt/Agenda/agenda"),
                                   {QStringLiteral("/autorun")}};

    QString entry() const { return config + QStringLiteral("/autostart/Memorelia.desktop"); }
    void writeEntry(const QByteArray& text)
    {
        QDir().mkpath(config + QStringLiteral("/autostart"));
        QFile f(entry());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private slots:
    void init()
    {
        config = testsupport::tempDir() + QStringLiteral("/config");
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    }

    void entryPathFollowsXdgConfigHome()
    {
        QCOMPARE(XdgAutostart::entryPath(name), entry());
        qputenv("XDG_CONFIG_HOME", "relative/ignored");
        QCOMPARE(XdgAutostart::entryPath(name),
                 QDir::homePath() + QStringLiteral("/.config/autostart/Memorelia.desktop"));
    }

    void onAndOff()
    {
        auto autostart = platform::createAutostart();
        QVERIFY(!autostart->isEnabled(name, command));
        QVERIFY2(autostart->enable(name, command), qPrintable(autostart->errorString()));
        QVERIFY(QFile::exists(entry()));
        QVERIFY(autostart->isEnabled(name, command));
        QVERIFY(autostart->disable(name));
        QVERIFY(!QFile::exists(entry()));
        QVERIFY(!autostart->isEnabled(name, command));
        // Removing an entry that is not there is no failure.
        QVERIFY(autostart->disable(name));
    }

    void stateIsReadAfresh()
    {
        auto autostart = platform::createAutostart();
        QVERIFY(autostart->enable(name, command));
        QVERIFY(autostart->isEnabled(name, command));
        QVERIFY(QFile::remove(entry()));
        QVERIFY(!autostart->isEnabled(name, command));
    }

    void existingEntries_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("on");
        QTest::newRow("exact") << QByteArray("[Desktop Entry]\nType=Application\n"
                                             "Exec=/opt/Agenda/agenda /autorun\n")
                               << true;
        QTest::newRow("letter case differs")
            << QByteArray("[Desktop Entry]\nExec=/OPT/agenda/AGENDA /AutoRun\n") << true;
        QTest::newRow("quoted program")
            << QByteArray("[Desktop Entry]\nExec=\"/opt/Agenda/agenda\" "
                          "/autorun\n")
            << true;
        QTest::newRow("another folder")
            << QByteArray("[Desktop Entry]\nExec=/home/x/Agenda/agenda /autorun\n") << false;
        QTest::newRow("no argument")
            << QByteArray("[Desktop Entry]\nExec=/opt/Agenda/agenda\n") << false;
        QTest::newRow("extra argument")
            << QByteArray("[Desktop Entry]\nExec=/opt/Agenda/agenda /autorun %u\n") << false;
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nExec=/opt/Agenda/agenda /autorun\n"
                                              "Hidden=true\n")
                                << false;
        QTest::newRow("disabled") << QByteArray(
                                         "[Desktop Entry]\nExec=/opt/Agenda/agenda /autorun\n"
                                         "X-GNOME-Autostart-enabled=false\n")
                                  << false;
        QTest::newRow("other group")
            << QByteArray("[Other]\nExec=/opt/Agenda/agenda /autorun\n") << false;
        QTest::newRow("broken quote")
            << QByteArray("[Desktop Entry]\nExec=\"/opt/Agenda/agenda /autorun\n") << false;
        QTest::newRow("empty file") << QByteArray() << false;
    }
    void existingEntries()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, on);
        writeEntry(text);
        QCOMPARE(platform::createAutostart()->isEnabled(name, command), on);
    }

    void enableOverwritesAnotherCommand()
    {
        writeEntry("[Desktop Entry]\nExec=/home/x/Agenda/agenda /autorun\n");
        auto autostart = platform::createAutostart();
        QVERIFY(!autostart->isEnabled(name, command));
        QVERIFY(autostart->enable(name, command));
        QVERIFY(autostart->isEnabled(name, command));
    }

    void unwritableFolder()
    {
        // A plain file where the autostart folder should be: nothing can be written there,
        // also not by root.
        QDir().mkpath(config);
        QFile blocker(config + QStringLiteral("/autostart"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto autostart = platform::createAutostart();
        QVERIFY(!autostart->enable(name, command));
        QVERIFY(!autostart->errorString().isEmpty());
        QVERIFY(!autostart->isEnabled(name, command));
    }

    void entryThatCannotBeRemoved()
    {
        // A folder with content in the entry's place cannot be removed as a file.
        QVERIFY(QDir().mkpath(entry() + QStringLiteral("/inside")));
        auto autostart = platform::createAutostart();
        QVERIFY(!autostart->disable(name));
        QVERIFY(!autostart->errorString().isEmpty());
    }

    void execQuoting_data()
    {
        QTest::addColumn<AutostartCommand>("cmd");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << AutostartCommand{"/opt/a/agenda", {"/autorun"}}
                               << "/opt/a/agenda /autorun";
        QTest::newRow("blank in path")
            << AutostartCommand{"/home/ana/Mis programas/agenda", {"/autorun"}}
            << "\"/home/ana/Mis programas/agenda\" /autorun";
        QTest::newRow("shell characters")
            << AutostartCommand{"/tmp/a;rm -rf ~/$(x)`y`/agenda", {"/autorun"}}
            << "\"/tmp/a;rm -rf ~/\\\\$(x)\\\\`y\\\\`/agenda\" /autorun";
        QTest::newRow("double quote")
            << AutostartCommand{"/tmp/a\"b/agenda", {}} << "\"/tmp/a\\\\\"b/agenda\"";
        QTest::newRow("backslash")
            << AutostartCommand{"/tmp/a\\b/agenda", {}} << "\"/tmp/a\\\\\\\\b/agenda\"";
        QTest::newRow("percent") << AutostartCommand{"/tmp/100%u/agenda", {"/autorun"}}
                                 << "/tmp/100%%u/agenda /autorun";
        QTest::newRow("newline") << AutostartCommand{"/tmp/a\nExec=evil", {}}
                                 << "\"/tmp/a\\nExec=evil\"";
        QTest::newRow("accents") << AutostartCommand{"/home/josé/Agenda/agenda", {"/autorun"}}
                                 << "/home/josé/Agenda/agenda /autorun";
    }
    void execQuoting()
    {
        QFETCH(AutostartCommand, cmd);
        QFETCH(QString, exec);
        QCOMPARE(XdgAutostart::encodeExec(cmd), exec);
        const auto back = XdgAutostart::decodeExec(exec);
        QVERIFY(back);
        QCOMPARE(*back, QStringList{cmd.program} + cmd.arguments);

        // Written and read back through the file.
        auto autostart = platform::createAutostart();
        QVERIFY(autostart->enable(name, cmd));
        QVERIFY(autostart->isEnabled(name, cmd));
        QFile f(entry());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^Exec="))).size(), 1);
    }

    void commandText()
    {
        QCOMPARE(command.toString(), QStringLiteral("/opt/Agenda/agenda /autorun"));
    }
};

QTEST_GUILESS_MAIN(TestAutostart)
#include "test_autostart.moc"
