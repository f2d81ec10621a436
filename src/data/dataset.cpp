#include "data/dataset.h"

#include "engine/bufferedstatement.h"
#include "engine/error.h"
#include "engine/generator.h"
#include "engine/sqlparams.h"
#include "engine/transaction.h"

namespace data {

using detail::isBlobRef;

// ---------------------------------------------------------------- CalcRow

QVariant CalcRow::value(const QString& field) const
{
    const int f = m_ds->requireField(field);
    if (f >= m_ds->m_dataCount)
        return (*m_out)[size_t(f - m_ds->m_dataCount)];
    return m_ds->dataValue(m_row, f);
}

void CalcRow::setValue(const QString& field, const QVariant& v)
{
    const int f = m_ds->requireField(field);
    if (f < m_ds->m_dataCount)
        throw Error(QStringLiteral("Field '%1' is not calculated").arg(field));
    (*m_out)[size_t(f - m_ds->m_dataCount)] = v;
}

// ---------------------------------------------------------------- DataSet

DataSet::DataSet(QObject* parent)
    : RowSource(parent), m_select(std::make_unique<detail::BufferedStatement>()),
      m_insert(std::make_unique<detail::BufferedStatement>()),
      m_modify(std::make_unique<detail::BufferedStatement>()),
      m_delete(std::make_unique<detail::BufferedStatement>()),
      m_refresh(std::make_unique<detail::BufferedStatement>())
{
}

DataSet::DataSet(Transaction& t, QObject* parent) : DataSet(parent)
{
    setTransaction(t);
}

DataSet::~DataSet()
{
    if (m_tx)
        detail::removeClient(*m_tx, this);
}

void DataSet::setTransaction(Transaction& t)
{
    close();
    m_tx = t.state();
}

void DataSet::setSelectSql(const QString& text)
{
    close();
    m_select->setSql(text);
}
void DataSet::setInsertSql(const QString& text)
{
    m_insert->setSql(text);
}
void DataSet::setModifySql(const QString& text)
{
    m_modify->setSql(text);
}
void DataSet::setDeleteSql(const QString& text)
{
    m_delete->setSql(text);
}
void DataSet::setRefreshSql(const QString& text)
{
    m_refresh->setSql(text);
}
QString DataSet::selectSql() const
{
    return m_select->sql();
}
QString DataSet::insertSql() const
{
    return m_insert->sql();
}
QString DataSet::modifySql() const
{
    return m_modify->sql();
}
QString DataSet::deleteSql() const
{
    return m_delete->sql();
}
QString DataSet::refreshSql() const
{
    return m_refresh->sql();
}

void DataSet::setParam(const QString& name, const QVariant& v)
{
    m_params.insert(name.toUpper(), v);
}

void DataSet::setGenerator(const QString& field, const QString& generator, int step)
{
    m_genField = field;
    m_generator = generator;
    m_genStep = step;
}

void DataSet::addCalculatedField(const QString& name, FieldType type, int size)
{
    if (isActive())
        throw Error(QStringLiteral("Add calculated fields before opening"));
    FieldInfo info;
    info.name = name;
    info.type = type;
    info.size = size;
    info.calculated = true;
    m_calculated.push_back({info});
}

void DataSet::requireActive() const
{
    if (!isActive())
        throw Error(QStringLiteral("Dataset is not open"));
}

void DataSet::open()
{
    if (isActive())
        return;
    if (!m_tx)
        throw Error(QStringLiteral("Dataset has no transaction"));
    m_select->open(*m_tx, detail::paramValues(m_select->paramNames(), m_params));
    emit aboutToBeReset();
    try {
        m_select->fetch();
    } catch (...) {
        emit wasReset();
        throw;
    }
    const size_t n = m_select->rowCount();
    m_rows.clear();
    m_rows.resize(n);
    for (size_t i = 0; i < n; ++i)
        m_rows[i].raw = m_select->row(i);
    std::vector<FieldInfo> fields = m_select->fields();
    m_dataCount = int(fields.size());
    for (const Calculated& c : m_calculated)
        fields.push_back(c.info);
    setFields(std::move(fields));
    m_calcRow = -1;
    m_modified = false;
    detail::addClient(*m_tx, this);
    setState(State::Browse);
    resetPosition();
    emit wasReset();
    scrolled();
}

void DataSet::close()
{
    if (!isActive())
        return;
    emit aboutToBeReset();
    m_rows.clear();
    m_select->clearRows();
    m_buf.clear();
    m_old.clear();
    m_modified = false;
    m_calcRow = -1;
    if (m_tx)
        detail::removeClient(*m_tx, this);
    setState(State::Inactive);
    setCurrent(-1, true, true);
    emit wasReset();
}

int DataSet::rowCount() const
{
    return int(m_rows.size());
}

void DataSet::materialize(int row) const
{
    Row& r = m_rows[size_t(row)];
    if (r.values)
        return;
    auto values = std::make_unique<std::vector<QVariant>>(size_t(m_dataCount));
    if (r.raw)
        for (int f = 0; f < m_dataCount; ++f)
            (*values)[size_t(f)] = m_select->value(f, r.raw);
    r.values = std::move(values);
    r.raw = nullptr;
}

QVariant DataSet::resolveBlob(QVariant& cell, int field) const
{
    if (!isBlobRef(cell))
        return cell;
    cell = m_select->readBlob(m_tx.get(), field, cell);
    return cell;
}

QVariant DataSet::dataValue(int row, int field) const
{
    if (editing() && row == rawCurrent())
        return resolveBlob(m_buf[size_t(field)], field);
    Row& r = m_rows[size_t(row)];
    if (r.raw) {
        QVariant v = m_select->value(field, r.raw);
        if (!isBlobRef(v))
            return v;
        materialize(row); // keeps the blob once read
    }
    return resolveBlob((*r.values)[size_t(field)], field);
}

QVariant DataSet::value(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0 || field >= fieldCount())
        return {};
    if (field < m_dataCount)
        return dataValue(row, field);
    const bool editRow = editing() && row == rawCurrent();
    if (editRow || row != m_calcRow) {
        std::vector<QVariant> out(m_calculated.size());
        if (hooks.calcFields) {
            CalcRow c(this, row, &out);
            hooks.calcFields(c);
        }
        if (editRow)
            return out[size_t(field - m_dataCount)];
        m_calcValues = std::move(out);
        m_calcRow = row;
    }
    return m_calcValues[size_t(field - m_dataCount)];
}

