/*
 * Tests the import of client rows from a spreadsheet into ENTREPRISES, ENTREPRISES_CATEGORIES and
 * ENTREPRISES_ADRESSES, reached through ClientImport::run, the import window and the command-line
 * tool. Workbook writes a one-sheet file whose header takes row 1, so data rows start at sheet row
 * 2. runImport collects every log line through the import's callback, and importedClients reads
 * everything back as pipe-joined lines to compare with ProducerClients. A row with a name opens a
 * company, and a row without one is an address of the last company. The tests cover row ranges,
 * duplicates, over-long values, rollback on refusal or interruption, and identical logs from
 * window and command line.
 */
#include "../Fixtures.h"
#include "../../tools/cli/CliFixture.h"
#include "DesktopRecorder.h"
#include "MessageRecorder.h"
#include "Screenshots.h"
#include "TestDatabase.h"
#include "ProducerWorkbooks.h"
#include "TestRegistry.h"

#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/office/SpreadsheetWriter.h"
#include "reference/ClientImport.h"
#include "reference/ui/TfImportClientExel.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

namespace {

// A workbook of one sheet "Clients": a title row, then the given rows (columns A to F, "" for an empty cell).
struct Workbook {
    // The temporary folder lives as long as the Workbook, so the file stays readable while the
    // test uses it and is removed afterwards.
    QTemporaryDir dir;
    QString path;
    explicit Workbook(const QList<QStringList> &rows)
    {
        path = dir.filePath("clients.xlsx");
        // The header titles fill row 1, so the first row given to the constructor is sheet row 2,
        // which is why imports here start at "2".
        platform::Sheet sheet{"Clients", {{"Nom"}, {"Rue"}, {"Complément"}, {"CP"}, {"Ville"}, {"Pays"}}, {}};
        for (const QStringList &row : rows) {
            QVariantList cells;
            for (const QString &text : row)
                cells << (text.isEmpty() ? QVariant() : QVariant(text));
            // Short rows are padded to six cells: {"Alpha"} becomes Alpha followed by five null
            // cells.
            while (cells.size() < 6)
                cells << QVariant();
            sheet.rows << cells;
        }
        platform::WriteWorkbook(path, {sheet});
    }
};

struct Imported {
    ClientImport::Result result;
    QStringList log;
};

Imported runImport(TestDatabase &tdb, const Workbook &book, const QString &first, const QString &last,
                   const QString &country = "France", const QString &sheet = "Clients")
{
    Imported imported;
    ClientImport import;
    import.log = [&](const QString &line) { imported.log << line; };
    imported.result = import.run(tdb.db(), book.path, sheet, first, last, country);
    return imported;
}

// Every client ("C|name|street|street|postal code|city|country|code") then every address ("A|client|name|...").
QStringList importedClients(TestDatabase &tdb)
{
    QStringList rows;
    const auto add = [&](const QString &prefix, const QString &sql) {
        // Each query has its own read-committed transaction, so it sees all that the import
        // committed.
        fb::Transaction tr(tdb.db(), fb::ReadCommittedRead);
        fb::Statement st(tr, sql);
        st.execute();
        while (st.fetch())
            rows << prefix + st.asString(0);
    };
    // %1 is the postal-code column, which clients keep in CODE_POSTAL and addresses in
    // DEPARTEMENT. coalesce turns nulls into empty fields, so every line keeps the same number of
    // separators.
    const QString fields = "coalesce(X.RUE_1, '') || '|' || coalesce(X.RUE_2, '') || '|' || %1 || '|' || "
                           "coalesce(X.VILLE, '') || '|' || coalesce(X.PAYS, '')";
    // left(ID_COURANT, 3) keeps only the prefix "Cli", since the digits after it differ between
    // runs.
    add("C|", "select X.NOM || '|' || " + fields.arg("coalesce(X.CODE_POSTAL, '')") +
                  " || '|' || left(C.ID_COURANT, 3) from ENTREPRISES X join ENTREPRISES_CATEGORIES C on "
                  "C.ID_ENTREPRISES = X.ID where C.CATEGORIES = 'Clients' order by X.ID");
    add("A|", "select E.NOM || '|' || X.NOM || '|' || " + fields.arg("coalesce(X.DEPARTEMENT, '')") +
                  " from ENTREPRISES_ADRESSES X join ENTREPRISES E on E.ID = X.ID_ENTREPRISES join "
                  "ENTREPRISES_CATEGORIES C on C.ID_ENTREPRISES = E.ID and C.ID_COURANT = X.ID_COURANT order by X.ID");
    // Closes the connection so that a command-line run started afterwards can open the database
    // file.
    tdb.db().disconnect();
    return rows;
}

// What the client sheet of every producer gives.
const QStringList ProducerClients{
    "C|Brasserie Dupuis|3 rue du Port||59000|Lille|France|Cli",
    "C|L'Épi d'or|12, quai Saint-Antoine||69002|Lyon|France|Cli",
    "C|Transports Rhône-Alpes|||01000|Bourg-en-Bresse|France|Cli",
    "A|Brasserie Dupuis|Brasserie Dupuis|Avenue Louise 12|Bâtiment B|1050|Bruxelles|Belgique",
    "A|Transports Rhône-Alpes|Transports Rhône-Alpes|ZI Nord|Lot 7|01000|Bourg-en-Bresse|France",
};

// The first and last lines of an import's log; both end with a space.
const QString Opening = "commencement de l'opération ";
const QString Closing = "opération terminée ";

} // namespace

