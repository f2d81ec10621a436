#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QProcess;

// Shared helpers for the test executables: keep this small.
namespace testsupport {

// A date written as the program writes it: day, month, year.
inline QDate d(int dia, int mes, int anio)
{
    return QDate(anio, mes, dia);
}

// A fresh temporary folder, removed when the test process ends.
QString tempDir();

// SHA-256 of a file's bytes, in hexadecimal; empty when the file cannot be read.
QByteArray fileDigest(const QString& path);

// The permission bits of a file or folder (st_mode & 07777); 0 when it cannot be read.
unsigned fileMode(const QString& path);

// Sends a signal to a process; a process that already ended has no id (0), and id 0 would
// signal the whole process group, so nothing is sent then.
void signalProcess(qint64 pid, int signalNumber);

// Makes the process, when it starts, the leader of a session of its own. A test that stops a
// copy (SIGSTOP) needs it: when the test's process group is left without its link to the
// session (the shell that started the run ends first), the kernel sends SIGHUP to every stopped
// member of the group, and the stopped copy would die of it half-way through the test.
void startInOwnSession(QProcess& process);

// The text of a PDF file as "pdftotext -layout" reads it, a form feed after each page; when the
// tool is missing or fails, a text in angle brackets that says so.
QString pdfText(const QString& pdf);

// Where each word of a PDF file first stands, in points from its page's top left, as
// "pdftotext -bbox" finds the words; empty when the tool is missing or fails (error then says
// why).
QHash<QString, QRectF> pdfWordBoxes(const QString& pdf, QString* error = nullptr);

// The plain text of RTF bytes as the program's reader reads them.
QString rtfPlainText(const QByteArray& rtf);

// The texts one column of a model shows, top to bottom.
QStringList columnTexts(const QAbstractItemModel* model, int column);

// Writes bytes to a file, replacing it; ends the test process when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace testsupport
