#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

namespace data {

// The one exception type of the data layer: every failing database call ends here,
// carrying the engine's own text.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text, std::vector<long> codes = {});

    QString text() const { return m_text; }
    // First engine error code (e.g. isc_update_conflict), 0 for the layer's own errors.
    long gdsCode() const { return m_codes.empty() ? 0 : m_codes.front(); }
    // True when the code appears anywhere in the engine's status vector.
    bool hasCode(long code) const;

private:
    QString m_text;
    std::vector<long> m_codes;
};

} // namespace data
