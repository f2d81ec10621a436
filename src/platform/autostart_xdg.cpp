#include "platform/autostart_xdg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace platform {

namespace {

const QString kGroup = QStringLiteral("[Desktop Entry]");

QString configHome()
{
    const QString env = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(env))
        return env;
    return QDir::homePath() + QStringLiteral("/.config");
}

// Escapes of a string value in a desktop file.
QString escapeValue(const QString& text)
{
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString unescapeValue(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar n = text.at(++i);
        switch (n.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            out += c;
            out += n;
        }
    }
    return out;
}

bool isReserved(QChar c)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

QString quoteArgument(const QString& arg)
{
    QString text = arg;
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    const bool quote = text.isEmpty() || std::any_of(text.begin(), text.end(), isReserved);
    if (!quote)
        return text;
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

struct Entry {
    QString exec;
    bool active = true;
};

std::optional<Entry> readEntry(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Entry entry;
    bool inGroup = false;
    bool haveExec = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == kGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Exec")) {
            entry.exec = value;
            haveExec = true;
        } else if (key == QLatin1String("Hidden") && value == QLatin1String("true")) {
            entry.active = false;
        } else if (key == QLatin1String("X-GNOME-Autostart-enabled") &&
                   value == QLatin1String("false")) {
            entry.active = false;
        }
    }
    if (!haveExec)
        return std::nullopt;
    return entry;
}

} // namespace

QString XdgAutostart::entryPath(const QString& name)
{
    return configHome() + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop");
}

QString XdgAutostart::encodeExec(const AutostartCommand& command)
{
    QStringList parts;
    parts.append(quoteArgument(command.program));
    for (const QString& arg : command.arguments)
        parts.append(quoteArgument(arg));
    return escapeValue(parts.join(QLatin1Char(' ')));
}

std::optional<QStringList> XdgAutostart::decodeExec(const QString& value)
{
    const QString text = unescapeValue(value);
    QStringList args;
    QString current;
    bool inArg = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            inArg = true;
            for (++i;; ++i) {
                if (i >= text.size())
                    return std::nullopt; // unterminated quote
                const QChar q = text.at(i);
                if (q == QLatin1Char('"'))
                    break;
                if (q == QLatin1Char('\\') && i + 1 < text.size())
                    current += text.at(++i);
                else
                    current += q;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArg)
                args.append(current);
            current.clear();
            inArg = false;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg)
        args.append(current);
    for (QString& arg : args)
        arg.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

bool XdgAutostart::isEnabled(const QString& name, const AutostartCommand& command) const
{
    const std::optional<Entry> entry = readEntry(entryPath(name));
    if (!entry || !entry->active)
        return false;
    const std::optional<QStringList> args = decodeExec(entry->exec);
    const QStringList wanted = QStringList{command.program} + command.arguments;
    if (!args || args->size() != wanted.size())
        return false;
    for (qsizetype i = 0; i < wanted.size(); ++i)
        if (args->at(i).compare(wanted.at(i), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

bool XdgAutostart::enable(const QString& name, const AutostartCommand& command)
{
    m_error.clear();
    const QString path = entryPath(name);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("cannot create folder %1").arg(folder);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    const QString text = kGroup + QStringLiteral("\nType=Application\nName=") + escapeValue(name) +
                         QStringLiteral("\nExec=") + encodeExec(command) +
                         QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    file.write(text.toUtf8());
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

bool XdgAutostart::disable(const QString& name)
{
    m_error.clear();
    const QString path = entryPath(name);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    QFile file(path);
    if (!file.remove()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

} // namespace platform