// The rows of a client list: companies, the addresses that follow them, and what is skipped or refused.
class TestClientImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aCompanyAndItsAddressInAnotherCountry()
    {
        TestDatabase tdb;
        Workbook book({{"Brasserie Dupuis", "3 rue du Port", "", "59000", "Lille", ""},
                      {"", "Avenue Louise 12", "", "1050", "Bruxelles", "Belgique"}});
        // Rows "2" to "3" are the two given rows; the second has no name, so it becomes an address
        // of Brasserie Dupuis.
        const Imported imported = runImport(tdb, book, "2", "3");
        QVERIFY(imported.result.done);
        QCOMPARE(imported.log, QStringList({Opening, Closing}));
        QCOMPARE(tdb.count("ENTREPRISES"), 1);
        const QString code =
            tdb.scalar("select C.ID_COURANT from ENTREPRISES_CATEGORIES C join ENTREPRISES E on E.ID = "
                       "C.ID_ENTREPRISES where C.CATEGORIES = 'Clients' and E.NOM = 'Brasserie Dupuis' and E.PAYS = "
                       "'France' and E.VILLE = 'Lille' and E.CODE_POSTAL = '59000'")
                .toString();
        // The client code must be "Cli" followed by exactly ten digits.
        QVERIFY2(QRegularExpression("^Cli\\d{10}$").match(code).hasMatch(), qPrintable(code));
        // the company line itself has no address row: only the address line has
        QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 1);
        // The address takes the company's name, its own country Belgique, and its postal code in
        // DEPARTEMENT.
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_ADRESSES A join ENTREPRISES E on E.ID = A.ID_ENTREPRISES",
                            "A.NOM = 'Brasserie Dupuis' and A.PAYS = 'Belgique' and A.VILLE = 'Bruxelles' and "
                            "A.RUE_1 = 'Avenue Louise 12' and A.DEPARTEMENT = '1050' and E.NOM = 'Brasserie Dupuis'"),
                 1);
    }

    void twoCompanyLinesGiveTwoClients()
    {
        TestDatabase tdb;
        Workbook book({{"Alpha", "", "", "", "", "Suisse"}, {"Beta", "", "", "", "", ""}});
        // The country argument fills only empty Pays cells: Alpha keeps Suisse and Beta gets
        // Espagne.
        const Imported imported = runImport(tdb, book, "2", "3", "Espagne");
        QCOMPARE(imported.result.companies, 2);
        QCOMPARE(tdb.scalar("select count(distinct ID_COURANT) from ENTREPRISES_CATEGORIES where CATEGORIES = "
                            "'Clients'")
                     .toInt(),
                 2);
        QCOMPARE(CountWhere(tdb, "ENTREPRISES", "NOM = 'Alpha' and PAYS = 'Suisse'"), 1);
        QCOMPARE(CountWhere(tdb, "ENTREPRISES", "NOM = 'Beta' and PAYS = 'Espagne'"), 1);
        QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 0);
    }

    void aFirstRowAfterTheLastImportsNothing()
    {
        TestDatabase tdb;
        Workbook book({{"Alpha"}, {"Beta"}, {"Gamma"}, {"Delta"}});
        // First row 5 after last row 4 is an empty range, yet it is reported as done with the
        // usual two log lines.
        const Imported imported = runImport(tdb, book, "5", "4");
        QVERIFY(imported.result.done);
        QCOMPARE(imported.log, QStringList({Opening, Closing}));
        QCOMPARE(tdb.count("ENTREPRISES"), 0);
    }

    void anAddressBeforeAnyCompanyIsSkipped()
    {
        TestDatabase tdb;
        Workbook book({{"", "1 place Bellecour", "", "69002", "Lyon", ""},
                       {"Alpha", "", "", "", "", ""},
                       {"", "2 quai Perrache", "", "69002", "Lyon", ""}});
        const Imported imported = runImport(tdb, book, "2", "4");
        // Sheet row 2 comes before any company, so it is logged and skipped; the address on row 4
        // goes to Alpha.
        QCOMPARE(imported.log, QStringList({Opening, "Ligne 2 : adresse sans entreprise, ignorée", Closing}));
        QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 1);
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_ADRESSES", "ID_ENTREPRISES = 0 or NOM is null or NOM = ''"), 0);
    }

    void badRowNumbersOrSheetImportNothing_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("message");
        // Each case gives invalid input and text the single error line must contain: a non-number
        // first row, a decimal last row, a first row of 0, and a sheet the workbook lacks.
        QTest::newRow("première ligne") << "deux" << "3" << "Clients" << "La première ligne « deux »";
        QTest::newRow("dernière ligne") << "2" << "3,5" << "Clients" << "La dernière ligne « 3,5 »";
        QTest::newRow("ligne zéro") << "0" << "3" << "Clients" << "La première ligne doit être au moins 1";
        QTest::newRow("onglet") << "2" << "3" << "Tarifs" << "Tarifs";
    }
    void badRowNumbersOrSheetImportNothing()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, sheet);
        QFETCH(QString, message);
        TestDatabase tdb;
        Workbook book({{"Alpha"}, {"Beta"}});
        const Imported imported = runImport(tdb, book, first, last, "France", sheet);
        QVERIFY(!imported.result.done);
        // started is false for these input errors, and the log holds only the error line, without
        // the Opening line.
        QVERIFY(!imported.result.started);
        QCOMPARE(imported.log.size(), 1);
        QVERIFY2(imported.log.first().startsWith("Opération impossible :"), qPrintable(imported.log.first()));
        QVERIFY2(imported.log.first().contains(message), qPrintable(imported.log.first()));
        QCOMPARE(tdb.count("ENTREPRISES"), 0);
    }

    // All or nothing: a row that the database refuses leaves nothing of the rows before it.
    void aRefusalWritesNothing()
    {
        TestDatabase tdb;
        // The check constraint makes the database itself refuse the company on sheet row 4, after
        // Alpha and its address were already sent.
        tdb.exec("alter table ENTREPRISES add constraint CHK_NOM check (NOM <> 'Refusée')");
        Workbook book({{"Alpha"}, {"", "1 rue A", "", "75001", "Paris"}, {"Refusée"}, {"Gamma"}});
        const Imported imported = runImport(tdb, book, "2", "5");
        QVERIFY(!imported.result.done);
        QVERIFY(imported.result.started);
        QCOMPARE(imported.log.size(), 3);
        // The message names sheet row 4 and follows "Opération impossible :" with no space.
        QVERIFY2(imported.log.at(1).startsWith("Opération impossible :ligne 4 : "), qPrintable(imported.log.at(1)));
        QCOMPARE(imported.log.at(2), QString("Rien n'a été importé."));
        QCOMPARE(tdb.count("ENTREPRISES"), 0);
        QCOMPARE(tdb.count("ENTREPRISES_CATEGORIES"), 0);
        QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 0);
        QCOMPARE(tdb.count("PAYS"), 0);
    }

    void emptyRowsAddNoBlankAddress()
    {
        TestDatabase tdb;
        Workbook book({{"Alpha"}});
        // rows after the sheet's last one are not read
        Imported imported = runImport(tdb, book, "2", "4");
        QCOMPARE(imported.log, QStringList({Opening, Closing}));
        QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 0);
        // Sheet rows run: Beta, empty, an address of Beta, empty, empty, Gamma. The lone empty row
        // gets a singular message, and rows 5 and 6 are grouped into one plural message.
        Workbook gaps({{"Beta"}, {}, {"", "1 rue A"}, {}, {}, {"Gamma"}});
        imported = runImport(tdb, gaps, "2", "7");
        QCOMPARE(imported.log, QStringList({Opening, "Ligne 3 : vide, ignorée", "Lignes 5 à 6 : vides, ignorées", Closing}));
        // Three companies in all: Alpha from the first import, then Beta and Gamma.
        QCOMPARE(tdb.count("ENTREPRISES"), 3);
        QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 1);
    }

    // A value longer than its column is named with its row and column before anything is written.
    void valuesLongerThanTheirColumnAreRefused_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("message");
        // Each message gives row, column letter, length and limit, e.g. a 300-character name on
        // sheet row 3 against a limit of 30.
        QTest::newRow("nom de 300 caractères") << QList<QStringList>{{"Alpha"}, {QString(300, 'N')}}
                                               << "ligne 3, colonne A : le nom a 300 caractères, 30 au plus";
        QTest::newRow("code postal d'un client") << QList<QStringList>{{"Alpha", "", "", "12345678901"}}
                                                 << "ligne 2, colonne D : le code postal a 11 caractères, 10 au plus";
        QTest::newRow("ville d'une adresse") << QList<QStringList>{{"Alpha"}, {"", "", "", "", QString(61, 'V')}}
                                             << "ligne 3, colonne E : la ville a 61 caractères, 60 au plus";
        QTest::newRow("rue") << QList<QStringList>{{"Alpha", QString(41, 'R')}}
                             << "ligne 2, colonne B : la rue a 41 caractères, 40 au plus";
        QTest::newRow("pays") << QList<QStringList>{{"Alpha", "", "", "", "", QString(31, 'P')}}
                              << "ligne 2, colonne F : le pays a 31 caractères, 30 au plus";
    }
    void valuesLongerThanTheirColumnAreRefused()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, message);
        TestDatabase tdb;
        Workbook book(rows);
        const Imported imported = runImport(tdb, book, "2", "3");
        QVERIFY(!imported.result.done);
        // The length check runs before any writing, so there is no Closing line; the error and
        // "Rien n'a été importé." follow Opening.
        QCOMPARE(imported.log, QStringList({Opening, "Opération impossible :" + message, "Rien n'a été importé."}));
        QCOMPARE(tdb.count("ENTREPRISES"), 0);
        // an address's postal code fills a column of 30
        Workbook longCode({{"Alpha"}, {"", "", "", QString(30, '9')}});
        QVERIFY(runImport(tdb, longCode, "2", "3").result.done);
    }

    // Rows that the sheet does not have import nothing and say so: no "opération terminée" over nothing.
    void aRangeWithoutRowsIsAFailure()
    {
        TestDatabase tdb;
        Workbook book({{"Alpha"}, {"Beta"}});
        // Rows 30 to 40 lie past the sheet's last cell row 3, and the message names both ranges.
        const Imported imported = runImport(tdb, book, "30", "40");
        QVERIFY(!imported.result.done);
        // started is true and done is false: reading no row within a range is a failure. A first
        // row after the last one is not, as the earlier test shows.
        QVERIFY(imported.result.started);
        QCOMPARE(imported.log.at(1), QString("Opération impossible :aucune ligne lue : les lignes 30 à 40 de l'onglet "
                                             "« Clients » sont vides (ses cellules sont sur les lignes 1 à 3)"));
        QCOMPARE(tdb.count("ENTREPRISES"), 0);
    }

    // The same client list written by each program gives the same clients and addresses.
    void everyProducerGivesTheSameClients_data()
    {
        QTest::addColumn<QString>("file");
        // One data row per producer workbook file, each holding the same client list.
        for (const QString &file : producerWorkbookFiles())
            QTest::newRow(qPrintable(file)) << file;
    }
    void everyProducerGivesTheSameClients()
    {
        QFETCH(QString, file);
        TestDatabase tdb;
        Imported imported;
        ClientImport import;
        import.log = [&](const QString &line) { imported.log << line; };
        // The last row is the largest 32-bit int, so reading must stop at the sheet's real end.
        imported.result = import.run(tdb.db(), producerWorkbook(file), "Clients", "2", "2147483647", "France");
        QVERIFY2(imported.result.done, qPrintable(imported.log.join('\n')));
        QCOMPARE(imported.log, QStringList({Opening, Closing}));
        QCOMPARE(importedClients(tdb), ProducerClients);
    }

    // Importing the same list again adds nothing: known clients and their known addresses are reported and skipped;
    // a new address of a known client goes to that client; asked to, the import takes the clients all the same.
    void aSecondImportAddsNone()
    {
        TestDatabase tdb;
        ClientImport import;
        // This first run has no log callback set.
        QVERIFY(import.run(tdb.db(), producerWorkbook("openpyxl.xlsx"), "Clients", "2", "6", "France").done);
        const QStringList first = importedClients(tdb);
        QCOMPARE(first, ProducerClients);

        Imported again;
        import.log = [&](const QString &line) { again.log << line; };
        // The same list comes from another producer's file, so known clients are matched by
        // content, not by file.
        again.result = import.run(tdb.db(), producerWorkbook("xlsxwriter.xlsx"), "Clients", "2", "6", "France");
        QVERIFY(again.result.done);
        QCOMPARE(again.result.companies, 0);
        QCOMPARE(again.result.addresses, 0);
        // Five skipped rows: three known clients and their two addresses. Each gets its own log
        // line, then a summary line before Closing.
        QCOMPARE(again.result.skipped, 5);
        QCOMPARE(again.log,
                 QStringList({Opening, "Ligne 2 : le client « Brasserie Dupuis » (59000) existe déjà, ignoré",
                              "Ligne 3 : adresse déjà connue du client « Brasserie Dupuis », ignorée",
                              "Ligne 4 : le client « L'Épi d'or » (69002) existe déjà, ignoré",
                              "Ligne 5 : le client « Transports Rhône-Alpes » (01000) existe déjà, ignoré",
                              "Ligne 6 : adresse déjà connue du client « Transports Rhône-Alpes », ignorée",
                              "0 entreprise et 0 adresse importées ; 5 lignes déjà présentes, ignorées", Closing}));
        QCOMPARE(importedClients(tdb), first);

        // a known client written otherwise, a new address of it, and the same client twice in one list
        Workbook book({{"BRASSERIE DUPUIS ", "", "", "59000"},
                       {"", "Quai 4", "", "59000", "Lille"},
                       {"Nouveau", "", "", "75001"},
                       {"Nouveau", "", "", "75001"}});
        again.log.clear();
        again.result = import.run(tdb.db(), book.path, "Clients", "2", "5", "France");
        QCOMPARE(again.result.companies, 1);
        QCOMPARE(again.result.addresses, 1);
        QCOMPARE(again.log.at(2), QString("Ligne 5 : le client « Nouveau » (75001) figure déjà ligne 4, ignoré"));
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_ADRESSES A join ENTREPRISES E on E.ID = A.ID_ENTREPRISES",
                            "A.RUE_1 = 'Quai 4' and E.NOM = 'Brasserie Dupuis' and A.NOM = 'Brasserie Dupuis'"),
                 1);

        import.importDuplicates = true;
        // With duplicates allowed, the three clients are added again: 3 + Nouveau + 3 gives 7
        // companies, two of them Brasserie Dupuis.
        QVERIFY(import.run(tdb.db(), producerWorkbook("openpyxl.xlsx"), "Clients", "2", "6", "France").done);
        QCOMPARE(CountWhere(tdb, "ENTREPRISES", "NOM = 'Brasserie Dupuis'"), 2);
        QCOMPARE(tdb.count("ENTREPRISES"), 7);
    }
};

