#pragma once

#include "platform/usererror.h"

#include <QString>
#include <stdexcept>
#include <vector>

namespace data {

// What the user can act on when a call fails.
enum class Cause {
    Other,
    NotConnected,
    NoSpace,
    NoPermission,
    Damaged,      // not a database file, or one the engine finds corrupt
    MissingTable, // a statement names a table the database does not have
    InUse,        // another process holds the file open
};

// The one exception type of the engine wrapper and the datasets over it: every failing
// database call ends here, carrying the engine's own text.
class Error : public std::runtime_error, public platform::UserError {
public:
    // codes: the engine's error codes; osError: the system's error number it reported.
    explicit Error(const QString& text, std::vector<long> codes = {}, int osError = 0);
    // The layer's own errors.
    Error(const QString& text, Cause cause);

    QString text() const { return m_text; }
    // First engine error code (e.g. isc_update_conflict), 0 for the layer's own errors.
    long gdsCode() const { return m_codes.empty() ? 0 : m_codes.front(); }
    // True when the code appears anywhere in the engine's status vector.
    bool hasCode(long code) const;
    // The system's error number behind an engine I/O error, 0 when none.
    int osError() const { return m_osError; }
    Cause cause() const { return m_cause; }

    // A Spanish sentence for the cause, then the engine's text as detail.
    QString userText() const override;

private:
    QString m_text;
    std::vector<long> m_codes;
    int m_osError = 0;
    Cause m_cause = Cause::Other;
};

// The cause in a few Spanish words ("no queda espacio en el disco"); empty for Other and
// NotConnected.
QString causeText(Cause cause);
// The cause of a failed system call, from its error number.
Cause causeOfSystemError(int error);
// sentence, a line break, then "Detalle: " and the detail (left out when empty).
QString withDetail(const QString& sentence, const QString& detail);

} // namespace data
