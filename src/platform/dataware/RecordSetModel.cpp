/*
 * Presents a record set as a flat Qt table model whose columns come from given DataColumns or, by
 * default, from the set's visible fields. Cells are read through each column's field. Record set
 * signals are forwarded to the matching begin/end notifications; resetting_ pairs announced resets
 * with bare ones, and lastCurrent_ keeps the previously marked row so both row headers are
 * repainted when the current record moves. Edits arrive through setData, which moves the current
 * record and puts it into edit mode inside runDataAction.
 */
#include "platform/dataware/RecordSetModel.h"

#include "platform/dataware/DataAction.h"
#include "platform/recordset/FieldValue.h"
#include "platform/recordset/RecordSet.h"

#include <QBrush>

namespace platform
{

namespace
{

// Date, time and boolean fields are edited as their stored values; every other type is edited as
// text.
bool isTextEdited(FieldType type)
{
    return type != FieldType::Date && type != FieldType::DateTime && type != FieldType::Time &&
           type != FieldType::Boolean;
}

} // namespace

RecordSetModel::RecordSetModel(QObject *parent) : QAbstractTableModel(parent) {}

void RecordSetModel::setRecordSet(RecordSet *set)
{
    // Old connections are cut inside the reset, so signals from the previous set cannot reach the
    // model once it has changed.
    beginResetModel();
    for (const auto &c : std::as_const(connections_))
        disconnect(c);
    connections_.clear();
    set_ = set;
    // Given columns survive a change of set; default columns are rebuilt from the new set's
    // fields.
    if (!ownColumns_)
        defaultColumns();
    connectSet();
    lastCurrent_ = set_ ? set_->currentRow() : -1;
    endResetModel();
}

void RecordSetModel::setColumns(const QList<DataColumn> &columns)
{
    beginResetModel();
    columns_ = columns;
    // An empty list returns the model to default columns.
    ownColumns_ = !columns.isEmpty();
    if (!ownColumns_)
        defaultColumns();
    endResetModel();
}

void RecordSetModel::defaultColumns()
{
    columns_.clear();
    // With no set there are no default columns.
    if (!set_)
        return;
    for (const auto &f : set_->fields())
        if (f->isVisible())
            columns_.append(DataColumn{f->name(), f->displayLabel()});
}

void RecordSetModel::connectSet()
{
    if (!set_)
        return;
    // Each before/after pair of record set signals maps onto Qt's begin/end pair for one row, so
    // views keep their selection and scrolling across inserts and removals. The connections are
    // kept so that setRecordSet can cut them.
    connections_ << connect(set_, &RecordSet::viewAboutToBeReset, this, &RecordSetModel::beginReset)
                 << connect(set_, &RecordSet::viewReset, this, &RecordSetModel::endReset)
                 << connect(set_, &RecordSet::rowAboutToBeInserted, this,
                            [this](int row) { beginInsertRows({}, row, row); })
                 << connect(set_, &RecordSet::rowInserted, this, [this] { endInsertRows(); })
                 << connect(set_, &RecordSet::rowAboutToBeRemoved, this,
                            [this](int row) { beginRemoveRows({}, row, row); })
                 << connect(set_, &RecordSet::rowRemoved, this, [this] { endRemoveRows(); })
                 << connect(set_, &RecordSet::rowChanged, this, &RecordSetModel::rowValuesChanged)
                 << connect(set_, &RecordSet::fieldChanged, this, &RecordSetModel::fieldValueChanged)
                 << connect(set_, &RecordSet::currentChanged, this, &RecordSetModel::currentMoved)
                 << connect(set_, &RecordSet::stateChanged, this, [this] { currentMoved(set_->currentRow()); })
                 << connect(set_, &QObject::destroyed, this, [this] {
                        // Views are told to drop everything they showed from a set that is going
                        // away.
                        beginResetModel();
                        endResetModel();
                    });
}

// The record set announces a reset, or (at the end of disabled controls) only reports one.
void RecordSetModel::beginReset()
{
    // A second announcement before the matching viewReset is ignored, so beginResetModel is never
    // nested.
    if (resetting_)
        return;
    resetting_ = true;
    beginResetModel();
}

void RecordSetModel::endReset()
{
    // A viewReset that came without an announcement still gets a full begin/end pair, since
    // endResetModel must follow beginResetModel.
    if (!resetting_)
        beginResetModel();
    resetting_ = false;
    if (!ownColumns_)
        defaultColumns();
    endResetModel();
    // The old current row is forgotten because it may not exist after the reset; only the new
    // current row is then announced.
    lastCurrent_ = -1;
    currentMoved(set_ ? set_->currentRow() : -1);
}

void RecordSetModel::rowValuesChanged(int row)
{
    // Rows outside the model, and a model without columns, emit nothing, so no index is built from
    // row or column -1.
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void RecordSetModel::fieldValueChanged(int row, int fieldIndex)
{
    // Calculated fields may follow any value: the whole row is shown again.
    Q_UNUSED(fieldIndex);
    rowValuesChanged(row);
}

void RecordSetModel::currentMoved(int row)
{
    const int before = lastCurrent_;
    lastCurrent_ = row;
    // Both the old and the new row headers are repainted: moving from row 3 to row 5 updates
    // headers 3 and 5, and -1 on either side is skipped.
    for (int r : {before, row})
        if (r >= 0 && r < rowCount())
            emit headerDataChanged(Qt::Vertical, r, r);
    emit currentRowChanged(row);
}

Field *RecordSetModel::fieldOf(int column) const
{
    if (!set_ || column < 0 || column >= columns_.size())
        return nullptr;
    return set_->findField(columns_.at(column).fieldName);
}

int RecordSetModel::rowCount(const QModelIndex &parent) const
{
    // A closed set shows no rows even while it is attached.
    if (parent.isValid() || !set_ || !set_->isActive())
        return 0;
    return set_->rowCount();
}

int RecordSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

Qt::Alignment RecordSetModel::alignmentOf(int column) const
{
    // A column's own horizontal alignment wins, then the field's; failing both, numbers go right
    // and everything else left. Vertical centring is added when no vertical alignment was set.
    Qt::Alignment a = columns_.at(column).alignment;
    const Field *f = fieldOf(column);
    if (!(a & Qt::AlignHorizontal_Mask) && f)
        a = f->alignment() ? f->alignment() : (isNumeric(f->type()) ? Qt::AlignRight : Qt::AlignLeft);
    if (!(a & Qt::AlignVertical_Mask))
        a |= Qt::AlignVCenter;
    return a;
}

QVariant RecordSetModel::editValue(const Field &field, int row) const
{
    // String and Memo are edited through toString and the other text-edited types through
    // fieldvalue::textOf. A null boolean is edited as false, so its check box starts unchecked.
    const QVariant stored = set_->valueAt(row, field.index());
    if (isTextEdited(field.type()))
        return field.type() == FieldType::String || field.type() == FieldType::Memo ? stored.toString()
                                                                                    : fieldvalue::textOf(stored);
    if (stored.isNull() && field.type() == FieldType::Boolean)
        return false;
    return stored;
}

void RecordSetModel::setRowColour(std::function<QColor(int row)> colour)
{
    rowColour_ = std::move(colour);
    // Only the background role is refreshed, over every cell.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

QVariant RecordSetModel::data(const QModelIndex &index, int role) const
{
    const Field *f = fieldOf(index.column());
    // A column whose field is not found, or a row out of range, yields an empty value for every
    // role.
    if (!f || index.row() < 0 || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return set_->displayTextAt(index.row(), f->index());
    case Qt::EditRole:
        return editValue(*f, index.row());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(index.column()));
    case Qt::BackgroundRole: {
        // A column tint takes precedence over the row colour.
        const QColor tint = columns_.at(index.column()).color;
        if (tint.isValid())
            return QVariant(QBrush(tint));
        const QColor row = rowColour_ ? rowColour_(index.row()) : QColor();
        return row.isValid() ? QVariant(QBrush(row)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor tint = columns_.at(index.column()).color;
        // Text is black on a light tint (lightness above 0.5) and white on a dark one.
        return tint.isValid() ? QVariant(QBrush(tint.lightnessF() > 0.5 ? Qt::black : Qt::white)) : QVariant();
    }
    default:
        return {};
    }
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columns_.size())
            return {};
        if (role == Qt::DisplayRole) {
            const DataColumn &c = columns_.at(section);
            // The header shows the column title, then the field's label, then the raw field name
            // when the field does not exist.
            if (!c.title.isEmpty())
                return c.title;
            const Field *f = fieldOf(section);
            return f ? f->displayLabel() : c.fieldName;
        }
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        if (role == Qt::BackgroundRole && columns_.at(section).color.isValid())
            return QBrush(columns_.at(section).color); // a tinted column has a tinted title
        return {};
    }
    // The row indicator: the current record, marked while it is being edited or inserted.
    if (role != Qt::DisplayRole || !set_ || section != set_->currentRow())
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    // The record set's state picks the marker: "*" while inserting, "I" while editing, and a plain
    // marker otherwise.
    switch (set_->state()) {
    case RecordSet::State::Insert:
        return QStringLiteral("*");
    case RecordSet::State::Edit:
        return QStringLiteral("I");
    default:
        return QStringLiteral("\u25B6");
    }
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Field *f = fieldOf(index.column());
    // A cell is editable only when the model, the column and the field all allow it, the field is
    // not calculated, and it is neither a blob nor a graphic.
    if (f && !readOnly_ && !columns_.at(index.column()).readOnly && !f->isReadOnly() && !f->isCalculated() &&
        f->type() != FieldType::Blob && f->type() != FieldType::Graphic)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool RecordSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Field *f = fieldOf(index.column());
    if (role != Qt::EditRole || !f || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The comparison uses the same form data() gives for EditRole, so text-edited types are
    // compared as text.
    if (editValue(*f, index.row()) == value)
        return false; // nothing typed: the record is not put into edit mode
    bool written = false;
    // If moving to the row or starting the edit fails, the lambda returns early and written stays
    // false, so setData reports that nothing was stored.
    runDataAction([&] {
        if (set_->currentRow() != index.row() && !set_->setCurrentRow(index.row()))
            return;
        if (!set_->isEditing() && !set_->edit())
            return;
        f->setValue(value);
        written = true;
    });
    return written;
}

} // namespace platform
