/*
 * Tests the transport price decision-aid window against past transports seeded in LIVRAISONS0.
 * addTransports writes seven deliveries for two clients, with weights, postal codes and ages
 * chosen so each test can see which rows fall inside the date period, the department and the
 * weight range. column() collects one field of every record of a record set. Each test builds its
 * own PriceWindowsFixture, opens the window on fx.context, drives its controls by object name and
 * records messages, expecting none unless a limit is crossed. The last test reaches the window
 * through the session navigation and the window registry instead of constructing it directly.
 */
#include "MessageRecorder.h"
#include "NavigationRecorder.h"
#include "PriceWindowsFixture.h"
#include "Screenshots.h"
#include "TestRegistry.h"

#include "app/ui/MenuLayout.h"
#include "platform/dataware/DataGrid.h"
#include "pricing/TcdsHistoriqueTransports.h"
#include "pricing/ui/TfAideDecisionPrixTrans.h"
#include "session/Navigation.h"
#include "session/ui/WindowRegistry.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {
// Past transports: client code, delivery postal code, weight, days ago.
void addTransports(PricingFixture &f)
{
    // client goes to L_ID_COURANT, nom to L_NOM, cp to L_CODE_POSTAL, poids to C_POIDS in
    // kilograms, and daysAgo is subtracted from today to give S_DATE_CREATION at 10:00.
    struct Row {
        const char *client;
        const char *nom;
        const char *cp;
        int poids;
        int daysAgo;
    };
    // Weights sit around 1000 kg, so a 1 % range of 990 to 1010 keeps 990, 1000 and 1010 and drops
    // 989 and 1011. The 400-day row is older than the twelve-month default period, and 69001 is
    // outside department 75.
    const Row rows[] = {{"ABC", "Alpha", "75001", 1000, 10},  {"ABC", "Alpha", "75020", 990, 40},
                        {"ABC", "Alpha", "69001", 1000, 400}, {"XYZ", "Zeta", "69001", 1000, 5},
                        {"XYZ", "Zeta", "75003", 989, 6},     {"XYZ", "Zeta", "75002", 1011, 7},
                        {"XYZ", "Zeta", "75004", 1010, 8}};
    // S_ID runs from 1 to 7 in the order of the array.
    int id = 1;
    for (const Row &r : rows)
        f.exec("insert into LIVRAISONS0 (S_ID, S_DATE_CREATION, L_ID_COURANT, L_NOM, L_CODE_POSTAL, C_POIDS, T_NOM, "
               "C_PORT_AVANCE, C_PRIX_FACTURE) values (:id, :d, :c, :n, :cp, :p, 'Transporteur 10', 120.5, 131)",
               {{"id", id++},
                {"d", QDateTime(QDate::currentDate().addDays(-r.daysAgo), QTime(10, 0)).toString("yyyy-MM-dd hh:mm:ss")},
                {"c", r.client},
                {"n", r.nom},
                {"cp", r.cp},
                {"p", r.poids}});
}

// Walks from first() to eof(), so the set's cursor is left past the last record; values come in
// the set's current order.
QStringList column(platform::RecordSet &set, const QString &name)
{
    QStringList values;
    for (set.first(); !set.eof(); set.next())
        values << set.field(name).asString();
    return values;
}
} // namespace

