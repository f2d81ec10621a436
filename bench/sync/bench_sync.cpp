// ratio sync_first_10k: the first sync of 10,000 cards down from a local Radicale into a new
// database (its token, the cards, the merge plan, one transaction) against the same cards fetched
// with one bare addressbook-multiget request plus the import of the same cards as a vCard
// file (read, repeated contacts, insert). Goal: at most 1.5.
// Also prints how many requests a sync that finds one change among the 10,000 costs.
#include "common/funcion.h"
#include "engine/database.h"
#include "exchange/bdcontactos.h"
#include "exchange/fichero.h"
#include "exchange/vcard.h"
#include "servidordav.h"
#include "storage/actstru.h"
#include "storage/crearbd.h"
#include "storage/datamod.h"
#include "sync/sincronizacion.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

constexpr int kCards = 10000;
constexpr int kVueltas = 3;

// A new program folder with its database brought up to date, attached.
struct Bd {
    QTemporaryDir dir;
    data::Database db;
    Bd()
    {
        InicializarRutas(dir.path());
        if (!CrearBaseDatos())
            qFatal("no database");
        dm = new Tdm;
        ActualizarEstructura(dm->Ibdb);
        delete dm;
        dm = nullptr;
        db.attach(RutaBd, UsuarioAdmin(), PasswordAdmin());
    }
};

QByteArray Tarjeta(int i)
{
    exchange::Contacto c;
    c.id = i;
    c.nombre = QStringLiteral("CONTACTO NÚMERO %1").arg(i);
    c.direccion = QStringLiteral("Calle Mayor %1").arg(i % 200);
    c.poblacion = QStringLiteral("Alcalá de Henares");
    c.cp = QStringLiteral("28%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
    c.provincia = QStringLiteral("Madrid");
    c.pais = QStringLiteral("España");
    c.telefono = QStringLiteral("91 555 %1").arg(i % 10000);
    c.movil = QStringLiteral("600 %1").arg(i);
    c.email = QStringLiteral("persona%1@ejemplo.es").arg(i);
    c.fechanaci = i % 7 ? QDate(1950, 1, 1).addDays(i % 20000)
                        : QDate(exchange::AnioSinAnio, 1 + i % 12, 1 + i % 28);
    if (i % 10 == 0)
        c.notas = QStringLiteral("Notas del contacto %1\nSegunda línea").arg(i);
    return exchange::EscribirVCard({c}, exchange::VersionVCard::V30);
}

double Segundos(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

sincro::Resultado Sincronizar(data::Database& db, const sincro::Acceso& a, int* peticiones)
{
    sincro::Sincronizacion s(db, a);
    s.confirmar = [](const QString&) { return true; };
    QEventLoop bucle;
    QObject::connect(&s, &sincro::Sincronizacion::terminada, &bucle, &QEventLoop::quit);
    s.empezar();
    if (!s.resultado().terminada && s.resultado().error.isEmpty())
        bucle.exec();
    if (peticiones)
        *peticiones = s.cliente().peticiones();
    return s.resultado();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ServidorDav srv(TipoServidor::Radicale);
    QByteArray fichero;
    QByteArray multiget = "<?xml version=\"1.0\" encoding=\"utf-8\"?><c:addressbook-multiget "
                          "xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:prop>"
                          "<d:getetag/><c:address-data/></d:prop>";
    for (int i = 1; i <= kCards; ++i) {
        const QByteArray t = Tarjeta(i);
        const QString nombre = QStringLiteral("c%1.vcf").arg(i);
        if (!srv.guardarEnCarpeta(nombre, t))
            qFatal("card not written");
        fichero += t;
        multiget += "<d:href>" + (srv.libreta().path() + nombre).toUtf8() + "</d:href>";
    }
    multiget += "</c:addressbook-multiget>";
    if (!srv.arrancar())
        qFatal("no server");
    const sincro::Acceso acceso{srv.libreta(), srv.usuario(), srv.clave(), {}};
    const auto bare = [&] {
        const Http h = srv.peticion("REPORT", srv.libreta(), multiget,
                                    {{"Depth", "1"}, {"Content-Type", "application/xml"}});
        if (h.estado != 207)
            qFatal("multiget %d", h.estado);
    };
    // The server builds its caches once, before either side is timed.
    bare();
    if (srv.peticion("REPORT", srv.libreta(),
                     "<?xml version=\"1.0\"?><d:sync-collection xmlns:d=\"DAV:\"><d:sync-token/>"
                     "<d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>"
                     "</d:sync-collection>",
                     {{"Content-Type", "application/xml"}})
            .estado != 207)
        qFatal("sync-collection");

    double mejorSync = 0, mejorBase = 0;
    for (int v = 0; v < kVueltas; ++v) {
        {
            Bd bd;
            const double t = Segundos([&] {
                const sincro::Resultado r = Sincronizar(bd.db, acceso, nullptr);
                if (!r.error.isEmpty() || r.bajados != kCards)
                    qFatal("sync: %s (%d)", qPrintable(r.error), r.bajados);
            });
            mejorSync = v == 0 ? t : std::min(mejorSync, t);
        }
        {
            Bd bd;
            const double t = Segundos([&] {
                bare();
                const exchange::Lectura l = exchange::LeerContactos(fichero);
                QList<bool> omitir;
                {
                    data::Transaction tx(bd.db);
                    omitir = exchange::Repetidos(tx, l.contactos);
                    tx.commit();
                }
                if (exchange::Importar(bd.db, l.contactos, omitir) != kCards)
                    qFatal("import");
            });
            mejorBase = v == 0 ? t : std::min(mejorBase, t);
        }
    }
    std::printf("sync %.3f s, multiget and import %.3f s\n", mejorSync, mejorBase);
    std::printf("ratio sync_first_10k %.3f\n", mejorSync / mejorBase);

    // One change among the 10,000, after a first sync.
    Bd bd;
    if (!Sincronizar(bd.db, acceso, nullptr).error.isEmpty())
        qFatal("first sync");
    QByteArray uno = Tarjeta(42);
    uno.replace("600 42", "600 4242");
    if (srv.poner(QStringLiteral("c42.vcf"), uno).estado / 100 != 2)
        qFatal("put");
    int peticiones = 0;
    const sincro::Resultado r = Sincronizar(bd.db, acceso, &peticiones);
    if (!r.error.isEmpty() || r.cambiadosAqui != 1)
        qFatal("one change: %s", qPrintable(r.error));
    std::printf("requests of a sync with one change among %d: %d\n", kCards, peticiones);
    return 0;
}
