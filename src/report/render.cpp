#include "report/render.h"

#include "report/error.h"
#include "report/richcontent.h"
#include "report/template.h"

#include "richtext/paragraphs.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <memory>
#include <vector>

namespace report {

namespace {

void drawText(QPainter& p, const PreparedObject& o, const Style& st, const QFontMetricsF& fm)
{
    if (st.fill)
        p.fillRect(o.rect, *st.fill);
    if (o.text.isEmpty())
        return;
    p.setFont(st.font);
    p.setPen(st.textColor);
    const QRectF inner = o.rect.marginsRemoved(st.padding);
    const QStringList lines = o.text.split(u'\n');
    const double lh = fm.lineSpacing();
    double y = inner.top();
    const double used = lines.size() * lh;
    if (st.alignment & Qt::AlignVCenter)
        y += (inner.height() - used) / 2;
    else if (st.alignment & Qt::AlignBottom)
        y += inner.height() - used;
    for (const QString& line : lines) {
        double x = inner.left();
        if (st.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
            const double w = fm.horizontalAdvance(line);
            x = (st.alignment & Qt::AlignRight) ? inner.right() - w
                                                : inner.left() + (inner.width() - w) / 2;
        }
        p.drawText(QPointF(x, y + fm.ascent()), line);
        y += lh;
    }
}

void drawRich(QPainter& p, const PreparedObject& o, const Style& st)
{
    if (st.fill)
        p.fillRect(o.rect, *st.fill);
    if (!o.rich || o.rich->content.isEmpty())
        return;
    const QRectF inner = o.rect.marginsRemoved(st.padding);
    const double top = o.rect.top() + (o.richOffset > 0 ? 0 : st.padding.top());
    const RichBlock& block = *o.rich;
    if (block.useRuns) {
        // Only whole lines of this part: the cut between parts falls between lines.
        const double from = o.richOffset - 0.01;
        const double to = o.richOffset + (o.rect.bottom() - top) + 0.01;
        const QPointF shift(inner.left(), top - o.richOffset);
        for (const RichRun& r : block.runs) {
            if (r.top < from || r.bottom > to)
                continue;
            p.setPen(r.color.isValid() ? r.color : st.textColor);
            p.drawGlyphRun(shift + r.origin, r.glyphs);
        }
        return;
    }
    auto doc = makeRichDocument(block.content, inner.width(), st.font);
    const bool partial = o.richOffset > 0 || top + doc->size().height() > o.rect.bottom() + 0.5;
    p.save();
    if (partial)
        p.setClipRect(o.rect, Qt::IntersectClip);
    p.translate(inner.left(), top - o.richOffset);
    QAbstractTextDocumentLayout::PaintContext ctx;
    // Paper is white whatever the desktop theme says.
    ctx.palette.setColor(QPalette::Text, st.textColor);
    ctx.clip = QRectF(0, o.richOffset, inner.width(), o.rect.height());
    doc->documentLayout()->draw(&p, ctx);
    richtext::drawListLabels(&p, doc.get(), ctx.clip, ctx.palette.text());
    p.restore();
}

} // namespace

QPageLayout pageLayoutOf(const PreparedReport& report)
{
    QSizeF s = report.pageSize / unitsPerMm;
    const bool landscape = s.width() > s.height();
    if (landscape)
        s.transpose(); // the orientation says landscape
    return QPageLayout(QPageSize(s, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

void scaleToUnits(QPainter& painter, const QPaintDevice& device)
{
    painter.scale(device.logicalDpiX() / 96.0, device.logicalDpiY() / 96.0);
}

void renderPage(QPainter& painter, const PreparedReport& report, int page)
{
    if (page < 0 || page >= report.pageCount())
        return;
    std::vector<std::unique_ptr<QFontMetricsF>> metrics(report.styles.size());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PreparedObject& o : report.pages[page].objects) {
        const Style& st = report.style(o);
        switch (o.kind) {
        case PreparedObject::Text: {
            auto& fm = metrics[o.style];
            if (!fm)
                fm = std::make_unique<QFontMetricsF>(st.font, referenceDevice());
            drawText(painter, o, st, *fm);
            break;
        }
        case PreparedObject::Line:
            painter.setPen(QPen(st.textColor, st.lineWidth));
            painter.drawLine(QPointF(o.rect.left(), o.rect.top()),
                             QPointF(o.rect.right(), o.rect.top()));
            break;
        case PreparedObject::Rich:
            drawRich(painter, o, st);
            break;
        }
    }
    painter.restore();
}

bool exportPdf(const PreparedReport& report, const QString& fileName, PageRange range,
               const Progress& progress)
{
    const int last =
        range.last < 0 ? report.pageCount() - 1 : std::min(range.last, report.pageCount() - 1);
    const int first = std::max(0, range.first);
    // The file takes the place of an earlier one only when it is complete.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("cannot write %1").arg(fileName));
    QPdfWriter writer(&file);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("Memorelia"));
    writer.setPageLayout(pageLayoutOf(report));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Error(QStringLiteral("cannot write %1").arg(fileName));
    scaleToUnits(painter, writer);
    const int total = std::max(0, last - first + 1);
    for (int p = first; p <= last; ++p) {
        if (p > first)
            writer.newPage();
        renderPage(painter, report, p);
        if (progress && !progress(p - first + 1, total)) {
            painter.end();
            file.cancelWriting();
            return false;
        }
    }
    if (!painter.end() || !file.commit())
        throw Error(QStringLiteral("cannot write %1").arg(fileName));
    return true;
}

} // namespace report
