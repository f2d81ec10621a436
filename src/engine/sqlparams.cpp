#include "engine/sqlparams.h"

namespace data {

namespace {
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}
} // namespace

ParsedSql parseNamedParameters(const QString& text)
{
    ParsedSql out;
    out.sql.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            // Literal or quoted identifier; a doubled quote stays inside it.
            qsizetype j = i + 1;
            while (j < n) {
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const qsizetype end = std::min(j + 1, n);
            out.sql += QStringView(text).mid(i, end - i);
            i = end;
        } else if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            qsizetype j = text.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out.sql += QStringView(text).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            qsizetype j = text.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.sql += QStringView(text).mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && isNameChar(text[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(text[j]))
                ++j;
            out.names.append(text.mid(i + 1, j - i - 1).toUpper());
            out.sql += u'?';
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

namespace detail {
std::vector<QVariant> paramValues(const QStringList& names, const QHash<QString, QVariant>& map)
{
    std::vector<QVariant> values;
    values.reserve(size_t(names.size()));
    for (const QString& n : names)
        values.push_back(map.value(n));
    return values;
}
} // namespace detail

} // namespace data

namespace data {

QString quoteIdentifier(const QString& name)
{
    bool plain = !name.isEmpty() && name[0].isLetter() && name[0].unicode() < 128;
    for (QChar c : name)
        plain = plain && c.unicode() < 128 && (c.isLetterOrNumber() || c == u'_' || c == u'$');
    if (plain)
        return name.toUpper();
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString quoteLiteral(const QString& text)
{
    QString q = text;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

} // namespace data
