#include "richtext/rtfreader.h"

#include "richtext/codepages.h"
#include "richtext/paragraphs.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace richtext {

namespace {

// Deeper groups share the state of the deepest one, so memory stays bounded.
constexpr int kMaxDepth = 200;
constexpr int kMaxWordLength = 32;
constexpr int kDefaultSize = 24; // half points
constexpr int kMaxFamilies = 256;
// The document's format collection hashes a list of families by its type alone, so formats
// that differ only in family collide and each lookup among them walks them all. The family as
// a text property of its own gives them different hashes.
constexpr int kFamilyKey = QTextFormat::UserProperty + 0x46;

enum class Dest : uint8_t {
    Text,
    Skip,
    FontTable,
    ColorTable,
    ListTable,
    List,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    Fallback, // \pntext, \listtext: the visible label of a list paragraph
    Pn,
    Upr,
};

enum class Kw : uint8_t {
    Unknown,
    // destinations
    SkipDest,
    FontTable,
    ColorTable,
    ListTable,
    List,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    PnText,
    ListText,
    Pn,
    Upr,
    Ud,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    // fonts, colours, lists
    F,
    FCharset,
    Cpg,
    Red,
    Green,
    Blue,
    ListId,
    LevelNfc,
    Ls,
    Ilvl,
    PnLvlBlt,
    PnLvlBody,
    PnLvlCont,
    PnLvl,
    PnDec,
    PnUcLtr,
    PnLcLtr,
    PnUcRm,
    PnLcRm,
    // characters
    Plain,
    Fs,
    B,
    I,
    Ul,
    UlNone,
    Strike,
    Cf,
    Cb,
    V,
    U,
    Uc,
    Bin,
    // paragraphs
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    Sl,
    SlMult,
    Tx,
    Tqr,
    Tqc,
    Tqdec,
    DefTab,
    // breaks and special characters
    Par,
    Line,
    Tab,
    Cell,
    Row,
    Char,
};

struct KwInfo {
    Kw kw;
    char16_t ch = 0;
};

const std::unordered_map<std::string_view, KwInfo>& keywords()
{
    static const std::unordered_map<std::string_view, KwInfo> map = [] {
        std::unordered_map<std::string_view, KwInfo> m;
        for (const char* d : {"stylesheet",
                              "info",
                              "pict",
                              "object",
                              "header",
                              "headerl",
                              "headerr",
                              "headerf",
                              "footer",
                              "footerl",
                              "footerr",
                              "footerf",
                              "footnote",
                              "annotation",
                              "xe",
                              "tc",
                              "txe",
                              "rxe",
                              "filetbl",
                              "revtbl",
                              "rsidtbl",
                              "themedata",
                              "colorschememapping",
                              "datastore",
                              "latentstyles",
                              "listpicture",
                              "generator",
                              "xmlnstbl",
                              "fldinst",
                              "datafield",
                              "objdata",
                              "shp",
                              "nonshppict",
                              "shppict",
                              "bkmkstart",
                              "bkmkend",
                              "template",
                              "comment",
                              "title",
                              "subject",
                              "author",
                              "operator",
                              "keywords",
                              "doccomm",
                              "company",
                              "manager",
                              "category",
                              "creatim",
                              "revtim",
                              "printim",
                              "buptim",
                              "userprops",
                              "docvar",
                              "ftnsep",
                              "ftnsepc",
                              "ftncn",
                              "aftnsep",
                              "aftnsepc",
                              "aftncn",
                              "pgdsctbl",
                              "nesttableprops",
                              "nonesttables",
                              "pntxtb",
                              "pntxta",
                              "levelnumbers",
                              "listname",
                              "fname",
                              "falt",
                              "panose",
                              "protusertbl",
                              "passwordhash",
                              "pnseclvl",
                              "atnid",
                              "atnauthor",
                              "atndate",
                              "atnref",
                              "atrfstart",
                              "atrfend",
                              "background",
                              "mmathPr",
                              "fldtype",
                              "formfield",
                              "wgrffmtfilter",
                              "private",
                              "macpict",
                              "pngblip",
                              "jpegblip",
                              "wmetafile",
                              "emfblip",
                              "blipuid",
                              "do",
                              "sp",
                              "sn",
                              "sv",
                              "htmltag",
                              "mhtmltag",
                              "fchars",
                              "lchars",
                              "xmlopen",
                              "xmlclose",
                              "xmlattrname",
                              "xmlattrvalue",
                              "ebcstart",
                              "ebcend",
                              "ud_skip"})
            m.emplace(d, KwInfo{Kw::SkipDest});
        const std::pair<const char*, Kw> words[] = {
            {"fonttbl", Kw::FontTable},
            {"colortbl", Kw::ColorTable},
            {"listtable", Kw::ListTable},
            {"list", Kw::List},
            {"listlevel", Kw::ListLevel},
            {"leveltext", Kw::LevelText},
            {"listoverridetable", Kw::ListOverrideTable},
            {"listoverride", Kw::ListOverride},
            {"pntext", Kw::PnText},
            {"listtext", Kw::ListText},
            {"pn", Kw::Pn},
            {"upr", Kw::Upr},
            {"ud", Kw::Ud},
            {"ansi", Kw::Ansi},
            {"mac", Kw::Mac},
            {"pc", Kw::Pc},
            {"pca", Kw::Pca},
            {"ansicpg", Kw::AnsiCpg},
            {"deff", Kw::Deff},
            {"f", Kw::F},
            {"fcharset", Kw::FCharset},
            {"cpg", Kw::Cpg},
            {"red", Kw::Red},
            {"green", Kw::Green},
            {"blue", Kw::Blue},
            {"listid", Kw::ListId},
            {"levelnfc", Kw::LevelNfc},
            {"levelnfcn", Kw::LevelNfc},
            {"ls", Kw::Ls},
            {"ilvl", Kw::Ilvl},
            {"pnlvlblt", Kw::PnLvlBlt},
            {"pnlvlbody", Kw::PnLvlBody},
            {"pnlvlcont", Kw::PnLvlCont},
            {"pnlvl", Kw::PnLvl},
            {"pndec", Kw::PnDec},
            {"pnucltr", Kw::PnUcLtr},
            {"pnlcltr", Kw::PnLcLtr},
            {"pnucrm", Kw::PnUcRm},
            {"pnlcrm", Kw::PnLcRm},
            {"plain", Kw::Plain},
            {"fs", Kw::Fs},
            {"b", Kw::B},
            {"i", Kw::I},
            {"ulnone", Kw::UlNone},
            {"strike", Kw::Strike},
            {"striked", Kw::Strike},
            {"cf", Kw::Cf},
            {"cb", Kw::Cb},
            {"highlight", Kw::Cb},
            {"chcbpat", Kw::Cb},
            {"v", Kw::V},
            {"u", Kw::U},
            {"uc", Kw::Uc},
            {"bin", Kw::Bin},
            {"pard", Kw::Pard},
            {"ql", Kw::Ql},
            {"qc", Kw::Qc},
            {"qr", Kw::Qr},
            {"qj", Kw::Qj},
            {"qd", Kw::Qj},
            {"li", Kw::Li},
            {"lin", Kw::Li},
            {"ri", Kw::Ri},
            {"rin", Kw::Ri},
            {"fi", Kw::Fi},
            {"sb", Kw::Sb},
            {"sa", Kw::Sa},
            {"sl", Kw::Sl},
            {"slmult", Kw::SlMult},
            {"tx", Kw::Tx},
            {"tqr", Kw::Tqr},
            {"tqc", Kw::Tqc},
            {"tqdec", Kw::Tqdec},
            {"deftab", Kw::DefTab},
            {"par", Kw::Par},
            {"sect", Kw::Par},
            {"page", Kw::Par},
            {"row", Kw::Row},
            {"nestrow", Kw::Row},
            {"line", Kw::Line},
            {"tab", Kw::Tab},
            {"cell", Kw::Cell},
            {"nestcell", Kw::Cell},
        };
        for (const auto& [name, kw] : words)
            m[name] = KwInfo{kw};
        // Every underline style reads as underline; \ulc (its colour) does not.
        for (const char* u : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                              "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
                              "ulthldash", "ululdbwave", "ulw", "ulwave"})
            m[u] = KwInfo{Kw::Ul};
        const std::pair<const char*, char16_t> chars[] = {
            {"emdash", 0x2014},  {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
            {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
            {"enspace", 0x2002}, {"qmspace", 0x2005},   {"zwj", 0x200D},       {"zwnj", 0x200C},
            {"ltrmark", 0x200E}, {"rtlmark", 0x200F},
        };
        for (const auto& [name, ch] : chars)
            m[name] = KwInfo{Kw::Char, ch};
        return m;
    }();
    return map;
}

struct CharProps {
    int font = -1;
    int size = kDefaultSize;
    int fg = 0;
    int bg = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool operator==(const CharProps&) const = default;
};

enum class PnKind : uint8_t {
    None,
    Bullet,
    Decimal,
    UpperAlpha,
    LowerAlpha,
    UpperRoman,
    LowerRoman
};

struct ParaProps {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int li = 0;
    int ri = 0;
    int fi = 0;
    int sb = 0; // twips
    int sa = 0;
    int sl = 0; // twips: at least (positive) or exactly (negative); lines/240 with slMult
    bool slMult = false;
    QTextOption::TabType tabType = QTextOption::LeftTab; // of the next \tx
    QList<QTextOption::Tab> tabs;
    int ls = 0;
    int ilvl = 0;
    PnKind pn = PnKind::None;
    int pnLevel = 0;
};

struct State {
    CharProps chr;
    ParaProps para;
    int codePage = 1252;
    int uc = 1;
    Dest dest = Dest::Text;
    Dest uprOuter = Dest::Text;
    bool ownsDest = false; // this group opened its destination
    bool hidden = false;
    bool ignorable = false; // \* seen: an unknown destination word is skipped
};

struct Font {
    QString name;
    int charset = -1;
    int codePage = 0;
};

struct ListLevelDef {
    int nfc = 0;
    QString text;
};

struct ListDef {
    std::vector<ListLevelDef> levels;
};

// Characters that are structure to a document, not text: controls, object and frame
// markers, non-characters.
bool isTextChar(char16_t c)
{
    return (c >= 0x20 || c == u'\t') && c != 0xFDD0 && c != 0xFDD1 && c != 0xFFFC && c != 0xFFFE &&
           c != 0xFFFF;
}

// A list label as body text: only text characters, unpaired surrogates as U+FFFD.
QString labelText(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out += c;
            out += s[++i];
        } else if (c.isSurrogate()) {
            out += QChar(0xFFFD);
        } else if (isTextChar(c.unicode())) {
            out += c == QChar(0x2029) ? QChar(0x2028) : c;
        }
    }
    return out;
}

