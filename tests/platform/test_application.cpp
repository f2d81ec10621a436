#include "platform/application.h"
#include "platform/busycursor.h"
#include "platform/fonts.h"
#include "platform/messagebox.h"

#include <QFile>
#include <QFontDatabase>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace {

// Throws from its event handler, as a slot hitting a database error would.
class Thrower : public QObject {
public:
    int handled = 0;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            ++handled;
            throw std::runtime_error("Tabla desconocida: AGENDA");
        }
        if (e->type() == QEvent::User + 1) {
            ++handled;
            throw 42;
        }
        return QObject::event(e);
    }
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        platform::clearScriptedMessages();
        platform::setNonInteractive(true);
    }

    void exceptionInHandlerIsReported()
    {
        Thrower thrower;
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QTRY_COMPARE(thrower.handled, 2);
        // Both reached the report: the program went on after the first.
        QTRY_COMPARE(platform::shownMessages().size(), 2);
        const platform::ShownMessage& m = platform::shownMessages().first();
        QCOMPARE(m.text, QStringLiteral("Tabla desconocida: AGENDA"));
        QCOMPARE(m.caption, QStringLiteral("Memorelia"));
        QCOMPARE(m.icon, platform::MsgIcon::Error);
        QCOMPARE(m.buttons, platform::MsgButtons::Ok);
    }

    void unknownExceptionIsReported()
    {
        Thrower thrower;
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::Type(QEvent::User + 1)));
        QTRY_COMPARE(platform::shownMessages().size(), 1);
        QVERIFY(!platform::shownMessages().first().text.isEmpty());
    }

    void exceptionInTimerSlot()
    {
        bool after = false;
        QTimer::singleShot(0, this, [] { throw std::runtime_error("fallo en el temporizador"); });
        QTimer::singleShot(0, this, [&] { after = true; });
        QTRY_VERIFY(after);
        QCOMPARE(platform::shownMessages().size(), 1);
        QCOMPARE(platform::shownMessages().first().text,
                 QStringLiteral("fallo en el temporizador"));
    }

    void busyCursor()
    {
        QVERIFY(!QGuiApplication::overrideCursor());
        {
            platform::BusyCursor busy;
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            busy.restore();
            QVERIFY(!QGuiApplication::overrideCursor());
        }
        QVERIFY(!QGuiApplication::overrideCursor());
        try {
            platform::BusyCursor busy;
            throw std::runtime_error("x");
        } catch (const std::exception&) {
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void bundledFonts()
    {
        const QString dir = platform::bundledFontFolder();
        if (!QFile::exists(dir + QStringLiteral("/tahoma.ttf")))
            QSKIP("fonts-wine is not installed");
        // The application registered them at start.
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Tahoma")));
        if (QFile::exists(dir + QStringLiteral("/ms_sans_serif.ttf")))
            QVERIFY(QFontDatabase::families().contains(QStringLiteral("MS Sans Serif")));
        QVERIFY(platform::registerBundledFonts().contains(QStringLiteral("Tahoma")));
        QVERIFY(platform::registerBundledFonts(QStringLiteral("/nonexistent")).isEmpty());
    }
};

int main(int argc, char* argv[])
{
    platform::Application app(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Memorelia"));
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_application.moc"
