#include "events/barras.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor Sombra(128, 128, 128);
const QColor Luz(255, 255, 255);
const QColor Plata(192, 192, 192);
const QColor Marino(0, 0, 128);

// A one-pixel lowered frame: shadow on top and left, light on bottom and right.
void BiselHundido(QPainter& p, const QRect& r)
{
    p.setPen(Sombra);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(Luz);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}
} // namespace

BarraAcciones::BarraAcciones(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The buttons take the whole height, 2 pixels from the sides. A style sheet padding
    // would apply to all four sides and cut the captions at the bottom.
    setStyleSheet(
        QStringLiteral("QToolBar { border: 0px; padding: 0px; margin: 0px; spacing: 0px; }"));
    auto* margen = new QWidget(this);
    margen->setFixedSize(2, 1);
    addWidget(margen);
}

void BarraAcciones::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, palette().color(QPalette::Window));
    // Raised outer edge around a lowered inner one, top and bottom.
    p.setPen(Sombra);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.bottom() - 1, r.right(), r.bottom() - 1);
    p.setPen(Luz);
    p.drawLine(r.left(), r.top() + 1, r.right(), r.top() + 1);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

BandaTitulo::BandaTitulo(const QString& texto, QWidget* parent) : QLabel(texto, parent)
{
    setAlignment(Qt::AlignCenter);
}

void BandaTitulo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, Plata);
    p.setPen(Sombra);
    p.drawLine(r.topLeft(), r.topRight());
    p.setPen(Luz);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.setFont(font());
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text());
}

BarraEstado::BarraEstado(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

void BarraEstado::setTextoPanel(int panel, const QString& texto)
{
    if (panel < 0 || panel >= numPaneles())
        return;
    m_textos[panel] = texto;
    ajustarPaneles();
    update();
}

QString BarraEstado::textoPanel(int panel) const
{
    return panel >= 0 && panel < numPaneles() ? m_textos[panel] : QString();
}

int BarraEstado::anchoPanel(int panel) const
{
    if (panel == 0)
        return m_ancho0;
    if (panel == 1)
        return width() - m_ancho0; // the last panel reaches the right edge
    return 0;
}

int BarraEstado::panelEnX(int x) const
{
    int suma = 0;
    for (int i = 0; i < numPaneles(); ++i) {
        suma += anchoPanel(i);
        if (suma > x)
            return i;
    }
    return numPaneles() - 1;
}

void BarraEstado::ajustarPaneles()
{
    m_ancho0 = width() - fontMetrics().horizontalAdvance(m_textos[1]) - 40;
}

QRect BarraEstado::rectPanel(int panel) const
{
    int izquierda = 0;
    for (int i = 0; i < panel; ++i)
        izquierda += anchoPanel(i);
    // Panels stand 2 pixels below the top edge and 2 pixels apart.
    return QRect(izquierda, 2, anchoPanel(panel) - 2, height() - 2);
}

void BarraEstado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    for (int i = 0; i < numPaneles(); ++i) {
        const QRect marco = rectPanel(i);
        if (marco.width() <= 0)
            continue;
        BiselHundido(p, marco.adjusted(0, 0, -1, -1));
        const QRect dentro = marco.adjusted(1, 1, -1, -1);
        p.save();
        p.setClipRect(dentro);
        QFont f = font();
        if (i == 1) {
            f.setUnderline(true);
            p.setPen(Marino);
        } else {
            p.setPen(palette().color(QPalette::WindowText));
        }
        p.setFont(f);
        const int x = i == 1 ? dentro.left() + 10 : dentro.left() + 2;
        p.drawText(QRect(x, dentro.top(), dentro.right() - x + 1, dentro.height()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_textos[i]);
        p.restore();
    }
}

void BarraEstado::resizeEvent(QResizeEvent*)
{
    ajustarPaneles();
}

void BarraEstado::mouseMoveEvent(QMouseEvent* event)
{
    if (event->position().x() > anchoPanel(0))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void BarraEstado::leaveEvent(QEvent*)
{
    unsetCursor();
}

void BarraEstado::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit pulsada(event->globalPosition().toPoint());
}
