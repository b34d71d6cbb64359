/*
 * Opens four operation windows on the demonstration database with a site 1, admin context. For
 * each window it checks that data appears, that no message is raised, and that every grid's
 * context menu offers the Excel export, and then it saves a screenshot. Demo owns the database and
 * the application values and points its WorkContext at both. present() sizes, shows and settles a
 * window before it is pictured. Each test adjusts the carrier, period or year first so that the
 * picture has enough rows.
 */
#include "MessageRecorder.h"
#include "NavigationRecorder.h"
#include "Screenshots.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "deliveries/TcdsLivraisons2012.h"
#include "deliveries/TcdsLivraisons2013.h"
#include "operations/ui/TfCatransporteur0.h"
#include "operations/ui/TfStatsTransportMarge.h"
#include "operations/ui/TfTransEuropaletteRetour.h"
#include "operations/ui/TfTransEuropalettes.h"
#include "operations/ui/TfTransFactverif.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/GridMenu.h"
#include "platform/recordset/RecordSet.h"
#include "session/AppValues.h"
#include "session/WorkContext.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

namespace
{

// The context stores pointers to base and values. It is filled in the constructor body, after both
// members already exist.
struct Demo {
    TestDatabase base{TestDatabase::Demo};
    AppValues values;
    WorkContext context;
    Demo()
    {
        values.aID_Sites = 1;
        values.aLogin = "admin";
        // Designated initializers set only the database and the values. Any other WorkContext
        // fields keep their defaults.
        context = WorkContext{.database = &base.db(), .values = &values};
    }
};

// Shown at the width of the pictures, laid out.
void present(QWidget &w, int height = 640)
{
    // The width is fixed, while the height is chosen per window so that its grids fit in the
    // picture.
    w.resize(1024, height);
    w.show();
    Settle(w);
}

// Builds each DataGrid's context menu and looks for the export entry, returning false at the first
// grid that lacks it. A window with no grid also returns false, so it cannot pass on an empty
// loop.
bool everyGridExports(QWidget &w)
{
    const auto grids = w.findChildren<platform::DataGrid *>();
    for (platform::DataGrid *grid : grids) {
        bool found = false;
        for (QAction *action : platform::GridContextMenu(grid)->actions())
            found = found || action->text() == "Exporter vers Excel";
        if (!found)
            return false;
    }
    return !grids.isEmpty();
}

} // namespace

// The windows on the demonstration data: something to show on the first start, every grid exportable, and their
// pictures when CADRELLE_SHOTS names a folder.
class TestOperationsOnDemo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // as the program shows them
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    // Restores the C locale for the test classes that run after this one.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void palletAccounts()
    {
        Demo demo;
        MessageRecorder messages;
        TfTransEuropalettes w(demo.context);
        w.control<QComboBox>("cbTransporteurs")->setCurrentText("Palettes Express Lyonnais");
        // Fourteen months back makes the period long enough for this carrier to show at least ten
        // movements in the demonstration data.
        w.control<QDateEdit>("dtpDebut")->setDate(QDate::currentDate().addMonths(-14));
        present(w);
        QVERIFY(w.cdsLivraisons->recordCount() >= 10);
        QVERIFY(everyGridExports(w));
        QVERIFY(messages.texts.isEmpty());
        SaveScreenshot(w, "europalettes");

        TfTransEuropaletteRetour retour(demo.context);
        // At least five carriers must be offered for a return in the demonstration data.
        QVERIFY(retour.control<QComboBox>("cbTransporteurs")->count() >= 5);
        // The quantity is only typed for the picture. Nothing is validated, so nothing is written.
        retour.control<QLineEdit>("eQuantite")->setText("6");
        retour.resize(1024, 300);
        retour.show();
        SaveScreenshot(retour, "europalettes_retour");
    }

    void costRecording()
    {
        Demo demo;
        MessageRecorder messages;
        TfTransFactverif w(demo.context);
        w.control<QComboBox>("cbTransporteurs")->setCurrentText("Palettes Express Lyonnais");
        // Six months back reaches delivered transports of this carrier in the demonstration data.
        w.control<QDateEdit>("dtpDebut")->setDate(QDate::currentDate().addMonths(-6));
        present(w, 760);
        QVERIFY(w.cdsLivraisons->recordCount() >= 1);
        QVERIFY(everyGridExports(w));
        QVERIFY(messages.texts.isEmpty());
        SaveScreenshot(w, "enregistrement_couts");
    }

    void statistics()
    {
        Demo demo;
        MessageRecorder messages;
        TfCatransporteur0 w(demo.context);
        QVERIFY(w.control<QListWidget>("lbAnnee")->count() >= 2);
        // The statistics set must hold at least five rows before a year is chosen.
        QVERIFY(w.cds1->recordCount() >= 5);
        w.control<QListWidget>("lbAnnee")->setCurrentRow(w.control<QListWidget>("lbAnnee")->count() - 1); // this year
        // Choosing the last year reloads the statistics, and this year must count some deliveries.
        QVERIFY(w.cds1->field("NBLIV").asInteger() > 0);
        present(w, 680);
        QVERIFY(everyGridExports(w));
        QVERIFY(messages.texts.isEmpty());
        SaveScreenshot(w, "stats_transporteurs");
    }

    void margin()
    {
        Demo demo;
        MessageRecorder messages;
        TfStatsTransportMarge w(demo.context);
        w.control<QDateEdit>("dtpDebut")->setDate(QDate::currentDate().addMonths(-14));
        // The margin is calculated by calling the button's handler directly. Afterwards, the
        // delivery list and a percentage must both be present.
        w.bCalculClick();
        QVERIFY(w.cdsLivraisons->recordCount() >= 20);
        QVERIFY(w.marge.pourcentage().has_value());
        present(w);
        QVERIFY(everyGridExports(w));
        QVERIFY(messages.texts.isEmpty());
        SaveScreenshot(w, "marges_transport");
    }
};
CADRELLE_TEST(TestOperationsOnDemo)

#include "tst_demo_windows.moc"
