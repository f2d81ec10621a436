#include "common/funcion.h"
#include "contacts/agenda1.h"
#include "contacts/agenda2.h"
#include "contacts/columnaorden.h"
#include "controls/ezDBRichEdit.h"
#include "controls/ezEditor.h"
#include "data/dataset.h"
#include "engine/sqlstatement.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include "richtext/rtfreader.h"
#include "storage/datamod.h"
#include "support/agendaprueba.h"
#include "support/testsupport.h"
#include "support/ventanas.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

using C = testsupport::Contacto;
using testsupport::onNextModal;
const QByteArray kNotas = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 notas viejas\\par}";

// Picks an entry of a drop-down box through its list, as the user does.
void ElegirEnLista(QComboBox* box, int index)
{
    box->showPopup();
    QAbstractItemView* lista = box->view();
    QTRY_VERIFY(lista->isVisible());
    lista->scrollTo(lista->model()->index(index, 0));
    const QRect r = lista->visualRect(lista->model()->index(index, 0));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    QTRY_VERIFY(!lista->isVisible());
}

// The focused control, or the named control it belongs to (the edit box of a combo box).
QString NombreFoco()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty())
            return w->objectName();
    return {};
}

} // namespace

class TestAgenda2 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ventana();
    void nombreVacio();
    void nuevoContacto_data();
    void nuevoContacto();
    void cierreConservaCambiosNoFecha();
    void onomastica();
    void fechaNula();
    void notasCanceladas_data();
    void notasCanceladas();
    void notasGuardadas();
    void correo_data();
    void correo();
    void copiarCorreo();
    void textoPermitido();
    void errorAlCerrar();
    void pegar_data();
    void pegar();
    void mayusculasGuardables();
    void anioDesconocido_data();
    void anioDesconocido();
    void anioDesconocidoSinFecha();
    void aniversario();
    void fechasFueraDelSelector();
    void nombresAccesibles();

private:
    // Opens the list positioned on nombre (none: empty list) and runs enEditor inside the
    // editor window opened by the given action.
    void Editar(const QString& nombre, const std::function<void(TfAgenda2*)>& enEditor,
                const char* accion = "editar");

    std::unique_ptr<testsupport::AgendaPrueba> m_db;
    std::unique_ptr<TfAgenda1> m_lista;
    int m_id = 0;
};

void TestAgenda2::initTestCase()
{
    m_db = std::make_unique<testsupport::AgendaPrueba>();
    FijarHoy(QDate(2024, 5, 10));
}

void TestAgenda2::init()
{
    platform::clearScriptedMessages();
    platform::setNonInteractive(true);
    platform::setShellRecording(true);
    platform::clearRecordedUrls();
    m_db->vaciar();
    m_id = m_db->insertar(C{.nombre = "ANA",
                            .fechanaci = QDate(1950, 12, 20),
                            .diasanto = 29,
                            .messanto = 2,
                            .obs = kNotas,
                            .telefono = "222",
                            .movil = "800",
                            .email = "ana@example.com"});
    m_db->insertar(C{.nombre = "SIN FECHA", .telefono = "1"});
}

void TestAgenda2::cleanup()
{
    m_lista.reset();
    if (dm->Ibt.isActive())
        dm->Ibt.commit();
}

void TestAgenda2::Editar(const QString& nombre, const std::function<void(TfAgenda2*)>& enEditor,
                         const char* accion)
{
    m_lista = std::make_unique<TfAgenda1>();
    m_lista->stPosicion = nombre;
    m_lista->show();
    QVERIFY(testsupport::waitExposed(m_lista.get()));
    if (!nombre.isEmpty())
        QCOMPARE(m_lista->IbdCli->value(QStringLiteral("NOMBRE")).toString(), nombre);
    bool abierto = false;
    onNextModal<TfAgenda2>([&](TfAgenda2* e) {
        abierto = true;
        enEditor(e);
        if (e->isVisible()) // the step failed half-way: do not leave the test hanging
            e->close();
    });
    const QByteArray a(accion);
    if (a == "nuevo")
        m_lista->acNuevo->trigger();
    else if (a == "observaciones")
        m_lista->acObservaciones->trigger();
    else
        m_lista->acEditar->trigger();
    QVERIFY(abierto);
}

