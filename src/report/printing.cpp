#include "report/printing.h"

#include "report/render.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

namespace report {

void setupPrinter(QPrinter& printer, const PreparedReport& report)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(report));
    printer.setDocName(report.title);
    printer.setFromTo(0, 0);
}

bool printReport(const PreparedReport& report, QPrinter& printer, const Progress& progress)
{
    int first = 0, last = report.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() - 1 : last);
    }
    if (first > last)
        return true;
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    QPainter painter;
    printer.setFullPage(true);
    if (!painter.begin(&printer))
        return false;
    scaleToUnits(painter, printer);
    bool firstPage = true;
    const int total = copies * (last - first + 1);
    int done = 0;
    for (int c = 0; c < copies; ++c) {
        for (int p = first; p <= last; ++p) {
            if (!firstPage)
                printer.newPage();
            firstPage = false;
            renderPage(painter, report, p);
            if (progress && !progress(++done, total)) {
                printer.abort();
                painter.end();
                // Printing to a file leaves no half-written file either.
                if (!printer.outputFileName().isEmpty())
                    QFile::remove(printer.outputFileName());
                return true;
            }
        }
    }
    return painter.end();
}

} // namespace report
