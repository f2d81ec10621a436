#include "report/report.h"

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

// "d/M/yy" -> "dd/MM/yyyy": the short format with day and month widened to two digits
// and the year to four.
QString widenedShortDateFormat()
{
    const QString f = QLocale().dateFormat(QLocale::ShortFormat);
    QString out;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        qsizetype j = i;
        while (j < f.size() && f[j] == c)
            ++j;
        const qsizetype run = j - i;
        if (c == u'd' && run <= 2)
            out += QStringLiteral("dd");
        else if (c == u'M' && run <= 2)
            out += QStringLiteral("MM");
        else if (c == u'y')
            out += QStringLiteral("yyyy");
        else
            out += f.mid(i, run);
        i = j;
    }
    return out;
}

const QDate zeroDate(1899, 12, 30);

} // namespace

QString defaultFormat(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return d.isValid() ? QLocale().toString(d, widenedShortDateFormat()) : QString();
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return {};
        QString s = QLocale().toString(dt.date(), widenedShortDateFormat());
        if (dt.time() != QTime(0, 0))
            s += u' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
        return s;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QLocale().toString(value.toDouble(), 'g', 15);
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
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() == 0;
    default:
        return false;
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
    for (auto& s : sources_) {
        if (s->name().compare(source->name(), Qt::CaseInsensitive) == 0) {
            s = source;
            return;
        }
    }
    sources_.push_back(source);
}

