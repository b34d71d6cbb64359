/*
 * Tests of the order window, TfLivraisonsEdit2013, on the demonstration database through
 * EditFixture. They cover how the first stage follows its order, stale computed prices, the reason
 * shown when no price is found, new orders without a client, orders sent to the partner, and what
 * the freight order and the decision aid show. The helpers in the anonymous namespace find
 * controls by object name and drive them as a user would. OrderSteps groups the client, address,
 * carrier and goods steps, and pricedOrder builds the one priced order several tests start from.
 * Most tests check both the recorded messages and the columns read back from the database after
 * saving.
 */
#include "EditFixture.h"
#include "PdfTools.h"
#include "ShellFixture.h"
#include "TestRegistry.h"

#include "app/TfMain.h"
#include "deliveries/OrderPrints.h"
#include "deliveries/PrixConvenu.h"
#include "deliveries/ui/TfLivraisons.h"
#include "platform/dataware/DBText.h"
#include "platform/desktop/ui/StopWindows.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"
#include "pricing/ui/TfAideDecisionPrixTrans.h"
#include "session/ui/ProgramNavigation.h"
#include "session/ui/WindowRegistry.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QTemporaryDir>

using platform::Currency;

namespace {

// A control of a window by its object name.
template <typename T> T *get(const QObject &w, const char *name)
{
    // findChild searches every descendant, so controls nested in tabs or embedded windows are
    // found.
    T *found = w.findChild<T *>(QString::fromLatin1(name));
    // A missing control is only reported as a warning, and null is returned.
    if (!found)
        qWarning("no control %s", name);
    return found;
}

// The order's dataset, found by its object name in the window.
TcdsLivraisons2013 &order(TfLivraisonsEdit2013 &w) { return *get<TcdsLivraisons2013>(w, "CDSLivraisonsEdit"); }

void click(const QObject &w, const char *name) { QTest::mouseClick(get<QPushButton>(w, name), Qt::LeftButton); }

void save(TfLivraisonsEdit2013 &w)
{
    // Saving is done by clicking the Post button of the window's data navigator.
    QTest::mouseClick(get<platform::DataNavigator>(w, "DBnLivraisonsEdit")->button(platform::DataNavigator::Post),
                      Qt::LeftButton);
}

// What a user does in the order window, by the controls' names.
struct OrderSteps {
    // Holds references only, so an OrderSteps must not outlive its fixture or window.
    EditFixture &f;
    TfLivraisonsEdit2013 &w;

