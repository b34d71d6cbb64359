#include "ErrorOf.h"
#include "ProducerWorkbooks.h"
#include "TestRegistry.h"

#include "platform/Error.h"
#include "platform/office/SpreadsheetReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

using platform::CellType;
using platform::SheetData;

namespace
{

struct Expected {
    CellType type;
    QString text;
};
constexpr CellType T = CellType::Text, N = CellType::Number, D = CellType::Date, E = CellType::Empty;

// The three sheets every producer wrote, as the reader must give them.
const QList<QPair<QString, QList<QList<Expected>>>> &expectedSheets()
{
    static const QList<QPair<QString, QList<QList<Expected>>>> sheets{
        {"Tarif",
         {{{T, "Département"}, {T, "Ville"}, {T, "1 à 9 kg"}, {T, "10 à 19 kg"}, {T, "20 à 29 kg"}},
          {{N, "1"}, {E, ""}, {N, "12.5"}, {T, "13,50"}, {N, "14"}},
          {{T, "2A"}, {T, "Ajaccio"}, {N, "20"}, {N, "21.25"}, {E, ""}},
          {{N, "75"}, {T, "Paris"}, {N, "7.1234"}, {N, "0"}, {N, "9"}},
          {{E, ""}, {E, ""}, {E, ""}, {E, ""}, {E, ""}},
          {{T, "38"}, {T, "Saint-Martin-d'Hères"}, {N, "1234.5"}, {N, "99.99"}, {N, "0.5"}}}},
        {"Clients",
         {{{T, "Nom"}, {T, "Rue"}, {T, "Complément"}, {T, "Code postal"}, {T, "Ville"}, {T, "Pays"}},
          {{T, "Brasserie Dupuis"}, {T, "3 rue du Port"}, {E, ""}, {T, "59000"}, {T, "Lille"}, {E, ""}},
          {{E, ""}, {T, "Avenue Louise 12"}, {T, "Bâtiment B"}, {T, "1050"}, {T, "Bruxelles"}, {T, "Belgique"}},
          {{T, "L'Épi d'or"}, {T, "12, quai Saint-Antoine"}, {E, ""}, {N, "69002"}, {T, "Lyon"}, {T, "France"}},
          {{T, "Transports Rhône-Alpes"}, {E, ""}, {E, ""}, {T, "01000"}, {T, "Bourg-en-Bresse"}, {E, ""}},
          {{E, ""}, {T, "ZI Nord"}, {T, "Lot 7"}, {T, "01000"}, {T, "Bourg-en-Bresse"}, {E, ""}}}},
        {"Types",
         {{{T, "texte"}, {T, "Rhône « 1 » & <2>"}},
          {{T, "nombre"}, {N, "1234.5"}},
          {{T, "négatif"}, {N, "-0.07"}},
          {{T, "entier"}, {N, "42"}},
          {{T, "vrai"}, {N, "1"}},
          {{T, "faux"}, {N, "0"}},
          {{T, "date"}, {D, "15/03/2018"}},
          {{T, "date et heure"}, {D, "02/01/2019 08:30:00"}},
          {{T, "zéro en tête"}, {T, "01000"}}}},
    };
    return sheets;
}

// The booleans that the libraries behind .ods and .xls do not give: orcus drops an OpenDocument cell of type
// "boolean" (Gnumeric writes them so), FreeXL gives no value for a formula whose result is a boolean (LibreOffice
// writes TRUE as =TRUE() in .xls). Both read as empty cells; the imports never read booleans.
bool booleanLost(const QString &file, const QString &sheet, int row, int column)
{
    return (file == "gnumeric.ods" || file == "libreoffice.xls") && sheet == "Types" && (row == 4 || row == 5) &&
           column == 1;
}

} // namespace