QVariant DataSet::oldValue(int field) const
{
    if (editing())
        return field < int(m_old.size()) ? m_old[size_t(field)] : QVariant();
    return value(currentRow(), field);
}

std::vector<QVariant> DataSet::rowValues(int row) const
{
    if (row < 0 || row >= rowCount())
        return std::vector<QVariant>(size_t(m_dataCount));
    materialize(row);
    return *m_rows[size_t(row)].values;
}

void DataSet::setValue(int field, const QVariant& v)
{
    if (!editing())
        throw Error(QStringLiteral("Dataset not in edit or insert mode"));
    if (field < 0 || field >= fieldCount())
        throw Error(QStringLiteral("Field index out of range"));
    if (field >= m_dataCount)
        throw Error(QStringLiteral("Field '%1' is calculated").arg(fieldName(field)));
    m_buf[size_t(field)] = v;
    m_modified = true;
    emit rowChanged(rawCurrent());
}

void DataSet::startInsert(int at)
{
    m_buf.assign(size_t(m_dataCount), QVariant());
    m_old = m_buf;
    m_modified = false;
    emit rowAboutToBeInserted(at);
    m_rows.insert(m_rows.begin() + at, Row{});
    m_rows[size_t(at)].values = std::make_unique<std::vector<QVariant>>(m_buf);
    m_calcRow = -1;
    setState(State::Insert);
    setCurrent(at, false, false);
    emit rowInserted(at);
    if (hooks.onNewRecord)
        hooks.onNewRecord();
}

void DataSet::append()
{
    requireActive();
    checkBrowseMode();
    startInsert(rowCount());
}

void DataSet::edit()
{
    requireActive();
    if (editing())
        return;
    if (rowCount() == 0) {
        append();
        return;
    }
    m_old = rowValues(currentRow());
    m_buf = m_old;
    m_modified = false;
    setState(State::Edit);
}

detail::BufferedStatement& DataSet::statementFor(std::unique_ptr<detail::BufferedStatement>& s,
                                                 const char* what)
{
    if (s->sql().trimmed().isEmpty())
        throw Error(QStringLiteral("Dataset has no %1 statement").arg(QLatin1String(what)));
    return *s;
}

std::vector<QVariant> DataSet::paramsFor(detail::BufferedStatement& s,
                                         const std::vector<QVariant>& now,
                                         const std::vector<QVariant>& old) const
{
    s.prepare(*m_tx);
    std::vector<QVariant> values;
    values.reserve(size_t(s.paramNames().size()));
    for (const QString& name : s.paramNames()) {
        int f = -1;
        const std::vector<QVariant>* from = &now;
        if (name.startsWith(QLatin1String("OLD_"))) {
            f = fieldIndex(name.mid(4));
            from = &old;
        }
        if (f < 0 || f >= m_dataCount) {
            f = fieldIndex(name);
            from = &now;
        }
        if (f >= 0 && f < m_dataCount) {
            QVariant v = (*from)[size_t(f)];
            if (isBlobRef(v))
                v = resolveBlob(v, f);
            values.push_back(v);
        } else if (m_params.contains(name)) {
            values.push_back(m_params.value(name));
        } else {
            throw Error(QStringLiteral("Parameter :%1 matches no field").arg(name));
        }
    }
    return values;
}

