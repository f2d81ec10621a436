#include "data/cp1252validator.h"

#include "data/cp1252.h"

namespace data {

QValidator::State Cp1252Validator::validate(QString& input, int&) const
{
    return cp1252::canEncode(input) ? Acceptable : Invalid;
}

} // namespace data
