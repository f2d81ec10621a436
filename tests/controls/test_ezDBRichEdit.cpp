#include "controls/ezDBRichEdit.h"
#include "controls/ezEditor.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/query.h"
#include "data/sqlstatement.h"
#include "data/transaction.h"
#include "platform/messagebox.h"
#include "richtext/rtfreader.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QClipboard>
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

private:
    void Guardar(int id, const QVariant& obs);
    QByteArray LeerObs(int id);

    data::Database db_;
    std::unique_ptr<data::Transaction> tx_;
    std::unique_ptr<data::DataSet> ds_;
    std::unique_ptr<TezDBRichEdit> re_;
};

void TestEzDBRichEdit::initTestCase()
{
    db_.create(testsupport::tempDir() + QStringLiteral("/rich.db"), QStringLiteral("SYSDBA"),
               QStringLiteral("masterkey"));
    tx_ = std::make_unique<data::Transaction>(db_);
    data::SqlStatement s(*tx_);
    s.setSql(QStringLiteral("CREATE TABLE NOTAS (ID INTEGER NOT NULL, NOMBRE VARCHAR(50), "
                            "OBS BLOB SUB_TYPE 0 SEGMENT SIZE 80, PRIMARY KEY (ID))"));
    s.execute();
    tx_->commit();
}

void TestEzDBRichEdit::init()
{
    platform::clearScriptedMessages();
    platform::setNonInteractive(true);
    data::SqlStatement s(*tx_);
    s.setSql(QStringLiteral("delete from NOTAS"));
    s.execute();
    tx_->commit();
    Guardar(1, kRtfViejo);
    ds_ = std::make_unique<data::DataSet>(*tx_);
    ds_->setSelectSql(QStringLiteral("select * from NOTAS order by ID"));
    ds_->setModifySql(
        QStringLiteral("update NOTAS set NOMBRE = :NOMBRE, OBS = :OBS where ID = :OLD_ID"));
    ds_->hooks.afterPost = [this] { tx_->commitRetaining(); };
    ds_->open();
    re_ = std::make_unique<TezDBRichEdit>();
    re_->setDataField(ds_.get(), QStringLiteral("OBS"));
}

void TestEzDBRichEdit::cleanup()
{
    re_.reset();
    ds_.reset();
    if (tx_->isActive())
        tx_->rollback();
}

void TestEzDBRichEdit::Guardar(int id, const QVariant& obs)
{
    data::SqlStatement s(*tx_);
    s.setSql(QStringLiteral("update or insert into NOTAS (ID, OBS) values (:ID, :OBS)"));
    s.setParam(QStringLiteral("ID"), id);
    s.setParam(QStringLiteral("OBS"), obs);
    s.execute();
    tx_->commit();
}

QByteArray TestEzDBRichEdit::LeerObs(int id)
{
    data::Transaction t(db_);
    data::Query q(t);
    q.setSql(QStringLiteral("select OBS from NOTAS where ID = %1").arg(id));
    q.open();
    const QByteArray obs = q.value(QStringLiteral("OBS")).toByteArray();
    t.commit();
    return obs;
}

void TestEzDBRichEdit::menuContextual()
{
    const QList<QAction*> items = re_->lPopupMenu->actions();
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
        re_->setEnabled(false);
    else
        re_->setReadOnly(true);
    re_->GuardadoCambios = true;
    QVERIFY(re_->Editar());
    QCOMPARE(platform::shownMessages().size(), 1);
    QCOMPARE(platform::shownMessages()[0].text,
             QStringLiteral("Este documento no se puede editar."));
    QCOMPARE(platform::shownMessages()[0].icon, platform::MsgIcon::Information);
    QCOMPARE(platform::shownMessages()[0].buttons, platform::MsgButtons::Ok);
    QVERIFY(re_->GuardadoCambios);
    QCOMPARE(ds_->state(), data::State::Browse);
    QCOMPARE(ds_->value(QStringLiteral("OBS")).toByteArray(), kRtfViejo);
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
    QVERIFY(!re_->Editar()); // the editor window always ends with Cancel
    QCOMPARE(recibido.trimmed(), QStringLiteral("notas viejas"));
    QCOMPARE(re_->GuardadoCambios, conservar);
    if (conservar) {
        QCOMPARE(ds_->state(), data::State::Edit);
        const QByteArray obs = ds_->value(QStringLiteral("OBS")).toByteArray();
        QVERIFY(richtext::isRtf(obs));
        QCOMPARE(TextoDe(obs), QStringLiteral("notas viejas nuevas"));
        QCOMPARE(re_->toPlainText().trimmed(), QStringLiteral("notas viejas nuevas"));
        ds_->post();
        QCOMPARE(TextoDe(LeerObs(1)), QStringLiteral("notas viejas nuevas"));
    } else {
        QCOMPARE(ds_->state(), data::State::Browse);
        QCOMPARE(ds_->value(QStringLiteral("OBS")).toByteArray(), kRtfViejo);
    }
}

