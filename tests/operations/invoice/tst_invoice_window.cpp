/*
 * Drives the invoice window TfFacturesEdition and the totals functions behind it, and checks the
 * stored invoice rows, the displayed fields and the printed PDFs. Most tests build an
 * InvoiceFixture holding delivered orders, open the window on its context, act through named child
 * controls (buttons, actions, date pickers, line edits) as a clerk would, and read the result back
 * through the fixture. A MessageRecorder catches the messages the window shows, so many tests
 * check it stayed empty or read its last text. The helpers in the anonymous namespace wrap the
 * repeated gestures: typing then leaving a field, choosing a client, importing a period, and
 * printing through a NavigationRecorder into a PDF. One class works on the demonstration database
 * with the French locale set in init and put back in cleanup.
 */
#include "InvoiceFixture.h"
#include "PdfTools.h"
#include "Screenshots.h"
#include "TestRegistry.h"

#include "app/ui/MenuLayout.h"
#include "operations/Facturation.h"
#include "operations/TcdsFactureDetails.h"
#include "operations/TcdsFactures.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"
#include "platform/widgets/TFloatingWindow.h"
#include "reference/TCDSEntreprises2012.h"
#include "session/ui/WindowRegistry.h"

#include <QAction>
#include <QBuffer>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using platform::Currency;

