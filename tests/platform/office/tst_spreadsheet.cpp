/*
 * Checks the spreadsheet writer through three entry points: a record set through ExportToXlsx, a
 * data grid through ExportGridToXlsx, and hand-built Sheet values through WriteWorkbook. Each test
 * writes into a QTemporaryDir and reads the first sheet back with ReadXlsxFirstSheet. The
 * assertions therefore bear on what the file stores: cell values, number formats, column widths
 * and the sheet name. The last two tests pin the file-level rules: a second write replaces the
 * first and leaves no extra file, and a missing folder raises a French platform::Error and creates
 * nothing.
 */
#include "TestRegistry.h"
#include "XlsxReader.h"

#include "platform/Error.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/GridExport.h"
#include "platform/money/Currency.h"
#include "platform/office/SpreadsheetWriter.h"
#include "platform/recordset/RecordSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::Currency;
using platform::FieldType;
using platform::RecordSet;

namespace
{

// Orders of a few kinds of values, with the empty cells and the texts a user types.
void fillOrders(RecordSet &set)
{
    // Only NOM gets a display label, so the header row mixes "Nom" with bare field names.
    set.addField("NOM", FieldType::String, 60).setDisplayLabel("Nom");
    set.addField("COLIS", FieldType::Integer);
    set.addField("PRIX", FieldType::Currency);
    set.addField("POIDS", FieldType::Float);
    set.addField("LE", FieldType::Date);
    set.addField("A", FieldType::DateTime);
    set.addField("FACTURE", FieldType::Boolean);
    // The Graphic field is filled on the first row but the export leaves its column out, which
    // moves NOTE from field 8 to sheet column 7.
    set.addField("PHOTO", FieldType::Graphic);
    set.addField("NOTE", FieldType::Memo);
    set.open();
    // Values are set by position, so each list must follow the field order above; the null
    // QVariants of the second row are the cells the test expects empty.
    const auto add = [&set](const QVariantList &values) {
        set.append();
        for (int i = 0; i < values.size(); ++i)
            set.field(i).setValue(values.at(i));
        set.post();
    };
    add({"Transports Rhône-Alpes", 12, QVariant::fromValue(Currency::parse("1234,5")), 2.75, QDate(2018, 3, 15),
         QDateTime(QDate(2018, 3, 15), QTime(18, 0)), true, QByteArray("\x89PNG", 4), "première ligne\nseconde"});
    add({"L'Épi d'or", QVariant(), QVariant::fromValue(Currency::parse("-0,07")), QVariant(), QVariant(), QVariant(),
         false, QVariant(), QVariant()});
}

// The day number of the workbook's date system, counted apart from the writer.
double excelDay(const QDate &date) { return double(QDate(1899, 12, 30).daysTo(date)); }

} // namespace

class TestSpreadsheetWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordSetIsWrittenAsTypedCells()
    {
        QTemporaryDir dir;
        RecordSet set;
        fillOrders(set);
        const QString path = dir.filePath("commandes.xlsx");
        platform::ExportToXlsx(set, path);
        const XlsxSheet sheet = ReadXlsxFirstSheet(path);

        // the picture column is left out; titles are the display labels
        QCOMPARE(sheet.rows.value(0), (QVariantList{"Nom", "COLIS", "PRIX", "POIDS", "LE", "A", "FACTURE", "NOTE"}));
        // One header row plus the two posted records.
        QCOMPARE(sheet.rows.size(), 3);
        QCOMPARE(sheet.at(1, 0), QVariant("Transports Rhône-Alpes"));
        QCOMPARE(sheet.at(2, 0), QVariant("L'Épi d'or"));
        QCOMPARE(sheet.at(1, 1), QVariant(12.0));
        // The currency parsed from "1234,5" is stored as the number 1234.5 with a two-decimal
        // format, not as text.
        QCOMPARE(sheet.at(1, 2), QVariant(1234.5));
        QVERIFY2(sheet.formatAt(1, 2).contains("0.00"), qPrintable(sheet.formatAt(1, 2)));
        QCOMPARE(sheet.at(2, 2), QVariant(-0.07));
        QCOMPARE(sheet.at(1, 3), QVariant(2.75));
        QCOMPARE(sheet.at(1, 4), QVariant(excelDay(QDate(2018, 3, 15))));
        QVERIFY2(sheet.formatAt(1, 4).contains("yy"), qPrintable(sheet.formatAt(1, 4)));
        // 18:00 is three quarters of a day, so the cell holds the day number plus 0.75: 43174 for
        // 15/03/2018 gives 43174.75.
        QCOMPARE(sheet.at(1, 5).toDouble(), excelDay(QDate(2018, 3, 15)) + 0.75);
        QVERIFY(sheet.formatAt(1, 5).contains("hh:mm"));
        QCOMPARE(sheet.at(1, 6), QVariant(true));
        QCOMPARE(sheet.at(2, 6), QVariant(false));
        QCOMPARE(sheet.at(1, 7), QVariant("première ligne\nseconde"));
        // empty values leave empty cells
        QVERIFY(sheet.at(2, 1).isNull());
        QVERIFY(sheet.at(2, 4).isNull());
        QVERIFY(sheet.at(2, 7).isNull());
        // a column is as wide as its longest text: the names' column is wider than the booleans' one
        QVERIFY2(sheet.widths.value(0) > 2 * sheet.widths.value(6),
                 qPrintable(QString("%1 %2").arg(sheet.widths.value(0)).arg(sheet.widths.value(6))));
    }

    void gridExportFollowsItsColumns()
    {
        QTemporaryDir dir;
        RecordSet set;
        fillOrders(set);
        // The index on NOM reorders the set, so the grid shows L'Épi d'or first although it was
        // appended second.
        set.addIndex("parNom", "NOM");
        set.setIndexName("parNom");
        platform::DataGrid grid;
        grid.setDataSource(&set);
        platform::DataColumn hidden("POIDS", "Poids");
        hidden.visible = false;
        // Sheet columns follow this list, not the record set's field order: PRIX first, NOM
        // second, and the hidden POIDS gets no column.
        grid.setColumns({platform::DataColumn("PRIX", "Prix HT"), platform::DataColumn("NOM", "Client"), hidden});
        const QString path = dir.filePath("grille.xlsx");
        platform::ExportGridToXlsx(grid, path);
        const XlsxSheet sheet = ReadXlsxFirstSheet(path);
        QCOMPARE(sheet.rows.value(0), (QVariantList{"Prix HT", "Client"}));
        // the rows in the grid's order
        QCOMPARE(sheet.at(1, 1), QVariant("L'Épi d'or"));
        QCOMPARE(sheet.at(2, 1), QVariant("Transports Rhône-Alpes"));
        // After sorting, row 2 is Transports Rhône-Alpes, so its price 1234.5 is found there.
        QCOMPARE(sheet.at(2, 0), QVariant(1234.5));
    }

    void aSecondExportReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tarifs.xlsx");
        platform::Sheet first{"Tarifs", {{"Zone"}}, {{"01"}, {"69"}}};
        platform::WriteWorkbook(path, {first});
        // The colon and slash in this name come back as underscores, and the single data row shows
        // the first file's two rows are gone.
        platform::Sheet second{"Tarifs: 2018/2019", {{"Zone"}}, {{"38"}}};
        platform::WriteWorkbook(path, {second});
        const XlsxSheet sheet = ReadXlsxFirstSheet(path);
        QCOMPARE(sheet.rows.size(), 2);
        QCOMPARE(sheet.at(1, 0), QVariant("38"));
        QCOMPARE(sheet.name, QString("Tarifs_ 2018_2019"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"tarifs.xlsx"}); // no partial file left
    }

    void aMissingFolderIsAFrenchErrorAndNoFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("absent/export.xlsx");
        try {
            // A default Sheet is enough here, since the write must fail on the folder before any
            // content matters.
            platform::WriteWorkbook(path, {platform::Sheet{}});
            QFAIL("a workbook was reported written into a missing folder");
        } catch (const platform::Error &e) {
            QVERIFY2(e.message().startsWith("Impossible d'écrire le classeur"), qPrintable(e.message()));
            QVERIFY(e.message().contains("le dossier n'existe pas"));
        }
        QVERIFY(!QFile::exists(path));
    }
};
CADRELLE_TEST(TestSpreadsheetWriter)

#include "tst_spreadsheet.moc"
