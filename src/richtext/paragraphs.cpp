#include "richtext/paragraphs.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <limits>

namespace richtext {

namespace {

// Where the block's last line ends, in the document; -1 when it is not laid out.
qreal layoutBottom(const QTextBlock& block)
{
    const QTextLayout* layout = block.layout();
    if (layout->lineCount() == 0)
        return -1;
    const QTextLine last = layout->lineAt(layout->lineCount() - 1);
    return layout->position().y() + last.y() + last.height();
}

} // namespace

void setListLabel(QTextBlockFormat& format, qreal indent)
{
    // The layout draws no marker of its own for a paragraph of no list style.
    format.setProperty(QTextFormat::ListStyle, int(QTextListFormat::ListStyleUndefined));
    format.setProperty(LabelIndent, indent);
}

bool hasListLabel(const QTextBlockFormat& format)
{
    return format.hasProperty(LabelIndent) && format.hasProperty(QTextFormat::ListStyle) &&
           format.intProperty(QTextFormat::ListStyle) == QTextListFormat::ListStyleUndefined;
}

QString listLabel(const QTextBlock& block)
{
    const QTextList* list = block.textList();
    if (!list)
        return {};
    switch (list->format().style()) {
    case QTextListFormat::ListDisc:
        return QStringLiteral("\u2022");
    case QTextListFormat::ListCircle:
        return QStringLiteral("\u25E6");
    case QTextListFormat::ListSquare:
        return QStringLiteral("\u25AA");
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        return list->itemText(block);
    default:
        return {};
    }
}

QTextBlock firstBlockBelow(const QTextDocument* doc, qreal y)
{
    int low = 0;
    int high = doc->blockCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const qreal bottom = layoutBottom(doc->findBlockByNumber(middle));
        if (bottom >= 0 && bottom <= y)
            low = middle + 1;
        else
            high = middle;
    }
    return doc->findBlockByNumber(low);
}

void drawListLabels(QPainter* painter, const QTextDocument* doc, const QRectF& clip,
                    const QBrush& textBrush)
{
    QPaintDevice* device = doc->documentLayout()->paintDevice();
    // The layout scales its indents to the device it lays out for.
    const qreal scale = device ? device->logicalDpiX() / 96.0 : 1.0;
    const qreal top = clip.isValid() ? clip.top() : 0;
    const qreal bottom = clip.isValid() ? clip.bottom() : std::numeric_limits<qreal>::max();
    for (QTextBlock b = firstBlockBelow(doc, top); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (layout->lineCount() == 0) {
            if (b.isVisible())
                break; // not laid out yet
            continue;
        }
        if (layout->position().y() > bottom)
            break;
        const QTextBlockFormat format = b.blockFormat();
        if (!hasListLabel(format))
            continue;
        const QString label = listLabel(b);
        if (label.isEmpty())
            continue;
        // In the font and colour of the paragraph's first character, on its first line, laid
        // out for the device the document is laid out for (the painter may draw on another).
        const QTextCharFormat chars = QTextCursor(b).charFormat();
        QTextLayout text(label, chars.font(), device);
        text.beginLayout();
        const QTextLine drawn = text.createLine();
        text.endLayout();
        const QBrush own = chars.foreground();
        const QTextLine line = layout->lineAt(0);
        const QPointF origin = layout->position() + line.position();
        const qreal indent = format.doubleProperty(LabelIndent) * scale;
        const qreal x = b.textDirection() == Qt::RightToLeft
                            ? origin.x() + line.width() - indent - drawn.naturalTextWidth()
                            : origin.x() + indent;
        painter->save();
        painter->setPen(QPen(own.style() == Qt::NoBrush ? textBrush : own, 0));
        text.draw(painter, QPointF(x, origin.y() + line.ascent() - drawn.ascent()));
        painter->restore();
    }
}

} // namespace richtext
