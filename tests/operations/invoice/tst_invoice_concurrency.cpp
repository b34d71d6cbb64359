#include "DemoInvoicing.h"
#include "InvoiceFixture.h"
#include "TestRegistry.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace
{

// How many statements of other connections, of this process or another, are reading orders with a lock: an
// invoice waiting for orders that another transaction holds.
int lockingReads(fb::Database &db)
{
    return demoinvoicing::count(db, "select count(*) from MON$STATEMENTS where MON$STATE = 1 and MON$ATTACHMENT_ID "
                                    "<> current_connection and MON$SQL_TEXT containing 'with lock'");
}

// Another workstation in the middle of an invoice: its transaction has marked the orders with its invoice and
// holds them until commit().
struct InvoiceInProgress {
    InvoiceInProgress(const QString &database, const QString &marks)
    {
        TestDatabase::configure(db, database);
        transaction = std::make_unique<fb::Transaction>(db);
        transaction->executeImmediate(marks);
    }
    void commit() { transaction->commit(); }

    fb::Database db;
    std::unique_ptr<fb::Transaction> transaction;
};

} // namespace

// Invoices made at the same time of the same orders: the first takes them, the second waits for it and then
// finds nothing left to invoice. Never two invoices holding the same orders.
class TestConcurrentInvoices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void twoCommandsStartedTogetherGiveOneInvoice_data()
    {
        QTest::addColumn<bool>("heldFirst");
        for (int i = 1; i <= 3; ++i)
            QTest::addRow("started together, %d", i) << false;
        // both wait for a third transaction that holds the orders, then race for them
        QTest::newRow("released together") << true;
    }
    void twoCommandsStartedTogetherGiveOneInvoice()
    {
        using namespace demoinvoicing;
        QFETCH(bool, heldFirst);
        TestDatabase base(TestDatabase::Demo);
        QTemporaryDir dir;
        std::unique_ptr<InvoiceInProgress> holder;
        if (heldFirst)
            holder = std::make_unique<InvoiceInProgress>(
                base.path(),
                "update LIVRAISONS0 set S_REF_CLIENT = S_REF_CLIENT where P_ID_COURANT = '" + Client + "'");

        QProcess first, second;
        first.start(cli(), arguments(base.path(), dir.filePath("premiere.pdf")));
        second.start(cli(), arguments(base.path(), dir.filePath("seconde.pdf")));
        if (holder) {
            QTRY_VERIFY_WITH_TIMEOUT(lockingReads(base.db()) == 2, 120000);
            base.db().disconnect();
            holder->transaction->rollback();
        }
        const Run runs[] = {finish(first), finish(second)};

        const bool firstWon = runs[0].status == 0;
        const Run &won = runs[firstWon ? 0 : 1];
        const Run &refused = runs[firstWon ? 1 : 0];
        QVERIFY2(won.status == 0, qPrintable(won.err));
        QCOMPARE(won.out.split('\n').value(1), Result);
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.trimmed().endsWith("Aucune livraison à facturer."), qPrintable(refused.err));
        QVERIFY(refused.out.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(firstWon ? "seconde.pdf" : "premiere.pdf")));
        QVERIFY(QFile::exists(dir.filePath(firstWon ? "premiere.pdf" : "seconde.pdf")));

        QCOMPARE(invoices(base), DemoInvoices + 1);
        QCOMPARE(ordersByInvoice(base), (QMap<int, int>{{DemoInvoices + 1, Orders}}));
        QCOMPARE(halfMade(base), QString());
    }

    // The window's import obeys the same rule: while another workstation is invoicing the client's orders, the
    // import waits for it, then finds them invoiced.
    void theWindowsImportWaitsForAnInvoiceOfTheSameOrders()
    {
        InvoiceFixture f;
        f.delivered(601, 100.00, dayOf(0, 3));
        f.delivered(602, 57.50, dayOf(0, 4));
        f.insert("FACTURES", {{"ID", 90}, {"F_ID", "LYO90"}, {"F_PRIX_HT", 0}, {"F_PRIX_TTC", 0}});
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        w.NouvelleFacture();
        QTest::mouseClick(w.control<QPushButton>("bClient"), Qt::LeftButton);
        QTest::keyClicks(w.control<QLineEdit>("eRechercheClient"), "Cli0000000005");
        QTest::mouseClick(w.control<QPushButton>("bAjouterALaFacture"), Qt::LeftButton);
        QCOMPARE(w.control<TcdsFactures>("cdsFacturesEditions")->field("C_ID_CLIENT").asInteger(), 5);

        InvoiceInProgress other(f.base.path(), "update LIVRAISONS0 set S_FACTURE_NUM = 90 where S_ID in (601, 602)");
        // it commits once the window's import is waiting for its orders
        std::atomic<bool> sawTheWait = false;
        std::thread committer([&] {
            fb::Database watcher;
            TestDatabase::configure(watcher, f.base.path());
            QDeadlineTimer deadline(120000);
            while (!sawTheWait && !deadline.hasExpired()) {
                sawTheWait = lockingReads(watcher) > 0;
                QThread::msleep(20);
            }
            watcher.disconnect();
            other.commit();
        });
        w.control<QAction>("aImporterDetailsJB")->trigger();
        w.control<QDateEdit>("dtpDebutJB")->setDate(dayOf(0, 1).date());
        w.control<QDateEdit>("dtpFinJB")->setDate(dayOf(0, 28).date());
        QTest::mouseClick(w.control<QPushButton>("bImporterNonFacture"), Qt::LeftButton);
        committer.join();

        QVERIFY(sawTheWait);
        QCOMPARE(messages.last(), "Aucune livraison à facturer pour ce client sur cette période.");
        QCOMPARE(f.mark(601).toInt(), 90);
        QCOMPARE(f.mark(602).toInt(), 90);
        QCOMPARE(f.base.count("FACTURE_DETAILS"), 0);
        QCOMPARE(f.scalar("select count(*) from FACTURES").toInt(), 1);
    }
};

CADRELLE_TEST(TestConcurrentInvoices)

#include "tst_invoice_concurrency.moc"
