// Folding for search and Spanish letters, the Windows-1252 input validator, and the search
// filter over a grid model.
#include "data/cp1252validator.h"
#include "data/datasetmodel.h"
#include "data/memtable.h"
#include "data/searchfilter.h"
#include "data/textfold.h"

#include <QSignalSpy>
#include <QTest>

using namespace data;

class TestBusqueda : public QObject {
    Q_OBJECT
private slots:
    void plegar_data();
    void plegar();
    void letra_data();
    void letra();
    void limpiar_data();
    void limpiar();
    void cursor();
    void rechazadosUnaVez();
    void filtro_data();
    void filtro();
    void filtroSigueCambios();
    void filtroVacioMuestraTodo();
    void filtroEspanol_data();
    void filtroEspanol();
    void filaGuardadaVisible();

private:
    void Llenar(MemTable& t);
};

void TestBusqueda::plegar_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("plegado");
    QTest::newRow("accents and case") << "NÚÑEZ Álvaro"
                                      << "nunez alvaro";
    QTest::newRow("every Spanish vowel") << "áéíóúüÁÉÍÓÚÜ"
                                         << "aeiouuaeiouu";
    QTest::newRow("cedilla, grave, circumflex") << "Ça Où Île"
                                                << "ca ou ile";
    QTest::newRow("Windows-1252 letters") << "ŠŽŸšž"
                                          << "szysz";
    QTest::newRow("combining accent dropped") << QString::fromUtf8("e\u0301") << "e";
    QTest::newRow("digits and signs kept") << "600 123-45 @"
                                           << "600 123-45 @";
    QTest::newRow("no letter changes into another") << "ß æ µ"
                                                    << "ß æ µ";
}

void TestBusqueda::plegar()
{
    QFETCH(QString, texto);
    QFETCH(QString, plegado);
    QCOMPARE(foldForSearch(texto), plegado);
}

void TestBusqueda::letra_data()
{
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("letra");
    QTest::newRow("a") << "a"
                       << "A";
    QTest::newRow("Á") << "Á"
                       << "A";
    QTest::newRow("à") << "à"
                       << "A";
    QTest::newRow("ñ apart") << "ñ"
                             << "Ñ";
    QTest::newRow("Ñ apart") << "Ñ"
                             << "Ñ";
    QTest::newRow("N") << "n"
                       << "N";
    QTest::newRow("ü") << "ü"
                       << "U";
    QTest::newRow("digit") << "7"
                           << "7";
}

void TestBusqueda::letra()
{
    QFETCH(QString, c);
    QFETCH(QString, letra);
    QCOMPARE(QString(spanishLetter(c.at(0))), letra);
}

void TestBusqueda::limpiar_data()
{
    QTest::addColumn<bool>("mayusculas");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("salida");
    QTest::addColumn<QString>("quitados");
    QTest::newRow("paste keeps what can be stored")
        << false << QString::fromUtf8("Atenas Ωμέγα 😀 Ñu €") << QString::fromUtf8("Atenas   Ñu €")
        << QString::fromUtf8("Ω μ έ γ α 😀");
    QTest::newRow("each character named once")
        << false << QString::fromUtf8("αβα") << "" << QString::fromUtf8("α β");
    QTest::newRow("tabs and line breaks become single spaces")
        << false << "ANA\tMARIA\r\nPEREZ\nLOPEZ\rRUIZ"
        << "ANA MARIA PEREZ LOPEZ RUIZ"
        << "";
    QTest::newRow("capitals") << true << "josé ñuñez œ š"
                              << "JOSÉ ÑUÑEZ Œ Š"
                              << "";
    QTest::newRow("capitals that would leave Latin-1 stay as typed") << true << "µ ß ÿ"
                                                                     << "µ ß ÿ"
                                                                     << "";
    QTest::newRow("capitals, a Greek letter dropped") << true << "añoΩ"
                                                      << "AÑO"
                                                      << "Ω";
    QTest::newRow("no capitals when not asked") << false << "josé"
                                                << "josé"
                                                << "";
}

