#include "common/funcion.h"

#include "platform/sysinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

const QString NombreFichero = QStringLiteral("agenda");
const QString SeparadorRuta = QString(QDir::separator());
const QString SaltoLinea = QStringLiteral("\n\r");
const QString SaltoDoble = SaltoLinea + SaltoLinea;

QString FicheroBd;
QString FicheroIni;
QString DirPrograma;
QString RutaBd;
QString SmsUsuario;
QString SmsPassword;
bool swReiniciar = false;
int RecordatorioDias = 0;
bool RecordatorioCambioDia = false;

void InicializarRutas(const QString& carpeta)
{
    swReiniciar = false;
    FicheroBd = NombreFichero + QStringLiteral(".db");
    FicheroIni = NombreFichero + QStringLiteral(".ini");
    DirPrograma = QDir::toNativeSeparators(QDir::cleanPath(carpeta));
    if (!DirPrograma.endsWith(SeparadorRuta))
        DirPrograma += SeparadorRuta;
    RutaBd = DirPrograma + FicheroBd;
    SmsUsuario.clear();
    SmsPassword.clear();
    RecordatorioDias = 0;
    RecordatorioCambioDia = false;
}

void InicializarRutas()
{
    InicializarRutas(QFileInfo(platform::executablePath()).absolutePath());
}

QString TextoCuenta(qint64 n)
{
    // Built by hand: the C locale has no separator, and Qt's Spanish one leaves four digits
    // ungrouped even in front of three more ("1234.567").
    const QString cifras = QString::number(n < 0 ? -quint64(n) : quint64(n));
    QString texto;
    if (n < 0)
        texto.append(QLatin1Char('-'));
    for (qsizetype i = 0; i < cifras.size(); ++i) {
        if (i > 0 && (cifras.size() - i) % 3 == 0)
            texto.append(QLatin1Char('.'));
        texto.append(cifras.at(i));
    }
    return texto;
}

