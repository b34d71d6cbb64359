#include "db/TStore.h"

#include "db/DataFunctions.h"
#include "db/DbOperation.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Statement.h"
#include "platform/money/Currency.h"

#include <vector>

using platform::Field;
using platform::FieldType;

namespace {
const QDate kZeroDate(1899, 12, 30);

platform::Currency currencyOf(const fb::Statement &row, int column)
{
    if (row.column(column).type == fb::ColumnType::Numeric) {
        const fb::Decimal d = row.asDecimal(column);
        return platform::Currency::fromScaled(d.value, d.scale);
    }
    if (row.column(column).type == fb::ColumnType::Float || row.column(column).type == fb::ColumnType::Double)
        return platform::Currency::fromDouble(row.asDouble(column));
    return platform::Currency::fromUnits(row.asInt64(column));
}
} // namespace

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

void CopyColumn(const fb::Statement &row, int column, Field &field)
{
    if (row.isNull(column)) {
        field.clear();
        return;
    }
    switch (field.type()) {
    case FieldType::Integer:
        field.setAsInteger(row.asInteger(column));
        break;
    case FieldType::LargeInt:
        field.setAsInt64(row.asInt64(column));
        break;
    case FieldType::Float:
        field.setAsFloat(row.asDouble(column));
        break;
    case FieldType::Currency:
        field.setAsCurrency(currencyOf(row, column));
        break;
    case FieldType::Date: {
        const QDate d = row.asDate(column);
        d == kZeroDate ? field.clear() : field.setAsDate(d);
        break;
    }
    case FieldType::DateTime: {
        const QDateTime d = row.asDateTime(column);
        d.date() == kZeroDate ? field.clear() : field.setAsDateTime(d);
        break;
    }
    case FieldType::Time:
        field.setAsTime(row.asTime(column));
        break;
    case FieldType::Boolean:
        field.setAsBoolean(row.asBoolean(column));
        break;
    case FieldType::Blob:
    case FieldType::Graphic:
        field.setAsBytes(row.asBytes(column));
        break;
    case FieldType::String:
    case FieldType::Memo:
        field.setAsString(row.asString(column));
        break;
    }
}

TStore::TStore(QObject *owner) : platform::RecordSet(owner)
{
    afterOpen = [this](RecordSet &) { loadData(); };
    beforePost = [this](RecordSet &) { writeRecord(); };
    beforeDelete = [this](RecordSet &) { deleteRecord(); };
}

QString TStore::deleteText() const
{
    return "DELETE FROM " + tableName() + " WHERE  " + keyField() + " = :s" + keyField();
}

void TStore::RefreshData()
{
    emptyDataSet();
    close();
    open();
}

void TStore::loadData()
{
    if (!fUIBDatabase)
        return;
    Quiet quiet(*this);
    DbOperation op(*fUIBDatabase, fUIBdbConnected);
    const QString sql = selectText();
    disableControls();
    struct Enable {
        RecordSet &set;
        ~Enable() { set.enableControls(); }
    } enable{*this};
    emptyDataSet();
    if (sql.isEmpty())
        return;
    auto statement = op.prepare(sql);
    bindSelectParams(*statement);
    statement->execute();
    std::vector<std::pair<int, Field *>> columns;
    for (int c = 0; c < statement->columnCount(); ++c)
        if (Field *f = findField(statement->column(c).name); f && !f->isCalculated())
            columns.emplace_back(c, f);
    while (statement->fetch()) {
        append();
        for (auto &[column, field] : columns)
            CopyColumn(*statement, column, *field);
        adjustLoadedRow(*statement);
        post();
    }
    statement->close();
    op.commit();
    first();
}

void TStore::bindFromFields(fb::Statement &statement) const
{
    for (const QString &param : statement.paramNames()) {
        const Field *f = nullptr;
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

void TStore::bindUpdateParams(fb::Statement &statement) { bindFromFields(statement); }
void TStore::bindDeleteParams(fb::Statement &statement) { bindFromFields(statement); }

qint64 TStore::newKeyIfNeeded(DbOperation &op)
{
    Q_UNUSED(op);
    Field *key = findField(keyField());
    if (!key || tableName().isEmpty() || (!key->isNull() && key->asInt64() > 0))
        return 0;
    const qint64 id = NextID(*fUIBDatabase, tableName());
    if (putNewKeyIntoRecord())
        key->setAsInt64(id);
    return id;
}

bool TStore::runWrite(const std::function<void(DbOperation &)> &work)
{
    try {
        DbOperation op(*fUIBDatabase, fUIBdbConnected);
        work(op);
        op.commit();
        return true;
    } catch (const platform::Abort &) {
        throw;
    } catch (const std::exception &e) {
        platform::ShowWarning("erreur: " + platform::errorText(e));
        return false;
    }
}

void TStore::writeRecord()
{
    if (!UpdateBase || !fUIBDatabase)
        return;
    checkBeforeWrite();
    Quiet quiet(*this);
    runWrite([this](DbOperation &op) {
        auto statement = op.prepare(updateText());
        pendingKey_ = newKeyIfNeeded(op);
        bindUpdateParams(*statement);
        if (pendingKey_ > 0 && !putNewKeyIntoRecord() && statement->hasParam("s" + keyField()))
            statement->setInt64("s" + keyField(), pendingKey_);
        statement->execute();
        afterWrite(*statement, op);
    });
    pendingKey_ = 0;
}

void TStore::deleteRecord()
{
    if (!UpdateBase || !fUIBDatabase)
        return;
    Quiet quiet(*this);
    runWrite([this](DbOperation &op) {
        auto statement = op.prepare(deleteText());
        bindDeleteParams(*statement);
        statement->execute();
    });
}
