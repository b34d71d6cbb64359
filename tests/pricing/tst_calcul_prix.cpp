/*
 * Tests the transport price calculation window: the checks on weight and floor length made before
 * any request, the rounding of the floor value, the loop over every site and carrier, the sorted
 * grid and its header sorting, the town list filled from CODESPOSTAUX, and agreement with
 * cadrelle-cli price. gridColumn reads what the grid model shows, prices reads PrixTHT from every
 * record, and setField sets text without key events. Each test builds its own fixture and window;
 * nbRequetes counts the engine requests, six for an accepted calculation here, two sites by three
 * carriers.
 */
#include "MessageRecorder.h"
#include "PriceWindowsFixture.h"
#include "Screenshots.h"
#include "TestRegistry.h"

#include "platform/dataware/DataGrid.h"
#include "pricing/CalculPrixSites.h"
#include "pricing/ui/TfTransportCalcPrix.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using platform::Currency;

namespace {
// Reads the display data of one column for each model row in the order shown, so it reflects any
// sort applied by the grid.
QStringList gridColumn(platform::DataGrid *grid, int column)
{
    QStringList values;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        values << grid->model()->index(row, column).data().toString();
    return values;
}

// Moves the set's cursor and leaves it at eof().
QList<Currency> prices(platform::RecordSet &set)
{
    QList<Currency> list;
    for (set.first(); !set.eof(); set.next())
        list << set.field("PrixTHT").asCurrency();
    return list;
}

// Sets the text directly, so unlike QTest::keyClicks no key event reaches the edit.
void setField(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
}
} // namespace

