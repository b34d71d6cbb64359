/*
 * Runs the built cadrelle-cli as a child process through runCli and judges each run by its exit
 * status, its standard error and its standard output. TestCliExitStatus checks how the status
 * splits: 0 for work done, 1 for a database that cannot be opened or an engine that fails, and 2
 * for arguments refused before any database is opened. TestCliPrintTarget checks that print's
 * --pdf never lands on the database, on a link to it or on any other non-PDF file, and that it
 * replaces an existing PDF whole. Each test builds its own throwaway database or folder, and
 * closes the test's connection before the command runs.
 */
#include "CliFixture.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// What cadrelle-cli's exit status says: 0 success, 1 the work failed, 2 an impossible request (nothing done).
class TestCliExitStatus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init before every test function, so each one is skipped rather than failed when
    // the binary is absent.
    void init()
    {
        if (!QFileInfo::exists(cliPath()))
            QSKIP("cadrelle-cli is not built in this build folder");
    }

    // Four paths that are no usable database; the "missing" row leaves the path untouched, so
    // nothing exists there.
    void infoOnWhatIsNoDatabaseFails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing file") << "missing";
        QTest::newRow("broken file") << "broken";
        QTest::newRow("folder") << "folder";
        QTest::newRow("database without the schema") << "empty";
    }
    void infoOnWhatIsNoDatabaseFails()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path = dir.filePath("base.fdb");
        // Declared at function scope so the empty database, and its file, last until the command
        // has run.
        std::unique_ptr<TestDatabase> empty;
        if (kind == "broken") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 64 KiB of one repeated byte: a file that exists and is not empty but carries no
            // database header.
            file.write(QByteArray(64 * 1024, '\x5a'));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "empty") {
            // A real database file that lacks the application's schema, so opening succeeds and
            // only the schema check can fail.
            empty = std::make_unique<TestDatabase>(TestDatabase::Empty);
            path = empty->path();
            empty->db().disconnect();
        }
        const CliRun run = runCli({"info", path});
        // The status is printed with stderr so a wrong code shows in the failure message.
        QVERIFY2(run.status == 1, qPrintable(QString::number(run.status) + run.err));
        // A failure must also explain itself on stderr, not just return 1.
        QVERIFY(!run.err.trimmed().isEmpty());
    }

    // A database that cannot be opened fails (1); it is not mistaken for a refused request (2).
    void tariffCommandsOnAMissingDatabaseFail_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("export-tariff") << "export-tariff";
        QTest::newRow("import-tariff") << "import-tariff";
    }
    void tariffCommandsOnAMissingDatabaseFail()
    {
        QFETCH(QString, command);
        QTemporaryDir dir;
        // The database file is never created in the fresh folder, so the carrier and site values
        // are never looked up.
        QStringList args{command, dir.filePath("absente.fdb"), "--carrier", "Tra0000000001", "--site", "1", "--file",
                         dir.filePath("t.xlsx")};
        // The sheet and row range make the import request complete, so the status reflects the
        // database rather than a refused argument list.
        if (command == "import-tariff")
            args << "--sheet" << "F" << "--first" << "1" << "--last" << "2";
        const CliRun run = runCli(args);
        QVERIFY2(run.status == 1, qPrintable(QString::number(run.status) + run.err));
        // A failed export must not leave a workbook behind.
        QVERIFY(!QFileInfo::exists(dir.filePath("t.xlsx")));
    }

    void infoOnADatabaseSucceeds()
    {
        TestDatabase base;
        base.db().disconnect();
        const CliRun run = runCli({"info", base.path()});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // The version line is printed only once the database has opened and been read.
        QVERIFY(run.out.contains("Version de la base de données : "));
    }

    // The engine's failure is the command's failure, not empty prices with status 0.
    void priceFailsWhenTheEngineFails()
    {
        TestDatabase base(TestDatabase::Demo);
        // Drops a table the pricing reads, so the command fails inside the engine after the
        // arguments were accepted; the error must name that table.
        base.exec("drop table TRANSPORTEUR_MONTAGNE");
        base.db().disconnect();
        const CliRun run = runCli(demoPrice(base.path()));
        QVERIFY2(run.status == 1, qPrintable(QString::number(run.status) + run.err));
        QVERIFY2(run.err.contains("TRANSPORTEUR_MONTAGNE"), qPrintable(run.err));
    }

    // Each row changes one option of the demo price request and gives the refusal text expected;
    // 30000,5 is refused while aPossibleRequestIsPriced accepts 30000, so the weight bound is
    // inclusive, and the decimal comma is the input format.
    void impossibleRequestsAreRefused_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative weight") << QStringList{"--weight", "-1"} << "--weight ne peut pas être négatif : -1";
        QTest::newRow("weight over 30 000 kg") << QStringList{"--weight", "30000,5"} << "--weight : 30000 au plus";
        QTest::newRow("weight not finite") << QStringList{"--weight", "inf"} << "valeur incorrecte pour --weight : inf";
        QTest::newRow("weight not a number") << QStringList{"--weight", "nan"} << "valeur incorrecte pour --weight : nan";
        QTest::newRow("negative parcels") << QStringList{"--parcels", "-2"} << "--parcels ne peut pas être négatif : -2";
        QTest::newRow("negative floor") << QStringList{"--floor", "-0,5"} << "--floor ne peut pas être négatif : -0,5";
        QTest::newRow("negative cash on delivery") << QStringList{"--cod", "-3"} << "--cod ne peut pas être négatif : -3";
        QTest::newRow("post code longer than its column")
            << QStringList{"--to-cp", "75011750117"} << "--to-cp : 10 caractères au plus (11 donnés)";
        QTest::newRow("city longer than its column")
            << QStringList{"--to-city", QString(61, 'P')} << "--to-city : 60 caractères au plus (61 donnés)";
        QTest::newRow("country longer than its column")
            << QStringList{"--from-country", QString(31, 'F')} << "--from-country : 30 caractères au plus (31 donnés)";
    }
    void impossibleRequestsAreRefused()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, message);
        // The database path can never be opened, so status 2 proves the refusal comes from
        // argument checks alone; reaching the database would give 1.
        const CliRun run = runCli(demoPrice("/nonexistent/never-opened.fdb", changes));
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.out, QString());
    }

    void aPossibleRequestIsPriced()
    {
        TestDatabase base(TestDatabase::Demo);
        base.db().disconnect();
        // Exactly the upper weight bound must still be priced, with at least 13 lines of output.
        const CliRun run = runCli(demoPrice(base.path(), {"--weight", "30000"}));
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(run.out.count('\n') >= 13);
    }
};
CADRELLE_TEST(TestCliExitStatus)

