// The RTF reader and writer on a formatted document of about 1 MB of RTF, each against
// Qt's own HTML reader (setHtml) and writer (toHtml) on the same document in the same run.
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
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

BENCHMARK(rtfRead)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(htmlRead)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(rtfWrite)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(htmlWrite)->Unit(benchmark::kMillisecond)->MinTime(2);

// Keeps the time per iteration of every benchmark for the ratios.
class Recorder : public benchmark::ConsoleReporter {
public:
    // No colours: the ratio lines must start at the beginning of a line.
    Recorder() : ConsoleReporter(OO_None) {}
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            times[name.substr(0, name.find('/'))] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const Fixture& f = fixture();
    std::printf("document: %lld bytes of RTF, %lld characters, %d paragraphs\n",
                static_cast<long long>(f.rtf.size()),
                static_cast<long long>(f.doc.characterCount()), f.doc.blockCount());
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    auto ratio = [&](const char* name, const char* mine, const char* limit) {
        if (recorder.times.count(mine) && recorder.times.count(limit) && recorder.times[limit] > 0)
            std::printf("ratio %s %.3f\n", name, recorder.times[mine] / recorder.times[limit]);
    };
    ratio("rtf_read", "rtfRead", "htmlRead");
    ratio("rtf_write", "rtfWrite", "htmlWrite");
    return 0;
}
