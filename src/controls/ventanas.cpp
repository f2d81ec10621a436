#include "controls/ventanas.h"

#include "platform/fonts.h"
#include "platform/windowframe.h"

#include <QEvent>
#include <QFontDatabase>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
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

// A fixed window larger than its screen's free area (a HiDPI scale, a small screen) is made
// as large as that area, and what it holds scrolls under it: every control stays reachable.
class AjusteAPantalla : public QObject {
public:
    explicit AjusteAPantalla(QWidget* ventana) : QObject(ventana), m_ventana(ventana)
    {
        ventana->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* event) override
    {
        if (objeto != m_ventana)
            return false;
        if (event->type() == QEvent::Show && !event->spontaneous() && m_completo.isEmpty())
            Ajustar();
        else if (event->type() == QEvent::LayoutRequest && !m_completo.isEmpty())
            Colocar();
        return false;
    }

private:
    // Room the window manager's frame takes around a window.
    static constexpr int MarcoAncho = 16;
    static constexpr int MarcoAlto = 48;

    void Ajustar()
    {
        const QScreen* pantalla = m_ventana->screen();
        if (!pantalla)
            return;
        const QRect libre = pantalla->availableGeometry();
        const QSize cabe(libre.width() - MarcoAncho, libre.height() - MarcoAlto);
        const QSize completo = m_ventana->size();
        if (completo.width() <= cabe.width() && completo.height() <= cabe.height())
            return;
        m_completo = completo;
        if (QLayout* capa = m_ventana->layout()) {
            capa->activate();
            // The layout keeps laying the window out at its whole size, moved by the scroll.
            capa->setEnabled(false);
        }
        for (QWidget* hijo :
             m_ventana->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!hijo->isWindow())
                m_posiciones.append({hijo, hijo->pos()});
        const int grosor = m_ventana->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const bool ancho = completo.width() > cabe.width();
        const bool alto = completo.height() > cabe.height() ||
                          (ancho && completo.height() + grosor > cabe.height());
        const QSize visible(ancho ? cabe.width() : completo.width() + (alto ? grosor : 0),
                            alto ? cabe.height() : completo.height() + (ancho ? grosor : 0));
        const QSize vista(visible.width() - (alto ? grosor : 0),
                          visible.height() - (ancho ? grosor : 0));
        if (ancho)
            m_horizontal = Barra(Qt::Horizontal, QRect(0, vista.height(), vista.width(), grosor),
                                 completo.width() - vista.width(), vista.width());
        if (alto)
            m_vertical = Barra(Qt::Vertical, QRect(vista.width(), 0, grosor, vista.height()),
                               completo.height() - vista.height(), vista.height());
        m_ventana->setFixedSize(visible);
        m_ventana->move(
            libre.topLeft() +
            QPoint((libre.width() - visible.width()) / 2,
                   (libre.height() - MarcoAlto - visible.height()) / 2 + MarcoAlto / 2));
        Colocar();
    }

    QScrollBar* Barra(Qt::Orientation orientacion, const QRect& donde, int maximo, int pagina)
    {
        auto* barra = new QScrollBar(orientacion, m_ventana);
        barra->setObjectName(orientacion == Qt::Horizontal ? QStringLiteral("DesplazamientoH")
                                                           : QStringLiteral("DesplazamientoV"));
        barra->setRange(0, maximo);
        barra->setPageStep(pagina);
        barra->setSingleStep(20);
        barra->setGeometry(donde);
        connect(barra, &QScrollBar::valueChanged, this, &AjusteAPantalla::Colocar);
        barra->show();
        barra->raise();
        return barra;
    }

    void Colocar()
    {
        const QPoint desplazado(m_horizontal ? -m_horizontal->value() : 0,
                                m_vertical ? -m_vertical->value() : 0);
        if (QLayout* capa = m_ventana->layout()) {
            capa->setGeometry(QRect(desplazado, m_completo));
        } else {
            for (const auto& [hijo, pos] : m_posiciones)
                if (hijo)
                    hijo->move(pos + desplazado);
        }
        for (QScrollBar* barra : {m_horizontal, m_vertical})
            if (barra)
                barra->raise();
    }

    QWidget* m_ventana;
    QSize m_completo;
    QList<QPair<QPointer<QWidget>, QPoint>> m_posiciones;
    QScrollBar* m_horizontal = nullptr;
    QScrollBar* m_vertical = nullptr;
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
        new AjusteAPantalla(ventana);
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
