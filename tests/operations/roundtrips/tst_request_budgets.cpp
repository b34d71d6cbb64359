#include "ServerDatabase.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "deliveries/OrderPrints.h"
#include "deliveries/TcdsLivraisons2012.h"
#include "operations/Facturation.h"
#include "operations/TcdsFactureDetails.h"
#include "operations/TcdsFactures.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/recordset/RecordSet.h"
#include "pricing/CalculPrixSites.h"
#include "pricing/TdmCalculTrans.h"
#include "pricing/TransporteursFavoris.h"
#include "printing/TdmPrint.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

// The requests that the main actions send to a server, counted on the demonstration data through the local server:
// at a far site every request costs a round trip of the line, so a count that grows past its budget is a slower
// program there. Each action starts on a fresh connection, as cadrelle-cli's commands do, and the count includes
// the attachment. Counts, not times: they do not depend on the machine's load.
class TestRequestBudgets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (!ServerDatabase::serverAnswers())
            QSKIP("Aucun serveur Firebird ne répond sur 127.0.0.1:3050");
        s_ = std::make_unique<ServerDatabase>(TestDatabase::Demo);
        s_->db().close();
    }
    void cleanup() { s_.reset(); }

    void theCalculatorForEverySiteAndFavouriteCarrier()
    {
        int priced = 0;
        const quint64 requests = onFreshConnection([&](fb::Database &db) {
            pricing::SaisiePrix saisie;
            saisie.codePostal = QStringLiteral("75011");
            saisie.ville = QStringLiteral("Paris");
            saisie.poids = QStringLiteral("155");
            saisie.colis = QStringLiteral("2");
            saisie.plancher = QStringLiteral("1.2");
            const pricing::ControleSaisie controle = pricing::LireSaisiePrix(saisie, pricing::LimiteCalculateur());
            TdmCalculTrans engine(&db);
            platform::RecordSet result;
            pricing::PreparerResultatPrix(result);
            const QList<pricing::SiteDepart> sites = pricing::ListeSitesDepart(db);
            const QList<pricing::TransporteurFavori> carriers = pricing::ListeTransporteursFavoris(db);
            QVERIFY(sites.size() >= 2 && carriers.size() >= 10);
            pricing::PrixParSiteEtTransporteur(engine, sites, carriers, controle.demande, result);
            priced = result.recordCount();
        });
        QVERIFY(priced > 0);
        checkBudget(requests, CalculatorBudget);
    }

    void aCmr()
    {
        const int site = scalar("select S_ID_SITE from LIVRAISONS0 where S_ID = 1001");
        s_->db().close();
        QVERIFY(site > 0);
        QTemporaryDir dir;
        const quint64 requests = onFreshConnection([&](fb::Database &db) {
            TdmPrint print(&db, nullptr);
            deliveries::PrepareCMR(print, 1001, site);
            print.ExportPdf(PrintDocument::CMR, dir.filePath("cmr.pdf"));
            print.CloseAll();
        });
        QVERIFY(QFileInfo(dir.filePath("cmr.pdf")).size() > 0);
        checkBudget(requests, CmrBudget);
    }

    void sixteenOrdersOfAClientInvoiced()
    {
        // a client of the demonstration data with 16 delivered orders, all of them invoiced at once
        const QString code = QStringLiteral("Cli0000000007");
        qint64 client = 0;
        QDate from, to;
        int orders = 0;
        {
            fb::Transaction tr(s_->db(), fb::ReadCommittedRead);
            fb::Statement st(tr, "select P_ID, min(S_DATE_CREATION), max(S_DATE_CREATION), count(*) from LIVRAISONS0 "
                                 "where P_ID_COURANT = :code and S_SUIVI in ('Livrée', 'R_Livrée') group by 1");
            st.setString("code", code);
            st.execute();
            QVERIFY(st.fetch());
            client = st.asInt64(0);
            from = st.asDate(1);
            to = st.asDate(2);
            orders = st.asInteger(3);
            tr.commit();
        }
        s_->db().close();
        QCOMPARE(orders, 16);
        int taken = 0;
        qint64 invoice = 0;
        const quint64 requests = onFreshConnection([&](fb::Database &db) {
            TcdsFactures factures;
            factures.SetUIBDatabase(&db);
            factures.openEmpty();
            TcdsFactureDetails lignes;
            lignes.SetUIBDatabase(&db);
            operations::Facturation facturation(db, factures, lignes, 1, QString());
            facturation.NouvelleFacture();
            const QVariantMap company = operations::ClientParCode(db, code);
            facturation.AppliquerClient(company, operations::FacturationDe(db, client));
            taken = facturation.Importer(operations::ModeImport::Standard, from, to, false);
            invoice = factures.field("ID").asInt64();
        });
        QCOMPARE(taken, orders);
        QCOMPARE(scalar(QString("select count(*) from LIVRAISONS0 where S_FACTURE_NUM = %1").arg(invoice)), orders);
        QCOMPARE(scalar(QString("select count(*) from FACTURE_DETAILS where ID_FACTURE = %1").arg(invoice)),
                 4 * orders);
        checkBudget(requests, InvoiceBudget);
    }

    // The board on every order of the demonstration data's first site, then again after one order changed.
    void theBoardAndItsRefreshAfterASave()
    {
        const int site = scalar("select first 1 S_ID_SITE from LIVRAISONS0 group by 1 order by count(*) desc");
        const int orders = scalar(QString("select count(*) from LIVRAISONS0 where S_ID_SITE = %1 and "
                                          "coalesce(T_NOM, '') <> 'Enlèvement'")
                                      .arg(site));
        const int changed = scalar(QString("select max(S_ID) from LIVRAISONS0 where S_ID_SITE = %1").arg(site));
        s_->db().close();
        QVERIFY(orders >= 100);
        const QDate from(2000, 1, 1), to(2100, 1, 1);
        TcdsLivraisons2012 board;
        quint64 refresh = 0;
        const quint64 load = onFreshConnection([&](fb::Database &db) {
            board.SetUIBDatabase(&db);
            board.FiltresTltsLivToutes(site, from, to);
            QCOMPARE(board.recordCount(), orders);
            const quint64 before = db.roundTrips();
            board.RefreshOrder(changed, [&] { board.FiltresTltsLivToutes(site, from, to); });
            refresh = db.roundTrips() - before;
            QCOMPARE(board.recordCount(), orders);
            board.SetUIBDatabase(nullptr);
        });
        checkBudget(load, BoardBudget);
        checkBudget(refresh, BoardRefreshBudget);
    }