void DataSet::post()
{
    if (!editing())
        return;
    emit updateRecord();
    if (hooks.beforePost)
        hooks.beforePost();
    const bool inserting = state() == State::Insert;
    if (inserting && !m_genField.isEmpty()) {
        const int f = requireField(m_genField);
        if (!m_buf[size_t(f)].isValid())
            m_buf[size_t(f)] = detail::nextValue(*m_tx, m_generator, m_genStep);
    }
    detail::BufferedStatement& s =
        inserting ? statementFor(m_insert, "insert") : statementFor(m_modify, "modify");
    s.execute(*m_tx, paramsFor(s, m_buf, m_old));
    const int row = rawCurrent();
    Row& r = m_rows[size_t(row)];
    r.raw = nullptr;
    r.values = std::make_unique<std::vector<QVariant>>(m_buf);
    m_buf.clear();
    m_old.clear();
    m_modified = false;
    m_calcRow = -1;
    setState(State::Browse);
    emit rowChanged(row);
    if (hooks.afterPost)
        hooks.afterPost();
}

void DataSet::cancel()
{
    if (!editing())
        return;
    const int row = rawCurrent();
    const bool inserting = state() == State::Insert;
    m_buf.clear();
    m_old.clear();
    m_modified = false;
    m_calcRow = -1;
    setState(State::Browse);
    if (inserting) {
        emit rowAboutToBeRemoved(row);
        m_rows.erase(m_rows.begin() + row);
        emit rowRemoved(row);
        const int n = rowCount();
        setCurrent(std::min(row, n - 1), n == 0, n == 0);
    } else {
        emit rowChanged(row);
    }
}

void DataSet::remove()
{
    requireActive();
    if (state() == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (rowCount() == 0)
        throw Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (hooks.beforeDelete)
        hooks.beforeDelete();
    const int row = currentRow();
    const std::vector<QVariant> values = rowValues(row);
    detail::BufferedStatement& s = statementFor(m_delete, "delete");
    s.execute(*m_tx, paramsFor(s, values, values));
    emit rowAboutToBeRemoved(row);
    m_rows.erase(m_rows.begin() + row);
    m_calcRow = -1;
    emit rowRemoved(row);
    const int n = rowCount();
    setCurrent(std::min(row, n - 1), n == 0, n == 0);
    if (hooks.afterDelete)
        hooks.afterDelete();
    scrolled();
}

bool DataSet::refresh()
{
    requireActive();
    if (rowCount() == 0)
        return false;
    cancel();
    const int row = currentRow();
    std::vector<QVariant> values = rowValues(row);
    detail::BufferedStatement& s = statementFor(m_refresh, "refresh");
    s.open(*m_tx, paramsFor(s, values, values));
    s.fetch(1);
    if (s.rowCount() == 0)
        return false;
    const std::vector<FieldInfo> fields = s.fields();
    for (int i = 0; i < int(fields.size()); ++i) {
        const int f = fieldIndex(fields[size_t(i)].name);
        if (f < 0 || f >= m_dataCount)
            continue;
        QVariant v = s.value(i, s.row(0));
        if (isBlobRef(v)) // the refresh statement's blob, read while its layout is at hand
            v = s.readBlob(m_tx.get(), i, v);
        values[size_t(f)] = v;
    }
    s.clearRows();
    m_rows[size_t(row)].values = std::make_unique<std::vector<QVariant>>(std::move(values));
    m_rows[size_t(row)].raw = nullptr;
    m_calcRow = -1;
    emit rowChanged(row);
    return true;
}

bool DataSet::locate(const QString& field, const QVariant& value, LocateOptions options)
{
    requireActive();
    checkBrowseMode();
    const int f = requireField(field);
    const bool asText = options != LocateOptions() || value.typeId() == QMetaType::QString;
    const Qt::CaseSensitivity cs =
        options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString wanted = value.toString();
    const int n = rowCount();
    for (int row = 0; row < n; ++row) {
        const QVariant v = this->value(row, f);
        bool hit;
        if (!value.isValid())
            hit = !v.isValid();
        else if (!v.isValid())
            hit = false;
        else if (asText)
            hit = options.testFlag(LocateOption::PartialKey)
                      ? v.toString().startsWith(wanted, cs)
                      : v.toString().compare(wanted, cs) == 0;
        else
            hit = QVariant::compare(v, value) == QPartialOrdering::Equivalent;
        if (hit) {
            moveTo(row);
            return true;
        }
    }
    return false;
}

void DataSet::checkBrowseMode()
{
    if (!editing())
        return;
    emit updateRecord();
    if (m_modified)
        post();
    else
        cancel();
}

void DataSet::scrolled()
{
    if (hooks.afterScroll)
        hooks.afterScroll();
}

} // namespace data