    void client(const QString &search)
    {
        // Opens the client search, types the text and validates it; the client chosen is the one
        // the search selects.
        click(w, "bClients");
        EditFixture::type(get<QLineEdit>(w, "eClientSearch"), search);
        click(w, "bValiderClient");
    }
    // Opens the pickup ("R_") or delivery ("L_") address window, searches `name` (the company's name) and takes
    // the address called `pick` (the first one found when none is named).
    void address(const QString &prefix, const QString &category, const QString &name, const QString &pick = {})
    {
        auto *pages = get<QTabWidget>(w, "PageControlBase");
        // Tab 1 holds the pickup and tab 2 the delivery. Each prefix also picks the button that
        // opens the address window.
        pages->setCurrentIndex(prefix == "R_" ? 1 : 2);
        click(w, prefix == "R_" ? "bRamasse" : "AdvSBEditLivraison");
        auto *window = get<FwEditAdresses>(w, "fwEditAdresses");
        // An empty category keeps the combo's current choice and an empty name types nothing, so
        // the window's own default search is kept.
        if (!category.isEmpty())
            get<QComboBox>(*window, "cbTypeAdresses")->setCurrentText(category);
        if (!name.isEmpty())
            EditFixture::type(get<QLineEdit>(*window, "eNomRecherche"), name);
        auto *found = get<platform::RecordSet>(*window, "cdsEntreprisesAdresses1");
        QVERIFY2(!found->isEmpty(), qPrintable(name));
        // With no pick the loop never runs and row 0 is taken. With "Chevalier Paris 12" it stops
        // at the row whose NOM matches, or runs past the end so the next check fails.
        int row = 0;
        while (!pick.isEmpty() && row < found->recordCount() &&
               found->valueAt(row, found->field("NOM").index()).toString() != pick)
            ++row;
        QVERIFY2(row < found->recordCount(), qPrintable(pick));
        EditFixture::clickRow(get<platform::DataGrid>(*window, "dbgAdresses"), row);
        click(*window, "bValiderAdresse");
    }
    void carrier(const QString &search)
    {
        get<QTabWidget>(w, "pgTransport")->setCurrentIndex(0);
        EditFixture::type(get<QLineEdit>(w, "eNomTransportRecherche"), search);
        auto *found = get<platform::RecordSet>(w, "CDSTransporteur");
        // the list of the search typed, not of the previous one
        QTRY_VERIFY(!found->isEmpty() && found->valueAt(0, found->field("NOM").index()).toString().contains(search));
        EditFixture::clickRow(get<platform::DataGrid>(w, "dbgTransporteurs"), 0);
    }
    void goods(const QString &parcels, const QString &weight)
    {
        // Tab 3 holds the goods. fill leaves each edit with Tab, as a user moving to the next
        // field does.
        get<QTabWidget>(w, "PageControlBase")->setCurrentIndex(3);
        EditFixture::fill(w, "C_NOMBRE_COLIS", parcels);
        EditFixture::fill(w, "C_POIDS", weight);
    }
};

// A message with its thousands separators as plain spaces.
QString plain(QString text) { return text.replace(QChar(0x202F), ' ').replace(QChar(0xA0), ' '); }

QVariant stageColumn(EditFixture &f, qint64 sId, const char *name)
{
    // Reads the named column of the order's stage with the lowest ID, taken as its first stage.
    return f.db.scalar(
        QString("select first 1 %1 from LIVRAISONS_ETAPES where S_ID_LIVRAISONS = %2 order by ID").arg(name).arg(sId));
}

// A new order priced by "Recalculer": Fromagerie Perrin's goods from the Lyon site to Chevalier in Paris, 2
// parcels of 480 kg by Messagerie Durand.
std::unique_ptr<TfLivraisonsEdit2013> pricedOrder(EditFixture &f)
{
    auto w = f.openOrder();
    OrderSteps steps{f, *w};
    steps.client("Perrin");
    steps.address("R_", "Sites", "Cadrelle Lyon");
    steps.address("L_", "Clients", "Chevalier", "Chevalier Paris 12");
    steps.goods("2", "480");
    steps.carrier("Durand");
    // Recalculer prices the order; the stage tests show that it also saves the order and creates
    // its first stage.
    click(*w, "bRecalculer");
    return w;
}

} // namespace

