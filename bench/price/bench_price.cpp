// Prices every site of the demonstration database with every favourite carrier over varied weights and
// destinations, then runs the same SQL statements directly through the binding (prepared once, every column
// read) without the engine, and prints requests per second and the ratio engine / bare SQL.
#include "db/Connection.h"
#include "platform/fb/Database.h"
#include "platform/fb/Script.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/money/Currency.h"
#include "platform/recordset/RecordSet.h"
#include "pricing/TdmCalculTrans.h"
#include "pricing/TransporteursFavoris.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// One delivery destination held as C strings; later the postcode is read as Latin-1 and the town
// as UTF-8, so accented names like "München" must stay UTF-8 encoded here.
struct Destination {
    const char *cp;
    const char *ville;
    const char *pays;
};

// Destinations are picked by index modulo the table size, so entries can be added or removed
// without touching makeRequests.
const Destination destinations[] = {
    {"75011", "Paris", "France"},      {"92100", "Boulogne-Billancourt", "France"},
    {"69003", "Lyon", "France"},       {"38000", "Grenoble", "France"},
    {"73150", "Val-d'Isère", "France"}, {"74400", "Chamonix-Mont-Blanc", "France"},
    {"13001", "Marseille", "France"},  {"33000", "Bordeaux", "France"},
    {"67000", "Strasbourg", "France"}, {"80331", "München", "Allemagne"},
    {"10121", "Torino", "Italie"},     {"44000", "Nantes", "France"},
};
// Weights in the same unit as the engine's Poids field, also picked by index modulo the table
// size.
const double weights[] = {0.4, 3, 25, 155.3, 720, 1950, 4800, 12500};

// One pricing request: the departure site's ID, postcode and country, the carrier's ID_COURANT
// code, the destination, the weight and a parcel count.
struct Request {
    int site;
    QString siteCp, sitePays, carrier;
    Destination to;
    double poids;
    int colis;
};

// Builds 12 requests for each pair of site and favourite carrier. The counter n runs on across all
// pairs and feeds both index formulas. Example: n=13 with k=1 gives destination (65+1)%12=6,
// Marseille, and weight (39+1)%8=0, 0.4. The parcel count is 1+k%3, so it is always 1, 2 or 3.
QList<Request> makeRequests(fb::Database &db)
{
    struct Site {
        int id;
        QString cp, pays;
    };
    QList<Site> sites;
    {
        // The transaction lives in its own block, so it ends before the favourite carriers are
        // read on the same connection.
        fb::Transaction tr(db, fb::ReadCommittedRead);
        // Sites are the companies in category 'Sites', ordered by ID, so the requests come out in
        // the same order on every run.
        fb::Statement st(tr, "select E.ID, E.CODE_POSTAL, E.PAYS from ENTREPRISES E join ENTREPRISES_CATEGORIES C "
                             "on C.ID_ENTREPRISES = E.ID where C.CATEGORIES = 'Sites' order by E.ID");
        st.execute();
        while (st.fetch())
            sites.append({st.asInteger(0), st.asString(1), st.asString(2)});
    }
    const QList<pricing::TransporteurFavori> carriers = pricing::ListeTransporteursFavoris(db);
    QList<Request> requests;
    int n = 0;
    for (const Site &site : sites)
        for (const pricing::TransporteurFavori &carrier : carriers)
            for (int k = 0; k < 12; ++k, ++n) {
                const Destination &to = destinations[(n * 5 + k) % std::size(destinations)];
                const double poids = weights[(n * 3 + k) % std::size(weights)];
                requests.append({site.id, site.cp, site.pays, carrier.ID_COURANT, to, poids, 1 + k % 3});
            }
    return requests;
}

