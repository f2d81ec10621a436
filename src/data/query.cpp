#include "data/query.h"

#include "engine/bufferedstatement.h"
#include "engine/error.h"
#include "engine/sqlparams.h"
#include "engine/transaction.h"

namespace data {

Query::Query(QObject* parent)
    : RowSource(parent), m_stmt(std::make_unique<detail::BufferedStatement>())
{
}

Query::Query(Transaction& t, QObject* parent) : Query(parent)
{
    setTransaction(t);
}

Query::~Query()
{
    if (m_tx)
        detail::removeClient(*m_tx, this);
}

void Query::setTransaction(Transaction& t)
{
    close();
    m_tx = t.state();
}

void Query::setSql(const QString& text)
{
    close();
    m_stmt->setSql(text);
}

QString Query::sql() const
{
    return m_stmt->sql();
}

void Query::setParam(const QString& name, const QVariant& v)
{
    m_params.insert(name.toUpper(), v);
}

void Query::open()
{
    if (isActive())
        return;
    if (!m_tx)
        throw Error(QStringLiteral("Query has no transaction"));
    m_stmt->open(*m_tx, detail::paramValues(m_stmt->paramNames(), m_params));
    emit aboutToBeReset();
    m_stmt->fetch();
    setFields(m_stmt->fields());
    detail::addClient(*m_tx, this);
    setState(State::Browse);
    resetPosition();
    emit wasReset();
}

void Query::close()
{
    if (!isActive())
        return;
    emit aboutToBeReset();
    m_stmt->clearRows();
    m_blobRow = m_blobField = -1;
    m_blobValue.clear();
    if (m_tx)
        detail::removeClient(*m_tx, this);
    setState(State::Inactive);
    setCurrent(-1, true, true);
    emit wasReset();
}

int Query::rowCount() const
{
    return int(m_stmt->rowCount());
}

int Query::intValue(int row, int field) const
{
    int v = 0;
    if (row >= 0 && row < rowCount() && field >= 0 && field < fieldCount() &&
        m_stmt->intValue(field, m_stmt->row(size_t(row)), v))
        return v;
    return value(row, field).toInt();
}

QDate Query::dateValue(int row, int field) const
{
    QDate v;
    if (row >= 0 && row < rowCount() && field >= 0 && field < fieldCount() &&
        m_stmt->dateValue(field, m_stmt->row(size_t(row)), v))
        return v;
    return value(row, field).toDate();
}

QString Query::textValue(int row, int field) const
{
    QString v;
    if (row >= 0 && row < rowCount() && field >= 0 && field < fieldCount() &&
        m_stmt->textValue(field, m_stmt->row(size_t(row)), v))
        return v;
    return value(row, field).toString();
}

QVariant Query::value(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0 || field >= fieldCount())
        return {};
    QVariant v = m_stmt->value(field, m_stmt->row(size_t(row)));
    // Only a blob column holds a reference to read; a NULL blob is an invalid QVariant.
    if (!m_stmt->isBlob(field) || !v.isValid())
        return v;
    if (row == m_blobRow && field == m_blobField)
        return m_blobValue;
    m_blobValue = m_stmt->readBlob(m_tx.get(), field, v);
    m_blobRow = row;
    m_blobField = field;
    return m_blobValue;
}

} // namespace data
