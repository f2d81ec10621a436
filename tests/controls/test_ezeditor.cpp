#include "controls/ezColorBox.h"
#include "controls/ezEditor.h"
#include "controls/ezUpDown.h"
#include "platform/filedialog.h"
#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "richtext/paragraphs.h"
#include "support/testsupport.h"
#include "support/ventanas.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using platform::MsgAnswer;

namespace {

const QString kSaveQuestion = QStringLiteral("¿ Desea guardar los cambios ?");

QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = testsupport::tempDir() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QWidget* buttonOf(TfezEditor& w, QAction* action)
{
    return w.StandardToolBar->widgetForAction(action);
}

// The content streams of a PDF written by Qt, uncompressed; font programs left out.
QList<QByteArray> pdfContentStreams(const QByteArray& pdf)
{
    QList<QByteArray> streams;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream\n", at)) >= 0) {
        const qsizetype dict = pdf.lastIndexOf("<<", at);
        const qsizetype begin = at + 7;
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0)
            break;
        const QByteArray head = pdf.mid(dict, at - dict);
        at = end + 9;
        if (head.contains("/Length1") || !head.contains("/FlateDecode"))
            continue;
        QByteArray packed = pdf.mid(begin, end - begin);
        const quint32 room = quint32(packed.size()) * 50 + 1024;
        packed.prepend(char(room & 0xFF)).prepend(char((room >> 8) & 0xFF));
        packed.prepend(char((room >> 16) & 0xFF)).prepend(char(room >> 24));
        streams.append(qUncompress(packed));
    }
    return streams;
}

// Prints the window's document to a PDF file through the print button; returns its bytes.
QByteArray printToPdf(TfezEditor& w, const QString& name)
{
    const QString pdf = testsupport::tempDir() + QLatin1Char('/') + name;
    platform::queuePrintAnswer(true, pdf);
    QTest::mouseClick(buttonOf(w, w.PrintButton), Qt::LeftButton);
    return readFile(pdf);
}

// Shows the window with the document; false when it does not come on the screen.
bool showDocument(TfezEditor& w, const QByteArray& rtf)
{
    w.CargarRtf(rtf);
    w.show();
    return testsupport::waitExposed(&w);
}

// Whether the window's edit keeps the shaping of the paragraph numbered block.
bool keepsShaping(const TfezEditor& w, int block)
{
    return w.Editor->document()->findBlockByNumber(block).layout()->cacheEnabled();
}

QString fixture(const char* name)
{
    return QStringLiteral(RTF_FIXTURES_DIR "/") + QLatin1String(name);
}

} // namespace

class TestEzEditor : public QObject {
    Q_OBJECT

private slots:
    void init();

    void windowLayout();
    void toolbarAndMenus();
    void accessibleNames();

    void closeQuestion_data();
    void closeQuestion();
    void closeFromExec();

    void saveAs_data();
    void saveAs();
    void openFile_data();
    void openFile();
    void openFailureIsReported();
    void printsWithJobTitle();
    void printedPagesHoldOnlyTheText();
    void printedFontsAreWellFormed();
    void printsSpacingAndListsAsLibreOffice();
    void listLabelsShowWhereWordProcessorsDrawThem();
    void copyAndPasteKeepParagraphs();

    void shortcutsBeatControlKeys_data();
    void shortcutsBeatControlKeys();

    void statusPanels();
    void columnCountsWhatIsSeen_data();
    void columnCountsWhatIsSeen();
    void caretLineAfterEdits_data();
    void caretLineAfterEdits();
    void styleTogglesFollowCaret_data();
    void styleTogglesFollowCaret();
    void alignmentGroup();
    void bullets();
    void fontSizeField();
    void fontNameList();
    void fontDialogKeepsUnchangedName_data();
    void fontDialogKeepsUnchangedName();
    void newTextStartsFromDefaultFormat_data();
    void newTextStartsFromDefaultFormat();
    void caretParagraphKeepsItsShaping();
    void longDocumentOpensAtItsTop();
    void longParagraphsInViewKeepTheirShaping();
    void bigDocumentIsLaidOutBeforeItPaints();
    void colorBoxAppliesShownColour();
    void listsShowWholeNames_data();
    void listsShowWholeNames();
    void enablingRules();

private:
    // Shows the window with a small document and waits until it takes the keys.
    void openWindow(TfezEditor& w, const QString& text = QString());
};

void TestEzEditor::init()
{
    platform::clearScriptedMessages();
    platform::setNonInteractive(true);
    platform::clearScriptedDialogs();
    platform::setNonInteractiveDialogs(true);
}

void TestEzEditor::openWindow(TfezEditor& w, const QString& text)
{
    w.CargarRtf(QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ") +
                text.toLatin1() + "}");
    w.show();
    w.activateWindow(); // no window manager under a bare virtual display
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.Editor->hasFocus());
}

