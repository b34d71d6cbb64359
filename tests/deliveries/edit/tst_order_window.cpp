/*
 * Tests the delivery order edit window on the demonstration data; each slot builds its own
 * EditFixture and opens a new or existing order through it. Checks read the window's record sets,
 * its named child controls, and the fixture's direct column and scalar queries on the database.
 * The fixture's messages record every prompt and answer it as messages.answer says. The
 * delivery-date case uses a standalone RecordSet under a French default locale, and the price case
 * asks the pricing engine directly with the same request, then compares that engine result with
 * what the window stored.
 */
#include "EditFixture.h"
#include "TestRegistry.h"

#include "deliveries/LivraisonEdition.h"
#include "platform/dataware/DBComboBox.h"
#include "platform/recordset/RecordSet.h"
#include "pricing/CalculPrixSites.h"
#include "reference/TCDSEntreprises.h"
#include "reference/TcdsEntreprisesAdresses.h"
#include "session/Utilities.h"

#include <QComboBox>

using platform::Currency;

// The order window on the demonstration data: a new order's defaults, the searches, the price request, the
// address validation, the invoice reset and the first stage.
class TestOrderWindow : public QObject
{
    Q_OBJECT

private slots:
    // A new order opens already in edit mode: ready status, creation and pickup today, delivery on
    // the next working day, euro for both currency fields, site 1, and the first nature in the
    // combo.
    void newOrderHasItsDefaults()
    {
        EditFixture f;
        auto w = f.openOrder();
        const platform::RecordSet &o = *w->CDSLivraisonsEdit;
        QVERIFY(o.isEditing());
        const QDate today = QDate::currentDate();
        // NextWorkingDay starts from midnight today; on a Friday or before a holiday this is not
        // tomorrow, which the data-driven test below pins down.
        const QDate next = NextWorkingDay(QDateTime(today, QTime(0, 0))).date();
        QCOMPARE(o.field("S_SUIVI").asString(), QString("Prête"));
        QCOMPARE(o.field("S_DATE_CREATION").asDate(), today);
        QCOMPARE(o.field("S_DATE_ENLEVEMENT").asDate(), today);
        QCOMPARE(o.field("S_DATE_LIVRAISON").asDate(), next);
        // The text field repeats the same date as "le " followed by dd/MM/yyyy.
        QCOMPARE(o.field("C_DATE_LIVRAISON").asString(), "le " + next.toString("dd/MM/yyyy"));
        QCOMPARE(o.field("C_DATE_PRET").asString(), QString("de suite"));
        QCOMPARE(o.field("T_TYPE").asString(), QString("FRANCO"));
        QCOMPARE(o.field("C_MONNAIE_CONVENU").asString(), QString("€"));
        QCOMPARE(o.field("C_MONNAIE_PORT_AVANCE").asString(), QString("€"));
        QCOMPARE(o.field("S_NOM_EMETTEUR").asString(), QString("Amélie"));
        QCOMPARE(o.field("S_ID_SITE").asInteger(), 1);
        QVERIFY(w->control<platform::DBComboBox>("cbNature")->count() > 0);
        // The nature default is the combo's first entry, so the combo must be loaded, which the
        // count check ensures.
        QCOMPARE(o.field("C_NATURE").asString(), w->control<platform::DBComboBox>("cbNature")->itemText(0));
        QCOMPARE(w->windowTitle(), QString("Edition des livraisons 2013"));
        QCOMPARE(w->control<QLabel>("lPrixClient")->text(), QString("Prix Client HT :"));
        QCOMPARE(w->control<QLabel>("lDevis")->text(), QString("Devis Affrêté : "));
        QCOMPARE(w->control<QPushButton>("bAidePort")->text(), QString("Aide prix client"));
        SaveScreenshot(*w, "livraison-clients");
    }

