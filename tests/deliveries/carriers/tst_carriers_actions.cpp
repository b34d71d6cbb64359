/*
 * Exercises the board by carrier through CarriersFixture. Every test builds its own fixture, opens
 * the window, acts as a user would, then reads the rows, the recorded windows and reports, the
 * desktop opens and the messages to see what the window did. TestCarriersStatus covers the status
 * menu and its pickup date, and TestCarriersDuplicate covers copying an order, including the paths
 * where it fails. TestCarriersPrinting covers the print menu, and TestCarriersButtons covers add,
 * details, invoice, the navigator and the window width. CADRELLE_TEST registers each class.
 */
#include "CarriersFixture.h"
#include "TestRegistry.h"

#include "deliveries/LivraisonsTransporteurs.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/office/OdtDocument.h"
#include "platform/widgets/TFloatingWindow.h"
#include "platform/widgets/TwmzDBDateTimePicker.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QTemporaryDir>
#include <QPushButton>
#include <QToolButton>

using Filtre = TfLivraisonsTransporteurs::Filtre;

namespace {
// An invalid stamp is refused outright because secsTo on it would not measure a real gap.
// Otherwise the stamp passes within two minutes either way, so a stamp 30 s before the check gives
// 30 and passes.
bool closeTo(const QDateTime &stamp, const QDateTime &expected)
{
    // The gap is absolute, so writes a little before or a little after the check both count.
    return stamp.isValid() && qAbs(stamp.secsTo(expected)) < 120;
}
} // namespace

