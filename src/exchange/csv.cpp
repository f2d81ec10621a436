#include "exchange/csv.h"

#include "exchange/fechas.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace exchange {

namespace {

struct Registro {
    int linea = 0;
    QStringList campos;
};

// RFC 4180 records: quoted fields may hold separators, quotes ("") and line breaks.
QList<Registro> Registros(QStringView texto, QChar sep, int primeraLinea)
{
    QList<Registro> r;
    Registro actual;
    QString campo;
    bool comillas = false;
    bool vacio = true; // nothing read yet on this record
    int linea = primeraLinea;
    actual.linea = linea;
    const auto cerrarCampo = [&] {
        actual.campos.append(campo);
        campo.clear();
    };
    const auto cerrarRegistro = [&] {
        cerrarCampo();
        if (!vacio)
            r.append(std::move(actual));
        actual = Registro{};
        vacio = true;
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (comillas) {
            if (c == u'"') {
                if (i + 1 < texto.size() && texto.at(i + 1) == u'"') {
                    campo.append(c);
                    ++i;
                } else {
                    comillas = false;
                }
            } else {
                if (c == u'\n')
                    ++linea;
                if (c != u'\r')
                    campo.append(c);
            }
            continue;
        }
        if (c == u'"' && campo.trimmed().isEmpty()) {
            campo.clear();
            comillas = true;
            vacio = false;
        } else if (c == sep) {
            cerrarCampo();
            vacio = false;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n')
                ++i;
            cerrarRegistro();
            actual.linea = ++linea;
        } else {
            campo.append(c);
            if (!c.isSpace())
                vacio = false;
        }
    }
    cerrarRegistro();
    return r;
}

// The separator used most outside quotes on the first line that has any (the titles may
// follow a line of other text).
QChar Separador(QStringView texto)
{
    const QChar candidatos[3] = {u',', u';', u'\t'};
    int cuenta[3] = {};
    bool comillas = false;
    for (qsizetype i = 0; i <= texto.size(); ++i) {
        const QChar c = i < texto.size() ? texto.at(i) : QChar(u'\n');
        if (c == u'"') {
            comillas = !comillas;
        } else if (!comillas && c == u'\n') {
            if (cuenta[0] + cuenta[1] + cuenta[2] > 0)
                break;
        } else if (!comillas) {
            for (int k = 0; k < 3; ++k)
                cuenta[k] += c == candidatos[k];
        }
    }
    int mejor = 0;
    for (int k = 1; k < 3; ++k)
        if (cuenta[k] > cuenta[mejor])
            mejor = k;
    return candidatos[mejor];
}

QString Normalizar(const QString& titulo)
{
    QString r;
    for (const QChar c : titulo.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            r.append(c.toLower());
    return r.simplified();
}

enum class Campo {
    Completo,
    Nombre,
    Segundo,
    Apellidos,
    Telefono,
    Movil,
    Email,
    Direccion,
    Direccion2,
    Poblacion,
    Cp,
    Provincia,
    Pais,
    Cumple,
    Aniversario,
    Notas,
    Onomastica,
    AnioNaci,
    MesNaci,
    DiaNaci,
    Organizacion
};

struct Sinonimo {
    const char* titulo; // normalised
    Campo campo;
    bool espanol;
};

const Sinonimo kSinonimos[] = {
    {"name", Campo::Completo, false},
    {"display name", Campo::Completo, false},
    {"full name", Campo::Completo, false},
    {"nombre completo", Campo::Completo, true},
    {"nombre para mostrar", Campo::Completo, true},
    {"nombre mostrado", Campo::Completo, true},
    {"first name", Campo::Nombre, false},
    {"given name", Campo::Nombre, false},
    {"nombre", Campo::Nombre, true},
    {"nombre de pila", Campo::Nombre, true},
    {"middle name", Campo::Segundo, false},
    {"additional name", Campo::Segundo, false},
    {"segundo nombre", Campo::Segundo, true},
    {"last name", Campo::Apellidos, false},
    {"family name", Campo::Apellidos, false},
    {"surname", Campo::Apellidos, false},
    {"apellidos", Campo::Apellidos, true},
    {"apellido", Campo::Apellidos, true},
    {"company", Campo::Organizacion, false},
    {"organization name", Campo::Organizacion, false},
    {"organizacion", Campo::Organizacion, true},
    {"empresa", Campo::Organizacion, true},
    {"organization 1 - name", Campo::Organizacion, false},
    {"organizacion 1 - nombre", Campo::Organizacion, true},
    {"telefono", Campo::Telefono, true},
    {"phone", Campo::Telefono, false},
    {"home phone", Campo::Telefono, false},
    {"business phone", Campo::Telefono, false},
    {"work phone", Campo::Telefono, false},
    {"primary phone", Campo::Telefono, false},
    {"other phone", Campo::Telefono, false},
    {"telefono particular", Campo::Telefono, true},
    {"telefono del trabajo", Campo::Telefono, true},
    {"telefono principal", Campo::Telefono, true},
    {"tel. particular", Campo::Telefono, true},
    {"tel. trabajo", Campo::Telefono, true},
    {"telefono fijo", Campo::Telefono, true},
    {"movil", Campo::Movil, true},
    {"telefono movil", Campo::Movil, true},
    {"numero movil", Campo::Movil, true},
    {"numero de movil", Campo::Movil, true},
    {"numero de telefono movil", Campo::Movil, true},
    {"celular", Campo::Movil, true},
    {"mobile", Campo::Movil, false},
    {"mobile phone", Campo::Movil, false},
    {"mobile number", Campo::Movil, false},
    {"cell phone", Campo::Movil, false},
    {"correo electronico", Campo::Email, true},
    {"correo", Campo::Email, true},
    {"direccion de correo electronico", Campo::Email, true},
    {"direccion de correo principal", Campo::Email, true},
    {"email", Campo::Email, false},
    {"e-mail", Campo::Email, false},
    {"e-mail address", Campo::Email, false},
    {"email address", Campo::Email, false},
    {"primary email", Campo::Email, false},
    {"direccion", Campo::Direccion, true},
    {"calle", Campo::Direccion, true},
    {"calle del domicilio", Campo::Direccion, true},
    {"address", Campo::Direccion, false},
    {"street", Campo::Direccion, false},
    {"home street", Campo::Direccion, false},
    {"home address", Campo::Direccion, false},
    {"direccion 2", Campo::Direccion2, true},
    {"direccion2", Campo::Direccion2, true},
    {"calle del domicilio 2", Campo::Direccion2, true},
    {"calle del domicilio 3", Campo::Direccion2, true},
    {"direccion particular", Campo::Direccion, true},
    {"direccion particular 2", Campo::Direccion2, true},
    {"direccion del domicilio", Campo::Direccion, true},
    {"direccion del domicilio 2", Campo::Direccion2, true},
    {"home street 2", Campo::Direccion2, false},
    {"home street 3", Campo::Direccion2, false},
    {"home address 2", Campo::Direccion2, false},
    {"address line 2", Campo::Direccion2, false},
    {"poblacion", Campo::Poblacion, true},
    {"ciudad", Campo::Poblacion, true},
    {"localidad", Campo::Poblacion, true},
    {"municipio", Campo::Poblacion, true},
    {"ciudad de residencia", Campo::Poblacion, true},
    {"city", Campo::Poblacion, false},
    {"home city", Campo::Poblacion, false},
    {"cp", Campo::Cp, true},
    {"c.p.", Campo::Cp, true},
    {"codigo postal", Campo::Cp, true},
    {"codigo postal de residencia", Campo::Cp, true},
    {"postal code", Campo::Cp, false},
    {"zip", Campo::Cp, false},
    {"zip code", Campo::Cp, false},
    {"home postal code", Campo::Cp, false},
    {"home zipcode", Campo::Cp, false},
    {"provincia", Campo::Provincia, true},
    {"estado", Campo::Provincia, true},
    {"provincia o estado de residencia", Campo::Provincia, true},
    {"state", Campo::Provincia, false},
    {"region", Campo::Provincia, false},
    {"home state", Campo::Provincia, false},
    {"pais", Campo::Pais, true},
    {"pais o region de residencia", Campo::Pais, true},
    {"pais/region", Campo::Pais, true},
    {"country", Campo::Pais, false},
    {"home country", Campo::Pais, false},
    {"home country/region", Campo::Pais, false},
    {"cumpleanos", Campo::Cumple, true},
    {"fecha de nacimiento", Campo::Cumple, true},
    {"nacimiento", Campo::Cumple, true},
    {"f.naci.", Campo::Cumple, true},
    {"birthday", Campo::Cumple, false},
    {"birth date", Campo::Cumple, false},
    {"birthdate", Campo::Cumple, false},
    {"aniversario", Campo::Aniversario, true},
    {"anniversary", Campo::Aniversario, false},
    {"notas", Campo::Notas, true},
    {"observaciones", Campo::Notas, true},
    {"comentarios", Campo::Notas, true},
    {"notes", Campo::Notas, false},
    {"note", Campo::Notas, false},
    {"onomastica", Campo::Onomastica, true},
    {"santo", Campo::Onomastica, true},
    {"birth year", Campo::AnioNaci, false},
    {"ano de nacimiento", Campo::AnioNaci, true},
    {"birth month", Campo::MesNaci, false},
    {"mes de nacimiento", Campo::MesNaci, true},
    {"birth day", Campo::DiaNaci, false},
    {"dia de nacimiento", Campo::DiaNaci, true},
};

// The work address, kept only when the row has no other: the exporters put it first.
const Sinonimo kTrabajo[] = {
    {"business street", Campo::Direccion, false},
    {"business street 2", Campo::Direccion2, false},
    {"business street 3", Campo::Direccion2, false},
    {"business city", Campo::Poblacion, false},
    {"business state", Campo::Provincia, false},
    {"business postal code", Campo::Cp, false},
    {"business country/region", Campo::Pais, false},
    {"work address", Campo::Direccion, false},
    {"work address 2", Campo::Direccion2, false},
    {"work city", Campo::Poblacion, false},
    {"work state", Campo::Provincia, false},
    {"work zipcode", Campo::Cp, false},
    {"work country", Campo::Pais, false},
    {"calle del trabajo", Campo::Direccion, true},
    {"calle del trabajo 2", Campo::Direccion2, true},
    {"calle del trabajo 3", Campo::Direccion2, true},
    {"direccion del trabajo", Campo::Direccion, true},
    {"direccion del trabajo 2", Campo::Direccion2, true},
    {"ciudad del trabajo", Campo::Poblacion, true},
    {"provincia o estado del trabajo", Campo::Provincia, true},
    {"codigo postal del trabajo", Campo::Cp, true},
    {"pais o region del trabajo", Campo::Pais, true},
};

// Google's numbered groups: "Phone 1 - Label" + "Phone 1 - Value", "Address 1 - City", ...
enum class Grupo { Ninguno, Telefono, Email, Evento, Personal };

struct Columna {
    std::optional<Campo> campo;
    Grupo grupo = Grupo::Ninguno;
    int numero = 0;
    bool etiqueta = false; // the label of its group, not its value
    bool trabajo = false;  // a part of the work address
};

Columna Clasificar(const QString& titulo, bool& espanol)
{
    const QString t = Normalizar(titulo);
    for (const Sinonimo& s : kSinonimos)
        if (t == QLatin1String(s.titulo)) {
            espanol = espanol || s.espanol;
            return {s.campo};
        }
    for (const Sinonimo& s : kTrabajo)
        if (t == QLatin1String(s.titulo)) {
            espanol = espanol || s.espanol;
            Columna c{s.campo};
            c.trabajo = true;
            return c;
        }
    static const QRegularExpression numerado(QStringLiteral("^(.+?) (\\d+) - (.+)$"));
    const auto m = numerado.match(t);
    if (!m.hasMatch())
        return {};
    const QString tipo = m.captured(1);
    const QString parte = m.captured(3);
    Columna c;
    c.numero = m.captured(2).toInt();
    c.etiqueta = parte == QLatin1String("label") || parte == QLatin1String("type") ||
                 parte == QLatin1String("etiqueta") || parte == QLatin1String("tipo");
    if (tipo == QLatin1String("phone") || tipo == QLatin1String("telefono"))
        c.grupo = Grupo::Telefono;
    else if (tipo == QLatin1String("e-mail") || tipo == QLatin1String("email") ||
             tipo == QLatin1String("correo electronico"))
        c.grupo = Grupo::Email;
    else if (tipo == QLatin1String("event") || tipo == QLatin1String("evento"))
        c.grupo = Grupo::Evento;
    else if (tipo == QLatin1String("custom field") || tipo == QLatin1String("campo personalizado"))
        c.grupo = Grupo::Personal;
    else if ((tipo == QLatin1String("address") || tipo == QLatin1String("direccion")) &&
             c.numero == 1) {
        // Its parts in English and as the Spanish export names them.
        static const QHash<QString, Campo> partes = {
            {QStringLiteral("street"), Campo::Direccion},
            {QStringLiteral("extended address"), Campo::Direccion2},
            {QStringLiteral("city"), Campo::Poblacion},
            {QStringLiteral("region"), Campo::Provincia},
            {QStringLiteral("postal code"), Campo::Cp},
            {QStringLiteral("country"), Campo::Pais},
            {QStringLiteral("calle"), Campo::Direccion},
            {QStringLiteral("direccion ampliada"), Campo::Direccion2},
            {QStringLiteral("direccion extendida"), Campo::Direccion2},
            {QStringLiteral("ciudad"), Campo::Poblacion},
            {QStringLiteral("provincia"), Campo::Provincia},
            {QStringLiteral("codigo postal"), Campo::Cp},
            {QStringLiteral("pais"), Campo::Pais},
        };
        if (const auto it = partes.find(parte); it != partes.end())
            return {*it};
    }
    return c;
}

// The first of the values a cell joins with " ::: ", and the others.
std::pair<QString, QStringList> Primero(const QString& celda)
{
    static const QLatin1String separador(" ::: ");
    if (!celda.contains(separador))
        return {celda.trimmed(), {}};
    QStringList valores;
    for (const QString& v : celda.split(separador))
        if (!v.trimmed().isEmpty())
            valores.append(v.trimmed());
    if (valores.isEmpty())
        return {};
    const QString primero = valores.takeFirst();
    return {primero, valores};
}

bool EsEtiqueta(const QString& etiqueta, std::initializer_list<const char*> nombres)
{
    const QString e = Normalizar(etiqueta).remove(QLatin1Char('*')).trimmed();
    for (const char* n : nombres)
        if (e.contains(QLatin1String(n)))
            return true;
    return false;
}

QString& Destino(Contacto& c, Campo campo)
{
    switch (campo) {
    case Campo::Telefono:
        return c.telefono;
    case Campo::Movil:
        return c.movil;
    case Campo::Email:
        return c.email;
    case Campo::Direccion:
        return c.direccion;
    case Campo::Direccion2:
        return c.direccion2;
    case Campo::Poblacion:
        return c.poblacion;
    case Campo::Cp:
        return c.cp;
    case Campo::Provincia:
        return c.provincia;
    case Campo::Pais:
        return c.pais;
    default:
        return c.notas;
    }
}

class Lector {
public:
    Lector(const QStringList& titulos, Lectura& lectura) : m_lectura(lectura), m_titulos(titulos)
    {
        for (const QString& t : titulos)
            m_columnas.append(Clasificar(t, m_espanol));
    }

    bool tieneNombre() const
    {
        for (const Columna& c : m_columnas)
            if (c.campo == Campo::Completo || c.campo == Campo::Nombre ||
                c.campo == Campo::Apellidos)
                return true;
        return false;
    }

    void leer(const Registro& r)
    {
        Contacto c;
        QString completo, nombre, segundo, apellidos, organizacion, cumple, aniversario, santo;
        QString anio, mes, dia;
        QHash<std::pair<int, int>, QString> etiquetas; // (group, number) -> label
        Contacto trabajo;                              // the work address's parts
        for (qsizetype i = 0; i < r.campos.size() && i < m_columnas.size(); ++i)
            if (m_columnas[i].etiqueta)
                etiquetas.insert({int(m_columnas[i].grupo), m_columnas[i].numero},
                                 Primero(r.campos[i]).first);
        for (qsizetype i = 0; i < r.campos.size() && i < m_columnas.size(); ++i) {
            const Columna& col = m_columnas[i];
            if (col.etiqueta || (!col.campo && col.grupo == Grupo::Ninguno))
                continue;
            // Web address books join the values of one field with " ::: ": the first is
            // kept, the rest said. A note is text of its own.
            QString v = r.campos[i].trimmed();
            if (col.campo != Campo::Notas) {
                auto [primer, resto] = Primero(v);
                if (!resto.isEmpty())
                    m_lectura.problemas.append(
                        {r.linea, QStringLiteral("«%1» tiene varios valores: se importa «%2» y "
                                                 "se deja «%3».")
                                      .arg(m_titulos.value(i).trimmed().left(40), primer.left(40),
                                           resto.join(QStringLiteral("», «")).left(120))});
                v = primer;
            }
            if (v.isEmpty())
                continue;
            const auto primero = [&v](QString& d) {
                if (d.isEmpty())
                    d = v;
            };
            const QString etiqueta = etiquetas.value({int(col.grupo), col.numero});
            switch (col.grupo) {
            case Grupo::Telefono:
                primero(EsEtiqueta(etiqueta, {"mobile", "movil", "cell"}) ? c.movil : c.telefono);
                continue;
            case Grupo::Email:
                primero(c.email);
                continue;
            case Grupo::Evento:
                if (EsEtiqueta(etiqueta, {"anniversary", "aniversario"}))
                    primero(aniversario);
                else if (EsEtiqueta(etiqueta, {"birthday", "cumpleanos"}))
                    primero(cumple);
                continue;
            case Grupo::Personal:
                if (EsEtiqueta(etiqueta, {"onomastica"}))
                    primero(santo);
                continue;
            case Grupo::Ninguno:
                break;
            }
            if (!col.campo)
                continue;
            switch (*col.campo) {
            case Campo::Completo:
                primero(completo);
                break;
            case Campo::Nombre:
                primero(nombre);
                break;
            case Campo::Segundo:
                primero(segundo);
                break;
            case Campo::Apellidos:
                primero(apellidos);
                break;
            case Campo::Organizacion:
                primero(organizacion);
                break;
            case Campo::Cumple:
                primero(cumple);
                break;
            case Campo::Aniversario:
                primero(aniversario);
                break;
            case Campo::Onomastica:
                primero(santo);
                break;
            case Campo::AnioNaci:
                primero(anio);
                break;
            case Campo::MesNaci:
                primero(mes);
                break;
            case Campo::DiaNaci:
                primero(dia);
                break;
            case Campo::Notas:
                c.notas = c.notas.isEmpty() ? v : c.notas + QLatin1Char('\n') + v;
                break;
            default:
                primero(Destino(col.trabajo ? trabajo : c, *col.campo));
                break;
            }
        }
        if ((c.direccion + c.direccion2 + c.poblacion + c.cp + c.provincia + c.pais).isEmpty())
            for (const Campo campo : {Campo::Direccion, Campo::Direccion2, Campo::Poblacion,
                                      Campo::Cp, Campo::Provincia, Campo::Pais})
                Destino(c, campo) = Destino(trabajo, campo);
        c.nombre = !completo.isEmpty() ? completo
                                       : QStringList{nombre, segundo, apellidos}
                                             .filter(QRegularExpression(QStringLiteral("\\S")))
                                             .join(QLatin1Char(' '));
        if (c.nombre.isEmpty())
            c.nombre = organizacion;
        if (c.nombre.isEmpty()) {
            if (!(c.telefono + c.movil + c.email + c.notas).isEmpty())
                sinNombre(r.linea);
            return;
        }
        if (cumple.isEmpty() && !mes.isEmpty() && !dia.isEmpty())
            cumple = QStringLiteral("%1-%2-%3")
                         .arg(anio.isEmpty() ? QStringLiteral("-") : anio)
                         .arg(mes.toInt(), 2, 10, QLatin1Char('0'))
                         .arg(dia.toInt(), 2, 10, QLatin1Char('0'));
        c.fechanaci = fecha(cumple, r.linea, QStringLiteral("fecha de nacimiento no reconocida"));
        c.aniversario = fecha(aniversario, r.linea, QStringLiteral("aniversario no reconocido"));
        if (!santo.isEmpty()) {
            static const QRegularExpression re(QStringLiteral("^(?:--)?(\\d\\d?)[-/](\\d\\d?)$"));
            const auto m = re.match(santo);
            // "--MM-DD" as written here; "D/M" as typed in Spanish.
            const bool iso = santo.startsWith(QLatin1String("--"));
            c.messanto = m.hasMatch() ? m.captured(iso ? 1 : 2).toInt() : 0;
            c.diasanto = m.hasMatch() ? m.captured(iso ? 2 : 1).toInt() : 0;
            if (!TieneOnomastica(c)) {
                c.diasanto = c.messanto = 0;
                m_lectura.problemas.append(
                    {r.linea,
                     QStringLiteral("onomástica no reconocida: «%1».").arg(santo.left(40))});
            }
        }
        if (!AnadirContacto(std::move(c), m_lectura))
            sinNombre(r.linea);
    }

private:
    void sinNombre(int linea)
    {
        m_lectura.problemas.append(
            {linea, QStringLiteral("la fila no tiene nombre; no se importa.")});
    }

    OrdenFecha orden() const { return m_espanol ? OrdenFecha::DiaMes : OrdenFecha::MesDia; }

    QDate fecha(const QString& texto, int linea, const QString& que)
    {
        // Outlook writes "0/0/00" for no date.
        if (texto.isEmpty() || texto == QLatin1String("0/0/00"))
            return {};
        const QDate d = LeerFecha(texto, orden());
        if (!d.isValid())
            m_lectura.problemas.append(
                {linea, QStringLiteral("%1: «%2».").arg(que, texto.left(40))});
        return d;
    }

    Lectura& m_lectura;
    QStringList m_titulos;
    QList<Columna> m_columnas;
    bool m_espanol = false;
};

const char* const kTitulosGoogle =
    "First Name,Middle Name,Last Name,Phonetic First Name,Phonetic Middle Name,"
    "Phonetic Last Name,Name Prefix,Name Suffix,Nickname,File As,Organization Name,"
    "Organization Title,Organization Department,Birthday,Notes,Photo,Labels,E-mail 1 - Label,"
    "E-mail 1 - Value,Phone 1 - Label,Phone 1 - Value,Phone 2 - Label,Phone 2 - Value,"
    "Address 1 - Label,Address 1 - Formatted,Address 1 - Street,Address 1 - City,"
    "Address 1 - PO Box,Address 1 - Region,Address 1 - Postal Code,Address 1 - Country,"
    "Address 1 - Extended Address,Event 1 - Label,Event 1 - Value,Custom Field 1 - Label,"
    "Custom Field 1 - Value";

QString Entrecomillar(const QString& v)
{
    if (!v.contains(QLatin1Char(',')) && !v.contains(QLatin1Char('"')) &&
        !v.contains(QLatin1Char('\n')) && !v.contains(QLatin1Char('\r')))
        return v;
    return QLatin1Char('"') + QString(v).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace

Lectura LeerCsv(const QString& texto)
{
    QStringView cuerpo = texto;
    QChar sep;
    int primeraLinea = 1;
    // Spreadsheets may name the separator on a first line of its own.
    static const QRegularExpression sepLinea(
        QStringLiteral("^\\s*\"?sep=(.)\"?[ \\t]*(\\r\\n|\\n|\\r)"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = sepLinea.match(texto); m.hasMatch()) {
        sep = m.captured(1).at(0);
        cuerpo = cuerpo.mid(m.capturedLength(0));
        primeraLinea = 2;
    } else {
        sep = Separador(texto);
    }
    const QList<Registro> registros = Registros(cuerpo, sep, primeraLinea);
    Lectura lectura;
    // The titles are the first row (of the first few) that names a column of names.
    for (qsizetype h = 0; h < registros.size() && h < 10; ++h) {
        Lector lector(registros[h].campos, lectura);
        if (!lector.tieneNombre())
            continue;
        for (qsizetype i = h + 1; i < registros.size(); ++i)
            lector.leer(registros[i]);
        return lectura;
    }
    throw ErrorFichero(QStringLiteral("No se reconoce la fila de títulos del fichero CSV: "
                                      "debe tener una columna «Nombre» o «Name»."));
}

EscritorCsv::EscritorCsv(QIODevice& salida) : m_salida(salida)
{
    m_salida.write(QByteArray("\xEF\xBB\xBF") + kTitulosGoogle + "\r\n");
}

void EscritorCsv::escribir(const Contacto& c)
{
    const QString tipoFecha = QStringLiteral("--%1-%2");
    const auto fecha = [](const QDate& d) {
        return EsFechaEvento(d) ? TextoFecha(d, false) : QString();
    };
    const QString santo = TieneOnomastica(c) ? tipoFecha.arg(c.messanto, 2, 10, QLatin1Char('0'))
                                                   .arg(c.diasanto, 2, 10, QLatin1Char('0'))
                                             : QString();
    const bool direccion =
        !(c.direccion + c.direccion2 + c.poblacion + c.provincia + c.cp + c.pais).isEmpty();
    const QString formateada =
        QStringList{c.direccion, c.direccion2,
                    QStringList{c.cp, c.poblacion}.join(QLatin1Char(' ')).trimmed(), c.provincia,
                    c.pais}
            .filter(QRegularExpression(QStringLiteral("\\S")))
            .join(QLatin1Char('\n'));
    const QStringList fila = {c.nombre,
                              {},
                              {},
                              {},
                              {},
                              {},
                              {},
                              {},
                              {},
                              {},
                              {},
                              {},
                              {},
                              fecha(c.fechanaci),
                              c.notas,
                              {},
                              QStringLiteral("* myContacts"),
                              c.email.isEmpty() ? QString() : QStringLiteral("* Home"),
                              c.email,
                              c.telefono.isEmpty() ? QString() : QStringLiteral("Home"),
                              c.telefono,
                              c.movil.isEmpty() ? QString() : QStringLiteral("Mobile"),
                              c.movil,
                              direccion ? QStringLiteral("Home") : QString(),
                              formateada,
                              c.direccion,
                              c.poblacion,
                              {},
                              c.provincia,
                              c.cp,
                              c.pais,
                              c.direccion2,
                              EsFechaEvento(c.aniversario) ? QStringLiteral("Anniversary")
                                                           : QString(),
                              fecha(c.aniversario),
                              santo.isEmpty() ? QString() : QStringLiteral("Onomástica"),
                              santo};
    QStringList campos;
    for (const QString& v : fila)
        campos.append(Entrecomillar(v));
    m_salida.write((campos.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8());
}

QByteArray EscribirCsv(const QList<Contacto>& contactos)
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    EscritorCsv e(b);
    for (const Contacto& c : contactos)
        e.escribir(c);
    return out;
}

} // namespace exchange