void TestBusqueda::limpiar()
{
    QFETCH(bool, mayusculas);
    QFETCH(QString, entrada);
    QFETCH(QString, salida);
    QFETCH(QString, quitados);
    Cp1252Validator v(nullptr, mayusculas);
    QString dropped;
    QCOMPARE(v.clean(entrada, &dropped), salida);
    QCOMPARE(dropped, quitados);
    QString texto = entrada;
    int pos = 0;
    QCOMPARE(v.validate(texto, pos), QValidator::Acceptable);
    QCOMPARE(texto, salida);
}

void TestBusqueda::cursor()
{
    // The cursor after a paste stays right of what was pasted.
    Cp1252Validator v;
    QString texto = QString::fromUtf8("ABΩ😀\r\nCD");
    int pos = 7; // after the line break
    v.validate(texto, pos);
    QCOMPARE(texto, QStringLiteral("AB CD"));
    QCOMPARE(pos, 3);
}

void TestBusqueda::rechazadosUnaVez()
{
    Cp1252Validator v;
    QSignalSpy spy(&v, &Cp1252Validator::refused);
    QString texto = QString::fromUtf8("Calle Ω 3");
    int pos = 0;
    v.validate(texto, pos);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QString::fromUtf8("Ω"));
    // The text already cleaned passes without a word.
    v.validate(texto, pos);
    QCOMPARE(spy.count(), 1);
}

void TestBusqueda::Llenar(MemTable& t)
{
    t.addField(QStringLiteral("NOMBRE"), FieldType::Text, 50);
    t.addField(QStringLiteral("TELEFONO"), FieldType::Text, 30);
    t.addField(QStringLiteral("EMAIL"), FieldType::Text, 50);
    t.open();
    const char* const filas[][3] = {
        {"NÚÑEZ PÉREZ", "600 123 456", "nunez@example.com"},
        {"ANA", "91 555 01 02", "ana@example.com"},
        {"MUÑOZ", "600123", nullptr},
        {"ZOE", nullptr, "zoe@correo.es"},
    };
    for (const auto& f : filas) {
        t.append();
        for (int c = 0; c < 3; ++c)
            t.setValue(c, f[c] ? QVariant(QString::fromUtf8(f[c])) : QVariant());
        t.post();
    }
}

void TestBusqueda::filtro_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("nombres");
    QTest::newRow("accents and case ignored") << "nunez" << QStringList{"NÚÑEZ PÉREZ"};
    QTest::newRow("ñ finds only ñ") << "ñ" << QStringList{"NÚÑEZ PÉREZ", "MUÑOZ"};
    QTest::newRow("n finds n and ñ") << "n" << QStringList{"NÚÑEZ PÉREZ", "ANA", "MUÑOZ"};
    QTest::newRow("inside the name") << "pérez" << QStringList{"NÚÑEZ PÉREZ"};
    QTest::newRow("number with blanks") << "600 1" << QStringList{"NÚÑEZ PÉREZ", "MUÑOZ"};
    QTest::newRow("number without blanks") << "5550102" << QStringList{"ANA"};
    QTest::newRow("number with hyphens and dots")
        << "600-12.3" << QStringList{"NÚÑEZ PÉREZ", "MUÑOZ"};
    QTest::newRow("e-mail") << "correo.es" << QStringList{"ZOE"};
    QTest::newRow("not across two fields") << "ana91" << QStringList{};
    QTest::newRow("nothing") << "xyz" << QStringList{};
    QTest::newRow("blanks only: no number search, names with blanks")
        << " " << QStringList{"NÚÑEZ PÉREZ"};
}

