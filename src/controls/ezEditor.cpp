#include "controls/ezEditor.h"

#include "controls/ancholista.h"
#include "controls/conformado.h"
#include "controls/contadorlineas.h"
#include "controls/documentosgrandes.h"
#include "controls/ezColorBox.h"
#include "controls/ezEditorIcons.h"
#include "controls/ezUpDown.h"
#include "controls/textorico.h"
#include "controls/ventanas.h"
#include "data/plaintext.h"
#include "platform/filedialog.h"
#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "platform/usererror.h"
#include "richtext/paragraphs.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

const QString kFilter = QStringLiteral("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT");
const QString kDefaultExt = QStringLiteral("rtf");

class EditorError : public std::runtime_error {
public:
    explicit EditorError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

bool isBulletList(const QTextList* list)
{
    if (!list)
        return false;
    const auto style = list->format().style();
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

// Font families for the list, with "Default", in the case-blind order of the system lists.
QStringList fontNames()
{
    QStringList names = platform::fontFamilies();
    names.append(QStringLiteral("Default"));
    names.removeDuplicates();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

// Characters as the user sees them: an emoji, a flag or a letter with its accent marks count
// as one.
int charactersShown(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData(), int(text.size()));
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// Prints the document paginated here rather than by QTextDocument::print, which numbers the
// pages of a document it paginates itself and draws list labels against the text. The fonts are
// forced to outlines: a bitmap font (the MS Sans Serif look-alike) cannot be embedded in a PDF.
void printDocument(const QTextDocument* source, QPrinter* printer)
{
    std::unique_ptr<QTextDocument> doc(source->clone());
    QFont base = doc->defaultFont();
    base.setStyleStrategy(QFont::ForceOutline);
    doc->setDefaultFont(base);
    QTextCursor all(doc.get());
    all.select(QTextCursor::Document);
    QTextCharFormat outline;
    outline.setFontStyleStrategy(QFont::ForceOutline);
    all.mergeCharFormat(outline);

    doc->documentLayout()->setPaintDevice(printer);
    // The 2 cm margins of QTextDocument::print, in the logical pixels the layout scales.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    frame.setMargin(int(2 / 2.54 * dpi));
    doc->rootFrame()->setFrameFormat(frame);
    doc->setPageSize(printer->pageRect(QPrinter::DevicePixel).size());

    QPainter painter(printer);
    if (!painter.isActive())
        return;
    const int pages = doc->pageCount();
    // The pages asked for in the print dialog, or all of them.
    const int from = std::max(1, printer->fromPage());
    const int to = printer->toPage() > 0 ? std::min(pages, printer->toPage()) : pages;
    // Copies the printer does not make itself are printed here.
    int documentCopies = 1;
    int pageCopies = 1;
    if (!printer->supportsMultipleCopies())
        (printer->collateCopies() ? documentCopies : pageCopies) = printer->copyCount();
    const bool backwards = printer->pageOrder() == QPrinter::LastPageFirst;
    const QSizeF page = doc->pageSize();
    bool first = true;
    for (int copy = 0; copy < documentCopies; ++copy) {
        for (int n = 0; n <= to - from; ++n) {
            const int index = backwards ? to - n : from + n;
            for (int c = 0; c < pageCopies; ++c) {
                if (!first)
                    printer->newPage();
                first = false;
                const QRectF view(0, (index - 1) * page.height(), page.width(), page.height());
                painter.save();
                painter.translate(0, -view.top());
                painter.setClipRect(view);
                QAbstractTextDocumentLayout::PaintContext context;
                context.clip = view;
                // Paper is white whatever the desktop theme says.
                context.palette.setColor(QPalette::Text, Qt::black);
                doc->documentLayout()->draw(&painter, context);
                richtext::drawListLabels(&painter, doc.get(), view, QBrush(Qt::black));
                painter.restore();
            }
        }
    }
}

} // namespace

template <typename F> void TfezEditor::guarded(F&& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        platform::showMessage(this, QGuiApplication::applicationDisplayName(),
                              platform::userText(e), platform::MsgIcon::Error);
    }
}

TfezEditor::TfezEditor(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fezEditor"));
    setWindowTitle(QStringLiteral("Editor"));
    setAccessibleName(QStringLiteral("Editor"));
    setFont(MsSansSerif(8));
    ToolbarImages = ezEditorImages();

    Editor = new CampoTextoRico(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setAccessibleName(QStringLiteral("Documento"));
    Editor->setFont(MsSansSerif(8));
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Editor->setLineWrapMode(QTextEdit::WidgetWidth);
    Editor->setTabChangesFocus(false);
    Editor->setAcceptRichText(true);
    Editor->setPlainText(QStringLiteral("Editor"));
    ConservarConformadoVisible(Editor);
    MaquetarGrandesDeUnaVez(Editor);
    m_lineCounter = new ContadorLineas(Editor->document(), this);

    buildActions();
    buildMenus();
    buildToolBar();
    buildStatusBar();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(StandardToolBar);
    layout->addWidget(Editor, 1);
    layout->addWidget(StatusBar);

    connect(Editor, &QTextEdit::cursorPositionChanged, this, &TfezEditor::EditorSelectionChange);
    connect(Editor, &QTextEdit::selectionChanged, this, &TfezEditor::EditorSelectionChange);
    connect(Editor, &QTextEdit::textChanged, this, &TfezEditor::EditorChange);
    connect(Editor->document(), &QTextDocument::modificationChanged, this,
            &TfezEditor::keepModified);
    connect(Editor, &QTextEdit::selectionChanged, this, &TfezEditor::ActionList2Update);
    connect(Editor, &QTextEdit::cursorPositionChanged, this, &TfezEditor::ActionList2Update);
    connect(Editor, &QTextEdit::undoAvailable, this, &TfezEditor::ActionList2Update);
    connect(Editor, &QTextEdit::textChanged, this, &TfezEditor::ActionList2Update);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &TfezEditor::ActionList2Update);

    // Qt's own overflow buttons, shown when the window is too narrow.
    if (auto* more = MainMenu->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button")))
        more->setAccessibleName(QStringLiteral("Más menús"));
    if (auto* more = StandardToolBar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("Más botones"));
    guardShortcuts();

    // The client area, below the menu bar, is 792 x 446; the window sits mid-screen.
    PrepararMarco(this, Marco::Maximizar, QSize(792, 446 + MainMenu->sizeHint().height()));
    AlMostrar(
        this, [this] { FormShow(); }, Muestras::Todas);
    Editor->setFocus();
}

TfezEditor::~TfezEditor()
{
    if (EsDocumentoGrande(Editor->document()))
        DevolverMemoriaPronto();
}

void TfezEditor::buildActions()
{
    auto command = [this](const char* name, const QString& text, const QKeySequence& key,
                          int image) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        if (image >= 0)
            a->setIcon(ToolbarImages.at(image));
        addAction(a);
        return a;
    };
    FileNewCmd =
        command("FileNewCmd", QStringLiteral("&Nuevo"), QKeySequence(Qt::CTRL | Qt::Key_N), 0);
    FileOpenCmd =
        command("FileOpenCmd", QStringLiteral("&Abrir"), QKeySequence(Qt::CTRL | Qt::Key_A), 1);
    FileSaveAsCmd = command("FileSaveAsCmd", QStringLiteral("&Guardar como"),
                            QKeySequence(Qt::CTRL | Qt::Key_G), 2);
    FilePrintCmd =
        command("FilePrintCmd", QStringLiteral("&Imprimir"), QKeySequence(Qt::CTRL | Qt::Key_I), 3);
    FileExitCmd =
        command("FileExitCmd", QStringLiteral("Salir"), QKeySequence(Qt::ALT | Qt::Key_X), -1);
    FileExitCmd->setToolTip(QStringLiteral("Salir del editor"));
    EditUndoCmd =
        command("EditUndoCmd", QStringLiteral("Deshacer"), QKeySequence(Qt::CTRL | Qt::Key_Z), 4);
    EditCutCmd =
        command("EditCutCmd", QStringLiteral("Cortar"), QKeySequence(Qt::CTRL | Qt::Key_X), 5);
    EditCopyCmd =
        command("EditCopyCmd", QStringLiteral("Copiar"), QKeySequence(Qt::CTRL | Qt::Key_C), 6);
    EditPasteCmd =
        command("EditPasteCmd", QStringLiteral("Pegar"), QKeySequence(Qt::CTRL | Qt::Key_V), 7);
    EditFontCmd = command("EditFontCmd", QStringLiteral("Fuente..."), QKeySequence(), -1);
    ActionList1 = {FileNewCmd, FileOpenCmd, FileSaveAsCmd, FilePrintCmd, FileExitCmd};
    ActionList2 = {EditUndoCmd, EditCutCmd, EditCopyCmd, EditPasteCmd, EditFontCmd};

    connect(FileNewCmd, &QAction::triggered, this, &TfezEditor::FileNew);
    connect(FileOpenCmd, &QAction::triggered, this, &TfezEditor::FileOpen);
    connect(FileSaveAsCmd, &QAction::triggered, this, &TfezEditor::FileSaveAs);
    connect(FilePrintCmd, &QAction::triggered, this, &TfezEditor::FilePrint);
    connect(FileExitCmd, &QAction::triggered, this, &QDialog::close);
    connect(EditUndoCmd, &QAction::triggered, Editor, &QTextEdit::undo);
    connect(EditCutCmd, &QAction::triggered, Editor, &QTextEdit::cut);
    connect(EditCopyCmd, &QAction::triggered, Editor, &QTextEdit::copy);
    connect(EditPasteCmd, &QAction::triggered, Editor, &QTextEdit::paste);
    connect(EditFontCmd, &QAction::triggered, this, &TfezEditor::SelectFont);
}

void TfezEditor::buildMenus()
{
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    MainMenu->setAccessibleName(QStringLiteral("Menú principal"));
    QMenu* file = MainMenu->addMenu(QStringLiteral("Archivo"));
    file->setObjectName(QStringLiteral("FileMenu"));
    file->setAccessibleName(QStringLiteral("Archivo"));
    file->addAction(FileNewCmd);
    file->addAction(FileOpenCmd);
    file->addAction(FileSaveAsCmd);
    file->addSeparator();
    file->addAction(FilePrintCmd);
    file->addSeparator();
    file->addAction(FileExitCmd);
    QMenu* edit = MainMenu->addMenu(QStringLiteral("Editar"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    edit->setAccessibleName(QStringLiteral("Editar"));
    edit->addAction(EditUndoCmd);
    edit->addSeparator();
    edit->addAction(EditCutCmd);
    edit->addAction(EditCopyCmd);
    edit->addAction(EditPasteCmd);
    edit->addSeparator();
    edit->addAction(EditFontCmd);
}

void TfezEditor::buildToolBar()
{
    StandardToolBar = new QToolBar(this);
    StandardToolBar->setObjectName(QStringLiteral("StandardToolBar"));
    StandardToolBar->setAccessibleName(QStringLiteral("Barra de herramientas"));
    StandardToolBar->setMovable(false);
    StandardToolBar->setFloatable(false);
    StandardToolBar->setIconSize(QSize(16, 16));
    StandardToolBar->setFixedHeight(30);
    StandardToolBar->setContentsMargins(4, 0, 2, 0);
    StandardToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    auto button = [this](const char* name, int image, const QString& tip, bool toggle) {
        auto* a = new QAction(ToolbarImages.at(image), tip, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(tip);
        a->setCheckable(toggle);
        StandardToolBar->addAction(a);
        QWidget* w = StandardToolBar->widgetForAction(a);
        w->setObjectName(QString::fromLatin1(name));
        w->setAccessibleName(tip);
        return a;
    };
    auto widget = [this](QWidget* w, const char* name, const QString& accessible) {
        // A drop-down list below the box, so the number of rows shown holds in every style.
        if (qobject_cast<QComboBox*>(w))
            w->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
        w->setObjectName(QString::fromLatin1(name));
        w->setAccessibleName(accessible);
        StandardToolBar->addWidget(w);
    };

    ToolButton1 = button("ToolButton1", 0, QStringLiteral("Crear un documento en blanco"), false);
    OpenButton = button("OpenButton", 1, QStringLiteral("Abrir un documento"), false);
    SaveButton = button("SaveButton", 2, QStringLiteral("Guardar el documento"), false);
    PrintButton = button("PrintButton", 3, QStringLiteral("Imprimir"), false);
    StandardToolBar->addSeparator();
    CutButton = button("CutButton", 5, QStringLiteral("Cortar"), false);
    CopyButton = button("CopyButton", 6, QStringLiteral("Copiar"), false);
    PasteButton = button("PasteButton", 7, QStringLiteral("Pegar"), false);
    UndoButton = button("UndoButton", 4, QStringLiteral("Deshacer"), false);
    StandardToolBar->addSeparator();

    FontName = new QComboBox(this);
    FontName->setEditable(false);
    FontName->setFixedWidth(157);
    FontName->setMaxVisibleItems(10);
    FontName->setToolTip(QStringLiteral("Fuente"));
    FontName->addItems(fontNames());
    widget(FontName, "FontName", QStringLiteral("Fuente"));

    edFontSize = new QLineEdit(QStringLiteral("0"), this);
    edFontSize->setFixedWidth(32);
    edFontSize->setToolTip(QStringLiteral("Tamaño"));
    edFontSize->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edFontSize));
    UpDown1 = new TezUpDown(this);
    UpDown1->setRange(0, 100);
    UpDown1->setBuddy(edFontSize);
    // The arrows sit right against the field, as one control.
    auto* size = new QWidget(this);
    auto* sizeLayout = new QHBoxLayout(size);
    sizeLayout->setContentsMargins(2, 0, 0, 0);
    sizeLayout->setSpacing(0);
    sizeLayout->addWidget(edFontSize);
    sizeLayout->addWidget(UpDown1);
    edFontSize->setFixedHeight(UpDown1->height());
    size->setFixedSize(2 + edFontSize->width() + UpDown1->width(), UpDown1->height());
    edFontSize->setObjectName(QStringLiteral("edFontSize"));
    edFontSize->setAccessibleName(QStringLiteral("Tamaño"));
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setAccessibleName(QStringLiteral("Cambiar tamaño"));
    widget(size, "SizeBox", QStringLiteral("Tamaño"));
    StandardToolBar->addSeparator();

    BoldButton = button("BoldButton", 8, QStringLiteral("Negrita"), true);
    ItalicButton = button("ItalicButton", 9, QStringLiteral("Cursiva"), true);
    UnderlineButton = button("UnderlineButton", 10, QStringLiteral("Subrayado"), true);
    StandardToolBar->addSeparator();
    LeftAlign = button("LeftAlign", 11, QStringLiteral("Alinear a la izquierda"), true);
    CenterAlign = button("CenterAlign", 12, QStringLiteral("Centrar"), true);
    RightAlign = button("RightAlign", 13, QStringLiteral("Alinear a la derecha"), true);
    LeftAlign->setData(0);
    CenterAlign->setData(2);
    RightAlign->setData(1);
    m_alignGroup = new QActionGroup(this);
    m_alignGroup->setExclusive(true);
    for (QAction* a : {LeftAlign, CenterAlign, RightAlign})
        m_alignGroup->addAction(a);
    LeftAlign->setChecked(true);
    StandardToolBar->addSeparator();
    BulletsButton = button("BulletsButton", 14, QStringLiteral("Bullets"), true);
    // Its hint reads "Bullets|Enter bullet mode"; the part after the bar is the long one.
    BulletsButton->setWhatsThis(QStringLiteral("Enter bullet mode"));
    StandardToolBar->addSeparator();

    ColorBox1 = new TezColorBox(this);
    ColorBox1->setFixedWidth(104);
    ColorBox1->setMaxVisibleItems(12);
    widget(ColorBox1, "ColorBox1", QStringLiteral("Color del texto"));

    connect(ToolButton1, &QAction::triggered, this, &TfezEditor::FileNew);
    connect(OpenButton, &QAction::triggered, this, &TfezEditor::FileOpen);
    connect(SaveButton, &QAction::triggered, this, &TfezEditor::FileSaveAs);
    connect(PrintButton, &QAction::triggered, this, &TfezEditor::FilePrint);
    connect(CutButton, &QAction::triggered, Editor, &QTextEdit::cut);
    connect(CopyButton, &QAction::triggered, Editor, &QTextEdit::copy);
    connect(PasteButton, &QAction::triggered, Editor, &QTextEdit::paste);
    connect(UndoButton, &QAction::triggered, Editor, &QTextEdit::undo);
    connect(FontName, &QComboBox::activated, this, &TfezEditor::FontNameChange);
    connect(BoldButton, &QAction::triggered, this, &TfezEditor::BoldButtonClick);
    connect(ItalicButton, &QAction::triggered, this, &TfezEditor::ItalicButtonClick);
    connect(UnderlineButton, &QAction::triggered, this, &TfezEditor::UnderlineButtonClick);
    connect(m_alignGroup, &QActionGroup::triggered, this, &TfezEditor::AlignButtonClick);
    connect(BulletsButton, &QAction::triggered, this, &TfezEditor::BulletsButtonClick);
    connect(ColorBox1, &TezColorBox::closedUp, this, &TfezEditor::ColorBox1CloseUp);
}

void TfezEditor::buildStatusBar()
{
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setAccessibleName(QStringLiteral("Barra de estado"));
    StatusBar->setFixedHeight(19);
    StatusBar->setSizeGripEnabled(true);
    auto panel = [this](const char* name, const QString& accessible, int width, Qt::Alignment align,
                        int stretch) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setAccessibleName(accessible);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment(align | Qt::AlignVCenter);
        label->setFixedWidth(width);
        if (stretch)
            label->setMinimumWidth(width), label->setMaximumWidth(QWIDGETSIZE_MAX);
        StatusBar->addWidget(label, stretch);
        return label;
    };
    // The first two panels are named after what they show, so a screen reader hears it.
    StatusPanel0 = panel("StatusPanel0", QStringLiteral("Posición"), 120, Qt::AlignLeft, 0);
    StatusPanel0->setAccessibleDescription(QStringLiteral("Posición"));
    StatusPanel1 = panel("StatusPanel1", QStringLiteral("Sin modificar"), 100, Qt::AlignHCenter, 0);
    StatusPanel1->setAccessibleDescription(QStringLiteral("Estado del documento"));
    // The last panel runs to the right edge.
    StatusPanel2 = panel("StatusPanel2", QStringLiteral("Panel vacío"), 50, Qt::AlignLeft, 1);
}

void TfezEditor::guardShortcuts()
{
    // The window's commands win over the keys of whichever control has the focus (the
    // editor's own Ctrl+A select-all, the size field's Ctrl+Z...).
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool TfezEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QList<QAction*>* list : {&ActionList1, &ActionList2}) {
            for (QAction* a : *list) {
                if (a->isEnabled() && !a->shortcut().isEmpty() &&
                    a->shortcut().matches(pressed) == QKeySequence::ExactMatch) {
                    event->ignore(); // not taken by the control: the shortcut runs
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfezEditor::CargarRtf(const QByteArray& rtf)
{
    CargarRtfAlPrincipio(Editor, rtf);
    clearModified();
}

void TfezEditor::clearModified()
{
    m_clearingModified = true;
    Editor->document()->setModified(false);
    m_clearingModified = false;
}

void TfezEditor::keepModified(bool modified)
{
    // Undoing back to the loaded text does not make it unchanged: once typed, it has changed.
    if (!modified && !m_clearingModified)
        Editor->document()->setModified(true);
}

QByteArray TfezEditor::LeerRtf() const
{
    return richtext::writeRtf(Editor->document());
}

void TfezEditor::FormShow()
{
    ActualizarPosicion();
    Editor->setFocus();
    EditorSelectionChange();
    ActualizarModificado(false);
    clearModified();
    ActionList2Update();
    AjustarListaAEntradas(FontName);
    connect(edFontSize, &QLineEdit::textChanged, this, &TfezEditor::edFontSizeChange,
            Qt::UniqueConnection);
}

void TfezEditor::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Editor->viewport()->update();
}

void TfezEditor::reject()
{
    // Every way of closing (the title bar's button, Salir, the opener) comes here once.
    if (!m_closing) {
        m_closing = true;
        FormCloseQuery();
        QDialog::reject();
        m_closing = false;
    }
}

void TfezEditor::keyPressEvent(QKeyEvent* event)
{
    // A window without a cancel button: Escape closes nothing (a dialog would close).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfezEditor::FormCloseQuery()
{
    swGuardarCambios = false;
    if (Editor->document()->isModified()) {
        swGuardarCambios =
            platform::showMessage(this, QStringLiteral("Info"),
                                  QStringLiteral("¿ Desea guardar los cambios ?"),
                                  platform::MsgIcon::Question,
                                  platform::MsgButtons::YesNo) == platform::MsgAnswer::Yes;
    }
}

void TfezEditor::EditorSelectionChange()
{
    struct Updating {
        bool& flag;
        explicit Updating(bool& f) : flag(f) { flag = true; }
        ~Updating() { flag = false; }
    } updating(FUpdating);

    const QTextCharFormat format = Editor->currentCharFormat();
    const QFont font = format.font().resolve(Editor->document()->defaultFont());
    BoldButton->setChecked(font.bold());
    ItalicButton->setChecked(font.italic());
    UnderlineButton->setChecked(font.underline());
    BulletsButton->setChecked(isBulletList(Editor->textCursor().currentList()));
    // Whole points, as the size field holds only digits.
    edFontSize->setText(QString::number(std::max(0, int(font.pointSizeF()))));
    FontName->setCurrentIndex(FontName->findText(font.family(), Qt::MatchFixedString));
    const Qt::Alignment align = Editor->textCursor().blockFormat().alignment();
    if (align & Qt::AlignHCenter)
        CenterAlign->setChecked(true);
    else if (align & (Qt::AlignRight | Qt::AlignTrailing))
        RightAlign->setChecked(true);
    else if (!(align & Qt::AlignJustify))
        LeftAlign->setChecked(true);
    ActualizarPosicion();
}

void TfezEditor::EditorChange()
{
    ActualizarModificado(Editor->document()->isModified());
}

void TfezEditor::ActionList2Update()
{
    const bool selected = Editor->textCursor().hasSelection();
    EditCutCmd->setEnabled(selected);
    EditCopyCmd->setEnabled(selected);
    EditUndoCmd->setEnabled(Editor->document()->isUndoAvailable());
    EditPasteCmd->setEnabled(Editor->canPaste());
    CutButton->setEnabled(EditCutCmd->isEnabled());
    CopyButton->setEnabled(EditCopyCmd->isEnabled());
    UndoButton->setEnabled(EditUndoCmd->isEnabled());
    PasteButton->setEnabled(EditPasteCmd->isEnabled());
}

void TfezEditor::ActualizarPosicion()
{
    // Lines as shown, wrapped lines counted apart, like the caret position of a rich edit.
    const QTextCursor cursor = Editor->textCursor();
    const QTextBlock block = cursor.block();
    QTextDocument* doc = Editor->document();
    doc->documentLayout()->blockBoundingRect(block); // lays the text out up to the caret
    int line = m_lineCounter->lineasEncima(block);
    const int caret = cursor.positionInBlock();
    int lineStart = 0;
    QTextLayout* layout = block.layout();
    if (layout && layout->lineCount() > 0) {
        const QTextLine textLine = layout->lineForTextPosition(caret);
        if (textLine.isValid()) {
            line += textLine.lineNumber();
            lineStart = textLine.textStart();
        }
    }
    // The layout shares the paragraph's text: a paragraph of megabytes is not copied.
    const QString text =
        layout && layout->text().size() == block.length() - 1 ? layout->text() : block.text();
    const int column = charactersShown(QStringView(text).mid(lineStart, caret - lineStart));
    const QString position = QString::asprintf("Linea %3d   Col %3d", line + 1, column + 1);
    StatusPanel0->setText(position);
    StatusPanel0->setAccessibleName(position);
}

void TfezEditor::ActualizarModificado(bool modificado)
{
    StatusPanel1->setText(modificado ? QStringLiteral("Modificado") : QString());
    StatusPanel1->setAccessibleName(modificado ? QStringLiteral("Modificado")
                                               : QStringLiteral("Sin modificar"));
}

void TfezEditor::FileNew()
{
    CargarRtf(QByteArray());
    Editor->document()->setModified(true);
    ActualizarModificado(true);
}

void TfezEditor::FileOpen()
{
    guarded([this] {
        const QString name = platform::openFileName(this, kFilter, kDefaultExt);
        if (name.isEmpty())
            return;
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            throw EditorError(QStringLiteral("No se puede abrir el fichero \"%1\". %2")
                                  .arg(QDir::toNativeSeparators(name), file.errorString()));
        const QByteArray bytes = file.readAll();
        // Plain text in the encoding its bytes show, handed over as UTF-8 with its mark.
        CargarRtf(richtext::isRtf(bytes)
                      ? bytes
                      : "\xEF\xBB\xBF" + data::plaintext::decode(bytes).text.toUtf8());
        Editor->setFocus();
        Editor->document()->setModified(true);
        ActualizarModificado(true);
    });
}

void TfezEditor::FileSaveAs()
{
    guarded([this] {
        const QString name = platform::saveFileName(this, kFilter, kDefaultExt);
        if (name.isEmpty())
            return;
        const QString shown = QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath());
        if (QFileInfo::exists(name) &&
            platform::showMessage(
                this, QStringLiteral("Info"),
                QStringLiteral("¿ Seguro que quiere sobreescribir %1 ?").arg(shown),
                platform::MsgIcon::Question,
                platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes)
            return;
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(LeerRtf()) < 0 || !file.commit())
            throw EditorError(QStringLiteral("No se puede crear el fichero \"%1\". %2")
                                  .arg(shown, file.errorString()));
        clearModified();
        ActualizarModificado(false);
    });
}

void TfezEditor::FilePrint()
{
    guarded([this] {
        QPrinter printer;
        printer.setDocName(QStringLiteral("Editor"));
        if (!platform::printDialog(this, &printer))
            return;
        printDocument(Editor->document(), &printer);
        if (printer.printerState() == QPrinter::Error)
            throw EditorError(QStringLiteral("Error al imprimir el documento."));
    });
}

void TfezEditor::SelectFont()
{
    const QFont current =
        Editor->currentCharFormat().font().resolve(Editor->document()->defaultFont());
    QFontDialog dialog(current, this);
    // The dialog shows a font it does not list under a substitute's name: the name changes
    // only when the user picks another family.
    const QString shownFamily = platform::familyName(dialog.currentFont().family());
    if (dialog.exec() == QDialog::Accepted) {
        const QFont chosen = dialog.selectedFont();
        const QString family = platform::familyName(chosen.family());
        QTextCharFormat format;
        if (family != shownFamily)
            format.setFontFamilies(QStringList{family});
        if (chosen.pointSizeF() > 0)
            format.setFontPointSize(chosen.pointSizeF());
        format.setFontWeight(chosen.weight());
        format.setFontItalic(chosen.italic());
        format.setFontUnderline(chosen.underline());
        format.setFontStrikeOut(chosen.strikeOut());
        Editor->mergeCurrentCharFormat(format);
    }
    EditorSelectionChange();
    Editor->setFocus();
}

void TfezEditor::FontNameChange()
{
    if (FUpdating)
        return;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{FontName->currentText()});
    Editor->mergeCurrentCharFormat(format);
    Editor->setFocus();
}

void TfezEditor::edFontSizeChange()
{
    if (FUpdating)
        return;
    guarded([this] {
        bool ok = false;
        const int size = edFontSize->text().toInt(&ok);
        if (!ok)
            throw EditorError(
                QStringLiteral("'%1' no es un valor entero válido").arg(edFontSize->text()));
        // A font of no size cannot be drawn: the text keeps its size.
        if (size <= 0)
            return;
        QTextCharFormat format;
        format.setFontPointSize(size);
        Editor->mergeCurrentCharFormat(format);
    });
}

void TfezEditor::BoldButtonClick()
{
    if (FUpdating)
        return;
    QTextCharFormat format;
    format.setFontWeight(BoldButton->isChecked() ? QFont::Bold : QFont::Normal);
    Editor->mergeCurrentCharFormat(format);
}

void TfezEditor::ItalicButtonClick()
{
    if (FUpdating)
        return;
    QTextCharFormat format;
    format.setFontItalic(ItalicButton->isChecked());
    Editor->mergeCurrentCharFormat(format);
}

void TfezEditor::UnderlineButtonClick()
{
    if (FUpdating)
        return;
    QTextCharFormat format;
    format.setFontUnderline(UnderlineButton->isChecked());
    Editor->mergeCurrentCharFormat(format);
}

void TfezEditor::AlignButtonClick(QAction* button)
{
    if (FUpdating)
        return;
    // Tags: 0 left, 1 right, 2 centre.
    switch (button->data().toInt()) {
    case 0:
        Editor->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        break;
    case 1:
        Editor->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        break;
    case 2:
        Editor->setAlignment(Qt::AlignHCenter);
        break;
    }
}

void TfezEditor::BulletsButtonClick()
{
    if (FUpdating)
        return;
    QTextCursor cursor = Editor->textCursor();
    cursor.beginEditBlock();
    if (BulletsButton->isChecked()) {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        list.setIndent(1);
        cursor.createList(list);
        // The label where word processors draw it, a quarter inch left of the text.
        QTextBlockFormat format;
        richtext::setListLabel(format, -24);
        cursor.mergeBlockFormat(format);
    } else {
        QTextDocument* doc = Editor->document();
        const QTextBlock first = doc->findBlock(cursor.selectionStart());
        const QTextBlock last = doc->findBlock(cursor.selectionEnd());
        for (QTextBlock b = first; b.isValid(); b = b.next()) {
            if (QTextList* l = b.textList()) {
                l->remove(b);
                QTextCursor at(b);
                QTextBlockFormat format = b.blockFormat();
                format.setIndent(0);
                format.clearProperty(QTextFormat::ListStyle);
                format.clearProperty(richtext::LabelIndent);
                at.setBlockFormat(format);
            }
            if (b == last)
                break;
        }
    }
    cursor.endEditBlock();
}

void TfezEditor::ColorBox1CloseUp()
{
    if (FUpdating)
        return;
    QTextCharFormat format;
    format.setForeground(ColorBox1->selectedColor());
    Editor->mergeCurrentCharFormat(format);
    Editor->setFocus();
}