namespace
{

// Reads a column cast to varchar(30) so the database's own text is compared, with no
// floating-point step; a stored amount of 157.5 at four decimals reads "157.5000".
QString exact(InvoiceFixture &f, qint64 id, const char *column)
{
    return f.invoiceValue(id, QString("cast(%1 as varchar(30))").arg(column)).toString();
}

// selectAll before typing makes the text replace what the box held rather than append to it; a
// null box fails the QVERIFY and returns at once.
void typeInto(QLineEdit *edit, const QString &text)
{
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // leaving the box writes the value
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
}

// Chooses the client through "Edition clients": search, billing tab, "Ajouter à la facture".
void chooseClient(TfFacturesEdition &w, const QString &search)
{
    QTest::mouseClick(w.control<QPushButton>("bClient"), Qt::LeftButton);
    QVERIFY(!w.control<TFloatingWindow>("fwClients")->isHidden());
    QTest::keyClicks(w.control<QLineEdit>("eRechercheClient"), search);
    // The search must find at least one company before "Ajouter à la facture" is pressed, and the
    // floating clients window must be closed afterwards.
    QVERIFY(w.CDSEntreprises20121->recordCount() > 0);
    QTest::mouseClick(w.control<QPushButton>("bAjouterALaFacture"), Qt::LeftButton);
    QVERIFY(w.control<TFloatingWindow>("fwClients")->isHidden());
}

void setPeriod(QDateEdit *from, QDateEdit *to, const QDate &du, const QDate &au)
{
    from->setDate(du);
    to->setDate(au);
}

// "Facturer" of each order in turn, onto the window's invoice: that invoice's ID, 0 when an order was refused.
qint64 invoiceOrders(TfFacturesEdition &w, std::initializer_list<qint64> orders)
{
    // Stops at the first order refused and returns 0; orders before it stay on the invoice.
    for (qint64 order : orders)
        if (!w.FactureUneLivraison(order))
            return 0;
    return currentInvoice(w);
}

// "Importer détails (JB)" over a period, closed by `button` ("Importer non facturé" or "Importer tout").
void importJB(TfFacturesEdition &w, const QDate &du, const QDate &au, QPushButton *button)
{
    // The action opens the JB import panel; the dates are set before the button that runs the
    // import is pressed.
    w.control<QAction>("aImporterDetailsJB")->trigger();
    setPeriod(w.control<QDateEdit>("dtpDebutJB"), w.control<QDateEdit>("dtpFinJB"), du, au);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The standard import ("Importer détails") over a period of creation days.
void importStandard(TfFacturesEdition &w, const QDate &du, const QDate &au)
{
    w.control<QAction>("aImporterDetails")->trigger();
    setPeriod(w.control<QDateEdit>("dtpDebutStandard"), w.control<QDateEdit>("dtpFinStandard"), du, au);
    QTest::mouseClick(w.control<QPushButton>("bCommencerImport"), Qt::LeftButton);
}

// Prints through the window's menu entry into a PDF; returns its text.
QString printed(QAction *entry, NavigationRecorder &nav, const QString &pdf)
{
    // Every report the window sends to the recorder is exported to pdf; comparing nav.reports
    // before and after the action tells whether exactly one report was made, and anything else
    // returns an empty string.
    nav.onReport = [&](platform::report::Report &report) { platform::report::exportPdf(report, pdf); };
    const int before = nav.reports;
    entry->trigger();
    if (nav.reports != before + 1)
        return {};
    return pdftools::text(pdf);
}

// Keeps a picture of the first page when CADRELLE_SHOTS names a folder.
void savePage(const QString &pdf, const QString &name)
{
    // Pictures are only kept when CADRELLE_SHOTS is set; mkpath makes the folder with its parents.
    const QString folder = qEnvironmentVariable("CADRELLE_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QString png = pdftools::rasterise(pdf, 1, 80);
    // QFile::copy does not overwrite an existing file, so the old picture is removed first.
    QFile::remove(folder + "/" + name + ".png");
    QVERIFY(QFile::copy(png, folder + "/" + name + ".png"));
}

// The pictures of a PDF, as pdfimages lists them.
int pictures(const QString &pdf)
{
    // pdfimages -list prints two heading lines then one line per picture, so a PDF without
    // pictures gives 2 lines and 0; if the tool prints nothing the result is -2.
    QProcess p;
    p.start("pdfimages", {"-list", pdf});
    p.waitForFinished(30000);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return int(lines.size()) - 2; // two heading lines
}

} // namespace

// The totals: exact money, each amount rounded to the cent with halves away from zero.
class TestInvoiceTotals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Worked example of the first row: MAJC 5 % of 157,50 is 7,875, rounded to 7,88; VAT 20 % of
    // 157,50 + 7,88 = 165,38 is 33,076, rounded to 33,08; TTC 157,50 + 7,88 + 33,08 = 198,46. With
    // 20,6 % and no surcharge, 32,445 becomes 32,45. Half a cent rounds away from zero: 10 % of
    // 0,05 is 0,005, giving 0,01, and of -0,05 gives -0,01.
    void totals_data()
    {
        QTest::addColumn<QString>("ht");
        QTest::addColumn<QString>("majc");
        QTest::addColumn<QString>("tva");
        QTest::addColumn<QString>("pmajc");
        QTest::addColumn<QString>("ptva");
        QTest::addColumn<QString>("ttc");
        QTest::newRow("surcharge then VAT on both") << "157,50"
                                                    << "5"
                                                    << "20"
                                                    << "7,88"
                                                    << "33,08"
                                                    << "198,46";
        QTest::newRow("no surcharge") << "157,50"
                                      << "0"
                                      << "20"
                                      << "0,00"
                                      << "31,50"
                                      << "189,00";
        QTest::newRow("decimal comma rate") << "157,50"
                                            << "0"
                                            << "20,6"
                                            << "0,00"
                                            << "32,45"
                                            << "189,95";
        QTest::newRow("half a cent goes up") << "0,05"
                                             << "10"
                                             << "0"
                                             << "0,01"
                                             << "0,00"
                                             << "0,06";
        QTest::newRow("credit note: half a cent goes down") << "-0,05"
                                                            << "10"
                                                            << "0"
                                                            << "-0,01"
                                                            << "0,00"
                                                            << "-0,06";
        QTest::newRow("nothing") << "0"
                                 << "5"
                                 << "20"
                                 << "0,00"
                                 << "0,00"
                                 << "0,00";
    }
    // LireTaux's result is dereferenced, so each row's VAT rate must be one it accepts. Besides
    // the printed values, majc and tva must already equal their own two-decimal rounding, so no
    // fraction of a cent is kept in them.
    void totals()
    {
        QFETCH(QString, ht);
        QFETCH(QString, majc);
        QFETCH(QString, tva);
        const operations::TotauxFacture t =
            operations::CalculerTotaux(Currency::parse(ht), Currency::parse(majc), *operations::LireTaux(tva));
        QTEST(t.majc.toString(2), "pmajc");
        QTEST(t.tva.toString(2), "ptva");
        QTEST(t.ttc.toString(2), "ttc");
        QCOMPARE(t.majc, t.majc.rounded(2));
        QCOMPARE(t.tva, t.tva.rounded(2));
    }

    // LireTaux takes a comma or a point, ignores surrounding spaces and a percent sign, reads an
    // empty text as a zero rate, and gives an empty result for text that is no number.
    void rates()
    {
        QCOMPARE(*operations::LireTaux("20,6"), Currency::parse("20,6"));
        QCOMPARE(*operations::LireTaux(" 5.5 % "), Currency::parse("5,5"));
        QCOMPARE(*operations::LireTaux(""), Currency());
        QVERIFY(!operations::LireTaux("vingt"));
    }

    // Two lines of 100,00 and 57,50, MAJC typed 5: the stored totals after "Calcul Facture".
    void calculFactureWritesTheTotals()
    {
        // Two orders give eight lines, four each. Only MAJC is typed; the VAT rate was not typed,
        // yet 20 is stored. Amounts are stored at four decimals, hence "7.8800".
        InvoiceFixture f;
        f.delivered(201, 100.00, dayOf(0, 3));
        f.delivered(202, 57.50, dayOf(0, 4));
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        const qint64 id = invoiceOrders(w, {201, 202});
        QVERIFY(id > 0);
        QCOMPARE(f.lineCount(id), 8);
        typeInto(w.control<platform::DBEdit>("dbeMAJC"), "5");
        QTest::mouseClick(w.control<QPushButton>("bCalculFacture"), Qt::LeftButton);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QCOMPARE(exact(f, id, "F_PRIX_HT"), "157.5000");
        QCOMPARE(exact(f, id, "F_PMAJC"), "7.8800");
        QCOMPARE(exact(f, id, "F_PTVA"), "33.0800");
        QCOMPARE(exact(f, id, "F_PRIX_TTC"), "198.4600");
        QCOMPARE(f.invoiceValue(id, "F_TVA").toString(), "20");
        QCOMPARE(w.control<platform::DBEdit>("dbePrixTTC")->text(), "198,46");
    }

    // a price typed in the grid and not yet posted is counted
    void aPriceBeingTypedCounts()
    {
        // The line is left in edit mode with its new price set but not posted, and "Calcul
        // Facture" still counts it: 120,40 HT with 20 % VAT gives 144,48 TTC.
        InvoiceFixture f;
        f.delivered(201, 100.00, dayOf(0, 3));
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        QVERIFY(w.FactureUneLivraison(201));
        QVERIFY(w.cdsFactureDetails1->first());
        w.cdsFactureDetails1->edit();
        w.cdsFactureDetails1->field("PRIX_TOTAL").setAsCurrency(Currency::parse("120,40"));
        QTest::mouseClick(w.control<QPushButton>("bCalculFacture"), Qt::LeftButton);
        QCOMPARE(exact(f, currentInvoice(w), "F_PRIX_HT"), "120.4000");
        QCOMPARE(exact(f, currentInvoice(w), "F_PRIX_TTC"), "144.4800");
    }

    // A VAT rate of "vingt" makes "Calcul Facture" show a message saying it is not a number.
    void aVatRateThatIsNoNumberIsRefused()
    {
        InvoiceFixture f;
        f.delivered(201, 100.00, dayOf(0, 3));
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        QVERIFY(w.FactureUneLivraison(201));
        typeInto(w.control<platform::DBEdit>("dbeTVA"), "vingt");
        QTest::mouseClick(w.control<QPushButton>("bCalculFacture"), Qt::LeftButton);
        QVERIFY(messages.last().contains("n'est pas un nombre"));
    }
};

// The number printed for the client and the seller's header.
// Amounts are shown and typed the French way, with a decimal comma and two decimals; the rates without
// needless decimals.
class TestInvoiceFigures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Second row worked through: 5,5 % of 157,50 is 8,6625, giving 8,66; 20 % of 166,16 is 33,232,
    // giving 33,23; TTC 199,39. The surcharge is stored as "5.5000" but shown as "5,5", without
    // the needless zeros.
    void theTotalsPanel_data()
    {
        QTest::addColumn<QString>("majc");
        QTest::addColumn<QString>("tva");
        QTest::addColumn<QString>("storedMajc");
        QTest::addColumn<QString>("majcShown");
        QTest::addColumn<QString>("tvaShown");
        QTest::addColumn<QString>("pmajc");
        QTest::addColumn<QString>("ptva");
        QTest::addColumn<QString>("ttc");
        QTest::newRow("whole rates") << "5"
                                     << "20"
                                     << "5.0000"
                                     << "5"
                                     << "20"
                                     << "7,88"
                                     << "33,08"
                                     << "198,46";
        QTest::newRow("surcharge typed with a comma") << "5,5"
                                                      << "20"
                                                      << "5.5000"
                                                      << "5,5"
                                                      << "20"
                                                      << "8,66"
                                                      << "33,23"
                                                      << "199,39";
        QTest::newRow("no surcharge, VAT with a comma") << "0"
                                                        << "20,6"
                                                        << "0.0000"
                                                        << "0"
                                                        << "20,6"
                                                        << "0,00"
                                                        << "32,45"
                                                        << "189,95";
    }
    // Lines of 100,00 and 57,50; the rates typed in the panel, then "Calcul Facture".
    void theTotalsPanel()
    {
        QFETCH(QString, majc);
        QFETCH(QString, tva);
        InvoiceFixture f;
        f.delivered(201, 100.00, dayOf(0, 3));
        f.delivered(202, 57.50, dayOf(0, 4));
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        const qint64 id = invoiceOrders(w, {201, 202});
        QVERIFY(id > 0);
        typeInto(w.control<platform::DBEdit>("dbeMAJC"), majc);
        typeInto(w.control<platform::DBEdit>("dbeTVA"), tva);
        // Both rates are typed and their boxes left before "Calcul Facture", so the calculation
        // reads the written values.
        QTest::mouseClick(w.control<QPushButton>("bCalculFacture"), Qt::LeftButton);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QTEST(exact(f, id, "F_MAJC"), "storedMajc");
        QCOMPARE(w.control<platform::DBEdit>("dbePrixHT")->text(), "157,50");
        QTEST(w.control<platform::DBEdit>("dbeMAJC")->text(), "majcShown");
        QTEST(w.control<platform::DBEdit>("dbeTVA")->text(), "tvaShown");
        QTEST(w.control<platform::DBEdit>("dbePMAJC")->text(), "pmajc");
        QTEST(w.control<platform::DBEdit>("dbePTVA")->text(), "ptva");
        QTEST(w.control<platform::DBEdit>("dbePrixTTC")->text(), "ttc");
    }

