#include "report/preview.h"

#include "platform/messagebox.h"
#include "report/error.h"
#include "report/render.h"
#include "report/report.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

namespace {

std::function<bool(QPrinter&)>& printAnswer()
{
    static std::function<bool(QPrinter&)> f;
    return f;
}

std::function<QString(const QString&)>& saveAnswer()
{
    static std::function<QString(const QString&)> f;
    return f;
}

const double zoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
constexpr int pageGap = 12; // grey border around the page, in pixels

QString zoomText(double z)
{
    return QStringLiteral("%1 %").arg(qRound(z * 100));
}

} // namespace

void setPrintDialogAnswer(std::function<bool(QPrinter&)> answer)
{
    printAnswer() = std::move(answer);
}

void setSaveFileAnswer(std::function<QString(const QString&)> answer)
{
    saveAnswer() = std::move(answer);
}

// One page drawn at the window's zoom on a grey desk.
class PageView : public QWidget {
public:
    explicit PageView(PreviewWindow* owner) : QWidget(nullptr), owner_(owner)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void updateSize()
    {
        const QSizeF page = owner_->prepared().pageSize * owner_->zoom();
        setFixedSize(qCeil(page.width()) + 2 * pageGap, qCeil(page.height()) + 2 * pageGap);
        update();
    }

    QPoint toWidget(const QPointF& units) const
    {
        return (units * owner_->zoom() + QPointF(pageGap, pageGap)).toPoint();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const double z = owner_->zoom();
        const QRectF paper(pageGap, pageGap, owner_->prepared().pageSize.width() * z,
                           owner_->prepared().pageSize.height() * z);
        p.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 90));
        p.fillRect(paper, Qt::white);
        p.save();
        p.translate(pageGap, pageGap);
        p.scale(z, z);
        p.setClipRect(QRectF(QPointF(0, 0), owner_->prepared().pageSize));
        renderPage(p, owner_->prepared(), owner_->currentPage());
        const QRectF hit = owner_->foundRect();
        if (!hit.isNull())
            p.fillRect(hit.adjusted(-1, -1, 1, 1), QColor(255, 210, 0, 110));
        p.restore();
    }

private:
    PreviewWindow* owner_;
};

PreviewWindow::PreviewWindow(Report& report, QWidget* parent)
    : QDialog(parent), report_(&report), prepared_(report.prepared())
{
    if (!prepared_)
        prepared_ = report.prepare();
    build();
}

PreviewWindow::PreviewWindow(std::shared_ptr<const PreparedReport> prepared, QWidget* parent)
    : QDialog(parent), prepared_(std::move(prepared))
{
    if (!prepared_)
        prepared_ = std::make_shared<PreparedReport>();
    build();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::build()
{
    setWindowTitle(QStringLiteral("Vista previa"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto add = [&](const QString& text, QStyle::StandardPixmap icon, const QKeySequence& key,
                   auto slot) {
        QAction* a = bar->addAction(text);
        if (icon != QStyle::SP_CustomBase)
            a->setIcon(style()->standardIcon(icon));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setToolTip(
                QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
        }
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    const auto none = QStyle::SP_CustomBase;
    add(QStringLiteral("Imprimir"), none, QKeySequence::Print, [this] { print(); });
    add(QStringLiteral("Exportar a PDF"), QStyle::SP_DialogSaveButton, QKeySequence(),
        [this] { exportPdf(); });
    add(QStringLiteral("Exportación rápida"), none, QKeySequence(Qt::CTRL | Qt::Key_E),
        [this] { quickExportPdf(); });
    bar->addSeparator();
    add(QStringLiteral("Alejar"), none, QKeySequence::ZoomOut, [this] { zoomOut(); });
    zoomBox_ = new QComboBox(bar);
    for (double z : zoomSteps)
        zoomBox_->addItem(zoomText(z), z);
    bar->addWidget(zoomBox_);
    connect(zoomBox_, &QComboBox::activated, this,
            [this](int i) { setZoom(zoomBox_->itemData(i).toDouble()); });
    add(QStringLiteral("Ampliar"), none, QKeySequence::ZoomIn, [this] { zoomIn(); });
    bar->addSeparator();
    findEdit_ = new QLineEdit(bar);
    findEdit_->setPlaceholderText(QStringLiteral("Buscar texto"));
    findEdit_->setClearButtonEnabled(true);
    findEdit_->setMinimumWidth(140);
    findEdit_->setMaximumWidth(200);
    bar->addWidget(findEdit_);
    QAction* acFind = add(QStringLiteral("Buscar"), none, QKeySequence::FindNext,
                          [this] { findNext(findEdit_->text()); });
    connect(findEdit_, &QLineEdit::returnPressed, acFind, &QAction::trigger);
    bar->addSeparator();
    acPageSetup_ =
        add(QStringLiteral("Configurar página"), none, QKeySequence(), [this] { pageSetup(); });
    acPageSetup_->setEnabled(report_ != nullptr);
    bar->addSeparator();
    acFirst_ = add(QStringLiteral("Primera"), QStyle::SP_MediaSkipBackward,
                   QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { setPage(0); });
    acPrior_ = add(QStringLiteral("Anterior"), QStyle::SP_MediaSeekBackward,
                   QKeySequence(Qt::Key_PageUp), [this] { setPage(page_ - 1); });
    pageBox_ = new QSpinBox(bar);
    pageBox_->setKeyboardTracking(false);
    bar->addWidget(pageBox_);
    pageCountLabel_ = new QLabel(bar);
    bar->addWidget(pageCountLabel_);
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) { setPage(v - 1); });
    acNext_ = add(QStringLiteral("Siguiente"), QStyle::SP_MediaSeekForward,
                  QKeySequence(Qt::Key_PageDown), [this] { setPage(page_ + 1); });
    acLast_ =
        add(QStringLiteral("Última"), QStyle::SP_MediaSkipForward,
            QKeySequence(Qt::CTRL | Qt::Key_End), [this] { setPage(prepared_->pageCount() - 1); });
    bar->addSeparator();
    add(QStringLiteral("Cerrar"), none, QKeySequence(), [this] { accept(); });

    view_ = new PageView(this);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);

    status_ = new QLabel(this);
    status_->setContentsMargins(6, 2, 6, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll_, 1);
    layout->addWidget(status_);

    const QSize want(qCeil(prepared_->pageSize.width()) + 2 * pageGap + 40, 900);
    const QRect screen =
        this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 1000);
    resize(std::max(want.width(), std::min(bar->sizeHint().width(), screen.width())),
           std::min(want.height(), screen.height() - 60));
    refresh();
}

