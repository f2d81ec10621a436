#include "report/preview.h"

#include "platform/busycursor.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "report/error.h"
#include "report/printing.h"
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
    explicit PageView(PreviewWindow* owner) : QWidget(nullptr), m_owner(owner)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void updateSize()
    {
        const QSizeF page = m_owner->prepared().pageSize * m_owner->zoom();
        setFixedSize(qCeil(page.width()) + 2 * pageGap, qCeil(page.height()) + 2 * pageGap);
        update();
    }

    QPoint toWidget(const QPointF& units) const
    {
        return (units * m_owner->zoom() + QPointF(pageGap, pageGap)).toPoint();
    }

    void updateCursor()
    {
        setCursor(m_owner->tool() == PreviewWindow::Tool::Hand ? Qt::OpenHandCursor
                                                               : Qt::CrossCursor);
    }

    std::function<void(QPoint delta)> drag;              // hand: how far the mouse moved
    std::function<void(QPoint at, bool zoomIn)> magnify; // magnifier: where it was clicked

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (m_owner->tool() == PreviewWindow::Tool::Magnifier) {
            if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
                magnify(e->position().toPoint(), e->button() == Qt::LeftButton);
            return;
        }
        if (e->button() == Qt::LeftButton) {
            m_dragFrom = e->globalPosition().toPoint();
            m_dragging = true;
            setCursor(Qt::ClosedHandCursor);
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!m_dragging)
            return;
        const QPoint now = e->globalPosition().toPoint();
        drag(now - m_dragFrom);
        m_dragFrom = now;
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        m_dragging = false;
        updateCursor();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const double z = m_owner->zoom();
        const QRectF paper(pageGap, pageGap, m_owner->prepared().pageSize.width() * z,
                           m_owner->prepared().pageSize.height() * z);
        p.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 90));
        p.fillRect(paper, Qt::white);
        p.save();
        p.translate(pageGap, pageGap);
        p.scale(z, z);
        p.setClipRect(QRectF(QPointF(0, 0), m_owner->prepared().pageSize));
        renderPage(p, m_owner->prepared(), m_owner->currentPage());
        const QRectF hit = m_owner->foundRect();
        if (!hit.isNull())
            p.fillRect(hit.adjusted(-1, -1, 1, 1), QColor(255, 210, 0, 110));
        p.restore();
    }

private:
    PreviewWindow* m_owner;
    QPoint m_dragFrom;
    bool m_dragging = false;
};

// The scrolled page: at the end of a page the wheel goes on to the next one, at its top back
// to the previous one, as print previews do; with Ctrl it zooms.
class PageScroll : public QScrollArea {
public:
    explicit PageScroll(PreviewWindow* owner) : QScrollArea(owner), m_owner(owner) {}

protected:
    void wheelEvent(QWheelEvent* e) override
    {
        const int dy = e->angleDelta().y();
        if (e->modifiers() & Qt::ControlModifier) {
            if (collect(dy))
                m_owner->zoomAround(widget()->mapFrom(viewport(), e->position().toPoint()), dy > 0);
            e->accept();
            return;
        }
        const QScrollBar* bar = verticalScrollBar();
        const bool atEnd = dy < 0 && bar->value() >= bar->maximum();
        const bool atTop = dy > 0 && bar->value() <= bar->minimum();
        if (atEnd || atTop) {
            if (collect(dy))
                m_owner->turnPage(atEnd ? 1 : -1);
            e->accept();
            return;
        }
        m_pending = 0;
        QScrollArea::wheelEvent(e);
    }

private:
    // Fine-grained wheels (touchpads) send small steps: act once per whole notch.
    bool collect(int dy)
    {
        if (dy == 0 || (m_pending != 0 && (m_pending > 0) != (dy > 0)))
            m_pending = 0;
        m_pending += dy;
        if (std::abs(m_pending) < wheelNotch)
            return false;
        m_pending = 0;
        return true;
    }

    PreviewWindow* m_owner;
    int m_pending = 0;
};