void TestEzEditor::windowLayout()
{
    TfezEditor w;
    openWindow(w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Editor"));
    QCOMPARE(w.width(), 792);
    QCOMPARE(w.height() - w.MainMenu->height(), 446);
    QCOMPARE(w.StandardToolBar->height(), 30);
    QCOMPARE(w.StatusBar->height(), 19);
    QCOMPARE(w.StatusPanel0->width(), 120);
    QCOMPARE(w.StatusPanel1->width(), 100);
    QVERIFY(w.StatusPanel2->width() >= 50);
    QVERIFY(w.StatusPanel2->text().isEmpty());
    QCOMPARE(w.FontName->width(), 157);
    QCOMPARE(w.FontName->maxVisibleItems(), 10);
    QCOMPARE(w.edFontSize->width(), 32);
    QCOMPARE(w.ColorBox1->width(), 104);
    QCOMPARE(w.ColorBox1->maxVisibleItems(), 12);
    QCOMPARE(w.ToolbarImages.size(), 16);
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Editor sits between toolbar and status line.
    QVERIFY(w.Editor->geometry().top() >= w.StandardToolBar->geometry().bottom());
    QVERIFY(w.Editor->geometry().bottom() <= w.StatusBar->geometry().top());
}

void TestEzEditor::toolbarAndMenus()
{
    TfezEditor w;
    QStringList order;
    for (QAction* a : w.StandardToolBar->actions()) {
        if (a->isSeparator())
            continue;
        QWidget* widget = buttonOf(w, a);
        order.append(widget->objectName() + QLatin1Char('=') + widget->toolTip());
    }
    const QStringList expected = {
        "ToolButton1=Crear un documento en blanco",
        "OpenButton=Abrir un documento",
        "SaveButton=Guardar el documento",
        "PrintButton=Imprimir",
        "CutButton=Cortar",
        "CopyButton=Copiar",
        "PasteButton=Pegar",
        "UndoButton=Deshacer",
        "FontName=Fuente",
        "SizeBox=",
        "BoldButton=Negrita",
        "ItalicButton=Cursiva",
        "UnderlineButton=Subrayado",
        "LeftAlign=Alinear a la izquierda",
        "CenterAlign=Centrar",
        "RightAlign=Alinear a la derecha",
        "BulletsButton=Bullets",
        "ColorBox1=",
    };
    QCOMPARE(order, expected);
    QCOMPARE(w.edFontSize->toolTip(), QStringLiteral("Tamaño"));
    QCOMPARE(w.LeftAlign->data().toInt(), 0);
    QCOMPARE(w.CenterAlign->data().toInt(), 2);
    QCOMPARE(w.RightAlign->data().toInt(), 1);

    QStringList menus;
    for (QAction* top : w.MainMenu->actions()) {
        menus.append(top->text());
        for (QAction* a : top->menu()->actions())
            menus.append(a->isSeparator() ? QStringLiteral("-")
                                          : a->text() + QLatin1Char('|') +
                                                a->shortcut().toString(QKeySequence::PortableText));
    }
    const QStringList expectedMenus = {
        "Archivo",
        "&Nuevo|Ctrl+N",
        "&Abrir|Ctrl+A",
        "&Guardar como|Ctrl+G",
        "-",
        "&Imprimir|Ctrl+I",
        "-",
        "Salir|Alt+X",
        "Editar",
        "Deshacer|Ctrl+Z",
        "-",
        "Cortar|Ctrl+X",
        "Copiar|Ctrl+C",
        "Pegar|Ctrl+V",
        "-",
        "Fuente...|",
    };
    QCOMPARE(menus, expectedMenus);
}

void TestEzEditor::accessibleNames()
{
    TfezEditor w;
    openWindow(w);
    QStringList unnamed;
    for (QWidget* child : w.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(child) ||
                             qobject_cast<QComboBox*>(child) || qobject_cast<QLineEdit*>(child) ||
                             qobject_cast<QTextEdit*>(child) || qobject_cast<QLabel*>(child) ||
                             qobject_cast<QToolBar*>(child) || qobject_cast<QMenuBar*>(child) ||
                             qobject_cast<QStatusBar*>(child) || qobject_cast<TezUpDown*>(child);
        if (control && child->accessibleName().isEmpty())
            unnamed.append(QString::fromLatin1(child->metaObject()->className()) +
                           QLatin1Char(' ') + child->objectName());
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
}

void TestEzEditor::closeQuestion_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer"); // -1: no question expected
    QTest::addColumn<bool>("kept");

    // clang-format off
    QTest::newRow("unchanged, Alt+X")          << "" << "altx" << -1 << false;
    QTest::newRow("unchanged, close button")   << "" << "close" << -1 << false;
    QTest::newRow("typed, No")                 << "type" << "altx" << int(MsgAnswer::No) << false;
    QTest::newRow("typed, Yes")                << "type" << "altx" << int(MsgAnswer::Yes) << true;
    QTest::newRow("typed, close button, Yes")  << "type" << "close" << int(MsgAnswer::Yes) << true;
    QTest::newRow("typed then saved as")       << "type+save" << "altx" << -1 << false;
    QTest::newRow("typed then undone, Yes")    << "type+undo" << "altx" << int(MsgAnswer::Yes) << true;
    QTest::newRow("new on the same text")      << "new" << "altx" << int(MsgAnswer::Yes) << true;
    QTest::newRow("open of the same text")     << "open" << "altx" << int(MsgAnswer::No) << false;
    // clang-format on
}

void TestEzEditor::closeQuestion()
{
    QFETCH(QString, change);
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, kept);

    TfezEditor w;
    openWindow(w, change == "new" ? QString() : QStringLiteral("hola"));
    if (change.startsWith("type"))
        QTest::keyClicks(w.Editor, "abc");
    if (change == "type+undo") {
        QTest::keyClick(w.Editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("hola"));
        QCOMPARE(w.StatusPanel1->text(), QStringLiteral("Modificado"));
    }
    if (change == "type+save") {
        platform::queueFileName(testsupport::tempDir() + "/nuevo.rtf");
        QTest::keyClick(w.Editor, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(w.StatusPanel1->text(), QString());
    }
    if (change == "new")
        QTest::keyClick(w.Editor, Qt::Key_N, Qt::ControlModifier);
    if (change == "open") {
        platform::queueFileName(writeFile("igual.txt", "hola"));
        QTest::keyClick(w.Editor, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("hola"));
    }
    platform::clearScriptedMessages();
    if (answer >= 0)
        platform::queueAnswer(MsgAnswer(answer));

    // Escape is no way out: the window has no cancel button.
    QTest::keyClick(w.Editor, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QVERIFY(platform::shownMessages().isEmpty());

    if (how == "altx")
        QTest::keyClick(w.Editor, Qt::Key_X, Qt::AltModifier);
    else
        w.close();

    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(w.GuardarCambios(), kept);
    if (answer < 0) {
        QVERIFY(platform::shownMessages().isEmpty());
    } else {
        QCOMPARE(platform::shownMessages().size(), 1);
        const auto& m = platform::shownMessages().constFirst();
        QCOMPARE(m.caption, QStringLiteral("Info"));
        QCOMPARE(m.text, kSaveQuestion);
        QCOMPARE(m.icon, platform::MsgIcon::Question);
        QCOMPARE(m.buttons, platform::MsgButtons::YesNo);
    }
}

void TestEzEditor::closeFromExec()
{
    // The way the rich field uses it: load, exec, read back.
    TfezEditor w;
    w.CargarRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 uno}");
    platform::queueAnswer(MsgAnswer::Yes);
    QTimer::singleShot(0, &w, [&w] {
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w)) {
            w.close(); // the keys below would go nowhere
            return;
        }
        QTest::keyClick(w.Editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(w.Editor, " dos");
        QTest::keyClick(w.Editor, Qt::Key_X, Qt::AltModifier);
    });
    QCOMPARE(w.exec(), int(QDialog::Rejected));
    QVERIFY(w.GuardarCambios());
    TfezEditor back;
    back.CargarRtf(w.LeerRtf());
    QCOMPARE(back.Editor->toPlainText(), QStringLiteral("uno dos"));
}

void TestEzEditor::saveAs_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");

    QTest::newRow("new file") << "nota.rtf" << false << -1 << true;
    QTest::newRow("text name is still RTF") << "NOTA.TXT" << false << -1 << true;
    QTest::newRow("existing, Yes") << "vieja.rtf" << true << int(MsgAnswer::Yes) << true;
    QTest::newRow("existing, No") << "vieja.rtf" << true << int(MsgAnswer::No) << false;
}

