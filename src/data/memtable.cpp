#include "data/memtable.h"

#include "engine/error.h"

#include <QMetaObject>
#include <algorithm>
#include <limits>

namespace data {

MemTable::MemTable(QObject* parent) : RowSource(parent) {}

MemTable::Column::Column(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
        m_kind = Kind::Int;
        break;
    case FieldType::Date:
        m_kind = Kind::Date;
        break;
    case FieldType::Text:
    case FieldType::FixedText:
        m_kind = Kind::Text;
        break;
    default:
        m_kind = Kind::Variant;
        break;
    }
}

void MemTable::Column::clear()
{
    m_numbers.clear();
    m_texts.clear();
    m_nulls.clear();
    m_values.clear();
}

void MemTable::Column::reserve(size_t n)
{
    switch (m_kind) {
    case Kind::Int:
    case Kind::Date:
        m_numbers.reserve(n);
        m_nulls.reserve(n);
        break;
    case Kind::Text:
        m_texts.reserve(n);
        m_nulls.reserve(n);
        break;
    case Kind::Variant:
        m_values.reserve(n);
        break;
    }
}

bool MemTable::Column::fits(const QVariant& v) const
{
    if (m_kind == Kind::Variant || !v.isValid())
        return true;
    switch (m_kind) {
    case Kind::Int:
        return v.typeId() == QMetaType::Int;
    case Kind::Date:
        return v.typeId() == QMetaType::QDate;
    case Kind::Text:
        return v.typeId() == QMetaType::QString;
    case Kind::Variant:
        break;
    }
    return false;
}

void MemTable::Column::toVariants()
{
    std::vector<QVariant> values;
    values.reserve(std::max(m_numbers.capacity(), m_texts.capacity()));
    for (size_t id = 0; id < m_nulls.size(); ++id)
        values.push_back(get(id));
    clear();
    m_kind = Kind::Variant;
    m_values = std::move(values);
}

void MemTable::Column::push(QVariant&& v)
{
    if (!fits(v))
        toVariants();
    switch (m_kind) {
    case Kind::Int:
        m_numbers.push_back(v.isValid() ? *static_cast<const int*>(v.constData()) : 0);
        break;
    case Kind::Date:
        m_numbers.push_back(v.isValid() ? static_cast<const QDate*>(v.constData())->toJulianDay()
                                        : 0);
        break;
    case Kind::Text:
        m_texts.push_back(v.isValid() ? std::move(*static_cast<QString*>(v.data())) : QString());
        break;
    case Kind::Variant:
        m_values.push_back(std::move(v));
        return;
    }
    m_nulls.push_back(v.isValid() ? 0 : 1);
}

void MemTable::Column::pushNull()
{
    if (m_kind == Kind::Variant) {
        m_values.emplace_back();
        return;
    }
    if (m_kind == Kind::Text)
        m_texts.emplace_back();
    else
        m_numbers.push_back(0);
    m_nulls.push_back(1);
}

void MemTable::Column::pushInt(int v)
{
    if (m_kind != Kind::Int)
        return push(QVariant(v));
    m_numbers.push_back(v);
    m_nulls.push_back(0);
}

void MemTable::Column::pushDate(qint64 julianDay)
{
    if (m_kind != Kind::Date)
        return push(QVariant(QDate::fromJulianDay(julianDay)));
    m_numbers.push_back(julianDay);
    m_nulls.push_back(0);
}

void MemTable::Column::pushText(const QString& s)
{
    if (m_kind != Kind::Text)
        return push(QVariant(s));
    m_texts.push_back(s);
    m_nulls.push_back(0);
}

void MemTable::Column::set(size_t id, QVariant&& v)
{
    if (!fits(v))
        toVariants();
    if (m_kind == Kind::Variant) {
        m_values[id] = std::move(v);
        return;
    }
    m_nulls[id] = v.isValid() ? 0 : 1;
    if (!v.isValid())
        return;
    if (m_kind == Kind::Int)
        m_numbers[id] = *static_cast<const int*>(v.constData());
    else if (m_kind == Kind::Date)
        m_numbers[id] = static_cast<const QDate*>(v.constData())->toJulianDay();
    else
        m_texts[id] = std::move(*static_cast<QString*>(v.data()));
}

