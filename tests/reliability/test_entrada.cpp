#include "common/funcion.h"
#include "contacts/agenda1.h"
#include "contacts/agenda2.h"
#include "controls/ezDBRichEdit.h"
#include "data/dataset.h"
#include "engine/cp1252.h"
#include "platform/messagebox.h"
#include "storage/datamod.h"
#include "support/agendaprueba.h"
#include "support/testsupport.h"
#include "support/ventanas.h"

#include <QClipboard>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using C = testsupport::Contacto;
using testsupport::onNextModal;

// A text of n characters of Windows-1252 beyond ASCII, unchanged by upper-casing.
QString TextoLargo(int n, QChar marca)
{
    const QString letras = QStringLiteral("ÁÉÍÓÚÑÜ€ÀÇ");
    QString t(marca);
    while (t.size() < n)
        t += letras.at(t.size() % letras.size());
    return t;
}

} // namespace

// Input at the edges, through the contact editor as the user reaches it.
class TestEntrada : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::AgendaPrueba> m_db;
    std::unique_ptr<TfAgenda1> m_lista;
    int m_id = 0;

    // Opens the list on ANA and runs enEditor in the editor that the action opens.
    void Editar(const std::function<void(TfAgenda2*)>& enEditor, bool observaciones = false)
    {
        m_lista = std::make_unique<TfAgenda1>();
        m_lista->stPosicion = QStringLiteral("ANA");
        m_lista->show();
        QVERIFY(testsupport::waitExposed(m_lista.get()));
        bool abierto = false;
        onNextModal<TfAgenda2>([&](TfAgenda2* e) {
            abierto = true;
            enEditor(e);
            if (e->isVisible())
                e->close();
        });
        (observaciones ? m_lista->acObservaciones : m_lista->acEditar)->trigger();
        QVERIFY(abierto);
        m_lista.reset();
    }

    QList<EdCampo*> Campos(TfAgenda2* e) { return e->findChildren<EdCampo*>(); }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<testsupport::AgendaPrueba>();
        FijarHoy(QDate(2024, 5, 10));
    }

    void init()
    {
        platform::clearScriptedMessages();
        platform::setNonInteractive(true);
        m_db->vaciar();
        m_id = m_db->insertar(C{.nombre = "ANA",
                                .fechanaci = QDate(1950, 12, 20),
                                .diasanto = 29,
                                .messanto = 2,
                                .telefono = "1"});
    }

    void cleanup()
    {
        m_lista.reset();
        if (dm->Ibt.isActive())
            dm->Ibt.commit();
    }

    // Every text field filled to its limit with accents and the euro sign, typed past it.
    void camposAlMaximo()
    {
        QMap<QString, QString> escritos; // object name -> text shown after typing
        Editar([&](TfAgenda2* e) {
            QChar marca = u'A';
            for (EdCampo* campo : Campos(e)) {
                QVERIFY(campo->maxLength() > 0 && campo->maxLength() < 1000);
                campo->setFocus();
                campo->selectAll();
                const QString texto = TextoLargo(campo->maxLength() + 3, marca);
                marca = QChar(marca.unicode() + 1);
                testsupport::typeText(campo, texto);
                QCOMPARE(campo->text(), texto.left(campo->maxLength()));
                escritos.insert(campo->objectName(), campo->text());
            }
            QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
            QVERIFY(!e->isVisible());
        });
        QVERIFY(escritos.size() >= 9);
        // Stored byte for byte: each typed text is one column of the row.
        QStringList columnas;
        for (const char* c : {"NOMBRE", "DIRECCION", "DIRECCION2", "POBLACION", "CP", "PROVINCIA",
                              "PAIS", "TELEFONO", "MOVIL", "EMAIL"})
            columnas << m_db->columna(m_id, QLatin1String(c)).toString();
        for (const QString& t : std::as_const(escritos))
            QVERIFY2(columnas.contains(t), qPrintable(t));
        // And the editor shows them again as they were typed.
        Editar([&](TfAgenda2* e) {
            for (EdCampo* campo : Campos(e))
                QCOMPARE(campo->text(), escritos.value(campo->objectName()));
            QTest::mouseClick(e->BbSalir, Qt::LeftButton);
        });
    }

    void fueraDeLaPaginaDeCodigos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("greek") << QStringLiteral("Ω");
        QTest::newRow("cjk") << QStringLiteral("中");
        QTest::newRow("emoji") << QStringLiteral("😀");
        QTest::newRow("latin extended") << QStringLiteral("Ł");
        QTest::newRow("line separator") << QStringLiteral("\u2028");
    }

    // Typed or pasted, such characters never reach a field.
    void fueraDeLaPaginaDeCodigos()
    {
        QFETCH(QString, texto);
        Editar([&](TfAgenda2* e) {
            for (EdCampo* campo : Campos(e)) {
                campo->setFocus();
                campo->setText(QString());
                testsupport::typeText(campo, QStringLiteral("1") + texto + QStringLiteral("2"));
                QVERIFY2(data::cp1252::canEncode(campo->text()), qPrintable(campo->objectName()));
                QApplication::clipboard()->setText(QStringLiteral("3") + texto);
                campo->paste();
                QVERIFY2(data::cp1252::canEncode(campo->text()), qPrintable(campo->objectName()));
            }
            QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
        });
        const QString nombre = m_db->columna(m_id, QStringLiteral("NOMBRE")).toString();
        QVERIFY(nombre.startsWith(QStringLiteral("12")));
        QVERIFY(data::cp1252::canEncode(nombre));
    }

    // A note of 10 MB through the notes field: written as RTF, read back the same.
    void notaDeDiezMegas()
    {
        QString nota;
        nota.reserve(10 * 1024 * 1024 + 100);
        for (int i = 0; nota.size() < 10 * 1024 * 1024; ++i)
            nota += QStringLiteral("Línea %1 de la nota, con € y ñ.\n").arg(i);
        nota.chop(1);
        Editar(
            [&](TfAgenda2* e) {
                QCOMPARE(e->Pc1->currentIndex(), 1);
                e->ezDBRichEdit1->setPlainText(nota);
                QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
                QVERIFY(!e->isVisible());
            },
            true);
        const QByteArray rtf = m_db->columna(m_id, QStringLiteral("OBS")).toByteArray();
        QVERIFY(rtf.size() >= 10 * 1024 * 1024);
        QVERIFY(rtf.startsWith("{\\rtf"));
        QCOMPARE(testsupport::rtfPlainText(rtf), nota);
        Editar(
            [&](TfAgenda2* e) {
                QCOMPARE(e->ezDBRichEdit1->toPlainText(), nota);
                QTest::mouseClick(e->BbSalir, Qt::LeftButton);
            },
            true);
    }

    void fechasExtremas_data()
    {
        QTest::addColumn<bool>("minima");
        QTest::newRow("earliest") << true;
        QTest::newRow("latest") << false;
    }

    void fechasExtremas()
    {
        QFETCH(bool, minima);
        QDate fecha;
        Editar([&](TfAgenda2* e) {
            fecha = minima ? e->DtpFn->minimumDate() : e->DtpFn->maximumDate();
            QVERIFY(fecha.isValid());
            e->DtpFn->setDate(fecha);
            QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
        });
        QCOMPARE(m_db->columna(m_id, QStringLiteral("FECHANACI")).toDate(), fecha);
        Editar([&](TfAgenda2* e) {
            QCOMPARE(e->DtpFn->date(), fecha);
            QTest::mouseClick(e->BbSalir, Qt::LeftButton);
        });
    }

    void notasHostiles_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QDir corpus(QStringLiteral(AGENDA_FUZZ_CORPUS));
        for (const QString& f : corpus.entryList(QDir::Files)) {
            QFile file(corpus.filePath(f));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QTest::newRow(qPrintable(f)) << file.readAll();
        }
        QTest::newRow("deep nesting") << QByteArray("{\\rtf1 ") + QByteArray(200000, '{') + "x";
        QTest::newRow("unbalanced closing") << QByteArray("{\\rtf1 a}}}}}}}} b \\par}");
        QTest::newRow("huge bin") << QByteArray("{\\rtf1 \\bin999999999 abc}");
        QTest::newRow("negative bin") << QByteArray("{\\rtf1 \\bin-5 abc}");
        QTest::newRow("huge numbers") << QByteArray(
            "{\\rtf1 \\fs99999999999 \\u-99999999999? \\cf2147483647 \\li-2147483648 x}");
        QTest::newRow("bad font table")
            << QByteArray("{\\rtf1{\\fonttbl{\\f99999999 \\fcharset255 ;}}"
                          "\\f99999999 x\\'zz\\'");
        QTest::newRow("picture garbage")
            << QByteArray("{\\rtf1{\\pict\\pngblip\\picw-1\\pich999999999 zzzz0102}}");
        QTest::newRow("table garbage") << QByteArray("{\\rtf1\\trowd\\cellx-5\\cellx999999999\\cell"
                                                     "\\cell\\row\\row\\intbl}");
        QTest::newRow("nul bytes") << QByteArray("{\\rtf1 a\0b\0\\par}", 17);
        QTest::newRow("not rtf") << QByteArray(4096, '\xff');
    }

    // Whatever the note holds, the editor opens on it and the program goes on.
    void notasHostiles()
    {
        QFETCH(QByteArray, rtf);
        m_db->vaciar();
        m_id = m_db->insertar(C{.nombre = "ANA",
                                .fechanaci = QDate(1950, 12, 20),
                                .diasanto = 29,
                                .messanto = 2,
                                .obs = rtf,
                                .telefono = "1"});
        bool visto = false;
        Editar(
            [&](TfAgenda2* e) {
                visto = e->isVisible();
                e->ezDBRichEdit1->toPlainText();
                QTest::mouseClick(e->BbSalir, Qt::LeftButton);
            },
            true);
        QVERIFY(visto);
        QCOMPARE(m_db->columna(m_id, QStringLiteral("OBS")).toByteArray(), rtf);
    }
};

QTEST_MAIN(TestEntrada)
#include "test_entrada.moc"
