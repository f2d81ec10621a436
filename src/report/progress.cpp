#include "report/progress.h"

#include <QApplication>
#include <QProgressDialog>

namespace report {

ProgressBox::ProgressBox(QWidget* owner, QString text) : owner_(owner), text_(std::move(text)) {}

ProgressBox::~ProgressBox()
{
    if (cursorPushed_)
        QApplication::restoreOverrideCursor();
}

Progress ProgressBox::progress()
{
    return [this](int done, int total) { return step(done, total); };
}

bool ProgressBox::step(int done, int total)
{
    if (stopped_)
        return false;
    if (!dialog_) {
        if (done < pagesBeforeShowing || (total > 0 && done >= total))
            return true;
        dialog_ = std::make_unique<QProgressDialog>(owner_);
        dialog_->setWindowTitle(owner_ ? owner_->window()->windowTitle() : QString());
        dialog_->setCancelButtonText(QStringLiteral("Cancelar"));
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumDuration(0);
        dialog_->setMinimumWidth(320);
        // The hourglass of the run would hide that "Cancelar" can be pressed.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        cursorPushed_ = true;
        dialog_->show();
    }
    dialog_->setMaximum(std::max(total, 0));
    if (total > 0)
        dialog_->setValue(std::min(done, total));
    dialog_->setLabelText(text_.contains(QLatin1String("%2")) ? text_.arg(done).arg(total)
                                                              : text_.arg(done));
    // Paints the windows and takes the click on "Cancelar".
    QCoreApplication::processEvents();
    stopped_ = dialog_->wasCanceled();
    return !stopped_;
}

std::shared_ptr<const PreparedReport> prepareWithProgress(Report& report, QWidget* owner)
{
    ProgressBox box(owner, QStringLiteral("Preparando el informe: %1 páginas"));
    return report.prepare(box.progress());
}

} // namespace report
