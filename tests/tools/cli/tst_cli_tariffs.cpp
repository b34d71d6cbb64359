/*
 * Checks cadrelle-cli's tariff import and export, and how the import commands treat unusual input
 * files, each test on a fresh TariffBase database built in its constructor. TariffBase::rows
 * renders the stored grid rows for one departure postal code as strings joined with "|", so the
 * grids of two sites compare as plain lists. Spreadsheets are written with
 * platform::WriteWorkbook, the tool runs through the fixture's runCli, and each case is judged by
 * status, messages and the rows left in TRANSPORT_TARIFS.
 */
#include "CliFixture.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/office/SpreadsheetWriter.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// cadrelle-cli import-tariff and export-tariff: a grid written out and read back gives the same rows; a wrong
// cell writes nothing; unknown references are refused.
namespace
{

// Two sites (1 Lyon 69100, 2 Grenoble 38130) and a "Palettes" carrier whose Lyon grid has two rows.
struct TariffBase {
    // The base member is built before this body runs, so exec can be used at once.
    TariffBase()
    {
        base.exec("insert into ENTREPRISES (ID, NOM, CODE_POSTAL, PAYS) values (1, 'Dépôt Lyon', '69100', 'France')");
        base.exec("insert into ENTREPRISES (ID, NOM, CODE_POSTAL, PAYS) values (2, 'Dépôt Grenoble', '38130', "
                  "'France')");
        base.exec("insert into ENTREPRISES_CATEGORIES (ID_ENTREPRISES, ID_COURANT, CATEGORIES) values (1, "
                  "'Sit0000000001', 'Sites')");
        base.exec("insert into ENTREPRISES_CATEGORIES (ID_ENTREPRISES, ID_COURANT, CATEGORIES) values (2, "
                  "'Sit0000000002', 'Sites')");
        base.exec("insert into ENTREPRISES (ID, NOM, FAVORI) values (10, 'Palettes Express', 'oui')");
        base.exec("insert into ENTREPRISES_CATEGORIES (ID_ENTREPRISES, ID_COURANT, CATEGORIES) values (10, "
                  "'Tra0000000010', 'Transporteurs')");
        base.exec("insert into TRANSPORTEURS0 (ID, ID_ENTREPRISES, T_MODELE) values (1, 10, 'Palettes')");
        // The Paris row fills six prices; the Bourg-en-Bresse row below sets only PA, so the
        // others stay NULL.
        base.exec("insert into TRANSPORT_TARIFS (ID_TRANSPORTEUR, E_DATE, R_CODE_POSTAL, R_PAYS, L_DEPARTEMENT, "
                  "L_VILLE, L_PAYS, PA, PB, PM, PN, PAG, PAH) values ('Tra0000000010', '2019-01-01', '69100', "
                  "'France', '75', 'toutes', 'France', 50, 90.5, 14.14, 13.13, 33.33, 38.38)");
        base.exec("insert into TRANSPORT_TARIFS (ID_TRANSPORTEUR, E_DATE, R_CODE_POSTAL, R_PAYS, L_DEPARTEMENT, "
                  "L_VILLE, L_PAYS, PA) values ('Tra0000000010', '2019-01-01', '69100', 'France', '01', "
                  "'Bourg-en-Bresse', 'France', 0.1234)");
        // Closes the connection so the tool process can open the database.
        base.db().disconnect();
    }

    // The rows of a site's grid, without their key: department, city, country, date and every price.
    QStringList rows(const QString &cp)
    {
        QStringList prices;
        // Each price is cast to numeric(18,4) with -1 for NULL, so 14.14 renders as "14.1400" and
        // a missing price differs from zero.
        for (const char *c : {"PA", "PB", "PL", "PM", "PN", "PO", "PAG", "PAH", "PAI"})
            prices << QString("coalesce(cast(%1 as numeric(18,4)), -1)").arg(c);
        QStringList list;
        // Counts the rows, then fetches each with "rows i to i" on the same department order; with
        // departments "01" and "75", index 1 is the Paris row.
        const int n = base.scalar("select count(*) from TRANSPORT_TARIFS where R_CODE_POSTAL = '" + cp + "'").toInt();
        for (int i = 0; i < n; ++i)
            list << base.scalar("select L_DEPARTEMENT || '|' || L_VILLE || '|' || L_PAYS || '|' || E_DATE || '|' || " +
                                prices.join(" || '|' || ") + " from TRANSPORT_TARIFS where R_CODE_POSTAL = '" + cp +
                                "' order by L_DEPARTEMENT rows " + QString::number(i + 1) + " to " +
                                QString::number(i + 1))
                        .toString();
        // Closes the connection so a later tool run can open the file.
        base.db().disconnect();
        return list;
    }

    TestDatabase base;
};

} // namespace