int clampInt(qint64 v, int lo, int hi)
{
    return int(std::max<qint64>(lo, std::min<qint64>(hi, v)));
}

QTextListFormat::Style styleForNfc(int nfc, const QString& levelText)
{
    switch (nfc) {
    case 0:
        return QTextListFormat::ListDecimal;
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 23: {
        // \leveltext holds a length byte and then the bullet character.
        const QChar c = levelText.size() > 1 ? levelText.at(1) : QChar(0x2022);
        if (c == u'o' || c == QChar(0x25E6) || c == QChar(0x25CB) || c == QChar(0xF06F))
            return QTextListFormat::ListCircle;
        if (c == QChar(0x25AA) || c == QChar(0x25A0) || c == QChar(0xF0A7) || c == u'\xA7' ||
            c == QChar(0xF06E))
            return QTextListFormat::ListSquare;
        return QTextListFormat::ListDisc;
    }
    default:
        return QTextListFormat::ListStyleUndefined;
    }
}

QTextListFormat::Style styleForPn(PnKind kind)
{
    switch (kind) {
    case PnKind::Bullet:
        return QTextListFormat::ListDisc;
    case PnKind::Decimal:
        return QTextListFormat::ListDecimal;
    case PnKind::UpperAlpha:
        return QTextListFormat::ListUpperAlpha;
    case PnKind::LowerAlpha:
        return QTextListFormat::ListLowerAlpha;
    case PnKind::UpperRoman:
        return QTextListFormat::ListUpperRoman;
    case PnKind::LowerRoman:
        return QTextListFormat::ListLowerRoman;
    default:
        return QTextListFormat::ListStyleUndefined;
    }
}

