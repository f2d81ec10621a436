#include "exchange/fichero.h"
#include "exchange/texto.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace intercambio;

class TestFicherosIntercambio : public QObject {
    Q_OBJECT
private slots:
    void codificaciones_data();
    void codificaciones();
    void rechazados_data();
    void rechazados();
    void grande();
    void guardar();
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

QTEST_GUILESS_MAIN(TestFicherosIntercambio)
#include "test_ficheros_intercambio.moc"