// The import window and the command line: the same import, the same log.
class TestClientImportWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theWindowAndTheCommandLineTellTheSameLog()
    {
        // Row 2 is an address without a company, row 3 Alpha, row 4 an address in Switzerland, so
        // both logs must report row 2 as skipped.
        Workbook book({{"", "1 rue A"}, {"Alpha", "", "", "75001", "Paris"}, {"", "2 rue B", "", "1000", "Genève",
                                                                             "Suisse"}});
        QStringList windowLog;
        {
            TestDatabase tdb;
            MessageRecorder messages;
            DesktopRecorder desktop;
            TfImportClientExel w(WorkContext{.database = &tdb.db()});
            w.show();
            // The window's defaults are first row 1, last row 2 and country France, before the
            // test changes them.
            QCOMPARE(w.control<QLineEdit>("JvVePreLigne")->text(), QString("1"));
            QCOMPARE(w.control<QLineEdit>("JvVeDerLigne")->text(), QString("2"));
            QCOMPARE(w.control<QLineEdit>("eL_Pays")->text(), QString("France"));
            w.control<QLineEdit>("JvVePreLigne")->setText("2");
            w.control<QLineEdit>("JvVeDerLigne")->setText("4");
            QTest::keyClicks(w.control<QLineEdit>("eOnglet"), "Clients");
            // The file dialog's answer is set before the click, and the request the window made
            // must offer an xlsx filter.
            desktop.chosen = book.path;
            QTest::mouseClick(w.control<QPushButton>("Button1"), Qt::LeftButton);
            QVERIFY(desktop.requests.last().filter.contains("*.xlsx"));
            windowLog = w.control<QPlainTextEdit>("mLog")->toPlainText().split('\n');
            QCOMPARE(windowLog, QStringList({Opening, "Ligne 2 : adresse sans entreprise, ignorée", Closing}));
            // The progress bar ends full at 4, the last row asked for.
            QCOMPARE(w.control<QProgressBar>("prb1")->maximum(), 4);
            QCOMPARE(w.control<QProgressBar>("prb1")->value(), 4);
            QCOMPARE(tdb.count("ENTREPRISES"), 1);
            QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 1);
            w.resize(1024, 480);
            SaveScreenshot(w, "import_clients");
            // a cancelled file dialog imports nothing and says so
            desktop.chosen.clear();
            QTest::mouseClick(w.control<QPushButton>("Button1"), Qt::LeftButton);
            QVERIFY(w.control<QPlainTextEdit>("mLog")->toPlainText().startsWith("Opération impossible :"));
            QCOMPARE(tdb.count("ENTREPRISES"), 1);
        }
        // A fresh database, so the tool's log can match the window's line for line.
        TestDatabase tdb;
        const QString base = tdb.path();
        tdb.db().disconnect();
        QProcess cli;
        cli.start(QString(CADRELLE_BINARY_DIR) + "/tools/cli/cadrelle-cli",
                  {"import-clients", base, "--file", book.path, "--sheet", "Clients", "--first", "2", "--last", "4"});
        QVERIFY(cli.waitForFinished(120000));
        QCOMPARE(cli.exitCode(), 0);
        // The tool's output is split with empty lines dropped, to match the window's text split on
        // newlines.
        const QStringList cliLog = QString::fromUtf8(cli.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(cliLog, windowLog);
        QCOMPARE(tdb.count("ENTREPRISES"), 1);

        // a sheet that is not there: the log, the error on its own stream, nothing done (status 2)
        cli.start(QString(CADRELLE_BINARY_DIR) + "/tools/cli/cadrelle-cli",
                  {"import-clients", base, "--file", book.path, "--sheet", "Tarifs", "--first", "2", "--last", "4"});
        QVERIFY(cli.waitForFinished(120000));
        // Status 2 means nothing was done: the log goes to standard output and an error to
        // standard error.
        QCOMPARE(cli.exitCode(), 2);
        QVERIFY(QString::fromUtf8(cli.readAllStandardOutput()).startsWith("Opération impossible :"));
        QVERIFY(!cli.readAllStandardError().isEmpty());
    }
};

