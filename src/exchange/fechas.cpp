#include "exchange/fechas.h"

#include "exchange/contacto.h"

#include <QRegularExpression>

namespace exchange {

namespace {

QDate Construir(int anio, int mes, int dia)
{
    const QDate d(anio, mes, dia);
    return d.isValid() ? d : QDate();
}

// The forms every address book writes, "YYYY-MM-DD", "YYYYMMDD", "--MM-DD" and "--MMDD",
// read without the expressions (which read them the same). False for any other text.
bool LeerFechaSimple(QStringView t, QDate& fecha)
{
    const auto cifras = [&](qsizetype i, qsizetype n) {
        int v = 0;
        for (qsizetype k = i; k < i + n; ++k) {
            const char16_t c = t[k].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            v = v * 10 + (c - u'0');
        }
        return v;
    };
    int anio = -1, mes = -1, dia = -1;
    switch (t.size()) {
    case 6: // --MMDD
        if (t[0] == u'-' && t[1] == u'-')
            anio = AnioSinAnio, mes = cifras(2, 2), dia = cifras(4, 2);
        break;
    case 7: // --MM-DD
        if (t[0] == u'-' && t[1] == u'-' && t[4] == u'-')
            anio = AnioSinAnio, mes = cifras(2, 2), dia = cifras(5, 2);
        break;
    case 8: // YYYYMMDD
        anio = cifras(0, 4), mes = cifras(4, 2), dia = cifras(6, 2);
        break;
    case 10: // YYYY-MM-DD
        if (t[4] == u'-' && t[7] == u'-')
            anio = cifras(0, 4), mes = cifras(5, 2), dia = cifras(8, 2);
        break;
    default:
        break;
    }
    if (anio < 0 || mes < 0 || dia < 0)
        return false;
    fecha = Construir(anio, mes, dia);
    return true;
}

} // namespace

QDate LeerFecha(QStringView texto, OrdenFecha orden)
{
    QStringView vista = texto.trimmed();
    if (const qsizetype tiempo = vista.indexOf(QLatin1Char('T')); tiempo > 0)
        vista.truncate(tiempo);
    if (QDate d; LeerFechaSimple(vista, d))
        return d;
    const QString t = vista.toString();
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

} // namespace exchange