void TestAgenda2::ventana()
{
    Editar(QStringLiteral("ANA"), [&](TfAgenda2* e) {
        QCOMPARE(e->size(), QSize(685, 403));
        QCOMPARE(e->Pc1->geometry(), QRect(0, 0, 685, 353));
        QCOMPARE(e->Pc1->tabText(0), QStringLiteral("Contacto"));
        QCOMPARE(e->Pc1->tabText(1), QStringLiteral("Observaciones"));
        QCOMPARE(e->DbEdNom->geometry(), QRect(108, 21, 461, 21));
        QCOMPARE(e->DBEdit8->geometry(), QRect(244, 102, 325, 21));
        QCOMPARE(e->DtpFn->geometry(), QRect(108, 268, 93, 21));
        QCOMPARE(e->CbDias->geometry(), QRect(276, 268, 49, 21));
        QCOMPARE(e->CbMess->geometry(), QRect(340, 268, 133, 21));
        QCOMPARE(e->SbCopyEmail->geometry(), QRect(575, 241, 23, 22));
        QCOMPARE(e->SbCopyEmail->toolTip(), QStringLiteral("Copiar al portapapeles"));
        QCOMPARE(e->BbGuardaCli->geometry(), QRect(375, 363, 150, 29));
        QCOMPARE(e->BbSalir->geometry(), QRect(531, 363, 146, 29));
        QVERIFY(e->BbGuardaCli->isDefault());
        QCOMPARE(e->CbDias->maxVisibleItems(), 15);
        QCOMPARE(e->CbMess->maxVisibleItems(), 12);
        QVERIFY(e->CbDias->isEditable());
        QVERIFY(!e->CbMess->isEditable());
        QCOMPARE(e->CbMess->count(), 12);
        QCOMPARE(e->CbMess->itemText(0), QStringLiteral("Enero"));
        QCOMPARE(e->CbMess->itemText(11), QStringLiteral("Diciembre"));
        QCOMPARE(e->CbDias->count(), 31);
        QCOMPARE(e->CbDias->itemText(30), QStringLiteral("31"));
        // Length limits of the fields.
        QCOMPARE(e->DbEdNom->maxLength(), 50);
        QCOMPARE(e->DBEdit9->maxLength(), 5);
        QCOMPARE(e->DBEdit3->maxLength(), 30);
        QCOMPARE(e->DbEdEmail->maxLength(), 50);
        // A contact with DIASANTO 29 and MESSANTO 2.
        QCOMPARE(e->CbDias->currentText(), QStringLiteral("29"));
        QCOMPARE(e->CbMess->currentText(), QStringLiteral("Febrero"));
        QCOMPARE(e->DtpFn->date(), QDate(1950, 12, 20));
        QCOMPARE(e->DbEdNom->text(), QStringLiteral("ANA"));
        QCOMPARE(e->LbEmail->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(e->LbEmail->font().underline());
        QCOMPARE(e->ezDBRichEdit1->palette().color(QPalette::Base), QColor(255, 255, 185));
        QCOMPARE(e->ezDBRichEdit1->font().pointSize(), 10);
        QCOMPARE(e->ezDBRichEdit1->toPlainText().trimmed(), QStringLiteral("notas viejas"));
        // Tab order through the contact tab.
        e->DbEdNom->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), e->DbEdNom);
        QStringList nombres;
        // The anniversary's picker is off while its box is clear.
        for (int i = 0; i < 15; ++i) {
            nombres << NombreFoco();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(nombres, (QStringList{"NOMBRE", "DIRECCION", "DIRECCION2", "CP", "POBLACION",
                                       "PROVINCIA", "PAIS", "TELEFONO", "MOVIL", "EMAIL", "CbDias",
                                       "CbMess", "DtpFn", "CbFnSinAnio", "CbAniversario"}));
        QCOMPARE(NombreFoco(), QStringLiteral("BbGuardaCli"));
        QTest::mouseClick(e->BbSalir, Qt::LeftButton);
    });
}