// The import window skips the clients it already has unless asked, and reads only regular files.
class TestClientImportWindowChoices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void knownClientsAreSkippedUnlessAsked()
    {
        TestDatabase tdb;
        MessageRecorder messages;
        DesktopRecorder desktop;
        TfImportClientExel w(WorkContext{.database = &tdb.db()});
        w.show();
        auto *duplicates = w.findChild<QCheckBox *>("cbDoublons");
        QVERIFY(duplicates);
        // The duplicates box starts unchecked, so known clients are skipped by default.
        QVERIFY(!duplicates->isChecked());
        w.findChild<QLineEdit *>("JvVePreLigne")->setText("2");
        w.findChild<QLineEdit *>("JvVeDerLigne")->setText("6");
        QTest::keyClicks(w.findChild<QLineEdit *>("eOnglet"), "Clients");
        desktop.chosen = producerWorkbook("gnumeric.xlsx");
        auto *importer = w.findChild<QPushButton *>("Button1");
        QTest::mouseClick(importer, Qt::LeftButton);
        QCOMPARE(tdb.count("ENTREPRISES"), 3);
        // A second click on the same file adds nothing: still 3 companies and 2 addresses.
        QTest::mouseClick(importer, Qt::LeftButton);
        QCOMPARE(tdb.count("ENTREPRISES"), 3);
        QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 2);
        const QString log = w.findChild<QPlainTextEdit *>("mLog")->toPlainText();
        QVERIFY2(log.contains("Ligne 2 : le client « Brasserie Dupuis » (59000) existe déjà, ignoré"), qPrintable(log));
        w.resize(1024, 480);
        SaveScreenshot(w, "import_clients_doublons");
        // The click lands 8 pixels from the left at mid-height, on the box itself, so it toggles.
        QTest::mouseClick(duplicates, Qt::LeftButton, {}, QPoint(8, duplicates->height() / 2)); // on its box
        QVERIFY(duplicates->isChecked());
        QTest::mouseClick(importer, Qt::LeftButton);
        // With the box checked, the three clients are imported again, giving 6.
        QCOMPARE(tdb.count("ENTREPRISES"), 6);
    }

    void aNamedPipeIsRefusedAtOnce()
    {
        TestDatabase tdb;
        DesktopRecorder desktop;
        QTemporaryDir dir;
        desktop.chosen = dir.filePath("clients.xlsx");
        // A named pipe sits at the chosen path. Reading a pipe with no writer blocks, so the
        // window must refuse it by file type before opening it.
        QCOMPARE(::mkfifo(QFile::encodeName(desktop.chosen).constData(), 0600), 0);
        TfImportClientExel w(WorkContext{.database = &tdb.db()});
        QTest::keyClicks(w.findChild<QLineEdit *>("eOnglet"), "Clients");
        QTest::mouseClick(w.findChild<QPushButton *>("Button1"), Qt::LeftButton);
        const QString log = w.findChild<QPlainTextEdit *>("mLog")->toPlainText();
        QVERIFY2(log.startsWith("Opération impossible :") && log.contains("tube nommé"), qPrintable(log));
        QCOMPARE(tdb.count("ENTREPRISES"), 0);
    }
};

