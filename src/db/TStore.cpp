/*
 * Connects a RecordSet to a database table. Opening runs loadData, posting runs writeRecord and
 * deleting runs deleteRecord, each inside a DbOperation. During a bulk load, fields receive column
 * values through LoadColumn. They give values back as parameters through BindField, where
 * parameter "sNAME" takes field NAME. A WriteBatch under a unit transaction collects posted rows,
 * with keys reserved ahead, into one batch that its write sends. Snapshot and restore put a record
 * back.
 */
#include "db/TStore.h"

#include "db/DataFunctions.h"
#include "db/DbOperation.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/fb/RowBatch.h"
#include "platform/fb/Statement.h"
#include "platform/money/Currency.h"
#include "platform/recordset/FieldValue.h"

#include <vector>

using platform::Field;
using platform::FieldType;

namespace
{

// A numeric column is converted with its own scale. Float and double columns go through a double,
// and any other type is read as a whole number of units.
platform::Currency currencyOf(const fb::Statement &row, int column)
{
    switch (row.column(column).type) {
    case fb::ColumnType::Numeric: {
        const fb::Decimal d = row.asDecimal(column);
        return platform::Currency::fromScaled(d.value, d.scale);
    }
    case fb::ColumnType::Float:
    case fb::ColumnType::Double:
        return platform::Currency::fromDouble(row.asDouble(column));
    default:
        return platform::Currency::fromUnits(row.asInt64(column));
    }
}

QVariant validOrNull(const QVariant &value, bool valid)
{
    return valid ? value : QVariant();
}
} // namespace

// A null field binds a null parameter, whatever its type.
void BindField(fb::Statement &statement, const QString &param, const Field &field)
{
    if (field.isNull()) {
        statement.setNull(param);
        return;
    }
    switch (field.type()) {
    case FieldType::Integer:
        statement.setInteger(param, field.asInteger());
        break;
    case FieldType::LargeInt:
        statement.setInt64(param, field.asInt64());
        break;
    case FieldType::Float:
        statement.setDouble(param, field.asFloat());
        break;
    case FieldType::Currency:
        // Sent as the currency's raw value with Currency::Decimals decimals, not through a double.
        statement.setDecimal(param, field.asCurrency().raw(), platform::Currency::Decimals);
        break;
    case FieldType::Date:
        statement.setDate(param, field.asDate());
        break;
    case FieldType::DateTime:
        statement.setDateTime(param, field.asDateTime());
        break;
    case FieldType::Time:
        statement.setTime(param, field.asTime());
        break;
    case FieldType::Boolean:
        statement.setBoolean(param, field.asBoolean());
        break;
    case FieldType::Blob:
    case FieldType::Graphic:
        statement.setBytes(param, field.asBytes());
        break;
    case FieldType::String:
    case FieldType::Memo:
        statement.setString(param, field.asString());
        break;
    }
}

