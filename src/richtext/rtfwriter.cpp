#include "richtext/rtfwriter.h"

#include "richtext/codepages.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <cmath>
#include <vector>

namespace richtext {

namespace {

struct RunProps {
    int font = 0;
    int size = 24; // half points
    int fg = 0;    // colour table index, 0 = auto
    int bg = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
};

enum class Bullet { None, Disc, Circle, Square, Numbered };

Bullet bulletOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDisc:
        return Bullet::Disc;
    case QTextListFormat::ListCircle:
        return Bullet::Circle;
    case QTextListFormat::ListSquare:
        return Bullet::Square;
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        return Bullet::Numbered;
    default:
        return Bullet::None;
    }
}

// \levelnfc values of word processors' list tables.
int nfcOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        return 23;
    }
}

const char* pnStyleOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListUpperRoman:
        return "pnucrm";
    case QTextListFormat::ListLowerRoman:
        return "pnlcrm";
    case QTextListFormat::ListUpperAlpha:
        return "pnucltr";
    case QTextListFormat::ListLowerAlpha:
        return "pnlcltr";
    default:
        return "pndec";
    }
}

QString roman(int n)
{
    static const std::pair<int, const char*> parts[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString s;
    for (const auto& [value, text] : parts) {
        while (n >= value && s.size() < 32) {
            s += QLatin1String(text);
            n -= value;
        }
    }
    return s;
}

QString alpha(int n)
{
    QString s;
    while (n > 0 && s.size() < 8) {
        s.prepend(QChar(u'a' + (n - 1) % 26));
        n = (n - 1) / 26;
    }
    return s;
}

QString numberLabel(QTextListFormat::Style style, int n)
{
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
        return alpha(n) + u'.';
    case QTextListFormat::ListUpperAlpha:
        return alpha(n).toUpper() + u'.';
    case QTextListFormat::ListLowerRoman:
        return roman(n) + u'.';
    case QTextListFormat::ListUpperRoman:
        return roman(n).toUpper() + u'.';
    default:
        return QString::number(n) + u'.';
    }
}

int twips(qreal pixels)
{
    return int(std::lround(std::clamp<qreal>(pixels, -2112, 2112) * 15));
}

class Writer {
public:
    explicit Writer(const QTextDocument* doc) : doc_(doc), defaultFont_(doc->defaultFont()) {}

    QByteArray write();

private:
    void collect();
    int fontIndex(const QString& family);
    int colorIndex(const QBrush& brush);
    RunProps propsOf(const QTextCharFormat& f);
    void header();
    void listTable();
    void paragraph(const QTextBlock& block);
    void listLabel(const QTextList* list, qreal leftMargin);
    void switchTo(const RunProps& p);
    void text(const QString& s);

    void control(const char* word)
    {
        out_ += '\\';
        out_ += word;
        delim_ = true;
    }
    void control(const char* word, int n)
    {
        out_ += '\\';
        out_ += word;
        out_ += QByteArray::number(n);
        delim_ = true;
    }
    void raw(const char* s)
    {
        out_ += s;
        delim_ = false;
    }
    void unicode(char16_t c)
    {
        out_ += "\\u";
        out_ += QByteArray::number(int(qint16(c)));
        out_ += '?';
        delim_ = false;
    }
    void hexByte(int b)
    {
        static const char digits[] = "0123456789abcdef";
        out_ += "\\'";
        out_ += digits[(b >> 4) & 0xF];
        out_ += digits[b & 0xF];
        delim_ = false;
    }

    const QTextDocument* doc_;
    QFont defaultFont_;
    QString defaultFamily_;
    qreal defaultSize_ = 12;
    QByteArray out_;
    bool delim_ = false;

    QStringList fonts_;
    QHash<QString, int> fontIndex_;
    std::vector<QRgb> colors_;
    QHash<QRgb, int> colorIndex_;
    std::vector<const QTextList*> lists_;
    QHash<const QTextList*, int> listIndex_;
    QHash<const QTextList*, int> itemCount_;
    int symbolFont_ = -1;
    RunProps cur_;
};

