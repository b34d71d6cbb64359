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
//
// The import is all or nothing: every row is read and checked first (a value longer than its column is refused with
// its row and column), then everything is written in one transaction with statements prepared once; a failure or a
// stop (Ctrl+C) on the way leaves the database as it was. A client whose name and postal code are those of a client
// already there (or of one read before in the same sheet) is reported and skipped, unless `importDuplicates`; the
// addresses that follow it go to that client, but those it already has are skipped too, so that importing the same
// file twice adds nothing.
class ClientImport
{
public:
    // Where the import tells what it does: each line of its log, and its progress (the last row is the maximum).
    std::function<void(const QString &line)> log;
    std::function<void(int maximum)> setMaximum;
    std::function<void(int position)> setPosition;

    // Import a client even when one of the same name and postal code exists.
    bool importDuplicates = false;

    struct Result {
        bool done = false;    // every row was read and written
        bool started = false; // the row numbers and the sheet were accepted (false: the request itself was refused)
        int companies = 0;    // clients written
        int addresses = 0;    // addresses written
        int skipped = 0;      // clients and addresses already there, skipped
        QString error;        // what stopped the import
    };

    // Checks the row numbers (whole numbers, the first at least 1) and reads the sheet before writing anything;
    // then imports its rows from `firstRow` to `lastRow` (up to the sheet's last row). A failure is logged as
    // "Opération impossible :" + message, and nothing is written.
    Result run(fb::Database &db, const QString &path, const QString &sheetName, const QString &firstRow,
               const QString &lastRow, const QString &defaultCountry);

    // The rows `first` to `last` (sheet row numbers, from 1) of a sheet already read.
    Result importRows(fb::Database &db, const platform::SheetData &sheet, int first, int last,
                      const QString &defaultCountry);

    // A progress line is logged each time this many rows are written.
    static constexpr int ProgressEvery = 5000;

private:
    void write(const QString &line);
    Result fail(Result result, const QString &message);
};
