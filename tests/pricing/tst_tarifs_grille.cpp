/*
 * Tests the tariff grid of the pricing module in three groups: the captions of the price columns,
 * checked against the weight the engine charges for each one; the reading of sheet rows into
 * department, city and prices, with a message that names the cell when one is wrong; and the
 * import, export and clearing of grid rows in a database. Cells built by the local helpers go
 * through pricing::LireLignesTarif. Whole workbooks go through pricing::ImporterTarif, and what
 * was stored is read back with storedTarifs and compared row by row. Each test builds its own
 * PricingFixture and temporary folder, so no test depends on another's rows.
 */
#include "ErrorOf.h"
#include "TarifSheets.h"
#include "ProducerWorkbooks.h"
#include "TestRegistry.h"

#include "platform/Error.h"
#include "platform/office/SpreadsheetReader.h"
#include "pricing/ColonnesTarifs.h"
#include "pricing/GrilleTarifs.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using platform::CellType;
using platform::Currency;
using platform::SheetCell;

namespace
{

// Carrier identifier shared by the tests; stored grid rows carry it in their key as Code +
// "/69100/France".
const QString Code = "Tra0000000010";

// Grid descriptor for this carrier's 69100 site in France with the given model, in the field order
// of the pricing::GrilleTarif initializer. Passing "" as the model gives a grid without a model,
// as aCarrierWithoutModelImportsNothing needs.
pricing::GrilleTarif lyon(const QString &modele, const QString &code = Code)
{
    return {code, "Transporteur 10", modele, "69100", "France", "Dépôt Lyon"};
}

// Text cell with its numeric value left at 0, so only its text can carry a price.
SheetCell text(const QString &t)
{
    return {CellType::Text, t, 0, {}};
}
// Numeric cell holding both the QString::number text and the double, the way a numeric sheet cell
// comes with text and value.
SheetCell number(double v)
{
    return {CellType::Number, QString::number(v), v, {}};
}

} // namespace

// Lets SheetCell be a column type of the data-driven tests below.
Q_DECLARE_METATYPE(platform::SheetCell)

