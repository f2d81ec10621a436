#include "backup/copias.h"
#include "backup/servicios.h"
#include "backup/trabajos.h"
#include "bdprueba.h"
#include "carpetas.h"
#include "common/funcion.h"
#include "engine/database.h"
#include "engine/sqlstatement.h"
#include "storage/datamod.h"
#include "support/agendaprueba.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace bdprueba;
using namespace carpetas;

namespace {

const QString Sep = QDir::separator();

QByteArray Leer(const QString& fichero)
{
    QFile f(fichero);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

// A service that writes nothing of its own: the lines it is given, then the file's bytes.
FuncionCopia CopiaFingida(QStringList lineas, QByteArray contenido)
{
    return [=](const QString&, const QString& destino, const SalidaServicio& s) {
        for (const QString& l : lineas)
            s(l);
        QFile f(destino);
        if (f.open(QIODevice::WriteOnly))
            f.write(contenido);
    };
}

} // namespace

// The backup and the restore without their windows, on the test kit's program folder and data
// module, with the engine's own services; what they wrote is read back with gbak and isql-fb.
class TestTrabajos : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::AgendaPrueba> m_agenda;
    QString m_carpeta;    // the program folder without its separator
    QStringList m_lineas; // what the sink was given, in order

    SalidaServicio Sumidero()
    {
        return [this](const QString& l) { m_lineas << l; };
    }
    QString En(int n, const QString& nombre) const
    {
        return DirGeneracion(m_carpeta, n) + Sep + nombre;
    }
    // Contacts written and committed through the data module's own transaction: the kit's
    // second attachment stays closed, so nothing but the data module holds the file.
    void Insertar(const QStringList& nombres)
    {
        data::SqlStatement s(dm->Ibt);
        s.setSql(QStringLiteral("insert into AGENDA (ID, NOMBRE) values (gen_id(IDAGENDA, 1), "
                                ":NOMBRE)"));
        for (const QString& n : nombres) {
            s.setParam(QStringLiteral("NOMBRE"), n);
            s.execute();
        }
        dm->Ibt.commit();
    }
    // A backup as the window makes it: the check when it shows, then the run.
    ResultadoTrabajo Copia()
    {
        if (!ComprobarParaCopia(DirPrograma).hayCarpeta)
            return {QStringLiteral("no program folder"), {}};
        m_lineas.clear();
        return HacerCopiaSeguridad(m_carpeta, RutaBd, CopiaDelServidor(), Sumidero());
    }
    ResultadoTrabajo Restaura(ConexionPrograma& conexion,
                              const FuncionRestauracion& servicio = RestauracionDelServidor())
    {
        m_lineas.clear();
        return RestaurarCopia(m_carpeta, RutaBd, conexion, servicio, Sumidero());
    }
    // The data module's connection closed by hand, so isql-fb may read the file.
    void Soltar()
    {
        if (dm->Ibt.isActive())
            dm->Ibt.commit();
        if (dm->Ibdb.isConnected())
            dm->Ibdb.detach();
    }

private slots:
    void init()
    {
        m_agenda = std::make_unique<testsupport::AgendaPrueba>();
        QVERIFY(m_agenda->conectado());
        m_carpeta = QuitarDelimitador(DirPrograma);
        m_lineas.clear();
        Insertar({"Ana", "Luis", "Eva"});
    }
    void cleanup() { m_agenda.reset(); }

    void comprobarParaCopia()
    {
        const ComprobacionCopia c = ComprobarParaCopia(DirPrograma);
        QCOMPARE(c.dirCopias, m_carpeta);
        QVERIFY(c.hayCarpeta);
        QCOMPARE(c.lineas.size(), 10);
        for (int n = 1; n <= NumeroGeneraciones; ++n) {
            QCOMPARE(c.lineas.at(2 + n),
                     "Directorio " + DirGeneracion(m_carpeta, n) + QStringLiteral(" creado."));
            QVERIFY(QFileInfo(DirGeneracion(m_carpeta, n)).isDir());
        }
        QCOMPARE(ComprobarParaCopia(DirPrograma).lineas.at(3),
                 "Directorio " + DirGeneracion(m_carpeta, 1) + QStringLiteral(" Ok"));

        const QString falta = m_carpeta + Sep + "no" + Sep + "existe";
        const ComprobacionCopia sin = ComprobarParaCopia(falta + Sep);
        QCOMPARE(sin.dirCopias, falta);
        QVERIFY(!sin.hayCarpeta);
        QVERIFY(sin.lineas.isEmpty());
        QVERIFY(!QFileInfo::exists(falta));
    }

