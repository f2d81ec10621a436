#include "report/progress.h"

#include <QApplication>
#include <QProgressDialog>

namespace report {

ProgressBox::ProgressBox(QWidget* owner, QString text) : m_owner(owner), m_text(std::move(text)) {}

ProgressBox::~ProgressBox()
{
    if (m_cursorPushed)
        QApplication::restoreOverrideCursor();
}

Progress ProgressBox::progress()
{
    return [this](int done, int total) { return step(done, total); };
}

bool ProgressBox::step(int done, int total)
{
    if (m_stopped)
        return false;
    if (!m_dialog) {
        if (done < pagesBeforeShowing || (total > 0 && done >= total))
            return true;
        m_dialog = std::make_unique<QProgressDialog>(m_owner);
        m_dialog->setWindowTitle(m_owner ? m_owner->window()->windowTitle() : QString());
        m_dialog->setCancelButtonText(QStringLiteral("Cancelar"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setMinimumWidth(320);
        // The box shows with its text.
        update(done, total);
        // The hourglass of the run would hide that "Cancelar" can be pressed.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_cursorPushed = true;
        m_dialog->show();
    } else if (m_sinceUpdate.elapsed() < updateIntervalMs) {
        // A page takes far less than a frame: updating the box and taking events after every
        // one would cost more than the pages themselves.
        return true;
    } else {
        update(done, total);
    }
    m_sinceUpdate.start();
    if (total > 0)
        m_dialog->setValue(std::min(done, total));
    // Paints the windows and takes the click on "Cancelar".
    QCoreApplication::processEvents();
    m_stopped = m_dialog->wasCanceled();
    return !m_stopped;
}

void ProgressBox::update(int done, int total)
{
    m_dialog->setLabelText(m_text.contains(QLatin1String("%2")) ? m_text.arg(done).arg(total)
                                                                : m_text.arg(done));
    m_dialog->setMaximum(std::max(total, 0));
}

std::shared_ptr<const PreparedReport> prepareWithProgress(Report& report, QWidget* owner)
{
    ProgressBox box(owner, QStringLiteral("Preparando el informe: %1 páginas"));
    return report.prepare(box.progress());
}

} // namespace report
