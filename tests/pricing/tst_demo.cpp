/*
 * Prices the demonstration database through the fixture's engine and compares the result with
 * cadrelle-cli price. engineLines prices one fixed request per favourite carrier and formats each
 * outcome as the command line prints it: site, carrier, price with four decimals and a dot, then
 * details, separated by tabs, with an empty price field when nothing is priced. Two tests check
 * single carriers departing from 69800. The third requires the command line's output to equal
 * engineLines line for line.
 */
#include "PricingFixture.h"
#include "TestRegistry.h"
#include "pricing/TransporteursFavoris.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

// The demonstration database, through the engine and through cadrelle-cli price.
class TestDemoPrices : public QObject
{
    Q_OBJECT

    // One line per favourite carrier, as cadrelle-cli prints them.
    static QStringList engineLines(PricingFixture &f, const QList<pricing::TransporteurFavori> &carriers)
    {
        // Every carrier gets the same request: 155,3 kg, 2 parcels, a 2,4 m floor, 750 cash on
        // delivery, from 69800 to the default 75011 Paris, France.
        QStringList lines;
        for (const pricing::TransporteurFavori &c : carriers) {
            PricingFixture::Request r;
            r.carrier = c.ID_COURANT;
            r.poids = 155.3;
            r.colis = 2;
            r.plancher = 2.4;
            r.cod = "750";
            r.rCodePostal = "69800";
            const PricingFixture::Outcome o = f.price(r);
            // The price field stays empty for a carrier that could not be priced, so the line
            // still has four tab-separated fields.
            lines << o.site + '\t' + o.transporteur + '\t' + (o.priced ? o.prix.toString(4, '.') : QString()) +
                         '\t' + o.details;
        }
        return lines;
    }

private Q_SLOTS:
    void messagerieFromLyonToParis()
    {
        PricingFixture f(TestDatabase::Demo);
        PricingFixture::Request r;
        r.carrier = "Tra0000000005"; // "Messagerie 01"
        r.poids = 155.3;
        r.rCodePostal = "69800";
        const PricingFixture::Outcome o = f.price(r);
        // The departure site found for 69800 is the demo's Lyon site.
        QCOMPARE(o.site, QString("Cadrelle Lyon"));
        QVERIFY(o.priced);
        QVERIFY(o.details.startsWith("PP 1,6 tarif "));
        QVERIFY(o.prix > platform::Currency());
    }

    // a carrier's name of more than 20 characters is given whole
    void aLongCarrierNameIsWhole()
    {
        PricingFixture f(TestDatabase::Demo);
        PricingFixture::Request r;
        r.carrier = "Tra0000000003"; // "Palettes Express Lyonnais", model "Palettes"
        r.poids = 800;
        r.colis = 2;
        r.rCodePostal = "69800";
        const PricingFixture::Outcome o = f.price(r);
        QVERIFY(o.priced);
        // The name is compared whole, so no width limit cuts it.
        QCOMPARE(o.transporteur, QString("Palettes Express Lyonnais"));
    }

    void cliPrintsTheEngineFigures()
    {
        const QString cli = QString(CADRELLE_BINARY_DIR) + "/tools/cli/cadrelle-cli";
        if (!QFileInfo::exists(cli))
            QSKIP("cadrelle-cli is not built in this build folder");
        PricingFixture f(TestDatabase::Demo);
        const QList<pricing::TransporteurFavori> carriers = pricing::ListeTransporteursFavoris(f.base.db());
        // At least 13 favourite carriers are expected, and at least 10 of the lines must have a
        // price starting with a digit in their third field.
        QVERIFY(carriers.size() >= 13);
        const QStringList expected = engineLines(f, carriers);
        QVERIFY(expected.filter(QRegularExpression("^[^\t]*\t[^\t]*\t[0-9]")).size() >= 10);
        f.engine.SetUIBDatabase(nullptr);
        f.base.db().disconnect(); // an embedded database opens in one process at a time

        QProcess p;
        // The arguments repeat engineLines' request: site 1, every carrier, from 69800 to 75011
        // Paris, with the weight written with a decimal comma.
        p.start(cli, {"price", f.base.path(), "--site", "1", "--carrier", "all", "--from-cp", "69800", "--from-country",
                      "France", "--to-cp", "75011", "--to-city", "Paris", "--to-country", "France", "--weight",
                      "155,3", "--parcels", "2", "--floor", "2.4", "--cod", "750"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // The command line must print exactly the engine's lines in the order of
        // ListeTransporteursFavoris.
        QCOMPARE(lines, expected);
    }
};
CADRELLE_TEST(TestDemoPrices)

#include "tst_demo.moc"
