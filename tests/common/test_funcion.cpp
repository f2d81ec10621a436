#include "common/funcion.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>
#include <limits>

namespace {

// The locales the suite runs this test under (CMakeLists.txt), and whether the short date puts
// the month first there; the C locale of a bare session falls back to Spanish.
const QHash<QString, bool> kMesPrimero = {
    {QStringLiteral("C"), false},
    {QStringLiteral("es_ES"), false},
    {QStringLiteral("en_US"), true},
};

} // namespace

class TestFuncion : public QObject {
    Q_OBJECT

    QString carpeta;

    void escribirIni(const QByteArray& contenido)
    {
        QFile f(DirPrograma + FicheroIni);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }

private slots:
    void init()
    {
        carpeta = testsupport::tempDir();
        InicializarRutas(carpeta);
    }

    void saltos()
    {
        QString t = QStringLiteral("A") + SaltoLinea + QStringLiteral("B");
        QCOMPARE(t.size(), 4);
        QCOMPARE(t.at(1), QChar(10));
        QCOMPARE(t.at(2), QChar(13));
        QCOMPARE(SaltoDoble, QStringLiteral("\n\r\n\r"));
    }

    void rutas_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("dir");
        QTest::newRow("plain") << "/opt/Programas/Agenda"
                               << "/opt/Programas/Agenda/";
        QTest::newRow("trailing separator") << "/opt/Agenda/"
                                            << "/opt/Agenda/";
        QTest::newRow("dot segments") << "/opt/x/../Agenda/."
                                      << "/opt/Agenda/";
        QTest::newRow("root") << "/"
                              << "/";
        QTest::newRow("accents and blanks") << "/home/José/Mis cosas"
                                            << "/home/José/Mis cosas/";
    }
    void rutas()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, dir);
        SmsUsuario = QStringLiteral("u");
        SmsPassword = QStringLiteral("p");
        swReiniciar = true;
        InicializarRutas(entrada);
        QCOMPARE(DirPrograma, dir);
        QCOMPARE(FicheroBd, QStringLiteral("agenda.db"));
        QCOMPARE(FicheroIni, QStringLiteral("agenda.ini"));
        QCOMPARE(RutaBd, dir + QStringLiteral("agenda.db"));
        QVERIFY(SmsUsuario.isEmpty());
        QVERIFY(SmsPassword.isEmpty());
        QVERIFY(!swReiniciar);
    }

    void rutasDelEjecutable()
    {
        // Whatever the executable is called, the folder is its own folder.
        InicializarRutas();
        QCOMPARE(DirPrograma, QCoreApplication::applicationDirPath() + QStringLiteral("/"));
        QCOMPARE(RutaBd, QCoreApplication::applicationDirPath() + QStringLiteral("/agenda.db"));
    }

    void nombreMes_data()
    {
        QTest::addColumn<int>("mes");
        QTest::addColumn<QString>("nombre");
        const char* nombres[] = {"Incorrecto", "Enero",     "Febrero",   "Marzo",     "Abril",
                                 "Mayo",       "Junio",     "Julio",     "Agosto",    "Septiembre",
                                 "Octubre",    "Noviembre", "Diciembre", "Incorrecto"};
        for (int m = 0; m <= 13; ++m)
            QTest::newRow(qPrintable(QString::number(m))) << m << QString::fromLatin1(nombres[m]);
        QTest::newRow("65535") << 65535 << "Incorrecto";
    }
    void nombreMes()
    {
        QFETCH(int, mes);
        QFETCH(QString, nombre);
        QCOMPARE(NombreMes(quint16(mes)), nombre);
    }

    void cuenta_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("texto");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("three digits") << qint64(999) << "999";
        QTest::newRow("four digits") << qint64(1000) << "1.000";
        QTest::newRow("five digits") << qint64(41041) << "41.041";
        QTest::newRow("six digits") << qint64(100041) << "100.041";
        QTest::newRow("seven digits") << qint64(1234567) << "1.234.567";
        QTest::newRow("negative") << qint64(-100041) << "-100.041";
        QTest::newRow("widest") << std::numeric_limits<qint64>::min()
                                << "-9.223.372.036.854.775.808";
    }
    void cuenta()
    {
        QFETCH(qint64, n);
        QFETCH(QString, texto);
        // The same under every locale the test runs in.
        QCOMPARE(TextoCuenta(n), texto);
    }

    void versionPrograma()
    {
        const QString v = VersionPrograma();
        QVERIFY2(QRegularExpression(QStringLiteral("^ Ver \\d+\\.\\d+\\.\\d+\\.\\d+$"))
                     .match(v)
                     .hasMatch(),
                 qPrintable(v));
        // The project's version as CMakeLists.txt declares it.
        QCOMPARE(v, QStringLiteral(" Ver " AGENDA_TEST_VERSION));
    }

    void sistema()
    {
        QVERIFY(!UsuarioWindows().isEmpty());
        QVERIFY(!NombrePC().isEmpty());
        const QString w = VersionWindows();
        QVERIFY2(w.contains(QStringLiteral(" ver ")) && w.contains(QStringLiteral(" build ")),
                 qPrintable(w));
        // No update level on this system: the text ends with the separating blank.
        QVERIFY(w.endsWith(QChar(' ')));
    }

    void ini_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("gbk");
        QTest::newRow("no keys") << QByteArray("[Otra]\nUsuario=x\n") << "SYSDBA"
                                 << "plumfinch"
                                 << "";
        QTest::newRow("all keys") << QByteArray("[Config]\nUsuario=ADMIN\nPassword=s3cr=t,1\n"
                                                "PathGbk=/mnt/copias\n")
                                  << "ADMIN"
                                  << "s3cr=t,1"
                                  << "/mnt/copias";
        QTest::newRow("case and blanks, CRLF")
            << QByteArray("; comment\r\n[config]\r\n  usuario = Ana \r\nPATHGBK=/x y\r\n") << "Ana"
            << "plumfinch"
            << "/x y";
        QTest::newRow("empty value keeps default")
            << QByteArray("[Config]\nUsuario=\nPassword=\n") << "SYSDBA"
            << "plumfinch"
            << "";
        QTest::newRow("quoted") << QByteArray("[Config]\nPassword=\" a b \"\n") << "SYSDBA"
                                << " a b "
                                << "";
        QTest::newRow("other section after")
            << QByteArray("[Config]\n[Otra]\nUsuario=x\n") << "SYSDBA"
            << "plumfinch"
            << "";
        QTest::newRow("utf8 accents") << QByteArray("[Config]\nPathGbk=/c/Ca\xc3\xb1"
                                                    "a\n")
                                      << "SYSDBA"
                                      << "plumfinch"
                                      << "/c/Caña";
        QTest::newRow("latin1 accents") << QByteArray("[Config]\nPathGbk=/c/Ca\xf1"
                                                      "a\n")
                                        << "SYSDBA"
                                        << "plumfinch"
                                        << "/c/Caña";
    }
    void ini()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QString, usuario);
        QFETCH(QString, password);
        QFETCH(QString, gbk);
        escribirIni(contenido);
        QCOMPARE(UsuarioAdmin(), usuario);
        QCOMPARE(PasswordAdmin(), password);
        QCOMPARE(PathGbk(), gbk);
    }

    void iniAusente()
    {
        QVERIFY(!QFile::exists(DirPrograma + FicheroIni));
        QCOMPARE(UsuarioAdmin(), QStringLiteral("SYSDBA"));
        QCOMPARE(PasswordAdmin(), QStringLiteral("plumfinch"));
        QCOMPARE(PathGbk(), QString());
        // Reading never creates the file.
        QVERIFY(!QFile::exists(DirPrograma + FicheroIni));
    }

    void iniLeidoCadaVez()
    {
        escribirIni("[Config]\nUsuario=UNO\n");
        QCOMPARE(UsuarioAdmin(), QStringLiteral("UNO"));
        escribirIni("[Config]\nUsuario=DOS\n");
        QCOMPARE(UsuarioAdmin(), QStringLiteral("DOS"));
    }

    void reloj()
    {
        FijarHoy(QDate(2024, 2, 29));
        QCOMPARE(Hoy(), QDate(2024, 2, 29));
        FijarHoy(QDate());
        // The real clock again (allow for midnight passing between the two reads).
        const QDate antes = QDate::currentDate();
        const QDate hoy = Hoy();
        QVERIFY(hoy == antes || hoy == antes.addDays(1));
    }

    void numeros_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QDate>("fecha");
        QTest::newRow("day zero") << 0 << QDate(1899, 12, 30);
        QTest::newRow("one") << 1 << QDate(1899, 12, 31);
        QTest::newRow("1900-01-01") << 2 << QDate(1900, 1, 1);
        QTest::newRow("1900-03-01") << 61 << QDate(1900, 3, 1);
        QTest::newRow("negative") << -1 << QDate(1899, 12, 29);
        QTest::newRow("far negative") << -36522 << QDate(1800, 1, 1);
        QTest::newRow("2000-01-01") << 36526 << QDate(2000, 1, 1);
        QTest::newRow("leap day") << 45351 << QDate(2024, 2, 29);
    }
    void numeros()
    {
        QFETCH(int, numero);
        QFETCH(QDate, fecha);
        QCOMPARE(FechaANumero(fecha), numero);
        QCOMPARE(NumeroAFecha(numero), fecha);
    }

    void fechaInvalida() { QCOMPARE(FechaANumero(QDate()), 0); }

    void formato_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("texto"); // 5 March 2024
        QTest::addColumn<QString>("diaMes");
        QTest::newRow("es_ES") << QLocale(QLocale::Spanish, QLocale::Spain) << "dd/MM/yyyy"
                               << "05/03/2024"
                               << "05/03";
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "MM/dd/yyyy"
                               << "03/05/2024"
                               << "03/05";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "dd.MM.yyyy"
                               << "05.03.2024"
                               << "05.03";
        QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan) << "yyyy/MM/dd"
                               << "2024/03/05"
                               << "03/05";
    }
    void formato()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, formato);
        QFETCH(QString, texto);
        QFETCH(QString, diaMes);
        QCOMPARE(FormatoFechaCorta(locale), formato);
        QCOMPARE(QDate(2024, 3, 5).toString(FormatoFechaCorta(locale)), texto);
        QCOMPARE(QDate(2024, 3, 5).toString(FormatoDiaMes(FormatoFechaCorta(locale))), diaMes);
    }

    void fechaSinAnio_data()
    {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<bool>("sinAnio");
        QTest::addColumn<QString>("diaPrimero"); // C, es_ES
        QTest::addColumn<QString>("mesPrimero"); // en_US
        QTest::newRow("unknown year") << QDate(1604, 7, 9) << true << "09/07"
                                      << "07/09";
        QTest::newRow("29 February") << QDate(1604, 2, 29) << true << "29/02"
                                     << "02/29";
        QTest::newRow("known year") << QDate(1985, 7, 9) << false << "09/07/1985"
                                    << "07/09/1985";
        QTest::newRow("year before") << QDate(1603, 7, 9) << false << "09/07/1603"
                                     << "07/09/1603";
        QTest::newRow("null") << QDate() << false << ""
                              << "";
    }
    void fechaSinAnio()
    {
        const auto orden = kMesPrimero.constFind(QLocale::system().name());
        if (orden == kMesPrimero.cend())
            QSKIP("fixed texts only for the C, es_ES and en_US locales");
        QFETCH(QDate, fecha);
        QFETCH(bool, sinAnio);
        QFETCH(QString, diaPrimero);
        QFETCH(QString, mesPrimero);
        QCOMPARE(EsSinAnio(fecha), sinAnio);
        QCOMPARE(FechaCortaSinAnio(fecha), *orden ? mesPrimero : diaPrimero);
    }

    void formatoDelSistema()
    {
        const auto orden = kMesPrimero.constFind(QLocale::system().name());
        if (orden == kMesPrimero.cend())
            QSKIP("fixed texts only for the C, es_ES and en_US locales");
        QCOMPARE(FormatoFechaCorta(),
                 *orden ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(FechaCorta(QDate(1975, 1, 9)),
                 *orden ? QStringLiteral("01/09/1975") : QStringLiteral("09/01/1975"));
    }
};

QTEST_GUILESS_MAIN(TestFuncion)
#include "test_funcion.moc"
