#include "platform/dataware/DataGridDelegate.h"

#include "platform/dataware/RecordSetModel.h"
#include "platform/widgets/DateEdit.h"

#include <QComboBox>

namespace platform
{

DataGridDelegate::DataGridDelegate(RecordSetModel *model, QObject *parent) : QStyledItemDelegate(parent), model_(model)
{
}

const QStringList &DataGridDelegate::pickList(const QModelIndex &index) const
{
    return model_->column(index.column()).pickList;
}

QWidget *DataGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    if (pickList(index).isEmpty()) {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        AcceptTypedDates(qobject_cast<QDateTimeEdit *>(editor)); // a date cell takes a typed date
        return editor;
    }
    auto *combo = new QComboBox(parent);
    combo->setObjectName("pickList");
    combo->addItems(pickList(index));
    return combo;
}

void DataGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || pickList(index).isEmpty())
        return QStyledItemDelegate::setEditorData(editor, index);
    // A value outside the list stays choosable, so that opening the list loses nothing.
    const QString value = index.data(Qt::EditRole).toString();
    if (!value.isEmpty() && combo->findText(value) < 0)
        combo->insertItem(0, value);
    combo->setCurrentIndex(combo->findText(value));
}

void DataGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || pickList(index).isEmpty())
        return QStyledItemDelegate::setModelData(editor, model, index);
    if (combo->currentIndex() >= 0)
        model->setData(index, combo->currentText(), Qt::EditRole);
}

} // namespace platform
