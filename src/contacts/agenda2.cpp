#include "contacts/agenda2.h"

#include "common/funcion.h"
#include "contacts/agenda1.h"
#include "controls/ezDBRichEdit.h"
#include "data/cp1252.h"
#include "data/dataset.h"
#include "data/fieldlink.h"
#include "platform/busycursor.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include "storage/imagenes/imagenes.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

namespace {

constexpr int kAnchoCliente = 685;
constexpr int kAltoCliente = 403;
constexpr int kAltoControl = 21;
constexpr int kColumnaEtiquetas = 94;

// Name input in capitals, and only what a Windows-1252 column can store. A letter whose
// capital that code page lacks (or that becomes two letters) is kept as typed.
class TValidadorMayusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QString mayuscula = QString(input.at(i)).toUpper();
            if (mayuscula.size() == 1 && data::cp1252::canEncode(mayuscula.at(0)))
                input[i] = mayuscula.at(0);
        }
        return data::cp1252::canEncode(input) ? Acceptable : Invalid;
    }
};

} // namespace

void TCbCierre::hidePopup()
{
    QComboBox::hidePopup();
    // The list closes before the clicked entry becomes current: report it afterwards.
    QTimer::singleShot(0, this, &TCbCierre::closeUp);
}

void TEdCampo::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!autoSelect_ && hasSelectedText() && selectedText() == text())
        deselect();
}

bool TDtpFecha::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

