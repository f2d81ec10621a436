#include "data/textfold.h"

#include <array>

namespace data {

namespace {

// Below this every character is folded through a table; past it (no code page of ours goes
// there) only the case changes.
constexpr char16_t kTableEnd = 0x2200;

QChar baseLetter(QChar c)
{
    while (c.decompositionTag() == QChar::Canonical) {
        const QString d = c.decomposition();
        if (d.isEmpty() || d.at(0) == c)
            break;
        c = d.at(0);
    }
    return c;
}

// 0 drops the character (a combining mark).
const std::array<char16_t, kTableEnd>& foldTable()
{
    static const auto table = [] {
        std::array<char16_t, kTableEnd> t{};
        for (char16_t u = 0; u < kTableEnd; ++u) {
            const QChar c(u);
            t[u] = c.category() == QChar::Mark_NonSpacing ? 0 : baseLetter(c).toLower().unicode();
        }
        return t;
    }();
    return table;
}

} // namespace

void appendFolded(QString& out, QStringView text, bool withoutBlanks)
{
    const auto& table = foldTable();
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data()) + start;
    char16_t* d = begin;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const char16_t f = u < kTableEnd ? table[u] : QChar(u).toLower().unicode();
        if (f && !(withoutBlanks && f == u' '))
            *d++ = f;
    }
    out.truncate(start + (d - begin));
}

QString foldForSearch(QStringView text)
{
    QString out;
    appendFolded(out, text, false);
    return out;
}

QChar spanishLetter(QChar c)
{
    if (c == u'ñ' || c == u'Ñ')
        return QChar(u'Ñ');
    return baseLetter(c).toUpper();
}

QString spanishOrder(const QString& column, int size)
{
    return QStringLiteral("cast(%1 as varchar(%2) character set iso8859_1) collate es_es")
        .arg(column)
        .arg(size);
}

} // namespace data
