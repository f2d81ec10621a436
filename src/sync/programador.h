#pragma once

#include "sync/sincronizacion.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace data {
class Database;
}

// When the contacts sync: at start, every few minutes while the program runs, shortly after
// a contact is saved or deleted, and when the user asks. One sync at a time; the end of the
// program cancels the one under way.
namespace sincro {

class Programador : public QObject {
    Q_OBJECT
public:
    // The one the program runs; none while sync is not set up.
    static Programador* actual();

    Programador(data::Database& db, const Acceso& acceso, int minutos, QObject* parent = nullptr);
    ~Programador() override;

    // Asked before a first sync with contacts on both sides, or mass deletes.
    std::function<bool(const QString& pregunta)> confirmar;

    void sincronizarAhora();
    void cancelar();
    // A contact was saved or deleted here.
    void avisarCambio();

    bool enCurso() const { return m_sync != nullptr; }
    // "Sincronizado a las 10:42", "Sincronizando…", "Sin conexión: se volverá a intentar a
    // las 10:57", or what went wrong.
    const QString& estado() const { return m_estado; }
    const Resultado& ultimo() const { return m_ultimo; }
    // Fields changed on both sides that kept the value here, until the user decides.
    const QList<Conflicto>& conflictos() const { return m_conflictos; }
    // "Usar el del servidor" (true) or "Mantener el mío" (false) for conflict i.
    void resolver(qsizetype i, bool usarServidor);

    // A change here waits this long before its sync, so a run of edits makes one.
    static constexpr int EsperaTrasCambio = 5000;

signals:
    void estadoCambiado();
    // The sync changed contacts here: lists showing them read them again.
    void contactosCambiados();

private:
    void terminada();
    void fijarEstado(const QString& texto);

    data::Database& m_db;
    Acceso m_acceso;
    int m_minutos;
    QTimer m_periodo;
    QTimer m_pronto;
    std::unique_ptr<Sincronizacion> m_sync;
    bool m_otraVez = false; // a change came while a sync was under way
    QString m_estado;
    Resultado m_ultimo;
    QList<Conflicto> m_conflictos;
};

} // namespace sincro
