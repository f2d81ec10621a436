#pragma once

#include <QFont>
#include <QSize>

#include <functional>

class QWidget;

// What every window of the program sets up the same way: its frame, its size, its place in
// the middle of the desktop, its font and the work it does when it shows.

// The frames of the program's windows: which border icons they carry and whether they size.
enum class Marco {
    Minimizar,   // fixed; system menu, minimise and close (the main window)
    Cerrar,      // fixed; only the close box
    MenuSistema, // sizeable; system menu and close, no minimise or maximise
    Maximizar,   // sizeable; system menu, maximise and close, no minimise
};

// Sets the frame and the size of the client area (fixed, or the first size of a sizeable
// frame) and centres the window, frame included, on the desktop; call it before the window
// first shows. A fixed window larger than the screen's free area (a HiDPI scale) shows as
// large as that area, with scroll bars over what it holds. The border icons go to the window
// manager as hints (on X11 the Motif ones, which KWin, Mutter and Xfwm honour; openbox gives every
// dialog a minimise button whatever the hints say, and minimises its owner with it).
void PrepararMarco(QWidget* ventana, Marco marco, QSize cliente);

// When a window's own showing work runs: at its first showing only, or at every showing the
// program asks for (not when the window system brings it back from minimised).
enum class Muestras { Primera, Todas };

// Runs accion when the window shows, at the showings asked for.
void AlMostrar(QWidget* ventana, std::function<void()> accion, Muestras cuando);

// True the first time it is asked, false ever after.
class PrimeraVez {
public:
    bool operator()()
    {
        const bool primera = !m_pasada;
        m_pasada = true;
        return primera;
    }

private:
    bool m_pasada = false;
};

// The windows' fonts. Tahoma by its height in pixels (8 points are 11 pixels on the screens
// the windows were laid out for), MS Sans Serif by points. The look-alike fonts are
// registered first when the program has not done it yet (a window opened on its own).
QFont Tahoma(int pixeles, bool negrita = false);
QFont MsSansSerif(int puntos);
