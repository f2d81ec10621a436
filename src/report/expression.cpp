#include "report/expression.h"

#include "common/tiposvariant.h"
#include "report/error.h"

#include <QDate>

namespace report {

struct Expression::Node {
    enum Kind { Constant, Variable, Field, Negate, Not, Binary } kind = Constant;
    QVariant value; // Constant
    QString name;   // Variable name, Field source, Binary operator
    QString field;  // Field name
    std::shared_ptr<const Node> left, right;
};

namespace {

using NodePtr = std::shared_ptr<const Expression::Node>;

enum class Tok { End, Number, String, Ident, AngleVar, Op, LParen, RParen, Dot };

struct Token {
    Tok kind = Tok::End;
    QString text;
    QVariant number;
};

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'#';
}

class Parser {
public:
    explicit Parser(const QString& s) : m_s(s) { next(); }

    NodePtr parse()
    {
        NodePtr n = parseOr();
        if (m_tok.kind != Tok::End)
            fail(QStringLiteral("unexpected '%1'").arg(m_tok.text));
        return n;
    }

private:
    [[noreturn]] void fail(const QString& why) const
    {
        throw Error(QStringLiteral("expression \"%1\": %2").arg(m_s, why));
    }

    void next()
    {
        while (m_pos < m_s.size() && m_s[m_pos].isSpace())
            ++m_pos;
        m_tok = Token{};
        if (m_pos >= m_s.size())
            return;
        const QChar c = m_s[m_pos];
        const qsizetype start = m_pos;
        if (c.isDigit()) {
            while (m_pos < m_s.size() && m_s[m_pos].isDigit())
                ++m_pos;
            bool isReal = false;
            if (m_pos + 1 < m_s.size() && m_s[m_pos] == u'.' && m_s[m_pos + 1].isDigit()) {
                isReal = true;
                ++m_pos;
                while (m_pos < m_s.size() && m_s[m_pos].isDigit())
                    ++m_pos;
            }
            m_tok.kind = Tok::Number;
            m_tok.text = m_s.mid(start, m_pos - start);
            m_tok.number =
                isReal ? QVariant(m_tok.text.toDouble()) : QVariant(m_tok.text.toLongLong());
            return;
        }
        if (c == u'\'' || c == u'"') {
            // Pascal style: a doubled quote stands for one quote.
            QString text;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_s.size())
                    fail(QStringLiteral("unterminated string"));
                if (m_s[m_pos] == c) {
                    if (m_pos + 1 < m_s.size() && m_s[m_pos + 1] == c) {
                        text += c;
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                text += m_s[m_pos++];
            }
            m_tok.kind = Tok::String;
            m_tok.text = text;
            return;
        }
        if (isIdentStart(c)) {
            while (m_pos < m_s.size() && isIdentChar(m_s[m_pos]))
                ++m_pos;
            m_tok.kind = Tok::Ident;
            m_tok.text = m_s.mid(start, m_pos - start);
            const QString lower = m_tok.text.toLower();
            if (lower == u"mod" || lower == u"div" || lower == u"and" || lower == u"or" ||
                lower == u"not") {
                m_tok.kind = Tok::Op;
                m_tok.text = lower;
            }
            return;
        }
        if (c == u'<') {
            // <Line#> names a variable; otherwise it is a comparison.
            qsizetype p = m_pos + 1;
            if (p < m_s.size() && isIdentStart(m_s[p])) {
                while (p < m_s.size() && isIdentChar(m_s[p]))
                    ++p;
                if (p < m_s.size() && m_s[p] == u'>') {
                    m_tok.kind = Tok::AngleVar;
                    m_tok.text = m_s.mid(m_pos + 1, p - m_pos - 1);
                    m_pos = p + 1;
                    return;
                }
            }
            if (m_pos + 1 < m_s.size() && (m_s[m_pos + 1] == u'>' || m_s[m_pos + 1] == u'=')) {
                m_tok.kind = Tok::Op;
                m_tok.text = m_s.mid(m_pos, 2);
                m_pos += 2;
                return;
            }
        }
        if (c == u'>' && m_pos + 1 < m_s.size() && m_s[m_pos + 1] == u'=') {
            m_tok.kind = Tok::Op;
            m_tok.text = QStringLiteral(">=");
            m_pos += 2;
            return;
        }
        ++m_pos;
        switch (c.unicode()) {
        case '(':
            m_tok.kind = Tok::LParen;
            break;
        case ')':
            m_tok.kind = Tok::RParen;
            break;
        case '.':
            m_tok.kind = Tok::Dot;
            break;
        case '+':
        case '-':
        case '*':
        case '/':
        case '=':
        case '<':
        case '>':
            m_tok.kind = Tok::Op;
            break;
        default:
            fail(QStringLiteral("unexpected character '%1'").arg(c));
        }
        m_tok.text = QString(c);
    }