// The status menu: one statement writes the status and the pickup date at once.
class TestCarriersStatus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives order 101's starting pickup date, the chosen status and the expected result.
    // Only Ramassée with no date or a zero date yields "now", a set date is kept for every status
    // tried, and no date stays null for Livrée and Prête.
    void pickupDateFollowsTheStatus_data()
    {
        QTest::addColumn<QDateTime>("pickup"); // invalid: none
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("expected"); // "now", "null" or "kept"
        const QDateTime kept(QDate::currentDate().addDays(-2), QTime(10, 35));
        // The 1899-12-30 midnight value behaves like no date: Ramassée replaces it with now, and
        // Prête leaves the column null.
        const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
        QTest::newRow("ramassée sans date: maintenant") << QDateTime() << "Ramassée" << "now";
        QTest::newRow("ramassée, date zéro: maintenant") << zero << "Ramassée" << "now";
        QTest::newRow("ramassée avec date: gardée") << kept << "Ramassée" << "kept";
        QTest::newRow("livrée: gardée, heure comprise") << kept << "Livrée" << "kept";
        QTest::newRow("livrée sans date: nulle") << QDateTime() << "Livrée" << "null";
        QTest::newRow("prête sans date: nulle") << QDateTime() << "Prête" << "null";
        QTest::newRow("prête, date zéro: nulle") << zero << "Prête" << "null";
        QTest::newRow("réclamation: gardée") << kept << "R_Rssée" << "kept";
    }
    void pickupDateFollowsTheStatus()
    {
        QFETCH(QDateTime, pickup);
        QFETCH(QString, status);
        QFETCH(QString, expected);
        CarriersFixture f;
        // The date is cleared first, so the starting value is exactly the row's pickup whatever
        // the fixture wrote.
        f.db.exec("update LIVRAISONS0 set S_DATE_ENLEVEMENT = null where S_ID = 101");
        if (pickup.isValid())
            f.db.exec(QString("update LIVRAISONS0 set S_DATE_ENLEVEMENT = '%1' where S_ID = 101")
                          .arg(pickup.toString("yyyy-MM-dd HH:mm:ss")));
        f.open();
        f.selectOrder(101);
        f.suivi(status);
        QCOMPARE(f.status(101), status);
        const QVariant written = f.column(101, "S_DATE_ENLEVEMENT");
        // For "kept" rows the result is compared with the row's own pickup, so the 10:35 time must
        // come back unchanged as well.
        if (expected == "now")
            QVERIFY2(closeTo(written.toDateTime(), QDateTime::currentDateTime()), qPrintable(written.toString()));
        else if (expected == "null")
            QVERIFY2(written.isNull(), qPrintable(written.toString()));
        else
            QCOMPARE(written.toDateTime(), pickup);
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    void statusChangeReloadsTheList()
    {
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        f.selectOrder(102);
        f.suivi("Ramassée");
        // After Ramassée the list reloads under the default filter, where 102 no longer fits.
        // Under Ramassées it appears among exactly three orders.
        QVERIFY(!f.listed().contains(102)); // no longer ready
        f.chooseFiltre(Filtre::Ramassees);
        QVERIFY(f.listed().contains(102));
        QCOMPARE(w.cdsLivraisons->recordCount(), 3);
    }

    // A date corrected in the dates window and not yet written goes first: the status is not lost to it.
    void aPendingDateDoesNotUndoTheStatus()
    {
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        f.selectOrder(101);
        // ShowDates must open the floating window fwDate on the current order.
        w.ShowDates();
        QVERIFY(w.control<TFloatingWindow>("fwDate")->isVisible());
        const QDate delivery = f.today.addDays(3);
        // Editing the record set and changing the delivery date leaves an unposted edit. Both the
        // new status and the date three days ahead must then be found in the table.
        w.cdsLivraisons->edit();
        w.cdsLivraisons->field("S_DATE_LIVRAISON").setAsDateTime(delivery.startOfDay());
        f.suivi("Commandée");
        QCOMPARE(f.status(101), QString("Commandée"));
        QCOMPARE(f.column(101, "S_DATE_LIVRAISON").toDateTime().date(), delivery);
    }

    void everyStatusOfTheMenu()
    {
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        QStringList items;
        for (QAction *action : w.control<QMenu>("mSuivi")->actions())
            items << action->text();
        // The item order is compared exactly, so adding or moving an item changes this
        // expectation.
        QCOMPARE(items, (QStringList{"Prête", "Commandée", "Ramassée", "Toutes Ramassées", "Livrée", "R_Cdée",
                                     "R_Rssée", "R_Livrée"}));
        QStringList menu;
        for (QAction *action : w.control<QMenu>("mmDBGrille")->actions())
            menu << action->text();
        QCOMPARE(menu, (QStringList{"Détails", "dates", "Suivi", "Dupliquer la livraison"}));
        // "Toutes Ramassées" changes nothing here
        f.selectOrder(101);
        // In this window "Toutes Ramassées" leaves both 101 and 102 at Prête.
        f.suivi("Toutes Ramassées");
        QCOMPARE(f.status(101), QString("Prête"));
        QCOMPARE(f.status(102), QString("Prête"));
    }
};
CADRELLE_TEST(TestCarriersStatus)

// "Dupliquer la livraison".
class TestCarriersDuplicate : public QObject
{
    Q_OBJECT