int Writer::fontIndex(const QString& family)
{
    auto it = fontIndex_.constFind(family);
    if (it != fontIndex_.constEnd())
        return *it;
    const int index = int(fonts_.size());
    fonts_.append(family);
    fontIndex_.insert(family, index);
    return index;
}

int Writer::colorIndex(const QBrush& brush)
{
    if (brush.style() == Qt::NoBrush)
        return 0;
    const QRgb rgb = brush.color().rgb() & 0xFFFFFF;
    auto it = colorIndex_.constFind(rgb);
    if (it != colorIndex_.constEnd())
        return *it;
    colors_.push_back(rgb);
    const int index = int(colors_.size());
    colorIndex_.insert(rgb, index);
    return index;
}

RunProps Writer::propsOf(const QTextCharFormat& f)
{
    RunProps p;
    QString family;
    if (f.hasProperty(QTextFormat::FontFamilies))
        family = f.fontFamilies().toStringList().value(0);
    if (family.isEmpty())
        family = defaultFamily_;
    p.font = fontIndex(family);
    qreal size = defaultSize_;
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        size = f.fontPointSize();
    else if (f.hasProperty(QTextFormat::FontPixelSize) &&
             f.intProperty(QTextFormat::FontPixelSize) > 0)
        size = f.intProperty(QTextFormat::FontPixelSize) * 0.75;
    p.size = std::clamp(int(std::lround(size * 2)), 2, 3276);
    p.bold = (f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : defaultFont_.weight()) >=
             QFont::DemiBold;
    p.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : defaultFont_.italic();
    // Any drawn underline style is an underline; the spell checker's wave is not.
    if (f.hasProperty(QTextFormat::TextUnderlineStyle))
        p.underline = f.underlineStyle() != QTextCharFormat::NoUnderline &&
                      f.underlineStyle() != QTextCharFormat::SpellCheckUnderline;
    else if (f.hasProperty(QTextFormat::FontUnderline))
        p.underline = f.boolProperty(QTextFormat::FontUnderline);
    else
        p.underline = defaultFont_.underline();
    p.strike =
        f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : defaultFont_.strikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        p.fg = colorIndex(f.foreground());
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        p.bg = colorIndex(f.background());
    return p;
}

