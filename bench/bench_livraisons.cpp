// Loads every column of LIVRAISONS0 (100 000 generated rows by default) through the Firebird binding into a
// store's record set, then the same rows through Qt's QIBASE driver into a fully fetched QSqlQueryModel, and
// prints both times and their ratio.
//
//     bench_livraisons [rows]

#include "db/TStore.h"
#include "platform/fb/Database.h"
#include "platform/fb/Script.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <ctime>
#include <functional>

using platform::FieldType;

namespace
{

QTextStream out(stdout);

void configure(fb::Database &db, const QString &path)
{
    db.setDatabaseName(path);
    db.setUserName("SYSDBA");
    db.setPassWord("plumbrook");
    db.setParams({"sql_dialect=3", "lc_ctype=UTF8"});
}

// A generated value for one column of row n.
QVariant generated(const fb::Column &column, int n)
{
    switch (column.type) {
    case fb::ColumnType::SmallInt:
    case fb::ColumnType::Integer:
    case fb::ColumnType::BigInt:
        return column.name == "S_ID" ? n + 1 : (n * 7 + column.name.size()) % 5000;
    case fb::ColumnType::Numeric:
        return QVariant::fromValue(fb::Decimal{qint64(n) * 1234 % 100000000, column.scale});
    case fb::ColumnType::Float:
    case fb::ColumnType::Double:
        return (n % 1000) / 8.0;
    case fb::ColumnType::Char:
    case fb::ColumnType::VarChar: {
        const int chars = int(column.length / 4); // UTF-8 columns: four bytes a character
        return QString("%1 é%2").arg(column.name.left(3)).arg(n).left(chars);
    }
    case fb::ColumnType::Date:
        return QDate(2024, 1, 1).addDays(n % 1000);
    case fb::ColumnType::Timestamp:
        return QDateTime(QDate(2024, 1, 1).addDays(n % 1000), QTime(8, 0).addSecs(n % 36000));
    case fb::ColumnType::Time:
        return QTime(8, 0).addSecs(n % 36000);
    case fb::ColumnType::Boolean:
        return n % 2 == 0;
    case fb::ColumnType::TextBlob:
        return n % 10 == 0 ? QVariant(QString("Commentaire interne de la livraison %1").arg(n)) : QVariant();
    default:
        return {};
    }
}

QList<fb::Column> tableColumns(fb::Database &db)
{
    fb::Transaction tr(db);
    fb::Statement st(tr, "select * from LIVRAISONS0");
    QList<fb::Column> columns;
    for (int c = 0; c < st.columnCount(); ++c)
        columns << st.column(c);
    return columns;
}

void fill(fb::Database &db, int rows)
{
    const QList<fb::Column> columns = tableColumns(db);
    QStringList names, params;
    for (const fb::Column &c : columns) {
        names << c.name;
        params << ":" + c.name;
    }
    fb::Transaction tr(db);
    fb::Statement st(tr, QString("insert into LIVRAISONS0 (%1) values (%2)").arg(names.join(", "), params.join(", ")));
    for (int n = 0; n < rows; ++n) {
        for (const fb::Column &c : columns)
            st.setParam(c.name, generated(c, n));
        st.execute();
    }
    tr.commit();
}

FieldType fieldTypeOf(const fb::Column &column)
{
    switch (column.type) {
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

// A store over the whole table, its fields taken from the table's columns.
class LivraisonsStore : public TStore
{
public:
    LivraisonsStore(fb::Database &db, const QList<fb::Column> &columns)
    {
        for (const fb::Column &c : columns)
            addField(c.name, fieldTypeOf(c), c.type == fb::ColumnType::VarChar ? int(c.length / 4) : 0);
        SetsqlSelect("select * from LIVRAISONS0");
        SetUIBDatabase(&db);
    }
};

struct Measure {
    qint64 wallMs = 0;
    double cpuSeconds = 0;
    QString text() const { return QString("%1 ms, %2 s processeur").arg(wallMs).arg(cpuSeconds, 0, 'f', 2); }
};

// Elapsed and processor time of one run (the machine may be shared: the processor time is the steadier).
Measure measure(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpu = std::clock();
    run();
    return {timer.elapsed(), double(std::clock() - cpu) / CLOCKS_PER_SEC};
}

void loadThroughBinding(fb::Database &db, int &rowCount)
{
    LivraisonsStore store(db, tableColumns(db));
    store.open();
    rowCount = store.recordCount();
}

// The binding alone: every column of every row read as its natural value.
void readThroughBinding(fb::Database &db, int &rowCount)
{
    fb::Transaction tr(db);
    fb::Statement st(tr, "select * from LIVRAISONS0");
    st.execute();
    rowCount = 0;
    while (st.fetch()) {
        for (int c = 0; c < st.columnCount(); ++c)
            st.value(c);
        ++rowCount;
    }
    tr.commit();
}

void loadThroughQIBase(const QString &path, int &rowCount)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", "bench");
        db.setDatabaseName(path);
        db.setUserName("SYSDBA");
        db.setPassword("plumbrook");
        db.setConnectOptions("ISC_DPB_LC_CTYPE=UTF8");
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQueryModel model;
        model.setQuery("select * from LIVRAISONS0", db);
        while (model.canFetchMore())
            model.fetchMore();
        rowCount = model.rowCount();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 100000;
    try {
        QTemporaryDir dir;
        const QString path = dir.path() + "/bench.fdb";
        fb::Database::createDatabase(path, "SYSDBA", "plumbrook");
        fb::Database db;
        configure(db, path);
        db.setParams(db.params() << "force_write=0");
        fb::Script(db).runFile(QString(CADRELLE_DATA_DIR) + "/schema.sql");
        QElapsedTimer timer;
        timer.start();
        fill(db, rows);
        out << "insertion de " << rows << " lignes : " << timer.elapsed() << " ms" << Qt::endl;
        db.disconnect();
        configure(db, path);

        int bindingRows = 0, qibaseRows = 0, readRows = 0;
        const Measure binding = measure([&] { loadThroughBinding(db, bindingRows); });
        db.disconnect();
        const Measure qibase = measure([&] { loadThroughQIBase(path, qibaseRows); });
        const Measure read = measure([&] { readThroughBinding(db, readRows); });
        out << "(temps écoulé, temps processeur du programme)" << Qt::endl;
        out << "liaison Firebird -> record set : " << bindingRows << " lignes, " << binding.text() << Qt::endl;
        out << "QIBASE -> QSqlQueryModel     : " << qibaseRows << " lignes, " << qibase.text() << Qt::endl;
        out << "liaison seule (chaque colonne lue) : " << readRows << " lignes, " << read.text() << Qt::endl;
        out << "rapport liaison / QIBASE     : écoulé "
            << QString::number(double(binding.wallMs) / double(qMax<qint64>(qibase.wallMs, 1)), 'f', 2)
            << ", processeur " << QString::number(binding.cpuSeconds / qMax(qibase.cpuSeconds, 0.001), 'f', 2)
            << Qt::endl;
        return bindingRows == rows && qibaseRows == rows ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
