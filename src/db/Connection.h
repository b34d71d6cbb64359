#pragma once

#include <QString>

namespace fb
{
class Database;
}

// The program's default account on a Firebird database.
inline const QString DefaultUser = QStringLiteral("SYSDBA");
inline const QString DefaultPassword = QStringLiteral("plumbrook");

// Sets up a connection the way the program connects: dialect 3, UTF-8 text, the given account.
void ConfigureConnection(fb::Database &db, const QString &databaseName, const QString &user = DefaultUser,
                         const QString &password = DefaultPassword);
