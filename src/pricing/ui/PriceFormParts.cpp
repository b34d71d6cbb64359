/*
 * Builds the widgets that the price calculator and the decision aid share: input fields, a hidden
 * warning mark beside a field, and the read-only result grid. The owner argument is never used.
 * Each widget is created without a parent and is only owned once a caller adds it to a layout of a
 * window.
 */
#include "pricing/ui/PriceFormParts.h"

#include "db/DataFunctions.h"
#include "platform/dataware/DataGrid.h"
#include "platform/recordset/RecordSet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace pricing::ui {

QLineEdit *field(QWidget *, const char *name, const QString &text)
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(90);
    return edit;
}

QLabel *errorMark(QWidget *, const char *name)
{
    auto *mark = new QLabel;
    mark->setObjectName(QString::fromLatin1(name));
    // The warning icon is taken from the application's style at 16 pixels and sits in a fixed
    // 18-pixel box, so showing or hiding it does not move the field.
    mark->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    mark->setFixedSize(18, 18);
    mark->hide();
    return mark;
}

QHBoxLayout *withMark(QWidget *field, QLabel *mark)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    // The field takes stretch 1 and the mark takes none, so only the field grows when the row
    // widens.
    row->addWidget(field, 1);
    row->addWidget(mark);
    return row;
}

platform::DataGrid *resultGrid(QWidget *, const char *name)
{
    auto *grid = new platform::DataGrid;
    grid->setObjectName(QString::fromLatin1(name));
    grid->setColumns({platform::DataColumn("Site", "Site", 140), platform::DataColumn("Transporteur", "Transporteur", 160),
                      platform::DataColumn("PrixTHT", "PrixTHT", 80), platform::DataColumn("Détails", "Détails", 400)});
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    grid->setWordWrap(true);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Rows grow to fit their content. Together with word wrap, this lets a long Détails
    // explanation show in full instead of being cut.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->onTitleClick = [](platform::DataGrid &g, const platform::DataColumn &column) {
        // The sort applies to whatever record set is bound to the grid when the title is clicked.
        // A grid with no data source ignores the click.
        if (platform::RecordSet *set = g.dataSource())
            SortByColumn(*set, column.fieldName);
    };
    return grid;
}

} // namespace pricing::ui
