#include "settings/acercade.h"

#include "common/direcciones.h"
#include "common/funcion.h"
#include "controls/ventanas.h"
#include "platform/messagebox.h"
#include "settings/informacion.h"
#include "settings/recursos.h"
#include "storage/imagenes/imagenes.h"

#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

TfAcercade::TfAcercade(QWidget* parent) : QDialog(parent)
{
    CargarImagenesAjustes();
    setWindowTitle(QStringLiteral("Acerca de Memorelia"));
    PrepararMarco(this, Marco::Cerrar, QSize(498, 320));
    setFont(Tahoma(11));

    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(0, 0, 498, 320);
    TsAcercade = new QWidget;
    TsInformacion = new QWidget;
    PageControl1->addTab(TsAcercade, QStringLiteral("Acerca de"));
    PageControl1->addTab(TsInformacion, QStringLiteral("más información"));

    GroupBox1 = new QGroupBox(TsAcercade);
    GroupBox1->setGeometry(8, 5, 473, 282);

    ImageLogo = new QLabel(GroupBox1);
    const QPixmap logo(QStringLiteral(":/settings/logo.png"));
    ImageLogo->setPixmap(logo);
    ImageLogo->setGeometry(8, 12, logo.width(), logo.height());
    ImageLogo->setCursor(Qt::PointingHandCursor);
    ImageLogo->setToolTip(DireccionWeb);
    ImageLogo->installEventFilter(this);

    LbVer = new QLabel(GroupBox1);
    LbVer->setGeometry(24, 208, 421, 14);
    LbVer->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LbVer->setFont(Tahoma(12));

    Button1 = new QPushButton(QStringLiteral("Ok"), GroupBox1);
    Button1->setGeometry(199, 244, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TfAcercade::Button1Click);

    // The text fills the page above the copy button, which keeps to the right edge.
    Memo1 = new QTextEdit;
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setAcceptRichText(false);
    Memo1->setLineWrapMode(QTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BbCopy = new QPushButton(QIcon(ImagenDm(IndiceDm::Copiar)),
                             QStringLiteral("Copiar al portapapeles"));
    BbCopy->setFixedSize(193, 25);
    connect(BbCopy, &QPushButton::clicked, this, &TfAcercade::BbCopyClick);
    auto* capas = new QVBoxLayout(TsInformacion);
    capas->setContentsMargins(0, 0, 4, 4);
    capas->setSpacing(4);
    capas->addWidget(Memo1);
    capas->addWidget(BbCopy, 0, Qt::AlignRight);

    PageControl1->setCurrentIndex(0);
    LbVer->setText(VersionPrograma());
    Memo1->clear();
    Memo1->setPlainText(LineasInformacion().join(QLatin1Char('\n')));
}

bool TfAcercade::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ImageLogo && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        ImageLogo->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        ImageLogoClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfAcercade::Button1Click()
{
    close();
}

void TfAcercade::BbCopyClick()
{
    Memo1->selectAll();
    Memo1->copy();
    platform::showMessage(this, QStringLiteral("Info"), QStringLiteral("Copiado al portapapeles."),
                          platform::MsgIcon::Information);
}

void TfAcercade::ImageLogoClick()
{
    AbrirDireccion(ImageLogo->toolTip());
}
