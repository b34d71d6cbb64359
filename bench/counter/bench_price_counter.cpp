// Times the price calculator's whole request — the sites, the favourite carriers, the checks and every site ×
// carrier priced into the result set, cheapest first — as the window and `cadrelle-cli price --site all` make it:
// over the demonstration data, then over a synthetic database of 10 sites and 40 favourite carriers.
//   bench_price_counter [rounds]
#include "db/Connection.h"
#include "platform/fb/Database.h"
#include "platform/fb/Script.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/recordset/RecordSet.h"
#include "pricing/CalculPrixSites.h"
#include "pricing/TCalculState.h"
#include "pricing/TdmCalculTrans.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A delivery destination as the form takes it: postal code and town.
struct Destination {
    const char *cp;
    const char *ville;
};
// Six destinations that the timed rounds rotate through.
const Destination destinations[] = {{"75011", "Paris"}, {"69003", "Lyon"}, {"13001", "Marseille"},
                                    {"33000", "Bordeaux"}, {"38000", "Grenoble"}, {"44000", "Nantes"}};

// One request of the calculator, from the typed form to the listed rows; the number of rows with a price.
int calculatorRequest(fb::Database &db, TdmCalculTrans &engine, const Destination &to, const QString &poids)
{
    // The same input the window's fields provide, all as text; only the destination and the weight
    // change between calls.
    pricing::SaisiePrix saisie;
    saisie.codePostal = QString::fromLatin1(to.cp);
    saisie.ville = QString::fromUtf8(to.ville);
    saisie.poids = poids;
    saisie.colis = QStringLiteral("2");
    saisie.plancher = QStringLiteral("2.41");
    // The input is read and checked against the calculator's limit; the request it yields drives
    // every site × carrier pair.
    const pricing::ControleSaisie controle = pricing::LireSaisiePrix(saisie, pricing::LimiteCalculateur());
    platform::RecordSet result;
    // The result set gets its columns before the pricing fills it.
    pricing::PreparerResultatPrix(result);
    // Sites and carriers are listed anew on each request, so those queries are part of the
    // measured time.
    pricing::PrixParSiteEtTransporteur(engine, pricing::ListeSitesDepart(db), pricing::ListeTransporteursFavoris(db),
                                       controle.demande, result);
    return result.recordCount();
}

