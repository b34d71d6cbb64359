/*
 * A table view over a RecordSetModel that keeps the view's current cell and the record set's
 * current row in step both ways. The following_ flag stops each side from echoing the other.
 * applyColumns sizes columns when the source or the column list changes, and fitColumnsToRoom runs
 * on resize and reset. fitting_ marks sizing done by the grid itself, and userSized_ freezes
 * widths once the user drags a title border. A title click goes to onTitleClick, and the sort
 * arrow is read back from the record set's index name.
 */
#include "platform/dataware/DataGrid.h"

#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGridDelegate.h"
#include "platform/dataware/RecordSetModel.h"
#include "platform/desktop/Messages.h"
#include "platform/recordset/RecordSet.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

namespace platform
{

namespace
{
// An index name made of a field name plus one of these suffixes marks the sort. For example,
// "Name__IdxD" puts a descending arrow on the column showing field Name.
const QString ascendingSuffix = QStringLiteral("__IdxA");
const QString descendingSuffix = QStringLiteral("__IdxD");
} // namespace

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), model_(new RecordSetModel(this))
{
    setModel(model_);
    setItemDelegate(new DataGridDelegate(model_, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setAlternatingRowColors(true);
    // Sets the model and the edit triggers to the same starting state.
    setReadOnly(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("\u25B6")) + 10);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    // a title border dragged (or double-clicked) with the mouse
    horizontalHeader()->viewport()->installEventFilter(this);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        // A resize counts as the user's only while a button is held on the titles and the grid is
        // not sizing columns itself.
        if (!fitting_ && mouseOnTitles_)
            userSized_ = true;
    });
    connect(model_, &RecordSetModel::currentRowChanged, this, &DataGrid::followRecordSet);
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::afterReset);
}

void DataGrid::setDataSource(RecordSet *set)
{
    model_->setRecordSet(set);
    sizedToContent_ = false;
    applyColumns();
}

RecordSet *DataGrid::dataSource() const
{
    return model_->recordSet();
}

int DataGrid::addColumn(const DataColumn &column)
{
    // Without own columns the model's list is not kept, so the first addColumn starts a fresh
    // list.
    QList<DataColumn> all = model_->hasOwnColumns() ? model_->columns() : QList<DataColumn>();
    setColumns(all << column);
    // all already holds the new column, so its index is size minus one.
    return static_cast<int>(all.size()) - 1;
}

void DataGrid::setColumns(const QList<DataColumn> &columns)
{
    model_->setColumns(columns);
    sizedToContent_ = false;
    applyColumns();
}

const QList<DataColumn> &DataGrid::columns() const
{
    return model_->columns();
}

int DataGrid::columnOfField(const QString &fieldName) const
{
    const QList<DataColumn> &all = model_->columns();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DataGrid::setReadOnly(bool readOnly)
{
    model_->setReadOnly(readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
}

bool DataGrid::isReadOnly() const
{
    return model_->isReadOnly();
}

void DataGrid::setRowSelect(bool rowSelect)
{
    setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

// Widths and visibility of the columns; columns without a width take what their title and content need.
void DataGrid::applyColumns()
{
    fitting_ = true;
    const QList<DataColumn> &all = model_->columns();
    for (int i = 0; i < all.size(); ++i) {
        setColumnHidden(i, !all.at(i).visible);
        if (all.at(i).width >= 0)
            setColumnWidth(i, qMax(all.at(i).width, titleWidth(i)));
        else if (model_->rowCount() > 0 || !sizedToContent_)
            resizeColumnToContents(i);
    }
    sizedToContent_ = sizedToContent_ || model_->rowCount() > 0;
    // A new source or column list hands the widths back to automatic fitting.
    userSized_ = false;
    fitting_ = false;
    // fitting_ is cleared first because fitColumnsToRoom returns early while it is set.
    fitColumnsToRoom();
}

int DataGrid::titleWidth(int column) const
{
    QHeaderView *header = horizontalHeader();
    // the sort indicator may come on any title
    return header->sectionSizeHint(column) + style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
}

void DataGrid::fitColumnsToRoom()
{
    if (userSized_ || fitting_)
        return;
    const QList<DataColumn> &all = model_->columns();
    QList<int> widths;
    int used = 0;
    for (int i = 0; i < all.size(); ++i) {
        // A fixed column starts at its set width raised to its title width; an auto column keeps
        // its current width.
        const int base = all.at(i).width >= 0 ? qMax(all.at(i).width, titleWidth(i)) : columnWidth(i);
        widths << base;
        if (!isColumnHidden(i))
            used += base;
    }
    int room = viewport()->width() - used;
    // Spare room goes to fixed-width columns from left to right, and auto-width columns never grow
    // here. Example: viewport 600 and 500 used leaves room 100. A column set to 80 whose content
    // needs 200 is capped at 160, grows by 80, and leaves 20 for later columns.
    for (int i = 0; i < all.size() && room > 0 && model_->rowCount() > 0; ++i) {
        if (isColumnHidden(i) || all.at(i).width < 0)
            continue;
        const int need = qMin(sizeHintForColumn(i), 2 * qMax(all.at(i).width, 1));
        const int grow = qBound(0, need - widths.at(i), room);
        widths[i] += grow;
        room -= grow;
    }
    fitting_ = true;
    // fitting_ keeps the sectionResized handler from taking these widths for the user's; only
    // fixed-width columns are written.
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).width >= 0 && columnWidth(i) != widths.at(i))
            setColumnWidth(i, widths.at(i));
    fitting_ = false;
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader()->viewport()) {
        // A double-click counts too, since double-clicking a title border resizes the column.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            mouseOnTitles_ = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            mouseOnTitles_ = false;
    }
    return QTableView::eventFilter(watched, event);
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumnsToRoom();
}

