#pragma once

#include "report/prepared.h"
#include "report/report.h"

class QPrinter;

// Printing needs Qt Print Support, which brings Qt Widgets: it lives with the windows.
namespace report {

// Gives a printer the report's paper, drawing from the paper's corner.
void setupPrinter(QPrinter& printer, const PreparedReport& report);

// Prints on a printer already set up (by a print dialog or by code); honours its page range
// and copies. Returns false when the printer failed. When progress stops it the job is
// aborted, which is no failure.
bool printReport(const PreparedReport& report, QPrinter& printer, const Progress& progress = {});

} // namespace report