void TestAgenda2::nombreVacio()
{
    Editar(
        QString(),
        [&](TfAgenda2* e) {
            QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
            QCOMPARE(platform::shownMessages().size(), 1);
            const platform::ShownMessage m = platform::shownMessages().first();
            QCOMPARE(m.caption, QStringLiteral("¡ Atención !"));
            QCOMPARE(m.text, QStringLiteral("Debe introducir el nombre del contacto"));
            QCOMPARE(m.icon, platform::MsgIcon::Information);
            QVERIFY(e->isVisible());
            QTRY_COMPARE(QApplication::focusWidget(), e->DbEdNom);
            QCOMPARE(m_lista->IbdCli->state(), data::State::Insert);
            QTest::mouseClick(e->BbSalir, Qt::LeftButton);
        },
        "nuevo");
    QCOMPARE(m_db->cuenta(), 2);
}

void TestAgenda2::nuevoContacto_data()
{
    QTest::addColumn<QString>("salida");
    QTest::newRow("Salir") << "Salir";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close";
}

void TestAgenda2::nuevoContacto()
{
    QFETCH(QString, salida);
    Editar(
        QStringLiteral("ANA"),
        [&](TfAgenda2* e) {
            QCOMPARE(e->Pc1->currentIndex(), 0);
            QVERIFY(!e->Pc1->isTabVisible(1));
            QTRY_COMPARE(QApplication::focusWidget(), e->DbEdNom);
            QCOMPARE(e->DtpFn->date(), QDate(2024, 5, 10));
            QCOMPARE(e->CbDias->currentIndex(), -1);
            QCOMPARE(e->CbDias->currentText(), QString());
            QCOMPARE(e->CbMess->currentIndex(), -1);
            QTest::keyClicks(e->DbEdNom, QStringLiteral("pepe"));
            if (salida == QLatin1String("Salir"))
                QTest::mouseClick(e->BbSalir, Qt::LeftButton);
            else if (salida == QLatin1String("Esc"))
                QTest::keyClick(e->DbEdNom, Qt::Key_Escape);
            else
                e->close();
            QVERIFY(!e->isVisible());
        },
        "nuevo");
    QCOMPARE(m_db->cuenta(), 2);
    QCOMPARE(m_lista->IbdCli->state(), data::State::Browse);
    QCOMPARE(m_lista->DsCli->rowCount(), 2);
}

void TestAgenda2::cierreConservaCambiosNoFecha()
{
    Editar(QStringLiteral("ANA"), [&](TfAgenda2* e) {
        e->DBEdit11->selectAll();
        QTest::keyClicks(e->DBEdit11, QStringLiteral("999"));
        e->DtpFn->setDate(QDate(1960, 1, 1));
        e->close(); // the close box
    });
    QCOMPARE(m_db->columna(m_id, "TELEFONO").toString(), QStringLiteral("999"));
    QCOMPARE(m_db->columna(m_id, "FECHANACI").toDate(), QDate(1950, 12, 20));

    // With Guardar the picker's date is stored.
    Editar(QStringLiteral("ANA"), [&](TfAgenda2* e) {
        e->DtpFn->setDate(QDate(1960, 1, 1));
        QTest::keyClick(e->DbEdNom, Qt::Key_Return);
    });
    QCOMPARE(m_db->columna(m_id, "FECHANACI").toDate(), QDate(1960, 1, 1));
}