    // An invoice worth nothing shows 0,00 for its amounts, never a lone ",00".
    void zeroAmounts()
    {
        InvoiceFixture f;
        f.delivered(201, 0.00, dayOf(0, 3));
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        QVERIFY(w.FactureUneLivraison(201));
        QTest::mouseClick(w.control<QPushButton>("bCalculFacture"), Qt::LeftButton);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QCOMPARE(w.control<platform::DBEdit>("dbePrixHT")->text(), "0,00");
        QCOMPARE(w.control<platform::DBEdit>("dbePMAJC")->text(), "0,00");
        QCOMPARE(w.control<platform::DBEdit>("dbePTVA")->text(), "0,00");
        QCOMPARE(w.control<platform::DBEdit>("dbePrixTTC")->text(), "0,00");
    }

    // The line grid shows its prices with a comma and takes a price typed with one.
    void theLineGrid()
    {
        // Checks that the grid shows no '.' in any price and that a price typed with a comma is
        // read back, shown with two decimals and counted by "Calcul Facture".
        InvoiceFixture f;
        f.delivered(201, 379.30, dayOf(0, 3));
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        QVERIFY(w.FactureUneLivraison(201));
        QAbstractItemModel *model = w.control<platform::DataGrid>("DBGridDetails")->model();
        // The columns are found by their caption, not by position; both must be present.
        int unitColumn = -1, priceColumn = -1;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString caption = model->headerData(c, Qt::Horizontal).toString();
            if (caption == "Prix Unitaire")
                unitColumn = c;
            else if (caption == "Prix")
                priceColumn = c;
        }
        QVERIFY(unitColumn >= 0 && priceColumn >= 0);
        int priced = -1;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString unit = model->index(r, unitColumn).data().toString();
            const QString price = model->index(r, priceColumn).data().toString();
            QVERIFY2(!unit.contains('.') && !price.contains('.'), qPrintable(unit + " / " + price));
            // The line carrying the order's price of 379,30 shows the same unit price; its row is
            // kept for the edit below.
            if (price == "379,30") {
                QCOMPARE(unit, "379,30");
                priced = r;
            }
        }
        QVERIFY(priced >= 0);
        // The edit goes through the model with "120,4", as typed in the grid; it comes back as
        // "120,40" and the HT becomes 120,40.
        QVERIFY(model->setData(model->index(priced, priceColumn), "120,4", Qt::EditRole));
        QCOMPARE(model->index(priced, priceColumn).data().toString(), "120,40");
        QTest::mouseClick(w.control<QPushButton>("bCalculFacture"), Qt::LeftButton);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QCOMPARE(exact(f, currentInvoice(w), "F_PRIX_HT"), "120.4000");
        QCOMPARE(w.control<platform::DBEdit>("dbePrixHT")->text(), "120,40");
    }
};

