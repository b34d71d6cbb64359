/*
 * Tests the print module against the demonstration database with one extra ready order, 9001,
 * whose printed columns are all filled. Each layout test builds a Fixture, fills the print's data
 * sets with prepare, exports one document to a PDF in a temporary folder, and reads that PDF back
 * with the pdftools helpers. It then checks the page count, the captions and values in the text,
 * and on labels and CMR notes the barcode. Other tests cover start-up on an unreachable database,
 * the reset of print variables, the move of a ready order to ordered, and that exporting leaves
 * the status alone.
 */
#include "PdfTools.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "deliveries/OrderPrints.h"
#include "deliveries/TcdsLivraisons2012.h"
#include "deliveries/TcdsLivraisons2013.h"
#include "operations/CompteEuropalettes.h"
#include "platform/recordset/RecordSet.h"
#include "platform/report/Report.h"
#include "printing/TdmPrint.h"

#include <QTemporaryDir>
#include <QTest>

// Registers PrintDocument as a meta-type so it can be a column of the QTest data tables below and
// be read back with QFETCH.
Q_DECLARE_METATYPE(PrintDocument)

namespace {

// Identifier of the inserted order; the expected texts look for it as "Ref : 9001", "ID :9001" and
// "N° 9001", and as the content of the only barcode.
const qint64 kOrder = 9001;
// Same name as the T_NOM written by insertOrder, so the messaging preparer and the europalette
// carrier lookup, which both go by name, reach the inserted order.
const QString kCarrier = QStringLiteral("Transports Martin Europe");

// One ready order of site 1 with every printed column filled, accents included.
void insertOrder(TestDatabase &db, qint64 id, const QString &status)
{
    // %1 takes the identifier and %2 the S_SUIVI status. The fixed values are the ones the layout
    // rows expect: C_NOMBRE_COLIS 4 and C_POIDS 1250 give "nb colis : 4" and "Poids : 1250 Kg",
    // C_PRIX_CONVENU 1348.75 prints as "1348,75 €", and C_EUROP_CHARG 4 with C_EUROP_RENDU 1 feed
    // the europalette statement.
    db.exec(QStringLiteral(
                "INSERT INTO LIVRAISONS0 (S_ID, S_ID_SITE, S_SUIVI, S_DATE_CREATION, S_DATE_ENLEVEMENT, "
                "S_DATE_LIVRAISON, T_ID, T_NOM, T_TYPE, R_NOM, R_RUE_1, R_CODE_POSTAL, R_VILLE, R_PAYS, R_TELEPHONE, "
                "R_TELECOPIE, L_TYPE, L_NOM, L_RUE_1, L_RUE_2, L_CODE_POSTAL, L_VILLE, L_PAYS, L_TELEPHONE, "
                "L_TELECOPIE, L_HORAIRES, L_INFOS_1, L_INFOS_2, C_NOMBRE_COLIS, C_COLIS_PAL, C_POIDS, C_DIMENSION, "
                "C_NATURE, C_DATE_PRET, C_DATE_LIVRAISON, C_PRIX_CONVENU, C_MONNAIE_CONVENU, C_PRIX_CONVENU_DETAIL, "
                "C_VALEUR, C_MONNAIE_VALEUR, C_REMBOURSEMENT, C_MONNAIE_REMBOURSEMENT, C_COMMENTAIRE, S_REF_CLIENT, "
                "P_ID, C_EUROP_CHARG, C_EUROP_RENDU) VALUES (%1, 1, '%2', '2026-12-10 09:30:00', "
                "'2026-12-11 08:00:00', '2026-12-14 00:00:00', 18, 'Transports Martin Europe', 'FRANCO', "
                "'Fromagerie Perrin', '14 rue Carnot', '74000', 'Annecy', 'France', '04 50 45 12 80', "
                "'04 50 45 12 81', 'CLIENTS', 'Électroménager Chevalier', '112 rue de Charenton', 'Bâtiment B', "
                "'75012', 'Paris', 'France', '01 43 07 52 18', '01 43 07 52 19', 'Livraison 8h-12h', "
                "'Quai n° 3', 'Appeler avant', 4, 'palette(s)', 1250, '120x80x150', 'Électroménager', 'de suite', "
                "'le 14/12/2026', 1348.75, '€', 'Forfait région', 15000, '€', 250, '€', 'Fragile, ne pas gerber', "
                "'CMD-7781', 3, 4, 1)")
                .arg(id)
                .arg(status));
}

// Demonstration database plus the extra order, a temporary folder for the PDFs and a TdmPrint
// bound to that database. Members are destroyed in reverse order, so print goes before db and
// never outlives the database it points to.
struct Fixture {
    TestDatabase db{TestDatabase::Demo};
    QTemporaryDir dir;
    // Held by pointer so it can be created in the constructor body, after the order has been
    // inserted.
    std::unique_ptr<TdmPrint> print;

