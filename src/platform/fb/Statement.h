#pragma once

#include "platform/fb/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

namespace Firebird
{
class IStatement;
class IMessageMetadata;
class IResultSet;
} // namespace Firebird

namespace fb
{

class Transaction;
class Status;

enum class ColumnType {
    Unknown,
    SmallInt,
    Integer,
    BigInt,
    Numeric, // a SMALLINT, INTEGER or BIGINT with decimals: NUMERIC(p,s) and DECIMAL(p,s)
    Float,
    Double,
    Char,
    VarChar,
    Date,
    Time,
    Timestamp,
    Boolean,
    Blob,     // binary blob (sub-type 0 and others)
    TextBlob, // sub-type 1
    Null,
};

// A column of a statement's result.
struct Column {
    QString name;     // the alias, as the result names it ("S_ID", "COUNT")
    QString field;    // the column of the table, when there is one
    QString relation; // the table, when there is one
    ColumnType type = ColumnType::Unknown;
    unsigned length = 0; // bytes in the message
    int scale = 0;       // decimals of a Numeric column
    int charSet = 0;
    bool nullable = true;
};

// The kind of a prepared statement.
enum class StatementType { Select, Insert, Update, Delete, Ddl, ExecProcedure, SelectForUpdate, SetGenerator, Other };

// A SQL statement run in a transaction. Parameters are named (":sID", bound once by name even when the name
// occurs several times) or plain "?" markers (bound by index); a parameter left unset is NULL.
//
//     fb::Statement st(transaction, "select NOM from ENTREPRISES where ID = :sID");
//     st.setInteger("sID", 12);
//     st.execute();
//     while (st.fetch())
//         names << st.asString("NOM");
//
// Statements without a cursor that return values (EXECUTE PROCEDURE, INSERT ... RETURNING) give one row to fetch.
// Reads need a current row; a NULL reads as 0, an empty text or an invalid date. Every failure raises fb::Error.
//
// The server prepares each text once per connection: a statement of a text prepared before (by any Statement, in any
// transaction of the connection) takes that preparation again, and gives it back when it is prepared anew or
// destroyed. Preparing starts no transaction; the first execute() does.
class Statement
{
public:
    explicit Statement(Transaction &transaction);
    Statement(Transaction &transaction, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void prepare(const QString &sql);
    // A statement run once (a script's): its preparation is freed rather than kept for the next of its text.
    void setReused(bool reused) { reused_ = reused; }
    const QString &sql() const { return sql_; }
    StatementType type() const;

    // Parameters: names in order of first occurrence (without ":"), an empty entry for each "?". The name lookup
    // ignores case and a leading ":".
    QStringList paramNames() const;
    int paramCount() const;
    bool hasParam(const QString &name) const;
    void setParam(const QString &name, const QVariant &value); // a null QVariant gives NULL
    void setParam(int index, const QVariant &value);
    void setNull(const QString &name);
    void setInteger(const QString &name, int value);
    void setInt64(const QString &name, qint64 value);
    void setDouble(const QString &name, double value);
    void setString(const QString &name, const QString &value);
    void setDate(const QString &name, const QDate &value);
    void setDateTime(const QString &name, const QDateTime &value);
    void setTime(const QString &name, const QTime &value);
    void setBoolean(const QString &name, bool value);
    void setBytes(const QString &name, const QByteArray &value); // blobs and binary text
    void setDecimal(const QString &name, qint64 scaledValue, int scale);
    void setDecimal(const QString &name, const Decimal &value);
    void clearParams();

    // The statement as the server prepared it: "?" markers in place of the named parameters; for each marker its
    // value as bound now, and the SQL type that declares it (empty when the server gave it none that can be
    // written, such as a marker whose type the statement leaves open) with the bytes it takes in a message.
    const QString &serverSql() const { return serverSql_; }
    int markerCount() const { return int(markerParam_.size()); }
    QVariantList markerValues() const;
    void setMarkerValues(const QVariantList &values);
    QString markerType(int marker) const;
    int markerBytes(int marker) const;

    // Runs the statement; a select opens its cursor (then fetch() moves to each row).
    void execute();
    // Moves to the next row; false at the end (the cursor is then closed).
    bool fetch();
    bool next() { return fetch(); }
    bool eof() const { return !hasRow_; }
    // Rows inserted, updated or deleted by the last execute() (asked of the server when first read).
    qint64 rowsAffected() const;
    // Closes the cursor; the statement stays prepared.
    void close();

    int columnCount() const { return int(columns_.size()); }
    const Column &column(int index) const;
    QStringList columnNames() const;
    // Index of a column by name, ignoring case; -1 when there is none.
    int columnIndex(const QString &name) const;

    bool isNull(int index) const;
    bool isNull(const QString &name) const { return isNull(indexOf(name)); }
    // The natural value: int, qlonglong, double (NUMERIC too), QString, QDate, QTime, QDateTime, bool, QByteArray
    // (binary blob and OCTETS text); a null QVariant for NULL.
    QVariant value(int index) const;
    QVariant value(const QString &name) const { return value(indexOf(name)); }
    int asInteger(int index) const;
    int asInteger(const QString &name) const { return asInteger(indexOf(name)); }
    qint64 asInt64(int index) const;
    qint64 asInt64(const QString &name) const { return asInt64(indexOf(name)); }
    double asDouble(int index) const;
    double asDouble(const QString &name) const { return asDouble(indexOf(name)); }
    QString asString(int index) const;
    QString asString(const QString &name) const { return asString(indexOf(name)); }
    // asString() into `out`, whose storage serves again from one row to the next; false for NULL.
    bool textInto(int index, QString &out) const;
    QDate asDate(int index) const;
    QDate asDate(const QString &name) const { return asDate(indexOf(name)); }
    QDateTime asDateTime(int index) const;
    QDateTime asDateTime(const QString &name) const { return asDateTime(indexOf(name)); }
    QTime asTime(int index) const;
    QTime asTime(const QString &name) const { return asTime(indexOf(name)); }
    bool asBoolean(int index) const;
    bool asBoolean(const QString &name) const { return asBoolean(indexOf(name)); }
    // Blobs whole; text columns as their bytes.
    QByteArray asBytes(int index) const;
    QByteArray asBytes(const QString &name) const { return asBytes(indexOf(name)); }
    // Exact value of NUMERIC/DECIMAL and integer columns; doubles are rounded to four decimals.
    Decimal asDecimal(int index) const;
    Decimal asDecimal(const QString &name) const { return asDecimal(indexOf(name)); }

private:
    friend class Transaction;
    struct Param;
    struct Field;

    int indexOf(const QString &name) const; // raises for an unknown column
    Param &param(const QString &name);
    Transaction &transaction() const;
    Status &status() const;
    void ensurePrepared();
    void releaseStatement();
    void describeOutput();
    void closeCursor();
    void prepareOnServer();
    void prepareOnce();
    void executeOnce();
    Field wireField(const QVariant &value, const Field &described, const Field *previous) const;
    void buildInput(const std::vector<Field> &wire);
    void fillInput();
    void writeValue(const Field &field, const QVariant &value);
    const unsigned char *cell(int index) const; // nullptr for NULL
    QByteArray readBlob(const unsigned char *blobId) const;
    QString textOf(int index, const unsigned char *data) const;

    Transaction *transaction_;
    std::unique_ptr<Status> status_;
    QString sql_;
    QString serverSql_; // with positional markers
    std::vector<Param> params_;
    std::vector<int> markerParam_; // index into params_ of each marker
    QHash<QString, int> paramByName_;

    Firebird::IStatement *statement_ = nullptr;
    QByteArray preparedText_; // as the server received it
    quint64 preparedGeneration_ = 0;
    bool reused_ = true;
    unsigned type_ = 0;
    Firebird::IMessageMetadata *described_ = nullptr; // input as the server describes it
    std::vector<Field> describedFields_;
    Firebird::IMessageMetadata *input_ = nullptr; // input as the bound values send it
    std::vector<Field> inputFields_;
    std::vector<unsigned char> inputBuffer_;
    Firebird::IMessageMetadata *output_ = nullptr;
    std::vector<Field> outputFields_;
    std::vector<Column> columns_;
    QHash<QString, int> columnByName_;
    std::vector<unsigned char> outputBuffer_;
    Firebird::IResultSet *cursor_ = nullptr;
    bool singletonPending_ = false;
    bool firstFetch_ = false; // the cursor's first rows are still to come
    bool hasRow_ = false;
    mutable qint64 rowsAffected_ = 0;
    mutable bool rowsAffectedAsked_ = true;
};

} // namespace fb
