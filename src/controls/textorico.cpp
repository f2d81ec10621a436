#include "controls/textorico.h"

#include "controls/documentosgrandes.h"
#include "richtext/paragraphs.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

// Only the program's own copies: another program's RTF comes in through Qt's HTML.
const QString kOwnRtf = QStringLiteral("application/x-memorelia-rtf");

} // namespace

void CargarRtfAlPrincipio(QTextEdit* edit, const QByteArray& data)
{
    QTextDocument* doc = edit->document();
    const bool wasBig = EsDocumentoGrande(doc);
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
        DevolverMemoriaPronto();
}

void CampoTextoRico::paintEvent(QPaintEvent* event)
{
    QTextEdit::paintEvent(event);
    // The edit draws its document moved by the scroll bars.
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    QPainter painter(viewport());
    painter.translate(-offset);
    const QRectF clip = QRectF(event->rect()).translated(offset);
    painter.setClipRect(clip);
    richtext::drawListLabels(&painter, document(), clip, palette().text());
}

QMimeData* CampoTextoRico::createMimeDataFromSelection() const
{
    QMimeData* data = QTextEdit::createMimeDataFromSelection();
    const QTextCursor cursor = textCursor();
    if (!data || !cursor.hasSelection())
        return data;
    QTextDocument selection;
    selection.setDefaultFont(document()->defaultFont());
    selection.setDefaultTextOption(document()->defaultTextOption());
    QTextCursor(&selection).insertFragment(cursor.selection());
    // The fragment's first paragraph comes without its format (the space after it counts for
    // the next one); its list stays behind in this document.
    QTextBlockFormat first = document()->findBlock(cursor.selectionStart()).blockFormat();
    first.clearProperty(QTextFormat::ObjectIndex);
    QTextCursor(&selection).setBlockFormat(first);
    data->setData(kOwnRtf, richtext::writeRtf(&selection));
    return data;
}

void CampoTextoRico::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasFormat(kOwnRtf) || isReadOnly()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    QTextDocument pasted;
    pasted.setDefaultFont(document()->defaultFont());
    richtext::readRtf(source->data(kOwnRtf), &pasted);
    QTextCursor cursor = textCursor();
    cursor.insertFragment(QTextDocumentFragment(&pasted));
    setTextCursor(cursor);
    ensureCursorVisible();
}
