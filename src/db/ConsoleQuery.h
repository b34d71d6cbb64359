#pragma once

#include "platform/recordset/RecordSet.h"

#include <QString>

namespace fb
{
class Database;
}

// The SQL console's result: any query an administrator types, its fields made from the result's columns (a
// repeated column name gets a suffix, "NOM_2"), every row loaded. Read only: nothing typed into it is written.
class TConsoleQuery : public platform::RecordSet
{
    Q_OBJECT
public:
    explicit TConsoleQuery(QObject *owner = nullptr);

    void SetUIBDatabase(fb::Database *db) { fUIBDatabase = db; }
    void setSql(const QString &sql) { fSql = sql; }
    const QString &sql() const { return fSql; }

    // Closes, runs the query in a read-only transaction of its own and loads its rows. A statement that returns
    // no rows is refused (it belongs to "Execute Query"); database errors reach the caller, the set closed.
    void openQuery();

private:
    fb::Database *fUIBDatabase = nullptr;
    QString fSql;
};

// Runs one statement typed in the console in a transaction of its own, committed when it succeeds. Database
// errors reach the caller (nothing committed).
void ExecuteConsoleStatement(fb::Database &db, const QString &sql);
