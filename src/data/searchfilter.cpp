#include "data/searchfilter.h"

#include "data/datasetmodel.h"
#include "data/rowsource.h"
#include "data/textfold.h"

#include <algorithm>

namespace data {

namespace {

// Between the fields of one key, so a search never matches across two of them.
constexpr QChar kSeparator(u'\x1f');

// The search text without control characters (the separator among them).
QString searchable(const QString& text)
{
    QString s;
    for (const QChar c : text)
        if (c.unicode() >= 0x20)
            s.append(c);
    return s;
}

} // namespace

SearchFilterModel::SearchFilterModel(QObject* parent) : QAbstractProxyModel(parent) {}

DataSetModel* SearchFilterModel::dataModel() const
{
    return qobject_cast<DataSetModel*>(sourceModel());
}

void SearchFilterModel::setSourceModel(QAbstractItemModel* model)
{
    beginResetModel();
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    QAbstractProxyModel::setSourceModel(model);
    m_keysBuilt = false;
    connectSource();
    refilter();
    endResetModel();
}

void SearchFilterModel::connectSource()
{
    QAbstractItemModel* m = sourceModel();
    if (!m)
        return;
    m_connections = {
        // A reset or a new order: the rows are searched again with new keys.
        connect(m, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); }),
        connect(m, &QAbstractItemModel::modelReset, this, &SearchFilterModel::sourceReset),
        connect(m, &QAbstractItemModel::layoutAboutToBeChanged, this,
                [this] { beginResetModel(); }),
        connect(m, &QAbstractItemModel::layoutChanged, this, &SearchFilterModel::sourceReset),
        connect(m, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    if (!isFiltering())
                        beginInsertRows({}, first, last);
                }),
        connect(m, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    const int n = last - first + 1;
                    if (m_keysBuilt) {
                        m_textKeys.insert(m_textKeys.begin() + first, size_t(n), QString());
                        m_numberKeys.insert(m_numberKeys.begin() + first, size_t(n), QString());
                    }
                    if (!isFiltering()) {
                        endInsertRows();
                        return;
                    }
                    // A new row is shown once a search finds it.
                    for (int& r : m_rows)
                        if (r >= first)
                            r += n;
                }),
        connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) {
                    if (!isFiltering()) {
                        beginRemoveRows({}, first, last);
                        return;
                    }
                    const auto from = std::lower_bound(m_rows.begin(), m_rows.end(), first);
                    const auto to = std::upper_bound(from, m_rows.end(), last);
                    if (from != to)
                        beginRemoveRows({}, int(from - m_rows.begin()),
                                        int(to - m_rows.begin()) - 1);
                }),
        connect(m, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) {
                    const int n = last - first + 1;
                    if (m_keysBuilt) {
                        m_textKeys.erase(m_textKeys.begin() + first,
                                         m_textKeys.begin() + first + n);
                        m_numberKeys.erase(m_numberKeys.begin() + first,
                                           m_numberKeys.begin() + first + n);
                    }
                    if (!isFiltering()) {
                        endRemoveRows();
                        return;
                    }
                    const auto from = std::lower_bound(m_rows.begin(), m_rows.end(), first);
                    const auto to = std::upper_bound(from, m_rows.end(), last);
                    const bool shown = from != to;
                    for (auto it = m_rows.erase(from, to); it != m_rows.end(); ++it)
                        *it -= n;
                    if (shown)
                        endRemoveRows();
                }),
        connect(m, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& tl, const QModelIndex& br, const QList<int>& roles) {
                    for (int r = tl.row(); r <= br.row(); ++r) {
                        if (m_keysBuilt && size_t(r) < m_textKeys.size()) {
                            m_textKeys[size_t(r)] = textKey(r);
                            m_numberKeys[size_t(r)] = numberKey(r);
                        }
                        const int row = rowOf(r);
                        if (row >= 0)
                            emit dataChanged(index(row, tl.column()), index(row, br.column()),
                                             roles);
                    }
                }),
        connect(m, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation o, int first, int last) {
                    if (o == Qt::Horizontal)
                        emit headerDataChanged(o, first, last);
                }),
    };
}