    static void richSource(CarriersFixture &f)
    {
        // Order 101 gets a value in nearly every column, with four-decimal amounts and a different
        // currency per field, so a copy that drops or rounds a column shows up in the comparisons.
        f.db.exec("update LIVRAISONS0 set S_SUIVI = 'Livrée', C_PRIX_CONVENU = 1234.5678, C_PORT_AVANCE = 1500.1234, "
                  "C_PRIX_FACTURE = 1190.01, C_PRIX_LOCAL = 10.5, C_VALEUR = 25000, C_REMBOURSEMENT = 0.0001, "
                  "C_PRIX_CONVENU_DETAIL = 'grille 12 t', C_PORT_AVANCE_DETAIL = 'forfait', "
                  "C_MONNAIE_CONVENU = '€', C_MONNAIE_PORT_AVANCE = '$', C_MONNAIE_FACTURE = '£', "
                  "C_MONNAIE_LOCALE = 'FF', C_MONNAIE_VALEUR = '€', C_MONNAIE_REMBOURSEMENT = '€', S_MONNAIE_CA = '€', "
                  "S_CA = 1500.1234, T_ID = 18, T_TELECOPIE = '04 00', T_TYPE = 'FRANCO', "
                  "P_ID = 3, P_TYPE = 'Clients', P_ID_COURANT = 'Cli0000000003', C_PAYEUR = 99, "
                  "R_VILLE = 'Dole', L_VILLE = 'Nantes', L_CODE_POSTAL = '44000', C_NOMBRE_COLIS = 6, "
                  "C_POIDS = 4200, C_LINEAIRE = 3.2, C_NATURE = 'bois', C_COMMENTAIRE = 'hayon', "
                  "C_DATE_PRET = 'de suite', C_DATE_LIVRAISON = 'le 14/12', C_COLIS_PAL = 'colis', "
                  "S_REF_CLIENT = 'REF-77', S_COMMENTAIRE_INTERNE = 'appeler avant', S_ETAPE = 'E2', "
                  "S_ID_ETAPE = 5, S_FACTURE_NUM = 41, S_ID_PARTENAIRE = 880101, S_NOM_EMETTEUR = 'Paul', "
                  "S_DATE_ENLEVEMENT = '2026-01-05 08:00:00', S_DATE_LIVRAISON = '2026-01-06 17:00:00' "
                  "where S_ID = 101");
    }

private Q_SLOTS:
    void aDuplicateIsAFreshReadyOrderWithTheSourcesGoods()
    {
        CarriersFixture f;
        richSource(f);
        // The status goes back to Prête so that the source fits the default list and can be
        // selected.
        f.db.exec("update LIVRAISONS0 set S_SUIVI = 'Prête' where S_ID = 101");
        TfLivraisonsTransporteurs &w = f.open();
        f.selectOrder(101);
        // After this restart the copy's number must be above 500, which shows it came from the
        // generator and not from an existing order.
        f.db.exec("alter sequence GEN_LIVRAISONS_ID restart with 500");
        const int before = f.db.count("LIVRAISONS0");
        QAction *duplicate = CarriersFixture::menuItem(w.control<QMenu>("mmDBGrille"), "Dupliquer la livraison");
        duplicate->trigger();
        QCOMPARE(f.db.count("LIVRAISONS0"), before + 1);
        // the order window opens on the copy, numbered by the order generator
        QCOMPARE(f.navigation.windows.size(), 1);
        QCOMPARE(f.navigation.windows[0].id, QString("livraison"));
        const qint64 copy = f.navigation.windows[0].args.value("S_ID").toLongLong();
        QVERIFY(copy > 500);
        QVERIFY(!f.column(copy, "S_ID").isNull());
        // fresh
        QCOMPARE(f.status(copy), QString("Prête"));
        QVERIFY(closeTo(f.column(copy, "S_DATE_CREATION").toDateTime(), QDateTime::currentDateTime()));
        // Values tied to the source's own history (pickup and delivery dates, internal comment,
        // invoice, partner number) must be null on the copy.
        for (const char *none : {"S_DATE_ENLEVEMENT", "S_DATE_LIVRAISON", "S_COMMENTAIRE_INTERNE", "S_FACTURE_NUM",
                                 "S_FACTURE_DATE", "S_ID_PARTENAIRE"})
            QVERIFY2(f.column(copy, none).isNull(), none);
        for (const char *empty : {"C_DATE_PRET", "C_DATE_LIVRAISON", "S_REF_CLIENT", "S_ETAPE"})
            QCOMPARE(f.column(copy, empty).toString(), QString());
        // C_COLIS_PAL becomes "palettes" though the source had "colis", and the sender is "Amélie"
        // rather than the source's "Paul".
        QCOMPARE(f.column(copy, "C_COLIS_PAL").toString(), QString("palettes"));
        QCOMPARE(f.column(copy, "S_ID_ETAPE").toInt(), 0);
        QCOMPARE(f.column(copy, "S_NOM_EMETTEUR").toString(), QString("Amélie"));
        // The payer is taken from P_ID (3), not from the source's C_PAYEUR of 99.
        QCOMPARE(f.column(copy, "C_PAYEUR").toInt(), 3); // the source's paying client
        // the same goods, parties, carrier, prices and currencies
        for (const char *same :
             {"C_PRIX_CONVENU", "C_PORT_AVANCE", "C_PRIX_FACTURE", "C_PRIX_LOCAL", "C_VALEUR", "C_REMBOURSEMENT",
              "S_CA", "C_PRIX_CONVENU_DETAIL", "C_PORT_AVANCE_DETAIL", "C_MONNAIE_CONVENU", "C_MONNAIE_PORT_AVANCE",
              "C_MONNAIE_FACTURE", "C_MONNAIE_LOCALE", "C_MONNAIE_VALEUR", "C_MONNAIE_REMBOURSEMENT", "S_MONNAIE_CA",
              "T_ID", "T_NOM", "T_TELECOPIE", "T_TYPE", "P_ID", "P_TYPE", "P_ID_COURANT", "R_NOM", "R_VILLE", "L_NOM",
              "L_VILLE", "L_CODE_POSTAL", "C_NOMBRE_COLIS", "C_POIDS", "C_LINEAIRE", "C_NATURE", "C_COMMENTAIRE",
              "S_ID_SITE"})
            QVERIFY2(f.column(copy, same) == f.column(101, same),
                     qPrintable(QString("%1: %2 / %3").arg(same, f.column(copy, same).toString(),
                                                          f.column(101, same).toString())));
        // exactly, to the fourth decimal
        QCOMPARE(f.db.scalar(QString("select cast(C_PRIX_CONVENU * 10000 as bigint) from LIVRAISONS0 where S_ID = %1")
                                 .arg(copy))
                     .toLongLong(),
                 12345678LL);
        // The cast check above gives 12345678 only if 1234.5678 kept all four decimals. The
        // currency is also compared with the literal euro sign, not just with the source.
        QCOMPARE(f.column(copy, "C_MONNAIE_CONVENU").toString(), QString("€"));
        // the source is untouched and the copy is listed
        QCOMPARE(f.column(101, "S_REF_CLIENT").toString(), QString("REF-77"));
        // The copy shows in the list without reopening the window, so the list is read again after
        // a duplication.
        QVERIFY(f.listed().contains(copy));
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    // The currencies are refused after the row was written: the whole copy goes, and no window opens.
    void aFailedDuplicationLeavesNothingAndOpensNothing()
    {
        CarriersFixture f;
        richSource(f);
        // The trigger refuses 'XX' in C_MONNAIE_LOCALE on every row but 101, so the source can
        // hold it while the copy's update fails. An unchanged count then shows that the insert was
        // undone as well.
        f.db.exec("create exception E_DEVISE 'devise refusée'");
        f.db.exec("create trigger T_DEVISE for LIVRAISONS0 before update as begin "
                  "if (new.C_MONNAIE_LOCALE = 'XX' and new.S_ID <> 101) then exception E_DEVISE; end");
        f.db.exec("update LIVRAISONS0 set C_MONNAIE_LOCALE = 'XX' where S_ID = 101");
        TfLivraisonsTransporteurs &w = f.open();
        // Toutes with a start ten days back lists 101, which richSource set to Livrée, so it can
        // be selected.
        f.chooseFiltre(Filtre::Toutes);
        w.control<QDateEdit>("dtpDebut")->setDate(f.today.addDays(-10));
        w.RefreshList();
        f.selectOrder(101);
        const int before = f.db.count("LIVRAISONS0");
        CarriersFixture::menuItem(w.control<QMenu>("mmDBGrille"), "Dupliquer la livraison")->trigger();
        QCOMPARE(f.db.count("LIVRAISONS0"), before);
        QVERIFY(f.navigation.windows.isEmpty());
        QCOMPARE(f.messages.texts.size(), 1);
        // The message must carry both the fixed prefix and the database's exception text.
        QVERIFY2(f.messages.texts[0].startsWith(" Duplication impossible erreur = "), qPrintable(f.messages.texts[0]));
        QVERIFY2(f.messages.texts[0].contains("devise refusée"), qPrintable(f.messages.texts[0]));
    }

    // A generator left behind the table (a restored database) hands out a number in use: the order that holds
    // it stays as it is.
    void aNumberInUseIsRefusedNotOverwritten()
    {
        CarriersFixture f;
        // The generator then hands out a number already held by an order. The checks on 103 show
        // that this order keeps its name and status.
        f.db.exec("alter sequence GEN_LIVRAISONS_ID restart with 102");
        TfLivraisonsTransporteurs &w = f.open();
        f.selectOrder(101);
        const int before = f.db.count("LIVRAISONS0");
        CarriersFixture::menuItem(w.control<QMenu>("mmDBGrille"), "Dupliquer la livraison")->trigger();
        QCOMPARE(f.db.count("LIVRAISONS0"), before);
        QCOMPARE(f.column(103, "R_NOM").toString(), QString("Bois Morel"));
        QCOMPARE(f.status(103), QString("Commandée"));
        QVERIFY(f.navigation.windows.isEmpty());
        QCOMPARE(f.messages.texts.size(), 1);
        QVERIFY(f.messages.texts[0].startsWith(" Duplication impossible erreur = "));
    }

    void duplicatingAnOrderDeletedMeanwhile()
    {
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        f.selectOrder(102);
        // The row is deleted while the window still holds it as current, so the duplication must
        // find it gone.
        f.db.exec("delete from LIVRAISONS0 where S_ID = 102");
        const int before = f.db.count("LIVRAISONS0");
        CarriersFixture::menuItem(w.control<QMenu>("mmDBGrille"), "Dupliquer la livraison")->trigger();
        QCOMPARE(f.db.count("LIVRAISONS0"), before);
        QVERIFY(f.navigation.windows.isEmpty());
        QCOMPARE(f.messages.texts,
                 QStringList{" Duplication impossible erreur = La livraison n° 102 n'existe plus."});
        // 102 is no longer listed, so the list was read again after the failure.
        QVERIFY(!f.listed().contains(102));
    }
};
CADRELLE_TEST(TestCarriersDuplicate)

// "Imprimer Documents".
class TestCarriersPrinting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void printMenuItems()
    {
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        QStringList items;
        for (QAction *action : w.control<QMenu>("ppPrint")->actions())
            items << action->text();
        // The print items are compared in order.
        QCOMPARE(items, (QStringList{"ordre de transport", "CMR de base", "CMR sans fond", "Imprimer Enveloppe"}));
    }

