#include "events/rejillaeventos.h"

#include "common/funcion.h"
#include "data/datasetmodel.h"
#include "data/rowsource.h"
#include "events/eventos.h"
#include "storage/imagenes/imagenes.h"

#include <QApplication>
#include <QPainter>

namespace {

const struct {
    const char* campo;
    const char* titulo;
    Qt::Alignment alineacion;
} Columnas[] = {
    {"FECHA", "Fecha", Qt::AlignHCenter}, {"DIASRESTANTES", "Dias", Qt::AlignHCenter},
    {"TIPO", "Tipo", Qt::AlignLeft},      {"NOMBRE", "Nombre", Qt::AlignLeft},
    {"ANOS", "Cumple", Qt::AlignHCenter},
};

} // namespace

void ConfigurarModeloEventos(data::DataSetModel& modelo, const data::RowSource& cds)
{
    modelo.setColumns({QStringLiteral("FECHA"), QStringLiteral("DIASRESTANTES"),
                       QStringLiteral("TIPO"), QStringLiteral("NOMBRE"), QStringLiteral("ANOS")});
    for (const auto& c : Columnas) {
        modelo.setHeader(QLatin1String(c.campo), QLatin1String(c.titulo));
        modelo.setAlignment(QLatin1String(c.campo), c.alineacion | Qt::AlignVCenter);
    }

    modelo.setFormatter(QStringLiteral("FECHA"),
                        [](const QVariant& v, int) { return FechaCorta(v.toDate()); });
    modelo.setFormatter(QStringLiteral("TIPO"),
                        [](const QVariant& v, int) { return NombreTipoEvento(v.toString()); });
    modelo.setFormatter(QStringLiteral("ANOS"), [](const QVariant& v, int) {
        const int anos = v.toInt();
        return anos == 0 ? QString() : QString::number(anos);
    });

    const int fFecha = cds.fieldIndex(QStringLiteral("FECHA"));
    const data::RowSource* tabla = &cds;
    modelo.setRole({}, Qt::ForegroundRole, [tabla, fFecha](int fila) -> QVariant {
        return tabla->value(fila, fFecha).toDate() == Hoy() ? ColorEventoHoy : QColor(Qt::black);
    });
    modelo.setRole({}, Qt::BackgroundRole, &FondoFila);
}

CabeceraEventos::CabeceraEventos(data::DataSetModel* modelo, QObject* parent)
    : QIdentityProxyModel(parent), m_modelo(modelo)
{
    setSourceModel(modelo);
}

QVariant CabeceraEventos::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole) {
        const QString campo = m_modelo->columns().value(section);
        for (const auto& c : Columnas)
            if (campo.compare(QLatin1String(c.campo), Qt::CaseInsensitive) == 0)
                return QVariant::fromValue(c.alineacion | Qt::AlignVCenter);
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

DelegadoEventos::DelegadoEventos(bool pintarTipo, QObject* parent)
    : DelegadoFilas(parent), m_pintarTipo(pintarTipo)
{
}

void DelegadoEventos::pintarCelda(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // The row colours stand for the selection colours too.
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);

    const QVariant fondo = index.data(Qt::BackgroundRole);
    const QColor colorFondo =
        fondo.isValid() ? fondo.value<QColor>() : opt.palette.color(QPalette::Base);
    const QVariant texto = index.data(Qt::ForegroundRole);
    const QColor colorTexto = texto.isValid() ? texto.value<QColor>() : QColor(Qt::black);

    // The last pixel row of each row holds the row line.
    QRect celda = opt.rect;
    celda.setBottom(celda.bottom() - 1);

    painter->save();
    painter->fillRect(celda, colorFondo);
    if (m_pintarTipo) {
        const QString tipo = index.data(Qt::EditRole).toString();
        const QPixmap imagen = ImagenDm(tipo == TipoCumpleanos    ? IndiceDm::Cumpleanos
                                        : tipo == TipoAniversario ? IndiceDm::Aniversario
                                                                  : IndiceDm::Onomastica);
        const int lado = celda.height();
        const QRect cuadro(celda.left(), celda.top(), lado, lado);
        painter->setClipRect(celda);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(cuadro, imagen);
        const QRect zonaTexto(cuadro.right() + 1 + 4, celda.top() + 2,
                              celda.right() - cuadro.right() - 4, celda.height() - 2);
        painter->setFont(opt.font);
        painter->setPen(colorTexto);
        painter->drawText(zonaTexto, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
    } else {
        opt.rect = celda;
        opt.backgroundBrush = Qt::NoBrush;
        opt.palette.setColor(QPalette::Text, colorTexto);
        opt.palette.setColor(QPalette::HighlightedText, colorTexto);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }
    painter->restore();
}
