#include "platform/application.h"
#include "platform/busycursor.h"
#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "support/ventanas.h"

#include <QAccessible>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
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
        QVERIFY(platform::registerBundledFonts().contains(QStringLiteral("Tahoma")));
        // MS Sans Serif is drawn with a scalable face, whatever the scale: its look-alike's
        // bitmaps would be drawn as small letters far apart on a HiDPI screen.
        QVERIFY(platform::registerBundledFonts().contains(QStringLiteral("MS Sans Serif")));
        for (int puntos : {8, 16}) {
            QFont f(QStringLiteral("MS Sans Serif"));
            f.setPointSize(puntos);
            const QFontInfo resuelta(f);
            QVERIFY2(QFontDatabase::isScalable(resuelta.family()), qPrintable(resuelta.family()));
            QVERIFY(platform::msSansSerifStandIns().contains(resuelta.family()));
            QCOMPARE(resuelta.pointSize(), puntos);
        }
        QVERIFY(platform::registerBundledFonts(QStringLiteral("/nonexistent")).isEmpty());
    }

    // Behind a modal window a window ignores accessible input as it ignores the mouse: a
    // press, a typed text, a value set through the accessibility interface do nothing; in the
    // modal window, and once it is gone, they work.
    void accesibleDetrasDeUnaModal()
    {
        QWidget fondo;
        auto* capa = new QVBoxLayout(&fondo);
        auto* nuevo = new QPushButton(QStringLiteral("Nuevo"), &fondo);
        auto* campo = new QLineEdit(&fondo);
        auto* numero = new QSpinBox(&fondo);
        capa->addWidget(nuevo);
        capa->addWidget(campo);
        capa->addWidget(numero);
        int pulsado = 0;
        connect(nuevo, &QPushButton::clicked, this, [&pulsado] { ++pulsado; });
        fondo.show();
        QVERIFY(testsupport::waitExposed(&fondo));
        const QString pulsar = QAccessibleActionInterface::pressAction();
        QAccessibleInterface* boton = QAccessible::queryAccessibleInterface(nuevo);
        QVERIFY(boton && boton->actionInterface());
        QCOMPARE(boton->role(), QAccessible::Button);
        QCOMPARE(boton->text(QAccessible::Name), QStringLiteral("Nuevo"));
        QAccessibleInterface* texto = QAccessible::queryAccessibleInterface(campo);
        QAccessibleInterface* valor = QAccessible::queryAccessibleInterface(numero);
        QVERIFY(texto && texto->editableTextInterface() && valor && valor->valueInterface());
        // The same interface each time: it is the cache's.
        QCOMPARE(QAccessible::queryAccessibleInterface(nuevo), boton);

        QDialog modal(&fondo);
        modal.setModal(true);
        auto* dentro = new QPushButton(QStringLiteral("Aceptar"), &modal);
        int aceptado = 0;
        connect(dentro, &QPushButton::clicked, this, [&aceptado] { ++aceptado; });
        modal.show();
        QVERIFY(testsupport::waitExposed(&modal));
        QCOMPARE(QApplication::activeModalWidget(), &modal);

        boton->actionInterface()->doAction(pulsar);
        texto->setText(QAccessible::Value, QStringLiteral("sin nombre"));
        texto->editableTextInterface()->insertText(0, QStringLiteral("X"));
        valor->valueInterface()->setCurrentValue(7);
        // A pressed button goes down at once, and clicks when the event loop turns.
        QVERIFY(!nuevo->isDown());
        bool vuelta = false;
        QTimer::singleShot(0, this, [&vuelta] { vuelta = true; });
        QTRY_VERIFY(vuelta);
        QCOMPARE(pulsado, 0);
        QCOMPARE(campo->text(), QString());
        QCOMPARE(numero->value(), 0);
        // Reading stays as it was.
        QCOMPARE(boton->actionInterface()->actionNames(),
                 QAccessible::queryAccessibleInterface(dentro)->actionInterface()->actionNames());

        // The modal window itself takes them.
        QAccessible::queryAccessibleInterface(dentro)->actionInterface()->doAction(pulsar);
        QTRY_COMPARE(aceptado, 1);

        modal.close();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        boton->actionInterface()->doAction(pulsar);
        QTRY_COMPARE(pulsado, 1);
        texto->editableTextInterface()->insertText(0, QStringLiteral("ANA"));
        QCOMPARE(campo->text(), QStringLiteral("ANA"));
        valor->valueInterface()->setCurrentValue(7);
        QCOMPARE(numero->value(), 7);
    }

    // At twice the scale the letters of an MS Sans Serif text grow with their spacing: the
    // ink spans twice as many pixels, not the same letters spread apart.
    void msSansSerifAlDoble()
    {
        platform::registerBundledFonts();
        const auto tinta = [](qreal escala) {
            QImage img(QSize(200, 40) * escala, QImage::Format_ARGB32);
            img.setDevicePixelRatio(escala);
            img.fill(Qt::white);
            QPainter p(&img);
            QFont f(QStringLiteral("MS Sans Serif"));
            f.setPointSize(8);
            p.setFont(f);
            p.setPen(Qt::black);
            p.drawText(QPoint(2, 20), QStringLiteral("ANA GARCIA"));
            p.end();
            int oscuros = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    oscuros += qGray(img.pixel(x, y)) < 128;
            return oscuros;
        };
        const int uno = tinta(1);
        const int dos = tinta(2);
        QVERIFY(uno > 0);
        // Four times the area, give or take the hinting.
        QVERIFY2(dos > 3 * uno, qPrintable(QStringLiteral("%1 %2").arg(uno).arg(dos)));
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