void setDefaultTab(QTextDocument* doc, qreal pixels)
{
    // Every paragraph is laid out again when it changes: only when it does.
    QTextOption option = doc->defaultTextOption();
    if (option.tabStopDistance() == pixels)
        return;
    option.setTabStopDistance(pixels);
    doc->setDefaultTextOption(option);
}

class Reader {
public:
    Reader(const QByteArray& data, QTextDocument* doc)
        : m_p(data.constData()), m_end(data.constData() + data.size()), m_doc(doc), m_cursor(doc)
    {
    }

    void run();

private:
    // parsing
    void openGroup();
    void closeGroup();
    void controlWord();
    void controlSymbol(char c);
    void plainText();
    void applyWord(std::string_view word, bool hasParam, int param);
    void skipBinary(qint64 length);

    // text
    void byteOut(uchar b);
    void charOut(char16_t c);
    void unicodeOut(int value);
    void beginBodyText();
    void flushRun();
    void flushPendingBytes(QString& out);
    void openPendingBlock();
    void paragraphEnd();
    void finishDocument();

    // state helpers
    State& top() { return m_stack.back(); }
    const State& top() const { return m_stack.back(); }
    void setDest(Dest d)
    {
        top().dest = d;
        top().ownsDest = true;
    }
    int codePageForFont(int font) const;
    char16_t symbolFontChar(uchar b) const;
    void updateCodePage() { top().codePage = codePageForFont(top().chr.font); }
    QTextCharFormat charFormat(const CharProps& c);
    QTextBlockFormat blockFormat(const ParaProps& p, int spaceAbove) const;
    QTextListFormat::Style tableStyle(const ParaProps& p) const;
    QTextListFormat::Style listStyle(const ParaProps& p) const;
    void attachToList(const ParaProps& p);

    const char* m_p;
    const char* m_end;
    QTextDocument* m_doc;
    QTextCursor m_cursor;

    std::vector<State> m_stack;
    int m_overflowDepth = 0;
    int m_skipCount = 0; // fallback characters after \u still to skip
    char16_t m_pendingHigh = 0;

    int m_ansiCodePage = 1252;
    int m_defaultFont = -1;
    QHash<int, Font> m_fonts;
    QSet<QString> m_usedFamilies;
    int m_fontEntry = -1;
    QString m_fontName;
    std::vector<QColor> m_colors; // entry 0 is "auto": invalid colour
    int m_red = -1, m_green = -1, m_blue = -1;
    std::vector<ListDef> m_lists;
    QHash<int, int> m_listById;  // \listid -> index in m_lists
    QHash<int, int> m_overrides; // \ls -> \listid
    int m_overrideId = 0, m_overrideLs = 0;
    QString m_levelText;

    // body text
    QString m_run;
    QByteArray m_pendingBytes;
    int m_pendingCodePage = 0;
    CharProps m_runProps;
    QTextCharFormat m_runFormat;
    bool m_formatDirty = true;
    bool m_runHasFormat = false;
    bool m_pendingBlock = false; // a \par ended the last paragraph; the next one is not made yet
    // The formats the current paragraph was made with, known without asking the document.
    QTextBlockFormat m_blockFormat;
    QTextCharFormat m_blockCharFormat;
    bool m_paraStarted = false;
    bool m_cellSeparator = false;
    QString m_fallback;
    QString m_pendingFallback;
    ParaProps m_lastPara;
    int m_spaceAbove = 0; // the space after the paragraph above, in twips
    QHash<quint64, QTextList*> m_textLists;
    QTextList* m_pnList = nullptr;
    PnKind m_pnListKind = PnKind::None;
    int m_pnListLevel = 0;
};

void Reader::run()
{
    // Cleared inside the edit, as setPlainText does: the layout then takes the whole document
    // as new and lays it out a screenful at a time, not all of it before the edit returns.
    m_cursor = QTextCursor(m_doc);
    m_cursor.beginEditBlock();
    m_doc->clear();
    setDefaultTab(m_doc, kDefaultTabStop);
    m_blockFormat = m_cursor.blockFormat();
    m_blockCharFormat = m_cursor.blockCharFormat();
    while (m_p < m_end) {
        const char c = *m_p;
        if (c == '{') {
            ++m_p;
            openGroup();
        } else if (c == '}') {
            ++m_p;
            closeGroup();
            if (m_stack.empty())
                break;
        } else if (c == '\\') {
            ++m_p;
            controlWord();
        } else if (c == '\r' || c == '\n') {
            ++m_p;
        } else if (m_stack.empty()) {
            ++m_p; // nothing before the first group counts
        } else {
            plainText();
        }
    }
    finishDocument();
    m_cursor.endEditBlock();
}

void Reader::openGroup()
{
    m_skipCount = 0;
    if (m_stack.empty()) {
        m_stack.emplace_back();
        return;
    }
    if (int(m_stack.size()) >= kMaxDepth) {
        ++m_overflowDepth;
        return;
    }
    m_stack.push_back(m_stack.back());
    State& s = top();
    s.ownsDest = false;
    s.ignorable = false;
}

void Reader::closeGroup()
{
    m_skipCount = 0;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_stack.empty())
        return;
    const State closing = m_stack.back();
    if (closing.dest == Dest::Text && !closing.ownsDest)
        flushPendingBytes(m_run);
    m_stack.pop_back();
    if (m_stack.empty()) {
        m_lastPara = closing.para;
        return;
    }
    if (closing.dest == Dest::FontTable) {
        if (m_fontEntry >= 0 && !m_fontName.trimmed().isEmpty()) {
            m_fonts[m_fontEntry].name = m_fontName.trimmed();
            m_fontName.clear();
        }
        // \deff may have chosen a font before the table said what it is.
        if (top().dest != Dest::FontTable)
            updateCodePage();
    }
    if (closing.ownsDest) {
        switch (closing.dest) {
        case Dest::Fallback:
            m_pendingFallback = m_fallback;
            break;
        case Dest::Pn:
            top().para.pn = closing.para.pn;
            top().para.pnLevel = closing.para.pnLevel;
            break;
        case Dest::LevelText:
            if (!m_lists.empty() && !m_lists.back().levels.empty())
                m_lists.back().levels.back().text = m_levelText;
            break;
        case Dest::ListOverride:
            if (m_overrideLs != 0)
                m_overrides.insert(m_overrideLs, m_overrideId);
            break;
        default:
            break;
        }
    }
    m_formatDirty = true;
}

