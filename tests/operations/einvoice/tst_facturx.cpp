/*
 * Builds demonstration invoices with makeInvoice, exports them as Factur-X, and checks them with
 * external schema and EN 16931 tools. It also reads back each PDF with LireFichierFacture and
 * compares the result with the stored FACTURES columns. One data-driven test alters a made
 * invoice, then expects a refusal message and an empty folder. The other two classes run the
 * invoice reader on example files, and the ISO country, currency and IBAN helpers on table rows.
 * The anonymous-namespace helpers each read one value and then disconnect the database before
 * returning.
 */
#include "EInvoiceChecks.h"
#include "EInvoiceFixture.h"
#include "TestRegistry.h"

#include "operations/CodesIso.h"
#include "operations/FactureElectronique.h"
#include "operations/LectureFacture.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace einvoicefixture;
using platform::Currency;

namespace
{

// XMP namespace under which xmpValue looks up the Factur-X properties checked for each PDF:
// DocumentType, DocumentFileName, Version and ConformanceLevel.
const QString Fx = QStringLiteral("urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#");

// A client code with the first and last day of one month, passed as the du/au range of
// makeInvoice.
struct Busiest {
    QString client;
    QDate du, au;
};

// The client of site 1 with the most delivered orders in one calendar month, and that month.
Busiest busiestMonth(TestDatabase &base)
{
    fb::Transaction transaction(base.db());
    // Columns 1 and 2 are the year and month of the group. Ties on the count are broken by client
    // code, so the same data always gives the same client and month.
    fb::Statement query(transaction, "select first 1 P_ID_COURANT, extract(year from S_DATE_CREATION), "
                                     "extract(month from S_DATE_CREATION), count(*) from LIVRAISONS0 where S_SUIVI in "
                                     "('Livrée', 'R_Livrée') and S_ID_SITE = 1 and P_ID_COURANT is not null "
                                     "group by 1, 2, 3 order by 4 desc, 1");
    query.execute();
    query.fetch();
    // The range runs from the 1st to the day before the next month's 1st, so a February ends on
    // the 28th or 29th as the year requires.
    const QDate first(query.asInteger(1), query.asInteger(2), 1);
    Busiest b{query.asString(0), first, first.addMonths(1).addDays(-1)};
    query.close();
    transaction.commit();
    // Every helper here disconnects after reading, so the next step starts without a connection
    // left open.
    base.db().disconnect();
    return b;
}

// The client with the most delivered orders of site 1 over the whole data.
QString busiestClient(TestDatabase &base)
{
    // Unlike busiestMonth, this counts over all dates, so the client found is the one with the
    // longest invoice.
    const QString code = base.scalar("select first 1 P_ID_COURANT from LIVRAISONS0 where S_SUIVI in ('Livrée', "
                                     "'R_Livrée') and S_ID_SITE = 1 and P_ID_COURANT is not null group by 1 "
                                     "order by count(*) desc, 1")
                             .toString();
    base.db().disconnect();
    return code;
}

// The cast to numeric(18,2) gives a text with two decimals, which Currency::parse reads. Comparing
// it with what the PDF says is then a comparison to the cent. The column name is pasted into the
// SQL, so callers pass only literal names.
Currency stored(TestDatabase &base, qint64 id, const char *column)
{
    const QString text =
        base.scalar(QString("select cast(%1 as numeric(18,2)) from FACTURES where ID = %2").arg(column).arg(id))
            .toString();
    base.db().disconnect();
    return Currency::parse(text);
}

QString storedText(TestDatabase &base, qint64 id, const char *column)
{
    const QString text = base.scalar(QString("select %1 from FACTURES where ID = %2").arg(column).arg(id)).toString();
    base.db().disconnect();
    return text;
}

// Only lines with a PRIX_TOTAL are counted, because the number of lines read back from the PDF is
// compared with this count.
int pricedLines(TestDatabase &base, qint64 id)
{
    const int n =
        base.scalar(QString("select count(*) from FACTURE_DETAILS where ID_FACTURE = %1 and PRIX_TOTAL is not null")
                        .arg(id))
            .toInt();
    base.db().disconnect();
    return n;
}

// One exported variant: its name, its invoice ID, and the paths in the temporary folder where
// exportInvoice writes its PDF and XML.
struct Case {
    QString name;
    qint64 id = 0;
    QString pdf, xml;
};

} // namespace

