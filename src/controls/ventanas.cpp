#include "controls/ventanas.h"

#include "platform/fonts.h"
#include "platform/windowframe.h"

#include <QEvent>
#include <QFontDatabase>
#include <QScreen>
#include <QWidget>

namespace {

// Watches a window's showings and runs the window's work at those asked for.
class Muestra : public QObject {
public:
    Muestra(QWidget* ventana, std::function<void()> accion, Muestras cuando)
        : QObject(ventana), m_accion(std::move(accion)), m_cuando(cuando)
    {
        ventana->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* event) override
    {
        if (event->type() != QEvent::Show || event->spontaneous() || objeto != parent())
            return false;
        if (m_primera() || m_cuando == Muestras::Todas)
            m_accion();
        return false;
    }

private:
    std::function<void()> m_accion;
    Muestras m_cuando;
    PrimeraVez m_primera;
};

QFont Fuente(const QString& familia)
{
    static const bool registradas = QFontDatabase::hasFamily(QStringLiteral("Tahoma")) ||
                                    !platform::registerBundledFonts().isEmpty();
    static const bool escalable = platform::drawMsSansSerifScalable();
    Q_UNUSED(registradas);
    Q_UNUSED(escalable);
    return QFont(familia);
}

} // namespace

void PrepararMarco(QWidget* ventana, Marco marco, QSize cliente)
{
    const bool fija = marco == Marco::Minimizar || marco == Marco::Cerrar;
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (marco == Marco::Minimizar)
        flags |= Qt::Window | Qt::WindowMinimizeButtonHint;
    else
        flags |= Qt::Dialog;
    if (marco == Marco::Maximizar)
        flags |= Qt::WindowMaximizeButtonHint;
    if (fija)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    ventana->setWindowFlags(flags);
    if (fija) {
        ventana->setFixedSize(cliente);
        platform::keepFixedFrame(ventana);
    } else
        ventana->resize(cliente);
    // Placed before the window exists, the position is the frame's.
    if (const QScreen* pantalla = ventana->screen())
        ventana->move(pantalla->availableGeometry().center() -
                      QPoint(cliente.width() / 2, cliente.height() / 2));
}

void AlMostrar(QWidget* ventana, std::function<void()> accion, Muestras cuando)
{
    new Muestra(ventana, std::move(accion), cuando);
}

QFont Tahoma(int pixeles, bool negrita)
{
    QFont f = Fuente(QStringLiteral("Tahoma"));
    f.setPixelSize(pixeles);
    f.setBold(negrita);
    return f;
}

QFont MsSansSerif(int puntos)
{
    QFont f = Fuente(QStringLiteral("MS Sans Serif"));
    f.setPointSize(puntos);
    return f;
}
