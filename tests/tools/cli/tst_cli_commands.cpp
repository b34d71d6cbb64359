/*
 * Runs cadrelle-cli against fresh copies of the demonstration database and checks what a user
 * reads: the errors and warnings of price for a wrong site, carrier or country, the codes carriers
 * and sites print matching what price accepts, and French usage texts. Each test builds its own
 * Demo, whose helpers close the in-process connection after reading so that the separate tool
 * process can open the embedded file. runCli starts the binary from the build folder and collects
 * its exit code and both output streams.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "pricing/TransporteursFavoris.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

// cadrelle-cli as a user meets it: French usage texts, the codes and identifiers "price" takes, and clear
// errors when one of them is wrong.
namespace {

struct CliRun {
    // Stays -1 when the process does not finish within the wait, so a hang fails any exit-code
    // comparison.
    int exitCode = -1;
    QString out;
    QString err;
    // Empty parts are dropped, so the trailing newline adds no empty line to the count.
    QStringList lines() const { return out.split('\n', Qt::SkipEmptyParts); }
};

CliRun runCli(const QStringList &args)
{
    QProcess p;
    // The binary path comes from the CADRELLE_BINARY_DIR compile definition.
    p.start(QString(CADRELLE_BINARY_DIR) + "/tools/cli/cadrelle-cli", args);
    CliRun run;
    // Waits at most 120000 ms, two minutes; on timeout both output strings stay empty.
    if (!p.waitForFinished(120000))
        return run;
    run.exitCode = p.exitCode();
    // Both streams are decoded as UTF-8, since the expected texts contain accented letters.
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// The demonstration database, closed in this process: an embedded database opens in one process at a time.
struct Demo {
    TestDatabase base{TestDatabase::Demo};
    QString path() { return base.path(); }
    QVariant scalar(const QString &sql)
    {
        const QVariant value = base.scalar(sql);
        // Closes the connection after each query so the next tool run can open the database.
        base.db().disconnect();
        return value;
    }
    QStringList price(const QString &site, const QString &carrier, const QString &fromCountry = "France")
    {
        // A fixed trip from 69800 to 75011 Paris, 155 kg in 2 parcels; only the site, carrier and
        // departure country vary.
        return {"price", base.path(), "--site", site, "--carrier", carrier, "--from-cp", "69800",
                "--from-country", fromCountry, "--to-cp", "75011", "--to-city", "Paris", "--to-country",
                "France", "--weight", "155", "--parcels", "2"};
    }
};

} // namespace

class TestCliPriceReferences : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unknownSiteOrCarrierIsAnError_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("message");
        QTest::newRow("code inconnu") << "1"
                                      << "Tra9999999999"
                                      << "transporteur inconnu : « Tra9999999999 »";
        // Passing a carrier's name instead of its code gets an error that gives the matching code.
        QTest::newRow("nom au lieu du code") << "1"
                                             << "Transports Martin Europe"
                                             << "est le nom d'un transporteur, --carrier attend son code : "
                                                "Tra0000000001";
        QTest::newRow("site inconnu") << "99"
                                      << "Tra0000000001"
                                      << "site inconnu : 99";
        // The site is checked even when the carrier is "all".
        QTest::newRow("site inconnu, tous") << "99"
                                            << "all"
                                            << "site inconnu : 99";
    }
    void unknownSiteOrCarrierIsAnError()
    {
        QFETCH(QString, site);
        QFETCH(QString, carrier);
        QFETCH(QString, message);
        Demo demo;
        const CliRun run = runCli(demo.price(site, carrier));
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // The engine's truncation error must never reach the user, whatever the input length.
        QVERIFY2(!run.err.contains("truncation"), qPrintable(run.err));
        QCOMPARE(run.out, QString()); // no empty price line
    }

    void countryNoTariffKnowsIsWarnedAbout()
    {
        Demo demo;
        // An unknown departure country is only a warning: exit code 0, with the price still given.
        const CliRun wrong = runCli(demo.price("1", "Tra0000000005", "FR"));
        QCOMPARE(wrong.exitCode, 0);
        QVERIFY2(wrong.err.contains("attention : le pays de départ « FR » ne figure dans aucun tarif"),
                 qPrintable(wrong.err));
        QVERIFY2(wrong.err.contains("France"), qPrintable(wrong.err)); // what the tariffs say instead
        // The lowercase spelling matches the tariffs: no warning at all and exactly one price
        // line.
        const CliRun right = runCli(demo.price("1", "Tra0000000005", "france"));
        QCOMPARE(right.exitCode, 0);
        QCOMPARE(right.err, QString());
        QCOMPARE(right.lines().size(), 1);
    }

    // A destination country no tariff names: both forms warn and say why each carrier has no price.
    void noPriceIsExplainedInBothForms_data()
    {
        QTest::addColumn<QString>("site");
        QTest::newRow("un site") << "1";
        QTest::newRow("tous les sites") << "all";
    }
    void noPriceIsExplainedInBothForms()
    {
        QFETCH(QString, site);
        Demo demo;
        QStringList args = demo.price(site, "Tra0000000005");
        // Replaces the destination country "France" with "FR", which no tariff names.
        args[args.indexOf("--to-country") + 1] = "FR";
        const CliRun run = runCli(args);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains("attention : le pays de destination « FR » ne figure dans aucun tarif"),
                 qPrintable(run.err));
        // The department in the reason comes from --to-cp: 75011 gives department 75.
        QVERIFY2(run.err.contains("pas de prix : Cadrelle Lyon / ") &&
                     run.err.contains(" : aucun tarif de ce transporteur pour le département 75 (FR)"),
                 qPrintable(run.err));
    }

    void headerNamesTheColumnsFirst()
    {
        Demo demo;
        // operator<< appends --header to the list returned by price.
        const CliRun run = runCli(demo.price("1", "Tra0000000005") << "--header");
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.lines();
        // The header line, then one price line for the single site and carrier.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first(), QString("Site\tTransporteur\tPrixTHT\tDétails"));
        QVERIFY2(lines.last().startsWith("Cadrelle Lyon\t"), qPrintable(lines.last()));
    }
};
CADRELLE_TEST(TestCliPriceReferences)

class TestCliLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The codes that "carriers" prints are the ones "price" takes, for the same carriers "price --carrier all"
    // compares; --all adds the others.
    void carriersGivesTheCodesPriceTakes()
    {
        Demo demo;
        // Favourites are read in this process, then the connection is closed before the tool runs.
        const QList<pricing::TransporteurFavori> favourites = pricing::ListeTransporteursFavoris(demo.base.db());
        demo.base.db().disconnect();
        const CliRun run = runCli({"carriers", demo.path(), "--header"});
        QCOMPARE(run.exitCode, 0);
        QStringList lines = run.lines();
        QCOMPARE(lines.takeFirst(), QString("Code\tNom\tModèle de tarif\tTéléphone"));
        // Lines are compared index by index, so carriers must print the favourites in the same
        // order as ListeTransporteursFavoris.
        QCOMPARE(lines.size(), favourites.size());
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList fields = lines.at(i).split('\t');
            QCOMPARE(fields.size(), 4);
            QCOMPARE(fields.at(0), favourites.at(i).ID_COURANT);
            QCOMPARE(fields.at(1), favourites.at(i).NOM);
        }
        // first() needs a matching line; the fourth field is compared with a phone read straight
        // from ENTREPRISES.
        const QStringList martin = lines.filter("Transports Martin Europe").first().split('\t');
        QCOMPARE(martin.at(3), demo.scalar("select TELEPHONE from ENTREPRISES where ID = 18").toString());
        QVERIFY(!martin.at(2).isEmpty()); // its tariff model

        // The code printed by carriers is fed back to price, proving it is the form price takes.
        const CliRun priced = runCli(demo.price("1", martin.at(0)));
        QCOMPARE(priced.exitCode, 0);
        QVERIFY2(priced.out.startsWith("Cadrelle Lyon\tTransports Martin"), qPrintable(priced.out));

        const CliRun all = runCli({"carriers", demo.path(), "--all"});
        QCOMPARE(all.exitCode, 0);
        const int carriers =
            demo.scalar("select count(*) from ENTREPRISES_CATEGORIES where CATEGORIES = 'Transporteurs'").toInt();
        QCOMPARE(all.lines().size(), carriers);
        QVERIFY(carriers > favourites.size());
        // coalesce counts a NULL FAVORI as not a favourite, like any value other than "oui"; those
        // lines end in a tab then "non".
        const int others = demo.scalar("select count(*) from ENTREPRISES E join ENTREPRISES_CATEGORIES C on "
                                       "C.ID_ENTREPRISES = E.ID where C.CATEGORIES = 'Transporteurs' and "
                                       "coalesce(E.FAVORI, '') <> 'oui'")
                               .toInt();
        QCOMPARE(all.lines().filter(QRegularExpression("\tnon$")).size(), others);
    }

    void sitesGivesTheIdentifierPriceTakes()
    {
        Demo demo;
        const CliRun run = runCli({"sites", demo.path(), "--header"});
        QCOMPARE(run.exitCode, 0);
        // The whole listing is compared exactly, header included.
        QCOMPARE(run.lines(), (QStringList{"ID\tCode\tNom\tVille", "1\tSit0000000001\tCadrelle Lyon\tSaint-Priest",
                                           "2\tSit0000000002\tCadrelle Grenoble\tÉchirolles"}));
        // Site ID 2 from the listing must price as Cadrelle Grenoble.
        const CliRun priced = runCli(demo.price("2", "Tra0000000005"));
        QCOMPARE(priced.exitCode, 0);
        QVERIFY2(priced.out.startsWith("Cadrelle Grenoble\t"), qPrintable(priced.out));
    }
};
CADRELLE_TEST(TestCliLists)

class TestCliUsage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void usageTextsAreFrench_data()
    {
        QTest::addColumn<QString>("command");
        // The empty string stands for a run with no command at all.
        for (const char *command : {"", "create-db", "info", "price", "print", "send-order", "carriers", "sites",
                                    "import-tariff", "export-tariff", "invoice"})
            QTest::newRow(*command ? command : "sans commande") << QString(command);
    }
    void usageTextsAreFrench()
    {
        QFETCH(QString, command);
        // The empty command runs the tool with no arguments.
        const CliRun run = runCli(command.isEmpty() ? QStringList{} : QStringList{command});
        QCOMPARE(run.exitCode, 2);
        const QString expected = "utilisation : cadrelle-cli " + (command.isEmpty() ? "COMMANDE" : command);
        // (a painting command may start with a warning of Qt's own)
        QVERIFY2(run.err.split('\n').filter(QRegularExpression("^" + QRegularExpression::escape(expected))).size() == 1,
                 qPrintable(run.err));
        // None of the English words may appear anywhere in stderr.
        for (const char *english : {"usage:", "DATABASE", "PATH", "FILE", "NAME", "PASSWORD", "COMMAND "})
            QVERIFY2(!run.err.contains(english), qPrintable(run.err));
        // Without a command, the general usage must list the carriers and sites lines.
        if (command.isEmpty())
            for (const char *listed : {"carriers BASE [--all]", "sites BASE"})
                QVERIFY2(run.err.contains(listed), qPrintable(run.err));
    }
};
CADRELLE_TEST(TestCliUsage)

#include "tst_cli_commands.moc"
