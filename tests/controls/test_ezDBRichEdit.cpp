#include "controls/ezDBRichEdit.h"
#include "controls/ezEditor.h"
#include "data/dataset.h"
#include "data/query.h"
#include "engine/database.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "platform/messagebox.h"
#include "richtext/rtfreader.h"
#include "support/testsupport.h"
#include "support/ventanas.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

const QByteArray kRtfViejo = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 notas viejas\\par}";

// Resident memory of this process, in MB.
long MemoriaResidente()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.size() > 1 ? campos[1].toLong() * 4096 / (1024 * 1024) : -1;
}

QString TextoDe(const QByteArray& bytes)
{
    QTextDocument doc;
    richtext::readRtf(bytes, &doc);
    return doc.toPlainText().trimmed();
}

// While the control's Editar runs the editor window modally, do something in it and close it.
void AlAbrirEditor(const std::function<void(TfezEditor*)>& accion)
{
    QTimer::singleShot(0, [accion] {
        auto* w = qobject_cast<TfezEditor*>(QApplication::activeModalWidget());
        QVERIFY(w);
        accion(w);
    });
}

} // namespace

class TestEzDBRichEdit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void menuContextual();
    void editarSoloLectura_data();
    void editarSoloLectura();
    void editarConElEditor_data();
    void editarConElEditor();
    void textoPlanoVuelveComoRtf();
    void campoVacioAbreDocumentoVacio();
    void cambiosDelUsuarioPasanAEdicion_data();
    void cambiosDelUsuarioPasanAEdicion();
    void cancelarRestauraLasNotas();
    void otrosCamposNoBorranLoEscrito();
    void laVentanaPropiaVuelveActiva();
    void parrafoDelCursorConservaSuForma();
    void notasLargasSeMuestranPorPartes();
    void notasEnormesDevuelvenLaMemoria();
    void vinetasDondeLasDibujaElProcesador();

private:
    void Guardar(int id, const QVariant& obs);
    QByteArray LeerObs(int id);

    data::Database m_db;
    std::unique_ptr<data::Transaction> m_tx;
    std::unique_ptr<data::DataSet> m_ds;
    std::unique_ptr<TezDBRichEdit> m_re;
};

void TestEzDBRichEdit::initTestCase()
{
    m_db.create(testsupport::tempDir() + QStringLiteral("/rich.db"), QStringLiteral("SYSDBA"),
                QStringLiteral("masterkey"));
    m_tx = std::make_unique<data::Transaction>(m_db);
    data::SqlStatement s(*m_tx);
    s.setSql(QStringLiteral("CREATE TABLE NOTAS (ID INTEGER NOT NULL, NOMBRE VARCHAR(50), "
                            "OBS BLOB SUB_TYPE 0 SEGMENT SIZE 80, PRIMARY KEY (ID))"));
    s.execute();
    m_tx->commit();
}

void TestEzDBRichEdit::init()
{
    platform::clearScriptedMessages();
    platform::setNonInteractive(true);
    data::SqlStatement s(*m_tx);
    s.setSql(QStringLiteral("delete from NOTAS"));
    s.execute();
    m_tx->commit();
    Guardar(1, kRtfViejo);
    m_ds = std::make_unique<data::DataSet>(*m_tx);
    m_ds->setSelectSql(QStringLiteral("select * from NOTAS order by ID"));
    m_ds->setModifySql(
        QStringLiteral("update NOTAS set NOMBRE = :NOMBRE, OBS = :OBS where ID = :OLD_ID"));
    m_ds->hooks.afterPost = [this] { m_tx->commitRetaining(); };
    m_ds->open();
    m_re = std::make_unique<TezDBRichEdit>();
    m_re->setDataField(m_ds.get(), QStringLiteral("OBS"));
}

void TestEzDBRichEdit::cleanup()
{
    m_re.reset();
    m_ds.reset();
    if (m_tx->isActive())
        m_tx->rollback();
}

void TestEzDBRichEdit::Guardar(int id, const QVariant& obs)
{
    data::SqlStatement s(*m_tx);
    s.setSql(QStringLiteral("update or insert into NOTAS (ID, OBS) values (:ID, :OBS)"));
    s.setParam(QStringLiteral("ID"), id);
    s.setParam(QStringLiteral("OBS"), obs);
    s.execute();
    m_tx->commit();
}

QByteArray TestEzDBRichEdit::LeerObs(int id)
{
    data::Transaction t(m_db);
    data::Query q(t);
    q.setSql(QStringLiteral("select OBS from NOTAS where ID = %1").arg(id));
    q.open();
    const QByteArray obs = q.value(QStringLiteral("OBS")).toByteArray();
    t.commit();
    return obs;
}

