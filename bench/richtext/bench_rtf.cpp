// The RTF reader and writer on a formatted document of about 1 MB of RTF, each against
// Qt's own HTML reader (setHtml) and writer (toHtml) on the same document in the same run.
// Then huge notes opened in the editor window, each against Qt's own text edit taking the
// same text as plain text (setPlainText); the bold changes also against the same document
// as HTML (setHtml). The same notes opened in the editor window already on the screen,
// which lays out what it shows; and a key typed, and the caret moved, in the long paragraph,
// each against a rich text edit showing the same document and against Qt's plain text edit
// holding the same text; and scrolling over that
// paragraph with the caret in another one.
#include "controls/ezEditor.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "support/mejores.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace {

// A note-like document: paragraphs of words in changing fonts, sizes, styles and colours,
// some centred or right-aligned, some in bullet lists.
void buildDocument(QTextDocument& doc, qsizetype rtfBytes)
{
    static const char* words[] = {"contacto",  "cumpleaños", "llamar",     "lunes", "regalo",
                                  "dirección", "teléfono",   "onomástica", "café",  "reunión",
                                  "Ñandú",     "mañana",     "€",          "José",  "—"};
    static const char* families[] = {"Arial", "Tahoma", "Times New Roman", "Courier New"};
    static const QColor colors[] = {Qt::black, Qt::red, Qt::blue, QColor(0, 128, 0),
                                    QColor(128, 0, 128)};
    QTextCursor c(&doc);
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    int paragraph = 0;
    while (true) {
        QTextCharFormat f;
        for (int w = 0; w < 30; ++w) {
            if (w % 4 == 0) {
                f = QTextCharFormat();
                f.setFontFamilies({QString::fromLatin1(families[next(4)])});
                f.setFontPointSize(8 + next(10));
                if (next(3) == 0)
                    f.setFontWeight(QFont::Bold);
                f.setFontItalic(next(4) == 0);
                f.setFontUnderline(next(6) == 0);
                f.setFontStrikeOut(next(12) == 0);
                f.setForeground(colors[next(5)]);
            }
            c.insertText(QString::fromUtf8(words[next(15)]) + u' ', f);
        }
        QTextBlockFormat b;
        b.setAlignment(paragraph % 7 == 3   ? Qt::AlignHCenter
                       : paragraph % 7 == 5 ? Qt::AlignRight
                                            : Qt::AlignLeft);
        c.setBlockFormat(b);
        if (paragraph % 10 == 8)
            c.createList(QTextListFormat::ListDisc);
        ++paragraph;
        if (paragraph % 200 == 0 && richtext::writeRtf(&doc).size() >= rtfBytes)
            break;
        c.insertBlock(QTextBlockFormat());
    }
}

