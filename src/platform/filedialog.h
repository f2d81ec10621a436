#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class QPrinter;

namespace platform {

// Open and save dialogs. The filter uses the "Title (*.EXT)|*.EXT|..." form of the program's
// dialogs; defaultSuffix is added to a name typed without one. Both return an empty string
// when cancelled.
QString openFileName(QWidget* owner, const QString& filter, const QString& defaultSuffix);
// The save dialog never asks about overwriting: the caller does.
QString saveFileName(QWidget* owner, const QString& filter, const QString& defaultSuffix);

// The standard print dialog over printer; true when the user chose to print.
bool printDialog(QWidget* owner, QPrinter* printer);

// Test seam, like the message boxes: while names are queued a file dialog returns the next
// one without showing anything (an empty name means cancelled); while print answers are
// queued the print dialog returns the next one, and a non-empty pdfPath sends the job to
// that PDF file.
void queueFileName(const QString& fileName);
void queuePrintAnswer(bool print, const QString& pdfPath = QString());
void clearScriptedDialogs();
// Dialogs requested since the last clearScriptedDialogs(), as "open", "save" or "print".
const QStringList& shownDialogs();
// Print job title the last print dialog was given.
QString lastPrintJobTitle();
// When set, a dialog without a queued answer is recorded and cancelled instead of shown.
void setNonInteractiveDialogs(bool on);

// "Rich Text Files (*.RTF)|*.RTF" -> "Rich Text Files (*.RTF)" for Qt's dialogs.
QString qtNameFilters(const QString& filter);

} // namespace platform