TfAgenda2::TfAgenda2(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Agenda"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont fuente(QStringLiteral("MS Sans Serif"));
    fuente.setPointSize(8);
    setFont(fuente);
    setFixedSize(kAnchoCliente, kAltoCliente);

    Pc1 = new QTabWidget(this);
    Pc1->setObjectName(QStringLiteral("Pc1"));
    Pc1->setGeometry(0, 0, kAnchoCliente, 353);
    TsDp = new QWidget;
    TsDp->setObjectName(QStringLiteral("TsDp"));
    TsObs = new QWidget;
    TsObs->setObjectName(QStringLiteral("TsObs"));
    Pc1->addTab(TsDp, QIcon(ImagenDm(IndiceDm::Contacto)), QStringLiteral("Contacto"));
    Pc1->addTab(TsObs, QIcon(ImagenDm(IndiceDm::Observaciones)), QStringLiteral("Observaciones"));

    const QFontMetrics fm(fuente);
    // A label right-aligned to the label column, or from a given left edge.
    const auto etiqueta = [&](const QString& texto, int top, int left = -1) {
        auto* l = new QLabel(texto, TsDp);
        const int ancho = fm.horizontalAdvance(texto) + 2;
        const int x = left >= 0 ? left : kColumnaEtiquetas - ancho;
        l->setGeometry(x, top + (kAltoControl - fm.height()) / 2, ancho, fm.height());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    data::DataSet* dataset = ds();
    const auto edit = [&](const QString& field, int left, int top, int width, bool autoSelect) {
        auto* e = new TEdCampo(autoSelect, TsDp);
        e->setObjectName(field);
        e->setGeometry(left, top, width, kAltoControl);
        if (dataset)
            data::FieldLink::bind(e, dataset, field);
        return e;
    };

    etiqueta(QStringLiteral("Nombre"), 21);
    DbEdNom = edit(QStringLiteral("NOMBRE"), 108, 21, 461, false);
    DbEdNom->setValidator(new TValidadorMayusculas(DbEdNom));
    etiqueta(QStringLiteral("Dirección"), 48);
    DBEdit7 = edit(QStringLiteral("DIRECCION"), 108, 48, 461, false);
    DBEdit10 = edit(QStringLiteral("DIRECCION2"), 108, 75, 461, true);
    etiqueta(QStringLiteral("CP"), 102);
    DBEdit9 = edit(QStringLiteral("CP"), 108, 102, 69, false);
    etiqueta(QStringLiteral("Población"), 102, 188);
    DBEdit8 = edit(QStringLiteral("POBLACION"), 244, 102, 325, false);
    etiqueta(QStringLiteral("Provincia"), 129);
    DBEdit3 = edit(QStringLiteral("PROVINCIA"), 108, 129, 281, true);
    etiqueta(QStringLiteral("Pais"), 156);
    DBEdit1 = edit(QStringLiteral("PAIS"), 108, 156, 281, true);
    etiqueta(QStringLiteral("Teléfono"), 187);
    DBEdit11 = edit(QStringLiteral("TELEFONO"), 108, 187, 281, false);
    etiqueta(QStringLiteral("Móvil"), 214);
    DbEdSms = edit(QStringLiteral("MOVIL"), 108, 214, 281, false);
    LbEmail = etiqueta(QStringLiteral("Email"), 241);
    LbEmail->setObjectName(QStringLiteral("LbEmail"));
    QFont subrayada = fuente;
    subrayada.setUnderline(true);
    LbEmail->setFont(subrayada);
    QPalette azul = LbEmail->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 255));
    LbEmail->setPalette(azul);
    LbEmail->setCursor(Qt::PointingHandCursor);
    LbEmail->installEventFilter(this);
    DbEdEmail = edit(QStringLiteral("EMAIL"), 108, 241, 461, false);
    SbCopyEmail = new QToolButton(TsDp);
    SbCopyEmail->setObjectName(QStringLiteral("SbCopyEmail"));
    SbCopyEmail->setGeometry(575, 241, 23, 22);
    SbCopyEmail->setIcon(QIcon(ImagenDm(IndiceDm::Copiar)));
    SbCopyEmail->setFocusPolicy(Qt::NoFocus);
    SbCopyEmail->setToolTip(QStringLiteral("Copiar al portapapeles"));
    connect(SbCopyEmail, &QToolButton::clicked, this, &TfAgenda2::SbCopyEmailClick);

    etiqueta(QStringLiteral("Onomástica"), 268, 208);
    CbDias = new TCbCierre(TsDp);
    CbDias->setObjectName(QStringLiteral("CbDias"));
    CbDias->setGeometry(276, 268, 49, kAltoControl);
    CbDias->setEditable(true);
    CbDias->setInsertPolicy(QComboBox::NoInsert);
    CbDias->setMaxVisibleItems(15);
    CbMess = new TCbCierre(TsDp);
    CbMess->setObjectName(QStringLiteral("CbMess"));
    CbMess->setGeometry(340, 268, 133, kAltoControl);
    CbMess->setMaxVisibleItems(12);
    etiqueta(QStringLiteral("Fecha Nacimiento"), 268, 8);
    DtpFn = new TDtpFecha(TsDp);
    DtpFn->setObjectName(QStringLiteral("DtpFn"));
    DtpFn->setGeometry(108, 268, 93, kAltoControl);
    DtpFn->setCalendarPopup(true);
    DtpFn->setDisplayFormat(FormatoFechaCorta());
    DtpFn->setMinimumDate(QDate(100, 1, 1));
    connect(CbDias, &TCbCierre::closeUp, this, &TfAgenda2::CbDiasCloseUp);
    connect(CbMess, &TCbCierre::closeUp, this, &TfAgenda2::CbMessCloseUp);

    ezDBRichEdit1 = new TezDBRichEdit(TsObs);
    ezDBRichEdit1->setObjectName(QStringLiteral("ezDBRichEdit1"));
    ezDBRichEdit1->setFrameShape(QFrame::NoFrame);
    QPalette amarillo = ezDBRichEdit1->palette();
    amarillo.setColor(QPalette::Base, QColor(255, 255, 185));
    ezDBRichEdit1->setPalette(amarillo);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(10);
    ezDBRichEdit1->setFont(arial);
    ezDBRichEdit1->document()->setDefaultFont(arial);
    auto* capaObs = new QVBoxLayout(TsObs);
    capaObs->setContentsMargins(0, 0, 0, 0);
    capaObs->addWidget(ezDBRichEdit1);
    if (dataset)
        ezDBRichEdit1->setDataField(dataset, QStringLiteral("OBS"));

    BbGuardaCli =
        new QPushButton(QIcon(ImagenDm(IndiceDm::Guardar)), QStringLiteral("Guardar"), this);
    BbGuardaCli->setObjectName(QStringLiteral("BbGuardaCli"));
    BbGuardaCli->setGeometry(375, 363, 150, 29);
    BbGuardaCli->setDefault(true);
    BbSalir = new QPushButton(QIcon(ImagenDm(IndiceDm::Salir)), QStringLiteral("Salir"), this);
    BbSalir->setObjectName(QStringLiteral("BbSalir"));
    BbSalir->setGeometry(531, 363, 146, 29);
    BbSalir->setAutoDefault(false);
    connect(BbGuardaCli, &QPushButton::clicked, this, &TfAgenda2::BbGuardaCliClick);
    connect(BbSalir, &QPushButton::clicked, this, &TfAgenda2::BbSalirClick);

    // The tab order is the order of creation: page control, the fields of the contact tab
    // (the name-day boxes before the date), the notes, Guardar, Salir.
}

