#pragma once

#include "platform/recordset/FieldType.h"

#include <QString>
#include <QStringList>
#include <vector>

// One column of a store, declared once: the name of its field (the column's name), the field's type and
// width, and how the store's generated statements use it.
struct StoreColumn {
    enum Write {
        Always, // loaded and written (the key included)
        Never,  // loaded, never written: computed by the database, or written by a statement of its own
        Local,  // a field of the store alone, not a column: neither selected nor written
    };

    QString name;
    platform::FieldType type;
    int size = 0;
    Write write = Always;
    // Where the field is read from when it is not the table's column of the same name: "TABLE.COLUMN", a column
    // of a joined table or one the store's own select renames. The generated statements leave such a field out;
    // the store's own select reads it and its own upsert writes it, if anything does.
    QString source = QString();

    // The table and column the field's values live in.
    QString sourceTable(const QString &storeTable) const;
    QString sourceColumn() const;
};

// The table a store reads and writes: its name, the key its upsert matches on, its columns in table order,
// and the generator that numbers new rows. From it a store makes its field definitions and the texts
//   select A, B, C from T
//   UPDATE OR INSERT INTO T(A, B) VALUES (:sA, :sB) MATCHING(ID)
//   DELETE FROM T WHERE  ID = :sID
// whose parameters the store binds from the fields of the same names.
struct StoreTable {
    QString name;
    QString key = QStringLiteral("ID");
    std::vector<StoreColumn> columns;
    // The generator name given to NextID (generator GEN_<name>_ID). Empty: the table's own name when the key
    // is a whole-number column, none otherwise (a key the user types, such as a user name).
    QString generator = QString();

    QString generatorName() const;
    // The columns the select reads and the columns the upsert writes, in table order.
    QStringList selectedColumns() const;
    QStringList writtenColumns() const;

    QString selectText() const;
    QString upsertText() const;
    QString deleteText() const;
};
