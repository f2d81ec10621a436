#include "app/pasosbd.h"
#include "common/funcion.h"
#include "engine/database.h"
#include "engine/error.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "platform/messagebox.h"
#include "storage/datamod.h"
#include "storage/esquema.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTest>

// The messages the start-up shows for the storage steps, on real databases.
class TestPasosBd : public QObject {
    Q_OBJECT

    // The one box shown, checked field by field.
    static void unMensaje(const QString& titulo, platform::MsgIcon icono, const QString& texto)
    {
        QCOMPARE(platform::shownMessages().size(), 1);
        const platform::ShownMessage m = platform::shownMessages().first();
        QCOMPARE(m.caption, titulo);
        QCOMPARE(m.icon, icono);
        QCOMPARE(m.buttons, platform::MsgButtons::Ok);
        QCOMPARE(m.text, texto);
    }

    // RutaBd built with the settings table only, then the given statements.
    static void SoloConfig(const QStringList& mas = {})
    {
        data::Database db;
        db.create(RutaBd, UsuarioAdmin(), PasswordAdmin());
        data::Transaction t(db);
        data::SqlStatement s(t);
        for (const QString& sql : QStringList{SentenciasScript(LineasEsquemaBd()).first()} + mas) {
            s.setSql(sql);
            s.execute();
            t.commit();
        }
    }

private slots:
    void init()
    {
        InicializarRutas(testsupport::tempDir());
        platform::clearScriptedMessages();
        platform::setNonInteractive(true);
    }
    void cleanup()
    {
        delete dm;
        dm = nullptr;
    }

    void creacionFallida_data()
    {
        QTest::addColumn<bool>("carpetaMala");
        QTest::newRow("a script statement fails") << false;
        QTest::newRow("the file cannot be created") << true;
    }
    void creacionFallida()
    {
        QFETCH(bool, carpetaMala);
        QStringList script = LineasEsquemaBd();
        if (carpetaMala)
            InicializarRutas(DirPrograma + QStringLiteral("no/existe"));
        else
            script[19] = QStringLiteral("  \"POBLACION\"\tNOT A TYPE,");
        QVERIFY(!CrearBaseDatosAvisando(script));
        unMensaje(QStringLiteral("¡ Atención !"), platform::MsgIcon::Error,
                  QStringLiteral("Ha ocurrido un error al crear la base de datos."));
    }

    void inicioNormalSinMensajes()
    {
        QVERIFY(CrearBaseDatosAvisando(LineasEsquemaBd()));
        QVERIFY(CrearModuloDatosAvisando());
        QVERIFY(ActualizarEstructuraAvisando());
        QVERIFY(!swReiniciar);
        QVERIFY(platform::shownMessages().isEmpty());
    }

    // A later column of another type: the file is refused with the connection message.
    void columnaDeOtroTipo()
    {
        SoloConfig({SentenciasScript(LineasEsquemaBd()).at(1),
                    QStringLiteral("alter table AGENDA add ANIVERSARIO INTEGER")});
        QVERIFY(CrearModuloDatosAvisando());
        QVERIFY(!ActualizarEstructuraAvisando());
        QVERIFY(!swReiniciar);
        unMensaje(
            QStringLiteral("¡ Atención !"), platform::MsgIcon::Warning,
            QStringLiteral("No se ha podido conectar con la base de datos.\n\r") + RutaBd +
                QStringLiteral("\n\rCausa: la base de datos es de otro programa o de otra "
                               "versión.\n\rPulse el boton Aceptar para terminar el programa."));
    }

    // The box names the cause in Spanish: a damaged file and a permission problem differ.
    void sinConexion_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("soloLectura");
        QTest::addColumn<QString>("causa");
        QTest::newRow("not a database")
            << QByteArray(8192, 'x') << false
            << "Causa: la base de datos está dañada o no es una base de datos.";
        QTest::newRow("empty") << QByteArray() << false
                               << "Causa: la base de datos está dañada o no es una base de datos.";
        // The engine looks at the mode bits itself, so this holds for root too.
        QTest::newRow("read-only")
            << QByteArray() << true << "Causa: no tiene permiso para escribir o leer el fichero.";
    }
    void sinConexion()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, soloLectura);
        QFETCH(QString, causa);
        if (soloLectura) {
            QVERIFY(CrearBaseDatosAvisando(LineasEsquemaBd()));
            QVERIFY(QFile::setPermissions(RutaBd, QFile::ReadOwner | QFile::ReadOther));
        } else {
            QFile f(RutaBd);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenido);
            f.close();
        }
        QVERIFY(CrearBaseDatosAvisando(LineasEsquemaBd()));
        QVERIFY(!CrearModuloDatosAvisando());
        QVERIFY(dm && !dm->Ibdb.isConnected());
        unMensaje(QStringLiteral("¡ Atención !"), platform::MsgIcon::Warning,
                  QStringLiteral("No se ha podido conectar con la base de datos.\n\r") + RutaBd +
                      QStringLiteral("\n\r") + causa +
                      QStringLiteral("\n\rPulse el boton Aceptar para terminar el programa."));
    }

    // A file of an earlier version, with the settings table only.
    void estructuraCambiada()
    {
        SoloConfig();
        QVERIFY(CrearModuloDatosAvisando());
        QVERIFY(ActualizarEstructuraAvisando());
        QVERIFY(swReiniciar);
        unMensaje(QStringLiteral("Info"), platform::MsgIcon::Information,
                  QStringLiteral("Se han hecho cambios en la base de datos\rque necesitan "
                                 "reiniciar el programa.\r\rPulse Ok y vuelva a entrar."));
        QVERIFY(!platform::shownMessages().first().text.contains(u'\n'));
    }

    // The creation fails on the taken name: the error goes up, no box of this step.
    void vistaLlamadaAgenda()
    {
        SoloConfig({QStringLiteral("create view AGENDA (ID) as select ID from CONFIG")});
        QVERIFY(CrearModuloDatosAvisando());
        QVERIFY_THROWS_EXCEPTION(data::Error, ActualizarEstructuraAvisando());
        QVERIFY(!swReiniciar);
        QVERIFY(platform::shownMessages().isEmpty());
    }
};

QTEST_MAIN(TestPasosBd)
#include "test_pasosbd.moc"