    void copiaConLaBaseAbierta()
    {
        // The data module stays attached, with work pending, while the service reads.
        data::SqlStatement s(dm->Ibt);
        s.setSql("insert into AGENDA (ID, NOMBRE) values (99, 'Pendiente')");
        s.execute();

        const ResultadoTrabajo r = Copia();

        QVERIFY2(r.hecho(), qPrintable(r.error));
        QVERIFY(r.advertencias.isEmpty());
        QVERIFY(dm->Ibdb.isConnected());
        QVERIFY(dm->Ibt.isActive());
        // The sink saw every line as Copias.log keeps it, each naming the real file.
        QVERIFY(m_lineas.size() > 5);
        QCOMPARE(Leer(En(1, FicheroLogCopias)), (m_lineas.join("\r\n") + "\r\n").toLocal8Bit());
        for (const QString& l : std::as_const(m_lineas))
            QVERIFY2(!l.contains(".tmp"), qPrintable(l));
        QCOMPARE(Generaciones(m_carpeta).keys(),
                 QStringList({"Copia1/Copias.log", "Copia1/agenda.gbk"}));
        QCOMPARE(QFileInfo(En(1, "agenda.gbk")).permissions() & 0x7077,
                 QFile::ReadOwner | QFile::WriteOwner);

        // What was committed is in the backup, as the engine's own tool reads it.
        const QString restaurada = testsupport::tempDir() + Sep + "gbak.db";
        QVERIFY(GbakRestaura(En(1, "agenda.gbk"), restaurada));
        QCOMPARE(Nombres(restaurada), QStringList({"Ana", "Luis", "Eva"}));
    }

    void segundaCopiaSubeLaPrimera()
    {
        QVERIFY(Copia().hecho());
        const QByteArray primera = testsupport::fileDigest(En(1, "agenda.gbk"));
        Insertar({"Zoe"});
        const ResultadoTrabajo r = Copia();
        QVERIFY2(r.hecho(), qPrintable(r.error));
        QCOMPARE(testsupport::fileDigest(En(2, "agenda.gbk")), primera);
        QVERIFY(QFile::exists(En(2, FicheroLogCopias)));
        const QString restaurada = testsupport::tempDir() + Sep + "gbak.db";
        QVERIFY(GbakRestaura(En(1, "agenda.gbk"), restaurada));
        QCOMPARE(Nombres(restaurada), QStringList({"Ana", "Luis", "Eva", "Zoe"}));
    }

