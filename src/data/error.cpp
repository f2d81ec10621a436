#include "data/error.h"

#include <algorithm>

namespace data {

Error::Error(const QString& text, std::vector<long> codes)
    : std::runtime_error(text.toStdString()), m_text(text), m_codes(std::move(codes))
{
}

bool Error::hasCode(long code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

} // namespace data