struct Fixture {
    QTextDocument doc;
    QByteArray rtf;
    QString html;
    Fixture()
    {
        buildDocument(doc, 1 << 20);
        rtf = richtext::writeRtf(&doc);
        html = doc.toHtml();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void rtfRead(benchmark::State& state)
{
    QTextDocument doc;
    for (auto _ : state)
        richtext::readRtf(fixture().rtf, &doc);
    state.SetBytesProcessed(state.iterations() * fixture().rtf.size());
}

void htmlRead(benchmark::State& state)
{
    QTextDocument doc;
    for (auto _ : state)
        doc.setHtml(fixture().html);
}

void rtfWrite(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(richtext::writeRtf(&fixture().doc));
}

void htmlWrite(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture().doc.toHtml());
}

// A huge note as RTF, and its text.
struct HugeNote {
    QByteArray rtf;
    QString text;
    QString html;
};

const HugeNote& hugeNote(const std::string& name)
{
    static std::map<std::string, HugeNote> notes;
    auto it = notes.find(name);
    if (it != notes.end())
        return it->second;
    HugeNote note;
    const QByteArray head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    if (name == "long_paragraph") {
        // 10 MB in one paragraph.
        QByteArray body;
        while (body.size() < 10'000'000)
            body += "palabra otra cosa ";
        note.rtf = head + body + "}";
        note.text = QString::fromLatin1(body);
    } else if (name == "empty_paragraphs") {
        // A million empty paragraphs in 4 MB.
        note.rtf = "{\\rtf1 " + QByteArray("\\par").repeated(1'000'000) + "}";
        note.text = QString(1'000'000, u'\n');
    } else {
        // 1.2 million format changes, a hundred to a paragraph: bold on and off, or one of
        // 256 fonts.
        const bool fonts = name == "font_changes";
        note.rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
        for (int f = 0; f < (fonts ? 256 : 1); ++f)
            note.rtf += "{\\f" + QByteArray::number(f) + " Fuente " + QByteArray::number(f) + ";}";
        note.rtf += "}\\f0\\fs20 ";
        for (int i = 0; i < 1'200'000; ++i) {
            if (fonts)
                note.rtf += "\\f" + QByteArray::number(i % 256) + " ab";
            else
                note.rtf += i % 2 == 0 ? "\\b ab" : "\\b0 ab";
            note.text += QStringLiteral("ab");
            if (!fonts)
                note.html += i % 2 == 0 ? QStringLiteral("<b>ab</b>") : QStringLiteral("ab");
            if (i % 100 == 99) {
                note.rtf += "\\par ";
                note.text += u'\n';
                if (!fonts)
                    note.html += QStringLiteral("<br>");
            }
        }
        note.rtf += "}";
    }
    return notes.emplace(name, std::move(note)).first->second;
}

void editorOpen(benchmark::State& state, const std::string& name)
{
    const HugeNote& note = hugeNote(name);
    TfezEditor w;
    for (auto _ : state)
        w.CargarRtf(note.rtf);
    state.SetBytesProcessed(state.iterations() * note.rtf.size());
}

void textEditOpen(benchmark::State& state, const std::string& name)
{
    const HugeNote& note = hugeNote(name);
    QTextEdit e;
    for (auto _ : state)
        e.setPlainText(note.text);
}

void textEditHtml(benchmark::State& state)
{
    const HugeNote& note = hugeNote("format_changes");
    QTextEdit e;
    for (auto _ : state)
        e.setHtml(note.html);
}

// The size the editor window gives its text, for the plain edits measured against it.
QSize editorTextSize()
{
    TfezEditor w;
    w.show();
    QApplication::processEvents();
    return w.Editor->size();
}

// The editor lays a note of many paragraphs out whole before it paints it; the plain edit
// paints its first screen and leaves the rest to its layout by parts, which on the million
// empty paragraphs then stalls for minutes: that part is not measured here.
void editorOpenShown(benchmark::State& state, const std::string& name)
{
    const HugeNote& note = hugeNote(name);
    TfezEditor w;
    w.show();
    QApplication::processEvents();
    for (auto _ : state) {
        w.CargarRtf(note.rtf);
        w.Editor->viewport()->repaint();
    }
}

void textEditOpenShown(benchmark::State& state, const std::string& name)
{
    const HugeNote& note = hugeNote(name);
    QTextEdit e;
    e.resize(editorTextSize());
    e.show();
    QApplication::processEvents();
    for (auto _ : state) {
        e.setPlainText(note.text);
        e.viewport()->repaint();
    }
}

// The long paragraph shown with the caret in its middle; each iteration presses key and
// repaints.
template <typename Edit>
void keyInLongParagraph(benchmark::State& state, Edit* e, int key, const QString& text)
{
    QTextCursor middle(e->document());
    middle.setPosition(e->document()->characterCount() / 2);
    e->setTextCursor(middle);
    e->setFocus();
    QApplication::processEvents();
    e->viewport()->repaint();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(e, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(e, &release);
        e->viewport()->repaint();
    }
}

void editorKey(benchmark::State& state, int key, const QString& text)
{
    TfezEditor w;
    w.CargarRtf(hugeNote("long_paragraph").rtf);
    w.show();
    keyInLongParagraph(state, w.Editor, key, text);
}

void textEditKey(benchmark::State& state, int key, const QString& text)
{
    QTextEdit e;
    e.resize(editorTextSize());
    richtext::readRtf(hugeNote("long_paragraph").rtf, e.document());
    e.show();
    keyInLongParagraph(state, &e, key, text);
}

// Qt's plain text edit with the same text, in the editor's font.
void plainEditKey(benchmark::State& state, int key, const QString& text)
{
    QPlainTextEdit e;
    e.resize(editorTextSize());
    QTextDocument doc;
    richtext::readRtf(hugeNote("long_paragraph").rtf, &doc);
    e.setFont(doc.firstBlock().charFormat().font());
    e.setPlainText(hugeNote("long_paragraph").text);
    e.show();
    keyInLongParagraph(state, &e, key, text);
}

// The long paragraph below a title holding the caret; each iteration scrolls down and
// repaints.
void scrollOverLongParagraph(benchmark::State& state, QTextEdit* e)
{
    e->setTextCursor(QTextCursor(e->document()));
    QApplication::processEvents();
    e->viewport()->repaint();
    QScrollBar* bar = e->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + e->viewport()->height() / 2);
        e->viewport()->repaint();
    }
}

