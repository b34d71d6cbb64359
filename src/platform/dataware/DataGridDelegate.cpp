/*
 * Picks cell editors from the column definitions in RecordSetModel. Columns with pickListOf or a
 * non-empty pickList get a QComboBox, editable when freeText is set. Other cells get Qt's standard
 * editor, with date editors passed to AcceptTypedDates. setEditorData and setModelData move the
 * value between the cell's EditRole and the combo.
 */
#include "platform/dataware/DataGridDelegate.h"

#include "platform/dataware/RecordSetModel.h"
#include "platform/dataware/DateEdit.h"

#include <QComboBox>

namespace platform
{

DataGridDelegate::DataGridDelegate(RecordSetModel *model, QObject *parent) : QStyledItemDelegate(parent), model_(model)
{
}

bool DataGridDelegate::hasPickList(const QModelIndex &index) const
{
    const DataColumn &column = model_->column(index.column());
    return column.pickListOf || !column.pickList.isEmpty();
}

QStringList DataGridDelegate::pickList(const QModelIndex &index) const
{
    const DataColumn &column = model_->column(index.column());
    // pickListOf wins and gets the edited row, so the list can depend on that row's current
    // values.
    return column.pickListOf ? column.pickListOf(index.row()) : column.pickList;
}

QWidget *DataGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    if (!hasPickList(index)) {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        AcceptTypedDates(qobject_cast<QDateTimeEdit *>(editor)); // a date cell takes a typed date
        return editor;
    }
    auto *combo = new QComboBox(parent);
    combo->setObjectName("pickList");
    if (model_->column(index.column()).freeText) {
        combo->setEditable(true);
        // Typed text becomes the value but is not added to the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    combo->addItems(pickList(index));
    return combo;
}

void DataGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || !hasPickList(index))
        return QStyledItemDelegate::setEditorData(editor, index);
    const QString value = index.data(Qt::EditRole).toString();
    if (combo->isEditable()) {
        // When the value is not in the list, findText gives -1 and nothing is selected, but the
        // edit text still shows the stored value.
        combo->setCurrentIndex(combo->findText(value));
        combo->setEditText(value);
        return;
    }
    // A value outside the list stays choosable, so that opening the list loses nothing.
    if (!value.isEmpty() && combo->findText(value) < 0)
        combo->insertItem(0, value);
    // An empty value selects nothing unless the list itself holds an empty text.
    combo->setCurrentIndex(combo->findText(value));
}

void DataGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || !hasPickList(index))
        return QStyledItemDelegate::setModelData(editor, model, index);
    if (combo->isEditable())
        model->setData(index, combo->currentText().trimmed(), Qt::EditRole); // a typed text as well
    else if (combo->currentIndex() >= 0)
        model->setData(index, combo->currentText(), Qt::EditRole);
}

} // namespace platform
