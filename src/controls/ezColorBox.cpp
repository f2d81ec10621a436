#include "controls/ezColorBox.h"

#include "controls/ancholista.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace {

struct NamedColor {
    const char* name;
    QRgb rgb;
};

const NamedColor kColors[] = {
    {"Black", 0x000000}, {"Maroon", 0x800000},      {"Green", 0x008000},
    {"Olive", 0x808000}, {"Navy", 0x000080},        {"Purple", 0x800080},
    {"Teal", 0x008080},  {"Gray", 0x808080},        {"Silver", 0xC0C0C0},
    {"Red", 0xFF0000},   {"Lime", 0x00FF00},        {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},  {"Fuchsia", 0xFF00FF},     {"Aqua", 0x00FFFF},
    {"White", 0xFFFFFF}, {"Money Green", 0xC0DCC0}, {"Sky Blue", 0xA6CAF0},
    {"Cream", 0xFFFBF0}, {"Medium Gray", 0xA0A0A4},
};

QIcon swatch(const QColor& color)
{
    QPixmap pm(16, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(color);
    p.drawRect(0, 0, 15, 11);
    return QIcon(pm);
}

} // namespace

TezColorBox::TezColorBox(QWidget* parent) : QComboBox(parent)
{
    setIconSize(QSize(16, 12));
    for (const NamedColor& c : kColors) {
        const QColor color = QColor::fromRgb(c.rgb);
        addItem(swatch(color), QString::fromLatin1(c.name), color);
    }
    setCurrentIndex(0);
}

QColor TezColorBox::selectedColor() const
{
    return currentData().value<QColor>();
}

void TezColorBox::showPopup()
{
    AjustarListaAEntradas(this);
    QComboBox::showPopup();
    // The list's window closes by a choice, Escape or a click elsewhere; only its hiding
    // catches all three.
    QWidget* popup = view()->window();
    if (popup != m_popup && popup != window()) {
        m_popup = popup;
        m_popup->installEventFilter(this);
    }
}

bool TezColorBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_popup && event->type() == QEvent::Hide) {
        // The combo box takes the chosen item only after hiding its list.
        QTimer::singleShot(0, this, &TezColorBox::closedUp);
    }
    return QComboBox::eventFilter(watched, event);
}
