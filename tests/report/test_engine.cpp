#include "fixtures.h"
#include "report/error.h"
#include "report/printing.h"
#include "report/render.h"
#include "report/report.h"
#include "support/testsupport.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using report::PreparedObject;
using report::PreparedReport;

namespace {

// JSON written with ` for its quotes, so field names can keep their own.
QString j(const char* text)
{
    return QString::fromUtf8(text).replace(u'`', u'"');
}

class FixedContext : public report::EvalContext {
public:
    int line = 1;
    int page = 1;
    QVariant variable(const QString& name) const override
    {
        if (name == u"Line#")
            return line;
        if (name == u"Page")
            return page;
        return {};
    }
    QVariant field(const QString& source, const QString& field) const override
    {
        return source == u"S" && field == u"A" ? QVariant(QStringLiteral("x")) : QVariant();
    }
};

report::TableDataSource source(int rows, const std::function<QVariantList(int)>& row = {})
{
    report::TableDataSource s(QStringLiteral("S"), {"A", "B", "N"});
    for (int i = 0; i < rows; ++i)
        s.addRow(row ? row(i) : QVariantList{QStringLiteral("fila %1").arg(i), QString(), i});
    return s;
}

std::shared_ptr<const PreparedReport> run(const QByteArray& json, const report::DataSource& s)
{
    report::Report r(report::parseTemplate(json));
    r.setDataSource(&s);
    return r.prepare();
}

// Left edge of each word of the first page, in PDF points.
QHash<QString, double> wordLefts(const QString& pdf)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    QHash<QString, double> out;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]+)</word>"));
    for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        out.insert(m.captured(2), m.captured(1).toDouble());
    }
    return out;
}

QByteArray rtfParagraphs(int n)
{
    QByteArray body;
    for (int i = 1; i <= n; ++i)
        body += "Parrafo " + QByteArray::number(i) + "\\par\r\n";
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
           "\\pard\\f0\\fs20 " +
           body + "}";
}

} // namespace

class TestEngine : public QObject {
    Q_OBJECT
private slots:

    void expressions_data()
    {
        QTest::addColumn<QString>("expr");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("precedence") << "1 + 2 * 3" << 1 << "7";
        QTest::newRow("parentheses") << "(1 + 2) * 3" << 1 << "9";
        QTest::newRow("div") << "7 div 2" << 1 << "3";
        QTest::newRow("mod") << "7 mod 2" << 1 << "1";
        QTest::newRow("real division") << "7 / 2" << 1 << "3.5";
        QTest::newRow("negative") << "-3 + 1" << 1 << "-2";
        QTest::newRow("odd line") << "<Line#> mod 2" << 3 << "1";
        QTest::newRow("even line") << "<Line#> mod 2" << 4 << "0";
        QTest::newRow("bare variable") << "Line# > 2 and Page = 1" << 3 << "true";
        QTest::newRow("not") << "not (1 = 2)" << 1 << "true";
        QTest::newRow("or") << "(1 > 2) or (2 >= 2)" << 1 << "true";
        QTest::newRow("texts") << "'a' + 'b'" << 1 << "ab";
        QTest::newRow("doubled quote") << "'it''s'" << 1 << "it's";
        QTest::newRow("field") << "S.\"A\"" << 1 << "x";
        QTest::newRow("field and text") << "S.\"A\" + '!'" << 1 << "x!";
        QTest::newRow("zero divisor") << "1 / 0" << 1 << "";
        QTest::newRow("comparison of texts") << "'b' <> 'a'" << 1 << "true";
    }
    void expressions()
    {
        QFETCH(QString, expr);
        QFETCH(int, line);
        QFETCH(QString, expected);
        FixedContext ctx;
        ctx.line = line;
        QCOMPARE(report::Expression::compile(expr).evaluate(ctx).toString(), expected);
    }

    void expressionErrors_data()
    {
        QTest::addColumn<QString>("expr");
        QTest::newRow("dangling operator") << "1 +";
        QTest::newRow("open parenthesis") << "(1";
        QTest::newRow("open text") << "'abc";
        QTest::newRow("stray character") << "1 ? 2";
        QTest::newRow("field without name") << "S.";
        QTest::newRow("empty") << "";
    }
    void expressionErrors()
    {
        QFETCH(QString, expr);
        QVERIFY_THROWS_EXCEPTION(report::Error, report::Expression::compile(expr));
    }