class TestCliTariffs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void anExportedGridImportsAsTheSameRows()
    {
        QTemporaryDir dir;
        TariffBase t;
        const QString path = dir.filePath("palettes.xlsx");
        const CliRun out =
            runCli({"export-tariff", t.base.path(), "--carrier", "Tra0000000010", "--site", "1", "--file", path});
        QVERIFY2(out.status == 0, qPrintable(out.err));
        QCOMPARE(out.out.trimmed(), "2 lignes écrites dans " + path);

        // read back into the other site: the same rows
        const CliRun in = runCli({"import-tariff", t.base.path(), "--carrier", "Tra0000000010", "--site", "2", "--file",
                                  path, "--sheet", "Tarif", "--first", "2", "--last", "3", "--date", "01/01/2019"});
        QVERIFY2(in.status == 0, qPrintable(in.err));
        QCOMPARE(in.out.trimmed(), QString("2 lignes importées dans le tarif de Palettes Express pour Dépôt Grenoble"));
        const QStringList lyon = t.rows("69100");
        QCOMPARE(lyon.size(), 2);
        // Grenoble's grid is keyed by its postal code 38130, set for site 2 in TariffBase.
        QCOMPARE(t.rows("38130"), lyon);
        QVERIFY2(lyon.at(1).contains("|14.1400|13.1300|"), qPrintable(lyon.at(1))); // 14 pallets, then 13: PM, PN
    }

    void aWrongCellWritesNothing()
    {
        QTemporaryDir dir;
        TariffBase t;
        const QString path = dir.filePath("faux.xlsx");
        platform::WriteWorkbook(path, {platform::Sheet{"Tarif",
                                                       {{"Dép"}, {"Ville"}, {"1 pal"}},
                                                       {{"38", QVariant(), "12,50"}, {"73", QVariant(), "1O"}}}});
        const CliRun run = runCli({"import-tariff", t.base.path(), "--carrier", "Tra0000000010", "--site", "2",
                                   "--file", path, "--sheet", "Tarif", "--first", "2", "--last", "3"});
        // Status 1 marks a failure during the work, unlike status 2 for a refused request.
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err.trimmed(), QString("opération impossible : ligne 3, colonne C : « 1O » n'est pas un prix"));
        // Not even the valid first row was written: the whole import is dropped.
        QCOMPARE(t.rows("38130"), QStringList{});
    }

    void wrongRequestsAreRefused_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        QTest::newRow("transporteur") << QStringList{"--carrier", "Tra0000000099", "--site", "1"}
                                      << "transporteur inconnu : « Tra0000000099 »";
        QTest::newRow("site") << QStringList{"--carrier", "Tra0000000010", "--site", "7"} << "site inconnu : 7";
        QTest::newRow("lignes") << QStringList{"--carrier", "Tra0000000010", "--site", "1", "--first", "zéro"}
                                << "numéro de ligne attendu pour --first";
        QTest::newRow("date") << QStringList{"--carrier", "Tra0000000010", "--site", "1", "--date", "2019-01-01"}
                              << "date attendue au format JJ/MM/AAAA";
    }
    void wrongRequestsAreRefused()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        TariffBase t;
        // The file named here is never created, so each expected message must come from checking
        // the arguments.
        QStringList args{"import-tariff", t.base.path(), "--file", "tarif.xlsx", "--sheet",
                         "Tarif",         "--first",     "2",      "--last",     "3"};
        // the options of the row replace the defaults
        for (int i = 0; i + 1 < options.size(); i += 2) {
            const int at = int(args.indexOf(options.at(i)));
            if (at >= 0)
                args[at + 1] = options.at(i + 1);
            else
                args << options.at(i) << options.at(i + 1);
        }
        const CliRun run = runCli(args);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }
};
// The files the imports read: rows asked far beyond the sheet, files that are no regular file, names and texts that
// are not UTF-8.
class TestCliImportFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // an int row counter overflowed at its last value: the import never ended
    void lastRow2147483647EndsAtOnce()
    {
        QTemporaryDir dir;
        TariffBase t;
        const QString path = dir.filePath("tarif.xlsx");
        platform::Sheet sheet{"Tarif", {{"Dép"}, {"Ville"}, {"1 pal", platform::SheetCellKind::Number}}, {}};
        for (int i = 1; i <= 17; ++i)
            sheet.rows << QVariantList{QString("%1").arg(i, 2, 10, QChar('0')), QVariant(), 10 + i};
        platform::WriteWorkbook(path, {sheet});
        // 2147483647 is the largest 32-bit int; the second argument gives runCli a 60000 ms limit,
        // so a run that never ends fails.
        const CliRun run = runCli({"import-tariff", t.base.path(), "--carrier", "Tra0000000010", "--site", "2", "--file",
                                   path, "--sheet", "Tarif", "--first", "2", "--last", "2147483647"},
                                  60000);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(run.out.trimmed(), QString("17 lignes importées dans le tarif de Palettes Express pour Dépôt Grenoble"));
        QCOMPARE(t.rows("38130").size(), 17);
    }

    void nonRegularFilesAreRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("kind");
        // Two rows per command: a named pipe and a device.
        for (const char *command : {"import-tariff", "import-clients", "import-postcodes"}) {
            QTest::newRow(qPrintable(QString("%1, tube nommé").arg(command))) << command << "fifo";
            QTest::newRow(qPrintable(QString("%1, /dev/zero").arg(command))) << command << "/dev/zero";
        }
    }
    void nonRegularFilesAreRefusedAtOnce()
    {
        QFETCH(QString, command);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        TariffBase t;
        QString file = kind;
        if (kind == "fifo") {
            file = dir.filePath("import.xlsx");
            // Opening a FIFO for reading blocks until a writer appears, so the 30000 ms limit
            // below bounds a tool that tried.
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        }
        const CliRun run = runCli(importOf(command, t.base.path(), file), 30000);
        // Either refusal status is accepted, and the reason may appear on either stream.
        QVERIFY2(run.status == 1 || run.status == 2, qPrintable(QString::number(run.status) + " " + run.err));
        const QString reason = kind == "fifo" ? "c'est un tube nommé, pas un fichier ordinaire"
                                              : "c'est un périphérique, pas un fichier ordinaire";
        QVERIFY2((run.err + run.out).contains(reason), qPrintable(run.err + run.out));
        // No tariff row may have been written for Grenoble.
        QCOMPARE(t.rows("38130"), QStringList{});
    }

    // reported under its own name, not as a file that does not exist
    void aFileNameThatIsNotUtf8IsReportedAsItIs_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *command : {"import-tariff", "import-clients", "import-postcodes"})
            QTest::newRow(command) << command;
    }
    void aFileNameThatIsNotUtf8IsReportedAsItIs()
    {
        QFETCH(QString, command);
        QTemporaryDir dir;
        TariffBase t;
        // the name is made by the shell: Qt would turn its bytes into UTF-8
        const QStringList args = importOf(command, t.base.path(), "NAME");
        const qsizetype at = args.indexOf("NAME");
        // The shell replaces itself with "$0", the CLI path given as the argument after the
        // script; the other arguments are single-quoted.
        QStringList script{"exec \"$0\""};
        for (qsizetype i = 0; i < args.size(); ++i)
            script << (i == at ? QString("\"$(printf '%1/tarif-\\351t\\351.xlsx')\"").arg(dir.path())
                               : "'" + args.at(i) + "'");
        QProcess shell;
        shell.start("/bin/sh", {"-c", script.join(' '), cliPath()});
        QVERIFY(shell.waitForFinished(60000));
        const QString err = QString::fromUtf8(shell.readAllStandardError());
        QCOMPARE(shell.exitCode(), 2);
        // The name must appear with its invalid bytes shown as \x escapes, and not be reported as
        // missing.
        QVERIFY2(err.contains("tarif-\\xE9t\\xE9.xlsx") && err.contains("n'est pas écrit en UTF-8") &&
                     !err.contains("n'existe pas"),
                 qPrintable(err));
    }

    void aPostalCodeFileNotInUtf8IsRefused()
    {
        QTemporaryDir dir;
        TariffBase t;
        // The count is taken, then the connection closed before the tool runs.
        const int before = t.base.count("CODESPOSTAUX");
        t.base.db().disconnect();
        QFile latin1(dir.filePath("codes.tsv"));
        QVERIFY(latin1.open(QIODevice::WriteOnly));
        latin1.write("CODEPOSTAL\tVILLE\n01000\tBourg-en-Bresse\n38400\tSaint-Martin-d'H\xe8res\n");
        latin1.close();
        const CliRun run = runCli({"import-postcodes", t.base.path(), latin1.fileName()});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("ligne 3 : le texte n'est pas en UTF-8"), qPrintable(run.err));
        QCOMPARE(t.base.count("CODESPOSTAUX"), before);
    }

private:
    // The import command reading `file` on the grid of TariffBase.
    static QStringList importOf(const QString &command, const QString &base, const QString &file)
    {
        // import-postcodes takes its file as a plain argument; the others take --file, a sheet and
        // a row range, and import-tariff also a carrier and site 2.
        if (command == "import-postcodes")
            return {command, base, file};
        QStringList args{command, base, "--file", file, "--sheet", "Tarif", "--first", "2", "--last", "3"};
        if (command == "import-tariff")
            args << "--carrier" << "Tra0000000010" << "--site" << "2";
        return args;
    }
};

CADRELLE_TEST(TestCliTariffs)
CADRELLE_TEST(TestCliImportFiles)

#include "tst_cli_tariffs.moc"