// cadrelle-cli print never writes over the database or any file that is not a PDF, and writes its PDF whole.
class TestCliPrintTarget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (!QFileInfo::exists(cliPath()))
            QSKIP("cadrelle-cli is not built in this build folder");
    }

    // The device row passes its path as the target itself; the other rows are resolved inside the
    // test's folder.
    void refusesATargetThatIsNoPdf_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("the database itself") << "victim" << "--pdf désigne la base de données elle-même";
        QTest::newRow("the database through a link") << "link" << "--pdf désigne la base de données elle-même";
        QTest::newRow("a text file") << "notes" << "--pdf désigne un fichier existant qui n'est pas un PDF";
        QTest::newRow("a device") << "/dev/full" << "--pdf désigne un fichier existant qui n'est pas un PDF";
    }
    void refusesATargetThatIsNoPdf()
    {
        QFETCH(QString, target);
        QFETCH(QString, message);
        TestDatabase base(TestDatabase::Demo);
        // The first order of the demo data gives print a real order to render.
        const qint64 order = base.scalar("select first 1 S_ID from LIVRAISONS0 order by S_ID").toLongLong();
        base.db().disconnect();
        QTemporaryDir dir;
        const QString victim = dir.filePath("victim.fdb");
        // Works on a copy so the file hashed before and after belongs to this test.
        QVERIFY(QFile::copy(base.path(), victim));
        QFile notes(dir.filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("Ne pas écraser\n");
        notes.close();
        QVERIFY(QFile::link(victim, dir.filePath("victim-link.fdb")));
        // Picks the --pdf path for the row: the copy, the link to it, the text file, or the device
        // path as given.
        const QString pdf = target == "victim" ? victim
                            : target == "link" ? dir.filePath("victim-link.fdb")
                            : target == "notes" ? notes.fileName()
                                                : target;
        const QByteArray before = fileHash(victim);
        const QByteArray notesBefore = fileHash(notes.fileName());

        const CliRun run = runCli({"print", victim, "cmr", QString::number(order), "--pdf", pdf});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(fileHash(victim), before);
        QCOMPARE(fileHash(notes.fileName()), notesBefore);
        QVERIFY2(runCli({"info", victim}).status == 0, "the database still opens");
        // Only victim.fdb, notes.txt and the link remain: the refused command created no PDF and
        // no temporary file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
    }

    void replacesAPdfWholeAndLeavesNoTemporaryFile()
    {
        TestDatabase base(TestDatabase::Demo);
        const qint64 order = base.scalar("select first 1 S_ID from LIVRAISONS0 order by S_ID").toLongLong();
        base.db().disconnect();
        QTemporaryDir dir;
        const QString pdf = dir.filePath("cmr.pdf");
        // An existing 16-byte file that starts like a PDF, so it is an allowed target and must be
        // replaced.
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("%PDF-1.4\nancien\n");
        old.close();
        const CliRun run = runCli({"print", base.path(), "cmr", QString::number(order), "--pdf", pdf});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // Over 1000 bytes shows the old 16-byte content is gone.
        QVERIFY(QFileInfo(pdf).size() > 1000);
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // Trimming drops trailing whitespace, so the file must end on the PDF end marker: it was
        // written whole.
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        // cmr.pdf alone is left, no temporary file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
};
CADRELLE_TEST(TestCliPrintTarget)

#include "tst_exit_status.moc"
