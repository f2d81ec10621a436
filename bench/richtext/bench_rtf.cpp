// The RTF reader and writer on a formatted document of about 1 MB of RTF, each against
// Qt's own HTML reader (setHtml) and writer (toHtml) on the same document in the same run.
// Then huge notes opened in the editor window, each against Qt's own text edit taking the
// same text as plain text (setPlainText); the bold changes also against the same document
// as HTML (setHtml).
#include "controls/ezEditor.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "support/mejores.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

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

BENCHMARK(rtfRead)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(htmlRead)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(rtfWrite)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(htmlWrite)->Unit(benchmark::kMillisecond)->MinTime(2);
const char* const kHugeNotes[] = {"long_paragraph", "empty_paragraphs", "format_changes",
                                  "font_changes"};
const bool kHugeRegistered = [] {
    for (const char* name : kHugeNotes) {
        benchmark::RegisterBenchmark((std::string("editorOpen_") + name).c_str(), editorOpen,
                                     std::string(name))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark((std::string("textEditOpen_") + name).c_str(), textEditOpen,
                                     std::string(name))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::RegisterBenchmark("textEditHtml_format_changes", textEditHtml)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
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
    return 0;
}
