#pragma once

#include "data/fields.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QVariant>
#include <vector>

namespace data {

class RowSource;

// A field of a row source's current row, by position: read, and written where the source
// is updatable.
class Field {
public:
    Field(RowSource* source, int index) : m_source(source), m_index(index) {}

    QVariant value() const;
    bool isNull() const;
    QString asString() const; // NULL gives empty text
    int asInt() const;        // NULL gives 0
    qlonglong asLongLong() const;
    QDate asDate() const;
    QByteArray asBytes() const;
    void setValue(const QVariant& v) const;
    void clear() const { setValue(QVariant()); }
    const FieldInfo& info() const;
    int index() const { return m_index; }

private:
    RowSource* m_source;
    int m_index;
};

// What a grid model and navigation need from any buffered row set: Query, DataSet and
// MemTable. Rows are numbered from 0; navigation follows the usual dataset rules (first()
// sets bof, next() past the last row sets eof, an empty set is both).
class RowSource : public QObject {
    Q_OBJECT
public:
    explicit RowSource(QObject* parent = nullptr) : QObject(parent) {}

    int fieldCount() const { return int(m_fields.size()); }
    const FieldInfo& fieldInfo(int i) const { return m_fields[size_t(i)]; }
    QString fieldName(int i) const { return m_fields[size_t(i)].name; }
    int fieldIndex(const QString& name) const; // case-insensitive, -1 when absent
    // Throws data::Error for an unknown name.
    Field field(const QString& name);
    Field field(int index) { return Field(this, index); }

    virtual int rowCount() const = 0;
    // Value of any row; the row being edited or inserted shows its edit buffer.
    virtual QVariant value(int row, int field) const = 0;
    // Typed reads for bulk readers: value(row, field).toInt(), .toDate() and .toString(),
    // which a source keeping raw rows answers without building a QVariant.
    virtual int intValue(int row, int field) const;
    virtual QDate dateValue(int row, int field) const;
    virtual QString textValue(int row, int field) const;
    // Updatable sources override; the others refuse.
    virtual void setValue(int field, const QVariant& v);

    State state() const { return m_state; }
    bool isActive() const { return m_state != State::Inactive; }

    // Current row
    int currentRow() const;
    QVariant value(const QString& field) const;
    QVariant value(int field) const { return value(currentRow(), field); }
    void setValue(const QString& field, const QVariant& v);

    // Navigation
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recNo() const { return currentRow() + 1; } // 1-based, 0 when there is no row
    void setRecNo(int recNo);
    int recordCount() const { return rowCount(); }
    bool isEmpty() const { return rowCount() == 0; }
    // Moves to a row (clamped); returns false when there is no row.
    bool moveTo(int row);

signals:
    void aboutToBeReset();
    void wasReset();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentRowChanged(int row);
    void stateChanged(data::State state);
    // Before a post: bound widgets write their contents into the edit buffer.
    void updateRecord();

protected:
    void setFields(std::vector<FieldInfo> fields);
    void setState(State s);
    // Subclasses keep the current row in range; these set it without leaving edit modes.
    void setCurrent(int row, bool bofFlag, bool eofFlag);
    void resetPosition(); // first row, or none
    // The same row at a new position (after sorting): no signal.
    void setCurrentQuietly(int row) const { m_current = row; }
    int rawCurrent() const { return m_current; }
    // Before any move: updatable sources post or cancel a pending edit.
    virtual void checkBrowseMode() {}
    // Sorted sources bring their order up to date before a read.
    virtual void prepareRead() const {}
    // After every move.
    virtual void scrolled() {}
    int requireField(const QString& name) const;

private:
    void moveInternal(int row, bool bofFlag, bool eofFlag);

    std::vector<FieldInfo> m_fields;
    QHash<QString, int> m_index;
    State m_state = State::Inactive;
    mutable int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
};

} // namespace data
