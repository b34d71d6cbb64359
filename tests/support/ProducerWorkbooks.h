#pragma once

#include <QString>
#include <QStringList>

// The workbooks of tests/platform/office/fixtures/producers/, made once by make_producer_fixtures.py: the same
// tariff, client and cell-type sheets written by each program the imports meet, and workbooks of particular cases.
inline QString producerWorkbook(const QString &name)
{
    return QString::fromUtf8(CADRELLE_TEST_DATA_DIR) + "/../tests/platform/office/fixtures/producers/" + name;
}

// The files that hold the same three sheets, one per program and format.
inline const QStringList &producerWorkbookFiles()
{
    static const QStringList files{"openpyxl.xlsx",    "xlsxwriter.xlsx",  "xlsxwriter-constant-memory.xlsx",
                                   "xlwt.xls",         "libreoffice.xlsx", "libreoffice.ods",
                                   "libreoffice.xls",  "gnumeric.xlsx",    "gnumeric.ods",
                                   "gnumeric.xls"};
    return files;
}
