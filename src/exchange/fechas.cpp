#include "exchange/fechas.h"

#include "exchange/contacto.h"

#include <QRegularExpression>

namespace intercambio {

namespace {

QDate Construir(int anio, int mes, int dia)
{
    const QDate d(anio, mes, dia);
    return d.isValid() ? d : QDate();
}

} // namespace

QDate LeerFecha(QStringView texto, OrdenFecha orden)
{
    QString t = texto.trimmed().toString();
    if (const qsizetype tiempo = t.indexOf(QLatin1Char('T')); tiempo > 0)
        t.truncate(tiempo);
    static const QRegularExpression sinAnio(QStringLiteral("^--(\\d\\d)-?(\\d\\d)$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-?(\\d\\d)-?(\\d\\d)$"));
    static const QRegularExpression barras(
        QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
    if (const auto m = sinAnio.match(t); m.hasMatch())
        return Construir(AnioSinAnio, m.captured(1).toInt(), m.captured(2).toInt());
    if (const auto m = iso.match(t); m.hasMatch())
        return Construir(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (const auto m = barras.match(t); m.hasMatch()) {
        int a = m.captured(1).toInt();
        int b = m.captured(2).toInt();
        if (a > 12 || (b <= 12 && orden == OrdenFecha::DiaMes))
            std::swap(a, b); // a is now the month
        return Construir(m.captured(3).toInt(), a, b);
    }
    return {};
}

QString TextoFecha(const QDate& fecha, bool compacta)
{
    if (EsSinAnio(fecha))
        return fecha.toString(compacta ? QStringLiteral("--MMdd") : QStringLiteral("--MM-dd"));
    return fecha.toString(compacta ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyyy-MM-dd"));
}

} // namespace intercambio
