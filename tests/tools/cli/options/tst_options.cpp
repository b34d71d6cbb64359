/*
 * Runs the built cadrelle-cli against a copy of the demonstration database and checks that badly
 * formed option lists are refused with status 2 before any work is done. A table holds one request
 * per command, with {db} and {dir} placeholders, and every case starts from it. The tool's own
 * --manual-source listing supplies the command names and usage lines, so a command the tool lists
 * but the table lacks fails everyCommandIsInTheTable. Every refusal goes through verifyRefused,
 * which compares stdout, the shared temporary folder and per-table checksums taken in initTestCase
 * with their state after the run.
 */
#include "../CliFixture.h"
#include "TableChecksums.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

// One working request of each command; "{db}" stands for a demonstration database, "{dir}" for an empty folder.
const QList<std::pair<QString, QStringList>> &commandLines()
{
    // Function-local static, built on the first call and shared by every data function; entries
    // leave out the command name, which commandLine prepends, and the "price" entry uses mid(1) to
    // drop the first element of demoPrice's list in the same way.
    static const QList<std::pair<QString, QStringList>> lines{
        {"backup", {"{db}", "{dir}/db.fbk"}},
        {"carriers", {"{db}"}},
        {"create-db", {"{dir}/nouvelle.fdb"}},
        {"export-invoice", {"{db}", "LYO1", "--pdf", "{dir}/facture.pdf", "--xml", "{dir}/facture.xml"}},
        {"export-tariff", {"{db}", "--carrier", "Tra0000000001", "--site", "1", "--file", "{dir}/grille.xlsx"}},
        {"import-clients", {"{db}", "--file", "{dir}/clients.xlsx", "--sheet", "F", "--first", "1", "--last", "2"}},
        {"import-postcodes", {"{db}"}},
        {"import-tariff",
         {"{db}", "--carrier", "Tra0000000001", "--site", "1", "--file", "{dir}/grille.xlsx", "--sheet", "F", "--first",
          "1", "--last", "2"}},
        {"info", {"{db}"}},
        {"invoice",
         {"{db}", "--site", "1", "--client", "Cli0000000007", "--du", "01/01/2000", "--au", "31/12/2099", "--pdf",
          "{dir}/facture.pdf"}},
        {"margin", {"{db}", "--du", "01/01/2000", "--au", "31/12/2099"}},
        {"pallets", {"{db}", "--carrier", "Tra0000000001", "--du", "01/01/2000", "--au", "31/12/2099"}},
        {"price", demoPrice("{db}").mid(1)},
        {"print", {"{db}", "cmr", "1", "--pdf", "{dir}/cmr.pdf"}},
        {"read-invoice", {"{dir}/facture.pdf"}},
        {"restore", {"{dir}/absente.fbk", "{dir}/restauree.fdb"}},
        {"send-order", {"{db}", "1"}},
        {"sites", {"{db}"}},
        {"stats", {"{db}", "--year", "2024"}},
    };
    return lines;
}

// Returns the command name followed by its table arguments, still holding the placeholders; a name
// absent from the table gives an empty list.
QStringList commandLine(const QString &command)
{
    for (const auto &[name, args] : commandLines())
        if (name == command)
            return QStringList{name} + args;
    return {};
}

// The commands and their usage lines, as the tool lists them for its manual page.
QMap<QString, QString> usages()
{
    QMap<QString, QString> found;
    // Each stdout line of --manual-source is split on tabs; only lines whose first field is
    // "command" count, and the usage in field 2 is keyed by its first word, so "carriers BASE
    // [--all]" is stored under "carriers".
    const CliRun run = runCli({"--manual-source"});
    for (const QString &line : run.out.split('\n')) {
        const QStringList fields = line.split('\t');
        if (fields.size() >= 2 && fields.first() == "command")
            found.insert(fields.at(1).section(' ', 0, 0), fields.at(1));
    }
    return found;
}

} // namespace