    void templateErrors_data()
    {
        QTest::addColumn<QByteArray>("json");
        const QByteArray memo = j("{`type`:`memo`,`name`:`M`,`text`:`x`}").toUtf8();
        QTest::newRow("not json") << QByteArray("{ nope");
        QTest::newRow("unknown top key") << j("{`name`:`x`,`colour`:1}").toUtf8();
        QTest::newRow("unknown object type")
            << fixtures::templateJson(j("{`type`:`picture`,`name`:`P`}"));
        QTest::newRow("misspelt property")
            << fixtures::templateJson(j("{`type`:`memo`,`name`:`M`,`txt`:`x`}"));
        QTest::newRow("open bracket")
            << fixtures::templateJson(j("{`type`:`memo`,`name`:`M`,`text`:`[S.'A'`}"));
        QTest::newRow("bad colour")
            << fixtures::templateJson(j("{`type`:`memo`,`name`:`M`,`text`:`x`,`fill`:`#zz`}"));
        QTest::newRow("bad align")
            << fixtures::templateJson(j("{`type`:`memo`,`name`:`M`,`text`:`x`,`align`:`middle`}"));
        QTest::newRow("bad condition") << fixtures::templateJson(
            j("{`type`:`memo`,`name`:`M`,`text`:`x`,`highlight`:{`condition`:`1 +`}}"));
        QTest::newRow("band without source")
            << j("{`bands`:[{`type`:`masterData`,`name`:`D`,`objects`:[").toUtf8() + memo + "]}]}";
        QTest::newRow("margins too wide")
            << j("{`page`:{`width`:10,`height`:10,`margins`:[6,6,6,6]}}").toUtf8();
    }
    void templateErrors()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(report::Error, report::parseTemplate(json));
    }

    void prepareErrors_data()
    {
        QTest::addColumn<QString>("objects");
        QTest::addColumn<bool>("withSource");
        QTest::newRow("no such source") << j("{`type`:`memo`,`name`:`M`,`text`:`x`}") << false;
        QTest::newRow("no such field") << j("{`type`:`memo`,`name`:`M`,`text`:`[S.'Z']`}") << true;
        QTest::newRow("no such variable")
            << j("{`type`:`memo`,`name`:`M`,`text`:`[Pagina]`}") << true;
        QTest::newRow("field of another source")
            << j("{`type`:`memo`,`name`:`M`,`text`:`[T.'A']`}") << true;
    }
    void prepareErrors()
    {
        QFETCH(QString, objects);
        QFETCH(bool, withSource);
        report::Report r(report::parseTemplate(fixtures::templateJson(objects)));
        const auto s = source(2);
        if (withSource)
            r.setDataSource(&s);
        QVERIFY_THROWS_EXCEPTION(report::Error, r.prepare());
        QVERIFY(!r.prepared());
    }

    void colours_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QColor>("expected"); // invalid: none
        QTest::newRow("red is 255") << QVariant(255) << QColor(255, 0, 0);
        QTest::newRow("light grey") << QVariant(15790320) << QColor(240, 240, 240);
        QTest::newRow("blue-green-red order") << QVariant(0xFF8000) << QColor(0, 128, 255);
        QTest::newRow("text") << QVariant(QStringLiteral("#112233")) << QColor(0x11, 0x22, 0x33);
        QTest::newRow("none number") << QVariant(0x1FFFFFFF) << QColor();
        QTest::newRow("none text") << QVariant(QStringLiteral("none")) << QColor();
    }
    void colours()
    {
        QFETCH(QVariant, value);
        QFETCH(QColor, expected);
        const auto c = report::colorFromTemplate(value);
        QCOMPARE(c.value_or(QColor()), expected);
    }

    void defaultFormat_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("zero");
        QTest::newRow("date") << QVariant(QDate(2024, 3, 7)) << "07/03/2024" << false;
        QTest::newRow("zero date") << QVariant(QDate(1899, 12, 30)) << "30/12/1899" << true;
        QTest::newRow("null date") << QVariant(QDate()) << "" << false;
        QTest::newRow("null") << QVariant() << "" << false;
        QTest::newRow("int") << QVariant(42) << "42" << false;
        QTest::newRow("int zero") << QVariant(0) << "0" << true;
        QTest::newRow("real") << QVariant(2.5) << "2,5" << false;
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 3, 7), QTime(10, 20, 30)))
                                       << "07/03/2024 10:20:30" << false;
        QTest::newRow("text zero") << QVariant(QStringLiteral("0")) << "0" << false;
    }
    void defaultFormat()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(bool, zero);
        QCOMPARE(report::defaultFormat(value), text);
        QCOMPARE(report::isZeroValue(value), zero);
    }

    void formatterHookAndHideZeros()
    {
        const auto s = source(2, [](int i) {
            return QVariantList{i == 0 ? QVariant(0) : QVariant(5), QDate(1899, 12, 30), i};
        });
        const QString objects =
            j("{`type`:`memo`,`name`:`F`,`width`:200,`height`:16,`text`:`<[S.'A']>`},"
              "               "
              "{`type`:`memo`,`name`:`H`,`top`:0,`left`:250,`width`:100,`height`:16,`text`:`z[S.'A'"
              "]/[S.'B']`,`hideZeros`:true}");
        report::Report r(report::parseTemplate(fixtures::templateJson(objects)));
        r.setDataSource(&s);
        r.setFormatter([](const QVariant& v) { return QStringLiteral("#") + v.toString(); });
        auto p = r.prepare();
        const auto f = p->objects(QStringLiteral("F"));
        const auto h = p->objects(QStringLiteral("H"));
        QCOMPARE(p->plainText(*f[0]), QStringLiteral("<#0>"));
        QCOMPARE(p->plainText(*f[1]), QStringLiteral("<#5>"));
        QCOMPARE(p->plainText(*h[0]), QStringLiteral("z/"));
        QCOMPARE(p->plainText(*h[1]), QStringLiteral("z#5/"));
        // The header counts pages through the same hook.
        QCOMPARE(p->plainText(*p->objects(QStringLiteral("Total")).front()),
                 QStringLiteral("Pag. #1 / #1"));
    }

    void twoPassTotals_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("doublePass");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("firstHeader");
        // 340.16 printable - 40 header = 15 bands of 20 per page.
        QTest::newRow("one page") << 15 << true << 1 << "Pag. 1 / 1";
        QTest::newRow("three pages") << 31 << true << 3 << "Pag. 1 / 3";
        QTest::newRow("single pass knows no total") << 31 << false << 3 << "Pag. 1 / 0";
        QTest::newRow("no rows") << 0 << true << 1 << "Pag. 1 / 1";
    }
    void twoPassTotals()
    {
        QFETCH(int, rows);
        QFETCH(bool, doublePass);
        QFETCH(int, pages);
        QFETCH(QString, firstHeader);
        const auto s = source(rows);
        auto p = run(fixtures::templateJson(
                         j("{`type`:`memo`,`name`:`M`,`width`:200,`height`:16,`text`:`[S.'A']`}"),
                         20, false, true, doublePass),
                     s);
        QCOMPARE(p->pageCount(), pages);
        const auto headers = p->objects(QStringLiteral("Total"));
        QCOMPARE(int(headers.size()), pages);
        QCOMPARE(p->plainText(*headers.front()), firstHeader);
        if (doublePass)
            QCOMPARE(p->plainText(*headers.back()), QStringLiteral("Pag. %1 / %1").arg(pages));
        QCOMPARE(int(p->objects(QStringLiteral("M")).size()), rows);
        if (rows > 15) {
            const PreparedObject* sixteenth = p->objects(QStringLiteral("M"), 1).front();
            QCOMPARE(sixteenth->row, 15);
            QCOMPARE(sixteenth->rect.top(), fixtures::margin + 40);
        }
    }

    void growingObjectWithTotalIsLaidOutAgain()
    {
        const auto s = source(40);
        auto p = run(fixtures::templateJson(
                         j("{`type`:`memo`,`name`:`M`,`width`:100,`height`:16,`autoHeight`:true,"
                           "                             `text`:`[S.'A'] de [TotalPages]`}")),
                     s);
        QCOMPARE(p->pageCount(), 3);
        for (const PreparedObject* o : p->objects(QStringLiteral("M")))
            QVERIFY(p->plainText(*o).endsWith(QStringLiteral(" de 3")));
    }

    void stretchMovesWhatLiesBelow_data()
    {
        QTest::addColumn<bool>("stretch");
        QTest::newRow("stretching band") << true;
        QTest::newRow("fixed band") << false;
    }
    void stretchMovesWhatLiesBelow()
    {
        QFETCH(bool, stretch);
        const auto s = source(2, [](int i) {
            return QVariantList{i == 0 ? QStringLiteral("uno dos tres cuatro cinco seis siete "
                                                        "ocho nueve diez once doce")
                                       : QString(),
                                QString(), i};
        });
        const QString objects = j(
            ""
            "          "
            "{`type`:`memo`,`name`:`Grow`,`left`:0,`top`:0,`width`:60,`height`:16,`autoHeight`:"
            "true,`text`:`[S.'A']`},"
            "          "
            "{`type`:`memo`,`name`:`Beside`,`left`:100,`top`:0,`width`:60,`height`:16,`text`:`b`},"
            "          "
            "{`type`:`memo`,`name`:`Below`,`left`:0,`top`:20,`width`:60,`height`:16,`text`:`c`},"
            "          {`type`:`line`,`name`:`Under`,`left`:0,`top`:40,`width`:60},"
            "          "
            "{`type`:`memo`,`name`:`Pinned`,`left`:100,`top`:30,`width`:60,`height`:16,`shift`:"
            "false,`text`:`d`}");
        auto p = run(fixtures::templateJson(objects, 60, false, stretch), s);
        const double y0 = fixtures::margin + 40;
        const PreparedObject* grow = p->objects(QStringLiteral("Grow")).front();
        const double grown = grow->rect.height() - 16;
        QVERIFY2(grown > 40, qPrintable(QString::number(grow->rect.height())));
        QVERIFY(grow->text.count(u'\n') >= 3); // broken into lines at the memo's width
        auto top = [&](const char* name, int row) {
            for (const PreparedObject* o : p->objects(QString::fromLatin1(name)))
                if (o->row == row)
                    return o->rect.top() - y0;
            return -1.0;
        };
        QCOMPARE(top("Beside", 0), 0.0);
        QCOMPARE(top("Below", 0), 20 + grown);
        QCOMPARE(top("Under", 0), 40 + grown);
        QCOMPARE(top("Pinned", 0), 30.0);
        // The second row starts after the grown band, or after the design height.
        QCOMPARE(top("Beside", 1), stretch ? 60 + grown : 60.0);
        // An empty text shrinks its autoHeight memo; nothing moves up for that.
        QCOMPARE(top("Grow", 1), -1.0);
        QCOMPARE(top("Below", 1) - top("Beside", 1), 20.0);
    }

    void headerFillingThePageIsRefused()
    {
        const auto s = source(1);
        QByteArray json = fixtures::templateJson(
            j("{`type`:`memo`,`name`:`M`,`width`:200,`height`:16,`text`:`x`}"));
        json.replace("\"height\": 40", "\"height\": 400");
        QVERIFY(json.contains("400"));
        QVERIFY_THROWS_EXCEPTION(report::Error, run(json, s));
    }

    void bandsThatMayNotSplitMoveWhole()
    {
        const auto s = source(4);
        auto p =
            run(fixtures::templateJson(
                    j("{`type`:`memo`,`name`:`M`,`top`:80,`height`:16,`text`:`[S.'A']`}"), 100),
                s);
        QCOMPARE(p->pageCount(), 2);
        QCOMPARE(int(p->objects(QStringLiteral("M"), 0).size()), 3);
        const PreparedObject* fourth = p->objects(QStringLiteral("M"), 1).front();
        QCOMPARE(fourth->row, 3);
        QCOMPARE(fourth->rect.top(), fixtures::margin + 40 + 80);
    }

    void longMemoBreaksBetweenLines()
    {
        QStringList lines;
        for (int i = 0; i < 50; ++i)
            lines << QStringLiteral("renglon %1").arg(i);
        const auto s = source(1, [&](int) { return QVariantList{lines.join(u'\n'), {}, 0}; });
        auto p = run(fixtures::templateJson(j("{`type`:`memo`,`name`:`M`,`width`:200,`height`:16,"
                                              "                                               "
                                              "`autoHeight`:true,`text`:`[S.'A']`}"),
                                            20, true),
                     s);
        const auto parts = p->objects(QStringLiteral("M"));
        QVERIFY(parts.size() >= 3);
        QStringList seen;
        const double bottom = fixtures::margin + fixtures::printableHeight;
        for (const PreparedObject* o : parts) {
            seen += o->text.split(u'\n');
            QVERIFY(o->rect.bottom() <= bottom + 0.01);
        }
        QCOMPARE(seen, lines); // every line once, in order
        QCOMPARE(p->pageCount(), int(parts.size()));
    }

    void richTextTallerThanAPageSplitsAtLines()
    {
        const auto s = source(2, [](int i) {
            return QVariantList{QString(), i == 0 ? rtfParagraphs(60) : rtfParagraphs(1), i};
        });
        report::Report r(report::parseTemplate(fixtures::templateJson(
            j("{`type`:`memo`,`name`:`Nombre`,`width`:200,`height`:16,`text`:`[S.'N']`},"
              "               "
              "{`type`:`rich`,`name`:`Notas`,`top`:16,`width`:300,`height`:16,`content`:`[S.'B']`},"
              "               {`type`:`line`,`name`:`Fin`,`top`:34,`width`:300}"),
            40)));
        r.setDataSource(&s);
        auto p = r.prepare();
        std::vector<const PreparedObject*> parts;
        for (const PreparedObject* o : p->objects(QStringLiteral("Notas")))
            if (o->row == 0)
                parts.push_back(o);
        QVERIFY(parts.size() >= 3);
        const report::RichBlock& block = *parts.front()->rich;
        QVERIFY(block.useRuns);
        QVERIFY(block.plainText.startsWith(QStringLiteral("Parrafo 1\nParrafo 2")));
        for (const PreparedObject* o : parts)
            QCOMPARE(o->rich.get(), &block); // one content, many parts
        // Every laid-out line falls inside exactly one part, none is cut.
        for (const report::RichRun& run : block.runs) {
            int holders = 0;
            for (const PreparedObject* o : parts) {
                const double top = o->richOffset == 0 ? 1 : 0;
                const double from = o->richOffset;
                const double to = o->richOffset + o->rect.height() - top;
                if (run.top >= from - 0.01 && run.bottom <= to + 0.01)
                    ++holders;
            }
            QCOMPARE(holders, 1);
        }
        // The line below the notes follows the last part; the next row comes after it.
        const PreparedObject* fin = p->objects(QStringLiteral("Fin")).front();
        QCOMPARE(fin->rect.top(), parts.back()->rect.bottom() + 2);
        const auto names = p->objects(QStringLiteral("Nombre"));
        QCOMPARE(names.back()->row, 1);
        QVERIFY(names.back()->rect.top() >= fin->rect.top());
    }

    void suppressRepeatedAndHighlight()
    {
        const QStringList values = {"A", "A", "B", "B", "A"};
        const auto s = source(5, [&](int i) { return QVariantList{values[i], {}, i}; });
        auto p = run(
            fixtures::templateJson(j(
                ""
                "            {`type`:`memo`,`name`:`Fondo`,`width`:300,`height`:20,`text`:``,"
                "             `highlight`:{`condition`:`<Line#> mod "
                "2`,`fill`:15790320,`fontColor`:255}},"
                "            {`type`:`memo`,`name`:`Rojo`,`width`:300,`height`:20,`text`:`[S.'A']`,"
                "             `highlight`:{`condition`:`<Line#> mod 2`,`fontColor`:255}},"
                "            "
                "{`type`:`memo`,`name`:`Una`,`left`:100,`width`:50,`height`:20,`suppressRepeated`:"
                "true,"
                "             `text`:`[S.'A']`}")),
            s);
        QList<int> rows;
        for (const PreparedObject* o : p->objects(QStringLiteral("Una")))
            rows << o->row;
        QCOMPARE(rows, QList<int>({0, 2, 4}));
        rows.clear();
        for (const PreparedObject* o : p->objects(QStringLiteral("Fondo"))) {
            rows << o->row;
            QCOMPARE(p->style(*o).fill.value_or(QColor()), QColor(240, 240, 240));
        }
        QCOMPARE(rows, QList<int>({0, 2, 4})); // Line# 1, 3, 5
        for (const PreparedObject* o : p->objects(QStringLiteral("Rojo"))) {
            QCOMPARE(p->style(*o).textColor, o->row % 2 == 0 ? QColor(Qt::red) : QColor(Qt::black));
            QVERIFY(!p->style(*o).fill);
        }
    }

    void prepareStartsAfresh()
    {
        auto s = source(3);
        report::Report r(report::parseTemplate(fixtures::templateJson(
            j("{`type`:`memo`,`name`:`M`,`width`:200,`height`:16,`text`:`[S.'A']`}"))));
        r.setDataSource(&s);
        auto first = r.prepare();
        s.clear();
        s.addRow({QStringLiteral("sola"), {}, 0});
        auto second = r.prepare();
        QVERIFY(first != second);
        QCOMPARE(r.prepared(), second);
        QCOMPARE(int(first->objects(QStringLiteral("M")).size()), 3);
        QCOMPARE(int(second->objects(QStringLiteral("M")).size()), 1);
        QCOMPARE(second->plainText(*second->objects(QStringLiteral("M")).front()),
                 QStringLiteral("sola"));
    }

    // The same page at two resolutions: the strip lands on the same paper position.
    void renderIsResolutionIndependent_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("screen") << 96;
        QTest::newRow("printer") << 300;
    }
    void renderIsResolutionIndependent()
    {
        QFETCH(int, dpi);
        const auto s = source(2);
        auto p = run(
            fixtures::templateJson(j(
                ""
                "            "
                "{`type`:`memo`,`name`:`Fondo`,`left`:10,`width`:200,`height`:20,`text`:`[S.'A']`,"
                "             "
                "`font`:{`pixelSize`:13,`color`:255},`highlight`:{`condition`:`<Line#> = "
                "1`,`fill`:15790320}}")),
            s);
        const double scale = dpi / 96.0;
        QImage img(qCeil(p->pageSize.width() * scale), qCeil(p->pageSize.height() * scale),
                   QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(dpi / 0.0254));
        img.setDotsPerMeterY(qRound(dpi / 0.0254));
        img.fill(Qt::white);
        QPainter painter(&img);
        report::scaleToUnits(painter, img);
        report::renderPage(painter, *p, 0);
        painter.end();
        const PreparedObject* strip = p->objects(QStringLiteral("Fondo")).front();
        auto pixel = [&](double x, double y) {
            return img.pixelColor(int(x * scale), int(y * scale));
        };
        // Inside the strip, right of the text: the grey fill; below it (row 2): white.
        QCOMPARE(pixel(strip->rect.right() - 3, strip->rect.center().y()), QColor(240, 240, 240));
        QCOMPARE(pixel(strip->rect.right() - 3, strip->rect.bottom() + 10), QColor(Qt::white));
        // Red ink somewhere on the first line of text.
        bool red = false;
        for (double x = strip->rect.left(); x < strip->rect.left() + 40 && !red; x += 0.25)
            for (double y = strip->rect.top() + 2; y < strip->rect.top() + 14 && !red; y += 0.25) {
                const QColor c = pixel(x, y);
                red = c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        QVERIFY(red);
    }

    // A bulleted paragraph's text starts where its stored indent says, like a plain paragraph
    // with the same indent.
    void bulletsPrintAtTheirStoredIndent_data()
    {
        QTest::addColumn<QByteArray>("bullet");
        QTest::addColumn<int>("li");
        QTest::newRow("rich edit control")
            << QByteArray("{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'"
                          "B7}}\\fi-200")
            << 200;
        QTest::newRow("word processor")
            << QByteArray("{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb\\'B7}}\\fi-360") << 720;
    }
    void bulletsPrintAtTheirStoredIndent()
    {
        QFETCH(QByteArray, bullet);
        QFETCH(int, li);
        const QByteArray indent = "\\li" + QByteArray::number(li);
        const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
                               "{\\f1\\fnil\\fcharset2 Symbol;}}\\pard" +
                               indent + "\\f0\\fs20 Sangrado\\par\r\n\\pard" + bullet + indent +
                               " Primera\\par\r\n{\\pntext\\f1\\'B7\\tab}Segunda\\par\r\n}";
        const auto s = source(1, [&](int) { return QVariantList{QString(), rtf, 0}; });
        auto p = run(fixtures::templateJson(j("{`type`:`rich`,`name`:`Notas`,`width`:300,"
                                              "`height`:16,`content`:`[S.'B']`}"),
                                            40),
                     s);
        const QString pdf = testsupport::tempDir() + QStringLiteral("/vinetas.pdf");
        report::exportPdf(*p, pdf);
        const QHash<QString, double> left = wordLefts(pdf);
        QVERIFY(left.contains(QStringLiteral("Sangrado")));
        QVERIFY(left.contains(QStringLiteral("Primera")));
        QVERIFY(qAbs(left[QStringLiteral("Primera")] - left[QStringLiteral("Sangrado")]) < 0.5);
        QVERIFY(qAbs(left[QStringLiteral("Segunda")] - left[QStringLiteral("Sangrado")]) < 0.5);
    }

    // Progress hears of every page and may stop a run: then nothing is kept or written.
    void progressCanStopEveryRun()
    {
        const auto s = source(40);
        report::Report r(report::parseTemplate(fixtures::templateJson(
            j("{`type`:`memo`,`name`:`M`,`width`:200,`height`:16,`text`:`[S.'A']`}"))));
        r.setDataSource(&s);
        QList<int> heard;
        auto p = r.prepare([&](int done, int total) {
            heard << done << total;
            return true;
        });
        QVERIFY(p);
        QCOMPARE(heard, QList<int>({1, 0, 2, 0, 3, 3}));
        QVERIFY(!r.prepare([](int done, int) { return done < 2; }));
        QVERIFY(!r.prepared());

        // A stopped export leaves an earlier file with that name as it was.
        const QString pdf = testsupport::tempDir() + QStringLiteral("/parado.pdf");
        {
            QFile old(pdf);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("anterior");
        }
        heard.clear();
        QVERIFY(!report::exportPdf(*p, pdf, {}, [&](int done, int total) {
            heard << done << total;
            return done < 2;
        }));
        QCOMPARE(heard, QList<int>({1, 3, 2, 3}));
        {
            QFile old(pdf);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("anterior"));
        }
        QVERIFY(report::exportPdf(*p, pdf, {1, 2}, [&](int, int total) { return total == 2; }));
        QCOMPARE(testsupport::pdfText(pdf).count(u'\f'), 2);

        QPrinter printer(QPrinter::HighResolution);
        report::setupPrinter(printer, *p);
        const QString printed = testsupport::tempDir() + QStringLiteral("/abortado.pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        QVERIFY(report::printReport(*p, printer, [](int done, int) { return done < 2; }));
        QVERIFY(!QFile::exists(printed));
    }

    void pdfExportKeepsTextAndRange()
    {
        const auto s = source(40, [](int i) {
            return QVariantList{QStringLiteral("Ñandú %1").arg(i), rtfParagraphs(1), i};
        });
        auto p = run(fixtures::templateJson(
                         j("{`type`:`memo`,`name`:`M`,`width`:200,`height`:16,`text`:`[S.'A']`}")),
                     s);
        QCOMPARE(p->pageCount(), 3);
        const QString dir = testsupport::tempDir();
        report::exportPdf(*p, dir + QStringLiteral("/todo.pdf"));
        const QStringList all = testsupport::pdfText(dir + QStringLiteral("/todo.pdf"))
                                    .split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(all.size(), 3);
        QVERIFY(all[0].contains(QStringLiteral("Ñandú 0")));
        QVERIFY(all[2].contains(QStringLiteral("Pag. 3 / 3")));
        report::exportPdf(*p, dir + QStringLiteral("/una.pdf"), {1, 1});
        const QStringList one =
            testsupport::pdfText(dir + QStringLiteral("/una.pdf")).split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(one.size(), 1);
        QVERIFY(one[0].contains(QStringLiteral("Pag. 2 / 3")));
        QVERIFY(one[0].contains(QStringLiteral("Ñandú 15")));
        QVERIFY_THROWS_EXCEPTION(report::Error,
                                 report::exportPdf(*p, dir + QStringLiteral("/no/such/dir/x.pdf")));
    }

    void printingHonoursThePageRange()
    {
        const auto s = source(40);
        auto p = run(fixtures::templateJson(
                         j("{`type`:`memo`,`name`:`M`,`width`:200,`height`:16,`text`:`[S.'A']`}")),
                     s);
        QPrinter printer(QPrinter::HighResolution);
        report::setupPrinter(printer, *p);
        const QString pdf = testsupport::tempDir() + QStringLiteral("/impreso.pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        QVERIFY(report::printReport(*p, printer));
        const QStringList pages = testsupport::pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains(QStringLiteral("Pag. 2 / 3")));
        QVERIFY(pages[0].contains(QStringLiteral("fila 15")));
        QVERIFY(pages[1].contains(QStringLiteral("fila 39")));
    }
};

QTEST_MAIN(TestEngine)
#include "test_engine.moc"
