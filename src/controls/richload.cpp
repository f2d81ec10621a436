#include "controls/richload.h"

#include "richtext/rtfreader.h"

#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

void loadRtfAtStart(QTextEdit* edit, const QByteArray& data)
{
    QTextDocument* doc = edit->document();
    {
        // No caret while the text goes in: the document moves none along, and the edit
        // repaints no old selection when the new caret comes.
        const QSignalBlocker quiet(edit);
        edit->setTextCursor(QTextCursor());
        richtext::readRtf(data, doc);
    }
    // A new caret: typing starts from the document's own format, not from the one left at
    // the old caret.
    edit->setTextCursor(QTextCursor(doc));
}