PreviewWindow::PreviewWindow(Report& report, QWidget* parent)
    : QDialog(parent), m_report(&report), m_prepared(report.prepared())
{
    if (!m_prepared)
        m_prepared = report.prepare();
    build();
}

PreviewWindow::PreviewWindow(std::shared_ptr<const PreparedReport> prepared, QWidget* parent)
    : QDialog(parent), m_prepared(std::move(prepared))
{
    if (!m_prepared)
        m_prepared = std::make_shared<PreparedReport>();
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
    m_fileBar = new QToolBar(this);
    m_viewBar = new QToolBar(this);
    for (QToolBar* bar : {m_fileBar, m_viewBar}) {
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->setIconSize(QSize(16, 16));
    }
    const QIcon none;
    auto icon = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };

    connect(addButton(m_fileBar, QStringLiteral("Imprimir"), none, QKeySequence::Print),
            &QAction::triggered, this, [this] { print(); });
    connect(addButton(m_fileBar, QStringLiteral("Exportar a PDF"),
                      icon(QStyle::SP_DialogSaveButton), QKeySequence()),
            &QAction::triggered, this, [this] { exportPdf(); });
    connect(addButton(m_fileBar, QStringLiteral("Exportación rápida"), none,
                      QKeySequence(Qt::CTRL | Qt::Key_E)),
            &QAction::triggered, this, [this] { quickExportPdf(); });
    m_fileBar->addSeparator();
    m_acPageSetup = addButton(m_fileBar, QStringLiteral("Configurar página"), none, QKeySequence());
    connect(m_acPageSetup, &QAction::triggered, this, [this] { pageSetup(); });
    m_acPageSetup->setEnabled(m_report != nullptr);
    m_acOutline = addButton(m_fileBar, QStringLiteral("Esquema"),
                            icon(QStyle::SP_FileDialogListView), QKeySequence());
    m_acOutline->setCheckable(true);
    connect(m_acOutline, &QAction::toggled, this, &PreviewWindow::showOutline);

    auto* tools = new QMenu(this);
    m_acHand = tools->addAction(QStringLiteral("Mano"));
    m_acMagnifier = tools->addAction(QStringLiteral("Lupa"));
    for (QAction* a : {m_acHand, m_acMagnifier})
        a->setCheckable(true);
    m_acHand->setChecked(true);
    connect(m_acHand, &QAction::triggered, this, [this] { setTool(Tool::Hand); });
    connect(m_acMagnifier, &QAction::triggered, this, [this] { setTool(Tool::Magnifier); });
    QAction* acTools = addButton(m_fileBar, QStringLiteral("Herramientas"), none, QKeySequence());
    acTools->setMenu(tools);
    if (auto* b = qobject_cast<QToolButton*>(m_fileBar->widgetForAction(acTools)))
        b->setPopupMode(QToolButton::InstantPopup);
    m_fileBar->addSeparator();
    connect(addButton(m_fileBar, QStringLiteral("Cerrar"), icon(QStyle::SP_DialogCloseButton),
                      QKeySequence()),
            &QAction::triggered, this, [this] { accept(); });

    connect(addButton(m_viewBar, QStringLiteral("Alejar"), none, QKeySequence::ZoomOut),
            &QAction::triggered, this, [this] { zoomOut(); });
    m_zoomBox = new QComboBox(m_viewBar);
    m_zoomBox->setAccessibleName(QStringLiteral("Zoom"));
    for (double z : zoomSteps)
        m_zoomBox->addItem(zoomText(z), z);
    m_viewBar->addWidget(m_zoomBox);
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });
    connect(addButton(m_viewBar, QStringLiteral("Ampliar"), none, QKeySequence::ZoomIn),
            &QAction::triggered, this, [this] { zoomIn(); });
    m_viewBar->addSeparator();
    m_findEdit = new QLineEdit(m_viewBar);
    m_findEdit->setPlaceholderText(QStringLiteral("Buscar texto"));
    m_findEdit->setAccessibleName(QStringLiteral("Buscar texto"));
    m_findEdit->setClearButtonEnabled(true);
    m_findEdit->setMinimumWidth(120);
    m_findEdit->setMaximumWidth(180);
    m_viewBar->addWidget(m_findEdit);
    QAction* acFind = addButton(m_viewBar, QStringLiteral("Buscar"), none, QKeySequence::FindNext);
    connect(acFind, &QAction::triggered, this, [this] { findNext(m_findEdit->text()); });
    connect(m_findEdit, &QLineEdit::returnPressed, acFind, &QAction::trigger);
    m_viewBar->addSeparator();
    m_acFirst = addButton(m_viewBar, QStringLiteral("Primera"), icon(QStyle::SP_MediaSkipBackward),
                          QKeySequence(Qt::CTRL | Qt::Key_Home));
    connect(m_acFirst, &QAction::triggered, this, [this] { setPage(0); });
    m_acPrior = addButton(m_viewBar, QStringLiteral("Anterior"), icon(QStyle::SP_MediaSeekBackward),
                          QKeySequence(Qt::Key_PageUp));
    connect(m_acPrior, &QAction::triggered, this, [this] { setPage(m_page - 1); });
    m_pageBox = new QSpinBox(m_viewBar);
    m_pageBox->setAccessibleName(QStringLiteral("Página"));
    m_pageBox->setKeyboardTracking(false);
    m_viewBar->addWidget(m_pageBox);
    m_pageCountLabel = new QLabel(m_viewBar);
    m_viewBar->addWidget(m_pageCountLabel);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { setPage(v - 1); });
    m_acNext = addButton(m_viewBar, QStringLiteral("Siguiente"), icon(QStyle::SP_MediaSeekForward),
                         QKeySequence(Qt::Key_PageDown));
    connect(m_acNext, &QAction::triggered, this, [this] { setPage(m_page + 1); });
    m_acLast = addButton(m_viewBar, QStringLiteral("Última"), icon(QStyle::SP_MediaSkipForward),
                         QKeySequence(Qt::CTRL | Qt::Key_End));
    connect(m_acLast, &QAction::triggered, this, [this] { setPage(m_prepared->pageCount() - 1); });

    m_view = new PageView(this);
    m_view->updateCursor();
    m_scroll = new PageScroll(this);
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view->drag = [this](QPoint delta) {
        m_scroll->horizontalScrollBar()->setValue(m_scroll->horizontalScrollBar()->value() -
                                                  delta.x());
        m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->value() - delta.y());
    };
    m_view->magnify = [this](QPoint at, bool in) { zoomAround(at, in); };

    m_outline = new QListWidget(this);
    m_outline->setAccessibleName(QStringLiteral("Esquema"));
    m_outline->setUniformItemSizes(true);
    m_outline->hide();
    connect(m_outline, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            setPage(row);
    });
    auto* split = new QSplitter(this);
    split->addWidget(m_outline);
    split->addWidget(m_scroll);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 800});

    m_status = new QLabel(this);
    m_status->setContentsMargins(6, 2, 6, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_fileBar);
    layout->addWidget(m_viewBar);
    layout->addWidget(split, 1);
    layout->addWidget(m_status);

    refresh();
    const int bars = std::max(m_fileBar->sizeHint().width(), m_viewBar->sizeHint().width());
    const QSize want(std::max(qCeil(m_prepared->pageSize.width()) + 2 * pageGap + 40, bars), 900);
    const QRect screen =
        this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 1000);
    resize(std::min(want.width(), screen.width()), std::min(want.height(), screen.height() - 60));
}