void TestEzDBRichEdit::menuContextual()
{
    const QList<QAction*> items = m_re->lPopupMenu->actions();
    QCOMPARE(items.size(), 5);
    const QStringList textos{"Editar", "Seleccionar todo Ctrl-A", "Copiar Ctrl-C", "Pegar Ctrl-V",
                             "Cortar Ctrl-X"};
    const QFontMetrics fm(QApplication::font("QMenu"));
    const int anchoMax = fm.horizontalAdvance(QStringLiteral("Seleccionar todo   Ctrl-A"));
    const int blanco = fm.horizontalAdvance(QLatin1Char(' '));
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i]->data().toInt(), i + 1);
        QCOMPARE(items[i]->text().simplified(), textos[i]);
        QVERIFY(items[i]->shortcut().isEmpty());
    }
    QCOMPARE(items[0]->text(), QStringLiteral("Editar"));
    // Every padded caption is just wider than the widest one was, so the key names line up.
    for (int i = 1; i < items.size(); ++i) {
        const int ancho = fm.horizontalAdvance(items[i]->text());
        QVERIFY2(ancho > anchoMax && ancho <= anchoMax + blanco, qPrintable(items[i]->text()));
        QVERIFY(items[i]->text().endsWith(QStringLiteral("   ") + textos[i].section(' ', -1)));
    }
    QVERIFY(items[1]->text().startsWith(QStringLiteral("Seleccionar  todo")));

    // The menu runs the operations: select all then copy puts the text on the clipboard.
    items[1]->trigger();
    items[2]->trigger();
    QCOMPARE(QApplication::clipboard()->text().trimmed(), QStringLiteral("notas viejas"));
}

void TestEzDBRichEdit::editarSoloLectura_data()
{
    QTest::addColumn<bool>("deshabilitado");
    QTest::newRow("read-only") << false;
    QTest::newRow("disabled") << true;
}

void TestEzDBRichEdit::editarSoloLectura()
{
    QFETCH(bool, deshabilitado);
    if (deshabilitado)
        m_re->setEnabled(false);
    else
        m_re->setReadOnly(true);
    m_re->GuardadoCambios = true;
    QVERIFY(m_re->Editar());
    QCOMPARE(platform::shownMessages().size(), 1);
    QCOMPARE(platform::shownMessages()[0].text,
             QStringLiteral("Este documento no se puede editar."));
    QCOMPARE(platform::shownMessages()[0].icon, platform::MsgIcon::Information);
    QCOMPARE(platform::shownMessages()[0].buttons, platform::MsgButtons::Ok);
    QVERIFY(m_re->GuardadoCambios);
    QCOMPARE(m_ds->state(), data::State::Browse);
    QCOMPARE(m_ds->value(QStringLiteral("OBS")).toByteArray(), kRtfViejo);
}

void TestEzDBRichEdit::editarConElEditor_data()
{
    QTest::addColumn<bool>("escribir");
    QTest::addColumn<bool>("conservar");
    QTest::newRow("typed, kept") << true << true;
    QTest::newRow("typed, not kept") << true << false;
    QTest::newRow("closed unchanged") << false << false;
}

void TestEzDBRichEdit::editarConElEditor()
{
    QFETCH(bool, escribir);
    QFETCH(bool, conservar);
    QString recibido;
    AlAbrirEditor([&](TfezEditor* w) {
        recibido = w->Editor->toPlainText();
        if (escribir) {
            w->Editor->moveCursor(QTextCursor::End);
            QTest::keyClicks(w->Editor, QStringLiteral(" nuevas"));
            platform::queueAnswer(conservar ? platform::MsgAnswer::Yes : platform::MsgAnswer::No);
        }
        w->close();
    });
    QVERIFY(!m_re->Editar()); // the editor window always ends with Cancel
    QCOMPARE(recibido.trimmed(), QStringLiteral("notas viejas"));
    QCOMPARE(m_re->GuardadoCambios, conservar);
    if (conservar) {
        QCOMPARE(m_ds->state(), data::State::Edit);
        const QByteArray obs = m_ds->value(QStringLiteral("OBS")).toByteArray();
        QVERIFY(richtext::isRtf(obs));
        QCOMPARE(TextoDe(obs), QStringLiteral("notas viejas nuevas"));
        QCOMPARE(m_re->toPlainText().trimmed(), QStringLiteral("notas viejas nuevas"));
        m_ds->post();
        QCOMPARE(TextoDe(LeerObs(1)), QStringLiteral("notas viejas nuevas"));
    } else {
        QCOMPARE(m_ds->state(), data::State::Browse);
        QCOMPARE(m_ds->value(QStringLiteral("OBS")).toByteArray(), kRtfViejo);
    }
}