void TestEzEditor::saveAs()
{
    QFETCH(QString, fileName);
    QFETCH(bool, exists);
    QFETCH(int, answer);
    QFETCH(bool, written);

    TfezEditor w;
    openWindow(w, QStringLiteral("texto"));
    QTest::keyClicks(w.Editor, QStringLiteral("mas "));
    QCOMPARE(w.StatusPanel1->text(), QStringLiteral("Modificado"));

    const QByteArray old = "contenido anterior";
    const QString path =
        exists ? writeFile(fileName, old) : testsupport::tempDir() + QLatin1Char('/') + fileName;
    platform::clearScriptedMessages();
    platform::queueFileName(path);
    if (answer >= 0)
        platform::queueAnswer(MsgAnswer(answer));
    QTest::mouseClick(buttonOf(w, w.SaveButton), Qt::LeftButton);

    QCOMPARE(platform::shownDialogs(), QStringList{"save"});
    if (exists) {
        QCOMPARE(platform::shownMessages().size(), 1);
        const auto& m = platform::shownMessages().constFirst();
        QCOMPARE(m.caption, QStringLiteral("Info"));
        QCOMPARE(m.text, QStringLiteral("¿ Seguro que quiere sobreescribir %1 ?").arg(path));
        QCOMPARE(m.buttons, platform::MsgButtons::YesNo);
        QCOMPARE(m.icon, platform::MsgIcon::Question);
    } else {
        QVERIFY(platform::shownMessages().isEmpty());
    }

    const QByteArray saved = readFile(path);
    if (written) {
        QVERIFY(saved.startsWith("{\\rtf"));
        QVERIFY(!w.Editor->document()->isModified());
        QCOMPARE(w.StatusPanel1->text(), QString());
        TfezEditor back;
        back.CargarRtf(saved);
        QCOMPARE(back.Editor->toPlainText(), w.Editor->toPlainText());
    } else {
        QCOMPARE(saved, old);
        QVERIFY(w.Editor->document()->isModified());
        QCOMPARE(w.StatusPanel1->text(), QStringLiteral("Modificado"));
    }
}

void TestEzEditor::openFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("rtf") << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Arial;}}"
                                       "\\f0 A\\'f1o {\\b nuevo}\\par}")
                         << QStringLiteral("Año nuevo");
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF"
                                             "A\xC3\xB1o \xE2\x82\xAC")
                               << QStringLiteral("Año €");
    QTest::newRow("utf-16le bom") << QByteArray("\xFF\xFE"
                                                "A\0\xF1\0o\0 \0\xAC\x20",
                                                12)
                                  << QStringLiteral("Año €");
    QTest::newRow("utf-16be bom") << QByteArray("\xFE\xFF"
                                                "\0A\0\xF1\0o\0 \x20\xAC",
                                                12)
                                  << QStringLiteral("Año €");
    QTest::newRow("utf-8 without bom") << QByteArray("\xC3\xB1"
                                                     "and\xC3\xBA \xE2\x82\xAC")
                                       << QStringLiteral("ñandú €");
    QTest::newRow("windows-1252") << QByteArray("A\xF1o \x80 \x93"
                                                "x\x94")
                                  << QStringLiteral("Año € “x”");
}

void TestEzEditor::openFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    TfezEditor w;
    openWindow(w, QStringLiteral("antes"));
    platform::queueFileName(writeFile("abrir.txt", bytes));
    QTest::mouseClick(buttonOf(w, w.OpenButton), Qt::LeftButton);

    QCOMPARE(platform::shownDialogs(), QStringList{"open"});
    QCOMPARE(w.Editor->toPlainText().trimmed(), text);
    QVERIFY(w.Editor->document()->isModified());
    QCOMPARE(w.StatusPanel1->text(), QStringLiteral("Modificado"));
    QVERIFY(w.Editor->hasFocus());
    // A loaded file replaces the document, it is not an undoable edit.
    QVERIFY(!w.Editor->document()->isUndoAvailable());
}

void TestEzEditor::openFailureIsReported()
{
    TfezEditor w;
    openWindow(w, QStringLiteral("antes"));
    const QString missing = testsupport::tempDir() + "/no-existe.rtf";
    platform::queueFileName(missing);
    QTest::keyClick(w.Editor, Qt::Key_A, Qt::ControlModifier);

    QCOMPARE(platform::shownMessages().size(), 1);
    QCOMPARE(platform::shownMessages().constFirst().icon, platform::MsgIcon::Error);
    QVERIFY(platform::shownMessages().constFirst().text.contains(missing));
    // The steps after the failure did not run.
    QCOMPARE(w.Editor->toPlainText(), QStringLiteral("antes"));
    QVERIFY(!w.Editor->document()->isModified());
    QCOMPARE(w.StatusPanel1->text(), QString());
}

void TestEzEditor::printsWithJobTitle()
{
    TfezEditor w;
    openWindow(w, QStringLiteral("para imprimir"));
    const QString pdf = testsupport::tempDir() + "/impreso.pdf";
    platform::queuePrintAnswer(true, pdf);
    QTest::mouseClick(buttonOf(w, w.PrintButton), Qt::LeftButton);
    QCOMPARE(platform::shownDialogs(), QStringList{"print"});
    QCOMPARE(platform::lastPrintJobTitle(), QStringLiteral("Editor"));
    const QByteArray out = readFile(pdf);
    QVERIFY(out.startsWith("%PDF"));
    // The job title becomes the document title.
    QVERIFY(out.contains(QByteArray("\0E\0d\0i\0t\0o\0r", 12)) || out.contains("(Editor)"));
}

void TestEzEditor::printedPagesHoldOnlyTheText()
{
    // An empty document prints an empty page: no page number.
    TfezEditor w;
    openWindow(w);
    const QByteArray pdf = printToPdf(w, "vacio.pdf");
    QVERIFY(pdf.startsWith("%PDF"));
    const QList<QByteArray> streams = pdfContentStreams(pdf);
    QVERIFY(!streams.isEmpty());
    static const QRegularExpression textObject(QStringLiteral("(^|\\s)BT\\s"));
    for (const QByteArray& stream : streams)
        QVERIFY2(!QString::fromLatin1(stream).contains(textObject), stream.left(200).constData());

    // The text itself does print.
    QTest::keyClicks(w.Editor, "hola");
    bool text = false;
    for (const QByteArray& stream : pdfContentStreams(printToPdf(w, "hola.pdf")))
        text = text || QString::fromLatin1(stream).contains(textObject);
    QVERIFY(text);
}

void TestEzEditor::printedFontsAreWellFormed()
{
    // The window's own font, MS Sans Serif, is a bitmap look-alike where it is installed.
    if (!platform::registerBundledFonts().contains(QStringLiteral("MS Sans Serif")))
        QSKIP("no MS Sans Serif look-alike installed");
    TfezEditor w;
    w.show();
    QVERIFY(testsupport::waitExposed(&w));
    QTest::keyClicks(w.Editor, "Sans Serif de MS");
    const QByteArray pdf = printToPdf(w, "fuentes.pdf");
    QVERIFY(pdf.startsWith("%PDF"));
    static const QRegularExpression field(
        QStringLiteral("/(StemV|Ascent|Descent|CapHeight) (\\S+)"));
    int fields = 0;
    for (auto m = field.globalMatch(QString::fromLatin1(pdf)); m.hasNext(); ++fields) {
        const auto match = m.next();
        bool number = false;
        match.captured(2).toDouble(&number);
        QVERIFY2(number, qPrintable(match.captured(0)));
    }
    QVERIFY(fields > 0);
    static const QRegularExpression emptyBox(QStringLiteral("/FontBBox \\[0 0 0 0 \\]"));
    QVERIFY(!QString::fromLatin1(pdf).contains(emptyBox));
}

