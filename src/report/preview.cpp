#include "report/preview.h"

#include "platform/busycursor.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "report/error.h"
#include "report/progress.h"
#include "report/render.h"
#include "report/report.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>

namespace report {

namespace {

const double zoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
constexpr int pageGap = 12; // grey border around the page, in pixels
constexpr int wheelNotch = 120;

QString zoomText(double z)
{
    return QStringLiteral("%1 %").arg(qRound(z * 100));
}

} // namespace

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

    void updateCursor()
    {
        setCursor(owner_->tool() == PreviewWindow::Tool::Hand ? Qt::OpenHandCursor
                                                              : Qt::CrossCursor);
    }

    std::function<void(QPoint delta)> drag;              // hand: how far the mouse moved
    std::function<void(QPoint at, bool zoomIn)> magnify; // magnifier: where it was clicked

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (owner_->tool() == PreviewWindow::Tool::Magnifier) {
            if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
                magnify(e->position().toPoint(), e->button() == Qt::LeftButton);
            return;
        }
        if (e->button() == Qt::LeftButton) {
            dragFrom_ = e->globalPosition().toPoint();
            dragging_ = true;
            setCursor(Qt::ClosedHandCursor);
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!dragging_)
            return;
        const QPoint now = e->globalPosition().toPoint();
        drag(now - dragFrom_);
        dragFrom_ = now;
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        dragging_ = false;
        updateCursor();
    }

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
    QPoint dragFrom_;
    bool dragging_ = false;
};

// The scrolled page: at the end of a page the wheel goes on to the next one, at its top back
// to the previous one, as print previews do; with Ctrl it zooms.
class PageScroll : public QScrollArea {
public:
    explicit PageScroll(PreviewWindow* owner) : QScrollArea(owner), owner_(owner) {}

protected:
    void wheelEvent(QWheelEvent* e) override
    {
        const int dy = e->angleDelta().y();
        if (e->modifiers() & Qt::ControlModifier) {
            if (collect(dy))
                owner_->zoomAround(widget()->mapFrom(viewport(), e->position().toPoint()), dy > 0);
            e->accept();
            return;
        }
        const QScrollBar* bar = verticalScrollBar();
        const bool atEnd = dy < 0 && bar->value() >= bar->maximum();
        const bool atTop = dy > 0 && bar->value() <= bar->minimum();
        if (atEnd || atTop) {
            if (collect(dy))
                owner_->turnPage(atEnd ? 1 : -1);
            e->accept();
            return;
        }
        pending_ = 0;
        QScrollArea::wheelEvent(e);
    }

private:
    // Fine-grained wheels (touchpads) send small steps: act once per whole notch.
    bool collect(int dy)
    {
        if (dy == 0 || (pending_ != 0 && (pending_ > 0) != (dy > 0)))
            pending_ = 0;
        pending_ += dy;
        if (std::abs(pending_) < wheelNotch)
            return false;
        pending_ = 0;
        return true;
    }

    PreviewWindow* owner_;
    int pending_ = 0;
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

QAction* PreviewWindow::addButton(QToolBar* bar, const QString& text, const QIcon& icon,
                                  const QKeySequence& key)
{
    QAction* a = bar->addAction(icon, text);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
    }
    return a;
}

