#include "platform/frontwindow.h"
#include "platform/wayland.h"
#include "support/testsupport.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// A compositor that answers the registry's two requests with the globals it is given.
class Compositor : public QObject {
public:
    Compositor(const QString& path, QStringList globals, bool answers = true)
        : m_globals(std::move(globals)), m_answers(answers)
    {
        m_server.listen(path);
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            QLocalSocket* s = m_server.nextPendingConnection();
            connect(s, &QLocalSocket::readyRead, this, [this, s] { read(s); });
        });
    }
    QByteArray requests;

private:
    static void put(QByteArray& out, quint32 w)
    {
        out.append(reinterpret_cast<const char*>(&w), sizeof w);
    }
    static QByteArray message(quint32 object, quint16 opcode, const QByteArray& args)
    {
        QByteArray m;
        put(m, object);
        put(m, (quint32(8 + args.size()) << 16) | opcode);
        return m + args;
    }
    void read(QLocalSocket* s)
    {
        requests += s->readAll();
        if (requests.size() < 24 || !m_answers)
            return;
        QByteArray out;
        quint32 name = 1;
        for (const QString& g : m_globals) {
            QByteArray args;
            put(args, name++);
            QByteArray text = g.toLatin1() + '\0';
            put(args, quint32(text.size()));
            while (text.size() % 4)
                text += '\0';
            args += text;
            put(args, 1);
            out += message(2, 0, args);
        }
        QByteArray done;
        put(done, 7);
        out += message(3, 0, done);
        s->write(out);
        s->flush();
    }

    QLocalServer m_server;
    QStringList m_globals;
    bool m_answers;
};

} // namespace

class TestWayland : public QObject {
    Q_OBJECT
private slots:
    void globales_data();
    void globales();
    void sinRespuesta();
    void sinCompositor();
    void socket();
    void manera_data();
    void manera();
};

void TestWayland::globales_data()
{
    QTest::addColumn<QStringList>("globales");
    QTest::newRow("weston") << QStringList{"wl_compositor", "wl_shm", "xdg_wm_base", "wl_seat"};
    QTest::newRow("con activacion")
        << QStringList{"wl_compositor", "xdg_wm_base", "xdg_activation_v1", "zwp_idle_inhibit"};
    QTest::newRow("ninguno") << QStringList{};
}

void TestWayland::globales()
{
    QFETCH(QStringList, globales);
    const QString path = testsupport::tempDir() + QStringLiteral("/wl-prueba");
    Compositor compositor(path, globales);
    QStringList vistos;
    std::atomic<bool> hecho = false;
    // The compositor answers from this thread's event loop: ask from another one.
    std::thread pregunta([&] {
        vistos = platform::waylandGlobals(path, 10000);
        hecho = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(hecho, 15000);
    pregunta.join();
    QCOMPARE(vistos, globales);
    // wl_display.get_registry(new id 2), then wl_display.sync(new id 3).
    const auto w = [&](int i) {
        quint32 w = 0;
        const QByteArray bytes = compositor.requests.mid(4 * i, 4);
        std::memcpy(&w, bytes.constData(), qMin<size_t>(sizeof w, size_t(bytes.size())));
        return w;
    };
    QCOMPARE(w(0), 1u);
    QCOMPARE(w(1), (12u << 16) | 1u);
    QCOMPARE(w(2), 2u);
    QCOMPARE(w(3), 1u);
    QCOMPARE(w(4), (12u << 16) | 0u);
    QCOMPARE(w(5), 3u);
}

void TestWayland::sinRespuesta()
{
    const QString path = testsupport::tempDir() + QStringLiteral("/wl-mudo");
    Compositor compositor(path, {"xdg_activation_v1"}, false);
    QStringList vistos{"x"};
    std::atomic<bool> hecho = false;
    std::thread pregunta([&] {
        vistos = platform::waylandGlobals(path, 300);
        hecho = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(hecho, 15000);
    pregunta.join();
    QVERIFY(compositor.requests.size() >= 24);
    QVERIFY(vistos.isEmpty());
}

void TestWayland::sinCompositor()
{
    QVERIFY(platform::waylandGlobals(testsupport::tempDir() + QStringLiteral("/nadie")).isEmpty());
    QVERIFY(platform::waylandGlobals(QString()).isEmpty());
    // Not a Wayland session here: no activation, and windows come back the X11 way.
    QVERIFY(!platform::isWayland());
    QVERIFY(!platform::compositorOffersActivation());
}

void TestWayland::socket()
{
    qputenv("XDG_RUNTIME_DIR", "/run/user/1000");
    qputenv("WAYLAND_DISPLAY", "wl-plat-9");
    QCOMPARE(platform::waylandSocketPath(), QStringLiteral("/run/user/1000/wl-plat-9"));
    qputenv("WAYLAND_DISPLAY", "/tmp/otro/wayland-1");
    QCOMPARE(platform::waylandSocketPath(), QStringLiteral("/tmp/otro/wayland-1"));
    qunsetenv("WAYLAND_DISPLAY");
    QCOMPARE(platform::waylandSocketPath(), QStringLiteral("/run/user/1000/wayland-0"));
}

Q_DECLARE_METATYPE(platform::ComebackWay)

void TestWayland::manera_data()
{
    using platform::ComebackWay;
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<bool>("activa");
    QTest::addColumn<QString>("testigo");
    QTest::addColumn<ComebackWay>("manera");
    QTest::newRow("x11") << false << false << QString() << ComebackWay::Raise;
    QTest::newRow("x11 con testigo") << false << false << QStringLiteral("t") << ComebackWay::Raise;
    QTest::newRow("activacion") << true << true << QStringLiteral("t1") << ComebackWay::Activate;
    // A tray click brings no token.
    QTest::newRow("sin testigo") << true << true << QString() << ComebackWay::Remap;
    QTest::newRow("weston") << true << false << QStringLiteral("t1") << ComebackWay::Remap;
}

void TestWayland::manera()
{
    QFETCH(bool, wayland);
    QFETCH(bool, activa);
    QFETCH(QString, testigo);
    QFETCH(platform::ComebackWay, manera);
    QCOMPARE(platform::comebackWay(wayland, activa, testigo), manera);
}

QTEST_MAIN(TestWayland)
#include "test_wayland.moc"
