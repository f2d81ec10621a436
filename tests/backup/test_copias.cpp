#include "backup/copias.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace {

const QString Sep = QDir::separator();

void escribir(const QString& fichero, const QByteArray& contenido)
{
    QFile f(fichero);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
}

QByteArray leer(const QString& fichero)
{
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        return "<falta>";
    return f.readAll();
}

QString en(const QString& raiz, int n, const QString& nombre)
{
    return DirGeneracion(raiz, n) + Sep + nombre;
}

} // namespace

class TestCopias : public QObject {
    Q_OBJECT
private slots:
    void cambiarExtension_data()
    {
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("gbk") << "agenda.db"
                             << ".gbk"
                             << "agenda.gbk";
        QTest::newRow("log") << "agenda.db"
                             << ".log"
                             << "agenda.log";
        QTest::newRow("sin extension") << "agenda"
                                       << ".gbk"
                                       << "agenda.gbk";
        QTest::newRow("punto en carpeta") << "/a.b/agenda"
                                          << ".gbk"
                                          << "/a.b/agenda.gbk";
    }
    void cambiarExtension()
    {
        QFETCH(QString, fichero);
        QFETCH(QString, extension);
        QFETCH(QString, esperado);
        QCOMPARE(CambiarExtension(fichero, extension), esperado);
    }

    void primeraComprobacionCreaLasCincoCarpetas()
    {
        const QString raiz = testsupport::tempDir();
        QDir().mkdir(DirGeneracion(raiz, 3));
        const QStringList lineas = ComprobarDirectoriosCopias(raiz);
        QStringList esperado = {"Comprobando estructura de directorios",
                                "para copias de seguridad ...", ""};
        for (int n = 1; n <= 5; ++n)
            esperado << "Directorio " + raiz + Sep + "Copia" + QString::number(n) +
                            (n == 3 ? " Ok" : " creado.");
        esperado << ""
                 << "Comprobacion terminada.";
        QCOMPARE(lineas, esperado);
        for (int n = 1; n <= 5; ++n)
            QVERIFY(QFileInfo(DirGeneracion(raiz, n)).isDir());

        const QStringList otraVez = ComprobarDirectoriosCopias(raiz);
        for (int n = 1; n <= 5; ++n)
            QVERIFY(otraVez.at(2 + n).endsWith(QStringLiteral("Copia%1 Ok").arg(n)));
    }

    void rotacionSubeCadaGeneracionYBorraLaMasAntigua()
    {
        const QString raiz = testsupport::tempDir();
        ComprobarDirectoriosCopias(raiz);
        const QStringList nombres = {"agenda.gbk", "Copias.log", "agenda.log"};
        for (int n = 1; n <= 5; ++n) {
            escribir(en(raiz, n, "agenda.gbk"), "copia" + QByteArray::number(n));
            escribir(en(raiz, n, "Copias.log"), "log" + QByteArray::number(n));
        }
        // A ".log" named after the database, put into Copia1 by hand, travels too.
        escribir(en(raiz, 1, "agenda.log"), "a mano");
        escribir(en(raiz, 1, "otro.txt"), "se queda");

        RotarGeneraciones(raiz, nombres);

        QVERIFY(!QFile::exists(en(raiz, 1, "agenda.gbk")));
        QVERIFY(!QFile::exists(en(raiz, 1, "Copias.log")));
        QVERIFY(!QFile::exists(en(raiz, 1, "agenda.log")));
        for (int n = 2; n <= 5; ++n) {
            QCOMPARE(leer(en(raiz, n, "agenda.gbk")), "copia" + QByteArray::number(n - 1));
            QCOMPARE(leer(en(raiz, n, "Copias.log")), "log" + QByteArray::number(n - 1));
        }
        QCOMPARE(leer(en(raiz, 2, "agenda.log")), QByteArray("a mano"));
        QCOMPARE(leer(en(raiz, 1, "otro.txt")), QByteArray("se queda"));
    }

    void rotacionConHuecos()
    {
        // Only Copia2 holds a backup: it moves to Copia3; nothing else appears.
        const QString raiz = testsupport::tempDir();
        ComprobarDirectoriosCopias(raiz);
        escribir(en(raiz, 2, "agenda.gbk"), "dos");
        escribir(en(raiz, 3, "Copias.log"), "log tres");
        RotarGeneraciones(raiz, {"agenda.gbk", "Copias.log"});
        QCOMPARE(leer(en(raiz, 3, "agenda.gbk")), QByteArray("dos"));
        QCOMPARE(leer(en(raiz, 4, "Copias.log")), QByteArray("log tres"));
        QVERIFY(!QFile::exists(en(raiz, 2, "agenda.gbk")));
        QVERIFY(!QFile::exists(en(raiz, 3, "Copias.log")));
        QVERIFY(!QFile::exists(en(raiz, 5, "agenda.gbk")));
    }

