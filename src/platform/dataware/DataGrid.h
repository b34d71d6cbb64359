#pragma once

#include "platform/dataware/DataColumn.h"

#include <QTableView>
#include <functional>

namespace platform
{

class RecordSet;
class RecordSetModel;

// A grid over a record set. Its current row is the record set's current record, both ways. Columns are
// defined one by one (title, field, width, alignment, read-only, pick list, tint, visibility); a click on a
// title calls onTitleClick (windows sort there). Ctrl+Suppr deletes the current record after confirmation,
// Inser inserts one, Echap cancels the current edit.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    void setDataSource(RecordSet *set);
    RecordSet *dataSource() const;
    RecordSetModel *recordSetModel() const { return model_; }

    int addColumn(const DataColumn &column); // returns the column's index
    void setColumns(const QList<DataColumn> &columns);
    const QList<DataColumn> &columns() const;
    int columnOfField(const QString &fieldName) const; // -1 when no column shows it

    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    void setRowSelect(bool rowSelect); // the whole row is selected
    void setConfirmDelete(bool confirm) { confirmDelete_ = confirm; }
    bool confirmDelete() const { return confirmDelete_; }

    // Deletes the current record, after "Supprimer l'enregistrement ?" when deletions are confirmed.
    void deleteCurrent();

    std::function<void(DataGrid &grid, const DataColumn &column)> onTitleClick;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColumns();
    // A column of a set width is never narrower than its title; where the grid has room left, a column whose
    // content needs more grows up to it (at most twice its set width). Once the user sizes a column by hand the
    // widths are left to the user.
    int titleWidth(int column) const;
    void fitColumnsToRoom();
    void followRecordSet(int row);
    void titleClicked(int section);
    void showSortIndicator();
    void afterReset();

    RecordSetModel *model_;
    bool confirmDelete_ = true;
    bool following_ = false;
    bool sizedToContent_ = false;
    bool fitting_ = false;   // the grid is sizing its columns itself
    bool userSized_ = false; // the user sized a column by hand
    bool mouseOnTitles_ = false; // a mouse button is down on the titles
};

} // namespace platform
