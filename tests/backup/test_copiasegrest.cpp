#include "backup/copias.h"
#include "backup/copiaseg.h"
#include "backup/copiasegrest.h"
#include "backup/servicios.h"
#include "bdprueba.h"
#include "common/funcion.h"
#include "engine/database.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "platform/messagebox.h"
#include "storage/datamod.h"
#include "support/testsupport.h"
#include "support/ventanas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

using namespace bdprueba;

namespace {

const QString Sep = QDir::separator();

const QStringList Tres = {"Contacto 1", "Contacto 2", "Contacto 3"};

// Backs the program's database up with the program's own window.
bool HacerCopiaConLaVentana()
{
    Tfcopiaseg f;
    f.show();
    f.HacerCopia();
    return f.TextoEstado() == QStringLiteral("Terminado");
}

void EscribirIni(const QString& contenido)
{
    QFile f(DirPrograma + FicheroIni);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido.toUtf8());
}

} // namespace

class TestCopiasegrest : public QObject {
    Q_OBJECT

    // The program folder, without its trailing separator.
    QString carpeta;
    // The program's connection, as the data module holds it.
    data::Database bd;
    std::unique_ptr<data::Transaction> t;
    std::unique_ptr<ConexionPrograma> conexion;

    void Conectar()
    {
        bd.attach(RutaBd, UsuarioAdmin(), PasswordAdmin());
        t = std::make_unique<data::Transaction>(bd);
        t->start();
        conexion = ConexionSobre(bd, *t);
    }
    void Desconectar()
    {
        conexion.reset();
        t.reset();
        if (bd.isConnected())
            bd.detach();
    }

private slots:
    void init()
    {
        carpeta = testsupport::tempDir();
        InicializarRutas(carpeta);
        // A page size other than the restore's, so the restored file shows where it came from.
        QVERIFY(CrearAgenda(RutaBd, 8192));
        QVERIFY(AnadirContactos(RutaBd, 1, 3));
        platform::clearScriptedMessages();
        platform::setNonInteractive(true);
    }
    void cleanup() { Desconectar(); }

