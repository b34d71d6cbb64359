/*
 * Tests the carrier tax window TfTaxeTransport: opening it from the window registry, the list of
 * tariff models, creating tax and region rows through the navigators, opening the tariff editor,
 * the postal code search, and adding and removing mountain localities with their effect on prices.
 * TaxesFixture gives a "Messagerie 04" carrier whose grid to department 73 has one row for every
 * city and one for each mountain class, plus Savoie postal codes. Each test drives the window
 * through its named controls after valoriseDatas loads a company ID, then checks the database or
 * the price engine.
 */
#include "MessageRecorder.h"
#include "NavigationRecorder.h"
#include "PricingFixture.h"
#include "Screenshots.h"
#include "TestRegistry.h"

#include "app/ui/MenuLayout.h"
#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "pricing/ModelesTarifs.h"
#include "pricing/TcdsLocalitesMontagne.h"
#include "pricing/TcdsTransporteurs.h"
#include "pricing/TcdsTransporteursRegions.h"
#include "pricing/ui/TfTaxeTransport.h"
#include "db/TCDSCodePostal0.h"
#include "session/AppValues.h"
#include "session/Navigation.h"
#include "session/WorkContext.h"
#include "session/ui/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

// Identifier of carrier 10; it is the ID_TRANSPORTEUR stored in grid and mountain rows.
const QString Code = "Tra0000000010";

// A "Messagerie 04" carrier (ENTREPRISES.ID 10) with an address, its grid to department 73 for every city and for
// its mountain and high-mountain localities, and postal codes of Savoie.
struct TaxesFixture {
    // Carrier 10 gets a stamp of 2, read by the timbre field and subtracted in prix.
    TaxesFixture()
    {
        f.addCarrier(10, Code, "Messagerie 04", {{"T_TIMBRE", "2"}});
        f.exec("update ENTREPRISES set CODE_POSTAL = '73000', VILLE = 'Chambéry', PAYS = 'France' where ID = 10", {});
        // Carrier 11 has no model and no tax settings yet, for the test that creates its tax row.
        f.addCarrier(11, "Tra0000000011", QString()); // no tariff settings yet
        // The row for every city of department 73 has PA = 10. The two rows below have PA = 20 for
        // "Montagne" and PA = 30 for "Haute montagne", and a town is priced from them only once it
        // is listed in the matching table.
        f.addSparseTarif(Code, "73", {{"PA", "10"}});
        f.exec("insert into TRANSPORT_TARIFS (ID, ID_TRANSPORTEUR, R_CODE_POSTAL, R_PAYS, L_DEPARTEMENT, L_VILLE, "
               "L_PAYS, PA) values (100, :c, '69100', 'France', '73', 'Montagne', 'France', 20)",
               {{"c", Code}});
        f.exec("insert into TRANSPORT_TARIFS (ID, ID_TRANSPORTEUR, R_CODE_POSTAL, R_PAYS, L_DEPARTEMENT, L_VILLE, "
               "L_PAYS, PA) values (101, :c, '69100', 'France', '73', 'Haute montagne', 'France', 30)",
               {{"c", Code}});
        // Postal code IDs 1 to 3; the two towns of 73120 share one code.
        int id = 1;
        for (const auto &[cp, ville] : QList<QPair<QString, QString>>{
                 {"73120", "Courchevel"}, {"73120", "Saint-Bon-Tarentaise"}, {"73150", "Val-d'Isère"}})
            f.exec("insert into CODESPOSTAUX (ID, CODEPOSTAL, VILLE, PAYS) values (:i, :cp, :v, 'France')",
                   {{"i", id++}, {"cp", cp}, {"v", ville}});
        // The folder is empty, so the window falls back to the default model list.
        values.adAppli = folder.path() + "/"; // no ModelesTarifs.txt there
        context = WorkContext{.database = &f.base.db(), .values = &values, .prices = &f.engine};
    }

    // What "Messagerie 04" charges for 5 kg to that locality, before the stamp.
    QString prix(const QString &cp, const QString &ville)
    {
        // A 5 kg parcel to the given postal code and town, for carrier 10.
        PricingFixture::Request r;
        r.carrier = Code;
        r.poids = 5;
        r.lCodePostal = cp;
        r.lVille = ville;
        const PricingFixture::Outcome o = f.price(r);
        // The stamp of 2 is taken off, so a price of 12 from the engine gives "10,00"; an unpriced
        // request gives "aucun".
        return o.priced ? (o.prix - money("2")).toString(2) : QString("aucun");
    }

