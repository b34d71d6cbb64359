/*
 * Checks the postal-code loader: LoadPostalCodes reads tab-separated text with a header line into
 * CODESPOSTAUX and returns how many rows it added, and ListCities lists the towns of a code in a
 * country. The tests load the bundled French list twice, load a small file holding case variants
 * and a repeated line, and feed malformed files. They also run the command-line import as a child
 * process, which must report the same counts.
 */
#include "ErrorOf.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "db/DataFunctions.h"
#include "db/PostalCodes.h"
#include "platform/Error.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The French postal codes shipped with the program, and how they reach a database.
class TestPostalReference : public QObject
{
    Q_OBJECT

    static QStringList cities(TestDatabase &tdb, const QString &cp)
    {
        QStringList list;
        ListCities(tdb.db(), cp, "france", list);
        return list;
    }

private Q_SLOTS:
    void frenchTownsOfAPostalCode()
    {
        TestDatabase tdb;
        const int added = LoadPostalCodes(tdb.db(), FrenchPostalCodesText());
        QVERIFY2(added >= 35000, qPrintable(QString::number(added)));
        QCOMPARE(tdb.count("CODESPOSTAUX"), added);
        QCOMPARE(cities(tdb, "69100"), QStringList({"Villeurbanne"}));
        QCOMPARE(cities(tdb, "75011"), QStringList({"Paris"})); // an arrondissement under its city's name
        QCOMPARE(cities(tdb, "13008"), QStringList({"Marseille"}));
        QVERIFY(cities(tdb, "20000").contains("Ajaccio"));
        QCOMPARE(tdb.scalar("select CODEREGION || ' ' || REGION || ' ' || CODEINSEE from CODESPOSTAUX where "
                            "CODEPOSTAL = '20000' and VILLE = 'Ajaccio'")
                     .toString(),
                 QString("94 Corse 2A004"));
        // The same text loaded again adds no row, so existing code-and-town pairs are recognised.
        QCOMPARE(LoadPostalCodes(tdb.db(), FrenchPostalCodesText()), 0); // nothing twice
    }

    void onlyMissingRowsAreAddedAndBadFilesWriteNothing()
    {
        TestDatabase tdb;
        tdb.exec("insert into CODESPOSTAUX (CODEPOSTAL, VILLE, PAYS) values ('1012 AB', 'AMSTERDAM', 'Pays-Bas')");
        const QString text = "CODEPOSTAL\tVILLE\tPAYS\tLATITUDE\n"
                             "1012 AB\tAmsterdam\tpays-bas\t52.37\n" // the same town, in other letters
                             "3011 AA\tRotterdam\tPays-Bas\t51.92\r\n"
                             "3011 AA\tRotterdam\tPays-Bas\t51.92\n";
        // Of three data lines only one is added. "Amsterdam"/"pays-bas" matches the existing
        // capitals row. The second Rotterdam line repeats the first, which differs only by its
        // CRLF ending.
        QCOMPARE(LoadPostalCodes(tdb.db(), text), 1);
        QCOMPARE(tdb.scalar("select LATITUDE from CODESPOSTAUX where VILLE = 'Rotterdam'").toString(),
                 QString("51.92"));

        const QString tooWide = "CODEPOSTAL\tVILLE\n38000\tGrenoble\n12345678901\tNulle part\n";
        QVERIFY(errorOf<platform::Error>([&] { LoadPostalCodes(tdb.db(), tooWide); }).contains("ligne 3"));
        QVERIFY(!errorOf<platform::Error>([&] { LoadPostalCodes(tdb.db(), "CP\tTOWN\n1\t2\n"); }).isEmpty());
        QCOMPARE(tdb.count("CODESPOSTAUX"), 2);
    }

    void importCommandAddsNothingTheSecondTime()
    {
        const QString cli = QString(CADRELLE_BINARY_DIR) + "/tools/cli/cadrelle-cli";
        if (!QFileInfo::exists(cli))
            QSKIP("cadrelle-cli is not built in this build folder");
        TestDatabase tdb;
        tdb.exec("insert into CODESPOSTAUX (CODEPOSTAL, VILLE, PAYS) values ('69100', 'Villeurbanne', 'France')");
        // The child process can open the embedded database only once this connection is closed; it
        // is closed again before each later run.
        tdb.db().disconnect(); // an embedded database opens in one process at a time
        auto run = [&](const QStringList &extra) {
            QProcess p;
            p.start(cli, QStringList{"import-postcodes", tdb.path()} + extra);
            p.waitForFinished(300000);
            return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
        };
        const QString first = run({});
        QVERIFY2(first.endsWith("codes postaux ajoutés"), qPrintable(first));
        QVERIFY(first.section(' ', 0, 0).toInt() >= 35000);
        // The tool's count plus the row inserted beforehand equals the table size, so Villeurbanne
        // was not added twice.
        QCOMPARE(first.section(' ', 0, 0).toInt() + 1, tdb.count("CODESPOSTAUX"));
        tdb.db().disconnect();
        QCOMPARE(run({}), QString("0 codes postaux ajoutés"));
        tdb.db().disconnect();

        QTemporaryDir dir;
        QFile file(dir.filePath("be.tsv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("CODEPOSTAL\tVILLE\tPAYS\n1000\tBruxelles\tBelgique\n");
        file.close();
        // Given an extra file, the tool reports its single Brussels row with the singular wording.
        QCOMPARE(run({file.fileName()}), QString("1 code postal ajouté"));
    }
};
CADRELLE_TEST(TestPostalReference)

#include "tst_postal_reference.moc"
