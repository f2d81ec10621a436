#include "engine/error.h"

#include "common/funcion.h"

#include <algorithm>
#include <cerrno>
#include <ibase.h>

namespace data {

namespace {

Cause causeOf(const std::vector<long>& codes, int osError)
{
    const auto has = [&](long c) {
        return std::find(codes.begin(), codes.end(), c) != codes.end();
    };
    if (osError != 0) {
        const Cause c = causeOfSystemError(osError);
        if (c != Cause::Other)
            return c;
    }
    if (has(isc_bad_db_format) || has(isc_db_corrupt) || has(isc_badpage) || has(isc_bug_check))
        return Cause::Damaged;
    if (has(isc_already_opened) || has(isc_file_in_use))
        return Cause::InUse;
    if (has(isc_dsql_relation_err))
        return Cause::MissingTable;
    if (has(isc_no_priv))
        return Cause::NoPermission;
    return Cause::Other;
}

} // namespace

Error::Error(const QString& text, std::vector<long> codes, int osError)
    : std::runtime_error(text.toStdString()), m_text(text), m_codes(std::move(codes)),
      m_osError(osError), m_cause(causeOf(m_codes, osError))
{
    // A file cut short (an empty one included) is an I/O error whose only sign is this
    // free text of the engine's.
    if (m_cause == Cause::Other && hasCode(isc_io_error) &&
        text.contains(QLatin1String("File size is less than expected")))
        m_cause = Cause::Damaged;
}

Error::Error(const QString& text, Cause cause)
    : std::runtime_error(text.toStdString()), m_text(text), m_cause(cause)
{
}

bool Error::hasCode(long code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

QString Error::userText() const
{
    QString sentence;
    switch (m_cause) {
    case Cause::NotConnected:
        sentence = QStringLiteral("No hay conexión con la base de datos. Cierre el programa y "
                                  "vuelva a abrirlo.");
        break;
    case Cause::MissingTable:
        sentence = QStringLiteral("La base de datos no tiene las tablas que el programa necesita: "
                                  "puede ser de otro programa o de otra versión.");
        break;
    case Cause::Other:
        sentence = QStringLiteral("Ha ocurrido un error en la base de datos.");
        break;
    default:
        sentence = QStringLiteral("Ha ocurrido un error en la base de datos: ") +
                   causeText(m_cause) + u'.';
    }
    return withDetail(sentence, m_text);
}

QString causeText(Cause cause)
{
    switch (cause) {
    case Cause::NoSpace:
        return QStringLiteral("no queda espacio en el disco");
    case Cause::NoPermission:
        return QStringLiteral("no tiene permiso para escribir o leer el fichero");
    case Cause::Damaged:
        return QStringLiteral("la base de datos está dañada o no es una base de datos");
    case Cause::MissingTable:
        return QStringLiteral("a la base de datos le faltan tablas");
    case Cause::InUse:
        return QStringLiteral("otro programa tiene abierto el fichero");
    case Cause::Other:
    case Cause::NotConnected:
        break;
    }
    return QString();
}

Cause causeOfSystemError(int error)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return Cause::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
        return Cause::NoPermission;
    default:
        return Cause::Other;
    }
}

QString withDetail(const QString& sentence, const QString& detail)
{
    if (detail.isEmpty())
        return sentence;
    return sentence + SaltoLinea + SaltoLinea + QStringLiteral("Detalle: ") + detail;
}

} // namespace data
