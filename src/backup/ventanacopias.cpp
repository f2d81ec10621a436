#include "backup/ventanacopias.h"

#include "controls/ventanas.h"
#include "engine/error.h"
#include "platform/application.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>

namespace {

constexpr int AnchoCliente = 458;
constexpr int AltoCliente = 391;

// Our own small pictures for the two buttons: a green arrow to start, a door to leave.
QIcon DibujoIniciar()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 90, 0), 1));
    g.setBrush(QColor(40, 170, 40));
    const QPointF punta[] = {{4, 2}, {13, 8}, {4, 14}};
    g.drawPolygon(punta, 3);
    return QIcon(p);
}

QIcon DibujoSalir()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(80, 40, 0));
    g.setBrush(QColor(150, 90, 30));
    g.drawRect(3, 1, 9, 14);
    g.setBrush(QColor(250, 220, 0));
    g.drawEllipse(9, 7, 2, 2);
    return QIcon(p);
}

} // namespace

VentanaCopias::VentanaCopias(QWidget* parent, const QString& titulo, int altoMemo,
                             QString textoFallo)
    : QDialog(parent), margenMemo(AltoCliente - altoMemo), textoFallo(std::move(textoFallo))
{
    setWindowTitle(titulo);
    PrepararMarco(this, Marco::MenuSistema, QSize(AnchoCliente, AltoCliente));
    setFont(MsSansSerif(8));
    AlMostrar(
        this, [this] { FormShow(); }, Muestras::Todas);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    BbGo = new QPushButton(DibujoIniciar(), QString(), this);
    BbGo->setObjectName(QStringLiteral("BbGo"));
    BbGo->setEnabled(false);
    BbGo->setAutoDefault(false);

    BbSalir = new QPushButton(DibujoSalir(), QStringLiteral("Salir"), this);
    BbSalir->setObjectName(QStringLiteral("BbSalir"));
    BbSalir->setAutoDefault(false);
    connect(BbSalir, &QPushButton::clicked, this, &QDialog::close);

    Sb1 = new QStatusBar(this);
    Sb1->setObjectName(QStringLiteral("Sb1"));
    Sb1->setSizeGripEnabled(true);

    setTabOrder(Memo1, BbGo);
    setTabOrder(BbGo, BbSalir);
}

QStringList VentanaCopias::LineasMemo() const
{
    QStringList lineas;
    for (QTextBlock b = Memo1->document()->begin(); b.isValid(); b = b.next())
        lineas << b.text();
    // An empty memo still has one empty block.
    if (lineas.size() == 1 && lineas.front().isEmpty() && Memo1->document()->isEmpty())
        lineas.clear();
    return lineas;
}

QString VentanaCopias::TextoEstado() const
{
    return Sb1->currentMessage();
}

void VentanaCopias::AnadirLineas(const QStringList& lineas)
{
    for (const QString& l : lineas)
        Memo1->appendPlainText(l);
}

void VentanaCopias::AnadirLineaServicio(const QString& linea)
{
    Memo1->appendPlainText(linea);
    // Keeps the window painted while the service runs; clicks and keys wait (busy cursor).
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void VentanaCopias::PonerEstado(const QString& texto)
{
    if (texto.isEmpty())
        Sb1->clearMessage();
    else
        Sb1->showMessage(texto);
}

void VentanaCopias::MostrarError(const QString& texto)
{
    platform::Application::reportError(texto);
}

void VentanaCopias::TerminarTrabajo(platform::BusyCursor& cursor, const QString& error)
{
    swOcupado = false;
    BbGo->setEnabled(true);
    BbSalir->setEnabled(true);
    cursor.restore();
    if (!error.isEmpty()) {
        PonerEstado(textoFallo);
        MostrarError(error);
        return;
    }
    PonerEstado(QStringLiteral("Terminado"));
    QApplication::beep();
}

void VentanaCopias::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int ancho = w - (AnchoCliente - 439);
    Memo1->setGeometry(8, 8, ancho, h - margenMemo);
    BbGo->setGeometry(8, h - (AltoCliente - 307), ancho, 29);
    BbSalir->setGeometry(8, h - (AltoCliente - 339), ancho, 29);
    Sb1->setGeometry(0, h - 19, w, 19);
}

void VentanaCopias::closeEvent(QCloseEvent* event)
{
    if (swOcupado) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void VentanaCopias::reject()
{
    if (!swOcupado)
        QDialog::reject();
}

QString TextoExcepcion(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const data::Error*>(&e))
        return d->text();
    return QString::fromUtf8(e.what());
}
