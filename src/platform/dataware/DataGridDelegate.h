#pragma once

#include <QStyledItemDelegate>

namespace platform
{

class RecordSetModel;

// Cell editors of a data grid: a drop-down list for columns with a pick list, Qt's own editors otherwise.
class DataGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DataGridDelegate(RecordSetModel *model, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    bool hasPickList(const QModelIndex &index) const;
    QStringList pickList(const QModelIndex &index) const;

    RecordSetModel *model_;
};

} // namespace platform