void TestEzDBRichEdit::textoPlanoVuelveComoRtf()
{
    Guardar(1, QByteArray("linea uno\r\nlinea dos"));
    m_ds->close();
    m_ds->open();
    QCOMPARE(m_re->toPlainText(), QStringLiteral("linea uno\nlinea dos"));
    QByteArray recibido;
    AlAbrirEditor([&](TfezEditor* w) {
        recibido = w->LeerRtf();
        w->Editor->moveCursor(QTextCursor::Start);
        QTest::keyClicks(w->Editor, QStringLiteral("X"));
        platform::queueAnswer(platform::MsgAnswer::Yes);
        w->close();
    });
    m_re->Editar();
    QVERIFY(richtext::isRtf(recibido));
    QCOMPARE(TextoDe(recibido), QStringLiteral("linea uno\nlinea dos"));
    m_ds->post();
    const QByteArray obs = LeerObs(1);
    QVERIFY(richtext::isRtf(obs));
    QCOMPARE(TextoDe(obs), QStringLiteral("Xlinea uno\nlinea dos"));
}

void TestEzDBRichEdit::campoVacioAbreDocumentoVacio()
{
    Guardar(1, QVariant());
    m_ds->close();
    m_ds->open();
    QVERIFY(m_re->document()->isEmpty());
    QString recibido = QStringLiteral("?");
    AlAbrirEditor([&](TfezEditor* w) {
        recibido = w->Editor->toPlainText();
        w->close();
    });
    m_re->Editar();
    QVERIFY(recibido.isEmpty());
    QCOMPARE(m_ds->state(), data::State::Browse);
    QVERIFY(!m_ds->value(QStringLiteral("OBS")).isValid());
}

void TestEzDBRichEdit::cambiosDelUsuarioPasanAEdicion_data()
{
    QTest::addColumn<QString>("como");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("typing") << "typing"
                            << "anotas viejas";
    QTest::newRow("paste") << "paste"
                           << "pegadonotas viejas";
    QTest::newRow("cut") << "cut"
                         << "";
}

void TestEzDBRichEdit::cambiosDelUsuarioPasanAEdicion()
{
    QFETCH(QString, como);
    QFETCH(QString, esperado);
    m_re->show();
    QVERIFY(testsupport::waitExposed(m_re.get()));
    m_re->moveCursor(QTextCursor::Start);
    if (como == QLatin1String("typing")) {
        QTest::keyClicks(m_re.get(), QStringLiteral("a"));
    } else if (como == QLatin1String("paste")) {
        QApplication::clipboard()->setText(QStringLiteral("pegado"));
        m_re->Pegar();
    } else {
        m_re->SeleccionarTodo();
        m_re->Cortar();
    }
    QCOMPARE(m_ds->state(), data::State::Edit);
    m_ds->post();
    const QByteArray obs = LeerObs(1);
    QVERIFY(richtext::isRtf(obs));
    QCOMPARE(TextoDe(obs), esperado);
}

void TestEzDBRichEdit::cancelarRestauraLasNotas()
{
    AlAbrirEditor([&](TfezEditor* w) {
        w->Editor->selectAll();
        QTest::keyClicks(w->Editor, QStringLiteral("otras"));
        platform::queueAnswer(platform::MsgAnswer::Yes);
        w->close();
    });
    m_re->Editar();
    QCOMPARE(m_re->toPlainText().trimmed(), QStringLiteral("otras"));
    m_ds->cancel();
    QCOMPARE(m_ds->value(QStringLiteral("OBS")).toByteArray(), kRtfViejo);
    QCOMPARE(m_re->toPlainText().trimmed(), QStringLiteral("notas viejas"));
    QCOMPARE(LeerObs(1), kRtfViejo);

    // Text typed in the control itself is dropped by a cancel as well.
    m_re->moveCursor(QTextCursor::End);
    m_re->insertPlainText(QStringLiteral(" y mas"));
    QCOMPARE(m_ds->state(), data::State::Edit);
    m_ds->cancel();
    QCOMPARE(m_re->toPlainText().trimmed(), QStringLiteral("notas viejas"));
}

void TestEzDBRichEdit::otrosCamposNoBorranLoEscrito()
{
    m_re->moveCursor(QTextCursor::End);
    m_re->insertPlainText(QStringLiteral(" y mas"));
    m_ds->setValue(QStringLiteral("NOMBRE"), QStringLiteral("ANA"));
    QCOMPARE(m_re->toPlainText().trimmed(), QStringLiteral("notas viejas y mas"));
    m_ds->post();
    QCOMPARE(TextoDe(LeerObs(1)), QStringLiteral("notas viejas y mas"));
}