class TestInvoiceNumber : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With a prefixed site the stored F_ID is "LYO" followed by the invoice ID, and the window's
    // ID_Fact_Client field shows the same.
    void aPrefixedSiteNumbersTheInvoice()
    {
        InvoiceFixture f;
        f.delivered(201, 100.00, dayOf(0, 3));
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        QVERIFY(w.FactureUneLivraison(201));
        const qint64 id = currentInvoice(w);
        QVERIFY(id > 0);
        QCOMPARE(f.invoiceValue(id, "F_ID").toString(), QString("LYO%1").arg(id));
        QCOMPARE(w.cdsFacturesEditions->field("ID_Fact_Client").asString(), QString("LYO%1").arg(id));
        // the seller's header and the client were frozen into the invoice
        QCOMPARE(f.invoiceValue(id, "V_NOM").toString(), "Cadrelle Lyon");
        QCOMPARE(f.invoiceValue(id, "V_RCS").toString(), "RCS Lyon 812 345 678");
        QCOMPARE(f.invoiceValue(id, "V_PIED_FACTURE").toString(), "Cadrelle Transport SAS au capital de 250 000 €.");
        QCOMPARE(f.invoiceValue(id, "F_MONNAIE").toString(), "€");
        QCOMPARE(f.invoiceValue(id, "C_NOM").toString(), "Alpha Transports");
        QCOMPARE(f.invoiceValue(id, "F_NOM").toString(), "Alpha Transports Compta");
        QCOMPARE(f.invoiceValue(id, "F_TVA_INTRACOMMUNAUTAIRE").toString(), "FR12431415926");
        QCOMPARE(f.invoiceValue(id, "C_ID_CLIENT").toInt(), 5);
    }

    // A number typed into dbeNoFactPerso before "Valider" is stored as F_ID unchanged.
    void anOwnNumberIsKept()
    {
        InvoiceFixture f;
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        w.NouvelleFacture();
        typeInto(w.control<platform::DBEdit>("dbeNoFactPerso"), "2026-A17");
        QTest::mouseClick(w.control<QPushButton>("bValiderFacture"), Qt::LeftButton);
        const qint64 id = currentInvoice(w);
        QVERIFY(id > 0);
        QCOMPARE(f.invoiceValue(id, "F_ID").toString(), "2026-A17");
        // "Préfixage Facture" replaces it by the prefixed number
        w.control<QAction>("aPrefixageFacture")->trigger();
        QCOMPARE(f.invoiceValue(id, "F_ID").toString(), QString("LYO%1").arg(id));
    }

    // The fixture is built with an empty QString; F_ID then stays empty and ID_Fact_Client falls
    // back to the bare ID, e.g. "12".
    void withoutPrefixTheIdentifierIsPrinted()
    {
        InvoiceFixture f(QString{});
        f.delivered(201, 100.00, dayOf(0, 3));
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        QVERIFY(w.FactureUneLivraison(201));
        const qint64 id = currentInvoice(w);
        QVERIFY(f.invoiceValue(id, "F_ID").toString().isEmpty());
        QCOMPARE(w.cdsFacturesEditions->field("ID_Fact_Client").asString(), QString::number(id));
    }

    // The first window finds the site's address and reports "En-têtes validés". A second window,
    // opened after aID_Sites is set to 77, reports "En-têtes non validés " with its trailing
    // space, compared exactly.
    void ajouterNosEnTetesReportsItsResult()
    {
        InvoiceFixture f;
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        w.NouvelleFacture();
        QTest::mouseClick(w.control<QPushButton>("bAjouterEnTetes"), Qt::LeftButton);
        QCOMPARE(messages.last(), "En-têtes validés");
        f.values.aID_Sites = 77; // no such site address
        TfFacturesEdition other(f.context);
        other.NouvelleFacture();
        QTest::mouseClick(other.control<QPushButton>("bAjouterEnTetes"), Qt::LeftButton);
        QCOMPARE(messages.last(), "En-têtes non validés ");
    }
};