void TestBusqueda::filtro()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, nombres);
    MemTable t;
    Llenar(t);
    DataSetModel model(&t);
    SearchFilterModel filtro;
    filtro.setSourceModel(&model);
    filtro.setSearchFields({QStringLiteral("NOMBRE"), QStringLiteral("EMAIL")},
                           {QStringLiteral("TELEFONO")});
    QSignalSpy reset(&filtro, &QAbstractItemModel::modelReset);
    filtro.setSearchText(texto);
    QCOMPARE(reset.count(), 1);
    QStringList vistos;
    for (int r = 0; r < filtro.rowCount(); ++r) {
        vistos.append(filtro.index(r, 0).data().toString());
        QCOMPARE(filtro.rowOf(filtro.sourceRow(r)), r);
    }
    QCOMPARE(vistos, nombres);
    QCOMPARE(filtro.sourceRowCount(), 4);
}

void TestBusqueda::filtroSigueCambios()
{
    // The memory table tells its changes as a later reset: the search runs again on it.
    MemTable t;
    Llenar(t);
    DataSetModel model(&t);
    SearchFilterModel filtro;
    filtro.setSourceModel(&model);
    filtro.setSearchFields({QStringLiteral("NOMBRE")});
    filtro.setSearchText(QStringLiteral("muñoz"));
    QCOMPARE(filtro.rowCount(), 1);
    QCOMPARE(filtro.sourceRow(0), 2);
    QCOMPARE(filtro.rowOf(0), -1);

    t.moveTo(0);
    t.remove();
    QTRY_COMPARE(filtro.sourceRow(0), 1);
    QCOMPARE(filtro.rowCount(), 1);
    QCOMPARE(filtro.index(0, 0).data().toString(), QStringLiteral("MUÑOZ"));

    t.moveTo(0);
    t.edit();
    t.setValue(0, QStringLiteral("MUÑOZ ANA"));
    t.post();
    QTRY_COMPARE(filtro.rowCount(), 2);
    QCOMPARE(filtro.index(0, 0).data().toString(), QStringLiteral("MUÑOZ ANA"));
    QCOMPARE(filtro.searchText(), QStringLiteral("muñoz"));
}

void TestBusqueda::filtroVacioMuestraTodo()
{
    MemTable t;
    Llenar(t);
    DataSetModel model(&t);
    SearchFilterModel filtro;
    filtro.setSourceModel(&model);
    filtro.setSearchFields({QStringLiteral("NOMBRE")});
    QCOMPARE(filtro.rowCount(), 4);
    QVERIFY(!filtro.isFiltering());
    filtro.setSearchText(QStringLiteral("zoe"));
    QCOMPARE(filtro.rowCount(), 1);
    filtro.setSearchText(QString());
    QCOMPARE(filtro.rowCount(), 4);
    // Rows added while nothing is searched show at once.
    t.append();
    t.setValue(0, QStringLiteral("BEA"));
    t.post();
    QTRY_COMPARE(filtro.rowCount(), 5);
    QCOMPARE(filtro.headerData(0, Qt::Horizontal).toString(), QStringLiteral("NOMBRE"));
}

void TestBusqueda::filtroEspanol_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("nombres");
    QTest::newRow("ñ typed: only ñ")
        << QString::fromUtf8("peña") << QStringList{"PEÑA GIL", "PENA DE LA PEÑA"};
    QTest::newRow("Ñ typed: only ñ")
        << QString::fromUtf8("PEÑA") << QStringList{"PEÑA GIL", "PENA DE LA PEÑA"};
    QTest::newRow("ñ typed as n and a combining tilde")
        << QString::fromUtf8("peña") << QStringList{"PEÑA GIL", "PENA DE LA PEÑA"};
    QTest::newRow("n: n and ñ") << "pena"
                                << QStringList{"PEÑA GIL", "PENA RUIZ", "PENA DE LA PEÑA"};
    QTest::newRow("ñ alone") << QString::fromUtf8("ñ")
                             << QStringList{"PEÑA GIL", "IBÁÑEZ", "PENA DE LA PEÑA"};
    QTest::newRow("ñ, then n") << QString::fromUtf8("ña r") << QStringList{};
    QTest::newRow("unaccented finds accented") << "jose" << QStringList{"JOSÉ", "JOSE LUIS"};
    QTest::newRow("accented finds unaccented")
        << QString::fromUtf8("josé") << QStringList{"JOSÉ", "JOSE LUIS"};
    QTest::newRow("accent and ñ, both typed")
        << QString::fromUtf8("ibáñez") << QStringList{"IBÁÑEZ"};
    QTest::newRow("accent and ñ, neither typed") << "ibanez" << QStringList{"IBÁÑEZ"};
    QTest::newRow("telephone written with hyphens") << "9155501" << QStringList{"PEÑA GIL"};
    QTest::newRow("typed with hyphens") << "91-555-03" << QStringList{"PENA RUIZ"};
    QTest::newRow("typed with dots") << "91.555" << QStringList{"PEÑA GIL", "PENA RUIZ"};
    QTest::newRow("typed with blanks, written with signs")
        << "600 11" << QStringList{"JOSÉ", "IBÁÑEZ"};
    QTest::newRow("a hyphen alone finds no telephone") << "-" << QStringList{};
}

