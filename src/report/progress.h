#pragma once

#include "report/report.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace report {

// The progress of a long report run on the user-interface thread: once the run has done a
// few pages a modal box shows how far it got and offers "Cancelar", and the windows keep
// painting while it runs (a few times a second, not after every page).
//
//   report::ProgressBox box(this, QStringLiteral("Exportando a PDF: página %1 de %2"));
//   if (!report::exportPdf(prepared, file, {}, box.progress())) ... // stopped
class ProgressBox {
public:
    // text: %1 pages done, %2 the total (when the run knows it).
    ProgressBox(QWidget* owner, QString text);
    ~ProgressBox();
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    Progress progress();
    bool stopped() const { return m_stopped; }

    // Pages done before the box appears; short runs never show it.
    static constexpr int pagesBeforeShowing = 20;
    // Once shown, the box is updated (and the windows painted) at most this often.
    static constexpr int updateIntervalMs = 40;

private:
    bool step(int done, int total);
    void update(int done, int total);

    QWidget* m_owner;
    QString m_text;
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceUpdate;
    bool m_stopped = false;
    bool m_cursorPushed = false;
};

// Prepares the report under a progress box; null when the user stopped it.
std::shared_ptr<const PreparedReport> prepareWithProgress(Report& report, QWidget* owner);

} // namespace report
