/*
 * Drives the stage editing window of a delivery order through its widgets and checks what reaches
 * the stage row, the database and the printed consignment note. Each test builds its own
 * EditFixture, creates a stage with stageOf and only then opens the window with openStage, so the
 * window loads a row that already exists. Driver, vehicle and carrier pickers are floating
 * windows: a button shows one, typing filters its dataset, and validating copies the chosen row
 * into cdsEtape. Printing is caught by navigation.onReport, which exports the report to a PDF
 * whose text pdftools reads back.
 */
#include "EditFixture.h"
#include "PdfTools.h"
#include "TestRegistry.h"

#include "deliveries/LivraisonEdition.h"
#include "platform/dataware/DBImage.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"
#include "reference/TCDSChauffeurs.h"
#include "reference/TCDSVehicules.h"

#include <QLineEdit>
#include <QTemporaryDir>

// The stage window: the driver and vehicle pickers and the stage's consignment note.
class TestStageWindow : public QObject
{
    Q_OBJECT

    // A stage of a plain order: the one its first save made.
    static QPair<qint64, qint64> stageOf(EditFixture &f)
    {
        // Opens the order in its own store and lets CreerPremiereEtape add the first stage; the
        // lowest stage ID for that order is then taken as that stage, so the pair is (order ID,
        // stage ID).
        const qint64 sId = f.plainOrder();
        TcdsLivraisons2013 order;
        order.SetUIBDatabase(&f.db.db());
        order.OpenLivraison(sId);
        livraisons::CreerPremiereEtape(f.db.db(), order);
        const qint64 id =
            f.db.scalar(QString("select min(ID) from LIVRAISONS_ETAPES where S_ID_LIVRAISONS = %1").arg(sId)).toLongLong();
        return {sId, id};
    }

private slots:
    // the stage's cost in euros and cents, as the order shows its prices
    void theCostShowsTwoDecimals()
    {
        EditFixture f;
        const auto [sId, id] = stageOf(f);
        // Written straight into the table before the window opens, so the value comes from loading
        // rather than from typing.
        f.db.exec(QString("update LIVRAISONS_ETAPES set C_PRIX_CONVENU = 139.5 where ID = %1").arg(id));
        auto w = f.openStage(sId, id);
        auto *cost = w->findChild<QLineEdit *>("dbC_PRIX_CONVENU");
        QVERIFY(cost);
        // 139.5 is shown with a decimal comma and a forced second decimal, which gives "139,50".
        QCOMPARE(cost->text(), QString("139,50"));
        // The invoiced price carries the same two-decimal display format, checked on the field
        // rather than on a widget.
        QCOMPARE(w->cdsEtape->field("C_PRIX_FACTURE").displayFormat(), QString("#.00"));
    }

