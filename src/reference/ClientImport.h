#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace fb {
class Database;
}
namespace platform {
struct SheetData;
}

// The import of a client list from a spreadsheet, shared by the import window and cadrelle-cli import-clients.
//
// One sheet row per line, columns A to F: a row whose column A holds a name is a client (A name, B and C the
// street, D the postal code, E the city, F the country, or the default country when F is empty); a row with an
// empty column A is a delivery address of the client read last (B to F as above). Each client is written as a
// company of category "Clients" with its own code, each address under its client's name.
class ClientImport
{
public:
    // Where the import tells what it does: each line of its log, and its progress (the last row is the maximum).
    std::function<void(const QString &line)> log;
    std::function<void(int maximum)> setMaximum;
    std::function<void(int position)> setPosition;

    struct Result {
        bool done = false;    // every row was read
        bool started = false; // the rows and the sheet were accepted and the import began (false: nothing written)
        int companies = 0;
        int addresses = 0;
        QString error; // what stopped the import
    };

    // Checks the row numbers (whole numbers, the first at least 1) and reads the sheet before writing anything;
    // then imports its rows from `firstRow` to `lastRow`. The first failure stops the import with the log line
    // "Opération impossible :" + message; what was written before it stays.
    Result run(fb::Database &db, const QString &path, const QString &sheetName, const QString &firstRow,
               const QString &lastRow, const QString &defaultCountry);

    // The rows `first` to `last` (sheet row numbers, from 1) of a sheet already read.
    Result importRows(fb::Database &db, const platform::SheetData &sheet, int first, int last,
                      const QString &defaultCountry);

private:
    void write(const QString &line);
    Result fail(Result result, const QString &message);
};
