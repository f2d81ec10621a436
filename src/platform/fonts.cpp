#include "platform/fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>

namespace platform {

QString bundledFontFolder()
{
    return QStringLiteral("/usr/share/wine/fonts");
}

QStringList registerBundledFonts(const QString& folder)
{
    static const char* const files[] = {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"};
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
    return families;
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
