#include "contacts/listacontactos.h"

#include "common/funcion.h"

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
    // Only a stored column of the grid goes into the statement, as the caller spelt it.
    for (const QString& columna :
         {QStringLiteral("NOMBRE"), QStringLiteral("TELEFONO"), QStringLiteral("MOVIL")})
        if (campoOrden.compare(columna, Qt::CaseInsensitive) == 0)
            return base + campoOrden;
    return base + QStringLiteral("nombre");
}

QString TextoFechaNaci(const QVariant& fechanaci)
{
    if (!fechanaci.isValid() || fechanaci.isNull())
        return {};
    const QDate fecha = fechanaci.toDate();
    if (!fecha.isValid() || FechaANumero(fecha) == 0)
        return {};
    return FechaCorta(fecha).left(10);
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
    return {};
}
