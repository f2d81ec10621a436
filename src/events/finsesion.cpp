#include "events/finsesion.h"

#include "platform/endsignals.h"

#include <QGuiApplication>
#include <QSessionManager>

AvisoFinSesion::AvisoFinSesion(QObject* parent) : QObject(parent)
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Not cancelling the request is the answer that the session may end.
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { avisar(); });
    }
    auto* senales = new platform::EndSignals(this);
    connect(senales, &platform::EndSignals::received, this, &AvisoFinSesion::avisar);
}

void AvisoFinSesion::avisar()
{
    m_recibido = true;
    emit finSesion();
}
