#include "data/cp1252validator.h"

#include "engine/cp1252.h"

namespace data {

Cp1252Validator::Cp1252Validator(QObject* parent, bool capitals)
    : QValidator(parent), m_capitals(capitals)
{
}

QString Cp1252Validator::clean(const QString& input, QString* dropped, int* pos) const
{
    QString out;
    out.reserve(input.size());
    const int cursor = pos ? *pos : 0;
    int newCursor = cursor;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        const bool pair =
            c.isHighSurrogate() && i + 1 < input.size() && input.at(i + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, input.at(i + 1)) : c.unicode();
        const qsizetype width = pair ? 2 : 1;
        const auto before = [&] { return i + width <= cursor; };
        if (code == u'\t' || code == u'\n' || code == u'\r') {
            // CR LF is one line break.
            if (code == u'\r' && i + 1 < input.size() && input.at(i + 1) == u'\n') {
                if (i + 2 <= cursor)
                    --newCursor;
                ++i;
            }
            out.append(QLatin1Char(' '));
            continue;
        }
        if (pair || !cp1252::canEncode(c)) {
            const QString character = input.mid(i, width);
            if (dropped && !dropped->contains(character)) {
                if (!dropped->isEmpty())
                    dropped->append(QLatin1Char(' '));
                dropped->append(character);
            }
            if (before())
                newCursor -= int(width);
            i += width - 1;
            continue;
        }
        out.append(m_capitals ? cp1252::storableCapital(c) : c);
    }
    if (pos)
        *pos = newCursor;
    return out;
}

QValidator::State Cp1252Validator::validate(QString& input, int& pos) const
{
    QString dropped;
    const QString cleaned = clean(input, &dropped, &pos);
    if (cleaned != input)
        input = cleaned;
    if (!dropped.isEmpty())
        emit const_cast<Cp1252Validator*>(this)->refused(dropped);
    return Acceptable;
}

} // namespace data