void Reader::controlWord()
{
    if (m_p >= m_end)
        return;
    const char c = *m_p;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter) {
        ++m_p;
        controlSymbol(c);
        return;
    }
    const char* start = m_p;
    while (m_p < m_end && ((*m_p >= 'a' && *m_p <= 'z') || (*m_p >= 'A' && *m_p <= 'Z')))
        ++m_p;
    std::string_view word(start, std::min<size_t>(m_p - start, kMaxWordLength + 1));
    bool hasParam = false;
    bool negative = false;
    qint64 value = 0;
    if (m_p < m_end && *m_p == '-' && m_p + 1 < m_end && m_p[1] >= '0' && m_p[1] <= '9') {
        negative = true;
        ++m_p;
    }
    while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
        hasParam = true;
        if (value < 100000000000LL)
            value = value * 10 + (*m_p - '0');
        ++m_p;
    }
    if (m_p < m_end && *m_p == ' ')
        ++m_p;
    if (negative)
        value = -value;
    const int param = clampInt(value, -2147483647, 2147483647);

    if (word == "bin") {
        // Binary data is skipped wherever it is, and counts as one fallback character.
        if (m_skipCount > 0)
            --m_skipCount;
        skipBinary(hasParam ? value : 0);
        return;
    }
    if (m_stack.empty())
        return;
    if (m_skipCount > 0) {
        --m_skipCount;
        return;
    }
    applyWord(word, hasParam, param);
}

void Reader::skipBinary(qint64 length)
{
    if (length <= 0)
        return;
    const qint64 left = m_end - m_p;
    m_p += std::min(length, left);
}

void Reader::controlSymbol(char c)
{
    if (m_stack.empty())
        return;
    if (c == '\'') {
        int value = 0;
        int digits = 0;
        while (digits < 2 && m_p < m_end) {
            const char h = *m_p;
            int d;
            if (h >= '0' && h <= '9')
                d = h - '0';
            else if (h >= 'a' && h <= 'f')
                d = h - 'a' + 10;
            else if (h >= 'A' && h <= 'F')
                d = h - 'A' + 10;
            else
                break;
            value = value * 16 + d;
            ++digits;
            ++m_p;
        }
        if (m_skipCount > 0) {
            --m_skipCount;
            return;
        }
        if (digits > 0)
            byteOut(uchar(value));
        return;
    }
    if (c == '*') {
        top().ignorable = true;
        return;
    }
    if (m_skipCount > 0) {
        --m_skipCount;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        byteOut(uchar(c));
        break;
    case '~':
        charOut(0x00A0);
        break;
    case '_':
        charOut(0x2011);
        break;
    case '-': // optional hyphen: shown only where a line breaks
        charOut(0x00AD);
        break;
    case '\r':
    case '\n':
        applyWord("par", false, 0);
        break;
    case '\t':
        charOut(u'\t');
        break;
    default:
        break;
    }
}

void Reader::plainText()
{
    State& s = top();
    // Fast path: a run of ordinary characters of the body in a single-byte code page.
    if (s.dest == Dest::Text && !s.hidden && m_skipCount == 0) {
        const char16_t* table = codepages::singleByteTable(s.codePage);
        if (table && s.codePage != codepages::kSymbol && m_pendingBytes.isEmpty()) {
            beginBodyText();
            if (m_pendingHigh) {
                m_pendingHigh = 0;
                m_run.append(QChar(0xFFFD));
            }
            while (m_p < m_end) {
                const uchar b = uchar(*m_p);
                if (b == '\\' || b == '{' || b == '}' || b == '\r' || b == '\n')
                    break;
                ++m_p;
                if (b >= 0x80)
                    m_run.append(QChar(table[b - 0x80]));
                else if (b >= 0x20)
                    m_run.append(QChar(b));
                else if (b == '\t')
                    m_run.append(QChar(u'\t'));
            }
            return;
        }
    }
    const uchar b = uchar(*m_p++);
    if (m_skipCount > 0) {
        --m_skipCount;
        return;
    }
    byteOut(b);
}

void Reader::byteOut(uchar b)
{
    State& s = top();
    switch (s.dest) {
    case Dest::Text:
        if (s.hidden)
            return;
        if (b < 0x20 && b != '\t')
            return;
        if (s.codePage == codepages::kSymbol) {
            charOut(symbolFontChar(b));
            return;
        }
        if (const char16_t* table = codepages::singleByteTable(s.codePage)) {
            if (!m_pendingBytes.isEmpty())
                flushPendingBytes(m_run);
            charOut(b < 0x80 ? char16_t(b) : table[b - 0x80]);
            return;
        }
        beginBodyText();
        if (!m_pendingBytes.isEmpty() && m_pendingCodePage != s.codePage)
            flushPendingBytes(m_run);
        m_pendingBytes.append(char(b));
        m_pendingCodePage = s.codePage;
        return;
    case Dest::FontTable: {
        if (b == ';') {
            if (m_fontEntry >= 0)
                m_fonts[m_fontEntry].name = m_fontName.trimmed();
            m_fontName.clear();
            return;
        }
        int cp = 0;
        if (m_fontEntry >= 0)
            cp = m_fonts.value(m_fontEntry).codePage;
        const char16_t* table = codepages::singleByteTable(cp ? cp : m_ansiCodePage);
        if (b >= 0x80)
            m_fontName.append(QChar(table ? table[b - 0x80] : char16_t(0xFFFD)));
        else if (b >= 0x20)
            m_fontName.append(QChar(b));
        return;
    }
    case Dest::ColorTable:
        if (b == ';') {
            if (m_red < 0 && m_green < 0 && m_blue < 0)
                m_colors.emplace_back();
            else
                m_colors.emplace_back(std::max(m_red, 0), std::max(m_green, 0),
                                      std::max(m_blue, 0));
            m_red = m_green = m_blue = -1;
        }
        return;
    case Dest::Fallback:
    case Dest::LevelText: {
        QString& out = s.dest == Dest::Fallback ? m_fallback : m_levelText;
        char16_t ch;
        if (s.codePage == codepages::kSymbol) {
            ch = symbolFontChar(b);
        } else if (const char16_t* table = codepages::singleByteTable(s.codePage)) {
            ch = b < 0x80 ? char16_t(b) : table[b - 0x80];
        } else {
            ch = b < 0x80 ? char16_t(b) : char16_t(0xFFFD);
        }
        if (out.size() < 256)
            out.append(QChar(ch));
        return;
    }
    default:
        return;
    }
}

