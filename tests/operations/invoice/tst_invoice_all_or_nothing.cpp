#include "DemoInvoicing.h"
#include "InvoiceFixture.h"
#include "TestRegistry.h"

#include "operations/TcdsFactureDetails.h"
#include "operations/TcdsFactures.h"
#include "platform/money/Currency.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using platform::Currency;

namespace
{

// A file system of a few kilobytes mounted on a temporary folder for one test, where the machine lets the tests
// mount one (as root); unmounted at the end.
struct SmallDisk {
    explicit SmallDisk(int kilobytes)
    {
        QProcess mount;
        mount.start("mount", {"-t", "tmpfs", "-o", QString("size=%1k").arg(kilobytes), "tmpfs", dir.path()});
        mounted = mount.waitForFinished(30000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            QProcess::execute("umount", {dir.path()});
    }
    QString filePath(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    bool mounted = false;
};

// How many invoice lines connections other than this one have inserted, in this process or another.
int linesInsertedByOthers(fb::Database &db)
{
    return demoinvoicing::count(
        db, "select coalesce(sum(r.MON$RECORD_INSERTS), 0) from MON$ATTACHMENTS a join MON$TABLE_STATS t on "
            "t.MON$STAT_ID = a.MON$STAT_ID join MON$RECORD_STATS r on r.MON$STAT_ID = t.MON$RECORD_STAT_ID where "
            "a.MON$ATTACHMENT_ID <> current_connection and t.MON$TABLE_NAME = 'FACTURE_DETAILS'");
}

// The database refuses a statement, as a full or failing disk would: `trigger` raises "panne du disque".
void simulateFailure(InvoiceFixture &f, const QString &trigger)
{
    f.base.exec("create exception E_PANNE 'panne du disque'");
    f.base.exec(trigger);
    f.base.db().disconnect();
}

void chooseClient5(TfFacturesEdition &w)
{
    QTest::mouseClick(w.control<QPushButton>("bClient"), Qt::LeftButton);
    QTest::keyClicks(w.control<QLineEdit>("eRechercheClient"), "Cli0000000005");
    QTest::mouseClick(w.control<QPushButton>("bAjouterALaFacture"), Qt::LeftButton);
}

void importStandard(TfFacturesEdition &w, const QDate &du, const QDate &au)
{
    w.control<QAction>("aImporterDetails")->trigger();
    w.control<QDateEdit>("dtpDebutStandard")->setDate(du);
    w.control<QDateEdit>("dtpFinStandard")->setDate(au);
    QTest::mouseClick(w.control<QPushButton>("bCommencerImport"), Qt::LeftButton);
}

} // namespace

// Nothing of an invoice is kept before all of it is: killed, short of disk, or refused half way, an invoice
// leaves nothing, and the next attempt invoices the orders once.
class TestInvoiceAllOrNothing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aKilledInvoiceLeavesNothing_data()
    {
        QTest::addColumn<int>("killAfter"); // ms; 0: once it has written lines
        for (int ms : {400, 700, 1000, 1200})
            QTest::addRow("kill -9 at %d ms", ms) << ms;
        QTest::newRow("kill -9 among its lines") << 0;
    }
    void aKilledInvoiceLeavesNothing()
    {
        using namespace demoinvoicing;
        QFETCH(int, killAfter);
        TestDatabase base(TestDatabase::Demo);
        QTemporaryDir dir;
        QProcess run;
        run.start(cli(), arguments(base.path(), dir.filePath("tuee.pdf")));
        QVERIFY(run.waitForStarted());
        if (killAfter > 0) {
            QTest::qWait(killAfter);
        } else {
            int lines = 0;
            // the lines counted below say whether the run got that far
            (void)QTest::qWaitFor(
                [&] { return (lines = linesInsertedByOthers(base.db())) > 0 || run.state() != QProcess::Running; },
                120000);
            base.db().disconnect();
            QVERIFY2(lines > 0 && run.state() == QProcess::Running, "the invoice ended before its lines were seen");
        }
        run.kill();
        run.waitForFinished();

        // either it was committed whole before it died, or nothing of it is there
        QCOMPARE(halfMade(base), QString());
        const bool committed = invoices(base) == DemoInvoices + 1;
        if (committed)
            QCOMPARE(ordersByInvoice(base), (QMap<int, int>{{DemoInvoices + 1, Orders}}));
        else
            QCOMPARE(ordersByInvoice(base), (QMap<int, int>{{0, Orders}}));

        // the next run invoices what is left, once
        const Run again = invoice(base.path(), dir.filePath("encore.pdf"));
        if (committed) {
            QCOMPARE(again.status, 1);
            QVERIFY2(again.err.contains("Aucune livraison à facturer."), qPrintable(again.err));
        } else {
            QVERIFY2(again.status == 0, qPrintable(again.err));
            QCOMPARE(again.out.split('\n').value(1).section('\t', 1), Result.section('\t', 1));
        }
        QCOMPARE(invoices(base), DemoInvoices + 1);
        const QMap<int, int> byInvoice = ordersByInvoice(base);
        QCOMPARE(byInvoice.size(), 1);
        QVERIFY(byInvoice.firstKey() > DemoInvoices);
        QCOMPARE(byInvoice.first(), Orders);
        QCOMPARE(halfMade(base), QString());
    }

