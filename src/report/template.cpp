// Report templates are JSON files:
//
// {
//   "name": "Listing",
//   "title": "Agenda",                  // the document's title: PDF, print job, file name
//   "doublePass": true,                 // run twice so [TotalPages] is known on page 1
//   "page": { "paper": "A4", "orientation": "portrait",   // or "width"/"height" in mm
//             "margins": [left, top, right, bottom] },     // mm
//   "bands": [ {
//     "type": "pageHeader" | "masterData",
//     "name": "...", "top": 16, "height": 38,    // units of 1/96 inch; "top" is the design
//                                                // position only, printing stacks bands
//     "dataSource": "Source",                    // masterData: one band per row
//     "stretch": true,                           // grows with objects that grow
//     "allowSplit": true,                        // may break across pages
//     "objects": [ {
//       "type": "memo" | "line" | "rich",
//       "name": "...", "left": 8, "top": 4, "width": 400, "height": 16,
//       "text": "Tel. [Source.\"FIELD\"]",       // memo: text with [expressions]
//       "content": "[Source.\"FIELD\"]",         // rich: expression giving RTF bytes
//       "font": { "family": "Arial", "pixelSize": 13, "bold": true, "italic": false,
//                 "underline": false, "strikeOut": false, "color": 0 },
//       "align": "left" | "center" | "right" | "justify",
//       "valign": "top" | "center" | "bottom",
//       "wordWrap": true, "fill": 15790320, "padding": [x, y] or [l, t, r, b],
//       "hideZeros": true,          // 0 and the zero date (30/12/1899) print as nothing
//       "suppressRepeated": true,   // printed only where it differs from the row above
//       "autoHeight": true,         // height follows the content
//       "shift": true,              // moves down when an object above it grows
//       "highlight": { "condition": "<Line#> mod 2", "fill": 15790320, "fontColor": 255 },
//       "lineWidth": 1, "color": 0  // line: a horizontal line along the top edge
//     } ]
//   } ]
// }
//
// Colours are Windows colour numbers (0x00BBGGRR: 255 is red) or "#RRGGBB" texts.
// Expressions: [Date], [Page], [TotalPages], [Line#], [Source."FIELD"], numbers, 'texts',
// + - * / div mod, = <> < > <= >=, and, or, not, parentheses. Unknown keys are refused, so
// a misspelt property fails loudly instead of printing the wrong thing.
#include "report/template.h"

#include "report/error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace report {

TextTemplate TextTemplate::parse(const QString& text)
{
    TextTemplate t;
    t.source = text;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'[') {
            literal += c;
            ++i;
            continue;
        }
        // Find the closing bracket, skipping quoted texts inside the expression.
        qsizetype j = i + 1;
        QChar quote;
        for (; j < text.size(); ++j) {
            const QChar d = text[j];
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
            } else if (d == u'"' || d == u'\'') {
                quote = d;
            } else if (d == u']') {
                break;
            }
        }
        if (j >= text.size())
            throw Error(QStringLiteral("text \"%1\": '[' without ']'").arg(text));
        if (!literal.isEmpty()) {
            t.parts.push_back({literal, {}});
            literal.clear();
        }
        t.parts.push_back({QString(), Expression::compile(text.mid(i + 1, j - i - 1))});
        i = j + 1;
    }
    if (!literal.isEmpty())
        t.parts.push_back({literal, {}});
    return t;
}

bool TextTemplate::uses(const QString& variable) const
{
    for (const Part& p : parts) {
        if (!p.expression.isNull() && p.expression.uses(variable))
            return true;
    }
    return false;
}

QRectF PageTemplate::printableUnits() const
{
    const QSizeF s = sizeUnits();
    const QMarginsF m = marginsMm * unitsPerMm;
    return QRectF(m.left(), m.top(), s.width() - m.left() - m.right(),
                  s.height() - m.top() - m.bottom());
}

const BandTemplate* Template::band(BandKind kind) const
{
    for (const BandTemplate& b : bands) {
        if (b.kind == kind)
            return &b;
    }
    return nullptr;
}

