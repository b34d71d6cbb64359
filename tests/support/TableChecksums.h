#pragma once

#include "TestDatabase.h"

#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QCryptographicHash>
#include <QMap>
#include <QStringList>

// The row count and a checksum of the rows of every table of a database (rows in any order), to tell whether two
// databases hold the same data.
inline QMap<QString, QString> TableChecksums(fb::Database &db)
{
    QStringList tables;
    {
        fb::Transaction transaction(db, fb::ReadCommittedRead);
        fb::Statement list(transaction, "select trim(rdb$relation_name) from rdb$relations where rdb$system_flag = 0 "
                                        "and rdb$view_blr is null order by 1");
        list.execute();
        while (list.fetch())
            tables << list.asString(0);
    }
    QMap<QString, QString> sums;
    for (const QString &table : tables) {
        fb::Transaction transaction(db, fb::ReadCommittedRead);
        fb::Statement rows(transaction, "select * from " + table);
        rows.execute();
        QStringList lines;
        while (rows.fetch()) {
            QStringList cells;
            for (int c = 0; c < rows.columnCount(); ++c) {
                const QVariant v = rows.value(c);
                cells << (v.isNull() ? QStringLiteral("<null>")
                          : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                : v.toString());
            }
            lines << cells.join(QChar(0x1f));
        }
        lines.sort();
        sums.insert(table, QString::number(lines.size()) + ":" +
                               QString::fromLatin1(QCryptographicHash::hash(lines.join('\n').toUtf8(),
                                                                            QCryptographicHash::Sha1)
                                                       .toHex()));
    }
    db.disconnect();
    return sums;
}

// The checksums of the database at `name` through a connection of its own, closed afterwards.
inline QMap<QString, QString> TableChecksumsOf(const QString &name)
{
    fb::Database db;
    TestDatabase::configure(db, name);
    return TableChecksums(db);
}
