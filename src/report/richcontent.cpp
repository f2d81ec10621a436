#include "report/richcontent.h"

#include "richtext/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>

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

} // namespace report
