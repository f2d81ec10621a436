#pragma once

#include <QString>

class QWidget;

namespace platform {

// How a window hidden, minimised or covered comes back to the front.
enum class ComebackWay {
    Raise,    // X11 and others: shown in its normal state, raised and activated
    Activate, // Wayland with an activation token the compositor takes (xdg-activation)
    Remap,    // Wayland otherwise: unmapped and mapped again, which every compositor shows
};
ComebackWay comebackWay(bool wayland, bool compositorActivates, const QString& activationToken);

// Brings a top-level window, and the modal window open over it, to the front in that way.
// activationToken: the token a later start of the program passed on (empty for none).
// Wayland tells a client neither that its window was minimised nor lets it raise itself:
// only a token, or a new mapping, brings it back.
void bringToFront(QWidget* window, const QString& activationToken = QString());

} // namespace platform
