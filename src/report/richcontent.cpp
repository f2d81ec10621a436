#include "report/richcontent.h"

#include "report/prepared.h"

#include "richtext/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>

namespace report {

QPaintDevice* referenceDevice()
{
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(96 / 0.0254);
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        return img;
    }();
    return &device;
}

void loadRichContent(QTextDocument& doc, const QByteArray& content)
{
    // Bytes that are not RTF come in as plain text.
    richtext::readRtf(content, &doc);
}

std::unique_ptr<QTextDocument> makeRichDocument(const QByteArray& content, double width,
                                                const QFont& baseFont)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(referenceDevice());
    doc->setUseDesignMetrics(true);
    doc->setDocumentMargin(0);
    doc->setDefaultFont(baseFont);
    loadRichContent(*doc, content);
    doc->setTextWidth(width);
    return doc;
}

bool extractRuns(const QTextDocument& doc, std::vector<RichRun>& runs)
{
    runs.clear();
    if (!doc.rootFrame()->childFrames().isEmpty())
        return false; // tables
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        if (b.textList() || bf.background().style() != Qt::NoBrush ||
            bf.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            return false;
        const QTextLayout* tl = b.layout();
        const QPointF origin = tl->position();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat cf = frag.charFormat();
            if (cf.isImageFormat() || cf.background().style() != Qt::NoBrush)
                return false;
            const QBrush fg = cf.foreground();
            const QColor color = fg.style() == Qt::NoBrush ? QColor() : fg.color();
            const int start = frag.position() - b.position();
            const int end = start + frag.length();
            for (int i = 0; i < tl->lineCount(); ++i) {
                const QTextLine line = tl->lineAt(i);
                const int from = std::max(start, line.textStart());
                const int to = std::min(end, line.textStart() + line.textLength());
                if (to <= from)
                    continue;
                for (const QGlyphRun& g : line.glyphRuns(from, to - from)) {
                    RichRun r;
                    r.glyphs = g;
                    r.origin = origin;
                    r.color = color;
                    r.top = origin.y() + line.y();
                    r.bottom = r.top + line.height();
                    runs.push_back(std::move(r));
                }
            }
        }
    }
    return true;
}

} // namespace report