    void copiaFallida_data()
    {
        QTest::addColumn<QString>("como");
        // After "No se ha podido hacer la copia de seguridad. "; {copia1} and {bd} stand for
        // the test's files.
        QTest::addColumn<QString>("empieza");
        QTest::newRow("sin carpeta del programa")
            << "sincarpeta"
            << "No se puede crear la carpeta {copia1}: la carpeta de destino no existe";
        QTest::newRow("carpeta del programa sin escritura")
            << "permisocarpeta"
            << "No se puede crear la carpeta {copia1}: no tiene permiso para escribir";
        QTest::newRow("Copia1 es un fichero")
            << "fichero"
            << "No se puede crear la carpeta {copia1}: en su lugar hay un fichero.";
        QTest::newRow("Copia1 sin escritura")
            << "permiso"
            << "No tiene permiso para escribir {copia1}{sep}agenda.gbk.";
        QTest::newRow("base de datos dañada") << "bd"
                                              << "El fichero {bd} está dañado";
        QTest::newRow("salida sin cierre") << "sincierre"
                                           << "Fichero: {copia1}{sep}agenda.gbk.";
        QTest::newRow("salida con ERROR") << "error"
                                          << "Fichero: {copia1}{sep}agenda.gbk.";
    }
    void copiaFallida()
    {
        QFETCH(QString, como);
        QFETCH(QString, empieza);
        const QString copia1 = DirGeneracion(m_carpeta, 1);
        const QString dirCopias = como == "sincarpeta" ? m_carpeta + Sep + "falta" : m_carpeta;
        FuncionCopia servicio = CopiaDelServidor();
        std::unique_ptr<SinEscritura> bloqueo;
        if (como != "sincarpeta" && como != "permisocarpeta") {
            // Two good backups first: a failure must leave both where they are.
            QVERIFY(Copia().hecho());
            QVERIFY(Copia().hecho());
        }
        if (como == "permisocarpeta") {
            bloqueo = std::make_unique<SinEscritura>(m_carpeta);
        } else if (como == "fichero") {
            QVERIFY(QDir(copia1).removeRecursively());
            QFile(copia1).open(QIODevice::WriteOnly);
        } else if (como == "permiso") {
            bloqueo = std::make_unique<SinEscritura>(copia1);
        } else if (como == "bd") {
            Soltar();
            QFile bd(RutaBd);
            QVERIFY(bd.open(QIODevice::WriteOnly | QIODevice::Truncate));
            bd.write(QByteArray(8192, 'x'));
        } else if (como == "sincierre") {
            servicio = CopiaFingida({"gbak:writing data for table AGENDA"}, "gbk");
        } else if (como == "error") {
            servicio = CopiaFingida({"ERROR: lo que sea", FinCopia}, "gbk");
        }
        if (bloqueo && !bloqueo->hecho())
            QSKIP("the temporary folder's file system cannot refuse writing to root");
        const QMap<QString, QByteArray> antes = Generaciones(m_carpeta);

        m_lineas.clear();
        const ResultadoTrabajo r = HacerCopiaSeguridad(dirCopias, RutaBd, servicio, Sumidero());

        const QString frase = QStringLiteral("No se ha podido hacer la copia de seguridad. ");
        const QString esperado = frase + QString(empieza)
                                             .replace("{copia1}", DirGeneracion(dirCopias, 1))
                                             .replace("{bd}", RutaBd)
                                             .replace("{sep}", Sep);
        QVERIFY2(r.error.startsWith(esperado), qPrintable(r.error));
        QVERIFY(!r.hecho());
        QVERIFY(r.advertencias.isEmpty());
        QVERIFY2(!r.error.contains(".tmp"), qPrintable(r.error));
        if (como == "sincierre")
            QVERIFY2(r.error.contains("La copia de seguridad no se ha completado; las copias "
                                      "anteriores siguen en su sitio."),
                     qPrintable(r.error));
        if (como == "error")
            QVERIFY2(r.error.contains("ERROR: lo que sea"), qPrintable(r.error));
        QCOMPARE(Generaciones(m_carpeta), antes);
        QVERIFY(!QFileInfo::exists(En(1, "agenda.gbk.tmp")));
    }

    // Copia5's oldest backup cannot go (Copia5 refuses writing) but the place above Copia1's
    // is free: the new backup is made and says which old one stayed.
    void copiaMasAntiguaQueNoSeBorra()
    {
        QVERIFY(Copia().hecho());
        const QByteArray primera = testsupport::fileDigest(En(1, "agenda.gbk"));
        for (int n : {4, 5})
            QVERIFY(QFile::copy(En(1, "agenda.gbk"), En(n, "agenda.gbk")));
        SinEscritura bloqueo(DirGeneracion(m_carpeta, 5));
        if (!bloqueo.hecho())
            QSKIP("the temporary folder's file system cannot refuse writing to root");

        const ResultadoTrabajo r = Copia();

        QVERIFY2(r.hecho(), qPrintable(r.error));
        QCOMPARE(r.advertencias.size(), 1);
        QVERIFY2(r.advertencias.front().startsWith("No se ha podido borrar la copia más antigua, " +
                                                   En(5, "agenda.gbk") + ": "),
                 qPrintable(r.advertencias.front()));
        QCOMPARE(testsupport::fileDigest(En(2, "agenda.gbk")), primera);
        QVERIFY(QFile::exists(En(4, "agenda.gbk")));
        QVERIFY(QFile::exists(En(1, "agenda.gbk")));
    }

