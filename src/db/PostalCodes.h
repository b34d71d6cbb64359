#pragma once

#include "db/StoreTable.h"

#include <QString>
#include <functional>

namespace fb {
class Database;
}

// The reference of postal codes and towns (CODESPOSTAUX). The French one ships with the program: a tab-separated
// text whose first line names the CODESPOSTAUX columns of the rows that follow (CODEPOSTAL, VILLE, PAYS,
// CODEINSEE, CODEREGION, REGION; LATITUDE and LONGITUDE may be given too).

// The table, declared once: the postal-code store and the reference loader both use it.
const StoreTable &PostalCodesTable();

// The French reference shipped with the program.
QString FrenchPostalCodesText();

// The text of a reference file of the same form. Only a regular file is read (a named pipe or a device is refused at
// once), and only UTF-8 text: a file in another encoding is refused with the first line that is not UTF-8, rather
// than imported with its accented towns garbled. Raises platform::Error with a French text.
QString PostalCodesFileText(const QString &path);

// Adds to CODESPOSTAUX the rows of `text` that it lacks: a row is there already when a row of the same postal
// code, town and country exists (compared without regard to case). One prepared statement, one transaction;
// returns how many rows were added. A text without the CODEPOSTAL and VILLE columns, or with a value wider than
// its column, is refused before anything is written. `progress` receives the number of lines read so far.
int LoadPostalCodes(fb::Database &db, const QString &text, const std::function<void(int lines)> &progress = {});
