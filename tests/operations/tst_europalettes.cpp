/*
 * Tests the pallet account window TfTransEuropalettes and the return window
 * TfTransEuropaletteRetour on an OperationsFixture database. insertMovements writes one order per
 * Movement with S_ID from 501 upwards, and marks return records by their nature and type. Most
 * tests choose a period and compare the four labels (old balance, loaded, returned, new balance)
 * with the number of listed movements. Other tests cover the carrier lists, cancelling a return
 * after confirmation, recording a return from the window or through operations::EnregistrerRetour,
 * rejecting bad quantities, and the printed statement, whose PDF text is searched.
 */
#include "OperationsFixture.h"
#include "PdfTools.h"
#include "TestRegistry.h"

#include "deliveries/TcdsLivraisons2013.h"
#include "operations/CompteEuropalettes.h"
#include "operations/ui/TfTransEuropaletteRetour.h"
#include "operations/ui/TfTransEuropalettes.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/GridMenu.h"
#include "platform/recordset/RecordSet.h"
#include "platform/report/PdfOutput.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// A pallet movement: the carrier, its pickup, loaded and returned, and whether it is a return record.
struct Movement {
    // This is the company id passed to f.order. In the fixture, 10 is Alpha Transports and 11 is
    // Beta Fret.
    int carrier;
    QDateTime pickup;
    int loaded;
    // This count moves the balance down, just as the loaded count moves it up.
    int returned;
    bool returnRecord = false;
};

QDateTime todayAt(int hour)
{
    return QDateTime(QDate::currentDate(), QTime(hour, 0));
}

void insertMovements(OperationsFixture &f, const QList<Movement> &movements)
{
    // Ids follow list order: the first movement is 501, the second 502, and so on, and tests refer
    // to them that way.
    int sId = 500;
    for (const Movement &m : movements) {
        ++sId;
        // The delivery is set a day after the pickup and the creation a day before it. The row
        // "picked up at 15:00 on the last day" is delivered after the period, and "the next day at
        // midnight" was created within it. Their expected figures show that the period is judged
        // on the pickup.
        QVariantMap columns{{"S_DATE_ENLEVEMENT", m.pickup},
                            {"S_DATE_LIVRAISON", m.pickup.addDays(1)},
                            {"S_DATE_CREATION", m.pickup.addDays(-1)},
                            {"C_EUROP_CHARG", m.loaded},
                            {"C_EUROP_RENDU", m.returned},
                            {"L_NOM", QString("Destinataire %1").arg(sId)},
                            {"L_VILLE", "Lyon"}};
        // This pair is what makes a row a return record, and cancelling treats such a row
        // differently.
        if (m.returnRecord)
            columns.insert({{"C_NATURE", "Europalettes_"}, {"L_TYPE", "TRANSPORTEURS"}});
        f.order(sId, m.carrier, columns);
    }
}

QStringList comboItems(QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The order is old balance, loaded, returned, new balance, matching the "expected" column of the
// data rows.
QStringList figures(TfTransEuropalettes &w)
{
    return {w.control<QLabel>("lHoldSold")->text(), w.control<QLabel>("lnbCharge")->text(),
            w.control<QLabel>("lnbRendu")->text(), w.control<QLabel>("lNewSold")->text()};
}

void choosePeriod(TfTransEuropalettes &w, const QDate &du, const QDate &au)
{
    // The start is set before the end. Each change goes through the date editor as a user's change
    // would.
    w.control<QDateEdit>("dtpDebut")->setDate(du);
    w.control<QDateEdit>("dtpFin")->setDate(au);
}

QDate firstOfMonth()
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1);
}

} // namespace

// Registers the type so that QTest data columns can hold a list of movements.
Q_DECLARE_METATYPE(QList<Movement>)

