#include "exchange/notas.h"
#include "sync/fusion.h"
#include "sync/tarjetadav.h"

#include <QTest>

using namespace sincro;

namespace {

const QByteArray Movil =
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "UID:m1\r\n"
    "FN:luisa gómez\r\n"
    "N:Gómez;Luisa;;;\r\n"
    "item1.TEL:600111222\r\n"
    "item1.X-ABLabel:_$!<Mobile>!$_\r\n"
    "TEL;TYPE=HOME:975000000\r\n"
    "TEL;TYPE=WORK:975999999\r\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r\n"
    " AAAAAAAAAAAAAAAAAAAA\r\n"
    "X-OTRO:a\\,b\r\n"
    "NOTE:una\\nnota\r\n"
    "END:VCARD\r\n";

Ficha Leida(const TarjetaDav& t)
{
    Ficha f;
    if (!t.leer(f))
        qFatal("card not read");
    return f;
}

} // namespace

// The card changed in place, and the per-field merge.
class TestTarjetaDav : public QObject {
    Q_OBJECT

private slots:
    void seLeeComoLaImportacion()
    {
        const Ficha f = Leida(TarjetaDav(Movil));
        QCOMPARE(f.c.nombre, QStringLiteral("LUISA GÓMEZ"));
        QCOMPARE(f.c.movil, QStringLiteral("600111222"));
        QCOMPARE(f.c.telefono, QStringLiteral("975000000"));
        QCOMPARE(f.c.notas, QStringLiteral("una\nnota"));
        QVERIFY(!f.rtf.isEmpty());
        QCOMPARE(TarjetaDav(Movil).uid(), QStringLiteral("m1"));
    }

    void sinCambiosEsLaMisma() { QCOMPARE(TarjetaDav(Movil).texto(), Movil); }