void TestEzDBRichEdit::textoPlanoVuelveComoRtf()
{
    Guardar(1, QByteArray("linea uno\r\nlinea dos"));
    ds_->close();
    ds_->open();
    QCOMPARE(re_->toPlainText(), QStringLiteral("linea uno\nlinea dos"));
    QByteArray recibido;
    AlAbrirEditor([&](TfezEditor* w) {
        recibido = w->LeerRtf();
        w->Editor->moveCursor(QTextCursor::Start);
        QTest::keyClicks(w->Editor, QStringLiteral("X"));
        platform::queueAnswer(platform::MsgAnswer::Yes);
        w->close();
    });
    re_->Editar();
    QVERIFY(richtext::isRtf(recibido));
    QCOMPARE(TextoDe(recibido), QStringLiteral("linea uno\nlinea dos"));
    ds_->post();
    const QByteArray obs = LeerObs(1);
    QVERIFY(richtext::isRtf(obs));
    QCOMPARE(TextoDe(obs), QStringLiteral("Xlinea uno\nlinea dos"));
}

void TestEzDBRichEdit::campoVacioAbreDocumentoVacio()
{
    Guardar(1, QVariant());
    ds_->close();
    ds_->open();
    QVERIFY(re_->document()->isEmpty());
    QString recibido = QStringLiteral("?");
    AlAbrirEditor([&](TfezEditor* w) {
        recibido = w->Editor->toPlainText();
        w->close();
    });
    re_->Editar();
    QVERIFY(recibido.isEmpty());
    QCOMPARE(ds_->state(), data::State::Browse);
    QVERIFY(!ds_->value(QStringLiteral("OBS")).isValid());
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
    re_->show();
    QVERIFY(QTest::qWaitForWindowExposed(re_.get()));
    re_->moveCursor(QTextCursor::Start);
    if (como == QLatin1String("typing")) {
        QTest::keyClicks(re_.get(), QStringLiteral("a"));
    } else if (como == QLatin1String("paste")) {
        QApplication::clipboard()->setText(QStringLiteral("pegado"));
        re_->Pegar();
    } else {
        re_->SeleccionarTodo();
        re_->Cortar();
    }
    QCOMPARE(ds_->state(), data::State::Edit);
    ds_->post();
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
    re_->Editar();
    QCOMPARE(re_->toPlainText().trimmed(), QStringLiteral("otras"));
    ds_->cancel();
    QCOMPARE(ds_->value(QStringLiteral("OBS")).toByteArray(), kRtfViejo);
    QCOMPARE(re_->toPlainText().trimmed(), QStringLiteral("notas viejas"));
    QCOMPARE(LeerObs(1), kRtfViejo);

    // Text typed in the control itself is dropped by a cancel as well.
    re_->moveCursor(QTextCursor::End);
    re_->insertPlainText(QStringLiteral(" y mas"));
    QCOMPARE(ds_->state(), data::State::Edit);
    ds_->cancel();
    QCOMPARE(re_->toPlainText().trimmed(), QStringLiteral("notas viejas"));
}

void TestEzDBRichEdit::otrosCamposNoBorranLoEscrito()
{
    re_->moveCursor(QTextCursor::End);
    re_->insertPlainText(QStringLiteral(" y mas"));
    ds_->setValue(QStringLiteral("NOMBRE"), QStringLiteral("ANA"));
    QCOMPARE(re_->toPlainText().trimmed(), QStringLiteral("notas viejas y mas"));
    ds_->post();
    QCOMPARE(TextoDe(LeerObs(1)), QStringLiteral("notas viejas y mas"));
}

// Once the editor window has closed, after its save question too, the window the control
// sits in has the keyboard again.
void TestEzDBRichEdit::laVentanaPropiaVuelveActiva()
{
    QWidget ventana;
    auto* re = new TezDBRichEdit(&ventana);
    re->setDataField(ds_.get(), QStringLiteral("OBS"));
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
    QVERIFY(QTest::qWaitForWindowExposed(&campo));
    QTextDocument* doc = campo.document();
    auto guardada = [doc](int n) { return doc->findBlockByNumber(n).layout()->cacheEnabled(); };
    campo.moveCursor(QTextCursor::Start);
    QVERIFY(guardada(0) && !guardada(1) && !guardada(2));
    campo.moveCursor(QTextCursor::End);
    QVERIFY(!guardada(0) && !guardada(1) && guardada(2));
}

QTEST_MAIN(TestEzDBRichEdit)
#include "test_ezDBRichEdit.moc"