// cadrelle-cli import-clients: rows asked far beyond the sheet, an interruption, a second run.
class TestClientImportCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lastRow2147483647EndsAtOnce()
    {
        TestDatabase tdb;
        const QString base = tdb.path();
        tdb.db().disconnect();
        const CliRun run = runCli({"import-clients", base, "--file", producerWorkbook("openpyxl.xlsx"), "--sheet",
                                   "Clients", "--first", "2", "--last", "2147483647"});
        QVERIFY2(run.status == 0, qPrintable(run.err + run.out));
        // Finishing within a minute shows the huge last row is not walked row by row.
        QVERIFY2(run.elapsed < 60000, qPrintable(QString::number(run.elapsed)));
        QCOMPARE(importedClients(tdb), ProducerClients);
    }

    void aSecondRunAddsNoneUnlessAsked()
    {
        TestDatabase tdb;
        const QString base = tdb.path();
        tdb.db().disconnect();
        const QStringList args{"import-clients", base,  "--file", producerWorkbook("xlwt.xls"), "--sheet", "Clients",
                               "--first",        "2",   "--last", "6"};
        QCOMPARE(runCli(args).status, 0);
        const CliRun again = runCli(args);
        QCOMPARE(again.status, 0);
        QVERIFY2(again.out.contains("5 lignes déjà présentes, ignorées"), qPrintable(again.out));
        QCOMPARE(tdb.count("ENTREPRISES"), 3);
        // Closes the connection the count opened, so the third run can open the database file.
        tdb.db().disconnect();
        // --duplicates makes the tool import known clients again, doubling the count to 6.
        QCOMPARE(runCli(QStringList(args) << "--duplicates").status, 0);
        QCOMPARE(tdb.count("ENTREPRISES"), 6);
    }

    // Ctrl+C in the middle of the writing leaves nothing: the import is one transaction.
    void anInterruptedImportLeavesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("clients.xlsx");
        platform::Sheet sheet{"Clients", {{"Nom"}, {"Rue"}, {"Complément"}, {"CP"}, {"Ville"}, {"Pays"}}, {}};
        // 60000 rows keep the writing going long enough to interrupt it partway.
        for (int i = 0; i < 60000; ++i)
            sheet.rows << QVariantList{QString("Client %1").arg(i), "1 rue du Port", QVariant(), "59000", "Lille",
                                       QVariant()};
        platform::WriteWorkbook(path, {sheet});
        TestDatabase tdb;
        const QString base = tdb.path();
        tdb.db().disconnect();

        QProcess cli;
        // The child restores default SIGINT handling, so a signal disposition the test process
        // ignores is not inherited across exec.
        cli.setChildProcessModifier([] { ::signal(SIGINT, SIG_DFL); });
        cli.start(cliPath(), {"import-clients", base, "--file", path, "--sheet", "Clients", "--first", "2", "--last",
                              "60001"});
        QVERIFY(cli.waitForStarted());
        QString out;
        QElapsedTimer clock;
        clock.start();
        // Reads output until the progress line for 5000 rows appears, the process exits, or two
        // minutes pass.
        while (!out.contains("5000 lignes écrites sur 60000") && clock.elapsed() < 120000 &&
               cli.state() == QProcess::Running) {
            cli.waitForReadyRead(100);
            out += QString::fromUtf8(cli.readAllStandardOutput());
        }
        QVERIFY2(out.contains("5000 lignes écrites sur 60000"), qPrintable(out));
        // The process must still be running, or the signal would find no import to interrupt.
        QVERIFY2(cli.state() == QProcess::Running, "the import ended before it could be interrupted");
        ::kill(pid_t(cli.processId()), SIGINT);
        QVERIFY(cli.waitForFinished(30000));
        // 130 is 128 plus SIGINT's number 2, the usual status of a process stopped by Ctrl+C.
        QCOMPARE(cli.exitCode(), 130);
        out += QString::fromUtf8(cli.readAllStandardOutput());
        QVERIFY2(out.contains("Rien n'a été importé."), qPrintable(out));
        // All three tables are empty, as the import's single transaction was never committed.
        QCOMPARE(tdb.count("ENTREPRISES"), 0);
        QCOMPARE(tdb.count("ENTREPRISES_CATEGORIES"), 0);
        QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 0);
    }
};

CADRELLE_TEST(TestClientImport)
CADRELLE_TEST(TestClientImportWindowChoices)
CADRELLE_TEST(TestClientImportCommand)
CADRELLE_TEST(TestClientImportWindow)

#include "tst_client_import.moc"
