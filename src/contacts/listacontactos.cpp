#include "contacts/listacontactos.h"

#include "common/funcion.h"
#include "data/rowsource.h"
#include "data/textfold.h"
#include "storage/columnasagenda.h"

#include <QDate>

QStringList ColumnasAgenda()
{
    return {QStringLiteral("NOMBRE"), QStringLiteral("TELEFONO"), QStringLiteral("MOVIL"),
            QStringLiteral("CALCFNACI"), QStringLiteral("CALCSANTO")};
}

QString SentenciaLista(const QString& campoOrden)
{
    const QString base = QStringLiteral("select * from agenda order by ");
    if (campoOrden == QLatin1String("CALCFNACI"))
        return base + QStringLiteral("fechanaci");
    if (campoOrden == QLatin1String("CALCSANTO"))
        return base + QStringLiteral("messanto,diasanto");
    // Only a stored column of the grid goes into the statement, as the caller spelt it; text
    // in Spanish order (at its described length), equal texts by ID.
    const auto orden = [&base](const QString& campo, const ColumnaAgenda& col) {
        return base + data::spanishOrder(campo, col.longitud) + QStringLiteral(",id");
    };
    for (const QString& columna : ColumnasAgenda())
        if (campoOrden.compare(columna, Qt::CaseInsensitive) == 0)
            if (const ColumnaAgenda* col = ColumnaDescritaDe(qPrintable(columna)))
                return orden(campoOrden, *col);
    return orden(QStringLiteral("nombre"), *ColumnaDescritaDe("NOMBRE"));
}

QString TextoFechaNaci(const QVariant& fechanaci)
{
    if (!fechanaci.isValid() || fechanaci.isNull())
        return {};
    const QDate fecha = fechanaci.toDate();
    if (!fecha.isValid() || FechaANumero(fecha) == 0)
        return {};
    return FechaCortaSinAnio(fecha).left(10);
}

QDate FechaConAnio(const QDate& fecha, int anioAntes, int anioHoy)
{
    const int mes = fecha.month();
    const int dia = fecha.day();
    if (anioAntes > 0 && anioAntes != AnioDesconocido && QDate(anioAntes, mes, dia).isValid())
        return QDate(anioAntes, mes, dia);
    int anio = anioHoy;
    while (anio > 1 && !QDate(anio, mes, dia).isValid())
        --anio;
    return QDate(anio, mes, dia);
}

QString TextoSanto(const QVariant& diasanto, const QVariant& messanto)
{
    const int dia = diasanto.isValid() ? diasanto.toInt() : 0;
    const int mes = messanto.isValid() ? messanto.toInt() : 0;
    if (dia <= 0 || mes <= 0)
        return {};
    return (QString::number(dia) + QLatin1Char(' ') + NombreMes(quint16(mes))).left(13);
}

QString RecortarNombre(const QString& nombre)
{
    qsizetype inicio = 0;
    qsizetype fin = nombre.size();
    while (inicio < fin && nombre.at(inicio).unicode() <= 0x20)
        ++inicio;
    while (fin > inicio && nombre.at(fin - 1).unicode() <= 0x20)
        --fin;
    return nombre.mid(inicio, fin - inicio);
}

QString TextoInicial(int tecla)
{
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9)
        return QString(QChar(u'0' + (tecla - Qt::Key_0)));
    if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z)
        return QString(QChar(u'A' + (tecla - Qt::Key_A)));
    if (tecla == Qt::Key_Ntilde)
        return QStringLiteral("Ñ");
    return {};
}

int BuscarPorInicial(const data::RowSource& filas, int campo, const QString& inicial,
                     const std::function<int(int)>& fila, int cuantas)
{
    if (inicial.isEmpty())
        return -1;
    const QChar letra = data::spanishLetter(inicial.at(0));
    for (int i = 0; i < cuantas; ++i) {
        const int r = fila(i);
        const QString nombre = filas.textValue(r, campo);
        if (!nombre.isEmpty() && data::spanishLetter(nombre.at(0)) == letra)
            return r;
    }
    return -1;
}
