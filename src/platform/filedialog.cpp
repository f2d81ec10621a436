#include "platform/filedialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <deque>
#include <utility>

namespace platform {

namespace {
std::deque<QString> g_names;
std::deque<std::pair<bool, QString>> g_printAnswers;
std::deque<std::pair<bool, QPageLayout>> g_pageSetupAnswers;
QStringList g_shown;
QString g_lastJobTitle;
bool g_nonInteractive = false;

QString fileDialog(QWidget* owner, QFileDialog::AcceptMode mode, const QString& filter,
                   const QString& defaultSuffix, const SaveOptions& options = {})
{
    g_shown.append(mode == QFileDialog::AcceptOpen ? QStringLiteral("open")
                                                   : QStringLiteral("save"));
    if (!g_names.empty()) {
        QString name = g_names.front();
        g_names.pop_front();
        if (mode == QFileDialog::AcceptSave && !name.isEmpty() && !defaultSuffix.isEmpty() &&
            QFileInfo(name).suffix().isEmpty())
            name += QLatin1Char('.') + defaultSuffix;
        return name;
    }
    if (g_nonInteractive)
        return QString();

    QFileDialog dialog(owner);
    if (!options.caption.isEmpty())
        dialog.setWindowTitle(options.caption);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilter(qtNameFilters(filter));
    dialog.setDefaultSuffix(defaultSuffix);
    if (!options.suggested.isEmpty()) {
        const QFileInfo suggested(options.suggested);
        dialog.setDirectory(suggested.absolutePath());
        dialog.selectFile(suggested.fileName());
    }
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.confirmOverwrite);
    // Native dialogs ask about the name as typed and Qt adds the suffix afterwards; Qt's own
    // dialog adds it first, so its question names the file that would be replaced.
    if (options.confirmOverwrite && !defaultSuffix.isEmpty())
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
} // namespace

QString qtNameFilters(const QString& filter)
{
    // Pairs of "title|pattern": Qt takes the titles, which already show their patterns.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList titles;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        titles.append(parts.at(i));
    return titles.join(QStringLiteral(";;"));
}

QString openFileName(QWidget* owner, const QString& filter, const QString& defaultSuffix)
{
    return fileDialog(owner, QFileDialog::AcceptOpen, filter, defaultSuffix);
}

QString saveFileName(QWidget* owner, const QString& filter, const QString& defaultSuffix,
                     const SaveOptions& options)
{
    return fileDialog(owner, QFileDialog::AcceptSave, filter, defaultSuffix, options);
}

bool printDialog(QWidget* owner, QPrinter* printer, int pageCount, bool currentPage)
{
    g_shown.append(QStringLiteral("print"));
    g_lastJobTitle = printer->docName();
    if (!g_printAnswers.empty()) {
        auto [print, pdfPath] = g_printAnswers.front();
        g_printAnswers.pop_front();
        if (print && !pdfPath.isEmpty()) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdfPath);
        }
        return print;
    }
    if (g_nonInteractive)
        return false;
    QPrintDialog dialog(printer, owner);
    if (pageCount > 0) {
        dialog.setWindowTitle(QStringLiteral("Imprimir"));
        dialog.setMinMax(1, pageCount);
        if (currentPage)
            dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    }
    return dialog.exec() == QDialog::Accepted;
}

bool pageSetupDialog(QWidget* owner, QPrinter* printer)
{
    g_shown.append(QStringLiteral("pagesetup"));
    if (!g_pageSetupAnswers.empty()) {
        auto [accept, layout] = g_pageSetupAnswers.front();
        g_pageSetupAnswers.pop_front();
        if (accept)
            printer->setPageLayout(layout);
        return accept;
    }
    if (g_nonInteractive)
        return false;
    QPageSetupDialog dialog(printer, owner);
    dialog.setWindowTitle(QStringLiteral("Configurar página"));
    return dialog.exec() == QDialog::Accepted;
}

void queueFileName(const QString& fileName)
{
    g_names.push_back(fileName);
}

void queuePrintAnswer(bool print, const QString& pdfPath)
{
    g_printAnswers.emplace_back(print, pdfPath);
}

void queuePageSetupAnswer(bool accept, const QPageLayout& layout)
{
    g_pageSetupAnswers.emplace_back(accept, layout);
}

void clearScriptedDialogs()
{
    g_names.clear();
    g_printAnswers.clear();
    g_pageSetupAnswers.clear();
    g_shown.clear();
    g_lastJobTitle.clear();
}

const QStringList& shownDialogs()
{
    return g_shown;
}

QString lastPrintJobTitle()
{
    return g_lastJobTitle;
}

void setNonInteractiveDialogs(bool on)
{
    g_nonInteractive = on;
}

} // namespace platform
