#pragma once

#include <QByteArray>
#include <QFont>
#include <memory>
#include <vector>

class QPaintDevice;
class QTextDocument;

namespace report {

// A 96-dpi device every layout is measured on, so line breaks do not depend on the screen
// or the printer a report ends up on.
QPaintDevice* referenceDevice();

// Fills a document from the bytes of a rich-text field (RTF).
void loadRichContent(QTextDocument& doc, const QByteArray& content);

// A document laid out for drawing at the given width in report units: no margin, measured
// on the reference device, with baseFont where the content names none.
std::unique_ptr<QTextDocument> makeRichDocument(const QByteArray& content, double width,
                                                const QFont& baseFont);

struct RichRun;

// The glyph runs of a laid-out document, or false when it holds what runs cannot show
// (lists, tables, pictures, backgrounds, rules).
bool extractRuns(const QTextDocument& doc, std::vector<RichRun>& runs);

} // namespace report