// The first stage follows its order's pickup, delivery, dates and goods until it is changed on its own.
class TestFirstStageFollowsOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Without changes of its own, stage 1 takes the order's new pickup, town, weight and parcels
    // on save, and no second stage is made.
    void followsTheOrderWhileNotChangedOnItsOwn()
    {
        EditFixture f;
        auto w = f.openOrder();
        OrderSteps steps{f, *w};
        steps.client("Papeterie Blanc");
        // Empty category and name take the default address the window offers, the client's own.
        steps.address("R_", QString(), QString()); // the client's own address, found by its account
        steps.carrier("Girard");
        click(*w, "bRecalculer"); // saves the order and makes stage 1
        // The id exists only after Recalculer has saved the order.
        const qint64 sId = order(*w).field("S_ID").asInt64();
        QVERIFY(sId > 0);
        QCOMPARE(f.stagesOf(sId), 1);
        QCOMPARE(stageColumn(f, sId, "R_NOM").toString(), QString("Papeterie Blanc"));

        steps.address("R_", "Sites", "Cadrelle Lyon");
        steps.goods("3", "1200");
        save(*w);
        QVERIFY(!order(*w).isEditing());
        QCOMPARE(stageColumn(f, sId, "R_NOM").toString(), QString("Cadrelle Lyon"));
        QCOMPARE(stageColumn(f, sId, "R_VILLE").toString(), QString("Saint-Priest"));
        QCOMPARE(stageColumn(f, sId, "C_POIDS").toInt(), 1200);
        QCOMPARE(stageColumn(f, sId, "C_NOMBRE_COLIS").toInt(), 3);
        QCOMPARE(f.stagesOf(sId), 1);
    }

    void changedOnItsOwnItAsksWhenTheAddressesChange_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("stageDelivery");
        // Answering yes copies the new delivery onto the stage; answering no keeps the stage's own
        // "Quai 4 Gerland".
        QTest::newRow("mettre à jour l'étape") << true << "Chevalier Saint-Denis";
        QTest::newRow("laisser l'étape") << false << "Quai 4 Gerland";
    }
    void changedOnItsOwnItAsksWhenTheAddressesChange()
    {
        QFETCH(bool, answer);
        QFETCH(QString, stageDelivery);
        EditFixture f;
        qint64 sId = 0;
        {
            auto w = pricedOrder(f);
            sId = order(*w).field("S_ID").asInt64();
        }
        QCOMPARE(f.stagesOf(sId), 1);
        // the stage goes elsewhere, on its own
        f.db.exec(QString("update LIVRAISONS_ETAPES set L_NOM = 'Quai 4 Gerland', L_VILLE = 'Lyon' where "
                          "S_ID_LIVRAISONS = %1").arg(sId));

        auto w = f.openOrder(sId);
        OrderSteps steps{f, *w};
        // a change of the goods alone: no question, the stage keeps what was set on it
        f.messages.clear();
        get<QTabWidget>(*w, "PageControlBase")->setCurrentIndex(3);
        EditFixture::fill(*w, "C_DIMENSION", "2 palettes 120x80");
        save(*w);
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('|')));
        QCOMPARE(f.column(sId, "C_DIMENSION").toString(), QString("2 palettes 120x80"));
        QCOMPARE(stageColumn(f, sId, "L_NOM").toString(), QString("Quai 4 Gerland"));
        // The dimension is not copied to a stage that was changed on its own.
        QCOMPARE(stageColumn(f, sId, "C_DIMENSION").toString(), QString());

        // another delivery address: the user is asked
        f.messages.answer = answer;
        steps.address("L_", "Clients", "Chevalier", "Chevalier Saint-Denis");
        save(*w);
        // The question must be asked whatever the answer, and the order's delivery is saved either
        // way.
        QVERIFY2(f.messages.texts.join('|').contains("La première étape de cette livraison a été modifiée à part."),
                 qPrintable(f.messages.texts.join('|')));
        QCOMPARE(f.column(sId, "L_NOM").toString(), QString("Chevalier Saint-Denis"));
        QCOMPARE(stageColumn(f, sId, "L_NOM").toString(), stageDelivery);
    }

    // The first stage is written with its order: a stage the database refuses is told, the order is saved all the
    // same, and the next save makes the stage.
    void aRefusedStageIsToldAndTheOrderSavedAllTheSame()
    {
        EditFixture f;
        // Takes a plain order, deletes its stages and adds a trigger that refuses every new stage
        // with a database exception.
        const qint64 sId = f.plainOrder();
        f.db.exec(QString("delete from LIVRAISONS_ETAPES where S_ID_LIVRAISONS = %1").arg(sId));
        f.db.exec("create exception NO_STAGE 'étape refusée'");
        f.db.exec("create trigger NO_STAGE_BI for LIVRAISONS_ETAPES before insert as begin exception NO_STAGE; end");
        auto w = f.openOrder(sId);
        get<QTabWidget>(*w, "PageControlBase")->setCurrentIndex(3);
        f.messages.clear();
        EditFixture::fill(*w, "C_POIDS", "1250");
        save(*w);
        QVERIFY(!order(*w).isEditing());
        // The refusal is reported as a single message, while the weight is still saved and no
        // stage exists.
        QCOMPARE(f.messages.texts, QStringList{"Création étape de livraison KO"});
        QCOMPARE(f.column(sId, "C_POIDS").toInt(), 1250);
        QCOMPARE(f.stagesOf(sId), 0);

        // Once the trigger is dropped, the next save creates the missing stage from the order's
        // current weight, 1300.
        f.db.exec("drop trigger NO_STAGE_BI");
        f.messages.clear();
        EditFixture::fill(*w, "C_POIDS", "1300");
        save(*w);
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('|')));
        QCOMPARE(f.stagesOf(sId), 1);
        QCOMPARE(stageColumn(f, sId, "C_POIDS").toInt(), 1300);
    }
};
CADRELLE_TEST(TestFirstStageFollowsOrder)

