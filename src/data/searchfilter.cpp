#include "data/searchfilter.h"

#include "data/datasetmodel.h"
#include "data/rowsource.h"
#include "data/textfold.h"

#include <algorithm>

namespace data {

namespace {

// Between the fields of one key, so a search never matches across two of them.
constexpr QChar kSeparator(u'\x1f');
// Stands for ñ in the keys that keep it apart from n: a private-use character, which folding
// leaves alone and no stored text holds.
constexpr QChar kEne(u'\xe000');

bool hasEne(QStringView text)
{
    // ñ is U+00F1 and Ñ U+00D1: one pass for both.
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return (c.unicode() | 0x20) == 0xf1; });
}

// The text with each ñ as kEne.
QString markEne(QStringView text)
{
    QString s = text.toString();
    for (QChar& c : s)
        if (c == u'ñ' || c == u'Ñ')
            c = kEne;
    return s;
}

// A telephone as its digits (and any letters): blanks, hyphens and dots are only how it was
// written.
void appendNumberFolded(QString& out, QStringView text)
{
    const qsizetype start = out.size();
    appendFolded(out, text, true);
    const auto signo = [](QChar c) { return c == u'-' || c == u'.' || c.isSpace(); };
    const auto first = std::find_if(out.cbegin() + start, out.cend(), signo);
    if (first == out.cend())
        return;
    const auto end = std::remove_if(out.begin() + (first - out.cbegin()), out.end(), signo);
    out.truncate(end - out.begin());
}

// The search text composed (a typed ñ is one character), without control characters (the
// separator among them) nor kEne.
QString searchable(const QString& text)
{
    QString s;
    for (const QChar c : text.normalized(QString::NormalizationForm_C))
        if (c.unicode() >= 0x20 && c != kEne)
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
                        for (auto* keys : {&m_textKeys, &m_eneKeys, &m_numberKeys})
                            keys->insert(keys->begin() + first, size_t(n), QString());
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
                        for (auto* keys : {&m_textKeys, &m_eneKeys, &m_numberKeys})
                            keys->erase(keys->begin() + first, keys->begin() + first + n);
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
                        if (m_keysBuilt && size_t(r) < m_textKeys.size())
                            buildKeys(r);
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
    // Where the text has ñ, only ñ will do; everywhere else n finds n and ñ alike.
    std::vector<int> enes;
    if (hasEne(clean)) {
        const QString marked = foldForSearch(markEne(clean));
        for (qsizetype i = 0; i < marked.size(); ++i)
            if (marked.at(i) == kEne)
                enes.push_back(int(i));
    }
    // Telephones are looked up by their digits.
    QString numberKey;
    if (!m_numberFields.isEmpty() &&
        std::any_of(clean.begin(), clean.end(), [](QChar c) { return c.isDigit(); }))
        appendNumberFolded(numberKey, clean);
    m_text = text;
    if (textKey == m_textKey && enes == m_enes && numberKey == m_numberKey)
        return;
    beginResetModel();
    m_textKey = textKey;
    m_enes = std::move(enes);
    m_numberKey = numberKey;
    refilter();
    endResetModel();
}

void SearchFilterModel::keepShown(int sourceRow)
{
    if (!isFiltering() || sourceRow < 0 || sourceRow >= sourceRowCount())
        return;
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), sourceRow);
    if (it != m_rows.end() && *it == sourceRow)
        return;
    const int row = int(it - m_rows.begin());
    beginInsertRows({}, row, row);
    m_rows.insert(it, sourceRow);
    endInsertRows();
}

int SearchFilterModel::sourceRowCount() const
{
    return sourceModel() ? sourceModel()->rowCount() : 0;
}

QString SearchFilterModel::key(int sourceRow, const QStringList& fields, Kind kind, bool* ene) const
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
        const QString value = src->textValue(sourceRow, i);
        switch (kind) {
        case Kind::Text:
            appendFolded(key, value);
            if (ene && !*ene)
                *ene = hasEne(value);
            break;
        case Kind::Ene:
            appendFolded(key, markEne(value));
            break;
        case Kind::Number:
            appendNumberFolded(key, value);
            break;
        }
    }
    return key;
}

QString SearchFilterModel::textKey(int sourceRow) const
{
    return key(sourceRow, m_textFields, Kind::Text);
}

QString SearchFilterModel::numberKey(int sourceRow) const
{
    return key(sourceRow, m_numberFields, Kind::Number);
}

void SearchFilterModel::prepare()
{
    buildKeys();
}

void SearchFilterModel::buildKeys(int sourceRow)
{
    const auto r = size_t(sourceRow);
    bool ene = false;
    m_textKeys[r] = key(sourceRow, m_textFields, Kind::Text, &ene);
    // The key that tells ñ from n, only for the few rows that have one.
    m_eneKeys[r] = ene ? key(sourceRow, m_textFields, Kind::Ene) : QString();
    m_numberKeys[r] = numberKey(sourceRow);
}

void SearchFilterModel::buildKeys()
{
    if (m_keysBuilt)
        return;
    const int n = sourceRowCount();
    for (auto* keys : {&m_textKeys, &m_eneKeys, &m_numberKeys})
        keys->assign(size_t(n), QString());
    for (int r = 0; r < n; ++r)
        buildKeys(r);
    m_keysBuilt = true;
}

bool SearchFilterModel::matches(int sourceRow) const
{
    const auto r = size_t(sourceRow);
    if (!m_numberKey.isEmpty() && m_numberKeys[r].contains(m_numberKey))
        return true;
    if (m_textKey.isEmpty())
        return false;
    const QString& key = m_textKeys[r];
    if (m_enes.empty())
        return key.contains(m_textKey);
    // Every place the text matches with n for ñ, until one has ñ wherever the text has it.
    const QString& enes = m_eneKeys[r];
    if (enes.isEmpty())
        return false;
    for (qsizetype at = key.indexOf(m_textKey); at >= 0; at = key.indexOf(m_textKey, at + 1))
        if (std::all_of(m_enes.begin(), m_enes.end(),
                        [&](int i) { return enes.at(at + i) == kEne; }))
            return true;
    return false;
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
