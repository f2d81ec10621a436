#include "data/query.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "exchange/notas.h"
#include "servidordav.h"
#include "support/agendaprueba.h"
#include "sync/almacen.h"
#include "sync/descubrimiento.h"
#include "sync/programador.h"
#include "sync/sincronizacion.h"

#include <QSignalSpy>
#include <QTest>

using namespace sincro;
using testsupport::AgendaPrueba;
using testsupport::Contacto;

Q_DECLARE_METATYPE(TipoServidor)

namespace {

// A card as a phone writes it: its own UID, a photo, more telephones and properties the
// program does not hold.
const QByteArray TarjetaMovil =
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "UID:movil-1\r\n"
    "FN:Luisa Gómez\r\n"
    "N:Gómez;Luisa;;;\r\n"
    "TEL;TYPE=CELL:600111222\r\n"
    "TEL;TYPE=HOME:975000000\r\n"
    "TEL;TYPE=WORK:975999999\r\n"
    "item1.URL:https://example.org/luisa\r\n"
    "item1.X-ABLabel:blog\r\n"
    "CATEGORIES:familia,amigos\r\n"
    "X-OTRO-PROGRAMA;X-PARAM=1:valor\\, raro\r\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQEASABIAAD/2wBDAP//////////"
    "////////////////////\r\n"
    " /////////////////////////////////////////////////////////wgALCAABAAEBA"
    "REA/8QAFBABAAAAAAAAAAAAAAAAAAAAAP/aAAgBAQABPxA=\r\n"
    "BDAY:--0315\r\n"
    "END:VCARD\r\n";

QByteArray Tarjeta(const QString& uid, const QString& fn, const QString& extra = {})
{
    return ("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + fn + "\r\nN:;" + fn +
            ";;;\r\n" + extra + "END:VCARD\r\n")
        .toUtf8();
}

} // namespace

class TestSincro : public QObject {
    Q_OBJECT

    std::unique_ptr<ServidorDav> srv;

    Acceso acceso(bool https = false) const
    {
        Acceso a{srv->libreta(), {}, {}, {}};
        if (srv->conClave()) {
            a.usuario = srv->usuario();
            a.clave = srv->clave();
        }
        if (https)
            a.huella = srv->huella();
        return a;
    }

    // One sync of the folder's contacts; every question answered with si.
    Resultado sincronizar(AgendaPrueba& agenda, const Acceso& a, bool si = true,
                          int* peticiones = nullptr, QStringList* preguntas = nullptr,
                          const std::function<void(Sincronizacion&)>& preparar = {})
    {
        Sincronizacion s(agenda.db(), a);
        s.confirmar = [&](const QString& p) {
            if (preguntas)
                preguntas->append(p);
            return si;
        };
        if (preparar)
            preparar(s);
        QSignalSpy fin(&s, &Sincronizacion::terminada);
        s.empezar();
        if (fin.isEmpty() && !fin.wait(120000))
            qWarning("the sync did not end");
        if (peticiones)
            *peticiones = s.cliente().peticiones();
        return s.resultado();
    }
    Resultado sincronizar(AgendaPrueba& agenda) { return sincronizar(agenda, acceso()); }

    static QString texto(AgendaPrueba& a, int id, const char* col)
    {
        return a.columna(id, QLatin1String(col)).toString().trimmed();
    }
    static int idDe(AgendaPrueba& a, const QString& nombre)
    {
        const QList<int> ids = a.ids(QStringLiteral("where NOMBRE = '%1'").arg(nombre));
        return ids.size() == 1 ? ids.first() : 0;
    }
    static void sql(AgendaPrueba& a, const QString& texto)
    {
        data::Transaction t(a.db());
        data::SqlStatement s(t);
        s.setSql(texto);
        s.execute();
        t.commit();
    }

    void servidores()
    {
        QTest::addColumn<TipoServidor>("tipo");
        QTest::newRow("radicale") << TipoServidor::Radicale;
        QTest::newRow("xandikos") << TipoServidor::Xandikos;
    }
    void arrancar()
    {
        QFETCH(TipoServidor, tipo);
        srv = std::make_unique<ServidorDav>(tipo);
        QVERIFY(srv->arrancar());
    }

private slots:
    void cleanup() { srv.reset(); }

    void crearCambiarYBorrarEnLosDosSentidos_data() { servidores(); }
    void crearCambiarYBorrarEnLosDosSentidos()
    {
        arrancar();
        AgendaPrueba agenda;
        const int ana = agenda.insertar({.nombre = "ANA", .telefono = "975111"});
        Resultado r = sincronizar(agenda);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.subidos, 1);
        QCOMPARE(srv->tarjetas().size(), 1);
        const QString ruta = srv->tarjetas().first();
        QVERIFY(srv->leer(ruta).cuerpo.contains("TEL;TYPE=voice:975111"));

