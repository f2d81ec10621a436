#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace report {

// Values an expression can read while a band is being printed.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    // Built-in variables: Date, Page, TotalPages, Line#. Unknown names give an invalid value.
    virtual QVariant variable(const QString& name) const = 0;
    // Source."FIELD" in the row the band is printing.
    virtual QVariant field(const QString& source, const QString& field) const = 0;
};

// A small compiled expression: numbers, 'strings', variables (Page, <Line#>), field
// references (Source."FIELD"), + - * / div mod, comparisons (= <> < > <= >=), and, or, not,
// parentheses. Compiled once when a template loads, evaluated per row.
class Expression {
public:
    Expression();
    ~Expression();
    Expression(const Expression&);
    Expression& operator=(const Expression&);
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    // Throws report::Error with a readable message on a syntax error.
    static Expression compile(const QString& text);

    bool isNull() const { return !m_root; }
    QString source() const { return m_source; }
    QVariant evaluate(const EvalContext& ctx) const;
    // True when the value depends on the variable (case-insensitive), e.g. TotalPages.
    bool uses(const QString& variable) const;
    // Names of the variables it reads.
    QStringList variableNames() const;
    // Every Source."FIELD" pair it reads.
    std::vector<std::pair<QString, QString>> fieldRefs() const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
    QString m_source;
};

// A truth value the way highlight conditions read one: non-zero numbers and true are true.
bool isTrue(const QVariant& v);

} // namespace report