void TestEzEditor::printsSpacingAndListsAsLibreOffice()
{
    // libreoffice_spacing.pdf is how LibreOffice prints libreoffice_spacing.rtf: the printed
    // note has its paragraphs as far apart, and its list labels and texts as far in, within a
    // point (the fonts' own line gaps).
    TfezEditor w;
    QVERIFY(showDocument(w, readFile(fixture("libreoffice_spacing.rtf"))));
    const QString pdf = testsupport::tempDir() + "/espacios.pdf";
    platform::queuePrintAnswer(true, pdf);
    QTest::mouseClick(buttonOf(w, w.PrintButton), Qt::LeftButton);
    QString oursError;
    const QHash<QString, QRectF> ours = testsupport::pdfWordBoxes(pdf, &oursError);
    QVERIFY2(oursError.isEmpty(), qPrintable(oursError));
    QString theirsError;
    const QHash<QString, QRectF> theirs =
        testsupport::pdfWordBoxes(fixture("libreoffice_spacing.pdf"), &theirsError);
    QVERIFY2(theirsError.isEmpty(), qPrintable(theirsError));
    const QString bullet = QStringLiteral("\u2022");
    for (const QString& word : {bullet, u"Primer"_qs, u"1."_qs, u"Uno"_qs}) {
        QVERIFY2(ours.contains(word) && theirs.contains(word), qPrintable(word));
        const qreal in = ours[word].left() - ours["Primera"].left();
        const qreal expected = theirs[word].left() - theirs["Primera"].left();
        QVERIFY2(qAbs(in - expected) <= 1.0,
                 qPrintable(QStringLiteral("%1 at %2 pt, not %3").arg(word).arg(in).arg(expected)));
    }
    const QStringList starts = {"Primera", "Segunda", "Tercera", "Cuarta", "Quinta", "Primer"};
    for (qsizetype i = 1; i < starts.size(); ++i) {
        const qreal apart = ours[starts[i]].top() - ours[starts[i - 1]].top();
        const qreal expected = theirs[starts[i]].top() - theirs[starts[i - 1]].top();
        QVERIFY2(qAbs(apart - expected) <= 1.0, qPrintable(QStringLiteral("%1 to %2: %3, not %4")
                                                               .arg(starts[i - 1], starts[i])
                                                               .arg(apart)
                                                               .arg(expected)));
    }
}

void TestEzEditor::listLabelsShowWhereWordProcessorsDrawThem()
{
    TfezEditor w;
    QVERIFY(showDocument(w, readFile(fixture("libreoffice_spacing.rtf"))));
    QTextDocument* doc = w.Editor->document();
    const QTextBlock item =
        doc->find(QStringLiteral("Primer punto"), 0, QTextDocument::FindCaseSensitively).block();
    QVERIFY(item.isValid());
    const QPointF start = item.layout()->position() + item.layout()->lineAt(0).position();
    // The paragraph's first line starts 283 twips (\fi-283) left of its text.
    const int label = qRound(start.x() - 283 / 15.0);
    const int ink = testsupport::leftInkOfBlock(w.Editor, item);
    QVERIFY2(ink >= label && ink <= label + 4,
             qPrintable(QStringLiteral("label ink at %1, label at %2").arg(ink).arg(label)));
}

void TestEzEditor::copyAndPasteKeepParagraphs()
{
    TfezEditor w;
    QVERIFY(showDocument(w, readFile(fixture("libreoffice_spacing.rtf"))));
    QTextDocument* doc = w.Editor->document();
    auto blockOf = [doc](const QString& text, int from = 0) {
        return doc->find(text, from, QTextDocument::FindCaseSensitively).block();
    };
    // From "Cuarta" to the end of the first list item.
    QTextCursor selection(blockOf("Cuarta"));
    selection.setPosition(blockOf("Primer punto").position() + blockOf("Primer punto").length() - 1,
                          QTextCursor::KeepAnchor);
    w.Editor->setTextCursor(selection);
    QTest::keyClick(w.Editor, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(w.Editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w.Editor, Qt::Key_Return);
    QTest::keyClick(w.Editor, Qt::Key_V, Qt::ControlModifier);
    const QTextBlock item = blockOf("Primer punto");
    const QTextBlock pasted = blockOf("Primer punto", blockOf("Fin").position());
    QVERIFY(pasted.isValid() && pasted != item);
    QVERIFY(pasted.textList() && richtext::hasListLabel(pasted.blockFormat()));
    QCOMPARE(pasted.blockFormat().doubleProperty(richtext::LabelIndent),
             item.blockFormat().doubleProperty(richtext::LabelIndent));
    QCOMPARE(pasted.blockFormat().tabPositions(), item.blockFormat().tabPositions());
    // The space before as its own, apart from the space after the paragraph above, which the
    // layout shows in the same margin.
    const QTextBlock quinta = blockOf("Quinta", blockOf("Fin").position());
    QCOMPARE(quinta.blockFormat().property(richtext::SpaceBefore),
             blockOf("Quinta").blockFormat().property(richtext::SpaceBefore));
    QCOMPARE(quinta.blockFormat().topMargin(), blockOf("Quinta").blockFormat().topMargin());
    QCOMPARE(quinta.blockFormat().lineHeight(), blockOf("Quinta").blockFormat().lineHeight());
    QCOMPARE(w.Editor->textCursor().block(), pasted);
}

void TestEzEditor::shortcutsBeatControlKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("dialog");

    QTest::newRow("Ctrl+A in editor opens") << int(Qt::Key_A) << "editor"
                                            << "open";
    QTest::newRow("Ctrl+I in editor prints") << int(Qt::Key_I) << "editor"
                                             << "print";
    QTest::newRow("Ctrl+G in editor saves") << int(Qt::Key_G) << "editor"
                                            << "save";
    QTest::newRow("Ctrl+A in size field opens") << int(Qt::Key_A) << "size"
                                                << "open";
    QTest::newRow("Ctrl+I in font list prints") << int(Qt::Key_I) << "font"
                                                << "print";
}

void TestEzEditor::shortcutsBeatControlKeys()
{
    QFETCH(int, key);
    QFETCH(QString, focus);
    QFETCH(QString, dialog);

    TfezEditor w;
    openWindow(w, QStringLiteral("uno dos"));
    QTest::keyClick(w.Editor, Qt::Key_End);
    QWidget* target = w.Editor;
    if (focus == "size")
        target = w.edFontSize;
    else if (focus == "font")
        target = w.FontName;
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    const QString sizeBefore = w.edFontSize->text();

    QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);

    QCOMPARE(platform::shownDialogs(), QStringList{dialog});
    QVERIFY(!w.Editor->textCursor().hasSelection());
    QVERIFY(!w.edFontSize->hasSelectedText());
    QCOMPARE(w.edFontSize->text(), sizeBefore);
    // Nothing switched to italic: text typed now is upright.
    w.Editor->setFocus();
    QTest::keyClicks(w.Editor, "z");
    QVERIFY(!w.Editor->currentCharFormat().fontItalic());
    QVERIFY(!w.ItalicButton->isChecked());
    QCOMPARE(w.Editor->toPlainText(), QStringLiteral("uno dosz"));
}

