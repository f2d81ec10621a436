#include "contacts/agenda2.h"

#include "common/funcion.h"
#include "contacts/agenda1.h"
#include "contacts/listacontactos.h"
#include "contacts/santoral.h"
#include "controls/ezDBRichEdit.h"
#include "controls/ventanas.h"
#include "data/cp1252validator.h"
#include "data/dataset.h"
#include "data/fieldlink.h"
#include "engine/cp1252.h"
#include "platform/application.h"
#include "platform/busycursor.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include "storage/columnasagenda.h"
#include "storage/imagenes/imagenes.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kAnchoCliente = 685;
constexpr int kAltoCliente = 403;
constexpr int kAltoControl = 21;
constexpr int kColumnaEtiquetas = 94;

} // namespace

namespace {

// What assistive technology sees of a CbCierre: the standard combo box, except that its name
// is its own (the stock one on this platform gives the value as the name).
class CbCierreAccesible : public QAccessibleWidget {
public:
    explicit CbCierreAccesible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return box()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (child && this->child(i) && this->child(i)->object() == child->object())
                return i;
        return -1;
    }
    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << showMenuAction() << pressAction();
    }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return QAccessibleWidget::doAction(action);
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }
};

QAccessibleInterface* FabricaAccesible(const QString& clase, QObject* objeto)
{
    if (clase == QLatin1String("CbCierre"))
        if (auto* box = qobject_cast<CbCierre*>(objeto))
            return new CbCierreAccesible(box);
    return nullptr;
}

} // namespace

CbCierre::CbCierre(QWidget* parent) : QComboBox(parent)
{
    static const bool instalada = [] {
        QAccessible::installFactory(FabricaAccesible);
        return true;
    }();
    Q_UNUSED(instalada);
}

void CbCierre::hidePopup()
{
    QComboBox::hidePopup();
    // The list closes before the clicked entry becomes current: report it afterwards.
    QTimer::singleShot(0, this, &CbCierre::closeUp);
}

void EdCampo::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!m_autoSelect && hasSelectedText() && selectedText() == text())
        deselect();
}

bool DtpFecha::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

