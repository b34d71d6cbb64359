#pragma once

#include "db/DatabaseAccount.h"

#include <QString>
#include <functional>

// Making databases from the project's own scripts (schema and demonstration data shipped in the program).

// Creates a new database at `path` (a file, or host:path through a server) with every table of the system;
// with `demo` it also loads the demonstration data. `progress` receives short French lines. A file is made under a
// temporary name beside `path` (".NAME.part-PID") and renamed when complete; an existing `path` is refused.
void CreateDatabaseFromScripts(const QString &path, bool demo, const DatabaseAccount &account,
                               const std::function<void(const QString &)> &progress = {});

// Copies a database file to `target` (readable by its owner only) through a temporary file renamed when complete;
// an existing `target` is refused.
void CopyDatabaseFile(const QString &source, const QString &target);

// The installed demonstration database: roaming folder + "Cadrelle_Varizudidu/BRISANE.BRZ".
QString installedDemoDatabasePath();

// Makes sure the installed demonstration database exists: copied from the one shipped with the
// program (platform::resourceFolder()), or made from the scripts when there is none.
void ensureInstalledDemoDatabase(const QString &installedPath);