    Fixture()
    {
        insertOrder(db, kOrder, QStringLiteral("Prête"));
        // The second argument is left null here, as in every print built in this file.
        print = std::make_unique<TdmPrint>(&db.db(), nullptr);
    }
    // Builds "<temporary folder>/<name>.pdf", e.g. pdf("fret") ends in "fret.pdf". The file goes
    // away with the folder when the fixture is destroyed.
    QString pdf(const QString &name) const { return dir.filePath(name + QStringLiteral(".pdf")); }
};

// Picks the preparer for each document. Paired documents share one preparer and differ by a flag:
// true selects the bordereau for messaging and the headerless freight order, which must not print
// "Donneur d'Ordre". CMR, CMRClient, CMRPartenaire and any other value fall to the default.
void prepare(TdmPrint &print, PrintDocument document)
{
    switch (document) {
    case PrintDocument::OrdreMessagerie:
    case PrintDocument::BordereauMessagerie:
        // Messaging goes by carrier name and print date, not by order, so it gathers every ready
        // order of that carrier on site 1.
        deliveries::PrepareMessagerie(print, kCarrier, 1, QStringLiteral("Amélie"),
                                      document == PrintDocument::BordereauMessagerie, QDate(2026, 12, 12));
        break;
    case PrintDocument::OrdreFret:
    case PrintDocument::OrdreFretTete:
        deliveries::PrepareOrdreFret(print, kOrder, 1, QStringLiteral("Amélie"), document == PrintDocument::OrdreFret);
        break;
    case PrintDocument::Europalettes:
    {
        // The carrier identifier is looked up by name in the same database as the print. The range
        // that follows spans the whole month of the order's pickup, so its europalette movement
        // falls inside it.
        const int carrier = operations::IdTransporteur(*print.database(), kCarrier).value();
        const QDate du(2026, 12, 1), au(2026, 12, 31);
        // The balances are computed for the same carrier and range and handed to the preparer,
        // which prints them as old and new balance.
        operations::PreparerReleveEuropalettes(print, carrier, du, au,
                                               operations::CalculerSoldes(*print.database(), carrier, du, au),
                                               QStringLiteral("Amélie"));
        break;
    }
    case PrintDocument::EtiquetteDemiA4:
    case PrintDocument::EtiquetteA4:
        deliveries::PrepareEtiquette(print, kOrder, 1);
        break;
    default:
        deliveries::PrepareCMR(print, kOrder, 1);
        break;
    }
}

// simplified trims the ends and turns every run of whitespace, newlines included, into one space.
// Both the extracted PDF text and each expected piece go through it, so a caption broken over two
// lines by extraction still matches.
QString squeezed(const QString &text)
{
    return text.simplified();
}

} // namespace

