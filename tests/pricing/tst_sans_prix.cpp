/*
 * Checks the reason the pricing engine gives when a carrier gets no price, then checks how the
 * price calculator window shows such carriers. Each data row changes at most one field of a
 * default request. The row is priced twice: once alone, and once inside a series whose departures
 * and carriers were loaded beforehand with ChargerReferences. Both passes must give the same
 * verdict and the same reason. plain() turns the engine's narrow and non-breaking spaces into
 * ordinary ones, so the expected texts can be written with plain spaces.
 */
#include "MessageRecorder.h"
#include "PriceWindowsFixture.h"
#include "PricingFixture.h"
#include "Screenshots.h"
#include "TestRegistry.h"

#include "platform/dataware/DataGrid.h"
#include "pricing/ui/TfTransportCalcPrix.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Replaces U+202F and U+00A0 with ordinary spaces, so a formatted weight such as "30 000 kg"
// compares equal to a literal typed with a normal space.
QString plain(QString text) { return text.replace(QChar(0x202F), ' ').replace(QChar(0xA0), ' '); }
} // namespace

// Why a carrier has no price: its departure, the department, the town, the weight, its model.
class TestNoPriceReasons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a carrier code, which request field to override ("" for none), its new value
    // and the expected reason. An empty reason means the request must be priced.
    void theEngineSaysWhy_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        // Carrier 10 has a grid for department 75 and nothing is overridden, so it is priced and
        // the reason stays empty.
        QTest::newRow("prix") << "Tra0000000010" << "" << "" << "";
        QTest::newRow("départ") << "Tra0000000010" << "rCodePostal" << "21000"
                                << "aucun tarif de ce transporteur au départ de 21000 (France)";
        // Carrier 10's only grid row is for department 75, so a destination in 69003 reports
        // department 69.
        QTest::newRow("département") << "Tra0000000010" << "lCodePostal" << "69003"
                                     << "aucun tarif de ce transporteur pour le département 69 (France)";
        // Only the destination country changes, to "FR"; the reason still names department 75 but
        // shows the country as the request wrote it.
        QTest::newRow("pays d'arrivée") << "Tra0000000010" << "lPays" << "FR"
                                        << "aucun tarif de ce transporteur pour le département 75 (FR)";
        // Carrier 11's grid row is restricted to the town Paris, so another town in 75 finds no
        // row.
        QTest::newRow("ville") << "Tra0000000011" << "lVille" << "Vincennes"
                               << "aucun tarif de ce transporteur pour la ville « Vincennes » du département 75";
        QTest::newRow("poids") << "Tra0000000010" << "poids" << "30000"
                               << "aucun tarif de ce transporteur pour ce poids (30 000 kg)";
        // Carrier 13 has the model "Methode Palettes" and is sent 10 parcels (set below), which
        // with 12 000 kg the model rejects; the reason repeats both numbers.
        QTest::newRow("modèle") << "Tra0000000013" << "poids" << "12000"
                                << "le modèle de tarif « Methode Palettes » de ce transporteur ne s'applique pas à cet "
                                   "envoi (10 palette(s)/colis, 12 000 kg)";
        // Carrier 14 is added with a null model and no grid at all.
        QTest::newRow("sans modèle") << "Tra0000000014" << "" << ""
                                     << "aucun modèle de tarif pour ce transporteur";
        // Tra0000000099 is never added to the fixture, so the carrier is unknown and its code is
        // quoted back.
        QTest::newRow("inconnu") << "Tra0000000099" << "" << ""
                                 << "transporteur inconnu (code « Tra0000000099 »)";
    }
    void theEngineSaysWhy()
    {
        QFETCH(QString, carrier);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        PricingFixture f;
        f.addCarrier(10, "Tra0000000010", "Messagerie 01");
        f.addTarif("Tra0000000010", "75");
        f.addCarrier(11, "Tra0000000011", "Messagerie 01");
        f.addTarif("Tra0000000011", "75", "Paris");
        f.addCarrier(13, "Tra0000000013", "Methode Palettes");
        f.addTarif("Tra0000000013", "75");
        f.addCarrier(14, "Tra0000000014", QString());
        // Defaults shared by every row: weight 155. Departure, destination and country keep
        // whatever Request sets unless the row overrides one of them.
        PricingFixture::Request request;
        request.carrier = carrier;
        request.poids = 155;
        // Carrier 13 gets 10 parcels, matching the "10 palette(s)/colis" its row expects; every
        // other carrier gets 2.
        request.colis = carrier == "Tra0000000013" ? 10 : 2;
        // Only the field the row names is replaced; an empty field leaves the request as built
        // above.
        if (field == "rCodePostal")
            request.rCodePostal = value;
        else if (field == "lCodePostal")
            request.lCodePostal = value;
        else if (field == "lPays")
            request.lPays = value;
        else if (field == "lVille")
            request.lVille = value;
        else if (field == "poids")
            request.poids = value.toDouble();
        const PricingFixture::Outcome outcome = f.price(request);
        // The request must be priced exactly when the row expects no reason.
        QCOMPARE(outcome.priced, reason.isEmpty());
        QCOMPARE(plain(f.engine.raisonSansPrix()), reason);

        // the same request in a series (the calculator's), from what the series read once
        f.engine.clearRequest();
        // The destination goes straight into the engine's members before ChargerReferences. The
        // loaded departures are the request's own plus 38130 France, and the carriers always
        // include the row's carrier.
        f.engine.L_Code_Postal = request.lCodePostal;
        f.engine.L_Ville = request.lVille;
        f.engine.L_Pays = request.lPays;
        f.engine.ChargerReferences({1}, {{request.rCodePostal, request.rPays}, {"38130", "France"}},
                                   {"Tra0000000010", carrier, "Tra0000000011"});
        // Pricing with the preloaded references must give the same verdict and the same text as
        // the single request above.
        QCOMPARE(f.price(request).priced, reason.isEmpty());
        QCOMPARE(plain(f.engine.raisonSansPrix()), reason);
        // Drops the references loaded for the series.
        f.engine.OublierReferences();
    }

    // The calculator lists the carriers it could not price, each with its reason, under the prices.
    void theCalculatorListsThemWithTheirReason()
    {
        // The window is built on PriceWindowsFixture's context, and MessageRecorder collects any
        // message it raises.
        PriceWindowsFixture fx;
        MessageRecorder messages;
        TfTransportCalcPrix w(fx.context);
        w.resize(1000, 620);
        w.show();
        w.findChild<QLineEdit *>("eCode_Postal")->setText("75011");
        w.findChild<QLineEdit *>("JvVEPoids")->setText("155");
        // With destination 75011 and 155 kg, the calculation must raise no message; the recorded
        // texts are printed if it does.
        QTest::mouseClick(w.findChild<QPushButton *>("bCalcul"), Qt::LeftButton);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));
        auto *priced = w.findChild<platform::DataGrid *>("DBGrid1");
        // Five carriers are priced. The one without a price goes to the separate grid
        // DBGridSansPrix, which becomes visible, and its count shows in the label.
        QCOMPARE(priced->model()->rowCount(), 5);
        auto *without = w.findChild<platform::DataGrid *>("DBGridSansPrix");
        QVERIFY(without->isVisible());
        QCOMPARE(w.findChild<QLabel *>("lSansPrix")->text(), QString("Sans prix (1) :"));
        QCOMPARE(without->model()->rowCount(), 1);
        // Reads column `column` of the first unpriced row: site name, carrier name, then the
        // reason text.
        const auto cell = [without](int column) { return without->model()->index(0, column).data().toString(); };
        QCOMPARE(cell(0), QString("Dépôt Grenoble"));
        QCOMPARE(cell(1), QString("Transporteur 12"));
        // This carrier is refused because it has no grid from Grenoble's postal code 38130.
        QCOMPARE(cell(2), QString("aucun tarif de ce transporteur au départ de 38130 (France)"));
        SaveScreenshot(w, "calcul-prix-sans-prix");

        // every carrier priced: the list goes
        w.findChild<QLineEdit *>("eCode_Postal")->setText("69003");
        QTest::mouseClick(w.findChild<QPushButton *>("bCalcul"), Qt::LeftButton);
        QCOMPARE(priced->model()->rowCount(), 0);
        QCOMPARE(without->model()->rowCount(), 6);
        QCOMPARE(w.findChild<QLabel *>("lNbPrix")->text(), QString("Aucun prix trouvé"));
    }
};
CADRELLE_TEST(TestNoPriceReasons)

#include "tst_sans_prix.moc"