void SearchFilterModel::sourceReset()
{
    m_keysBuilt = false;
    refilter();
    endResetModel();
}

void SearchFilterModel::setSearchFields(const QStringList& textFields,
                                        const QStringList& numberFields)
{
    beginResetModel();
    m_textFields = textFields;
    m_numberFields = numberFields;
    m_keysBuilt = false;
    refilter();
    endResetModel();
}

void SearchFilterModel::setSearchText(const QString& text)
{
    const QString clean = searchable(text);
    const QString textKey = foldForSearch(clean);
    QString numberKey;
    if (!m_numberFields.isEmpty())
        appendFolded(numberKey, clean, true);
    m_text = text;
    if (textKey == m_textKey && numberKey == m_numberKey)
        return;
    beginResetModel();
    m_textKey = textKey;
    m_numberKey = numberKey;
    refilter();
    endResetModel();
}

int SearchFilterModel::sourceRowCount() const
{
    return sourceModel() ? sourceModel()->rowCount() : 0;
}

QString SearchFilterModel::key(int sourceRow, const QStringList& fields, bool number) const
{
    const DataSetModel* m = dataModel();
    const RowSource* src = m ? m->source() : nullptr;
    QString key;
    if (!src)
        return key;
    for (const QString& f : fields) {
        const int i = src->fieldIndex(f);
        if (i < 0)
            continue;
        if (!key.isEmpty())
            key.append(kSeparator);
        appendFolded(key, src->textValue(sourceRow, i), number);
    }
    return key;
}

QString SearchFilterModel::textKey(int sourceRow) const
{
    return key(sourceRow, m_textFields, false);
}

QString SearchFilterModel::numberKey(int sourceRow) const
{
    return key(sourceRow, m_numberFields, true);
}

void SearchFilterModel::prepare()
{
    buildKeys();
}

void SearchFilterModel::buildKeys()
{
    if (m_keysBuilt)
        return;
    const int n = sourceRowCount();
    m_textKeys.assign(size_t(n), QString());
    m_numberKeys.assign(size_t(n), QString());
    for (int r = 0; r < n; ++r) {
        m_textKeys[size_t(r)] = textKey(r);
        m_numberKeys[size_t(r)] = numberKey(r);
    }
    m_keysBuilt = true;
}

bool SearchFilterModel::matches(int sourceRow) const
{
    const auto r = size_t(sourceRow);
    return (!m_textKey.isEmpty() && m_textKeys[r].contains(m_textKey)) ||
           (!m_numberKey.isEmpty() && m_numberKeys[r].contains(m_numberKey));
}

void SearchFilterModel::refilter()
{
    m_rows.clear();
    if (!isFiltering())
        return;
    buildKeys();
    const int n = sourceRowCount();
    for (int r = 0; r < n; ++r)
        if (matches(r))
            m_rows.push_back(r);
}

int SearchFilterModel::sourceRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return isFiltering() ? m_rows[size_t(row)] : row;
}

int SearchFilterModel::rowOf(int sourceRow) const
{
    if (sourceRow < 0 || sourceRow >= sourceRowCount())
        return -1;
    if (!isFiltering())
        return sourceRow;
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), sourceRow);
    return it != m_rows.end() && *it == sourceRow ? int(it - m_rows.begin()) : -1;
}

QModelIndex SearchFilterModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex SearchFilterModel::parent(const QModelIndex&) const
{
    return {};
}

int SearchFilterModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return isFiltering() ? int(m_rows.size()) : sourceRowCount();
}

int SearchFilterModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QModelIndex SearchFilterModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    return sourceModel()->index(sourceRow(proxyIndex.row()), proxyIndex.column());
}

QModelIndex SearchFilterModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    const int row = rowOf(sourceIndex.row());
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

QVariant SearchFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && sourceModel())
        return sourceModel()->headerData(section, orientation, role);
    return QAbstractProxyModel::headerData(section, orientation, role);
}

} // namespace data