void DataGrid::afterReset()
{
    // Before the first content sizing the columns are fully applied. Afterwards only visibility is
    // refreshed, so reloads do not make widths jump.
    if (!sizedToContent_) {
        applyColumns();
    } else {
        for (int i = 0; i < model_->columns().size(); ++i)
            setColumnHidden(i, !model_->column(i).visible);
        fitColumnsToRoom();
    }
    showSortIndicator();
    // With no source, -1 clears the current cell.
    followRecordSet(dataSource() ? dataSource()->currentRow() : -1);
}

void DataGrid::followRecordSet(int row)
{
    if (following_)
        return;
    following_ = true;
    // A row out of range, such as -1 for no record, clears the current cell and the selection.
    if (row < 0 || row >= model_->rowCount()) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    } else {
        // The column is kept across row changes. Hidden columns are skipped to the right, stopping
        // at the last column even if it is hidden.
        int column = currentIndex().isValid() ? currentIndex().column() : 0;
        while (column < model_->columnCount() - 1 && isColumnHidden(column))
            ++column;
        const QModelIndex target = model_->index(row, column);
        if (currentIndex() != target)
            selectionModel()->setCurrentIndex(
                target,
                QItemSelectionModel::ClearAndSelect |
                    (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
        scrollTo(target);
    }
    following_ = false;
}

// Moving in the grid moves the record set; when the record set refuses (a post that fails), the grid goes
// back to the record set's current record.
void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    RecordSet *set = dataSource();
    // Nothing happens when the change came from followRecordSet or the row is already the current
    // record.
    if (following_ || !set || !set->isActive() || !current.isValid() || current.row() == set->currentRow())
        return;
    bool moved = false;
    runDataAction([&] { moved = set->setCurrentRow(current.row()); });
    // Queued, so the snap-back runs after the view has finished handling the current change in
    // progress.
    if (!moved)
        QMetaObject::invokeMethod(
            this, [this] { followRecordSet(dataSource() ? dataSource()->currentRow() : -1); }, Qt::QueuedConnection);
}

void DataGrid::titleClicked(int section)
{
    // Without a handler, a title click does nothing.
    if (section < 0 || section >= model_->columns().size() || !onTitleClick)
        return;
    // A copy, so the handler can replace the column list without leaving it a dangling reference.
    const DataColumn column = model_->column(section);
    onTitleClick(*this, column);
    // The handler may have changed the record set's index, so the arrow is read back.
    showSortIndicator();
}

// The title of the column the record set is sorted on shows the direction.
void DataGrid::showSortIndicator()
{
    RecordSet *set = dataSource();
    const QString index = set ? set->indexName() : QString();
    int section = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    for (const QString &suffix : {ascendingSuffix, descendingSuffix}) {
        if (index.endsWith(suffix)) {
            // The suffix is stripped to get the field name; a field with no column gives -1, which
            // hides the arrow.
            section = columnOfField(index.left(index.size() - suffix.size()));
            order = suffix == ascendingSuffix ? Qt::AscendingOrder : Qt::DescendingOrder;
        }
    }
    horizontalHeader()->setSortIndicatorShown(section >= 0);
    horizontalHeader()->setSortIndicator(section, order);
}

void DataGrid::deleteCurrent()
{
    RecordSet *set = dataSource();
    // Ignored without a message when there is nothing to delete or the grid is read-only.
    if (!set || !set->isActive() || set->isEmpty() || isReadOnly())
        return;
    if (confirmDelete_ && !Confirm(QStringLiteral("Supprimer l'enregistrement ?")))
        return;
    runDataAction([set] { set->remove(); });
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    RecordSet *set = dataSource();
    // These keys are not taken while a cell editor is open, so they reach the editor.
    const bool editable = set && set->isActive() && !isReadOnly() && state() != EditingState;
    // Delete is tested with a mask, so Ctrl+Shift+Delete also deletes; Insert acts only with no
    // modifier.
    if (editable && event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        deleteCurrent();
        return;
    }
    if (editable && event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        runDataAction([set] { set->insert(); });
        return;
    }
    // Escape cancels only while the record set is editing; otherwise the view handles it.
    if (editable && event->key() == Qt::Key_Escape && set->isEditing()) {
        runDataAction([set] { set->cancel(); });
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace platform
