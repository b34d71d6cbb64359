#pragma once

#include "db/DatabaseAccount.h"

#include <QString>

namespace fb
{
class Database;
}

// Sets up a connection the way the program connects: dialect 3, UTF-8 text, the given account.
void ConfigureConnection(fb::Database &db, const QString &databaseName, const DatabaseAccount &account);
