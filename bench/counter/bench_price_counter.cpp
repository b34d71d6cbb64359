// Times the price calculator's whole request — the sites, the favourite carriers, the checks and every site ×
// carrier priced into the result set, cheapest first — as the window and `cadrelle-cli price --site all` make it:
// over the demonstration data, then over a synthetic database of 10 sites and 40 favourite carriers.
//   bench_price_counter [rounds]
#include "../common/SyntheticPricing.h"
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

struct Destination {
    const char *cp;
    const char *ville;
};
const Destination destinations[] = {{"75011", "Paris"}, {"69003", "Lyon"}, {"13001", "Marseille"},
                                    {"33000", "Bordeaux"}, {"38000", "Grenoble"}, {"44000", "Nantes"}};

// One request of the calculator, from the typed form to the listed rows; the number of rows with a price.
int calculatorRequest(fb::Database &db, TdmCalculTrans &engine, const Destination &to, const QString &poids)
{
    pricing::SaisiePrix saisie;
    saisie.codePostal = QString::fromLatin1(to.cp);
    saisie.ville = QString::fromUtf8(to.ville);
    saisie.poids = poids;
    saisie.colis = QStringLiteral("2");
    saisie.plancher = QStringLiteral("2.41");
    const pricing::ControleSaisie controle = pricing::LireSaisiePrix(saisie, pricing::LimiteCalculateur());
    platform::RecordSet result;
    pricing::PreparerResultatPrix(result);
    pricing::PrixParSiteEtTransporteur(engine, pricing::ListeSitesDepart(db), pricing::ListeTransporteursFavoris(db),
                                       controle.demande, result);
    return result.recordCount();
}

void measure(const char *label, fb::Database &db, int rounds)
{
    TdmCalculTrans engine(&db);
    const int sites = int(pricing::ListeSitesDepart(db).size());
    const int carriers = int(pricing::ListeTransporteursFavoris(db).size());
    calculatorRequest(db, engine, destinations[0], "155"); // warm-up: first preparation, caches
    std::vector<double> times;
    int priced = 0;
    const char *weights[] = {"3", "155", "720", "4800"};
    for (int round = 0; round < rounds; ++round) {
        const Destination &to = destinations[round % std::size(destinations)];
        QElapsedTimer timer;
        timer.start();
        priced = calculatorRequest(db, engine, to, QString::fromLatin1(weights[round % std::size(weights)]));
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: %d sites x %d carriers = %d engine requests per calculation (%d priced in the last)\n", label,
                sites, carriers, sites * carriers, priced);
    std::printf("  %d calculations: median %.1f ms, best %.1f ms, worst %.1f ms\n", rounds, times[times.size() / 2],
                times.front(), times.back());
}

void createFrom(fb::Database &db, const QString &path, bool demo)
{
    fb::Database::createDatabase(path, EmbeddedUser, QString());
    ConfigureConnection(db, path, EmbeddedAccount());
    fb::Script(db).runFile(QString(CADRELLE_DATA_DIR) + "/schema.sql");
    if (demo)
        fb::Script(db).runFile(QString(CADRELLE_DATA_DIR) + "/demo.sql");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 30;
    QTemporaryDir dir;
    {
        fb::Database db;
        createFrom(db, dir.filePath("demo.fdb"), true);
        measure("demonstration data", db, rounds);
    }
    {
        fb::Database db;
        createFrom(db, dir.filePath("synthetic.fdb"), false);
        bench::fillSynthetic(db);
        measure("synthetic database", db, rounds);
    }
    return 0;
}
