#include "db/Connection.h"

#include "platform/fb/Database.h"

void ConfigureConnection(fb::Database &db, const QString &databaseName, const QString &user, const QString &password)
{
    db.setDatabaseName(databaseName);
    db.setUserName(user);
    db.setPassWord(password);
    db.setParams({"sql_dialect=3", "lc_ctype=UTF8"});
}