class TestPrintModule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The database is configured on a file in a folder that does not exist, so the connection made
    // while TdmPrint is built fails. Exactly one message must result, and the static data set must
    // still be active so the print stays usable.
    void startUpTellsWhenTheDatabaseCannotBeReached()
    {
        fb::Database db;
        TestDatabase::configure(db, QDir::temp().filePath(QStringLiteral("cadrelle_absente/absente.fdb")));
        // Created before TdmPrint so it records the message issued by the constructor.
        MessageRecorder recorder;
        TdmPrint print(&db, nullptr);
        QCOMPARE(recorder.texts.size(), 1);
        QVERIFY2(recorder.last().startsWith(QStringLiteral("Impossible de récupérer les données, erreur: ")),
                 qPrintable(recorder.last()));
        QVERIFY(print.cdsStaticPrint->isActive());
    }

    // No database is needed: only the static variables data set is used. The second SetVariables
    // replaces the first instead of merging with it, leaving one record where TITRE and P_NEW_SOLD
    // are null and only L_EMETTEUR holds a value.
    void variablesAreRecreatedForEachPrint()
    {
        TdmPrint print(nullptr, nullptr);
        print.SetVariables({{QStringLiteral("TITRE"), QStringLiteral("Ordre de transport")},
                            {QStringLiteral("P_NEW_SOLD"), -3}});
        print.SetVariables({{QStringLiteral("L_EMETTEUR"), QStringLiteral("Amélie")}});
        QCOMPARE(print.cdsStaticPrint->recordCount(), 1);
        QVERIFY(print.cdsStaticPrint->field(QStringLiteral("TITRE")).isNull());
        QVERIFY(print.cdsStaticPrint->field(QStringLiteral("P_NEW_SOLD")).isNull());
        QCOMPARE(print.cdsStaticPrint->field(QStringLiteral("L_EMETTEUR")).asString(), QStringLiteral("Amélie"));
    }

    // The list is filtered to order 9001 alone. The first call moves it from "Prête" to
    // "Commandée" and returns true; the second finds nothing ready and returns false.
    void freightOrderMovesAReadyOrderToOrdered()
    {
        Fixture f;
        TcdsLivraisons2012 list;
        list.SetUIBDatabase(&f.db.db());
        list.FiltreUneLivraison(kOrder);
        QVERIFY(MarkOrderedIfReady(list));
        QCOMPARE(f.db.scalar(QStringLiteral("select S_SUIVI from LIVRAISONS0 where S_ID=9001")).toString(),
                 QStringLiteral("Commandée"));
        QVERIFY(!MarkOrderedIfReady(list)); // an ordered order stays as it is
    }

    // A full prepare and export of a freight order must leave the order at "Prête".
    void printingChangesNoStatus()
    {
        Fixture f;
        prepare(*f.print, PrintDocument::OrdreFret);
        f.print->ExportPdf(PrintDocument::OrdreFret, f.pdf(QStringLiteral("fret")));
        // The print's data sets are closed before the status is read back.
        f.print->CloseAll();
        QCOMPARE(f.db.scalar(QStringLiteral("select S_SUIVI from LIVRAISONS0 where S_ID=9001")).toString(),
                 QStringLiteral("Prête"));
    }
};