QList<QToolBar*> PreviewWindow::toolBars() const
{
    return {m_fileBar, m_viewBar};
}

void PreviewWindow::setTool(Tool tool)
{
    m_tool = tool;
    m_acHand->setChecked(tool == Tool::Hand);
    m_acMagnifier->setChecked(tool == Tool::Magnifier);
    m_view->updateCursor();
}

bool PreviewWindow::outlineShown() const
{
    return !m_outline->isHidden();
}

void PreviewWindow::showOutline(bool on)
{
    if (on && m_outline->count() != m_prepared->pageCount())
        fillOutline();
    m_outline->setVisible(on);
    const QSignalBlocker block(m_acOutline);
    m_acOutline->setChecked(on);
}

void PreviewWindow::fillOutline()
{
    // One entry per page, named by the first thing printed for a row on it.
    const QSignalBlocker block(m_outline);
    m_outline->clear();
    for (int p = 0; p < m_prepared->pageCount(); ++p) {
        QString entry = QStringLiteral("Página %1").arg(p + 1);
        for (const PreparedObject& o : m_prepared->pages[p].objects) {
            if (o.row >= 0 && o.kind == PreparedObject::Text && !o.text.isEmpty()) {
                entry += QStringLiteral(": ") + m_prepared->plainText(o);
                break;
            }
        }
        m_outline->addItem(entry);
    }
    m_outline->setCurrentRow(m_page);
}