TfAgenda2::TfAgenda2(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Agenda"));
    PrepararMarco(this, Marco::Cerrar, QSize(kAnchoCliente, kAltoCliente));
    const QFont fuente = MsSansSerif(8);
    setFont(fuente);
    AlMostrar(
        this, [this] { FormShow(); }, Muestras::Primera);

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
        auto* e = new EdCampo(autoSelect, TsDp);
        e->setObjectName(field);
        e->setGeometry(left, top, width, kAltoControl);
        // A column stored in capitals is typed in capitals; the blanks are the post's.
        const ColumnaAgenda* col = ColumnaDescritaDe(qPrintable(field));
        e->setValidator(
            new data::Cp1252Validator(e, col && col->norma == NormaColumna::MayusculasRecortar));
        if (dataset)
            data::FieldLink::bind(e, dataset, field);
        return e;
    };

    // Each label names its control for assistive technology (its buddy).
    DbEdNom = edit(QStringLiteral("NOMBRE"), 108, 21, 461, false);
    etiqueta(QStringLiteral("Nombre"), 21)->setBuddy(DbEdNom);
    DBEdit7 = edit(QStringLiteral("DIRECCION"), 108, 48, 461, false);
    etiqueta(QStringLiteral("Dirección"), 48)->setBuddy(DBEdit7);
    DBEdit10 = edit(QStringLiteral("DIRECCION2"), 108, 75, 461, true);
    DBEdit10->setAccessibleName(QStringLiteral("Dirección: segunda línea"));
    DBEdit9 = edit(QStringLiteral("CP"), 108, 102, 69, false);
    etiqueta(QStringLiteral("CP"), 102)->setBuddy(DBEdit9);
    DBEdit8 = edit(QStringLiteral("POBLACION"), 244, 102, 325, false);
    etiqueta(QStringLiteral("Población"), 102, 188)->setBuddy(DBEdit8);
    DBEdit3 = edit(QStringLiteral("PROVINCIA"), 108, 129, 281, true);
    etiqueta(QStringLiteral("Provincia"), 129)->setBuddy(DBEdit3);
    DBEdit1 = edit(QStringLiteral("PAIS"), 108, 156, 281, true);
    etiqueta(QStringLiteral("Pais"), 156)->setBuddy(DBEdit1);
    DBEdit11 = edit(QStringLiteral("TELEFONO"), 108, 187, 281, false);
    etiqueta(QStringLiteral("Teléfono"), 187)->setBuddy(DBEdit11);
    DbEdSms = edit(QStringLiteral("MOVIL"), 108, 214, 281, false);
    etiqueta(QStringLiteral("Móvil"), 214)->setBuddy(DbEdSms);
    DbEdEmail = edit(QStringLiteral("EMAIL"), 108, 241, 461, false);
    LbEmail = etiqueta(QStringLiteral("Email"), 241);
    LbEmail->setBuddy(DbEdEmail);
    LbEmail->setObjectName(QStringLiteral("LbEmail"));
    QFont subrayada = fuente;
    subrayada.setUnderline(true);
    LbEmail->setFont(subrayada);
    QPalette azul = LbEmail->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 255));
    LbEmail->setPalette(azul);
    LbEmail->setCursor(Qt::PointingHandCursor);
    LbEmail->installEventFilter(this);
    SbCopyEmail = new QToolButton(TsDp);
    SbCopyEmail->setObjectName(QStringLiteral("SbCopyEmail"));
    SbCopyEmail->setGeometry(575, 241, 23, 22);
    SbCopyEmail->setIcon(QIcon(ImagenDm(IndiceDm::Copiar)));
    SbCopyEmail->setFocusPolicy(Qt::NoFocus);
    SbCopyEmail->setToolTip(QStringLiteral("Copiar al portapapeles"));
    SbCopyEmail->setAccessibleName(SbCopyEmail->toolTip());
    connect(SbCopyEmail, &QToolButton::clicked, this, &TfAgenda2::SbCopyEmailClick);

    QLabel* lbSanto = etiqueta(QStringLiteral("Onomástica"), 268, 208);
    CbDias = new CbCierre(TsDp);
    lbSanto->setBuddy(CbDias);
    CbDias->setAccessibleName(QStringLiteral("Onomástica: día"));
    CbDias->setObjectName(QStringLiteral("CbDias"));
    CbDias->setGeometry(276, 268, 49, kAltoControl);
    CbDias->setEditable(true);
    CbDias->setInsertPolicy(QComboBox::NoInsert);
    CbDias->setMaxVisibleItems(15);
    CbMess = new CbCierre(TsDp);
    CbMess->setObjectName(QStringLiteral("CbMess"));
    CbMess->setGeometry(340, 268, 133, kAltoControl);
    CbMess->setMaxVisibleItems(12);
    CbMess->setAccessibleName(QStringLiteral("Onomástica: mes"));
    // Under the name-day boxes, where the anniversary's row leaves room.
    // Like the copy button, it takes no focus: the fields' tab order stays; Alt+T presses it.
    BbSantoral = new QPushButton(QStringLiteral("San&toral…"), TsDp);
    BbSantoral->setObjectName(QStringLiteral("BbSantoral"));
    BbSantoral->setGeometry(340, 295, 133, kAltoControl + 2);
    BbSantoral->setAutoDefault(false);
    BbSantoral->setFocusPolicy(Qt::NoFocus);
    connect(BbSantoral, &QPushButton::clicked, this, &TfAgenda2::BbSantoralClick);
    QLabel* lbNacimiento = etiqueta(QStringLiteral("Fecha Nacimiento"), 268, 8);
    DtpFn = new DtpFecha(TsDp);
    lbNacimiento->setBuddy(DtpFn);
    DtpFn->setObjectName(QStringLiteral("DtpFn"));
    DtpFn->setGeometry(108, 268, 93, kAltoControl);
    DtpFn->setCalendarPopup(true);
    DtpFn->setDisplayFormat(FormatoFechaCorta());
    DtpFn->setMinimumDate(QDate(100, 1, 1));
    CbFnSinAnio = new QCheckBox(QStringLiteral("Año desconocido"), TsDp);
    CbFnSinAnio->setObjectName(QStringLiteral("CbFnSinAnio"));
    CbFnSinAnio->setGeometry(480, 268, 130, kAltoControl);

    // The anniversary may be empty: its box says whether the picker holds one.
    CbAniversario = new QCheckBox(QStringLiteral("Aniversario"), TsDp);
    CbAniversario->setObjectName(QStringLiteral("CbAniversario"));
    CbAniversario->setLayoutDirection(Qt::RightToLeft);
    {
        const int ancho = fm.horizontalAdvance(CbAniversario->text()) + 24;
        CbAniversario->setGeometry(kColumnaEtiquetas - ancho, 295, ancho, kAltoControl);
    }
    DtpAniv = new DtpFecha(TsDp);
    DtpAniv->setObjectName(QStringLiteral("DtpAniv"));
    DtpAniv->setAccessibleName(CbAniversario->text());
    DtpAniv->setGeometry(108, 295, 93, kAltoControl);
    DtpAniv->setCalendarPopup(true);
    DtpAniv->setDisplayFormat(FormatoFechaCorta());
    DtpAniv->setMinimumDate(QDate(100, 1, 1));
    DtpAniv->setEnabled(false);
    CbAnivSinAnio = new QCheckBox(QStringLiteral("Año desconocido"), TsDp);
    CbAnivSinAnio->setObjectName(QStringLiteral("CbAnivSinAnio"));
    CbAnivSinAnio->setGeometry(480, 295, 130, kAltoControl);
    CbAnivSinAnio->setEnabled(false);
    connect(CbAniversario, &QCheckBox::toggled, this, [this](bool puesto) {
        DtpAniv->setEnabled(puesto);
        CbAnivSinAnio->setEnabled(puesto);
    });
    connect(CbFnSinAnio, &QCheckBox::clicked, this, [this] { CambiarSinAnio(DtpFn, CbFnSinAnio); });
    connect(CbAnivSinAnio, &QCheckBox::clicked, this,
            [this] { CambiarSinAnio(DtpAniv, CbAnivSinAnio); });
    for (DtpFecha* dtp : {DtpFn, DtpAniv}) {
        connect(dtp, &QDateEdit::dateChanged, this,
                [this, dtp] { m_fechasFueraDeRango.removeAll(dtp->objectName()); });
    }
    connect(CbAniversario, &QCheckBox::toggled, this,
            [this] { m_fechasFueraDeRango.removeAll(DtpAniv->objectName()); });
    connect(CbDias, &CbCierre::closeUp, this, &TfAgenda2::CbDiasCloseUp);
    connect(CbMess, &CbCierre::closeUp, this, &TfAgenda2::CbMessCloseUp);

    ezDBRichEdit1 = new TezDBRichEdit(TsObs);
    ezDBRichEdit1->setObjectName(QStringLiteral("ezDBRichEdit1"));
    ezDBRichEdit1->setAccessibleName(QStringLiteral("Observaciones"));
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