        // Changed here, then on the server.
        sql(agenda, QStringLiteral("update AGENDA set TELEFONO = '975222' where ID = %1").arg(ana));
        r = sincronizar(agenda);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.cambiadosServidor, 1);
        QByteArray card = srv->leer(ruta).cuerpo;
        QVERIFY(card.contains("975222"));
        card.replace("975222", "975333");
        QCOMPARE(srv->peticion("PUT", srv->raiz().resolved(QUrl(ruta)), card,
                               {{"Content-Type", "text/vcard"}})
                         .estado /
                     100,
                 2);
        r = sincronizar(agenda);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.cambiadosAqui, 1);
        QCOMPARE(texto(agenda, ana, "TELEFONO"), QStringLiteral("975333"));

        // Created on the server, then deleted there.
        QCOMPARE(srv->poner(QStringLiteral("luis.vcf"), Tarjeta("luis", "Luis Pérez")).estado / 100,
                 2);
        r = sincronizar(agenda);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.bajados, 1);
        QCOMPARE(agenda.cuenta(), 2);
        QVERIFY(idDe(agenda, QStringLiteral("LUIS PÉREZ")) != 0);
        QCOMPARE(srv->peticion("DELETE", srv->libreta().resolved(QUrl("luis.vcf"))).estado / 100,
                 2);
        r = sincronizar(agenda);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.borradosAqui, 1);
        QCOMPARE(agenda.cuenta(), 1);

        // Deleted here.
        sql(agenda, QStringLiteral("delete from AGENDA where ID = %1").arg(ana));
        r = sincronizar(agenda);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.borradosServidor, 1);
        QCOMPARE(srv->tarjetas(), QStringList());
    }

    void conflictoGuardaElLocalYDiceElDelServidor_data() { servidores(); }
    void conflictoGuardaElLocalYDiceElDelServidor()
    {
        arrancar();
        AgendaPrueba agenda;
        const int ana =
            agenda.insertar({.nombre = "ANA", .telefono = "1", .email = "ana@example.org"});
        QVERIFY(sincronizar(agenda).error.isEmpty());
        const QString ruta = srv->tarjetas().first();
        QByteArray card = srv->leer(ruta).cuerpo;
        card.replace("TEL;TYPE=voice:1", "TEL;TYPE=voice:2");
        card.replace("ana@example.org", "ana@example.com");
        QCOMPARE(srv->peticion("PUT", srv->raiz().resolved(QUrl(ruta)), card,
                               {{"Content-Type", "text/vcard"}})
                         .estado /
                     100,
                 2);
        sql(agenda, QStringLiteral("update AGENDA set TELEFONO = '3' where ID = %1").arg(ana));
        const Resultado r = sincronizar(agenda);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.conflictos.size(), 1);
        QCOMPARE(r.conflictos.first().campo, Campo::Telefono);
        QCOMPARE(r.conflictos.first().mio, QStringLiteral("3"));
        QCOMPARE(r.conflictos.first().servidor, QStringLiteral("2"));
        // The other field changed only there is taken; the conflict keeps the local value
        // on both sides.
        QCOMPARE(texto(agenda, ana, "TELEFONO"), QStringLiteral("3"));
        QCOMPARE(texto(agenda, ana, "EMAIL"), QStringLiteral("ana@example.com"));
        QVERIFY(srv->leer(ruta).cuerpo.contains("TEL;TYPE=voice:3"));
    }

    void usarElDelServidor_data() { servidores(); }
    void usarElDelServidor()
    {
        arrancar();
        AgendaPrueba agenda;
        const int ana = agenda.insertar({.nombre = "ANA", .telefono = "1"});
        QVERIFY(sincronizar(agenda).error.isEmpty());
        const QString ruta = srv->tarjetas().first();
        QByteArray card = srv->leer(ruta).cuerpo;
        card.replace("TEL;TYPE=voice:1", "TEL;TYPE=voice:2");
        QCOMPARE(srv->peticion("PUT", srv->raiz().resolved(QUrl(ruta)), card,
                               {{"Content-Type", "text/vcard"}})
                         .estado /
                     100,
                 2);
        sql(agenda, QStringLiteral("update AGENDA set TELEFONO = '3' where ID = %1").arg(ana));
        // The program's own schedule: it syncs at once.
        Programador p(agenda.db(), acceso(), 0);
        QCOMPARE(Programador::actual(), &p);
        QTRY_VERIFY_WITH_TIMEOUT(p.estado().startsWith(QStringLiteral("Sincronizado a las ")),
                                 60000);
        QCOMPARE(p.conflictos().size(), 1);
        QCOMPARE(p.conflictos().first().servidor, QStringLiteral("2"));
        QVERIFY(srv->leer(ruta).cuerpo.contains("TEL;TYPE=voice:3"));
        p.resolver(0, true);
        QVERIFY(p.conflictos().isEmpty());
        QCOMPARE(texto(agenda, ana, "TELEFONO"), QStringLiteral("2"));
        p.sincronizarAhora();
        QTRY_VERIFY_WITH_TIMEOUT(!p.enCurso(), 60000);
        QVERIFY2(p.ultimo().error.isEmpty(), qPrintable(p.ultimo().error));
        QVERIFY(srv->leer(ruta).cuerpo.contains("TEL;TYPE=voice:2"));
    }

    void primeraConLosDosLlenosPreguntaYNoDuplica_data() { servidores(); }
    void primeraConLosDosLlenosPreguntaYNoDuplica()
    {
        arrancar();
        AgendaPrueba agenda;
        agenda.insertar({.nombre = "ANA", .fechanaci = QDate(1980, 3, 10), .telefono = "1"});
        agenda.insertar({.nombre = "PEPE"});
        QCOMPARE(srv->poner(QStringLiteral("a.vcf"),
                            Tarjeta("a", "Ana", "BDAY:1980-03-10\r\nEMAIL:ana@example.org\r\n"))
                         .estado /
                     100,
                 2);
        QCOMPARE(srv->poner(QStringLiteral("b.vcf"), Tarjeta("b", "Berta")).estado / 100, 2);
        QCOMPARE(srv->poner(QStringLiteral("c.vcf"), Tarjeta("c", "Carla")).estado / 100, 2);

        QStringList preguntas;
        Resultado r = sincronizar(agenda, acceso(), false, nullptr, &preguntas);
        QCOMPARE(preguntas,
                 QStringList{QStringLiteral("Se van a subir 1 contactos, bajar 2 y unir 1 que ya "
                                            "están en los dos sitios")});
        QVERIFY(r.cancelada);
        QCOMPARE(agenda.cuenta(), 2);
        QCOMPARE(srv->tarjetas().size(), 3);

        r = sincronizar(agenda, acceso(), true);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(agenda.cuenta(), 4);
        QCOMPARE(srv->tarjetas().size(), 4);
        const int ana = idDe(agenda, QStringLiteral("ANA"));
        QVERIFY(ana != 0);
        QCOMPARE(texto(agenda, ana, "EMAIL"), QStringLiteral("ana@example.org"));
        QVERIFY(srv->leer(srv->libreta().path() + QStringLiteral("a.vcf"))
                    .cuerpo.contains("TEL;TYPE=voice:1"));
        // And again: nothing more.
        r = sincronizar(agenda);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(agenda.cuenta(), 4);
        QCOMPARE(srv->tarjetas().size(), 4);
    }

    void fechasSinAnioAniversarioYOnomastica_data() { servidores(); }
    void fechasSinAnioAniversarioYOnomastica()
    {
        arrancar();
        AgendaPrueba a;
        a.insertar({.nombre = "ANA",
                    .fechanaci = QDate(1604, 2, 29),
                    .diasanto = 26,
                    .messanto = 7,
                    .aniversario = QDate(2001, 6, 9)});
        QVERIFY(sincronizar(a).error.isEmpty());
        // A phone's year-less birthday.
        QCOMPARE(srv->poner(QStringLiteral("m.vcf"), TarjetaMovil).estado / 100, 2);
        QVERIFY(sincronizar(a).error.isEmpty());
        const int luisa = idDe(a, QStringLiteral("LUISA GÓMEZ"));
        QVERIFY(luisa != 0);
        QCOMPARE(a.columna(luisa, QStringLiteral("FECHANACI")).toDate(), QDate(1604, 3, 15));
        QCOMPARE(texto(a, luisa, "MOVIL"), QStringLiteral("600111222"));

        // Another folder gets them as they were.
        AgendaPrueba b;
        QVERIFY(sincronizar(b).error.isEmpty());
        const int ana = idDe(b, QStringLiteral("ANA"));
        QVERIFY(ana != 0);
        QCOMPARE(b.columna(ana, QStringLiteral("FECHANACI")).toDate(), QDate(1604, 2, 29));
        QCOMPARE(b.columna(ana, QStringLiteral("ANIVERSARIO")).toDate(), QDate(2001, 6, 9));
        QCOMPARE(b.columna(ana, QStringLiteral("DIASANTO")).toInt(), 26);
        QCOMPARE(b.columna(ana, QStringLiteral("MESSANTO")).toInt(), 7);
        QCOMPARE(
            b.columna(idDe(b, QStringLiteral("LUISA GÓMEZ")), QStringLiteral("FECHANACI")).toDate(),
            QDate(1604, 3, 15));
    }

    void lasPropiedadesAjenasQuedanByteAByte_data() { servidores(); }
    void lasPropiedadesAjenasQuedanByteAByte()
    {
        arrancar();
        AgendaPrueba a;
        QCOMPARE(srv->poner(QStringLiteral("m.vcf"), TarjetaMovil).estado / 100, 2);
        QVERIFY(sincronizar(a).error.isEmpty());
        const QByteArray antes = srv->leer(srv->libreta().path() + QStringLiteral("m.vcf")).cuerpo;
        const int luisa = idDe(a, QStringLiteral("LUISA GÓMEZ"));
        sql(a, QStringLiteral("update AGENDA set TELEFONO = '975123' where ID = %1").arg(luisa));
        const Resultado r = sincronizar(a);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        const QByteArray despues =
            srv->leer(srv->libreta().path() + QStringLiteral("m.vcf")).cuerpo;
        QVERIFY(despues.contains("TEL;TYPE=HOME:975123"));
        // Every line but the one telephone is as the server had it.
        QList<QByteArray> la = antes.split('\n'), ld = despues.split('\n');
        la.removeIf([](const QByteArray& l) { return l.contains("TEL;TYPE=HOME"); });
        ld.removeIf([](const QByteArray& l) { return l.contains("TEL;TYPE=HOME"); });
        QCOMPARE(ld, la);
        QVERIFY(despues.contains("TEL;TYPE=WORK:975999999"));
        QVERIFY(despues.contains("X-OTRO-PROGRAMA;X-PARAM=1:valor\\, raro"));
        QVERIFY(despues.contains("CATEGORIES:familia,amigos"));
    }

    // The phone's card has three telephones; the program holds two. Emptied here, its own goes
    // and no other of the card's takes its place, sync after sync.
    void vaciarUnTelefonoNoTraeOtroNiLoBorra_data() { servidores(); }
    void vaciarUnTelefonoNoTraeOtroNiLoBorra()
    {
        arrancar();
        AgendaPrueba a;
        QCOMPARE(srv->poner(QStringLiteral("m.vcf"), TarjetaMovil).estado / 100, 2);
        QVERIFY(sincronizar(a).error.isEmpty());
        const int luisa = idDe(a, QStringLiteral("LUISA GÓMEZ"));
        QCOMPARE(texto(a, luisa, "TELEFONO"), QStringLiteral("975000000"));
        sql(a, QStringLiteral("update AGENDA set TELEFONO = null where ID = %1").arg(luisa));
        for (int vez = 0; vez < 3; ++vez) {
            const Resultado r = sincronizar(a);
            QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
            QCOMPARE(texto(a, luisa, "TELEFONO"), QString());
            QCOMPARE(texto(a, luisa, "MOVIL"), QStringLiteral("600111222"));
            const QByteArray card =
                srv->leer(srv->libreta().path() + QStringLiteral("m.vcf")).cuerpo;
            QVERIFY2(!card.contains("975000000"), card.constData());
            QVERIFY2(card.contains("TEL;TYPE=WORK:975999999"), card.constData());
            QVERIFY(card.contains("TEL;TYPE=CELL:600111222"));
        }
    }

    void unCambioEnElServidorEntreLeerYEscribir_data() { servidores(); }
    void unCambioEnElServidorEntreLeerYEscribir()
    {
        arrancar();
        AgendaPrueba a;
        const int ana = a.insertar({.nombre = "ANA", .telefono = "1", .email = "ana@example.org"});
        QVERIFY(sincronizar(a).error.isEmpty());
        const QString ruta = srv->tarjetas().first();
        sql(a, QStringLiteral("update AGENDA set TELEFONO = '2' where ID = %1").arg(ana));
        // The phone writes after the program has read the card, before its PUT.
        bool puesto = false;
        const Resultado r =
            sincronizar(a, acceso(), true, nullptr, nullptr, [&](Sincronizacion& s) {
                QObject::connect(&s, &Sincronizacion::escribiendo, [&] {
                    if (puesto)
                        return;
                    puesto = true;
                    QByteArray c = srv->leer(ruta).cuerpo;
                    c.replace("ana@example.org", "ana@example.com");
                    srv->peticion("PUT", srv->raiz().resolved(QUrl(ruta)), c,
                                  {{"Content-Type", "text/vcard"}});
                });
            });
        QVERIFY(puesto);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        const QByteArray card = srv->leer(ruta).cuerpo;
        QVERIFY(card.contains("TEL;TYPE=voice:2"));
        QVERIFY(card.contains("ana@example.com"));
        QCOMPARE(texto(a, ana, "EMAIL"), QStringLiteral("ana@example.com"));
    }

    void unTokenInvalidoEmpiezaDeNuevoSinDuplicar_data() { servidores(); }
    void unTokenInvalidoEmpiezaDeNuevoSinDuplicar()
    {
        arrancar();
        AgendaPrueba a;
        a.insertar({.nombre = "ANA"});
        QCOMPARE(srv->poner(QStringLiteral("b.vcf"), Tarjeta("b", "Berta")).estado / 100, 2);
        QVERIFY(sincronizar(a).error.isEmpty());
        sql(a, QStringLiteral("update CONFIG set SYNCTOKEN = '%1' where ID = 1")
                   .arg(srv->libreta().toString() + QStringLiteral("no-existe")));
        const Resultado r = sincronizar(a);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(a.cuenta(), 2);
        QCOMPARE(srv->tarjetas().size(), 2);
    }

    void sinCambiosEsUnaPeticion_data() { servidores(); }
    void sinCambiosEsUnaPeticion()
    {
        arrancar();
        AgendaPrueba a;
        a.insertar({.nombre = "ANA"});
        a.insertar({.nombre = "PEPE"});
        QVERIFY(sincronizar(a).error.isEmpty());
        QVERIFY(sincronizar(a).error.isEmpty());
        int peticiones = 0;
        Resultado r = sincronizar(a, acceso(), true, &peticiones);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(peticiones, 1);
        // One change on the server: the listing, and at most the card's own fetch.
        const QString ruta = srv->tarjetas().first();
        QByteArray card = srv->leer(ruta).cuerpo;
        card.replace("END:VCARD", "EMAIL:nuevo@example.org\r\nEND:VCARD");
        QCOMPARE(srv->peticion("PUT", srv->raiz().resolved(QUrl(ruta)), card,
                               {{"Content-Type", "text/vcard"}})
                         .estado /
                     100,
                 2);
        r = sincronizar(a, acceso(), true, &peticiones);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.cambiadosAqui, 1);
        QVERIFY2(peticiones <= 2, qPrintable(QString::number(peticiones)));
    }

    void dosCarpetasPorUnServidor_data() { servidores(); }
    void dosCarpetasPorUnServidor()
    {
        arrancar();
        AgendaPrueba a;
        const int ana = a.insertar({.nombre = "ANA", .telefono = "1"});
        QVERIFY(sincronizar(a).error.isEmpty());
        AgendaPrueba b;
        QVERIFY(sincronizar(b).error.isEmpty());
        const int enB = idDe(b, QStringLiteral("ANA"));
        QVERIFY(enB != 0);
        sql(b, QStringLiteral("update AGENDA set MOVIL = '600' where ID = %1").arg(enB));
        b.insertar({.nombre = "BERTA"});
        QVERIFY(sincronizar(b).error.isEmpty());
        QVERIFY(sincronizar(a).error.isEmpty());
        QCOMPARE(texto(a, ana, "MOVIL"), QStringLiteral("600"));
        QCOMPARE(a.cuenta(), 2);
        sql(a, QStringLiteral("delete from AGENDA where ID = %1").arg(ana));
        QVERIFY(sincronizar(a).error.isEmpty());
        QVERIFY(sincronizar(b).error.isEmpty());
        QCOMPARE(b.cuenta(), 1);
        QCOMPARE(srv->tarjetas().size(), 1);
    }

    void elServidorParadoAMitad_data() { servidores(); }
    void elServidorParadoAMitad()
    {
        arrancar();
        AgendaPrueba a;
        for (int i = 0; i < 5; ++i)
            a.insertar({.nombre = QStringLiteral("CONTACTO %1").arg(i)});
        int escritos = 0;
        const Resultado r =
            sincronizar(a, acceso(), true, nullptr, nullptr, [&](Sincronizacion& s) {
                QObject::connect(&s, &Sincronizacion::escribiendo, [&] {
                    if (++escritos == 3)
                        srv->parar();
                });
            });
        QVERIFY(!r.error.isEmpty());
        QVERIFY(srv->arrancar());
        const Resultado otra = sincronizar(a);
        QVERIFY2(otra.error.isEmpty(), qPrintable(otra.error));
        QCOMPARE(srv->tarjetas().size(), 5);
        QCOMPARE(a.cuenta(), 5);
        QVERIFY(sincronizar(a).error.isEmpty());
        QCOMPARE(srv->tarjetas().size(), 5);
    }

    void descubreLaLibretaDesdeLaRaiz_data() { servidores(); }
    void descubreLaLibretaDesdeLaRaiz()
    {
        arrancar();
        QCOMPARE(srv->poner(QStringLiteral("b.vcf"), Tarjeta("b", "Berta")).estado / 100, 2);
        for (const QUrl& desde : {srv->raiz(), srv->libreta()}) {
            Acceso a = acceso();
            a.servidor = desde;
            ClienteDav cliente(a);
            Descubrimiento d(cliente, desde);
            QSignalSpy fin(&d, &Descubrimiento::terminado);
            d.empezar(true);
            QVERIFY(!fin.isEmpty() || fin.wait(60000));
            QVERIFY2(d.error().isEmpty(), qPrintable(d.error()));
            QCOMPARE(d.libretas().size(), 1);
            QCOMPARE(d.libretas().first().url.path(), srv->libreta().path());
            QCOMPARE(d.libretas().first().contactos, 1);
        }
    }

    void unaRespuestaDemasiadoGrandeNoEscribeNada_data() { servidores(); }
    void unaRespuestaDemasiadoGrandeNoEscribeNada()
    {
        arrancar();
        AgendaPrueba a;
        QCOMPARE(srv->poner(QStringLiteral("g.vcf"),
                            Tarjeta("g", "Grande",
                                    QStringLiteral("NOTE:") + QString(20000, u'x') +
                                        QStringLiteral("\r\n")))
                         .estado /
                     100,
                 2);
        const Resultado r = sincronizar(a, acceso(), true, nullptr, nullptr,
                                        [](Sincronizacion& s) { s.cliente().fijarMaximo(8000); });
        QCOMPARE(r.error, QStringLiteral("La respuesta del servidor es demasiado grande."));
        QCOMPARE(a.cuenta(), 0);
        data::Transaction t(a.db());
        QCOMPARE(LeerEstados(t).size(), 0);
        QCOMPARE(LeerPunto(t).token, QString());
        t.commit();
    }

    void borrarMasDeLaMitadPregunta_data() { servidores(); }
    void borrarMasDeLaMitadPregunta()
    {
        arrancar();
        AgendaPrueba a;
        for (int i = 0; i < 12; ++i)
            a.insertar({.nombre = QStringLiteral("CONTACTO %1").arg(i)});
        QVERIFY(sincronizar(a).error.isEmpty());
        for (const QString& ruta : srv->tarjetas())
            QCOMPARE(srv->peticion("DELETE", srv->raiz().resolved(QUrl(ruta))).estado / 100, 2);
        QStringList preguntas;
        Resultado r = sincronizar(a, acceso(), false, nullptr, &preguntas);
        QCOMPARE(preguntas, QStringList{QStringLiteral("Se van a borrar 12 de los 12 contactos de "
                                                       "esta agenda porque ya no están en el "
                                                       "servidor.")});
        QVERIFY(r.cancelada);
        QCOMPARE(a.cuenta(), 12);
        r = sincronizar(a, acceso(), true);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(a.cuenta(), 0);
    }

    void borradoAllaPeroCambiadoAquiVuelveASubir_data() { servidores(); }
    void borradoAllaPeroCambiadoAquiVuelveASubir()
    {
        arrancar();
        AgendaPrueba a;
        const int ana = a.insertar({.nombre = "ANA"});
        QVERIFY(sincronizar(a).error.isEmpty());
        QCOMPARE(
            srv->peticion("DELETE", srv->raiz().resolved(QUrl(srv->tarjetas().first()))).estado /
                100,
            2);
        sql(a, QStringLiteral("update AGENDA set TELEFONO = '5' where ID = %1").arg(ana));
        const Resultado r = sincronizar(a);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(a.cuenta(), 1);
        QCOMPARE(srv->tarjetas().size(), 1);
        QVERIFY(srv->leer(srv->tarjetas().first()).cuerpo.contains("TEL;TYPE=voice:5"));
        QCOMPARE(r.advertencias.size(), 1);
        QVERIFY(r.advertencias.first().contains(QStringLiteral("se ha vuelto a subir")));
    }

    void cancelarAMitadYSeguirSinDuplicar_data() { servidores(); }
    void cancelarAMitadYSeguirSinDuplicar()
    {
        arrancar();
        AgendaPrueba a;
        for (int i = 0; i < 6; ++i)
            a.insertar({.nombre = QStringLiteral("CONTACTO %1").arg(i)});
        QCOMPARE(srv->poner(QStringLiteral("b.vcf"), Tarjeta("b", "Berta")).estado / 100, 2);
        int escritos = 0;
        Resultado r = sincronizar(a, acceso(), true, nullptr, nullptr, [&](Sincronizacion& s) {
            QObject::connect(&s, &Sincronizacion::escribiendo, &s, [&] {
                if (++escritos == 4)
                    s.cancelar();
            });
        });
        QVERIFY(r.cancelada);
        r = sincronizar(a);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(a.cuenta(), 7);
        QCOMPARE(srv->tarjetas().size(), 7);
        r = sincronizar(a);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(a.cuenta(), 7);
        QCOMPARE(srv->tarjetas().size(), 7);
    }

    void otraLibretaEmpiezaDeNuevoSinDuplicar()
    {
        ServidorDav uno(TipoServidor::Radicale), otro(TipoServidor::Xandikos);
        QVERIFY(uno.arrancar());
        QVERIFY(otro.arrancar());
        AgendaPrueba a;
        a.insertar({.nombre = "ANA", .fechanaci = QDate(1980, 3, 10)});
        a.insertar({.nombre = "PEPE"});
        const Acceso primero{uno.raiz(), uno.usuario(), uno.clave(), {}};
        QVERIFY(sincronizar(a, primero).error.isEmpty());
        QCOMPARE(uno.tarjetas().size(), 2);
        QCOMPARE(otro.poner(QStringLiteral("ana.vcf"), Tarjeta("x", "Ana", "BDAY:1980-03-10\r\n"))
                         .estado /
                     100,
                 2);
        // The settings name another server: its address book is found again.
        sql(a, QStringLiteral("update CONFIG set SYNCLIBRETA = null, SYNCTOKEN = null"));
        QStringList preguntas;
        const Resultado r =
            sincronizar(a, Acceso{otro.raiz(), {}, {}, {}}, true, nullptr, &preguntas);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(preguntas,
                 QStringList{QStringLiteral("Se van a subir 1 contactos, bajar 0 y unir 1 que ya "
                                            "están en los dos sitios")});
        QCOMPARE(a.cuenta(), 2);
        QCOMPARE(otro.tarjetas().size(), 2);
    }

    void claveMala()
    {
        srv = std::make_unique<ServidorDav>(TipoServidor::Radicale);
        QVERIFY(srv->arrancar());
        AgendaPrueba a;
        a.insertar({.nombre = "ANA"});
        Acceso ac = acceso();
        ac.clave = QStringLiteral("otra");
        const Resultado r = sincronizar(a, ac);
        QCOMPARE(r.error, QStringLiteral("El servidor no acepta el usuario o la contraseña."));
        QCOMPARE(srv->tarjetas(), QStringList());
    }

    // Behind Apache: Digest authentication, and the redirects it answers with.
    void detrasDeApache_data()
    {
        QTest::addColumn<QString>("desde"); // raiz, libreta, vieja, fuera
        QTest::addColumn<bool>("claveBuena");
        QTest::addColumn<QString>("error");
        QTest::newRow("la raíz lleva por la dirección conocida") << "raiz" << true << QString();
        QTest::newRow("la libreta") << "libreta" << true << QString();
        QTest::newRow("una dirección vieja de la libreta") << "vieja" << true << QString();
        QTest::newRow("contraseña mala")
            << "libreta" << false
            << QStringLiteral("El servidor no acepta el usuario o la contraseña.");
        QTest::newRow("a otro origen no se sigue")
            << "fuera" << true
            << QStringLiteral("El servidor envía a otra dirección que no se sigue.");
    }
    void detrasDeApache()
    {
        QFETCH(QString, desde);
        QFETCH(bool, claveBuena);
        QFETCH(QString, error);
        srv = std::make_unique<ServidorDav>(TipoServidor::Xandikos);
        QVERIFY(srv->arrancar());
        FrenteApache frente(*srv);
        QVERIFY(frente.arrancar());
        QCOMPARE(srv->poner(QStringLiteral("b.vcf"), Tarjeta("b", "Berta")).estado / 100, 2);
        AgendaPrueba a;
        a.insertar({.nombre = "ANA"});
        const QUrl url = desde == QLatin1String("raiz")      ? frente.raiz()
                         : desde == QLatin1String("libreta") ? frente.libreta()
                         : desde == QLatin1String("vieja")   ? frente.vieja()
                                                             : frente.fuera();
        const Acceso ac{
            url, frente.usuario(), claveBuena ? frente.clave() : QStringLiteral("otra"), {}};
        Resultado r = sincronizar(a, ac);
        QCOMPARE(r.error, error);
        if (!error.isEmpty()) {
            QCOMPARE(a.cuenta(), 1);
            QCOMPARE(srv->tarjetas().size(), 1);
            return;
        }
        QCOMPARE(r.subidos, 1);
        QCOMPARE(r.bajados, 1);
        QCOMPARE(a.cuenta(), 2);
        QCOMPARE(srv->tarjetas().size(), 2);
        // The address book kept is the real one, asked through the front.
        data::Transaction t(a.db());
        QCOMPARE(QUrl(LeerPunto(t).libreta), frente.libreta());
        t.commit();
        QVERIFY(frente.peticiones("PUT ") >= 1);
        // Through the redirect asked for.
        if (desde == QLatin1String("raiz"))
            QVERIFY(frente.peticiones("PROPFIND /.well-known/carddav 301") >= 1);
        if (desde == QLatin1String("vieja"))
            QVERIFY(frente.peticiones("PROPFIND /libreta-vieja/ 301") >= 1);
        r = sincronizar(a, ac);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(a.cuenta(), 2);
        QCOMPARE(srv->tarjetas().size(), 2);
    }

    // A server that offers no sync-collection: the token it gave is refused, the listing
    // starts again, and the cards are known by a PROPFIND of their ETags, changes and deletes
    // on both sides included.
    void sinSyncCollectionPorLasEtiquetas()
    {
        srv = std::make_unique<ServidorDav>(TipoServidor::Xandikos);
        QVERIFY(srv->arrancar());
        FrenteApache frente(*srv, true);
        QVERIFY(frente.arrancar());
        QCOMPARE(srv->poner(QStringLiteral("b.vcf"), Tarjeta("b", "Berta")).estado / 100, 2);
        AgendaPrueba a;
        const int ana = a.insertar({.nombre = "ANA", .telefono = "1"});
        const Acceso ac{frente.libreta(), frente.usuario(), frente.clave(), {}};
        Resultado r = sincronizar(a, ac);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(a.cuenta(), 2);

        QCOMPARE(srv->poner(QStringLiteral("b.vcf"),
                            Tarjeta("b", "Berta", "EMAIL:berta@example.org\r\n"))
                         .estado /
                     100,
                 2);
        QCOMPARE(srv->poner(QStringLiteral("c.vcf"), Tarjeta("c", "Carla")).estado / 100, 2);
        sql(a, QStringLiteral("update AGENDA set TELEFONO = '2' where ID = %1").arg(ana));
        const int antes = frente.peticiones("REPORT /user/contacts/addressbook/ 403");
        const int listados = frente.peticiones("PROPFIND /user/contacts/addressbook/ 207");
        r = sincronizar(a, ac);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // Refused with its token and without one, then listed by ETags.
        QCOMPARE(frente.peticiones("REPORT /user/contacts/addressbook/ 403") - antes, 2);
        QCOMPARE(frente.peticiones("PROPFIND /user/contacts/addressbook/ 207") - listados, 1);
        QCOMPARE(r.bajados, 1);
        QCOMPARE(r.cambiadosAqui, 1);
        QCOMPARE(r.cambiadosServidor, 1);
        QCOMPARE(a.cuenta(), 3);
        QCOMPARE(texto(a, idDe(a, QStringLiteral("BERTA")), "EMAIL"),
                 QStringLiteral("berta@example.org"));
        bool subida = false;
        for (const QString& ruta : srv->tarjetas()) {
            const QByteArray card = srv->leer(ruta).cuerpo;
            subida = subida || (card.contains("FN:ANA") && card.contains("TEL;TYPE=voice:2"));
        }
        QVERIFY(subida);

        // Deleted there, and here.
        QCOMPARE(srv->peticion("DELETE", srv->libreta().resolved(QUrl("c.vcf"))).estado / 100, 2);
        sql(a, QStringLiteral("delete from AGENDA where ID = %1").arg(ana));
        r = sincronizar(a, ac);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.borradosAqui, 1);
        QCOMPARE(r.borradosServidor, 1);
        QCOMPARE(a.cuenta(), 1);
        QCOMPARE(srv->tarjetas(), QStringList{srv->libreta().path() + QStringLiteral("b.vcf")});
    }

    void certificadoPropioSoloConSuHuella()
    {
        srv = std::make_unique<ServidorDav>(TipoServidor::Radicale, true);
        QVERIFY(srv->arrancar());
        QVERIFY(!srv->huella().isEmpty());
        AgendaPrueba a;
        a.insertar({.nombre = "ANA"});
        Resultado r = sincronizar(a, acceso(false));
        QVERIFY(
            r.error.startsWith(QStringLiteral("El certificado del servidor no es de confianza")));
        QVERIFY(r.error.contains(srv->huella()));
        QCOMPARE(srv->tarjetas(), QStringList());
        r = sincronizar(a, acceso(true));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(srv->tarjetas().size(), 1);
    }
};

QTEST_MAIN(TestSincro)
#include "test_sincro.moc"