void Reader::charOut(char16_t c)
{
    State& s = top();
    if (c == 0x2029)
        c = 0x2028;
    // Characters the document treats as structure are not text.
    if (!isTextChar(c))
        return;
    switch (s.dest) {
    case Dest::Text:
        if (s.hidden)
            return;
        beginBodyText();
        if (!m_pendingBytes.isEmpty())
            flushPendingBytes(m_run);
        if (m_pendingHigh) {
            const char16_t high = m_pendingHigh;
            m_pendingHigh = 0;
            if (QChar::isLowSurrogate(c)) {
                m_run.append(QChar(high));
                m_run.append(QChar(c));
                return;
            }
            m_run.append(QChar(0xFFFD));
        }
        if (QChar::isHighSurrogate(c)) {
            m_pendingHigh = c;
            return;
        }
        m_run.append(QChar(QChar::isLowSurrogate(c) ? char16_t(0xFFFD) : c));
        return;
    case Dest::FontTable:
        if (!QChar::isSurrogate(c))
            m_fontName.append(QChar(c));
        return;
    case Dest::Fallback:
        if (m_fallback.size() < 256)
            m_fallback.append(QChar(c));
        return;
    case Dest::LevelText:
        if (m_levelText.size() < 256)
            m_levelText.append(QChar(c));
        return;
    default:
        return;
    }
}

void Reader::unicodeOut(int value)
{
    if (value < 0)
        value += 65536;
    if (value >= 0x10000 && value <= 0x10FFFF) {
        // Some writers give a code point beyond the 16-bit range in one \u.
        value -= 0x10000;
        charOut(char16_t(0xD800 + (value >> 10)));
        charOut(char16_t(0xDC00 + (value & 0x3FF)));
        return;
    }
    if (value < 0 || value > 0xFFFF)
        return;
    charOut(char16_t(value));
}

void Reader::flushPendingBytes(QString& out)
{
    if (m_pendingBytes.isEmpty())
        return;
    // Converters mark bytes they cannot decode with U+001A; controls are no text.
    for (const QChar c : codepages::decodeMultiByte(m_pendingCodePage, m_pendingBytes)) {
        if (c.unicode() == 0x1A)
            out.append(QChar(0xFFFD));
        else if (isTextChar(c.unicode()))
            out.append(c);
    }
    m_pendingBytes.clear();
}

void Reader::beginBodyText()
{
    if (m_pendingBlock)
        openPendingBlock();
    if (m_formatDirty) {
        m_formatDirty = false;
        if (!m_runHasFormat || !(top().chr == m_runProps)) {
            flushRun();
            m_runProps = top().chr;
            m_runFormat = charFormat(m_runProps);
            m_runHasFormat = true;
        }
    }
    if (!m_paraStarted) {
        m_paraStarted = true;
        if (!m_pendingFallback.isEmpty() &&
            listStyle(top().para) == QTextListFormat::ListStyleUndefined)
            m_run.append(labelText(m_pendingFallback));
        m_pendingFallback.clear();
    }
    if (m_cellSeparator) {
        m_cellSeparator = false;
        m_run.append(QChar(u'\t'));
    }
}

void Reader::flushRun()
{
    if (!m_pendingBytes.isEmpty())
        flushPendingBytes(m_run);
    if (m_pendingHigh) {
        m_pendingHigh = 0;
        m_run.append(QChar(0xFFFD));
    }
    if (m_run.isEmpty())
        return;
    m_cursor.insertText(m_run, m_runFormat);
    m_run.clear();
}

QTextCharFormat Reader::charFormat(const CharProps& c)
{
    QTextCharFormat f;
    if (c.font >= 0) {
        auto it = m_fonts.constFind(c.font);
        if (it != m_fonts.constEnd() && !it->name.isEmpty()) {
            // Each family is another format for every other property: bound them.
            if (m_usedFamilies.contains(it->name) || m_usedFamilies.size() < kMaxFamilies) {
                m_usedFamilies.insert(it->name);
                f.setFontFamilies(QStringList{it->name});
                f.setProperty(kFamilyKey, it->name);
            }
        }
    }
    f.setFontPointSize(c.size / 2.0);
    if (c.bold)
        f.setFontWeight(QFont::Bold);
    if (c.italic)
        f.setFontItalic(true);
    if (c.underline)
        f.setFontUnderline(true);
    if (c.strike)
        f.setFontStrikeOut(true);
    if (c.fg > 0 && c.fg < int(m_colors.size()) && m_colors[c.fg].isValid())
        f.setForeground(m_colors[c.fg]);
    if (c.bg > 0 && c.bg < int(m_colors.size()) && m_colors[c.bg].isValid())
        f.setBackground(m_colors[c.bg]);
    return f;
}