    void chosenDriverAndVehicleGoIntoTheStage()
    {
        EditFixture f;
        // The driver and the vehicle both get ID 40 and a name holding an apostrophe, doubled
        // inside the SQL literal; they are inserted before the window opens so the pickers can
        // list them.
        f.db.exec("insert into CHAUFFEURS (ID, ID_SITE, SURNOM, NOM, PRENOM, TELEPHONE, COURRIEL) values "
                  "(40, 1, 'D''Artagnan', 'Batz', 'Charles', '06 00 00 00 40', 'dartagnan@cadrelle.fr')");
        f.db.exec("insert into VEHICULES (ID, ID_SITE, NOM, IMMATRICULATION, MARQUE, MODELE) values "
                  "(40, 1, 'L''ours bleu', 'AB-123-CD', 'Volvo', 'FH')");
        const auto [sId, id] = stageOf(f);
        auto w = f.openStage(sId, id);
        // The title puts the stage ID first and the order ID second.
        QCOMPARE(w->windowTitle(),
                 QString("Modification de l'étape n° %1 livraison ID : %2").arg(id).arg(sId));
        QCOMPARE(w->cdsEtape->field("ID").asInt64(), id);

        QTest::mouseClick(w->control<QPushButton>("bChauffeur"), Qt::LeftButton);
        QVERIFY(w->control<TFloatingWindow>("fwChauffeurs")->isVisible());
        // A search prefix that holds a quote must still filter the driver list down to exactly the
        // inserted row.
        EditFixture::type(w->control<QLineEdit>("eSurnom"), "D'Art");
        QCOMPARE(w->CDSChauffeurs->recordCount(), 1);
        QTest::mouseClick(w->control<QPushButton>("bValideChauffeur"), Qt::LeftButton);
        QVERIFY(w->control<TFloatingWindow>("fwChauffeurs")->isHidden());

        QTest::mouseClick(w->control<QPushButton>("bCamions"), Qt::LeftButton);
        EditFixture::type(w->control<QLineEdit>("eVehicules"), "L'ours");
        QCOMPARE(w->CDSVehicules->recordCount(), 1);
        QTest::mouseClick(w->control<QPushButton>("bValideVehicule"), Qt::LeftButton);

        // Validating copies picker columns into prefixed stage fields: D_ for the driver, V_ for
        // the vehicle.
        QCOMPARE(w->cdsEtape->field("D_NOM").asString(), QString("Batz"));
        QCOMPARE(w->cdsEtape->field("V_IMMATRICULATION").asString(), QString("AB-123-CD"));
        // Only after post do the database reads below see the chosen IDs and names.
        QVERIFY(w->cdsEtape->post());
        const QString row = QString(" from LIVRAISONS_ETAPES where ID = %1").arg(id);
        QCOMPARE(f.db.scalar("select D_ID" + row).toInt(), 40);
        QCOMPARE(f.db.scalar("select D_SURNOM" + row).toString(), QString("D'Artagnan"));
        QCOMPARE(f.db.scalar("select V_ID" + row).toInt(), 40);
        QCOMPARE(f.db.scalar("select V_NOM" + row).toString(), QString("L'ours bleu"));
        QCOMPARE(f.db.scalar("select S_ID_LIVRAISONS" + row).toLongLong(), sId);

        // an empty search lists every driver; "Abandonner" closes the list and changes nothing
        QTest::mouseClick(w->control<QPushButton>("bChauffeur"), Qt::LeftButton);
        // Typing, clearing, then A and Backspace ends on an empty search reached by a keystroke,
        // and the list must then hold every driver row.
        EditFixture::type(w->control<QLineEdit>("eSurnom"), "x");
        w->control<QLineEdit>("eSurnom")->clear();
        QTest::keyClick(w->control<QLineEdit>("eSurnom"), Qt::Key_A);
        QTest::keyClick(w->control<QLineEdit>("eSurnom"), Qt::Key_Backspace);
        QCOMPARE(w->CDSChauffeurs->recordCount(), f.db.count("CHAUFFEURS"));
        QTest::mouseClick(w->control<QPushButton>("bAbandonChauffeur"), Qt::LeftButton);
        QVERIFY(w->control<TFloatingWindow>("fwChauffeurs")->isHidden());
        // Cancelling leaves the driver picked earlier in place.
        QCOMPARE(w->cdsEtape->field("D_SURNOM").asString(), QString("D'Artagnan"));

        // reopened, the stage shows its driver's and vehicle's details again
        w.reset();
        auto again = f.openStage(sId, id);
        QCOMPARE(again->cdsEtape->field("D_PRENOM").asString(), QString("Charles"));
        QCOMPARE(again->cdsEtape->field("V_MARQUE").asString(), QString("Volvo"));
        // A freshly opened stage is shown, not being edited.
        QVERIFY(!again->cdsEtape->isEditing());
        // Tab indexes 2, 0 and 1 are captured in that order for the screenshots.
        again->control<QTabWidget>("pcEtape")->setCurrentIndex(2);
        SaveScreenshot(*again, "etape-transport");
        again->control<QTabWidget>("pcEtape")->setCurrentIndex(0);
        SaveScreenshot(*again, "etape-ramasses");
        again->control<QTabWidget>("pcEtape")->setCurrentIndex(1);
        SaveScreenshot(*again, "etape-livraisons");
    }

