/*
 * Tests the desktop windows around electronic invoices: the invoice window's Factur-X export and
 * print actions, and the cost window's import of a carrier's CII invoice. As the tests use them,
 * DesktopRecorder answers file dialogs with its chosen path and keeps each request,
 * MessageRecorder keeps each message shown, and NavigationRecorder passes printed reports to its
 * onReport callback. carrierInvoice builds a small CII document in memory and writeFile stores it
 * in a temporary folder. orders and cost read the demo database and disconnect after each query.
 * The carrier class sets a French default locale for its whole run, and the dialog's expected
 * amounts are written with decimal commas.
 */
#include "../invoice/InvoiceFixture.h"
#include "DesktopRecorder.h"
#include "EInvoiceChecks.h"
#include "EInvoiceFixture.h"
#include "MessageRecorder.h"
#include "NavigationRecorder.h"
#include "Screenshots.h"
#include "TestRegistry.h"

#include "operations/ImportFactureTransporteur.h"
#include "operations/ui/ImportFactureTransporteurDialog.h"
#include "operations/ui/TfTransFactverif.h"
#include "platform/Error.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace einvoicefixture;

namespace
{

// A carrier's invoice in CII: the seller's SIREN and VAT number, a buyer reference for the whole invoice, and lines
// (name, amount, the order they name or nothing).
QByteArray carrierInvoice(const QString &siren, const QString &vat, const QString &typeCode,
                          const QString &documentReference, const QList<std::tuple<QString, QString, QString>> &lines)
{
    // Lines are numbered from 1. Each line bills quantity 1 at a fixed 20 percent VAT, and its
    // amount is both the net price and the line total. A BuyerOrderReferencedDocument is added
    // only when the reference is not empty, so an empty reference gives a line naming no order.
    QString items;
    int n = 0;
    for (const auto &[name, amount, reference] : lines) {
        // After arg(++n) fills %1, the three-argument arg fills the lowest remaining placeholders
        // in order: %2 is the name, %3 the amount (in both places) and %4 the order reference
        // element.
        items += QString("<ram:IncludedSupplyChainTradeLineItem><ram:AssociatedDocumentLineDocument><ram:LineID>%1"
                         "</ram:LineID></ram:AssociatedDocumentLineDocument><ram:SpecifiedTradeProduct><ram:Name>%2"
                         "</ram:Name></ram:SpecifiedTradeProduct><ram:SpecifiedLineTradeAgreement>%4"
                         "<ram:NetPriceProductTradePrice><ram:ChargeAmount>%3</ram:ChargeAmount>"
                         "</ram:NetPriceProductTradePrice></ram:SpecifiedLineTradeAgreement>"
                         "<ram:SpecifiedLineTradeDelivery><ram:BilledQuantity unitCode=\"C62\">1</ram:BilledQuantity>"
                         "</ram:SpecifiedLineTradeDelivery><ram:SpecifiedLineTradeSettlement><ram:ApplicableTradeTax>"
                         "<ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode>"
                         "<ram:RateApplicablePercent>20</ram:RateApplicablePercent></ram:ApplicableTradeTax>"
                         "<ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>%3"
                         "</ram:LineTotalAmount></ram:SpecifiedTradeSettlementLineMonetarySummation>"
                         "</ram:SpecifiedLineTradeSettlement></ram:IncludedSupplyChainTradeLineItem>")
                     .arg(++n)
                     .arg(name, amount,
                          reference.isEmpty() ? QString()
                                              : "<ram:BuyerOrderReferencedDocument><ram:IssuerAssignedID>" + reference +
                                                    "</ram:IssuerAssignedID></ram:BuyerOrderReferencedDocument>");
    }
    // The document ID and issue date are fixed. %1 is the type code, %2 the lines, %3 the buyer
    // reference, %4 the SIREN and %5 the VAT number. Empty values still produce their elements,
    // with empty text.
    return QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?><rsm:CrossIndustryInvoice "
                   "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\" "
                   "xmlns:ram=\"urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100\" "
                   "xmlns:udt=\"urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100\">"
                   "<rsm:ExchangedDocument><ram:ID>TME-2026-118</ram:ID><ram:TypeCode>%1</ram:TypeCode>"
                   "<ram:IssueDateTime><udt:DateTimeString format=\"102\">20260131</udt:DateTimeString>"
                   "</ram:IssueDateTime></rsm:ExchangedDocument><rsm:SupplyChainTradeTransaction>%2"
                   "<ram:ApplicableHeaderTradeAgreement><ram:BuyerReference>%3</ram:BuyerReference>"
                   "<ram:SellerTradeParty><ram:Name>Transports Martin Europe</ram:Name>"
                   "<ram:SpecifiedLegalOrganization><ram:ID schemeID=\"0002\">%4</ram:ID>"
                   "</ram:SpecifiedLegalOrganization><ram:SpecifiedTaxRegistration><ram:ID schemeID=\"VA\">%5</ram:ID>"
                   "</ram:SpecifiedTaxRegistration></ram:SellerTradeParty><ram:BuyerTradeParty><ram:Name>Cadrelle "
                   "Transport SAS</ram:Name></ram:BuyerTradeParty></ram:ApplicableHeaderTradeAgreement>"
                   "<ram:ApplicableHeaderTradeSettlement><ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>"
                   "</ram:ApplicableHeaderTradeSettlement></rsm:SupplyChainTradeTransaction>"
                   "</rsm:CrossIndustryInvoice>")
        .arg(typeCode, items, documentReference, siren, vat)
        .toUtf8();
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    // Writes the bytes to name inside dir and returns the full path.
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

QList<qint64> orders(TestDatabase &base, const QString &where, int count)
{
    // One query per position: skip i over the orders matching where, sorted by S_ID, gives the
    // i-th order's ID.
    QList<qint64> list;
    for (int i = 0; i < count; ++i)
        list
            << base.scalar(
                       QString("select first 1 skip %1 S_ID from LIVRAISONS0 where %2 order by S_ID").arg(i).arg(where))
                   .toLongLong();
    base.db().disconnect();
    return list;
}

QString cost(TestDatabase &base, qint64 sId)
{
    // Gives "amount currency" with two decimals and a dot, for example "88.40 €". When either
    // column is null the concatenation is null, so coalesce yields "-".
    const QString value =
        base.scalar(QString("select coalesce(cast(C_PRIX_FACTURE as numeric(18,2)) || ' ' || C_MONNAIE_FACTURE, '-') "
                            "from LIVRAISONS0 where S_ID = %1")
                        .arg(sId))
            .toString();
    base.db().disconnect();
    return value;
}

} // namespace

