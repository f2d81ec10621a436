#pragma once

#include "report/prepared.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;

namespace report {

class Report;
class PageView;

// Shows a prepared report: pages at 100 %, zoom, page navigation, find, print, PDF export
// and page setup. The pages cannot be edited.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    // With the report, page setup prepares it again on the new paper; the report and its
    // data sources must outlive the window.
    explicit PreviewWindow(Report& report, QWidget* parent = nullptr);
    explicit PreviewWindow(std::shared_ptr<const PreparedReport> prepared,
                           QWidget* parent = nullptr);
    ~PreviewWindow() override;

    int currentPage() const { return page_; } // zero-based
    double zoom() const { return zoom_; }
    const PreparedReport& prepared() const { return *prepared_; }

    void setPage(int page);
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    // Finds the next object whose text contains the words, from the last hit on; wraps
    // around once. Returns false when nothing holds them.
    bool findNext(const QString& text);
    // The rectangle of the last hit, in page units; null when there is none.
    QRectF foundRect() const { return found_.rect; }

    bool print();
    bool exportPdf();      // asks the pages and the file
    bool quickExportPdf(); // asks the file only, all pages
    bool pageSetup();

private:
    void build();
    void refresh();
    bool writePdf(const QString& fileName, int first, int last);
    QString askFileName();

    Report* report_ = nullptr;
    std::shared_ptr<const PreparedReport> prepared_;
    int page_ = 0;
    double zoom_ = 1.0;
    struct Hit {
        int page = -1;
        int object = -1;
        QRectF rect;
    } found_;
    QString lastFind_;
    QString lastFolder_;

    PageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageCountLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QLineEdit* findEdit_ = nullptr;
    QLabel* status_ = nullptr;
    QAction* acFirst_ = nullptr;
    QAction* acPrior_ = nullptr;
    QAction* acNext_ = nullptr;
    QAction* acLast_ = nullptr;
    QAction* acPageSetup_ = nullptr;
};

// Shows the report's last prepared result modally (preparing it when it has none).
void showPreview(Report& report, QWidget* parent);

// Shows the print dialog for the prepared report and prints when accepted. Returns false
// when cancelled or when the printer failed (after telling the user).
bool printWithDialog(const PreparedReport& prepared, QWidget* parent, int currentPage = -1);

// Test seams: while set, these answer in place of the print and the file dialogs.
void setPrintDialogAnswer(std::function<bool(QPrinter&)> answer);
void setSaveFileAnswer(std::function<QString(const QString& suggested)> answer);

} // namespace report