// Invoicing transports: one at once, the imports of a period, the marks and "Supprimer le détail".
class TestInvoiceLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One delivered order gives four lines, in this order: delivery day, kind and client
    // reference; pickup; delivery; parcels and weight. The order is marked with the invoice ID and
    // the day of invoicing, and an unknown order number is refused with a message.
    void oneDeliveryGivesFourLinesAndItsMark()
    {
        InvoiceFixture f;
        f.delivered(201, 100.00, QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        QVERIFY(w.FactureUneLivraison(201));
        const qint64 id = currentInvoice(w);
        QCOMPARE(w.cdsFactureDetails1->recordCount(), 4);
        QStringList references;
        for (w.cdsFactureDetails1->first(); !w.cdsFactureDetails1->eof(); w.cdsFactureDetails1->next())
            references << w.cdsFactureDetails1->field("REFERENCE").asString();
        QCOMPARE(references,
                 (QStringList{"Livrée le :03/03/2026-Messagerie - Ref Client :CMD-201",
                              "Ramasse: Fromagerie Perrin-74000-Annecy-France",
                              "Livraison: Épicerie Martin-69003-Lyon-France", "3 palettes/colis, 420 kg "}));
        QCOMPARE(f.mark(201).toLongLong(), id);
        QCOMPARE(f.scalar("select S_FACTURE_DATE from LIVRAISONS0 where S_ID = 201").toDate(), QDate::currentDate());
        QVERIFY(!w.FactureUneLivraison(999));
        QCOMPARE(messages.last(), "La livraison n° 999 est introuvable.");
    }

    // The orders cover each case of "Importer non facturé": 301 already carries invoice 99 and is
    // skipped, 303 marked -1 is taken as not invoiced, 304 picked up but not delivered is taken,
    // while 305, 306 and 307 are outside for their status, day or client.
    void importerNonFactureSkipsInvoicedOrders()
    {
        InvoiceFixture f;
        f.delivered(301, 10.00, dayOf(0, 2), {{"S_FACTURE_NUM", 99}});
        f.delivered(302, 20.00, dayOf(0, 3));
        f.delivered(303, 30.00, dayOf(0, 4), {{"S_FACTURE_NUM", -1}});
        f.delivered(304, 40.00, dayOf(0, 5), {{"S_SUIVI", "Ramassée"}});
        f.delivered(305, 50.00, dayOf(0, 6), {{"S_SUIVI", "Commandée"}});                        // not yet picked up
        f.delivered(306, 60.00, dayOf(-2, 6));                                                   // out of the period
        f.delivered(307, 70.00, dayOf(0, 7), {{"P_ID", 14}, {"P_ID_COURANT", "Tra0000000014"}}); // another client
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        w.NouvelleFacture();
        chooseClient(w, "Cli0000000005");
        w.control<QAction>("aImporterDetailsJB")->trigger();
        QVERIFY(!w.control<TFloatingWindow>("fwImportJB")->isHidden());
        // the last day counts whole: order 304 was picked up at 10:00 on it
        setPeriod(w.control<QDateEdit>("dtpDebutJB"), w.control<QDateEdit>("dtpFinJB"), dayOf(0, 1).date(),
                  dayOf(0, 5).date());
        QVERIFY(SaveScreenshot(w, "facture-import-jb"));
        QTest::mouseClick(w.control<QPushButton>("bImporterNonFacture"), Qt::LeftButton);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QVERIFY(w.control<TFloatingWindow>("fwImportJB")->isHidden());
        const qint64 first = currentInvoice(w);
        // One line per transport, ordered by ID_GROUPE_TRI: CMR302, CMR303, CMR304, so the HT is
        // 20 + 30 + 40 = 90.
        QCOMPARE(f.scalar(QString("select list(JB_CMR, ',') from (select JB_CMR from FACTURE_DETAILS where "
                                  "ID_FACTURE = %1 order by ID_GROUPE_TRI)")
                              .arg(first))
                     .toString(),
                 "CMR302,CMR303,CMR304");
        QCOMPARE(f.mark(301).toInt(), 99);
        QCOMPARE(f.mark(302).toLongLong(), first);
        QCOMPARE(f.mark(304).toLongLong(), first);
        QVERIFY(f.mark(305).isNull());
        QCOMPARE(exact(f, first, "F_PRIX_HT"), "90.0000");

        // a second invoice: "Importer tout" takes them again, the invoiced ones too
        w.NouvelleFacture();
        chooseClient(w, "Alpha");
        importJB(w, dayOf(0, 1).date(), dayOf(0, 28).date(), w.control<QPushButton>("bImporterTout"));
        const qint64 second = currentInvoice(w);
        QVERIFY(second != first);
        QCOMPARE(f.lineCount(second), 4); // 301 to 304: 305 is not picked up, 306 older, 307 another client's
        QCOMPARE(f.mark(301).toLongLong(), second);
        QCOMPARE(w.cdsFactureDetails1->field("REFERENCE").asString().left(10), "ID : 301-r");
        QVERIFY(w.control<QStackedWidget>("swLignes")->currentWidget() == w.control<platform::DataGrid>("DBGridJB"));
    }

    // The standard import picks delivered orders by creation day: 401, created at 23:30, still
    // belongs to its day, and 403, only picked up, is left out.
    void theStandardImportTakesDeliveredOrdersByCreationDay()
    {
        InvoiceFixture f;
        f.delivered(401, 15.00, dayOf(0, 2, QTime(23, 30)));
        f.delivered(402, 25.00, dayOf(0, 3));
        f.delivered(403, 35.00, dayOf(0, 3), {{"S_SUIVI", "Ramassée"}});
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        w.NouvelleFacture();
        chooseClient(w, "Alpha");
        w.control<QAction>("aImporterDetails")->trigger();
        QVERIFY(!w.control<TFloatingWindow>("fwImportStandard")->isHidden());
        setPeriod(w.control<QDateEdit>("dtpDebutStandard"), w.control<QDateEdit>("dtpFinStandard"), dayOf(0, 2).date(),
                  dayOf(0, 2).date());
        QTest::mouseClick(w.control<QPushButton>("bCommencerImport"), Qt::LeftButton);
        const qint64 id = currentInvoice(w);
        QCOMPARE(f.lineCount(id), 4);
        QCOMPARE(f.mark(401).toLongLong(), id);
        // a second import adds the next group after the first
        importStandard(w, dayOf(0, 3).date(), dayOf(0, 3).date());
        QCOMPARE(f.lineCount(id), 8);
        QCOMPARE(
            f.scalar(QString("select max(ID_GROUPE_TRI) from FACTURE_DETAILS where ID_FACTURE = %1").arg(id)).toInt(),
            2);
        QVERIFY(f.mark(403).isNull());
        // nothing in the period: said, and nothing changes
        importStandard(w, QDate(2001, 1, 1), QDate(2001, 1, 31));
        QCOMPARE(messages.last(), "Aucune livraison à facturer pour ce client sur cette période.");
        QCOMPARE(f.lineCount(id), 8);
    }

    // With no client chosen the import is refused before any line is written.
    void anImportWithoutClientIsRefused()
    {
        InvoiceFixture f;
        f.delivered(401, 15.00, dayOf(0, 2));
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        w.NouvelleFacture();
        w.control<QAction>("aImporterDetails")->trigger();
        QTest::mouseClick(w.control<QPushButton>("bCommencerImport"), Qt::LeftButton);
        QCOMPARE(messages.last(), "Choisissez d'abord le client de la facture.");
        QCOMPARE(f.base.count("FACTURE_DETAILS"), 0);
    }

    // "Supprimer le détail" deletes the invoice's lines, sets its totals to zero and clears only
    // the marks of its own orders; 503, marked with invoice 42, keeps that mark.
    void supprimerLeDetailEmptiesTheInvoiceAndFreesItsOrders()
    {
        InvoiceFixture f;
        f.delivered(501, 100.00, dayOf(0, 2));
        f.delivered(502, 57.50, dayOf(0, 3));
        f.delivered(503, 12.00, dayOf(0, 3), {{"S_FACTURE_NUM", 42}}); // another invoice's: left alone
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        const qint64 id = invoiceOrders(w, {501, 502});
        QVERIFY(id > 0);
        QCOMPARE(f.lineCount(id), 8);
        w.control<QAction>("aSupprimerDetail")->trigger();
        QCOMPARE(f.lineCount(id), 0);
        QCOMPARE(w.cdsFactureDetails1->recordCount(), 0);
        QCOMPARE(exact(f, id, "F_PRIX_HT"), "0.0000");
        QCOMPARE(exact(f, id, "F_PRIX_TTC"), "0.0000");
        QVERIFY(f.mark(501).isNull());
        QVERIFY(f.mark(502).isNull());
        QCOMPARE(f.mark(503).toInt(), 42);
        // offered again
        importJB(w, dayOf(0, 1).date(), dayOf(0, 28).date(), w.control<QPushButton>("bImporterNonFacture"));
        QCOMPARE(f.lineCount(id), 2);
    }

    // Removing the invoice row also removes its lines and clears its orders' mark.
    void deletingAnInvoiceFreesItsOrders()
    {
        InvoiceFixture f;
        f.delivered(601, 100.00, dayOf(0, 2));
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        QVERIFY(w.FactureUneLivraison(601));
        const qint64 id = currentInvoice(w);
        QVERIFY(w.cdsFacturesEditions->remove());
        QCOMPARE(f.scalar(QString("select count(*) from FACTURES where ID = %1").arg(id)).toInt(), 0);
        QCOMPARE(f.lineCount(id), 0);
        QVERIFY(f.mark(601).isNull());
    }
};

