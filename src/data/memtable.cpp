#include "data/memtable.h"

#include "data/error.h"

#include <QMetaObject>
#include <algorithm>
#include <limits>

namespace data {

MemTable::MemTable(QObject* parent) : RowSource(parent) {}

void MemTable::addField(const QString& name, FieldType type, int size)
{
    if (isActive())
        throw Error(QStringLiteral("Define fields before opening the table"));
    FieldInfo info;
    info.name = name;
    info.type = type;
    info.size = size;
    m_defs.push_back(info);
}

void MemTable::clearFields()
{
    close();
    m_defs.clear();
}

void MemTable::setIndex(const QString& indexName, const QString& field)
{
    m_indexName = indexName;
    m_indexField = field;
    if (isActive()) {
        m_keyField = requireField(field);
        for (size_t id = 0; id < m_keys.size(); ++id)
            m_keys[id] = keyOf(cells(int(id)));
        m_sorted = false;
        changed();
    }
}

void MemTable::requireActive() const
{
    if (!isActive())
        throw Error(QStringLiteral("Table is not open"));
}

void MemTable::open()
{
    if (isActive())
        return;
    emit aboutToBeReset();
    setFields(m_defs);
    m_keyField = m_indexField.isEmpty() ? -1 : requireField(m_indexField);
    m_cells.clear();
    m_keys.clear();
    m_order.clear();
    m_sorted = true;
    m_currentId = -1;
    setState(State::Browse);
    setCurrent(-1, true, true);
    emit wasReset();
}

void MemTable::close()
{
    if (!isActive())
        return;
    emit aboutToBeReset();
    m_cells.clear();
    m_keys.clear();
    m_order.clear();
    m_buf.clear();
    m_currentId = -1;
    setState(State::Inactive);
    setCurrent(-1, true, true);
    emit wasReset();
}

void MemTable::emptyTable()
{
    requireActive();
    cancel();
    emit aboutToBeReset();
    // The vectors keep their room: a table filled again and again does not reallocate.
    m_cells.clear();
    m_keys.clear();
    m_order.clear();
    m_sorted = true;
    m_currentId = -1;
    setCurrent(-1, true, true);
    emit wasReset();
}

qint64 MemTable::keyOf(const QVariant* values) const
{
    if (m_keyField < 0)
        return 0; // no index: posting order
    const QVariant& v = values[m_keyField];
    if (v.typeId() == QMetaType::Int) // the usual key, read without a conversion
        return *static_cast<const int*>(v.constData());
    return v.isValid() ? v.toLongLong() : std::numeric_limits<qint64>::min();
}

void MemTable::reserve(int rows)
{
    if (rows <= 0)
        return;
    m_cells.reserve(size_t(rows) * size_t(fieldCount()));
    m_keys.reserve(size_t(rows));
    m_order.reserve(size_t(rows));
}

void MemTable::appendRow(QVariant* values)
{
    requireActive();
    checkBrowseMode();
    storeRow(values);
    if (m_sorted)
        setCurrent(int(m_order.size()) - 1, false, false);
    changed();
}

void MemTable::append()
{
    requireActive();
    checkBrowseMode();
    m_buf.assign(size_t(fieldCount()), QVariant());
    m_editId = -1;
    m_insertFrom = rawCurrent();   // no sorting here: filling stays linear
    setCurrentQuietly(rowCount()); // the new row sits past the last until posted
    setState(State::Insert);
}

void MemTable::edit()
{
    requireActive();
    if (state() != State::Browse)
        return;
    const int row = currentRow();
    if (row < 0) {
        append();
        return;
    }
    m_editId = m_order[size_t(row)];
    const QVariant* from = cells(m_editId);
    m_buf.assign(from, from + fieldCount());
    setState(State::Edit);
}

void MemTable::setValue(int field, const QVariant& v)
{
    if (state() != State::Edit && state() != State::Insert)
        throw Error(QStringLiteral("Table not in edit or insert mode"));
    if (field < 0 || field >= fieldCount())
        throw Error(QStringLiteral("Field index out of range"));
    m_buf[size_t(field)] = v;
}

void MemTable::post()
{
    if (state() == State::Insert) {
        storeRow(m_buf.data());
        setState(State::Browse);
        if (m_sorted)
            setCurrent(int(m_order.size()) - 1, false, false);
        changed();
    } else if (state() == State::Edit) {
        const qint64 key = keyOf(m_buf.data());
        if (key != m_keys[size_t(m_editId)])
            m_sorted = false;
        m_keys[size_t(m_editId)] = key;
        std::move(m_buf.begin(), m_buf.end(), cells(m_editId));
        m_currentId = m_editId;
        setState(State::Browse);
        changed();
    }
    m_buf.clear();
}

// Adds a row at the end of the store; it becomes the current row, in its place once sorted.
void MemTable::storeRow(QVariant* values)
{
    const int id = int(m_keys.size());
    const qint64 key = keyOf(values);
    if (!m_order.empty() && key < m_keys[size_t(m_order.back())])
        m_sorted = false;
    const int n = fieldCount();
    for (int i = 0; i < n; ++i)
        m_cells.emplace_back(std::move(values[i]));
    m_keys.push_back(key);
    m_order.push_back(id);
    m_currentId = id;
    setCurrentQuietly(int(m_order.size()) - 1); // moved to its place on the next read
}

void MemTable::cancel()
{
    if (state() == State::Insert)
        setCurrentQuietly(m_insertFrom);
    m_buf.clear();
    if (isActive())
        setState(State::Browse);
}

void MemTable::scrolled()
{
    const int row = rawCurrent();
    m_currentId = row >= 0 && row < rowCount() ? m_order[size_t(row)] : -1;
}

void MemTable::remove()
{
    requireActive();
    cancel();
    const int row = currentRow();
    if (row < 0)
        throw Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    m_order.erase(m_order.begin() + row);
    const int n = int(m_order.size());
    const int now = std::min(row, n - 1);
    m_currentId = now >= 0 ? m_order[size_t(now)] : -1;
    setCurrent(now, n == 0, n == 0);
    changed();
}

void MemTable::checkBrowseMode()
{
    if (state() == State::Edit || state() == State::Insert)
        post();
}

void MemTable::prepareRead() const
{
    if (m_sorted)
        return;
    sortOrder();
    m_sorted = true;
    if (m_currentId >= 0) {
        const auto it = std::find(m_order.begin(), m_order.end(), m_currentId);
        setCurrentQuietly(it == m_order.end() ? -1 : int(it - m_order.begin()));
    }
}

// Ties keep posting order: the store index breaks them.
void MemTable::sortOrder() const
{
    const size_t n = m_order.size();
    constexpr qint64 nullKey = std::numeric_limits<qint64>::min();
    // With no row removed, the store indexes 0..n-1 are the posting order, and a counting sort
    // over them keeps ties in that order.
    if (n == m_keys.size()) {
        qint64 lo = std::numeric_limits<qint64>::max(), hi = nullKey;
        for (const qint64 k : m_keys) {
            if (k == nullKey)
                continue;
            lo = std::min(lo, k);
            hi = std::max(hi, k);
        }
        const quint64 span = hi >= lo ? quint64(hi) - quint64(lo) : 0;
        if (span < 2 * std::max<quint64>(n, 1024)) {
            // Bucket 0 holds the NULL keys, which come first.
            const size_t buckets = size_t(span) + 2;
            const auto bucket = [lo](qint64 k) {
                return k == nullKey ? size_t(0) : size_t(quint64(k) - quint64(lo)) + 1;
            };
            std::vector<int> start(buckets + 1, 0);
            for (const qint64 k : m_keys)
                ++start[bucket(k) + 1];
            for (size_t b = 1; b <= buckets; ++b)
                start[b] += start[b - 1];
            for (size_t id = 0; id < n; ++id)
                m_order[size_t(start[bucket(m_keys[id])]++)] = int(id);
            return;
        }
    }
    std::sort(m_order.begin(), m_order.end(), [this](int a, int b) {
        const qint64 ka = m_keys[size_t(a)], kb = m_keys[size_t(b)];
        return ka != kb ? ka < kb : a < b;
    });
}

void MemTable::changed()
{
    if (m_resetQueued)
        return;
    m_resetQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_resetQueued = false;
            emit aboutToBeReset();
            emit wasReset();
        },
        Qt::QueuedConnection);
}

int MemTable::rowCount() const
{
    return int(m_order.size());
}

QVariant MemTable::value(int row, int field) const
{
    const bool editing = state() == State::Edit || state() == State::Insert;
    if (editing && row == rawCurrent() && field >= 0 && field < fieldCount())
        return m_buf[size_t(field)];
    prepareRead();
    if (row < 0 || row >= rowCount() || field < 0 || field >= fieldCount())
        return {};
    return m_cells[size_t(m_order[size_t(row)]) * size_t(fieldCount()) + size_t(field)];
}

} // namespace data