QTextBlockFormat Reader::blockFormat(const ParaProps& p, int spaceAbove) const
{
    QTextBlockFormat f;
    // Word processors add the space after a paragraph to the space before the next one; the
    // layout keeps the larger of the two, so the top margin holds both.
    if (p.sb + spaceAbove > 0)
        f.setTopMargin((p.sb + spaceAbove) / 15.0);
    if (spaceAbove > 0)
        f.setProperty(SpaceBefore, p.sb / 15.0);
    if (p.sa > 0)
        f.setBottomMargin(p.sa / 15.0);
    if (p.sl > 0 && p.slMult && p.sl != 240)
        f.setLineHeight(p.sl * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    else if (p.sl > 0)
        f.setLineHeight(p.sl / 15.0, QTextBlockFormat::MinimumHeight);
    else if (p.sl < 0)
        f.setLineHeight(-p.sl / 15.0, QTextBlockFormat::FixedHeight);
    if (!p.tabs.isEmpty())
        f.setTabPositions(p.tabs);
    switch (p.align) {
    case 1:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case 2:
        f.setAlignment(Qt::AlignRight);
        break;
    case 3:
        f.setAlignment(Qt::AlignJustify);
        break;
    default:
        break;
    }
    if (listStyle(p) != QTextListFormat::ListStyleUndefined) {
        // The list indents by its level; the margin makes up the rest of the stored indent.
        const int level = tableStyle(p) != QTextListFormat::ListStyleUndefined ? p.ilvl : p.pnLevel;
        if (p.li)
            f.setLeftMargin(p.li / 15.0 - (level + 1) * m_cursor.document()->indentWidth());
        // A hanging label sits where the first line starts, the text at the indent.
        if (p.fi < 0)
            setListLabel(f, p.fi / 15.0);
    } else {
        // Twips to the document's 96 dpi pixels.
        if (p.li)
            f.setLeftMargin(p.li / 15.0);
        if (p.ri)
            f.setRightMargin(p.ri / 15.0);
        if (p.fi)
            f.setTextIndent(p.fi / 15.0);
    }
    return f;
}

QTextListFormat::Style Reader::tableStyle(const ParaProps& p) const
{
    if (p.ls <= 0)
        return QTextListFormat::ListStyleUndefined;
    auto it = m_overrides.constFind(p.ls);
    if (it == m_overrides.constEnd())
        return QTextListFormat::ListStyleUndefined;
    auto def = m_listById.constFind(*it);
    if (def == m_listById.constEnd() || m_lists[*def].levels.empty())
        return QTextListFormat::ListStyleUndefined;
    const std::vector<ListLevelDef>& levels = m_lists[*def].levels;
    const ListLevelDef& level = levels[std::min<size_t>(size_t(p.ilvl), levels.size() - 1)];
    return styleForNfc(level.nfc, level.text);
}

QTextListFormat::Style Reader::listStyle(const ParaProps& p) const
{
    const QTextListFormat::Style style = tableStyle(p);
    return style != QTextListFormat::ListStyleUndefined ? style : styleForPn(p.pn);
}

void Reader::attachToList(const ParaProps& p)
{
    const QTextListFormat::Style fromTable = tableStyle(p);
    const QTextListFormat::Style style =
        fromTable != QTextListFormat::ListStyleUndefined ? fromTable : styleForPn(p.pn);
    if (style == QTextListFormat::ListStyleUndefined) {
        m_pnList = nullptr;
        return;
    }
    auto create = [&](int level) {
        QTextListFormat fmt;
        fmt.setStyle(style);
        fmt.setIndent(level + 1);
        return m_cursor.createList(fmt);
    };
    if (fromTable != QTextListFormat::ListStyleUndefined) {
        // Paragraphs of one \ls level belong to one list wherever they are.
        m_pnList = nullptr;
        const quint64 key = (quint64(quint32(p.ls)) << 8) | quint64(p.ilvl & 0xFF);
        if (QTextList* list = m_textLists.value(key))
            list->add(m_cursor.block());
        else
            m_textLists.insert(key, create(p.ilvl));
        return;
    }
    // \pn lists run over consecutive paragraphs.
    if (m_pnList && m_pnListKind == p.pn && m_pnListLevel == p.pnLevel) {
        m_pnList->add(m_cursor.block());
        return;
    }
    m_pnList = create(p.pnLevel);
    m_pnListKind = p.pn;
    m_pnListLevel = p.pnLevel;
}

void Reader::openPendingBlock()
{
    flushRun();
    m_blockCharFormat = charFormat(top().chr);
    m_blockFormat = QTextBlockFormat();
    m_cursor.insertBlock(m_blockFormat, m_blockCharFormat);
    m_pendingBlock = false;
}

void Reader::paragraphEnd()
{
    if (m_pendingBlock)
        openPendingBlock();
    if (!m_paraStarted && !m_pendingFallback.isEmpty())
        beginBodyText();
    flushRun();
    const ParaProps& p = top().para;
    // Most paragraphs keep the formats they were made with: each change is a document edit.
    if (const QTextBlockFormat format = blockFormat(p, m_spaceAbove); !(m_blockFormat == format))
        m_cursor.setBlockFormat(format);
    m_spaceAbove = p.sa;
    attachToList(p);
    if (!m_paraStarted) {
        if (const QTextCharFormat format = charFormat(top().chr); !(m_blockCharFormat == format))
            m_cursor.setBlockCharFormat(format);
    }
    m_pendingBlock = true;
    m_paraStarted = false;
    m_cellSeparator = false;
    m_pendingFallback.clear();
}

void Reader::finishDocument()
{
    // Input may end inside groups: keep what was read.
    if (!m_stack.empty())
        m_lastPara = m_stack.back().para;
    flushRun();
    // The last \par is the document's final paragraph mark: it opens no paragraph.
    if (!m_pendingBlock) {
        m_cursor.setBlockFormat(blockFormat(m_lastPara, m_spaceAbove));
        attachToList(m_lastPara);
    }
}

char16_t Reader::symbolFontChar(uchar b) const
{
    // Symbol and Wingdings draw their own pictures for the bytes; other symbol fonts keep
    // the bytes as Windows-1252.
    char16_t ch = 0;
    auto it = m_fonts.constFind(top().chr.font);
    if (it != m_fonts.constEnd()) {
        if (it->name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
            ch = codepages::symbolChar(b);
        else if (it->name.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive))
            ch = codepages::wingdingsChar(b);
    }
    if (ch == 0)
        ch = b < 0x80 ? char16_t(b) : codepages::singleByteTable(1252)[b - 0x80];
    return ch;
}

int Reader::codePageForFont(int font) const
{
    auto it = m_fonts.constFind(font);
    if (it != m_fonts.constEnd() && it->codePage != 0)
        return it->codePage;
    return m_ansiCodePage;
}

void Reader::applyWord(std::string_view word, bool hasParam, int param)
{
    State& s = top();
    const auto& map = keywords();
    auto it = map.find(word);
    const KwInfo info = it == map.end() ? KwInfo{Kw::Unknown} : it->second;

    if (s.ignorable) {
        s.ignorable = false;
        switch (info.kw) {
        case Kw::ListTable:
        case Kw::ListOverrideTable:
        case Kw::Pn:
        case Kw::Ud:
        case Kw::List:
        case Kw::ListLevel:
        case Kw::ListOverride:
        case Kw::LevelText:
            break;
        default:
            setDest(Dest::Skip);
            return;
        }
    }
    if (s.dest == Dest::Skip)
        return;

    const bool on = !hasParam || param != 0;
    switch (info.kw) {
    case Kw::Unknown:
        return;
    case Kw::SkipDest:
        setDest(Dest::Skip);
        return;
    case Kw::FontTable:
        setDest(Dest::FontTable);
        m_fontEntry = -1;
        return;
    case Kw::ColorTable:
        setDest(Dest::ColorTable);
        m_colors.clear();
        m_red = m_green = m_blue = -1;
        return;
    case Kw::ListTable:
        setDest(Dest::ListTable);
        return;
    case Kw::List:
        if (s.dest == Dest::ListTable) {
            setDest(Dest::List);
            if (m_lists.size() < 4096)
                m_lists.emplace_back();
        }
        return;
    case Kw::ListLevel:
        if (s.dest == Dest::List) {
            setDest(Dest::ListLevel);
            if (!m_lists.empty() && m_lists.back().levels.size() < 9)
                m_lists.back().levels.emplace_back();
        }
        return;
    case Kw::LevelText:
        if (s.dest == Dest::ListLevel) {
            setDest(Dest::LevelText);
            m_levelText.clear();
        } else {
            setDest(Dest::Skip);
        }
        return;
    case Kw::ListOverrideTable:
        setDest(Dest::ListOverrideTable);
        return;
    case Kw::ListOverride:
        if (s.dest == Dest::ListOverrideTable) {
            setDest(Dest::ListOverride);
            m_overrideId = m_overrideLs = 0;
        }
        return;
    case Kw::PnText:
    case Kw::ListText:
        if (s.dest == Dest::Text) {
            flushRun();
            setDest(Dest::Fallback);
            m_fallback.clear();
        } else {
            setDest(Dest::Skip);
        }
        return;
    case Kw::Pn:
        if (s.dest == Dest::Text) {
            setDest(Dest::Pn);
            s.para.pn = PnKind::Decimal;
            s.para.pnLevel = 0;
        } else {
            setDest(Dest::Skip);
        }
        return;
    case Kw::Upr:
        s.uprOuter = s.dest;
        setDest(Dest::Upr);
        return;
    case Kw::Ud:
        if (s.dest == Dest::Upr) {
            s.dest = s.uprOuter;
            s.ownsDest = false;
        }
        return;
    default:
        break;
    }

    switch (s.dest) {
    case Dest::FontTable:
        switch (info.kw) {
        case Kw::F:
            m_fontEntry = clampInt(param, 0, 1 << 24);
            m_fonts[m_fontEntry] = Font{};
            m_fontName.clear();
            return;
        case Kw::FCharset:
            if (m_fontEntry >= 0) {
                Font& f = m_fonts[m_fontEntry];
                f.charset = param;
                if (const int cp = codepages::forCharset(param))
                    f.codePage = cp;
            }
            return;
        case Kw::Cpg:
            if (m_fontEntry >= 0 && m_fonts[m_fontEntry].charset != 2 && codepages::isKnown(param))
                m_fonts[m_fontEntry].codePage = param;
            return;
        case Kw::U:
            unicodeOut(param);
            m_skipCount = s.uc;
            return;
        case Kw::Uc:
            s.uc = clampInt(param, 0, 16);
            return;
        default:
            return;
        }
    case Dest::ColorTable:
        switch (info.kw) {
        case Kw::Red:
            m_red = clampInt(param, 0, 255);
            return;
        case Kw::Green:
            m_green = clampInt(param, 0, 255);
            return;
        case Kw::Blue:
            m_blue = clampInt(param, 0, 255);
            return;
        default:
            return;
        }
    case Dest::List:
        if (info.kw == Kw::ListId && !m_lists.empty())
            m_listById.insert(param, int(m_lists.size() - 1));
        return;
    case Dest::ListLevel:
        if (info.kw == Kw::LevelNfc && !m_lists.empty() && !m_lists.back().levels.empty())
            m_lists.back().levels.back().nfc = param;
        return;
    case Dest::ListOverride:
        if (info.kw == Kw::ListId)
            m_overrideId = param;
        else if (info.kw == Kw::Ls)
            m_overrideLs = param;
        return;
    case Dest::Pn:
        switch (info.kw) {
        case Kw::PnLvlBlt:
            s.para.pn = PnKind::Bullet;
            return;
        case Kw::PnLvlBody:
            return;
        case Kw::PnLvlCont:
            s.para.pn = PnKind::None;
            return;
        case Kw::PnLvl:
            s.para.pnLevel = clampInt(param - 1, 0, 8);
            return;
        case Kw::PnDec:
            if (s.para.pn != PnKind::Bullet)
                s.para.pn = PnKind::Decimal;
            return;
        case Kw::PnUcLtr:
            s.para.pn = PnKind::UpperAlpha;
            return;
        case Kw::PnLcLtr:
            s.para.pn = PnKind::LowerAlpha;
            return;
        case Kw::PnUcRm:
            s.para.pn = PnKind::UpperRoman;
            return;
        case Kw::PnLcRm:
            s.para.pn = PnKind::LowerRoman;
            return;
        default:
            return;
        }
    case Dest::Text:
    case Dest::Fallback:
    case Dest::LevelText:
        break;
    default:
        if (info.kw == Kw::U && hasParam)
            m_skipCount = s.uc;
        else if (info.kw == Kw::Uc)
            s.uc = clampInt(param, 0, 16);
        return;
    }

    switch (info.kw) {
    case Kw::Ansi:
        m_ansiCodePage = 1252;
        updateCodePage();
        return;
    case Kw::Mac:
        m_ansiCodePage = 10000;
        updateCodePage();
        return;
    case Kw::Pc:
        m_ansiCodePage = 437;
        updateCodePage();
        return;
    case Kw::Pca:
        m_ansiCodePage = 850;
        updateCodePage();
        return;
    case Kw::AnsiCpg:
        if (codepages::isKnown(param)) {
            m_ansiCodePage = param;
            updateCodePage();
        }
        return;
    case Kw::Deff:
        m_defaultFont = param;
        if (m_stack.size() == 1 || s.chr.font < 0) {
            s.chr.font = param;
            updateCodePage();
            m_formatDirty = true;
        }
        return;
    case Kw::F:
        s.chr.font = clampInt(param, 0, 1 << 24);
        updateCodePage();
        m_formatDirty = true;
        return;
    case Kw::Plain:
        s.chr = CharProps{};
        s.chr.font = m_defaultFont;
        s.hidden = false;
        updateCodePage();
        m_formatDirty = true;
        return;
    case Kw::Fs:
        s.chr.size = hasParam && param > 0 ? clampInt(param, 2, 3276) : kDefaultSize;
        m_formatDirty = true;
        return;
    case Kw::B:
        s.chr.bold = on;
        m_formatDirty = true;
        return;
    case Kw::I:
        s.chr.italic = on;
        m_formatDirty = true;
        return;
    case Kw::Ul:
        s.chr.underline = on;
        m_formatDirty = true;
        return;
    case Kw::UlNone:
        s.chr.underline = false;
        m_formatDirty = true;
        return;
    case Kw::Strike:
        s.chr.strike = on;
        m_formatDirty = true;
        return;
    case Kw::Cf:
        s.chr.fg = clampInt(param, 0, 1 << 24);
        m_formatDirty = true;
        return;
    case Kw::Cb:
        s.chr.bg = clampInt(param, 0, 1 << 24);
        m_formatDirty = true;
        return;
    case Kw::V:
        s.hidden = on;
        return;
    case Kw::U:
        if (hasParam) {
            unicodeOut(param);
            m_skipCount = s.uc;
        }
        return;
    case Kw::Uc:
        s.uc = clampInt(param, 0, 16);
        return;
    case Kw::Pard:
        s.para = ParaProps{};
        return;
    case Kw::Ql:
        s.para.align = 0;
        return;
    case Kw::Qc:
        s.para.align = 1;
        return;
    case Kw::Qr:
        s.para.align = 2;
        return;
    case Kw::Qj:
        s.para.align = 3;
        return;
    case Kw::Li:
        s.para.li = clampInt(param, -31680, 31680);
        return;
    case Kw::Ri:
        s.para.ri = clampInt(param, -31680, 31680);
        return;
    case Kw::Fi:
        s.para.fi = clampInt(param, -31680, 31680);
        return;
    case Kw::Sb:
        s.para.sb = clampInt(param, 0, 31680);
        return;
    case Kw::Sa:
        s.para.sa = clampInt(param, 0, 31680);
        return;
    case Kw::Sl:
        s.para.sl = clampInt(param, -31680, 31680);
        return;
    case Kw::SlMult:
        s.para.slMult = on;
        return;
    case Kw::Tqr:
        s.para.tabType = QTextOption::RightTab;
        return;
    case Kw::Tqc:
        s.para.tabType = QTextOption::CenterTab;
        return;
    case Kw::Tqdec:
        s.para.tabType = QTextOption::DelimiterTab;
        return;
    case Kw::Tx:
        if (s.para.tabs.size() < 64) {
            // A decimal stop aligns on the decimal comma of Spanish numbers.
            const QTextOption::Tab tab(clampInt(param, 0, 31680) / 15.0, s.para.tabType,
                                       s.para.tabType == QTextOption::DelimiterTab ? QChar(u',')
                                                                                   : QChar());
            // Stops in order of position, as the layout looks for the first one beyond.
            auto at =
                std::find_if(s.para.tabs.begin(), s.para.tabs.end(),
                             [&](const QTextOption::Tab& t) { return t.position >= tab.position; });
            if (at != s.para.tabs.end() && at->position == tab.position)
                *at = tab;
            else
                s.para.tabs.insert(at, tab);
        }
        s.para.tabType = QTextOption::LeftTab;
        return;
    case Kw::DefTab:
        if (param > 0)
            setDefaultTab(m_doc, clampInt(param, 1, 31680) / 15.0);
        return;
    case Kw::Ls:
        s.para.ls = std::max(param, 0);
        return;
    case Kw::Ilvl:
        s.para.ilvl = clampInt(param, 0, 8);
        return;
    case Kw::Tab:
        charOut(u'\t');
        return;
    case Kw::Line:
        charOut(0x2028);
        return;
    case Kw::Char:
        charOut(info.ch);
        return;
    case Kw::Par:
        if (s.dest == Dest::Text)
            paragraphEnd();
        return;
    case Kw::Row:
        if (s.dest == Dest::Text)
            paragraphEnd();
        return;
    case Kw::Cell:
        if (s.dest == Dest::Text)
            m_cellSeparator = true;
        return;
    default:
        return;
    }
}

} // namespace