    // No sink: the run still keeps its lines for Copias.log.
    void sinSumidero()
    {
        const ResultadoTrabajo r =
            HacerCopiaSeguridad(m_carpeta, RutaBd, CopiaDelServidor(), SalidaServicio());
        QVERIFY2(r.hecho(), qPrintable(r.error));
        QVERIFY(Leer(En(1, FicheroLogCopias)).contains(FinCopia.toLatin1()));
    }

    void comprobarParaRestaurar_data()
    {
        QTest::addColumn<QString>("preparar");
        QTest::addColumn<bool>("enOtra"); // PathGbk names another folder
        QTest::addColumn<bool>("hayCopia");
        QTest::addColumn<QString>("linea");
        QTest::newRow("sin Copia1")
            << "" << false << false << "Directorio %1" + Sep + "Copia1 no existe.";
        QTest::newRow("Copia1 sin copia") << "carpetas" << false << false << "agenda.gbk No existe";
        QTest::newRow("con copia") << "copia" << false << true << "agenda.gbk  Ok";
        QTest::newRow("en PathGbk")
            << "copia" << true << true << "Directorio %1" + Sep + "Copia1 Ok";
    }
    void comprobarParaRestaurar()
    {
        QFETCH(QString, preparar);
        QFETCH(bool, enOtra);
        QFETCH(bool, hayCopia);
        QFETCH(QString, linea);
        const QString raiz = enOtra ? testsupport::tempDir() : m_carpeta;
        if (!preparar.isEmpty())
            ComprobarDirectoriosCopias(raiz);
        if (preparar == "copia")
            QVERIFY(HacerCopiaSeguridad(raiz, RutaBd, CopiaDelServidor(), {}).hecho());

        const ComprobacionParaRestaurar c =
            ComprobarParaRestaurar(enOtra ? raiz + Sep : QString(), DirPrograma, RutaBd);

        QCOMPARE(c.dirRestaurar, raiz);
        QCOMPARE(c.copia.hayCopia, hayCopia);
        QVERIFY2(c.copia.lineas.contains(linea.contains("%1") ? linea.arg(raiz) : linea),
                 qPrintable(c.copia.lineas.join('|')));
    }