void PreviewWindow::build()
{
    setWindowTitle(QStringLiteral("Vista previa"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Two rows, so that every button shows on a narrow screen: the document, then the view.
    fileBar_ = new QToolBar(this);
    viewBar_ = new QToolBar(this);
    for (QToolBar* bar : {fileBar_, viewBar_}) {
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->setIconSize(QSize(16, 16));
    }
    const QIcon none;
    auto icon = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };

    connect(addButton(fileBar_, QStringLiteral("Imprimir"), none, QKeySequence::Print),
            &QAction::triggered, this, [this] { print(); });
    connect(addButton(fileBar_, QStringLiteral("Exportar a PDF"), icon(QStyle::SP_DialogSaveButton),
                      QKeySequence()),
            &QAction::triggered, this, [this] { exportPdf(); });
    connect(addButton(fileBar_, QStringLiteral("Exportación rápida"), none,
                      QKeySequence(Qt::CTRL | Qt::Key_E)),
            &QAction::triggered, this, [this] { quickExportPdf(); });
    fileBar_->addSeparator();
    acPageSetup_ = addButton(fileBar_, QStringLiteral("Configurar página"), none, QKeySequence());
    connect(acPageSetup_, &QAction::triggered, this, [this] { pageSetup(); });
    acPageSetup_->setEnabled(report_ != nullptr);
    acOutline_ = addButton(fileBar_, QStringLiteral("Esquema"), icon(QStyle::SP_FileDialogListView),
                           QKeySequence());
    acOutline_->setCheckable(true);
    connect(acOutline_, &QAction::toggled, this, &PreviewWindow::showOutline);

    auto* tools = new QMenu(this);
    acHand_ = tools->addAction(QStringLiteral("Mano"));
    acMagnifier_ = tools->addAction(QStringLiteral("Lupa"));
    for (QAction* a : {acHand_, acMagnifier_})
        a->setCheckable(true);
    acHand_->setChecked(true);
    connect(acHand_, &QAction::triggered, this, [this] { setTool(Tool::Hand); });
    connect(acMagnifier_, &QAction::triggered, this, [this] { setTool(Tool::Magnifier); });
    QAction* acTools = addButton(fileBar_, QStringLiteral("Herramientas"), none, QKeySequence());
    acTools->setMenu(tools);
    if (auto* b = qobject_cast<QToolButton*>(fileBar_->widgetForAction(acTools)))
        b->setPopupMode(QToolButton::InstantPopup);
    fileBar_->addSeparator();
    connect(addButton(fileBar_, QStringLiteral("Cerrar"), icon(QStyle::SP_DialogCloseButton),
                      QKeySequence()),
            &QAction::triggered, this, [this] { accept(); });

    connect(addButton(viewBar_, QStringLiteral("Alejar"), none, QKeySequence::ZoomOut),
            &QAction::triggered, this, [this] { zoomOut(); });
    zoomBox_ = new QComboBox(viewBar_);
    zoomBox_->setAccessibleName(QStringLiteral("Zoom"));
    for (double z : zoomSteps)
        zoomBox_->addItem(zoomText(z), z);
    viewBar_->addWidget(zoomBox_);
    connect(zoomBox_, &QComboBox::activated, this,
            [this](int i) { setZoom(zoomBox_->itemData(i).toDouble()); });
    connect(addButton(viewBar_, QStringLiteral("Ampliar"), none, QKeySequence::ZoomIn),
            &QAction::triggered, this, [this] { zoomIn(); });
    viewBar_->addSeparator();
    findEdit_ = new QLineEdit(viewBar_);
    findEdit_->setPlaceholderText(QStringLiteral("Buscar texto"));
    findEdit_->setAccessibleName(QStringLiteral("Buscar texto"));
    findEdit_->setClearButtonEnabled(true);
    findEdit_->setMinimumWidth(120);
    findEdit_->setMaximumWidth(180);
    viewBar_->addWidget(findEdit_);
    QAction* acFind = addButton(viewBar_, QStringLiteral("Buscar"), none, QKeySequence::FindNext);
    connect(acFind, &QAction::triggered, this, [this] { findNext(findEdit_->text()); });
    connect(findEdit_, &QLineEdit::returnPressed, acFind, &QAction::trigger);
    viewBar_->addSeparator();
    acFirst_ = addButton(viewBar_, QStringLiteral("Primera"), icon(QStyle::SP_MediaSkipBackward),
                         QKeySequence(Qt::CTRL | Qt::Key_Home));
    connect(acFirst_, &QAction::triggered, this, [this] { setPage(0); });
    acPrior_ = addButton(viewBar_, QStringLiteral("Anterior"), icon(QStyle::SP_MediaSeekBackward),
                         QKeySequence(Qt::Key_PageUp));
    connect(acPrior_, &QAction::triggered, this, [this] { setPage(page_ - 1); });
    pageBox_ = new QSpinBox(viewBar_);
    pageBox_->setAccessibleName(QStringLiteral("Página"));
    pageBox_->setKeyboardTracking(false);
    viewBar_->addWidget(pageBox_);
    pageCountLabel_ = new QLabel(viewBar_);
    viewBar_->addWidget(pageCountLabel_);
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) { setPage(v - 1); });
    acNext_ = addButton(viewBar_, QStringLiteral("Siguiente"), icon(QStyle::SP_MediaSeekForward),
                        QKeySequence(Qt::Key_PageDown));
    connect(acNext_, &QAction::triggered, this, [this] { setPage(page_ + 1); });
    acLast_ = addButton(viewBar_, QStringLiteral("Última"), icon(QStyle::SP_MediaSkipForward),
                        QKeySequence(Qt::CTRL | Qt::Key_End));
    connect(acLast_, &QAction::triggered, this, [this] { setPage(prepared_->pageCount() - 1); });

    view_ = new PageView(this);
    view_->updateCursor();
    scroll_ = new PageScroll(this);
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_->drag = [this](QPoint delta) {
        scroll_->horizontalScrollBar()->setValue(scroll_->horizontalScrollBar()->value() -
                                                 delta.x());
        scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->value() - delta.y());
    };
    view_->magnify = [this](QPoint at, bool in) { zoomAround(at, in); };

    outline_ = new QListWidget(this);
    outline_->setAccessibleName(QStringLiteral("Esquema"));
    outline_->setUniformItemSizes(true);
    outline_->hide();
    connect(outline_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            setPage(row);
    });
    auto* split = new QSplitter(this);
    split->addWidget(outline_);
    split->addWidget(scroll_);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 800});

    status_ = new QLabel(this);
    status_->setContentsMargins(6, 2, 6, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(fileBar_);
    layout->addWidget(viewBar_);
    layout->addWidget(split, 1);
    layout->addWidget(status_);

    refresh();
    const int bars = std::max(fileBar_->sizeHint().width(), viewBar_->sizeHint().width());
    const QSize want(std::max(qCeil(prepared_->pageSize.width()) + 2 * pageGap + 40, bars), 900);
    const QRect screen =
        this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 1000);
    resize(std::min(want.width(), screen.width()), std::min(want.height(), screen.height() - 60));
}

