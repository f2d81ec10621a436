#include "platform/tray.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {
std::optional<bool> g_trayForTests;
constexpr int PlaceCheckMs = 100;
} // namespace

bool trayAvailable()
{
    if (g_trayForTests)
        return *g_trayForTests;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void setTrayAvailableForTests(std::optional<bool> available)
{
    g_trayForTests = available;
}

BalloonPlace balloonPlace(bool available, const QRect& iconGeometry)
{
    if (!available)
        return BalloonPlace::Notification;
    if (!iconGeometry.isValid())
        return BalloonPlace::Now;
    return iconGeometry.topLeft() == QPoint(0, 0) ? BalloonPlace::Wait : BalloonPlace::Now;
}

namespace {
// Looks for the icon's place every little while; shows the balloon, or gives up, and goes.
class BalloonWaiter : public QObject {
public:
    BalloonWaiter(QSystemTrayIcon* icon, const QString& title, const QString& text, int msecs,
                  std::function<void()> otherwise, int waitMs)
        : QObject(icon), m_icon(icon), m_title(title), m_text(text), m_msecs(msecs),
          m_otherwise(std::move(otherwise)), m_left(waitMs)
    {
        m_timer.setInterval(PlaceCheckMs);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &BalloonWaiter::check);
    }

    void check()
    {
        // An icon Qt does not show (the program's own StatusNotifierItem) has no balloons.
        const BalloonPlace place = m_icon->isVisible()
                                       ? balloonPlace(trayAvailable(), m_icon->geometry())
                                       : BalloonPlace::Notification;
        if (place == BalloonPlace::Wait && m_left > 0) {
            m_left -= PlaceCheckMs;
            m_timer.start();
            return;
        }
        m_timer.stop();
        if (place == BalloonPlace::Now)
            m_icon->showMessage(m_title, m_text, QSystemTrayIcon::Information, m_msecs);
        else
            m_otherwise();
        deleteLater();
    }

private:
    QSystemTrayIcon* m_icon;
    QString m_title;
    QString m_text;
    int m_msecs;
    std::function<void()> m_otherwise;
    int m_left;
    QTimer m_timer;
};
} // namespace

void showBalloonWhenPlaced(QSystemTrayIcon* icon, const QString& title, const QString& text,
                           int msecs, std::function<void()> otherwise, int waitMs)
{
    (new BalloonWaiter(icon, title, text, msecs, std::move(otherwise), waitMs))->check();
}

namespace {
// Qt blocks a window unless it is the modal window or one of its transients: the icon's
// window becomes a transient of each modal window that would block it.
class TrayUnblocker : public QObject {
public:
    explicit TrayUnblocker(QWindow* window) : QObject(window)
    {
        setObjectName(Name);
        window->installEventFilter(this);
    }
    static inline const QString Name = QStringLiteral("platformTrayUnblocker");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowBlocked)
            if (auto* window = qobject_cast<QWindow*>(watched))
                if (QWindow* modal = QGuiApplication::modalWindow(); modal && modal != window)
                    window->setTransientParent(modal);
        return false;
    }
};
} // namespace

void keepTrayReachable(QSystemTrayIcon* icon)
{
    if (!icon || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Qt's XEmbed icon is a frameless top-level widget of that name.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        QWindow* window = w->windowHandle();
        if (w->objectName() != QLatin1String("QSystemTrayIconSys") || !window ||
            window->findChild<QObject*>(TrayUnblocker::Name, Qt::FindDirectChildrenOnly))
            continue;
        new TrayUnblocker(window);
    }
}

} // namespace platform
