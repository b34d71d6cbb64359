#include "CliFixture.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/office/SpreadsheetWriter.h"

#include <QTemporaryDir>
#include <QTest>

// cadrelle-cli import-tariff and export-tariff: a grid written out and read back gives the same rows; a wrong
// cell writes nothing; unknown references are refused.
namespace
{

// Two sites (1 Lyon 69100, 2 Grenoble 38130) and a "Palettes" carrier whose Lyon grid has two rows.
struct TariffBase {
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
        base.exec("insert into TRANSPORT_TARIFS (ID_TRANSPORTEUR, E_DATE, R_CODE_POSTAL, R_PAYS, L_DEPARTEMENT, "
                  "L_VILLE, L_PAYS, PA, PB, PM, PN, PAG, PAH) values ('Tra0000000010', '2019-01-01', '69100', "
                  "'France', '75', 'toutes', 'France', 50, 90.5, 14.14, 13.13, 33.33, 38.38)");
        base.exec("insert into TRANSPORT_TARIFS (ID_TRANSPORTEUR, E_DATE, R_CODE_POSTAL, R_PAYS, L_DEPARTEMENT, "
                  "L_VILLE, L_PAYS, PA) values ('Tra0000000010', '2019-01-01', '69100', 'France', '01', "
                  "'Bourg-en-Bresse', 'France', 0.1234)");
        base.db().disconnect();
    }

    // The rows of a site's grid, without their key: department, city, country, date and every price.
    QStringList rows(const QString &cp)
    {
        QStringList prices;
        for (const char *c : {"PA", "PB", "PL", "PM", "PN", "PO", "PAG", "PAH", "PAI"})
            prices << QString("coalesce(cast(%1 as numeric(18,4)), -1)").arg(c);
        QStringList list;
        const int n = base.scalar("select count(*) from TRANSPORT_TARIFS where R_CODE_POSTAL = '" + cp + "'").toInt();
        for (int i = 0; i < n; ++i)
            list << base.scalar("select L_DEPARTEMENT || '|' || L_VILLE || '|' || L_PAYS || '|' || E_DATE || '|' || " +
                                prices.join(" || '|' || ") + " from TRANSPORT_TARIFS where R_CODE_POSTAL = '" + cp +
                                "' order by L_DEPARTEMENT rows " + QString::number(i + 1) + " to " +
                                QString::number(i + 1))
                        .toString();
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
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err.trimmed(), QString("opération impossible : ligne 3, colonne C : « 1O » n'est pas un prix"));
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
CADRELLE_TEST(TestCliTariffs)

#include "tst_cli_tariffs.moc"