// Every invoice PDF is a Factur-X invoice at the EN 16931 profile: the attached XML follows the CII schema and
// breaks no rule of EN 16931, says the stored totals to the cent, and the PDF/A-3b file carries it as factur-x.xml
// with /AF and the Factur-X metadata. An invoice that cannot be one is refused with what to fill, and no file.
class TestFacturXInvoices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theInvoicesOfTheDemonstrationAreValidFacturX()
    {
        // missingTools names the external checkers that are lacking, and the whole test is skipped
        // with that text.
        if (const QString missing = einvoice::missingTools(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        TestDatabase base(TestDatabase::Demo);
        QTemporaryDir dir;
        const Busiest month = busiestMonth(base);
        const QString busiest = busiestClient(base);
        // A fixed start used with today as the range end, so the long invoice takes every
        // delivered order of the busiest client.
        const QDate always(2000, 1, 1);
        const QDate today = QDate::currentDate();
        QList<Case> cases;
        // A failing QVERIFY2 inside the lambda returns from the lambda only: that case is not
        // added, while the test function goes on and ends as failed.
        auto add = [&](const QString &name, qint64 id) {
            QVERIFY2(id > 0, qPrintable(name));
            cases << Case{name, id, dir.filePath(name + ".pdf"), dir.filePath(name + ".xml")};
        };

        // The order of these add calls fixes the indices used at the end: 0 the plain month, 1 the
        // surcharge, 2 the credit note, 3 the special characters, 4 the long invoice, 5 the due
        // date only, 6 the German client.
        add("mois-client", makeInvoice(base, month.client, month.du, month.au));
        // Same client and month as case 0 with F_MAJC set. The check at the end expects the charge
        // read back to be above zero and the page count to equal case 0's.
        add("surcharge-gasoil", makeInvoice(base, month.client, month.du, month.au, [](TcdsFactures &f) {
                f.field("F_MAJC").setAsCurrency(Currency::parse("7,5"));
            }));
        // The type "Facture d'avoir" is expected back as type code 381, all other cases as 380.
        add("avoir", makeInvoice(base, month.client, month.du, month.au,
                                 [](TcdsFactures &f) { f.field("F_TYPE").setAsString("Facture d'avoir"); }));
        // names with ampersands, quotes, angle brackets and accents, on the client and its orders
        base.exec("update ENTREPRISES E set E.NOM = 'Vins & Spiritueux \"Zoé\" <Été>' where E.ID = (select "
                  "ID_ENTREPRISES from ENTREPRISES_CATEGORIES where ID_COURANT = '" +
                  month.client + "')");
        // The doubled quote in l''Œuf is the SQL escape for one apostrophe. These updates run
        // after the first three invoices are made and before the fourth.
        base.exec("update LIVRAISONS0 set L_NOM = 'Épicerie l''Œuf & Cie <Noël>' where P_ID_COURANT = '" +
                  month.client + "'");
        base.db().disconnect();
        add("esperluettes-accents", makeInvoice(base, month.client, month.du, month.au));
        // Every delivered order of the client with the most orders overall, which the final check
        // expects to fill at least two pages.
        add("plusieurs-pages", makeInvoice(base, busiest, always, today));
        // Clearing F_ECHEANCE and setting F_TERME leaves a due date without payment terms. The
        // refusal table shows that exporting with neither of the two is refused.
        add("echeance-seule", makeInvoice(base, month.client, month.du, month.au, [](TcdsFactures &f) {
                f.field("F_ECHEANCE").setAsString("");
                f.field("F_TERME").setAsDate(QDate::currentDate().addDays(30));
            }));
        // an invoice of the demonstration data itself, to a German client without SIREN
        add("demo-allemagne", base.scalar("select ID from FACTURES where C_PAYS = 'Allemagne'").toLongLong());
        base.db().disconnect();

        QStringList xmls;
        for (const Case &c : cases) {
            // exportInvoice returns a refusal text, and an empty text means both files were
            // written.
            const QString refusal = exportInvoice(base, c.id, c.pdf, c.xml);
            QVERIFY2(refusal.isEmpty(), qPrintable(c.name + " : " + refusal));
            xmls << c.xml;
        }
        // a copy with a wrong grand total and a misspelt element shows that the checks do see a broken invoice
        const QString spoilt = dir.filePath("total-faux.xml");
        {
            // The spoilt copy starts from case 0. The regex takes the grand total's content up to
            // the next '<' and writes that '<' back, so <ram:GrandTotalAmount>1234.56</… becomes
            // <ram:GrandTotalAmount>1.00</…. Renaming TypeCode to Typ breaks the schema.
            QString xml = QString::fromUtf8(contentOf(cases[0].xml));
            xml.replace(QRegularExpression("<ram:GrandTotalAmount>[^<]*<"), "<ram:GrandTotalAmount>1.00<");
            xml.replace("<ram:TypeCode>380</ram:TypeCode>", "<ram:Typ>380</ram:Typ>");
            // The file is written inside a block so QFile closes and flushes it before the
            // checkers read it.
            QFile f(spoilt);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(xml.toUtf8());
        }
        // The good files are checked together and must give no schema error. The spoilt one alone
        // must give at least one, or the checker is not really looking.
        const QStringList schema = einvoice::schemaErrors(xmls);
        QVERIFY2(schema.isEmpty(), qPrintable(schema.join('\n')));
        QVERIFY(!einvoice::schemaErrors({spoilt}).isEmpty());
        // fatalAssertions maps each XML path to its broken rules. The wrong grand total must show
        // up as BR-CO-15 on the spoilt file, and no good file may have any entry.
        const QHash<QString, QStringList> broken = einvoice::fatalAssertions(xmls + QStringList{spoilt});
        for (const Case &c : cases)
            QVERIFY2(broken.value(c.xml).isEmpty(), qPrintable(c.name + " : " + broken.value(c.xml).join('\n')));
        QVERIFY2(broken.value(spoilt).join('\n').contains("BR-CO-15"), qPrintable(broken.value(spoilt).join('\n')));

        for (const Case &c : cases) {
            const QByteArray xml = contentOf(c.xml);
            const einvoice::PdfFacts facts = einvoice::inspectPdf(c.pdf);
            // The PDF/A-3 checks are given the attachment name and the exact bytes the attachment
            // must hold.
            const QStringList faults = einvoice::pdfA3Faults(facts, "factur-x.xml", xml);
            QVERIFY2(faults.isEmpty(), qPrintable(c.name + " : " + faults.join(", ")));
            QCOMPARE(einvoice::xmpValue(facts.xmp, Fx, "DocumentType"), QString("INVOICE"));
            QCOMPARE(einvoice::xmpValue(facts.xmp, Fx, "DocumentFileName"), QString("factur-x.xml"));
            QCOMPARE(einvoice::xmpValue(facts.xmp, Fx, "Version"), QString("1.0"));
            QCOMPARE(einvoice::xmpValue(facts.xmp, Fx, "ConformanceLevel"), QString("EN 16931"));

            // read back from the PDF: the stored totals to the cent, the parties, the number and the type
            const operations::FactureLue read = operations::LireFichierFacture(c.pdf);
            // F_PRIX_HT is the sum of the lines before the charge F_PMAJC, so with 100.00 and 7.50
            // stored, the read totalHt must be 107.50.
            QCOMPARE(read.totalLignes, stored(base, c.id, "F_PRIX_HT"));
            QCOMPARE(read.charges, stored(base, c.id, "F_PMAJC"));
            QCOMPARE(read.totalHt, stored(base, c.id, "F_PRIX_HT") + stored(base, c.id, "F_PMAJC"));
            QCOMPARE(read.tva, stored(base, c.id, "F_PTVA"));
            QCOMPARE(read.totalTtc, stored(base, c.id, "F_PRIX_TTC"));
            // The amount due is expected to equal the TTC total.
            QCOMPARE(read.aPayer, stored(base, c.id, "F_PRIX_TTC"));
            QCOMPARE(read.numero, storedText(base, c.id, "F_ID"));
            QCOMPARE(read.typeCode, QString(c.name == "avoir" ? "381" : "380"));
            QCOMPARE(read.vendeur.siren, storedText(base, c.id, "V_SIREN"));
            QCOMPARE(read.vendeur.nom, storedText(base, c.id, "V_NOM"));
            QCOMPARE(read.acheteur.nom, storedText(base, c.id, "C_NOM"));
            QCOMPARE(read.lignes.size(), pricedLines(base, c.id));
        }
        // the surcharge is the document's charge, the names keep their signs, the long invoice its pages
        QCOMPARE(einvoice::inspectPdf(cases[1].pdf).pages, einvoice::inspectPdf(cases[0].pdf).pages);
        QVERIFY(operations::LireFichierFacture(cases[1].pdf).charges > Currency());
        // Ampersands, quotes, angle brackets and accents must come back exactly as stored after
        // the export and the read.
        QCOMPARE(operations::LireFichierFacture(cases[3].pdf).acheteur.nom, QString("Vins & Spiritueux \"Zoé\" <Été>"));
        QVERIFY(operations::LireFichierFacture(cases[3].pdf)
                    .lignes.first()
                    .description.contains("Épicerie l'Œuf & Cie <Noël>"));
        QVERIFY2(einvoice::inspectPdf(cases[4].pdf).pages >= 2, "la longue facture tient sur une page");
    }

    // Each row gives the SQL changes made to a fresh invoice and a fragment that the refusal
    // message must contain.
    void anInvoiceThatCannotBeValidIsRefusedWithoutFile_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("message");
        QTest::newRow("ni échéance ni conditions")
            << QStringList{"update FACTURES set F_ECHEANCE = null, F_TERME = null"}
            << "ni conditions de paiement (« Code échéance ») ni date d'échéance (« Terme »)";
        QTest::newRow("sans SIREN du vendeur")
            << QStringList{"update FACTURES set V_SIREN = null"} << "n'a pas le SIREN du vendeur";
        QTest::newRow("SIREN du vendeur de huit chiffres")
            << QStringList{"update FACTURES set V_SIREN = '81234567'"} << "n'a pas neuf chiffres";
        QTest::newRow("sans numéro de TVA du vendeur")
            << QStringList{"update FACTURES set V_TVA = null, V_TVA_INTRACOMMUNAUTAIRE = null"}
            << "numéro de TVA intracommunautaire du vendeur";
        QTest::newRow("sans nom du client")
            << QStringList{"update FACTURES set C_NOM = null, F_NOM = null"} << "n'a pas le nom du client";
        // This statement already has a where clause, so it is run as written. It picks the
        // lowest-ID priced line of the invoice with the highest ID.
        QTest::newRow("ligne sans montant")
            << QStringList{"update FACTURE_DETAILS set PRIX_TOTAL = null where ID = (select min(ID) from "
                           "FACTURE_DETAILS where PRIX_TOTAL is not null and ID_FACTURE = (select max(ID) from "
                           "FACTURES))"}
            << "n'a pas de montant";
        QTest::newRow("monnaie sans code") << QStringList{"update FACTURES set F_MONNAIE = '¤'"} << "monnaie « ¤ »";
        QTest::newRow("pays inconnu") << QStringList{"update FACTURES set C_PAYS = 'Atlantide'"}
                                      << "pays « Atlantide » du client";
        // An intracommunity VAT number made only of digits, with no country prefix.
        QTest::newRow("TVA du client sans pays")
            << QStringList{"update FACTURES set F_TVA_INTRACOMMUNAUTAIRE = '12345678901'"} << "n'en est pas un";
        // Changing a line's price without recalculating leaves the stored totals stale, and the
        // refusal asks to click "Calcul Facture".
        QTest::newRow("totaux périmés")
            << QStringList{"update FACTURE_DETAILS set PRIX_TOTAL = PRIX_TOTAL + 10 where ID = (select min(ID) from "
                           "FACTURE_DETAILS where PRIX_TOTAL is not null and ID_FACTURE = (select max(ID) from "
                           "FACTURES))"}
            << "cliquez sur « Calcul Facture »";
    }
    void anInvoiceThatCannotBeValidIsRefusedWithoutFile()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, message);
        TestDatabase base(TestDatabase::Demo);
        const Busiest month = busiestMonth(base);
        const qint64 id = makeInvoice(base, month.client, month.du, month.au);
        QVERIFY(id > 0);
        for (const QString &change : changes)
            base.exec(change.contains("where") ? change : change + QString(" where ID = %1").arg(id));
        base.db().disconnect();
        QTemporaryDir dir;
        const QString refusal = exportInvoice(base, id, dir.filePath("f.pdf"), dir.filePath("f.xml"));
        QVERIFY2(refusal.contains(message), qPrintable(refusal));
        // Hidden files are listed too, so no temporary or partial file is allowed to remain after
        // a refusal.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
};