// Every caption of the editor names what the price engine charges its column for: a price typed under a
// caption is the price of that weight.
class TestTarifCaptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One row per model whose price captions name weights.
    void everyBandCaptionIsTheEnginesBand_data()
    {
        QTest::addColumn<QString>("modele");
        for (const char *modele : {"Messagerie 01", "Messagerie 02", "Messagerie 03", "Messagerie 04", "UPSDocs", "UPS",
                                   "UPSMonoColis", "UPSMultiColis", "petitsColis"})
            QTest::newRow(modele) << QString(modele);
    }
    // For each price column, the weights its caption names are priced. The engine's details must
    // then mention the standard price the fixture stored for that column's field, so a caption
    // over the wrong field fails with the model, caption, field and weight in the message.
    void everyBandCaptionIsTheEnginesBand()
    {
        QFETCH(QString, modele);
        PricingFixture f;
        f.addCarrier(10, Code, modele);
        f.addTarif(Code, "75");
        // The multi-parcel model is priced with 2 parcels and every other model with 1.
        const int colis = modele == "UPSMultiColis" ? 2 : 1;
        // A band caption such as "1 à 9 kg" gives its two ends, 1 and 9.
        static const QRegularExpression band("^(\\d+) à (\\d+) kg$");
        for (const pricing::ColonneTarif &colonne : pricing::ColonnesPrix(modele)) {
            // the weights that the caption names: both ends of a band, a weight bound, just above the last band
            QList<double> poids;
            // For example, "10 à 19 kg" gives 10 and 19, "+200" gives 201 just above the last
            // band, "+ 70 k" gives 71, and "2,5" gives 2.5 once the comma becomes a point. Any
            // other caption is skipped.
            if (const auto m = band.match(colonne.titre); m.hasMatch())
                poids << m.captured(1).toDouble() << m.captured(2).toDouble();
            else if (colonne.titre == "+200")
                poids << 201;
            else if (colonne.titre == "+ 70 k")
                poids << 71;
            else if (bool ok = false; QString(colonne.titre).replace(',', '.').toDouble(&ok), ok)
                poids << QString(colonne.titre).replace(',', '.').toDouble();
            else
                continue; // "Enveloppe", "prix mini": no band of their own
            // Each weight is a separate request; one failing weight stops the row.
            for (double p : poids) {
                PricingFixture::Request r;
                r.carrier = Code;
                r.poids = p;
                r.colis = colis;
                const PricingFixture::Outcome o = f.price(r);
                // The expected text carries the price with two decimals, as the engine's details
                // show it.
                const QString tarif = "tarif " + PricingFixture::standard(colonne.champ).toString(2);
                QVERIFY2(o.priced && o.details.contains(tarif),
                         qPrintable(QString("%1 « %2 » (%3) à %4 kg : %5")
                                        .arg(modele, colonne.titre, colonne.champ)
                                        .arg(p)
                                        .arg(o.details)));
            }
        }
    }

    // The models whose captions are not weights: only their column counts, titles and fields are
    // checked.
    void layoutsOfTheOtherModels()
    {
        // pallets: one column per count, 13 read from PN and 14 from PM, then 38
        const QList<pricing::ColonneTarif> palettes = pricing::ColonnesPrix("Palettes");
        // 33 columns for 1 to 33 pallets plus one for 38 pallets.
        QCOMPARE(palettes.size(), 34);
        for (int n = 1; n <= 33; ++n)
            QCOMPARE(palettes.at(n - 1).titre, QString("%1 pal").arg(n));
        // Index 12 is "13 pal", read from PN, and index 13 is "14 pal", read from PM, so the
        // fields do not follow the caption order alphabetically.
        QCOMPARE(palettes.at(12).champ, QString("PN"));
        QCOMPARE(palettes.at(13).champ, QString("PM"));
        // The last column, "38 pal", reads field PAH.
        QCOMPARE(palettes.last().champ, QString("PAH"));
        QCOMPARE(palettes.last().titre, QString("38 pal"));
        // The pallet method has the same 34 columns as the pallet model.
        QCOMPARE(pricing::ColonnesPrix("Methode Palettes").size(), 34);
        QCOMPARE(pricing::ColonnesPrix("Methode Plancher").size(), 29);
        QCOMPARE(pricing::ColonnesPrix("Methode Plancher").last().titre, QString("13,4m"));
        QCOMPARE(pricing::ColonnesPrix("Regional").last().titre, QString("Plafond"));
        QCOMPARE(pricing::ColonnesPrix("Methode ZEDUdoze").size(), 7);
        // the city is shown for the models whose rows differ by city
        QCOMPARE(pricing::ColonnesEnTete("Messagerie 04").size(), 4);
        // In the regional model the third header column is the city.
        QCOMPARE(pricing::ColonnesEnTete("Regional").at(2).titre, QString("Ville"));
        // "Messagerie 03" rows do not differ by city, so its header has one column fewer than
        // "Messagerie 04".
        QCOMPARE(pricing::ColonnesEnTete("Messagerie 03").size(), 3);
        // a model that differs by a blank or by case is no model
        QVERIFY(pricing::ColonnesPrix("Messagerie 03 ").isEmpty());
        // The model lookup is exact: a trailing blank, another case or an empty name gives no
        // columns.
        QVERIFY(pricing::ColonnesPrix("palettes").isEmpty());
        QVERIFY(pricing::ColonnesPrix("").isEmpty());
    }
};
CADRELLE_TEST(TestTarifCaptions)

