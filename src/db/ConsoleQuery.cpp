/*
 * Loads any query into a record set, and separately runs statements that return no rows. openQuery
 * prepares the query, defines one field per result column, bulk-loads every fetched row and then
 * commits its read-only transaction. ExecuteConsoleStatement prepares, executes and commits a
 * single statement.
 */
#include "db/ConsoleQuery.h"

#include "db/DbOperation.h"
#include "db/TStore.h"
#include "platform/Error.h"
#include "platform/fb/Statement.h"

#include <QSet>
#include <vector>

using platform::FieldType;

TConsoleQuery::TConsoleQuery(QObject *owner) : RecordSet(owner) {}

void TConsoleQuery::openQuery()
{
    if (!fUIBDatabase)
        throw platform::Error(QStringLiteral("Aucune base de données n'est ouverte"));
    // The set is closed and its fields are dropped before the query is prepared, so a failed
    // prepare or a refusal leaves it closed and empty.
    close();
    clearFields();
    DbOperation op(*fUIBDatabase, true, fb::ReadCommittedRead);
    auto query = op.prepare(fSql);
    if (query->columnCount() == 0)
        throw platform::Error(
            QStringLiteral("Cette instruction ne renvoie aucune ligne : exécutez-la avec « Execute Query »."));
    struct Loaded {
        int field;
        FieldType type;
    };
    std::vector<Loaded> loaded;
    QSet<QString> names;
    for (int c = 0; c < query->columnCount(); ++c) {
        const fb::Column &column = query->column(c);
        // Columns "NOM" and "nom" become NOM and NOM_2; an unnamed third column becomes COLONNE_3.
        QString base = column.name.trimmed().toUpper();
        if (base.isEmpty())
            base = QStringLiteral("COLONNE_%1").arg(c + 1);
        QString name = base;
        for (int n = 2; names.contains(name); ++n)
            name = base + QStringLiteral("_%1").arg(n);
        names.insert(name);
        FieldType type = FieldTypeOfColumn(column.type);
        // A scale above 4 goes to Float, because a Currency field keeps only four decimals.
        if (type == FieldType::Currency && column.scale > 4)
            type = FieldType::Float; // more decimals than a currency keeps
        // String fields get at least one character, even when the column's length is 0.
        const int size = type == FieldType::String ? int(qMax(1u, column.length)) : 0;
        loaded.push_back({addField(name, type, size).index(), type});
    }
    query->execute();
    open();
    {
        platform::RecordSet::BulkLoad load(*this);
        QString scratch;
        while (query->fetch()) {
            load.beginRow();
            for (int c = 0; c < int(loaded.size()); ++c)
                LoadColumn(load, *query, c, loaded[c].field, loaded[c].type, scratch);
            load.endRow();
        }
        load.finish();
    }
    op.commit();
    first();
}

void ExecuteConsoleStatement(fb::Database &db, const QString &sql)
{
    DbOperation op(db, true);
    auto statement = op.prepare(sql);
    statement->execute();
    op.commit();
}