// A computed price goes stale when what it was computed for changes; saving says so and offers "Recalculer".
class TestStalePrice : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void savingAfterAChangeOffersToRecalculate_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("said");
        // The expected text uses plain spaces; the message's thousands separator is turned into a
        // plain space by plain() before comparing.
        QTest::newRow("poids") << "C_POIDS" << "1250" << "le poids (480 kg → 1 250 kg)";
        QTest::newRow("colis") << "C_NOMBRE_COLIS" << "3" << "le nombre de palettes/colis (2 → 3)";
    }
    void savingAfterAChangeOffersToRecalculate()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, said);
        EditFixture f;
        auto w = pricedOrder(f);
        const qint64 sId = order(*w).field("S_ID").asInt64();
        const Currency priced = order(*w).field("C_PRIX_CONVENU").asCurrency();
        // Currency() is zero, so the price Recalculer computed must be positive.
        QVERIFY(priced > Currency());
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('|')));

        // "Garder le prix": saved as it is, the question named the change
        f.messages.answer = false;
        get<QTabWidget>(*w, "PageControlBase")->setCurrentIndex(3);
        EditFixture::fill(*w, field, value);
        save(*w);
        QCOMPARE(f.messages.texts.size(), 1);
        // The question quotes the price with two decimals, as priced.toString(2) gives it.
        QVERIFY2(f.messages.last().contains("Le prix convenu (" + priced.toString(2) + ") a été calculé avant"),
                 qPrintable(f.messages.last()));
        QVERIFY2(plain(f.messages.last()).contains(said), qPrintable(f.messages.last()));
        QVERIFY(!order(*w).isEditing());
        // The stored price is still the one computed before the change.
        QCOMPARE(Currency::fromDouble(f.column(sId, "C_PRIX_CONVENU").toDouble()), priced);
        // saved again unchanged: the same question, the price being still stale
        QVERIFY(!livraisons::PrixPerimeEnregistre(f.db.db(), sId).isEmpty());
    }

    void recalculatedOnSaveThePriceIsFreshAgain()
    {
        EditFixture f;
        auto w = pricedOrder(f);
        const qint64 sId = order(*w).field("S_ID").asInt64();
        const Currency priced = order(*w).field("C_PRIX_CONVENU").asCurrency();
        get<QTabWidget>(*w, "PageControlBase")->setCurrentIndex(3);
        EditFixture::fill(*w, "C_POIDS", "1250");
        // A true answer chooses Recalculer, which prices the order again during the save.
        f.messages.answer = true; // "Recalculer"
        save(*w);
        // The save still asks once; the answer then sets a new price.
        QCOMPARE(f.messages.texts.size(), 1);
        const Currency now = Currency::fromDouble(f.column(sId, "C_PRIX_CONVENU").toDouble());
        // Going from 480 kg to 1250 kg must give a higher price than before.
        QVERIFY2(now > priced, qPrintable(now.toString(2) + " / " + priced.toString(2)));
        // After recalculating, no stale change is recorded for the order.
        QVERIFY(livraisons::PrixPerimeEnregistre(f.db.db(), sId).isEmpty());
        // a price typed by hand is the user's: never called stale
        EditFixture::fill(*w, "C_PRIX_CONVENU", "400");
        EditFixture::fill(*w, "C_POIDS", "1300");
        f.messages.clear();
        save(*w);
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('|')));
    }

    // A database made before computed prices were noted gets their table on the first note.
    void anOlderDatabaseGetsTheTableOfComputedPrices()
    {
        // The trigger is dropped before its table and the generator after it, since the trigger
        // depends on the table.
        EditFixture f;
        f.db.exec("drop trigger LIVRAISONS_PRIX_CALCULES_BI");
        f.db.exec("drop table LIVRAISONS_PRIX_CALCULES");
        f.db.exec("drop generator GEN_LIVRAISONS_PRIX_CALCULES_ID");
        auto w = pricedOrder(f);
        const qint64 sId = order(*w).field("S_ID").asInt64();
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('|')));
        // After pricing there is one row whose ID is the order's S_ID.
        QCOMPARE(f.db.scalar(QString("select count(*) from LIVRAISONS_PRIX_CALCULES where ID = %1").arg(sId)).toInt(), 1);
        get<QTabWidget>(*w, "PageControlBase")->setCurrentIndex(3);
        EditFixture::fill(*w, "C_POIDS", "700");
        f.messages.answer = false;
        save(*w);
        // A later weight change is found stale on the recreated table, and the save asks once.
        QCOMPARE(f.messages.texts.size(), 1); // stale, as on a new database
    }

    // A new delivery address and a new carrier are both named in one question, each with its
    // before and after values.
    void changedAddressOrCarrierMakeItStale()
    {
        EditFixture f;
        auto w = pricedOrder(f);
        const qint64 sId = order(*w).field("S_ID").asInt64();
        f.messages.answer = false;
        OrderSteps steps{f, *w};
        steps.address("L_", "Clients", "Chevalier", "Chevalier Saint-Denis");
        steps.carrier("Girard");
        save(*w);
        QCOMPARE(f.messages.texts.size(), 1);
        QVERIFY2(f.messages.last().contains("l'adresse de livraison (75012 Paris (France) → 93200 Saint-Denis (France))"),
                 qPrintable(f.messages.last()));
        QVERIFY2(f.messages.last().contains("le transporteur (Messagerie Durand → Transports Girard)"),
                 qPrintable(f.messages.last()));
        // The stale record holds one entry per change, two here.
        QCOMPARE(livraisons::PrixPerimeEnregistre(f.db.db(), sId).size(), 2);
    }
};
CADRELLE_TEST(TestStalePrice)