void TestEzEditor::statusPanels()
{
    TfezEditor w;
    openWindow(w);
    // A screen reader hears what the panels show.
    auto heard = [](QWidget* panel) {
        return QAccessible::queryAccessibleInterface(panel)->text(QAccessible::Name);
    };
    QCOMPARE(w.StatusPanel0->text(), QStringLiteral("Linea   1   Col   1"));
    QCOMPARE(heard(w.StatusPanel0), QStringLiteral("Linea   1   Col   1"));
    QCOMPARE(w.StatusPanel1->text(), QString());
    QCOMPARE(heard(w.StatusPanel1), QStringLiteral("Sin modificar"));

    QTest::keyClicks(w.Editor, "abc");
    QTest::keyClick(w.Editor, Qt::Key_Return);
    QTest::keyClicks(w.Editor, "de");
    QCOMPARE(w.StatusPanel0->text(), QStringLiteral("Linea   2   Col   3"));
    QCOMPARE(heard(w.StatusPanel0), QStringLiteral("Linea   2   Col   3"));
    QCOMPARE(w.StatusPanel1->text(), QStringLiteral("Modificado"));
    QCOMPARE(heard(w.StatusPanel1), QStringLiteral("Modificado"));
    QTest::keyClick(w.Editor, Qt::Key_Home);
    QCOMPARE(w.StatusPanel0->text(), QStringLiteral("Linea   2   Col   1"));
    QTest::keyClick(w.Editor, Qt::Key_Up);
    QTest::keyClick(w.Editor, Qt::Key_End);
    QCOMPARE(w.StatusPanel0->text(), QStringLiteral("Linea   1   Col   4"));

    for (int i = 0; i < 10; ++i)
        QTest::keyClick(w.Editor, Qt::Key_Return);
    QTest::keyClicks(w.Editor, QString(120, QLatin1Char('x')).left(99));
    QCOMPARE(w.StatusPanel0->text(), QStringLiteral("Linea  11   Col 100"));

    // A paragraph wrapped at the window edge counts its lines as shown.
    w.Editor->clear();
    QTest::keyClicks(w.Editor, QString(60, QLatin1Char(' ')).replace(" ", "palabra "));
    const int shown = w.Editor->document()->firstBlock().layout()->lineCount();
    QVERIFY(shown > 1);
    QCOMPARE(w.StatusPanel0->text().left(9), QStringLiteral("Linea %1").arg(shown, 3).left(9));
}

void TestEzEditor::columnCountsWhatIsSeen_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("column");
    QTest::newRow("letters") << QStringLiteral("abc") << 4;
    QTest::newRow("emoji") << QStringLiteral("a\U0001F600b") << 4;
    QTest::newRow("emoji with skin tone") << QStringLiteral("\U0001F44D\U0001F3FD") << 2;
    QTest::newRow("flag") << QStringLiteral("\U0001F1EA\U0001F1F8 x") << 4;
    QTest::newRow("family of joined emoji")
        << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467") << 2;
    QTest::newRow("accent as a mark") << QStringLiteral("e\u0301e") << 3;
}

void TestEzEditor::columnCountsWhatIsSeen()
{
    QFETCH(QString, typed);
    QFETCH(int, column);
    TfezEditor w;
    openWindow(w);
    QTest::keyClicks(w.Editor, QStringLiteral("uno"));
    QTest::keyClick(w.Editor, Qt::Key_Return);
    w.Editor->insertPlainText(typed);
    QCOMPARE(w.StatusPanel0->text(), QStringLiteral("Linea   2   Col %1").arg(column, 3));
    // Moving back over the last thing typed is one column back.
    QTest::keyClick(w.Editor, Qt::Key_Left);
    QCOMPARE(w.StatusPanel0->text(), QStringLiteral("Linea   2   Col %1").arg(column - 1, 3));
}

void TestEzEditor::caretLineAfterEdits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("caret moves only") << "";
    QTest::newRow("text wrapped above") << "wrap";
    QTest::newRow("paragraphs joined above") << "join";
    QTest::newRow("narrower window") << "narrow";
    QTest::newRow("text below") << "below";
}