// The rows of a tariff sheet: department, city, prices in either decimal notation; a wrong cell is named.
class TestTarifSheetRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each cell comes with the price expected as toString(4) gives it, e.g. number 12.5 gives
    // "12,5000".
    void pricesAreReadEitherWay_data()
    {
        QTest::addColumn<SheetCell>("cell");
        QTest::addColumn<QString>("prix"); // "" : no price
        QTest::newRow("virgule") << text("12,50") << "12,5000";
        QTest::newRow("point") << text("12.50") << "12,5000";
        // Blanks, the thousands space and the euro sign are dropped, so " 1 234,50 € " reads as
        // 1234.5.
        QTest::newRow("blancs et euro") << text(" 1 234,50 € ") << "1234,5000";
        QTest::newRow("nombre") << number(12.5) << "12,5000";
        QTest::newRow("quatre décimales") << number(0.1234) << "0,1234";
        // An empty cell and a cell of blanks both give no price rather than an error.
        QTest::newRow("vide") << SheetCell{} << "";
        QTest::newRow("blancs seuls") << text("   ") << "";
    }
    // The cell sits in the third column of a row for department 75 with no city.
    // LireLignesTarif(sheet, 1, 1, 1) reads sheet rows 1 to 1 with one price column.
    void pricesAreReadEitherWay()
    {
        QFETCH(SheetCell, cell);
        QFETCH(QString, prix);
        // the reader gives blanks as an empty cell
        const bool blank = cell.type == CellType::Text && cell.text.trimmed().isEmpty();
        const platform::SheetData sheet = platform::SheetData::fromRows({{text("75"), SheetCell{}, blank ? SheetCell{} : cell}});
        const QList<pricing::LigneTarif> lignes = pricing::LireLignesTarif(sheet, 1, 1, 1);
        QCOMPARE(lignes.size(), 1);
        QCOMPARE(lignes[0].prix.size(), 1);
        // A missing price compares as an empty string; a present one compares with four decimals.
        QCOMPARE(lignes[0].prix[0] ? lignes[0].prix[0]->toString(4) : QString(), prix);
    }

    // Each case puts the faulty row at index 3 of the sheet, so every message names row 4 and the
    // column letter of the cell at fault.
    void wrongCellsAreNamed_data()
    {
        QTest::addColumn<QList<SheetCell>>("cells");
        QTest::addColumn<QString>("message");
        QTest::newRow("texte") << QList<SheetCell>{text("75"), {}, text("12,50"), text("douze")}
                               << "ligne 4, colonne D : « douze » n'est pas un prix";
        QTest::newRow("deux virgules") << QList<SheetCell>{text("75"), {}, text("1,2,3")}
                                       << "ligne 4, colonne C : « 1,2,3 » n'est pas un prix";
        QTest::newRow("date") << QList<SheetCell>{text("75"), {}, {CellType::Date, "15/03/2018", 43174, {}}}
                              << "ligne 4, colonne C : une date (15/03/2018) n'est pas un prix";
        QTest::newRow("prix négatif") << QList<SheetCell>{text("75"), {}, number(-12.5)}
                                      << "ligne 4, colonne C : un prix ne peut pas être négatif (-12.5)";
        // A negative price given as text is shown as written, without its blanks (-12,50); a
        // numeric one is shown from its number (-12.5).
        QTest::newRow("prix négatif en texte") << QList<SheetCell>{text("75"), {}, text("3"), text(" -12,50 ")}
                                               << "ligne 4, colonne D : un prix ne peut pas être négatif (-12,50)";
        // A formula cell with no value saved in the file is refused, and the message tells how to
        // get a value.
        QTest::newRow("formule sans valeur")
            << QList<SheetCell>{text("75"), {}, {CellType::Formula, "=C2*2", 0, {}}}
            << "ligne 4, colonne C : la formule =C2*2 n'a pas de valeur calculée dans le fichier : ouvrez le classeur "
               "dans un tableur et enregistrez-le";
        // A row with a city and a price but no department is still refused, at column A.
        QTest::newRow("sans département")
            << QList<SheetCell>{{}, text("Lyon"), number(3)} << "ligne 4, colonne A : le département est vide";
        // A department number with a fraction, such as 7.5, is refused.
        QTest::newRow("département décimal") << QList<SheetCell>{number(7.5), {}, number(3)}
                                             << "ligne 4, colonne A : « 7.5 » n'est pas un numéro de département";
    }
    void wrongCellsAreNamed()
    {
        QFETCH(QList<SheetCell>, cells);
        QFETCH(QString, message);
        // Three empty rows come before the cells, so they sit on sheet row 4. Reading rows 2 to 5
        // with two price columns covers columns C and D.
        const platform::SheetData sheet = platform::SheetData::fromRows({{}, {}, {}, cells});
        // The text errorOf gives for the platform::Error thrown must match the message in full.
        QCOMPARE(errorOf<platform::Error>([&] { pricing::LireLignesTarif(sheet, 2, 5, 2); }), message);
    }

    // The numeric department 1 becomes "01" and the text "01" stays as it is. The blanks around "
    // Paris " are trimmed, and a row without a price is still read.
    void departmentsKeepTheirLeadingZero()
    {
        const platform::SheetData sheet = platform::SheetData::fromRows(
            {{number(1), {}, number(3)}, {text("01"), {}, number(3)}, {number(75), text(" Paris "), {}}});
        const QList<pricing::LigneTarif> lignes = pricing::LireLignesTarif(sheet, 1, 3, 1);
        QCOMPARE(lignes.size(), 3);
        QCOMPARE(lignes[0].departement, QString("01"));
        QCOMPARE(lignes[1].departement, QString("01"));
        QCOMPARE(lignes[2].departement, QString("75"));
        QCOMPARE(lignes[2].ville, QString("Paris"));
    }
};
CADRELLE_TEST(TestTarifSheetRows)