TfAgenda2::~TfAgenda2() = default;

data::DataSet* TfAgenda2::ds() const
{
    return fAgenda1 ? fAgenda1->IbdCli : nullptr;
}

bool TfAgenda2::editando() const
{
    const data::DataSet* d = ds();
    return d && (d->state() == data::State::Edit || d->state() == data::State::Insert);
}

void TfAgenda2::AsegurarEdicion()
{
    if (!editando())
        ds()->edit();
}

void TfAgenda2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    FormShow();
}

void TfAgenda2::FormShow()
{
    platform::BusyCursor cursor;
    data::DataSet* d = ds();
    const QVariant fecha = d ? d->value(QStringLiteral("FECHANACI")) : QVariant();
    DtpFn->setDate(fecha.isValid() ? fecha.toDate() : NumeroAFecha(0));

    for (quint16 mes = 1; mes <= 12; ++mes)
        CbMess->addItem(NombreMes(mes));
    for (int dia = 1; dia <= 31; ++dia)
        CbDias->addItem(QString::number(dia));
    CbDias->setCurrentIndex(-1);
    CbMess->setCurrentIndex(-1);
    const int diasanto = d ? d->value(QStringLiteral("DIASANTO")).toInt() : 0;
    const int messanto = d ? d->value(QStringLiteral("MESSANTO")).toInt() : 0;
    if (diasanto > 0)
        CbDias->setCurrentIndex(diasanto - 1);
    if (messanto > 0)
        CbMess->setCurrentIndex(messanto - 1);

    Pc1->setCurrentIndex(fAgenda1 ? fAgenda1->pubPestana : 0);
    if (swAlta) {
        Pc1->setTabVisible(1, false);
        DbEdNom->setFocus();
    } else {
        BbGuardaCli->setFocus();
    }
}

void TfAgenda2::CbDiasCloseUp()
{
    if (CbDias->currentIndex() < 0 || !ds())
        return;
    AsegurarEdicion();
    ds()->setValue(QStringLiteral("DIASANTO"), CbDias->currentIndex() + 1);
}

void TfAgenda2::CbMessCloseUp()
{
    if (CbMess->currentIndex() < 0 || !ds())
        return;
    AsegurarEdicion();
    ds()->setValue(QStringLiteral("MESSANTO"), CbMess->currentIndex() + 1);
}

void TfAgenda2::BbGuardaCliClick()
{
    data::DataSet* d = ds();
    if (!d)
        return;
    if (d->value(QStringLiteral("NOMBRE")).toString().isEmpty()) {
        platform::showMessage(this, QStringLiteral("¡ Atención !"),
                              QStringLiteral("Debe introducir el nombre del contacto"),
                              platform::MsgIcon::Information);
        DbEdNom->setFocus();
        return;
    }
    platform::BusyCursor cursor;
    AsegurarEdicion();
    d->setValue(QStringLiteral("FECHANACI"), DtpFn->date());
    if (editando())
        d->post();
    cursor.restore();
    accept();
}

void TfAgenda2::BbSalirClick()
{
    if (data::DataSet* d = ds())
        d->cancel();
    reject();
}

void TfAgenda2::keyPressEvent(QKeyEvent* event)
{
    // Esc is the Salir button: the row's changes are dropped.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BbSalirClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfAgenda2::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void TfAgenda2::FormClose()
{
    // Closed without Guardar or Salir: a new contact is dropped, an edited one is kept.
    data::DataSet* d = ds();
    if (!d)
        return;
    if (d->state() == data::State::Insert)
        d->cancel();
    else if (d->state() == data::State::Edit)
        d->post();
}

bool TfAgenda2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LbEmail && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        LbEmailClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfAgenda2::LbEmailClick()
{
    const QString direccion = DbEdEmail->text();
    if (direccion.isEmpty()) {
        platform::showMessage(this, QStringLiteral("¡ Atencion !"),
                              QStringLiteral("Debe introducir el correo electrónico del contacto."),
                              platform::MsgIcon::Warning);
        return;
    }
    platform::openMail(direccion);
}

void TfAgenda2::SbCopyEmailClick()
{
    DbEdEmail->selectAll();
    DbEdEmail->copy();
}