void TestEzEditor::caretLineAfterEdits()
{
    QFETCH(QString, edit);
    TfezEditor w;
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 30; ++i)
        rtf += i % 5 == 2 ? QByteArray("palabra ").repeated(40) + "\\par " : "corto\\par ";
    w.CargarRtf(rtf + "fin}");
    w.show();
    QVERIFY(testsupport::waitExposed(&w));
    // The line the caret is on, counting every shown line above it.
    auto expected = [&w] {
        const QTextCursor c = w.Editor->textCursor();
        int line = 0;
        for (QTextBlock b = w.Editor->document()->begin(); b != c.block(); b = b.next())
            line += b.layout()->lineCount();
        line += c.block().layout()->lineForTextPosition(c.positionInBlock()).lineNumber();
        return line + 1;
    };
    auto shownLine = [&w] { return w.StatusPanel0->text().mid(5, 4).trimmed().toInt(); };
    QTest::keyClick(w.Editor, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(shownLine(), expected());
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(w.Editor, Qt::Key_Up);
    QCOMPARE(shownLine(), expected());

    QTextCursor other(w.Editor->document());
    if (edit == "wrap") {
        other.insertText(QStringLiteral("palabra ").repeated(60));
    } else if (edit == "join") {
        other.movePosition(QTextCursor::EndOfBlock);
        other.deleteChar();
        other.deleteChar();
    } else if (edit == "narrow") {
        w.resize(w.width() / 2, w.height());
        QTRY_VERIFY(w.Editor->document()->pageSize().width() < w.width());
    } else if (edit == "below") {
        other.movePosition(QTextCursor::End);
        other.insertText(QStringLiteral("\n") + QStringLiteral("palabra ").repeated(60));
    }
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(w.Editor, Qt::Key_Down);
    QCOMPARE(shownLine(), expected());
    QTest::keyClick(w.Editor, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(shownLine(), 1);
    QTest::keyClick(w.Editor, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(shownLine(), expected());
}

void TestEzEditor::styleTogglesFollowCaret_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("bold") << "BoldButton";
    QTest::newRow("italic") << "ItalicButton";
    QTest::newRow("underline") << "UnderlineButton";
}

void TestEzEditor::styleTogglesFollowCaret()
{
    QFETCH(QString, button);
    TfezEditor w;
    openWindow(w);
    QAction* toggle = w.findChild<QAction*>(button);
    QVERIFY(toggle);
    auto styled = [&](const QTextCharFormat& f) {
        if (button == "BoldButton")
            return f.fontWeight() >= QFont::Bold;
        if (button == "ItalicButton")
            return f.fontItalic();
        return f.fontUnderline();
    };

    QTest::keyClicks(w.Editor, "ab");
    QVERIFY(!toggle->isChecked());
    QTest::mouseClick(buttonOf(w, toggle), Qt::LeftButton);
    QVERIFY(toggle->isChecked());
    w.Editor->setFocus();
    QTest::keyClicks(w.Editor, "cd");
    QTest::keyClicks(w.Editor, "");

    QTextCursor probe(w.Editor->document());
    probe.setPosition(4);
    QVERIFY(styled(probe.charFormat()));
    probe.setPosition(2);
    QVERIFY(!styled(probe.charFormat()));

    QTest::keyClick(w.Editor, Qt::Key_Left); // between c and d
    QVERIFY(toggle->isChecked());
    QTest::keyClick(w.Editor, Qt::Key_Home);
    QVERIFY(!toggle->isChecked());

    // Select "bc" and switch the style on: the other styles stay as they were.
    QTest::keyClick(w.Editor, Qt::Key_Right);
    QTest::keyClick(w.Editor, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(w.Editor, Qt::Key_Right, Qt::ShiftModifier);
    QVERIFY(toggle->isChecked()); // the caret's side of the selection is styled
    QTest::mouseClick(buttonOf(w, toggle), Qt::LeftButton);
    QVERIFY(!toggle->isChecked());
    probe.setPosition(3);
    QVERIFY(!styled(probe.charFormat()));
    probe.setPosition(4);
    QVERIFY(styled(probe.charFormat()));
}

void TestEzEditor::alignmentGroup()
{
    TfezEditor w;
    openWindow(w);
    QTest::keyClicks(w.Editor, "uno");
    QTest::keyClick(w.Editor, Qt::Key_Return);
    QTest::keyClicks(w.Editor, "dos");
    QVERIFY(w.LeftAlign->isChecked());

    QTest::mouseClick(buttonOf(w, w.CenterAlign), Qt::LeftButton);
    QCOMPARE(w.Editor->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    QVERIFY(w.CenterAlign->isChecked() && !w.LeftAlign->isChecked());
    QTest::keyClick(w.Editor, Qt::Key_Up);
    QVERIFY(w.LeftAlign->isChecked() && !w.CenterAlign->isChecked());
    QTest::mouseClick(buttonOf(w, w.RightAlign), Qt::LeftButton);
    QVERIFY(w.Editor->document()->firstBlock().blockFormat().alignment() & Qt::AlignRight);
    QTest::keyClick(w.Editor, Qt::Key_Down);
    QVERIFY(w.CenterAlign->isChecked());
    QTest::keyClick(w.Editor, Qt::Key_Up);
    QVERIFY(w.RightAlign->isChecked() && !w.CenterAlign->isChecked() && !w.LeftAlign->isChecked());
    QTest::mouseClick(buttonOf(w, w.LeftAlign), Qt::LeftButton);
    QVERIFY(w.Editor->document()->firstBlock().blockFormat().alignment() & Qt::AlignLeft);
}

void TestEzEditor::bullets()
{
    TfezEditor w;
    openWindow(w);
    QTest::keyClicks(w.Editor, "uno");
    QTest::keyClick(w.Editor, Qt::Key_Return);
    QTest::keyClicks(w.Editor, "dos");
    QTest::mouseClick(buttonOf(w, w.BulletsButton), Qt::LeftButton);
    QVERIFY(w.Editor->textCursor().currentList());
    QCOMPARE(w.Editor->textCursor().currentList()->format().style(), QTextListFormat::ListDisc);
    QVERIFY(!w.Editor->document()->firstBlock().textList());

    QTest::keyClick(w.Editor, Qt::Key_Up);
    QVERIFY(!w.BulletsButton->isChecked());
    QTest::keyClick(w.Editor, Qt::Key_Down);
    QVERIFY(w.BulletsButton->isChecked());
    QTest::mouseClick(buttonOf(w, w.BulletsButton), Qt::LeftButton);
    QVERIFY(!w.Editor->textCursor().currentList());
    QCOMPARE(w.Editor->textCursor().blockFormat().indent(), 0);
}

void TestEzEditor::fontSizeField()
{
    TfezEditor w;
    openWindow(w, QStringLiteral("xy"));
    QCOMPARE(w.edFontSize->text(), QStringLiteral("10")); // \fs20
    QTest::keyClick(w.Editor, Qt::Key_End);
    QTest::keyClicks(w.Editor, "ab");

    w.edFontSize->setFocus();
    w.edFontSize->selectAll();
    QTest::keyClicks(w.edFontSize, "18");
    QVERIFY(w.edFontSize->hasFocus()); // the focus stays in the field
    w.Editor->setFocus();
    QTest::keyClicks(w.Editor, "c");
    QTextCursor probe(w.Editor->document());
    probe.setPosition(5);
    QCOMPARE(probe.charFormat().fontPointSize(), 18.0);
    probe.setPosition(4);
    QCOMPARE(probe.charFormat().fontPointSize(), 10.0);

    // The arrows step by one within 0..100, also with the Up key in the field.
    QTest::mouseClick(w.UpDown1->upButton(), Qt::LeftButton);
    QCOMPARE(w.edFontSize->text(), QStringLiteral("19"));
    w.edFontSize->setFocus();
    QTest::keyClick(w.edFontSize, Qt::Key_Down);
    QTest::keyClick(w.edFontSize, Qt::Key_Down);
    QCOMPARE(w.edFontSize->text(), QStringLiteral("17"));
    w.edFontSize->setText(QStringLiteral("100"));
    QTest::mouseClick(w.UpDown1->upButton(), Qt::LeftButton);
    QCOMPARE(w.edFontSize->text(), QStringLiteral("100"));
    QTest::keyClicks(w.edFontSize, "x"); // digits only
    QCOMPARE(w.edFontSize->text(), QStringLiteral("100"));

    // Moving the caret shows the size there.
    w.Editor->setFocus();
    QTest::keyClick(w.Editor, Qt::Key_Home);
    QCOMPARE(w.edFontSize->text(), QStringLiteral("10"));

    // An emptied field is no size: reported, and the text keeps its size.
    platform::clearScriptedMessages();
    QTest::keyClick(w.Editor, Qt::Key_End);
    w.edFontSize->clear();
    QCOMPARE(platform::shownMessages().size(), 1);
    QCOMPARE(platform::shownMessages().constFirst().icon, platform::MsgIcon::Error);
    QCOMPARE(w.Editor->currentCharFormat().fontPointSize(), 18.0);
    QCOMPARE(w.edFontSize->text(), QString());
}

void TestEzEditor::fontNameList()
{
    TfezEditor w;
    openWindow(w);
    QStringList names;
    for (int i = 0; i < w.FontName->count(); ++i)
        names.append(w.FontName->itemText(i));
    QVERIFY(names.contains(QStringLiteral("Default")));
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QCOMPARE(names, sorted);
    // Family names, once each, foundries left out.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    static const QRegularExpression foundry(QStringLiteral("\\[.*\\]$"));
    for (const QString& family : QFontDatabase::families()) {
        QVERIFY2(!names.contains(family) || !family.contains(foundry), qPrintable(family));
        QVERIFY2(names.contains(QString(family).remove(foundry).trimmed()), qPrintable(family));
    }

    auto setFamily = [&](const QString& family) {
        QTextCursor c = w.Editor->textCursor();
        c.select(QTextCursor::Document);
        QTextCharFormat f;
        f.setFontFamilies({family});
        c.mergeCharFormat(f);
        QTest::keyClick(w.Editor, Qt::Key_End);
        QTest::keyClick(w.Editor, Qt::Key_Home);
    };
    QTest::keyClicks(w.Editor, "texto");
    setFamily(QStringLiteral("nO sUCH fONT xyz"));
    QCOMPARE(w.FontName->currentIndex(), -1);
    setFamily(QStringLiteral("dEFAULT"));
    QCOMPARE(w.FontName->currentText(), QStringLiteral("Default"));

    // Choosing an entry gives it to the selection and sends the focus back.
    QTest::keyClick(w.Editor, Qt::Key_End, Qt::ShiftModifier);
    const int other = names.indexOf(QStringLiteral("Default")) + 1;
    QVERIFY(other < names.size());
    w.FontName->setFocus();
    QTest::keyClick(w.FontName, Qt::Key_Down);
    QCOMPARE(w.FontName->currentIndex(), other);
    QVERIFY(w.Editor->hasFocus());
    QTextCursor probe(w.Editor->document());
    probe.setPosition(2);
    QCOMPARE(probe.charFormat().fontFamilies().toStringList().value(0), names.at(other));
}

void TestEzEditor::fontDialogKeepsUnchangedName_data()
{
    QTest::addColumn<bool>("pickOther");
    QTest::newRow("accepted as shown") << false;
    QTest::newRow("another family") << true;
}

void TestEzEditor::fontDialogKeepsUnchangedName()
{
    QFETCH(bool, pickOther);
    // A family the font list does not hold: the dialog shows a substitute for it.
    const QString stored = QStringLiteral("Arial Antigua");
    QVERIFY(!QFontDatabase::families().contains(stored));
    const QString other = platform::fontFamilies().value(0);
    QVERIFY(!other.isEmpty());

    TfezEditor w;
    w.CargarRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial Antigua;}}\\f0\\fs20 texto}");
    w.show();
    QVERIFY(testsupport::waitExposed(&w));
    QTest::keyClick(w.Editor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(w.Editor, Qt::Key_End, Qt::ShiftModifier);
    bool seen = false;
    QTimer::singleShot(0, &w, [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (!dialog)
            return;
        QFont font = dialog->currentFont();
        font.setPointSize(14);
        if (pickOther)
            font.setFamily(other);
        dialog->setCurrentFont(font);
        dialog->accept();
    });
    w.EditFontCmd->trigger();
    QVERIFY(seen);

    QTextCursor probe(w.Editor->document());
    probe.setPosition(2);
    QCOMPARE(probe.charFormat().fontPointSize(), 14.0);
    const QString family = probe.charFormat().fontFamilies().toStringList().value(0);
    QCOMPARE(family, pickOther ? other : stored);
    const QByteArray rtf = w.LeerRtf();
    QVERIFY(rtf.contains(pickOther ? other.toLatin1() : stored.toLatin1()));
    QVERIFY(!rtf.contains(" ["));
}

void TestEzEditor::newTextStartsFromDefaultFormat_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("new") << "new";
    QTest::newRow("open a text file") << "open";
}

