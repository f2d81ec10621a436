#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace report {

// How a prepared object looks; shared by every object that looks the same.
struct Style {
    QFont font;
    QColor textColor = Qt::black;
    std::optional<QColor> fill;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QMarginsF padding;
    double lineWidth = 1;

    bool operator==(const Style& o) const
    {
        return font == o.font && textColor == o.textColor && fill == o.fill &&
               alignment == o.alignment && padding == o.padding && lineWidth == o.lineWidth;
    }
};

// A run of glyphs of one colour on one line of laid-out rich text.
struct RichRun {
    QGlyphRun glyphs; // positions relative to origin
    QPointF origin;   // content coordinates
    QColor color;     // invalid: the object's text colour
    double top = 0;   // the line's extent in content coordinates
    double bottom = 0;
};

// The rich content of one object, kept once however many page parts show it. Plain
// paragraphs are kept as laid-out glyph runs, drawn without laying them out again; content
// with lists, tables or pictures keeps only its bytes and is laid out again when drawn.
struct RichBlock {
    QByteArray content;
    QString plainText;        // for searching
    double contentHeight = 0; // laid out at the object's inner width
    bool useRuns = false;
    std::vector<RichRun> runs;
};

struct PreparedObject {
    enum Kind : quint8 { Text, Line, Rich };
    Kind kind = Text;
    quint16 style = 0;
    qint32 name = -1; // index into PreparedReport::objectNames()
    qint32 row = -1;  // data row the object was printed for, -1 in a page header
    QRectF rect;      // page coordinates in 1/96 inch, the paper's corner at 0,0
    QString text;     // Text: lines already broken, separated by '\n'
    std::shared_ptr<const RichBlock> rich;
    double richOffset = 0; // Rich: where this part starts inside the content
};

struct PreparedPage {
    std::vector<PreparedObject> objects;
};

// The result of a run: pages of positioned objects, independent of any device.
class PreparedReport {
public:
    QString title;
    QSizeF pageSize; // units
    std::vector<Style> styles;
    QStringList objectNames;
    std::vector<PreparedPage> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    const Style& style(const PreparedObject& o) const { return styles[o.style]; }
    QString objectName(const PreparedObject& o) const
    {
        return o.name >= 0 ? objectNames.at(o.name) : QString();
    }
    // The text a reader sees: the memo's lines joined by spaces, or the rich text's plain text.
    QString plainText(const PreparedObject& o) const;

    // Objects of one page (or of every page when page < 0) printed for the named object.
    std::vector<const PreparedObject*> objects(const QString& name, int page = -1) const;

    quint16 addStyle(const Style& s);
    qint32 addName(const QString& name);
};

} // namespace report
