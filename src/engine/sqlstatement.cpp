#include "engine/sqlstatement.h"

#include "engine/sqlparams.h"
#include "engine/statement.h"
#include "engine/transaction.h"

namespace data {

SqlStatement::SqlStatement() : m_stmt(std::make_unique<detail::Statement>()) {}

SqlStatement::SqlStatement(Transaction& t) : SqlStatement()
{
    setTransaction(t);
}

SqlStatement::~SqlStatement()
{
    close();
    if (m_tx)
        detail::removeClient(*m_tx, this);
}

void SqlStatement::setTransaction(Transaction& t)
{
    close();
    m_tx = t.state();
}

void SqlStatement::setSql(const QString& text)
{
    close();
    m_stmt->setSql(text);
}

QString SqlStatement::sql() const
{
    return m_stmt->sql();
}

void SqlStatement::setParam(const QString& name, const QVariant& v)
{
    m_params.insert(name.toUpper(), v);
}

void SqlStatement::close()
{
    m_stmt->closeCursorQuietly();
    if (m_tx)
        detail::removeClient(*m_tx, this);
    m_eof = true;
    m_hasRow = false;
}

QStringList SqlStatement::paramNames() const
{
    return m_stmt->paramNames();
}

bool SqlStatement::execute()
{
    return run(detail::paramValues(m_stmt->paramNames(), m_params));
}

bool SqlStatement::execute(const std::vector<QVariant>& values)
{
    return run(values);
}

bool SqlStatement::run(const std::vector<QVariant>& values)
{
    close();
    if (!m_tx)
        throw Error(QStringLiteral("Statement has no transaction"));
    m_stmt->prepare(*m_tx);
    m_row.assign(m_stmt->output().stride(), 0);
    if (m_stmt->hasCursor()) {
        m_stmt->openCursor(*m_tx, values);
        detail::addClient(*m_tx, this);
        return next();
    }
    const bool returnsRow = m_stmt->output().count() > 0;
    m_stmt->execute(*m_tx, values, returnsRow ? m_row.data() : nullptr);
    m_hasRow = returnsRow;
    m_eof = !returnsRow;
    return returnsRow;
}

bool SqlStatement::next()
{
    if (!m_stmt->cursorOpen()) {
        m_hasRow = false;
        m_eof = true;
        return false;
    }
    const bool got = m_stmt->fetchNext(m_row.data());
    if (!got) {
        close(); // the cursor is spent
        return false;
    }
    m_hasRow = true;
    m_eof = false;
    return true;
}

int SqlStatement::fieldCount() const
{
    return m_stmt->output().count();
}

FieldInfo SqlStatement::fieldInfo(int i) const
{
    return m_stmt->output().column(i).info;
}

int SqlStatement::fieldIndex(const QString& name) const
{
    const detail::OutputLayout& out = m_stmt->output();
    for (int i = 0; i < out.count(); ++i)
        if (out.column(i).info.name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant SqlStatement::value(int i) const
{
    const detail::OutputLayout& out = m_stmt->output();
    if (!m_hasRow || i < 0 || i >= out.count())
        return {};
    QVariant v = out.value(i, m_row.data());
    if (v.userType() != qMetaTypeId<detail::BlobRef>())
        return v;
    return detail::blobValue(out.column(i), detail::readBlob(m_tx->db->require(), m_tx->tra.get(),
                                                             v.value<detail::BlobRef>().id));
}

QVariant SqlStatement::value(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Field '%1' not found").arg(name));
    return value(i);
}

} // namespace data
