#include "richtext/rtfwriter.h"

#include "richtext/codepages.h"
#include "richtext/paragraphs.h"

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
    explicit Writer(const QTextDocument* doc) : m_doc(doc), m_defaultFont(doc->defaultFont()) {}
    // For plain text alone, in one font.
    explicit Writer(const QFont& font) : m_doc(nullptr), m_defaultFont(font) {}

    QByteArray write();
    QByteArray writePlain(QStringView text);

private:
    void collect();
    void defaults();
    int fontIndex(const QString& family);
    int colorIndex(const QBrush& brush);
    RunProps propsOf(const QTextCharFormat& f);
    void header();
    void listTable();
    void paragraph(const QTextBlock& block);
    void listLabel(const QTextList* list, const QTextBlockFormat& format);
    void spacing(const QTextBlockFormat& format);
    void switchTo(const RunProps& p);
    void text(QStringView s);

    void control(const char* word)
    {
        m_out += '\\';
        m_out += word;
        m_delim = true;
    }
    void control(const char* word, int n)
    {
        m_out += '\\';
        m_out += word;
        m_out += QByteArray::number(n);
        m_delim = true;
    }
    void raw(const char* s)
    {
        m_out += s;
        m_delim = false;
    }
    void unicode(char16_t c)
    {
        m_out += "\\u";
        m_out += QByteArray::number(int(qint16(c)));
        m_out += '?';
        m_delim = false;
    }
    void hexByte(int b)
    {
        static const char digits[] = "0123456789abcdef";
        m_out += "\\'";
        m_out += digits[(b >> 4) & 0xF];
        m_out += digits[b & 0xF];
        m_delim = false;
    }

    const QTextDocument* m_doc;
    QFont m_defaultFont;
    QString m_defaultFamily;
    qreal m_defaultSize = 12;
    QByteArray m_out;
    bool m_delim = false;

    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    std::vector<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
    std::vector<const QTextList*> m_lists;
    QHash<const QTextList*, int> m_listIndex;
    QHash<const QTextList*, int> m_itemCount;
    int m_symbolFont = -1;
    RunProps m_cur;
};

int Writer::fontIndex(const QString& family)
{
    auto it = m_fontIndex.constFind(family);
    if (it != m_fontIndex.constEnd())
        return *it;
    const int index = int(m_fonts.size());
    m_fonts.append(family);
    m_fontIndex.insert(family, index);
    return index;
}

int Writer::colorIndex(const QBrush& brush)
{
    if (brush.style() == Qt::NoBrush)
        return 0;
    const QRgb rgb = brush.color().rgb() & 0xFFFFFF;
    auto it = m_colorIndex.constFind(rgb);
    if (it != m_colorIndex.constEnd())
        return *it;
    m_colors.push_back(rgb);
    const int index = int(m_colors.size());
    m_colorIndex.insert(rgb, index);
    return index;
}

RunProps Writer::propsOf(const QTextCharFormat& f)
{
    RunProps p;
    QString family;
    if (f.hasProperty(QTextFormat::FontFamilies))
        family = f.fontFamilies().toStringList().value(0);
    if (family.isEmpty())
        family = m_defaultFamily;
    p.font = fontIndex(family);
    qreal size = m_defaultSize;
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        size = f.fontPointSize();
    else if (f.hasProperty(QTextFormat::FontPixelSize) &&
             f.intProperty(QTextFormat::FontPixelSize) > 0)
        size = f.intProperty(QTextFormat::FontPixelSize) * 0.75;
    p.size = std::clamp(int(std::lround(size * 2)), 2, 3276);
    p.bold = (f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : m_defaultFont.weight()) >=
             QFont::DemiBold;
    p.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : m_defaultFont.italic();
    // Any drawn underline style is an underline; the spell checker's wave is not.
    if (f.hasProperty(QTextFormat::TextUnderlineStyle))
        p.underline = f.underlineStyle() != QTextCharFormat::NoUnderline &&
                      f.underlineStyle() != QTextCharFormat::SpellCheckUnderline;
    else if (f.hasProperty(QTextFormat::FontUnderline))
        p.underline = f.boolProperty(QTextFormat::FontUnderline);
    else
        p.underline = m_defaultFont.underline();
    p.strike =
        f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : m_defaultFont.strikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        p.fg = colorIndex(f.foreground());
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        p.bg = colorIndex(f.background());
    return p;
}

