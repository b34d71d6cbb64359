/*
 * Derives a store's column lists and statement texts from its StoreTable. selectedColumns and
 * writtenColumns filter the columns by Write mode and source. The select, upsert and delete texts
 * are built from those lists and the key.
 */
#include "db/StoreTable.h"

using platform::FieldType;

QString StoreTable::generatorName() const
{
    // An explicit generator wins. Otherwise, an Integer or LargeInt key column gives the table's
    // name, and any other key type or a missing key column gives none.
    if (!generator.isEmpty())
        return generator;
    for (const StoreColumn &c : columns)
        if (c.name.compare(key, Qt::CaseInsensitive) == 0)
            return c.type == FieldType::Integer || c.type == FieldType::LargeInt ? name : QString();
    return QString();
}

QString StoreColumn::sourceTable(const QString &storeTable) const
{
    // The source "CLIENT.NOM" gives table "CLIENT" and column "NOM". An empty source means the
    // store's own table and the field's own name.
    return source.isEmpty() ? storeTable : source.section(QLatin1Char('.'), 0, 0);
}

QString StoreColumn::sourceColumn() const { return source.isEmpty() ? name : source.section(QLatin1Char('.'), 1); }

QStringList StoreTable::selectedColumns() const
{
    QStringList names;
    for (const StoreColumn &c : columns)
        if (c.write != StoreColumn::Local && c.source.isEmpty())
            names << c.name;
    return names;
}

QStringList StoreTable::writtenColumns() const
{
    QStringList names;
    for (const StoreColumn &c : columns)
        if (c.write == StoreColumn::Always && c.source.isEmpty())
            names << c.name;
    return names;
}

QString StoreTable::selectText() const
{
    return "select " + selectedColumns().join(", ") + " from " + name;
}

QString StoreTable::upsertText() const
{
    const QStringList names = writtenColumns();
    QStringList params;
    for (const QString &n : names)
        params << ":s" + n;
    // For written columns ID and NOM on table T, this gives "UPDATE OR INSERT INTO T(ID, NOM)
    // VALUES (:sID, :sNOM) MATCHING(ID) ".
    return "UPDATE OR INSERT INTO " + name + "(" + names.join(", ") + ") VALUES (" + params.join(", ") +
           ") MATCHING(" + key + ") ";
}

QString StoreTable::deleteText() const
{
    return "DELETE FROM " + name + " WHERE  " + key + " = :s" + key;
}
