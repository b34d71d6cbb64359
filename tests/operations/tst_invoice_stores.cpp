/*
 * Checks the invoice, invoice-line and company-billing stores against a fresh TestDatabase per
 * test, along with the client lookup used by invoices. Each test builds its rows either with raw
 * SQL through tdb.exec or through the stores themselves, then opens a store on tdb.db(). Results
 * are read back twice: from the store, and with direct SQL through tdb.scalar and tdb.count. That
 * way, what the store shows and what reached the table are checked separately. The three test
 * classes share no state; the helpers in the anonymous namespace only wire a store to the database
 * and append invoice lines.
 */
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "db/TStore.h"
#include "operations/Facturation.h"
#include "operations/TcdsFactureDetails.h"
#include "operations/TcdsFactures.h"
#include "platform/money/Currency.h"
#include "reference/TcdsEntreprisesFacturation.h"

#include <QTest>

using platform::Currency;

namespace {

// The database has to be set before open(), since open reads from it; tests that fetch through
// SelectFacture or SelectByEntreprise set it the same way but skip open() and let the select fetch
// the rows.
template <typename Store> void openOn(Store &store, TestDatabase &tdb)
{
    store.SetUIBDatabase(&tdb.db());
    store.open();
}

// Posts one line of quantity 1 under sort group 1 at the given position, so the unit and total
// prices both take the given amount. Amounts are parsed from text, and the callers write them with
// a comma as the decimal separator. A failed post makes QVERIFY fail the test and return from this
// helper.
void addLine(TcdsFactureDetails &lines, int invoice, int position, const QString &total)
{
    lines.append();
    lines.field("ID_FACTURE").setAsInteger(invoice);
    lines.field("ID_GROUPE_TRI").setAsInteger(1);
    lines.field("ID_TRI").setAsInteger(position);
    lines.field("QUANTITE").setAsInteger(1);
    lines.field("PRIX_UNITAIRE").setAsCurrency(Currency::parse(total));
    lines.field("PRIX_TOTAL").setAsCurrency(Currency::parse(total));
    QVERIFY(lines.post());
}

} // namespace