    // A generation that cannot move keeps its place, and so does every one below it: a file
    // is never deleted to make room. Here a generation folder is a plain file, so nothing
    // moves into it (permissions would not stop root).
    void rotacionQueNoPuedeMoverNoPierdeNada_data()
    {
        QTest::addColumn<int>("bloqueada");     // the generation made a plain file
        QTest::addColumn<QList<int>>("llenas"); // generations holding a backup
        QTest::addColumn<bool>("copia1Libre");
        QTest::addColumn<int>("retenida"); // the generation that could not move
        QTest::newRow("Copia2 cannot move") << 3 << QList<int>{1, 2} << false << 2;
        QTest::newRow("the oldest cannot go") << 5 << QList<int>{1, 2, 3, 4} << false << 4;
        QTest::newRow("a gap below") << 4 << QList<int>{1, 3} << true << 3;
    }
    void rotacionQueNoPuedeMoverNoPierdeNada()
    {
        QFETCH(int, bloqueada);
        QFETCH(QList<int>, llenas);
        QFETCH(bool, copia1Libre);
        QFETCH(int, retenida);
        const QString raiz = testsupport::tempDir();
        ComprobarDirectoriosCopias(raiz);
        QVERIFY(QDir(DirGeneracion(raiz, bloqueada)).removeRecursively());
        escribir(DirGeneracion(raiz, bloqueada), "no es una carpeta");
        for (int n : llenas)
            escribir(en(raiz, n, "agenda.gbk"), "copia" + QByteArray::number(n));

        const ResultadoRotacion r = RotarGeneraciones(raiz, {"agenda.gbk", "Copias.log"});

        QCOMPARE(r.copia1Libre, copia1Libre);
        const QStringList texto = TextoRetenidos(r);
        QCOMPARE(texto, QStringList{QStringLiteral("No se ha podido pasar ") +
                                    en(raiz, retenida, "agenda.gbk") + QStringLiteral(" a ") +
                                    en(raiz, retenida + 1, "agenda.gbk") +
                                    QStringLiteral(": la carpeta de destino no existe o no es "
                                                   "una carpeta.")});
        if (!copia1Libre) {
            // Everything is back where it was.
            for (int n : llenas)
                QCOMPARE(leer(en(raiz, n, "agenda.gbk")), "copia" + QByteArray::number(n));
            QCOMPARE(QDir(DirGeneracion(raiz, bloqueada == 5 ? 4 : 5))
                         .entryList(QDir::Files)
                         .filter(QStringLiteral("borrar")),
                     QStringList());
        } else {
            QVERIFY(!QFile::exists(en(raiz, 1, "agenda.gbk")));
            QCOMPARE(leer(en(raiz, 2, "agenda.gbk")), QByteArray("copia1"));
            QCOMPARE(leer(en(raiz, 3, "agenda.gbk")), QByteArray("copia3"));
        }
    }

    // The same with a generation folder that is read-only, as a user would make it.
    void rotacionConGeneracionDeSoloLectura()
    {
        if (geteuid() == 0)
            QSKIP("permissions do not stop root");
        const QString raiz = testsupport::tempDir();
        ComprobarDirectoriosCopias(raiz);
        for (int n : {1, 2})
            escribir(en(raiz, n, "agenda.gbk"), "copia" + QByteArray::number(n));
        QVERIFY(QFile::setPermissions(DirGeneracion(raiz, 2), QFile::ReadOwner | QFile::ExeOwner));
        const ResultadoRotacion r = RotarGeneraciones(raiz, {"agenda.gbk"});
        QFile::setPermissions(DirGeneracion(raiz, 2),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!r.copia1Libre);
        QCOMPARE(
            TextoRetenidos(r),
            QStringList{QStringLiteral("No se ha podido pasar ") + en(raiz, 2, "agenda.gbk") +
                        QStringLiteral(" a ") + en(raiz, 3, "agenda.gbk") +
                        QStringLiteral(": no tiene permiso para escribir o leer el fichero.")});
        QCOMPARE(leer(en(raiz, 1, "agenda.gbk")), QByteArray("copia1"));
        QCOMPARE(leer(en(raiz, 2, "agenda.gbk")), QByteArray("copia2"));
    }