    void freightOrderOrdersOnlyAReadyOrder_data()
    {
        QTest::addColumn<qint64>("order");
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("after");
        // A freight order turns ready order 101 into Commandée, while 103 (already Commandée) and
        // 112 (CdeTCP, carrier Zeta without a favourite) keep their status.
        QTest::newRow("prête") << qint64(101) << "Alpha" << "Commandée";
        QTest::newRow("commandée") << qint64(103) << "Alpha" << "Commandée";
        QTest::newRow("transmise, transporteur non favori") << qint64(112) << "Zeta" << "CdeTCP";
    }
    void freightOrderOrdersOnlyAReadyOrder()
    {
        QFETCH(qint64, order);
        QFETCH(QString, carrier);
        QFETCH(QString, after);
        CarriersFixture f;
        QString title;
        // onReport runs where a report would be shown. It records the printed orders and carrier
        // and reads the title while the print record sets are still open, since they are closed
        // afterwards.
        f.navigation.onReport = [&](platform::report::Report &) {
            f.recordPrint();
            title = f.print->cdsStaticPrint->field("TITRE").asString();
        };
        const QVariant pickupBefore = f.column(order, "S_DATE_ENLEVEMENT");
        TfLivraisonsTransporteurs &w = f.open();
        f.selectOrder(order);
        f.printItem("ordre de transport");
        QCOMPARE(f.printedOrders, IdList{order});
        QCOMPARE(f.printedCarrier, carrier);
        QCOMPARE(title, QString("Ordre de transport"));
        QCOMPARE(f.status(order), after);
        // Printing must not touch the pickup date, whether the order has one (103) or not (101).
        QCOMPARE(f.column(order, "S_DATE_ENLEVEMENT"), pickupBefore);
        // The list is read again after printing, yet the same order stays current.
        QCOMPARE(w.CurrentOrderId(), order); // list read again, same order
        QVERIFY(!f.print->cdsLivraisons20131->isActive()); // print record sets closed
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    void nothingToPrintSaysSo_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("ordre") << "ordre de transport";
        QTest::newRow("cmr") << "CMR de base";
        QTest::newRow("enveloppe") << "Imprimer Enveloppe";
    }
    void nothingToPrintSaysSo()
    {
        QFETCH(QString, item);
        CarriersFixture f;
        f.open();
        // The search "Omega" and the Reclamations filter leave the list empty, so every print item
        // meets no order.
        f.search("Omega");
        f.chooseFiltre(Filtre::Reclamations);
        QVERIFY(f.listed().isEmpty());
        f.printItem(item);
        QCOMPARE(f.navigation.reports, 0);
        QCOMPARE(f.messages.texts, QStringList{"pas d'odre à imprimer"});
    }

