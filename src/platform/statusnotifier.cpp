#include "platform/statusnotifier.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QSystemTrayIcon>
#include <QtEndian>

namespace platform {

namespace {
const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString ItemPath = QStringLiteral("/StatusNotifierItem");
const QString ItemName = QStringLiteral("platformStatusNotifierItem");
const int PictureSizes[] = {16, 22, 24, 32};

void registerTypes()
{
    static const bool done = [] {
        qDBusRegisterMetaType<SniImage>();
        qDBusRegisterMetaType<SniImages>();
        qDBusRegisterMetaType<SniToolTip>();
        return true;
    }();
    Q_UNUSED(done);
}
} // namespace

StatusNotifierItem::StatusNotifierItem(QSystemTrayIcon* icon, const QDBusConnection& bus)
    : QObject(icon), m_icon(icon), m_bus(bus), m_picture(icon->icon())
{
    registerTypes();
    setObjectName(ItemName);
    static int count = 0;
    m_service = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(++count);
    m_bus.registerObject(ItemPath, this,
                         QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSlots |
                             QDBusConnection::ExportAllSignals);
    m_bus.registerService(m_service);
    // A watcher that starts again (the panel restarts) forgets the items: tell it anew.
    auto* watcher = new QDBusServiceWatcher(WatcherService, m_bus,
                                            QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this,
            &StatusNotifierItem::registerWithWatcher);
    registerWithWatcher();
}

StatusNotifierItem::~StatusNotifierItem()
{
    m_bus.unregisterService(m_service);
    m_bus.unregisterObject(ItemPath);
}

void StatusNotifierItem::registerWithWatcher()
{
    QDBusMessage m = QDBusMessage::createMethodCall(WatcherService, WatcherPath, WatcherService,
                                                    QStringLiteral("RegisterStatusNotifierItem"));
    m << m_service;
    m_bus.asyncCall(m);
}

bool StatusNotifierItem::hostAvailable(const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage m = QDBusMessage::createMethodCall(
        WatcherService, WatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    m << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusReply<QDBusVariant> reply = bus.call(m, QDBus::Block, 2000);
    return reply.isValid() && reply.value().variant().toBool();
}

QString StatusNotifierItem::id() const
{
    return QCoreApplication::applicationName();
}

QString StatusNotifierItem::title() const
{
    return QCoreApplication::applicationName();
}

void StatusNotifierItem::setIcon(const QIcon& icon)
{
    m_picture = icon;
    emit NewIcon();
}

void StatusNotifierItem::setToolTip(const QString& title, const QString& body)
{
    if (title == m_tipTitle && body == m_tipBody)
        return;
    m_tipTitle = title;
    m_tipBody = body;
    emit NewToolTip();
}

SniImages StatusNotifierItem::iconPixmap() const
{
    SniImages images;
    for (int side : PictureSizes) {
        const QImage img = m_picture.pixmap(side).toImage().convertToFormat(QImage::Format_ARGB32);
        if (img.isNull())
            continue;
        SniImage image{img.width(), img.height(), QByteArray()};
        image.argb.resize(qsizetype(img.width()) * img.height() * 4);
        char* out = image.argb.data();
        for (int y = 0; y < img.height(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x, out += 4)
                qToBigEndian(row[x], out);
        }
        images.append(image);
    }
    return images;
}

SniToolTip StatusNotifierItem::toolTip() const
{
    // The body is markup for the hosts: a name must not become a tag, and lines break as
    // markup breaks them.
    QStringList lines = m_tipBody.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    return {QString(), {}, m_tipTitle, lines.join(QStringLiteral("<br/>"))};
}

void StatusNotifierItem::Activate(int, int)
{
    emit m_icon->activated(QSystemTrayIcon::Trigger);
}

void StatusNotifierItem::SecondaryActivate(int, int)
{
    emit m_icon->activated(QSystemTrayIcon::MiddleClick);
}

void StatusNotifierItem::ContextMenu(int, int)
{
    emit m_icon->activated(QSystemTrayIcon::Context);
}

void StatusNotifierItem::Scroll(int, const QString&) {}

StatusNotifierItem* statusNotifierItem(QSystemTrayIcon* icon)
{
    return icon->findChild<StatusNotifierItem*>(ItemName, Qt::FindDirectChildrenOnly);
}

void showTrayIcon(QSystemTrayIcon* icon)
{
    if (statusNotifierItem(icon))
        return;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (StatusNotifierItem::hostAvailable(bus)) {
        // Qt's own item would be a second one: the icon stays hidden from Qt.
        icon->hide();
        auto* item = new StatusNotifierItem(icon, bus);
        setTrayTip(icon, icon->toolTip(), QStringLiteral("\n"));
        Q_UNUSED(item);
        return;
    }
    icon->show();
}

void hideTrayIcon(QSystemTrayIcon* icon)
{
    delete statusNotifierItem(icon);
    icon->hide();
}

void setTrayPicture(QSystemTrayIcon* icon, const QIcon& picture)
{
    icon->setIcon(picture);
    if (StatusNotifierItem* item = statusNotifierItem(icon))
        item->setIcon(picture);
}

void setTrayTip(QSystemTrayIcon* icon, const QString& tip, const QString& separator)
{
    icon->setToolTip(tip);
    if (StatusNotifierItem* item = statusNotifierItem(icon)) {
        const qsizetype at = separator.isEmpty() ? -1 : tip.indexOf(separator);
        const QString title = at < 0 ? tip : tip.left(at);
        QString body = at < 0 ? QString() : tip.mid(at + separator.size());
        body.replace(separator, QStringLiteral("\n"));
        item->setToolTip(title, body);
    }
}

} // namespace platform

QDBusArgument& operator<<(QDBusArgument& arg, const platform::SniImage& image)
{
    arg.beginStructure();
    arg << image.width << image.height << image.argb;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, platform::SniImage& image)
{
    arg.beginStructure();
    arg >> image.width >> image.height >> image.argb;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const platform::SniToolTip& tip)
{
    arg.beginStructure();
    arg << tip.iconName << tip.images << tip.title << tip.body;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, platform::SniToolTip& tip)
{
    arg.beginStructure();
    arg >> tip.iconName >> tip.images >> tip.title >> tip.body;
    arg.endStructure();
    return arg;
}
