#pragma once

#include <QString>
#include <QStringList>

class QPageLayout;
class QPrinter;
class QWidget;

namespace platform {

// Open and save dialogs. The filter uses the "Title (*.EXT)|*.EXT|..." form of the program's
// dialogs; defaultSuffix is added to a name typed without one. Both return an empty string
// when cancelled.
QString openFileName(QWidget* owner, const QString& filter, const QString& defaultSuffix);
struct SaveOptions {
    QString caption;   // the dialog's own when empty
    QString suggested; // file offered first, with its folder
    // The dialog asks before replacing a file, after adding the default suffix, so the
    // question names the file that would be written. Otherwise the caller asks.
    bool confirmOverwrite = false;
};
QString saveFileName(QWidget* owner, const QString& filter, const QString& defaultSuffix,
                     const SaveOptions& options = {});

// The standard print dialog over printer; true when the user chose to print. With pageCount
// the user picks pages from 1 to pageCount, and with currentPage also the page on screen.
bool printDialog(QWidget* owner, QPrinter* printer, int pageCount = 0, bool currentPage = false);

// The standard page setup dialog over printer; true when the user accepted it, the printer
// then holding the paper and margins chosen.
bool pageSetupDialog(QWidget* owner, QPrinter* printer);

// Test seam, like the message boxes: while names are queued a file dialog returns the next
// one, as typed, without showing anything (an empty name means cancelled; a save dialog
// adds its default suffix to a name without one); while print answers are
// queued the print dialog returns the next one, and a non-empty pdfPath sends the job to
// that PDF file; while page setup answers are queued the page setup dialog returns the next
// one, an accepted one giving the printer its layout.
void queueFileName(const QString& fileName);
void queuePrintAnswer(bool print, const QString& pdfPath = QString());
void queuePageSetupAnswer(bool accept, const QPageLayout& layout);
void clearScriptedDialogs();
// Dialogs requested since the last clearScriptedDialogs(), as "open", "save", "print" or
// "pagesetup".
const QStringList& shownDialogs();
// Print job title the last print dialog was given.
QString lastPrintJobTitle();
// When set, a dialog without a queued answer is recorded and cancelled instead of shown.
void setNonInteractiveDialogs(bool on);

// "Rich Text Files (*.RTF)|*.RTF" -> "Rich Text Files (*.RTF)" for Qt's dialogs.
QString qtNameFilters(const QString& filter);

} // namespace platform
