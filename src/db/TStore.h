#pragma once

#include "db/StoreTable.h"
#include "platform/recordset/RecordSet.h"

#include <QString>
#include <QVariantMap>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace fb
{
class Database;
class RowBatch;
class Statement;
enum class ColumnType;
} // namespace fb
class DbOperation;

// A store: an in-memory record set bound to one table that loads itself when opened and writes each local
// post and delete straight back to the database, each in its own short transaction. A refused write shows
// "erreur: " + the database message and keeps the local change. While a unit of work runs on the connection
// (DbUnit), the loads and writes join it and a refused write is thrown to the unit's owner instead.
class TStore : public platform::RecordSet
{
    Q_OBJECT
public:
    explicit TStore(QObject *owner = nullptr);

    fb::Database *UIBDatabase() const { return fUIBDatabase; }
    void SetUIBDatabase(fb::Database *db) { fUIBDatabase = db; }
    bool UIBdbConnected() const { return fUIBdbConnected; }
    void SetUIBdbConnected(bool keep) { fUIBdbConnected = keep; }
    const QString &sqlSelect() const { return fsqlSelect; }
    // The select that fills the store, with the values of its parameters by name (":sID_ENTREPRISES" takes
    // params["sID_ENTREPRISES"]): an identifier or a search text is bound, never written into the text.
    void SetsqlSelect(const QString &sql, const QVariantMap &params = {})
    {
        fsqlSelect = sql;
        fselectParams = params;
    }
    const QString &sqlUpdate() const { return fsqlUpdate; }
    void SetsqlUpdate(const QString &sql) { fsqlUpdate = sql; }

    // true: local posts and deletes are written to the database
    bool UpdateBase = true;

    // Empties, closes and opens again: a fresh load.
    void RefreshData();
    // Opens the store without a row (the details of a record that has none yet, a new record's form); a
    // refresh keeps it empty until a named load fills it.
    void openEmpty();

    // The table the store was declared over (empty name: a store that wrote its fields and statements itself).
    const StoreTable &table() const { return table_; }

    // The current record as it stands: its state and its values (the typed ones while it is edited).
    struct Snapshot {
        State state = State::Inactive;
        int records = 0;
        QVariantMap values;
    };
    Snapshot snapshot() const;
    // Puts the current record back in memory as the snapshot took it (found again by its key after a reload),
    // once the unit of work that posted it was rolled back: a new record posted meanwhile is inserted again, an
    // edit is resumed with its typed values. Nothing is written to the database.
    void restore(const Snapshot &snapshot);

    // While it lives, and while a unit of work runs on the connection (DbUnit), the store's posts are written
    // together: each post is kept, and write() sends the kept rows in few requests (a block of rows at a time) rather
    // than one request per row; the keys of `newRecords` new records are taken from the generator in one request. A
    // refused row is thrown by write() to the unit's owner, whose unit then undoes the whole. Outside a unit every
    // post is written at once, as usual. Rows kept and not written when the batch ends are dropped (the unit is then
    // being rolled back). For stores without afterWrite work.
    class WriteBatch
    {
    public:
        WriteBatch(TStore &store, int newRecords);
        ~WriteBatch();
        WriteBatch(const WriteBatch &) = delete;
        WriteBatch &operator=(const WriteBatch &) = delete;
        void write();

    private:
        TStore &store_;
    };

protected:
    // Declares the store over a table: adds a field for each column in the table's order and sets sqlSelect
    // and sqlUpdate to the generated select and upsert; the table also gives the key, the generator and the
    // delete. A store whose own statements differ from the generated ones sets them afterwards.
    void defineColumns(const StoreTable &table);

    // What a store may change.
    virtual QString selectText() const { return fsqlSelect; }
    virtual QString updateText() const { return fsqlUpdate; }
    virtual QString deleteText() const;
    // generator name for NextID ("" = none); by default the declared table's
    virtual QString tableName() const { return table_.generatorName(); }
    virtual QString keyField() const { return table_.name.isEmpty() ? QStringLiteral("ID") : table_.key; }
    virtual bool putNewKeyIntoRecord() const { return true; }
    // By default the parameters given with sqlSelect.
    virtual void bindSelectParams(fb::Statement &statement) const;
    virtual void bindUpdateParams(fb::Statement &statement);
    virtual void bindDeleteParams(fb::Statement &statement);
    // Runs for each loaded row after its columns were copied into the fields of the same names.
    virtual void adjustLoadedRow(const fb::Statement &) {}
    // Checks before a write; throw platform::Abort (after a message) to cancel the post.
    virtual void checkBeforeWrite() {}
    // Runs after a successful write, in the same transaction.
    virtual void afterWrite(fb::Statement &, DbOperation &) {}

    // The three handlers attached to the record set's events.
    void loadData();
    void writeRecord();
    void deleteRecord();

    // The result columns that fill a field of the same name (calculated fields excepted).
    struct LoadedColumn {
        int column;
        int field;
        platform::FieldType type;
    };
    std::vector<LoadedColumn> loadedColumns(const fb::Statement &statement) const;
    // Binds every parameter "s" + field name from the field of that name.
    void bindFromFields(fb::Statement &statement) const;
    // Runs a refused-write safe operation: shows "erreur: " + message on failure.
    bool runWrite(const std::function<void(DbOperation &)> &work);
    // A new key from the table's generator when the record's key is null or not positive.
    qint64 newKeyIfNeeded(DbOperation &op);

    // Guard that turns UpdateBase off while the store works on itself.
    class Quiet
    {
    public:
        explicit Quiet(TStore &store) : store_(store), was_(store.UpdateBase) { store_.UpdateBase = false; }
        ~Quiet() { store_.UpdateBase = was_; }

    private:
        TStore &store_;
        bool was_;
    };

    StoreTable table_;
    fb::Database *fUIBDatabase = nullptr;
    bool fUIBdbConnected = false;
    QString fsqlSelect;
    QString fsqlUpdate;
    QVariantMap fselectParams;
    qint64 pendingKey_ = 0; // the key taken for the record being written
    // A write batch: the rows kept, and the keys taken ahead for its new records.
    bool batching_ = false;
    std::shared_ptr<fb::RowBatch> keptRows_;
    std::deque<qint64> reservedKeys_;
    void keepRow();
};

// Binds one field's value to a statement parameter, by the field's type.
void BindField(fb::Statement &statement, const QString &param, const platform::Field &field);
// Copies one result column into the field of the same type; the zero date 30/12/1899 reads as no date.
void CopyColumn(const fb::Statement &row, int column, platform::Field &field);
// The same into the row a bulk load is making, the value kept in its own type (ColumnValue's value, without a
// QVariant); `scratch` holds a text on its way, from one call to the next.
void LoadColumn(platform::RecordSet::BulkLoad &load, const fb::Statement &row, int column, int field,
                platform::FieldType type, QString &scratch);
// The value of one result column in the storage form of a field type (what CopyColumn stores): null for NULL,
// for the zero date 30/12/1899 and for an empty blob.
QVariant ColumnValue(const fb::Statement &row, int column, platform::FieldType type);
// The field type that holds a column's values: exact decimals (NUMERIC, DECIMAL) as currency, binary blobs as
// blobs, text blobs as memos, other texts as strings.
platform::FieldType FieldTypeOfColumn(fb::ColumnType type);
