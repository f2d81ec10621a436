#pragma once

#include "report/expression.h"

#include <QColor>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace report {

// Lengths in report units of 1/96 inch unless the name says millimetres.
constexpr double unitsPerMm = 96.0 / 25.4;

// Text with [expressions] in it, split once into literal and compiled parts.
struct TextTemplate {
    struct Part {
        QString literal;       // used when expression is null
        Expression expression; // the contents of one [...]
    };
    QString source;
    std::vector<Part> parts;

    static TextTemplate parse(const QString& text); // throws Error
    bool isEmpty() const { return parts.empty(); }
    bool uses(const QString& variable) const;
};

struct FontTemplate {
    QString family = QStringLiteral("Arial");
    int pixelSize = 13; // height in pixels at 96 dpi
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;
};

struct Highlight {
    Expression condition;
    std::optional<QColor> fill;
    std::optional<QColor> fontColor;
};

enum class ObjectKind { Memo, Line, RichText };

struct ObjectTemplate {
    ObjectKind kind = ObjectKind::Memo;
    QString name;
    QRectF rect; // relative to its band; a line has height 0 and is its top edge

    // Memo and rich text
    TextTemplate text; // memo text, or the expression giving the rich content
    FontTemplate font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    std::optional<QColor> fill;
    QMarginsF padding{2, 1, 2, 1};
    bool hideZeros = false;        // 0 and the zero date print as nothing
    bool suppressRepeated = false; // print only where it differs from the row above
    bool autoHeight = false;       // height follows the content
    bool shift = true;             // moves down when an object above it grows
    Highlight highlight;

    // Line
    double lineWidth = 1;
    QColor lineColor = Qt::black;
};

enum class BandKind { PageHeader, MasterData };

struct BandTemplate {
    BandKind kind = BandKind::MasterData;
    QString name;
    double designTop = 0; // where the band sits in the designer; printing stacks bands
    double height = 0;
    QString dataSource;   // master data only
    bool stretch = false; // grows with the objects that grow
    bool allowSplit = false;
    std::vector<ObjectTemplate> objects;
};

struct PageTemplate {
    QSizeF sizeMm{210, 297};
    QMarginsF marginsMm{10, 10, 10, 10};

    QSizeF sizeUnits() const { return sizeMm * unitsPerMm; }
    QRectF printableUnits() const;
};

struct Template {
    QString name;
    QString title; // what the user reads as the document's name; empty: the name
    bool doublePass = false;
    PageTemplate page;
    std::vector<BandTemplate> bands;

    const BandTemplate* band(BandKind kind) const;
    const BandTemplate* band(const QString& name) const;
    const ObjectTemplate* object(const QString& name) const;
};

// A colour as the templates write it: a number is a Windows colour value (0x00BBGGRR,
// 255 is red), a text is "#RRGGBB" or a colour name; "none" or a negative number is none.
std::optional<QColor> colorFromTemplate(const QVariant& value);
QColor colorFromBgr(quint32 bgr);

// Reads a template from JSON text or from a file or resource (":/..."). Throws Error.
Template parseTemplate(const QByteArray& json);
Template loadTemplate(const QString& path);

} // namespace report
