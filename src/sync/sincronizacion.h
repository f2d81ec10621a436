#pragma once

#include "sync/almacen.h"
#include "sync/clientedav.h"
#include "sync/fusion.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>

namespace data {
class Database;
}

// One two-way sync of the contacts with one address book of a CardDAV server. The network
// work is asynchronous and never inside a database transaction; the local changes of a sync
// go in one transaction, and each confirmed write on the server is recorded at once, so a
// sync stopped anywhere is finished by the next one without losses or duplicates.
namespace sincro {

struct Resultado {
    bool terminada = false;
    bool cancelada = false;
    QString error;            // Spanish; empty when it went well
    bool sinConexion = false; // the server did not answer
    int subidos = 0, bajados = 0, unidos = 0;
    int cambiadosAqui = 0, cambiadosServidor = 0;
    int borradosAqui = 0, borradosServidor = 0;
    QList<Conflicto> conflictos;
    QStringList advertencias; // what the user should know (a contact sent up again...)
};

class Sincronizacion : public QObject {
    Q_OBJECT
public:
    Sincronizacion(data::Database& db, const Acceso& acceso, QObject* parent = nullptr);
    ~Sincronizacion() override;

    // Asked before a first sync with contacts on both sides and before deleting more than
    // half of one side: true to go on. Unset, the answer is no.
    std::function<bool(const QString& pregunta)> confirmar;

    void empezar();
    // Stops at once: nothing more is sent, what was confirmed stays recorded.
    void cancelar();

    const Resultado& resultado() const { return m_resultado; }
    ClienteDav& cliente() { return m_cliente; }
    // Cards asked for in one addressbook-multiget.
    static constexpr int Lote = 1000;

signals:
    void terminada();
    // Right before each write on the server.
    void escribiendo();

private:
    struct Subida {
        int id = 0;
        QString href;
        QString etag; // empty: a new card (If-None-Match: *)
        QString uid;
        TarjetaDav tarjeta;
        Ficha base; // what the merge of a 412 answer compares against
        bool nueva = false;
        int intentos = 0;
        bool sinCondicion = false; // a new card sent without If-None-Match
    };
    struct Traida {
        QString etag;
        QByteArray tarjeta;
    };

    QString clave(const QString& href) const;
    QUrl url(const QString& clave) const;
    void empezarCon(const QString& libreta, const QString& token);
    void listarPrimera();
    void listar(const QString& token, int vuelta);
    void listarEtags();
    void traer();
    void traerLote(QStringList pendientes);
    // The server's version of that card is the one the last sync left.
    bool Sabida(const QString& clave, const QString& etag) const;
    void planear();
    // Plans the merge of one contact with its card; true when the contact changes here.
    bool unir(const Ficha& base, const Ficha& local, const Ficha& servidor,
              const TarjetaDav& tarjeta, const Estado& estado);
    void aplicarLocal();
    void subir(qsizetype i);
    void releer(qsizetype i);
    void borrar(qsizetype i);
    void acabar();
    void guardarPunto(const QString& token);
    void fallar(const QString& error);
    void fallarCon(const Contestacion& c);
    // A state written right after the server confirmed a write, in a transaction of its own.
    bool registrar(const std::function<void(data::Transaction&)>& cambio);
    Subida nueva(int id, const Ficha& f);

    data::Database& m_db;
    Acceso m_acceso;
    ClienteDav m_cliente;
    Resultado m_resultado;
    bool m_acabada = false;

    Punto m_punto;
    QString m_nuevoToken;
    QHash<int, Estado> m_estados;
    QHash<QString, int> m_porHref;
    QHash<QString, QString> m_cambiados; // href key -> etag
    QSet<QString> m_quitados;
    bool m_completo = false; // the listing holds every card
    QHash<QString, Traida> m_traidas;

    // The plan.
    struct Insercion {
        Ficha ficha;
        Estado estado;
    };
    QList<Insercion> m_inserciones;
    QList<std::pair<int, Ficha>> m_actualizaciones;
    QList<int> m_borradosAqui;
    QList<Estado> m_estadosNuevos;
    QList<int> m_estadosBorrados;
    QList<Subida> m_subidas;
    QList<Estado> m_borrados; // to delete on the server
    // What this sync wrote on the server: href key -> the ETag it got (null for a delete).
    QHash<QString, QString> m_escritas;
};

// "Se van a subir N contactos, bajar M y unir K que ya están en los dos sitios"
QString TextoPlan(int subir, int bajar, int unir);

} // namespace sincro