// "Recalculer" without a price says why.
class TestNoPriceReason : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Recalculer with no tariff for the carrier gives a message and a visible label saying why,
    // and leaves the price at zero.
    void orderWindowSaysWhy()
    {
        EditFixture f;
        auto w = f.openOrder();
        OrderSteps steps{f, *w};
        steps.client("Papeterie Blanc");
        steps.address("R_", QString(), QString()); // picked up in Dijon
        steps.carrier("Girard");
        click(*w, "bRecalculer");
        const QString said = f.messages.texts.join('|');
        // The message names the carrier and the departure postal code that has no tariff.
        QCOMPARE(said, QString("Pas de prix pour Transports Girard : aucun tarif de ce transporteur au départ de "
                               "21000 (France)"));
        auto *why = get<QLabel>(*w, "lSansPrix");
        QVERIFY(why->isVisible());
        QCOMPARE(why->text(), QString("Pas de prix : aucun tarif de ce transporteur au départ de 21000 (France)"));
        // With no price found, the agreed price stays at zero.
        QCOMPARE(order(*w).field("C_PRIX_CONVENU").asCurrency(), Currency());
        SaveScreenshot(*w, "livraison-sans-prix");

        // priced, the reason goes
        steps.address("R_", "Sites", "Cadrelle Lyon");
        steps.address("L_", "Clients", "Chevalier", "Chevalier Paris 12");
        steps.goods("2", "480");
        steps.carrier("Durand");
        // Messages are cleared so the second Recalculer can be checked to say nothing.
        f.messages.clear();
        click(*w, "bRecalculer");
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('|')));
        // Once a price is found, the reason label is hidden.
        QVERIFY(!why->isVisible());
    }
};
CADRELLE_TEST(TestNoPriceReason)

