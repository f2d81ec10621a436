#include "common/direcciones.h"
#include "common/funcion.h"
#include "events/barras.h"
#include "events/rejillaeventos.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include "platform/tray.h"
#include "platform/wayland.h"
#include "storage/datamod.h"
#include "storage/imagenes/imagenes.h"
#include "support/agendaprueba.h"
#include "support/ventanas.h"
#include "ventanamenu.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

using testsupport::Contacto;
using namespace ventanamenu;

namespace {

const QDate Hoy10Marzo(2015, 3, 10);

// Today 10 March 2015: ANA's birthday is today, LUIS's name day tomorrow, EVA's birthday in
// 365 days.
const QList<Contacto> TresContactos = {
    {QStringLiteral("ANA"), QDate(1980, 3, 10)},
    {QStringLiteral("LUIS"), QDate(), 11, 3},
    {QStringLiteral("EVA"), QDate(1990, 3, 9)},
};

const QString TextoAgendaVacia = QStringLiteral(
    "Su agenda está vacia.\n\rPara introducir una persona vaya a la opción \"Agenda\" y a "
    "continuación pulse el botón \"Nuevo\"");

bool EsAmarillo(QRgb c)
{
    return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 185;
}

bool EsRojo(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90;
}

bool EsOscuro(QRgb c)
{
    return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100;
}

int Contar(const QImage& img, const QRect& zona, bool (*criterio)(QRgb))
{
    int n = 0;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            n += criterio(img.pixel(x, y)) ? 1 : 0;
    return n;
}

int Columna(TfMenu& menu, const char* campo)
{
    auto* vista = qobject_cast<CabeceraEventos*>(menu.DBGrid1->model());
    return vista->modeloEventos()->columnOfField(QLatin1String(campo));
}

QString Celda(TfMenu& menu, int fila, const char* campo, int rol = Qt::DisplayRole)
{
    QAbstractItemModel* m = menu.DBGrid1->model();
    return m->data(m->index(fila, Columna(menu, campo)), rol).toString();
}

// The minute tick; when it recomputes, waits until the grid has taken the new table (the
// grid sees the table's changes once the event loop turns).
void Tic(TfMenu& menu, bool recalcula)
{
    QSignalSpy reset(menu.DBGrid1->model(), &QAbstractItemModel::modelReset);
    menu.Timer1Timer();
    if (recalcula) {
        QTRY_VERIFY(reset.count() > 0);
        QTRY_COMPARE(menu.DBGrid1->model()->rowCount(), dm->Cds.rowCount());
    }
}

} // namespace

class TestMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PrepararEntorno(Hoy10Marzo);
        m_agenda = std::make_unique<testsupport::AgendaPrueba>();
        QVERIFY(m_agenda->conectado());
    }
    void cleanupTestCase() { m_agenda.reset(); }
    void init()
    {
        FijarHoy(Hoy10Marzo);
        platform::clearScriptedMessages();
        platform::clearRecordedUrls();
    }

    void disposicion();
    void leyendasDentroDeLaBarra();
    void columnas();
    void coloresDeFila();
    void nombreLargoRecortado();
    void celdaTipo();
    void filasSinAnioYAniversarios();
    void agendaVacia_data();
    void agendaVacia();
    void globo_data();
    void globo();
    void avisoBandejaYParpadeo();
    void cambioDeFecha();
    void preguntaAlCerrar();
    void enlace();
    void ayuda();
    void menuContextual();
    void bandejaYMinimizar();
    void minimizarSinVolverAMostrar();
    void minimizarConVentanaModal();
    void sinBandeja();
    void vueltaAlFrente();
    void laBandejaSeVa();

private:
    std::unique_ptr<testsupport::AgendaPrueba> m_agenda;
};