private:
    // The budgets: the counts of today with a little room, far below the counts before the requests were grouped
    // (143 for the calculator, 89 for a CMR, 738 for an invoice of 16 orders, a board that read each order's
    // comment and each payer on its own and loaded whole again after a save). Today: 23, 18, 45, 16 and 4.
    static constexpr quint64 CalculatorBudget = 26;
    static constexpr quint64 CmrBudget = 20;
    static constexpr quint64 InvoiceBudget = 50;
    static constexpr quint64 BoardBudget = 19;
    static constexpr quint64 BoardRefreshBudget = 6;

    quint64 onFreshConnection(const std::function<void(fb::Database &)> &action)
    {
        fb::Database db;
        TestDatabase::configure(db, s_->name());
        const quint64 before = db.roundTrips();
        action(db);
        db.close();
        return db.roundTrips() - before;
    }

    static void checkBudget(quint64 requests, quint64 budget)
    {
        qInfo("%llu requêtes (budget %llu)", static_cast<unsigned long long>(requests),
              static_cast<unsigned long long>(budget));
        QVERIFY2(requests > 0, "aucune requête comptée : la connexion ne passe pas par le serveur");
        QVERIFY2(requests <= budget,
                 qPrintable(QString("%1 requêtes au serveur, au-delà du budget de %2").arg(requests).arg(budget)));
    }

    int scalar(const QString &sql)
    {
        fb::Transaction tr(s_->db(), fb::ReadCommittedRead);
        fb::Statement st(tr, sql);
        st.execute();
        const int value = st.fetch() ? st.asInteger(0) : 0;
        tr.commit();
        return value;
    }

    std::unique_ptr<ServerDatabase> s_;
};
CADRELLE_TEST(TestRequestBudgets)

#include "tst_request_budgets.moc"
