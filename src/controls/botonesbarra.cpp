#include "controls/botonesbarra.h"

#include <QAction>
#include <QEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int AltoBoton = 44;
// The clear rows between the lowest ink of a caption and the bar's lower edge.
constexpr int FilasLibres = 2;

class EstiloBotones : public QProxyStyle {
public:
    EstiloBotones(int margen, int bordeBarra, QObject* parent)
        : m_margen(margen), m_debajo(FilasLibres + bordeBarra)
    {
        setParent(parent);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        if (type == CT_ToolButton)
            if (const auto* tb = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
                const int texto =
                    tb->fontMetrics.horizontalAdvance(QString(tb->text).remove(QLatin1Char('&')));
                return {qMax(texto, tb->iconSize.width()) + m_margen, AltoBoton};
            }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* tb = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        if (element != CE_ToolButtonLabel || !tb || !widget) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QRect r = widget->rect();
        const bool activo = tb->state & State_Enabled;
        const int hundido = (tb->state & State_Sunken) ? 1 : 0;
        const QPixmap imagen = tb->icon.pixmap(tb->iconSize, painter->device()->devicePixelRatio(),
                                               activo ? QIcon::Normal : QIcon::Disabled);
        painter->drawPixmap(
            QRect(QPoint(r.left() + (r.width() - tb->iconSize.width()) / 2 + hundido,
                         r.top() + hundido),
                  tb->iconSize),
            imagen);
        // The lowest ink of the caption, descenders and access-key underline, ends two clear
        // rows above the lower edge; the top of the caption box may overlap the picture's
        // last rows, which hold only the caption's leading.
        const QFontMetrics& fm = tb->fontMetrics;
        const QString visible = QString(tb->text).remove(QLatin1Char('&'));
        const int bajoLinea = qMax(qMax(fm.descent(), fm.tightBoundingRect(visible).bottom() + 1),
                                   fm.underlinePos() + fm.lineWidth());
        const int base = r.bottom() - m_debajo - bajoLinea + 1;
        const QRect zonaTexto(r.left() + hundido, base - fm.ascent(), r.width(), fm.height());
        drawItemText(painter, zonaTexto, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic,
                     tb->palette, activo, tb->text, QPalette::ButtonText);
    }

private:
    int m_margen;
    int m_debajo; // rows under the caption's lowest ink
};

// Toolbar buttons show no hints.
class SinIndicaciones : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

} // namespace

void PrepararBotonesBarra(QToolBar* barra, EstiloBarra estilo, int bordeBarra)
{
    auto* aspecto = new EstiloBotones(estilo == EstiloBarra::XP ? 10 : 12, bordeBarra, barra);
    auto* sinIndicaciones = new SinIndicaciones(barra);
    for (QAction* a : barra->actions())
        if (auto* boton = qobject_cast<QToolButton*>(barra->widgetForAction(a))) {
            boton->setStyle(aspecto);
            boton->setFocusPolicy(Qt::NoFocus);
            boton->installEventFilter(sinIndicaciones);
        }
}