    void consignmentNotesCarryTheMainCarrierAndTheOrder_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("de base") << "CMR de base";
        QTest::newRow("sans fond") << "CMR sans fond";
    }
    void consignmentNotesCarryTheMainCarrierAndTheOrder()
    {
        QFETCH(QString, item);
        CarriersFixture f;
        // Alpes Fret (22) becomes 'Principal' and must be the carrier on the notes, though order
        // 102 belongs to L'Express d'Oc.
        f.db.exec("update ENTREPRISES set FAVORI = 'Principal' where ID = 22");
        f.db.exec("update LIVRAISONS0 set S_REF_CLIENT = 'REF-9' where S_ID = 102");
        // The licence stored here is read back from cdsSociete inside the report hook.
        setParameter(f.db, "LicTransport", "LIC-2026-42");
        QString reference, licence;
        f.navigation.onReport = [&](platform::report::Report &) {
            f.recordPrint();
            reference = f.print->cdsLivraisons20131->field("S_REF_CLIENT").asString();
            licence = f.print->cdsSociete->field("LicTransport").asString();
        };
        TfLivraisonsTransporteurs &w = f.open();
        f.selectOrder(102);
        f.printItem(item);
        QCOMPARE(f.navigation.reports, 1);
        QCOMPARE(f.printedOrders, IdList{102});
        QCOMPARE(f.printedCarrier, QString("Alpes Fret"));
        QCOMPARE(reference, QString("REF-9"));
        QCOMPARE(licence, QString("LIC-2026-42"));
        QCOMPARE(f.status(102), QString("Prête")); // a note changes no status
        // The company record set must be closed once the note is printed.
        QVERIFY(!f.print->cdsSociete->isActive());
        QCOMPARE(w.CurrentOrderId(), qint64(102));
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    void envelopeOfTheCurrentOrder()
    {
        CarriersFixture f;
        QTemporaryDir program;
        // adAppli points to a temporary folder holding the EnvDL.odt template. The filled copy is
        // written under the user path's temp folder, and desktop.opened records it rather than
        // opening it.
        f.values.adAppli = program.path() + '/';
        QVERIFY(QFile::copy(QString(CADRELLE_TEST_DATA_DIR) + "/EnvDL.odt", f.values.adAppli + "EnvDL.odt"));
        TfLivraisonsTransporteurs &w = f.open();
        f.selectOrder(102);
        f.printItem("Imprimer Enveloppe");
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
        const QString copy = f.values.adUserPath + "temp/EnvDLrec1.odt";
        QCOMPARE(f.desktop.opened, QStringList{copy});
        // The copy's content.xml must hold "Destinataire 102", the text from the current order.
        QVERIFY(platform::OdtDocument(copy).contentXml().contains("Destinataire 102"));
        QCOMPARE(w.CurrentOrderId(), qint64(102));
    }
};
CADRELLE_TEST(TestCarriersPrinting)