// "Edition clients": the search and the billing data.
class TestInvoiceClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The search lists nothing under three characters: "Al" gives no row, "Alp" one, and going
    // back to two characters empties the list again.
    void aSearchOfTwoCharactersShowsNothing()
    {
        InvoiceFixture f;
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        w.NouvelleFacture();
        QTest::mouseClick(w.control<QPushButton>("bClient"), Qt::LeftButton);
        QTest::keyClicks(w.control<QLineEdit>("eRechercheClient"), "Al");
        QCOMPARE(w.control<platform::DataGrid>("DBGridClients")->model()->rowCount(), 0);
        QTest::keyClicks(w.control<QLineEdit>("eRechercheClient"), "p");
        QCOMPARE(w.control<platform::DataGrid>("DBGridClients")->model()->rowCount(),
                 1); // the client, not the carrier of the same name
        QCOMPARE(w.CDSEntreprises20121->field("ID_COURANT").asString(), "Cli0000000005");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(SaveScreenshot(w, "facture-clients"));
        QTest::keyClick(w.control<QLineEdit>("eRechercheClient"), Qt::Key_Backspace);
        QCOMPARE(w.control<platform::DataGrid>("DBGridClients")->model()->rowCount(), 0);
        // quotes are searched as text
        QTest::keyClicks(w.control<QLineEdit>("eRechercheClient"), "p' or ''='");
        QCOMPARE(w.control<platform::DataGrid>("DBGridClients")->model()->rowCount(), 0);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    }

    // The company has its own address but no billing data; opening the billing tab gives it an
    // ENTREPRISES_FACTURATION row copied from that address, which then goes onto the invoice.
    void aClientWithoutBillingDataGetsItsOwnAddress()
    {
        InvoiceFixture f;
        f.company(6, "Meubles Rousseau", "Clients", "Cli0000000006", "oui");
        f.base.exec("update ENTREPRISES set RUE_1 = '3 quai de la Fosse', CODE_POSTAL = '44000', VILLE = 'Nantes', "
                    "PAYS = 'France' where ID = 6");
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        w.NouvelleFacture();
        QTest::mouseClick(w.control<QPushButton>("bClient"), Qt::LeftButton);
        QTest::keyClicks(w.control<QLineEdit>("eRechercheClient"), "Rousseau");
        w.control<QTabWidget>("pcClients")->setCurrentIndex(1);
        QCOMPARE(f.scalar("select F_VILLE from ENTREPRISES_FACTURATION where ID_ENTREPRISE = 6").toString(), "Nantes");
        QTest::mouseClick(w.control<QPushButton>("bAjouterALaFacture"), Qt::LeftButton);
        QCOMPARE(w.cdsFacturesEditions->field("F_RUE_1").asString(), "3 quai de la Fosse");
        QCOMPARE(w.cdsFacturesEditions->field("C_ID_CLIENT").asInteger(), 6);
        QTest::mouseClick(w.control<QPushButton>("bValiderFacture"), Qt::LeftButton);
        QCOMPARE(f.invoiceValue(currentInvoice(w), "C_NOM").toString(), "Meubles Rousseau");
    }

    // a client that does not exist yet is made in "Edition clients" (category "Clients", its own code) and goes
    // onto the invoice
    void aNewClientIsMadeInEditionClients()
    {
        // Insert in the clients navigator starts with category "Clients" and country "France";
        // Post makes the company and its category row with a code starting "Cli", and "Ajouter à
        // la facture" puts that company on the invoice.
        InvoiceFixture f;
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        w.NouvelleFacture();
        QTest::mouseClick(w.control<QPushButton>("bClient"), Qt::LeftButton);
        auto *navigator = w.findChild<platform::DataNavigator *>("dbnClients");
        QVERIFY(navigator);
        navigator->button(platform::DataNavigator::Insert)->click();
        QCOMPARE(w.CDSEntreprises20121->field("CATEGORIES").asString(), QString("Clients"));
        QCOMPARE(w.CDSEntreprises20121->field("PAYS").asString(), QString("France"));
        typeInto(w.findChild<QLineEdit *>("dbeClientNOM"), "Verrerie Collin");
        typeInto(w.findChild<QLineEdit *>("dbeClientRUE_1"), "7 rue des Forges");
        typeInto(w.findChild<QLineEdit *>("dbeClientCODE_POSTAL"), "42000");
        typeInto(w.findChild<QLineEdit *>("dbeClientVILLE"), "Saint-Étienne");
        navigator->button(platform::DataNavigator::Post)->click();
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        const QVariant id = f.scalar("select ID from ENTREPRISES where NOM = 'Verrerie Collin'");
        QVERIFY(id.isValid() && !id.isNull());
        QCOMPARE(f.scalar("select CATEGORIES from ENTREPRISES_CATEGORIES where ID_ENTREPRISES = " + id.toString())
                     .toString(),
                 QString("Clients"));
        QVERIFY(f.scalar("select ID_COURANT from ENTREPRISES_CATEGORIES where ID_ENTREPRISES = " + id.toString())
                    .toString()
                    .startsWith("Cli"));
        QTest::mouseClick(w.control<QPushButton>("bAjouterALaFacture"), Qt::LeftButton);
        QCOMPARE(w.cdsFacturesEditions->field("C_ID_CLIENT").asInt64(), id.toLongLong());
        QCOMPARE(w.cdsFacturesEditions->field("C_NOM").asString(), QString("Verrerie Collin"));
        QCOMPARE(w.cdsFacturesEditions->field("C_VILLE").asString(), QString("Saint-Étienne"));
    }

    // A new invoice never validated leaves no FACTURES row once its window is closed.
    void aWindowLeftEmptyKeepsNoInvoice()
    {
        InvoiceFixture f;
        MessageRecorder messages;
        {
            TfFacturesEdition w(f.context);
            w.NouvelleFacture();
            w.close();
        }
        QCOMPARE(f.base.count("FACTURES"), 0);
    }

    // The registry's create function with an S_ID opens the window with that order already
    // invoiced, four lines and its mark.
    void theMenuOpensTheWindowOnAnOrder()
    {
        InvoiceFixture f;
        f.delivered(201, 100.00, dayOf(0, 3));
        MessageRecorder messages;
        const session::WindowEntry *entry = session::WindowRegistry::instance().find(session::windows::Facture);
        QVERIFY(entry && entry->create);
        std::unique_ptr<QWidget> window(entry->create(f.context, {{"S_ID", 201}}));
        auto *w = qobject_cast<TfFacturesEdition *>(window.get());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), "Edition d'une facture");
        QCOMPARE(f.lineCount(currentInvoice(*w)), 4);
        QCOMPARE(f.mark(201).toLongLong(), currentInvoice(*w));
        // without argument: a new invoice of today, with the seller's header
        std::unique_ptr<QWidget> other(entry->create(f.context, {}));
        auto *fresh = qobject_cast<TfFacturesEdition *>(other.get());
        QVERIFY(fresh->cdsFacturesEditions->isEditing());
        QCOMPARE(fresh->cdsFacturesEditions->field("V_NOM").asString(), "Cadrelle Lyon");
        QCOMPARE(fresh->cdsFacturesEditions->field("F_DATECREATION").asDate(), QDate::currentDate());
    }

    // The window is reached from exactly one menu entry, "Comptabilité/Facture", visible and
    // enabled.
    void theWindowIsRegistered()
    {
        const session::WindowEntry *entry = session::WindowRegistry::instance().find(session::windows::Facture);
        QVERIFY(entry);
        const QList<MenuItemPlace> items = MenuItemsOpening(entry->id);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().row.path, "Comptabilité/Facture");
        QVERIFY(items.first().row.visible && items.first().row.enabled);
    }
};