QList<QToolBar*> PreviewWindow::toolBars() const
{
    return {fileBar_, viewBar_};
}

void PreviewWindow::setTool(Tool tool)
{
    tool_ = tool;
    acHand_->setChecked(tool == Tool::Hand);
    acMagnifier_->setChecked(tool == Tool::Magnifier);
    view_->updateCursor();
}

bool PreviewWindow::outlineShown() const
{
    return !outline_->isHidden();
}

void PreviewWindow::showOutline(bool on)
{
    if (on && outline_->count() != prepared_->pageCount())
        fillOutline();
    outline_->setVisible(on);
    const QSignalBlocker block(acOutline_);
    acOutline_->setChecked(on);
}

void PreviewWindow::fillOutline()
{
    // One entry per page, named by the first thing printed for a row on it.
    const QSignalBlocker block(outline_);
    outline_->clear();
    for (int p = 0; p < prepared_->pageCount(); ++p) {
        QString entry = QStringLiteral("Página %1").arg(p + 1);
        for (const PreparedObject& o : prepared_->pages[p].objects) {
            if (o.row >= 0 && o.kind == PreparedObject::Text && !o.text.isEmpty()) {
                entry += QStringLiteral(": ") + prepared_->plainText(o);
                break;
            }
        }
        outline_->addItem(entry);
    }
    outline_->setCurrentRow(page_);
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
    if (outline_->count() == count) {
        const QSignalBlocker block(outline_);
        outline_->setCurrentRow(page_);
    }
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

void PreviewWindow::turnPage(int step)
{
    const int before = page_;
    setPage(page_ + step);
    if (page_ != before && step < 0)
        scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->maximum());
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

void PreviewWindow::zoomAround(QPoint at, bool in)
{
    const QPointF units = (QPointF(at) - QPointF(pageGap, pageGap)) / zoom_;
    const QPoint onScreen = view_->mapTo(scroll_->viewport(), at);
    in ? zoomIn() : zoomOut();
    const QPoint now = view_->toWidget(units);
    scroll_->horizontalScrollBar()->setValue(now.x() - onScreen.x());
    scroll_->verticalScrollBar()->setValue(now.y() - onScreen.y());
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
    const QString base = prepared_->title.isEmpty() ? QStringLiteral("informe") : prepared_->title;
    if (lastFolder_.isEmpty())
        lastFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    platform::SaveOptions options;
    options.caption = QStringLiteral("Exportar a PDF");
    options.suggested = QDir(lastFolder_).filePath(base + QStringLiteral(".pdf"));
    options.confirmOverwrite = true;
    const QString file = platform::saveFileName(
        this, QStringLiteral("Documentos PDF (*.pdf)|*.pdf"), QStringLiteral("pdf"), options);
    if (!file.isEmpty())
        lastFolder_ = QFileInfo(file).absolutePath();
    return file;
}

bool PreviewWindow::writePdf(const QString& fileName, int first, int last)
{
    try {
        platform::BusyCursor wait;
        ProgressBox box(this, QStringLiteral("Exportando a PDF: página %1 de %2"));
        if (!report::exportPdf(*prepared_, fileName, {first, last}, box.progress())) {
            status_->clear();
            return false;
        }
    } catch (const Error&) {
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
    if (ask.exec() != QDialog::Accepted)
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
    platform::BusyCursor wait;
    auto again = prepareWithProgress(*report_, this);
    if (!again) {
        // Stopped: the pages on screen stay, and so does their paper.
        report_->setPage(page);
        return false;
    }
    prepared_ = std::move(again);
    found_ = {};
    outline_->clear();
    if (outlineShown())
        fillOutline();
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
    if (!platform::printDialog(parent, &printer, std::max(1, prepared.pageCount()),
                               currentPage >= 0))
        return false;
    if (printer.printRange() == QPrinter::CurrentPage && currentPage >= 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(currentPage + 1, currentPage + 1);
    }
    platform::BusyCursor wait;
    ProgressBox box(parent, QStringLiteral("Imprimiendo: página %1 de %2"));
    const bool ok = printReport(prepared, printer, box.progress());
    wait.restore();
    if (!ok)
        platform::showMessage(parent, QStringLiteral("Atencion"),
                              QStringLiteral("No se ha podido imprimir."),
                              platform::MsgIcon::Warning);
    return ok && !box.stopped();
}

} // namespace report