// Once the editor window has closed, after its save question too, the window the control
// sits in has the keyboard again.
void TestEzDBRichEdit::laVentanaPropiaVuelveActiva()
{
    QWidget ventana;
    auto* re = new TezDBRichEdit(&ventana);
    re->setDataField(m_ds.get(), QStringLiteral("OBS"));
    ventana.show();
    ventana.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));
    AlAbrirEditor([](TfezEditor* w) {
        w->Editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->Editor, QStringLiteral(" nuevas"));
        platform::queueAnswer(platform::MsgAnswer::Yes);
        w->close();
    });
    re->Editar();
    QTRY_COMPARE(QApplication::activeWindow(), &ventana);
}

void TestEzDBRichEdit::parrafoDelCursorConservaSuForma()
{
    // Only the paragraph holding the caret keeps its shaping between repaints.
    TezDBRichEdit campo;
    campo.setPlainText(QStringLiteral("uno\ndos\ntres"));
    campo.show();
    QVERIFY(testsupport::waitExposed(&campo));
    QTextDocument* doc = campo.document();
    auto guardada = [doc](int n) { return doc->findBlockByNumber(n).layout()->cacheEnabled(); };
    campo.moveCursor(QTextCursor::Start);
    QVERIFY(guardada(0) && !guardada(1) && !guardada(2));
    campo.moveCursor(QTextCursor::End);
    QVERIFY(!guardada(0) && !guardada(1) && guardada(2));
}

// A long note shows at once: the caret starts at its top, where the user sees it, and the
// paragraphs below the screen are laid out later.
void TestEzDBRichEdit::notasLargasSeMuestranPorPartes()
{
    const QByteArray largas = "{\\rtf1 " + QByteArray("linea\\par ").repeated(20000) + "fin}";
    Guardar(2, largas);
    m_ds->close();
    m_ds->open();
    m_re->show();
    QVERIFY(testsupport::waitExposed(m_re.get()));
    m_re->moveCursor(QTextCursor::End);
    m_ds->last();
    QTextDocument* doc = m_re->document();
    QCOMPARE(doc->blockCount(), 20001);
    QCOMPARE(doc->lastBlock().text(), QStringLiteral("fin"));
    QCOMPARE(m_re->textCursor().position(), 0);
    QVERIFY(!m_re->textCursor().hasSelection());
    QCOMPARE(doc->lastBlock().layout()->lineCount(), 0);
    QCOMPARE(m_ds->state(), data::State::Browse);
}

void TestEzDBRichEdit::notasEnormesDevuelvenLaMemoria()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer keeps freed memory itself");
#endif
    // Some 300 MB while shown: the control and the editor window each lay out 300,000 empty
    // paragraphs.
    Guardar(2, "{\\rtf1 " + QByteArray("\\par").repeated(300000) + "}");
    m_ds->close();
    m_ds->open();
    m_re->show();
    QVERIFY(testsupport::waitExposed(m_re.get()));
    const long antes = MemoriaResidente();
    QVERIFY(antes > 0);
    m_ds->last();
    QCOMPARE(m_re->document()->blockCount(), 300000);
    m_re->viewport()->repaint();
    AlAbrirEditor([](TfezEditor* w) {
        QVERIFY(testsupport::waitExposed(w));
        w->Editor->viewport()->repaint();
        w->close();
    });
    m_re->Editar();
    const long abiertas = MemoriaResidente();
    QVERIFY2(abiertas > antes + 150, qPrintable(QString::number(abiertas - antes)));
    // Both gone, the memory goes back to the system.
    m_re.reset();
    QTRY_VERIFY2(MemoriaResidente() < antes + 60,
                 qPrintable(QStringLiteral("%1 MB kept").arg(MemoriaResidente() - antes)));
}

void TestEzDBRichEdit::vinetasDondeLasDibujaElProcesador()
{
    // A LibreOffice list with a hanging indent of 720 twips: its bullet sits 48 pixels left of
    // the text, where the word processor draws it, not against the text.
    Guardar(2, "{\\rtf1{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24{\\*\\listtable{\\list"
               "{\\listlevel\\levelnfc23{\\leveltext \\'01\\u8226 ?;}}\\listid1}}"
               "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
               "\\pard texto\\par\\pard\\ls1\\ilvl0\\fi-720\\li1440 punto\\par}");
    m_ds->close();
    m_ds->open();
    m_ds->last();
    m_re->resize(400, 200);
    m_re->show();
    QVERIFY(testsupport::waitExposed(m_re.get()));
    const QTextBlock punto = m_re->document()->lastBlock();
    QCOMPARE(punto.text(), QStringLiteral("punto"));
    const int texto = qRound(punto.layout()->position().x() + punto.layout()->lineAt(0).x());
    const int tinta = testsupport::leftInkOfBlock(m_re.get(), punto);
    QVERIFY2(tinta >= texto - 48 && tinta <= texto - 44,
             qPrintable(QStringLiteral("bullet at %1, text at %2").arg(tinta).arg(texto)));
}

QTEST_MAIN(TestEzDBRichEdit)
#include "test_ezDBRichEdit.moc"