void PreviewWindow::refresh()
{
    const int count = prepared_->pageCount();
    page_ = std::clamp(page_, 0, std::max(0, count - 1));
    {
        const QSignalBlocker block(pageBox_);
        pageBox_->setRange(count > 0 ? 1 : 0, std::max(count, 1));
        pageBox_->setValue(page_ + 1);
    }
    pageCountLabel_->setText(QStringLiteral(" de %1 ").arg(count));
    acFirst_->setEnabled(page_ > 0);
    acPrior_->setEnabled(page_ > 0);
    acNext_->setEnabled(page_ < count - 1);
    acLast_->setEnabled(page_ < count - 1);
    const int zi = zoomBox_->findData(zoom_);
    if (zi >= 0) {
        zoomBox_->setCurrentIndex(zi);
    } else {
        zoomBox_->setCurrentIndex(-1);
        zoomBox_->setPlaceholderText(zoomText(zoom_));
    }
    view_->updateSize();
}

void PreviewWindow::setPage(int page)
{
    page = std::clamp(page, 0, std::max(0, prepared_->pageCount() - 1));
    if (page == page_ && pageBox_->value() == page + 1)
        return;
    page_ = page;
    if (found_.page != page_)
        found_ = {};
    refresh();
    scroll_->verticalScrollBar()->setValue(0);
}

void PreviewWindow::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, zoomSteps[0], zoomSteps[std::size(zoomSteps) - 1]);
    refresh();
}

void PreviewWindow::zoomIn()
{
    for (double z : zoomSteps) {
        if (z > zoom_ + 1e-6) {
            setZoom(z);
            return;
        }
    }
}

void PreviewWindow::zoomOut()
{
    for (auto it = std::rbegin(zoomSteps); it != std::rend(zoomSteps); ++it) {
        if (*it < zoom_ - 1e-6) {
            setZoom(*it);
            return;
        }
    }
}

bool PreviewWindow::findNext(const QString& text)
{
    const QString needle = text.trimmed();
    if (needle.isEmpty())
        return false;
    if (needle.compare(lastFind_, Qt::CaseInsensitive) != 0) {
        lastFind_ = needle;
        found_ = {};
    }
    const int count = prepared_->pageCount();
    // From the object after the last hit (or the top of the page on screen), once round.
    int page = found_.page >= 0 ? found_.page : page_;
    int index = found_.page >= 0 ? found_.object + 1 : 0;
    for (int visited = 0; visited <= count; ++visited) {
        const auto& objects = prepared_->pages[page].objects;
        for (int i = index; i < int(objects.size()); ++i) {
            if (prepared_->plainText(objects[i]).contains(needle, Qt::CaseInsensitive)) {
                found_ = {page, i, objects[i].rect};
                status_->clear();
                if (page_ != page) {
                    page_ = page;
                    refresh();
                }
                view_->update();
                const QPoint at = view_->toWidget(found_.rect.center());
                scroll_->ensureVisible(at.x(), at.y(), 50, 80);
                return true;
            }
        }
        page = (page + 1) % count;
        index = 0;
    }
    found_ = {};
    view_->update();
    status_->setText(QStringLiteral("No se ha encontrado «%1».").arg(needle));
    return false;
}

bool PreviewWindow::print()
{
    return printWithDialog(*prepared_, this, page_);
}