// Every cadrelle-cli command refuses, before any work and with status 2, an option it does not know (a typo of
// one it knows), an option without its value, an option given twice, and a text longer than its column.
class TestCliOptions : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> demo_;
    // Per-table checksums of the untouched demonstration database; every refusal must leave them
    // equal.
    QMap<QString, QString> sums_;
    // The folder substituted for {dir}; all tests share it, so it has to stay empty for each later
    // verifyRefused to pass.
    std::unique_ptr<QTemporaryDir> dir_;

    // Works on a copy taken by value; "{dir}/db.fbk" becomes the temporary folder's path followed
    // by "/db.fbk", and "{db}" becomes the demonstration file's path.
    QStringList resolved(QStringList args) const
    {
        for (QString &arg : args)
            arg.replace("{db}", demo_->path()).replace("{dir}", dir_->path());
        return args;
    }

    // The request is refused with `message`; nothing was done (no output, the database and the folder as they were).
    void verifyRefused(const QStringList &args, const QString &message)
    {
        const CliRun run = runCli(resolved(args));
        // On failure the message shows the actual status followed by stderr.
        QVERIFY2(run.status == 2, qPrintable(QString::number(run.status) + " " + run.err));
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        // Hidden entries are listed too, so any file a command wrote before refusing, such as a
        // backup or a PDF, fails the case.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        // Matching checksums show that no table was changed by the refused request.
        QCOMPARE(TableChecksumsOf(demo_->path()), sums_);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // QSKIP in initTestCase skips every test of this class when the binary is missing.
        if (!QFileInfo::exists(cliPath()))
            QSKIP("cadrelle-cli is not built in this build folder");
        demo_ = std::make_unique<TestDatabase>(TestDatabase::Demo);
        // The baseline is taken before any tool run, so it reflects the database as copied.
        sums_ = TableChecksums(demo_->db());
        dir_ = std::make_unique<QTemporaryDir>();
    }

    void everyCommandIsInTheTable()
    {
        // Both lists are sorted before comparing, so table order does not matter; a command
        // missing from either side, or listed twice, makes them differ.
        QStringList listed = usages().keys();
        QStringList tabled;
        for (const auto &[name, args] : commandLines())
            tabled << name;
        listed.sort();
        tabled.sort();
        QCOMPARE(tabled, listed);
    }

    void unknownOptionIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // the cases seen: a typo of --unbilled invoiced again, a typo of --header printed as if nothing was asked
        QTest::newRow("invoice … --unbiled")
            << commandLine("invoice") + QStringList{"--unbiled"} << "option inconnue de invoice : --unbiled";
        QTest::newRow("sites BASE --hedaer")
            << commandLine("sites") + QStringList{"--hedaer"} << "option inconnue de sites : --hedaer";
        // One extra row per command: its table request with "--inconnue" appended, named for
        // example "backup --inconnue".
        for (const auto &[name, args] : commandLines())
            QTest::newRow(qPrintable(name + " --inconnue")) << QStringList{name} + args + QStringList{"--inconnue"}
                                                            << "option inconnue de " + name + " : --inconnue";
        // --unbilled is a valid option of invoice, so this row shows options are checked per
        // command, not against a global list.
        QTest::newRow("an option of another command")
            << commandLine("carriers") + QStringList{"--unbilled"} << "option inconnue de carriers : --unbilled";
    }
    void unknownOptionIsRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        verifyRefused(args, message);
    }

    void optionWithoutItsValueIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QMap<QString, QString> usage = usages();
        // Only commands whose usage line contains --user get a row; --user is appended last, so no
        // value follows it.
        for (const auto &[name, args] : commandLines())
            if (usage.value(name).contains("--user")) // the commands on a database
                QTest::newRow(qPrintable(name + " … --user"))
                    << QStringList{name} + args + QStringList{"--user"} << "valeur manquante après l'option --user";
        QStringList price = commandLine("price");
        // Trace: [… --weight, W, X …] becomes [… --weight, --header, W, X …] after the insert,
        // then removing index +2 drops W, leaving --weight followed directly by --header.
        price.insert(price.indexOf("--weight") + 1, "--header");
        price.removeAt(price.indexOf("--weight") + 2); // "--weight --header": the value is another option
        QTest::newRow("price --weight --header") << price << "valeur manquante après l'option --weight";
        QStringList invoice = commandLine("invoice");
        // Removes the client code, so --client is followed by the next option, --du.
        invoice.removeAt(invoice.indexOf("--client") + 1);
        QTest::newRow("invoice --client --du …") << invoice << "valeur manquante après l'option --client";
    }
    void optionWithoutItsValueIsRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        verifyRefused(args, message);
    }

    void optionGivenTwiceIsRefused()
    {
        // Appends a second --client after the one already in the invoice request.
        verifyRefused(commandLine("invoice") + QStringList{"--client", "Cli0000000008"},
                      "option donnée deux fois : --client");
    }

    // A text compared with a column longer than the column: refused, never the engine's "string right truncation".
    void textLongerThanItsColumnIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // The option must already be in args: indexOf would otherwise return -1 and index 0, the
        // command name, would be overwritten.
        const auto with = [](QStringList args, const QString &option, const QString &value) {
            args[args.indexOf(option) + 1] = value;
            return args;
        };
        // The limit is 15 characters and the message also reports the count given, 16 here and 20
        // in the next row.
        QTest::newRow("invoice --client of 16 characters")
            << with(commandLine("invoice"), "--client", "Cli000000000007X")
            << "--client : 15 caractères au plus (16 donnés)";
        QTest::newRow("invoice --client of 20 characters")
            << with(commandLine("invoice"), "--client", "Cli00000000000000007")
            << "--client : 15 caractères au plus (20 donnés)";
        QTest::newRow("pallets --carrier of 16 characters")
            << with(commandLine("pallets"), "--carrier", QString(16, 'T')) << "--carrier : 15 caractères au plus";
        // --country is not in the table's request, so it is appended rather than replaced.
        QTest::newRow("import-tariff --country of 31 characters")
            << commandLine("import-tariff") + QStringList{"--country", QString(31, 'F')}
            << "--country : 30 caractères au plus";
        QTest::newRow("import-clients --country of 31 characters")
            << commandLine("import-clients") + QStringList{"--country", QString(31, 'F')}
            << "--country : 30 caractères au plus";
        QTest::newRow("price --to-city of 61 characters")
            << with(commandLine("price"), "--to-city", QString(61, 'P')) << "--to-city : 60 caractères au plus";
        // every site: the carrier is checked as for one site, a long one included
        const QStringList allSites = with(with(commandLine("price"), "--site", "all"), "--weight", "155");
        // The expected refusal is the unknown-carrier message, not a length message as in the rows
        // above.
        QTest::newRow("price --site all --carrier of 300 characters")
            << with(allSites, "--carrier", QString(300, 'T')) << "transporteur inconnu";
    }
    void textLongerThanItsColumnIsRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        verifyRefused(args, message);
    }

    // What a command's usage line shows, it takes: each of its options passes the check (the request then goes on
    // to a database that does not exist).
    void everyOptionOfAUsageLineIsAccepted()
    {
        // Group 1 captures the option name, with optional brackets around it; group 2 captures a
        // following word not starting with a space, "[" or "-", taken as its value placeholder;
        // "[--all]" gives "--all" with an empty group 2.
        static const QRegularExpression option(R"(\[?(--[a-z-]+)\]?(?: ([^ \[-][^ ]*))?)");
        const QMap<QString, QString> lines = usages();
        for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
            const QStringList base = commandLine(it.key());
            for (auto match = option.globalMatch(it.value()); match.hasNext();) {
                const QRegularExpressionMatch m = match.next();
                QStringList args = base;
                // Nonexistent paths replace the placeholders, so a request that gets past option
                // checking fails when opening instead of touching the demonstration file.
                args.replaceInStrings("{db}", "/nonexistent/absente.fdb").replaceInStrings("{dir}", "/nonexistent");
                // An option the base request already has is not added again, which would be
                // refused as given twice; "1" is supplied when the usage shows a value.
                if (!args.contains(m.captured(1)))
                    args << m.captured(1) << (m.captured(2).isEmpty() ? QStringList() : QStringList{"1"});
                const CliRun run = runCli(args);
                // Only the two parsing messages are checked; the exit status is not, since the run
                // is expected to fail later on the missing database.
                QVERIFY2(!run.err.contains("option inconnue") && !run.err.contains("valeur manquante"),
                         qPrintable(args.join(' ') + "\n" + run.err));
            }
        }
    }
};
CADRELLE_TEST(TestCliOptions)

#include "tst_options.moc"
