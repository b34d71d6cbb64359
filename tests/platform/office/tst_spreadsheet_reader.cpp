/*
 * Checks platform::ReadSheet and SheetNames against one two-sheet workbook in three formats:
 * committed .xls and .ods fixtures, and an .xlsx written at test time by WriteWorkbook, so the
 * reader is also checked against the project's own writer. Data-driven rows pass an empty path for
 * the .xlsx case, and the test body then writes that twin into its own temporary folder. Further
 * tests pin how a sheet is chosen by its name and how the format is found from the content. Others
 * cover the French messages for missing, unreadable and non-regular files, and the A, Z, AA, AAA
 * labelling of columns.
 */
#include "ErrorOf.h"
#include "TestRegistry.h"

#include "platform/Error.h"
#include "platform/office/SpreadsheetReader.h"
#include "platform/office/SpreadsheetWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using platform::CellType;
using platform::SheetData;

namespace
{

// The committed workbooks made by fixtures/make_fixtures.py.
QString fixture(const QString &name)
{
    return QString::fromUtf8(CADRELLE_TEST_DATA_DIR) + "/../tests/platform/office/fixtures/" + name;
}

// The same two sheets as the fixtures, written by the project's own writer (its header row is the first row).
QString writeXlsxTwin(const QTemporaryDir &dir)
{
    using platform::SheetCellKind;
    const QString path = dir.filePath("lecture.xlsx");
    // Montant and Date carry a cell kind, so 1234.5, 12 and the dates are stored as numbers and
    // dates, while "01000" under Code postal stays text with its leading zero.
    platform::Sheet clients{
        "Clients",
        {{"Nom"}, {"Code postal"}, {"Montant", SheetCellKind::Number}, {"Date", SheetCellKind::DateTime}, {"Remarque"}},
        {{"Transports Rhône-Alpes", "01000", 1234.5, QDate(2018, 3, 15), "première"},
         {"L'Épi d'or", "69100", -0.07, QVariant(), QVariant()},
         {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
         {"Fin", QVariant(), 12, QDateTime(QDate(2019, 1, 2), QTime(8, 30)), "12,50"}}};
    // The second sheet's last two header cells are empty strings and its first data row is all
    // nulls, so only the 3 in column C of the last row keeps it three rows tall.
    platform::Sheet second{"Tarif 2019",
                           {{"seconde feuille"}, {""}, {"", SheetCellKind::Number}},
                           {{QVariant(), QVariant(), QVariant()}, {QVariant(), QVariant(), 3}}};
    platform::WriteWorkbook(path, {clients, second});
    return path;
}

struct Expected {
    CellType type;
    QString text;
};

} // namespace

class TestSpreadsheetReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyFormatReadsTheSameCells_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("xls") << fixture("lecture.xls");
        QTest::newRow("ods") << fixture("lecture.ods");
        QTest::newRow("xlsx") << QString(); // written by the test
    }
    void everyFormatReadsTheSameCells()
    {
        QFETCH(QString, path);
        QTemporaryDir dir;
        if (path.isEmpty())
            path = writeXlsxTwin(dir);
        const SheetData sheet = platform::ReadSheet(path, "Clients");
        QCOMPARE(sheet.name, QString("Clients"));
        // Five rows: the header, the three filled rows and the all-empty row, which counts because
        // the Fin row follows it.
        QCOMPARE(sheet.rowCount(), 5);
        const CellType T = CellType::Text, N = CellType::Number, D = CellType::Date, E = CellType::Empty;
        // Dates read as dd/MM/yyyy, with the time added only when it is not midnight; the number
        // 12 reads as "12", and the typed "12,50" stays text.
        const QList<QList<Expected>> expected{
            {{T, "Nom"}, {T, "Code postal"}, {T, "Montant"}, {T, "Date"}, {T, "Remarque"}},
            {{T, "Transports Rhône-Alpes"}, {T, "01000"}, {N, "1234.5"}, {D, "15/03/2018"}, {T, "première"}},
            {{T, "L'Épi d'or"}, {T, "69100"}, {N, "-0.07"}, {E, ""}, {E, ""}},
            {{E, ""}, {E, ""}, {E, ""}, {E, ""}, {E, ""}},
            {{T, "Fin"}, {E, ""}, {N, "12"}, {D, "02/01/2019 08:30:00"}, {T, "12,50"}},
        };
        for (int r = 0; r < expected.size(); ++r)
            for (int c = 0; c < expected.at(r).size(); ++c) {
                const platform::SheetCell &cell = sheet.cell(r, c);
                const QString where = SheetData::columnLabel(c) + SheetData::rowLabel(r);
                QVERIFY2(cell.type == expected.at(r).at(c).type, qPrintable(where + " : " + cell.text));
                QCOMPARE(cell.text, expected.at(r).at(c).text);
            }
        QCOMPARE(sheet.cell(1, 2).number, 1234.5);
        QCOMPARE(sheet.cell(2, 2).number, -0.07);
        QCOMPARE(sheet.cell(1, 3).date, QDateTime(QDate(2018, 3, 15), QTime(0, 0)));
        QCOMPARE(sheet.cell(4, 3).date, QDateTime(QDate(2019, 1, 2), QTime(8, 30)));
        QCOMPARE(sheet.cell(1, 3).number, 43174.0); // the spreadsheet's own day number of 15/03/2018
        // beyond the sheet, every cell is empty
        QVERIFY(sheet.cell(40, 0).isEmpty());
        QVERIFY(sheet.cell(0, 40).isEmpty());
        // A negative row index also falls outside the sheet and gives an empty cell instead of
        // failing.
        QVERIFY(sheet.cell(-1, 0).isEmpty());
    }

    void theSheetIsChosenByItsName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("xls") << fixture("lecture.xls");
        QTest::newRow("ods") << fixture("lecture.ods");
        QTest::newRow("xlsx") << QString();
    }
    void theSheetIsChosenByItsName()
    {
        QFETCH(QString, path);
        QTemporaryDir dir;
        if (path.isEmpty())
            path = writeXlsxTwin(dir);
        // Sheet names come back in workbook order with their stored spelling.
        QCOMPARE(platform::SheetNames(path), (QStringList{"Clients", "Tarif 2019"}));
        // typed by a user: case and surrounding blanks do not count
        for (const QString &typed : {QString("Tarif 2019"), QString(" tarif 2019 ")}) {
            // Whichever spelling was asked for, the returned name is the stored one.
            const SheetData sheet = platform::ReadSheet(path, typed);
            QCOMPARE(sheet.name, QString("Tarif 2019"));
            QCOMPARE(sheet.rowCount(), 3);
            QCOMPARE(sheet.cell(0, 0).text, QString("seconde feuille"));
            QVERIFY(sheet.cell(1, 0).isEmpty());
            QCOMPARE(sheet.cell(2, 2).type, CellType::Number);
            QCOMPARE(sheet.cell(2, 2).number, 3.0);
        }
    }

    void theFormatComesFromTheContentNotTheName()
    {
        QTemporaryDir dir;
        const QString misnamed = dir.filePath("tarif.xls");
        // An OpenDocument file under an .xls name still reads, and the .xls fixture below reads
        // with no extension at all.
        QVERIFY(QFile::copy(fixture("lecture.ods"), misnamed));
        QCOMPARE(platform::ReadSheet(misnamed, "Clients").cell(1, 1).text, QString("01000"));
        const QString noExtension = dir.filePath("tarif");
        QVERIFY(QFile::copy(fixture("lecture.xls"), noExtension));
        QCOMPARE(platform::ReadSheet(noExtension, "Clients").cell(1, 1).text, QString("01000"));
    }

    void failuresAreToldInFrench()
    {
        QTemporaryDir dir;
        const auto readError = [](const QString &path, const QString &sheet) {
            return errorOf<platform::Error>([&] { platform::ReadSheet(path, sheet); });
        };

        const QString missing = readError(dir.filePath("absent.xlsx"), "Clients");
        // The check uses only the start and the file name at the end, so it holds whatever the
        // temporary folder's path is.
        QVERIFY2(missing.startsWith("Le fichier ") && missing.endsWith("absent.xlsx n'existe pas"),
                 qPrintable(missing));

        // For an unknown sheet the message lists the sheets the file does hold, in their order.
        for (const QString &path : {fixture("lecture.xls"), fixture("lecture.ods")}) {
            const QString unknown = readError(path, "Tarifs 2020");
            QVERIFY2(unknown.contains("n'a pas d'onglet nommé « Tarifs 2020 »"), qPrintable(unknown));
            QVERIFY2(unknown.contains("onglets : Clients, Tarif 2019"), qPrintable(unknown));
        }

        // a text file, half a workbook, an empty file and a folder
        const QString text = dir.filePath("notes.xlsx");
        QFile notes(text);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("Nom;Code postal\nDupont;69100\n");
        notes.close();
        QFile whole(fixture("lecture.ods"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QString half = dir.filePath("moitie.ods");
        QFile cut(half);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // The first half of the .ods bytes and the first 1024 bytes of the .xls begin like
        // workbooks but stop early.
        cut.write(whole.readAll().left(int(whole.size() / 2)));
        cut.close();
        QFile xls(fixture("lecture.xls"));
        QVERIFY(xls.open(QIODevice::ReadOnly));
        const QString halfXls = dir.filePath("moitie.xls");
        QFile cutXls(halfXls);
        QVERIFY(cutXls.open(QIODevice::WriteOnly));
        cutXls.write(xls.readAll().left(1024));
        cutXls.close();
        const QString empty = dir.filePath("vide.xlsx");
        // The temporary QFile is destroyed at once, leaving an empty file behind.
        QFile(empty).open(QIODevice::WriteOnly);
        for (const QString &path : {text, half, halfXls, empty, dir.path()}) {
            const QString unreadable = readError(path, "Clients");
            QVERIFY2(unreadable.contains("ne peut pas être lu"), qPrintable(path + " : " + unreadable));
            // Each failure must name either the readable formats or the sheet; the test accepts
            // either wording.
            QVERIFY2(unreadable.contains("(.xls, .xlsx ou .ods)") || unreadable.contains("onglet"),
                     qPrintable(unreadable));
        }
    }

    // A named pipe would wait for a writer for ever and /dev/zero reads without end: both are refused at once.
    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("tube nommé") << "fifo" << "c'est un tube nommé, pas un fichier ordinaire";
        QTest::newRow("/dev/zero") << "/dev/zero" << "c'est un périphérique, pas un fichier ordinaire";
        QTest::newRow("dossier") << "folder" << "c'est un dossier";
    }
    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // For the /dev/zero row the kind string is itself the path.
        QString path = kind;
        if (kind == "fifo") {
            path = dir.filePath("tarif.xlsx");
            // mkfifo returns 0 on success; the pipe has no writer, so any read that opened it
            // would block.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "folder") {
            path = dir.path();
        }
        QElapsedTimer clock;
        clock.start();
        const QString message = errorOf<platform::Error>([&] { platform::ReadSheet(path, "Clients"); });
        // The refusal must come before any long read; a read that blocked on the pipe would never
        // reach this check.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        // The whole message is compared, with the path in native separators and the reason taken
        // from the data row.
        QCOMPARE(message, QString("Le fichier %1 ne peut pas être lu comme un classeur (.xls, .xlsx ou .ods) : %2")
                              .arg(QDir::toNativeSeparators(path), reason));
    }

    // A name that is not UTF-8 reaches the program with its bytes replaced: it is said so, not "n'existe pas".
    void aFileNameThatIsNotUtf8IsSaidSo()
    {
        QTemporaryDir dir;
        // The bytes appended to the folder path are not valid UTF-8.
        const QByteArray raw = QFile::encodeName(dir.path()) + "/tarif-\xe9t\xe9.xlsx";
        QFile file(QString::fromUtf8(raw)); // what Qt makes of such a name
        // fromUtf8 turns the invalid bytes into replacement characters, so no file on disk bears
        // this name; the reader must report that case rather than a plain missing file.
        const QString message = errorOf<platform::Error>([&] { platform::ReadSheet(file.fileName(), "Clients"); });
        QVERIFY2(message.contains("n'est pas écrit en UTF-8") && !message.contains("n'existe pas"),
                 qPrintable(message));
    }

    void labelsAreTheSpreadsheetsOwn()
    {
        // Indexes 0 to 25 give one letter, and the next 676 (26×26) give two letters, so 26 is AA,
        // 701 is ZZ and 702 is the first three-letter label AAA; 34 is 26 + 8, giving A then I.
        const QList<QPair<int, QString>> columns{{0, "A"},   {2, "C"},   {25, "Z"},   {26, "AA"},  {34, "AI"},
                                                 {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
        for (const auto &[column, label] : columns)
            QCOMPARE(SheetData::columnLabel(column), label);
        // Row labels are the zero-based index plus one.
        QCOMPARE(SheetData::rowLabel(4), QString("5"));
    }
};
CADRELLE_TEST(TestSpreadsheetReader)

#include "tst_spreadsheet_reader.moc"
