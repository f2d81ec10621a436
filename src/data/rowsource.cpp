#include "data/rowsource.h"

#include "engine/error.h"

namespace data {

// ---------------------------------------------------------------- Field

QVariant Field::value() const
{
    return m_source->value(m_index);
}
bool Field::isNull() const
{
    return !value().isValid();
}
QString Field::asString() const
{
    return value().toString();
}
int Field::asInt() const
{
    return value().toInt();
}
qlonglong Field::asLongLong() const
{
    return value().toLongLong();
}
QDate Field::asDate() const
{
    return value().toDate();
}
QByteArray Field::asBytes() const
{
    return value().toByteArray();
}
void Field::setValue(const QVariant& v) const
{
    m_source->setValue(m_index, v);
}
const FieldInfo& Field::info() const
{
    return m_source->fieldInfo(m_index);
}

// ---------------------------------------------------------------- RowSource

int RowSource::fieldIndex(const QString& name) const
{
    return m_index.value(name.toUpper(), -1);
}

int RowSource::requireField(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Field '%1' not found").arg(name));
    return i;
}

Field RowSource::field(const QString& name)
{
    return Field(this, requireField(name));
}

void RowSource::setValue(int, const QVariant&)
{
    throw Error(QStringLiteral("Cannot modify a read-only dataset"));
}

void RowSource::setValue(const QString& field, const QVariant& v)
{
    setValue(requireField(field), v);
}

QVariant RowSource::value(const QString& field) const
{
    return value(currentRow(), requireField(field));
}

int RowSource::intValue(int row, int field) const
{
    return value(row, field).toInt();
}

QDate RowSource::dateValue(int row, int field) const
{
    return value(row, field).toDate();
}

QString RowSource::textValue(int row, int field) const
{
    return value(row, field).toString();
}

int RowSource::currentRow() const
{
    prepareRead();
    return m_current;
}

void RowSource::setFields(std::vector<FieldInfo> fields)
{
    m_fields = std::move(fields);
    m_index.clear();
    for (int i = int(m_fields.size()) - 1; i >= 0; --i)
        m_index.insert(m_fields[size_t(i)].name.toUpper(), i); // first of equal names wins
}

void RowSource::setState(State s)
{
    if (s == m_state)
        return;
    m_state = s;
    emit stateChanged(s);
}

void RowSource::setCurrent(int row, bool bofFlag, bool eofFlag)
{
    const bool changed = row != m_current;
    m_current = row;
    m_bof = bofFlag;
    m_eof = eofFlag;
    if (changed)
        emit currentRowChanged(row);
}

void RowSource::resetPosition()
{
    const int n = rowCount();
    setCurrent(n > 0 ? 0 : -1, true, n == 0);
}

void RowSource::moveInternal(int row, bool bofFlag, bool eofFlag)
{
    setCurrent(row, bofFlag, eofFlag);
    scrolled();
}

void RowSource::first()
{
    checkBrowseMode();
    prepareRead();
    const int n = rowCount();
    moveInternal(n > 0 ? 0 : -1, true, n == 0);
}

void RowSource::last()
{
    checkBrowseMode();
    prepareRead();
    const int n = rowCount();
    moveInternal(n - 1, n == 0, true);
}

void RowSource::next()
{
    checkBrowseMode();
    prepareRead();
    const int n = rowCount();
    if (m_current + 1 < n)
        moveInternal(m_current + 1, false, false);
    else
        moveInternal(n - 1, n == 0, true);
}

void RowSource::prior()
{
    checkBrowseMode();
    prepareRead();
    const int n = rowCount();
    if (m_current > 0)
        moveInternal(m_current - 1, false, false);
    else
        moveInternal(n > 0 ? 0 : -1, true, n == 0);
}

void RowSource::setRecNo(int recNo)
{
    moveTo(recNo - 1);
}

bool RowSource::moveTo(int row)
{
    checkBrowseMode();
    prepareRead();
    const int n = rowCount();
    if (n == 0) {
        moveInternal(-1, true, true);
        return false;
    }
    moveInternal(std::clamp(row, 0, n - 1), false, false);
    return true;
}

} // namespace data
