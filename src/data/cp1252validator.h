#pragma once

#include <QValidator>

namespace data {

// Keeps what a Windows-1252 text column can store in a single-line edit: a character the
// code page lacks is dropped (the rest of a paste stays, and refused() names what was
// dropped), tabs and line breaks become single spaces. With capitals on, letters are turned
// into capitals where the capital is as storable as the letter.
class Cp1252Validator : public QValidator {
    Q_OBJECT
public:
    explicit Cp1252Validator(QObject* parent = nullptr, bool capitals = false);
    void setCapitals(bool on) { m_capitals = on; }
    State validate(QString& input, int& pos) const override;

    // The text as the column takes it, and the characters that were dropped from it.
    QString clean(const QString& input, QString* dropped = nullptr, int* pos = nullptr) const;

signals:
    void refused(const QString& characters);

private:
    bool m_capitals;
};

} // namespace data