void PreviewWindow::refresh()
{
    const int count = m_prepared->pageCount();
    m_page = std::clamp(m_page, 0, std::max(0, count - 1));
    {
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setRange(count > 0 ? 1 : 0, std::max(count, 1));
        m_pageBox->setValue(m_page + 1);
    }
    m_pageCountLabel->setText(QStringLiteral(" de %1 ").arg(count));
    m_acFirst->setEnabled(m_page > 0);
    m_acPrior->setEnabled(m_page > 0);
    m_acNext->setEnabled(m_page < count - 1);
    m_acLast->setEnabled(m_page < count - 1);
    if (m_outline->count() == count) {
        const QSignalBlocker block(m_outline);
        m_outline->setCurrentRow(m_page);
    }
    const int zi = m_zoomBox->findData(m_zoom);
    if (zi >= 0) {
        m_zoomBox->setCurrentIndex(zi);
    } else {
        m_zoomBox->setCurrentIndex(-1);
        m_zoomBox->setPlaceholderText(zoomText(m_zoom));
    }
    m_view->updateSize();
}

void PreviewWindow::setPage(int page)
{
    page = std::clamp(page, 0, std::max(0, m_prepared->pageCount() - 1));
    if (page == m_page && m_pageBox->value() == page + 1)
        return;
    m_page = page;
    if (m_found.page != m_page)
        m_found = {};
    refresh();
    m_scroll->verticalScrollBar()->setValue(0);
}

void PreviewWindow::turnPage(int step)
{
    const int before = m_page;
    setPage(m_page + step);
    if (m_page != before && step < 0)
        m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum());
}

void PreviewWindow::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, zoomSteps[0], zoomSteps[std::size(zoomSteps) - 1]);
    refresh();
}

void PreviewWindow::zoomIn()
{
    for (double z : zoomSteps) {
        if (z > m_zoom + 1e-6) {
            setZoom(z);
            return;
        }
    }
}

void PreviewWindow::zoomOut()
{
    for (auto it = std::rbegin(zoomSteps); it != std::rend(zoomSteps); ++it) {
        if (*it < m_zoom - 1e-6) {
            setZoom(*it);
            return;
        }
    }
}

void PreviewWindow::zoomAround(QPoint at, bool in)
{
    const QPointF units = (QPointF(at) - QPointF(pageGap, pageGap)) / m_zoom;
    const QPoint onScreen = m_view->mapTo(m_scroll->viewport(), at);
    in ? zoomIn() : zoomOut();
    const QPoint now = m_view->toWidget(units);
    m_scroll->horizontalScrollBar()->setValue(now.x() - onScreen.x());
    m_scroll->verticalScrollBar()->setValue(now.y() - onScreen.y());
}

