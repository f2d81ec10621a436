#pragma once

#include <QAbstractProxyModel>
#include <QPointer>
#include <QStringList>
#include <vector>

namespace data {

class DataSetModel;

// The rows of a grid model that contain a search text, case and accents ignored both ways
// ("jose" finds "JOSÉ" and "josé" finds "JOSE"): n finds n and ñ, while an ñ typed finds only
// ñ ("peña" finds "PEÑA", not "PENA"). Number fields are compared by their digits, with
// blanks, hyphens and dots left out of both sides ("600-1" finds "600 123 456"), and only
// when the text has a digit. An empty text shows every row. Rows keep the source's order;
// the search keys are built when a search starts and follow the source's changes. A row that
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
    // Shows that source row too, found or not, until the search changes or the source is
    // reset: the row the user has just saved stays in sight.
    void keepShown(int sourceRow);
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
    enum class Kind { Text, Ene, Number };
    DataSetModel* dataModel() const;
    // The folded fields of one row, between separators; ene, when given, tells whether a
    // text field holds an ñ (Kind::Ene keeps each as a mark of its own).
    QString key(int sourceRow, const QStringList& fields, Kind kind, bool* ene = nullptr) const;
    void buildKeys();
    void buildKeys(int sourceRow);
    void refilter();
    bool matches(int sourceRow) const;
    void connectSource();
    void sourceReset();

    QStringList m_textFields, m_numberFields;
    QString m_text;
    QString m_textKey, m_numberKey; // the search text, folded
    std::vector<int> m_enes;        // where m_textKey must meet an ñ
    bool m_keysBuilt = false;
    // By source row; m_eneKeys is empty for a row without ñ.
    std::vector<QString> m_textKeys, m_eneKeys, m_numberKeys;
    std::vector<int> m_rows; // shown source rows, ascending
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace data