// Workbooks written by other programs read as those programs show them: the same sheet gives the same cells
// whoever wrote it, and the reader walks the cells a sheet stores, never its empty grid.
class TestSpreadsheetProducers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyProducerGivesTheSameCells_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString &file : producerWorkbookFiles())
            QTest::newRow(qPrintable(file)) << file;
    }
    void everyProducerGivesTheSameCells()
    {
        QFETCH(QString, file);
        const QString path = producerWorkbook(file);
        QCOMPARE(platform::SheetNames(path), (QStringList{"Tarif", "Clients", "Types"}));
        for (const auto &[name, rows] : expectedSheets()) {
            const SheetData sheet = platform::ReadSheet(path, name);
            QCOMPARE(sheet.rowCount(), int(rows.size()));
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows.at(r).size(); ++c) {
                    const platform::SheetCell &cell = sheet.cell(r, c);
                    if (booleanLost(file, name, r, c)) {
                        QVERIFY(cell.isEmpty());
                        continue;
                    }
                    const QString where = name + " " + SheetData::columnLabel(c) + SheetData::rowLabel(r);
                    QVERIFY2(cell.type == rows.at(r).at(c).type, qPrintable(where + " : " + cell.text));
                    QVERIFY2(cell.text == rows.at(r).at(c).text, qPrintable(where + " : " + cell.text));
                }
        }
        const SheetData types = platform::ReadSheet(path, "Types");
        QCOMPARE(types.cell(1, 1).number, 1234.5);
        QCOMPARE(types.cell(6, 1).date, QDateTime(QDate(2018, 3, 15), QTime(0, 0)));
        QCOMPARE(types.cell(7, 1).date, QDateTime(QDate(2019, 1, 2), QTime(8, 30)));
    }

    void formulasGiveTheValueTheFileHolds()
    {
        const SheetData sheet = platform::ReadSheet(producerWorkbook("formules-calculees.xlsx"), "Formules");
        const QList<Expected> expected{{N, "12.5"}, {N, "25"}, {T, "dép 75"}, {N, "1"}, {T, "#DIV/0!"}};
        for (int c = 0; c < expected.size(); ++c) {
            QVERIFY2(sheet.cell(0, c).type == expected.at(c).type, qPrintable(sheet.cell(0, c).text));
            QCOMPARE(sheet.cell(0, c).text, expected.at(c).text);
        }
        // openpyxl never computes: the formula is named as such, not read as an empty cell or a zero
        const SheetData uncomputed = platform::ReadSheet(producerWorkbook("formules-sans-valeur.xlsx"), "Formules");
        QCOMPARE(uncomputed.cell(0, 1).type, CellType::Formula);
        QCOMPARE(uncomputed.cell(0, 1).text, QString("=A1*2"));
        QVERIFY(platform::UncomputedFormulaReason(uncomputed.cell(0, 1)).contains("=A1*2"));
    }

    void aSheetMissingFromItsPackageIsSaidNotReadEmpty()
    {
        const QString path = producerWorkbook("feuille-absente.xlsx");
        QCOMPARE(platform::SheetNames(path), QStringList{"Coin"});
        const QString message = errorOf<platform::Error>([&] { platform::ReadSheet(path, "Coin"); });
        QVERIFY2(message.contains("L'onglet « Coin »") && message.contains("ne peut pas être lu") &&
                     message.contains("xl/worksheets/sheet1.xml"),
                 qPrintable(message));
    }

    // A 1.5 KB workbook whose cells are A1 and XFD1048576 reads in under a second: 2 cells, not 17 billion.
    void cellsA1AndXFD1048576ReadAtOnce_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xlsx") << "coin-lointain.xlsx";
        QTest::newRow("ods") << "coin-lointain.ods";
    }
    void cellsA1AndXFD1048576ReadAtOnce()
    {
        QFETCH(QString, file);
        QElapsedTimer clock;
        clock.start();
        const SheetData sheet = platform::ReadSheet(producerWorkbook(file), "Coin");
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed < 1000, qPrintable(QString("%1 ms").arg(elapsed)));
        QCOMPARE(sheet.rows.size(), std::size_t(2));
        QCOMPARE(sheet.rowCount(), 1048576);
        QCOMPARE(sheet.cell(0, 0).text, QString("début"));
        QCOMPARE(sheet.cell(1048575, 16383).type, CellType::Number);
        QCOMPARE(sheet.cell(1048575, 16383).number, 7.0);
        QCOMPARE(SheetData::columnLabel(16383), QString("XFD"));
        QCOMPARE(sheet.rowsHoldingCells(1, 2147483646), QList<int>{1048575});
        QCOMPARE(platform::NoRowRead(sheet, 2, 40),
                 QString("aucune ligne lue : les lignes 2 à 40 de l'onglet « Coin » sont vides (ses cellules sont sur "
                         "les lignes 1 à 1048576)"));
    }
};
CADRELLE_TEST(TestSpreadsheetProducers)

#include "tst_spreadsheet_producers.moc"