QByteArray titledLongParagraph()
{
    QByteArray rtf = hugeNote("long_paragraph").rtf;
    return rtf.replace("\\fs20 ", "\\fs20 Notas\\par ");
}

void editorScroll(benchmark::State& state)
{
    TfezEditor w;
    w.CargarRtf(titledLongParagraph());
    w.show();
    scrollOverLongParagraph(state, w.Editor);
}

void textEditScroll(benchmark::State& state)
{
    QTextEdit e;
    e.resize(editorTextSize());
    richtext::readRtf(titledLongParagraph(), e.document());
    e.show();
    scrollOverLongParagraph(state, &e);
}

BENCHMARK(rtfRead)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(htmlRead)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(rtfWrite)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(htmlWrite)->Unit(benchmark::kMillisecond)->MinTime(2);
const char* const kHugeNotes[] = {"long_paragraph", "empty_paragraphs", "format_changes",
                                  "font_changes"};
// Registers a benchmark in milliseconds run a fixed number of times: each run is long.
template <typename... Args>
void registerTimes(const std::string& name, int iterations, Args&&... args)
{
    benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
}

const bool kHugeRegistered = [] {
    for (const char* name : kHugeNotes) {
        registerTimes(std::string("editorOpen_") + name, 3, editorOpen, std::string(name));
        registerTimes(std::string("textEditOpen_") + name, 3, textEditOpen, std::string(name));
    }
    registerTimes("textEditHtml_format_changes", 3, textEditHtml);
    for (const char* name : kHugeNotes) {
        registerTimes(std::string("editorOpenShown_") + name, 3, editorOpenShown,
                      std::string(name));
        registerTimes(std::string("textEditOpenShown_") + name, 3, textEditOpenShown,
                      std::string(name));
    }
    for (auto [name, key, text] : {std::tuple{"Type", int(Qt::Key_X), QStringLiteral("x")},
                                   std::tuple{"Right", int(Qt::Key_Right), QString()}}) {
        registerTimes(std::string("editorKey") + name, 3, editorKey, key, text);
        registerTimes(std::string("textEditKey") + name, 3, textEditKey, key, text);
        registerTimes(std::string("plainEditKey") + name, 3, plainEditKey, key, text);
    }
    registerTimes("editorScroll", 5, editorScroll);
    registerTimes("textEditScroll", 5, textEditScroll);
    return true;
}();

// Keeps the time per iteration of every benchmark for the ratios.
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const Fixture& f = fixture();
    std::printf("document: %lld bytes of RTF, %lld characters, %d paragraphs\n",
                static_cast<long long>(f.rtf.size()),
                static_cast<long long>(f.doc.characterCount()), f.doc.blockCount());
    MejoresTiempos recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    auto ratio = [&](const char* name, const char* mine, const char* limit) {
        if (recorder.times.count(mine) && recorder.times.count(limit) && recorder.times[limit] > 0)
            std::printf("ratio %s %.3f\n", name, recorder.times[mine] / recorder.times[limit]);
    };
    ratio("rtf_read", "rtfRead", "htmlRead");
    ratio("rtf_write", "rtfWrite", "htmlWrite");
    for (const char* name : kHugeNotes) {
        const std::string mine = std::string("editorOpen_") + name;
        const std::string limit = std::string("textEditOpen_") + name;
        ratio((std::string("editor_open_") + name).c_str(), mine.c_str(), limit.c_str());
    }
    ratio("editor_open_format_changes_html", "editorOpen_format_changes",
          "textEditHtml_format_changes");
    for (const char* name : kHugeNotes) {
        const std::string mine = std::string("editorOpenShown_") + name;
        const std::string limit = std::string("textEditOpenShown_") + name;
        ratio((std::string("editor_open_shown_") + name).c_str(), mine.c_str(), limit.c_str());
    }
    ratio("editor_keystroke_long_paragraph", "editorKeyType", "textEditKeyType");
    ratio("editor_caret_move_long_paragraph", "editorKeyRight", "textEditKeyRight");
    ratio("editor_keystroke_long_paragraph_plain", "editorKeyType", "plainEditKeyType");
    ratio("editor_caret_move_long_paragraph_plain", "editorKeyRight", "plainEditKeyRight");
    ratio("editor_scroll_long_paragraph", "editorScroll", "textEditScroll");
    return 0;
}