// Invoices received: the example invoices of the EN 16931 artefacts read whole.
class TestReadingInvoices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Without the artefacts folder no rows are added, and the test function itself skips.
    void theOfficialExamplesReadWhole_data()
    {
        QTest::addColumn<QString>("file");
        const QString folder = einvoice::artefactsFolder();
        if (folder.isEmpty())
            return;
        for (const QString &name : QDir(folder + "/examples").entryList({"*.xml"}, QDir::Files))
            QTest::newRow(qPrintable(name)) << folder + "/examples/" + name;
    }
    void theOfficialExamplesReadWhole()
    {
        if (einvoice::artefactsFolder().isEmpty())
            QSKIP("les artefacts EN 16931 manquent (../shared/en16931 ou $CADRELLE_EN16931)");
        QFETCH(QString, file);
        const operations::FactureLue f = operations::LireFichierFacture(file);
        QVERIFY(!f.numero.isEmpty());
        QVERIFY(f.date.isValid());
        QVERIFY(!f.vendeur.nom.isEmpty());
        QVERIFY(!f.acheteur.nom.isEmpty());
        // The expected line count is the number of line item tags in the raw file text.
        QCOMPARE(f.lignes.size(), int(contentOf(file).count("<ram:IncludedSupplyChainTradeLineItem>")));
        Currency lines;
        for (const operations::LigneLue &l : f.lignes)
            lines += l.montant;
        // every line and amount was read: the document's own sums hold
        QCOMPARE(lines, f.totalLignes);
        // Lines plus charges minus allowances give HT, and HT plus VAT gives TTC. Both sums must
        // hold on what was read.
        QCOMPARE(f.totalLignes + f.charges - f.remises, f.totalHt);
        QCOMPARE(f.totalHt + f.tva, f.totalTtc);
    }

    void whatIsNoInvoiceIsSaidPlainly_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("XML d'autre chose")
            << QByteArray("<?xml version=\"1.0\"?><commande/>") << "n'est ni un PDF ni une facture XML CII";
        QTest::newRow("texte") << QByteArray("bonjour") << "n'est ni un PDF ni une facture XML CII";
    }
    // LireFichierFacture must throw platform::Error for content that is neither a PDF nor CII XML.
    // If it returns, QFAIL ends the row.
    void whatIsNoInvoiceIsSaidPlainly()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("f.xml");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        try {
            operations::LireFichierFacture(path);
            QFAIL("read");
        } catch (const platform::Error &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    // NumeroOrdre keeps the last number in the text, so "CDE-2026-1042/" gives 1042. It gives 0
    // with no digits or with a number too large, as 11 nines show.
    void theOrderNumberOfAReference_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<qint64>("number");
        QTest::newRow("nombre seul") << "1042" << qint64(1042);
        QTest::newRow("avec un mot") << "Ordre n° 1042" << qint64(1042);
        QTest::newRow("le dernier nombre") << "CDE-2026-1042/" << qint64(1042);
        QTest::newRow("sans nombre") << "urgent" << qint64(0);
        QTest::newRow("trop grand") << "99999999999" << qint64(0);
    }
    void theOrderNumberOfAReference()
    {
        QFETCH(QString, reference);
        QFETCH(qint64, number);
        QCOMPARE(operations::NumeroOrdre(reference), number);
    }
};

