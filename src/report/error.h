#pragma once

#include <QString>
#include <stdexcept>

namespace report {

// Every failure of the report engine: a bad template, an unknown data source or field,
// a file that cannot be written.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace report