void TestMenu::disposicion()
{
    m_agenda->reemplazar(TresContactos);
    auto menu = VentanaMostrada(false);
    QVERIFY(testsupport::waitExposed(menu.get()));

    QCOMPARE(menu->windowTitle(), QStringLiteral("Memorelia"));
    QCOMPARE(menu->size(), QSize(599, 374));
    QCOMPARE(menu->minimumSize(), menu->maximumSize());
    QVERIFY(!(menu->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(menu->font().pixelSize(), 11);

    // Toolbar, band, grid and status bar stack from top to bottom.
    QCOMPARE(menu->ActionToolBar1->geometry(), QRect(0, 0, 599, 44));
    const QPoint banda = menu->Panel1->mapTo(menu.get(), QPoint(0, 0));
    QCOMPARE(QRect(banda, menu->Panel1->size()), QRect(0, 44, 599, 33));
    QCOMPARE(menu->Panel1->text(), QStringLiteral("Próximos eventos"));
    QCOMPARE(menu->Panel1->font().pixelSize(), 16);
    const QPoint origenRejilla = menu->DBGrid1->mapTo(menu.get(), QPoint(0, 0));
    QCOMPARE(QRect(origenRejilla, menu->DBGrid1->size()), QRect(0, 77, 599, 278));
    const QPoint barra = menu->StatusBar1->mapTo(menu.get(), QPoint(0, 0));
    QCOMPARE(QRect(barra, menu->StatusBar1->size()), QRect(0, 355, 599, 19));

    // Five buttons in order, 32 x 32 pictures, captions with their access keys.
    const QStringList titulos = {"&Agenda", "&Listado", "&Configuración", "Ac&erca de", "&Salir"};
    QList<QToolButton*> botones = menu->ActionToolBar1->findChildren<QToolButton*>(
        QRegularExpression(QStringLiteral("^Boton_")));
    std::sort(botones.begin(), botones.end(),
              [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
    QCOMPARE(botones.size(), 5);
    QCOMPARE(botones[0]->x(), 2); // horizontal margin 2, spacing 0
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            QCOMPARE(botones[i]->x(), botones[i - 1]->x() + botones[i - 1]->width());
        QCOMPARE(botones[i]->text(), titulos[i]);
        QCOMPARE(botones[i]->iconSize(), QSize(32, 32));
        QVERIFY(!botones[i]->icon().isNull());
        // The button spans the whole bar, so the caption under the picture is not cut.
        QCOMPARE(botones[i]->y(), 0);
        QCOMPARE(botones[i]->height(), 44);
    }
    // Windows that are not part of the program yet keep their commands off.
    QVERIFY(menu->acMenu_Salir->isEnabled());
}

void TestMenu::leyendasDentroDeLaBarra()
{
    m_agenda->reemplazar(TresContactos);
    auto menu = VentanaMostrada(false);
    QVERIFY(testsupport::waitExposed(menu.get()));
    const QImage barra = menu->ActionToolBar1->grab().toImage();
    const int abajo = barra.height() - 1;
    QList<QToolButton*> botones = menu->ActionToolBar1->findChildren<QToolButton*>(
        QRegularExpression(QStringLiteral("^Boton_")));
    QCOMPARE(botones.size(), 5);
    for (QToolButton* b : botones) {
        const QRect zona(b->x(), 0, b->width(), barra.height());
        // The caption is drawn under the picture...
        QVERIFY2(Contar(barra, QRect(zona.left(), 32, zona.width(), abajo - 33), EsOscuro) > 10,
                 qPrintable(b->objectName()));
        // ...and neither its descenders nor its access-key underline come near the lower
        // edge: two clear rows, then a shadow row and a light one, unbroken under every
        // button.
        const QColor fondo(barra.pixel(0, abajo - 2));
        for (int x = zona.left(); x <= zona.right(); ++x) {
            QCOMPARE(QColor(barra.pixel(x, abajo - 3)), fondo);
            QCOMPARE(QColor(barra.pixel(x, abajo - 2)), fondo);
            QCOMPARE(QColor(barra.pixel(x, abajo - 1)), QColor(128, 128, 128));
            QCOMPARE(QColor(barra.pixel(x, abajo)), QColor(Qt::white));
        }
    }
}

void TestMenu::columnas()
{
    m_agenda->reemplazar(TresContactos);
    auto menu = VentanaMostrada(true);
    QHeaderView* cabecera = menu->DBGrid1->horizontalHeader();
    QAbstractItemModel* m = menu->DBGrid1->model();

    const struct {
        const char* titulo;
        int ancho;
        Qt::Alignment alineacion;
    } esperadas[] = {
        {"Fecha", 73, Qt::AlignHCenter},  {"Dias", 41, Qt::AlignHCenter},
        {"Tipo", 126, Qt::AlignLeft},     {"Nombre", 297, Qt::AlignLeft},
        {"Cumple", 40, Qt::AlignHCenter},
    };
    QCOMPARE(m->columnCount(), 5);
    QTRY_COMPARE(m->rowCount(), 3);
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(m->headerData(c, Qt::Horizontal).toString(), QLatin1String(esperadas[c].titulo));
        QCOMPARE(cabecera->sectionSize(c), esperadas[c].ancho);
        const auto alineacion =
            Qt::Alignment(m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        QCOMPARE(alineacion & Qt::AlignHorizontal_Mask, esperadas[c].alineacion);
        const auto celda = Qt::Alignment(m->data(m->index(0, c), Qt::TextAlignmentRole).toInt());
        QCOMPARE(celda & Qt::AlignHorizontal_Mask, esperadas[c].alineacion);
    }
    QVERIFY(menu->DBGrid1->verticalHeader()->isHidden());
    QCOMPARE(menu->DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(menu->DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);

    // Nearest first; short dates; the word for the type; no age for a name day.
    QTRY_COMPARE(m->rowCount(), 3); // the grid sees the table once the event loop turns
    QCOMPARE(Celda(*menu, 0, "NOMBRE"), QStringLiteral("ANA"));
    QCOMPARE(Celda(*menu, 0, "FECHA"), QStringLiteral("10/03/2015"));
    QCOMPARE(Celda(*menu, 0, "DIASRESTANTES"), QStringLiteral("0"));
    QCOMPARE(Celda(*menu, 0, "TIPO"), QStringLiteral("Cumpleaños"));
    QCOMPARE(Celda(*menu, 0, "TIPO", Qt::EditRole), QStringLiteral("A"));
    QCOMPARE(Celda(*menu, 0, "ANOS"), QStringLiteral("35"));
    QCOMPARE(Celda(*menu, 1, "NOMBRE"), QStringLiteral("LUIS"));
    QCOMPARE(Celda(*menu, 1, "TIPO"), QStringLiteral("Onomástica"));
    QCOMPARE(Celda(*menu, 1, "ANOS"), QString());
    QCOMPARE(Celda(*menu, 2, "FECHA"), QStringLiteral("09/03/2016"));
    QCOMPARE(Celda(*menu, 2, "DIASRESTANTES"), QStringLiteral("365"));
}

void TestMenu::filasSinAnioYAniversarios()
{
    m_agenda->reemplazar({{"ANA", QDate(AnioDesconocido, 3, 10)},
                          {"PEPE", {}, {}, {}, QDate(2000, 3, 12)},
                          {"LOLA", {}, {}, {}, QDate(AnioDesconocido, 2, 29)}});
    auto menu = VentanaMostrada(true);
    QTRY_COMPARE(menu->DBGrid1->model()->rowCount(), 3);
    // Year unknown: the next date and the days left, no age.
    QCOMPARE(Celda(*menu, 0, "NOMBRE"), QStringLiteral("ANA"));
    QCOMPARE(Celda(*menu, 0, "FECHA"), QStringLiteral("10/03/2015"));
    QCOMPARE(Celda(*menu, 0, "DIASRESTANTES"), QStringLiteral("0"));
    QCOMPARE(Celda(*menu, 0, "ANOS"), QString());
    QCOMPARE(Celda(*menu, 0, "TIPO"), QStringLiteral("Cumpleaños"));
    // An anniversary counts the years completed.
    QCOMPARE(Celda(*menu, 1, "TIPO"), QStringLiteral("Aniversario"));
    QCOMPARE(Celda(*menu, 1, "TIPO", Qt::EditRole), QStringLiteral("N"));
    QCOMPARE(Celda(*menu, 1, "ANOS"), QStringLiteral("15"));
    QCOMPARE(Celda(*menu, 1, "DIASRESTANTES"), QStringLiteral("2"));
    // 29 February without a year: the next one, in the coming leap year.
    QCOMPARE(Celda(*menu, 2, "FECHA"), QStringLiteral("29/02/2016"));
    QCOMPARE(Celda(*menu, 2, "ANOS"), QString());
    QCOMPARE(menu->TrayIcon1->toolTip(), QStringLiteral("Memorelia\nHoy Cumpleaños ANA"));
    QVERIFY(menu->BandejaAnimada());
}

void TestMenu::coloresDeFila()
{
    m_agenda->reemplazar(TresContactos);
    auto menu = VentanaMostrada(true);
    menu->show();
    QVERIFY(testsupport::waitExposed(menu.get()));
    QTableView* grid = menu->DBGrid1;
    QAbstractItemModel* m = grid->model();

    // The selected row shows no selection colour either.
    for (int seleccionada : {0, 1}) {
        grid->setCurrentIndex(m->index(seleccionada, 0));
        const QImage img = grid->viewport()->grab().toImage();
        for (int fila = 0; fila < 3; ++fila) {
            const QRect nombre = grid->visualRect(m->index(fila, Columna(*menu, "NOMBRE")));
            const QRect fecha = grid->visualRect(m->index(fila, Columna(*menu, "FECHA")));
            // A spot right of the short name, above the row line.
            const QRgb fondo = img.pixel(nombre.right() - 5, nombre.center().y());
            if (fila % 2 == 0)
                QVERIFY2(EsAmarillo(fondo), qPrintable(QString::number(fondo, 16)));
            else
                QCOMPARE(QColor(fondo), grid->palette().color(QPalette::Base));
            const QRect texto = fecha.adjusted(0, 0, 0, -1);
            if (fila == 0) { // today
                QVERIFY(Contar(img, texto, EsRojo) > 10);
            } else {
                QCOMPARE(Contar(img, texto, EsRojo), 0);
                QVERIFY(Contar(img, texto, EsOscuro) > 10);
            }
        }
    }
}

void TestMenu::nombreLargoRecortado()
{
    // A name as long as the column allows, wider than the grid's Nombre column.
    const QString largo(50, QLatin1Char('W'));
    m_agenda->reemplazar({{largo, QDate(1980, 3, 10)}, {QStringLiteral("LUIS"), QDate(), 11, 3}});
    auto menu = VentanaMostrada(true);
    menu->show();
    QVERIFY(testsupport::waitExposed(menu.get()));
    QTableView* grid = menu->DBGrid1;
    QTRY_COMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(Celda(*menu, 0, "NOMBRE"), largo);
    const QImage img = grid->viewport()->grab().toImage();
    const QRect celda = grid->visualRect(grid->model()->index(0, Columna(*menu, "NOMBRE")));

    // Clipped, the letters run on to the cell's end; an ellipsis would leave only three dots
    // on the baseline there. So the upper half of the text line holds ink near the end.
    const int altoTexto = menu->DBGrid1->fontMetrics().ascent();
    const int base = celda.center().y() + altoTexto / 2;
    const QRect finalArriba(celda.right() - 10, base - altoTexto, 6, altoTexto / 2);
    QVERIFY(Contar(img, finalArriba, EsRojo) > 0);
}

void TestMenu::celdaTipo()
{
    m_agenda->reemplazar(TresContactos + QList<Contacto>{{"PEPE", {}, {}, {}, QDate(2000, 3, 12)}});
    auto menu = VentanaMostrada(true);
    menu->show();
    QVERIFY(testsupport::waitExposed(menu.get()));
    QTableView* grid = menu->DBGrid1;
    const QImage img = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);

    const struct {
        int fila;
        int imagen;
    } casos[] = {{0, IndiceDm::Cumpleanos}, {1, IndiceDm::Onomastica}, {2, IndiceDm::Aniversario}};
    for (const auto& caso : casos) {
        const QRect celda =
            grid->visualRect(grid->model()->index(caso.fila, Columna(*menu, "TIPO")));
        const int lado = celda.height() - 1; // the last pixel row holds the row line
        // The picture, stretched to a square of the cell's height at its left edge.
        QImage esperada(lado, lado, QImage::Format_RGB32);
        esperada.fill(caso.fila % 2 == 0 ? ColorFilaImpar : grid->palette().color(QPalette::Base));
        {
            QPainter p(&esperada);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(QRect(0, 0, lado, lado), ImagenDm(caso.imagen));
        }
        const QImage cuadro = img.copy(celda.left(), celda.top(), lado, lado);
        QCOMPARE(cuadro, esperada);
        // The word right of the square, 4 pixels apart, in the row's text colour.
        const QRect texto(celda.left() + lado + 4, celda.top() + 2, 60, lado - 2);
        const int tinta =
            caso.fila == 0 ? Contar(img, texto, EsRojo) : Contar(img, texto, EsOscuro);
        QVERIFY(tinta > 20);
        QCOMPARE(Contar(img, QRect(celda.left() + lado, celda.top() + 2, 3, lado - 2),
                        caso.fila == 0 ? EsRojo : EsOscuro),
                 0);
    }
}

void TestMenu::agendaVacia_data()
{
    QTest::addColumn<QList<Contacto>>("contactos");
    QTest::addColumn<bool>("conArgumentos");
    QTest::addColumn<bool>("conMensaje");

    QTest::newRow("no contacts") << QList<Contacto>{} << false << true;
    QTest::newRow("contacts without dates")
        << QList<Contacto>{{QStringLiteral("SIN FECHAS")}, {QStringLiteral("MES 0"), {}, 5, {}}}
        << false << true;
    QTest::newRow("no contacts, started with /autorun") << QList<Contacto>{} << true << false;
    QTest::newRow("one event") << QList<Contacto>{{QStringLiteral("LUIS"), {}, 11, 3}} << false
                               << false;
}

void TestMenu::agendaVacia()
{
    QFETCH(QList<Contacto>, contactos);
    QFETCH(bool, conArgumentos);
    QFETCH(bool, conMensaje);

    m_agenda->reemplazar(contactos);
    auto menu = VentanaMostrada(conArgumentos);
    QCOMPARE(menu->isVisible(), !conArgumentos);
    const QList<platform::ShownMessage> cajas = platform::shownMessages();
    if (!conMensaje) {
        QVERIFY(cajas.isEmpty());
        return;
    }
    QCOMPARE(cajas.size(), 1);
    QCOMPARE(cajas[0].caption, QStringLiteral("Info"));
    QCOMPARE(cajas[0].text, TextoAgendaVacia);
    QCOMPARE(cajas[0].icon, platform::MsgIcon::Information);
    QCOMPARE(cajas[0].buttons, platform::MsgButtons::Ok);
}

void TestMenu::globo_data()
{
    QTest::addColumn<QList<Contacto>>("contactos");
    QTest::addColumn<bool>("conArgumentos");
    QTest::addColumn<bool>("globo");

    QTest::newRow("event today") << TresContactos << false << true;
    QTest::newRow("event today, /autorun") << TresContactos << true << true;
    QTest::newRow("next event tomorrow")
        << QList<Contacto>{TresContactos[1], TresContactos[2]} << true << false;
    QTest::newRow("empty agenda") << QList<Contacto>{} << true << false;
}

void TestMenu::globo()
{
    QFETCH(QList<Contacto>, contactos);
    QFETCH(bool, conArgumentos);
    QFETCH(bool, globo);

    m_agenda->reemplazar(contactos);
    auto menu = std::make_unique<TfMenu>(conArgumentos);
    QSignalSpy globos(menu.get(), &TfMenu::globoMostrado);
    QSignalSpy splash(menu.get(), &TfMenu::liberarSplash);
    menu->FormShow();
    menu->FormShow(); // the first showing's work runs once
    QCOMPARE(splash.count(), 1);
    QCOMPARE(globos.count(), globo ? 1 : 0);
    if (globo) {
        QCOMPARE(globos[0][0].toString(), QStringLiteral("Memorelia"));
        QCOMPARE(globos[0][1].toString(), QStringLiteral("Hoy tiene eventos en su agenda."));
    }
    // The date change at the next tick shows none.
    FijarHoy(Hoy10Marzo.addDays(1));
    menu->Timer1Timer();
    QCOMPARE(globos.count(), globo ? 1 : 0);
}

void TestMenu::avisoBandejaYParpadeo()
{
    m_agenda->reemplazar({TresContactos[0], {QStringLiteral("PEPE"), {}, 10, 3}, TresContactos[2]});
    auto menu = VentanaMostrada(true);
    QCOMPARE(menu->stSalto(), QStringLiteral("\n"));
    QCOMPARE(menu->TrayIcon1->toolTip(),
             QStringLiteral("Memorelia\nHoy Cumpleaños ANA\nHoy Onomástica PEPE"));
    QVERIFY(menu->BandejaAnimada());
    QCOMPARE(menu->ImagenBandeja(), 0);
    // The two pictures take turns every second.
    auto* animacion = menu->findChild<QTimer*>(QStringLiteral("TimerAnimacion"));
    QVERIFY(animacion);
    QCOMPARE(animacion->interval(), 1000);
    QTRY_COMPARE_WITH_TIMEOUT(menu->ImagenBandeja(), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(menu->ImagenBandeja(), 0, 30000);

    m_agenda->reemplazar({TresContactos[2]});
    menu->CargarEventos();
    QCOMPARE(menu->TrayIcon1->toolTip(), QStringLiteral("Memorelia\n09/03/2016 Cumpleaños\nEVA"));
    QVERIFY(!menu->BandejaAnimada());
    QCOMPARE(menu->ImagenBandeja(), 0);

    m_agenda->reemplazar({});
    menu->CargarEventos();
    QCOMPARE(menu->TrayIcon1->toolTip(), QStringLiteral("Memorelia\nAgenda vacia."));
    QVERIFY(!menu->BandejaAnimada());
}

void TestMenu::cambioDeFecha()
{
    m_agenda->reemplazar(TresContactos);
    auto menu = VentanaMostrada(true);
    QCOMPARE(menu->Timer1->interval(), 60000);
    QVERIFY(menu->Timer1->isActive());
    QCOMPARE(menu->FechaCargada(), Hoy10Marzo);
    QVERIFY(menu->BandejaAnimada());

    // The same day: a contact added meanwhile shows only after the next computation.
    m_agenda->reemplazar(TresContactos + QList<Contacto>{{QStringLiteral("NUEVO"), {}, 20, 3}});
    Tic(*menu, false);
    QCOMPARE(dm->Cds.rowCount(), 3);

    // Past midnight the tick recomputes: grid, tip and blinking follow the new day.
    FijarHoy(QDate(2015, 3, 11));
    Tic(*menu, true);
    QCOMPARE(menu->FechaCargada(), QDate(2015, 3, 11));
    QTRY_COMPARE(menu->DBGrid1->model()->rowCount(), 4);
    QCOMPARE(Celda(*menu, 0, "NOMBRE"), QStringLiteral("LUIS"));
    QCOMPARE(Celda(*menu, 0, "DIASRESTANTES"), QStringLiteral("0"));
    QCOMPARE(menu->TrayIcon1->toolTip(), QStringLiteral("Memorelia\nHoy Onomástica LUIS"));
    QVERIFY(menu->BandejaAnimada());

    FijarHoy(QDate(2015, 3, 12));
    Tic(*menu, true);
    QCOMPARE(Celda(*menu, 0, "NOMBRE"), QStringLiteral("NUEVO"));
    QVERIFY(!menu->BandejaAnimada());
}

void TestMenu::preguntaAlCerrar()
{
    m_agenda->reemplazar(TresContactos);
    auto menu = VentanaMostrada(false);
    QSignalSpy cerrada(menu.get(), &TfMenu::cerrada);

    platform::clearScriptedMessages();
    platform::queueAnswer(platform::MsgAnswer::No);
    QVERIFY(!menu->close());
    QCOMPARE(platform::shownMessages().size(), 1);
    const platform::ShownMessage caja = platform::shownMessages()[0];
    QCOMPARE(caja.caption, QStringLiteral("Salir"));
    QCOMPARE(caja.text, QStringLiteral("¿ Seguro que quiere salir de Memorelia ?\n\r\n\rSi sale "
                                       "el programa ya no podrá avisarle de los próximos "
                                       "eventos."));
    QCOMPARE(caja.icon, platform::MsgIcon::Warning);
    QCOMPARE(caja.buttons, platform::MsgButtons::YesNo);
    // No keeps everything running.
    QCOMPARE(cerrada.count(), 0);
    QVERIFY(menu->isVisible());
    QVERIFY(menu->Timer1->isActive());
    QVERIFY(menu->BandejaAnimada());
    QVERIFY(dm->Ibdb.isConnected());

    platform::queueAnswer(platform::MsgAnswer::Yes);
    menu->acMenu_Salir->trigger();
    QCOMPARE(platform::shownMessages().size(), 2);
    QCOMPARE(cerrada.count(), 1);
    QVERIFY(!menu->isVisible());
}

void TestMenu::enlace()
{
    m_agenda->reemplazar(TresContactos);
    auto menu = VentanaMostrada(false);
    QVERIFY(testsupport::waitExposed(menu.get()));
    BarraEstado* barra = menu->StatusBar1;
    QCOMPARE(barra->textoPanel(0), QString());
    QCOMPARE(barra->textoPanel(1), WebFabricante);
    QCOMPARE(barra->anchoPanel(1), barra->fontMetrics().horizontalAdvance(WebFabricante) + 40);
    QCOMPARE(barra->anchoPanel(0) + barra->anchoPanel(1), barra->width());

    const int borde = barra->anchoPanel(0);
    QCOMPARE(barra->panelEnX(0), 0);
    QCOMPARE(barra->panelEnX(borde - 1), 0);
    QCOMPARE(barra->panelEnX(borde), 1);
    QCOMPARE(barra->panelEnX(barra->width() + 50), 1);

    // Hand over the link only, and back when the pointer leaves.
    if (EnWayland())
        QSKIP("a Wayland client cannot move the pointer");
    const int medio = barra->height() / 2;
    QTest::mouseMove(barra, QPoint(borde + 20, medio));
    QTRY_COMPARE(barra->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(barra, QPoint(borde - 20, medio));
    QTRY_COMPARE(barra->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(barra, QPoint(borde + 20, medio));
    QTRY_COMPARE(barra->cursor().shape(), Qt::PointingHandCursor);
    QEvent salida(QEvent::Leave);
    QCoreApplication::sendEvent(barra, &salida);
    QCOMPARE(barra->cursor().shape(), Qt::ArrowCursor);

    // A click on panel 0 does nothing; on the link it opens the product page.
    QTest::mouseClick(barra, Qt::LeftButton, {}, QPoint(10, medio));
    QVERIFY(platform::recordedUrls().isEmpty());
    QTest::mouseClick(barra, Qt::LeftButton, {}, QPoint(borde + 20, medio));
    QCOMPARE(platform::recordedUrls(), QList<QUrl>{QUrl(WebProducto)});

    // Navy and underlined.
    const QImage img = barra->grab().toImage();
    int marino = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = borde; x < img.width(); ++x)
            marino += img.pixel(x, y) == qRgb(0, 0, 128) ? 1 : 0;
    QVERIFY(marino > 30);
}

void TestMenu::ayuda()
{
    if (EnWayland())
        QSKIP("a headless Wayland compositor gives no window the keyboard");
    m_agenda->reemplazar(TresContactos);
    const QString pagina = DirPrograma + QStringLiteral("html/index.html");
    QFile::remove(pagina);
    {
        auto menu = VentanaMostrada(true);
        QVERIFY(!menu->acMenu_Ayuda->isVisible());
        menu->show();
        QVERIFY(testsupport::waitExposed(menu.get()));
        QTest::keyClick(menu.get(), Qt::Key_F1);
        QVERIFY(platform::recordedUrls().isEmpty());
    }

    QVERIFY(QDir(DirPrograma).mkpath(QStringLiteral("html")));
    QFile f(pagina);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    auto menu = VentanaMostrada(true);
    QVERIFY(menu->acMenu_Ayuda->isVisible());
    QCOMPARE(menu->acMenu_Ayuda->shortcut(), QKeySequence(Qt::Key_F1));
    menu->show();
    QVERIFY(testsupport::waitExposed(menu.get()));
    menu->activateWindow();
    QTRY_VERIFY(menu->isActiveWindow());
    QTest::keyClick(menu.get(), Qt::Key_F1);
    QCOMPARE(platform::recordedUrls(), QList<QUrl>{QUrl::fromLocalFile(pagina)});
    QFile::remove(pagina);
}

void TestMenu::menuContextual()
{
    m_agenda->reemplazar(TresContactos);
    auto menu = VentanaMostrada(true);
    QMenu* contextual = menu->MenuContextual;

    const QList<QPair<QString, QStringList>> esperado = {
        {"&Menú", {"&Ayuda", "&Salir"}},
        {"M&aestros", {"&Agenda"}},
        {"&Configuración", {"&Configuración"}},
        {"&Varios", {"&Copias de seguridad", "&Restaurar copias de seguridad", "&Acerca de"}},
    };
    const QList<QAction*> menus = contextual->actions();
    QCOMPARE(menus.size(), esperado.size());
    for (int i = 0; i < menus.size(); ++i) {
        QCOMPARE(menus[i]->text(), esperado[i].first);
        QVERIFY(menus[i]->menu());
        QStringList textos;
        for (QAction* a : menus[i]->menu()->actions())
            textos << a->text();
        QCOMPARE(textos, esperado[i].second);
    }

    // Entries follow their actions: the help page is missing, so Ayuda is hidden.
    QAction* ayuda = menus[0]->menu()->actions()[0];
    QAction* salir = menus[0]->menu()->actions()[1];
    QVERIFY(!ayuda->isVisible());
    QVERIFY(salir->isEnabled());
    QAction* agenda = menus[1]->menu()->actions()[0];
    QCOMPARE(agenda->isEnabled(), menu->acMae_Agenda->isEnabled());
    menu->acMae_Agenda->setEnabled(!menu->acMae_Agenda->isEnabled());
    QCOMPARE(agenda->isEnabled(), menu->acMae_Agenda->isEnabled());

    // An entry triggers its action: Salir asks.
    QSignalSpy cerrada(menu.get(), &TfMenu::cerrada);
    platform::queueAnswer(platform::MsgAnswer::Yes);
    salir->trigger();
    QCOMPARE(cerrada.count(), 1);
}

void TestMenu::bandejaYMinimizar()
{
    m_agenda->reemplazar(TresContactos);
    auto menu = VentanaMostrada(true);
    QVERIFY(!menu->isVisible());
    QVERIFY(menu->TrayIcon1->contextMenu() == nullptr);

    // Trays without double click report one activation; either brings the window back.
    for (auto razon : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick}) {
        emit menu->TrayIcon1->activated(razon);
        QVERIFY(menu->isVisible());
        QVERIFY(testsupport::waitExposed(menu.get()));
        menu->showMinimized();
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(menu->Timer1->isActive());
    }
    emit menu->TrayIcon1->activated(QSystemTrayIcon::Context);
    QVERIFY(!menu->isVisible());
    // Reactivation shows it in its normal state.
    menu->RecibirReactivacion();
    QVERIFY(menu->isVisible());
    QVERIFY(!menu->isMinimized());
}

void TestMenu::minimizarConVentanaModal()
{
    m_agenda->reemplazar(TresContactos);
    auto menu = VentanaMostrada(false);
    QVERIFY(testsupport::waitExposed(menu.get()));
    // Some window managers minimise a modal window together with its owner.
    QDialog modal(menu.get());
    modal.setModal(true);
    modal.show();
    QVERIFY(testsupport::waitExposed(&modal));
    QCOMPARE(QApplication::activeModalWidget(), &modal);
    modal.showMinimized();
    menu->showMinimized();
    QTRY_VERIFY(!menu->isVisible());

    // Brought back, the main window comes with its modal window in front, not minimised.
    menu->RecibirReactivacion();
    QVERIFY(menu->isVisible());
    QVERIFY(!menu->isMinimized());
    QVERIFY(modal.isVisible());
    QVERIFY(!modal.isMinimized());
    QVERIFY(testsupport::waitExposed(&modal));
}

void TestMenu::minimizarSinVolverAMostrar()
{
    m_agenda->reemplazar(TresContactos);
    auto menu = VentanaMostrada(false);
    QVERIFY(testsupport::waitExposed(menu.get()));
    QWindow* nativa = menu->windowHandle();
    QVERIFY(nativa);
    // Everything the event loop had to do before now has been done.
    const auto vueltaDelBucle = [] {
        bool hecho = false;
        QTimer::singleShot(0, [&hecho] { hecho = true; });
        QTRY_VERIFY(hecho);
    };

    // While it waits in the tray its native window stays minimised: taking it out of that
    // state maps the hidden window again on X11, a dead frame on the desktop.
    menu->showMinimized();
    QTRY_VERIFY(!menu->isVisible());
    vueltaDelBucle();
    QVERIFY(!menu->isVisible());
    // (Wayland keeps no minimised state to take it out of.)
    if (!EnWayland())
        QVERIFY(nativa->windowStates() & Qt::WindowMinimized);

    // Brought back, it is shown in its normal state and painted.
    emit menu->TrayIcon1->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(testsupport::waitExposed(menu.get()));
    QVERIFY(!menu->isMinimized());
    QVERIFY(!(nativa->windowStates() & Qt::WindowMinimized));

    // A minimise whose answer comes after the window was brought back leaves it shown.
    menu->showMinimized();
    menu->RecibirReactivacion();
    vueltaDelBucle();
    QVERIFY(menu->isVisible());
    QVERIFY(!menu->isMinimized());
}

// Without a tray, the task bar is the only way back: the window never hides.
void TestMenu::sinBandeja()
{
    m_agenda->reemplazar(TresContactos);
    platform::setTrayAvailableForTests(false);
    auto restaurar = qScopeGuard([] { platform::setTrayAvailableForTests(true); });
    // "/autorun" starts it minimised, not hidden.
    auto menu = VentanaMostrada(true);
    QVERIFY(menu->isVisible());
    // The compositor minimises without telling; the window is mapped all the same.
    QVERIFY(menu->isMinimized() || EnWayland());
    menu->RecibirReactivacion();
    QVERIFY(testsupport::waitExposed(menu.get()));
    QVERIFY(!menu->isMinimized());
    // Minimised, it stays in the task bar.
    menu->showMinimized();
    const auto vueltaDelBucle = [] {
        bool hecho = false;
        QTimer::singleShot(0, [&hecho] { hecho = true; });
        QTRY_VERIFY(hecho);
    };
    vueltaDelBucle();
    QVERIFY(menu->isVisible());
    QVERIFY(menu->isMinimized() || EnWayland());
}

// A later start brings the window to the front. On Wayland a client can neither raise its
// window nor learn that it was minimised: without activation the window is mapped anew.
void TestMenu::vueltaAlFrente()
{
    m_agenda->reemplazar(TresContactos);
    auto menu = VentanaMostrada(false);
    QVERIFY(testsupport::waitExposed(menu.get()));
    QSignalSpy visibilidad(menu->windowHandle(), &QWindow::visibleChanged);
    qunsetenv("XDG_ACTIVATION_TOKEN");
    menu->RecibirReactivacion(QStringLiteral("testigo-1"));
    QVERIFY(testsupport::waitExposed(menu.get()));
    QVERIFY(menu->isVisible());
    if (EnWayland() && !platform::compositorOffersActivation()) {
        QCOMPARE(visibilidad.count(), 2);
        QCOMPARE(visibilidad.at(0).at(0).toBool(), false);
        QCOMPARE(visibilidad.at(1).at(0).toBool(), true);
    } else {
        QCOMPARE(visibilidad.count(), 0);
    }
    // Where it is taken, the token is Qt's to use once; nowhere is it left behind.
    QVERIFY(qEnvironmentVariableIsEmpty("XDG_ACTIVATION_TOKEN"));
}

// A window waiting in a tray that goes away moves to the task bar.
void TestMenu::laBandejaSeVa()
{
    m_agenda->reemplazar(TresContactos);
    auto restaurar = qScopeGuard([] { platform::setTrayAvailableForTests(true); });
    auto menu = VentanaMostrada(true);
    QVERIFY(!menu->isVisible());
    platform::setTrayAvailableForTests(false);
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 15000);
    QVERIFY(menu->isMinimized() || EnWayland());
}

QTEST_MAIN(TestMenu)
#include "test_menu.moc"
