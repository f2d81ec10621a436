#include "backup/copias.h"
#include "backup/copiaseg.h"
#include "bdprueba.h"
#include "carpetas.h"
#include "common/funcion.h"
#include "engine/database.h"
#include "platform/messagebox.h"
#include "support/testsupport.h"
#include "support/ventanas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <optional>

using namespace bdprueba;
using carpetas::SinEscritura;

namespace {

const QString Sep = QDir::separator();

QString En(int n, const QString& nombre)
{
    return DirGeneracion(QuitarDelimitador(DirPrograma), n) + Sep + nombre;
}

// Digest of every file of every generation of the program folder, by path.
QMap<QString, QByteArray> Generaciones()
{
    return carpetas::Generaciones(QuitarDelimitador(DirPrograma));
}

QByteArray Leer(const QString& fichero)
{
    QFile f(fichero);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

} // namespace

class TestCopiaseg : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        InicializarRutas(testsupport::tempDir());
        QVERIFY(CrearAgenda(RutaBd));
        QVERIFY(AnadirContactos(RutaBd, 1, 3));
        platform::clearScriptedMessages();
        platform::setNonInteractive(true);
    }

    void primeraAperturaYPrimeraCopia()
    {
        Tfcopiaseg f;
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("Copia de Seguridad"));
        QCOMPARE(f.BbGo->text(), QStringLiteral("Iniciar copia de seguridad local"));
        QVERIFY(f.BbGo->isEnabled());
        const QStringList comprobacion = f.LineasMemo();
        QCOMPARE(comprobacion.size(), 10);
        for (int n = 1; n <= 5; ++n) {
            QCOMPARE(comprobacion.at(2 + n), QStringLiteral("Directorio ") +
                                                 QuitarDelimitador(DirPrograma) + Sep +
                                                 QStringLiteral("Copia%1 creado.").arg(n));
            QVERIFY(QFileInfo(DirGeneracion(QuitarDelimitador(DirPrograma), n)).isDir());
        }

        {
            // The program's own connection stays attached while the service reads.
            data::Database propia;
            propia.attach(RutaBd, UsuarioAdmin(), PasswordAdmin());
            QTest::mouseClick(f.BbGo, Qt::LeftButton);
            QVERIFY(propia.isConnected());
        }

        QVERIFY2(platform::shownMessages().isEmpty(), qPrintable(testsupport::shownMessageTexts()));
        QCOMPARE(f.TextoEstado(), QStringLiteral("Terminado"));
        QVERIFY(f.BbGo->isEnabled());
        QVERIFY(f.BbSalir->isEnabled());
        QVERIFY(!QApplication::overrideCursor());

        const QStringList salida = f.LineasMemo();
        QVERIFY(salida.size() > 5);
        QVERIFY(!salida.contains(QStringLiteral("Comprobacion terminada.")));
        QCOMPARE(Leer(En(1, "Copias.log")), (salida.join("\r\n") + "\r\n").toLocal8Bit());

        QCOMPARE(Generaciones().keys(), QStringList({"Copia1/Copias.log", "Copia1/agenda.gbk"}));
        // Every contact is in there: for the user's eyes only.
        for (int n = 1; n <= 5; ++n)
            QCOMPARE(QFileInfo(DirGeneracion(QuitarDelimitador(DirPrograma), n)).permissions() &
                         0x7077,
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const char* fichero : {"agenda.gbk", "Copias.log"})
            QCOMPARE(QFileInfo(En(1, fichero)).permissions() & 0x7077,
                     QFile::ReadOwner | QFile::WriteOwner);
        for (const QString& linea : salida)
            QVERIFY2(!linea.contains(QStringLiteral(".tmp")), qPrintable(linea));

        // What the program wrote is a backup the engine's own tool restores.
        const QString restaurada = testsupport::tempDir() + Sep + "gbak.db";
        QVERIFY(GbakRestaura(En(1, "agenda.gbk"), restaurada));
        QCOMPARE(Nombres(restaurada), QStringList({"Contacto 1", "Contacto 2", "Contacto 3"}));
    }

    void lineasAlLlegarConLaVentanaPintada()
    {
        // Each line reaches the memo, and the memo is painted, before the next one comes.
        struct Pintadas : QObject {
            int n = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    ++n;
                return false;
            }
        } pintadas;
        const QString Cierre =
            QStringLiteral("gbak:closing file, committing, and finishing. 9 bytes written");
        Tfcopiaseg* ventana = nullptr;
        QStringList vistas;
        QList<int> pinturas;
        Tfcopiaseg f(nullptr, [&](const QString&, const QString& copia, const SalidaServicio& s) {
            for (int i = 0; i < 3; ++i) {
                vistas << ventana->LineasMemo().join('|');
                pinturas << pintadas.n;
                QVERIFY(ventana->Ocupado());
                QVERIFY(!ventana->BbGo->isEnabled() && !ventana->BbSalir->isEnabled());
                QCOMPARE(ventana->TextoEstado(), QStringLiteral("Procesando ..."));
                QVERIFY(QApplication::overrideCursor());
                s(i < 2 ? QStringLiteral("linea %1").arg(i) : Cierre);
            }
            QFile(copia).open(QIODevice::WriteOnly);
        });
        ventana = &f;
        f.show();
        QVERIFY(testsupport::waitExposed(&f));
        f.Memo1->viewport()->installEventFilter(&pintadas);
        f.HacerCopia();
        QCOMPARE(vistas, QStringList({"", "linea 0", "linea 0|linea 1"}));
        QVERIFY(pinturas[1] > pinturas[0]);
        QVERIFY(pinturas[2] > pinturas[1]);
        QCOMPARE(Leer(En(1, "Copias.log")), "linea 0\r\nlinea 1\r\n" + Cierre.toLatin1() + "\r\n");
    }

    void sextaCopiaDescartaLaMasAntigua()
    {
        Tfcopiaseg f;
        f.show();
        // A hand-made agenda.log in Copia1 travels with its generation.
        QFile(En(1, "agenda.log")).open(QIODevice::WriteOnly);
        QList<QByteArray> copias;
        for (int i = 1; i <= 6; ++i) {
            if (i > 1)
                QVERIFY(AnadirContactos(RutaBd, 100 + i, 1)); // every backup differs
            f.BbGoClick();
            QCOMPARE(f.TextoEstado(), QStringLiteral("Terminado"));
            copias.prepend(testsupport::fileDigest(En(1, "agenda.gbk")));
            if (i == 1)
                QVERIFY(QFile::exists(En(2, "agenda.log")));
        }
        QVERIFY2(platform::shownMessages().isEmpty(), qPrintable(testsupport::shownMessageTexts()));
        // Newest first: Copia1 holds the sixth, Copia5 the second; the first is gone.
        for (int n = 1; n <= 5; ++n) {
            QCOMPARE(testsupport::fileDigest(En(n, "agenda.gbk")), copias.at(n - 1));
            QVERIFY(QFile::exists(En(n, "Copias.log")));
        }
        QVERIFY(!copias.mid(0, 5).contains(copias.at(5)));
        QVERIFY(QFile::exists(En(5, "agenda.log")));
        for (int n = 1; n <= 4; ++n)
            QVERIFY(!QFile::exists(En(n, "agenda.log")));
        QVERIFY(!QFile::exists(En(1, "agenda.gbk.tmp")));
    }

    void copiaFallidaNoTocaLasGeneraciones_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("Copia1 es un fichero") << "fichero";
        QTest::newRow("temporal es una carpeta") << "carpeta";
        QTest::newRow("Copia1 sin permiso de escritura") << "permiso";
        QTest::newRow("base de datos dañada") << "bd";
    }
    void copiaFallidaNoTocaLasGeneraciones()
    {
        QFETCH(QString, como);
        Tfcopiaseg f;
        f.show();
        for (int i = 0; i < 2; ++i) {
            f.BbGoClick();
            QCOMPARE(f.TextoEstado(), QStringLiteral("Terminado"));
        }
        const QString copia1 = DirGeneracion(QuitarDelimitador(DirPrograma), 1);
        std::optional<SinEscritura> bloqueo;
        if (como == "fichero") {
            QVERIFY(QDir(copia1).removeRecursively());
            QFile(copia1).open(QIODevice::WriteOnly);
        } else if (como == "carpeta") {
            QVERIFY(QDir().mkdir(En(1, "agenda.gbk.tmp")));
        } else if (como == "permiso") {
            bloqueo.emplace(copia1);
            if (!bloqueo->hecho())
                QSKIP("the temporary folder's file system cannot refuse writing to root");
        } else {
            QFile bd(RutaBd);
            QVERIFY(bd.open(QIODevice::WriteOnly | QIODevice::Truncate));
            bd.write(QByteArray(8192, 'x'));
        }
        const QMap<QString, QByteArray> antes = Generaciones();
        platform::clearScriptedMessages();

        f.BbGoClick();

        QCOMPARE(platform::shownMessages().size(), 1);
        QCOMPARE(platform::shownMessages().front().icon, platform::MsgIcon::Error);
        // Spanish first, naming the file the user knows; the engine's text follows.
        const QString texto = platform::shownMessages().front().text;
        QVERIFY2(texto.startsWith(QStringLiteral("No se ha podido hacer la copia de seguridad. ")),
                 qPrintable(texto));
        QVERIFY2(!texto.contains(QStringLiteral(".tmp")), qPrintable(texto));
        if (como == "fichero") {
            // Caught before the engine runs: the folder it needs is a file.
            QCOMPARE(texto, QStringLiteral("No se ha podido hacer la copia de seguridad. No se "
                                           "puede crear la carpeta %1: en su lugar hay un "
                                           "fichero.")
                                .arg(copia1));
        } else {
            QVERIFY2(texto.contains(como == "bd" ? RutaBd : En(1, "agenda.gbk")),
                     qPrintable(texto));
            QVERIFY2(texto.contains(QStringLiteral("Detalle: ")), qPrintable(texto));
        }
        if (como == "bd")
            QVERIFY2(texto.contains(QStringLiteral("dañado")), qPrintable(texto));
        if (como == "permiso")
            QVERIFY2(texto.contains(QStringLiteral("No tiene permiso")), qPrintable(texto));
        QCOMPARE(f.TextoEstado(), QStringLiteral("La copia de seguridad ha fallado"));
        QVERIFY(f.BbGo->isEnabled());
        QVERIFY(f.BbSalir->isEnabled());
        QVERIFY(!f.Ocupado());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(Generaciones(), antes);
    }

    // Copia2's backup cannot move on (Copia3 is no folder), so Copia1's has nowhere to go:
    // the new backup must not take its place.
    void rotacionImposibleConservaLaCopiaAnterior()
    {
        Tfcopiaseg f;
        f.show();
        for (int i = 0; i < 2; ++i)
            f.BbGoClick();
        const QString copia3 = DirGeneracion(QuitarDelimitador(DirPrograma), 3);
        QVERIFY(QDir(copia3).removeRecursively());
        QFile(copia3).open(QIODevice::WriteOnly);
        QVERIFY(AnadirContactos(RutaBd, 50, 1));
        const QMap<QString, QByteArray> antes = Generaciones();
        platform::clearScriptedMessages();

        f.BbGoClick();

        QCOMPARE(Generaciones(), antes);
        QVERIFY(f.TextoEstado() != QStringLiteral("Terminado"));
        QCOMPARE(platform::shownMessages().size(), 1);
        const QString texto = platform::shownMessages().front().text;
        QVERIFY2(texto.startsWith(QStringLiteral("No se ha guardado la copia de seguridad, para no "
                                                 "perder la anterior de ") +
                                  DirGeneracion(QuitarDelimitador(DirPrograma), 1)),
                 qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("No se ha podido pasar ") + En(2, "agenda.gbk") +
                                QStringLiteral(" a ") + copia3 + Sep + "agenda.gbk"),
                 qPrintable(texto));
        QVERIFY(!QFile::exists(En(1, "agenda.gbk.tmp")));
    }

    // A program folder named outside ASCII, whatever the locale (this test runs under C).
    void carpetaConAcento()
    {
        InicializarRutas(testsupport::tempDir() + "/más");
        QVERIFY(QDir().mkpath(DirPrograma));
        QVERIFY(CrearAgenda(RutaBd));
        QVERIFY(AnadirContactos(RutaBd, 1, 2));
        Tfcopiaseg f;
        f.show();
        f.BbGoClick();
        QVERIFY2(platform::shownMessages().isEmpty(), qPrintable(testsupport::shownMessageTexts()));
        QCOMPARE(f.TextoEstado(), QStringLiteral("Terminado"));
        const QString restaurada = testsupport::tempDir() + Sep + "gbak.db";
        QVERIFY(GbakRestaura(En(1, "agenda.gbk"), restaurada));
        QCOMPARE(Nombres(restaurada), QStringList({"Contacto 1", "Contacto 2"}));
    }

    // A program folder that cannot be written: the generations cannot be made, and the
    // backup says so, naming the folder and why.
    void carpetaDelProgramaSinEscritura()
    {
        const QString carpeta = QuitarDelimitador(DirPrograma);
        const QString copia1 = DirGeneracion(carpeta, 1);
        SinEscritura bloqueo(carpeta);
        if (!bloqueo.hecho())
            QSKIP("the temporary folder's file system cannot refuse writing to root");
        Tfcopiaseg f;
        f.show();
        QVERIFY(f.LineasMemo().contains(QStringLiteral("Directorio ") + copia1 +
                                        QStringLiteral(" creado.")));
        QVERIFY(!QFileInfo::exists(copia1));

        f.BbGoClick();

        QCOMPARE(platform::shownMessages().size(), 1);
        QCOMPARE(platform::shownMessages().front().icon, platform::MsgIcon::Error);
        QCOMPARE(platform::shownMessages().front().text,
                 QStringLiteral("No se ha podido hacer la copia de seguridad. No se puede crear "
                                "la carpeta %1: no tiene permiso para escribir en %2.")
                     .arg(copia1, carpeta));
        QCOMPARE(f.TextoEstado(), QStringLiteral("La copia de seguridad ha fallado"));
        QVERIFY(f.BbGo->isEnabled() && f.BbSalir->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    void sinDirectorioDelPrograma()
    {
        InicializarRutas(testsupport::tempDir() + "/no/existe");
        Tfcopiaseg f;
        f.show();
        QCOMPARE(platform::shownMessages().size(), 1);
        const platform::ShownMessage m = platform::shownMessages().front();
        QCOMPARE(m.caption, QStringLiteral("¡ Atencion !"));
        QCOMPARE(m.text, QStringLiteral("No existe el directorio para copias de seguridad."));
        QCOMPARE(m.icon, platform::MsgIcon::Warning);
        QVERIFY(f.LineasMemo().isEmpty());
        QVERIFY(!f.BbGo->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    void disposicion()
    {
        Tfcopiaseg f;
        f.show();
        QCOMPARE(f.size(), QSize(458, 391));
        QCOMPARE(f.Memo1->geometry(), QRect(8, 8, 439, 289));
        QCOMPARE(f.BbGo->geometry(), QRect(8, 307, 439, 29));
        QCOMPARE(f.BbSalir->geometry(), QRect(8, 339, 439, 29));
        QCOMPARE(f.Sb1->geometry(), QRect(0, 372, 458, 19));
        QVERIFY(f.Memo1->isReadOnly());
        QCOMPARE(f.font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(f.font().pointSize(), 8);
        const Qt::WindowFlags w = f.windowFlags();
        QVERIFY(w & Qt::WindowSystemMenuHint);
        QVERIFY(!(w & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // The memo grows with the window; the buttons and the status line stay at the bottom.
        f.resize(600, 500);
        QCOMPARE(f.Memo1->geometry(), QRect(8, 8, 581, 398));
        QCOMPARE(f.BbGo->geometry(), QRect(8, 416, 581, 29));
        QCOMPARE(f.BbSalir->geometry(), QRect(8, 448, 581, 29));
        QCOMPARE(f.Sb1->geometry(), QRect(0, 481, 600, 19));
    }

    void salirCierraLaVentana()
    {
        Tfcopiaseg f;
        f.show();
        QTest::mouseClick(f.BbSalir, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QVERIFY2(platform::shownMessages().isEmpty(), qPrintable(testsupport::shownMessageTexts()));
    }
};

QTEST_MAIN(TestCopiaseg)
#include "test_copiaseg.moc"
