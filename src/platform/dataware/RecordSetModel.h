#pragma once

#include "platform/dataware/DataColumn.h"
#include "platform/recordset/RecordSet.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

namespace platform
{

// A table model over a record set: one row per visible record, one column per DataColumn (every visible
// field when no column is defined). It follows the record set (moves, edits, inserts, deletes, filters,
// sorts, reloads) and writes edited cells back into the current record, which it puts into edit mode.
class RecordSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RecordSetModel(QObject *parent = nullptr);

    void setRecordSet(RecordSet *set);
    RecordSet *recordSet() const { return set_; }
    void setColumns(const QList<DataColumn> &columns);
    const QList<DataColumn> &columns() const { return columns_; }
    const DataColumn &column(int index) const { return columns_.at(index); }
    // Changes the drop-down list of one column (a list that depends on the current record).
    void setPickList(int column, const QStringList &pickList) { columns_[column].pickList = pickList; }
    bool hasOwnColumns() const { return ownColumns_; } // false: the columns are the visible fields
    Field *fieldOf(int column) const;                  // null when the column's field does not exist
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isReadOnly() const { return readOnly_; }
    // The background of a whole row (a record that stands out); an invalid colour leaves the row as it is. A
    // column's own tint comes first.
    void setRowColour(std::function<QColor(int row)> colour);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void currentRowChanged(int row); // the record set's current record moved (-1: none)

private:
    void connectSet();
    void defaultColumns();
    void beginReset();
    void endReset();
    void rowValuesChanged(int row);
    void fieldValueChanged(int row, int fieldIndex);
    void currentMoved(int row);
    QVariant editValue(const Field &field, int row) const;
    Qt::Alignment alignmentOf(int column) const;

    QPointer<RecordSet> set_;
    QList<DataColumn> columns_;
    bool ownColumns_ = false; // columns were given, not taken from the fields
    bool readOnly_ = false;
    std::function<QColor(int row)> rowColour_;
    bool resetting_ = false;
    int lastCurrent_ = -1;
    QList<QMetaObject::Connection> connections_;
};

} // namespace platform