    // The PDF is written whole before the invoice is committed: on a full disk nothing is invoiced, the
    // previous file stays as it was, and the reason is said in French.
    void aPdfOnAFullDiskInvoicesNothing()
    {
        using namespace demoinvoicing;
        SmallDisk disk(16);
        if (!disk.mounted)
            QSKIP("no small file system can be mounted here (tmpfs needs root): the full disk is not tried");
        TestDatabase base(TestDatabase::Demo);
        const QString pdf = disk.filePath("facture.pdf");
        const QByteArray previous = "%PDF-1.4\n% la facture précédente\n";
        {
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(previous);
        }
        const Run run = invoice(base.path(), pdf);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QString("Impossible d'écrire le fichier PDF « %1 » : le disque est plein").arg(pdf)),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains("Rien n'a été facturé."), qPrintable(run.err));
        QVERIFY2(!run.err.contains("Unknown error"), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), previous);
        QCOMPARE(QDir(disk.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"facture.pdf"});

        QCOMPARE(invoices(base), DemoInvoices);
        QCOMPARE(ordersByInvoice(base), (QMap<int, int>{{0, Orders}}));
        QCOMPARE(halfMade(base), QString());
        // with room for it, the same invoice is made, once
        QTemporaryDir roomy;
        const Run again = invoice(base.path(), roomy.filePath("facture.pdf"));
        QVERIFY2(again.status == 0, qPrintable(again.err));
        QCOMPARE(again.out.split('\n').value(1).section('\t', 1), Result.section('\t', 1));
        QCOMPARE(ordersByInvoice(base).value(0), 0);
        QCOMPARE(halfMade(base), QString());
    }

    // The window's import refused on its third order writes no line, no mark and no invoice; the invoice being
    // made stays on screen with its client, and once the cause is gone the same import invoices all three.
    void anImportRefusedHalfWayWritesNothing()
    {
        InvoiceFixture f;
        f.delivered(701, 30.00, dayOf(0, 2), {{"S_REF_CLIENT", "PANNE-701"}}); // taken last: by number, downwards
        f.delivered(702, 20.00, dayOf(0, 3));
        f.delivered(703, 10.00, dayOf(0, 4));
        simulateFailure(f, "create trigger FACTURE_DETAILS_PANNE for FACTURE_DETAILS before insert as begin if "
                           "(new.REFERENCE containing 'PANNE') then exception E_PANNE; end");
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        auto *invoice = w.control<TcdsFactures>("cdsFacturesEditions");
        auto *lines = w.control<TcdsFactureDetails>("cdsFactureDetails1");
        w.NouvelleFacture();
        chooseClient5(w);
        importStandard(w, dayOf(0, 1).date(), dayOf(0, 28).date());

        QVERIFY2(messages.last().contains("panne du disque"), qPrintable(messages.texts.join('\n')));
        QCOMPARE(f.base.count("FACTURE_DETAILS"), 0);
        QCOMPARE(f.base.count("FACTURES"), 0);
        for (int order : {701, 702, 703})
            QVERIFY(f.mark(order).isNull());
        QCOMPARE(invoice->state(), platform::RecordSet::State::Insert);
        QCOMPARE(invoice->field("C_ID_CLIENT").asInteger(), 5);
        QCOMPARE(lines->recordCount(), 0);

        f.base.exec("drop trigger FACTURE_DETAILS_PANNE");
        f.base.db().disconnect();
        importStandard(w, dayOf(0, 1).date(), dayOf(0, 28).date());
        const qint64 id = currentInvoice(w);
        QVERIFY(id > 0);
        QCOMPARE(f.lineCount(id), 12);
        QCOMPARE(lines->recordCount(), 12);
        for (int order : {701, 702, 703})
            QCOMPARE(f.mark(order).toLongLong(), id);
        QCOMPARE(f.invoiceValue(id, "cast(F_PRIX_HT as varchar(30))").toString(), "60.0000");
        QCOMPARE(f.invoiceValue(id, "F_ID").toString(), QString("LYO%1").arg(id));
    }

    // "Calcul Facture" writes the price being typed and the totals together: refused, neither is written, and
    // the typed price stays in its line.
    void aRefusedCalculFactureWritesNeitherLineNorTotals()
    {
        InvoiceFixture f;
        f.delivered(801, 100.00, dayOf(0, 2));
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        QVERIFY(w.FactureUneLivraison(801));
        const qint64 id = currentInvoice(w);
        simulateFailure(f, "create trigger FACTURES_PANNE for FACTURES before update as begin if (new.F_PRIX_HT is "
                           "distinct from old.F_PRIX_HT) then exception E_PANNE; end");
        auto *lines = w.control<TcdsFactureDetails>("cdsFactureDetails1");
        QVERIFY(lines->locate("ID_TRI", 1));
        lines->edit();
        lines->field("PRIX_TOTAL").setAsCurrency(Currency::parse("120,40"));
        QTest::mouseClick(w.control<QPushButton>("bCalculFacture"), Qt::LeftButton);

        QVERIFY2(messages.last().contains("panne du disque"), qPrintable(messages.texts.join('\n')));
        QCOMPARE(f.scalar(QString("select cast(sum(PRIX_TOTAL) as varchar(30)) from FACTURE_DETAILS where "
                                  "ID_FACTURE = %1")
                              .arg(id))
                     .toString(),
                 "100.0000");
        QCOMPARE(f.invoiceValue(id, "cast(F_PRIX_HT as varchar(30))").toString(), "100.0000");
        QCOMPARE(lines->state(), platform::RecordSet::State::Edit);
        QCOMPARE(lines->field("PRIX_TOTAL").asCurrency(), Currency::parse("120,40"));

        f.base.exec("drop trigger FACTURES_PANNE");
        f.base.db().disconnect();
        QTest::mouseClick(w.control<QPushButton>("bCalculFacture"), Qt::LeftButton);
        QCOMPARE(f.invoiceValue(id, "cast(F_PRIX_HT as varchar(30))").toString(), "120.4000");
        QCOMPARE(f.invoiceValue(id, "cast(F_PRIX_TTC as varchar(30))").toString(), "144.4800");
    }
};

CADRELLE_TEST(TestInvoiceAllOrNothing)

#include "tst_invoice_all_or_nothing.moc"
