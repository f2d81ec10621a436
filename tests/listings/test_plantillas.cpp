#include "listings/plantillas.h"
#include "report/render.h"
#include "report/report.h"
#include "support/testsupport.h"

#include <QFile>
#include <QFontInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using report::PreparedObject;
using report::PreparedReport;

namespace {

const QStringList agendaFields = {"ID",    "NOMBRE",    "DIRECCION", "DIRECCION2", "POBLACION",
                                  "CP",    "PROVINCIA", "PAIS",      "TELEFONO",   "MOVIL",
                                  "EMAIL", "FECHANACI", "DIASANTO",  "MESSANTO",   "OBS"};
const QStringList cdsFields = {"NOMBRE", "TIPO", "NUMMES", "NUMDIA", "NOMMES"};

struct Contact {
    QString nombre;
    QVariant fechaNaci;
    QVariant diaSanto;
    QVariant mesSanto;
    QByteArray obs;
};

void addContact(report::TableDataSource& src, const Contact& c)
{
    const int id = src.rowCount() + 1;
    src.addRow({id, c.nombre, QStringLiteral("Calle %1").arg(id), QStringLiteral("Piso %1").arg(id),
                QStringLiteral("Sevilla"), QStringLiteral("41001"), QStringLiteral("Sevilla"),
                QStringLiteral("España"), QStringLiteral("954000%1").arg(id, 3, 10, QChar(u'0')),
                QStringLiteral("600000%1").arg(id, 3, 10, QChar(u'0')),
                QStringLiteral("c%1@ejemplo.es").arg(id), c.fechaNaci, c.diaSanto, c.mesSanto,
                c.obs.isNull() ? QVariant() : QVariant(c.obs)});
}

void addEvent(report::TableDataSource& src, const QString& nombre, const QString& tipo, int mes,
              int dia)
{
    static const QStringList meses = {"Enero",      "Febrero", "Marzo",     "Abril",
                                      "Mayo",       "Junio",   "Julio",     "Agosto",
                                      "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    src.addRow({nombre, tipo, mes, dia, meses.at(mes - 1)});
}

// Notes as a Windows rich edit control stores them.
QByteArray rtfNotes(const QStringList& lines)
{
    QByteArray body;
    for (const QString& l : lines)
        body += l.toLatin1() + "\\par\r\n";
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang3082{\\fonttbl{\\f0\\fnil"
           "\\fcharset0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard\\f0"
           "\\fs20 " +
           body + "}";
}

QString textOf(const PreparedReport& r, const QString& name, int page, int row = -2)
{
    for (const PreparedObject* o : r.objects(name, page)) {
        if (row == -2 || o->row == row)
            return r.plainText(*o);
    }
    return QStringLiteral("<absent>");
}

const PreparedObject* objectOf(const PreparedReport& r, const QString& name, int row)
{
    for (const PreparedObject* o : r.objects(name)) {
        if (o->row == row)
            return o;
    }
    return nullptr;
}

} // namespace

class TestPlantillas : public QObject {
    Q_OBJECT
private slots:

    void pageAndBands_data()
    {
        QTest::addColumn<bool>("agenda");
        QTest::newRow("agenda") << true;
        QTest::newRow("calendario") << false;
    }
    void pageAndBands()
    {
        QFETCH(bool, agenda);
        const report::Template t = agenda ? PlantillaAgenda() : PlantillaCalendario();
        QVERIFY(t.doublePass);
        QCOMPARE(t.page.sizeMm, QSizeF(210, 297));
        QCOMPARE(t.page.marginsMm, QMarginsF(7.9375, 7.9375, 7.9375, 7.9375));
        QCOMPARE(qRound(t.page.printableUnits().width() * 100), 73370);
        const report::BandTemplate* header = t.band(report::BandKind::PageHeader);
        const report::BandTemplate* data = t.band(report::BandKind::MasterData);
        QVERIFY(header && data);
        QCOMPARE(header->designTop, 16.0);
        QCOMPARE(header->height, 38.0);
        QCOMPARE(data->designTop, 112.0);
        QCOMPARE(data->height, agenda ? 180.0 : 24.0);
        QCOMPARE(data->dataSource, agenda ? QStringLiteral("Agenda") : QStringLiteral("Cds"));
        QCOMPARE(data->allowSplit, !agenda);
        QCOMPARE(data->stretch, agenda);
        QCOMPARE(int(header->objects.size()), 3);
        QCOMPARE(int(data->objects.size()), agenda ? 14 : 5);
    }

    // Every object as the layout tables give it.
    void objects_data()
    {
        QTest::addColumn<bool>("agenda");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("pixels"); // 0: a line or rich text
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("align");
        QTest::addColumn<QString>("text");
        auto row = [](bool agenda, const char* name, QRectF r, int px, bool bold, const char* align,
                      const QString& text) {
            QTest::newRow(QByteArray(agenda ? "A " : "C ").append(name).constData())
                << agenda << QString::fromLatin1(name) << r << px << bold
                << QString::fromLatin1(align) << text;
        };
        row(true, "Memo1", {9, 8, 260, 20}, 16, true, "left", "Memorelia  [Date]");
        row(true, "Line3", {8, 32, 720, 0}, 0, false, "", "");
        row(true, "Memo15", {432, 8, 296, 20}, 13, false, "right", "Pag. [Page] / [TotalPages]");
        row(true, "AgendaNOMBRE", {8, 4, 400, 16}, 13, true, "left", "[Agenda.\"NOMBRE\"]");
        row(true, "AgendaDIRECCION", {8, 28, 400, 16}, 13, false, "left", "[Agenda.\"DIRECCION\"]");
        row(true, "AgendaDIRECCION2", {8, 52, 400, 16}, 13, false, "left",
            "[Agenda.\"DIRECCION2\"]");
        row(true, "AgendaCP", {8, 76, 52, 16}, 13, false, "left", "[Agenda.\"CP\"]");
        row(true, "AgendaPOBLACION", {68, 76, 348, 16}, 13, false, "left",
            "[Agenda.\"POBLACION\"]");
        row(true, "AgendaPROVINCIA", {8, 100, 240, 16}, 13, false, "left",
            "[Agenda.\"PROVINCIA\"]");
        row(true, "AgendaPAIS", {8, 124, 240, 16}, 13, false, "left", "[Agenda.\"PAIS\"]");
        row(true, "AgendaTELEFONO", {464, 28, 256, 16}, 13, false, "right",
            "Tel. [Agenda.\"TELEFONO\"]");
        row(true, "AgendaMOVIL", {464, 52, 256, 16}, 13, false, "right",
            QStringLiteral("Móvil [Agenda.\"MOVIL\"]"));
        row(true, "AgendaEMAIL", {344, 96, 376, 20}, 13, false, "right", "[Agenda.\"EMAIL\"]");
        row(true, "AgendaFECHANACI", {296, 124, 228, 16}, 13, false, "left",
            "Fecha de nacimiento [Agenda.\"FECHANACI\"]");
        row(true, "AgendaDIASANTO", {532, 124, 188, 16}, 13, false, "right",
            QStringLiteral("Onomástica [Agenda.\"DIASANTO\"] / [Agenda.\"MESSANTO\"]"));
        row(true, "Rich1", {8, 148, 712, 16}, 0, false, "", "[Agenda.\"OBS\"]");
        row(true, "Line1", {8, 172, 720, 0}, 0, false, "", "");
        row(false, "Memo1", {9, 8, 328, 18}, 16, true, "left", "Calendario  [Date]");
        row(false, "Line3", {8, 32, 720, 0}, 0, false, "", "");
        row(false, "Memo15", {432, 8, 296, 20}, 13, false, "right", "Pag. [Page] / [TotalPages]");
        row(false, "MemoFondo", {4, 0, 724, 24}, 13, false, "left", "");
        row(false, "CdsNOMMES", {8, 2, 108, 20}, 13, false, "left", "[Cds.\"NOMMES\"]");
        row(false, "CdsNUMDIA", {128, 2, 56, 20}, 13, false, "left", "[Cds.\"NUMDIA\"]");
        row(false, "Memo2", {192, 2, 104, 20}, 13, false, "left", "[Cds.\"TIPO\"]");
        row(false, "CdsNOMBRE", {304, 2, 412, 20}, 13, false, "left", "[Cds.\"NOMBRE\"]");
    }
    void objects()
    {
        QFETCH(bool, agenda);
        QFETCH(QString, name);
        QFETCH(QRectF, rect);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        QFETCH(QString, align);
        QFETCH(QString, text);
        const report::Template t = agenda ? PlantillaAgenda() : PlantillaCalendario();
        const report::ObjectTemplate* o = t.object(name);
        QVERIFY(o);
        QCOMPARE(o->rect, rect);
        if (o->kind == report::ObjectKind::Line)
            return;
        QCOMPARE(o->text.source, text);
        if (o->kind == report::ObjectKind::RichText) {
            QVERIFY(o->autoHeight);
            QCOMPARE(o->padding, QMarginsF(2, 1, 2, 1));
            return;
        }
        QCOMPARE(o->font.family, QStringLiteral("Arial"));
        QCOMPARE(o->font.pixelSize, pixels);
        QCOMPARE(o->font.bold, bold);
        QCOMPARE(o->font.color, QColor(Qt::black));
        const Qt::Alignment h = o->alignment & Qt::AlignHorizontal_Mask;
        QCOMPARE(h, align == u"right" ? Qt::AlignRight : Qt::AlignLeft);
    }

    void arialResolvesToAMetricTwin()
    {
        const QString family = QFontInfo(QFont(QStringLiteral("Arial"))).family();
        QVERIFY2(family == u"Arial" || family == u"Liberation Sans", qPrintable(family));
    }

    void listingHeaderAndTwoPassTotal()
    {
        report::TableDataSource agenda(QStringLiteral("Agenda"), agendaFields);
        for (int i = 0; i < 12; ++i)
            addContact(agenda, {QStringLiteral("CONTACTO %1").arg(i, 2, 10, QChar(u'0')),
                                QDate(1980, 1, 1 + i),
                                0,
                                0,
                                {}});
        report::Report r(PlantillaAgenda());
        r.setDataSource(&agenda);
        r.setDate(QDate(2026, 12, 24));
        auto p = r.prepare();
        // 5 bands of 180 fit under the 38 header on 1062.5 units of printable height.
        QCOMPARE(p->pageCount(), 3);
        QCOMPARE(textOf(*p, "Memo15", 0), QStringLiteral("Pag. 1 / 3"));
        QCOMPARE(textOf(*p, "Memo15", 2), QStringLiteral("Pag. 3 / 3"));
        QCOMPARE(textOf(*p, "Memo1", 1), QStringLiteral("Memorelia  24/12/2026"));
        QCOMPARE(int(p->objects("Line3").size()), 3);
        QCOMPARE(int(p->objects("AgendaNOMBRE", 0).size()), 5);
        QCOMPARE(int(p->objects("AgendaNOMBRE", 2).size()), 2);

        // Margins of 30 units, the header 38 high, then bands of 180 stacked below it.
        const PreparedObject* first = objectOf(*p, "AgendaNOMBRE", 0);
        const PreparedObject* second = objectOf(*p, "AgendaNOMBRE", 1);
        const PreparedObject* sixth = objectOf(*p, "AgendaNOMBRE", 5);
        QVERIFY(first && second && sixth);
        QCOMPARE(first->rect, QRectF(38, 72, 400, 16));
        QCOMPARE(second->rect.top(), 72.0 + 180);
        QCOMPARE(sixth->rect.top(), 72.0); // first row of page 2
        QCOMPARE(objectOf(*p, "Memo15", -1)->rect, QRectF(462, 38, 296, 20));
        QCOMPARE(textOf(*p, "AgendaNOMBRE", 0, 0), QStringLiteral("CONTACTO 00"));
        QCOMPARE(textOf(*p, "AgendaTELEFONO", 0, 0), QStringLiteral("Tel. 954000001"));
        QCOMPARE(textOf(*p, "AgendaMOVIL", 0, 0), QStringLiteral("Móvil 600000001"));
        QCOMPARE(textOf(*p, "AgendaFECHANACI", 0, 2),
                 QStringLiteral("Fecha de nacimiento 03/01/1980"));
    }

    void listingZerosPrintNothing_data()
    {
        QTest::addColumn<QVariant>("fecha");
        QTest::addColumn<QVariant>("dia");
        QTest::addColumn<QVariant>("mes");
        QTest::addColumn<QString>("fechaText");
        QTest::addColumn<QString>("santoText");
        const QString noDate = QStringLiteral("Fecha de nacimiento ");
        const QString noSanto = QStringLiteral("Onomástica  / ");
        QTest::newRow("nulls") << QVariant() << QVariant() << QVariant() << noDate << noSanto;
        QTest::newRow("null date value")
            << QVariant(QDate()) << QVariant() << QVariant() << noDate << noSanto;
        QTest::newRow("zero day number")
            << QVariant(QDate(1899, 12, 30)) << QVariant(0) << QVariant(0) << noDate << noSanto;
        QTest::newRow("set") << QVariant(QDate(1985, 3, 7)) << QVariant(25) << QVariant(9)
                             << QStringLiteral("Fecha de nacimiento 07/03/1985")
                             << QStringLiteral("Onomástica 25 / 9");
        QTest::newRow("day before 1899")
            << QVariant(QDate(1899, 12, 29)) << QVariant(1) << QVariant(0)
            << QStringLiteral("Fecha de nacimiento 29/12/1899")
            << QStringLiteral("Onomástica 1 / ");
    }
    void listingZerosPrintNothing()
    {
        QFETCH(QVariant, fecha);
        QFETCH(QVariant, dia);
        QFETCH(QVariant, mes);
        QFETCH(QString, fechaText);
        QFETCH(QString, santoText);
        report::TableDataSource agenda(QStringLiteral("Agenda"), agendaFields);
        addContact(agenda, {QStringLiteral("ANA"), fecha, dia, mes, {}});
        report::Report r(PlantillaAgenda());
        r.setDataSource(&agenda);
        auto p = r.prepare();
        QCOMPARE(textOf(*p, "AgendaFECHANACI", 0), fechaText);
        QCOMPARE(textOf(*p, "AgendaDIASANTO", 0), santoText);
    }

    void listingNotesGrowTheBand()
    {
        report::TableDataSource agenda(QStringLiteral("Agenda"), agendaFields);
        QStringList lines;
        for (int i = 1; i <= 6; ++i)
            lines << QStringLiteral("Linea de nota %1").arg(i);
        const QByteArray notes = rtfNotes(lines);
        addContact(agenda, {QStringLiteral("ANA"), {}, {}, {}, notes});
        addContact(agenda, {QStringLiteral("LUIS"), {}, {}, {}, {}});
        report::Report r(PlantillaAgenda());
        r.setDataSource(&agenda);
        auto p = r.prepare();
        const PreparedObject* rich = objectOf(*p, "Rich1", 0);
        QVERIFY(rich);
        QVERIFY(rich->rich->plainText.contains(u"Linea de nota 6"));
        const double grown = rich->rect.height() - 16;
        QVERIFY2(grown > 5 * 13, qPrintable(QString::number(rich->rect.height())));
        QCOMPARE(rich->rect.topLeft(), QPointF(38, 68 + 148));
        // The line below the notes moves down by as much; what lies beside them stays.
        QCOMPARE(objectOf(*p, "Line1", 0)->rect.top(), 68 + 172 + grown);
        QCOMPARE(objectOf(*p, "AgendaPAIS", 0)->rect.top(), 68.0 + 124);
        // The band grew, so the next contact starts lower.
        QCOMPARE(objectOf(*p, "AgendaNOMBRE", 1)->rect.top(), 68 + 180 + grown + 4);
        // A contact without notes prints no rich object and keeps the design height.
        QVERIFY(!objectOf(*p, "Rich1", 1));
        QCOMPARE(objectOf(*p, "Line1", 1)->rect.top(), 68 + 180 + grown + 172);
    }

    void calendarMonthOnceAndStrips()
    {
        report::TableDataSource cds(QStringLiteral("Cds"), cdsFields);
        addEvent(cds, "ANA", QStringLiteral("Cumpleaños"), 1, 3);
        addEvent(cds, "LUIS", QStringLiteral("Onomástica"), 1, 3);
        addEvent(cds, "EVA", QStringLiteral("Cumpleaños"), 1, 20);
        addEvent(cds, "JUAN", QStringLiteral("Onomástica"), 2, 29);
        addEvent(cds, "ROSA", QStringLiteral("Cumpleaños"), 4, 31);
        report::Report r(PlantillaCalendario());
        r.setDataSource(&cds);
        r.setDate(QDate(2026, 1, 2));
        auto p = r.prepare();
        QCOMPARE(p->pageCount(), 1);
        QCOMPARE(textOf(*p, "Memo1", 0), QStringLiteral("Calendario  02/01/2026"));
        QCOMPARE(textOf(*p, "Memo15", 0), QStringLiteral("Pag. 1 / 1"));
        const auto months = p->objects("CdsNOMMES");
        QCOMPARE(int(months.size()), 3);
        QCOMPARE(months[0]->row, 0);
        QCOMPARE(p->plainText(*months[0]), QStringLiteral("Enero"));
        QCOMPARE(months[1]->row, 3);
        QCOMPARE(p->plainText(*months[1]), QStringLiteral("Febrero"));
        QCOMPARE(p->plainText(*months[2]), QStringLiteral("Abril"));
        QCOMPARE(textOf(*p, "Memo2", 0, 1), QStringLiteral("Onomástica"));
        QCOMPARE(textOf(*p, "CdsNUMDIA", 0, 4), QStringLiteral("31"));
        QCOMPARE(textOf(*p, "CdsNOMBRE", 0, 3), QStringLiteral("JUAN"));
        QCOMPARE(objectOf(*p, "CdsNOMBRE", 1)->rect, QRectF(334, 68 + 24 + 2, 412, 20));

        // Rows 1, 3, 5 (Line# odd) carry the grey strip with its red font; even rows none.
        for (int row = 0; row < 5; ++row) {
            const PreparedObject* strip = objectOf(*p, "MemoFondo", row);
            if (row % 2 == 1) {
                QVERIFY2(!strip, qPrintable(QString::number(row)));
                continue;
            }
            QVERIFY(strip);
            QCOMPARE(strip->rect, QRectF(34, 68 + 24 * row, 724, 24));
            const report::Style& st = p->style(*strip);
            QVERIFY(st.fill.has_value());
            QCOMPARE(*st.fill, QColor(240, 240, 240));
            QCOMPARE(st.textColor, QColor(255, 0, 0));
            // The strip is drawn first so the row's texts lie on top of it.
            const auto& objs = p->pages[0].objects;
            const auto at = std::find_if(objs.begin(), objs.end(),
                                         [&](const PreparedObject& o) { return &o == strip; });
            const auto name = std::find_if(objs.begin(), objs.end(), [&](const PreparedObject& o) {
                return o.row == row && p->objectName(o) == u"CdsNOMBRE";
            });
            QVERIFY(at < name);
            QCOMPARE(p->style(*name).textColor, QColor(Qt::black));
        }
    }

    void calendarRowBreaksAcrossPages()
    {
        report::TableDataSource cds(QStringLiteral("Cds"), cdsFields);
        for (int i = 0; i < 60; ++i)
            addEvent(cds, QStringLiteral("P%1").arg(i), QStringLiteral("Cumpleaños"), 1 + i / 28,
                     1 + i % 28);
        report::Report r(PlantillaCalendario());
        r.setDataSource(&cds);
        auto p = r.prepare();
        QCOMPARE(p->pageCount(), 2);
        // (1062.52 - 38) / 24 = 42.7: row 43 (index 42) starts on page 1 and ends on page 2.
        const auto top = p->objects("MemoFondo", 0);
        const auto bottom = p->objects("MemoFondo", 1);
        QVERIFY(!top.empty() && !bottom.empty());
        const PreparedObject* a = top.back();
        const PreparedObject* b = bottom.front();
        QCOMPARE(a->row, 42);
        QCOMPARE(b->row, 42);
        QCOMPARE(a->rect.bottom(), 30 + 38 + 42 * 24 + 2.0); // cut above the texts
        QCOMPARE(b->rect.top(), 68.0);
        QCOMPARE(a->rect.height() + b->rect.height(), 24.0);
        // The row's texts are whole on page 2, in their place inside the rest of the band.
        QCOMPARE(textOf(*p, "CdsNOMBRE", 0, 42), QStringLiteral("<absent>"));
        QCOMPARE(textOf(*p, "CdsNOMBRE", 1, 42), QStringLiteral("P42"));
        QCOMPARE(objectOf(*p, "CdsNOMBRE", 42)->rect.top(), 68.0);
        QCOMPARE(objectOf(*p, "CdsNOMBRE", 43)->rect.top(), 68.0 + 22 + 2);
        QCOMPARE(textOf(*p, "Memo15", 1), QStringLiteral("Pag. 2 / 2"));
    }

    void emptySourcesGiveHeadersOnly_data()
    {
        QTest::addColumn<bool>("agenda");
        QTest::newRow("agenda") << true;
        QTest::newRow("calendario") << false;
    }
    void emptySourcesGiveHeadersOnly()
    {
        QFETCH(bool, agenda);
        report::TableDataSource src(agenda ? QStringLiteral("Agenda") : QStringLiteral("Cds"),
                                    agenda ? agendaFields : cdsFields);
        report::Report r(agenda ? PlantillaAgenda() : PlantillaCalendario());
        r.setDataSource(&src);
        auto p = r.prepare();
        QCOMPARE(p->pageCount(), 1);
        QCOMPARE(textOf(*p, "Memo15", 0), QStringLiteral("Pag. 1 / 1"));
        QStringList names;
        for (const PreparedObject& o : p->pages[0].objects)
            names << p->objectName(o);
        names.sort();
        QCOMPARE(names, QStringList({"Line3", "Memo1", "Memo15"}));
    }

    void listingPdfReadsBackAsText()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext missing: run scripts/setup");
        report::TableDataSource agenda(QStringLiteral("Agenda"), agendaFields);
        for (int i = 0; i < 7; ++i)
            addContact(agenda, {QStringLiteral("NÚÑEZ %1").arg(i), QDate(1970, 5, 1 + i), 7, 3,
                                rtfNotes({QStringLiteral("Nota de prueba %1").arg(i)})});
        report::Report r(PlantillaAgenda());
        r.setDataSource(&agenda);
        r.setDate(QDate(2026, 12, 24));
        auto p = r.prepare();
        QCOMPARE(p->pageCount(), 2);
        const QString pdf = testsupport::tempDir() + QStringLiteral("/agenda.pdf");
        report::exportPdf(*p, pdf);
        const QString text = testsupport::pdfText(pdf);
        const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 2);
        // The reader may merge the two spaces after the program's name into one.
        QVERIFY(pages[0].contains(QRegularExpression(QStringLiteral("Memorelia +24/12/2026"))));
        QVERIFY(pages[0].contains(u"Pag. 1 / 2"));
        QVERIFY(pages[1].contains(u"Pag. 2 / 2"));
        QVERIFY(pages[0].contains(QStringLiteral("NÚÑEZ 0")));
        QVERIFY(pages[0].contains(QStringLiteral("Onomástica 7 / 3")));
        QVERIFY(pages[0].contains(QStringLiteral("Fecha de nacimiento 01/05/1970")));
        QVERIFY(pages[0].contains(QStringLiteral("Nota de prueba 0")));
        QVERIFY(pages[1].contains(QStringLiteral("Nota de prueba 6")));
        QVERIFY(!pages[0].contains(QStringLiteral("NÚÑEZ 6")));
    }
};

QTEST_MAIN(TestPlantillas)
#include "test_plantillas.moc"
