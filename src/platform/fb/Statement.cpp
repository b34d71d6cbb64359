/*
 * Wraps one prepared statement of the Firebird OO API within a transaction. prepare turns ":name"
 * parameters into markers, prepares the text on the database's line, and reads the input and
 * output metadata into Field lists. Parameter values are kept as QVariants, one per distinct name.
 * At execute, fillInput picks a wire type for each marker from its value, rebuilds the input
 * message layout only when a field's wire form changes, and writes the values. Selects open a
 * cursor that fetch reads into one output buffer; other statements run at once, and the next fetch
 * hands out any row they return. The typed readers decode the current row from that buffer, and a
 * lost connection is retried once through the database.
 */
#include "platform/fb/Statement.h"

#include "platform/fb/Attachment.h"
#include "platform/fb/Client.h"
#include "platform/fb/Database.h"
#include "platform/fb/SqlParams.h"
#include "platform/fb/Text.h"
#include "platform/fb/Transaction.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fb
{

using Firebird::IMessageMetadata;

// One distinct parameter. Several markers that name the same parameter share one entry through
// markerParam_.
struct Statement::Param {
    QString name;
    QVariant value;
};

// One field of a message as the OO API lays it out.
struct Statement::Field {
    // A SQL type code with the nullable bit cleared; buildInput sets that bit again on the wire.
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charSet = 0;
    // offset and nullOffset are filled only for input and output message fields, from their
    // metadata; described fields leave them at 0.
    unsigned offset = 0;
    unsigned nullOffset = 0;

    // Compares what the server sees of a field, leaving the offsets out. fillInput uses it to
    // decide whether the input message layout can be kept.
    bool sameWire(const Field &o) const
    {
        return type == o.type && subType == o.subType && length == o.length && scale == o.scale && charSet == o.charSet;
    }
};

namespace
{

constexpr int kJulianDayOfFirebirdZero = 2400001; // 17 November 1858
constexpr unsigned kMaxVarChar = 32765;
// Blobs are written and read in pieces of this many bytes: 70000 bytes go as 32768, 32768 and
// 4464.
constexpr unsigned kBlobChunk = 32768;
// A text blob parameter of at most this many bytes travels as text in the message.
constexpr qsizetype kInlineBlobText = 8000;

// Aligned reads and writes in a message buffer.
template <typename T> T load(const unsigned char *p)
{
    T value;
    // memcpy reads the value whatever the alignment of p within the buffer.
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <typename T> void store(unsigned char *p, T value)
{
    std::memcpy(p, &value, sizeof value);
}

QDate decodeDate(ISC_DATE date)
{
    // Firebird dates count days from its own day zero; adding the offset gives the Julian day that
    // Qt expects.
    return QDate::fromJulianDay(qint64(date) + kJulianDayOfFirebirdZero);
}
QTime decodeTime(ISC_TIME time)
{
    // ISC_TIME counts ten-thousandths of a second, so dividing by 10 gives milliseconds and drops
    // the last digit. One hour is 36,000,000 units, which gives 3,600,000 ms.
    return QTime::fromMSecsSinceStartOfDay(int(time / 10));
}
ISC_DATE encodeDate(const QDate &date)
{
    return ISC_DATE(date.toJulianDay() - kJulianDayOfFirebirdZero);
}
ISC_TIME encodeTime(const QTime &time)
{
    // The reverse of decodeTime. Qt times carry milliseconds, so the last digit of a stored time
    // is always 0.
    return ISC_TIME(time.msecsSinceStartOfDay()) * 10;
}

qint64 powerOfTen(int exponent)
{
    // Example: 2 gives 100; 0 or a negative exponent gives 1.
    qint64 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

ColumnType columnType(unsigned type, int scale, int subType)
{
    // A negative scale marks an exact numeric of any integer width, so an INTEGER with scale -2 is
    // Numeric. Blob subtype 1 is text.
    switch (type) {
    case SQL_SHORT:
        return scale < 0 ? ColumnType::Numeric : ColumnType::SmallInt;
    case SQL_LONG:
        return scale < 0 ? ColumnType::Numeric : ColumnType::Integer;
    case SQL_INT64:
        return scale < 0 ? ColumnType::Numeric : ColumnType::BigInt;
    case SQL_FLOAT:
        return ColumnType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ColumnType::Double;
    case SQL_TEXT:
        return ColumnType::Char;
    case SQL_VARYING:
        return ColumnType::VarChar;
    case SQL_TYPE_DATE:
        return ColumnType::Date;
    case SQL_TYPE_TIME:
        return ColumnType::Time;
    case SQL_TIMESTAMP:
        return ColumnType::Timestamp;
    case SQL_BOOLEAN:
        return ColumnType::Boolean;
    case SQL_BLOB:
        return subType == 1 ? ColumnType::TextBlob : ColumnType::Blob;
    case SQL_NULL:
        return ColumnType::Null;
    default:
        return ColumnType::Unknown;
    }
}

bool isTextType(unsigned type)
{
    return type == SQL_TEXT || type == SQL_VARYING;
}

bool isDateLike(const QVariant &value)
{
    // True only for a date, time or timestamp that is invalid, such as a default-constructed
    // QDate; any other type gives false.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    case QMetaType::QTime:
        return !value.toTime().isValid();
    default:
        return false;
    }
}

// A value that binds as NULL: an empty QVariant, a null pointer, an invalid date or time.
bool bindsAsNull(const QVariant &value)
{
    // A value that passes this test sets the null indicator in writeValue and keeps the described
    // type in wireField.
    return !value.isValid() || value.typeId() == QMetaType::Nullptr || isDateLike(value);
}

unsigned bytesPerChar(unsigned charSet)
{
    // Worst-case bytes per character: 4 for UTF8, 3 for UNICODE_FSS and 1 for any other set. It
    // turns byte lengths into character counts and back.
    switch (charSet) {
    case text::Utf8:
        return 4;
    case text::UnicodeFss:
        return 3;
    default:
        return 1;
    }
}

QString upperName(const QString &name)
{
    // Example: " :sID " becomes "SID", the form in which prepare stores names.
    QString key = name.trimmed();
    if (key.startsWith(':'))
        key.remove(0, 1);
    return key.toUpper();
}

} // namespace

Statement::Statement(Transaction &transaction)
    : transaction_(&transaction), status_(std::make_unique<Status>(transaction.database().client()))
{
    // The transaction keeps a list of its statements; the destructor takes this one out again.
    transaction.statements_.push_back(this);
}

Statement::Statement(Transaction &transaction, const QString &sql) : Statement(transaction)
{
    prepare(sql);
}

Statement::~Statement()
{
    // Releasing comes first, while transaction_ still reaches the database that gets the handle
    // back. Errors are swallowed because a destructor must not throw.
    try {
        releaseStatement();
    } catch (const std::exception &) {
        // nothing more can be done for a statement being destroyed
    }
    if (transaction_) {
        auto &list = transaction_->statements_;
        // transaction_ is tested because it can be null, as transaction() also allows for; then
        // there is no list to leave.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

Transaction &Statement::transaction() const
{
    if (!transaction_)
        throw Error("La transaction de cette requête n'existe plus.");
    return *transaction_;
}

Status &Statement::status() const
{
    return *status_;
}

// ----------------------------------------------------------------------------------------------- preparing

void Statement::prepare(const QString &sql)
{
    // Drops the previous handle, cursor and metadata before the text and the parameter tables are
    // replaced.
    releaseStatement();
    sql_ = sql;
    const ParsedSql parsed = parseParams(sql);
    serverSql_ = parsed.sql;
    params_.clear();
    paramByName_.clear();
    markerParam_.clear();
    // Example: ":a = ? or :A" gives the names a, "" and A. params_ becomes [a, unnamed],
    // paramByName_ maps A to 0, and markerParam_ is [0, 1, 0], so both spellings share one value.
    // Each plain "?" gets its own unnamed entry, reachable only by index.
    for (const QString &name : parsed.names) {
        const QString key = name.toUpper();
        if (name.isEmpty() || !paramByName_.contains(key)) {
            if (!name.isEmpty())
                paramByName_.insert(key, int(params_.size()));
            params_.push_back(Param{name, QVariant()});
            markerParam_.push_back(int(params_.size()) - 1);
        } else {
            markerParam_.push_back(paramByName_.value(key));
        }
    }
    prepareOnServer();
}

void Statement::prepareOnServer()
{
    Database &db = transaction().database();
    // A failure is retried once, and only when no handle was obtained and the database's
    // reviveAfter accepts the error. A failure after the handle exists, such as a wrong marker
    // count, is raised as is.
    try {
        prepareOnce();
    } catch (const Error &e) {
        if (statement_ || !db.reviveAfter(e))
            throw;
        prepareOnce();
    }
}

void Statement::prepareOnce()
{
    Transaction &tr = transaction();
    Database &db = tr.database();
    Attachment &line = db.line();
    // The encoded text is kept because releaseStatement hands the handle back to the line under
    // this same text.
    preparedText_ = text::encode(serverSql_, db.connectionCharSet());
    // in the caller's transaction when it runs already (it may have created what the text names), else in the
    // shared read transaction: the caller's starts with its first execute
    statement_ = line.prepare(preparedText_, db.dialect(), tr.active() ? tr.handle_ : nullptr);
    // Remembered so that ensurePrepared and releaseStatement can tell whether the handle belongs
    // to the current connection.
    preparedGeneration_ = line.generation();
    Status &st = status();
    type_ = statement_->getType(&st);
    described_ = statement_->getInputMetadata(&st);
    const unsigned inputCount = described_->getCount(&st);
    // The server's count of input fields must equal the number of markers parseParams found;
    // otherwise Error is raised naming both counts and the text.
    if (inputCount != markerParam_.size())
        throw Error(QString("La requête attend %1 paramètres, le texte en nomme %2 :\n%3")
                        .arg(inputCount)
                        .arg(markerParam_.size())
                        .arg(sql_));
    describedFields_.assign(inputCount, Field());
    for (unsigned i = 0; i < inputCount; ++i) {
        Field &f = describedFields_[i];
        // "& ~1u" clears the low bit, which in Firebird type codes marks a nullable field, so the
        // type comparisons elsewhere work on the plain code.
        f.type = described_->getType(&st, i) & ~1u;
        f.subType = described_->getSubType(&st, i);
        f.length = described_->getLength(&st, i);
        f.scale = described_->getScale(&st, i);
        f.charSet = described_->getCharSet(&st, i);
    }
    output_ = statement_->getOutputMetadata(&st);
    describeOutput();
}

void Statement::describeOutput()
{
    Status &st = status();
    const unsigned count = output_->getCount(&st);
    outputFields_.assign(count, Field());
    // Columns and output fields are parallel vectors indexed by column number; both are rebuilt on
    // every prepare.
    columns_.assign(count, Column());
    columnByName_.clear();
    for (unsigned i = 0; i < count; ++i) {
        Field &f = outputFields_[i];
        f.type = output_->getType(&st, i) & ~1u;
        f.subType = output_->getSubType(&st, i);
        f.length = output_->getLength(&st, i);
        f.scale = output_->getScale(&st, i);
        f.charSet = output_->getCharSet(&st, i);
        f.offset = output_->getOffset(&st, i);
        f.nullOffset = output_->getNullOffset(&st, i);
        Column &c = columns_[i];
        c.name = QString::fromUtf8(output_->getAlias(&st, i));
        c.field = QString::fromUtf8(output_->getField(&st, i));
        c.relation = QString::fromUtf8(output_->getRelation(&st, i));
        c.type = columnType(f.type, f.scale, f.subType);
        c.length = f.length;
        // The column scale is stored positive: NUMERIC(9, 2) has field scale -2 and column scale
        // 2.
        c.scale = -f.scale;
        c.charSet = int(f.charSet);
        c.nullable = output_->isNullable(&st, i);
        // When names repeat, the first column wins, so columnIndex("ID") finds the leftmost ID.
        const QString key = c.name.toUpper();
        if (!columnByName_.contains(key))
            columnByName_.insert(key, int(i));
    }
    // One buffer holds the whole row. Each fetch overwrites it, and cell reads values from it by
    // offset.
    outputBuffer_.assign(output_->getMessageLength(&st), 0);
}

void Statement::releaseStatement()
{
    // The cursor is closed before the statement it belongs to.
    closeCursor();
    hasRow_ = false;
    singletonPending_ = false;
    for (IMessageMetadata **meta : {&described_, &input_, &output_}) {
        if (*meta)
            (*meta)->release();
        *meta = nullptr;
    }
    inputFields_.clear();
    if (!statement_)
        return;
    Firebird::IStatement *statement = statement_;
    statement_ = nullptr;
    Database *db = transaction_ ? transaction_->database_ : nullptr;
    // The handle goes back to the line only while it is still on the connection it was prepared
    // on. A DDL statement is never offered for reuse.
    if (db && db->connected() && db->generation() == preparedGeneration_)
        db->line().giveBack(preparedText_, statement, reused_ && type_ != isc_info_sql_stmt_ddl);
    else
        statement->release(); // its connection rests, or is gone: the server frees it with the attachment
}

void Statement::ensurePrepared()
{
    if (sql_.isEmpty())
        throw Error("Aucune requête à exécuter.");
    const Database &db = transaction().database();
    // A handle from an earlier connection generation is discarded, and the text is prepared again.
    if (statement_ && preparedGeneration_ == db.generation())
        return;
    releaseStatement();
    prepareOnServer();
}

StatementType Statement::type() const
{
    switch (type_) {
    case isc_info_sql_stmt_select:
        return StatementType::Select;
    case isc_info_sql_stmt_select_for_upd:
        return StatementType::SelectForUpdate;
    case isc_info_sql_stmt_insert:
        return StatementType::Insert;
    case isc_info_sql_stmt_update:
        return StatementType::Update;
    case isc_info_sql_stmt_delete:
        return StatementType::Delete;
    case isc_info_sql_stmt_ddl:
        return StatementType::Ddl;
    case isc_info_sql_stmt_exec_procedure:
        return StatementType::ExecProcedure;
    case isc_info_sql_stmt_set_generator:
        return StatementType::SetGenerator;
    default:
        return StatementType::Other;
    }
}

// ----------------------------------------------------------------------------------------------- parameters

QStringList Statement::paramNames() const
{
    QStringList names;
    for (const Param &p : params_)
        names.append(p.name);
    return names;
}

int Statement::paramCount() const
{
    return int(params_.size());
}

bool Statement::hasParam(const QString &name) const
{
    // Lookup ignores case and a leading colon, so hasParam(":sid") and hasParam("SID") agree.
    return paramByName_.contains(upperName(name));
}

Statement::Param &Statement::param(const QString &name)
{
    const auto found = paramByName_.constFind(upperName(name));
    if (found == paramByName_.constEnd())
        throw Error(QString("Paramètre inconnu : « %1 » dans la requête :\n%2").arg(name, sql_));
    return params_[size_t(*found)];
}

void Statement::setParam(const QString &name, const QVariant &value)
{
    param(name).value = value;
}

void Statement::setParam(int index, const QVariant &value)
{
    // The index counts distinct parameters as in params_, not markers: in ":a, ?, :a" index 1 is
    // the unnamed marker.
    if (index < 0 || index >= paramCount())
        throw Error(QString("Paramètre %1 hors limites (la requête en a %2).").arg(index).arg(paramCount()));
    params_[size_t(index)].value = value;
}

void Statement::setNull(const QString &name)
{
    setParam(name, QVariant());
}
void Statement::setInteger(const QString &name, int value)
{
    setParam(name, value);
}
void Statement::setInt64(const QString &name, qint64 value)
{
    setParam(name, QVariant::fromValue(value));
}
void Statement::setDouble(const QString &name, double value)
{
    setParam(name, value);
}
void Statement::setString(const QString &name, const QString &value)
{
    setParam(name, value);
}
void Statement::setDate(const QString &name, const QDate &value)
{
    setParam(name, value);
}
void Statement::setDateTime(const QString &name, const QDateTime &value)
{
    setParam(name, value);
}
void Statement::setTime(const QString &name, const QTime &value)
{
    setParam(name, value);
}
void Statement::setBoolean(const QString &name, bool value)
{
    setParam(name, value);
}
void Statement::setBytes(const QString &name, const QByteArray &value)
{
    setParam(name, value);
}
void Statement::setDecimal(const QString &name, qint64 scaledValue, int scale)
{
    // scaledValue carries the digits without the point: (12345, 2) stands for 123.45.
    setParam(name, QVariant::fromValue(Decimal{scaledValue, scale}));
}
void Statement::setDecimal(const QString &name, const Decimal &value)
{
    setParam(name, QVariant::fromValue(value));
}

void Statement::clearParams()
{
    // Values go back to empty QVariants, which bind as NULL; the names and markers stay.
    for (Param &p : params_)
        p.value = QVariant();
}

QVariantList Statement::markerValues() const
{
    // One value per marker in text order, so a parameter named twice appears twice.
    QVariantList values;
    values.reserve(qsizetype(markerParam_.size()));
    for (const int p : markerParam_)
        values << params_[size_t(p)].value;
    return values;
}

void Statement::setMarkerValues(const QVariantList &values)
{
    // Missing entries become empty QVariants, that is NULL. With repeated names, the last marker's
    // value wins.
    for (size_t i = 0; i < markerParam_.size(); ++i)
        params_[size_t(markerParam_[i])].value = values.value(qsizetype(i));
}

namespace
{

QString charSetName(unsigned charSet)
{
    switch (charSet) {
    case text::None:
        return QStringLiteral("NONE");
    case text::Octets:
        return QStringLiteral("OCTETS");
    case text::Ascii:
        return QStringLiteral("ASCII");
    case text::UnicodeFss:
        return QStringLiteral("UNICODE_FSS");
    case text::Utf8:
        return QStringLiteral("UTF8");
    case text::Iso8859_1:
        return QStringLiteral("ISO8859_1");
    case text::Win1252:
        return QStringLiteral("WIN1252");
    default:
        // Any other character set gives an empty name, and markerType then returns an empty type
        // for text.
        return {};
    }
}

QString exactType(const char *integer, int precision, int scale)
{
    // Example: INTEGER with scale -2 gives "NUMERIC(9, 2)"; scale 0 gives "INTEGER".
    return scale < 0 ? QStringLiteral("NUMERIC(%1, %2)").arg(precision).arg(-scale) : QString::fromLatin1(integer);
}

} // namespace

QString Statement::markerType(int marker) const
{
    // A marker outside the described range gives an empty type.
    if (marker < 0 || size_t(marker) >= describedFields_.size())
        return {};
    const Field &f = describedFields_[size_t(marker)];
    const QString charSet = charSetName(f.charSet);
    switch (f.type) {
    case SQL_SHORT:
        return exactType("SMALLINT", 4, f.scale);
    case SQL_LONG:
        return exactType("INTEGER", 9, f.scale);
    case SQL_INT64:
        return exactType("BIGINT", 18, f.scale);
    case SQL_FLOAT:
        return QStringLiteral("FLOAT");
    case SQL_DOUBLE:
        return QStringLiteral("DOUBLE PRECISION");
    case SQL_TYPE_DATE:
        return QStringLiteral("DATE");
    case SQL_TYPE_TIME:
        return QStringLiteral("TIME");
    case SQL_TIMESTAMP:
        return QStringLiteral("TIMESTAMP");
    case SQL_BOOLEAN:
        return QStringLiteral("BOOLEAN");
    case SQL_TEXT:
    case SQL_VARYING:
        if (charSet.isEmpty())
            return {};
        return QStringLiteral("%1(%2) CHARACTER SET %3")
            .arg(f.type == SQL_TEXT ? QStringLiteral("CHAR") : QStringLiteral("VARCHAR"))
            .arg(std::max(1u, f.length / bytesPerChar(f.charSet)))
            .arg(charSet);
    case SQL_BLOB:
        if (f.subType == 1 && !charSet.isEmpty())
            return QStringLiteral("BLOB SUB_TYPE TEXT CHARACTER SET ") + charSet;
        return QStringLiteral("BLOB SUB_TYPE %1").arg(f.subType);
    default:
        return {};
    }
}

int Statement::markerBytes(int marker) const
{
    if (marker < 0 || size_t(marker) >= describedFields_.size())
        return 0;
    return int(describedFields_[size_t(marker)].length) + 8; // with its length, null flag and alignment
}

// How a value travels: its own type, so that the server converts it to the parameter's type.
Statement::Field Statement::wireField(const QVariant &value, const Field &described, const Field *previous) const
{
    // A null travels with the described type itself.
    if (bindsAsNull(value))
        return described;
    Field f;
    switch (value.typeId()) {
    case QMetaType::Bool:
        // A bool goes as BOOLEAN only to a BOOLEAN parameter. Otherwise it goes as a 4-byte
        // integer, which writeValue fills with 1 or 0.
        f.type = described.type == SQL_BOOLEAN ? SQL_BOOLEAN : SQL_LONG;
        f.length = f.type == SQL_BOOLEAN ? 1 : 4;
        return f;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // The integer types up to 32 bits go as SQL_LONG. UInt goes with the 64-bit types, since
        // its values may not fit a signed 32-bit field.
        f.type = SQL_LONG;
        f.length = 4;
        return f;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        f.type = SQL_INT64;
        f.length = 8;
        return f;
    case QMetaType::Double:
    case QMetaType::Float:
        // Both float and double go as an 8-byte double.
        f.type = SQL_DOUBLE;
        f.length = 8;
        return f;
    case QMetaType::QDate:
        f.type = SQL_TYPE_DATE;
        f.length = 4;
        return f;
    case QMetaType::QTime:
        f.type = SQL_TYPE_TIME;
        f.length = 4;
        return f;
    case QMetaType::QDateTime:
        f.type = SQL_TIMESTAMP;
        f.length = 8;
        return f;
    default:
        break;
    }
    // A Decimal goes as a BIGINT with its own scale: {12345, 2} travels as 12345 with scale -2.
    if (value.metaType() == QMetaType::fromType<Decimal>()) {
        f.type = SQL_INT64;
        f.length = 8;
        f.scale = -value.value<Decimal>().scale;
        return f;
    }
    // Binary data, a non-text blob, or text longer than kInlineBlobText encoded bytes keeps the
    // blob type, and writeValue then creates the blob itself. Shorter text for a text blob falls
    // through to VARCHAR.
    const bool binary = value.typeId() == QMetaType::QByteArray;
    // a short text for a text blob goes as text: the engine makes the blob, which saves the requests of making it
    if (described.type == SQL_BLOB &&
        (binary || described.subType != isc_blob_text ||
         text::encode(value.toString(), transaction().database().connectionCharSet()).size() > kInlineBlobText))
        return described;
    const int connection = transaction().database().connectionCharSet();
    f.type = SQL_VARYING;
    // Bytes go as OCTETS. A text parameter in NONE or OCTETS keeps its own set. Other text uses
    // the connection's set, or the described one when the connection's is negative.
    if (binary)
        f.charSet = text::Octets;
    else if (isTextType(described.type) && (described.charSet == text::None || described.charSet == text::Octets))
        f.charSet = described.charSet;
    else
        f.charSet = connection >= 0 ? unsigned(connection) : described.charSet;
    const qsizetype bytes = binary ? value.toByteArray().size() : text::encode(value.toString(), connection).size();
    // A value over kMaxVarChar bytes does not fit one VARCHAR field and is refused with Error.
    if (bytes > qsizetype(kMaxVarChar))
        throw Error(QString("Texte trop long pour un paramètre (%1 octets).").arg(bytes));
    // The length is sized for the character set. 6 UTF8 bytes give min(6 × 4, 32765) = 24; that is
    // then raised to at least the byte count and 1, then to a text parameter's own length in the
    // same set, such as 200 for VARCHAR(50) UTF8.
    unsigned length = std::min<unsigned>(unsigned(bytes) * bytesPerChar(f.charSet), kMaxVarChar);
    length = std::max({length, unsigned(bytes), 1u});
    if (isTextType(described.type) && described.charSet == f.charSet)
        length = std::max(length, described.length);
    // Never going below the previous execution's length keeps sameWire true for shorter values, so
    // fillInput does not rebuild the layout each time a text gets shorter.
    if (previous && previous->type == SQL_VARYING && previous->charSet == f.charSet)
        length = std::max(length, previous->length);
    f.length = length;
    return f;
}

void Statement::buildInput(const std::vector<Field> &wire)
{
    Status &st = status();
    // The builder starts from the described metadata and overrides each field with its wire form.
    Ref<Firebird::IMetadataBuilder> builder(described_->getBuilder(&st));
    for (unsigned i = 0; i < wire.size(); ++i) {
        const Field &f = wire[i];
        // "| 1u" marks every field nullable, so the null indicator that writeValue sets is
        // honoured.
        builder->setType(&st, i, f.type | 1u);
        builder->setSubType(&st, i, f.subType);
        builder->setLength(&st, i, f.length);
        builder->setScale(&st, i, f.scale);
        builder->setCharSet(&st, i, f.charSet);
    }
    if (input_)
        input_->release();
    input_ = builder->getMetadata(&st);
    // Offsets come from the built metadata, so inputFields_ is refreshed from input_ before any
    // value is written.
    inputFields_ = wire;
    for (unsigned i = 0; i < wire.size(); ++i) {
        inputFields_[i].offset = input_->getOffset(&st, i);
        inputFields_[i].nullOffset = input_->getNullOffset(&st, i);
    }
    // A new zeroed buffer replaces the old one whenever the layout changes.
    inputBuffer_.assign(input_->getMessageLength(&st), 0);
}

void Statement::fillInput()
{
    const size_t count = markerParam_.size();
    // Without markers there is no input message; executeOnce then passes null for both the
    // metadata and the data.
    if (count == 0)
        return;
    std::vector<Field> wire(count);
    // same starts true only when a layout of the right size exists. It turns false at the first
    // field whose wire form differs, and from then on later fields get no previous length to keep.
    bool same = input_ && inputFields_.size() == count;
    for (size_t i = 0; i < count; ++i) {
        const QVariant &value = params_[size_t(markerParam_[i])].value;
        wire[i] = wireField(value, describedFields_[i], same ? &inputFields_[i] : nullptr);
        same = same && wire[i].sameWire(inputFields_[i]);
    }
    if (!same)
        buildInput(wire);
    // Values are written on every execute, even when the layout is kept.
    for (size_t i = 0; i < count; ++i)
        writeValue(inputFields_[i], params_[size_t(markerParam_[i])].value);
}

void Statement::writeValue(const Field &f, const QVariant &value)
{
    unsigned char *data = inputBuffer_.data() + f.offset;
    const bool null = bindsAsNull(value);
    // The indicator is -1 for NULL and 0 otherwise; a NULL leaves the data bytes untouched.
    store<short>(inputBuffer_.data() + f.nullOffset, null ? -1 : 0);
    if (null)
        return;
    const int connection = transaction().database().connectionCharSet();
    switch (f.type) {
    case SQL_BOOLEAN:
        *data = value.toBool() ? 1 : 0;
        break;
    case SQL_LONG:
        // SQL_LONG also carries bools sent to a parameter that is not BOOLEAN, as 1 or 0.
        store<qint32>(data, value.typeId() == QMetaType::Bool ? (value.toBool() ? 1 : 0) : value.toInt());
        break;
    case SQL_INT64:
        store<qint64>(data, value.metaType() == QMetaType::fromType<Decimal>() ? value.value<Decimal>().value
                                                                               : value.toLongLong());
        break;
    case SQL_DOUBLE:
        store<double>(data, value.toDouble());
        break;
    case SQL_TYPE_DATE:
        store<ISC_DATE>(data, encodeDate(value.toDate()));
        break;
    case SQL_TYPE_TIME:
        store<ISC_TIME>(data, encodeTime(value.toTime()));
        break;
    case SQL_TIMESTAMP: {
        const QDateTime stamp = value.toDateTime();
        // A timestamp is a date followed by a time within the same field.
        store<ISC_DATE>(data, encodeDate(stamp.date()));
        store<ISC_TIME>(data + sizeof(ISC_DATE), encodeTime(stamp.time()));
        break;
    }
    case SQL_VARYING: {
        const QByteArray bytes =
            value.typeId() == QMetaType::QByteArray ? value.toByteArray() : text::encode(value.toString(), connection);
        // VARCHAR data is a 2-byte length followed by the bytes; wireField has made the field at
        // least this long.
        store<quint16>(data, quint16(bytes.size()));
        std::memcpy(data + 2, bytes.constData(), size_t(bytes.size()));
        break;
    }
    case SQL_BLOB: {
        const QByteArray bytes =
            value.typeId() == QMetaType::QByteArray ? value.toByteArray() : text::encode(value.toString(), connection);
        Status &st = status();
        ISC_QUAD id{};
        // The blob is created in the statement's transaction and filled before execute; only its
        // id goes into the message.
        Ref<Firebird::IBlob> blob(
            transaction().database().attachment()->createBlob(&st, transaction().handle(), &id, 0, nullptr));
        for (qsizetype done = 0; done < bytes.size(); done += kBlobChunk) {
            const auto chunk = unsigned(std::min<qsizetype>(kBlobChunk, bytes.size() - done));
            blob->putSegment(&st, chunk, bytes.constData() + done);
        }
        blob->close(&st);
        blob.release(); // released by close
        store<ISC_QUAD>(data, id);
        break;
    }
    default:
        throw Error(QString("Type de paramètre non pris en charge (%1).").arg(f.type));
    }
}

// ----------------------------------------------------------------------------------------------- running

void Statement::execute()
{
    Database &db = transaction().database();
    try {
        executeOnce();
    } catch (const Error &e) {
        // A failing run is retried once when the database's reviveAfter accepts the error; a
        // second failure propagates.
        if (!db.reviveAfter(e))
            throw;
        executeOnce();
    }
}

void Statement::executeOnce()
{
    Transaction &tr = transaction();
    Firebird::ITransaction *handle = tr.handle();
    // ensurePrepared runs inside the retry, so a revived connection gets a freshly prepared
    // handle.
    ensurePrepared();
    closeCursor();
    hasRow_ = false;
    singletonPending_ = false;
    rowsAffected_ = 0;
    // Set to true so that rowsAffected reports 0 for a select and for a run that fails. Only a
    // completed non-DDL execute below clears it, so that the count is asked for later.
    rowsAffectedAsked_ = true;
    Database &db = tr.database();
    if (type_ == isc_info_sql_stmt_ddl)
        db.changingDefinition(definitionChange(serverSql_));
    fillInput();
    Status &st = status();
    IMessageMetadata *input = markerParam_.empty() ? nullptr : input_;
    void *inputData = markerParam_.empty() ? nullptr : inputBuffer_.data();
    if (type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd) {
        cursor_ = statement_->openCursor(&st, handle, input, inputData, output_, 0); // answered with the first rows
        // firstFetch_ lets fetch run the whole execution again if its first read fails on a lost
        // connection.
        firstFetch_ = true;
        return;
    }
    // A statement that is not a select but has output columns, such as EXECUTE PROCEDURE, returns
    // its single row straight into outputBuffer_.
    const bool returns = !outputFields_.empty();
    statement_->execute(&st, handle, input, inputData, returns ? output_ : nullptr,
                        returns ? outputBuffer_.data() : nullptr);
    db.line().confirm();
    // The next fetch then reports that row once, without asking the server.
    singletonPending_ = returns;
    rowsAffectedAsked_ = type_ == isc_info_sql_stmt_ddl;
}

qint64 Statement::rowsAffected() const
{
    // Asked once per execution and cached, so repeated calls cost no further request.
    if (!rowsAffectedAsked_ && statement_) {
        rowsAffectedAsked_ = true;
        rowsAffected_ = qint64(statement_->getAffectedRecords(&status()));
    }
    return rowsAffected_;
}

bool Statement::fetch()
{
    if (singletonPending_) {
        singletonPending_ = false;
        hasRow_ = true;
        return true;
    }
    if (!cursor_) {
        hasRow_ = false;
        return false;
    }
    try {
        hasRow_ = cursor_->fetchNext(&status(), outputBuffer_.data()) == Firebird::IStatus::RESULT_OK;
    } catch (const Error &e) {
        // opening a cursor waits for its first rows: a lost connection shows here, and the query can run again
        if (!firstFetch_ || !transaction().database().reviveAfter(e))
            throw;
        // The cursor is dropped without close before running again, so executeOnce's closeCursor
        // has nothing to close.
        cursor_ = nullptr; // let go with its attachment
        executeOnce();
        // The new cursor's first row is returned through the same path.
        return fetch();
    }
    if (firstFetch_) {
        firstFetch_ = false;
        // Only the first successful read confirms the line, as the path for other statements does
        // right after execute.
        transaction().database().line().confirm();
    }
    // At the end of the data the cursor is closed at once, so a later fetch returns false through
    // the null-cursor branch.
    if (!hasRow_)
        closeCursor();
    return hasRow_;
}

void Statement::closeCursor()
{
    singletonPending_ = false;
    if (!cursor_)
        return;
    Firebird::IResultSet *cursor = cursor_;
    cursor_ = nullptr;
    try {
        // close releases the cursor when it succeeds; when it fails, the cursor is released
        // explicitly so that the interface is still freed.
        cursor->close(&status());
    } catch (const Error &) {
        cursor->release();
    }
}

void Statement::close()
{
    closeCursor();
    hasRow_ = false;
}

// ----------------------------------------------------------------------------------------------- reading

const Column &Statement::column(int index) const
{
    if (index < 0 || index >= columnCount())
        throw Error(QString("Colonne %1 hors limites (la requête en a %2).").arg(index).arg(columnCount()));
    return columns_[size_t(index)];
}

QStringList Statement::columnNames() const
{
    QStringList names;
    for (const Column &c : columns_)
        names.append(c.name);
    return names;
}

int Statement::columnIndex(const QString &name) const
{
    // The name is trimmed and upper-cased, so " id " finds column ID; the result is -1 when there
    // is no such column.
    return columnByName_.value(name.trimmed().toUpper(), -1);
}

int Statement::indexOf(const QString &name) const
{
    const int index = columnIndex(name);
    if (index < 0)
        throw Error(QString("Colonne inconnue : « %1 » dans la requête :\n%2").arg(name, sql_));
    return index;
}

const unsigned char *Statement::cell(int index) const
{
    // Called only for its bounds check, which raises on a bad index.
    column(index);
    if (!hasRow_)
        throw Error(QString("Aucune ligne courante pour la requête :\n%1").arg(sql_));
    const Field &f = outputFields_[size_t(index)];
    // A non-zero null indicator gives nullptr, which each reader below turns into its empty or
    // zero value.
    if (load<short>(outputBuffer_.data() + f.nullOffset) != 0)
        return nullptr;
    return outputBuffer_.data() + f.offset;
}

bool Statement::isNull(int index) const
{
    return cell(index) == nullptr;
}

QByteArray Statement::readBlob(const unsigned char *blobId) const
{
    Transaction &tr = transaction();
    Status &st = status();
    // The id is copied out of the row buffer before the blob is opened, since it may sit at any
    // offset.
    ISC_QUAD id = load<ISC_QUAD>(blobId);
    Ref<Firebird::IBlob> blob(tr.database().attachment()->openBlob(&st, tr.handle(), &id, 0, nullptr));
    QByteArray bytes;
    char chunk[kBlobChunk];
    for (;;) {
        unsigned length = 0;
        const int result = blob->getSegment(&st, sizeof chunk, chunk, &length);
        // Reading stops at the first result that is neither a full nor a partial segment, which
        // includes the end of the data.
        if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT)
            break;
        bytes.append(chunk, qsizetype(length));
    }
    blob->close(&st);
    blob.release(); // released by close
    return bytes;
}

QString Statement::textOf(int index, const unsigned char *data) const
{
    const Field &f = outputFields_[size_t(index)];
    // VARCHAR is a 2-byte length followed by that many bytes.
    if (f.type == SQL_VARYING)
        return text::decode(reinterpret_cast<const char *>(data + 2), load<quint16>(data));
    qsizetype size = f.length;
    // CHAR values are padded with spaces to the field length. The padding is stripped, except for
    // OCTETS, where spaces are data.
    if (f.charSet != text::Octets)
        while (size > 0 && data[size - 1] == ' ')
            --size;
    return text::decode(reinterpret_cast<const char *>(data), size);
}

QVariant Statement::value(int index) const
{
    const unsigned char *data = cell(index);
    if (!data)
        return {};
    const Field &f = outputFields_[size_t(index)];
    switch (f.type) {
    case SQL_SHORT:
        // Scaled integers come back as double: NUMERIC(9,2) stored as 12345 gives 123.45.
        return f.scale < 0 ? QVariant(asDouble(index)) : QVariant(int(load<qint16>(data)));
    case SQL_LONG:
        return f.scale < 0 ? QVariant(asDouble(index)) : QVariant(int(load<qint32>(data)));
    case SQL_INT64:
        return f.scale < 0 ? QVariant(asDouble(index)) : QVariant(qlonglong(load<qint64>(data)));
    case SQL_FLOAT:
        return double(load<float>(data));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(data);
    case SQL_TEXT:
    case SQL_VARYING:
        // OCTETS text comes back as a QByteArray, other text as a QString.
        return f.charSet == text::Octets ? QVariant(asBytes(index)) : QVariant(textOf(index, data));
    case SQL_TYPE_DATE:
        return decodeDate(load<ISC_DATE>(data));
    case SQL_TYPE_TIME:
        return decodeTime(load<ISC_TIME>(data));
    case SQL_TIMESTAMP:
        return asDateTime(index);
    case SQL_BOOLEAN:
        return *data != 0;
    case SQL_BLOB:
        // Text blobs decode to a QString; other subtypes stay raw bytes.
        return f.subType == 1 ? QVariant(text::decode(readBlob(data))) : QVariant(readBlob(data));
    default:
        return {};
    }
}

Decimal Statement::asDecimal(int index) const
{
    const unsigned char *data = cell(index);
    if (!data)
        return {};
    const Field &f = outputFields_[size_t(index)];
    switch (f.type) {
    case SQL_SHORT:
        // The stored integer already holds the scaled digits; only the sign of the scale flips.
        return {load<qint16>(data), -f.scale};
    case SQL_LONG:
        return {load<qint32>(data), -f.scale};
    case SQL_INT64:
        return {load<qint64>(data), -f.scale};
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Decimal::fromDouble(asDouble(index), 4);
    case SQL_BOOLEAN:
        return {*data ? 1 : 0, 0};
    // Text and other types are parsed from their string form. A value that does not parse raises
    // Error naming the column.
    default: {
        bool ok = false;
        const Decimal d = Decimal::fromString(asString(index), &ok);
        if (!ok)
            throw Error(QString("La colonne « %1 » ne contient pas un nombre : « %2 »")
                            .arg(columns_[size_t(index)].name, asString(index)));
        return d;
    }
    }
}

qint64 Statement::asInt64(int index) const
{
    const unsigned char *data = cell(index);
    if (!data)
        return 0;
    const Field &f = outputFields_[size_t(index)];
    switch (f.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // Exact types go through Decimal, rescaled to scale 0.
        return asDecimal(index).rescaled(0).value;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        // Floating values are rounded to the nearest integer by qRound64.
        return qRound64(asDouble(index));
    case SQL_BOOLEAN:
        return *data ? 1 : 0;
    case SQL_TEXT:
    case SQL_VARYING:
        return asDecimal(index).rescaled(0).value;
    default:
        return value(index).toLongLong();
    }
}

int Statement::asInteger(int index) const
{
    // Narrowed from asInt64 by a plain cast.
    return int(asInt64(index));
}

double Statement::asDouble(int index) const
{
    const unsigned char *data = cell(index);
    if (!data)
        return 0;
    const Field &f = outputFields_[size_t(index)];
    switch (f.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const Decimal d = asDecimal(index);
        // Example: {12345, 2} gives 12345 / 100 = 123.45.
        return d.scale == 0 ? double(d.value) : double(d.value) / double(powerOfTen(d.scale));
    }
    case SQL_FLOAT:
        return load<float>(data);
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(data);
    case SQL_TEXT:
    case SQL_VARYING:
        // A decimal comma is accepted, so "3,14" reads as 3.14; text that does not parse gives 0.
        return QString(asString(index)).replace(',', '.').toDouble();
    default:
        return value(index).toDouble();
    }
}

QString Statement::asString(int index) const
{
    const unsigned char *data = cell(index);
    if (!data)
        return {};
    const Field &f = outputFields_[size_t(index)];
    switch (f.type) {
    case SQL_TEXT:
    case SQL_VARYING:
        return textOf(index, data);
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return asDecimal(index).toString();
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        // 15 significant digits, in the shorter of fixed or exponent notation.
        return QString::number(asDouble(index), 'g', 15);
    case SQL_TYPE_DATE:
        return asDate(index).toString(Qt::ISODate);
    case SQL_TYPE_TIME:
        return asTime(index).toString(Qt::ISODateWithMs);
    case SQL_TIMESTAMP:
        return asDateTime(index).toString(Qt::ISODateWithMs);
    case SQL_BOOLEAN:
        return *data ? QStringLiteral("true") : QStringLiteral("false");
    case SQL_BLOB:
        return text::decode(readBlob(data));
    default:
        return value(index).toString();
    }
}

bool Statement::textInto(int index, QString &out) const
{
    const unsigned char *data = cell(index);
    if (!data)
        return false;
    const Field &f = outputFields_[size_t(index)];
    // CHAR and VARCHAR are decoded straight into the caller's string, with the same padding rule
    // as textOf. Other types fall back to asString. A NULL returns false and leaves out as it was.
    if (f.type == SQL_VARYING) {
        text::decodeInto(reinterpret_cast<const char *>(data + 2), load<quint16>(data), out);
        return true;
    }
    if (f.type == SQL_TEXT) {
        qsizetype size = f.length;
        if (f.charSet != text::Octets)
            while (size > 0 && data[size - 1] == ' ')
                --size;
        text::decodeInto(reinterpret_cast<const char *>(data), size, out);
        return true;
    }
    out = asString(index);
    return true;
}

QDate Statement::asDate(int index) const
{
    const unsigned char *data = cell(index);
    if (!data)
        return {};
    switch (outputFields_[size_t(index)].type) {
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
        // A timestamp's date part comes first, so the same read serves both types.
        return decodeDate(load<ISC_DATE>(data));
    default:
        return value(index).toDate();
    }
}

QTime Statement::asTime(int index) const
{
    const unsigned char *data = cell(index);
    if (!data)
        return {};
    switch (outputFields_[size_t(index)].type) {
    case SQL_TYPE_TIME:
        return decodeTime(load<ISC_TIME>(data));
    case SQL_TIMESTAMP:
        // A timestamp's time part follows its ISC_DATE.
        return decodeTime(load<ISC_TIME>(data + sizeof(ISC_DATE)));
    default:
        return value(index).toTime();
    }
}

QDateTime Statement::asDateTime(int index) const
{
    const unsigned char *data = cell(index);
    if (!data)
        return {};
    switch (outputFields_[size_t(index)].type) {
    case SQL_TIMESTAMP:
        return QDateTime(decodeDate(load<ISC_DATE>(data)), decodeTime(load<ISC_TIME>(data + sizeof(ISC_DATE))));
    case SQL_TYPE_DATE:
        // A DATE becomes a date-time at midnight.
        return QDateTime(decodeDate(load<ISC_DATE>(data)), QTime(0, 0));
    default:
        return value(index).toDateTime();
    }
}

bool Statement::asBoolean(int index) const
{
    const unsigned char *data = cell(index);
    if (!data)
        return false;
    if (outputFields_[size_t(index)].type == SQL_BOOLEAN)
        return *data != 0;
    // Other values are true when their integer value is non-zero: a double 0.4 rounds to 0 and so
    // reads false.
    return asInt64(index) != 0;
}

QByteArray Statement::asBytes(int index) const
{
    const unsigned char *data = cell(index);
    if (!data)
        return {};
    const Field &f = outputFields_[size_t(index)];
    switch (f.type) {
    case SQL_BLOB:
        return readBlob(data);
    case SQL_VARYING:
        return QByteArray(reinterpret_cast<const char *>(data + 2), load<quint16>(data));
    case SQL_TEXT:
        // CHAR bytes keep their space padding here, unlike in textOf.
        return QByteArray(reinterpret_cast<const char *>(data), qsizetype(f.length));
    default:
        // Any other type returns the UTF-8 bytes of its string form.
        return asString(index).toUtf8();
    }
}

} // namespace fb
