#pragma once

#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QSystemTrayIcon;

namespace platform {

// Whether the desktop shows tray icons: a notification area (XEmbed) or a StatusNotifierItem
// host. Asked anew each time: a panel may come or go while the program runs.
bool trayAvailable();
// Tests: a desktop with (true) or without (false) a tray, whatever the platform says;
// nullopt gives the question back to the platform.
void setTrayAvailableForTests(std::optional<bool> available);

// Where a balloon of the tray icon can go. An XEmbed tray gives the icon its place a while
// after it is shown; until then Qt reports it at the screen's origin and would show the
// balloon in the screen's corner. A StatusNotifierItem icon has no geometry: its balloons go
// through the notification service already.
enum class BalloonPlace {
    Now,          // the icon has its place, or the platform shows the balloon itself
    Wait,         // not placed yet
    Notification, // no tray: the notification service takes it
};
BalloonPlace balloonPlace(bool trayAvailable, const QRect& iconGeometry);

// Shows the balloon once the icon has its place, waiting up to waitMs for it; when there is
// no tray, or the icon finds no place in time, calls otherwise() instead.
void showBalloonWhenPlaced(QSystemTrayIcon* icon, const QString& title, const QString& text,
                           int msecs, std::function<void()> otherwise, int waitMs = 5000);

// An XEmbed tray icon is a window of the program, so an open modal window blocks its clicks
// like any other window's. This keeps it out of the block; call it after the icon is shown.
// StatusNotifierItem icons are reached over the session bus and are never blocked.
void keepTrayReachable(QSystemTrayIcon* icon);

} // namespace platform
