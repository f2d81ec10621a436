#pragma once

#include <QAbstractProxyModel>
#include <QPointer>
#include <QStringList>
#include <vector>

namespace data {

class DataSetModel;

// The rows of a grid model that contain a search text, case and accents ignored: in the
// text fields as they are, in the number fields with blanks left out of both sides ("600 1"
// finds "600 123 456"). An empty text shows every row. Rows keep the source's order; the
// search keys are built when a search starts and follow the source's changes. A row that
// changes stays in or out until the next search or reset, so an edited row does not vanish
// under the user.
class SearchFilterModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit SearchFilterModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model) override;
    void setSearchFields(const QStringList& textFields, const QStringList& numberFields = {});
    void setSearchText(const QString& text);
    QString searchText() const { return m_text; }
    bool isFiltering() const { return !m_textKey.isEmpty() || !m_numberKey.isEmpty(); }
    int sourceRowCount() const;
    // Builds the search keys now (say, when the search box takes the focus), so the first
    // keystroke costs no more than the next ones.
    void prepare();

    // Row numbers in and out; -1 when there is none (a hidden source row).
    int sourceRow(int row) const;
    int rowOf(int sourceRow) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The keys of one source row, as searches compare them.
    QString textKey(int sourceRow) const;
    QString numberKey(int sourceRow) const;

private:
    DataSetModel* dataModel() const;
    QString key(int sourceRow, const QStringList& fields, bool number) const;
    void buildKeys();
    void refilter();
    bool matches(int sourceRow) const;
    void connectSource();
    void sourceReset();

    QStringList m_textFields, m_numberFields;
    QString m_text;
    QString m_textKey, m_numberKey; // the search text, folded
    bool m_keysBuilt = false;
    std::vector<QString> m_textKeys, m_numberKeys; // by source row
    std::vector<int> m_rows;                       // shown source rows, ascending
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace data
