#pragma once

#include "report/prepared.h"

#include <QDialog>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace report {

class Report;
class PageView;
class PageScroll;

// Shows a prepared report: pages at 100 %, zoom, page navigation, find, print, PDF export,
// page setup, an outline of the pages and the hand and magnifier tools. The pages cannot be
// edited. The wheel scrolls on into the next or the previous page; Ctrl and the wheel zoom.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    // With the report, page setup prepares it again on the new paper; the report and its
    // data sources must outlive the window.
    explicit PreviewWindow(Report& report, QWidget* parent = nullptr);
    explicit PreviewWindow(std::shared_ptr<const PreparedReport> prepared,
                           QWidget* parent = nullptr);
    ~PreviewWindow() override;

    int currentPage() const { return m_page; } // zero-based
    double zoom() const { return m_zoom; }
    const PreparedReport& prepared() const { return *m_prepared; }

    void setPage(int page);
    // To the next (step 1) or the previous page (-1), showing its top or its end.
    void turnPage(int step);
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    // One step in or out keeping the spot of the page at `at` (page view coordinates) where
    // it is on screen.
    void zoomAround(QPoint at, bool in);

    // Mouse tools on the page: the hand drags it, the magnifier zooms in (right button: out).
    enum class Tool { Hand, Magnifier };
    Tool tool() const { return m_tool; }
    void setTool(Tool tool);

    bool outlineShown() const;
    void showOutline(bool on);
    // Finds the next object whose text contains the words, from the last hit on; wraps
    // around once. Returns false when nothing holds them.
    bool findNext(const QString& text);
    // The rectangle of the last hit, in page units; null when there is none.
    QRectF foundRect() const { return m_found.rect; }

    bool print();
    bool exportPdf();      // asks the pages and the file
    bool quickExportPdf(); // asks the file only, all pages
    bool pageSetup();

    // The toolbar rows, in order.
    QList<QToolBar*> toolBars() const;

private:
    void build();
    void refresh();
    void fillOutline();
    bool writePdf(const QString& fileName, int first, int last);
    QString askFileName();
    QAction* addButton(QToolBar* bar, const QString& text, const QIcon& icon,
                       const QKeySequence& key);

    Report* m_report = nullptr;
    std::shared_ptr<const PreparedReport> m_prepared;
    int m_page = 0;
    double m_zoom = 1.0;
    struct Hit {
        int page = -1;
        int object = -1;
        QRectF rect;
    } m_found;
    QString m_lastFind;
    QString m_lastFolder;
    Tool m_tool = Tool::Hand;

    PageView* m_view = nullptr;
    PageScroll* m_scroll = nullptr;
    QListWidget* m_outline = nullptr;
    QToolBar* m_fileBar = nullptr;
    QToolBar* m_viewBar = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageCountLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QLineEdit* m_findEdit = nullptr;
    QLabel* m_status = nullptr;
    QAction* m_acFirst = nullptr;
    QAction* m_acPrior = nullptr;
    QAction* m_acNext = nullptr;
    QAction* m_acLast = nullptr;
    QAction* m_acPageSetup = nullptr;
    QAction* m_acOutline = nullptr;
    QAction* m_acHand = nullptr;
    QAction* m_acMagnifier = nullptr;
};

// Shows the report's last prepared result modally (preparing it when it has none).
void showPreview(Report& report, QWidget* parent);

// Shows the print dialog for the prepared report and prints when accepted, under a progress
// box. Returns false when cancelled, stopped or when the printer failed (after telling the
// user).
bool printWithDialog(const PreparedReport& prepared, QWidget* parent, int currentPage = -1);

} // namespace report