const BandTemplate* Template::band(const QString& name) const
{
    for (const BandTemplate& b : bands) {
        if (b.name == name)
            return &b;
    }
    return nullptr;
}

const ObjectTemplate* Template::object(const QString& name) const
{
    for (const BandTemplate& b : bands) {
        for (const ObjectTemplate& o : b.objects) {
            if (o.name == name)
                return &o;
        }
    }
    return nullptr;
}

QColor colorFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

std::optional<QColor> colorFromTemplate(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString();
        if (s.compare(u"none", Qt::CaseInsensitive) == 0)
            return std::nullopt;
        QColor c = QColor::fromString(s);
        if (!c.isValid())
            throw Error(QStringLiteral("bad colour \"%1\"").arg(s));
        return c;
    }
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("bad colour"));
    // Windows' "none" is 0x1FFFFFFF; anything above 24 bits is not a plain colour.
    if (n < 0 || n > 0xffffff)
        return std::nullopt;
    return colorFromBgr(quint32(n));
}

namespace {

class Reader {
public:
    explicit Reader(QString where) : m_where(std::move(where)) {}

    [[noreturn]] void fail(const QString& why) const
    {
        throw Error(QStringLiteral("template %1: %2").arg(m_where, why));
    }

    void checkKeys(const QJsonObject& o, std::initializer_list<const char*> allowed,
                   const QString& what) const
    {
        QSet<QString> ok;
        for (const char* k : allowed)
            ok.insert(QLatin1String(k));
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!ok.contains(it.key()))
                fail(QStringLiteral("%1: unknown key \"%2\"").arg(what, it.key()));
        }
    }

    double number(const QJsonObject& o, const char* key, double def, const QString& what) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return def;
        if (!v.isDouble())
            fail(QStringLiteral("%1: \"%2\" must be a number").arg(what, QLatin1String(key)));
        return v.toDouble();
    }

    bool boolean(const QJsonObject& o, const char* key, bool def, const QString& what) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return def;
        if (!v.isBool())
            fail(QStringLiteral("%1: \"%2\" must be true or false").arg(what, QLatin1String(key)));
        return v.toBool();
    }

    QString text(const QJsonObject& o, const char* key, const QString& def,
                 const QString& what) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return def;
        if (!v.isString())
            fail(QStringLiteral("%1: \"%2\" must be a text").arg(what, QLatin1String(key)));
        return v.toString();
    }

    std::optional<QColor> color(const QJsonValue& v, const QString& what) const
    {
        try {
            return colorFromTemplate(v.toVariant());
        } catch (const Error& e) {
            fail(QStringLiteral("%1: %2").arg(what, e.message()));
        }
    }

    template <class F> auto guarded(const QString& what, F f) const
    {
        try {
            return f();
        } catch (const Error& e) {
            fail(QStringLiteral("%1: %2").arg(what, e.message()));
        }
    }

    QMarginsF margins(const QJsonValue& v, const QString& what) const
    {
        const QJsonArray a = v.toArray();
        if (!v.isArray() || (a.size() != 2 && a.size() != 4))
            fail(QStringLiteral("%1: expected [x, y] or [left, top, right, bottom]").arg(what));
        if (a.size() == 2)
            return QMarginsF(a[0].toDouble(), a[1].toDouble(), a[0].toDouble(), a[1].toDouble());
        return QMarginsF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
    }

    FontTemplate font(const QJsonObject& o, const QString& what) const
    {
        checkKeys(o, {"family", "pixelSize", "bold", "italic", "underline", "strikeOut", "color"},
                  what);
        FontTemplate f;
        f.family = text(o, "family", f.family, what);
        f.pixelSize = int(number(o, "pixelSize", f.pixelSize, what));
        if (f.pixelSize <= 0)
            fail(QStringLiteral("%1: pixelSize must be positive").arg(what));
        f.bold = boolean(o, "bold", false, what);
        f.italic = boolean(o, "italic", false, what);
        f.underline = boolean(o, "underline", false, what);
        f.strikeOut = boolean(o, "strikeOut", false, what);
        if (o.contains(u"color"))
            f.color = color(o.value(u"color"), what).value_or(Qt::black);
        return f;
    }

    ObjectTemplate object(const QJsonObject& o, const QString& bandName) const
    {
        ObjectTemplate t;
        t.name = text(o, "name", QString(), bandName);
        const QString what = QStringLiteral("object \"%1\"").arg(t.name);
        const QString type = text(o, "type", QString(), what);
        if (type == u"memo") {
            t.kind = ObjectKind::Memo;
        } else if (type == u"line") {
            t.kind = ObjectKind::Line;
        } else if (type == u"rich") {
            t.kind = ObjectKind::RichText;
            t.autoHeight = true;
        } else {
            fail(QStringLiteral("%1: unknown type \"%2\"").arg(what, type));
        }
        if (t.kind == ObjectKind::Line)
            checkKeys(o, {"type", "name", "left", "top", "width", "height", "lineWidth", "color"},
                      what);
        else
            checkKeys(o,
                      {"type", "name", "left", "top", "width", "height", "text", "content", "font",
                       "align", "valign", "wordWrap", "fill", "padding", "hideZeros",
                       "suppressRepeated", "autoHeight", "shift", "highlight"},
                      what);
        t.rect = QRectF(number(o, "left", 0, what), number(o, "top", 0, what),
                        number(o, "width", 0, what), number(o, "height", 0, what));
        if (t.rect.width() < 0 || t.rect.height() < 0)
            fail(QStringLiteral("%1: negative size").arg(what));
        if (t.kind == ObjectKind::Line) {
            t.lineWidth = number(o, "lineWidth", 1, what);
            if (o.contains(u"color"))
                t.lineColor = color(o.value(u"color"), what).value_or(Qt::black);
            return t;
        }
        const QString body =
            text(o, t.kind == ObjectKind::Memo ? "text" : "content", QString(), what);
        if (t.kind == ObjectKind::Memo && o.contains(u"content"))
            fail(QStringLiteral("%1: a memo has \"text\", not \"content\"").arg(what));
        if (t.kind == ObjectKind::RichText && o.contains(u"text"))
            fail(QStringLiteral("%1: a rich object has \"content\", not \"text\"").arg(what));
        t.text = guarded(what, [&] { return TextTemplate::parse(body); });
        if (o.contains(u"font"))
            t.font = font(o.value(u"font").toObject(), what + QStringLiteral(" font"));
        const QString align = text(o, "align", QStringLiteral("left"), what);
        const QString valign = text(o, "valign", QStringLiteral("top"), what);
        Qt::Alignment h;
        if (align == u"left")
            h = Qt::AlignLeft;
        else if (align == u"center")
            h = Qt::AlignHCenter;
        else if (align == u"right")
            h = Qt::AlignRight;
        else if (align == u"justify")
            h = Qt::AlignJustify;
        else
            fail(QStringLiteral("%1: unknown align \"%2\"").arg(what, align));
        Qt::Alignment v;
        if (valign == u"top")
            v = Qt::AlignTop;
        else if (valign == u"center")
            v = Qt::AlignVCenter;
        else if (valign == u"bottom")
            v = Qt::AlignBottom;
        else
            fail(QStringLiteral("%1: unknown valign \"%2\"").arg(what, valign));
        t.alignment = h | v;
        t.wordWrap = boolean(o, "wordWrap", true, what);
        if (o.contains(u"fill"))
            t.fill = color(o.value(u"fill"), what);
        if (o.contains(u"padding"))
            t.padding = margins(o.value(u"padding"), what);
        t.hideZeros = boolean(o, "hideZeros", false, what);
        t.suppressRepeated = boolean(o, "suppressRepeated", false, what);
        t.autoHeight = boolean(o, "autoHeight", t.autoHeight, what);
        t.shift = boolean(o, "shift", true, what);
        if (o.contains(u"highlight")) {
            const QJsonObject h = o.value(u"highlight").toObject();
            const QString hw = what + QStringLiteral(" highlight");
            checkKeys(h, {"condition", "fill", "fontColor"}, hw);
            const QString cond = text(h, "condition", QString(), hw);
            if (cond.trimmed().isEmpty())
                fail(QStringLiteral("%1: empty condition").arg(hw));
            t.highlight.condition = guarded(hw, [&] { return Expression::compile(cond); });
            if (h.contains(u"fill"))
                t.highlight.fill = color(h.value(u"fill"), hw);
            if (h.contains(u"fontColor"))
                t.highlight.fontColor = color(h.value(u"fontColor"), hw);
        }
        return t;
    }

    BandTemplate band(const QJsonObject& o) const
    {
        BandTemplate b;
        b.name = text(o, "name", QString(), QStringLiteral("band"));
        const QString what = QStringLiteral("band \"%1\"").arg(b.name);
        checkKeys(
            o, {"type", "name", "top", "height", "dataSource", "stretch", "allowSplit", "objects"},
            what);
        const QString type = text(o, "type", QString(), what);
        if (type == u"pageHeader")
            b.kind = BandKind::PageHeader;
        else if (type == u"masterData")
            b.kind = BandKind::MasterData;
        else
            fail(QStringLiteral("%1: unknown type \"%2\"").arg(what, type));
        b.designTop = number(o, "top", 0, what);
        b.height = number(o, "height", 0, what);
        if (b.height < 0)
            fail(QStringLiteral("%1: negative height").arg(what));
        b.dataSource = text(o, "dataSource", QString(), what);
        if (b.kind == BandKind::MasterData && b.dataSource.isEmpty())
            fail(QStringLiteral("%1: a master data band needs a dataSource").arg(what));
        b.stretch = boolean(o, "stretch", false, what);
        b.allowSplit = boolean(o, "allowSplit", false, what);
        for (const QJsonValue v : o.value(u"objects").toArray())
            b.objects.push_back(object(v.toObject(), what));
        return b;
    }

    Template document(const QJsonObject& o) const
    {
        checkKeys(o, {"name", "title", "doublePass", "page", "bands"}, QStringLiteral("top level"));
        Template t;
        t.name = text(o, "name", QString(), QStringLiteral("top level"));
        t.title = text(o, "title", QString(), QStringLiteral("top level"));
        t.doublePass = boolean(o, "doublePass", false, QStringLiteral("top level"));
        const QJsonObject p = o.value(u"page").toObject();
        const QString pw = QStringLiteral("page");
        checkKeys(p, {"paper", "orientation", "width", "height", "margins"}, pw);
        const QString paper = text(p, "paper", QString(), pw);
        if (paper == u"A4")
            t.page.sizeMm = QSizeF(210, 297);
        else if (paper == u"Letter")
            t.page.sizeMm = QSizeF(215.9, 279.4);
        else if (!paper.isEmpty())
            fail(QStringLiteral("unknown paper \"%1\"").arg(paper));
        t.page.sizeMm = QSizeF(number(p, "width", t.page.sizeMm.width(), pw),
                               number(p, "height", t.page.sizeMm.height(), pw));
        const QString orientation = text(p, "orientation", QStringLiteral("portrait"), pw);
        if (orientation == u"landscape")
            t.page.sizeMm.transpose();
        else if (orientation != u"portrait")
            fail(QStringLiteral("unknown orientation \"%1\"").arg(orientation));
        if (p.contains(u"margins"))
            t.page.marginsMm = margins(p.value(u"margins"), pw);
        if (t.page.printableUnits().width() <= 0 || t.page.printableUnits().height() <= 0)
            fail(QStringLiteral("the margins leave no room on the page"));
        for (const QJsonValue v : o.value(u"bands").toArray())
            t.bands.push_back(band(v.toObject()));
        return t;
    }

private:
    QString m_where;
};

} // namespace

Template parseTemplate(const QByteArray& json)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw Error(
            QStringLiteral("template: %1 at offset %2").arg(err.errorString()).arg(err.offset));
    Template t = Reader(doc.object().value(u"name").toString()).document(doc.object());
    return t;
}

Template loadTemplate(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("template %1: %2").arg(path, f.errorString()));
    try {
        return parseTemplate(f.readAll());
    } catch (const Error& e) {
        throw Error(QStringLiteral("%1 (%2)").arg(e.message(), path));
    }
}

} // namespace report