void TestEzEditor::newTextStartsFromDefaultFormat()
{
    QFETCH(QString, how);
    TfezEditor w;
    openWindow(w, QStringLiteral("hola"));
    QTest::keyClick(w.Editor, Qt::Key_End, Qt::ControlModifier);
    // Green 14-point text left at the caret.
    QTextCharFormat green;
    green.setForeground(QColor(Qt::green));
    green.setFontPointSize(14);
    w.Editor->mergeCurrentCharFormat(green);
    QTest::keyClicks(w.Editor, "verde");

    if (how == "new") {
        QTest::keyClick(w.Editor, Qt::Key_N, Qt::ControlModifier);
    } else {
        platform::queueFileName(writeFile("texto.txt", "linea"));
        QTest::keyClick(w.Editor, Qt::Key_A, Qt::ControlModifier);
    }
    QTest::keyClicks(w.Editor, "abc");
    QVERIFY(w.Editor->toPlainText().startsWith(QStringLiteral("abc")));
    for (int at = 1; at <= w.Editor->document()->characterCount() - 1; ++at) {
        QTextCursor probe(w.Editor->document());
        probe.setPosition(at);
        QVERIFY2(!probe.charFormat().hasProperty(QTextFormat::ForegroundBrush),
                 qPrintable(QString::number(at)));
        QVERIFY2(!probe.charFormat().hasProperty(QTextFormat::FontPointSize),
                 qPrintable(QString::number(at)));
    }
    QCOMPARE(w.edFontSize->text(), QString::number(w.Editor->font().pointSize()));
}

// A long document replacing the shown one is laid out a screenful at a time: the caret and the
// window's panels and buttons start from its top, and the paragraphs below wait.
void TestEzEditor::longDocumentOpensAtItsTop()
{
    TfezEditor w;
    openWindow(w, QStringLiteral("antes"));
    QTest::keyClick(w.Editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w.Editor, QStringLiteral(" y despues"));
    QVERIFY(w.UndoButton->isEnabled());
    w.CargarRtf("{\\rtf1 {\\b negrita}\\par " + QByteArray("linea\\par ").repeated(20000) + "fin}");
    QTextDocument* doc = w.Editor->document();
    QCOMPARE(doc->blockCount(), 20002);
    QCOMPARE(w.Editor->textCursor().position(), 0);
    QVERIFY(!w.Editor->textCursor().hasSelection());
    QCOMPARE(doc->lastBlock().layout()->lineCount(), 0);
    QCOMPARE(w.StatusPanel0->text(), QStringLiteral("Linea   1   Col   1"));
    QVERIFY(w.BoldButton->isChecked());
    QVERIFY(!w.UndoButton->isEnabled());
    QVERIFY(!doc->isModified());
}

// A long paragraph on the screen keeps its shaping even without the caret, so that scrolling
// over it does not shape it all again; off the screen it lets it go.
void TestEzEditor::longParagraphsInViewKeepTheirShaping()
{
    TfezEditor w;
    QVERIFY(showDocument(w, "{\\rtf1 corto\\par " + QByteArray("palabra ").repeated(4000) +
                                "\\par " + QByteArray("linea\\par ").repeated(400) + "fin}"));
    const QTextDocument* doc = w.Editor->document();
    const auto cached = [&w](int block) { return keepsShaping(w, block); };
    QTRY_VERIFY(cached(1));
    QVERIFY(cached(0));
    QTest::keyClick(w.Editor, Qt::Key_End, Qt::ControlModifier);
    QTRY_VERIFY(!cached(1));
    QVERIFY(!cached(0));
    QVERIFY(cached(doc->blockCount() - 1));
    // Short paragraphs in view shape again quickly: only the caret's is kept.
    QVERIFY(!cached(doc->blockCount() - 2));
}

