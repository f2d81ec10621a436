#include "exchange/fichero.h"
#include "exchange/texto.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

using namespace exchange;

class TestFicherosIntercambio : public QObject {
    Q_OBJECT
private slots:
    void codificaciones_data();
    void codificaciones();
    void rechazados_data();
    void rechazados();
    void grande();
    void guardar();
    void mixtos_data();
    void mixtos();
    void noNormales_data();
    void noNormales();
    void sinTamanoDicho();
    void fotosNoCuentan();
};

void TestFicherosIntercambio::codificaciones_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray vcf = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jos\xC3\xA9 Pe\xC3\xB1"
                           "a\r\nEND:VCARD\r\n";
    QTest::newRow("vCard UTF-8") << vcf;
    QTest::newRow("vCard UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + vcf;
    QTest::newRow("vCard Windows-1252") << QByteArray("BEGIN:VCARD\nVERSION:2.1\nFN:Jos\xE9 Pe\xF1"
                                                      "a\nEND:VCARD\n");
    QByteArray utf16("\xFF\xFE");
    const QString texto = QString::fromUtf8(vcf);
    utf16.append(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2);
    QTest::newRow("vCard UTF-16 with BOM") << utf16;
    QTest::newRow("CSV UTF-8") << QByteArray("Name\nJos\xC3\xA9 Pe\xC3\xB1"
                                             "a\n");
    QTest::newRow("CSV Windows-1252") << QByteArray("Nombre;Tel\xE9"
                                                    "fono\nJos\xE9 Pe\xF1"
                                                    "a;1\n");
}

void TestFicherosIntercambio::codificaciones()
{
    QFETCH(QByteArray, bytes);
    const Lectura l = LeerContactos(bytes);
    QCOMPARE(l.contactos.size(), 1);
    QCOMPARE(l.contactos[0].nombre, QStringLiteral("JOSÉ PEÑA"));
}

void TestFicherosIntercambio::rechazados_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("empty") << QByteArray() << "El fichero está vacío.";
    QTest::newRow("blank") << QByteArray(" \r\n\r\n") << "El fichero está vacío.";
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                            << "El fichero no es de texto: no es un fichero vCard ni CSV de "
                               "contactos.";
    QTest::newRow("plain text") << QByteArray("Querida Ana:\nte escribo para\n")
                                << "El fichero no es un fichero de contactos vCard (.vcf) ni CSV "
                                   "(.csv).";
    QTest::newRow("truncated card")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana\r\nTEL:1")
        << "El fichero está incompleto: la tarjeta que empieza en la línea 1 no termina (falta "
           "END:VCARD).";
    QTest::newRow("CSV without titles") << QByteArray("1,2,3\n4,5,6\n")
                                        << "No se reconoce la fila de títulos del fichero CSV: "
                                           "debe tener una columna «Nombre» o «Name».";
}

void TestFicherosIntercambio::rechazados()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mensaje);
    try {
        LeerContactos(bytes);
        QFAIL("read");
    } catch (const ErrorFichero& e) {
        QCOMPARE(e.mensaje(), mensaje);
    }
}

void TestFicherosIntercambio::grande()
{
    const QString ruta = testsupport::tempDir() + QStringLiteral("/grande.vcf");
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(TamanoMaximo + 1));
    f.close();
    QVERIFY_THROWS_EXCEPTION(ErrorFichero, LeerFichero(ruta));
    QVERIFY_THROWS_EXCEPTION(ErrorFichero, LeerFichero(ruta + QStringLiteral(".no")));
}

void TestFicherosIntercambio::guardar()
{
    const QString dir = testsupport::tempDir();
    const QString ruta = dir + QStringLiteral("/contactos.vcf");
    GuardarFichero(ruta, "uno");
    GuardarFichero(ruta, "dos");
    QCOMPARE(LeerFichero(ruta), QByteArray("dos"));
    // Nothing is left beside it.
    QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("contactos.vcf")});
    // A file that cannot be written leaves the old one as it was.
    QVERIFY(QDir(dir).mkdir(QStringLiteral("carpeta.vcf")));
    QVERIFY_THROWS_EXCEPTION(ErrorFichero,
                             GuardarFichero(dir + QStringLiteral("/carpeta.vcf"), "tres"));
    QVERIFY_THROWS_EXCEPTION(ErrorFichero,
                             GuardarFichero(dir + QStringLiteral("/no/hay.vcf"), "tres"));
    QCOMPARE(LeerFichero(ruta), QByteArray("dos"));
}