// "Aide à la décision pour les prix de transport": the client's transports, those alike, the prices.
class TestAideDecision : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Two typed characters leave the client list empty and its label hidden; the third character
    // loads client ABC's transports inside the period.
    void clientTransportsFromTheThirdCharacter()
    {
        PriceWindowsFixture fx;
        addTransports(fx.f);
        MessageRecorder messages;
        TfAideDecisionPrixTrans w(fx.context);
        w.show();
        // The period starts twelve months before today, which is what drops the 400-day-old row of
        // ABC.
        QCOMPARE(w.control<QDateEdit>("dtpDebut")->date(), QDate::currentDate().addMonths(-12));
        QTest::keyClicks(w.control<QLineEdit>("eNumClient"), "AB");
        QCOMPARE(w.cdsClient->recordCount(), 0);
        QVERIFY(!w.control<QLabel>("lListeExpeditions")->isVisible());
        QTest::keyClicks(w.control<QLineEdit>("eNumClient"), "C");
        // the transport of 400 days ago is out of the period
        QCOMPARE(column(*w.cdsClient, "L_CODE_POSTAL"), QStringList({"75020", "75001"}));
        QVERIFY(w.control<QLabel>("lListeExpeditions")->isVisible());
        // The last record is the 75001 delivery; its C_PORT_AVANCE of 120.5 is shown with two
        // decimals, and either decimal separator is accepted because it depends on the locale.
        w.cdsClient->last();
        QVERIFY(QRegularExpression("^120[.,]50$").match(w.cdsClient->field("C_PORT_AVANCE").displayText()).hasMatch());
        QVERIFY(messages.texts.isEmpty());
    }

    // 75011 gives department 75, and 1000 kg with 1 % gives the 990 to 1010 kg range used for the
    // similar transports.
    void departmentAndWeightRange()
    {
        PriceWindowsFixture fx;
        addTransports(fx.f);
        MessageRecorder messages;
        TfAideDecisionPrixTrans w(fx.context);
        w.show();
        w.control<QLineEdit>("eCode_Postal")->setText("75011");
        w.control<QLineEdit>("ePoids")->setText("1000");
        w.control<QLineEdit>("EditPourCent")->setText("1");
        w.control<QPushButton>("bCalcul")->click();
        // 990 to 1010 kg in department 75: not 69001, not 989 kg, not 1011 kg
        QCOMPARE(column(*w.cdsPoidsDep, "L_CODE_POSTAL"), QStringList({"75020", "75001", "75004"}));
        // and the prices of the user's site (Grenoble: carriers 10 and 11 have a grid from there)
        QCOMPARE(w.nbRequetes, 3);
        QCOMPARE(column(*w.cdsPriceDetails, "Site"), QStringList({"Dépôt Grenoble", "Dépôt Grenoble"}));
        QVERIFY(messages.texts.isEmpty());
        // The bounds for 999 kg at 1 % match truncating both ends: 999 × 0,99 = 989,01 gives 989
        // and 999 × 1,01 = 1008,99 gives 1008.
        QCOMPARE(TcdsHistoriqueTransports::BornesPoids(999, 1), std::make_pair(989, 1008));
    }

    // This window refuses 25 000 kg, while the price calculation window accepts it and refuses
    // only from 25 001 kg.
    void weightLimit_data()
    {
        QTest::addColumn<QString>("poids");
        QTest::addColumn<QString>("message");
        QTest::newRow("24 999 kg") << "24999" << "";
        QTest::newRow("25 000 kg") << "25000" << "Mettez un poids inférieur à 25000";
    }
    void weightLimit()
    {
        QFETCH(QString, poids);
        QFETCH(QString, message);
        PriceWindowsFixture fx;
        MessageRecorder messages;
        TfAideDecisionPrixTrans w(fx.context);
        w.show();
        w.control<QLineEdit>("eCode_Postal")->setText("75011");
        w.control<QLineEdit>("ePoids")->setText(poids);
        w.control<QPushButton>("bCalcul")->click();
        QCOMPARE(messages.last(), message);
        QCOMPARE(w.control<QLabel>("iPoidsError")->isVisible(), !message.isEmpty());
        // An accepted weight runs the same three price requests as departmentAndWeightRange; a
        // refused one runs none.
        QCOMPARE(w.nbRequetes, message.isEmpty() ? 3 : 0);
    }

    // The order window opens it through the navigation with the order's values; it lists and prices at once.
    void openedForAnOrder()
    {
        PriceWindowsFixture fx;
        addTransports(fx.f);
        MessageRecorder messages;
        const QVariantMap args{{"eNumClient", "ABC"}, {"eCode_Postal", "75011"}, {"eVille", "Paris"},
                               {"ePoids", "1000"}, {"eColis", "2"}};
        {
            // The recorder lives only for this block, so it sees the openWindow call and not the
            // direct creation below.
            NavigationRecorder navigation;
            session::navigation().openWindow(session::windows::AideDecisionPrix, args);
            QCOMPARE(navigation.windows.value(0).id, QString("aide-decision-prix"));
        }
        const session::WindowEntry *entry = session::WindowRegistry::instance().find(session::windows::AideDecisionPrix);
        // The registry knows the window, yet no menu item opens it.
        QVERIFY(entry && MenuItemsOpening(entry->id).isEmpty());
        // The registry's factory builds the window with the same arguments; unique_ptr owns it and
        // deletes it at the end of the test.
        std::unique_ptr<QWidget> window(entry->create(fx.context, args));
        auto *w = qobject_cast<TfAideDecisionPrixTrans *>(window.get());
        QVERIFY(w);
        w->resize(1024, 720);
        w->show();
        // The arguments filled the fields, and the window already listed ABC's two transports, the
        // three similar ones and two priced rows without a click on bCalcul.
        QCOMPARE(w->control<QLineEdit>("eColis")->text(), QString("2"));
        QCOMPARE(w->cdsClient->recordCount(), 2);
        QCOMPARE(w->cdsPoidsDep->recordCount(), 3);
        QCOMPARE(w->control<platform::DataGrid>("DBGridPrix")->model()->rowCount(), 2);
        QVERIFY(messages.texts.isEmpty());
        SaveScreenshot(*w, "aide_decision_prix");
    }
};
CADRELLE_TEST(TestAideDecision)

#include "tst_aide_decision.moc"
