#include "platform/fonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRegularExpression>

namespace platform {

namespace {
const QString MsSansSerifFamily = QStringLiteral("MS Sans Serif");
} // namespace

QString bundledFontFolder()
{
    return QStringLiteral("/usr/share/wine/fonts");
}

QStringList registerBundledFonts(const QString& folder)
{
    static const char* const files[] = {"tahoma.ttf", "tahomabd.ttf"};
    QStringList families;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return families;
    const QDir dir(folder);
    for (const char* file : files) {
        const QString path = dir.filePath(QString::fromLatin1(file));
        if (!QFile::exists(path))
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0)
            continue;
        for (const QString& family : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(family))
                families.append(family);
    }
    if (drawMsSansSerifScalable() && !families.isEmpty())
        families.append(MsSansSerifFamily);
    return families;
}

bool drawMsSansSerifScalable()
{
    // The MS Sans Serif look-alike holds bitmaps of the screen sizes of old only: scaled
    // (HiDPI, 192 dpi) Qt draws them as small letters far apart. It is not registered, and
    // the face is drawn with a scalable one at every scale, so texts keep one look and width
    // everywhere.
    if (!QFontDatabase::hasFamily(MsSansSerifFamily)) {
        QFont::removeSubstitutions(MsSansSerifFamily);
        QFont::insertSubstitutions(MsSansSerifFamily, msSansSerifStandIns());
    }
    return QFontDatabase::isScalable(QFontInfo(QFont(MsSansSerifFamily)).family());
}

QStringList msSansSerifStandIns()
{
    return {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")};
}

QString familyName(const QString& listed)
{
    static const QRegularExpression foundry(QStringLiteral("\\s+\\[[^\\]]*\\]$"));
    return QString(listed).remove(foundry);
}

QStringList fontFamilies()
{
    QStringList families;
    for (const QString& family : QFontDatabase::families())
        families.append(familyName(family));
    families.removeDuplicates();
    return families;
}

} // namespace platform