// The three prints, read back from their PDF.
class TestInvoicePrints : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The invoice print must carry the seller's and client's headers, the column captions, a
    // line's text, the totals of the MAJC 5 example (157,50, 7,88, 33,08, 198,46) and the page
    // counter.
    void theInvoicePrintsItsCaptionsAndTotals()
    {
        InvoiceFixture f;
        f.delivered(701, 100.00, dayOf(0, 3));
        f.delivered(702, 57.50, dayOf(0, 4));
        MessageRecorder messages;
        NavigationRecorder nav;
        TfFacturesEdition w(f.context);
        const qint64 id = invoiceOrders(w, {701, 702});
        QVERIFY(id > 0);
        typeInto(w.control<platform::DBEdit>("dbeMAJC"), "5");
        QTest::mouseClick(w.control<QPushButton>("bCalculFacture"), Qt::LeftButton);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("facture.pdf");
        const QString text = printed(w.control<QAction>("aImprimerFacture"), nav, pdf).simplified();
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        for (const QString &expected : {QString("Cadrelle Lyon"),
                                        QString("RCS Lyon 812 345 678"),
                                        QString("TVA Intracommunautaire :FR45812345678"),
                                        QString("Téléphone : "),
                                        QString("Siret : 81234567800011"),
                                        QString("APE : 4941A"),
                                        QString("Alpha Transports"),
                                        QString("74000 Annecy"),
                                        QString("TVA Intracommunautaire :FR12431415926"),
                                        QString("Facture"),
                                        QString("Numéro : LYO%1").arg(id),
                                        QString("Date : ") + QDate::currentDate().toString("dd/MM/yyyy"),
                                        QString("Echéance :"),
                                        QString("Quantité"),
                                        QString("Détails"),
                                        QString("Prix Unitaire"),
                                        QString("Prix"),
                                        QString("Livraison: Épicerie Martin-69003-Lyon-France"),
                                        QString("Prix H.T. brut 157,50"),
                                        QString("Surcharge Gasoil (MAJC ): 5 %"),
                                        QString("MAJC 7,88"),
                                        QString("TVA : 20 %"),
                                        QString("T.V.A 33,08"),
                                        QString("Prix Total T.T.C. 198,46"),
                                        QString("Monnaie :€"),
                                        QString("Cadrelle Transport SAS au capital de 250 000 €."),
                                        QString("page 1 / 1")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " absent de : " + text));
        savePage(pdf, "facture-imprimee");

        // with the site's logo: the same invoice, and a picture on it
        QImage logo(120, 40, QImage::Format_RGB32);
        logo.fill(QColor(20, 90, 160));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
        {
            fb::Transaction transaction(f.base.db());
            fb::Statement update(transaction, "update ENTREPRISES set LOGO = :sLogo where ID = 1");
            update.setBytes("sLogo", png);
            update.execute();
            transaction.commit();
            f.base.db().disconnect();
        }
        const QString logoPdf = dir.filePath("facture-logo.pdf");
        QVERIFY(printed(w.control<QAction>("aImprimerFactureLogo"), nav, logoPdf)
                    .simplified()
                    .contains("Prix Total T.T.C. 198,46"));
        // The print without logo holds no picture and the print with logo exactly one, while both
        // show the same TTC.
        QCOMPARE(pictures(pdf), 0);
        QCOMPARE(pictures(logoPdf), 1);
        savePage(logoPdf, "facture-logo-imprimee");
    }

    // "Importer tout" of two orders gives the listing; its TTC 120,00 is (40 + 60) with 20 % VAT
    // and no surcharge.
    void theListingPrintsItsReferences()
    {
        InvoiceFixture f;
        f.delivered(801, 40.00, dayOf(0, 3));
        f.delivered(802, 60.00, dayOf(0, 2));
        MessageRecorder messages;
        NavigationRecorder nav;
        TfFacturesEdition w(f.context);
        w.NouvelleFacture();
        chooseClient(w, "Alpha");
        importJB(w, dayOf(0, 1).date(), dayOf(0, 28).date(), w.control<QPushButton>("bImporterTout"));
        const qint64 id = currentInvoice(w);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("listing.pdf");
        const QString text = printed(w.control<QAction>("aImprimerListing"), nav, pdf).simplified();
        for (const QString &expected :
             {QString("Listing %1").arg(id), QString("Références à rapellées :"), QString("N° Listing"),
              QString("N° Client"), QString("Echéance"), QString("N° Tva"), QString("LYO%1").arg(id),
              QString("FR12431415926"), QString("Enlevé chez"), QString("Description"), QString("Livré chez"),
              QString("CMR801"), QString("Fromagerie Perrin-Annecy"), QString("Épicerie Martin-Lyon"),
              QString("Prix Total T.T.C. 120,00"), QString("page 1 / 1")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " absent de : " + text));
        // by pickup date: 802 before 801
        QVERIFY(text.indexOf("CMR802") < text.indexOf("CMR801"));
        savePage(pdf, "listing-imprime");
    }

    // Twenty orders priced 10 to 29 over days 1 to 20 give 80 lines. The HT printed on the last
    // page is 20 × 10 + (0 + … + 19) = 390,00, and that page reads "page N / N" with N the page
    // count.
    void manyLinesGoOnSeveralPagesWithTheCounter()
    {
        InvoiceFixture f;
        for (int i = 0; i < 20; ++i)
            f.delivered(900 + i, 10.00 + i, dayOf(0, 1 + i % 20));
        MessageRecorder messages;
        NavigationRecorder nav;
        TfFacturesEdition w(f.context);
        w.NouvelleFacture();
        chooseClient(w, "Alpha");
        importStandard(w, dayOf(0, 1).date(), dayOf(0, 28).date());
        QCOMPARE(f.lineCount(currentInvoice(w)), 80);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("longue.pdf");
        printed(w.control<QAction>("aImprimerFacture"), nav, pdf);
        const int pages = pdftools::pageCount(pdf);
        QVERIFY(pages >= 2);
        QVERIFY(pdftools::text(pdf, pages).simplified().contains(QString("page %1 / %1").arg(pages)));
        QVERIFY(pdftools::text(pdf, pages).simplified().contains("Prix H.T. brut 390,00"));
    }
};