bool PreviewWindow::findNext(const QString& text)
{
    const QString needle = text.trimmed();
    if (needle.isEmpty())
        return false;
    if (needle.compare(m_lastFind, Qt::CaseInsensitive) != 0) {
        m_lastFind = needle;
        m_found = {};
    }
    const int count = m_prepared->pageCount();
    // From the object after the last hit (or the top of the page on screen), once round.
    int page = m_found.page >= 0 ? m_found.page : m_page;
    int index = m_found.page >= 0 ? m_found.object + 1 : 0;
    for (int visited = 0; visited <= count; ++visited) {
        const auto& objects = m_prepared->pages[page].objects;
        for (int i = index; i < int(objects.size()); ++i) {
            if (m_prepared->plainText(objects[i]).contains(needle, Qt::CaseInsensitive)) {
                m_found = {page, i, objects[i].rect};
                m_status->clear();
                if (m_page != page) {
                    m_page = page;
                    refresh();
                }
                m_view->update();
                const QPoint at = m_view->toWidget(m_found.rect.center());
                m_scroll->ensureVisible(at.x(), at.y(), 50, 80);
                return true;
            }
        }
        page = (page + 1) % count;
        index = 0;
    }
    m_found = {};
    m_view->update();
    m_status->setText(QStringLiteral("No se ha encontrado «%1».").arg(needle));
    return false;
}

bool PreviewWindow::print()
{
    return printWithDialog(*m_prepared, this, m_page);
}

QString PreviewWindow::askFileName()
{
    const QString base =
        m_prepared->title.isEmpty() ? QStringLiteral("informe") : m_prepared->title;
    if (m_lastFolder.isEmpty())
        m_lastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    platform::SaveOptions options;
    options.caption = QStringLiteral("Exportar a PDF");
    options.suggested = QDir(m_lastFolder).filePath(base + QStringLiteral(".pdf"));
    options.confirmOverwrite = true;
    const QString file = platform::saveFileName(
        this, QStringLiteral("Documentos PDF (*.pdf)|*.pdf"), QStringLiteral("pdf"), options);
    if (!file.isEmpty())
        m_lastFolder = QFileInfo(file).absolutePath();
    return file;
}

bool PreviewWindow::writePdf(const QString& fileName, int first, int last)
{
    try {
        platform::BusyCursor wait;
        ProgressBox box(this, QStringLiteral("Exportando a PDF: página %1 de %2"));
        if (!report::exportPdf(*m_prepared, fileName, {first, last}, box.progress())) {
            m_status->clear();
            return false;
        }
    } catch (const Error&) {
        platform::showMessage(this, QStringLiteral("Atencion"),
                              QStringLiteral("No se ha podido guardar el fichero %1").arg(fileName),
                              platform::MsgIcon::Warning);
        return false;
    }
    m_status->setText(QStringLiteral("Exportado a %1").arg(QDir::toNativeSeparators(fileName)));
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
    const int count = std::max(1, m_prepared->pageCount());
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
    int first = 0, last = m_prepared->pageCount() - 1;
    if (current->isChecked()) {
        first = last = m_page;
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
    return !file.isEmpty() && writePdf(file, 0, m_prepared->pageCount() - 1);
}

bool PreviewWindow::pageSetup()
{
    if (!m_report)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    const PageTemplate page = m_report->reportTemplate().page;
    QSizeF size = page.sizeMm;
    const bool landscape = size.width() > size.height();
    if (landscape)
        size.transpose();
    printer.setPageLayout(QPageLayout(QPageSize(size, QPageSize::Millimeter),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      page.marginsMm, QPageLayout::Millimeter));
    if (!platform::pageSetupDialog(this, &printer))
        return false;
    const QPageLayout layout = printer.pageLayout();
    PageTemplate changed = page;
    changed.sizeMm = layout.fullRect(QPageLayout::Millimeter).size();
    changed.marginsMm = layout.margins(QPageLayout::Millimeter);
    m_report->setPage(changed);
    platform::BusyCursor wait;
    auto again = prepareWithProgress(*m_report, this);
    if (!again) {
        // Stopped: the pages on screen stay, and so does their paper.
        m_report->setPage(page);
        return false;
    }
    m_prepared = std::move(again);
    m_found = {};
    m_outline->clear();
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
