#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace platform {

namespace {
bool g_recording = false;
QList<QUrl> g_recorded;
} // namespace

bool openUrl(const QUrl& url)
{
    if (!url.isValid())
        return false;
    if (g_recording) {
        g_recorded.append(url);
        return true;
    }
    return QDesktopServices::openUrl(url);
}

bool openFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    return openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

QUrl mailtoUrl(const QString& address)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address, QUrl::DecodedMode);
    return url;
}

bool openMail(const QString& address)
{
    if (address.isEmpty())
        return false;
    return openUrl(mailtoUrl(address));
}

void setShellRecording(bool on)
{
    g_recording = on;
}

QList<QUrl> recordedUrls()
{
    return g_recorded;
}

void clearRecordedUrls()
{
    g_recorded.clear();
}

} // namespace platform