// UTF-8 but for a few bytes stays UTF-8, the bad bytes replaced and said with their lines;
// only bytes with no UTF-8 sequence at all are Windows-1252.
void TestFicherosIntercambio::mixtos_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("nombres");
    QTest::addColumn<QList<int>>("lineas");
    QTest::newRow("vCard")
        << QByteArray("BEGIN:VCARD\nFN:BUENO JOS\xC3\x89\nEND:VCARD\nBEGIN:VCARD\nFN:MAL "
                      "JOS\xC9\nEND:VCARD\n")
        << QStringList{QStringLiteral("BUENO JOSÉ"), QStringLiteral("MAL JOS?")} << QList<int>{5};
    QTest::newRow("CSV")
        << QByteArray("Name,Phone\nBUENO JOS\xC3\x89,1\n\"MAL\nJOS\xC9\",2\nOTRO \xFF\xFE,3\n")
        << QStringList{QStringLiteral("BUENO JOSÉ"), QStringLiteral("MAL JOS?"),
                       QStringLiteral("OTRO ??")}
        << QList<int>{4, 5};
    QTest::newRow("CSV, Windows-1252 alone")
        << QByteArray("Name,Phone\nJOS\xC9 \xD1\n") << QStringList{QStringLiteral("JOSÉ Ñ")}
        << QList<int>{};
}

void TestFicherosIntercambio::mixtos()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, nombres);
    QFETCH(QList<int>, lineas);
    const Lectura l = LeerContactos(bytes);
    QStringList leidos;
    for (const Contacto& c : l.contactos)
        leidos.append(c.nombre);
    QCOMPARE(leidos, nombres);
    QList<int> dichas;
    for (const Problema& p : l.problemas) {
        QCOMPARE(p.texto, QStringLiteral("hay bytes que no son UTF-8; se han sustituido por «?»."));
        dichas.append(p.linea);
    }
    QCOMPARE(dichas, lineas);
    QCOMPARE(l.reemplazados, int(lineas.size()));
}

// Only a regular file is opened, and the open never waits: a named pipe nobody writes to,
// a device without end, a folder.
void TestFicherosIntercambio::noNormales_data()
{
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<QString>("mensaje");
    const QString dir = testsupport::tempDir();
    const QString fifo = dir + QStringLiteral("/tuberia.vcf");
    ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
    const QString noNormal = QStringLiteral(" no es un fichero normal (es una tubería, un "
                                            "dispositivo o un conector), y solo se importan "
                                            "ficheros.");
    QTest::newRow("named pipe") << fifo << fifo + noNormal;
    QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero")
                               << QStringLiteral("/dev/zero") + noNormal;
    QTest::newRow("folder") << dir
                            << QStringLiteral("No se puede abrir el fichero %1:\nes una carpeta, "
                                              "no un fichero.")
                                   .arg(dir);
    QTest::newRow("missing") << dir + QStringLiteral("/no.vcf")
                             << QStringLiteral("No se puede abrir el fichero %1/no.vcf:\nel "
                                               "fichero no existe.")
                                    .arg(dir);
}

void TestFicherosIntercambio::noNormales()
{
    QFETCH(QString, ruta);
    QFETCH(QString, mensaje);
    try {
        LeerFichero(ruta);
        QFAIL("read");
    } catch (const ErrorFichero& e) {
        QCOMPARE(e.mensaje(), mensaje);
    }
}

// A file of the system says it holds nothing and gives lines: what is read counts.
void TestFicherosIntercambio::sinTamanoDicho()
{
    QCOMPARE(QFileInfo(QStringLiteral("/proc/self/status")).size(), 0);
    QVERIFY(LeerFichero(QStringLiteral("/proc/self/status")).contains("Name:"));
}

// A phone's export of 500 contacts with their photos is larger than the limit, and is read:
// the limit is on what is kept.
void TestFicherosIntercambio::fotosNoCuentan()
{
    const QString ruta = testsupport::tempDir() + QStringLiteral("/telefono.vcf");
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray foto;
    for (int i = 0; i < 2000; ++i)
        foto += "\r\n " + QByteArray(74, char('A' + i % 26));
    for (int i = 1; i <= 500; ++i)
        f.write("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Contacto;" + QByteArray::number(i) +
                "\r\nPHOTO;ENCODING=BASE64;JPEG:/9j/" + foto + "\r\n\r\nEND:VCARD\r\n");
    f.close();
    QVERIFY(f.size() > TamanoMaximo);
    const QByteArray leidos = LeerFichero(ruta);
    QVERIFY(leidos.size() < TamanoMaximo / 8);
    const Lectura l = LeerContactos(leidos);
    QCOMPARE(l.contactos.size(), 500);
    QCOMPARE(l.contactos.last().nombre, QStringLiteral("500 CONTACTO"));
    QVERIFY(l.problemas.isEmpty());
}

QTEST_GUILESS_MAIN(TestFicherosIntercambio)
#include "test_ficheros_intercambio.moc"