// Invoices: dates that mean "none", the currency written with the invoice, the lines deleted with it, exact
// money.
class TestInvoiceStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The row is inserted with SQL so that F_TERME and F_DATE_REGLEMENT hold 1899-12-30, the zero
    // date; the store must surface them as null with empty display text, while a real date such as
    // F_DATECREATION reads back unchanged.
    void theZeroDateReadsEmpty()
    {
        TestDatabase tdb;
        tdb.exec("insert into FACTURES (ID, F_DATECREATION, F_TERME, F_DATE_REGLEMENT) values (7, '2026-03-02', "
                 "'1899-12-30', '1899-12-30')");
        TcdsFactures invoices;
        openOn(invoices, tdb);
        QCOMPARE(invoices.recordCount(), 1);
        QCOMPARE(invoices.field("F_DATECREATION").asDate(), QDate(2026, 3, 2));
        QVERIFY(invoices.field("F_TERME").isNull());
        QVERIFY(invoices.field("F_DATE_REGLEMENT").isNull());
        QCOMPARE(invoices.field("F_TERME").displayText(), QString());
    }

    void theCurrencyIsWrittenWithTheInvoiceOrNothingIs()
    {
        TestDatabase tdb;
        TcdsFactures invoices;
        openOn(invoices, tdb);
        invoices.append();
        invoices.field("C_NOM").setAsString("Fromagerie Perrin");
        invoices.field("F_MONNAIE").setAsString("€");
        QVERIFY(invoices.post());
        // ID is filled in by the post, so a positive value shows the new row got its key before
        // the SQL reads below use it.
        const int id = invoices.field("ID").asInteger();
        QVERIFY(id > 0);
        QCOMPARE(tdb.scalar(QString("select F_MONNAIE from FACTURES where ID = %1").arg(id)).toString(), "€");

        // nothing else changed: the currency alone is written again
        invoices.edit();
        invoices.field("F_MONNAIE").setAsString("$");
        QVERIFY(invoices.post());
        QCOMPARE(tdb.scalar(QString("select F_MONNAIE from FACTURES where ID = %1").arg(id)).toString(), "$");

        // a refused currency takes the invoice back with it, and the post does not happen
        tdb.exec("alter table FACTURES add constraint CHK_MONNAIE check (F_MONNAIE <> 'XXX')");
        // The check constraint is added after the first invoice exists and refuses only 'XXX', so
        // the earlier row stays valid and only this append meets the refusal.
        invoices.append();
        invoices.field("C_NOM").setAsString("Meubles Rousseau");
        invoices.field("F_MONNAIE").setAsString("XXX");
        bool refused = false;
        try {
            // The refused post surfaces as an exception rather than a false return; the store
            // stays in editing state and FACTURES still holds the single first invoice, so the new
            // invoice row was not kept either.
            invoices.post();
        } catch (const std::exception &) {
            refused = true;
        }
        QVERIFY(refused);
        QVERIFY(invoices.isEditing());
        QCOMPARE(tdb.count("FACTURES"), 1);
    }

    void deletingAnInvoiceDeletesItsLines()
    {
        TestDatabase tdb;
        tdb.exec("insert into FACTURES (ID, C_NOM) values (1, 'Un')");
        tdb.exec("insert into FACTURES (ID, C_NOM) values (2, 'Deux')");
        // Lines are added through the line store for two invoices, so the delete can be checked to
        // reach only the lines whose ID_FACTURE matches the removed invoice: invoice 1 has two
        // lines and invoice 2 has one.
        TcdsFactureDetails lines;
        openOn(lines, tdb);
        addLine(lines, 1, 1, "10");
        addLine(lines, 1, 2, "20");
        addLine(lines, 2, 1, "30");
        TcdsFactures invoices;
        invoices.SetUIBDatabase(&tdb.db());
        // SelectFacture fetches just invoice 1 without open(), which the single-record count
        // confirms before the remove.
        invoices.SelectFacture(1);
        QCOMPARE(invoices.recordCount(), 1);
        QVERIFY(invoices.remove());
        QCOMPARE(tdb.count("FACTURES"), 1);
        QCOMPARE(tdb.scalar("select count(*) from FACTURE_DETAILS where ID_FACTURE = 1").toInt(), 0);
        QCOMPARE(tdb.scalar("select count(*) from FACTURE_DETAILS where ID_FACTURE = 2").toInt(), 1);
    }

    void moneyRoundTripsExactly()
    {
        TestDatabase tdb;
        tdb.exec("insert into FACTURES (ID) values (1)");
        TcdsFactureDetails lines;
        openOn(lines, tdb);
        // 0,10 and 0,20 are chosen because their binary floating-point sum is 0.30000000000000004
        // rather than 0.3; exact money has to sum to 0.30 both in Currency and in the database.
        addLine(lines, 1, 1, "0,10");
        addLine(lines, 1, 2, "0,20");
        TcdsFactures invoices;
        invoices.SetUIBDatabase(&tdb.db());
        invoices.SelectFacture(1);
        QVERIFY(invoices.edit());
        // The total is summed from the lines store rather than in SQL, so Currency's own addition
        // is what gets written to F_PRIX_HT.
        lines.SelectByFacture(1);
        Currency total;
        for (lines.first(); !lines.eof(); lines.next())
            total += lines.field("PRIX_TOTAL").asCurrency();
        invoices.field("F_PRIX_HT").setAsCurrency(total);
        QVERIFY(invoices.post());
        // RDB$DATABASE holds a single row in Firebird, so this count is 1 exactly when the lines'
        // SQL sum equals 0.3 and 0 otherwise.
        QCOMPARE(tdb.scalar("select count(*) from RDB$DATABASE where (select sum(PRIX_TOTAL) from FACTURE_DETAILS) = 0.3")
                     .toInt(),
                 1);
        QCOMPARE(tdb.scalar("select count(*) from FACTURES where F_PRIX_HT = 0.3").toInt(), 1);
        // After Refresh the value comes from the table again, so the comparison covers the read
        // path as well as the write.
        invoices.Refresh();
        QCOMPARE(invoices.field("F_PRIX_HT").asCurrency(), Currency::parse("0,30"));
        lines.Refresh();
        QCOMPARE(lines.recordCount(), 2);
    }
};