const DataSource* Report::dataSource(const QString& name) const
{
    for (const DataSource* s : sources_) {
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
        : t_(t), sources_(sources), formatter_(formatter), date_(date), total_(knownTotal),
          progress_(progress)
    {
        out_ = std::make_shared<PreparedReport>();
        out_->title = t.name;
        out_->pageSize = t.page.sizeUnits();
        printable_ = t.page.printableUnits();
    }

    std::shared_ptr<PreparedReport> result() { return out_; }
    bool needsSecondRun() const { return deferredStretch_; }

    QVariant variable(const QString& name) const override
    {
        if (name.compare(u"Page", Qt::CaseInsensitive) == 0)
            return pageNumber_;
        if (name.compare(u"TotalPages", Qt::CaseInsensitive) == 0)
            return std::max(total_, 0);
        if (name.compare(u"Line#", Qt::CaseInsensitive) == 0 ||
            name.compare(u"Line", Qt::CaseInsensitive) == 0)
            return line_;
        if (name.compare(u"Date", Qt::CaseInsensitive) == 0)
            return date_;
        if (name.compare(u"Time", Qt::CaseInsensitive) == 0)
            return QTime::currentTime();
        return {};
    }

    QVariant field(const QString& source, const QString& field) const override
    {
        const Bound& b = bind(source, field);
        const int row = (b.source == rowSource_ && row_ >= 0) ? row_ : 0;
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
        for (const BandTemplate& band : t_.bands) {
            if (band.kind == BandKind::MasterData && !findSource(band.dataSource))
                throw Error(QStringLiteral("report %1: no data source \"%2\"")
                                .arg(t_.name, band.dataSource));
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
        const BandTemplate* header = t_.band(BandKind::PageHeader);
        header_ = header;
        for (const BandTemplate& band : t_.bands) {
            if (band.kind != BandKind::MasterData)
                continue;
            const DataSource* source = findSource(band.dataSource);
            rowSource_ = source;
            const int rows = source->rowCount();
            if (out_->pages.empty())
                newPage();
            for (int r = 0; r < rows; ++r) {
                row_ = r;
                line_ = r + 1;
                double height = 0;
                std::vector<Item> items = layoutBand(band, &height);
                placeBand(band, std::move(items), height);
            }
            row_ = -1;
            line_ = 0;
        }
        if (out_->pages.empty())
            newPage(); // a report without rows still shows its header
    }

    // Fills in the texts that waited for the page total.
    void resolveDeferred(int total)
    {
        total_ = total;
        for (const Deferred& d : deferred_) {
            row_ = d.row;
            line_ = d.line;
            pageNumber_ = d.pageNumber;
            PreparedObject& o = out_->pages[d.page].objects[d.index];
            const Style& st = out_->styles[o.style];
            double lh = 0;
            const QStringList lines = wrap(*d.obj, evalText(*d.obj), st, o.rect.height(), &lh);
            o.text = lines.join(u'\n');
        }
        deferred_.clear();
    }

private:
    struct Bound {
        const DataSource* source;
        int column;
    };

    const DataSource* findSource(const QString& name) const
    {
        for (const DataSource* s : sources_) {
            if (s->name().compare(name, Qt::CaseInsensitive) == 0)
                return s;
        }
        return nullptr;
    }

    const Bound& bind(const QString& source, const QString& field) const
    {
        const QString key = source + QChar(0x1f) + field;
        auto it = bound_.constFind(key);
        if (it != bound_.constEnd())
            return *it;
        const DataSource* s = findSource(source);
        if (!s)
            throw Error(QStringLiteral("report %1: no data source \"%2\"").arg(t_.name, source));
        const int column = s->fieldIndex(field);
        if (column < 0)
            throw Error(QStringLiteral("report %1: data source \"%2\" has no field \"%3\"")
                            .arg(t_.name, source, field));
        return *bound_.insert(key, Bound{s, column});
    }

    void checkVariables(const Expression& e, const QStringList& known, const QString& where) const
    {
        // A variable the engine does not know would silently print nothing: refuse it.
        for (const QString& v : e.variableNames()) {
            if (!known.contains(v, Qt::CaseInsensitive))
                throw Error(QStringLiteral("report %1: object \"%2\" uses unknown variable \"%3\"")
                                .arg(t_.name, where, v));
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
            s += formatter_ ? formatter_(v) : defaultFormat(v);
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
        while (metrics_.size() <= style)
            metrics_.push_back(nullptr);
        if (!metrics_[style])
            metrics_[style] =
                std::make_unique<QFontMetricsF>(out_->styles[style].font, referenceDevice());
        return *metrics_[style];
    }

    double maxAdvance(quint16 style)
    {
        while (maxAdvance_.size() <= style)
            maxAdvance_.push_back(-1);
        if (maxAdvance_[style] < 0)
            maxAdvance_[style] = metrics(style).maxWidth();
        return maxAdvance_[style];
    }

    // Breaks a memo's text into the lines it prints; without autoHeight only the lines that
    // fit the object's height are kept (the first always).
    QStringList wrap(const ObjectTemplate& o, const QString& text, const Style& st, double height,
                     double* lineHeight)
    {
        const quint16 si = out_->addStyle(st);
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
        auto it = styleCache_.constFind(key);
        if (it != styleCache_.constEnd())
            return *it;
        const quint16 i = out_->addStyle(styleFor(o, highlighted));
        styleCache_.insert(key, i);
        return i;
    }

    Item makeItem(const ObjectTemplate& o)
    {
        Item it;
        it.obj = &o;
        it.rect = o.rect;
        it.name = out_->addName(o.name);
        const bool highlighted =
            !o.highlight.condition.isNull() && isTrue(o.highlight.condition.evaluate(*this));
        it.style = styleIndex(o, highlighted);
        const Style& st = out_->styles[it.style];
        switch (o.kind) {
        case ObjectKind::Line:
            it.kind = PreparedObject::Line;
            it.rect.setHeight(0);
            break;
        case ObjectKind::Memo: {
            it.kind = PreparedObject::Text;
            it.padTop = st.padding.top();
            it.deferred = total_ < 0 && o.text.uses(QStringLiteral("TotalPages"));
            if (it.deferred && o.autoHeight)
                deferredStretch_ = true;
            const QString text = evalText(o);
            if (o.suppressRepeated) {
                auto last = lastText_.find(&o);
                const bool repeated = last != lastText_.end() && *last == text;
                lastText_.insert(&o, text);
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
                top.printable = !top.lines.isEmpty() || out_->styles[top.style].fill.has_value();
                bottom.printable =
                    !bottom.lines.isEmpty() || out_->styles[bottom.style].fill.has_value();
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
        const double bottom = printable_.height();
        for (;;) {
            const double room = bottom - y_;
            if (height <= room + eps) {
                emitItems(items, y_);
                y_ += height;
                return;
            }
            const bool pageHasRows = y_ > headerHeight_ + eps;
            if (!pageHasRows && room <= eps)
                throw Error(QStringLiteral("report %1: the page header leaves no room for data")
                                .arg(t_.name));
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
            emitItems(first, y_);
            height -= cut;
            newPage();
        }
    }

    void emitItems(const std::vector<Item>& items, double y)
    {
        if (out_->pages.empty())
            newPage();
        const int pageIndex = out_->pageCount() - 1;
        auto& objects = out_->pages.back().objects;
        for (const Item& it : items) {
            if (!it.printable)
                continue;
            if (it.kind == PreparedObject::Rich && !it.rich)
                continue;
            PreparedObject o;
            o.kind = it.kind;
            o.style = it.style;
            o.name = it.name;
            o.row = row_;
            o.rect = it.rect.translated(printable_.left(), printable_.top() + y);
            if (it.kind == PreparedObject::Text)
                o.text = it.lines.join(u'\n');
            if (it.kind == PreparedObject::Rich) {
                o.rich = it.rich;
                o.richOffset = it.richOffset;
            }
            if (it.deferred)
                deferred_.push_back({pageIndex, objects.size(), it.obj, row_, line_, pageNumber_});
            objects.push_back(std::move(o));
        }
    }

    void newPage()
    {
        if (progress_ && !out_->pages.empty() && !progress_(out_->pageCount(), 0))
            throw Stopped{};
        out_->pages.emplace_back();
        pageNumber_ = out_->pageCount();
        y_ = 0;
        headerHeight_ = 0;
        if (header_) {
            // The header reads the row being printed, but it is not that row's band.
            const int savedLine = line_;
            line_ = 0;
            double h = 0;
            std::vector<Item> items = layoutBand(*header_, &h);
            const int savedRow = row_;
            row_ = -1;
            emitItems(items, 0);
            row_ = savedRow;
            line_ = savedLine;
            y_ = std::min(h, printable_.height());
            headerHeight_ = y_;
        }
    }

    const Template& t_;
    const std::vector<const DataSource*>& sources_;
    const ValueFormatter& formatter_;
    QDate date_;
    int total_; // -1 while unknown
    const Progress& progress_;
    std::shared_ptr<PreparedReport> out_;
    QRectF printable_;
    const BandTemplate* header_ = nullptr;
    const DataSource* rowSource_ = nullptr;
    int row_ = -1;
    int line_ = 0;
    int pageNumber_ = 0;
    double y_ = 0;
    double headerHeight_ = 0;
    std::vector<Deferred> deferred_;
    bool deferredStretch_ = false;
    mutable QHash<QString, Bound> bound_;
    QHash<QPair<const void*, bool>, quint16> styleCache_;
    QHash<const ObjectTemplate*, QString> lastText_;
    std::vector<std::unique_ptr<QFontMetricsF>> metrics_;
    std::vector<double> maxAdvance_;
};

} // namespace

std::shared_ptr<const PreparedReport> Report::prepare(const Progress& progress)
{
    prepared_.reset();
    const QDate date = date_.isValid() ? date_ : QDate::currentDate();
    // Without two passes the total is not known while printing and reads as 0.
    const int firstTotal = template_.doublePass ? -1 : 0;
    try {
        Run first(template_, sources_, formatter_, date, firstTotal, progress);
        first.validate();
        first.run();
        std::shared_ptr<PreparedReport> result = first.result();
        if (template_.doublePass) {
            const int total = result->pageCount();
            if (first.needsSecondRun()) {
                // A growing object shows the total: lay everything out again knowing it.
                Run second(template_, sources_, formatter_, date, total, progress);
                second.run();
                result = second.result();
            } else {
                first.resolveDeferred(total);
            }
        }
        if (progress && !progress(result->pageCount(), result->pageCount()))
            return nullptr;
        prepared_ = result;
    } catch (const Stopped&) {
        return nullptr;
    }
    return prepared_;
}

} // namespace report