    void deliveryDateSkipsWeekEndsAndHolidays_data()
    {
        // Each row gives a today and the expected delivery day: a plain Thursday gives the Friday,
        // while a Friday before a holiday Monday lands on the Tuesday, and a Thursday before a
        // holiday Friday lands on the Monday.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("delivery");
        QTest::newRow("Friday before Easter Monday") << QDate(2027, 3, 26) << QDate(2027, 3, 30);
        QTest::newRow("Thursday") << QDate(2026, 12, 10) << QDate(2026, 12, 11);
        QTest::newRow("Thursday before Christmas") << QDate(2026, 12, 24) << QDate(2026, 12, 28);
    }
    void deliveryDateSkipsWeekEndsAndHolidays()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, delivery);
        // The French locale is the default while the defaults run, and the system locale is set
        // back at the end.
        QLocale::setDefault(platform::frenchLocale());
        // A standalone in-memory record with string, date-time and integer columns, opened and
        // given a new row, so DefautsNouvelleLivraison is exercised without a window or database.
        platform::RecordSet order;
        for (const char *name : {"S_SUIVI", "S_NOM_EMETTEUR", "C_DATE_PRET", "C_DATE_LIVRAISON", "C_NATURE", "T_TYPE"})
            order.addField(name, platform::FieldType::String, 80);
        for (const char *name : {"S_DATE_CREATION", "S_DATE_ENLEVEMENT", "S_DATE_LIVRAISON"})
            order.addField(name, platform::FieldType::DateTime);
        order.addField("S_ID_SITE", platform::FieldType::Integer);
        order.open();
        order.append();
        // Today is passed in explicitly, so the expected date does not depend on the day the test
        // runs.
        livraisons::DefautsNouvelleLivraison(order, "Amélie", 1, today, "Palettes");
        QCOMPARE(order.field("S_DATE_LIVRAISON").asDate(), delivery);
        QCOMPARE(order.field("C_DATE_LIVRAISON").asString(), "le " + delivery.toString("dd/MM/yyyy"));
        QLocale::setDefault(QLocale::system());
    }

    // Every search box ignores its first two characters and searches from the third.
    void searchesStartAtTheThirdCharacter()
    {
        EditFixture f;
        auto w = f.openOrder();
        w->EditerClient();
        // Two letters leave the client list empty, and a third one fills it, for example the first
        // two letters then the third giving the expected cheese dairy client.
        EditFixture::type(w->control<QLineEdit>("eClientSearch"), "Fr");
        QVERIFY(w->CDSEntreprisesClients->isEmpty());
        QTest::keyClicks(w->control<QLineEdit>("eClientSearch"), "o");
        QVERIFY(!w->CDSEntreprisesClients->isEmpty());
        QCOMPARE(w->CDSEntreprisesClients->field("NOM").asString(), QString("Fromagerie Perrin"));

        w->EditerLivraison();
        FwEditAdresses &a = *w->control<FwEditAdresses>("fwEditAdresses");
        EditFixture::type(a.findChild<QLineEdit *>("eNomRecherche"), "Me");
        QVERIFY(a.cdsEntreprisesAdresses1->isEmpty());
        QTest::keyClicks(a.findChild<QLineEdit *>("eNomRecherche"), "u");
        QVERIFY2(!a.cdsEntreprisesAdresses1->isEmpty(), qPrintable(f.messages.texts.join('|')));
        // A two-letter account search still finds nothing and also clears the name box, so the
        // earlier name results are gone.
        EditFixture::type(a.findChild<QLineEdit *>("eCpteRecherche"), "Cl");
        QVERIFY(a.cdsEntreprisesAdresses1->isEmpty());
        QVERIFY(a.findChild<QLineEdit *>("eNomRecherche")
                    ->text()
                    .isEmpty()); // the name box is cleared by an account search
        // Completes the account to the full 13-character code, which then finds that single
        // address.
        QTest::keyClicks(a.findChild<QLineEdit *>("eCpteRecherche"), "i0000000002");
        QVERIFY(!a.cdsEntreprisesAdresses1->isEmpty());
        QCOMPARE(a.cdsEntreprisesAdresses1->field("ID_COURANT").asString(), QString("Cli0000000002"));

        EditFixture::type(w->control<QLineEdit>("eNomTransportRecherche"), "Du");
        // The carrier list is filled from the tTransporteur timer, so the test waits for the timer
        // to stop before judging the list after two letters, and polls after the third.
        QTRY_VERIFY(!w->control<QTimer>("tTransporteur")->isActive());
        QVERIFY(w->control<CarrierPicker>("carriers")->CDSTransporteur->isEmpty());
        QTest::keyClicks(w->control<QLineEdit>("eNomTransportRecherche"), "r");
        QTRY_VERIFY(!w->control<CarrierPicker>("carriers")->CDSTransporteur->isEmpty());
        QCOMPARE(w->control<CarrierPicker>("carriers")->CDSTransporteur->field("NOM").asString(),
                 QString("Messagerie Durand"));
    }

    // Validating the client copies it into the P_ columns, clears the search box and hides the
    // clients window; the client details load afterwards, hence the polled SIRET check.
    void choosingTheClientFillsThePayer()
    {
        EditFixture f;
        auto w = f.openOrder();
        w->EditerClient();
        EditFixture::type(w->control<QLineEdit>("eClientSearch"), "Perrin");
        QTest::mouseClick(w->control<QPushButton>("bValiderClient"), Qt::LeftButton);
        const platform::RecordSet &o = *w->CDSLivraisonsEdit;
        QCOMPARE(o.field("P_ID").asInt64(), qint64(3));
        QCOMPARE(o.field("P_TYPE").asString(), QString("Clients"));
        QCOMPARE(o.field("P_ID_COURANT").asString(), QString("Cli0000000001"));
        QCOMPARE(o.field("P_VILLE").asString(), QString("Annecy"));
        QVERIFY(w->control<QLineEdit>("eClientSearch")->text().isEmpty());
        QVERIFY(w->control<TFloatingWindow>("fwEditionClients")->isHidden());
        QTRY_COMPARE(w->CDSClientsDetails->field("SIRET").asString(), QString("43141592600010"));
    }

    // The plain order has a carrier; once T_ID is cleared, recalculating keeps the price, leaves
    // the record in edit mode and shows no message.
    void recalculerWithoutCarrierDoesNothing()
    {
        EditFixture f;
        auto w = f.openOrder(f.plainOrder());
        QVERIFY(w->CDSLivraisonsEdit->field("T_ID").asInt64() > 0);
        w->CDSLivraisonsEdit->edit();
        w->CDSLivraisonsEdit->field("T_ID").clear();
        const QVariant before = w->CDSLivraisonsEdit->field("C_PRIX_CONVENU").value();
        QTest::mouseClick(w->control<QPushButton>("bRecalculer"), Qt::LeftButton);
        QCOMPARE(w->CDSLivraisonsEdit->field("C_PRIX_CONVENU").value(), before);
        QVERIFY(w->CDSLivraisonsEdit->isEditing()); // not saved either
        QVERIFY(f.messages.texts.isEmpty());
    }

    // The agreed price is the engine's cheapest positive price for the order's carrier and consignment, with its
    // explanation; a carrier without a price writes 0 and an empty explanation.
    void recalculerWritesTheEnginesPrice_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<bool>("priced");
        QTest::newRow("Messagerie 01") << "Messagerie Durand" << true;
        QTest::newRow("Methode Plancher") << "Plateaux Rh" << true;
        QTest::newRow("no grid for the destination") << "Courrier Express" << false;
    }
    void recalculerWritesTheEnginesPrice()
    {
        QFETCH(QString, carrier);
        QFETCH(bool, priced);
        EditFixture f;
        auto w = f.openOrder();
        platform::RecordSet &o = *w->CDSLivraisonsEdit;
        // Pickup, delivery and goods columns for the request, plus an old explanation that the
        // recalculation must overwrite or empty.
        const QList<QPair<const char *, QVariant>> values{
            {"P_ID", 3},          {"R_CODE_POSTAL", "69800"},        {"R_VILLE", "Saint-Priest"},
            {"R_PAYS", "France"}, {"L_CODE_POSTAL", "75011"},        {"L_VILLE", "Paris"},
            {"L_PAYS", "France"}, {"C_NOMBRE_COLIS", 2},             {"C_POIDS", 480},
            {"C_PRIX_CONVENU_DETAIL", "ancien détail"}};
        for (const auto &[name, value] : values)
            o.field(name).setValue(value);
        f.chooseCarrier(*w, carrier);
        const qint64 carrierId = o.field("T_ID").asInt64();

        // what the engine gives for that request, asked directly
        TdmCalculTrans engine(&f.db.db());
        platform::RecordSet expected;
        pricing::PreparerResultatPrix(expected);
        engine.R_Code_Postal = "69800";
        engine.R_Ville = "Saint-Priest";
        engine.R_Pays = "France";
        engine.L_Code_Postal = "75011";
        engine.L_Ville = "Paris";
        engine.L_Pays = "France";
        engine.ID_Sites = 1;
        engine.colis = 2;
        engine.Poids = 480;
        const livraisons::ModeleTransporteur model = livraisons::LireModeleTransporteur(f.db.db(), carrierId);
        // The carrier's model gives the engine's carrier code, and a "Methode Plancher" model also
        // calls aEquiPlancher before filtering, as the second data row needs.
        engine.ID_tranporteurs = model.code;
        if (model.modele == "Methode Plancher")
            engine.aEquiPlancher();
        engine.FiltreCalcul(expected);
        // The engine's first row is the expected one, and whether any row exists must match the
        // row's priced flag.
        expected.first();
        QCOMPARE(!expected.isEmpty(), priced);

        // Recalculating also saves the order, so it leaves edit mode with a positive S_ID.
        QTest::mouseClick(w->control<QPushButton>("bRecalculer"), Qt::LeftButton);
        QVERIFY(!o.isEditing()); // saved
        const qint64 sId = o.field("S_ID").asInt64();
        QVERIFY(sId > 0);
        const Currency stored = Currency::fromDouble(f.column(sId, "C_PRIX_CONVENU").toDouble());
        if (priced) {
            QVERIFY(expected.field("PrixTHT").asCurrency() > Currency());
            // Prices are compared at two decimals, and the stored explanation is the engine's cut
            // to 120 characters, so a 150-character one is stored as its first 120.
            QCOMPARE(stored.toString(2), expected.field("PrixTHT").asCurrency().toString(2));
            QCOMPARE(f.column(sId, "C_PRIX_CONVENU_DETAIL").toString(),
                     expected.field("Détails").asString().left(120));
        } else {
            // With no engine row, the price is zero and the old explanation is replaced by an
            // empty string.
            QCOMPARE(stored, Currency());
            QCOMPARE(f.column(sId, "C_PRIX_CONVENU_DETAIL").toString(), QString());
        }
        // The window's price details set is empty once the recalculation has finished.
        QVERIFY(w->cdsPriceDetails->isEmpty());
    }

    // A typed-in pickup address whose company does not exist becomes a company of the chosen category with the
    // address's postal code, and the order's R_ columns take it.
    void typedInAddressBecomesACompany()
    {
        EditFixture f;
        auto w = f.openOrder();
        w->EditerRamasse();
        FwEditAdresses &a = *w->control<FwEditAdresses>("fwEditAdresses");
        QCOMPARE(a.Caption(), QString("Edition de l'adresse de ramasse"));
        a.findChild<QComboBox *>("cbTypeAdresses")->setCurrentText("Fournisseurs");
        EditFixture::type(a.findChild<QLineEdit *>("eNomRecherche"), "Scierie d'Orgelet");
        QVERIFY(a.cdsEntreprisesAdresses1->isEmpty());
        platform::RecordSet &address = *a.cdsEntreprisesAdresses1;
        // Appending to the empty result prefills NOM with the searched name and CATEGORIES with
        // the chosen type.
        QVERIFY(address.append());
        QCOMPARE(address.field("NOM").asString(), QString("Scierie d'Orgelet"));
        QCOMPARE(address.field("CATEGORIES").asString(), QString("Fournisseurs"));
        address.field("RUE_1").setAsString("2 route de Lons");
        address.field("CODE_POSTAL").setAsString("39270");
        address.field("VILLE").setAsString("Orgelet");
        address.field("HORAIRES").setAsString("7h-16h");
        // Counted before validating, so the check below proves exactly one company is added.
        const int companies = f.db.count("ENTREPRISES");
        QTest::mouseClick(a.findChild<QPushButton *>("bValiderAdresse"), Qt::LeftButton);
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('|')));

        QCOMPARE(f.db.count("ENTREPRISES"), companies + 1);
        const QString code =
            f.db.scalar("select C.ID_COURANT from ENTREPRISES E join ENTREPRISES_CATEGORIES C on C.ID_ENTREPRISES = E.ID "
                        "where E.NOM = 'Scierie d''Orgelet'")
                .toString();
        // The new code starts with the category prefix and has 13 characters, the same length as
        // client codes such as Cli0000000002.
        QVERIFY2(code.startsWith("Fou") && code.size() == 13, qPrintable(code));
        QCOMPARE(f.db.scalar("select CODE_POSTAL from ENTREPRISES where NOM = 'Scierie d''Orgelet'").toString(),
                 QString("39270"));
        const qint64 company = f.db.scalar("select ID from ENTREPRISES where NOM = 'Scierie d''Orgelet'").toLongLong();
        // The new address row points to the new company.
        QCOMPARE(f.db.scalar("select ID_ENTREPRISES from ENTREPRISES_ADRESSES where NOM = 'Scierie d''Orgelet'")
                     .toLongLong(),
                 company);

        const platform::RecordSet &o = *w->CDSLivraisonsEdit;
        QCOMPARE(o.field("R_TYPE").asString(), QString("Fournisseurs"));
        QCOMPARE(o.field("R_ID").asInt64(), company);
        QCOMPARE(o.field("R_ID_COURANT").asString(), code);
        QCOMPARE(o.field("R_NOM").asString(), QString("Scierie d'Orgelet"));
        QCOMPARE(o.field("R_CODE_POSTAL").asString(), QString("39270"));
        QCOMPARE(o.field("R_HORAIRES").asString(), QString("7h-16h"));
        // Only the pickup side is filled; the delivery columns stay null and the address window is
        // hidden.
        QVERIFY(o.field("L_NOM").isNull());
        QVERIFY(a.isHidden());
    }

    void resetFactureTogglesTheInvoiceMark()
    {
        EditFixture f;
        const qint64 sId = f.plainOrder();
        QVERIFY(sId > 0);
        auto w = f.openOrder(sId);
        // The first click asks, adds the invoice info and confirms, setting S_FACTURE_NUM to 1 in
        // both the table and the window's record.
        QTest::mouseClick(w->control<QPushButton>("bResetFacture"), Qt::LeftButton);
        QCOMPARE(f.messages.texts, QStringList({"Etes-vous sûre de vouloir modifier les informations de facturations ?",
                                                "Ajout d'info facturation", "Info facturation OK"}));
        QCOMPARE(f.column(sId, "S_FACTURE_NUM").toInt(), 1);
        QCOMPARE(w->CDSLivraisonsEdit->field("S_FACTURE_NUM").asInteger(), 1);
        f.messages.clear();
        QTest::mouseClick(w->control<QPushButton>("bResetFacture"), Qt::LeftButton);
        // mid(1) drops the confirmation question, which comes first both times; the second click
        // clears both the number and the date.
        QCOMPARE(f.messages.texts.mid(1),
                 QStringList({"Suppression des infos de facturation", "Infos de facturation effacées"}));
        QVERIFY(f.column(sId, "S_FACTURE_NUM").isNull());
        QVERIFY(f.column(sId, "S_FACTURE_DATE").isNull());
    }

    void resetFactureAnsweredNoChangesNothing()
    {
        EditFixture f;
        // The answer is set before opening, so the first question is refused; only that question
        // is recorded, and the number stays null.
        f.messages.answer = false;
        const qint64 sId = f.plainOrder();
        auto w = f.openOrder(sId);
        QTest::mouseClick(w->control<QPushButton>("bResetFacture"), Qt::LeftButton);
        QVERIFY(f.column(sId, "S_FACTURE_NUM").isNull());
        QCOMPARE(f.messages.texts.size(), 1);
    }

    void savingANewOrderMakesOneStage()
    {
        EditFixture f;
        auto w = f.openOrder();
        platform::RecordSet &o = *w->CDSLivraisonsEdit;
        o.field("R_NOM").setAsString("Dépôt d'essai");
        o.field("L_NOM").setAsString("Client d'essai");
        o.field("C_POIDS").setAsInteger(120);
        // The first save of a new order writes exactly one stage, copying the delivery name and
        // the weight of 120.
        QVERIFY(w->Enregistrer());
        const qint64 sId = o.field("S_ID").asInt64();
        QVERIFY(sId > 0);
        QCOMPARE(f.stagesOf(sId), 1);
        QCOMPARE(f.db.scalar(QString("select L_NOM from LIVRAISONS_ETAPES where S_ID_LIVRAISONS = %1").arg(sId))
                     .toString(),
                 QString("Client d'essai"));
        QCOMPARE(f.db.scalar(QString("select C_POIDS from LIVRAISONS_ETAPES where S_ID_LIVRAISONS = %1").arg(sId))
                     .toInt(),
                 120);
        o.edit();
        o.field("C_POIDS").setAsInteger(130);
        // Saving again with 130 kg updates the order and still leaves a single stage.
        QVERIFY(w->Enregistrer());
        QCOMPARE(f.stagesOf(sId), 1);
        QCOMPARE(f.column(sId, "C_POIDS").toInt(), 130);

        // the stages page lists it, and "Ajouter une étape" adds a copy of the order
        w->control<QTabWidget>("pgTransport")->setCurrentIndex(1);
        QCOMPARE(w->cdsLivraisonsEtapes1->recordCount(), 1);
        // Adding a stage copies the order, making 2 stages, and asks navigation for the "etape"
        // window with the order's S_ID.
        w->AjouterEtape();
        QCOMPARE(f.stagesOf(sId), 2);
        // A single request here means nothing earlier in this test asked for a window.
        QCOMPARE(f.navigation.windows.size(), 1);
        QCOMPARE(f.navigation.windows.last().id, QString("etape"));
        QCOMPARE(f.navigation.windows.last().args.value("S_ID").toLongLong(), sId);
    }

    void aidePrixClientOpensTheDecisionAid()
    {
        EditFixture f;
        const qint64 sId = f.plainOrder();
        auto w = f.openOrder(sId);
        QTest::mouseClick(w->control<QPushButton>("bAidePort"), Qt::LeftButton);
        QCOMPARE(f.navigation.windows.size(), 1);
        const NavigationRecorder::Request r = f.navigation.windows.first();
        QCOMPARE(r.id, QString("aide-decision-prix"));
        // The decision aid is asked for with the order's delivery account, city, postal code,
        // weight and parcel count, all as strings.
        QCOMPARE(r.args.value("eNumClient").toString(), f.column(sId, "L_ID_COURANT").toString());
        QCOMPARE(r.args.value("eVille").toString(), f.column(sId, "L_VILLE").toString());
        QCOMPARE(r.args.value("eCode_Postal").toString(), f.column(sId, "L_CODE_POSTAL").toString());
        QCOMPARE(r.args.value("ePoids").toString(), f.column(sId, "C_POIDS").toString());
        QCOMPARE(r.args.value("eColis").toString(), f.column(sId, "C_NOMBRE_COLIS").toString());
    }

    // an account code is shown whole in its box, and a price detail longer than its box is read whole in its hint
    void accountCodesAndPriceDetailsAreReadWhole()
    {
        EditFixture f;
        const qint64 sId = f.plainOrder();
        const QString detail = "Grille Transports Girard 26 - 1 200 kg : 412,30 + gazole 11,2 % : 46,18 + hayon 2,60";
        // The long explanation is written straight into LIVRAISONS0 before the window opens, so
        // the window loads it from the table.
        f.db.exec(QString("update LIVRAISONS0 set C_PRIX_CONVENU_DETAIL = '%1' where S_ID = %2")
                      .arg(detail)
                      .arg(sId));
        auto w = f.openOrder(sId);
        for (const char *name : {"dbP_ID_COURANT", "dbR_ID_COURANT", "dbL_ID_COURANT"}) {
            auto *account = w->findChild<QLineEdit *>(name);
            QVERIFY2(account, name);
            // Each account box is at least as wide as a 13-character code drawn in its own font.
            QVERIFY2(account->minimumWidth() >= account->fontMetrics().horizontalAdvance("Cli0000000001"), name);
        }
        const QLineEdit *client = w->findChild<QLineEdit *>("dbP_ID_COURANT");
        QCOMPARE(client->text().size(), 13); // "Cli" and ten digits
        // Besides its minimum, the box's actual width must fit the code it shows.
        QVERIFY(client->width() >= client->fontMetrics().horizontalAdvance(client->text()));
        auto *shown = w->findChild<QLineEdit *>("dbC_PRIX_CONVENU_DETAIL");
        QVERIFY(shown);
        QCOMPARE(shown->text(), detail);
        // The detail box holds the whole text, and its tooltip contains all of it so it can be
        // read in full.
        QVERIFY2(shown->toolTip().contains(detail), qPrintable(shown->toolTip()));
    }

    void pagesOfAnExistingOrder()
    {
        EditFixture f;
        const qint64 sId = f.plainOrder();
        auto w = f.openOrder(sId);
        // An existing order's title carries its S_ID.
        QCOMPARE(w->windowTitle(), "Modification de l'enregistrement n° : " + QString::number(sId));
        for (int page = 0; page < w->control<QTabWidget>("PageControlBase")->count(); ++page) {
            w->control<QTabWidget>("PageControlBase")->setCurrentIndex(page);
            for (int lower = 0; lower < w->control<QTabWidget>("pgTransport")->count(); ++lower) {
                w->control<QTabWidget>("pgTransport")->setCurrentIndex(lower);
                // Screenshots are taken for every main page with the first lower page, and for
                // every lower page with the first main page.
                if (page == 0 || lower == 0)
                    SaveScreenshot(*w, QString("livraison-%1-%2").arg(page).arg(lower));
            }
        }
        w->EditerClient();
        EditFixture::type(w->control<QLineEdit>("eClientSearch"), "Cli");
        SaveScreenshot(*w, "livraison-edition-clients");
        // The clients window is hidden before the delivery address search opens, so the last
        // screenshot shows the address search.
        w->control<TFloatingWindow>("fwEditionClients")->Hide();
        w->EditerLivraison();
        EditFixture::type(w->control<QLineEdit>("eNomRecherche"), "Fromagerie");
        SaveScreenshot(*w, "livraison-edition-adresse");
    }
};

CADRELLE_TEST(TestOrderWindow)
#include "tst_order_window.moc"