    bool isOp(const char* op) const
    {
        return m_tok.kind == Tok::Op && m_tok.text == QLatin1String(op);
    }

    static NodePtr binary(const QString& op, NodePtr l, NodePtr r)
    {
        auto n = std::make_shared<Expression::Node>();
        n->kind = Expression::Node::Binary;
        n->name = op;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    NodePtr parseOr()
    {
        NodePtr l = parseAnd();
        while (isOp("or")) {
            next();
            l = binary(QStringLiteral("or"), l, parseAnd());
        }
        return l;
    }
    NodePtr parseAnd()
    {
        NodePtr l = parseNot();
        while (isOp("and")) {
            next();
            l = binary(QStringLiteral("and"), l, parseNot());
        }
        return l;
    }
    NodePtr parseNot()
    {
        if (isOp("not")) {
            next();
            auto n = std::make_shared<Expression::Node>();
            n->kind = Expression::Node::Not;
            n->left = parseNot();
            return n;
        }
        return parseCompare();
    }
    NodePtr parseCompare()
    {
        NodePtr l = parseAdd();
        if (isOp("=") || isOp("<>") || isOp("<") || isOp(">") || isOp("<=") || isOp(">=")) {
            const QString op = m_tok.text;
            next();
            l = binary(op, l, parseAdd());
        }
        return l;
    }
    NodePtr parseAdd()
    {
        NodePtr l = parseMul();
        while (isOp("+") || isOp("-")) {
            const QString op = m_tok.text;
            next();
            l = binary(op, l, parseMul());
        }
        return l;
    }
    NodePtr parseMul()
    {
        NodePtr l = parseUnary();
        while (isOp("*") || isOp("/") || isOp("div") || isOp("mod")) {
            const QString op = m_tok.text;
            next();
            l = binary(op, l, parseUnary());
        }
        return l;
    }
    NodePtr parseUnary()
    {
        if (isOp("-")) {
            next();
            auto n = std::make_shared<Expression::Node>();
            n->kind = Expression::Node::Negate;
            n->left = parseUnary();
            return n;
        }
        if (isOp("+")) {
            next();
            return parseUnary();
        }
        return parsePrimary();
    }
    NodePtr parsePrimary()
    {
        auto n = std::make_shared<Expression::Node>();
        switch (m_tok.kind) {
        case Tok::Number:
            n->value = m_tok.number;
            next();
            return n;
        case Tok::String:
            n->value = m_tok.text;
            next();
            return n;
        case Tok::AngleVar:
            n->kind = Expression::Node::Variable;
            n->name = m_tok.text;
            next();
            return n;
        case Tok::Ident: {
            const QString name = m_tok.text;
            next();
            if (m_tok.kind == Tok::Dot) {
                next();
                if (m_tok.kind != Tok::String && m_tok.kind != Tok::Ident)
                    fail(QStringLiteral("field name expected after '%1.'").arg(name));
                n->kind = Expression::Node::Field;
                n->name = name;
                n->field = m_tok.text;
                next();
                return n;
            }
            n->kind = Expression::Node::Variable;
            n->name = name;
            return n;
        }
        case Tok::LParen: {
            next();
            NodePtr inner = parseOr();
            if (m_tok.kind != Tok::RParen)
                fail(QStringLiteral("')' expected"));
            next();
            return inner;
        }
        case Tok::End:
            fail(QStringLiteral("unexpected end"));
        default:
            fail(QStringLiteral("unexpected '%1'").arg(m_tok.text));
        }
    }

    const QString& m_s;
    qsizetype m_pos = 0;
    Token m_tok;
};

// Booleans count as numbers, as in the report engine's arithmetic.
bool isNumber(const QVariant& v)
{
    return EsNumero(v) || v.typeId() == QMetaType::Bool;
}

bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

int compareValues(const QVariant& a, const QVariant& b)
{
    if ((isNumber(a) || a.isNull()) && (isNumber(b) || b.isNull())) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate) {
        const auto x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString());
}

QVariant evalNode(const Expression::Node& n, const EvalContext& ctx)
{
    using N = Expression::Node;
    switch (n.kind) {
    case N::Constant:
        return n.value;
    case N::Variable:
        return ctx.variable(n.name);
    case N::Field:
        return ctx.field(n.name, n.field);
    case N::Negate: {
        const QVariant v = evalNode(*n.left, ctx);
        if (EsReal(v))
            return -v.toDouble();
        return -v.toLongLong();
    }
    case N::Not:
        return !isTrue(evalNode(*n.left, ctx));
    case N::Binary:
        break;
    }
    const QString& op = n.name;
    if (op == u"and")
        return isTrue(evalNode(*n.left, ctx)) && isTrue(evalNode(*n.right, ctx));
    if (op == u"or")
        return isTrue(evalNode(*n.left, ctx)) || isTrue(evalNode(*n.right, ctx));
    const QVariant a = evalNode(*n.left, ctx);
    const QVariant b = evalNode(*n.right, ctx);
    if (op == u"=")
        return compareValues(a, b) == 0;
    if (op == u"<>")
        return compareValues(a, b) != 0;
    if (op == u"<")
        return compareValues(a, b) < 0;
    if (op == u">")
        return compareValues(a, b) > 0;
    if (op == u"<=")
        return compareValues(a, b) <= 0;
    if (op == u">=")
        return compareValues(a, b) >= 0;
    if (op == u"+" && (isText(a) || isText(b)))
        return a.toString() + b.toString();
    const bool real = EsReal(a) || EsReal(b) || op == u"/";
    if (op == u"/" || op == u"div" || op == u"mod") {
        if (b.toDouble() == 0)
            return {}; // a zero divisor prints nothing rather than failing the run
        if (op == u"/")
            return a.toDouble() / b.toDouble();
        if (op == u"div")
            return a.toLongLong() / b.toLongLong();
        return a.toLongLong() % b.toLongLong();
    }
    if (real) {
        const double x = a.toDouble(), y = b.toDouble();
        if (op == u"+")
            return x + y;
        if (op == u"-")
            return x - y;
        return x * y;
    }
    const qlonglong x = a.toLongLong(), y = b.toLongLong();
    if (op == u"+")
        return x + y;
    if (op == u"-")
        return x - y;
    return x * y;
}

bool nodeUses(const Expression::Node* n, const QString& var)
{
    if (!n)
        return false;
    if (n->kind == Expression::Node::Variable && n->name.compare(var, Qt::CaseInsensitive) == 0)
        return true;
    return nodeUses(n->left.get(), var) || nodeUses(n->right.get(), var);
}

void collectVariables(const Expression::Node* n, QStringList& out)
{
    if (!n)
        return;
    if (n->kind == Expression::Node::Variable && !out.contains(n->name))
        out.append(n->name);
    collectVariables(n->left.get(), out);
    collectVariables(n->right.get(), out);
}

void collectFields(const Expression::Node* n, std::vector<std::pair<QString, QString>>& out)
{
    if (!n)
        return;
    if (n->kind == Expression::Node::Field)
        out.emplace_back(n->name, n->field);
    collectFields(n->left.get(), out);
    collectFields(n->right.get(), out);
}

} // namespace

Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(const Expression&) = default;
Expression& Expression::operator=(const Expression&) = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

Expression Expression::compile(const QString& text)
{
    Expression e;
    e.m_source = text;
    Parser p(e.m_source);
    e.m_root = p.parse();
    return e;
}

QVariant Expression::evaluate(const EvalContext& ctx) const
{
    return m_root ? evalNode(*m_root, ctx) : QVariant();
}

bool Expression::uses(const QString& variable) const
{
    return nodeUses(m_root.get(), variable);
}

QStringList Expression::variableNames() const
{
    QStringList out;
    collectVariables(m_root.get(), out);
    return out;
}

std::vector<std::pair<QString, QString>> Expression::fieldRefs() const
{
    std::vector<std::pair<QString, QString>> out;
    collectFields(m_root.get(), out);
    return out;
}

bool isTrue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toDouble() != 0;
    if (v.typeId() == QMetaType::QString)
        return !v.toString().isEmpty();
    return v.toBool();
}

} // namespace report