void TfAgenda2::FormShow()
{
    platform::BusyCursor cursor;
    data::DataSet* d = ds();
    const QVariant fecha = d ? d->value(QStringLiteral("FECHANACI")) : QVariant();
    MostrarFecha(DtpFn, CbFnSinAnio, fecha.isValid() ? fecha.toDate() : NumeroAFecha(0));
    const QDate aniversario = d ? d->value(QStringLiteral("ANIVERSARIO")).toDate() : QDate();
    // Day 0 is "no date" here as for the birth date.
    const bool conAniversario = aniversario.isValid() && FechaANumero(aniversario) != 0;
    CbAniversario->setChecked(conAniversario);
    MostrarFecha(DtpAniv, CbAnivSinAnio, conAniversario ? aniversario : Hoy());
    m_fechasFueraDeRango.clear();
    if (d) {
        for (const auto& [dtp, campo] : {std::pair{DtpFn, QStringLiteral("FECHANACI")},
                                         std::pair{DtpAniv, QStringLiteral("ANIVERSARIO")}}) {
            const QDate guardada = d->value(campo).toDate();
            if (guardada.isValid() && guardada != dtp->date())
                m_fechasFueraDeRango.append(dtp->objectName());
        }
    }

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

void TfAgenda2::MostrarFecha(DtpFecha* dtp, QCheckBox* sinAnio, const QDate& fecha)
{
    const bool anioDesconocido = EsSinAnio(fecha);
    sinAnio->setChecked(anioDesconocido);
    dtp->setDisplayFormat(anioDesconocido ? FormatoDiaMes(FormatoFechaCorta())
                                          : FormatoFechaCorta());
    dtp->setDate(fecha);
}

void TfAgenda2::CambiarSinAnio(DtpFecha* dtp, QCheckBox* sinAnio)
{
    const QDate fecha = dtp->date();
    if (sinAnio->isChecked()) {
        // No day and month to keep: an empty birth date cannot lose a year it does not have.
        if (FechaANumero(fecha) == 0) {
            sinAnio->setChecked(false);
            platform::showMessage(
                this, QStringLiteral("¡ Atención !"),
                QStringLiteral("Debe introducir el día y el mes antes de marcar el año como "
                               "desconocido"),
                platform::MsgIcon::Information);
            dtp->setFocus();
            return;
        }
        m_aniosConocidos[dtp] = fecha.year();
        MostrarFecha(dtp, sinAnio, QDate(AnioDesconocido, fecha.month(), fecha.day()));
    } else {
        MostrarFecha(dtp, sinAnio,
                     FechaConAnio(fecha, m_aniosConocidos.value(dtp, 0), Hoy().year()));
    }
}

QVariant TfAgenda2::FechaDe(DtpFecha* dtp, const QString& campo) const
{
    if (m_fechasFueraDeRango.contains(dtp->objectName()))
        return ds()->value(campo);
    return dtp->date();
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

void TfAgenda2::BbSantoralClick()
{
    data::DataSet* d = ds();
    if (!d)
        return;
    const auto fecha =
        ElegirOnomastica(this, DbEdNom->text(), d->value(QStringLiteral("DIASANTO")).toInt(),
                         d->value(QStringLiteral("MESSANTO")).toInt());
    if (!fecha)
        return;
    AsegurarEdicion();
    d->setValue(QStringLiteral("DIASANTO"), fecha->dia);
    d->setValue(QStringLiteral("MESSANTO"), fecha->mes);
    CbDias->setCurrentIndex(fecha->dia - 1);
    CbMess->setCurrentIndex(fecha->mes - 1);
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
    d->setValue(QStringLiteral("FECHANACI"), FechaDe(DtpFn, QStringLiteral("FECHANACI")));
    d->setValue(QStringLiteral("ANIVERSARIO"), CbAniversario->isChecked()
                                                   ? FechaDe(DtpAniv, QStringLiteral("ANIVERSARIO"))
                                                   : QVariant());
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

void TfAgenda2::closeEvent(QCloseEvent* event)
{
    // A post that fails here leaves the row in edit and the window open.
    try {
        FormClose();
    } catch (...) {
        event->ignore();
        platform::Application::reportException(std::current_exception());
        return;
    }
    QDialog::closeEvent(event);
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