void measure(const char *label, fb::Database &db, int rounds)
{
    // One engine for the whole measure, so whatever it keeps between requests is shared by the
    // warm-up and every round.
    TdmCalculTrans engine(&db);
    // Counted outside the timer, for the report only.
    const int sites = int(pricing::ListeSitesDepart(db).size());
    const int carriers = int(pricing::ListeTransporteursFavoris(db).size());
    // The warm-up's time is not kept, so the first preparation of statements does not weigh on the
    // figures.
    calculatorRequest(db, engine, destinations[0], "155"); // warm-up: first preparation, caches
    std::vector<double> times;
    int priced = 0;
    // Weights and destinations rotate independently over 4 and 6 values, so twelve combinations
    // recur: round 5 prices a weight of 155 to 44000 Nantes.
    const char *weights[] = {"3", "155", "720", "4800"};
    for (int round = 0; round < rounds; ++round) {
        const Destination &to = destinations[round % std::size(destinations)];
        QElapsedTimer timer;
        timer.start();
        priced = calculatorRequest(db, engine, to, QString::fromLatin1(weights[round % std::size(weights)]));
        // Milliseconds with fractions, from the nanosecond timer.
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Sorting puts the best and worst at the ends; the median is the element at size / 2, the
    // upper middle one when the count is even.
    std::sort(times.begin(), times.end());
    // priced holds only the last round's count of priced rows.
    std::printf("%s: %d sites x %d carriers = %d engine requests per calculation (%d priced in the last)\n", label,
                sites, carriers, sites * carriers, priced);
    std::printf("  %d calculations: median %.1f ms, best %.1f ms, worst %.1f ms\n", rounds, times[times.size() / 2],
                times.front(), times.back());
}

void createFrom(fb::Database &db, const QString &path, bool demo)
{
    // The embedded account with an empty password; the schema runs first, then the demonstration
    // rows when demo is set.
    fb::Database::createDatabase(path, EmbeddedUser, QString());
    ConfigureConnection(db, path, EmbeddedAccount());
    fb::Script(db).runFile(QString(CADRELLE_DATA_DIR) + "/schema.sql");
    if (demo)
        fb::Script(db).runFile(QString(CADRELLE_DATA_DIR) + "/demo.sql");
}

// 10 sites, 40 favourite carriers on varied models, each with grid rows from every site to 20 departments.
void fillSynthetic(fb::Database &db)
{
    const char *models[] = {"Messagerie 01", "Messagerie 02", "Messagerie 03", "Palettes", "Methode Plancher"};
    const char *deps[] = {"01", "06", "13", "21", "31", "33", "35", "38", "44", "49",
                          "59", "63", "67", "69", "73", "74", "75", "76", "83", "92"};
    // All rows go in under one transaction, committed at the end.
    fb::Transaction tr(db);
    fb::Statement company(tr, "insert into ENTREPRISES (ID, NOM, CODE_POSTAL, PAYS, FAVORI) values (:id, :nom, :cp, "
                              "'France', 'oui')");
    fb::Statement category(tr, "insert into ENTREPRISES_CATEGORIES (ID_ENTREPRISES, ID_COURANT, CATEGORIES) values "
                               "(:id, :code, :cat)");
    fb::Statement address(tr, "insert into ENTREPRISES_ADRESSES (ID, ID_ENTREPRISES, NOM, DEPARTEMENT, PAYS) values "
                              "(:id, :id, :nom, :cp, 'France')");
    fb::Statement carrier(tr, "insert into TRANSPORTEURS0 (ID, ID_ENTREPRISES, T_MODELE, T_TIMBRE, T_MAJO_CARBURANT) "
                              "values (:id, :id, :modele, 2.5, 12)");
    QStringList columns, params;
    for (int c = 0; c < pricing::TarifColumnCount; ++c) {
        columns << pricing::TarifColumnName(c);
        params << ":" + pricing::TarifColumnName(c);
    }
    fb::Statement tarif(tr, "insert into TRANSPORT_TARIFS (ID_TRANSPORTEUR, R_CODE_POSTAL, R_PAYS, L_DEPARTEMENT, "
                            "L_VILLE, L_PAYS, " + columns.join(", ") + ") values (:code, :rcp, 'France', :dep, "
                            "'toutes', 'France', " + params.join(", ") + ")");
    QStringList siteCps;
    for (int s = 1; s <= 10; ++s) {
        // Site postal codes run from 17000 to 80000 in steps of 7000.
        const QString cp = QString("%1000").arg(10 + s * 7);
        siteCps << cp;
        company.setInteger("id", s);
        company.setString("nom", QString("Site %1").arg(s));
        company.setString("cp", cp);
        company.execute();
        category.setInteger("id", s);
        category.setString("code", QString("Sit%1").arg(s, 10, 10, QLatin1Char('0')));
        category.setString("cat", "Sites");
        category.execute();
        address.setInteger("id", s);
        address.setString("nom", QString("Site %1").arg(s));
        address.setString("cp", cp);
        address.execute();
    }
    for (int t = 0; t < 40; ++t) {
        const int id = 100 + t;
        // Zero-padded to ten digits: carrier 105 gets Tra0000000105.
        const QString code = QString("Tra%1").arg(id, 10, 10, QLatin1Char('0'));
        company.setInteger("id", id);
        company.setString("nom", QString("Transporteur %1").arg(t, 2, 10, QLatin1Char('0')));
        company.setString("cp", "69000");
        company.execute();
        category.setInteger("id", id);
        category.setString("code", code);
        category.setString("cat", "Transporteurs");
        category.execute();
        carrier.setInteger("id", id);
        // Five models in turn, 8 carriers each.
        carrier.setString("modele", models[t % std::size(models)]);
        carrier.execute();
        for (const QString &rcp : siteCps)
            for (const char *dep : deps) {
                tarif.setString("code", code);
                tarif.setString("rcp", rcp);
                tarif.setString("dep", dep);
                for (int c = 0; c < pricing::TarifColumnCount; ++c)
                    tarif.setDecimal(pricing::TarifColumnName(c), (c + 1) * 1000 + t * 37, 2);
                tarif.execute();
            }
    }
    tr.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // 30 timed calculations per database by default, at least 1.
    const int rounds = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 30;
    // Declared before both databases, so the directory outlives their connections, which end with
    // each block.
    QTemporaryDir dir;
    {
        fb::Database db;
        // Demonstration data first, then a database of 10 sites × 40 carriers, each measured over
        // its own connection.
        createFrom(db, dir.filePath("demo.fdb"), true);
        measure("demonstration data", db, rounds);
    }
    {
        fb::Database db;
        createFrom(db, dir.filePath("synthetic.fdb"), false);
        fillSynthetic(db);
        measure("synthetic database", db, rounds);
    }
    return 0;
}
