#include "sync/programador.h"

#include <QCoreApplication>

namespace sincro {

namespace {
Programador* g_actual = nullptr;

QString Hora(const QDateTime& t)
{
    return t.toString(QStringLiteral("HH:mm"));
}
} // namespace

Programador* Programador::actual()
{
    return g_actual;
}

Programador::Programador(data::Database& db, const Acceso& acceso, int minutos, QObject* parent)
    : QObject(parent), m_db(db), m_acceso(acceso), m_minutos(minutos)
{
    g_actual = this;
    m_pronto.setSingleShot(true);
    connect(&m_pronto, &QTimer::timeout, this, &Programador::sincronizarAhora);
    connect(&m_periodo, &QTimer::timeout, this, &Programador::sincronizarAhora);
    if (m_minutos > 0)
        m_periodo.start(m_minutos * 60 * 1000);
    // Whatever the network does, the program's end does not wait for it.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &Programador::cancelar);
    // At start, once the event loop runs.
    m_pronto.start(0);
}

Programador::~Programador()
{
    if (g_actual == this)
        g_actual = nullptr;
    if (m_sync)
        m_sync->cancelar();
}

void Programador::sincronizarAhora()
{
    m_pronto.stop();
    if (m_sync) {
        m_otraVez = true;
        return;
    }
    m_otraVez = false;
    m_sync = std::make_unique<Sincronizacion>(m_db, m_acceso);
    m_sync->confirmar = confirmar;
    connect(m_sync.get(), &Sincronizacion::terminada, this, &Programador::terminada,
            Qt::QueuedConnection);
    fijarEstado(QStringLiteral("Sincronizando…"));
    m_sync->empezar();
}

void Programador::cancelar()
{
    m_pronto.stop();
    m_otraVez = false;
    if (m_sync)
        m_sync->cancelar();
}

void Programador::avisarCambio()
{
    m_pronto.start(EsperaTrasCambio);
}

void Programador::terminada()
{
    if (!m_sync)
        return;
    m_ultimo = m_sync->resultado();
    m_sync.reset();
    // The next one comes a whole interval after this one, as the status line says.
    if (m_minutos > 0)
        m_periodo.start();
    const Resultado& r = m_ultimo;
    for (const Conflicto& c : r.conflictos) {
        m_conflictos.removeIf(
            [&](const Conflicto& k) { return k.id == c.id && k.campo == c.campo; });
        m_conflictos.append(c);
    }
    const QDateTime ahora = QDateTime::currentDateTime();
    if (r.error.isEmpty())
        fijarEstado(QStringLiteral("Sincronizado a las ") + Hora(ahora));
    else if (r.cancelada)
        fijarEstado(QStringLiteral("Sincronización cancelada."));
    else if (r.sinConexion && m_minutos > 0)
        fijarEstado(QStringLiteral("Sin conexión: se volverá a intentar a las ") +
                    Hora(ahora.addSecs(qint64(m_minutos) * 60)));
    else if (r.sinConexion)
        fijarEstado(QStringLiteral("Sin conexión."));
    else
        fijarEstado(r.error);
    if (r.bajados + r.cambiadosAqui + r.borradosAqui + r.unidos > 0)
        emit contactosCambiados();
    if (m_otraVez)
        m_pronto.start(EsperaTrasCambio);
}

void Programador::resolver(qsizetype i, bool usarServidor)
{
    if (i < 0 || i >= m_conflictos.size())
        return;
    const Conflicto c = m_conflictos.takeAt(i);
    if (usarServidor && UsarDelServidor(m_db, c)) {
        emit contactosCambiados();
        avisarCambio();
    }
    emit estadoCambiado();
}

void Programador::fijarEstado(const QString& texto)
{
    m_estado = texto;
    emit estadoCambiado();
}

} // namespace sincro