// "Europalettes par Transporteur" and the return window: balances, movements, cancelled returns, statement.
class TestEuropalettes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void balancesOfThePeriod_data()
    {
        QTest::addColumn<QList<Movement>>("movements");
        QTest::addColumn<QStringList>("expected"); // old, loaded, returned, new
        QTest::addColumn<int>("listed");
        const QDateTime lastMonth = dayOf(-1, 10);
        QTest::newRow("10 loaded and 4 returned last month")
            << QList<Movement>{{10, lastMonth, 10, 4}} << QStringList{"6", "0", "0", "6"} << 0;
        QTest::newRow("3 loaded and 5 returned in the period")
            << QList<Movement>{{10, lastMonth, 10, 4}, {10, todayAt(8), 3, 0}, {10, todayAt(9), 0, 5, true}}
            << QStringList{"6", "3", "5", "4"} << 2;
        QTest::newRow("picked up at 15:00 on the last day")
            << QList<Movement>{{10, todayAt(15), 2, 0}} << QStringList{"0", "2", "0", "2"} << 1;
        QTest::newRow("the next day at midnight is after the period")
            << QList<Movement>{{10, QDate::currentDate().addDays(1).startOfDay(), 7, 0}}
            << QStringList{"0", "0", "0", "0"} << 0;
        QTest::newRow("more returned than loaded")
            << QList<Movement>{{10, todayAt(8), 1, 0}, {10, todayAt(9), 0, 4}} << QStringList{"0", "1", "4", "-3"} << 2;
        QTest::newRow("another carrier's pallets")
            << QList<Movement>{{11, todayAt(8), 5, 1}} << QStringList{"0", "0", "0", "0"} << 0;
        // the client bearing the carrier's name has a lower identifier: a lookup among all companies would
        // read its account
        QTest::newRow("a client of the same name")
            << QList<Movement>{{5, todayAt(8), 9, 0}, {10, todayAt(9), 1, 0}} << QStringList{"0", "1", "0", "1"} << 1;
    }
    void balancesOfThePeriod()
    {
        QFETCH(QList<Movement>, movements);
        QFETCH(QStringList, expected);
        QFETCH(int, listed);
        OperationsFixture f;
        insertMovements(f, movements);
        MessageRecorder messages;
        TfTransEuropalettes w(f.context);
        // The window opens on the first carrier, Alpha Transports (id 10). The balances panel must
        // be visible before any period is chosen.
        QCOMPARE(w.control<QComboBox>("cbTransporteurs")->currentText(), QString("Alpha Transports"));
        QVERIFY(w.control<QFrame>("pSoldes")->isVisibleTo(&w));
        choosePeriod(w, firstOfMonth(), QDate::currentDate());
        QCOMPARE(figures(w), expected);
        QCOMPARE(w.cdsLivraisons->recordCount(), listed);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    }

    // on opening, the month to date: the movements of its first day are in it, those of the day before make the
    // old balance
    void opensOnTheMonthToDate()
    {
        OperationsFixture f;
        const QDate first = firstOfMonth();
        insertMovements(f, {{10, QDateTime(first.addDays(-1), QTime(10, 0)), 10, 4},
                            {10, QDateTime(first, QTime(8, 0)), 3, 0}});
        MessageRecorder messages;
        TfTransEuropalettes w(f.context);
        QCOMPARE(w.findChild<QDateEdit *>("dtpDebut")->date(), first);
        QCOMPARE(w.findChild<QDateEdit *>("dtpFin")->date(), QDate::currentDate());
        // The day before the first gives 10 - 4 = 6. The first day at 8:00 adds 3 loaded, so the
        // new balance is 9.
        QCOMPARE(figures(w), (QStringList{"6", "3", "0", "9"}));
        QCOMPARE(w.cdsLivraisons->recordCount(), 1);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    }

    void movementsMostRecentFirstAndTheCarriersTelephone()
    {
        OperationsFixture f;
        // The pickups are at 8:00 for 501, 11:00 for 502 and 9:00 for 503.
        insertMovements(f, {{10, todayAt(8), 3, 0}, {10, todayAt(11), 0, 2, true}, {10, todayAt(9), 4, 1}});
        TfTransEuropalettes w(f.context);
        // The telephone number ends in the carrier's id, 10.
        QCOMPARE(w.control<QLabel>("lTelephone")->text(), QString("04 78 00 00 10")); // the carrier's, not the client's
        QStringList lots;
        for (int row = 0; row < w.control<platform::DataGrid>("DBGrid1")->model()->rowCount(); ++row)
            lots << w.control<platform::DataGrid>("DBGrid1")->model()->index(row, 0).data().toString();
        // Sorted by pickup, newest first: 502 at 11:00, 503 at 9:00, then 501 at 8:00.
        QCOMPARE(lots, QStringList({"502", "503", "501"}));
        w.control<QComboBox>("cbTransporteurs")->setCurrentText("Beta Fret");
        QCOMPARE(w.control<QLabel>("lTelephone")->text(), QString("04 78 00 00 11"));
        // Switching carrier refreshes both the telephone number and the list. Beta Fret has no
        // movements here.
        QCOMPARE(w.cdsLivraisons->recordCount(), 0);
    }

    void carrierLists_data()
    {
        QTest::addColumn<bool>("returnWindow");
        QTest::addColumn<QStringList>("carriers");
        QTest::newRow("account: favourites and the main carrier") << false << QStringList{};
        QTest::newRow("return: favourites with their settings") << true << QStringList{"Alpha Transports", "Beta Fret"};
    }
    void carrierLists()
    {
        QFETCH(bool, returnWindow);
        QFETCH(QStringList, carriers);
        OperationsFixture f;
        // a favourite without carrier settings is followed in the account, not offered for a return
        f.company(15, "Delta Express", "Transporteurs", "Tra0000000015", "OUI");
        if (returnWindow) {
            TfTransEuropaletteRetour w(f.context);
            QCOMPARE(comboItems(w.control<QComboBox>("cbTransporteurs")), carriers);
            // The drop-down shows every offered carrier without scrolling.
            QCOMPARE(w.control<QComboBox>("cbTransporteurs")->maxVisibleItems(), carriers.size());
        } else {
            TfTransEuropalettes w(f.context);
            QCOMPARE(comboItems(w.control<QComboBox>("cbTransporteurs")),
                     QStringList({"Alpha Transports", "Beta Fret", "Delta Express", "Flotte Maison"}));
        }
    }

    void cancellingAReturnAsksFirst_data()
    {
        QTest::addColumn<bool>("returnRecord");
        QTest::addColumn<bool>("answer");
        QTest::newRow("return record, confirmed") << true << true;
        QTest::newRow("return record, declined") << true << false;
        QTest::newRow("transport, confirmed") << false << true;
        QTest::newRow("transport, declined") << false << false;
    }
    void cancellingAReturnAsksFirst()
    {
        QFETCH(bool, returnRecord);
        QFETCH(bool, answer);
        OperationsFixture f;
        // A return record has nothing loaded. The transport loads 6. Both show 4 returned.
        insertMovements(f, {{10, todayAt(9), returnRecord ? 0 : 6, 4, returnRecord}});
        // The recorder gives this answer to the confirmation question.
        MessageRecorder messages(answer);
        TfTransEuropalettes w(f.context);
        QCOMPARE(w.control<QLabel>("lnbRendu")->text(), QString("4"));
        QAction *remove = w.findChild<QAction *>("aSupprimerRetour");
        QVERIFY(remove);
        remove->trigger();
        // QList::value returns a default kind when nothing was recorded, so a missing question
        // fails the check instead of reading out of range.
        QCOMPARE(messages.kinds.value(0), platform::MessageKind::Confirmation);
        // The question names the order it would change.
        QVERIFY(messages.last().contains("501"));
        const QVariant rows = f.scalar("select count(*) from LIVRAISONS0 where S_ID = 501");
        const QVariant returned = f.scalar("select C_EUROP_RENDU from LIVRAISONS0 where S_ID = 501");
        if (!answer) {
            QCOMPARE(rows.toInt(), 1);
            QCOMPARE(returned.toInt(), 4);
            QCOMPARE(w.control<QLabel>("lnbRendu")->text(), QString("4"));
        } else if (returnRecord) {
            QCOMPARE(rows.toInt(), 0);
            QCOMPARE(w.cdsLivraisons->recordCount(), 0);
        } else {
            QCOMPARE(rows.toInt(), 1);
            // A confirmed transport stays in the table, with only its returned count reset: 4
            // becomes 0 while the 6 loaded remain.
            QCOMPARE(returned.toInt(), 0);
            QCOMPARE(f.scalar("select C_EUROP_CHARG from LIVRAISONS0 where S_ID = 501").toInt(), 6);
            QCOMPARE(w.control<QLabel>("lnbRendu")->text(), QString("0"));
        }
        // Reloading after the answer keeps the same carrier selected.
        QCOMPARE(w.control<QComboBox>("cbTransporteurs")->currentText(), QString("Alpha Transports"));
    }

    void aReturnIsRecordedAsADeliveredPseudoOrder()
    {
        OperationsFixture f;
        MessageRecorder messages;
        // The account window is opened before the return is recorded, so it holds the old figures.
        TfTransEuropalettes account(f.context);
        account.show();
        TfTransEuropaletteRetour w(f.context);
        w.show();
        w.control<QComboBox>("cbTransporteurs")->setCurrentText("Beta Fret");
        const QDateTime when(QDate::currentDate(), QTime(14, 20));
        w.control<QDateTimeEdit>("dtpJour")->setDateTime(when);
        w.control<QPlainTextEdit>("mCommentaires")->setPlainText("rendues au quai 2");
        // The quantity is typed with spaces around it, and it must still be read as 7.
        QTest::keyClicks(w.control<QLineEdit>("eQuantite"), " 7 ");
        QTest::mouseClick(w.control<QPushButton>("btnValide"), Qt::LeftButton);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        // A valid return closes the window.
        QVERIFY(!w.isVisible());
        // The fixture starts without orders, so the single row in the table is the new return.
        const QVariant id = f.scalar("select S_ID from LIVRAISONS0");
        QVERIFY(id.toInt() > 0);
        // Joining the columns into one string compares them all at once.
        const QString row = f.scalar("select S_ID_SITE || '|' || L_TYPE || '|' || C_NATURE || '|' || C_EUROP_RENDU "
                                     "|| '|' || T_ID || '|' || T_NOM || '|' || S_SUIVI from LIVRAISONS0")
                                .toString();
        // The return is filed on site 1 for carrier 11, as a pallet return of 7 with the status
        // "Livrée".
        QCOMPARE(row, QString("1|TRANSPORTEURS|Europalettes_|7|11|Beta Fret|Livrée"));
        QCOMPARE(f.scalar("select S_DATE_ENLEVEMENT from LIVRAISONS0").toDateTime(), when);
        // Both the pickup and the delivery take the chosen day and time.
        QCOMPARE(f.scalar("select S_DATE_LIVRAISON from LIVRAISONS0").toDateTime(), when);

        // the account shows it when it is activated again
        account.control<QComboBox>("cbTransporteurs")->setCurrentText("Beta Fret");
        QCOMPARE(account.control<QLabel>("lnbRendu")->text(), QString("7"));
    }

    void theAccountReadsAgainWhenActivated()
    {
        OperationsFixture f;
        TfTransEuropalettes account(f.context);
        account.show();
        QCOMPARE(account.control<QLabel>("lnbRendu")->text(), QString("0"));
        // Records a return of 3 for Alpha Transports directly, without going through the return
        // window.
        operations::EnregistrerRetour(f.base.db(), "Alpha Transports", 3, todayAt(10), 1);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&account, &activate);
        // QTRY_COMPARE retries until the label matches or its timeout passes, so a reload run
        // after the event still counts.
        QTRY_COMPARE(account.control<QLabel>("lnbRendu")->text(), QString("3"));
    }

    void aQuantityThatIsNotAWholeNumberWritesNothing_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::newRow("empty") << "";
        QTest::newRow("decimal") << "2,5";
        QTest::newRow("letters") << "dix";
        // This value is larger than the range of an int.
        QTest::newRow("too large") << "99999999999";
    }
    void aQuantityThatIsNotAWholeNumberWritesNothing()
    {
        QFETCH(QString, quantity);
        OperationsFixture f;
        MessageRecorder messages;
        TfTransEuropaletteRetour w(f.context);
        w.show();
        w.control<QLineEdit>("eQuantite")->setText(quantity);
        // The handler returns 0 when nothing is written. The window stays open and gives a single
        // message.
        QCOMPARE(w.btnValideClick(), qint64(0));
        QCOMPARE(messages.texts, QStringList{"La quantité doit être un nombre entier"});
        QVERIFY(w.isVisible());
        // No row reaches the table.
        QCOMPARE(f.scalar("select count(*) from LIVRAISONS0").toInt(), 0);
    }

    void theStatementPrintsTheFourFigures()
    {
        OperationsFixture f;
        // The figures are an old balance of 10 - 4 = 6, then 3 loaded and 5 returned, giving a new
        // balance of 4.
        insertMovements(f, {{10, dayOf(-1, 10), 10, 4}, {10, todayAt(8), 3, 0}, {10, todayAt(9), 0, 5, true}});
        NavigationRecorder navigation;
        QTemporaryDir dir;
        const QString pdf = dir.filePath("releve.pdf");
        // The printed report reaches this hook, which writes it as a PDF so that its text can be
        // searched.
        navigation.onReport = [&](platform::report::Report &report) { platform::report::exportPdf(report, pdf); };
        MessageRecorder messages;
        TfTransEuropalettes w(f.context);
        choosePeriod(w, firstOfMonth(), QDate::currentDate());
        QTest::mouseClick(w.control<QPushButton>("bImprimer"), Qt::LeftButton);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        // The print button produces exactly one report.
        QCOMPARE(navigation.reports, 1);
        // simplified() collapses line breaks and runs of spaces, so a phrase split over lines in
        // the PDF still matches.
        const QString text = pdftools::text(pdf).simplified();
        for (const char *expected : {"Compte Europalettes", "Alpha Transports", "Télécopie : 04 78 00 00 10 (fax)",
                                     "Ancien Solde : 6", "3 Europalette(s) chargée(s)", "5 Europalette(s) rendues(s)",
                                     "Nouveau solde : 4", "amelie", "502", "503"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)),
                     qPrintable(QString::fromUtf8(expected) + " absent de : " + text));
        QVERIFY(!text.contains("Destinataire 501"));        // last month's transport is in the old balance only
        QVERIFY(text.indexOf("503") < text.indexOf("502")); // most recent first
    }
};
CADRELLE_TEST(TestEuropalettes)

#include "tst_europalettes.moc"
