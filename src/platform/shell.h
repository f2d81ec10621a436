#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace platform {

// Opens with the user's default handler, as the desktop's "open" does. False when no handler
// took it.
bool openFile(const QString& path);
bool openUrl(const QUrl& url);
// A new mail to the address. The address becomes the path of a mailto URL, so text such as
// "?cc=" or "&body=" inside it stays part of the address and adds no header.
bool openMail(const QString& address);
QUrl mailtoUrl(const QString& address);

// Test seam: while recording, nothing is launched; the URLs are kept and the calls succeed.
void setShellRecording(bool on);
QList<QUrl> recordedUrls();
void clearRecordedUrls();

} // namespace platform
