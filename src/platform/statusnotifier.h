#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

class QSystemTrayIcon;

namespace platform {

// The tray icon on StatusNotifierItem hosts (KDE, GNOME's AppIndicator extension, and the
// like), as the program's own item on the session bus. Qt's item sends the whole tip as the
// tip's title; this one sends the program's name as the title and the rest as the body, so
// hosts lay it out as a tip.

struct SniImage {
    int width = 0;
    int height = 0;
    QByteArray argb; // 32-bit ARGB pixels in network byte order
};
using SniImages = QList<SniImage>;
struct SniToolTip {
    QString iconName;
    SniImages images;
    QString title;
    QString body;
};

class StatusNotifierItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ emptyName)
    Q_PROPERTY(platform::SniImages IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ emptyName)
    Q_PROPERTY(platform::SniImages OverlayIconPixmap READ noImages)
    Q_PROPERTY(QString AttentionIconName READ emptyName)
    Q_PROPERTY(platform::SniImages AttentionIconPixmap READ noImages)
    Q_PROPERTY(QString AttentionMovieName READ emptyName)
    Q_PROPERTY(platform::SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
public:
    // Registers the item for the icon on the bus and with its watcher.
    StatusNotifierItem(QSystemTrayIcon* icon, const QDBusConnection& bus);
    ~StatusNotifierItem() override;

    // Whether the bus has a watcher with a host that shows items.
    static bool hostAvailable(const QDBusConnection& bus);
    QString serviceName() const { return m_service; }

    void setIcon(const QIcon& icon);
    void setToolTip(const QString& title, const QString& body);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const;
    QString title() const;
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString emptyName() const { return QString(); }
    SniImages iconPixmap() const;
    SniImages noImages() const { return {}; }
    SniToolTip toolTip() const;
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return QDBusObjectPath("/NO_DBUSMENU"); }

public slots:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

signals:
    void NewTitle();
    void NewIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    void registerWithWatcher();

    QSystemTrayIcon* m_icon;
    QDBusConnection m_bus;
    QString m_service;
    QIcon m_picture;
    QString m_tipTitle;
    QString m_tipBody;
};

// Shows the icon: as the program's own item where the session bus has a StatusNotifierItem
// host, else through Qt (the XEmbed tray).
void showTrayIcon(QSystemTrayIcon* icon);
void hideTrayIcon(QSystemTrayIcon* icon);
// The icon's picture, on the item too.
void setTrayPicture(QSystemTrayIcon* icon, const QIcon& picture);
// The icon's tip: its first line is the tip's title, the lines after the first separator its
// body. Qt's tip takes the whole text.
void setTrayTip(QSystemTrayIcon* icon, const QString& tip, const QString& separator);
// The program's own item of the icon, while it shows as one.
StatusNotifierItem* statusNotifierItem(QSystemTrayIcon* icon);

} // namespace platform

Q_DECLARE_METATYPE(platform::SniImage)
Q_DECLARE_METATYPE(platform::SniToolTip)

QDBusArgument& operator<<(QDBusArgument& arg, const platform::SniImage& image);
const QDBusArgument& operator>>(const QDBusArgument& arg, platform::SniImage& image);
QDBusArgument& operator<<(QDBusArgument& arg, const platform::SniToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& arg, platform::SniToolTip& tip);
