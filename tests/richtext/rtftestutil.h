#pragma once

#include <QFile>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

// Small helpers the richtext tests share.
namespace rtftest {

// Block texts joined by '\n'; line breaks inside a block stay U+2028.
inline QString blocksText(const QTextDocument& doc)
{
    QStringList parts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        parts << b.text();
    return parts.join(u'\n');
}

// Format of the first character of the first occurrence of needle.
inline QTextCharFormat formatOf(const QTextDocument& doc, const QString& needle)
{
    const QTextCursor found = doc.find(needle, 0, QTextDocument::FindCaseSensitively);
    if (found.isNull())
        return QTextCharFormat();
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

inline QTextBlock blockOf(const QTextDocument& doc, const QString& needle)
{
    const QTextCursor found = doc.find(needle, 0, QTextDocument::FindCaseSensitively);
    return found.isNull() ? QTextBlock() : found.block();
}

inline QString familyOf(const QTextCharFormat& f)
{
    return f.fontFamilies().toStringList().value(0);
}

inline int listStyleOf(const QTextBlock& b)
{
    return b.isValid() && b.textList() ? int(b.textList()->format().style()) : 0;
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace rtftest