    void carrierChosenByDoubleClick()
    {
        EditFixture f;
        const auto [sId, id] = stageOf(f);
        auto w = f.openStage(sId, id);
        w->control<QTabWidget>("pcEtape")->setCurrentIndex(2);
        QTest::mouseClick(w->control<QPushButton>("bTransporteurs"), Qt::LeftButton);
        EditFixture::type(w->control<QLineEdit>("eNomTransportRecherche"), "Girard");
        // The search is run explicitly after typing, before the count is checked.
        w->control<CarrierPicker>("carriers")->Rechercher();
        QCOMPARE(w->control<CarrierPicker>("carriers")->CDSTransporteur->recordCount(), 1);
        QVERIFY(w->control<TFloatingWindow>("fwTransporteurs")->isVisible());
        platform::DataGrid *grid = w->control<platform::DataGrid>("dbgTransporteurs");
        // the list is laid out
        QTRY_VERIFY2(grid->isVisible() && grid->visualRect(grid->model()->index(0, 0)).isValid(),
                 qPrintable(QString("%1 %2").arg(grid->isVisible()).arg(grid->height())));
        EditFixture::clickRow(grid, 0, true);
        // Choosing the row fills the stage's T_ fields and hides the carrier window.
        QCOMPARE(w->cdsEtape->field("T_NOM").asString(), QString("Transports Girard"));
        QCOMPARE(w->cdsEtape->field("T_ID").asInt64(), qint64(26));
        QVERIFY(w->control<TFloatingWindow>("fwTransporteurs")->isHidden());
    }

    void cmrWithTheMainCarrier()
    {
        EditFixture f;
        // Update, then insert only when no row matched, so the licence value is set whether or not
        // the company table already holds that variable.
        f.db.exec("update SOCIETE set DATA = 'LIC-2026-0042' where NVARIABLE = 'LicTransport'");
        if (f.db.scalar("select count(*) from SOCIETE where NVARIABLE = 'LicTransport'").toInt() == 0)
            f.db.exec("insert into SOCIETE (NVARIABLE, DATA) values ('LicTransport', 'LIC-2026-0042')");
        // The reference is put on plainOrder's order; the PDF check for it holds only if the call
        // to plainOrder inside stageOf names the same order.
        f.db.exec("update LIVRAISONS0 set S_REF_CLIENT = 'REF-778' where S_ID = " + QString::number(f.plainOrder()));
        const auto [sId, id] = stageOf(f);
        auto w = f.openStage(sId, id);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("cmr.pdf");
        // Runs when the window sends its report; it captures by reference, checks the print
        // module's carrier dataset while the report is live, and writes the PDF.
        f.navigation.onReport = [&](platform::report::Report &report) {
            QCOMPARE(f.print->cdsTransporteurs->field("NOM").asString(), QString("Transports Cadrelle"));
            platform::report::exportPdf(report, pdf);
        };
        QTest::mouseClick(w->control<QPushButton>("bCMR"), Qt::LeftButton);
        // One click sends exactly one report.
        QCOMPARE(f.navigation.reports, 1);
        const QString text = pdftools::text(pdf);
        QVERIFY2(text.contains("Transports Cadrelle"), qPrintable(text));
        QVERIFY(text.contains("LIC-2026-0042"));
        QVERIFY(text.contains("REF-778"));
        // The stage's delivery name is read from the database rather than set by the test.
        QVERIFY(text.contains(f.db.scalar(QString("select L_NOM from LIVRAISONS_ETAPES where ID = %1").arg(id)).toString()));
        // For a CMR the print module's other delivery dataset is either closed or holds no row.
        QVERIFY(!f.print->cdsLivraisons20131->isActive() || f.print->cdsLivraisons20131->isEmpty());
    }

    void cmrWithoutMainCarrierHasAnEmptyCarrierBlock()
    {
        EditFixture f;
        // Demotes every company marked 'Principal', leaving no main carrier.
        f.db.exec("update ENTREPRISES set FAVORI = 'oui' where FAVORI = 'Principal'");
        const auto [sId, id] = stageOf(f);
        auto w = f.openStage(sId, id);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("cmr.pdf");
        // carriers starts at -1 so that a 0 proves the callback ran and saw an empty dataset.
        bool noLogo = false;
        int carriers = -1;
        f.navigation.onReport = [&](platform::report::Report &report) {
            carriers = f.print->cdsTransporteurs->recordCount();
            noLogo = f.print->cdsSociete->field("LOGO").isNull();
            platform::report::exportPdf(report, pdf);
        };
        QTest::mouseClick(w->control<QPushButton>("bCMR"), Qt::LeftButton);
        QCOMPARE(carriers, 0);
        QVERIFY(noLogo);
        const QString text = pdftools::text(pdf);
        // The carrier block keeps its heading while no carrier name is printed.
        QVERIFY(text.contains("Transporteur principal"));
        QVERIFY(!text.contains("Transports Cadrelle"));
        // A missing main carrier raises no message to the user.
        QVERIFY(f.messages.texts.isEmpty());
    }
};

CADRELLE_TEST(TestStageWindow)
#include "tst_stage_window.moc"
