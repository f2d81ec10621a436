#include "data/query.h"

#include "data/fetch.h"
#include "data/packedrow.h"
#include "data/rowbuffer.h"
#include "data/statement.h"
#include "data/transaction.h"

namespace data {

Query::Query(QObject* parent)
    : RowSource(parent), m_stmt(std::make_unique<detail::Statement>()),
      m_rows(std::make_unique<detail::RowBuffer>()),
      m_packed(std::make_unique<detail::PackedLayout>())
{
}

Query::Query(Transaction& t, QObject* parent) : Query(parent)
{
    setTransaction(t);
}

Query::~Query()
{
    if (m_tx)
        m_tx->remove(this);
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
    m_stmt->openCursor(*m_tx, detail::paramValues(m_stmt->paramNames(), m_params));
    emit aboutToBeReset();
    try {
        m_packed->build(m_stmt->output());
    } catch (...) {
        m_stmt->closeCursorQuietly();
        throw;
    }
    detail::fetchAll(*m_stmt, *m_packed, *m_rows);
    setFields(detail::fieldsOf(m_stmt->output()));
    m_tx->add(this);
    setState(State::Browse);
    resetPosition();
    emit wasReset();
}

void Query::close()
{
    if (!isActive())
        return;
    emit aboutToBeReset();
    m_rows->clear();
    m_blobRow = m_blobField = -1;
    m_blobValue.clear();
    if (m_tx)
        m_tx->remove(this);
    setState(State::Inactive);
    setCurrent(-1, true, true);
    emit wasReset();
}

int Query::rowCount() const
{
    return int(m_rows->size());
}

int Query::intValue(int row, int field) const
{
    int v = 0;
    if (row >= 0 && row < rowCount() && field >= 0 && field < fieldCount() &&
        m_packed->intValue(field, m_rows->at(size_t(row)), v))
        return v;
    return value(row, field).toInt();
}

QDate Query::dateValue(int row, int field) const
{
    QDate v;
    if (row >= 0 && row < rowCount() && field >= 0 && field < fieldCount() &&
        m_packed->dateValue(field, m_rows->at(size_t(row)), v))
        return v;
    return value(row, field).toDate();
}

QString Query::textValue(int row, int field) const
{
    QString v;
    if (row >= 0 && row < rowCount() && field >= 0 && field < fieldCount() &&
        m_packed->textValue(field, m_rows->at(size_t(row)), v))
        return v;
    return value(row, field).toString();
}

QVariant Query::value(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0 || field >= fieldCount())
        return {};
    const detail::OutputLayout& out = m_stmt->output();
    QVariant v = m_packed->value(field, m_rows->at(size_t(row)));
    // Only a blob column holds a reference to read; a NULL blob is an invalid QVariant.
    if (out.column(field).type != SQL_BLOB || !v.isValid())
        return v;
    if (row == m_blobRow && field == m_blobField)
        return m_blobValue;
    if (!m_tx || !m_tx->isActive())
        throw Error(QStringLiteral("Blob read outside its transaction"));
    m_blobValue =
        detail::blobValue(out.column(field), detail::readBlob(m_tx->db->require(), m_tx->tra.get(),
                                                              v.value<detail::BlobRef>().id));
    m_blobRow = row;
    m_blobField = field;
    return m_blobValue;
}

} // namespace data