class TestPrintLayouts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a document, the texts that must all appear, the texts that must not appear,
    // and whether the single barcode "9001" must be present.
    void documentPrintsItsCaptionsAndValues_data()
    {
        QTest::addColumn<PrintDocument>("document");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<bool>("barcode");

        // The bordereau lists orders without their price detail, so the C_PRIX_CONVENU_DETAIL text
        // must not print on it.
        const QStringList priceObjects{QStringLiteral("Forfait région")};
        // " livraison(s), " is checked without its count, because the count includes the carrier's
        // other ready orders in the demonstration data. Values not written by insertOrder, such as
        // the fax line, come from the demonstration data.
        QTest::newRow("ordre de messagerie")
            << PrintDocument::OrdreMessagerie
            << QStringList{"Ordre de transport", "du 12/12/2026", "Télécopie : 04 78 31 40 41", "10/12/2026 Ref : 9001",
                           "nb colis : 4", "Poids : 1250 Kg", "Contre remboursement : 250 €",
                           "Électroménager Chevalier,", "75012 Paris, France",
                           "Valeur Déclarée : 15000 €", "Livraison 8h-12h", "Fragile, ne pas gerber", "FRANCO",
                           "Forfait région", " livraison(s), ", "Amélie", "page 1 sur 1"}
            << QStringList{} << false;
        QTest::newRow("bordereau de messagerie")
            << PrintDocument::BordereauMessagerie
            << QStringList{"Bordereau de transport", "Ref : 9001", "Électroménager Chevalier", "page 1 sur 1"}
            << priceObjects << false;
        // The headerless freight order: the carrier block, both addresses, packing, delivery date
        // and price are printed, but not the issuer block.
        QTest::newRow("ordre d'affrètement")
            << PrintDocument::OrdreFret
            << QStringList{"Ordre de transport", "ID :9001 - 10/12/2026", "Transporteur :", kCarrier,
                           "Télécopie : 04 78 31 40 41", "Adresse d'enlèvement :", "Fromagerie Perrin",
                           "Téléphone : 04 50 45 12 80 télécopie : 04 50 45 12 81", "Adresse de livraison :",
                           "Informations de colisage :", "4 palette(s)/colis 1250 kg", "Volume : 120x80x150",
                           "Pour livraison le : le 14/12/2026", "Prix convenu :",
                           "1348,75 € détails : Forfait région", "Cette commande sera prète à partir de : de suite",
                           "Amélie", "page 1 sur 1"}
            << QStringList{"Donneur d'Ordre"} << false;
        // The variant with a header adds the issuing site's block with its address and phone
        // numbers, and drops the "Ordre de transport" title.
        QTest::newRow("ordre d'affrètement avec en-tête")
            << PrintDocument::OrdreFretTete
            << QStringList{"Donneur d'Ordre :", "Cadrelle Lyon", "Téléphone : 04 72 23 45 10 Télécopie : 04 72 23 45 99",
                           "12 rue du Dauphiné", "ZI Mi-Plaine", "69800 Saint-Priest France", "ID :9001",
                           "page 1 sur 1"}
            << QStringList{"Ordre de transport"} << false;
        // The europalette statement numbers its pages as "page 1/1", unlike the "page 1 sur 1" of
        // the other documents.
        QTest::newRow("compte europalettes")
            << PrintDocument::Europalettes
            << QStringList{"Compte Europalettes", kCarrier, "N°", "Date", "NOM", "Ville", "Chargée(s)", "Rendue(s)",
                           "9001", "11/12/2026", "Électroménager Chevalier", "Ancien Solde : ",
                           "Europalette(s) chargée(s)", "Europalette(s) rendues(s)", "Nouveau solde : ",
                           "( Un nouveau solde negatif indique que c'est moi qui vous dois des europalettes )",
                           "Amélie", "page 1/1"}
            << QStringList{} << false;
        // Captions and addresses shared by both label sizes.
        const QStringList label{"Expéditeur :", "Cadrelle Lyon", "12 rue du Dauphiné", "69800 Saint-Priest",
                                "Destinataire :", "Électroménager Chevalier", "112 rue de Charenton", "75012 Paris",
                                "Livraison 8h-12h", "Quai n° 3", "Appeler avant"};
        // The half-page label must not print the package count; the full A4 label prints it as "4
        // Palettes/Colis" from C_NOMBRE_COLIS.
        QTest::newRow("étiquette 1/2 A4") << PrintDocument::EtiquetteDemiA4 << label << QStringList{"Palettes/Colis"}
                                          << true;
        QTest::newRow("étiquette A4") << PrintDocument::EtiquetteA4 << (label + QStringList{"4 Palettes/Colis"})
                                      << QStringList{} << true;
        // Bilingual captions and order values common to the three CMR variants.
        const QStringList cmr{"LETTRE DE VOITURE", "CONSIGNMENT NOTE",
                              "Ce transport est soumis,nonobstant toute clause contraire, à la convention CMR.",
                              "Expéditeur", "Sender", "Destinataire", "Consignee", "Transporteur principal",
                              "Main carrier", "Réserves et observations du transporteur", "Documents annexés",
                              "Instructions de l'expéditeur", "Prix de transport", "Sous-traitant",
                              "Transporteurs successifs", "Signature et timbre du transporteur",
                              "Électroménager Chevalier", "Déstination : France", "Ramasse le : 11/12/2026",
                              "Livraison le : 14/12/2026", "4 palette(s)", "détails :120x80x150", "1250 Kgs",
                              "nature: Électroménager", "références : CMD-7781", "Fait à Meyzieu, le",
                              "H.Arrivée :", "H.Départ :", "H.Attente :", "Douane", "LIC N° 2019/84/0012345",
                              "Téléphone : 04 78 31 40 40", "N° 9001", "page 1 sur 1"};
        // The plain CMR also prints the shipper and a fax line.
        QTest::newRow("cmr") << PrintDocument::CMR
                             << (cmr + QStringList{"Fromagerie Perrin", "Télécopie : 04 78 31 40 41"})
                             << QStringList{} << true;
        // The client CMR prints the carrier's e-mail and no "Télécopie" anywhere.
        QTest::newRow("cmr client") << PrintDocument::CMRClient
                                    << (cmr + QStringList{"Courriel : exploitation@transports-martin-europe.fr"})
                                    << QStringList{"Télécopie"} << true;
        // The partner CMR prints an e-mail caption and the partner number, which is 0 for this
        // order.
        QTest::newRow("cmr partenaire") << PrintDocument::CMRPartenaire
                                        << (cmr + QStringList{"Courriel :", "Partenaire N° 0"}) << QStringList{}
                                        << true;
    }

    // Runs one row: prepare, export, then check that the PDF has one page and what its text holds.
    void documentPrintsItsCaptionsAndValues()
    {
        QFETCH(PrintDocument, document);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        QFETCH(bool, barcode);
        Fixture f;
        prepare(*f.print, document);
        const QString pdf = f.pdf(QStringLiteral("document"));
        f.print->ExportPdf(document, pdf);
        QCOMPARE(pdftools::pageCount(pdf), 1);
        const QString text = squeezed(pdftools::text(pdf));
        // Expected pieces are squeezed like the text before the search; a failure shows the whole
        // extracted text.
        for (const QString &piece : expected)
            QVERIFY2(text.contains(squeezed(piece)), qPrintable(piece + QStringLiteral(" missing in: ") + text));
        // Absent pieces are searched as written, without squeezing.
        for (const QString &piece : absent)
            QVERIFY2(!text.contains(piece), qPrintable(piece + QStringLiteral(" should not print")));
        // The comparison is with a one-element list, so the PDF must hold exactly one barcode and
        // it must read "9001".
        if (barcode)
            QCOMPARE(pdftools::barcodes(pdf), QStringList{QStringLiteral("9001")});
        // When CADRELLE_PRINT_SHOTS names a folder, the image returned by rasterise is copied
        // there as "<data tag>.png". QFile::copy does not overwrite, so an existing file of that
        // name is kept.
        if (qEnvironmentVariableIsSet("CADRELLE_PRINT_SHOTS"))
            QFile::copy(pdftools::rasterise(pdf, 1, 60),
                        qEnvironmentVariable("CADRELLE_PRINT_SHOTS") + QLatin1Char('/') +
                            QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".png"));
    }

    // The carrier receiving the freight order must know where to go: both addresses in full, in reading order,
    // with the hours and information lines that are filled and nothing for those that are not.
    void freightOrderTellsTheCarrierWhereToGo_data()
    {
        // The check runs on both freight orders, with and without the header.
        QTest::addColumn<PrintDocument>("document");
        QTest::newRow("ordre d'affrètement") << PrintDocument::OrdreFret;
        QTest::newRow("avec en-tête") << PrintDocument::OrdreFretTete;
    }
    void freightOrderTellsTheCarrierWhereToGo()
    {
        QFETCH(PrintDocument, document);
        Fixture f;
        // Adds a second pickup street line and a pickup information line, so both addresses have
        // optional lines to place.
        f.db.exec(QStringLiteral("update LIVRAISONS0 set R_RUE_2 = 'Zone des Glaisins', R_INFOS_2 = 'Sonner au "
                                 "portail' where S_ID = 9001"));
        prepare(*f.print, document);
        const QString pdf = f.pdf(QStringLiteral("fret"));
        f.print->ExportPdf(document, pdf);
        QCOMPARE(pdftools::pageCount(pdf), 1);
        const QString text = squeezed(pdftools::text(pdf));
        const QStringList inOrder{"Adresse d'enlèvement :", "Fromagerie Perrin", "14 rue Carnot", "Zone des Glaisins",
                                  "74000 Annecy France", "Téléphone : 04 50 45 12 80", "Sonner au portail",
                                  "Adresse de livraison :", "Électroménager Chevalier", "112 rue de Charenton",
                                  "Bâtiment B", "75012 Paris France", "Téléphone : 01 43 07 52 18",
                                  "Horaires : Livraison 8h-12h", "Quai n° 3", "Appeler avant",
                                  "Informations de colisage :"};
        // Each search starts just after the previous match, which enforces reading order. For
        // example, a piece found at 30 with 17 characters makes the next search start at 47, so a
        // piece printed earlier in the text is reported missing.
        qsizetype from = 0;
        for (const QString &piece : inOrder) {
            const qsizetype at = text.indexOf(piece, from);
            QVERIFY2(at >= 0, qPrintable(piece + QStringLiteral(" missing (or out of order) in: ") + text));
            from = at + piece.size();
        }
        QCOMPARE(text.count(QStringLiteral("Horaires :")), 1); // the pickup has no hours
        if (qEnvironmentVariableIsSet("CADRELLE_PRINT_SHOTS"))
            QFile::copy(pdftools::rasterise(pdf, 1, 80), qEnvironmentVariable("CADRELLE_PRINT_SHOTS") +
                                                             QStringLiteral("/fret-") +
                                                             QString::fromUtf8(QTest::currentDataTag()) + ".png");
    }

    // All orders of one demonstration carrier are deleted first, so the messaging order has no
    // rows. It must still print its headers on one page, count "0 livraison(s)" with an empty
    // weight before "kg", and show no "Ref :" line.
    void messagingOrderWithoutReadyOrdersPrintsHeadersAndZero()
    {
        Fixture f;
        f.db.exec(QStringLiteral("delete from LIVRAISONS0 where T_NOM = 'Plateaux Rhône-Alpes'"));
        deliveries::PrepareMessagerie(*f.print, QStringLiteral("Plateaux Rhône-Alpes"), 1, QStringLiteral("Amélie"),
                                      false, QDate(2026, 12, 12));
        const QString pdf = f.pdf(QStringLiteral("vide"));
        f.print->ExportPdf(PrintDocument::OrdreMessagerie, pdf);
        QCOMPARE(pdftools::pageCount(pdf), 1);
        const QString text = squeezed(pdftools::text(pdf));
        // The literals are UTF-8 and are converted with fromUtf8 before the search in the squeezed
        // text.
        for (const char *piece : {"Ordre de transport", "du 12/12/2026", "Télécopie : 04 72 28 10 11",
                                  "0 livraison(s), kg,", "Amélie", "page 1 sur 1"})
            QVERIFY2(text.contains(QString::fromUtf8(piece)), qPrintable(QString::fromUtf8(piece) + " in " + text));
        QVERIFY(!text.contains(QStringLiteral("Ref :")));
    }

    // BuildReport yields the report without exporting it, so the visibility of element pCMR can be
    // read directly. With a background image it is visible; adding sansFond hides it even though
    // the image is still set.
    void noteHidesItsBackgroundWhenAskedTo()
    {
        Fixture f;
        prepare(*f.print, PrintDocument::CMR);
        CmrOptions options;
        options.fond = QImage(20, 30, QImage::Format_RGB32);
        options.fond.fill(Qt::yellow);
        auto shown = f.print->BuildReport(PrintDocument::CMR, options);
        QVERIFY(shown->find(QStringLiteral("pCMR"))->visible);
        options.sansFond = true;
        auto hidden = f.print->BuildReport(PrintDocument::CMR, options);
        QVERIFY(!hidden->find(QStringLiteral("pCMR"))->visible);
    }
};

CADRELLE_TEST(TestPrintModule)
CADRELLE_TEST(TestPrintLayouts)
#include "tst_print.moc"
