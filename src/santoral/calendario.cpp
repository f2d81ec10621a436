#include "santoral/calendario.h"

#include <QDate>
#include <QSet>

#include <algorithm>

namespace santoral {

namespace {

// Bounds of a line: a calendar file is outside input.
constexpr qsizetype kMaxLinea = 2000;
constexpr qsizetype kMaxNombre = 50;
constexpr int kMaxPalabras = 6;
constexpr qsizetype kMaxFechas = 30;
constexpr qsizetype kMaxSanto = 120;

// The forms María takes before what it is named by, and the words that join them.
const QSet<QString>& FormasMaria()
{
    static const QSet<QString> f{QStringLiteral("MARIA"), QStringLiteral("MARI"),
                                 QStringLiteral("MA"), QStringLiteral("MIREN")};
    return f;
}

const QSet<QString>& Enlaces()
{
    static const QSet<QString> e{QStringLiteral("DE"), QStringLiteral("DEL"), QStringLiteral("LA"),
                                 QStringLiteral("LAS"), QStringLiteral("LOS")};
    return e;
}

// Words of courtesy or kinship written before a name ("D. JOSÉ", "TÍA PEPA").
const QSet<QString>& Tratamientos()
{
    static const QSet<QString> t{
        QStringLiteral("D"),     QStringLiteral("DA"),     QStringLiteral("DNA"),
        QStringLiteral("DÑA"),   QStringLiteral("DON"),    QStringLiteral("DONA"),
        QStringLiteral("DOÑA"),  QStringLiteral("DR"),     QStringLiteral("DRA"),
        QStringLiteral("SR"),    QStringLiteral("SRA"),    QStringLiteral("SRTA"),
        QStringLiteral("SOR"),   QStringLiteral("FRAY"),   QStringLiteral("TIO"),
        QStringLiteral("TIA"),   QStringLiteral("ABUELO"), QStringLiteral("ABUELA"),
        QStringLiteral("PRIMO"), QStringLiteral("PRIMA")};
    return t;
}

// The words' form (exacta or clave) joined by single blanks.
QString Clave(const QList<Palabra>& palabras, qsizetype desde, qsizetype cuantas,
              QString Palabra::*forma = &Palabra::clave)
{
    QString r = palabras[desde].*forma;
    for (qsizetype i = desde + 1; i < desde + cuantas; ++i)
        r += QLatin1Char(' ') + palabras[i].*forma;
    return r;
}

void Retirar(QHash<QString, QStringList>& indice, const QString& clave, const QString& exacta)
{
    const auto it = indice.find(clave);
    if (it == indice.end())
        return;
    it->removeOne(exacta);
    if (it->isEmpty())
        indice.erase(it);
}

QString Escrito(const QList<Palabra>& palabras, qsizetype desde, qsizetype hasta)
{
    QStringList r;
    for (qsizetype i = desde; i < hasta; ++i)
        r.append(palabras[i].escrita);
    return r.join(QLatin1Char(' '));
}

void Anadir(QList<Fecha>& a, const QList<Fecha>& b)
{
    for (const Fecha& f : b)
        if (!a.contains(f))
            a.append(f);
}

// "DD/MM Santo" or "móvil Fiesta"; an empty santo on failure, with the reason in error.
Fecha LeerFecha(QStringView t, QString& error)
{
    Fecha f;
    t = t.trimmed();
    const qsizetype blanco = t.indexOf(u' ');
    const QStringView cabeza = blanco < 0 ? t : t.left(blanco);
    const QStringView santo = blanco < 0 ? QStringView() : t.mid(blanco + 1).trimmed();
    if (cabeza.compare(u"móvil", Qt::CaseInsensitive) == 0 ||
        cabeza.compare(u"movil", Qt::CaseInsensitive) == 0) {
        // dia and mes stay 0
    } else {
        const qsizetype barra = cabeza.indexOf(u'/');
        bool okDia = false, okMes = false;
        const int dia = barra < 0 ? 0 : cabeza.left(barra).toInt(&okDia);
        const int mes = barra < 0 ? 0 : cabeza.mid(barra + 1).toInt(&okMes);
        // A leap year, so that 29/02 is a day.
        if (!okDia || !okMes || !QDate::isValid(2000, mes, dia)) {
            error = QStringLiteral("la fecha \"%1\" no es un día y un mes (DD/MM)")
                        .arg(cabeza.left(20).toString());
            return f;
        }
        f.dia = dia;
        f.mes = mes;
    }
    if (santo.isEmpty()) {
        error = QStringLiteral("falta el santo o la fiesta tras \"%1\"").arg(cabeza.toString());
        return f;
    }
    if (santo.size() > kMaxSanto) {
        error = QStringLiteral("el santo o la fiesta tiene más de %1 caracteres").arg(kMaxSanto);
        return f;
    }
    f.santo = santo.toString();
    return f;
}

} // namespace

QString Fecha::texto() const
{
    if (movil())
        return QStringLiteral("Móvil: ") + santo;
    return QStringLiteral("%1/%2 %3")
        .arg(dia, 2, 10, QLatin1Char('0'))
        .arg(mes, 2, 10, QLatin1Char('0'))
        .arg(santo);
}

QList<Fecha> Encuentro::fijas() const
{
    QList<Fecha> r;
    for (const Fecha& f : fechas)
        if (!f.movil())
            r.append(f);
    return r;
}

void Calendario::leer(QStringView texto, QList<Problema>* problemas)
{
    // This text's names as written, and by their folded form the first line each was on.
    QSet<QString> deEsteTexto;
    QHash<QString, std::pair<QString, int>> plegadosDeEsteTexto;
    int numero = 0;
    const auto problema = [&](const QString& t, bool leida = false) {
        if (problemas)
            problemas->append({numero, t, leida});
    };
    struct Nombre {
        QString escrito;
        QString exacta;
        QString clave;
    };
    for (QStringView linea : texto.split(u'\n')) {
        ++numero;
        if (linea.size() > kMaxLinea) {
            problema(QStringLiteral("la línea tiene más de %1 caracteres").arg(kMaxLinea));
            continue;
        }
        linea = linea.trimmed();
        if (linea.isEmpty() || linea.startsWith(u'#'))
            continue;
        const qsizetype igual = linea.indexOf(u'=');
        if (igual < 0) {
            problema(QStringLiteral("falta el signo = entre los nombres y las fechas"));
            continue;
        }
        QList<Nombre> nombres;
        QString error;
        for (QStringView nombre : linea.left(igual).split(u',')) {
            nombre = nombre.trimmed();
            const QList<Palabra> palabras = Palabras(nombre);
            if (palabras.isEmpty()) {
                error = QStringLiteral("falta un nombre");
                break;
            }
            if (nombre.size() > kMaxNombre || palabras.size() > kMaxPalabras) {
                error = QStringLiteral("el nombre \"%1\" es demasiado largo")
                            .arg(nombre.left(kMaxNombre).toString());
                break;
            }
            const Nombre n{nombre.toString(), Clave(palabras, 0, palabras.size(), &Palabra::exacta),
                           Clave(palabras, 0, palabras.size())};
            if (deEsteTexto.contains(n.exacta)) {
                error = QStringLiteral("el nombre \"%1\" ya estaba en otra línea").arg(n.escrito);
                break;
            }
            if (std::none_of(nombres.cbegin(), nombres.cend(),
                             [&](const Nombre& o) { return o.exacta == n.exacta; }))
                nombres.append(n);
        }
        QList<Fecha> fechas;
        if (error.isEmpty()) {
            const QList<QStringView> partes = linea.mid(igual + 1).split(u';');
            if (partes.size() > kMaxFechas)
                error = QStringLiteral("la línea tiene más de %1 fechas").arg(kMaxFechas);
            for (qsizetype i = 0; error.isEmpty() && i < partes.size(); ++i) {
                if (partes[i].trimmed().isEmpty() && i == partes.size() - 1 && i > 0)
                    break; // a closing semicolon
                const Fecha f = LeerFecha(partes[i], error);
                if (error.isEmpty())
                    fechas.append(f);
            }
        }
        if (!error.isEmpty()) {
            problema(error);
            continue;
        }
        for (const Nombre& n : nombres) {
            const auto otro = plegadosDeEsteTexto.constFind(n.clave);
            if (otro == plegadosDeEsteTexto.constEnd())
                plegadosDeEsteTexto.insert(n.clave, {n.escrito, numero});
            else if (otro->second != numero)
                problema(QStringLiteral("el nombre \"%1\" solo se distingue por los acentos de "
                                        "\"%2\", de la línea %3; valen los dos")
                             .arg(n.escrito, otro->first)
                             .arg(otro->second),
                         true);
            Poner(n.exacta, n.clave, fechas, deEsteTexto);
            deEsteTexto.insert(n.exacta);
        }
    }
}

void Calendario::Poner(const QString& exacta, const QString& clave, const QList<Fecha>& fechas,
                       const QSet<QString>& deEsteTexto)
{
    // A name of an earlier text written the same: its dates change, its place stays.
    if (const auto it = m_nombres.find(exacta); it != m_nombres.end()) {
        *it = fechas;
        return;
    }
    // Else the earlier texts' names written like it but for the accents give way to it.
    for (const QString& antes : m_plegados.value(clave))
        if (!deEsteTexto.contains(antes))
            Quitar(antes);
    m_nombres.insert(exacta, fechas);
    m_plegados[clave].append(exacta);
    m_sueltos[Suelta(clave)].append(exacta);
    m_maxPalabras = std::max<int>(m_maxPalabras, int(clave.count(u' ')) + 1);
}

void Calendario::Quitar(const QString& exacta)
{
    m_nombres.remove(exacta);
    const QString clave = Plegar(exacta);
    Retirar(m_plegados, clave, exacta);
    Retirar(m_sueltos, Suelta(clave), exacta);
}

QList<Fecha> Calendario::Fechas(const QString& exacta, const QString& clave) const
{
    if (const auto it = m_nombres.constFind(exacta); it != m_nombres.constEnd())
        return *it;
    auto it = m_plegados.constFind(clave);
    if (it == m_plegados.constEnd()) {
        it = m_sueltos.constFind(Suelta(clave));
        if (it == m_sueltos.constEnd())
            return {};
    }
    if (it->size() == 1)
        return m_nombres.value(it->first());
    QList<Fecha> r;
    for (const QString& e : *it)
        Anadir(r, m_nombres.value(e));
    return r;
}

QList<Fecha> Calendario::fechas(QStringView nombre) const
{
    const QList<Palabra> palabras = Palabras(nombre);
    if (palabras.isEmpty())
        return {};
    return Fechas(Clave(palabras, 0, palabras.size(), &Palabra::exacta),
                  Clave(palabras, 0, palabras.size()));
}

int Calendario::MasLargo(const QList<Palabra>& palabras, qsizetype desde,
                         QList<Fecha>& fechas) const
{
    int largo = 0;
    const qsizetype maximo = std::min<qsizetype>(m_maxPalabras, palabras.size() - desde);
    for (qsizetype n = maximo; n >= 1; --n) {
        const QList<Fecha> f =
            Fechas(Clave(palabras, desde, n, &Palabra::exacta), Clave(palabras, desde, n));
        if (f.isEmpty())
            continue;
        if (largo == 0)
            largo = int(n);
        Anadir(fechas, f);
    }
    return largo;
}

Encuentro Calendario::BuscarEnParte(QStringView parte) const
{
    QList<Palabra> palabras = Palabras(parte);
    while (palabras.size() > 1 && Tratamientos().contains(palabras.first().clave))
        palabras.removeFirst();
    Encuentro r;
    if (palabras.isEmpty())
        return r;
    r.nombre = palabras.first().escrita;
    QList<Fecha> fechas;
    const int largo = MasLargo(palabras, 0, fechas);
    if (largo > 1 || !FormasMaria().contains(palabras.first().clave) || palabras.size() == 1) {
        if (largo > 0) {
            r.nombre = Escrito(palabras, 0, largo);
            r.fechas = fechas;
        }
        return r;
    }
    // María by what follows it, then María's own dates.
    const QList<Fecha> maria = Fechas(QStringLiteral("MARÍA"), QStringLiteral("MARIA"));
    qsizetype sigue = 1;
    while (sigue < palabras.size() - 1 && Enlaces().contains(palabras[sigue].clave))
        ++sigue;
    QList<Fecha> compuesto;
    if (const int n = MasLargo(palabras, sigue, compuesto); n > 0) {
        r.nombre = Escrito(palabras, 0, sigue + n);
        r.fechas = compuesto;
    }
    if (!maria.isEmpty()) {
        if (r.fechas.isEmpty())
            r.nombre = palabras.first().escrita;
        Anadir(r.fechas, maria);
    }
    return r;
}

Encuentro Calendario::buscar(QStringView nombre) const
{
    // "APELLIDOS, NOMBRE": the name after the comma, else what comes before it.
    const qsizetype coma = nombre.indexOf(u',');
    if (coma < 0)
        return BuscarEnParte(nombre);
    Encuentro r = BuscarEnParte(nombre.mid(coma + 1));
    if (r.conocido())
        return r;
    Encuentro antes = BuscarEnParte(nombre.left(coma));
    return antes.conocido() || r.nombre.isEmpty() ? antes : r;
}

} // namespace santoral
