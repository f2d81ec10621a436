#pragma once

#include "report/prepared.h"
#include "report/report.h"

#include <QString>

class QPageLayout;
class QPainter;
class QPagedPaintDevice;

namespace report {

// Draws one page. The painter's coordinates are report units (1/96 inch) with the paper's
// top-left corner at 0,0; the page's white background is the caller's.
void renderPage(QPainter& painter, const PreparedReport& report, int page);

// The report's paper, drawn from its corner (no margins).
QPageLayout pageLayoutOf(const PreparedReport& report);

// Scales a painter on a device so one unit is 1/96 inch.
void scaleToUnits(QPainter& painter, const QPaintDevice& device);

struct PageRange {
    int first = 0; // zero-based, inclusive
    int last = -1; // -1: the last page
};

// Writes the pages as a PDF whose text a reader can search and copy. Throws Error when the
// file cannot be written. Returns false when progress stopped it; the unfinished file is
// removed.
bool exportPdf(const PreparedReport& report, const QString& fileName, PageRange range = {},
               const Progress& progress = {});

} // namespace report