// Any column type not listed here, text columns included, becomes a String field.
FieldType FieldTypeOfColumn(fb::ColumnType type)
{
    switch (type) {
    case fb::ColumnType::SmallInt:
    case fb::ColumnType::Integer:
        return FieldType::Integer;
    case fb::ColumnType::BigInt:
        return FieldType::LargeInt;
    case fb::ColumnType::Numeric:
        return FieldType::Currency;
    case fb::ColumnType::Float:
    case fb::ColumnType::Double:
        return FieldType::Float;
    case fb::ColumnType::Date:
        return FieldType::Date;
    case fb::ColumnType::Time:
        return FieldType::Time;
    case fb::ColumnType::Timestamp:
        return FieldType::DateTime;
    case fb::ColumnType::Boolean:
        return FieldType::Boolean;
    case fb::ColumnType::TextBlob:
        return FieldType::Memo;
    case fb::ColumnType::Blob:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}

// A null column gives an invalid QVariant. So do platform::ZeroDate, invalid dates, times and
// date-times, and null byte arrays, so the field reads as null.
QVariant ColumnValue(const fb::Statement &row, int column, FieldType type)
{
    if (row.isNull(column))
        return {};
    switch (type) {
    case FieldType::Integer:
        return row.asInteger(column);
    case FieldType::LargeInt:
        return qlonglong(row.asInt64(column));
    case FieldType::Float:
        return row.asDouble(column);
    case FieldType::Currency:
        return QVariant::fromValue(currencyOf(row, column));
    case FieldType::Date: {
        const QDate d = row.asDate(column);
        return validOrNull(d, d.isValid() && d != platform::ZeroDate);
    }
    case FieldType::DateTime: {
        const QDateTime d = row.asDateTime(column);
        return validOrNull(d, d.isValid() && d.date() != platform::ZeroDate);
    }
    case FieldType::Time: {
        const QTime t = row.asTime(column);
        return validOrNull(t, t.isValid());
    }
    case FieldType::Boolean:
        return row.asBoolean(column);
    case FieldType::Blob:
    case FieldType::Graphic: {
        const QByteArray bytes = row.asBytes(column);
        return validOrNull(bytes, !bytes.isNull());
    }
    case FieldType::String:
    case FieldType::Memo:
        return row.asString(column);
    }
    return {};
}

void CopyColumn(const fb::Statement &row, int column, Field &field)
{
    field.setValue(ColumnValue(row, column, field.type()));
}

namespace
{

// The date and time a timestamp or date column holds; false for a column of another type.
bool dateTimeOf(const fb::Statement &row, int column, QDate &date, QTime &time)
{
    switch (row.column(column).type) {
    case fb::ColumnType::Timestamp:
        date = row.asDate(column);
        time = row.asTime(column);
        return true;
    case fb::ColumnType::Date:
        date = row.asDate(column);
        time = QTime(0, 0);
        return true;
    default:
        return false;
    }
}

} // namespace

// BulkLoad's typed setters cover the common types. Blob and Graphic fields fall through to the
// ColumnValue path at the end. So does a DateTime field read from a column that is neither a
// timestamp nor a date.
void LoadColumn(platform::RecordSet::BulkLoad &load, const fb::Statement &row, int column, int field, FieldType type,
                QString &scratch)
{
    if (row.isNull(column)) {
        load.setNull(field);
        return;
    }
    switch (type) {
    case FieldType::Integer:
        load.setInteger(field, row.asInteger(column));
        return;
    case FieldType::LargeInt:
        load.setLargeInt(field, row.asInt64(column));
        return;
    case FieldType::Float:
        load.setFloat(field, row.asDouble(column));
        return;
    case FieldType::Currency:
        load.setCurrency(field, currencyOf(row, column));
        return;
    case FieldType::Boolean:
        load.setBoolean(field, row.asBoolean(column));
        return;
    case FieldType::Date: {
        const QDate d = row.asDate(column);
        // As in ColumnValue, a zero or invalid date becomes null.
        d.isValid() && d != platform::ZeroDate ? load.setDate(field, d) : load.setNull(field);
        return;
    }
    case FieldType::DateTime: {
        QDate date;
        QTime time;
        if (!dateTimeOf(row, column, date, time))
            break;
        // A date and time rejected by platform::fieldvalue::isValidLocal are loaded as null.
        if (date != platform::ZeroDate && platform::fieldvalue::isValidLocal(date, time))
            load.setDateTime(field, date, time);
        else
            load.setNull(field);
        return;
    }
    case FieldType::Time: {
        const QTime t = row.asTime(column);
        t.isValid() ? load.setTime(field, t) : load.setNull(field);
        return;
    }
    case FieldType::String:
    case FieldType::Memo:
        // The text goes into the caller's scratch string, which loadData reuses for every text
        // value of the load.
        row.textInto(column, scratch);
        load.setText(field, scratch);
        return;
    case FieldType::Blob:
    case FieldType::Graphic:
        break;
    }
    load.setValue(field, ColumnValue(row, column, type));
}

TStore::TStore(QObject *owner) : platform::RecordSet(owner)
{
    // Wires the record set's hooks: each open reloads the rows, each post writes the record and
    // each delete removes its row.
    afterOpen = [this](RecordSet &) { loadData(); };
    beforePost = [this](RecordSet &) { writeRecord(); };
    beforeDelete = [this](RecordSet &) { deleteRecord(); };
}

void TStore::defineColumns(const StoreTable &table)
{
    table_ = table;
    for (const StoreColumn &c : table_.columns)
        addField(c.name, c.type, c.size);
    fsqlSelect = table_.selectText();
    fsqlUpdate = table_.upsertText();
}

QString TStore::deleteText() const
{
    // A store without a StoreTable builds the same text from its tableName and keyField.
    if (!table_.name.isEmpty())
        return table_.deleteText();
    return "DELETE FROM " + tableName() + " WHERE  " + keyField() + " = :s" + keyField();
}

void TStore::RefreshData()
{
    // Emptied before closing, then open reloads the rows through afterOpen.
    if (isActive())
        emptyDataSet();
    close();
    open();
}

void TStore::openEmpty()
{
    // With the select cleared, open runs loadData, which empties the set and stops at the empty
    // select.
    fsqlSelect.clear();
    fselectParams.clear();
    if (isActive())
        emptyDataSet();
    else
        open();
}

void TStore::loadData()
{
    // A store with no database is left as it is.
    if (!fUIBDatabase)
        return;
    Quiet quiet(*this);
    DbOperation op(*fUIBDatabase, fUIBdbConnected, fb::ReadCommittedRead);
    const QString sql = selectText();
    disableControls();
    struct Enable {
        RecordSet &set;
        ~Enable() { set.enableControls(); }
    } enable{*this};
    // Emptied before the empty-select check, so a store with no select is left with no rows.
    emptyDataSet();
    if (sql.isEmpty())
        return;
    auto statement = op.prepare(sql);
    bindSelectParams(*statement);
    statement->execute();
    // The mapping from columns to fields is worked out once per statement, not for each row.
    const std::vector<LoadedColumn> columns = loadedColumns(*statement);
    BulkLoad load(*this);
    QString scratch;
    while (statement->fetch()) {
        load.beginRow();
        for (const LoadedColumn &c : columns)
            LoadColumn(load, *statement, c.column, c.field, c.type, scratch);
        // Lets a subclass set or correct fields from the whole row before the row is stored.
        adjustLoadedRow(*statement);
        load.endRow();
    }
    load.finish();
    statement->close();
    op.commit();
    // The first loaded record becomes current.
    first();
}

std::vector<TStore::LoadedColumn> TStore::loadedColumns(const fb::Statement &statement) const
{
    std::vector<LoadedColumn> columns;
    for (int c = 0; c < statement.columnCount(); ++c)
        if (const Field *f = findField(statement.column(c).name); f && !f->isCalculated())
            columns.push_back({c, f->index(), f->type()});
    return columns;
}

void TStore::bindFromFields(fb::Statement &statement) const
{
    for (const QString &param : statement.paramNames()) {
        const Field *f = nullptr;
        // Parameter "sNOM" binds field NOM. Failing that, a field named exactly like the parameter
        // is used, and a parameter matching no field is bound null. The one-character "s" is
        // looked up as is.
        if (param.size() > 1 && (param[0] == 's' || param[0] == 'S'))
            f = findField(param.mid(1));
        if (!f)
            f = findField(param);
        if (f)
            BindField(statement, param, *f);
        else
            statement.setNull(param);
    }
}

void TStore::bindSelectParams(fb::Statement &statement) const
{
    for (auto it = fselectParams.begin(); it != fselectParams.end(); ++it)
        if (statement.hasParam(it.key()))
            statement.setParam(it.key(), it.value());
}

void TStore::bindUpdateParams(fb::Statement &statement)
{
    bindFromFields(statement);
}
void TStore::bindDeleteParams(fb::Statement &statement)
{
    bindFromFields(statement);
}

qint64 TStore::newKeyIfNeeded(DbOperation &op)
{
    Q_UNUSED(op);
    Field *key = findField(keyField());
    // No key is made when there is no key field or table name, or when the key already holds a
    // positive number. In those cases 0 is returned.
    if (!key || tableName().isEmpty() || (!key->isNull() && key->asInt64() > 0))
        return 0;
    qint64 id = 0;
    // Keys reserved by a WriteBatch are used in order before NextID is asked for a new one.
    if (!reservedKeys_.empty()) {
        id = reservedKeys_.front();
        reservedKeys_.pop_front();
    } else {
        id = NextID(*fUIBDatabase, tableName());
    }
    if (putNewKeyIntoRecord())
        key->setAsInt64(id);
    return id;
}

bool TStore::runWrite(const std::function<void(DbOperation &)> &work)
{
    // Inside a unit transaction nothing is committed here. Any exception reaches the caller, whose
    // rollback covers the whole unit.
    if (fUIBDatabase->unitTransaction()) {
        // the unit's owner decides: the whole unit is rolled back
        DbOperation op(*fUIBDatabase, fUIBdbConnected);
        work(op);
        return true;
    }
    try {
        DbOperation op(*fUIBDatabase, fUIBdbConnected);
        work(op);
        op.commit();
        return true;
    } catch (const platform::Abort &) {
        throw;
    } catch (const std::exception &e) {
        platform::ShowRefusedWrite(e);
        return false;
    }
}

void TStore::writeRecord()
{
    if (!UpdateBase || !fUIBDatabase)
        return;
    checkBeforeWrite();
    Quiet quiet(*this);
    // While a WriteBatch is active in a unit transaction, the record joins the batch instead of
    // being written now.
    if (batching_ && fUIBDatabase->unitTransaction()) {
        keepRow();
        return;
    }
    runWrite([this](DbOperation &op) {
        auto statement = op.prepare(updateText());
        // Prepared before the key is taken, so a failing prepare consumes no key.
        pendingKey_ = newKeyIfNeeded(op);
        bindUpdateParams(*statement);
        // When the key is not stored in the record, it reaches the statement through its "s"
        // parameter. This overrides the null bound from the empty key field.
        if (pendingKey_ > 0 && !putNewKeyIntoRecord() && statement->hasParam("s" + keyField()))
            statement->setInt64("s" + keyField(), pendingKey_);
        statement->execute();
        afterWrite(*statement, op);
    });
    // Reset so that a later write does not see this record's key.
    pendingKey_ = 0;
}

// The record being posted, kept in the write batch with the parameters its own write would bind.
void TStore::keepRow()
{
    DbOperation op(*fUIBDatabase, fUIBdbConnected); // the unit's transaction
    if (!keptRows_)
        keptRows_ = std::make_shared<fb::RowBatch>(op.transaction(), updateText());
    fb::Statement &row = keptRows_->row();
    pendingKey_ = newKeyIfNeeded(op);
    bindUpdateParams(row);
    if (pendingKey_ > 0 && !putNewKeyIntoRecord() && row.hasParam("s" + keyField()))
        row.setInt64("s" + keyField(), pendingKey_);
    keptRows_->addRow();
    pendingKey_ = 0;
}

TStore::WriteBatch::WriteBatch(TStore &store, int newRecords) : store_(store)
{
    store_.batching_ = true;
    store_.keptRows_.reset();
    store_.reservedKeys_.clear();
    fb::Database *db = store_.fUIBDatabase;
    // Keys are reserved only when new records are announced, a database is set, a unit transaction
    // is running and the store has a table.
    if (newRecords <= 0 || !db || !db->unitTransaction() || store_.tableName().isEmpty())
        return;
    const qint64 first = NextIDs(*db, store_.tableName(), newRecords);
    // The reserved keys run on from the first one returned: first = 500 with newRecords = 3 gives
    // 500, 501 and 502.
    for (int k = 0; k < newRecords; ++k)
        store_.reservedKeys_.push_back(first + k);
}

TStore::WriteBatch::~WriteBatch()
{
    store_.batching_ = false;
    // Rows still kept when the batch ends without write are dropped, along with any unused
    // reserved keys.
    store_.keptRows_.reset();
    store_.reservedKeys_.clear();
}

void TStore::WriteBatch::write()
{
    if (!store_.keptRows_)
        return;
    // Moved out first, so keptRows_ is empty during and after execute and a second write does
    // nothing.
    const std::shared_ptr<fb::RowBatch> rows = std::move(store_.keptRows_);
    rows->execute();
}

void TStore::deleteRecord()
{
    if (!UpdateBase || !fUIBDatabase)
        return;
    Quiet quiet(*this);
    runWrite([this](DbOperation &op) {
        // Unlike writeRecord, deleteRecord has no batching path: each delete is run at once.
        auto statement = op.prepare(deleteText());
        bindDeleteParams(*statement);
        statement->execute();
    });
}

TStore::Snapshot TStore::snapshot() const
{
    Snapshot s;
    s.state = state();
    if (!isActive())
        return s;
    s.records = recordCount();
    // Values are taken only when there is a record or one is being edited. Calculated fields are
    // left out.
    if (isEditing() || !isEmpty())
        for (const auto &f : fields())
            if (!f->isCalculated())
                s.values.insert(f->name(), f->value());
    return s;
}

void TStore::restore(const Snapshot &s)
{
    if (!isActive() || s.state == State::Inactive)
        return;
    Quiet quiet(*this);
    if (isEditing())
        cancel();
    // Covers a pending insert or a snapshot with no values. A pending insert is started again and
    // refilled with its values below.
    if (s.state == State::Insert || s.values.isEmpty()) {
        if (recordCount() > s.records) // a new record posted meanwhile: the current one
            remove();
        if (s.state != State::Insert)
            return;
        append();
    } else {
        // The record is found again by its key. A snapshot without a key value edits whichever
        // record is current.
        const QVariant key = s.values.value(keyField());
        if (!key.isNull())
            locate(keyField(), key);
        edit();
    }
    for (auto it = s.values.begin(); it != s.values.end(); ++it)
        field(it.key()).setValue(it.value());
    // A browsed record is posted back. A snapshot taken while inserting leaves the refilled record
    // unposted, and one taken while editing stays in edit.
    if (s.state == State::Browse)
        post();
}
