#pragma once

#include <QString>
#include <QStringView>

// Text compared the way a Spanish reader compares it.
namespace data {

// Lower case without accents or other marks (ñ counts as n): what a search compares.
QString foldForSearch(QStringView text);
// The same appended to out, blanks left out when asked.
void appendFolded(QString& out, QStringView text, bool withoutBlanks = false);

// The letter a character files under in Spanish alphabetical order: the capital without its
// accent, Ñ apart from N. Other characters come back unchanged.
QChar spanishLetter(QChar c);

// An ORDER BY key for a text column of the given size in Spanish alphabetical order (case
// and accents second, Ñ after N, blanks and digits before letters): the stored bytes read as
// Latin-1 under the engine's Spanish collation, so nothing stored changes.
QString spanishOrder(const QString& column, int size);

} // namespace data