    void laMasAntiguaSeBorraSoloConLaRotacionEntera()
    {
        const QString raiz = testsupport::tempDir();
        ComprobarDirectoriosCopias(raiz);
        for (int n = 1; n <= 5; ++n)
            escribir(en(raiz, n, "agenda.gbk"), "copia" + QByteArray::number(n));
        const ResultadoRotacion r = RotarGeneraciones(raiz, {"agenda.gbk"});
        QVERIFY(r.copia1Libre);
        QVERIFY(r.retenidos.empty());
        QCOMPARE(leer(en(raiz, 5, "agenda.gbk")), QByteArray("copia4"));
        QCOMPARE(QDir(DirGeneracion(raiz, 5)).entryList(QDir::Files), QStringList{"agenda.gbk"});
    }

    // The generations hold every contact: only their user may enter or read them.
    void carpetasYFicherosSoloDelUsuario()
    {
        const QString raiz = testsupport::tempDir();
        QVERIFY(QDir().mkdir(DirGeneracion(raiz, 2)));
        QVERIFY(QFile::setPermissions(DirGeneracion(raiz, 2),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::ExeOther));
        ComprobarDirectoriosCopias(raiz);
        const auto carpeta = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                             QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
        for (int n = 1; n <= 5; ++n)
            QCOMPARE(QFile::permissions(DirGeneracion(raiz, n)), carpeta);

        const auto fichero =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        const QString log = en(raiz, 1, "Copias.log");
        GuardarLineas(log, {"uno"});
        QCOMPARE(QFile::permissions(log), fichero);
        QVERIFY(
            QFile::setPermissions(log, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        GuardarLineas(log, {"dos"});
        QCOMPARE(QFile::permissions(log), fichero);
        const QString gbk = en(raiz, 1, "agenda.gbk");
        escribir(gbk, "copia");
        HacerPrivado(gbk);
        QCOMPARE(QFile::permissions(gbk), fichero);
    }

    void mensajeDeFallo_data()
    {
        QTest::addColumn<int>("causa");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("no space") << int(data::Cause::NoSpace)
                                  << "No queda espacio en el disco para /c/Copia1/agenda.gbk.";
        QTest::newRow("no permission") << int(data::Cause::NoPermission)
                                       << "No tiene permiso para escribir /c/Copia1/agenda.gbk.";
        QTest::newRow("damaged")
            << int(data::Cause::Damaged)
            << "El fichero /c/agenda.db está dañado o no es del tipo esperado.";
        QTest::newRow("other") << int(data::Cause::Other) << "Fichero: /c/Copia1/agenda.gbk.";
    }
    void mensajeDeFallo()
    {
        QFETCH(int, causa);
        QFETCH(QString, motivo);
        const QString m = MensajeFallo("No se ha podido hacer la copia.", data::Cause(causa),
                                       "/c/Copia1/agenda.gbk", "/c/agenda.db", "engine text");
        QCOMPARE(m, "No se ha podido hacer la copia. " + motivo + "\n\r\n\rDetalle: engine text");
    }

    void causaDelFallo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("esperada");
        QTest::newRow("system: no permission") << 0 << int(data::Cause::NoPermission);
        QTest::newRow("engine: no space") << 1 << int(data::Cause::NoSpace);
        QTest::newRow("engine: not a database") << 2 << int(data::Cause::Damaged);
        QTest::newRow("engine: nothing known, folder fine") << 3 << int(data::Cause::Other);
    }
    void causaDelFallo()
    {
        QFETCH(int, tipo);
        QFETCH(int, esperada);
        const QString escrito = testsupport::tempDir() + Sep + "agenda.gbk";
        data::Cause c = data::Cause::Other;
        switch (tipo) {
        case 0:
            c = CausaFallo(std::system_error(std::make_error_code(std::errc::permission_denied)),
                           escrito);
            break;
        case 1:
            c = CausaFallo(data::Error("I/O error", {}, ENOSPC), escrito);
            break;
        case 2:
            c = CausaFallo(data::Error("not a valid database", data::Cause::Damaged), escrito);
            break;
        default:
            c = CausaFallo(data::Error("cannot open backup file"), escrito);
        }
        QCOMPARE(int(c), esperada);
    }

    void nombreReal()
    {
        QCOMPARE(ConNombreReal("cannot open backup file /c/Copia1/agenda.gbk.tmp",
                               "/c/Copia1/agenda.gbk.tmp", "/c/Copia1/agenda.gbk"),
                 QStringLiteral("cannot open backup file /c/Copia1/agenda.gbk"));
    }

    void guardarLineasTerminaCadaLineaConCrLf()
    {
        const QString f = testsupport::tempDir() + Sep + "Copias.log";
        escribir(f, "contenido anterior mucho mas largo que el nuevo");
        GuardarLineas(f, {"gbak:uno", "", "dos"});
        QCOMPARE(leer(f), QByteArray("gbak:uno\r\n\r\ndos\r\n"));
        GuardarLineas(f, {});
        QCOMPARE(leer(f), QByteArray());
    }

    void guardarLineasFallaEnCarpetaInexistente()
    {
        const QString f = testsupport::tempDir() + Sep + "no" + Sep + "Copias.log";
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, GuardarLineas(f, {"x"}));
    }