// A new order that never got its client is dropped when its window closes, whatever closes it.
class TestClientlessNewOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A new order is dropped on close unless a client was chosen; with a client, closing saves it.
    void closingTheWindowDropsIt()
    {
        EditFixture f;
        // Rows are counted before opening, so the check is that closing added no row.
        const int before = f.db.count("LIVRAISONS0");
        auto w = f.openOrder();
        // Only the goods are filled, which puts the new order in editing without a client.
        OrderSteps{f, *w}.goods("2", "300");
        QVERIFY(order(*w).isEditing());
        w->close();
        QCOMPARE(f.db.count("LIVRAISONS0"), before);

        // with its client, it is saved as before
        auto kept = f.openOrder();
        OrderSteps steps{f, *kept};
        steps.client("Perrin");
        steps.goods("2", "300");
        kept->close();
        QCOMPARE(f.db.count("LIVRAISONS0"), before + 1);
    }

    void stopSignalDropsIt()
    {
        // Runs the whole program's main window, so the new order is opened the way the program
        // opens it and closed by the stop request.
        ShellFixture shell;
        shell.values.aID_Sites = 1;
        shell.values.aLogin = QStringLiteral("Amélie");
        // An empty file is written at the path adBDD names, after its folder is created.
        QDir().mkpath(QFileInfo(shell.values.adBDD).absolutePath());
        QVERIFY(QFile(shell.values.adBDD).open(QIODevice::WriteOnly));
        const int before = shell.database.count("LIVRAISONS0");
        TfMain main(shell.values);
        main.context() = shell.context();
        // The program's navigation is installed for openNewOrder, and the previous one is kept so
        // it can be put back afterwards.
        session::ProgramNavigation program(main.context());
        session::Navigation *previous = session::setNavigation(&program);
        session::navigation().openNewOrder();
        QCOMPARE(main.workArea()->subWindowList().size(), 1);
        auto *w = qobject_cast<TfLivraisonsEdit2013 *>(main.workArea()->subWindowList().first()->widget());
        QVERIFY(w);
        get<QTabWidget>(*w, "PageControlBase")->setCurrentIndex(3);
        EditFixture::fill(*w, "C_POIDS", "300");
        QVERIFY(order(*w).isEditing());

        // After quitForStop the test waits until every subwindow has closed, then checks that no
        // order row was added.
        platform::quitForStop();
        QTRY_VERIFY(main.workArea()->subWindowList().isEmpty());
        session::setNavigation(previous);
        QCOMPARE(shell.database.count("LIVRAISONS0"), before);
    }
};
CADRELLE_TEST(TestClientlessNewOrder)

// An order sent to the partner shows the partner's number, and changing it says the partner will not know.
class TestTransmittedOrderWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsThePartnersNumberAndWarnsOnChange()
    {
        EditFixture f;
        const qint64 sId = f.plainOrder();
        // Marks the order as sent to the partner with number 5000 and status "TCPok".
        f.db.exec(QString("update LIVRAISONS0 set S_ID_PARTENAIRE = 5000, S_SUIVI = 'TCPok' where S_ID = %1").arg(sId));
        auto w = f.openOrder(sId);
        QCOMPARE(get<QLineEdit>(*w, "dbS_ID_PARTENAIRE")->text(), QString("5000"));
        // The partner's number is shown read-only.
        QVERIFY(get<QLineEdit>(*w, "dbS_ID_PARTENAIRE")->isReadOnly());
        SaveScreenshot(*w, "livraison-transmise");

        get<QTabWidget>(*w, "PageControlBase")->setCurrentIndex(3);
        EditFixture::fill(*w, "C_POIDS", "777");
        save(*w);
        // The save warns once, naming the partner's number, and the change is still stored.
        QCOMPARE(f.messages.texts, QStringList{"Cette livraison a été transmise au partenaire (son n° 5000) : il ne "
                                               "recevra pas cette modification. Prévenez-le de ce qui change."});
        QCOMPARE(f.column(sId, "C_POIDS").toInt(), 777); // saved all the same
        QCOMPARE(f.column(sId, "S_ID_PARTENAIRE").toInt(), 5000);

        // an order never sent says nothing
        f.messages.clear();
        // The next order after sId that is not invoiced and has no partner number; its window must
        // stay silent on save.
        auto other = f.openOrder(f.db.scalar(QString("select min(S_ID) from LIVRAISONS0 where S_ID > %1 and S_ID_SITE = 1 "
                                                     "and S_FACTURE_NUM is null and S_ID_PARTENAIRE is null").arg(sId))
                                     .toLongLong());
        QCOMPARE(get<QLineEdit>(*other, "dbS_ID_PARTENAIRE")->text(), QString());
        get<QTabWidget>(*other, "PageControlBase")->setCurrentIndex(3);
        EditFixture::fill(*other, "C_POIDS", "778");
        save(*other);
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('|')));
    }
};
CADRELLE_TEST(TestTransmittedOrderWindow)

