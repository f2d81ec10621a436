#include "events/finsesion.h"

#include "platform/endsignals.h"

#include <QGuiApplication>
#include <QSessionManager>

VigiaFinSesion::VigiaFinSesion(QObject* parent) : QObject(parent)
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Not cancelling the request is the answer that the session may end.
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { senalarFin(); });
    }
    auto* senales = new platform::EndSignals(this);
    connect(senales, &platform::EndSignals::received, this, &VigiaFinSesion::senalarFin);
}

void VigiaFinSesion::senalarFin()
{
    m_recibido = true;
    emit finSesion();
}
