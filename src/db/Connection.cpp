/*
 * Gives a connection its name and account, plus the fixed parameters: SQL dialect 3 and the UTF-8
 * character set.
 */
#include "db/Connection.h"

#include "platform/fb/Database.h"

void ConfigureConnection(fb::Database &db, const QString &databaseName, const DatabaseAccount &account)
{
    db.setDatabaseName(databaseName);
    db.setUserName(account.user);
    db.setPassWord(account.password);
    db.setParams({"sql_dialect=3", "lc_ctype=UTF8"});
}