// Billing data: one row per company however often it is posted.
class TestBillingDataStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void postEditPostLeavesOneRow()
    {
        TestDatabase tdb;
        TcdsEntreprisesFacturation billing;
        billing.SetUIBDatabase(&tdb.db());
        // Selecting a company with no billing row gives an empty set that can still take an
        // append.
        billing.SelectByEntreprise(5);
        QVERIFY(billing.isEmpty());
        billing.append();
        billing.field("ID_ENTREPRISE").setAsInteger(5);
        billing.field("F_NOM").setAsString("Imprimerie Lambert");
        QVERIFY(billing.post());
        // Editing the record just posted must update that row; a second insert would leave two
        // rows for company 5 and fail the count below.
        QVERIFY(billing.edit());
        billing.field("F_PREFIXE").setAsString("LIL");
        QVERIFY(billing.post());
        QCOMPARE(tdb.count("ENTREPRISES_FACTURATION"), 1);
        QCOMPARE(tdb.scalar("select F_PREFIXE from ENTREPRISES_FACTURATION where ID_ENTREPRISE = 5").toString(),
                 "LIL");
    }

    void everyRowOfTheSelectIsARecord()
    {
        TestDatabase tdb;
        // Company 3 gets three rows and company 4 one; SelectByEntreprise(3) must turn each of
        // company 3's rows into a record and leave company 4's out.
        for (int company : {3, 3, 4, 3})
            tdb.exec(QString("insert into ENTREPRISES_FACTURATION (ID_ENTREPRISE) values (%1)").arg(company));
        TcdsEntreprisesFacturation billing;
        billing.SetUIBDatabase(&tdb.db());
        billing.SelectByEntreprise(3);
        QCOMPARE(billing.recordCount(), 3);
    }
};

// The invoice's company lookups read the comment and the invoice footer with the company's row up to 4 000 bytes,
// as a blob beyond: the texts come whole either way.
class TestInvoiceCompanyLookup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clientTextsComeWhole_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::newRow("none") << QVariant();
        QTest::newRow("empty") << QVariant(QString(""));
        // Each é takes two bytes in UTF-8, so 2000 of them make exactly 4 000 bytes, the largest
        // text read with the company's row; adding one ASCII 'a' gives 4 001 bytes and takes the
        // blob path.
        const QString atLimit(2000, QChar(u'é')); // two bytes each
        QTest::newRow("at the limit") << QVariant(atLimit);
        QTest::newRow("a byte over") << QVariant(atLimit + "a");
    }
    void clientTextsComeWhole()
    {
        QFETCH(QVariant, text);
        TestDatabase tdb;
        // The null row is written as SQL null and every other row as a quoted literal; both text
        // columns get the same value so that one loop can check them.
        const QString value = text.isNull() ? QString("null") : QString("'%1'").arg(text.toString());
        tdb.exec(QString("insert into ENTREPRISES (ID, NOM, COMMENT, PIED_FACTURE) values (5, 'Dupuis', %1, %2)")
                     .arg(value, value));
        // The category row ties company 5 to the code Cli0000000005 under 'Clients', which is the
        // code ClientParCode is called with.
        tdb.exec("insert into ENTREPRISES_CATEGORIES (ID_ENTREPRISES, ID_COURANT, CATEGORIES) values "
                 "(5, 'Cli0000000005', 'Clients')");
        const QVariantMap client = operations::ClientParCode(tdb.db(), "Cli0000000005");
        QCOMPARE(client.value("ID_E").toInt(), 5);
        for (const char *column : {"COMMENT", "PIED_FACTURE"}) {
            // Null must stay null and an empty string must stay non-null, so the null flag and the
            // text are compared separately.
            QCOMPARE(client.value(column).isNull(), text.isNull());
            QCOMPARE(client.value(column).toString(), text.toString());
        }
        // Whichever path read the text, the returned map must not keep a COMMENT key with
        // LongTextSuffix appended, only the plain column names.
        QVERIFY(!client.contains(QString("COMMENT") + LongTextSuffix));
    }
};

CADRELLE_TEST(TestInvoiceStore)
CADRELLE_TEST(TestBillingDataStore)
CADRELLE_TEST(TestInvoiceCompanyLookup)

#include "tst_invoice_stores.moc"
