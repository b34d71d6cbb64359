#include "MessageRecorder.h"
#include "Screenshots.h"
#include "ServerDatabase.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "deliveries/OrderPrints.h"
#include "deliveries/TcdsLivraisons2012.h"
#include "deliveries/TcdsLivraisons2013.h"
#include "deliveries/TcdsLivraisonsEtapes.h"
#include "deliveries/ui/TfLivraisons.h"
#include "deliveries/ui/TfLivraisonsEdit2013.h"
#include "operations/Facturation.h"
#include "operations/TcdsFactureDetails.h"
#include "operations/TcdsFactures.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/recordset/RecordSet.h"
#include "pricing/CalculPrixSites.h"
#include "pricing/TdmCalculTrans.h"
#include "pricing/TransporteursFavoris.h"
#include "printing/TdmPrint.h"
#include "session/AppValues.h"
#include "session/WorkContext.h"

#include <QRadioButton>
#include <QTabWidget>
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

    // An order of the site changed in its window and saved, then its stages shown, while the board of the site is
    // open: the window's checks, the order's row, its first stage (made by the first save, brought up to date by
    // the next) and the board's refresh.
    void anOrderSavedWithItsStageWhileTheBoardIsOpen_data()
    {
        QTest::addColumn<bool>("withStage");
        QTest::newRow("its first stage made") << false;
        QTest::newRow("its first stage following it") << true;
    }
    void anOrderSavedWithItsStageWhileTheBoardIsOpen()
    {
        QFETCH(bool, withStage);
        const int site = scalar("select first 1 S_ID_SITE from LIVRAISONS0 group by 1 order by count(*) desc");
        const qint64 order = scalar(QString("select max(S_ID) from LIVRAISONS0 L where S_ID_SITE = %1 and "
                                            "S_FACTURE_NUM is null and coalesce(T_NOM, '') <> 'Enlèvement' and "
                                            "coalesce(S_ID_PARTENAIRE, 0) = 0 and exists(select 1 from "
                                            "LIVRAISONS_ETAPES E where E.S_ID_LIVRAISONS = L.S_ID)")
                                        .arg(site));
        QVERIFY(order > 0);
        if (!withStage)
            execute(QString("delete from LIVRAISONS_ETAPES where S_ID_LIVRAISONS = %1").arg(order));
        const int weight = scalar(QString("select coalesce(C_POIDS, 0) from LIVRAISONS0 where S_ID = %1").arg(order));
        s_->db().close();
        MessageRecorder messages;
        quint64 save = 0;
        onFreshConnection([&](fb::Database &db) {
            AppValues values;
            values.aID_Sites = site;
            values.aLogin = QStringLiteral("admin");
            values.aMonnaie = QStringLiteral("€");
            const WorkContext context{.database = &db, .values = &values};
            TfLivraisons board(context);
            board.control<QRadioButton>("rbToutes")->click();
            TfLivraisonsEdit2013 window(context, {{"S_ID", order}});
            window.setAttribute(Qt::WA_DeleteOnClose, false);
            WaitForTimer(window, "tClientDetails");
            Settle(window);
            const quint64 before = db.roundTrips();
            platform::RecordSet &edited = *window.CDSLivraisonsEdit;
            edited.edit();
            edited.field("C_POIDS").setAsInteger(weight + 1);
            window.control<platform::DataNavigator>("DBnLivraisonsEdit")->click(platform::DataNavigator::Post);
            window.control<QTabWidget>("pgTransport")->setCurrentIndex(1);
            Settle(window);
            save = db.roundTrips() - before;
            QCOMPARE(window.cdsLivraisonsEtapes1->recordCount(), 1);
        });
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(" | ")));
        QCOMPARE(scalar(QString("select C_POIDS from LIVRAISONS0 where S_ID = %1").arg(order)), weight + 1);
        QCOMPARE(scalar(QString("select count(*) from LIVRAISONS_ETAPES where S_ID_LIVRAISONS = %1 and C_POIDS = %2")
                            .arg(order)
                            .arg(weight + 1)),
                 1);
        checkBudget(save, OrderSaveBudget);
    }

private:
    // The budgets: the counts of today with a little room, far below the counts before the requests were grouped
    // (143 for the calculator, 89 for a CMR, 738 for an invoice of 16 orders, a board that read each order's
    // comment and each payer on its own and loaded whole again after a save, an order's save of 41 to 45 with its
    // stage). Today: 23, 18, 45, 16, 4 and the save's count.
    static constexpr quint64 CalculatorBudget = 26;
    static constexpr quint64 CmrBudget = 20;
    static constexpr quint64 InvoiceBudget = 50;
    static constexpr quint64 BoardBudget = 19;
    static constexpr quint64 BoardRefreshBudget = 6;
    static constexpr quint64 OrderSaveBudget = 14;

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

    void execute(const QString &sql)
    {
        fb::Transaction tr(s_->db());
        tr.executeImmediate(sql);
        tr.commit();
    }

    std::unique_ptr<ServerDatabase> s_;
};
CADRELLE_TEST(TestRequestBudgets)

#include "tst_request_budgets.moc"