// What the carrier and the decision aid are given: the handling comment on the freight order, the order's own
// delivery site in the decision aid's title.
class TestOrderDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freightOrderCarriesTheHandlingComment()
    {
        EditFixture f;
        const qint64 sId = f.plainOrder();
        f.db.exec(QString("update LIVRAISONS0 set C_COMMENTAIRE = 'Fragile, hayon obligatoire' where S_ID = %1").arg(sId));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("ordre.pdf");
        // Prepares the freight order of sId in the print module. Its report is then built, written
        // to a PDF and the module's datasets closed.
        deliveries::PrepareOrdreFret(*f.print, sId, 1, "Amélie", true);
        auto report = f.print->BuildReport(PrintDocument::OrdreFret);
        platform::report::exportPdf(*report, pdf);
        f.print->CloseAll();
        // simplified() collapses whitespace, so line breaks in the extracted text do not split the
        // phrases searched for.
        const QString text = pdftools::text(pdf).simplified();
        QVERIFY2(text.contains("Consignes : Fragile, hayon obligatoire"), qPrintable(text));
        QVERIFY2(text.contains("Prix convenu"), qPrintable(text)); // the page still holds the rest
    }

    void decisionAidNamesTheOrdersDeliverySite()
    {
        EditFixture f;
        // An open order delivered to "Mercier Aix", whose delivery the test then changes.
        const qint64 sId =
            f.db.scalar("select min(S_ID) from LIVRAISONS0 where L_NOM = 'Mercier Aix' and S_FACTURE_NUM is null")
                .toLongLong();
        QVERIFY(sId > 0);
        auto w = f.openOrder(sId);
        // The delivery is changed to "Mercier Nice" without saving, so the aid must take the
        // window's current value.
        OrderSteps{f, *w}.address("L_", "Clients", "Mercier", "Mercier Nice");
        QCOMPARE(order(*w).field("L_NOM").asString(), QString("Mercier Nice"));
        click(*w, "bAidePort");
        // The recorder captures the request to open the aid instead of opening it, with its id and
        // arguments.
        QCOMPARE(f.navigation.windows.size(), 1);
        const auto &[id, args] = f.navigation.windows.first();
        QCOMPARE(id, QString(session::windows::AideDecisionPrix));
        const session::WindowEntry *entry = session::WindowRegistry::instance().find(id);
        WorkContext context = f.context();
        // The aid is built from the registry entry with the captured arguments, as navigation
        // would build it.
        std::unique_ptr<QWidget> aid(entry->create(context, args));
        aid->show();
        auto *title = get<QLabel>(*aid, "lNomClient");
        QCOMPARE(title->text(), QString("Mercier Nice"));
        // the client's past transports (to its Aix site) are listed under that title
        auto *history = get<platform::RecordSet>(*aid, "cdsClient");
        QVERIFY(history && !history->isEmpty());
        // The history still lists the client's past deliveries to Aix, and the title keeps the new
        // delivery site.
        QCOMPARE(history->field("L_NOM").asString(), QString("Mercier Aix"));
        QCOMPARE(title->text(), QString("Mercier Nice"));
        SaveScreenshot(*aid, "aide-decision-mercier-nice");
    }
};
CADRELLE_TEST(TestOrderDocuments)

#include "tst_order_followups.moc"