    void restaurarConLaConexionDelModulo()
    {
        QVERIFY(Copia().hecho());
        data::SqlStatement s(dm->Ibt);
        s.setSql("delete from AGENDA where NOMBRE <> 'Ana'");
        s.execute();
        dm->Ibt.commit();
        const auto conexion = ConexionSobre(dm->Ibdb, dm->Ibt);

        const ResultadoTrabajo r = Restaura(*conexion);

        QVERIFY2(r.hecho(), qPrintable(r.error));
        QVERIFY(!dm->Ibdb.isConnected()); // the program ends after a restore
        QVERIFY(m_lineas.size() > 5);
        QVERIFY(m_lineas.join('\n').contains(FinRestauracion));
        for (const QString& l : std::as_const(m_lineas))
            QVERIFY2(!l.contains(".tmp"), qPrintable(l));
        QVERIFY(!QFile::exists(RutaBd + ".tmp"));
        QCOMPARE(QFileInfo(RutaBd).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(Nombres(RutaBd), QStringList({"Ana", "Luis", "Eva"}));
    }

    void restauracionFallida_data()
    {
        QTest::addColumn<QString>("como");
        // After "No se ha podido restaurar la copia de seguridad. "; {gbk} and {bd} stand for
        // the test's files.
        QTest::addColumn<QString>("empieza");
        const QString danada = "El fichero {gbk} está dañado o no es del tipo esperado.";
        QTest::newRow("copia cortada") << "cortada" << danada;
        QTest::newRow("copia vacia") << "vacia" << danada;
        QTest::newRow("otro fichero") << "texto" << danada;
        QTest::newRow("sin copia") << "sincopia" << danada;
        QTest::newRow("salida sin cierre") << "sincierre" << danada;
        QTest::newRow("carpeta del programa sin escritura")
            << "permiso"
            << "No tiene permiso para escribir {bd}.";
    }
    void restauracionFallida()
    {
        QFETCH(QString, como);
        QFETCH(QString, empieza);
        QVERIFY(Copia().hecho());
        const QString gbk = En(1, "agenda.gbk");
        FuncionRestauracion servicio = RestauracionDelServidor();
        std::unique_ptr<SinEscritura> bloqueo;
        if (como == "cortada") {
            QVERIFY(QFile::resize(gbk, QFileInfo(gbk).size() * 2 / 3));
        } else if (como == "vacia" || como == "texto") {
            QFile f(gbk);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (como == "texto")
                f.write("Esto no es una copia de seguridad.\n");
        } else if (como == "sincopia") {
            QVERIFY(QFile::remove(gbk));
        } else if (como == "sincierre") {
            // A file written whole, but the output never says the restore finished.
            servicio = [](const QString&, const QString& bd, const SalidaServicio& s) {
                s("gbak:restoring data for table AGENDA");
                QFile f(bd);
                if (f.open(QIODevice::WriteOnly))
                    f.write("no es una base de datos");
            };
        } else if (como == "permiso") {
            bloqueo = std::make_unique<SinEscritura>(m_carpeta);
            if (!bloqueo->hecho())
                QSKIP("the temporary folder's file system cannot refuse writing to root");
        }
        {
            // Work still pending in the program's transaction is committed, not lost.
            data::SqlStatement s(dm->Ibt);
            s.setSql("insert into AGENDA (ID, NOMBRE) values (99, 'Pendiente')");
            s.execute();
        }
        const auto conexion = ConexionSobre(dm->Ibdb, dm->Ibt);

        const ResultadoTrabajo r = Restaura(*conexion, servicio);

        const QString frase = QStringLiteral("No se ha podido restaurar la copia de seguridad. ");
        const QString esperado =
            frase + QString(empieza).replace("{gbk}", gbk).replace("{bd}", RutaBd);
        QVERIFY2(r.error.startsWith(esperado), qPrintable(r.error));
        QVERIFY2(r.error.contains("Detalle: "), qPrintable(r.error));
        QVERIFY2(!r.error.contains(".tmp"), qPrintable(r.error));
        QVERIFY(!r.hecho());
        QVERIFY(dm->Ibdb.isConnected()); // opened again on the old file
        QVERIFY(!QFile::exists(RutaBd + ".tmp"));
        bloqueo.reset();
        Soltar();
        QCOMPARE(Nombres(RutaBd), QStringList({"Ana", "Luis", "Eva", "Pendiente"}));
    }

    // A connection that was closed stays closed after a failed restore, and a good restore
    // over it needs nothing to close.
    void conexionYaCerrada()
    {
        QVERIFY(Copia().hecho());
        Insertar({"Zoe"});
        Soltar();
        const auto conexion = ConexionSobre(dm->Ibdb, dm->Ibt);
        const ResultadoTrabajo malo =
            Restaura(*conexion, [](const QString&, const QString&, const SalidaServicio&) {});
        QVERIFY(!malo.hecho());
        QVERIFY(!dm->Ibdb.isConnected());
        QCOMPARE(Nombres(RutaBd), QStringList({"Ana", "Luis", "Eva", "Zoe"}));

        const ResultadoTrabajo bueno = Restaura(*conexion);
        QVERIFY2(bueno.hecho(), qPrintable(bueno.error));
        QVERIFY(!dm->Ibdb.isConnected());
        QCOMPARE(Nombres(RutaBd), QStringList({"Ana", "Luis", "Eva"}));
    }
};

QTEST_GUILESS_MAIN(TestTrabajos)
#include "test_trabajos.moc"
