#include "common/direcciones.h"
#include "common/funcion.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include "settings/acercade.h"
#include "settings/informacion.h"
#include "support/testsupport.h"
#include "support/ventanas.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

class TestAcercade : public QObject {
    Q_OBJECT

    QString carpeta;

    // The nine lines about this copy and this computer; the computer's own facts as the system
    // reports them.
    QStringList Esperadas() const
    {
        return {QStringLiteral(" Ver " AGENDA_TEST_VERSION),
                QString(),
                QStringLiteral("Carpeta de instalación del programa : ") + carpeta,
                QStringLiteral("Base de datos : ") + carpeta + QStringLiteral("/agenda.db"),
                QString(),
                VersionWindows(),
                QStringLiteral("Nombre PC : ") + NombrePC(),
                QStringLiteral("Nombre usuario de windows : ") + UsuarioWindows(),
                QString()};
    }

private slots:
    void initTestCase()
    {
        carpeta = testsupport::tempDir();
        InicializarRutas(carpeta);
        platform::setNonInteractive(true);
    }
    void init() { platform::clearScriptedMessages(); }

    void nueveLineas()
    {
        // The folder goes without its trailing separator; the database with its full path.
        QCOMPARE(LineasInformacion(), Esperadas());
    }

    void ventana()
    {
        TfAcercade f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Acerca de Memorelia"));
        QCOMPARE(f.size(), QSize(498, 320));
        QCOMPARE(f.PageControl1->currentIndex(), 0);
        QCOMPARE(f.PageControl1->tabText(0), QStringLiteral("Acerca de"));
        QCOMPARE(f.PageControl1->tabText(1), QStringLiteral("más información"));
        QCOMPARE(f.ImageLogo->pixmap().size(), QSize(457, 182));
        QCOMPARE(f.ImageLogo->geometry(), QRect(8, 12, 457, 182));
        QCOMPARE(f.ImageLogo->toolTip(), DireccionWeb);
        QCOMPARE(f.LbVer->text(), QStringLiteral(" Ver " AGENDA_TEST_VERSION));
        QCOMPARE(f.LbVer->geometry(), QRect(24, 208, 421, 14));
        QCOMPARE(f.Button1->text(), QStringLiteral("Ok"));
        QCOMPARE(f.BbCopy->text(), QStringLiteral("Copiar al portapapeles"));
        QCOMPARE(f.BbCopy->size(), QSize(193, 25));
        QVERIFY(!f.BbCopy->icon().isNull());
        QCOMPARE(f.Memo1->toPlainText().split(QLatin1Char('\n')), Esperadas());
    }

    void logoAbreLaWeb()
    {
        platform::setShellRecording(true);
        platform::clearRecordedUrls();
        TfAcercade f;
        f.show();
        QVERIFY(testsupport::waitExposed(&f));
        QTest::mouseClick(f.ImageLogo, Qt::LeftButton);
        QCOMPARE(platform::recordedUrls(), QList<QUrl>{QUrl(DireccionWeb)});
    }

    void okCierra()
    {
        TfAcercade f;
        f.show();
        QVERIFY(testsupport::waitExposed(&f));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QTRY_VERIFY(!f.isVisible());
    }

    void copiar()
    {
        QApplication::clipboard()->setText(QStringLiteral("otra cosa"));
        TfAcercade f;
        f.PageControl1->setCurrentIndex(1);
        f.show();
        QVERIFY(testsupport::waitExposed(&f));
        QTest::mouseClick(f.BbCopy, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text().split(QLatin1Char('\n')), Esperadas());
        QCOMPARE(platform::shownMessages().size(), 1);
        const platform::ShownMessage& m = platform::shownMessages().first();
        QCOMPARE(m.caption, QStringLiteral("Info"));
        QCOMPARE(m.text, QStringLiteral("Copiado al portapapeles."));
        QCOMPARE(m.icon, platform::MsgIcon::Information);
        QCOMPARE(m.buttons, platform::MsgButtons::Ok);
    }
};

QTEST_MAIN(TestAcercade)
#include "test_acercade.moc"