    PricingFixture f;
    QTemporaryDir folder;
    AppValues values;
    WorkContext context;
};

// Types the postal code and runs the timer's handler at once instead of waiting the 500 ms.
void search(TfTaxeTransport &w, const QString &cp)
{
    w.control<QLineEdit>("eCP")->setText(cp);
    w.tCPTimer(); // the 500 ms timer's work
}

} // namespace

class TestTaxeTransport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The registry entry builds the window from the context and the company ID 10, the way the
    // companies window opens it.
    void opensForTheCarrierOfTheCompaniesWindow()
    {
        TaxesFixture t;
        const session::WindowEntry *entry = session::WindowRegistry::instance().find(session::windows::TaxeTransport);
        QVERIFY(entry && entry->create);
        QVERIFY(MenuItemsOpening(entry->id).isEmpty()); // opened from the companies window only
        std::unique_ptr<QWidget> widget(entry->create(t.context, {{"ID", 10}}));
        auto *w = qobject_cast<TfTaxeTransport *>(widget.get());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Taxe transport de Transporteur 10"));
        // The label joins the company ID, name, postal code, town and country.
        QCOMPARE(w->control<QLabel>("lTransporteur")->text(), QString("ID:10 Transporteur 10 73000 Chambéry France"));
        QCOMPARE(w->control<QTabWidget>("pcTaxes")->currentWidget(), w->control<QWidget>("tsTaxes"));
        QCOMPARE(w->control<QTabWidget>("pcTaxes")->tabText(0), QString("Taxes Transport"));
        QCOMPARE(w->control<QTabWidget>("pcTaxes")->tabText(1), QString("Montagne"));
        QCOMPARE(w->control<QTabWidget>("pcTaxes")->tabText(2), QString("Haute Montagne"));
        // Carrier 10 has one tax row, which shows stamp 2 and model "Messagerie 04".
        QCOMPARE(w->cdsTransporteurs1->recordCount(), 1);
        QCOMPARE(w->control<platform::DBEdit>("dbeTimbre")->text(), QString("2"));
        QCOMPARE(w->control<platform::DBComboBox>("DBcbModeleTarifs")->currentText(), QString("Messagerie 04"));
        QCOMPARE(w->control<QComboBox>("cbbPays")->currentText(), QString("France"));
    }

    // Without a model file the combo lists pricing::ModelesTarifsParDefaut: 11 names.
    void withoutModelFileTheElevenDefaultModels()
    {
        TaxesFixture t;
        TfTaxeTransport w(t.context);
        QStringList items;
        for (int i = 0; i < w.control<platform::DBComboBox>("DBcbModeleTarifs")->count(); ++i)
            items << w.control<platform::DBComboBox>("DBcbModeleTarifs")->itemText(i);
        QCOMPARE(items.size(), 11);
        QCOMPARE(items, pricing::ModelesTarifsParDefaut());
        QCOMPARE(items.first(), QString("Methode ZEDUdoze"));
        QCOMPARE(items.last(), QString("petitsColis"));
    }

    // Carrier 11 starts with no tax row. Insert, a typed stamp, a chosen model and Post create
    // one, which the queries below check.
    void aCarrierWithoutTaxRowGetsOneOnPost()
    {
        TaxesFixture t;
        TfTaxeTransport w(t.context);
        w.show();
        w.valoriseDatas("11");
        QCOMPARE(w.cdsTransporteurs1->recordCount(), 0);
        QVERIFY(w.control<platform::DBEdit>("dbeTimbre")->text().isEmpty());
        QTest::mouseClick(w.control<platform::DataNavigator>("dbnTaxes")->button(platform::DataNavigator::Insert), Qt::LeftButton);
        w.control<platform::DBEdit>("dbeTimbre")->setFocus();
        QTest::keyClicks(w.control<platform::DBEdit>("dbeTimbre"), "3,5");
        const int regional = w.control<platform::DBComboBox>("DBcbModeleTarifs")->findText("Regional");
        w.control<platform::DBComboBox>("DBcbModeleTarifs")->setCurrentIndex(regional);
        // setCurrentIndex alone does not emit activated, which Qt sends only on a user's choice,
        // so it is emitted here.
        emit w.control<platform::DBComboBox>("DBcbModeleTarifs")->activated(regional); // the user's choice
        QTest::mouseClick(w.control<platform::DataNavigator>("dbnTaxes")->button(platform::DataNavigator::Post), Qt::LeftButton);
        QCOMPARE(t.f.base.scalar("select count(*) from TRANSPORTEURS0 where ID_ENTREPRISES = 11").toInt(), 1);
        QCOMPARE(t.f.base.scalar("select T_MODELE from TRANSPORTEURS0 where ID_ENTREPRISES = 11").toString(),
                 QString("Regional"));
        // The typed "3,5" is stored as the number 3.5.
        QCOMPARE(t.f.base.scalar("select T_TIMBRE from TRANSPORTEURS0 where ID_ENTREPRISES = 11").toDouble(), 3.5);

        // a region row takes the carrier's identifier, as the price engine looks the list up
        QTest::mouseClick(w.control<platform::DataNavigator>("dbnRegions")->button(platform::DataNavigator::Insert), Qt::LeftButton);
        // Only the department fields are set; the company ID of the region row comes from the
        // window.
        w.cdsTransporteursRegions1->field("DEP").setAsString("75");
        w.cdsTransporteursRegions1->field("DEPARTEMENT").setAsString("Paris");
        QTest::mouseClick(w.control<platform::DataNavigator>("dbnRegions")->button(platform::DataNavigator::Post), Qt::LeftButton);
        // The region row stores company ID 11 of the loaded carrier.
        QCOMPARE(
            t.f.base.scalar("select ID_ENTREPRISES from TRANSPORTEUR0_REGION where DEP = '75'").toString().trimmed(),
            QString("11"));
    }

    void showModelOpensTheTariffEditorOnThisCarrier()
    {
        TaxesFixture t;
        TfTaxeTransport w(t.context);
        w.valoriseDatas("10");
        NavigationRecorder navigation;
        QTest::mouseClick(w.control<QPushButton>("bShowTarifs"), Qt::LeftButton);
        // The button asks to open exactly one window, the tariff editor, with the carrier's
        // identifier as ID_COURANT.
        QCOMPARE(navigation.windows.size(), 1);
        QCOMPARE(navigation.windows.first().id, QString("transport-tarifs"));
        QCOMPARE(navigation.windows.first().args.value("ID_COURANT").toString(), Code);
    }

    void searchFindsThePostalCodes()
    {
        TaxesFixture t;
        TfTaxeTransport w(t.context);
        w.valoriseDatas("10");
        w.control<QTabWidget>("pcTaxes")->setCurrentWidget(w.control<QWidget>("tsMontagne"));
        // The search panel is moved into whichever mountain tab is in view.
        QCOMPARE(w.control<QWidget>("pRecherche")->parentWidget(), w.control<QWidget>("tsMontagne"));
        // 73120 fills the town list with its two towns, Courchevel first; bChercher then lists the
        // same two postal code rows.
        search(w, "73120");
        QCOMPARE(w.control<QComboBox>("cbbVille")->count(), 2);
        QCOMPARE(w.control<QComboBox>("cbbVille")->currentText(), QString("Courchevel"));
        QTest::mouseClick(w.control<QPushButton>("bChercher"), Qt::LeftButton);
        QCOMPARE(w.cdsCP->recordCount(), 2);
        // "731" matches all three rows, so the search matches codes that begin with the text
        // typed.
        w.control<QLineEdit>("eCP")->setText("731");
        QTest::mouseClick(w.control<QPushButton>("bChercher"), Qt::LeftButton);
        QCOMPARE(w.cdsCP->recordCount(), 3);
        // a row of the search gives the locality: its postal code and town
        w.cdsCP->locate("VILLE", "Val-d'Isère");
        // Clicking a search row copies its postal code and town into the search fields.
        w.dbgCPClick();
        QCOMPARE(w.control<QLineEdit>("eCP")->text(), QString("73150"));
        QCOMPARE(w.control<QComboBox>("cbbVille")->currentText(), QString("Val-d'Isère"));
        // the panel follows the tab in view
        w.control<QTabWidget>("pcTaxes")->setCurrentWidget(w.control<QWidget>("tsHauteMontagne"));
        QCOMPARE(w.control<QWidget>("pRecherche")->parentWidget(), w.control<QWidget>("tsHauteMontagne"));
    }

    // Courchevel is priced from the row for every city (10) until it is listed as a mountain town,
    // then from the Montagne row (20). Saint-Bon-Tarentaise, with the same postal code, stays at
    // 10 because the list holds towns.
    void aMountainTownIsPricedFromTheMountainRow()
    {
        TaxesFixture t;
        QCOMPARE(t.prix("73120", "Courchevel"), QString("10,00"));
        TfTaxeTransport w(t.context);
        w.valoriseDatas("10");
        MessageRecorder messages(true);

        w.control<QTabWidget>("pcTaxes")->setCurrentWidget(w.control<QWidget>("tsMontagne"));
        search(w, "73120");
        QTest::mouseClick(w.control<QPushButton>("bAjouterMontagne"), Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{});
        QCOMPARE(w.cdsMontagne->recordCount(), 1);
        QCOMPARE(t.f.base.scalar("select ID_TRANSPORTEUR from TRANSPORTEUR_MONTAGNE where VILLE = 'Courchevel'")
                     .toString()
                     .trimmed(),
                 Code);
        QCOMPARE(t.prix("73120", "Courchevel"), QString("20,00"));
        QCOMPARE(t.prix("73120", "Saint-Bon-Tarentaise"), QString("10,00")); // the other town of the code is not
        // added twice
        QTest::mouseClick(w.control<QPushButton>("bAjouterMontagne"), Qt::LeftButton);
        // A second add of the same town leaves one row and shows a message.
        QCOMPARE(t.f.base.count("TRANSPORTEUR_MONTAGNE"), 1);
        QCOMPARE(messages.last(), QString("73120 Courchevel est déjà dans la liste"));

        // a town typed in is added to the postal codes too
        w.control<QTabWidget>("pcTaxes")->setCurrentWidget(w.control<QWidget>("tsHauteMontagne"));
        search(w, "73150");
        // Le Fornet is not among the postal codes. Adding it as a high-mountain town also inserts
        // it under 73150, and it is then priced from the Haute montagne row (30).
        w.control<QComboBox>("cbbVille")->setCurrentText("Le Fornet");
        QTest::mouseClick(w.control<QPushButton>("bAjouterHauteMontagne"), Qt::LeftButton);
        QCOMPARE(t.f.base.scalar("select count(*) from CODESPOSTAUX where VILLE = 'Le Fornet' and CODEPOSTAL = '73150'")
                     .toInt(),
                 1);
        QCOMPARE(t.prix("73150", "Le Fornet"), QString("30,00"));

        // removing asks first, then undoes it
        messages.clear();
        // Answering no to the question keeps the town and its price of 20.
        messages.answer = false;
        w.control<QTabWidget>("pcTaxes")->setCurrentWidget(w.control<QWidget>("tsMontagne"));
        QTest::mouseClick(w.control<QPushButton>("bSupprimerMontagne"), Qt::LeftButton);
        QCOMPARE(messages.texts,
                 QStringList{"Voulez-vous vraiment retirer 73120 Courchevel des localités de Montagne ?"});
        QCOMPARE(t.prix("73120", "Courchevel"), QString("20,00"));
        messages.answer = true;
        QTest::mouseClick(w.control<QPushButton>("bSupprimerMontagne"), Qt::LeftButton);
        QCOMPARE(w.cdsMontagne->recordCount(), 0);
        QCOMPARE(t.prix("73120", "Courchevel"), QString("10,00"));
        // Removing from Montagne leaves the high-mountain list untouched.
        QCOMPARE(t.f.base.count("TRANSPORTEUR_HAUTE_MONTAGNE"), 1);
    }

    // Fills the region and both mountain lists, then saves a picture of each tab at 1024 × 600
    // once the window is shown.
    void pictures()
    {
        TaxesFixture t;
        t.f.addRegion("10", "75");
        t.f.addRegion("10", "92");
        t.f.addZone("TRANSPORTEUR_MONTAGNE", Code, "73120", "Courchevel");
        t.f.addZone("TRANSPORTEUR_HAUTE_MONTAGNE", Code, "73150", "Val-d'Isère");
        TfTaxeTransport w(t.context);
        w.valoriseDatas("10");
        w.resize(1024, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        SaveScreenshot(w, "taxe_transport_taxes");
        w.control<QTabWidget>("pcTaxes")->setCurrentWidget(w.control<QWidget>("tsMontagne"));
        search(w, "731");
        QTest::mouseClick(w.control<QPushButton>("bChercher"), Qt::LeftButton);
        SaveScreenshot(w, "taxe_transport_montagne");
        w.control<QTabWidget>("pcTaxes")->setCurrentWidget(w.control<QWidget>("tsHauteMontagne"));
        SaveScreenshot(w, "taxe_transport_haute_montagne");
    }
};
CADRELLE_TEST(TestTaxeTransport)

#include "tst_taxe_transport.moc"