// The ISO codes and the bank account the electronic invoice writes.
class TestInvoiceCodes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Stored names are matched regardless of case, accents, hyphens or typographic apostrophes, in
    // French or English, or as a two-letter code. Empty gives FR and an unknown name gives an
    // empty code.
    void countries_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("code");
        QTest::newRow("France") << "France"
                                << "FR";
        QTest::newRow("Italie") << "Italie"
                                << "IT";
        QTest::newRow("sans accent ni trait") << "royaume uni"
                                              << "GB";
        QTest::newRow("accents et apostrophe") << "côte d’Ivoire"
                                               << "CI";
        QTest::newRow("Pays-Bas") << "PAYS-BAS"
                                  << "NL";
        QTest::newRow("anglais") << "Germany"
                                 << "DE";
        QTest::newRow("code") << "ch"
                              << "CH";
        QTest::newRow("vide") << ""
                              << "FR";
        QTest::newRow("inconnu") << "Atlantide"
                                 << "";
    }
    void countries()
    {
        QFETCH(QString, stored);
        QFETCH(QString, code);
        QCOMPARE(operations::CodePaysIso(stored), code);
    }

    // Symbols and codes are matched regardless of case. An unknown symbol or three unknown letters
    // give an empty code.
    void currencies_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("code");
        QTest::newRow("euro") << "€"
                              << "EUR";
        QTest::newRow("EUR") << "eur"
                             << "EUR";
        QTest::newRow("livre") << "£"
                               << "GBP";
        QTest::newRow("franc suisse") << "CHF"
                                      << "CHF";
        QTest::newRow("inconnue") << "¤"
                                  << "";
        QTest::newRow("trois lettres inconnues") << "ABC"
                                                 << "";
    }
    void currencies()
    {
        QFETCH(QString, stored);
        QFETCH(QString, code);
        QCOMPARE(operations::CodeMonnaieIso(stored), code);
    }

    // The first and third rows differ only in the last digit, so the mod-97 check key decides.
    // Hyphens make the IBAN invalid, so normalising does not drop them.
    void ibans_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::newRow("français groupé") << "FR76 3000 6000 0112 3456 7890 189" << true;
        QTest::newRow("allemand") << "DE89370400440532013000" << true;
        QTest::newRow("clé fausse") << "FR76 3000 6000 0112 3456 7890 188" << false;
        QTest::newRow("trop court") << "FR76 3000" << false;
        QTest::newRow("caractère étranger") << "FR76-3000-6000-0112-3456-7890-189" << false;
    }
    void ibans()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QCOMPARE(operations::IbanValide(operations::IbanNormalise(typed)), valid);
    }
};

// Registers each test class. The moc include is needed because the Q_OBJECT classes are declared
// in this .cpp.
CADRELLE_TEST(TestFacturXInvoices)
CADRELLE_TEST(TestReadingInvoices)
CADRELLE_TEST(TestInvoiceCodes)
#include "tst_facturx.moc"