QVariant MemTable::Column::get(size_t id) const
{
    if (m_kind == Kind::Variant)
        return m_values[id];
    if (m_nulls[id])
        return {};
    switch (m_kind) {
    case Kind::Int:
        return int(m_numbers[id]);
    case Kind::Date:
        return QDate::fromJulianDay(m_numbers[id]);
    case Kind::Text:
        return m_texts[id];
    case Kind::Variant:
        break;
    }
    return {};
}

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
            m_keys[id] = keyOf(m_columns[size_t(m_keyField)].get(id));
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
    m_columns.clear();
    for (const FieldInfo& f : m_defs)
        m_columns.emplace_back(f.type);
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
    m_columns.clear();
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
    for (Column& c : m_columns)
        c.clear();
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
    return keyOf(values[m_keyField]);
}

qint64 MemTable::keyOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::Int) // the usual key, read without a conversion
        return *static_cast<const int*>(v.constData());
    return v.isValid() ? v.toLongLong() : std::numeric_limits<qint64>::min();
}

void MemTable::reserve(int rows)
{
    if (rows <= 0)
        return;
    for (Column& c : m_columns)
        c.reserve(size_t(rows));
    m_keys.reserve(size_t(rows));
    m_order.reserve(size_t(rows));
}

MemTable::RowValues::RowValues(const MemTable& table) : m_slots(size_t(table.fieldCount())) {}

MemTable::RowValues::Slot& MemTable::RowValues::slot(int field)
{
    if (field < 0 || field >= int(m_slots.size()))
        throw Error(QStringLiteral("Field index out of range"));
    return m_slots[size_t(field)];
}

void MemTable::RowValues::setNull(int field)
{
    slot(field).kind = Kind::Null;
}

void MemTable::RowValues::setInt(int field, int v)
{
    Slot& s = slot(field);
    s.kind = Kind::Int;
    s.number = v;
}

void MemTable::RowValues::setDate(int field, const QDate& d)
{
    Slot& s = slot(field);
    s.kind = Kind::Date;
    s.number = d.toJulianDay();
}

void MemTable::RowValues::setText(int field, const QString& text)
{
    Slot& s = slot(field);
    s.kind = Kind::Text;
    s.text = text;
}

QVariant MemTable::RowValues::Slot::toVariant() const
{
    switch (kind) {
    case Kind::Int:
        return int(number);
    case Kind::Date:
        return QDate::fromJulianDay(number);
    case Kind::Text:
        return text;
    case Kind::Null:
        break;
    }
    return {};
}

void MemTable::appendRow(const RowValues& row)
{
    requireActive();
    checkBrowseMode();
    if (row.m_slots.size() != m_columns.size())
        throw Error(QStringLiteral("Row values of another table"));
    qint64 key = 0;
    if (m_keyField >= 0) {
        const RowValues::Slot& k = row.m_slots[size_t(m_keyField)];
        key = k.kind == RowValues::Kind::Int ? k.number : keyOf(k.toVariant());
    }
    for (size_t f = 0; f < m_columns.size(); ++f) {
        const RowValues::Slot& s = row.m_slots[f];
        switch (s.kind) {
        case RowValues::Kind::Null:
            m_columns[f].pushNull();
            break;
        case RowValues::Kind::Int:
            m_columns[f].pushInt(int(s.number));
            break;
        case RowValues::Kind::Date:
            m_columns[f].pushDate(s.number);
            break;
        case RowValues::Kind::Text:
            m_columns[f].pushText(s.text);
            break;
        }
    }
    addKey(key);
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
    m_buf.clear();
    for (const Column& c : m_columns)
        m_buf.push_back(c.get(size_t(m_editId)));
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
        for (size_t f = 0; f < m_columns.size(); ++f)
            m_columns[f].set(size_t(m_editId), std::move(m_buf[f]));
        m_currentId = m_editId;
        setState(State::Browse);
        changed();
    }
    m_buf.clear();
}

// Adds a row at the end of the store; it becomes the current row, in its place once sorted.
void MemTable::storeRow(QVariant* values)
{
    const qint64 key = keyOf(values);
    for (size_t f = 0; f < m_columns.size(); ++f)
        m_columns[f].push(std::move(values[f]));
    addKey(key);
}

// The columns hold the new row already.
void MemTable::addKey(qint64 key)
{
    const int id = int(m_keys.size());
    if (!m_order.empty() && key < m_keys[size_t(m_order.back())])
        m_sorted = false;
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
    return m_columns[size_t(field)].get(size_t(m_order[size_t(row)]));
}

} // namespace data