void Writer::collect()
{
    defaultFamily_ = defaultFont_.family();
    if (defaultFont_.pointSizeF() > 0)
        defaultSize_ = defaultFont_.pointSizeF();
    else if (defaultFont_.pixelSize() > 0)
        defaultSize_ = defaultFont_.pixelSize() * 0.75;
    fontIndex(defaultFamily_);
    bool bullets = false;
    for (QTextBlock block = doc_->begin(); block.isValid(); block = block.next()) {
        if (const QTextList* list = block.textList()) {
            if (!listIndex_.contains(list)) {
                lists_.push_back(list);
                listIndex_.insert(list, int(lists_.size()));
            }
            const Bullet kind = bulletOf(list->format().style());
            if (kind != Bullet::None && kind != Bullet::Numbered)
                bullets = true;
        }
        propsOf(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            propsOf(it.fragment().charFormat());
    }
    if (bullets) {
        // An entry of its own: text in a font named Symbol is Unicode, not symbol bytes.
        symbolFont_ = int(fonts_.size());
        fonts_.append(QStringLiteral("Symbol"));
    }
}

void Writer::header()
{
    raw("{");
    control("rtf1");
    control("ansi");
    control("ansicpg", 1252);
    control("deff", 0);
    control("uc", 1);
    raw("{");
    control("fonttbl");
    for (int i = 0; i < fonts_.size(); ++i) {
        raw("{");
        control("f", i);
        control("fnil");
        control("fcharset", i == symbolFont_ ? 2 : 0);
        QString name = fonts_[i];
        name.remove(u';');
        text(name);
        raw(";}");
    }
    raw("}");
    if (!colors_.empty()) {
        raw("\r\n{");
        control("colortbl");
        raw(";");
        for (QRgb rgb : colors_) {
            control("red", qRed(rgb));
            control("green", qGreen(rgb));
            control("blue", qBlue(rgb));
            raw(";");
        }
        raw("}");
    }
    listTable();
    raw("\r\n");
    control("viewkind4");
}

void Writer::listTable()
{
    if (lists_.empty())
        return;
    // Bullet lists of one style share a definition; a numbered list has its own, so its
    // numbering starts at 1 in every reader. Each list has its own \ls.
    std::vector<QTextListFormat::Style> defs;
    std::vector<int> defOf;
    QHash<int, int> bulletDef;
    for (const QTextList* list : lists_) {
        const QTextListFormat::Style style = list->format().style();
        const bool numbered = bulletOf(style) == Bullet::Numbered;
        auto it = bulletDef.constFind(int(style));
        if (!numbered && it != bulletDef.constEnd()) {
            defOf.push_back(*it);
            continue;
        }
        defs.push_back(style);
        defOf.push_back(int(defs.size()));
        if (!numbered)
            bulletDef.insert(int(style), int(defs.size()));
    }
    raw("\r\n{\\*");
    control("listtable");
    for (size_t n = 0; n < defs.size(); ++n) {
        const QTextListFormat::Style style = defs[n];
        const int nfc = nfcOf(style);
        raw("{");
        control("list");
        control("listtemplateid", int(n + 1));
        control("listsimple", 0);
        for (int level = 0; level < 9; ++level) {
            raw("{");
            control("listlevel");
            control("levelnfc", nfc);
            control("levelnfcn", nfc);
            control("leveljc", 0);
            control("leveljcn", 0);
            control("levelfollow", 0);
            control("levelstartat", 1);
            raw("{");
            control("leveltext");
            if (nfc == 23) {
                hexByte(1);
                const Bullet b = bulletOf(style);
                unicode(b == Bullet::Circle ? 0x25E6 : b == Bullet::Square ? 0x25AA : 0x2022);
                raw(";}{\\levelnumbers;}");
            } else {
                hexByte(2);
                hexByte(level);
                raw(".;}{\\levelnumbers\\'01;}");
            }
            control("fi", -360);
            control("li", 720 * (level + 1));
            control("lin", 720 * (level + 1));
            raw("}");
        }
        raw("{\\listname ;}");
        control("listid", int(n + 1));
        raw("}");
    }
    raw("}\r\n{\\*");
    control("listoverridetable");
    for (size_t n = 0; n < lists_.size(); ++n) {
        raw("{");
        control("listoverride");
        control("listid", defOf[n]);
        control("listoverridecount", 0);
        control("ls", int(n + 1));
        raw("}");
    }
    raw("}");
}

void Writer::switchTo(const RunProps& p)
{
    if (p.font != cur_.font)
        control("f", p.font);
    if (p.size != cur_.size)
        control("fs", p.size);
    if (p.bold != cur_.bold)
        p.bold ? control("b") : control("b", 0);
    if (p.italic != cur_.italic)
        p.italic ? control("i") : control("i", 0);
    if (p.underline != cur_.underline)
        p.underline ? control("ul") : control("ulnone");
    if (p.strike != cur_.strike)
        p.strike ? control("strike") : control("strike", 0);
    if (p.fg != cur_.fg)
        control("cf", p.fg);
    if (p.bg != cur_.bg)
        control("highlight", p.bg);
    cur_ = p;
}

void Writer::text(const QString& s)
{
    const QChar* c = s.constData();
    const QChar* end = c + s.size();
    for (; c < end; ++c) {
        const char16_t u = c->unicode();
        if (u >= 0x20 && u < 0x80) {
            if (u == '\\' || u == '{' || u == '}') {
                out_ += '\\';
                out_ += char(u);
                delim_ = false;
                continue;
            }
            if (delim_) {
                out_ += ' ';
                delim_ = false;
            }
            out_ += char(u);
            continue;
        }
        switch (u) {
        case u'\t':
            control("tab");
            continue;
        case 0x2028:
            control("line");
            continue;
        case 0x00A0:
            raw("\\~");
            continue;
        case 0x00AD:
            raw("\\-");
            continue;
        case 0x2011:
            raw("\\_");
            continue;
        case 0xFFFC:
        case 0xFDD0:
        case 0xFDD1:
        case 0xFFFE:
        case 0xFFFF:
            continue; // objects, frames and non-characters have no text
        default:
            break;
        }
        if (u < 0x20)
            continue;
        const int b = codepages::toWindows1252(u);
        if (b >= 0)
            hexByte(b);
        else
            unicode(u);
    }
}

void Writer::listLabel(const QTextList* list, qreal leftMargin)
{
    const QTextListFormat::Style style = list->format().style();
    const Bullet kind = bulletOf(style);
    const int level = std::clamp(list->format().indent() - 1, 0, 8);
    // The visible label for readers without lists, the list for rich edit controls, then the
    // list for word processors: these take the last of \pn and \ls they find.
    raw("{");
    control("pntext");
    if (kind == Bullet::Numbered) {
        text(numberLabel(style, ++itemCount_[list]));
    } else if (kind == Bullet::Disc) {
        control("f", symbolFont_);
        hexByte(0xB7);
    } else {
        unicode(kind == Bullet::Circle ? 0x25E6 : 0x25AA);
    }
    control("tab");
    raw("}{\\*");
    control("pn");
    if (kind == Bullet::Numbered) {
        control("pnlvlbody");
        control(pnStyleOf(style));
        control("pnstart", 1);
        control("pnindent", 360);
        raw("{\\pntxta .}");
    } else {
        control("pnlvlblt");
        if (symbolFont_ >= 0)
            control("pnf", symbolFont_);
        control("pnindent", 360);
        raw("{\\pntxtb\\'b7}");
    }
    raw("}");
    control("fi", -360);
    // Where the text starts: the block's margin plus the list's own indent.
    control("li", twips(leftMargin + list->format().indent() * doc_->indentWidth()));
    control("ls", listIndex_.value(list));
    control("ilvl", level);
}

void Writer::paragraph(const QTextBlock& block)
{
    control("pard");
    const QTextBlockFormat bf = block.blockFormat();
    const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignJustify)
        control("qj");
    else if (align & Qt::AlignHCenter)
        control("qc");
    else if (align & Qt::AlignRight)
        control("qr");
    if (const QTextList* list = block.textList()) {
        if (bulletOf(list->format().style()) != Bullet::None) {
            listLabel(list, bf.leftMargin());
        }
    } else {
        const qreal left = bf.leftMargin() + bf.indent() * doc_->indentWidth();
        if (const int li = twips(left))
            control("li", li);
        if (const int ri = twips(bf.rightMargin()))
            control("ri", ri);
        if (const int fi = twips(bf.textIndent()))
            control("fi", fi);
    }
    bool any = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        switchTo(propsOf(frag.charFormat()));
        text(frag.text());
        any = true;
    }
    if (!any)
        switchTo(propsOf(block.charFormat()));
    raw("\\par\r\n");
}

QByteArray Writer::write()
{
    collect();
    out_.reserve(qsizetype(doc_->characterCount()) * 11 / 10 + 1024);
    header();
    for (QTextBlock block = doc_->begin(); block.isValid(); block = block.next())
        paragraph(block);
    raw("}");
    return out_;
}

} // namespace

QByteArray writeRtf(const QTextDocument* doc)
{
    if (!doc)
        return QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1}");
    return Writer(doc).write();
}

} // namespace richtext
