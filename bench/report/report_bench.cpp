// The alphabetical listing of 10,000 contacts with short notes, prepared and exported to PDF,
// against the same texts drawn straight into a PDF with QPainter; and the same run under the
// progress box against the run without it.
#include "listings/plantillas.h"
#include "report/progress.h"
#include "report/render.h"
#include "report/report.h"
#include "support/mejores.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

constexpr int contacts = 10000;

const QStringList fields = {"ID",    "NOMBRE",    "DIRECCION", "DIRECCION2", "POBLACION",
                            "CP",    "PROVINCIA", "PAIS",      "TELEFONO",   "MOVIL",
                            "EMAIL", "FECHANACI", "DIASANTO",  "MESSANTO",   "OBS"};

struct Data {
    report::TableDataSource source{QStringLiteral("Agenda"), fields};
    std::vector<QString> notesText;
    QTemporaryDir dir;

    Data()
    {
        for (int i = 0; i < contacts; ++i) {
            const QString note =
                QStringLiteral("Llamar por su cumpleaños, regalo número %1").arg(i);
            const QByteArray rtf =
                "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 "
                "Arial;}}\\viewkind4\\uc1\\pard\\f0\\fs20 " +
                note.toLatin1() + "\\par\r\n}";
            notesText.push_back(note);
            source.addRow({i + 1, QStringLiteral("CONTACTO NÚMERO %1").arg(i, 5, 10, QChar(u'0')),
                           QStringLiteral("Calle Mayor %1").arg(i),
                           QStringLiteral("Piso %1").arg(i % 9), QStringLiteral("Sevilla"),
                           QStringLiteral("410%1").arg(i % 100, 2, 10, QChar(u'0')),
                           QStringLiteral("Sevilla"), QStringLiteral("España"),
                           QStringLiteral("954%1").arg(i, 6, 10, QChar(u'0')),
                           QStringLiteral("600%1").arg(i, 6, 10, QChar(u'0')),
                           QStringLiteral("contacto%1@ejemplo.es").arg(i),
                           QDate(1950 + i % 50, 1 + i % 12, 1 + i % 28), 1 + i % 28, 1 + i % 12,
                           rtf});
        }
    }
};

Data& data()
{
    static Data d;
    return d;
}

void BM_ListingPdf(benchmark::State& state)
{
    Data& d = data();
    const QString file = d.dir.filePath(QStringLiteral("listing.pdf"));
    int pages = 0;
    for (auto _ : state) {
        report::Report r(PlantillaAgenda());
        r.setDataSource(&d.source);
        auto prepared = r.prepare();
        report::exportPdf(*prepared, file);
        pages = prepared->pageCount();
    }
    state.counters["pages"] = pages;
}

// The same run as the listing window and the preview make it: under the progress box, which
// shows itself, paints and takes events after every page.
void BM_ListingPdfProgress(benchmark::State& state)
{
    Data& d = data();
    const QString file = d.dir.filePath(QStringLiteral("listing-progress.pdf"));
    for (auto _ : state) {
        report::Report r(PlantillaAgenda());
        r.setDataSource(&d.source);
        auto prepared = report::prepareWithProgress(r, nullptr);
        report::ProgressBox box(nullptr, QStringLiteral("Exportando a PDF: página %1 de %2"));
        report::exportPdf(*prepared, file, {}, box.progress());
    }
}

// Preparation alone, to tell it from the drawing.
void BM_ListingPrepare(benchmark::State& state)
{
    Data& d = data();
    for (auto _ : state) {
        report::Report r(PlantillaAgenda());
        r.setDataSource(&d.source);
        benchmark::DoNotOptimize(r.prepare());
    }
}

// What a program without the engine would do: the same texts at the same places.
void BM_DirectPdf(benchmark::State& state)
{
    Data& d = data();
    const QString file = d.dir.filePath(QStringLiteral("direct.pdf"));
    auto font = [](int px, bool bold) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(px);
        f.setBold(bold);
        return f;
    };
    const QFont title = font(16, true), plain = font(13, false), bold = font(13, true);
    int pages = 0;
    for (auto _ : state) {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF());
        QPainter p(&writer);
        p.scale(writer.logicalDpiX() / 96.0, writer.logicalDpiY() / 96.0);
        const double left = 30, top = 30, bottom = 30 + 1062.5;
        double y = bottom;
        int page = 0;
        const report::DataSource& s = d.source;
        auto text = [&](double x, double yy, double w, const QString& t, const QFont& f,
                        bool right) {
            p.setFont(f);
            const QRectF r(left + x + 2, yy + 1, w - 4, 20);
            p.drawText(r, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, t);
        };
        for (int row = 0; row < s.rowCount(); ++row) {
            if (y + 181 > bottom) {
                if (page > 0)
                    writer.newPage();
                ++page;
                text(9, top + 8, 260, QStringLiteral("Memorelia  24/12/2026"), title, false);
                text(432, top + 8, 296, QStringLiteral("Pag. %1 / %2").arg(page).arg(2000), plain,
                     true);
                p.drawLine(QPointF(left + 8, top + 32), QPointF(left + 728, top + 32));
                y = top + 38;
            }
            auto v = [&](int c) { return s.value(row, c).toString(); };
            text(8, y + 4, 400, v(1), bold, false);
            text(8, y + 28, 400, v(2), plain, false);
            text(8, y + 52, 400, v(3), plain, false);
            text(8, y + 76, 52, v(5), plain, false);
            text(68, y + 76, 348, v(4), plain, false);
            text(8, y + 100, 240, v(6), plain, false);
            text(8, y + 124, 240, v(7), plain, false);
            text(464, y + 28, 256, QStringLiteral("Tel. ") + v(8), plain, true);
            text(464, y + 52, 256, QStringLiteral("Móvil ") + v(9), plain, true);
            text(344, y + 96, 376, v(10), plain, true);
            text(296, y + 124, 228,
                 QStringLiteral("Fecha de nacimiento ") +
                     s.value(row, 11).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                 plain, false);
            text(532, y + 124, 188,
                 QStringLiteral("Onomástica ") + v(12) + QStringLiteral(" / ") + v(13), plain,
                 true);
            text(8, y + 148, 712, d.notesText[row], plain, false);
            p.drawLine(QPointF(left + 8, y + 173), QPointF(left + 728, y + 173));
            y += 181;
        }
        p.end();
        pages = page;
    }
    state.counters["pages"] = pages;
}

BENCHMARK(BM_ListingPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListingPdfProgress)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListingPrepare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DirectPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv); // the progress box is a widget
    benchmark::Initialize(&argc, argv);
    MejoresTiempos reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine = reporter.times["BM_ListingPdf"];
    const double direct = reporter.times["BM_DirectPdf"];
    if (engine > 0 && direct > 0)
        std::printf("ratio listing_pdf_10k %.3f\n", engine / direct);
    // What showing the progress and keeping the windows painting costs.
    const double progress = reporter.times["BM_ListingPdfProgress"];
    if (engine > 0 && progress > 0)
        std::printf("ratio listing_pdf_progress_10k %.3f\n", progress / engine);
    benchmark::Shutdown();
    return 0;
}