// "Calcul prix de transport": checks, floor rounding, the site × carrier loop and the grid.
class TestCalculPrix : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void checks_data()
    {
        QTest::addColumn<QString>("poids");
        QTest::addColumn<QString>("plancher");
        // An empty message means the calculation is accepted; mark names the error label that must
        // show, and plancherApres is the floor text after the click.
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("plancherApres");
        // 25 000 kg is accepted; 25 001 kg is refused with a message that repeats the typed
        // weight.
        QTest::newRow("25 000 kg") << "25000" << "1" << "" << "" << "1";
        QTest::newRow("25 001 kg") << "25001" << "1" << "Mettez un poids inférieur à 25001" << "iPoidsError" << "1";
        // A negative weight and a weight with decimals are both refused and mark the weight field.
        QTest::newRow("negative weight") << "-1" << "1" << "Le poids ne peux pas être null" << "iPoidsError" << "1";
        QTest::newRow("decimal weight") << "12,5" << "1"
                                        << "Le poids doit être un nombre entier de kilogrammes : « 12,5 »"
                                        << "iPoidsError" << "1";
        // A floor above 13,4 m is refused and left as typed.
        QTest::newRow("floor 13.41") << "100" << "13.41" << "Mettez une valeur de plancher <=13,4" << "iPlancherError"
                                     << "13.41";
        QTest::newRow("floor 13.4") << "100" << "13.4" << "" << "" << "13.4";
        // Accepted floors are rounded up to one decimal and keep the separator typed: 2.01 becomes
        // 2.1 and 1,23 becomes 1,3, while 13.4 and 1,1 stay as they are.
        QTest::newRow("floor 2.01") << "100" << "2.01" << "" << "" << "2.1";
        QTest::newRow("floor 1,1") << "100" << "1,1" << "" << "" << "1,1";
        QTest::newRow("floor 1,23") << "100" << "1,23" << "" << "" << "1,3";
    }
    void checks()
    {
        QFETCH(QString, poids);
        QFETCH(QString, plancher);
        QFETCH(QString, message);
        QFETCH(QString, mark);
        QFETCH(QString, plancherApres);
        PriceWindowsFixture fx;
        MessageRecorder messages;
        TfTransportCalcPrix w(fx.context);
        w.show();
        setField(w.control<QLineEdit>("eCode_Postal"), "75011");
        setField(w.control<QLineEdit>("JvVEPoids"), poids);
        setField(w.control<QLineEdit>("JvVePlancher"), plancher);
        QTest::mouseClick(w.control<QPushButton>("bCalcul"), Qt::LeftButton);
        QCOMPARE(messages.last(), message);
        QCOMPARE(w.control<QLineEdit>("JvVePlancher")->text(), plancherApres);
        QCOMPARE(w.control<QLabel>("iPoidsError")->isVisible(), mark == "iPoidsError");
        QCOMPARE(w.control<QLabel>("iPlancherError")->isVisible(), mark == "iPlancherError");
        // A refused check stops before any request; an accepted one prices both sites with all
        // three carriers.
        QCOMPARE(w.nbRequetes, message.isEmpty() ? 6 : 0);
    }

    void everySiteByEveryCarrierCheapestFirst()
    {
        PriceWindowsFixture fx;
        MessageRecorder messages;
        TfTransportCalcPrix w(fx.context);
        w.show();
        setField(w.control<QLineEdit>("eCode_Postal"), "75011");
        w.control<QComboBox>("cbVilles")->setEditText("Paris");
        setField(w.control<QLineEdit>("JvVEPoids"), "155");
        // Return in the weight field starts the calculation just as bCalcul does.
        QTest::keyClick(w.control<QLineEdit>("JvVEPoids"), Qt::Key_Return); // Enter calculates
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(w.nbRequetes, 6);
        // Grenoble has no grid row of carrier 12: five prices, no unpriced row
        QCOMPARE(w.control<platform::DataGrid>("DBGrid1")->model()->rowCount(), 5);
        QCOMPARE(w.control<QLabel>("lNbPrix")->text(), QString("5 prix trouvés"));
        const QList<Currency> shown = prices(*w.cdsPriceDetails);
        QVERIFY(std::is_sorted(shown.begin(), shown.end()));
        // Even the cheapest line carries a price above zero, so no unpriced row slipped to the
        // top.
        QVERIFY(shown.first() > Currency());
        // cheapest first; equal prices in the order they were made, Lyon before Grenoble
        QCOMPARE(gridColumn(w.control<platform::DataGrid>("DBGrid1"), 1), QStringList({"Transporteur 12", "Transporteur 11", "Transporteur 11",
                                                        "Transporteur 10", "Transporteur 10"}));
        QCOMPARE(gridColumn(w.control<platform::DataGrid>("DBGrid1"), 0), QStringList({"Dépôt Lyon", "Dépôt Lyon", "Dépôt Grenoble", "Dépôt Lyon",
                                                        "Dépôt Grenoble"}));
        // For 155 kg with no floor typed, the label shows 1,2, the same minimum that TestPlancher
        // expects for any weight up to 2280 kg.
        QCOMPARE(w.control<QLabel>("lPlancher")->text(), QString("1,2"));
        // the explanation is whole
        w.cdsPriceDetails->first();
        // The details of the first row include the stamp charge line.
        QVERIFY(w.cdsPriceDetails->field("Détails").asString().contains("Timbre : 1,00"));

        // a click on a title sorts on that column
        w.control<platform::DataGrid>("DBGrid1")->horizontalHeader()->sectionClicked(1);
        QCOMPARE(gridColumn(w.control<platform::DataGrid>("DBGrid1"), 1).first(), QString("Transporteur 10"));
        w.control<platform::DataGrid>("DBGrid1")->horizontalHeader()->sectionClicked(1);
        QCOMPARE(gridColumn(w.control<platform::DataGrid>("DBGrid1"), 1).first(), QString("Transporteur 12"));
    }

    void cityListOfAFrenchPostalCode_data()
    {
        QTest::addColumn<QString>("cp");
        QTest::addColumn<QString>("pays");
        QTest::addColumn<QStringList>("towns");
        // Only a five-character postal code in France lists its towns; four characters, another
        // country or a quote list none.
        QTest::newRow("five characters") << "38130" << "France" << QStringList({"Échirolles", "Grenoble"});
        QTest::newRow("four characters") << "3813" << "France" << QStringList();
        QTest::newRow("another country") << "38130" << "Italie" << QStringList();
        QTest::newRow("a quote") << "38'30" << "France" << QStringList();
    }
    void cityListOfAFrenchPostalCode()
    {
        QFETCH(QString, cp);
        QFETCH(QString, pays);
        QFETCH(QStringList, towns);
        PriceWindowsFixture fx;
        // Two French towns and one Italian town share 38130, so a list that ignored the country
        // would show Torino.
        for (const char *town : {"Échirolles", "Grenoble"})
            fx.f.exec("insert into CODESPOSTAUX (CODEPOSTAL, VILLE, PAYS) values ('38130', :v, 'France')",
                      {{"v", town}});
        fx.f.exec("insert into CODESPOSTAUX (CODEPOSTAL, VILLE, PAYS) values ('38130', 'Torino', 'Italie')", {});
        MessageRecorder messages;
        TfTransportCalcPrix w(fx.context);
        w.show();
        w.control<QLineEdit>("ePays")->setText(pays);
        // The code is typed key by key so that the edit's text-change handling fills cbVilles.
        QTest::keyClicks(w.control<QLineEdit>("eCode_Postal"), cp);
        QStringList listed;
        for (int i = 0; i < w.control<QComboBox>("cbVilles")->count(); ++i)
            listed << w.control<QComboBox>("cbVilles")->itemText(i);
        // Both lists are sorted because only their content is checked, not the combo's order.
        listed.sort();
        towns.sort();
        QCOMPARE(listed, towns);
        QVERIFY(messages.texts.isEmpty());
    }

    // cadrelle-cli price --site all prints the lines that the window lists, in the same order.
    void commandLineListsWhatTheWindowLists()
    {
        // The binary is looked for under the build folder; the test is skipped where it has not
        // been built.
        const QString cli = QString(CADRELLE_BINARY_DIR) + "/tools/cli/cadrelle-cli";
        if (!QFileInfo::exists(cli))
            QSKIP("cadrelle-cli is not built in this build folder");
        // One demo database serves the window first and then the command line.
        PricingFixture demo(TestDatabase::Demo);
        AppValues values;
        MessageRecorder messages;
        QStringList windowLines;
        {
            // The window is built on the demo's own database, values and engine rather than on a
            // PriceWindowsFixture.
            TfTransportCalcPrix w(WorkContext{.database = &demo.base.db(), .values = &values, .prices = &demo.engine});
            w.resize(1024, 640);
            w.show();
            w.control<QLineEdit>("eCode_Postal")->setText("75011");
            w.control<QComboBox>("cbVilles")->setEditText("Paris");
            w.control<QLineEdit>("JvVEPoids")->setText("4800");
            w.control<QLineEdit>("JvVeColis")->setText("2");
            w.control<QLineEdit>("JvVePlancher")->setText("2.41");
            w.control<QLineEdit>("JvvaleRemboursement")->setText("7500");
            w.control<QPushButton>("bCalcul")->click();
            QVERIFY(messages.texts.isEmpty());
            // LignesPrix gives one tab-separated line per result record; its second field is the
            // carrier, so the lambda rebuilds the grid's carrier column from the lines to check
            // they are in the same order.
            windowLines = pricing::LignesPrix(*w.cdsPriceDetails);
            QCOMPARE(gridColumn(w.control<platform::DataGrid>("DBGrid1"), 1), [&] {
                QStringList carriers;
                for (const QString &line : windowLines)
                    carriers << line.section('\t', 1, 1);
                return carriers;
            }());
            QVERIFY(windowLines.size() >= 10);
            QVERIFY(windowLines.filter("Cadrelle Grenoble").size() > 0);
            // At least one details field is longer than 120 characters, which shows the
            // explanation is not cut short.
            QVERIFY(std::any_of(windowLines.begin(), windowLines.end(),
                                [](const QString &l) { return l.section('\t', 3).size() > 120; }));
            SaveScreenshot(w, "calcul_prix");
        }
        // The engine drops its database and the connection is closed before the command line
        // starts, because the embedded database opens in one process at a time.
        demo.engine.SetUIBDatabase(nullptr);
        demo.base.db().disconnect();
        QProcess p;
        p.start(cli, {"price", demo.base.path(), "--site", "all", "--carrier", "all", "--to-cp", "75011", "--to-city",
                      "Paris", "--to-country", "France", "--weight", "4800", "--parcels", "2", "--floor", "2.41",
                      "--cod", "7500"});
        // The process gets up to 60 seconds to finish.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // Standard output, with empty lines dropped, must equal the window's lines in the same
        // order.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts), windowLines);

        // A weight of 25 001 kg makes the command line exit with code 1 and print on standard
        // error the message the window shows.
        p.start(cli, {"price", demo.base.path(), "--site", "all", "--carrier", "all", "--to-cp", "75011", "--to-city",
                      "Paris", "--to-country", "France", "--weight", "25001", "--parcels", "2"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains("Mettez un poids inférieur à 25001"));
    }
};
CADRELLE_TEST(TestCalculPrix)

#include "tst_calcul_prix.moc"