QString PreviewWindow::askFileName()
{
    QString base = prepared_->title.isEmpty() ? QStringLiteral("informe") : prepared_->title;
    if (lastFolder_.isEmpty())
        lastFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(lastFolder_).filePath(base + QStringLiteral(".pdf"));
    QString file =
        saveAnswer()
            ? saveAnswer()(suggested)
            : QFileDialog::getSaveFileName(this, QStringLiteral("Exportar a PDF"), suggested,
                                           QStringLiteral("Documentos PDF (*.pdf)"));
    if (file.isEmpty())
        return {};
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    lastFolder_ = QFileInfo(file).absolutePath();
    return file;
}

bool PreviewWindow::writePdf(const QString& fileName, int first, int last)
{
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        report::exportPdf(*prepared_, fileName, {first, last});
        QApplication::restoreOverrideCursor();
    } catch (const Error&) {
        QApplication::restoreOverrideCursor();
        platform::showMessage(this, QStringLiteral("Atencion"),
                              QStringLiteral("No se ha podido guardar el fichero %1").arg(fileName),
                              platform::MsgIcon::Warning);
        return false;
    }
    status_->setText(QStringLiteral("Exportado a %1").arg(QDir::toNativeSeparators(fileName)));
    return true;
}

bool PreviewWindow::exportPdf()
{
    // Which pages, then where.
    QDialog ask(this);
    ask.setWindowTitle(QStringLiteral("Exportar a PDF"));
    auto* all = new QRadioButton(QStringLiteral("Todas las páginas"), &ask);
    auto* current = new QRadioButton(QStringLiteral("Página actual"), &ask);
    auto* range = new QRadioButton(QStringLiteral("Páginas desde"), &ask);
    auto* from = new QSpinBox(&ask);
    auto* to = new QSpinBox(&ask);
    const int count = std::max(1, prepared_->pageCount());
    from->setRange(1, count);
    to->setRange(1, count);
    from->setValue(1);
    to->setValue(count);
    all->setChecked(true);
    auto* grid = new QGridLayout(&ask);
    grid->addWidget(all, 0, 0, 1, 4);
    grid->addWidget(current, 1, 0, 1, 4);
    grid->addWidget(range, 2, 0);
    grid->addWidget(from, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("hasta"), &ask), 2, 2);
    grid->addWidget(to, 2, 3);
    auto* buttons = new QDialogButtonBox(&ask);
    buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    grid->addWidget(buttons, 3, 0, 1, 4);
    if (!saveAnswer() && ask.exec() != QDialog::Accepted)
        return false;
    int first = 0, last = prepared_->pageCount() - 1;
    if (current->isChecked()) {
        first = last = page_;
    } else if (range->isChecked()) {
        first = std::min(from->value(), to->value()) - 1;
        last = std::max(from->value(), to->value()) - 1;
    }
    const QString file = askFileName();
    return !file.isEmpty() && writePdf(file, first, last);
}

bool PreviewWindow::quickExportPdf()
{
    const QString file = askFileName();
    return !file.isEmpty() && writePdf(file, 0, prepared_->pageCount() - 1);
}

bool PreviewWindow::pageSetup()
{
    if (!report_)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    const PageTemplate page = report_->reportTemplate().page;
    QSizeF size = page.sizeMm;
    const bool landscape = size.width() > size.height();
    if (landscape)
        size.transpose();
    printer.setPageLayout(QPageLayout(QPageSize(size, QPageSize::Millimeter),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      page.marginsMm, QPageLayout::Millimeter));
    QPageSetupDialog dlg(&printer, this);
    dlg.setWindowTitle(QStringLiteral("Configurar página"));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    const QPageLayout layout = printer.pageLayout();
    PageTemplate changed = page;
    changed.sizeMm = layout.fullRect(QPageLayout::Millimeter).size();
    changed.marginsMm = layout.margins(QPageLayout::Millimeter);
    report_->setPage(changed);
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        prepared_ = report_->prepare();
        QApplication::restoreOverrideCursor();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    found_ = {};
    refresh();
    return true;
}

void showPreview(Report& report, QWidget* parent)
{
    PreviewWindow w(report, parent);
    w.exec();
}

bool printWithDialog(const PreparedReport& prepared, QWidget* parent, int currentPage)
{
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, prepared);
    bool accepted = false;
    if (printAnswer()) {
        accepted = printAnswer()(printer);
    } else {
        QPrintDialog dlg(&printer, parent);
        dlg.setWindowTitle(QStringLiteral("Imprimir"));
        dlg.setMinMax(1, std::max(1, prepared.pageCount()));
        QAbstractPrintDialog::PrintDialogOptions options =
            QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
            QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;
        if (currentPage >= 0)
            options |= QAbstractPrintDialog::PrintCurrentPage;
        dlg.setOptions(options);
        accepted = dlg.exec() == QDialog::Accepted;
    }
    if (!accepted)
        return false;
    if (printer.printRange() == QPrinter::CurrentPage && currentPage >= 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(currentPage + 1, currentPage + 1);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = printReport(prepared, printer);
    QApplication::restoreOverrideCursor();
    if (!ok)
        platform::showMessage(parent, QStringLiteral("Atencion"),
                              QStringLiteral("No se ha podido imprimir."),
                              platform::MsgIcon::Warning);
    return ok;
}

} // namespace report
