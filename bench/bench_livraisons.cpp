// Loads every column of LIVRAISONS0 (100 000 generated rows by default) through the Firebird binding into a
// store's record set, then the same rows through Qt's QIBASE driver into a fully fetched QSqlQueryModel, and
// prints both times and their ratio (medians of alternating rounds, so that a shared machine disturbs less).
//
//     bench_livraisons [rows] [rounds]      (100 000 rows, 3 rounds by default)

#include "db/Connection.h"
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

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/resource.h>

namespace
{

// Shared stdout stream for the report lines; Qt::endl flushes it after each one.
QTextStream out(stdout);

// A generated value for one column of row n.
QVariant generated(const fb::Column &column, int n)
{
    // The value depends only on the column's type, its name and n, so a run with the same row
    // count always inserts the same data.
    switch (column.type) {
    case fb::ColumnType::SmallInt:
    case fb::ColumnType::Integer:
    case fb::ColumnType::BigInt:
        // S_ID gets n + 1, unique per row; other integer columns cycle below 5000 with an offset
        // from the name's length, e.g. n = 3 in a seven-character column gives (21 + 7) % 5000 =
        // 28.
        return column.name == "S_ID" ? n + 1 : (n * 7 + column.name.size()) % 5000;
    case fb::ColumnType::Numeric:
        // An unscaled value below 100 000 000 at the column's own scale; n = 10 gives 12 340.
        return QVariant::fromValue(fb::Decimal{qint64(n) * 1234 % 100000000, column.scale});
    case fb::ColumnType::Float:
    case fb::ColumnType::Double:
        // Repeats every 1000 rows in steps of 0.125: n = 1003 gives 3 / 8.0 = 0.375.
        return (n % 1000) / 8.0;
    case fb::ColumnType::Char:
    case fb::ColumnType::VarChar: {
        // Cutting to length / 4 characters keeps even a string of four-byte characters within the
        // column's byte length; the two-byte é stays well inside it.
        const int chars = int(column.length / 4); // UTF-8 columns: four bytes a character
        // Three letters of the column name, é and the row number, cut to fit: a 12-byte column NOM
        // at n = 1234 allows 3 characters, so "NOM é1234" becomes "NOM".
        return QString("%1 é%2").arg(column.name.left(3)).arg(n).left(chars);
    }
    case fb::ColumnType::Date:
        // Dates cycle through 1000 consecutive days from a fixed start.
        return QDate(2024, 1, 1).addDays(n % 1000);
    case fb::ColumnType::Timestamp:
        // The time part adds n % 36000 seconds to 08:00, so it stays between 08:00 and 17:59:59 of
        // the same day.
        return QDateTime(QDate(2024, 1, 1).addDays(n % 1000), QTime(8, 0).addSecs(n % 36000));
    case fb::ColumnType::Time:
        return QTime(8, 0).addSecs(n % 36000);
    case fb::ColumnType::Boolean:
        // Even rows true, odd rows false.
        return n % 2 == 0;
    case fb::ColumnType::TextBlob:
        // One row in ten gets a comment; the others stay null.
        return n % 10 == 0 ? QVariant(QString("Commentaire interne de la livraison %1").arg(n)) : QVariant();
    default:
        // Types not handled above get an invalid QVariant.
        return {};
    }
}

QList<fb::Column> tableColumns(fb::Database &db)
{
    // The statement is only prepared, never executed: its column descriptions give the table's
    // shape, in select order.
    fb::Transaction tr(db);
    fb::Statement st(tr, "select * from LIVRAISONS0");
    QList<fb::Column> columns;
    for (int c = 0; c < st.columnCount(); ++c)
        columns << st.column(c);
    return columns;
}

void fill(fb::Database &db, int rows)
{
    // Every column of the table is inserted, so the parameter names are the column names behind a
    // colon.
    const QList<fb::Column> columns = tableColumns(db);
    QStringList names, params;
    for (const fb::Column &c : columns) {
        names << c.name;
        params << ":" + c.name;
    }
    // One transaction and one prepared statement for all rows; the commit comes only after the
    // last row.
    fb::Transaction tr(db);
    fb::Statement st(tr, QString("insert into LIVRAISONS0 (%1) values (%2)").arg(names.join(", "), params.join(", ")));
    for (int n = 0; n < rows; ++n) {
        for (const fb::Column &c : columns)
            st.setParam(c.name, generated(c, n));
        st.execute();
    }
    tr.commit();
}

// A store over the whole table, its fields taken from the table's columns.
class LivraisonsStore : public TStore
{
public:
    // One field per column, in the table's order; only VarChar fields get a size, length / 4
    // characters as in generated().
    LivraisonsStore(fb::Database &db, const QList<fb::Column> &columns)
    {
        for (const fb::Column &c : columns)
            addField(c.name, FieldTypeOfColumn(c.type), c.type == fb::ColumnType::VarChar ? int(c.length / 4) : 0);
        // Query and connection are set here; loadThroughBinding opens the store afterwards.
        SetsqlSelect("select * from LIVRAISONS0");
        SetUIBDatabase(&db);
    }
};

struct Measure {
    double wall = 0;   // seconds
    double user = 0;   // processor seconds in the program itself
    double system = 0; // processor seconds in the kernel for it (memory pages, files)
    // User plus system time, the processor figure that medianRatio compares alongside elapsed.
    double cpu() const { return user + system; }
    // Returns wall under the same signature as cpu(), so either can be handed to medianRatio as a
    // member-function pointer.
    double elapsed() const { return wall; }
    QString text() const
    {
        // Each figure with two decimals, e.g. "1.25 s écoulé, 0.90 s processeur (0.80 utilisateur
        // + 0.10 système)".
        return QString("%1 s écoulé, %2 s processeur (%3 utilisateur + %4 système)")
            .arg(wall, 0, 'f', 2)
            .arg(cpu(), 0, 'f', 2)
            .arg(user, 0, 'f', 2)
            .arg(system, 0, 'f', 2);
    }
};

double seconds(const timeval &t)
{
    // tv_usec counts microseconds, so 2 s and 500 000 µs give 2.5.
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// Elapsed and processor time of one run (the machine may be shared: the processor time is the steadier).
Measure measure(const std::function<void()> &run)
{
    QElapsedTimer timer;
    rusage before{}, after{};
    // Resource usage is sampled before the timer starts and after it is read, so the getrusage
    // calls stay out of the wall time.
    getrusage(RUSAGE_SELF, &before);
    timer.start();
    run();
    const qint64 ns = timer.nsecsElapsed();
    getrusage(RUSAGE_SELF, &after);
    // Processor times are differences of the whole process's totals, so work on any of its threads
    // during run counts too.
    return {double(ns) / 1e9, seconds(after.ru_utime) - seconds(before.ru_utime),
            seconds(after.ru_stime) - seconds(before.ru_stime)};
}

double median(std::vector<double> values)
{
    // Sorts a copy; the caller's values keep their order.
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An odd count takes the middle value, an even count averages the two middle ones: {3, 1, 2}
    // gives 2, {4, 1, 3, 2} gives 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median of each figure over the rounds.
Measure median(const std::vector<Measure> &runs)
{
    // Each figure's median is taken on its own, so the result may combine the wall time of one
    // round with the user time of another.
    const auto pick = [&runs](double Measure::*figure) {
        std::vector<double> values;
        for (const Measure &m : runs)
            values.push_back(m.*figure);
        return median(values);
    };
    return {pick(&Measure::wall), pick(&Measure::user), pick(&Measure::system)};
}

// The median of the ratios a / b of each round (the two ran one after the other, under the same load).
double medianRatio(const std::vector<Measure> &a, const std::vector<Measure> &b, double (Measure::*figure)() const)
{
    std::vector<double> ratios;
    // Rounds are paired by index, stopping at the shorter list; 2.0 s against 1.0 s in a round
    // gives a ratio of 2.0.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        ratios.push_back((a[i].*figure)() / (b[i].*figure)());
    return median(ratios);
}

void loadThroughBinding(fb::Database &db, int &rowCount)
{
    // The column descriptions are read again inside the timed run, so that preparation is part of
    // the binding's time.
    LivraisonsStore store(db, tableColumns(db));
    store.open();
    // The number of loaded records, checked against the requested count in main.
    rowCount = store.recordCount();
}

// The binding alone: every column of every row read as its natural value.
void readThroughBinding(fb::Database &db, int &rowCount)
{
    fb::Transaction tr(db);
    fb::Statement st(tr, "select * from LIVRAISONS0");
    // The values are read and dropped: only fetching and decoding each column is timed, with no
    // store to fill.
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
        // A named connection, apart from Qt's default one; the inner block destroys this handle
        // and the model before removeDatabase, which Qt expects of a connection no longer in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", "bench");
        db.setDatabaseName(path);
        db.setUserName("SYSDBA");
        db.setPassword("plumbrook");
        // Asks the server for UTF-8 text, the character set the generated strings need.
        db.setConnectOptions("ISC_DPB_LC_CTYPE=UTF8");
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQueryModel model;
        model.setQuery("select * from LIVRAISONS0", db);
        // QSqlQueryModel fetches in batches, so it is asked for more until every row is in memory,
        // as the store holds all of its rows.
        while (model.canFetchMore())
            model.fetchMore();
        // rowCount counts only fetched rows, hence the loop above.
        rowCount = model.rowCount();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A row count that is not a number becomes 0; the round count is at least 1.
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const int rounds = argc > 2 ? qMax(1, QString(argv[2]).toInt()) : 3;
    try {
        QTemporaryDir dir;
        const QString path = dir.path() + "/bench.fdb";
        // A new database in the temporary directory, removed with it at the end.
        fb::Database::createDatabase(path, "SYSDBA", "plumbrook");
        fb::Database db;
        ConfigureConnection(db, path, EmbeddedAccount());
        // Forced writes off for the fill, so the inserts do not each wait for the disk.
        db.setParams(db.params() << "force_write=0");
        fb::Script(db).runFile(QString(CADRELLE_DATA_DIR) + "/schema.sql");
        QElapsedTimer timer;
        timer.start();
        fill(db, rows);
        // The insertion time is reported on its own, in milliseconds, and takes no part in the
        // comparison.
        out << "insertion de " << rows << " lignes : " << timer.elapsed() << " ms" << Qt::endl;
        // Reconnecting gives the measured rounds a connection apart from the one that did the
        // inserts.
        db.disconnect();
        ConfigureConnection(db, path, EmbeddedAccount());

        int bindingRows = 0, qibaseRows = 0, readRows = 0;
        std::vector<Measure> binding, qibase, read;
        // The three loads alternate within each round, so a passing load on the machine is spread
        // over all of them rather than falling on one.
        for (int round = 0; round < rounds; ++round) {
            binding.push_back(measure([&] { loadThroughBinding(db, bindingRows); }));
            // The binding's connection is closed before QIBASE opens its own and again after the
            // read, so each round's binding runs start from a closed database.
            db.disconnect();
            qibase.push_back(measure([&] { loadThroughQIBase(path, qibaseRows); }));
            read.push_back(measure([&] { readThroughBinding(db, readRows); }));
            db.disconnect();
        }
        // Median of each figure over the rounds, through median(const std::vector<Measure> &).
        const Measure store = median(binding), qt = median(qibase), alone = median(read);
        out << "(médianes de " << rounds << " tours alternés)" << Qt::endl;
        out << "liaison Firebird -> record set     : " << bindingRows << " lignes, " << store.text() << Qt::endl;
        out << "QIBASE -> QSqlQueryModel           : " << qibaseRows << " lignes, " << qt.text() << Qt::endl;
        out << "liaison seule (chaque colonne lue) : " << readRows << " lignes, " << alone.text() << Qt::endl;
        out << "rapport record set / QIBASE        : écoulé "
            << QString::number(medianRatio(binding, qibase, &Measure::elapsed), 'f', 2) << ", processeur "
            << QString::number(medianRatio(binding, qibase, &Measure::cpu), 'f', 2)
            << " (médianes des rapports de chaque tour)" << Qt::endl;
        // Exit 0 only when both loads got every inserted row, 1 otherwise; anything thrown gives
        // 2.
        return bindingRows == rows && qibaseRows == rows ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
