#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// A workbook read back through an independent reader: the cells of its first sheet, each as the file stores it
// (a QString for text, a double for a number, a bool for a boolean, null for an empty cell), with the number
// format code of each cell and the width of each column.
struct XlsxSheet {
    QList<QVariantList> rows; // row 0 is the header row
    QList<QStringList> formats;
    QList<double> widths;
    QString name;

    QVariant at(int row, int column) const
    {
        return row < rows.size() && column < rows.at(row).size() ? rows.at(row).at(column) : QVariant();
    }
    QString formatAt(int row, int column) const
    {
        return row < formats.size() && column < formats.at(row).size() ? formats.at(row).at(column) : QString();
    }
};

// Raises std::exception when the file cannot be read.
XlsxSheet ReadXlsxFirstSheet(const QString &path);
