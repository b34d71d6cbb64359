// The far depot: the main actions of a workstation whose server is at the other end of a long line. A relay of our
// own (DelayRelay) sits between the program and the local Firebird server and holds every block of data for half
// of the chosen round trip each way; the actions run through it at several round trips. For each action the
// benchmark prints the requests that went to the server (as the binding counts them, and as the relay saw them
// cross) and the time it took.
//
//     bench_far_depot [round trips in ms...]      (0 5 20 by default)
//
// Needs the local server on 127.0.0.1:3050 with the program's account (scripts/start-firebird-server.sh).

#include "../common/SyntheticPricing.h"
#include "DelayRelay.h"

#include "db/Connection.h"
#include "db/DatabaseAccount.h"
#include "db/DatabaseCreation.h"
#include "deliveries/ui/TfLivraisons.h"
#include "deliveries/ui/TfLivraisonsEdit2013.h"
#include "deliveries/OrderPrints.h"
#include "operations/Facturation.h"
#include "operations/ImpressionFacture.h"
#include "operations/TcdsFactureDetails.h"
#include "operations/TcdsFactures.h"
#include "operations/ui/TfCatransporteur0.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/fb/Database.h"
#include "platform/fb/RequestCounter.h"
#include "platform/fb/Script.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/recordset/RecordSet.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"
#include "pricing/CalculPrixSites.h"
#include "pricing/ui/TfTransportCalcPrix.h"
#include "printing/TdmPrint.h"
#include "session/AppValues.h"
#include "session/WorkContext.h"
#include "session/ui/WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace
{

// The Firebird server's port, to which the relay forwards every client.
constexpr quint16 ServerPort = 3050;
// The local server's account (scripts/start-firebird-server.sh).
const DatabaseAccount ServerAccount{QStringLiteral("SYSDBA"), QStringLiteral("plumbrook")};

template <typename T> T &child(QWidget &window, const char *name)
{
    // findChild searches all descendants by object name; a missing control throws rather than
    // leave a null to dereference later.
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no control named ") + name);
    return *found;
}

// What the actions work on, found once in the demonstration data.
struct Demo {
    QString path; // on the server's disk
    qint64 order = 0; // a delivered order of the last month, for the order window and the CMR
    int orderSite = 0;
    QString client; // the client whose month is invoiced, and that month
    QDate invoiceFrom, invoiceTo;
    int invoiceOrders = 0;
    qint64 clientId = 0;
    QString clientName;
};

// First column of the first row, or an invalid QVariant when the query returns no row.
QVariant scalar(fb::Database &db, const QString &sql)
{
    fb::Transaction tr(db);
    fb::Statement st(tr, sql);
    st.execute();
    return st.fetch() ? st.value(0) : QVariant();
}

// Fills the last month of the demonstration data as a depot's month: copies of its orders on each day, 16 of them
// delivered to one client to invoice.
void fillMonth(fb::Database &db, qint64 client, const QString &clientCode, int orders, int forClient)
{
    QStringList columns;
    {
        fb::Transaction tr(db);
        fb::Statement st(tr, "select first 1 * from LIVRAISONS0");
        // Column names come from a prepared, unexecuted statement in its own transaction, closed
        // before the copy transaction starts.
        columns = st.columnNames();
    }
    QStringList values;
    // Each column maps to a select expression: a new ID from the generator, the three dates from
    // :day, the invoice number and date emptied so the copy can be invoiced, and the client, its
    // code and the status replaced only when :mine is 1; every other column is copied as is.
    for (const QString &c : columns) {
        if (c == "S_ID")
            values << "gen_id(GEN_LIVRAISONS_ID, 1)";
        else if (c == "S_DATE_CREATION" || c == "S_DATE_ENLEVEMENT" || c == "S_DATE_LIVRAISON")
            values << "cast(:day as timestamp)";
        else if (c == "S_FACTURE_NUM" || c == "S_FACTURE_DATE")
            values << "null";
        else if (c == "P_ID")
            values << "iif(:mine = 1, cast(:client as integer), P_ID)";
        else if (c == "P_ID_COURANT")
            values << "iif(:mine = 1, cast(:code as varchar(20)), P_ID_COURANT)";
        else if (c == "S_SUIVI")
            values << "iif(:mine = 1, 'Livrée', S_SUIVI)";
        else
            values << c;
    }
    fb::Transaction tr(db);
    // The casts fix the types of parameters that otherwise appear only inside iif expressions.
    fb::Statement copy(tr, QString("insert into LIVRAISONS0 (%1) select %2 from LIVRAISONS0 where S_ID = :source")
                               .arg(columns.join(", "), values.join(", ")));
    std::vector<qint64> sources;
    {
        // The sources are read before any insert, so copies never become sources themselves.
        fb::Statement st(tr, "select S_ID from LIVRAISONS0 order by S_ID");
        st.execute();
        while (st.fetch())
            sources.push_back(st.asInt64(0));
    }
    for (int n = 0; n < orders; ++n) {
        // Sources are taken in steps of 7 modulo their count: with 30 orders, copy 5 uses index 35
        // % 30 = 5.
        copy.setInt64("source", sources[std::size_t(n * 7) % sources.size()]);
        // Dates go back 0 to 27 days from today and hours run from 8 to 17: copy 13 is 13 days ago
        // at 13:00.
        copy.setDateTime("day", QDateTime(QDate::currentDate().addDays(-(n % 28)), QTime(8 + n % 10, 0)));
        // The first forClient copies go to the client, marked delivered.
        copy.setInteger("mine", n < forClient ? 1 : 0);
        copy.setInt64("client", client);
        copy.setString("code", clientCode);
        copy.execute();
    }
    tr.commit();
}

Demo findDemo(const QString &path)
{
    fb::Database db;
    // Straight to the local server, not through the relay, so this preparation is never measured.
    ConfigureConnection(db, "localhost:" + path, ServerAccount);
    Demo demo;
    demo.path = path;
    {
        fb::Transaction tr(db);
        // The client with the lowest ID in the Clients category.
        fb::Statement st(tr, "select first 1 E.ID, C.ID_COURANT, E.NOM from ENTREPRISES E join ENTREPRISES_CATEGORIES "
                             "C on C.ID_ENTREPRISES = E.ID where C.CATEGORIES = 'Clients' order by E.ID");
        st.execute();
        if (!st.fetch())
            throw std::runtime_error("no client");
        demo.clientId = st.asInt64(0);
        demo.client = st.asString(1);
        demo.clientName = st.asString(2);
    }
    demo.invoiceOrders = 16;
    // 200 copies, 16 of them for the client; the 30-day period set below covers the 28 days they
    // span.
    fillMonth(db, demo.clientId, demo.client, 200, demo.invoiceOrders);
    demo.invoiceFrom = QDate::currentDate().addDays(-30);
    demo.invoiceTo = QDate::currentDate();
    // The delivered order with the highest S_ID, and its site, for the order window and the CMR.
    demo.order = scalar(db, "select first 1 S_ID from LIVRAISONS0 where S_SUIVI = 'Livrée' order by S_ID desc")
                     .toLongLong();
    demo.orderSite = scalar(db, QString("select S_ID_SITE from LIVRAISONS0 where S_ID = %1").arg(demo.order)).toInt();
    return demo;
}

// A fresh copy of a database on the server's disk, for one series of actions.
QString copyOf(const QString &path, const QString &name)
{
    // Next to the original on the server's disk, replacing a copy left by an earlier run.
    const QString copy = QFileInfo(path).dir().filePath(name);
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        throw std::runtime_error("cannot copy the database");
    // Read and write for everyone in Qt's permission flags, so the server's process can open the
    // copy.
    QFile::setPermissions(copy, QFileDevice::Permissions(0x6666));
    return copy;
}

// One program session at a far site: its connection through the relay and the context its windows receive.
struct Session {
    fb::Database db;
    AppValues values;
    WorkContext context;

    Session(quint16 relayPort, const QString &path)
    {
        // The connection string names the relay's port on the loopback host, so every request of
        // this session crosses the relay.
        ConfigureConnection(db, QString("127.0.0.1/%1:%2").arg(relayPort).arg(path), ServerAccount);
        values.aID_Sites = 1;
        values.aLogin = "admin";
        values.aMonnaie = QStringLiteral("€");
        // The context points into this object, so a Session must stay where it was built;
        // runSeries keeps its own on the heap.
        context.database = &db;
        context.values = &values;
    }
};

void calculate(QWidget &window, const QString &cp, const QString &ville)
{
    // The form is filled as a user would, then the button is clicked through QTest so its usual
    // handler runs.
    child<QLineEdit>(window, "eCode_Postal").setText(cp);
    child<QComboBox>(window, "cbVilles").setEditText(ville);
    child<QLineEdit>(window, "JvVEPoids").setText("155");
    child<QLineEdit>(window, "JvVeColis").setText("2");
    child<QLineEdit>(window, "JvVePlancher").setText("1.2");
    QTest::mouseClick(&child<QPushButton>(window, "bCalcul"), Qt::LeftButton);
}

// Runs the client-details timer of the order window at once, as it would after its short wait.
void runClientDetails(QWidget &window)
{
    auto &timer = child<QTimer>(window, "tClientDetails");
    // A pending timer is restarted with no wait, and events are processed in 20 ms slices until it
    // has fired and stopped; an inactive timer ends the wait at once.
    if (timer.isActive())
        timer.start(0);
    while (timer.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

struct Action {
    QString name;
    std::function<void()> run;
};

struct Measure {
    quint64 binding = 0; // requests the binding counted
    quint64 relay = 0;   // blocks the relay saw go to the server
    double ms = 0;
};

Measure measure(DelayRelay &relay, const std::function<void()> &run)
{
    // Both counters are cumulative, so each action gets their difference.
    const quint64 before = fb::roundTrips();
    const quint64 relayed = relay.requests();
    QElapsedTimer timer;
    timer.start();
    run();
    // Events the action left queued are processed inside the timing.
    QCoreApplication::processEvents();
    return {fb::roundTrips() - before, relay.requests() - relayed, double(timer.nsecsElapsed()) / 1e6};
}

// The series of actions of one workstation, each measured.
std::vector<std::pair<QString, Measure>> runSeries(DelayRelay &relay, const Demo &demo, const QString &demoCopy,
                                                   const QString &synthetic, const QString &pdfFolder)
{
    std::vector<std::pair<QString, Measure>> results;
    auto session = std::make_unique<Session>(relay.port(), demoCopy);
    Session &s = *session;
    // The windows live outside the actions because later actions work on windows that earlier ones
    // opened: the edit uses the order window, so the actions must keep this order.
    std::unique_ptr<QWidget> board, order, calculator, stats, companies;
    const std::vector<Action> actions = {
        {"connexion et lecture d'une liste (les sites)",
         [&] {
             // The session's first request, so its time includes connecting through the relay.
             if (pricing::ListeSitesDepart(s.db).isEmpty())
                 throw std::runtime_error("no site");
         }},
        {"tableau des livraisons sur un mois",
         [&] {
             board = std::make_unique<TfLivraisons>(s.context);
             // Setting a month's range and choosing all orders makes the board load them.
             child<QDateEdit>(*board, "dtpDebut").setDate(QDate::currentDate().addMonths(-1));
             child<QDateEdit>(*board, "dtpFin").setDate(QDate::currentDate());
             child<QRadioButton>(*board, "rbToutes").click();
         }},
        {"ouvrir une livraison",
         [&] {
             order = std::make_unique<TfLivraisonsEdit2013>(s.context, QVariantMap{{"S_ID", demo.order}});
             // The order window's client details wait on a timer; running it at once makes their
             // requests count for this action.
             runClientDetails(*order);
         }},
        {"la modifier et l'enregistrer avec son étape",
         [&] {
             auto &store = child<platform::RecordSet>(*order, "CDSLivraisonsEdit");
             store.edit();
             // Weight plus one, posted through the navigator as the window's button would do; the
             // stages tab is then shown so its rows load.
             store.field("C_POIDS").setAsInteger(store.field("C_POIDS").asInteger() + 1);
             child<platform::DataNavigator>(*order, "DBnLivraisonsEdit").click(platform::DataNavigator::Post);
             child<QTabWidget>(*order, "pgTransport").setCurrentIndex(1); // the stages
             QCoreApplication::processEvents();
         }},
        {"calculateur, 2 sites × 14 transporteurs",
         [&] {
             calculator = std::make_unique<TfTransportCalcPrix>(s.context);
             calculate(*calculator, "75011", "Paris");
         }},
        {"CMR d'une livraison",
         [&] {
             TdmPrint print(&s.db, nullptr);
             deliveries::PrepareCMR(print, demo.order, demo.orderSite);
             // The CMR of the demo order, exported to PDF in the temporary folder.
             print.ExportPdf(PrintDocument::CMR, pdfFolder + "/cmr.pdf");
             print.CloseAll();
         }},
        {"facture d'un client sur un mois",
         [&] {
             const QVariantMap company = operations::ClientParCode(s.db, demo.client);
             TcdsFactures factures;
             factures.SetUIBDatabase(&s.db);
             // An empty invoice set, to which the new invoice is added.
             factures.openEmpty();
             TcdsFactureDetails lignes;
             lignes.SetUIBDatabase(&s.db);
             operations::Facturation facturation(s.db, factures, lignes, 1, QStringLiteral("€"));
             facturation.NouvelleFacture();
             facturation.AppliquerClient(
                 company, operations::FacturationDe(s.db, company.value(QStringLiteral("ID_E")).toLongLong()));
             // Imports the client's orders of the period in standard mode; a run that imports none
             // fails.
             if (facturation.Importer(operations::ModeImport::Standard, demo.invoiceFrom, demo.invoiceTo, false) == 0)
                 throw std::runtime_error("nothing to invoice");
             platform::report::Report report;
             operations::PreparerImpressionFacture(report, factures, lignes, operations::ImpressionFacture::Standard);
             platform::report::exportPdf(report, pdfFolder + "/facture.pdf");
         }},
        {"statistiques d'une année", [&] { stats = std::make_unique<TfCatransporteur0>(s.context); }},
        {"fiche d'un client",
         [&] {
             const session::WindowEntry *entry = session::WindowRegistry::instance().find("entreprises");
             WorkContext context = s.context;
             // The companies window comes from the registry under its key, on the Clients
             // category, with its own copy of the context.
             companies.reset(entry->create(context, {{"category", "Clients"}}));
             child<QLineEdit>(*companies, "eNomRecherche").setText(demo.clientName);
             auto &pages = child<QTabWidget>(*companies, "pgEntreprises");
             // Searches for the client's name, then shows the addresses tab.
             pages.setCurrentWidget(&child<QWidget>(*companies, "tsAdresses"));
         }},
    };
    for (const Action &action : actions)
        results.emplace_back(action.name, measure(relay, action.run));

    // the same calculator on ten sites and forty favourite carriers, at the same site
    Session far(relay.port(), synthetic);
    // Connected before the timing, and the first calculation below prepares the statements, so the
    // measured one counts only the calculation.
    far.db.connect();
    TfTransportCalcPrix big(far.context);
    calculate(big, "38000", "Grenoble"); // first preparation of the statements
    results.emplace_back("calculateur, 10 sites × 40 transporteurs",
                         measure(relay, [&] { calculate(big, "69003", "Lyon"); }));
    // The windows are released newest first, while the session they use still exists.
    companies.reset();
    stats.reset();
    calculator.reset();
    order.reset();
    board.reset();
    return results;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, so the widgets need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> roundTrips;
    for (int i = 1; i < argc; ++i)
        roundTrips.push_back(QString(argv[i]).toInt());
    if (roundTrips.empty())
        roundTrips = {0, 5, 20};
    try {
        QTemporaryDir dir;
        // Read, write and search for everyone, so the server's process can create and open files
        // here.
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        const QString demoPath = dir.filePath("demo.fdb");
        std::fprintf(stderr, "base de démonstration et base de 10 × 40 sur le serveur...\n");
        // Both databases are made through the server, the same way the actions will reach them.
        CreateDatabaseFromScripts("localhost:" + demoPath, true, ServerAccount);
        const QString syntheticPath = dir.filePath("synthetic.fdb");
        {
            fb::Database::createDatabase("localhost:" + syntheticPath, ServerAccount.user, ServerAccount.password);
            fb::Database db;
            ConfigureConnection(db, "localhost:" + syntheticPath, ServerAccount);
            fb::Script(db).runFile(QString(CADRELLE_DATA_DIR) + "/schema.sql");
            // Filled once and used by every series.
            bench::fillSynthetic(db);
        }
        // findDemo also adds the month of orders to the demonstration base, before any copy is
        // made, so every copy holds them.
        const Demo demo = findDemo(demoPath);
        std::fprintf(stderr, "livraison %lld, client %s (%d livraisons du %s au %s)\n", demo.order,
                     qPrintable(demo.client), demo.invoiceOrders, qPrintable(demo.invoiceFrom.toString("dd/MM/yyyy")),
                     qPrintable(demo.invoiceTo.toString("dd/MM/yyyy")));

        // One relay for all round trips; only its delay changes between series.
        DelayRelay relay(ServerPort);
        std::vector<QString> names;
        std::map<int, std::vector<std::pair<QString, Measure>>> series;
        for (int rt : roundTrips) {
            relay.setRoundTrip(rt);
            // A fresh copy for each round trip, so the edit and the invoice of one series leave no
            // changed or invoiced orders for the next.
            const QString copy = copyOf(demoPath, QString("demo-%1.fdb").arg(rt));
            // A round trip given twice replaces its earlier series in the map, and both of its
            // columns then show the later one.
            series[rt] = runSeries(relay, demo, copy, syntheticPath, dir.path());
        }
        // A Markdown table: one row per action, one time column per round trip.
        std::printf("| action | requêtes (liaison) | requêtes (relais) |");
        for (int rt : roundTrips)
            std::printf(" %d ms |", rt);
        std::printf("\n|---|---|---|");
        for (std::size_t i = 0; i < roundTrips.size(); ++i)
            std::printf("---|");
        std::printf("\n");
        // Request counts come from the first round trip's series only.
        const auto &first = series[roundTrips.front()];
        for (std::size_t a = 0; a < first.size(); ++a) {
            std::printf("| %s | %llu | %llu |", qPrintable(first[a].first),
                        static_cast<unsigned long long>(first[a].second.binding),
                        static_cast<unsigned long long>(first[a].second.relay));
            for (int rt : roundTrips)
                std::printf(" %.0f ms |", series[rt][a].second.ms);
            std::printf("\n");
        }
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
