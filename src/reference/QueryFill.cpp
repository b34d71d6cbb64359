/*
 * Two helpers for the reference stores. FillFromQuery copies the rows of an executed statement
 * into a record set in one bulk load; it matches the query's columns to the set's fields by name
 * once, before the first fetch. CountCountry keeps the usage counter of one country in PAYS by
 * reading its row and then updating it or inserting a new one, all through the caller's operation.
 */
#include "reference/QueryFill.h"

#include "db/DbOperation.h"
#include "db/TStore.h"
#include "platform/fb/Statement.h"
#include "platform/recordset/RecordSet.h"

#include <QDateTime>
#include <QSet>
#include <iterator>
#include <vector>

void FillFromQuery(platform::RecordSet &set, fb::Statement &query, const QHash<QString, QString> &renames)
{
    // The column-to-field map is built once per query, so each fetched row costs only these
    // copies. onlyWhenSet marks a long-form text column: when it is null it loads nothing, so it
    // cannot clear what the other column of the same field put there.
    struct Column {
        int column;
        int field;
        platform::FieldType type;
        bool onlyWhenSet; // the long form of a text read with the row (InlineTextColumns)
    };
    std::vector<Column> columns;
    QSet<QString> seen;
    for (int c = 0; c < query.columnCount(); ++c) {
        // Names are compared in upper case, so "id" and "ID" count as one column and look up the
        // same field.
        const QString name = query.column(c).name.toUpper();
        // A repeated name is dropped before the rename lookup. With two ID columns from a join,
        // only the first one is loaded.
        if (seen.contains(name))
            continue;
        seen.insert(name);
        QString fieldName = renames.value(name, name);
        const bool longText = fieldName.endsWith(QLatin1String(LongTextSuffix));
        // Removes the suffix so both columns of an inline text land in one field: "COMMENT"
        // followed by the suffix becomes "COMMENT". The size minus one leaves out the array's
        // terminating null.
        if (longText)
            fieldName.chop(qsizetype(std::size(LongTextSuffix) - 1));
        const platform::Field *field = set.findField(fieldName);
        // Columns with no field of that name, and calculated fields, are never loaded.
        if (field && !field->isCalculated())
            columns.push_back({c, field->index(), field->type(), longText});
    }
    platform::RecordSet::BulkLoad load(set);
    QString scratch;
    while (query.fetch()) {
        load.beginRow();
        for (const Column &c : columns)
            if (!c.onlyWhenSet || !query.isNull(c.column))
                LoadColumn(load, query, c.column, c.field, c.type, scratch);
        load.endRow();
    }
    load.finish();
    // Leaves the cursor on the first record, also when the query returned no rows.
    set.first();
}

void CountCountry(DbOperation &op, const QString &country, int uses)
{
    auto select = op.prepare("select * from Pays where PAYS =:sPays");
    select->setString("sPays", country);
    select->execute();
    // An existing row gets its OCCURRENCE plus uses and the current date: a count of 4 with uses 1
    // becomes 5. When no row matches, a new row starts at uses.
    if (select->fetch()) {
        const int occurrence = select->asInteger("OCCURRENCE");
        select->close();
        auto update = op.prepare("UPDATE PAYS SET DATE_ENR = :sDATE_ENR,OCCURRENCE = :sOCCURRENCE WHERE PAYS=:sPAYS");
        update->setDateTime("sDATE_ENR", QDateTime::currentDateTime());
        update->setInteger("sOCCURRENCE", occurrence + uses);
        update->setString("sPAYS", country);
        update->execute();
        return;
    }
    auto insert = op.prepare("INSERT INTO PAYS (PAYS, DATE_ENR,OCCURRENCE) VALUES (:sPAYS, :sDATE_ENR,:sOCCURRENCE)");
    insert->setString("sPAYS", country);
    insert->setDate("sDATE_ENR", QDate::currentDate());
    insert->setInteger("sOCCURRENCE", uses);
    insert->execute();
}
