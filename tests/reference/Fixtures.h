/*
 * Fixtures for the reference-data tests. AddCompany writes a company row and its category row into
 * the test database, and CountWhere counts the rows of a table matching a raw SQL condition.
 */
#pragma once

#include "TestDatabase.h"

#include <QString>

// Small fixtures of the reference-data tests: companies written straight into a fresh database.
inline void AddCompany(TestDatabase &tdb, int id, QString name, const QString &code,
                       const QString &category = "Clients", const QString &country = "France")
{
    // Single quotes in the name are doubled for the SQL literal, e.g. D'Artagnan becomes
    // D''Artagnan; code, category and country go in as given.
    name.replace("'", "''");
    tdb.exec(QString("insert into ENTREPRISES (ID, NOM, PAYS) values (%1, '%2', '%3')").arg(id).arg(name, country));
    tdb.exec(QString("insert into ENTREPRISES_CATEGORIES (ID_ENTREPRISES, ID_COURANT, CATEGORIES) values "
                     "(%1, '%2', '%3')")
                 .arg(id)
                 .arg(code, category));
}

inline int CountWhere(TestDatabase &tdb, const QString &table, const QString &condition)
{
    return tdb.scalar("select count(*) from " + table + " where " + condition).toInt();
}