    void sinCopia_data()
    {
        QTest::addColumn<bool>("conCarpetas");
        QTest::addColumn<QString>("linea");
        QTest::newRow("ventana de copias nunca abierta")
            << false << "Directorio %1" + Sep + "Copia1 no existe.";
        QTest::newRow("carpetas sin copia") << true << "agenda.gbk No existe";
    }
    void sinCopia()
    {
        QFETCH(bool, conCarpetas);
        QFETCH(QString, linea);
        if (conCarpetas)
            ComprobarDirectoriosCopias(QuitarDelimitador(DirPrograma));
        Conectar();
        Tfcopiasegrest f(nullptr, conexion.get());
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("Restaurar Copia de Seguridad"));
        QCOMPARE(f.BbGo->text(),
                 QStringLiteral("Iniciar restauración de copia de seguridad local"));
        QVERIFY(!f.BbGo->isEnabled());
        const QStringList memo = f.LineasMemo();
        QVERIFY(memo.contains(conCarpetas ? linea : linea.arg(carpeta)));
        QCOMPARE(memo.last(), QStringLiteral("No se dispone de copias de seguridad para poder "
                                             "restaurar en el directorio preconfigurado."));
        QVERIFY2(platform::shownMessages().isEmpty(), qPrintable(testsupport::shownMessageTexts()));
        f.close();
        QVERIFY(!f.FinPrograma());
        QVERIFY(bd.isConnected());
    }

    void restaurarDevuelveLoBorradoYTerminaElPrograma()
    {
        QVERIFY(HacerCopiaConLaVentana());
        QVERIFY(Isql(RutaBd, "delete from AGENDA where ID > 1;\ncommit;\n"));
        QCOMPARE(Nombres(RutaBd), QStringList({"Contacto 1"}));

        Conectar();
        Tfcopiasegrest f(nullptr, conexion.get());
        QSignalSpy fin(&f, &Tfcopiasegrest::FinProgramaSolicitado);
        f.show();
        QCOMPARE(f.DirRestaurar, carpeta);
        QVERIFY(f.LineasMemo().contains("agenda.gbk  Ok"));
        QVERIFY(f.BbGo->isEnabled());

        QTest::mouseClick(f.BbGo, Qt::LeftButton);

        QVERIFY2(platform::shownMessages().isEmpty(), qPrintable(testsupport::shownMessageTexts()));
        QVERIFY(f.Restaurado());
        QVERIFY(!bd.isConnected());
        QCOMPARE(f.TextoEstado(), QStringLiteral("Terminado"));
        QVERIFY(f.BbGo->isEnabled() && f.BbSalir->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(f.LineasMemo().size() > 5);
        QVERIFY(!QFile::exists(RutaBd + ".tmp"));
        for (const QString& linea : f.LineasMemo())
            QVERIFY2(!linea.contains(".tmp"), qPrintable(linea));
        // Kept as a new database is: for its user only.
        QCOMPARE(QFileInfo(RutaBd).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);

        QTest::mouseClick(f.BbSalir, Qt::LeftButton);
        QCOMPARE(platform::shownMessages().size(), 1);
        QCOMPARE(platform::shownMessages().front().caption, QStringLiteral("Atencion"));
        QCOMPARE(platform::shownMessages().front().text,
                 QStringLiteral("El programa se va a cerrar."));
        QCOMPARE(platform::shownMessages().front().icon, platform::MsgIcon::Information);
        QVERIFY(f.FinPrograma());
        QCOMPARE(fin.count(), 1);

        Desconectar();
        QCOMPARE(Nombres(RutaBd), Tres);
        QCOMPARE(TamanoPagina(RutaBd), 4096);
    }

    void restauracionFallidaDejaLaBaseIntacta_data()
    {
        QTest::addColumn<QString>("dano");
        QTest::newRow("copia cortada") << "cortada";
        QTest::newRow("copia con basura") << "basura";
        QTest::newRow("cabecera con basura") << "cabecera";
        QTest::newRow("copia vacia") << "vacia";
        QTest::newRow("otro fichero") << "texto";
    }
    void restauracionFallidaDejaLaBaseIntacta()
    {
        QFETCH(QString, dano);
        QVERIFY(HacerCopiaConLaVentana());
        const QString gbk = DirGeneracion(QuitarDelimitador(DirPrograma), 1) + Sep + "agenda.gbk";
        QFile f(gbk);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (dano == "cortada") {
            QVERIFY(f.resize(f.size() * 2 / 3));
        } else if (dano == "basura") {
            f.seek(f.size() / 2);
            f.write(QByteArray(4096, '\x5a'));
        } else if (dano == "cabecera") {
            f.write(QByteArray(512, '\x5a'));
        } else {
            QVERIFY(f.resize(0));
            if (dano == "texto")
                f.write("Esto no es una copia de seguridad.\n");
        }
        f.close();
        QVERIFY(Isql(RutaBd, "delete from AGENDA where ID = 3;\ncommit;\n"));

        Conectar();
        Tfcopiasegrest w(nullptr, conexion.get());
        w.show();
        QVERIFY(w.BbGo->isEnabled());
        {
            // Work still pending in the program's transaction is committed, not lost.
            data::SqlStatement s(*t);
            s.setSql("insert into AGENDA (ID, NOMBRE) values (99, 'Pendiente')");
            s.execute();
        }
        w.BbGoClick();

        QCOMPARE(platform::shownMessages().size(), 1);
        QCOMPARE(platform::shownMessages().front().icon, platform::MsgIcon::Error);
        // Spanish first, naming the damaged backup; the engine's lines follow as detail.
        const QString texto = platform::shownMessages().front().text;
        QVERIFY2(texto.startsWith(QStringLiteral("No se ha podido restaurar la copia de seguridad. "
                                                 "El fichero ") +
                                  gbk + QStringLiteral(" está dañado")),
                 qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("Detalle: ")), qPrintable(texto));
        QVERIFY2(!texto.contains(QStringLiteral(".tmp")), qPrintable(texto));
        QVERIFY(!w.Restaurado());
        QCOMPARE(w.TextoEstado(), QStringLiteral("La restauración ha fallado"));
        QVERIFY(w.BbGo->isEnabled() && w.BbSalir->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(bd.isConnected()); // reconnected to the old file
        QVERIFY(!QFile::exists(RutaBd + ".tmp"));

        platform::clearScriptedMessages();
        w.close();
        QVERIFY2(platform::shownMessages().isEmpty(), qPrintable(testsupport::shownMessageTexts()));
        QVERIFY(!w.FinPrograma());

        Desconectar();
        QCOMPARE(Nombres(RutaBd), QStringList({"Contacto 1", "Contacto 2", "Pendiente"}));
        QCOMPARE(TamanoPagina(RutaBd), 8192);
    }

    void rutaGbkEnOtraCarpeta()
    {
        // The backup comes from elsewhere (made by gbak); the database is still the program's.
        const QString otra = testsupport::tempDir();
        const QString origen = otra + Sep + "origen.db";
        QVERIFY(CrearAgenda(origen));
        QVERIFY(AnadirContactos(origen, 50, 2));
        QVERIFY(QDir().mkdir(otra + Sep + "Copia1"));
        QVERIFY(GbakCopia(origen, otra + Sep + "Copia1" + Sep + "agenda.gbk"));
        const QByteArray huella =
            testsupport::fileDigest(otra + Sep + "Copia1" + Sep + "agenda.gbk");
        EscribirIni("[Config]\r\nPathGbk=" + otra + Sep + "\r\n");

        Conectar();
        Tfcopiasegrest f(nullptr, conexion.get());
        f.show();
        QCOMPARE(f.DirRestaurar, otra);
        QVERIFY(f.LineasMemo().contains("Directorio " + otra + Sep + "Copia1 Ok"));
        f.BbGoClick();
        QVERIFY2(platform::shownMessages().isEmpty(), qPrintable(testsupport::shownMessageTexts()));
        QVERIFY(f.Restaurado());

        Desconectar();
        QCOMPARE(Nombres(RutaBd), QStringList({"Contacto 50", "Contacto 51"}));
        QCOMPARE(testsupport::fileDigest(otra + Sep + "Copia1" + Sep + "agenda.gbk"), huella);
        QVERIFY(!QFile::exists(otra + Sep + "agenda.db"));
    }

    void conLaConexionDelModuloDeDatos()
    {
        // The window opened as the main window opens it: it closes and reopens dm's connection.
        QVERIFY(HacerCopiaConLaVentana());
        dm = new Tdm;
        QVERIFY(dm->Ibdb.isConnected());
        {
            Tfcopiasegrest f;
            f.show();
            QFile::resize(DirGeneracion(QuitarDelimitador(DirPrograma), 1) + Sep + "agenda.gbk",
                          600);
            f.BbGoClick();
            QCOMPARE(platform::shownMessages().size(), 1);
            QVERIFY(dm->Ibdb.isConnected());
        }
        QVERIFY(HacerCopiaConLaVentana());
        platform::clearScriptedMessages();
        {
            Tfcopiasegrest f;
            f.show();
            f.BbGoClick();
            QVERIFY2(platform::shownMessages().isEmpty(),
                     qPrintable(testsupport::shownMessageTexts()));
            QVERIFY(f.Restaurado());
            QVERIFY(!dm->Ibdb.isConnected());
        }
        delete dm;
        dm = nullptr;
        QCOMPARE(Nombres(RutaBd), Tres);
    }

    void disposicion()
    {
        Conectar();
        Tfcopiasegrest f(nullptr, conexion.get());
        f.show();
        QCOMPARE(f.size(), QSize(458, 391));
        QCOMPARE(f.Memo1->geometry(), QRect(8, 8, 439, 294));
        QCOMPARE(f.BbGo->geometry(), QRect(8, 307, 439, 29));
        QCOMPARE(f.BbSalir->geometry(), QRect(8, 339, 439, 29));
        QCOMPARE(f.Sb1->geometry(), QRect(0, 372, 458, 19));
        f.resize(500, 450);
        QCOMPARE(f.Memo1->geometry(), QRect(8, 8, 481, 353));
        QCOMPARE(f.BbSalir->geometry(), QRect(8, 398, 481, 29));
    }

    void cerrarSinRestaurarNoPreguntaNada()
    {
        QVERIFY(HacerCopiaConLaVentana());
        Conectar();
        Tfcopiasegrest f(nullptr, conexion.get());
        QSignalSpy fin(&f, &Tfcopiasegrest::FinProgramaSolicitado);
        f.show();
        QTest::mouseClick(f.BbSalir, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QVERIFY2(platform::shownMessages().isEmpty(), qPrintable(testsupport::shownMessageTexts()));
        QVERIFY(!f.FinPrograma());
        QCOMPARE(fin.count(), 0);
        QVERIFY(bd.isConnected());
    }
};

QTEST_MAIN(TestCopiasegrest)
#include "test_copiasegrest.moc"
