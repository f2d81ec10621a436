#pragma once

#include <QValidator>

namespace data {

// Refuses input holding a character that a Windows-1252 text column cannot store.
class Cp1252Validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace data