QString NombreMes(quint16 mes)
{
    static const char* const nombres[] = {"Enero",      "Febrero", "Marzo",     "Abril",
                                          "Mayo",       "Junio",   "Julio",     "Agosto",
                                          "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    if (mes < 1 || mes > 12)
        return QStringLiteral("Incorrecto");
    return QString::fromLatin1(nombres[mes - 1]);
}

QString VersionPrograma()
{
    // "+ 0" keeps an empty version component (a three-part CMake version) valid as 0.
    return QStringLiteral(" Ver %1.%2.%3.%4")
        .arg(AGENDA_VERSION_MAJOR + 0)
        .arg(AGENDA_VERSION_MINOR + 0)
        .arg(AGENDA_VERSION_PATCH + 0)
        .arg(AGENDA_VERSION_TWEAK + 0);
}

QString UsuarioWindows()
{
    return platform::currentUserName().value_or(QStringLiteral("Desconocido"));
}

QString NombrePC()
{
    return platform::hostName().value_or(QString());
}

QString VersionWindows()
{
    // Product name, version and build as the system reports them (on Linux: the distribution's
    // pretty name, its version and the kernel's version); extra is the update level, empty
    // when the system has none, so the text then ends with a blank.
    const platform::OsVersion v = platform::osVersion();
    return v.product + QStringLiteral(" ver ") + v.version + QStringLiteral(" build ") + v.build +
           QStringLiteral(" ") + v.extra;
}

namespace {

QString textoFichero(const QByteArray& bytes)
{
    // Written by hand with any editor: UTF-8 when it decodes, otherwise the Latin-1 code page.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return texto;
}

} // namespace

QString LeerIni(const QString& seccion, const QString& clave, const QString& defecto)
{
    QFile file(DirPrograma + FicheroIni);
    if (!file.open(QIODevice::ReadOnly))
        return defecto;
    QString texto = textoFichero(file.readAll());
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);

    bool enSeccion = false;
    const QStringList lineas = texto.split(QChar('\n'));
    for (QString linea : lineas) {
        linea = linea.trimmed();
        if (linea.isEmpty() || linea.startsWith(QChar(';')))
            continue;
        if (linea.startsWith(QChar('[')) && linea.endsWith(QChar(']'))) {
            enSeccion =
                linea.mid(1, linea.size() - 2).trimmed().compare(seccion, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!enSeccion)
            continue;
        const qsizetype igual = linea.indexOf(QChar('='));
        if (igual <= 0 || linea.left(igual).trimmed().compare(clave, Qt::CaseInsensitive) != 0)
            continue;
        QString valor = linea.mid(igual + 1).trimmed();
        // A value wrapped in matching quotes is read without them.
        if (valor.size() >= 2 && (valor.front() == QChar('"') || valor.front() == QChar('\'')) &&
            valor.back() == valor.front())
            valor = valor.mid(1, valor.size() - 2);
        return valor;
    }
    return defecto;
}

QString UsuarioAdmin()
{
    const QString valor = LeerIni(QStringLiteral("Config"), QStringLiteral("Usuario"));
    return valor.isEmpty() ? QStringLiteral("SYSDBA") : valor;
}

QString PasswordAdmin()
{
    const QString valor = LeerIni(QStringLiteral("Config"), QStringLiteral("Password"));
    return valor.isEmpty() ? QStringLiteral("plumfinch") : valor;
}

QString PathGbk()
{
    return LeerIni(QStringLiteral("Config"), QStringLiteral("PathGbk"));
}

namespace {
QDate g_hoyFijado;
const QDate g_diaCero(1899, 12, 30);
} // namespace

QDate Hoy()
{
    return g_hoyFijado.isValid() ? g_hoyFijado : QDate::currentDate();
}

void FijarHoy(const QDate& fecha)
{
    g_hoyFijado = fecha;
}

int FechaANumero(const QDate& fecha)
{
    return fecha.isValid() ? int(g_diaCero.daysTo(fecha)) : 0;
}

QDate NumeroAFecha(int numero)
{
    return g_diaCero.addDays(numero);
}

QString FormatoFechaCorta(const QLocale& locale)
{
    const QString base = locale.dateFormat(QLocale::ShortFormat);
    QString resultado;
    bool dia = false, mes = false, ano = false;
    for (qsizetype i = 0; i < base.size();) {
        const QChar c = base.at(i);
        if (c == QChar('\'')) {
            // Quoted literal text is copied as it is.
            const qsizetype fin = base.indexOf(QChar('\''), i + 1);
            const qsizetype hasta = fin < 0 ? base.size() : fin + 1;
            resultado += base.mid(i, hasta - i);
            i = hasta;
            continue;
        }
        qsizetype n = 1;
        while (i + n < base.size() && base.at(i + n) == c)
            ++n;
        if (c == QChar('d') && n <= 2) {
            resultado += QStringLiteral("dd");
            dia = true;
        } else if (c == QChar('M') && n <= 2) {
            resultado += QStringLiteral("MM");
            mes = true;
        } else if (c == QChar('y')) {
            resultado += QStringLiteral("yyyy");
            ano = true;
        } else {
            resultado += base.mid(i, n);
        }
        i += n;
    }
    return dia && mes && ano ? resultado : QString();
}

QString FormatoFechaCorta()
{
    // The user's regional settings decide; the neutral C locale (no regional settings, as in a
    // bare session) or a format without numeric day, month and year falls back to Spanish,
    // the settings the program is used under.
    const QLocale sistema = QLocale::system();
    if (sistema.language() != QLocale::C) {
        const QString formato = FormatoFechaCorta(sistema);
        if (!formato.isEmpty())
            return formato;
    }
    return FormatoFechaCorta(QLocale(QLocale::Spanish, QLocale::Spain));
}

QString FechaCorta(const QDate& fecha)
{
    return fecha.toString(FormatoFechaCorta());
}

bool EsSinAnio(const QDate& fecha)
{
    return fecha.isValid() && fecha.year() == AnioDesconocido;
}

QString FormatoDiaMes(const QString& formatoCorto)
{
    const qsizetype inicio = formatoCorto.indexOf(QLatin1Char('y'));
    if (inicio < 0)
        return formatoCorto;
    qsizetype fin = inicio;
    while (fin < formatoCorto.size() && formatoCorto.at(fin) == QLatin1Char('y'))
        ++fin;
    // The separator after a leading year, or before a trailing one, goes with it.
    if (inicio == 0 && fin < formatoCorto.size())
        return formatoCorto.mid(fin + 1);
    return formatoCorto.left(inicio > 0 ? inicio - 1 : 0) + formatoCorto.mid(fin);
}

QString FechaCortaSinAnio(const QDate& fecha)
{
    return EsSinAnio(fecha) ? fecha.toString(FormatoDiaMes(FormatoFechaCorta()))
                            : FechaCorta(fecha);
}