void TestAgenda2::onomastica()
{
    Editar(QStringLiteral("ANA"), [&](TfAgenda2* e) {
        ElegirEnLista(e->CbDias, 30);
        QTRY_COMPARE(m_lista->IbdCli->value(QStringLiteral("DIASANTO")).toInt(), 31);
        QCOMPARE(m_lista->IbdCli->state(), data::State::Edit);
        ElegirEnLista(e->CbMess, 1);
        QTRY_COMPARE(m_lista->IbdCli->value(QStringLiteral("MESSANTO")).toInt(), 2);
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    QCOMPARE(m_db->columna(m_id, "DIASANTO").toInt(), 31);
    QCOMPARE(m_db->columna(m_id, "MESSANTO").toInt(), 2);

    // Typed into the day box without its list: not stored.
    Editar(QStringLiteral("ANA"), [&](TfAgenda2* e) {
        e->CbDias->lineEdit()->selectAll();
        QTest::keyClicks(e->CbDias->lineEdit(), QStringLiteral("5"));
        ElegirEnLista(e->CbMess, 4);
        QTRY_COMPARE(m_lista->IbdCli->value(QStringLiteral("MESSANTO")).toInt(), 5);
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    QCOMPARE(m_db->columna(m_id, "DIASANTO").toInt(), 31);
    QCOMPARE(m_db->columna(m_id, "MESSANTO").toInt(), 5);
}

void TestAgenda2::fechaNula()
{
    const int id = m_db->ids(QStringLiteral("where NOMBRE = 'SIN FECHA'")).first();
    Editar(QStringLiteral("SIN FECHA"), [&](TfAgenda2* e) {
        QCOMPARE(e->DtpFn->date(), QDate(1899, 12, 30));
        QCOMPARE(e->DtpFn->text(), QStringLiteral("30/12/1899"));
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    QCOMPARE(m_db->columna(id, "FECHANACI").toDate(), QDate(1899, 12, 30));
    QCOMPARE(FechaANumero(m_db->columna(id, "FECHANACI").toDate()), 0);
    QCOMPARE(m_lista->IbdCli->value(QStringLiteral("NOMBRE")).toString(),
             QStringLiteral("SIN FECHA"));
    QCOMPARE(m_lista->DsCli->index(m_lista->IbdCli->currentRow(), 3).data().toString(), QString());
}

void TestAgenda2::notasCanceladas_data()
{
    QTest::addColumn<bool>("conEditor");
    QTest::newRow("typed in the field") << false;
    QTest::newRow("kept from the editor window") << true;
}

void TestAgenda2::notasCanceladas()
{
    QFETCH(bool, conEditor);
    Editar(
        QStringLiteral("ANA"),
        [&](TfAgenda2* e) {
            QCOMPARE(e->Pc1->currentIndex(), 1);
            TezDBRichEdit* notas = e->ezDBRichEdit1;
            if (conEditor) {
                onNextModal<TfezEditor>([](TfezEditor* ed) {
                    ed->Editor->selectAll();
                    QTest::keyClicks(ed->Editor, QStringLiteral("otras"));
                    platform::queueAnswer(platform::MsgAnswer::Yes);
                    ed->close();
                });
                notas->miEditar->trigger();
                QVERIFY(notas->GuardadoCambios);
            } else {
                notas->setFocus();
                notas->moveCursor(QTextCursor::End);
                QTest::keyClicks(notas, QStringLiteral(" y mas"));
                // Enter starts a new line in the notes instead of pressing Guardar.
                QTest::keyClick(notas, Qt::Key_Return);
                QVERIFY(e->isVisible());
            }
            QCOMPARE(m_lista->IbdCli->state(), data::State::Edit);
            QTest::mouseClick(e->BbSalir, Qt::LeftButton);
        },
        "observaciones");
    QCOMPARE(m_db->columna(m_id, "OBS").toByteArray(), kNotas);
    QCOMPARE(m_lista->IbdCli->state(), data::State::Browse);
}

void TestAgenda2::notasGuardadas()
{
    Editar(
        QStringLiteral("ANA"),
        [&](TfAgenda2* e) {
            e->ezDBRichEdit1->moveCursor(QTextCursor::End);
            QTest::keyClicks(e->ezDBRichEdit1, QStringLiteral(" y mas"));
            QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
        },
        "observaciones");
    const QByteArray obs = m_db->columna(m_id, "OBS").toByteArray();
    QVERIFY(richtext::isRtf(obs));
    QCOMPARE(testsupport::rtfPlainText(obs).trimmed(), QStringLiteral("notas viejas y mas"));
}

void TestAgenda2::correo_data()
{
    QTest::addColumn<QString>("direccion");
    QTest::newRow("empty") << "";
    QTest::newRow("address") << "luis@example.com";
    QTest::newRow("address with a query") << "luis@example.com?cc=otro@example.com&body=x";
}

void TestAgenda2::correo()
{
    QFETCH(QString, direccion);
    Editar(QStringLiteral("ANA"), [&](TfAgenda2* e) {
        e->DbEdEmail->selectAll();
        if (direccion.isEmpty())
            QTest::keyClick(e->DbEdEmail, Qt::Key_Backspace);
        else
            QTest::keyClicks(e->DbEdEmail, direccion);
        QTest::mouseClick(e->LbEmail, Qt::LeftButton);
        QTest::mouseClick(e->BbSalir, Qt::LeftButton);
    });
    if (direccion.isEmpty()) {
        QCOMPARE(platform::shownMessages().size(), 1);
        const platform::ShownMessage m = platform::shownMessages().first();
        QCOMPARE(m.caption, QStringLiteral("¡ Atencion !"));
        QCOMPARE(m.text, QStringLiteral("Debe introducir el correo electrónico del contacto."));
        QCOMPARE(m.icon, platform::MsgIcon::Warning);
        QVERIFY(platform::recordedUrls().isEmpty());
    } else {
        QVERIFY(platform::shownMessages().isEmpty());
        QCOMPARE(platform::recordedUrls().size(), 1);
        const QUrl url = platform::recordedUrls().first();
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), direccion);
        QVERIFY(!url.hasQuery());
    }
    // The unsaved address was used and dropped by Salir.
    QCOMPARE(m_db->columna(m_id, "EMAIL").toString(), QStringLiteral("ana@example.com"));
}

void TestAgenda2::copiarCorreo()
{
    QApplication::clipboard()->clear();
    Editar(QStringLiteral("ANA"), [&](TfAgenda2* e) {
        QTest::mouseClick(e->SbCopyEmail, Qt::LeftButton);
        QCOMPARE(e->DbEdEmail->selectedText(), QStringLiteral("ana@example.com"));
        QTest::mouseClick(e->BbSalir, Qt::LeftButton);
    });
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ana@example.com"));
}

void TestAgenda2::textoPermitido()
{
    Editar(QStringLiteral("ANA"), [&](TfAgenda2* e) {
        e->DbEdNom->selectAll();
        testsupport::typeText(e->DbEdNom, QStringLiteral("josé ñuñez"));
        QCOMPARE(e->DbEdNom->text(), QStringLiteral("JOSÉ ÑUÑEZ"));
        // A character Windows-1252 cannot store is refused, not changed.
        testsupport::typeText(e->DbEdNom, QStringLiteral("Ω"));
        QCOMPARE(e->DbEdNom->text(), QStringLiteral("JOSÉ ÑUÑEZ"));
        e->DBEdit7->selectAll();
        testsupport::typeText(e->DBEdit7, QStringLiteral("Calle € 3 Ω"));
        QCOMPARE(e->DBEdit7->text(), QStringLiteral("Calle € 3 "));
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    QCOMPARE(m_db->columna(m_id, "NOMBRE").toString(), QStringLiteral("JOSÉ ÑUÑEZ"));
    QCOMPARE(m_db->columna(m_id, "DIRECCION").toString(), QStringLiteral("Calle € 3 "));
}

void TestAgenda2::errorAlCerrar()
{
    Editar(QStringLiteral("ANA"), [&](TfAgenda2* e) {
        e->DBEdit11->selectAll();
        QTest::keyClicks(e->DBEdit11, QStringLiteral("999"));
        // Another attachment holds the row: the post fails with an update conflict.
        data::SqlStatement bloqueo(m_db->tx());
        bloqueo.setSql(QStringLiteral("update AGENDA set TELEFONO = '1' where ID = %1").arg(m_id));
        bloqueo.execute();
        platform::clearScriptedMessages();
        try {
            e->close();
        } catch (...) {
            m_db->tx().rollback();
            QFAIL("the error escaped from the close box");
        }
        QCOMPARE(platform::shownMessages().size(), 1);
        QCOMPARE(platform::shownMessages().first().icon, platform::MsgIcon::Error);
        QVERIFY(e->isVisible());
        QCOMPARE(fAgenda1->IbdCli->state(), data::State::Edit);
        QCOMPARE(e->DBEdit11->text(), QStringLiteral("999"));
        // Once the other side lets go, closing saves the change.
        m_db->tx().rollback();
        e->close();
        QVERIFY(!e->isVisible());
    });
    QCOMPARE(m_db->columna(m_id, "TELEFONO").toString(), QStringLiteral("999"));
}

void TestAgenda2::pegar_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("pegado");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("quitados"); // named in the note; empty: no note
    QTest::newRow("town keeps what can be stored")
        << "POBLACION" << QString::fromUtf8("Atenas Ωμέγα 😀 Ñu €")
        << QString::fromUtf8("Atenas   Ñu €") << QString::fromUtf8("Ω μ έ γ α 😀");
    QTest::newRow("name: tabs and line breaks become blanks") << "NOMBRE"
                                                              << "ana\tmaría\r\npérez\nruiz\rgil"
                                                              << "ANA MARÍA PÉREZ RUIZ GIL"
                                                              << "";
    QTest::newRow("name: capitals and a dropped emoji")
        << "NOMBRE" << QString::fromUtf8("josé😀 gil") << "JOSÉ GIL" << QString::fromUtf8("😀");
    QTest::newRow("e-mail: everything storable") << "EMAIL"
                                                 << "luis@example.com"
                                                 << "luis@example.com"
                                                 << "";
}

void TestAgenda2::pegar()
{
    QFETCH(QString, campo);
    QFETCH(QString, pegado);
    QFETCH(QString, guardado);
    QFETCH(QString, quitados);
    QApplication::clipboard()->setText(pegado);
    Editar(QStringLiteral("ANA"), [&](TfAgenda2* e) {
        auto* edit = e->findChild<QLineEdit*>(campo);
        QVERIFY(edit);
        platform::clearScriptedMessages();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), guardado);
        if (quitados.isEmpty()) {
            QCoreApplication::processEvents();
            QCOMPARE(platform::shownMessages().size(), 0);
        } else {
            QTRY_COMPARE(platform::shownMessages().size(), 1);
            const platform::ShownMessage m = platform::shownMessages().first();
            QCOMPARE(m.caption, QStringLiteral("Aviso"));
            QCOMPARE(m.icon, platform::MsgIcon::Warning);
            QVERIFY2(m.text.endsWith(QStringLiteral(": ") + quitados), qPrintable(m.text));
        }
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    QCOMPARE(m_db->columna(m_id, campo).toString(), guardado);
    QCOMPARE(platform::shownMessages().size(), quitados.isEmpty() ? 0 : 1);
    // The list's caption and question carry the name as saved.
    if (campo == QLatin1String("NOMBRE")) {
        QString titulo;
        onNextModal<TfAgenda2>([&](TfAgenda2* e) {
            titulo = e->windowTitle();
            e->BbSalir->click();
        });
        m_lista->acEditar->trigger();
        QCOMPARE(titulo, QStringLiteral("Editar ") + guardado);
    }
}

void TestAgenda2::mayusculasGuardables()
{
    Editar(QStringLiteral("ANA"), [&](TfAgenda2* e) {
        e->DbEdNom->selectAll();
        platform::clearScriptedMessages();
        // Their capitals (Greek Μ, SS, Ÿ) would not stay Latin-1 letters: kept as typed.
        testsupport::typeText(e->DbEdNom, QString::fromUtf8("µ ß ÿ ñ"));
        QCOMPARE(e->DbEdNom->text(), QString::fromUtf8("µ ß ÿ Ñ"));
        // A typed letter the code page lacks beeps and is named.
        testsupport::typeText(e->DbEdNom, QString::fromUtf8("ω"));
        QCOMPARE(e->DbEdNom->text(), QString::fromUtf8("µ ß ÿ Ñ"));
        QTRY_COMPARE(platform::shownMessages().size(), 1);
        QVERIFY(platform::shownMessages().first().text.endsWith(QString::fromUtf8(": ω")));
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    QCOMPARE(m_db->columna(m_id, "NOMBRE").toString(), QString::fromUtf8("µ ß ÿ Ñ"));
}

void TestAgenda2::anioDesconocido_data()
{
    QTest::addColumn<QDate>("guardada");
    QTest::addColumn<QString>("antes"); // shown when the editor opens
    QTest::addColumn<int>("clics");     // on "Año desconocido"
    QTest::addColumn<QString>("texto"); // shown after the clicks, and by the list once saved
    QTest::addColumn<QDate>("esperada");
    QTest::newRow("year known, ticked")
        << QDate(1950, 12, 20) << "20/12/1950" << 1 << "20/12" << QDate(AnioDesconocido, 12, 20);
    QTest::newRow("29 February, ticked")
        << QDate(1996, 2, 29) << "29/02/1996" << 1 << "29/02" << QDate(AnioDesconocido, 2, 29);
    QTest::newRow("year unknown, kept")
        << QDate(AnioDesconocido, 7, 9) << "09/07" << 0 << "09/07" << QDate(AnioDesconocido, 7, 9);
    QTest::newRow("year unknown, cleared")
        << QDate(AnioDesconocido, 7, 9) << "09/07" << 1 << "09/07/2023" << QDate(2023, 7, 9);
    QTest::newRow("29 February unknown, cleared in a common year")
        << QDate(AnioDesconocido, 2, 29) << "29/02" << 1 << "29/02/2020" << QDate(2020, 2, 29);
    QTest::newRow("29 February unknown, cleared and ticked again")
        << QDate(AnioDesconocido, 2, 29) << "29/02" << 2 << "29/02"
        << QDate(AnioDesconocido, 2, 29);
    QTest::newRow("ticked by mistake and cleared: the year comes back")
        << QDate(1992, 2, 29) << "29/02/1992" << 2 << "29/02/1992" << QDate(1992, 2, 29);
}

void TestAgenda2::anioDesconocido()
{
    QFETCH(QDate, guardada);
    QFETCH(QString, antes);
    QFETCH(int, clics);
    QFETCH(QString, texto);
    QFETCH(QDate, esperada);
    // A common year, so that 29 February has no place in it.
    FijarHoy(QDate(2023, 5, 10));
    const int id = m_db->insertar(C{"BEA", guardada});
    Editar(QStringLiteral("BEA"), [&](TfAgenda2* e) {
        QCOMPARE(e->CbFnSinAnio->text(), QStringLiteral("Año desconocido"));
        const bool sinAnio = guardada.year() == AnioDesconocido;
        QCOMPARE(e->CbFnSinAnio->isChecked(), sinAnio);
        QCOMPARE(e->DtpFn->text(), antes);
        for (int i = 0; i < clics; ++i)
            e->CbFnSinAnio->click();
        QCOMPARE(e->DtpFn->text(), texto);
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    FijarHoy(QDate(2024, 5, 10));
    QVERIFY(platform::shownMessages().isEmpty());
    QCOMPARE(m_db->columna(id, QStringLiteral("FECHANACI")).toDate(), esperada);
    // The list shows it as the grid and the reports do.
    m_lista.reset();
    m_lista = std::make_unique<TfAgenda1>();
    m_lista->stPosicion = QStringLiteral("BEA");
    m_lista->show();
    QCOMPARE(m_lista->IbdCli->value(QStringLiteral("CALCFNACI")).toString(), texto);
}

void TestAgenda2::anioDesconocidoSinFecha()
{
    const QVariant antes = m_db->columna(m_db->ids().last(), QStringLiteral("FECHANACI"));
    Editar(QStringLiteral("SIN FECHA"), [&](TfAgenda2* e) {
        QCOMPARE(e->DtpFn->date(), QDate(1899, 12, 30));
        e->CbFnSinAnio->click();
        QVERIFY(!e->CbFnSinAnio->isChecked());
        QCOMPARE(e->DtpFn->date(), QDate(1899, 12, 30));
        QCOMPARE(platform::shownMessages().size(), 1);
        const platform::ShownMessage m = platform::shownMessages().first();
        QCOMPARE(m.caption, QStringLiteral("¡ Atención !"));
        QCOMPARE(m.text, QStringLiteral("Debe introducir el día y el mes antes de marcar el año "
                                        "como desconocido"));
        QVERIFY(e->isVisible());
        QTest::mouseClick(e->BbSalir, Qt::LeftButton);
    });
    QCOMPARE(m_db->columna(m_db->ids().last(), QStringLiteral("FECHANACI")), antes);
}

void TestAgenda2::aniversario()
{
    Editar(QStringLiteral("ANA"), [&](TfAgenda2* e) {
        QVERIFY(!e->CbAniversario->isChecked());
        QVERIFY(!e->DtpAniv->isEnabled());
        QVERIFY(!e->CbAnivSinAnio->isEnabled());
        QCOMPARE(e->DtpAniv->geometry(), QRect(108, 295, 93, 21));
        e->CbAniversario->click();
        QVERIFY(e->DtpAniv->isEnabled());
        e->DtpAniv->setDate(QDate(2008, 2, 29));
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    QCOMPARE(m_db->columna(m_id, QStringLiteral("ANIVERSARIO")).toDate(), QDate(2008, 2, 29));
    // Birth date and name day are as they were.
    QCOMPARE(m_db->columna(m_id, QStringLiteral("FECHANACI")).toDate(), QDate(1950, 12, 20));
    QCOMPARE(m_db->columna(m_id, QStringLiteral("DIASANTO")).toInt(), 29);

    Editar(QStringLiteral("ANA"), [&](TfAgenda2* e) {
        QVERIFY(e->CbAniversario->isChecked());
        QCOMPARE(e->DtpAniv->date(), QDate(2008, 2, 29));
        e->CbAnivSinAnio->click();
        QCOMPARE(e->DtpAniv->text(), QStringLiteral("29/02"));
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    QCOMPARE(m_db->columna(m_id, QStringLiteral("ANIVERSARIO")).toDate(),
             QDate(AnioDesconocido, 2, 29));

    Editar(QStringLiteral("ANA"), [&](TfAgenda2* e) {
        QVERIFY(e->CbAnivSinAnio->isChecked());
        e->CbAniversario->click();
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    QVERIFY(m_db->columna(m_id, QStringLiteral("ANIVERSARIO")).isNull());
}

void TestAgenda2::fechasFueraDelSelector()
{
    // Dates the picker cannot show (before year 100) are kept unless the user sets another.
    const int id = m_db->insertar(C{"CARLOS", QDate(50, 3, 4), {}, {}, QDate(40, 1, 2)});
    Editar(QStringLiteral("CARLOS"), [&](TfAgenda2* e) {
        QVERIFY(e->CbAniversario->isChecked());
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    QCOMPARE(m_db->columna(id, QStringLiteral("FECHANACI")).toDate(), QDate(50, 3, 4));
    QCOMPARE(m_db->columna(id, QStringLiteral("ANIVERSARIO")).toDate(), QDate(40, 1, 2));
    Editar(QStringLiteral("CARLOS"), [&](TfAgenda2* e) {
        e->DtpFn->setDate(QDate(1960, 1, 1));
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    QCOMPARE(m_db->columna(id, QStringLiteral("FECHANACI")).toDate(), QDate(1960, 1, 1));
    QCOMPARE(m_db->columna(id, QStringLiteral("ANIVERSARIO")).toDate(), QDate(40, 1, 2));
}

void TestAgenda2::nombresAccesibles()
{
    Editar(QStringLiteral("ANA"), [&](TfAgenda2* e) {
        const std::pair<QWidget*, QString> campos[] = {
            {e->DbEdNom, "Nombre"},
            {e->DBEdit7, "Dirección"},
            {e->DBEdit10, "Dirección: segunda línea"},
            {e->DBEdit9, "CP"},
            {e->DBEdit8, "Población"},
            {e->DBEdit3, "Provincia"},
            {e->DBEdit1, "Pais"},
            {e->DBEdit11, "Teléfono"},
            {e->DbEdSms, "Móvil"},
            {e->DbEdEmail, "Email"},
            {e->SbCopyEmail, "Copiar al portapapeles"},
            {e->CbDias, "Onomástica: día"},
            {e->CbMess, "Onomástica: mes"},
            {e->DtpFn, "Fecha Nacimiento"},
            {e->CbFnSinAnio, "Año desconocido"},
            {e->CbAniversario, "Aniversario"},
            {e->DtpAniv, "Aniversario"},
            {e->CbAnivSinAnio, "Año desconocido"},
            {e->ezDBRichEdit1, "Observaciones"},
            {e->BbGuardaCli, "Guardar"},
            {e->BbSalir, "Salir"},
        };
        for (const auto& [campo, nombre] : campos) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(campo);
            QVERIFY(a);
            QCOMPARE(a->text(QAccessible::Name), nombre);
        }
        // The name-day boxes say their value apart from their name, and still open their list.
        QAccessibleInterface* mes = QAccessible::queryAccessibleInterface(e->CbMess);
        QCOMPARE(mes->role(), QAccessible::ComboBox);
        QCOMPARE(mes->text(QAccessible::Value), QStringLiteral("Febrero"));
        QCOMPARE(QAccessible::queryAccessibleInterface(e->CbDias)->text(QAccessible::Value),
                 QStringLiteral("29"));
        QAccessibleActionInterface* acciones = mes->actionInterface();
        QVERIFY(acciones);
        QVERIFY(acciones->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
        acciones->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(e->CbMess->view()->isVisible());
        QCOMPARE(mes->childCount(), 1);
        QCOMPARE(mes->child(0)->object(), e->CbMess->view());
        e->CbMess->hidePopup();
        QTRY_VERIFY(!e->CbMess->view()->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(e->CbDias)->childCount(), 2);
        QTest::mouseClick(e->BbSalir, Qt::LeftButton);
    });
}

QTEST_MAIN(TestAgenda2)
#include "test_agenda2.moc"