// Qt's layout by parts stalls on very tall documents: a big one is laid out whole before the
// edit paints it, a smaller one still by parts.
void TestEzEditor::bigDocumentIsLaidOutBeforeItPaints()
{
    TfezEditor w;
    QVERIFY(showDocument(w, "{\\rtf1 antes}"));
    const QTextDocument* doc = w.Editor->document();
    w.CargarRtf("{\\rtf1 " + QByteArray("\\par ").repeated(20'000) + "fin}");
    w.Editor->viewport()->repaint();
    QCOMPARE(doc->lastBlock().layout()->lineCount(), 0);
    w.CargarRtf("{\\rtf1 " + QByteArray("\\par ").repeated(100'001) + "fin}");
    QCOMPARE(doc->lastBlock().layout()->lineCount(), 0);
    w.Editor->viewport()->repaint();
    QCOMPARE(doc->lastBlock().text(), QStringLiteral("fin"));
    QCOMPARE(doc->lastBlock().layout()->lineCount(), 1);
}

void TestEzEditor::caretParagraphKeepsItsShaping()
{
    TfezEditor w;
    QVERIFY(showDocument(w, "{\\rtf1 uno\\par dos\\par tres}"));
    const auto cached = [&w](int block) { return keepsShaping(w, block); };
    QVERIFY(cached(0));
    QVERIFY(!cached(1) && !cached(2));
    QTest::keyClick(w.Editor, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(cached(2));
    QVERIFY(!cached(0) && !cached(1));
    // Text typed before it moves the paragraph; it keeps its shaping, the others do not get it.
    QTest::keyClick(w.Editor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(w.Editor, "cero ");
    QVERIFY(cached(0));
    QTest::keyClick(w.Editor, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(cached(2));
    QVERIFY(!cached(0) && !cached(1));
}

void TestEzEditor::colorBoxAppliesShownColour()
{
    TfezEditor w;
    openWindow(w);
    QTest::keyClicks(w.Editor, "rojo");
    QTextCursor c(w.Editor->document());
    c.select(QTextCursor::Document);
    QTextCharFormat red;
    red.setForeground(QColor(Qt::red));
    c.mergeCharFormat(red);
    QTest::keyClick(w.Editor, Qt::Key_Home, Qt::ShiftModifier);

    QCOMPARE(w.ColorBox1->count(), 20);
    QCOMPARE(w.ColorBox1->currentText(), QStringLiteral("Black"));
    QCOMPARE(w.ColorBox1->itemText(16), QStringLiteral("Money Green"));
    QCOMPARE(w.ColorBox1->itemText(19), QStringLiteral("Medium Gray"));

    // Open the list and close it without choosing: black goes to the selection.
    QTest::mouseClick(w.ColorBox1, Qt::LeftButton);
    QWidget* popup = w.ColorBox1->view()->window();
    QTRY_VERIFY(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Escape);
    QTRY_COMPARE(w.focusWidget(), w.Editor);
    QTextCursor probe(w.Editor->document());
    probe.setPosition(2);
    QCOMPARE(probe.charFormat().foreground().color(), QColor(Qt::black));

    // Choosing Sky Blue from the list applies it.
    QTest::mouseClick(w.ColorBox1, Qt::LeftButton);
    QTRY_VERIFY(popup->isVisible());
    w.ColorBox1->view()->setCurrentIndex(w.ColorBox1->model()->index(17, 0));
    QTest::keyClick(w.ColorBox1->view(), Qt::Key_Return);
    QTRY_VERIFY(!popup->isVisible());
    QTRY_COMPARE(w.focusWidget(), w.Editor);
    QTRY_COMPARE(probe.charFormat().foreground().color(), QColor(0xA6, 0xCA, 0xF0));
    QCOMPARE(w.ColorBox1->currentText(), QStringLiteral("Sky Blue"));
}

void TestEzEditor::listsShowWholeNames_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("colours") << "ColorBox1";
    QTest::newRow("fonts") << "FontName";
}

void TestEzEditor::listsShowWholeNames()
{
    QFETCH(QString, box);
    TfezEditor w;
    openWindow(w);
    auto* combo = w.findChild<QComboBox*>(box);
    QVERIFY(combo);
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* list = combo->view();
    QTRY_VERIFY(list->window()->isVisible());
    const int room = list->viewport()->width();
    for (int i = 0; i < combo->count(); ++i) {
        const QModelIndex index = combo->model()->index(i, 0);
        QVERIFY2(list->sizeHintForIndex(index).width() <= room, qPrintable(combo->itemText(i)));
    }
    QTest::keyClick(list->window(), Qt::Key_Escape);
    QTRY_VERIFY(!list->window()->isVisible());
}

void TestEzEditor::enablingRules()
{
    QApplication::clipboard()->clear();
    TfezEditor w;
    openWindow(w, QStringLiteral("uno"));
    const QList<QAction*> cutCopy = {w.EditCutCmd, w.EditCopyCmd, w.CutButton, w.CopyButton};
    for (QAction* a : cutCopy)
        QVERIFY(!a->isEnabled());
    QVERIFY(!w.EditUndoCmd->isEnabled() && !w.UndoButton->isEnabled());
    QVERIFY(!w.EditPasteCmd->isEnabled() && !w.PasteButton->isEnabled());
    for (QAction* a : w.ActionList1)
        QVERIFY(a->isEnabled());
    QVERIFY(w.EditFontCmd->isEnabled());

    QTest::keyClick(w.Editor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(w.Editor, Qt::Key_Right, Qt::ShiftModifier);
    for (QAction* a : cutCopy)
        QVERIFY(a->isEnabled());
    QTest::keyClick(w.Editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("u"));
    QTRY_VERIFY(w.EditPasteCmd->isEnabled() && w.PasteButton->isEnabled());

    QTest::keyClick(w.Editor, Qt::Key_End);
    for (QAction* a : cutCopy)
        QVERIFY(!a->isEnabled());
    QTest::keyClick(w.Editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.Editor->toPlainText(), QStringLiteral("unou"));
    QVERIFY(w.EditUndoCmd->isEnabled() && w.UndoButton->isEnabled());
    QTest::mouseClick(buttonOf(w, w.UndoButton), Qt::LeftButton);
    QCOMPARE(w.Editor->toPlainText(), QStringLiteral("uno"));
    QVERIFY(!w.EditUndoCmd->isEnabled());

    QApplication::clipboard()->clear();
    QTRY_VERIFY(!w.EditPasteCmd->isEnabled() && !w.PasteButton->isEnabled());
}

QTEST_MAIN(TestEzEditor)
#include "test_ezeditor.moc"
