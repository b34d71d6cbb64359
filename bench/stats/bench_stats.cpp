// The year's carrier statistics over generated orders (100 000 orders and 200 carriers by default): what the
// statistics window computes (the grouped statement, the rows ranked and put into the window's record set)
// beside the bare grouped statement fetched, and beside one statement per carrier as the figures were once read.
// Prints the best of the rounds of each and their ratios.
//
//     bench_stats [orders] [carriers] [rounds]      (100 000, 200, 5 by default)

#include "db/Connection.h"
#include "operations/StatsTransport.h"
#include "platform/fb/Database.h"
#include "platform/fb/Script.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/recordset/RecordSet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace
{

const int kYear = 2025;

void fill(fb::Database &db, int orders, int carriers)
{
    fb::Transaction tr(db);
    {
        fb::Statement company(tr, "insert into ENTREPRISES (ID, NOM, FAVORI) values (:id, :nom, 'oui')");
        fb::Statement category(tr, "insert into ENTREPRISES_CATEGORIES (ID_ENTREPRISES, ID_COURANT, CATEGORIES) "
                                   "values (:id, :code, 'Transporteurs')");
        for (int c = 1; c <= carriers; ++c) {
            company.setInteger("id", c);
            company.setString("nom", QString("Transporteur %1").arg(c, 3, 10, QChar('0')));
            company.execute();
            category.setInteger("id", c);
            category.setString("code", QString("Tra%1").arg(c, 10, 10, QChar('0')));
            category.execute();
        }
    }
    fb::Statement order(tr, "insert into LIVRAISONS0 (S_ID, T_ID, T_NOM, S_DATE_CREATION, C_NOMBRE_COLIS, C_POIDS, "
                            "C_PRIX_CONVENU, C_PRIX_FACTURE, S_SUIVI) values (:id, :t, :nom, :created, :colis, :poids, "
                            ":devis, :facture, 'Livrée')");
    for (int n = 0; n < orders; ++n) {
        // most orders in the year, some the year before; a few carriers (one in ten) without any
        const int carrier = 1 + (n * 7919) % carriers;
        const int t = carrier % 10 == 0 ? carrier - 1 : carrier;
        order.setInteger("id", n + 1);
        order.setInteger("t", t);
        order.setString("nom", QString("Transporteur %1").arg(t, 3, 10, QChar('0')));
        const QDate day = QDate(n % 5 == 0 ? kYear - 1 : kYear, 1, 1).addDays(n % 365);
        order.setDateTime("created", QDateTime(day, QTime(8, 0).addSecs(n % 30000)));
        order.setInteger("colis", 1 + n % 12);
        order.setInteger("poids", 20 + (n * 37) % 4000);
        order.setDecimal("devis", 100000 + (qint64(n) * 7777) % 9000000, 4);
        order.setDecimal("facture", 95000 + (qint64(n) * 6661) % 9000000, 4);
        order.execute();
    }
    tr.commit();
}

double timed(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e9;
}

// The window's computation: the figures, ranked, in the statistics record set.
int windowComputation(fb::Database &db, platform::RecordSet &set)
{
    const auto rows = operations::StatsTransporteurs(db, kYear, 0, true, operations::MesureStats::Devis);
    operations::FillStats(set, rows, operations::MesureStats::Devis);
    return set.recordCount();
}

// The grouped statement alone, every value read.
int bareStatement(fb::Database &db)
{
    fb::Transaction tr(db, fb::ReadCommittedRead);
    fb::Statement st(tr, operations::SqlStatsTransporteurs);
    st.setDateTime("sDebut", QDate(kYear, 1, 1).startOfDay());
    st.setDateTime("sFin", QDate(kYear + 1, 1, 1).startOfDay());
    st.execute();
    int rows = 0;
    while (st.fetch()) {
        for (int c = 0; c < st.columnCount(); ++c)
            st.value(c);
        ++rows;
    }
    tr.commit();
    return rows;
}

// One statement per carrier, as the figures were once read.
int perCarrier(fb::Database &db)
{
    fb::Transaction tr(db, fb::ReadCommittedRead);
    fb::Statement carriers(tr, "select E.id, C.ID as T_ID, C.id_courant, E.Nom from entreprises E join "
                               "entreprises_categories C on C.id_entreprises = E.id where C.categories = "
                               "'Transporteurs'");
    carriers.execute();
    fb::Statement figures(tr, "select count(s_id) as nb, sum(C_NOMBRE_COLIS) as nbPalCol, sum(C_POIDS) as poids, "
                              "sum(C_PRIX_CONVENU) as PC, sum(C_PRIX_FACTURE) as PF from Livraisons0 Where T_ID "
                              "=:sT_ID and (EXTRACT(Year FROM S_DATE_CREATION)=:sDate) ");
    int rows = 0;
    while (carriers.fetch()) {
        figures.setInteger("sT_ID", carriers.asInteger(0));
        figures.setInteger("sDate", kYear);
        figures.execute();
        figures.fetch();
        for (int c = 0; c < figures.columnCount(); ++c)
            figures.value(c);
        figures.close();
        ++rows;
    }
    tr.commit();
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int orders = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const int carriers = argc > 2 ? QString(argv[2]).toInt() : 200;
    const int rounds = argc > 3 ? QString(argv[3]).toInt() : 5;
    QTemporaryDir dir;
    const QString path = dir.filePath("bench_stats.fdb");
    fb::Database::createDatabase(path, EmbeddedUser, QString());
    fb::Database db;
    ConfigureConnection(db, path, EmbeddedAccount());
    fb::Script(db).runFile(QString(CADRELLE_DATA_DIR) + "/schema.sql");
    db.connect();
    std::printf("filling %d orders, %d carriers: %.1f s\n", orders, carriers,
                timed([&] { fill(db, orders, carriers); }));

    platform::RecordSet set;
    operations::PreparerStats(set);
    set.open();
    int shown = 0, bare = 0, each = 0;
    // warm-up: the pages in the cache, the statements prepared once
    windowComputation(db, set);
    bareStatement(db);
    double windowTime = 1e9, bareTime = 1e9, eachTime = 1e9;
    for (int round = 0; round < rounds; ++round) {
        windowTime = std::min(windowTime, timed([&] { shown = windowComputation(db, set); }));
        bareTime = std::min(bareTime, timed([&] { bare = bareStatement(db); }));
        if (round < 2)
            eachTime = std::min(eachTime, timed([&] { each = perCarrier(db); }));
    }
    std::printf("window's computation: %.1f ms (%d rows)\n", windowTime * 1000, shown);
    std::printf("bare grouped statement: %.1f ms (%d rows)\n", bareTime * 1000, bare);
    std::printf("one statement per carrier: %.1f ms (%d carriers)\n", eachTime * 1000, each);
    std::printf("ratio window / bare statement: %.2f\n", windowTime / bareTime);
    std::printf("ratio per carrier / window: %.1f\n", eachTime / windowTime);
    return 0;
}
