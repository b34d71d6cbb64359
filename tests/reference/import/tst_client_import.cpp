#include "../Fixtures.h"
#include "DesktopRecorder.h"
#include "MessageRecorder.h"
#include "Screenshots.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/office/SpreadsheetWriter.h"
#include "reference/ClientImport.h"
#include "reference/ui/TfImportClientExel.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A workbook of one sheet "Clients": a title row, then the given rows (columns A to F, "" for an empty cell).
struct Workbook {
    QTemporaryDir dir;
    QString path;
    explicit Workbook(const QList<QStringList> &rows)
    {
        path = dir.filePath("clients.xlsx");
        platform::Sheet sheet{"Clients", {{"Nom"}, {"Rue"}, {"Complément"}, {"CP"}, {"Ville"}, {"Pays"}}, {}};
        for (const QStringList &row : rows) {
            QVariantList cells;
            for (const QString &text : row)
                cells << (text.isEmpty() ? QVariant() : QVariant(text));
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
        const Imported imported = runImport(tdb, book, "2", "3");
        QVERIFY(imported.result.done);
        QCOMPARE(imported.log, QStringList({Opening, Closing}));
        QCOMPARE(tdb.count("ENTREPRISES"), 1);
        const QString code =
            tdb.scalar("select C.ID_COURANT from ENTREPRISES_CATEGORIES C join ENTREPRISES E on E.ID = "
                       "C.ID_ENTREPRISES where C.CATEGORIES = 'Clients' and E.NOM = 'Brasserie Dupuis' and E.PAYS = "
                       "'France' and E.VILLE = 'Lille' and E.CODE_POSTAL = '59000'")
                .toString();
        QVERIFY2(QRegularExpression("^Cli\\d{10}$").match(code).hasMatch(), qPrintable(code));
        // the company line itself has no address row: only the address line has
        QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 1);
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_ADRESSES A join ENTREPRISES E on E.ID = A.ID_ENTREPRISES",
                            "A.NOM = 'Brasserie Dupuis' and A.PAYS = 'Belgique' and A.VILLE = 'Bruxelles' and "
                            "A.RUE_1 = 'Avenue Louise 12' and A.DEPARTEMENT = '1050' and E.NOM = 'Brasserie Dupuis'"),
                 1);
    }

    void twoCompanyLinesGiveTwoClients()
    {
        TestDatabase tdb;
        Workbook book({{"Alpha", "", "", "", "", "Suisse"}, {"Beta", "", "", "", "", ""}});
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
        QVERIFY(!imported.result.started);
        QCOMPARE(imported.log.size(), 1);
        QVERIFY2(imported.log.first().startsWith("Opération impossible :"), qPrintable(imported.log.first()));
        QVERIFY2(imported.log.first().contains(message), qPrintable(imported.log.first()));
        QCOMPARE(tdb.count("ENTREPRISES"), 0);
    }

    void aRefusalSaysWhichRowAndWhatWasImported()
    {
        TestDatabase tdb;
        tdb.exec("alter table ENTREPRISES add constraint CHK_NOM check (NOM <> 'Refusée')");
        Workbook book({{"Alpha"}, {"", "1 rue A", "", "75001", "Paris"}, {"Refusée"}, {"Gamma"}});
        MessageRecorder messages;
        const Imported imported = runImport(tdb, book, "2", "5");
        QVERIFY(!imported.result.done);
        QVERIFY(imported.result.started);
        QCOMPARE(imported.log.size(), 3);
        QVERIFY2(imported.log.at(1).startsWith("Opération impossible :"), qPrintable(imported.log.at(1)));
        QCOMPARE(imported.log.at(2), QString("Ligne 4 refusée : 1 entreprise et 1 adresse importées avant elle"));
        QCOMPARE(tdb.count("ENTREPRISES"), 1);
        QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 1);
        QVERIFY(!messages.texts.isEmpty()); // the store showed its refusal too
    }

    void emptyRowsAddNoBlankAddress()
    {
        TestDatabase tdb;
        Workbook book({{"Alpha"}});
        const Imported imported = runImport(tdb, book, "2", "4");
        QCOMPARE(imported.log, QStringList({Opening, "Ligne 3 : vide, ignorée", "Ligne 4 : vide, ignorée", Closing}));
        QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 0);
    }
};

// The import window and the command line: the same import, the same log.
class TestClientImportWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theWindowAndTheCommandLineTellTheSameLog()
    {
        Workbook book({{"", "1 rue A"}, {"Alpha", "", "", "75001", "Paris"}, {"", "2 rue B", "", "1000", "Genève",
                                                                             "Suisse"}});
        QStringList windowLog;
        {
            TestDatabase tdb;
            MessageRecorder messages;
            DesktopRecorder desktop;
            TfImportClientExel w(WorkContext{.database = &tdb.db()});
            w.show();
            QCOMPARE(w.JvVePreLigne->text(), QString("1"));
            QCOMPARE(w.JvVeDerLigne->text(), QString("2"));
            QCOMPARE(w.eL_Pays->text(), QString("France"));
            w.JvVePreLigne->setText("2");
            w.JvVeDerLigne->setText("4");
            QTest::keyClicks(w.eOnglet, "Clients");
            desktop.chosen = book.path;
            QTest::mouseClick(w.Button1, Qt::LeftButton);
            QVERIFY(desktop.requests.last().filter.contains("*.xlsx"));
            windowLog = w.mLog->toPlainText().split('\n');
            QCOMPARE(windowLog, QStringList({Opening, "Ligne 2 : adresse sans entreprise, ignorée", Closing}));
            QCOMPARE(w.prb1->maximum(), 4);
            QCOMPARE(w.prb1->value(), 4);
            QCOMPARE(tdb.count("ENTREPRISES"), 1);
            QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 1);
            w.resize(1024, 480);
            SaveScreenshot(w, "import_clients");
            // a cancelled file dialog imports nothing and says so
            desktop.chosen.clear();
            QTest::mouseClick(w.Button1, Qt::LeftButton);
            QVERIFY(w.mLog->toPlainText().startsWith("Opération impossible :"));
            QCOMPARE(tdb.count("ENTREPRISES"), 1);
        }
        TestDatabase tdb;
        const QString base = tdb.path();
        tdb.db().disconnect();
        QProcess cli;
        cli.start(QString(CADRELLE_BINARY_DIR) + "/tools/cli/cadrelle-cli",
                  {"import-clients", base, "--file", book.path, "--sheet", "Clients", "--first", "2", "--last", "4"});
        QVERIFY(cli.waitForFinished(120000));
        QCOMPARE(cli.exitCode(), 0);
        const QStringList cliLog = QString::fromUtf8(cli.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(cliLog, windowLog);
        QCOMPARE(tdb.count("ENTREPRISES"), 1);

        // a sheet that is not there: the log, the error on its own stream, nothing done (status 2)
        cli.start(QString(CADRELLE_BINARY_DIR) + "/tools/cli/cadrelle-cli",
                  {"import-clients", base, "--file", book.path, "--sheet", "Tarifs", "--first", "2", "--last", "4"});
        QVERIFY(cli.waitForFinished(120000));
        QCOMPARE(cli.exitCode(), 2);
        QVERIFY(QString::fromUtf8(cli.readAllStandardOutput()).startsWith("Opération impossible :"));
        QVERIFY(!cli.readAllStandardError().isEmpty());
    }
};

CADRELLE_TEST(TestClientImport)
CADRELLE_TEST(TestClientImportWindow)

#include "tst_client_import.moc"