// "Ajouter", "Détails", "Facturer" and the navigator.
class TestCarriersButtons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void addAndDetailsOpenTheOrderWindow()
    {
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        // Add, the double click on 102 and "Détails" on 103 must record three windows in that
        // order.
        QTest::mouseClick(w.control<QPushButton>("bAjout"), Qt::LeftButton);
        f.doubleClickOrder(102);
        f.selectOrder(103);
        CarriersFixture::menuItem(w.control<QMenu>("mmDBGrille"), "Détails")->trigger();
        QCOMPARE(f.navigation.windows.size(), 3);
        QCOMPARE(f.navigation.windows[0].id, QString("livraison"));
        // An empty argument map is what marks a new order.
        QVERIFY(f.navigation.windows[0].args.isEmpty()); // a new order
        QCOMPARE(f.navigation.windows[1].args.value("S_ID").toLongLong(), 102LL);
        QCOMPARE(f.navigation.windows[2].args.value("S_ID").toLongLong(), 103LL);
        // "Détails" opens the order on its logistics page, where the carrier's work is
        QCOMPARE(f.navigation.windows[2].args.value("page").toString(), QString("Logistique"));
    }

    void detailsOnAnEmptyListSaysSo()
    {
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        f.search("Omega");
        f.chooseFiltre(Filtre::Reclamations);
        // DetailsClick is called directly, because the list is already empty.
        w.DetailsClick();
        QCOMPARE(f.messages.texts, QStringList{"Il n'y a pas d'enregistrement à modifier"});
        QVERIFY(f.navigation.windows.isEmpty());
    }

    void invoiceOpensOnTheCurrentOrder()
    {
        CarriersFixture f;
        // The opening arguments ask for delivered, not-invoiced orders, and with them bFacturer
        // starts enabled.
        TfLivraisonsTransporteurs &w = f.open({{"status", "Livrée(s)"}, {"invoiced", "non"}});
        QVERIFY(w.control<QPushButton>("bFacturer")->isEnabled());
        f.selectOrder(106);
        QTest::mouseClick(w.control<QPushButton>("bFacturer"), Qt::LeftButton);
        QCOMPARE(f.navigation.windows.size(), 1);
        QCOMPARE(f.navigation.windows[0].id, QString(session::windows::Facture));
        // The invoice window receives only the order's S_ID.
        QCOMPARE(f.navigation.windows[0].args, (QVariantMap{{"S_ID", qint64(106)}}));
        // no order, no invoice
        f.search("Omega");
        f.chooseFiltre(Filtre::Reclamations);
        QVERIFY(f.listed().isEmpty());
        // With no order listed, bFacturer is disabled.
        QVERIFY(!w.control<QPushButton>("bFacturer")->isEnabled());
    }

    void navigatorDeletesAfterConfirmation()
    {
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        QList<platform::DataNavigator::Button> buttons =
            w.control<platform::DataNavigator>("DBNavigator1")->visibleButtons();
        // Exactly these six buttons are shown, in this order.
        QCOMPARE(buttons, (QList<platform::DataNavigator::Button>{
                              platform::DataNavigator::First, platform::DataNavigator::Prior,
                              platform::DataNavigator::Next, platform::DataNavigator::Last,
                              platform::DataNavigator::Delete, platform::DataNavigator::Post}));
        f.selectOrder(114);
        // After the Delete click, 114 is gone from both the table and the list.
        w.control<platform::DataNavigator>("DBNavigator1")->click(platform::DataNavigator::Delete);
        QVERIFY(f.column(114, "S_ID").isNull());
        QVERIFY(!f.listed().contains(114));
    }

    void windowMenuSetsTheWidth()
    {
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        CarriersFixture::menuItem(w.control<QMenu>("ppFenetre"), "Réduire la fenêtre")->trigger();
        // "Réduire" sets the width to 800 and "Agrandir" sets it to 1134.
        QCOMPARE(w.width(), 800);
        CarriersFixture::menuItem(w.control<QMenu>("ppFenetre"), "Agrandir la fenêtre")->trigger();
        QCOMPARE(w.width(), 1134);
    }
};
CADRELLE_TEST(TestCarriersButtons)

#include "tst_carriers_actions.moc"