namespace {

// Line ends of any system become paragraphs; characters a document cannot show as text
// (controls, object and frame markers, non-characters) are left out, unpaired surrogates
// become U+FFFD.
QString plainForDocument(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const QChar* c = text.constData();
    const QChar* end = c + text.size();
    for (; c < end; ++c) {
        const char16_t u = c->unicode();
        if (u == u'\r') {
            out += u'\n';
            if (c + 1 < end && c[1] == u'\n')
                ++c;
        } else if (c->isHighSurrogate() && c + 1 < end && c[1].isLowSurrogate()) {
            out += *c++;
            out += *c;
        } else if (c->isSurrogate()) {
            out += QChar(0xFFFD);
        } else if (u == u'\n' || isTextChar(u)) {
            out += *c;
        }
    }
    return out;
}

} // namespace

bool isRtf(const QByteArray& data)
{
    qsizetype i = 0;
    while (i < data.size() &&
           (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

QString decodeText(const QByteArray& data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(data.constData() + 3, data.size() - 3);
    if (data.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(data.mid(2));
    if (data.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(data.mid(2));
    const char16_t* table = codepages::singleByteTable(1252);
    QString out(data.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (const char c : data) {
        const uchar b = uchar(c);
        *o++ = QChar(b < 0x80 ? char16_t(b) : table[b - 0x80]);
    }
    return out;
}

void readRtf(const QByteArray& data, QTextDocument* doc)
{
    if (!doc)
        return;
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    if (!isRtf(data)) {
        setDefaultTab(doc, kDefaultTabStop);
        doc->setPlainText(plainForDocument(decodeText(data)));
    } else {
        Reader reader(data, doc);
        reader.run();
    }
    doc->setUndoRedoEnabled(undo);
}

} // namespace richtext