    void soloCambiaLoQueSeToca_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QByteArray>("linea"); // the new line
        QTest::addColumn<QByteArray>("vieja"); // the line it replaces, empty when added
        QTest::newRow("teléfono") << int(Campo::Telefono) << "975123"
                                  << QByteArray("TEL;TYPE=HOME:975123")
                                  << QByteArray("TEL;TYPE=HOME:975000000");
        QTest::newRow("móvil del grupo")
            << int(Campo::Movil) << "699" << QByteArray("item1.TEL:699")
            << QByteArray("item1.TEL:600111222");
        QTest::newRow("e-mail nuevo")
            << int(Campo::Email) << "l@example.org"
            << QByteArray("EMAIL;TYPE=internet:l@example.org") << QByteArray();
        QTest::newRow("nombre") << int(Campo::Nombre) << "LUISA G." << QByteArray("FN:LUISA G.")
                                << QByteArray("FN:luisa gómez");
    }
    void soloCambiaLoQueSeToca()
    {
        QFETCH(int, campo);
        QFETCH(QString, valor);
        QFETCH(QByteArray, linea);
        QFETCH(QByteArray, vieja);
        TarjetaDav t(Movil);
        Ficha f = Leida(t);
        switch (Campo(campo)) {
        case Campo::Telefono:
            f.c.telefono = valor;
            break;
        case Campo::Movil:
            f.c.movil = valor;
            break;
        case Campo::Email:
            f.c.email = valor;
            break;
        case Campo::Nombre:
            f.c.nombre = valor;
            break;
        default:
            QFAIL("case");
        }
        t.cambiar(f, {Campo(campo)});
        const QByteArray nueva = t.texto();
        QVERIFY(nueva.contains(linea + "\r\n"));
        QList<QByteArray> a = Movil.split('\n'), b = nueva.split('\n');
        a.removeIf([&](const QByteArray& l) { return !vieja.isEmpty() && l.startsWith(vieja); });
        b.removeIf([&](const QByteArray& l) {
            return l.startsWith(linea) || (Campo(campo) == Campo::Nombre && l.startsWith("N:"));
        });
        if (Campo(campo) == Campo::Nombre)
            a.removeIf([](const QByteArray& l) { return l.startsWith("N:"); });
        QCOMPARE(b, a);
        // And the card reads back as what was asked.
        QCOMPARE(Leida(TarjetaDav(nueva)), f);
    }

    // Emptied here, the program's telephone leaves the card; when another of the card's
    // telephones would then be read in its place, it stays blank instead, and the others stay.
    void vaciarUnTelefonoNoAsciendeOtro_data()
    {
        QTest::addColumn<QByteArray>("tels");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QByteArray>("queda"); // the TEL lines after, in order
        QTest::newRow("fijo con otro fijo detrás")
            << QByteArray("TEL;TYPE=CELL:600\r\nTEL;TYPE=HOME:975\r\nTEL;TYPE=WORK:976\r\n")
            << int(Campo::Telefono)
            << QByteArray("TEL;TYPE=CELL:600|TEL;TYPE=HOME:|TEL;TYPE=WORK:976");
        QTest::newRow("fijo solo") << QByteArray("TEL;TYPE=CELL:600\r\nTEL;TYPE=HOME:975\r\n")
                                   << int(Campo::Telefono) << QByteArray("TEL;TYPE=CELL:600");
        QTest::newRow("móvil con otro móvil detrás")
            << QByteArray("TEL;TYPE=CELL:600\r\nTEL;TYPE=HOME:975\r\nTEL;TYPE=CELL:601\r\n")
            << int(Campo::Movil)
            << QByteArray("TEL;TYPE=CELL:|TEL;TYPE=HOME:975|TEL;TYPE=CELL:601");
        // The second mobile holds TELEFONO: gone the first, it would be read as MOVIL.
        QTest::newRow("móvil con un segundo móvil de teléfono")
            << QByteArray("TEL;TYPE=CELL:600\r\nTEL;TYPE=CELL:601\r\n") << int(Campo::Movil)
            << QByteArray("TEL;TYPE=CELL:|TEL;TYPE=CELL:601");
        QTest::newRow("móvil solo") << QByteArray("TEL;TYPE=CELL:600\r\nTEL;TYPE=HOME:975\r\n")
                                    << int(Campo::Movil) << QByteArray("TEL;TYPE=HOME:975");
    }
    void vaciarUnTelefonoNoAsciendeOtro()
    {
        QFETCH(QByteArray, tels);
        QFETCH(int, campo);
        QFETCH(QByteArray, queda);
        const QByteArray card =
            "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:t\r\nFN:Ana\r\n" + tels + "END:VCARD\r\n";
        TarjetaDav t(card);
        Ficha f = Leida(t);
        (Campo(campo) == Campo::Movil ? f.c.movil : f.c.telefono).clear();
        t.cambiar(f, {Campo(campo)});
        QList<QByteArray> lineas;
        for (const QByteArray& l : t.texto().split('\n'))
            if (l.startsWith("TEL"))
                lineas.append(l.trimmed());
        QCOMPARE(lineas.join('|'), queda);
        // Read back (and by the next sync) as it was left: no other telephone took the place.
        QCOMPARE(Leida(TarjetaDav(t.texto())), f);
        // Filled again, the blank one takes the number.
        Ficha g = f;
        (Campo(campo) == Campo::Movil ? g.c.movil : g.c.telefono) = QStringLiteral("699");
        TarjetaDav otra(t.texto());
        otra.cambiar(g, {Campo(campo)});
        QCOMPARE(Leida(TarjetaDav(otra.texto())), g);
    }

    void fechasYNotaPropia()
    {
        exchange::Notas notas;
        Ficha f = Leida(TarjetaDav(Movil));
        f.c.fechanaci = QDate(1604, 2, 29);
        f.c.aniversario = QDate(2001, 6, 9);
        f.c.diasanto = 26;
        f.c.messanto = 7;
        f.c.notas = QStringLiteral("otra nota");
        f.rtf = notas.rtf(f.c.notas);
        TarjetaDav t(Movil);
        t.cambiar(f, {Campo::FechaNaci, Campo::Aniversario, Campo::Onomastica, Campo::Notas});
        QCOMPARE(Leida(t), f);
        // A note changed by a phone wins over the program's own RTF.
        QByteArray texto = t.texto();
        texto.replace("NOTE:otra nota", "NOTE:del móvil");
        const Ficha g = Leida(TarjetaDav(texto));
        QCOMPARE(g.c.notas, QStringLiteral("del móvil"));
        QCOMPARE(notas.texto(g.rtf), QStringLiteral("del móvil"));
    }

    void nuevaDeIdaYVuelta()
    {
        exchange::Notas notas;
        Ficha f;
        f.c.nombre = QStringLiteral("ANA");
        f.c.telefono = QStringLiteral("1");
        f.c.movil = QStringLiteral("2");
        f.c.direccion = QStringLiteral("C/ Mayor 1");
        f.c.poblacion = QStringLiteral("Soria");
        f.c.fechanaci = QDate(1980, 3, 10);
        f.c.notas = QStringLiteral("hola");
        f.rtf = notas.rtf(f.c.notas);
        const TarjetaDav t = TarjetaDav::Nueva(f, QStringLiteral("u-1"));
        QCOMPARE(t.uid(), QStringLiteral("u-1"));
        QCOMPARE(Leida(TarjetaDav(t.texto())), f);
    }

    void fusion_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("queda");
        QTest::addColumn<bool>("sube");
        QTest::addColumn<bool>("conflicto");
        QTest::newRow("nada") << "1"
                              << "1"
                              << "1"
                              << "1" << false << false;
        QTest::newRow("aquí") << "1"
                              << "2"
                              << "1"
                              << "2" << true << false;
        QTest::newRow("allí") << "1"
                              << "1"
                              << "3"
                              << "3" << false << false;
        QTest::newRow("igual en los dos") << "1"
                                          << "4"
                                          << "4"
                                          << "4" << false << false;
        QTest::newRow("conflicto") << "1"
                                   << "2"
                                   << "3"
                                   << "2" << true << true;
        QTest::newRow("sin base, solo aquí") << ""
                                             << "2"
                                             << ""
                                             << "2" << true << false;
        QTest::newRow("sin base, solo allí") << ""
                                             << ""
                                             << "3"
                                             << "3" << false << false;
    }
    void fusion()
    {
        QFETCH(QString, base);
        QFETCH(QString, local);
        QFETCH(QString, servidor);
        QFETCH(QString, queda);
        QFETCH(bool, sube);
        QFETCH(bool, conflicto);
        Ficha b, l, s;
        b.c.nombre = l.c.nombre = s.c.nombre = QStringLiteral("ANA");
        b.c.telefono = base;
        l.c.telefono = local;
        s.c.telefono = servidor;
        const Fusion f = Fusionar(b, l, s);
        QCOMPARE(f.ficha.c.telefono, queda);
        QCOMPARE(f.subir.contains(Campo::Telefono), sube);
        QCOMPARE(f.conflictos.size(), conflicto ? 1 : 0);
        if (conflicto) {
            QCOMPARE(f.conflictos[0].mio, local);
            QCOMPARE(f.conflictos[0].servidor, servidor);
        }
    }
};

QTEST_MAIN(TestTarjetaDav)
#include "test_tarjetadav.moc"