// The invoice window's "Exporter la facture électronique (Factur-X)" and the printed invoice's PDF.
class TestInvoiceWindowFacturX : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Invoices two deliveries, 100.00 and 57.50, so 157.50 before VAT and 189,00 with VAT are
    // expected. With the terms emptied the export refuses and writes nothing. Once terms are
    // filled it asks where to save, writes the file, and the file reads back with the number,
    // total and terms.
    void theExportWritesTheFacturXOrSaysWhatToFill()
    {
        InvoiceFixture f;
        f.delivered(701, 100.00, dayOf(0, 3));
        f.delivered(702, 57.50, dayOf(0, 4));
        MessageRecorder messages;
        DesktopRecorder desktop;
        TfFacturesEdition w(f.context);
        QVERIFY(w.FactureUneLivraison(701));
        QVERIFY(w.FactureUneLivraison(702));
        auto *exportAction = w.findChild<QAction *>("aExporterFacturX");
        QVERIFY(exportAction);
        QCOMPARE(exportAction->text(), QString("Exporter la facture électronique (Factur-X)"));
        // The export action must also be an entry of the print menu pmImprimer.
        QVERIFY(w.findChild<QMenu *>("pmImprimer")->actions().contains(exportAction));
        QTemporaryDir dir;

        // the client's terms came with it; without them and without due date, the export says what to fill
        w.cdsFacturesEditions->edit();
        w.cdsFacturesEditions->field("F_ECHEANCE").setAsString("");
        desktop.chosen = dir.filePath("refusee.pdf");
        exportAction->trigger();
        QVERIFY2(messages.last().contains("ni conditions de paiement (« Code échéance »)"),
                 qPrintable(messages.last()));
        // The refusal writes nothing even though a file name was already chosen.
        QVERIFY(QDir(dir.path()).isEmpty());

        w.cdsFacturesEditions->edit();
        w.cdsFacturesEditions->field("F_ECHEANCE").setAsString("Virement à 30 jours fin de mois");
        desktop.chosen = dir.filePath("facture.pdf");
        messages.clear();
        exportAction->trigger();
        QCOMPARE(desktop.requests.last().kind, platform::FileDialogKind::Save);
        // The save dialog proposes "Facture LYO<n>.pdf", n being the window's current invoice
        // number.
        QCOMPARE(desktop.requests.last().start, QString("Facture LYO%1.pdf").arg(currentInvoice(w)));
        QCOMPARE(messages.texts, QStringList{QString("La facture électronique LYO%1 est écrite dans « %2 ».")
                                                 .arg(currentInvoice(w))
                                                 .arg(desktop.chosen)});
        const operations::FactureLue read = operations::LireFichierFacture(desktop.chosen);
        QCOMPARE(read.numero, QString("LYO%1").arg(currentInvoice(w)));
        QCOMPARE(read.totalTtc, platform::Currency::parse("189,00"));
        QCOMPARE(read.conditions, QString("Virement à 30 jours fin de mois"));
    }

    // Each of the three print actions sends its report to onReport, which writes it to a PDF. Both
    // invoice prints must carry factur-x.xml, the listing no associated file, and no message may
    // appear.
    void thePrintedInvoiceIsFacturXAndTheListingAPlainPdf()
    {
        InvoiceFixture f;
        f.delivered(801, 40.00, dayOf(0, 3));
        MessageRecorder messages;
        NavigationRecorder nav;
        TfFacturesEdition w(f.context);
        QVERIFY(w.FactureUneLivraison(801));
        QTemporaryDir dir;
        QString path;
        // path is captured by reference, so each report is written under the name set by the
        // current loop step.
        nav.onReport = [&](platform::report::Report &report) { platform::report::exportPdf(report, path); };
        for (const auto &[action, name, facturX] :
             {std::tuple{w.control<QAction>("aImprimerFacture"), QString("facture.pdf"), true},
              std::tuple{w.control<QAction>("aImprimerFactureLogo"), QString("logo.pdf"), true},
              std::tuple{w.control<QAction>("aImprimerListing"), QString("listing.pdf"), false}}) {
            path = dir.filePath(name);
            action->trigger();
            const einvoice::PdfFacts facts = einvoice::inspectPdf(path);
            QVERIFY2(facts.readable, qPrintable(name));
            QCOMPARE(facts.afNames, facturX ? QStringList{"factur-x.xml"} : QStringList());
        }
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    }
};

