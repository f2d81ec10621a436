#include "report/report.h"

#include "common/tiposvariant.h"
#include "report/error.h"
#include "report/richcontent.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr double eps = 0.01;

const QDate zeroDate(1899, 12, 30);

} // namespace

QString defaultFormat(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate: {
        // A numeric format: QDate writes it the same under every locale.
        const QDate d = value.toDate();
        return d.isValid() ? d.toString(QStringView(dateFormat)) : QString();
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return {};
        QString s = dt.date().toString(QStringView(dateFormat));
        if (dt.time() != QTime(0, 0))
            s += u' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
        return s;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QLocale(QLocale::Spanish, QLocale::Spain).toString(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

bool isZeroValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate() == zeroDate;
    case QMetaType::QDateTime:
        return value.toDateTime().date() == zeroDate && value.toDateTime().time() == QTime(0, 0);
    default:
        return EsNumero(value) && value.toDouble() == 0;
    }
}

QString PreparedReport::plainText(const PreparedObject& o) const
{
    if (o.kind == PreparedObject::Rich)
        return o.rich ? o.rich->plainText : QString();
    QString t = o.text;
    t.replace(u'\n', u' ');
    return t;
}

std::vector<const PreparedObject*> PreparedReport::objects(const QString& name, int page) const
{
    std::vector<const PreparedObject*> out;
    const qint32 index = static_cast<qint32>(objectNames.indexOf(name));
    if (index < 0)
        return out;
    const int first = page < 0 ? 0 : page;
    const int last = page < 0 ? pageCount() - 1 : std::min(page, pageCount() - 1);
    for (int p = first; p <= last; ++p) {
        for (const PreparedObject& o : pages[p].objects) {
            if (o.name == index)
                out.push_back(&o);
        }
    }
    return out;
}

quint16 PreparedReport::addStyle(const Style& s)
{
    for (size_t i = 0; i < styles.size(); ++i) {
        if (styles[i] == s)
            return static_cast<quint16>(i);
    }
    if (styles.size() >= 0xffff)
        throw Error(QStringLiteral("too many distinct styles"));
    styles.push_back(s);
    return static_cast<quint16>(styles.size() - 1);
}

qint32 PreparedReport::addName(const QString& name)
{
    const qsizetype i = objectNames.indexOf(name);
    if (i >= 0)
        return static_cast<qint32>(i);
    objectNames.append(name);
    return static_cast<qint32>(objectNames.size() - 1);
}

void Report::setDataSource(const DataSource* source)
{
    if (!source)
        return;
    for (auto& s : m_sources) {
        if (s->name().compare(source->name(), Qt::CaseInsensitive) == 0) {
            s = source;
            return;
        }
    }
    m_sources.push_back(source);
}

const DataSource* Report::dataSource(const QString& name) const
{
    for (const DataSource* s : m_sources) {
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return s;
    }
    return nullptr;
}

namespace {

QFont makeFont(const FontTemplate& f)
{
    QFont font(f.family);
    font.setPixelSize(f.pixelSize);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// One object of a band being laid out, in band coordinates.
struct Item {
    const ObjectTemplate* obj = nullptr;
    PreparedObject::Kind kind = PreparedObject::Text;
    QRectF rect;
    quint16 style = 0;
    qint32 name = -1;
    bool printable = true; // false: keeps its room but draws nothing
    bool deferred = false; // its text waits for the page total
    QStringList lines;     // Text
    double lineHeight = 0;
    double padTop = 0;
    std::shared_ptr<RichBlock> rich; // Rich
    std::vector<double> richLineBottoms;
    double richOffset = 0;
};

struct Deferred {
    int page;
    size_t index;
    const ObjectTemplate* obj;
    int row;
    int line;
    int pageNumber;
};

// Thrown out of a run when its progress asked to stop.
struct Stopped {};

class Run : public EvalContext {
public:
    Run(const Template& t, const std::vector<const DataSource*>& sources,
        const ValueFormatter& formatter, QDate date, int knownTotal, const Progress& progress)
        : m_t(t), m_sources(sources), m_formatter(formatter), m_date(date), m_total(knownTotal),
          m_progress(progress)
    {
        m_out = std::make_shared<PreparedReport>();
        m_out->title = t.title.isEmpty() ? t.name : t.title;
        m_out->pageSize = t.page.sizeUnits();
        m_printable = t.page.printableUnits();
    }

    std::shared_ptr<PreparedReport> result() { return m_out; }
    bool needsSecondRun() const { return m_deferredStretch; }

    QVariant variable(const QString& name) const override
    {
        if (name.compare(u"Page", Qt::CaseInsensitive) == 0)
            return m_pageNumber;
        if (name.compare(u"TotalPages", Qt::CaseInsensitive) == 0)
            return std::max(m_total, 0);
        if (name.compare(u"Line#", Qt::CaseInsensitive) == 0 ||
            name.compare(u"Line", Qt::CaseInsensitive) == 0)
            return m_line;
        if (name.compare(u"Date", Qt::CaseInsensitive) == 0)
            return m_date;
        if (name.compare(u"Time", Qt::CaseInsensitive) == 0)
            return QTime::currentTime();
        return {};
    }

    QVariant field(const QString& source, const QString& field) const override
    {
        const Bound& b = bind(source, field);
        const int row = (b.source == m_rowSource && m_row >= 0) ? m_row : 0;
        if (row >= b.source->rowCount())
            return {};
        return b.source->value(row, b.column);
    }

    // Checks every source, field and variable the template uses before anything prints.
    void validate()
    {
        static const QStringList known = {QStringLiteral("Page"),  QStringLiteral("TotalPages"),
                                          QStringLiteral("Line#"), QStringLiteral("Line"),
                                          QStringLiteral("Date"),  QStringLiteral("Time")};
        auto check = [&](const Expression& e, const QString&) {
            for (const auto& [source, field] : e.fieldRefs())
                bind(source, field);
        };
        for (const BandTemplate& band : m_t.bands) {
            if (band.kind == BandKind::MasterData && !findSource(band.dataSource))
                throw Error(QStringLiteral("report %1: no data source \"%2\"")
                                .arg(m_t.name, band.dataSource));
            for (const ObjectTemplate& o : band.objects) {
                for (const auto& part : o.text.parts) {
                    if (!part.expression.isNull()) {
                        check(part.expression, o.name);
                        checkVariables(part.expression, known, o.name);
                    }
                }
                if (!o.highlight.condition.isNull()) {
                    check(o.highlight.condition, o.name);
                    checkVariables(o.highlight.condition, known, o.name);
                }
            }
        }
    }

    void run()
    {
        const BandTemplate* header = m_t.band(BandKind::PageHeader);
        m_header = header;
        for (const BandTemplate& band : m_t.bands) {
            if (band.kind != BandKind::MasterData)
                continue;
            const DataSource* source = findSource(band.dataSource);
            m_rowSource = source;
            const int rows = source->rowCount();
            if (m_out->pages.empty())
                newPage();
            for (int r = 0; r < rows; ++r) {
                m_row = r;
                m_line = r + 1;
                double height = 0;
                std::vector<Item> items = layoutBand(band, &height);
                placeBand(band, std::move(items), height);
            }
            m_row = -1;
            m_line = 0;
        }
        if (m_out->pages.empty())
            newPage(); // a report without rows still shows its header
    }

    // Fills in the texts that waited for the page total.
    void resolveDeferred(int total)
    {
        m_total = total;
        for (const Deferred& d : m_deferred) {
            m_row = d.row;
            m_line = d.line;
            m_pageNumber = d.pageNumber;
            PreparedObject& o = m_out->pages[d.page].objects[d.index];
            const Style& st = m_out->styles[o.style];
            double lh = 0;
            const QStringList lines = wrap(*d.obj, evalText(*d.obj), st, o.rect.height(), &lh);
            o.text = lines.join(u'\n');
        }
        m_deferred.clear();
    }

private:
    struct Bound {
        const DataSource* source;
        int column;
    };

    const DataSource* findSource(const QString& name) const
    {
        for (const DataSource* s : m_sources) {
            if (s->name().compare(name, Qt::CaseInsensitive) == 0)
                return s;
        }
        return nullptr;
    }

    const Bound& bind(const QString& source, const QString& field) const
    {
        const QString key = source + QChar(0x1f) + field;
        auto it = m_bound.constFind(key);
        if (it != m_bound.constEnd())
            return *it;
        const DataSource* s = findSource(source);
        if (!s)
            throw Error(QStringLiteral("report %1: no data source \"%2\"").arg(m_t.name, source));
        const int column = s->fieldIndex(field);
        if (column < 0)
            throw Error(QStringLiteral("report %1: data source \"%2\" has no field \"%3\"")
                            .arg(m_t.name, source, field));
        return *m_bound.insert(key, Bound{s, column});
    }

    void checkVariables(const Expression& e, const QStringList& known, const QString& where) const
    {
        // A variable the engine does not know would silently print nothing: refuse it.
        for (const QString& v : e.variableNames()) {
            if (!known.contains(v, Qt::CaseInsensitive))
                throw Error(QStringLiteral("report %1: object \"%2\" uses unknown variable \"%3\"")
                                .arg(m_t.name, where, v));
        }
    }

    QString evalText(const ObjectTemplate& o) const
    {
        QString s;
        for (const auto& part : o.text.parts) {
            if (part.expression.isNull()) {
                s += part.literal;
                continue;
            }
            const QVariant v = part.expression.evaluate(*this);
            if (o.hideZeros && isZeroValue(v))
                continue;
            s += m_formatter ? m_formatter(v) : defaultFormat(v);
        }
        return s;
    }

    QVariant evalContent(const ObjectTemplate& o) const
    {
        // A rich object's content is one expression; keep its bytes as they come.
        if (o.text.parts.size() == 1 && !o.text.parts[0].expression.isNull())
            return o.text.parts[0].expression.evaluate(*this);
        return evalText(o).toUtf8();
    }

    const QFontMetricsF& metrics(quint16 style)
    {
        while (m_metrics.size() <= style)
            m_metrics.push_back(nullptr);
        if (!m_metrics[style])
            m_metrics[style] =
                std::make_unique<QFontMetricsF>(m_out->styles[style].font, referenceDevice());
        return *m_metrics[style];
    }

    double maxAdvance(quint16 style)
    {
        while (m_maxAdvance.size() <= style)
            m_maxAdvance.push_back(-1);
        if (m_maxAdvance[style] < 0)
            m_maxAdvance[style] = metrics(style).maxWidth();
        return m_maxAdvance[style];
    }

    // Breaks a memo's text into the lines it prints; without autoHeight only the lines that
    // fit the object's height are kept (the first always).
    QStringList wrap(const ObjectTemplate& o, const QString& text, const Style& st, double height,
                     double* lineHeight)
    {
        const quint16 si = m_out->addStyle(st);
        const QFontMetricsF& fm = metrics(si);
        *lineHeight = fm.lineSpacing();
        if (text.isEmpty())
            return {};
        const double width = std::max(1.0, o.rect.width() - st.padding.left() - st.padding.right());
        QStringList lines;
        const bool simple = !text.contains(u'\n') && !text.contains(u'\r');
        // Most field texts are short: when even the widest glyph repeated fits, skip shaping.
        if (simple && (!o.wordWrap || text.size() * maxAdvance(si) <= width ||
                       fm.horizontalAdvance(text) <= width)) {
            lines.append(text);
        } else {
            QString t = text;
            t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            t.replace(u'\r', u'\n');
            t.replace(u'\n', QChar::LineSeparator);
            QTextLayout layout(t, st.font, referenceDevice());
            QTextOption opt;
            opt.setWrapMode(o.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                       : QTextOption::NoWrap);
            opt.setUseDesignMetrics(true);
            layout.setTextOption(opt);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                QString part = t.mid(line.textStart(), line.textLength());
                while (!part.isEmpty() &&
                       (part.back().isSpace() || part.back() == QChar::LineSeparator))
                    part.chop(1);
                lines.append(part);
            }
            layout.endLayout();
        }
        if (!o.autoHeight) {
            const double room = height - st.padding.top() - st.padding.bottom();
            const qsizetype fit =
                std::max<qsizetype>(1, qsizetype(std::floor(room / *lineHeight + 0.05)));
            if (lines.size() > fit)
                lines = lines.mid(0, fit);
        }
        return lines;
    }

    Style styleFor(const ObjectTemplate& o, bool highlighted) const
    {
        Style st;
        st.font = makeFont(o.font);
        st.textColor = o.font.color;
        st.fill = o.fill;
        st.alignment = o.alignment;
        st.padding = o.padding;
        if (o.kind == ObjectKind::Line) {
            st.textColor = o.lineColor;
            st.lineWidth = o.lineWidth;
            st.padding = QMarginsF();
            st.fill.reset();
        }
        if (highlighted) {
            if (o.highlight.fill)
                st.fill = o.highlight.fill;
            if (o.highlight.fontColor)
                st.textColor = *o.highlight.fontColor;
        }
        return st;
    }

    quint16 styleIndex(const ObjectTemplate& o, bool highlighted)
    {
        const auto key = qMakePair(static_cast<const void*>(&o), highlighted);
        auto it = m_styleCache.constFind(key);
        if (it != m_styleCache.constEnd())
            return *it;
        const quint16 i = m_out->addStyle(styleFor(o, highlighted));
        m_styleCache.insert(key, i);
        return i;
    }

    Item makeItem(const ObjectTemplate& o)
    {
        Item it;
        it.obj = &o;
        it.rect = o.rect;
        it.name = m_out->addName(o.name);
        const bool highlighted =
            !o.highlight.condition.isNull() && isTrue(o.highlight.condition.evaluate(*this));
        it.style = styleIndex(o, highlighted);
        const Style& st = m_out->styles[it.style];
        switch (o.kind) {
        case ObjectKind::Line:
            it.kind = PreparedObject::Line;
            it.rect.setHeight(0);
            break;
        case ObjectKind::Memo: {
            it.kind = PreparedObject::Text;
            it.padTop = st.padding.top();
            it.deferred = m_total < 0 && o.text.uses(QStringLiteral("TotalPages"));
            if (it.deferred && o.autoHeight)
                m_deferredStretch = true;
            const QString text = evalText(o);
            if (o.suppressRepeated) {
                auto last = m_lastText.find(&o);
                const bool repeated = last != m_lastText.end() && *last == text;
                m_lastText.insert(&o, text);
                if (repeated) {
                    it.printable = false;
                    break;
                }
            }
            it.lines = wrap(o, text, st, o.rect.height(), &it.lineHeight);
            if (o.autoHeight) {
                it.rect.setHeight(it.lines.size() * it.lineHeight + st.padding.top() +
                                  st.padding.bottom());
            }
            it.printable = !it.lines.isEmpty() || st.fill.has_value();
            break;
        }
        case ObjectKind::RichText: {
            it.kind = PreparedObject::Rich;
            it.padTop = st.padding.top();
            const QVariant v = evalContent(o);
            const QByteArray bytes =
                v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
            const double inner =
                std::max(1.0, o.rect.width() - st.padding.left() - st.padding.right());
            auto block = std::make_shared<RichBlock>();
            block->content = bytes;
            if (!bytes.isEmpty()) {
                auto doc = makeRichDocument(bytes, inner, st.font);
                block->contentHeight = doc->size().height();
                block->plainText = doc->toPlainText();
                block->useRuns = extractRuns(*doc, block->runs);
                QAbstractTextDocumentLayout* layout = doc->documentLayout();
                for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
                    const QRectF br = layout->blockBoundingRect(b);
                    const QTextLayout* tl = b.layout();
                    for (int i = 0; i < tl->lineCount(); ++i) {
                        const QTextLine l = tl->lineAt(i);
                        it.richLineBottoms.push_back(br.top() + l.y() + l.height());
                    }
                }
                std::sort(it.richLineBottoms.begin(), it.richLineBottoms.end());
            }
            if (o.autoHeight)
                it.rect.setHeight(block->contentHeight + st.padding.top() + st.padding.bottom());
            it.printable = block->contentHeight > 0 || st.fill.has_value();
            it.rich = std::move(block);
            break;
        }
        }
        return it;
    }

    // Evaluates a band for the current row, grows what grows and moves what lies below.
    std::vector<Item> layoutBand(const BandTemplate& band, double* height)
    {
        std::vector<Item> items;
        items.reserve(band.objects.size());
        for (const ObjectTemplate& o : band.objects)
            items.push_back(makeItem(o));
        // Top-to-bottom, so a move propagates to what lies below the moved object.
        std::vector<size_t> order(items.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return band.objects[a].rect.top() < band.objects[b].rect.top();
        });
        double grown = 0;
        for (size_t k = 0; k < order.size(); ++k) {
            Item& it = items[order[k]];
            const QRectF& design = it.obj->rect;
            if (it.obj->shift) {
                double delta = 0;
                for (size_t m = 0; m < k; ++m) {
                    const Item& above = items[order[m]];
                    const QRectF& ad = above.obj->rect;
                    if (ad.bottom() <= design.top() + eps && &above != &it)
                        delta = std::max(delta, above.rect.bottom() - ad.bottom());
                }
                it.rect.moveTop(design.top() + delta);
            }
            grown = std::max(grown, it.rect.bottom() - design.bottom());
        }
        *height = band.height + (band.stretch ? grown : 0);
        return items;
    }

    double cutPoint(const Item& it, double cut) const
    {
        if (it.kind == PreparedObject::Text) {
            if (it.lines.isEmpty())
                return cut; // a plain strip may be cut anywhere
            const double first = it.rect.top() + it.padTop;
            const int k = int(std::floor((cut - first) / it.lineHeight + 1e-6));
            if (k <= 0)
                return it.rect.top();
            if (k >= it.lines.size())
                return cut;
            return first + k * it.lineHeight;
        }
        if (it.kind == PreparedObject::Rich) {
            const double origin =
                it.rect.top() + (it.richOffset > 0 ? 0 : it.padTop) - it.richOffset;
            double best = it.rect.top();
            for (double b : it.richLineBottoms) {
                const double y = origin + b;
                if (y <= it.rect.top() + eps)
                    continue;
                if (y <= cut + eps)
                    best = y;
                else
                    break;
            }
            return best;
        }
        return cut;
    }

    // The highest cut at or above y that breaks no line of text.
    double findCut(const std::vector<Item>& items, double y) const
    {
        double cut = y;
        for (bool changed = true; changed;) {
            changed = false;
            for (const Item& it : items) {
                if (!it.printable || it.rect.top() >= cut - eps || it.rect.bottom() <= cut + eps)
                    continue;
                const double c = cutPoint(it, cut);
                if (c < cut - eps) {
                    cut = c;
                    changed = true;
                }
            }
        }
        return cut;
    }

    void splitItems(std::vector<Item>& items, double cut, std::vector<Item>& first)
    {
        std::vector<Item> rest;
        for (Item& it : items) {
            const bool startsAbove =
                it.rect.top() < cut - eps || (it.rect.height() == 0 && it.rect.top() <= cut + eps);
            if (startsAbove && it.rect.bottom() <= cut + eps) {
                first.push_back(std::move(it));
                continue;
            }
            if (!startsAbove) {
                it.rect.translate(0, -cut);
                rest.push_back(std::move(it));
                continue;
            }
            Item top = it;
            top.rect.setBottom(cut);
            Item bottom = std::move(it);
            bottom.rect =
                QRectF(bottom.rect.left(), 0, bottom.rect.width(), bottom.rect.bottom() - cut);
            if (top.kind == PreparedObject::Text && !top.lines.isEmpty()) {
                const double firstLine = top.rect.top() + top.padTop;
                const qsizetype k = std::clamp<qsizetype>(
                    qsizetype(std::floor((cut - firstLine) / top.lineHeight + 1e-6)), 0,
                    top.lines.size());
                top.lines = top.lines.mid(0, k);
                bottom.lines = bottom.lines.mid(k);
                top.printable = !top.lines.isEmpty() || m_out->styles[top.style].fill.has_value();
                bottom.printable =
                    !bottom.lines.isEmpty() || m_out->styles[bottom.style].fill.has_value();
                bottom.padTop = 0;
            } else if (top.kind == PreparedObject::Rich) {
                const double shown = cut - top.rect.top() - (top.richOffset > 0 ? 0 : top.padTop);
                bottom.richOffset = top.richOffset + std::max(0.0, shown);
            }
            first.push_back(std::move(top));
            rest.push_back(std::move(bottom));
        }
        items = std::move(rest);
    }

    void placeBand(const BandTemplate& band, std::vector<Item> items, double height)
    {
        const double bottom = m_printable.height();
        for (;;) {
            const double room = bottom - m_y;
            if (height <= room + eps) {
                emitItems(items, m_y);
                m_y += height;
                return;
            }
            const bool pageHasRows = m_y > m_headerHeight + eps;
            if (!pageHasRows && room <= eps)
                throw Error(QStringLiteral("report %1: the page header leaves no room for data")
                                .arg(m_t.name));
            if (!band.allowSplit && pageHasRows) {
                newPage();
                continue;
            }
            double cut = findCut(items, room);
            if (cut <= eps) {
                if (pageHasRows) {
                    newPage();
                    continue;
                }
                cut = room; // nothing fits even on an empty page: cut through
            }
            std::vector<Item> first;
            splitItems(items, cut, first);
            emitItems(first, m_y);
            height -= cut;
            newPage();
        }
    }

    void emitItems(const std::vector<Item>& items, double y)
    {
        if (m_out->pages.empty())
            newPage();
        const int pageIndex = m_out->pageCount() - 1;
        auto& objects = m_out->pages.back().objects;
        for (const Item& it : items) {
            if (!it.printable)
                continue;
            if (it.kind == PreparedObject::Rich && !it.rich)
                continue;
            PreparedObject o;
            o.kind = it.kind;
            o.style = it.style;
            o.name = it.name;
            o.row = m_row;
            o.rect = it.rect.translated(m_printable.left(), m_printable.top() + y);
            if (it.kind == PreparedObject::Text)
                o.text = it.lines.join(u'\n');
            if (it.kind == PreparedObject::Rich) {
                o.rich = it.rich;
                o.richOffset = it.richOffset;
            }
            if (it.deferred)
                m_deferred.push_back(
                    {pageIndex, objects.size(), it.obj, m_row, m_line, m_pageNumber});
            objects.push_back(std::move(o));
        }
    }

    void newPage()
    {
        if (m_progress && !m_out->pages.empty() && !m_progress(m_out->pageCount(), 0))
            throw Stopped{};
        m_out->pages.emplace_back();
        m_pageNumber = m_out->pageCount();
        m_y = 0;
        m_headerHeight = 0;
        if (m_header) {
            // The header reads the row being printed, but it is not that row's band.
            const int savedLine = m_line;
            m_line = 0;
            double h = 0;
            std::vector<Item> items = layoutBand(*m_header, &h);
            const int savedRow = m_row;
            m_row = -1;
            emitItems(items, 0);
            m_row = savedRow;
            m_line = savedLine;
            m_y = std::min(h, m_printable.height());
            m_headerHeight = m_y;
        }
    }

    const Template& m_t;
    const std::vector<const DataSource*>& m_sources;
    const ValueFormatter& m_formatter;
    QDate m_date;
    int m_total; // -1 while unknown
    const Progress& m_progress;
    std::shared_ptr<PreparedReport> m_out;
    QRectF m_printable;
    const BandTemplate* m_header = nullptr;
    const DataSource* m_rowSource = nullptr;
    int m_row = -1;
    int m_line = 0;
    int m_pageNumber = 0;
    double m_y = 0;
    double m_headerHeight = 0;
    std::vector<Deferred> m_deferred;
    bool m_deferredStretch = false;
    mutable QHash<QString, Bound> m_bound;
    QHash<QPair<const void*, bool>, quint16> m_styleCache;
    QHash<const ObjectTemplate*, QString> m_lastText;
    std::vector<std::unique_ptr<QFontMetricsF>> m_metrics;
    std::vector<double> m_maxAdvance;
};

} // namespace

std::shared_ptr<const PreparedReport> Report::prepare(const Progress& progress)
{
    m_prepared.reset();
    const QDate date = m_date.isValid() ? m_date : QDate::currentDate();
    // Without two passes the total is not known while printing and reads as 0.
    const int firstTotal = m_template.doublePass ? -1 : 0;
    try {
        Run first(m_template, m_sources, m_formatter, date, firstTotal, progress);
        first.validate();
        first.run();
        std::shared_ptr<PreparedReport> result = first.result();
        if (m_template.doublePass) {
            const int total = result->pageCount();
            if (first.needsSecondRun()) {
                // A growing object shows the total: lay everything out again knowing it.
                Run second(m_template, m_sources, m_formatter, date, total, progress);
                second.run();
                result = second.result();
            } else {
                first.resolveDeferred(total);
            }
        }
        if (progress && !progress(result->pageCount(), result->pageCount()))
            return nullptr;
        m_prepared = result;
    } catch (const Stopped&) {
        return nullptr;
    }
    return m_prepared;
}

} // namespace report