void Writer::defaults()
{
    m_defaultFamily = m_defaultFont.family();
    if (m_defaultFont.pointSizeF() > 0)
        m_defaultSize = m_defaultFont.pointSizeF();
    else if (m_defaultFont.pixelSize() > 0)
        m_defaultSize = m_defaultFont.pixelSize() * 0.75;
    fontIndex(m_defaultFamily);
}

void Writer::collect()
{
    defaults();
    bool bullets = false;
    for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next()) {
        if (const QTextList* list = block.textList()) {
            if (!m_listIndex.contains(list)) {
                m_lists.push_back(list);
                m_listIndex.insert(list, int(m_lists.size()));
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
        m_symbolFont = int(m_fonts.size());
        m_fonts.append(QStringLiteral("Symbol"));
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
    for (int i = 0; i < m_fonts.size(); ++i) {
        raw("{");
        control("f", i);
        control("fnil");
        control("fcharset", i == m_symbolFont ? 2 : 0);
        QString name = m_fonts[i];
        name.remove(u';');
        text(name);
        raw(";}");
    }
    raw("}");
    if (!m_colors.empty()) {
        raw("\r\n{");
        control("colortbl");
        raw(";");
        for (QRgb rgb : m_colors) {
            control("red", qRed(rgb));
            control("green", qGreen(rgb));
            control("blue", qBlue(rgb));
            raw(";");
        }
        raw("}");
    }
    listTable();
    raw("\r\n");
    // Tab stops every 80 pixels, the layout's own, unless the document says otherwise.
    if (m_doc) {
        const qreal tab = m_doc->defaultTextOption().tabStopDistance();
        if (tab > 0 && tab != kDefaultTabStop)
            control("deftab", std::max(1, twips(tab)));
    }
    control("viewkind4");
}

void Writer::listTable()
{
    if (m_lists.empty())
        return;
    // Bullet lists of one style share a definition; a numbered list has its own, so its
    // numbering starts at 1 in every reader. Each list has its own \ls.
    std::vector<QTextListFormat::Style> defs;
    std::vector<int> defOf;
    QHash<int, int> bulletDef;
    for (const QTextList* list : m_lists) {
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
    for (size_t n = 0; n < m_lists.size(); ++n) {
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
    if (p.font != m_cur.font)
        control("f", p.font);
    if (p.size != m_cur.size)
        control("fs", p.size);
    if (p.bold != m_cur.bold)
        p.bold ? control("b") : control("b", 0);
    if (p.italic != m_cur.italic)
        p.italic ? control("i") : control("i", 0);
    if (p.underline != m_cur.underline)
        p.underline ? control("ul") : control("ulnone");
    if (p.strike != m_cur.strike)
        p.strike ? control("strike") : control("strike", 0);
    if (p.fg != m_cur.fg)
        control("cf", p.fg);
    if (p.bg != m_cur.bg)
        control("highlight", p.bg);
    m_cur = p;
}

void Writer::text(QStringView s)
{
    const QChar* c = s.constData();
    const QChar* end = c + s.size();
    for (; c < end; ++c) {
        const char16_t u = c->unicode();
        if (u >= 0x20 && u < 0x80) {
            if (u == '\\' || u == '{' || u == '}') {
                m_out += '\\';
                m_out += char(u);
                m_delim = false;
                continue;
            }
            if (m_delim) {
                m_out += ' ';
                m_delim = false;
            }
            m_out += char(u);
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

void Writer::listLabel(const QTextList* list, const QTextBlockFormat& format)
{
    const QTextListFormat::Style style = list->format().style();
    const Bullet kind = bulletOf(style);
    const int level = std::clamp(list->format().indent() - 1, 0, 8);
    // The visible label for readers without lists, the list for rich edit controls, then the
    // list for word processors: these take the last of \pn and \ls they find.
    raw("{");
    control("pntext");
    if (kind == Bullet::Numbered) {
        text(numberLabel(style, ++m_itemCount[list]));
    } else if (kind == Bullet::Disc) {
        control("f", m_symbolFont);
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
        if (m_symbolFont >= 0)
            control("pnf", m_symbolFont);
        control("pnindent", 360);
        raw("{\\pntxtb\\'b7}");
    }
    raw("}");
    control("fi",
            format.hasProperty(LabelIndent) ? twips(format.doubleProperty(LabelIndent)) : -360);
    // Where the text starts: the block's margin plus the list's own indent.
    control("li", twips(format.leftMargin() + list->format().indent() * m_doc->indentWidth()));
    control("ls", m_listIndex.value(list));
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
            listLabel(list, bf);
        }
    } else {
        const qreal left = bf.leftMargin() + bf.indent() * m_doc->indentWidth();
        if (const int li = twips(left))
            control("li", li);
        if (const int ri = twips(bf.rightMargin()))
            control("ri", ri);
        if (const int fi = twips(bf.textIndent()))
            control("fi", fi);
    }
    spacing(bf);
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

void Writer::spacing(const QTextBlockFormat& format)
{
    // The space before as read, without the space after the paragraph above that the top
    // margin also holds.
    const qreal before =
        format.hasProperty(SpaceBefore) ? format.doubleProperty(SpaceBefore) : format.topMargin();
    if (const int sb = twips(before); sb > 0)
        control("sb", sb);
    if (const int sa = twips(format.bottomMargin()); sa > 0)
        control("sa", sa);
    const qreal height = format.lineHeight();
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (height > 0 && height != 100) {
            control("sl", int(std::lround(std::min<qreal>(height, 10000) * 240 / 100)));
            control("slmult", 1);
        }
        break;
    case QTextBlockFormat::FixedHeight:
        if (const int sl = twips(height); sl > 0) {
            control("sl", -sl);
            control("slmult", 0);
        }
        break;
    case QTextBlockFormat::MinimumHeight:
        if (const int sl = twips(height); sl > 0) {
            control("sl", sl);
            control("slmult", 0);
        }
        break;
    default:
        break;
    }
    for (const QTextOption::Tab& tab : format.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            control("tqr");
        else if (tab.type == QTextOption::CenterTab)
            control("tqc");
        else if (tab.type == QTextOption::DelimiterTab)
            control("tqdec");
        control("tx", std::max(0, twips(tab.position)));
    }
}

QByteArray Writer::write()
{
    collect();
    m_out.reserve(qsizetype(m_doc->characterCount()) * 11 / 10 + 1024);
    header();
    for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next())
        paragraph(block);
    raw("}");
    return m_out;
}

// A paragraph a line, every run in the default format: what write() gives for a plain
// document of the same text.
QByteArray Writer::writePlain(QStringView text)
{
    defaults();
    const RunProps props = propsOf(QTextCharFormat());
    m_out.reserve(text.size() * 11 / 10 + 1024);
    header();
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        control("pard");
        switchTo(props);
        this->text(text.mid(start, end < 0 ? text.size() - start : end - start));
        raw("\\par\r\n");
        if (end < 0)
            break;
        start = end + 1;
    }
    raw("}");
    return m_out;
}

// The characters a plain document keeps in its blocks as given, the line feed that ends one
// and the tab; other controls, the other paragraph ends (CR, U+2029, the frame marks), the
// line separator, objects, non-characters and surrogates it changes.
bool keptAsGiven(char16_t u)
{
    if (u < 0x20)
        return u == u'\n' || u == u'\t';
    return u < 0x2028 || (u > 0x2029 && u < 0xD800) || (u >= 0xE000 && u < 0xFDD0) ||
           (u > 0xFDEF && u < 0xFFF0);
}

} // namespace

QByteArray writeRtf(const QTextDocument* doc)
{
    if (!doc)
        return QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1}");
    return Writer(doc).write();
}

bool writePlainRtf(QStringView text, const QFont& font, QByteArray& out)
{
    for (const QChar c : text)
        if (!keptAsGiven(c.unicode()))
            return false;
    out = Writer(font).writePlain(text);
    return true;
}

} // namespace richtext