// "Importer une facture transporteur" of the cost window: the carrier found by its numbers, each line's transport
// by its reference (or the invoice's), the accepted costs written together, the lines left over listed.
class TestCarrierInvoiceImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The French default locale is set once for the class and set back to C when it ends.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // Six invoice lines are imported. Two name own orders directly, one by "Cde n°" text, and one
    // is a surcharge on that same order. One names another carrier's order, one an order that does
    // not exist, and one names nothing and falls back to the buyer reference. Three proposals are
    // expected, and the order named twice sums 80.00 + 8.40 = 88,40 €. Unchecking the third leaves
    // two costs written.
    void theAcceptedCostsAreWrittenAndTheOthersListed()
    {
        TestDatabase base(TestDatabase::Demo);
        // three transports of Transports Martin Europe (18), one of another carrier
        const QList<qint64> own = orders(base, "T_ID = 18 and S_SUIVI = 'Livrée' and S_ID_SITE = 1", 3);
        const qint64 other = orders(base, "T_ID = 20 and S_SUIVI = 'Livrée'", 1).first();
        // Read before the import, so the unchecked row can be shown to keep its cost.
        const QString untouched = cost(base, own[2]);
        QTemporaryDir dir;
        const QString file =
            writeFile(dir, "martin.xml",
                      carrierInvoice("510203040", "", "380", QString("Ordre %1").arg(own[2]),
                                     {{"Transport Lyon - Paris", "120.00", QString::number(own[0])},
                                      {"Transport Lyon - Nice", "80.00", QString("Cde n° %1").arg(own[1])},
                                      {"Surcharge gasoil", "8.40", QString::number(own[1])},
                                      {"Transport d'un autre", "55.00", QString::number(other)},
                                      {"Transport inconnu", "12.00", "999999"},
                                      {"Transport du mois", "64.10", ""}}));
        AppValues values;
        values.aID_Sites = 1;
        TfTransFactverif w(WorkContext{.database = &base.db(), .values = &values});
        w.show();
        MessageRecorder messages;
        DesktopRecorder desktop;
        desktop.chosen = file;
        QTest::mouseClick(w.findChild<QPushButton *>("bImporterFacture"), Qt::LeftButton);
        QCOMPARE(desktop.requests.last().kind, platform::FileDialogKind::Open);
        auto *dialog = w.findChild<ImportFactureTransporteurDialog *>();
        QVERIFY2(dialog, qPrintable(messages.texts.join('\n')));
        auto *table = dialog->findChild<QTableWidget *>("tbCouts");
        // In the table, column 1 is the order number, column 4 the invoice line numbers joined by
        // ", ", and column 6 the summed amount in the locale's form.
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->item(0, 1)->text(), QString::number(own[0]));
        QCOMPARE(table->item(1, 1)->text(), QString::number(own[1]));
        QCOMPARE(table->item(1, 4)->text(), QString("2, 3"));
        QCOMPARE(table->item(1, 6)->text(), QString("88,40 €"));
        QCOMPARE(table->item(2, 1)->text(), QString::number(own[2])); // named by the invoice's buyer reference
        const QString unmatched = dialog->findChild<QPlainTextEdit *>("mNonRapprochees")->toPlainText();
        QVERIFY2(unmatched.contains(QString("ligne 4 « Transport d'un autre » (55,00) : le transport n° %1 est "
                                            "confié à Palettes Express Lyonnais")
                                        .arg(other)),
                 qPrintable(unmatched));
        QVERIFY2(unmatched.contains("ligne 5 « Transport inconnu » (12,00) : le transport n° 999999 n'existe pas"),
                 qPrintable(unmatched));
        SaveScreenshot(*dialog, "import-facture-transporteur");
        // Column 0 holds the checkbox that selects which costs are written.
        table->item(2, 0)->setCheckState(Qt::Unchecked); // the user keeps the third one's cost
        QTest::mouseClick(dialog->findChild<QPushButton *>("bEnregistrer"), Qt::LeftButton);

        // Costs read back through cost() use the database's dot decimal, unlike the dialog's
        // display.
        QCOMPARE(cost(base, own[0]), QString("120.00 €"));
        QCOMPARE(cost(base, own[1]), QString("88.40 €"));
        QCOMPARE(cost(base, own[2]), untouched);
        QVERIFY2(messages.last().startsWith("2 coût(s) réel(s) enregistré(s).\nLignes non rapprochées :\nligne 4"),
                 qPrintable(messages.last()));
        // After the import the carrier list shows the carrier the invoice was matched to.
        QCOMPARE(w.findChild<QComboBox *>("cbTransporteurs")->currentText(), QString("Transports Martin Europe"));
    }

    // The rows cover an unknown SIREN with no VAT number, a type 381 document with a spaced VAT
    // number (refused as a credit note), and an invoice giving neither number.
    void anInvoiceOfNoKnownCarrierOrACreditNoteIsRefused_data()
    {
        QTest::addColumn<QString>("siren");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("SIREN inconnu") << "111222333"
                                       << ""
                                       << "380"
                                       << "Aucun transporteur n'a les numéros du vendeur « Transports Martin Europe » "
                                          "(SIREN 111222333)";
        QTest::newRow("un avoir") << ""
                                  << "FR 57 510203040"
                                  << "381"
                                  << "est un avoir";
        QTest::newRow("sans numéro") << ""
                                     << ""
                                     << "380"
                                     << "ne donne ni le SIREN ni le numéro de TVA";
    }
    void anInvoiceOfNoKnownCarrierOrACreditNoteIsRefused()
    {
        QFETCH(QString, siren);
        QFETCH(QString, vat);
        QFETCH(QString, type);
        QFETCH(QString, message);
        TestDatabase base(TestDatabase::Demo);
        QTemporaryDir dir;
        const QString file =
            writeFile(dir, "f.xml", carrierInvoice(siren, vat, type, "", {{"Transport", "10.00", "1001"}}));
        AppValues values;
        values.aID_Sites = 1;
        TfTransFactverif w(WorkContext{.database = &base.db(), .values = &values});
        MessageRecorder messages;
        DesktopRecorder desktop;
        desktop.chosen = file;
        w.findChild<QAction *>("aImporterFacture")->trigger();
        // A refusal opens no dialog; its reason goes to a message instead.
        QVERIFY(!w.findChild<ImportFactureTransporteurDialog *>());
        QVERIFY2(messages.last().contains(message), qPrintable(messages.last()));
    }

    // Works without the window: it reads the invoice from bytes and matches it directly. The
    // carrier is found by the VAT number alone. The line's reference holds no transport number, so
    // there is no proposal and one unmatched line with that reason.
    void theCarrierIsFoundByItsVatNumber()
    {
        TestDatabase base(TestDatabase::Demo);
        operations::FactureLue invoice = operations::LireFactureCii(
            carrierInvoice("", "FR57510203040", "380", "", {{"Transport", "10.00", "sans numéro"}}));
        const operations::RapprochementFacture matched = operations::RapprocherFactureTransporteur(base.db(), invoice);
        QCOMPARE(matched.transporteur, QString("Transports Martin Europe"));
        QVERIFY(matched.propositions.isEmpty());
        QCOMPARE(matched.nonRapprochees.size(), 1);
        QCOMPARE(matched.nonRapprochees.first().raison, QString("aucun numéro de transport dans sa référence"));
    }
};

// Both test classes of this file are registered.
CADRELLE_TEST(TestInvoiceWindowFacturX)
CADRELLE_TEST(TestCarrierInvoiceImport)
#include "tst_einvoice_windows.moc"
