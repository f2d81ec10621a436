#include "report/expression.h"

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
    explicit Parser(const QString& s) : s_(s) { next(); }

    NodePtr parse()
    {
        NodePtr n = parseOr();
        if (tok_.kind != Tok::End)
            fail(QStringLiteral("unexpected '%1'").arg(tok_.text));
        return n;
    }

private:
    [[noreturn]] void fail(const QString& why) const
    {
        throw Error(QStringLiteral("expression \"%1\": %2").arg(s_, why));
    }

    void next()
    {
        while (pos_ < s_.size() && s_[pos_].isSpace())
            ++pos_;
        tok_ = Token{};
        if (pos_ >= s_.size())
            return;
        const QChar c = s_[pos_];
        const qsizetype start = pos_;
        if (c.isDigit()) {
            while (pos_ < s_.size() && s_[pos_].isDigit())
                ++pos_;
            bool isReal = false;
            if (pos_ + 1 < s_.size() && s_[pos_] == u'.' && s_[pos_ + 1].isDigit()) {
                isReal = true;
                ++pos_;
                while (pos_ < s_.size() && s_[pos_].isDigit())
                    ++pos_;
            }
            tok_.kind = Tok::Number;
            tok_.text = s_.mid(start, pos_ - start);
            tok_.number =
                isReal ? QVariant(tok_.text.toDouble()) : QVariant(tok_.text.toLongLong());
            return;
        }
        if (c == u'\'' || c == u'"') {
            // Pascal style: a doubled quote stands for one quote.
            QString text;
            ++pos_;
            for (;;) {
                if (pos_ >= s_.size())
                    fail(QStringLiteral("unterminated string"));
                if (s_[pos_] == c) {
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == c) {
                        text += c;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                text += s_[pos_++];
            }
            tok_.kind = Tok::String;
            tok_.text = text;
            return;
        }
        if (isIdentStart(c)) {
            while (pos_ < s_.size() && isIdentChar(s_[pos_]))
                ++pos_;
            tok_.kind = Tok::Ident;
            tok_.text = s_.mid(start, pos_ - start);
            const QString lower = tok_.text.toLower();
            if (lower == u"mod" || lower == u"div" || lower == u"and" || lower == u"or" ||
                lower == u"not") {
                tok_.kind = Tok::Op;
                tok_.text = lower;
            }
            return;
        }
        if (c == u'<') {
            // <Line#> names a variable; otherwise it is a comparison.
            qsizetype p = pos_ + 1;
            if (p < s_.size() && isIdentStart(s_[p])) {
                while (p < s_.size() && isIdentChar(s_[p]))
                    ++p;
                if (p < s_.size() && s_[p] == u'>') {
                    tok_.kind = Tok::AngleVar;
                    tok_.text = s_.mid(pos_ + 1, p - pos_ - 1);
                    pos_ = p + 1;
                    return;
                }
            }
            if (pos_ + 1 < s_.size() && (s_[pos_ + 1] == u'>' || s_[pos_ + 1] == u'=')) {
                tok_.kind = Tok::Op;
                tok_.text = s_.mid(pos_, 2);
                pos_ += 2;
                return;
            }
        }
        if (c == u'>' && pos_ + 1 < s_.size() && s_[pos_ + 1] == u'=') {
            tok_.kind = Tok::Op;
            tok_.text = QStringLiteral(">=");
            pos_ += 2;
            return;
        }
        ++pos_;
        switch (c.unicode()) {
        case '(':
            tok_.kind = Tok::LParen;
            break;
        case ')':
            tok_.kind = Tok::RParen;
            break;
        case '.':
            tok_.kind = Tok::Dot;
            break;
        case '+':
        case '-':
        case '*':
        case '/':
        case '=':
        case '<':
        case '>':
            tok_.kind = Tok::Op;
            break;
        default:
            fail(QStringLiteral("unexpected character '%1'").arg(c));
        }
        tok_.text = QString(c);
    }

    bool isOp(const char* op) const
    {
        return tok_.kind == Tok::Op && tok_.text == QLatin1String(op);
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
            const QString op = tok_.text;
            next();
            l = binary(op, l, parseAdd());
        }
        return l;
    }
    NodePtr parseAdd()
    {
        NodePtr l = parseMul();
        while (isOp("+") || isOp("-")) {
            const QString op = tok_.text;
            next();
            l = binary(op, l, parseMul());
        }
        return l;
    }
    NodePtr parseMul()
    {
        NodePtr l = parseUnary();
        while (isOp("*") || isOp("/") || isOp("div") || isOp("mod")) {
            const QString op = tok_.text;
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
        switch (tok_.kind) {
        case Tok::Number:
            n->value = tok_.number;
            next();
            return n;
        case Tok::String:
            n->value = tok_.text;
            next();
            return n;
        case Tok::AngleVar:
            n->kind = Expression::Node::Variable;
            n->name = tok_.text;
            next();
            return n;
        case Tok::Ident: {
            const QString name = tok_.text;
            next();
            if (tok_.kind == Tok::Dot) {
                next();
                if (tok_.kind != Tok::String && tok_.kind != Tok::Ident)
                    fail(QStringLiteral("field name expected after '%1.'").arg(name));
                n->kind = Expression::Node::Field;
                n->name = name;
                n->field = tok_.text;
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
            if (tok_.kind != Tok::RParen)
                fail(QStringLiteral("')' expected"));
            next();
            return inner;
        }
        case Tok::End:
            fail(QStringLiteral("unexpected end"));
        default:
            fail(QStringLiteral("unexpected '%1'").arg(tok_.text));
        }
    }

    const QString& s_;
    qsizetype pos_ = 0;
    Token tok_;
};

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}
bool isReal(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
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
        if (isReal(v))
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
    const bool real = isReal(a) || isReal(b) || op == u"/";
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
    e.source_ = text;
    Parser p(e.source_);
    e.root_ = p.parse();
    return e;
}

QVariant Expression::evaluate(const EvalContext& ctx) const
{
    return root_ ? evalNode(*root_, ctx) : QVariant();
}

bool Expression::uses(const QString& variable) const
{
    return nodeUses(root_.get(), variable);
}

QStringList Expression::variableNames() const
{
    QStringList out;
    collectVariables(root_.get(), out);
    return out;
}

std::vector<std::pair<QString, QString>> Expression::fieldRefs() const
{
    std::vector<std::pair<QString, QString>> out;
    collectFields(root_.get(), out);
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