// Opens a fresh result record set and feeds every request through the engine, which appends its
// answers to that set. Only the pricing loop is timed. Afterwards, priced counts the result rows
// whose PrixTHT is not null.
double runEngine(TdmCalculTrans &engine, const QList<Request> &requests, int &priced)
{
    platform::RecordSet result;
    TdmCalculTrans::DefineResultFields(result);
    result.open();
    QElapsedTimer timer;
    timer.start();
    for (const Request &r : requests) {
        // Clears whatever the previous request left in the engine before the new inputs are set.
        engine.clearRequest();
        engine.ID_Sites = r.site;
        engine.ID_tranporteurs = r.carrier;
        engine.R_Code_Postal = r.siteCp;
        engine.R_Pays = r.sitePays;
        engine.L_Code_Postal = r.to.cp;
        engine.L_Ville = QString::fromUtf8(r.to.ville);
        engine.L_Pays = r.to.pays;
        engine.Poids = r.poids;
        engine.colis = r.colis;
        // The same Plancher of 2.4 is used for every request.
        engine.Plancher = 2.4;
        engine.FiltreCalcul(result);
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    priced = 0;
    // The count runs after the timer is read, so it does not weigh on the measured rate.
    for (result.first(); !result.eof(); result.next())
        priced += result.field("PrixTHT").isNull() ? 0 : 1;
    return seconds;
}

// Reads every column of the current row, as the engine's copy does.
void readRow(const fb::Statement &st)
{
    // Reads each value with the getter matching its column type, so the conversion costs are paid
    // as in the engine's copy.
    for (int c = 0; c < st.columnCount(); ++c) {
        const fb::ColumnType t = st.column(c).type;
        if (t == fb::ColumnType::Numeric)
            (void)st.asDecimal(c);
        else if (t == fb::ColumnType::Integer || t == fb::ColumnType::BigInt || t == fb::ColumnType::SmallInt)
            (void)st.asInt64(c);
        else
            (void)st.asString(c);
    }
}

// Replays the engine's sequence of statements for each request. It reads the site row and then the
// carrier row. For a carrier whose model is "Messagerie 04" it looks up the mountain zones. It
// then queries the price grid, and queries the region only when the grid found a row. All
// statements are prepared once in one read-committed transaction.
double runBareSql(fb::Database &db, const QList<Request> &requests)
{
    using Sql = TdmCalculTrans::Requetes;
    fb::Transaction tr(db, fb::ReadCommittedRead);
    // The statements are prepared before the timer starts, so preparation is outside the measured
    // time.
    fb::Statement site(tr, Sql::Site), carrier(tr, Sql::Transporteur), tarifVille(tr, Sql::TarifVille),
        tarifZone(tr, Sql::TarifZone), region(tr, Sql::Region), montagne(tr, Sql::Montagne),
        hauteMontagne(tr, Sql::HauteMontagne);
    QElapsedTimer timer;
    timer.start();
    for (const Request &r : requests) {
        const QString ville = QString::fromUtf8(r.to.ville);
        // The department is the first two characters of the postcode: "75011" gives "75".
        const QString dep = QString::fromLatin1(r.to.cp).left(2);
        site.setInteger("sID_Sites", r.site);
        site.execute();
        if (site.fetch())
            readRow(site);
        // Each statement is closed before it is executed again on the next request.
        site.close();
        carrier.setString("sID_tranporteurs", r.carrier);
        carrier.execute();
        QString modele, code;
        int id = 0;
        if (carrier.fetch()) {
            readRow(carrier);
            modele = carrier.asString("T_MODELE");
            code = carrier.asString("ID_COURANT");
            id = carrier.asInteger("ID");
        }
        carrier.close();
        // Only a carrier whose model text equals "Messagerie 04" is priced by zone; every other
        // carrier is priced by town.
        const bool zones = modele == QLatin1String("Messagerie 04");
        QString lVille = ville;
        if (zones) {
            // The town label stays "toutes" when neither mountain query returns a row.
            lVille = QStringLiteral("toutes");
            // Montagne runs before haute montagne, so when both find a row the label ends as
            // "Haute montagne".
            for (fb::Statement *q : {&montagne, &hauteMontagne}) {
                q->setString("vCode_Postal", r.to.cp);
                q->setString("vVille", ville);
                q->setString("vPays", r.to.pays);
                q->setString("vID_TRANSPORTEUR", code);
                q->execute();
                if (q->fetch())
                    lVille = q == &montagne ? QStringLiteral("Montagne") : QStringLiteral("Haute montagne");
                q->close();
            }
        }
        // The grid statement follows the same choice: the zone grid with the mountain label, or
        // the town grid with the real town.
        fb::Statement &grid = zones ? tarifZone : tarifVille;
        grid.setString("sIDTransporteur", code);
        grid.setString("sR_Code_Postal", r.siteCp);
        grid.setString("sR_Pays", r.sitePays);
        grid.setString("sL_Pays", r.to.pays);
        grid.setString("sl_Ville", lVille);
        grid.setString("sDep", dep);
        grid.execute();
        const bool found = grid.fetch();
        if (found)
            readRow(grid);
        grid.close();
        if (found) {
            // The region query takes the carrier's numeric ID, passed as text.
            region.setString("sID", QString::number(id));
            region.setString("sDep", dep);
            region.execute();
            if (region.fetch())
                readRow(region);
            region.close();
        }
    }
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("bench_price.fdb");
    fb::Database::createDatabase(path, EmbeddedUser, QString());
    fb::Database db;
    ConfigureConnection(db, path, EmbeddedAccount());
    fb::Script(db).runFile(QString(CADRELLE_DATA_DIR) + "/schema.sql");
    // The demonstration data supplies the sites and favourite carriers that makeRequests reads.
    fb::Script(db).runFile(QString(CADRELLE_DATA_DIR) + "/demo.sql");
    db.connect();

    const QList<Request> requests = makeRequests(db);
    int priced = 0;
    TdmCalculTrans engine(&db);
    runEngine(engine, requests, priced); // warm-up: caches, first preparation
    runBareSql(db, requests);
    // Both times start at 1e9 seconds, so the first round's time always replaces them.
    double engineTime = 1e9, bare = 1e9;
    for (int round = 0; round < 5; ++round) {
        // The best of five rounds is kept for each side; priced ends as the count from the last
        // engine round.
        engineTime = std::min(engineTime, runEngine(engine, requests, priced));
        bare = std::min(bare, runBareSql(db, requests));
    }
    std::printf("requests: %lld (%d priced)\n", static_cast<long long>(requests.size()), priced);
    std::printf("engine:   %.0f requests/s (%.1f ms)\n", requests.size() / engineTime, engineTime * 1000);
    std::printf("bare SQL: %.0f requests/s (%.1f ms)\n", requests.size() / bare, bare * 1000);
    // A ratio above 1 means the engine took longer than the bare statements.
    std::printf("ratio engine / bare SQL: %.2f\n", engineTime / bare);
    return 0;
}