void TestBusqueda::filtroEspanol()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, nombres);
    MemTable t;
    t.addField(QStringLiteral("NOMBRE"), FieldType::Text, 50);
    t.addField(QStringLiteral("TELEFONO"), FieldType::Text, 30);
    t.open();
    const char* const filas[][2] = {
        {"PEÑA GIL", "91-555-01-02"}, {"PENA RUIZ", "91.555.03.04"}, {"JOSÉ", "600 11 22 33"},
        {"JOSE LUIS", nullptr},       {"IBÁÑEZ", "+34 600-112-233"}, {"PENA DE LA PEÑA", nullptr},
    };
    for (const auto& f : filas) {
        t.append();
        for (int c = 0; c < 2; ++c)
            t.setValue(c, f[c] ? QVariant(QString::fromUtf8(f[c])) : QVariant());
        t.post();
    }
    DataSetModel model(&t);
    SearchFilterModel filtro;
    filtro.setSourceModel(&model);
    filtro.setSearchFields({QStringLiteral("NOMBRE")}, {QStringLiteral("TELEFONO")});
    filtro.setSearchText(texto);
    QStringList vistos;
    for (int r = 0; r < filtro.rowCount(); ++r)
        vistos.append(filtro.index(r, 0).data().toString());
    QCOMPARE(vistos, nombres);
}

void TestBusqueda::filaGuardadaVisible()
{
    MemTable t;
    Llenar(t);
    DataSetModel model(&t);
    SearchFilterModel filtro;
    filtro.setSourceModel(&model);
    filtro.setSearchFields({QStringLiteral("NOMBRE")});
    // Nothing to keep while every row is shown.
    filtro.keepShown(1);
    QCOMPARE(filtro.rowCount(), 4);
    filtro.setSearchText(QStringLiteral("zoe"));
    QCOMPARE(filtro.rowCount(), 1);
    QSignalSpy insertadas(&filtro, &QAbstractItemModel::rowsInserted);
    filtro.keepShown(1); // ANA, which the search does not find
    QCOMPARE(insertadas.count(), 1);
    QCOMPARE(filtro.rowCount(), 2);
    QCOMPARE(filtro.sourceRow(0), 1);
    QCOMPARE(filtro.rowOf(3), 1);
    filtro.keepShown(3); // shown already
    filtro.keepShown(9); // no such row
    QCOMPARE(insertadas.count(), 1);
    // Another search forgets it.
    filtro.setSearchText(QStringLiteral("zo"));
    QCOMPARE(filtro.rowCount(), 1);
    filtro.keepShown(1);
    QCOMPARE(filtro.rowCount(), 2);
    // So does a reset of the rows.
    t.moveTo(0);
    t.remove();
    QTRY_COMPARE(filtro.rowCount(), 1);
    QCOMPARE(filtro.index(0, 0).data().toString(), QStringLiteral("ZOE"));
}

QTEST_GUILESS_MAIN(TestBusqueda)
#include "test_busqueda.moc"