    void sustituirFichero()
    {
        const QString dir = testsupport::tempDir();
        escribir(dir + Sep + "agenda.db", "viejo");
        escribir(dir + Sep + "agenda.db.tmp", "nuevo");
        SustituirFichero(dir + Sep + "agenda.db.tmp", dir + Sep + "agenda.db");
        QCOMPARE(leer(dir + Sep + "agenda.db"), QByteArray("nuevo"));
        QVERIFY(!QFile::exists(dir + Sep + "agenda.db.tmp"));

        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 SustituirFichero(dir + Sep + "falta", dir + Sep + "agenda.db"));
        QCOMPARE(leer(dir + Sep + "agenda.db"), QByteArray("nuevo"));
    }

    void errorEnSalida_data()
    {
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<QString>("error");
        const QString fin = "gbak:finishing, closing, and going home ";
        QTest::newRow("completa") << QStringList{"gbak:restoring data", fin} << "";
        QTest::newRow("copia cortada") << QStringList{"gbak:restoring data", "Done with volume #1",
                                                      "", "ERROR: Backup incomplete"}
                                       << "ERROR: Backup incomplete";
        QTest::newRow("error aunque termine") << QStringList{"ERROR: uno", fin} << "ERROR: uno";
        QTest::newRow("sin linea final") << QStringList{"gbak:restoring data"} << "incompleta";
        QTest::newRow("sin salida") << QStringList{} << "incompleta";
    }
    void errorEnSalida()
    {
        QFETCH(QStringList, lineas);
        QFETCH(QString, error);
        QCOMPARE(ErrorEnSalida(lineas, FinRestauracion, "incompleta"), error);
    }

    void dirRestauracion_data()
    {
        QTest::addColumn<QString>("pathGbk");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("vacio") << ""
                               << "/prog";
        QTest::newRow("otra carpeta") << "/copias"
                                      << "/copias";
        QTest::newRow("otra carpeta con separador") << "/copias/"
                                                    << "/copias";
    }
    void dirRestauracion()
    {
        QFETCH(QString, pathGbk);
        QFETCH(QString, esperado);
        QCOMPARE(DirRestauracion(pathGbk, "/prog/"), esperado);
    }

    void comprobarCopiaParaRestaurar_data()
    {
        QTest::addColumn<bool>("conCarpeta");
        QTest::addColumn<bool>("conCopia");
        QTest::addColumn<QString>("linea");
        QTest::newRow("sin carpeta") << false << false << "Directorio %1/Copia1 no existe.";
        QTest::newRow("carpeta vacia") << true << false << "agenda.gbk No existe";
        QTest::newRow("con copia") << true << true << "agenda.gbk  Ok";
    }
    void comprobarCopiaParaRestaurar()
    {
        QFETCH(bool, conCarpeta);
        QFETCH(bool, conCopia);
        QFETCH(QString, linea);
        const QString raiz = testsupport::tempDir();
        if (conCarpeta)
            QVERIFY(QDir().mkdir(DirGeneracion(raiz, 1)));
        if (conCopia)
            escribir(en(raiz, 1, "agenda.gbk"), "x");
        const ComprobacionRestauracion c = ComprobarCopiaParaRestaurar(raiz, "agenda.gbk");
        QCOMPARE(c.hayCopia, conCopia);
        QStringList esperado = {"Comprobando estructura de directorios",
                                "para copias de seguridad ...", ""};
        if (conCarpeta)
            esperado << "Directorio " + raiz + Sep + "Copia1 Ok";
        esperado << linea.arg(raiz).replace('/', Sep) << ""
                 << "Comprobacion terminada.";
        if (!conCopia)
            esperado << ""
                     << "No se dispone de copias de seguridad para poder restaurar en el "
                        "directorio preconfigurado.";
        QCOMPARE(c.lineas, esperado);
    }
};

QTEST_GUILESS_MAIN(TestCopias)
#include "test_copias.moc"