// The import of a tariff sheet, its export and the clearing of a grid, against a real database.
class TestTarifImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Sheet rows 5 to 7 are imported; row 8 lies outside the range and row 4, the header, lies
    // before it.
    void linesAreImportedInSheetOrder()
    {
        QTemporaryDir dir;
        PricingFixture f;
        f.addCarrier(10, Code, "Messagerie 01");
        const QString path = dir.filePath("tarif.xlsx");
        writeTarifSheet(path, "Tarif 2019", "TTTN",
                        {{"Tarif messagerie au 01/01/2019"},   // row 2
                         {},                                   // row 3
                         {"Dép", "Ville", "1 à 9 kg"},         // row 4
                         {"01", QVariant(), "12,50", 13.5},    // row 5
                         {"75", "Paris", "12.50", QVariant()}, // row 6
                         {"38", "Grenoble", QVariant(), 7},    // row 7
                         {"99", QVariant(), "1", 1}});         // row 8
        // Fields: workbook path, sheet name, first row 5, last row 7, country and the date stored
        // with each row.
        pricing::ImportTarif import{path, "Tarif 2019", 5, 7, "France", QDate(2019, 1, 1)};

        // The return value is the number of rows written: 3.
        QCOMPARE(pricing::ImporterTarif(f.base.db(), lyon("Messagerie 01"), import), 3);
        const QList<StoredTarif> rows = storedTarifs(f.base, Code, "Messagerie 01");
        QCOMPARE(rows.size(), 3);
        const QString key = Code + "/69100/France";
        // The price lists are padded with empty strings to the 11 price values storedTarifs gives
        // for this model.
        const QStringList empty(9, QString());
        // Rows keep sheet order: 01, 75, 38. A row with no city is stored under "toutes", and 13.5
        // is stored as "13,5000".
        QCOMPARE(rows[0], (StoredTarif{key, "01", "toutes", "France", QDate(2019, 1, 1),
                                       QStringList{"12,5000", "13,5000"} + empty}));
        QCOMPARE(rows[1],
                 (StoredTarif{key, "75", "Paris", "France", QDate(2019, 1, 1), QStringList{"12,5000", ""} + empty}));
        QCOMPARE(rows[2],
                 (StoredTarif{key, "38", "Grenoble", "France", QDate(2019, 1, 1), QStringList{"", "7,0000"} + empty}));

        // the last line above the first: nothing
        import.premiere = 7;
        import.derniere = 5;
        // A last row above the first reads nothing and returns 0 without an error, leaving the 3
        // stored rows.
        QCOMPARE(pricing::ImporterTarif(f.base.db(), lyon("Messagerie 01"), import), 0);
        QCOMPARE(f.base.count("TRANSPORT_TARIFS"), 3);
    }

    // A bad cell anywhere in the range stops the import before any row is stored, including the
    // valid row before it.
    void aWrongCellWritesNothing()
    {
        QTemporaryDir dir;
        PricingFixture f;
        f.addCarrier(10, Code, "Messagerie 01");
        const QString path = dir.filePath("tarif.xlsx");
        // The data rows start on sheet row 2, so the second one, with "douze", is on row 3.
        writeTarifSheet(path, "Tarif", "TTTT",
                        {{"01", QVariant(), "12,50"}, {"02", QVariant(), "douze"}, {"03", QVariant(), "14"}});
        const QString message = errorOf<platform::Error>([&] {
            pricing::ImporterTarif(f.base.db(), lyon("Messagerie 01"), {path, "Tarif", 2, 4, "France", {}});
        });
        QCOMPARE(message, QString("ligne 3, colonne C : « douze » n'est pas un prix"));
        QCOMPARE(f.base.count("TRANSPORT_TARIFS"), 0);
        // a missing sheet is no half import either
        QVERIFY(errorOf<platform::Error>([&] {
                    // A sheet name the workbook lacks fails the same way, with nothing stored.
                    pricing::ImporterTarif(f.base.db(), lyon("Messagerie 01"), {path, "Feuil9", 2, 4, "France", {}});
                }).contains("n'a pas d'onglet nommé « Feuil9 »"));
        QCOMPARE(f.base.count("TRANSPORT_TARIFS"), 0);
    }

    // No carrier is added and the grid has an empty model, so the import is refused before any row
    // is read.
    void aCarrierWithoutModelImportsNothing()
    {
        QTemporaryDir dir;
        PricingFixture f;
        const QString path = dir.filePath("tarif.xlsx");
        writeTarifSheet(path, "Tarif", "TTN", {{"01", QVariant(), 3}});
        const QString message = errorOf<platform::Error>([&] {
            pricing::ImporterTarif(f.base.db(), lyon(""), {path, "Tarif", 2, 2, "France", {}});
        });
        QVERIFY2(message.contains("n'a pas de modèle de tarif"), qPrintable(message));
        QCOMPARE(f.base.count("TRANSPORT_TARIFS"), 0);
    }

    void anExportedGridImportsAsTheSameRows_data()
    {
        QTest::addColumn<QString>("modele");
        for (const char *modele : {"Palettes", "UPS", "Messagerie 04", "Methode Plancher"})
            QTest::newRow(modele) << QString(modele);
    }
    // Round trip: the carrier's three rows are exported, cleared and imported back, and they must
    // match the rows stored before, sorted by department.
    void anExportedGridImportsAsTheSameRows()
    {
        QFETCH(QString, modele);
        QTemporaryDir dir;
        PricingFixture f;
        f.addCarrier(10, Code, modele);
        f.addTarif(Code, "75");
        // Fields outside the model's columns may be set too; only the model's columns are
        // compared.
        f.addTarif(Code, "73", "Montagne", {{"PA", "1,5"}, {"PM", "14"}, {"PN", "13"}, {"PB", ""}});
        f.addTarif(Code, "01", "toutes", {{"PC", "0,1234"}});
        // Another carrier's row is left out of the export and survives the clearing, so one row
        // remains after clearing.
        f.addTarif("Tra0000000099", "75"); // another carrier's row stays out
        // All rows get the date that the import below gives, so the date does not differ between
        // before and after.
        f.exec("update TRANSPORT_TARIFS set E_DATE = '2019-01-01'", {});
        // only the columns of the model travel: compare on those
        const QList<StoredTarif> before = storedTarifs(f.base, Code, modele);
        QCOMPARE(before.size(), 3);

        const QString path = dir.filePath("export.xlsx");
        // The export returns the number of rows written, 3, to the sheet "Tarif".
        QCOMPARE(pricing::ExporterTarif(f.base.db(), lyon(modele), path), 3);
        const platform::SheetData sheet = platform::ReadSheet(path, "Tarif");
        // Row 0 is the header: "Département" first, then the first price caption in column 2.
        QCOMPARE(sheet.cell(0, 0).text, QString("Département"));
        QCOMPARE(sheet.cell(0, 2).text, pricing::ColonnesPrix(modele).first().titre);
        // The first data row is department 01 even though it was added last, since the export
        // orders rows by department.
        QCOMPARE(sheet.cell(1, 0).text, QString("01")); // by department, as the grid shows them

        QCOMPARE(pricing::EffacerTarif(f.base.db(), lyon(modele)), 3);
        QCOMPARE(f.base.count("TRANSPORT_TARIFS"), 1);
        // With the header on sheet row 1, rows 2 to 4 are the three exported rows.
        QCOMPARE(pricing::ImporterTarif(f.base.db(), lyon(modele), {path, "Tarif", 2, 4, "France", QDate(2019, 1, 1)}),
                 3);
        QList<StoredTarif> after = storedTarifs(f.base, Code, modele);
        QList<StoredTarif> expected = before;
        const auto byDepartment = [](const StoredTarif &a, const StoredTarif &b) {
            return a.departement < b.departement;
        };
        // The exported order is by department, so the stored rows before the export are sorted the
        // same way; the three departments are distinct, so the order is fully set.
        std::sort(expected.begin(), expected.end(), byDepartment);
        QCOMPARE(after, expected);
    }

    // The same tariff sheet written by each program gives the same grid rows.
    void everyProducerGivesTheSameRows_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString &file : producerWorkbookFiles())
            QTest::newRow(qPrintable(file)) << file;
    }
    // Each workbook holds the same four rows; 2147483647 as the last row reads to the end of the
    // sheet.
    void everyProducerGivesTheSameRows()
    {
        QFETCH(QString, file);
        PricingFixture f;
        f.addCarrier(10, Code, "Messagerie 01");
        const QString path = producerWorkbook(file);
        QCOMPARE(pricing::ImporterTarif(f.base.db(), lyon("Messagerie 01"),
                                        {path, "Tarif", 2, 2147483647, "France", QDate(2019, 1, 1)}),
                 4);
        const QString key = Code + "/69100/France";
        // Three price values plus 8 empty strings give the 11 values storedTarifs returns.
        const QStringList empty(8, QString());
        const auto row = [&](const QString &departement, const QString &ville, const QStringList &prix) {
            return StoredTarif{key, departement, ville, "France", QDate(2019, 1, 1), prix + empty};
        };
        // Rows keep sheet order. The text department "2A" and the accented city survive, and a
        // price of 0 is stored as "0,0000", not as an empty value.
        QCOMPARE(storedTarifs(f.base, Code, "Messagerie 01"),
                 (QList<StoredTarif>{row("01", "toutes", {"12,5000", "13,5000", "14,0000"}),
                                     row("2A", "Ajaccio", {"20,0000", "21,2500", ""}),
                                     row("75", "Paris", {"7,1234", "0,0000", "9,0000"}),
                                     row("38", "Saint-Martin-d'Hères", {"1234,5000", "99,9900", "0,5000"})}));
    }

    // Rows that the sheet does not have import nothing, and say so rather than "0 lignes importées".
    void aRangeWithoutRowsIsAFailure()
    {
        QTemporaryDir dir;
        PricingFixture f;
        f.addCarrier(10, Code, "Messagerie 01");
        const QString path = dir.filePath("tarif.xlsx");
        // The two data rows sit on sheet rows 2 and 3, so the used rows run from 1 to 3.
        writeTarifSheet(path, "Tarif", "TTN", {{"01", QVariant(), 3}, {"02", QVariant(), 4}});
        const QString message = errorOf<platform::Error>([&] {
            pricing::ImporterTarif(f.base.db(), lyon("Messagerie 01"), {path, "Tarif", 30, 40, "France", {}});
        });
        // A range with no cells fails and names both the range asked for and the rows the sheet
        // uses.
        QCOMPARE(message, QString("aucune ligne lue : les lignes 30 à 40 de l'onglet « Tarif » sont vides (ses "
                                  "cellules sont sur les lignes 1 à 3)"));
        QCOMPARE(f.base.count("TRANSPORT_TARIFS"), 0);
    }

    // Clearing a grid removes only the rows of this carrier from this site: 2 of the 4 rows.
    void clearingRemovesTheGridAlone()
    {
        PricingFixture f;
        f.addCarrier(10, Code, "Messagerie 01");
        f.addTarif(Code, "75");
        f.addTarif(Code, "38");
        // The same carrier from site 38130 is not part of the 69100 grid, so its row stays.
        f.addTarif(Code, "75", "toutes", {}, "38130"); // the same carrier from another site
        f.addTarif("Tra0000000011", "75");             // another carrier from this site
        QCOMPARE(pricing::EffacerTarif(f.base.db(), lyon("Messagerie 01")), 2);
        QCOMPARE(f.base.count("TRANSPORT_TARIFS"), 2);
        QCOMPARE(f.base
                     .scalar("select count(*) from TRANSPORT_TARIFS where ID_TRANSPORTEUR = 'Tra0000000010' and "
                             "R_CODE_POSTAL = '69100'")
                     .toInt(),
                 0);
    }
};
CADRELLE_TEST(TestTarifImport)

#include "tst_tarifs_grille.moc"