// The window on the demonstration data.
class TestInvoiceDemo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QLocale::setDefault(platform::frenchLocale()); } // as the program does at start
    // Puts back the system locale so the French default does not carry into later tests.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // Opens invoice 1 of the demonstration data; its shown figures agree: 20 % of 667,09 is
    // 133,418, giving 133,42, and 667,09 + 133,42 = 800,51.
    void aDemonstrationInvoice()
    {
        TestDatabase base(TestDatabase::Demo);
        AppValues values;
        values.aID_Sites = 1;
        values.aMonnaie = QStringLiteral("€");
        WorkContext context{.database = &base.db(), .values = &values};
        MessageRecorder messages;
        TfFacturesEdition w(context);
        w.OuvrirFacture(1);
        QCOMPARE(w.cdsFacturesEditions->recordCount(), 1);
        QVERIFY(w.cdsFactureDetails1->recordCount() >= 2);
        QCOMPARE(w.control<platform::DBEdit>("dbeNoFactPerso")->text(), "LYO1");
        QCOMPARE(w.control<platform::DBEdit>("dbePrixHT")->text(), "667,09");
        QCOMPARE(w.control<platform::DBEdit>("dbeMAJC")->text(), "0");
        QCOMPARE(w.control<platform::DBEdit>("dbePMAJC")->text(), "0,00");
        QCOMPARE(w.control<platform::DBEdit>("dbeTVA")->text(), "20");
        QCOMPARE(w.control<platform::DBEdit>("dbePTVA")->text(), "133,42");
        QCOMPARE(w.control<platform::DBEdit>("dbePrixTTC")->text(), "800,51");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(SaveScreenshot(w, "facture"));
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    }
};

// The import period is typed as dd/mm/yyyy, as a clerk types it.
class TestInvoiceTypedPeriod : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The window is shown so the date pickers are visible and take keys; each is filled by Ctrl+A,
    // the dd/MM/yyyy text and Tab, and must then hold the typed day. Only order 401, created on
    // that day, is imported, and 402, a week later, is left out.
    void theStandardImportTakesATypedPeriod()
    {
        InvoiceFixture f;
        f.delivered(401, 15.00, dayOf(0, 2));
        f.delivered(402, 25.00, dayOf(0, 9));
        MessageRecorder messages;
        TfFacturesEdition w(f.context);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.NouvelleFacture();
        chooseClient(w, "Alpha");
        w.findChild<QAction *>("aImporterDetails")->trigger();
        const QDate day = dayOf(0, 2).date();
        for (const char *name : {"dtpDebutStandard", "dtpFinStandard"}) {
            auto *picker = w.findChild<QDateEdit *>(name);
            QVERIFY(picker && picker->isVisible());
            picker->setFocus();
            QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(picker, day.toString("dd/MM/yyyy"));
            QTest::keyClick(picker, Qt::Key_Tab);
            QCOMPARE(picker->date(), day);
        }
        QTest::mouseClick(w.findChild<QPushButton *>("bCommencerImport"), Qt::LeftButton);
        const qint64 id = currentInvoice(w);
        QVERIFY(id > 0);
        QCOMPARE(f.mark(401).toLongLong(), id);
        QVERIFY(f.mark(402).isNull()); // a week later: outside the typed period
    }
};

CADRELLE_TEST(TestInvoiceTotals)
CADRELLE_TEST(TestInvoiceFigures)
CADRELLE_TEST(TestInvoiceNumber)
CADRELLE_TEST(TestInvoiceLines)
CADRELLE_TEST(TestInvoiceClient)
CADRELLE_TEST(TestInvoicePrints)
CADRELLE_TEST(TestInvoiceDemo)
CADRELLE_TEST(TestInvoiceTypedPeriod)

#include "tst_invoice_window.moc"
