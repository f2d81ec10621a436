#pragma once

#include <QTextFormat>

class QBrush;
class QPainter;
class QRectF;
class QTextBlock;
class QTextBlockFormat;
class QTextDocument;

namespace richtext {

// The tab stop distance of a new document, in pixels (RTF's \deftab says another).
constexpr qreal kDefaultTabStop = 80;

// Block properties of paragraphs read from RTF, kept for writing them back.
enum BlockProperty {
    // Where a list paragraph's label starts, in pixels from its text (the RTF first-line
    // indent, negative): word processors draw the label there and the text at the indent.
    LabelIndent = QTextFormat::UserProperty + 0x4C,
    // The paragraph's own space before; its top margin also holds the space after the one
    // above, since the layout keeps only the larger of the two.
    SpaceBefore = QTextFormat::UserProperty + 0x53,
};

// Makes a list paragraph show its label at indent pixels from its text, drawn by
// drawListLabels instead of the layout's own marker (which sits against the text).
void setListLabel(QTextBlockFormat& format, qreal indent);
bool hasListLabel(const QTextBlockFormat& format);

// The label of a list paragraph as drawn: the bullet character or the item's number.
QString listLabel(const QTextBlock& block);

// Draws the labels of the list paragraphs set by setListLabel within clip (document
// coordinates), after the document's layout has drawn the text; text is the colour of text
// without one of its own.
void drawListLabels(QPainter* painter, const QTextDocument* doc, const QRectF& clip,
                    const QBrush& text);

// The first paragraph that reaches below y, or the first one not laid out yet; asks only the
// paragraphs' own layouts, so nothing more is laid out.
QTextBlock firstBlockBelow(const QTextDocument* doc, qreal y);

} // namespace richtext
