#include "controls/richload.h"

#include "controls/talllayout.h"
#include "richtext/paragraphs.h"
#include "richtext/rtfreader.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

void loadRtfAtStart(QTextEdit* edit, const QByteArray& data)
{
    QTextDocument* doc = edit->document();
    const bool wasBig = isBigDocument(doc);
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
    if (wasBig)
        giveBackFreedMemorySoon();
}

void paintListLabels(QTextEdit* edit, QPaintEvent* event)
{
    // The edit draws its document moved by the scroll bars.
    const QPointF offset(edit->horizontalScrollBar()->value(), edit->verticalScrollBar()->value());
    QPainter painter(edit->viewport());
    painter.translate(-offset);
    const QRectF clip = QRectF(event->rect()).translated(offset);
    painter.setClipRect(clip);
    richtext::drawListLabels(&painter, edit->document(), clip, edit->palette().text());
}
