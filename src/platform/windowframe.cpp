#include "platform/windowframe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {
// The Motif window manager hints' fields and bits.
constexpr quint32 HintsFunctions = 1;
constexpr quint32 HintsDecorations = 2;
constexpr quint32 FuncAll = 1;
constexpr quint32 FuncResize = 2;
constexpr quint32 DecorAll = 1;
constexpr quint32 DecorResizeHandle = 4;

// With the "all" bit set the other bits name what is left out, not what is offered.
quint32 without(quint32 bits, quint32 all, quint32 bit)
{
    return (bits & all) ? (bits | bit) : (bits & ~bit);
}

class FixedFrame : public QObject {
public:
    explicit FixedFrame(QWidget* window) : QObject(window)
    {
        setObjectName(Name);
        window->installEventFilter(this);
    }
    static inline const QString Name = QStringLiteral("platformFixedFrame");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            advertiseFixedSize(static_cast<QWidget*>(watched)->windowHandle());
        return false;
    }
};
} // namespace

void keepFixedFrame(QWidget* window)
{
    if (!window->findChild<QObject*>(FixedFrame::Name, Qt::FindDirectChildrenOnly))
        new FixedFrame(window);
}

void removeMotifResize(quint32 hints[5])
{
    if (hints[0] & HintsFunctions)
        hints[1] = without(hints[1], FuncAll, FuncResize);
    if (hints[0] & HintsDecorations)
        hints[2] = without(hints[2], DecorAll, DecorResizeHandle);
}

void advertiseFixedSize(QWindow* window)
{
    if (!window || !window->handle())
        return;
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return;
    const auto id = xcb_window_t(window->winId());
    xcb_get_property_reply_t* current = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, atom->atom, atom->atom, 0, 5), nullptr);
    // Qt writes the hints when it creates the window; without them the manager's default
    // (everything offered) holds, so the frame's functions are written whole.
    quint32 hints[5] = {HintsFunctions | HintsDecorations, FuncAll, DecorAll, 0, 0};
    if (current && current->format == 32 && xcb_get_property_value_length(current) >= 20) {
        const auto* valor = static_cast<const quint32*>(xcb_get_property_value(current));
        std::copy(valor, valor + 5, hints);
    }
    std::free(current);
    removeMotifResize(hints);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom->atom, atom->atom, 32, 5, hints);
    xcb_flush(c);
    std::free(atom);
}

} // namespace platform
