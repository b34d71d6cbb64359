/*
 * Drives the tariff editor window TfTransportTarifs over a database with two sites, one carrier
 * per known model, and a last carrier with no model. choose() picks a carrier by its model's
 * position in Modeles, so each combo index is tied to the order in which EditorFixture adds the
 * carriers. The tests cover the opening selection, the columns of each model, a typed row priced
 * afterwards through the command-line tool, clearing after confirmation, Excel import (bad cell,
 * good file, cancel, named pipe) and both exports, read back with ReadSheet. DesktopRecorder
 * supplies the file the dialog "chooses"; MessageRecorder records messages and answers
 * confirmations.
 */
#include "../tools/cli/CliFixture.h"
#include "DesktopRecorder.h"
#include "MessageRecorder.h"
#include "PricingFixture.h"
#include "Screenshots.h"
#include "TarifSheets.h"
#include "TestRegistry.h"

#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/office/SpreadsheetReader.h"
#include "pricing/TcdsTransporteursTarifs.h"
#include "pricing/ui/TfTransportTarifs.h"
#include "session/AppValues.h"
#include "session/WorkContext.h"
#include "session/ui/WindowRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>

namespace
{

// Every model the editor knows, one carrier each (Tra0000000010 …), and a carrier without a model last.
const QStringList Modeles{"Methode ZEDUdoze", "Methode Plancher", "Palettes",      "Methode Palettes",
                          "Messagerie 01",    "Messagerie 02",    "Messagerie 03", "Messagerie 04",
                          "Regional",         "UPSDocs",          "UPS",           "UPSMonoColis",
                          "UPSMultiColis",    "petitsColis"};

// Turns a Modeles index into the carrier code EditorFixture gives it. For example, i = 0 gives
// Tra0000000010 and i = 6 (Messagerie 03) gives Tra0000000016. The two-digit suffix covers indexes
// 0 to 14, every carrier added here.
QString codeOf(int i)
{
    return QString("Tra00000000%1").arg(10 + i);
}

// Two sites: Lyon (ENTREPRISES.ID 1, company postal code 69100, its address only "69") and Grenoble, the main
// window's current site; the carriers of every model.
struct EditorFixture {
    // Lyon is company 1 with postal code 69100. Grenoble is added as company 2 with its own
    // "Sites" category row and an address in department 38. Carriers 10 to 23 each get the model
    // at the same position in Modeles; carrier 24 gets an empty model.
    EditorFixture()
    {
        f.exec("update ENTREPRISES_ADRESSES set DEPARTEMENT = '69' where ID = 1", {});
        f.exec("insert into ENTREPRISES (ID, NOM, CODE_POSTAL, PAYS) values (2, 'Dépôt Grenoble', '38130', 'France')",
               {});
        f.exec("insert into ENTREPRISES_CATEGORIES (ID_ENTREPRISES, ID_COURANT, CATEGORIES) values (2, "
               "'Sit0000000002', 'Sites')",
               {});
        f.exec("insert into ENTREPRISES_ADRESSES (ID, ID_ENTREPRISES, NOM, DEPARTEMENT, PAYS) values (2, 2, "
               "'Dépôt Grenoble', '38', 'France')",
               {});
        for (int i = 0; i < Modeles.size(); ++i)
            f.addCarrier(10 + i, codeOf(i), Modeles.at(i));
        // The carrier without a model is added last, so its combo entry comes after every model's.
        f.addCarrier(10 + int(Modeles.size()), codeOf(int(Modeles.size())), QString(""));
        // Site 2 (Grenoble) is the session's current site unless a test overrides aID_Sites.
        values.aID_Sites = 2;
        // The context holds pointers to this object's database, values and engine, so any window
        // built from it must not outlive the fixture.
        context = WorkContext{.database = &f.base.db(), .values = &values, .prices = &f.engine};
    }
    PricingFixture f;
    AppValues values;
    WorkContext context;
};

// indexOf returns -1 for a name not in Modeles (the empty string included), and that case selects
// the entry after the last model: the carrier without a model.
void choose(TfTransportTarifs &w, const QString &modele)
{
    const int i = int(Modeles.indexOf(modele));
    w.control<QComboBox>("cbTransporteurs")->setCurrentIndex(i < 0 ? int(Modeles.size()) : i);
}

// Collects the grid's column titles in display order.
QStringList titles(const platform::DataGrid &grid)
{
    QStringList list;
    for (const platform::DataColumn &c : grid.columns())
        list << c.title;
    return list;
}

// Reads the displayed text of every row in the column bound to `field`.
QStringList column(platform::DataGrid *grid, const QString &field)
{
    QStringList values;
    const int c = grid->columnOfField(field);
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        values << grid->model()->index(row, c).data().toString();
    return values;
}

} // namespace

class TestTransportTarifs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // the user's own site, the first by name for a site that has no grid to show
    void opensOnTheUsersSiteAndTheFirstCarrier_data()
    {
        // The session's current site and the site the combo must show on opening.
        QTest::addColumn<int>("userSite");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Grenoble") << 2 << "Dépôt Grenoble";
        QTest::newRow("Lyon") << 1 << "Dépôt Lyon";
        // Site 9 does not exist, so the window falls back to the first site by name; "Dépôt
        // Grenoble" sorts before "Dépôt Lyon".
        QTest::newRow("no such site") << 9 << "Dépôt Grenoble";
    }
    void opensOnTheUsersSiteAndTheFirstCarrier()
    {
        QFETCH(int, userSite);
        QFETCH(QString, shown);
        EditorFixture e;
        e.values.aID_Sites = userSite;
        TfTransportTarifs w(e.context);
        QCOMPARE(w.windowTitle(), QString("Transport Tarifs"));
        QCOMPARE(w.control<QComboBox>("cbSite")->count(), 2);
        QCOMPARE(w.control<QComboBox>("cbSite")->itemText(0), QString("Dépôt Grenoble")); // by name
        QCOMPARE(w.control<QComboBox>("cbSite")->currentText(), shown);
        // One carrier per model plus the one without a model: 15 entries.
        QCOMPARE(w.control<QComboBox>("cbTransporteurs")->count(), Modeles.size() + 1);
        // The first carrier, Transporteur 10, is selected on opening.
        QCOMPARE(w.control<QComboBox>("cbTransporteurs")->currentText(), QString("Transporteur 10"));
        QCOMPARE(w.control<QComboBox>("cbSite")->maxVisibleItems(), 10);
        QCOMPARE(w.control<QDateEdit>("dtpTarif")->date(), QDate::currentDate());
        QVERIFY(w.control<QWidget>("pExcelReglageImport")->isHidden());
        QCOMPARE(w.control<QLineEdit>("JvVePreLigne")->text(), QString("1"));
        QCOMPARE(w.control<QLineEdit>("JvVeDerLigne")->text(), QString("2"));
        QCOMPARE(w.control<QLineEdit>("eL_Pays")->text(), QString("France"));
        QCOMPARE(w.control<QLineEdit>("eOnglet")->toolTip(), QString("Marquez ici le nom de l'onglet de votre tarif excel"));
        // the menu entry and the taxes window's "Voir le modèle" open it by this identifier
        QVERIFY(session::WindowRegistry::instance().find("transport-tarifs"));
    }

    void withoutCarriersTheGridIsHidden()
    {
        PricingFixture f;
        AppValues values;
        // The context has no engine and the database has no carriers.
        TfTransportTarifs w(WorkContext{.database = &f.base.db(), .values = &values});
        w.show();
        // With no carrier, the combo shows its placeholder, the grid is hidden, there is no
        // current grid and the store is never opened.
        QCOMPARE(w.control<QComboBox>("cbTransporteurs")->count(), 0);
        QCOMPARE(w.control<QComboBox>("cbTransporteurs")->placeholderText(), QString("Transporteurs"));
        QVERIFY(!w.control<platform::DataGrid>("dbgTarifs")->isVisible());
        QVERIFY(!w.grilleCourante());
        QVERIFY(!w.cdsTransporteursTarifs1->isActive());
    }

    void everyModelShowsItsColumns_data()
    {
        QTest::addColumn<QString>("modele");
        // Columns after the fixed leading ones; each row also gives the titles of the first and
        // the last.
        QTest::addColumn<int>("prix");         // price columns
        QTest::addColumn<bool>("ville");       // "Ville" among the first columns
        QTest::addColumn<QString>("premiere"); // caption of the first price column
        QTest::addColumn<QString>("derniere"); // and of the last
        QTest::newRow("ZEDUdoze") << "Methode ZEDUdoze" << 7 << false << "1000"
                                  << "20000";
        QTest::newRow("Plancher") << "Methode Plancher" << 29 << false << "1,2m"
                                  << "13,4m";
        QTest::newRow("Palettes") << "Palettes" << 34 << false << "1 pal"
                                  << "38 pal";
        QTest::newRow("Methode Palettes") << "Methode Palettes" << 34 << false << "1 pal"
                                          << "38 pal";
        QTest::newRow("Messagerie 01") << "Messagerie 01" << 11 << false << "1 à 9 kg"
                                       << "2001 à 3000 kg";
        QTest::newRow("Messagerie 02") << "Messagerie 02" << 11 << false << "1 à 9 kg"
                                       << "501 à 3000 kg";
        QTest::newRow("Messagerie 03") << "Messagerie 03" << 16 << false << "1 à 10 kg"
                                       << "7000 à 10000 kg";
        QTest::newRow("Messagerie 04") << "Messagerie 04" << 14 << true << "1 à 9 kg"
                                       << "1000 à 3000 kg";
        QTest::newRow("Regional") << "Regional" << 9 << true << "0 à 99 kg"
                                  << "Plafond";
        QTest::newRow("UPSDocs") << "UPSDocs" << 6 << false << "Enveloppe"
                                 << "2,5";
        QTest::newRow("UPS") << "UPS" << 45 << false << "0,5"
                             << "prix mini";
        QTest::newRow("UPSMonoColis") << "UPSMonoColis" << 24 << false << "1"
                                      << "70";
        QTest::newRow("UPSMultiColis") << "UPSMultiColis" << 19 << false << "5"
                                       << "prix mini";
        QTest::newRow("petitsColis") << "petitsColis" << 30 << false << "1"
                                     << "30";
    }
    void everyModelShowsItsColumns()
    {
        QFETCH(QString, modele);
        QFETCH(int, prix);
        QFETCH(bool, ville);
        QFETCH(QString, premiere);
        QFETCH(QString, derniere);
        EditorFixture e;
        TfTransportTarifs w(e.context);
        // Picking the carrier rebuilds the grid's columns for that carrier's model.
        choose(w, modele);
        const QStringList t = titles(*w.control<platform::DataGrid>("dbgTarifs"));
        // Only Messagerie 04 and Regional show a town column; the leading columns are then 4
        // instead of 3.
        const QStringList debut =
            ville ? QStringList{"Date", "Département", "Ville", "Pays"} : QStringList{"Date", "Département", "Pays"};
        QCOMPARE(t.mid(0, debut.size()), debut);
        // Example: Palettes has 3 leading columns plus 34 price columns, giving 37 titles.
        QCOMPARE(t.size(), debut.size() + prix);
        QCOMPARE(t.at(debut.size()), premiere);
        QCOMPARE(t.last(), derniere);
        QVERIFY(w.control<platform::DataGrid>("dbgTarifs")->isEnabled());
        QCOMPARE(w.control<platform::DataGrid>("dbgTarifs")->columns().first().alignment, Qt::Alignment(Qt::AlignCenter));
        // Both pallet models title columns 1 to 33 "n pal" in display order, while the last of
        // their 34 is "38 pal".
        if (modele.endsWith("Palettes")) {
            for (int n = 1; n <= 33; ++n)
                QCOMPARE(t.at(debut.size() + n - 1), QString("%1 pal").arg(n));
            // Display order does not follow field letters: field PN carries "13 pal" and PM
            // carries "14 pal".
            QCOMPARE(w.control<platform::DataGrid>("dbgTarifs")->columns().at(w.control<platform::DataGrid>("dbgTarifs")->columnOfField("PN")).title, QString("13 pal"));
            QCOMPARE(w.control<platform::DataGrid>("dbgTarifs")->columns().at(w.control<platform::DataGrid>("dbgTarifs")->columnOfField("PM")).title, QString("14 pal"));
        }
    }

    void aCarrierWithoutModelHasNoTariff()
    {
        EditorFixture e;
        TfTransportTarifs w(e.context);
        // The empty model matches no Modeles entry, so choose() selects the carrier without a
        // model.
        choose(w, QString());
        // Its grid has a single "Pas de Tarif" column bound to PA; both the grid and the import
        // button are disabled.
        QCOMPARE(titles(*w.control<platform::DataGrid>("dbgTarifs")), QStringList{"Pas de Tarif"});
        QCOMPARE(w.control<platform::DataGrid>("dbgTarifs")->columns().first().fieldName, QString("PA"));
        QVERIFY(!w.control<platform::DataGrid>("dbgTarifs")->isEnabled());
        QVERIFY(!w.control<QPushButton>("bImportExcel")->isEnabled());
        // and back to a model
        choose(w, "Messagerie 03");
        QVERIFY(w.control<platform::DataGrid>("dbgTarifs")->isEnabled());
        // Messagerie 03 re-enables the grid with 3 leading plus 16 price columns, giving 19.
        QCOMPARE(titles(*w.control<platform::DataGrid>("dbgTarifs")).size(), 19);
    }

    void aTypedRowShowsAgainAndIsPriced()
    {
        EditorFixture e;
        // Messagerie 01 is at index 4, so the code is Tra0000000014.
        const QString code = codeOf(int(Modeles.indexOf("Messagerie 01")));
        {
            TfTransportTarifs w(e.context);
            w.show();
            // The window is switched to Lyon, while the session's current site stays Grenoble.
            w.control<QComboBox>("cbSite")->setCurrentText("Dépôt Lyon"); // not the main window's current site
            choose(w, "Messagerie 01");
            w.control<QDateEdit>("dtpTarif")->setDate(QDate(2019, 1, 1));
            // The carrier starts with no grid row, so the one posted below is the only one.
            QCOMPARE(w.cdsTransporteursTarifs1->recordCount(), 0);
            // The row is inserted and posted through the navigator buttons, as a user would do it.
            QTest::mouseClick(w.control<platform::DataNavigator>("DBNavigator1")->button(platform::DataNavigator::Insert), Qt::LeftButton);
            TcdsTransporteursTarifs &store = *w.cdsTransporteursTarifs1;
            store.field("L_DEPARTEMENT").setAsString("75");
            store.field("PA").setValue(15.5);
            QTest::mouseClick(w.control<platform::DataNavigator>("DBNavigator1")->button(platform::DataNavigator::Post), Qt::LeftButton);
            // Refiltering reloads the rows from the database, proving the post was stored.
            w.control<QAction>("aFiltreTarifs")->trigger();
            QCOMPARE(column(w.control<platform::DataGrid>("dbgTarifs"), "L_DEPARTEMENT"), QStringList{"75"});
            // The store fills the departure from the selected site (Lyon's postal code 69100),
            // sets both countries to France and the town to "toutes". It also fills the carrier
            // code and the date picked in dtpTarif.
            QCOMPARE(store.field("R_CODE_POSTAL").asString(), QString("69100"));
            QCOMPARE(store.field("R_PAYS").asString(), QString("France"));
            QCOMPARE(store.field("L_PAYS").asString(), QString("France"));
            QCOMPARE(store.field("L_VILLE").asString(), QString("toutes"));
            QCOMPARE(store.field("ID_TRANSPORTEUR").asString(), code);
            QCOMPARE(store.field("E_DATE").asDate(), QDate(2019, 1, 1));
        }
        // The window is closed by the end of the block. The test then drops its own connection
        // before a separate CLI process opens the same database path.
        e.f.base.db().disconnect();
        const CliRun run =
            runCli({"price",        e.f.base.path(),  "--site",   "1",       "--carrier", code,        "--from-cp",
                    "69100",        "--from-country", "France",   "--to-cp", "75011",     "--to-city", "Paris",
                    "--to-country", "France",         "--weight", "5",       "--parcels", "1"});
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        // The CLI prints tab-separated fields with the price third. A 5 kg, 1 parcel send must be
        // priced from the 15.5 typed into PA.
        const QStringList fields = run.out.trimmed().split('\t');
        QVERIFY2(fields.size() >= 3 && fields.at(2) == "15.5000", qPrintable(run.out + run.err));
    }

    void clearingAsksFirst()
    {
        EditorFixture e;
        const QString code = codeOf(int(Modeles.indexOf("Messagerie 03")));
        // Carrier 16 gets two rows from the default departure and a third from 38130 (Grenoble).
        e.f.addTarif(code, "75");
        e.f.addTarif(code, "38");
        e.f.addTarif(code, "75", "toutes", {}, "38130"); // from Grenoble
        TfTransportTarifs w(e.context);
        w.control<QComboBox>("cbSite")->setCurrentText("Dépôt Lyon");
        choose(w, "Messagerie 03");
        // Showing Lyon, the store holds only the two rows that do not depart from 38130.
        QCOMPARE(w.cdsTransporteursTarifs1->recordCount(), 2);
        {
            // The recorder answers "no" to the confirmation, so nothing may be deleted.
            MessageRecorder no(false);
            QTest::mouseClick(w.control<QPushButton>("bClearTarifs"), Qt::LeftButton);
            // The question names the carrier and the site whose grid would be cleared.
            QCOMPARE(no.texts,
                     QStringList{"Voulez-vous vraiment effacer le tarif de Transporteur 16 pour Dépôt Lyon ?"});
            QCOMPARE(no.kinds.first(), platform::MessageKind::Confirmation);
        }
        QCOMPARE(w.cdsTransporteursTarifs1->recordCount(), 2);
        QCOMPARE(e.f.base.count("TRANSPORT_TARIFS"), 3);
        {
            // Answered "yes", the clear deletes only the rows of the selected site.
            MessageRecorder yes(true);
            QTest::mouseClick(w.control<QPushButton>("bClearTarifs"), Qt::LeftButton);
        }
        QCOMPARE(w.cdsTransporteursTarifs1->recordCount(), 0);
        QCOMPARE(e.f.base.count("TRANSPORT_TARIFS"), 1); // Grenoble's grid stays
    }

    void importFromTheChosenFile()
    {
        QTemporaryDir dir;
        // The good sheet mixes a decimal comma and a decimal point, and gives no town for
        // department 01.
        const QString good = dir.filePath("bon.ods.xlsx");
        writeTarifSheet(good, "Tarif", "TTTN",
                        {{"01", QVariant(), "12,50", 13}, {"38", "Grenoble", "9.5", QVariant()}});
        const QString bad = dir.filePath("mauvais.xlsx");
        // The bad sheet has a valid first row and a non-numeric price in column C of its second
        // data row.
        writeTarifSheet(bad, "Tarif", "TTTT", {{"01", QVariant(), "12,50"}, {"38", QVariant(), "douze"}});
        EditorFixture e;
        TfTransportTarifs w(e.context);
        w.show();
        w.control<QComboBox>("cbSite")->setCurrentText("Dépôt Lyon");
        choose(w, "Messagerie 04");
        DesktopRecorder desktop;
        MessageRecorder messages;

        QTest::mouseClick(w.control<QPushButton>("bImportExcel"), Qt::LeftButton);
        QVERIFY(w.control<QWidget>("pExcelReglageImport")->isVisible());
        w.control<QLineEdit>("JvVePreLigne")->setText("2");
        w.control<QLineEdit>("JvVeDerLigne")->setText("3");
        w.control<QLineEdit>("eOnglet")->setText("Tarif");
        desktop.chosen = bad;
        QTest::mouseClick(w.control<QPushButton>("bImporter"), Qt::LeftButton);
        QCOMPARE(messages.texts,
                 QStringList{"opération impossible : ligne 3, colonne C : « douze » n'est pas un prix"});
        QCOMPARE(w.cdsTransporteursTarifs1->recordCount(), 0);
        QCOMPARE(e.f.base.count("TRANSPORT_TARIFS"), 0);
        QVERIFY(w.control<QWidget>("pExcelReglageImport")->isVisible());

        messages.clear();
        desktop.chosen = good;
        // The good file loads both rows. Its missing town becomes "toutes", and the panel closes
        // once the import succeeds.
        QTest::mouseClick(w.control<QPushButton>("bImporter"), Qt::LeftButton);
        // how many lines, from where, into which grid
        QCOMPARE(messages.texts, QStringList{"2 lignes importées dans le tarif de Transporteur 17 pour Dépôt Lyon, "
                                             "depuis " +
                                             QDir::toNativeSeparators(good) + " (onglet « Tarif », lignes 2 à 3)."});
        messages.clear();
        // The open dialog must offer .xls, .xlsx and .ods files.
        QVERIFY(desktop.requests.last().filter.contains("*.xls *.xlsx *.ods"));
        QCOMPARE(column(w.control<platform::DataGrid>("dbgTarifs"), "L_DEPARTEMENT"), (QStringList{"01", "38"}));
        QCOMPARE(column(w.control<platform::DataGrid>("dbgTarifs"), "L_VILLE"), (QStringList{"toutes", "Grenoble"}));
        QVERIFY(w.control<QWidget>("pExcelReglageImport")->isHidden());

        // cancelled dialog: nothing happens
        desktop.chosen.clear();
        QTest::mouseClick(w.control<QPushButton>("bImportExcel"), Qt::LeftButton);
        QTest::mouseClick(w.control<QPushButton>("bImporter"), Qt::LeftButton);
        QCOMPARE(w.cdsTransporteursTarifs1->recordCount(), 2);
        QVERIFY(messages.texts.isEmpty());
    }

    // a named pipe would wait for a writer for ever: refused at once, nothing written
    void aNamedPipeIsRefusedAtOnce()
    {
        QTemporaryDir dir;
        EditorFixture e;
        TfTransportTarifs w(e.context);
        w.show();
        choose(w, "Messagerie 04");
        DesktopRecorder desktop;
        MessageRecorder messages;
        desktop.chosen = dir.filePath("tarif.xlsx");
        // Creates a FIFO at the name the dialog will return. mkfifo returns 0 on success, which
        // the test requires before going on.
        QCOMPARE(::mkfifo(QFile::encodeName(desktop.chosen).constData(), 0600), 0);
        QTest::mouseClick(w.findChild<QPushButton *>("bImportExcel"), Qt::LeftButton);
        // The first line keeps its default of 1; only the last line and the sheet name are set.
        w.findChild<QLineEdit *>("JvVeDerLigne")->setText("3");
        w.findChild<QLineEdit *>("eOnglet")->setText("Tarif");
        QTest::mouseClick(w.findChild<QPushButton *>("bImporter"), Qt::LeftButton);
        // A single message whose start and end are checked, and no row stored.
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.texts.first().startsWith("opération impossible : ") &&
                     messages.texts.first().endsWith("c'est un tube nommé, pas un fichier ordinaire"),
                 qPrintable(messages.texts.first()));
        QCOMPARE(e.f.base.count("TRANSPORT_TARIFS"), 0);
    }

    void bothExportsWriteTheGrid()
    {
        QTemporaryDir dir;
        EditorFixture e;
        // Palettes is at index 2, so the carrier is Transporteur 12, as the export message shows.
        const QString code = codeOf(int(Modeles.indexOf("Palettes")));
        e.f.addTarif(code, "75");
        TfTransportTarifs w(e.context);
        w.control<QComboBox>("cbSite")->setCurrentText("Dépôt Lyon");
        choose(w, "Palettes");
        DesktopRecorder desktop;
        MessageRecorder messages;

        // The chosen name has no suffix; the export writes tarif.xlsx and reports that path.
        desktop.chosen = dir.filePath("tarif"); // without a suffix: .xlsx is added
        QTest::mouseClick(w.control<QPushButton>("bExportTarif"), Qt::LeftButton);
        // how many lines and where
        QCOMPARE(messages.texts, QStringList{"Tarif de Transporteur 12 pour Dépôt Lyon exporté : 1 ligne écrite dans " +
                                             QDir::toNativeSeparators(dir.filePath("tarif.xlsx")) + "."});
        messages.clear();
        QCOMPARE(desktop.requests.last().filter, QString("Filtres Excel (*.xlsx)"));
        // The tariff export writes sheet "Tarif". Prices start at column 2, so "13 pal" is at
        // column 2 + 12 = 14. Row 1 holds the department and the fixture's standard PN value.
        const platform::SheetData tarif = platform::ReadSheet(dir.filePath("tarif.xlsx"), "Tarif");
        QCOMPARE(tarif.cell(0, 2 + 12).text, QString("13 pal"));
        QCOMPARE(tarif.cell(1, 0).text, QString("75"));
        QCOMPARE(tarif.cell(1, 2 + 12).number, PricingFixture::standard("PN").toDouble());

        desktop.chosen = dir.filePath("grille.xlsx");
        // The grid export is an action, also attached to the grid itself. It writes the grid's own
        // columns to "Feuil1": Date, Département and Pays first, so "13 pal" is at column 3 + 12 =
        // 15.
        w.control<QAction>("aExportGrid")->trigger();
        QVERIFY(w.control<platform::DataGrid>("dbgTarifs")->actions().contains(w.control<QAction>("aExportGrid")));
        QCOMPARE(w.control<QAction>("aExportGrid")->text(), QString("Exporter la grille au format Excel"));
        const platform::SheetData grille = platform::ReadSheet(dir.filePath("grille.xlsx"), "Feuil1");
        QCOMPARE(grille.cell(0, 0).text, QString("Date"));
        QCOMPARE(grille.cell(0, 1).text, QString("Département"));
        QCOMPARE(grille.cell(0, 3 + 12).text, QString("13 pal"));
        QCOMPARE(grille.cell(1, 3 + 12).number, PricingFixture::standard("PN").toDouble());
        QCOMPARE(messages.texts, QStringList{"Grille exportée : 1 ligne écrite dans " +
                                             QDir::toNativeSeparators(dir.filePath("grille.xlsx")) + "."});
    }

    void pictures()
    {
        EditorFixture e;
        for (const QString &modele : {QString("Messagerie 03"), QString("Palettes")}) {
            const QString code = codeOf(int(Modeles.indexOf(modele)));
            // Both models get five departments each, and all rows get the same fixed date.
            for (const char *dep : {"01", "38", "69", "73", "75"})
                e.f.addTarif(code, dep);
            e.f.exec("update TRANSPORT_TARIFS set E_DATE = '2019-01-01'", {});
            TfTransportTarifs w(e.context);
            w.control<QComboBox>("cbSite")->setCurrentText("Dépôt Lyon");
            choose(w, modele);
            // Opening the import panel makes it part of the picture.
            QTest::mouseClick(w.control<QPushButton>("bImportExcel"), Qt::LeftButton);
            w.resize(1024, 600);
            w.show();
            // The window must be exposed before the capture; each picture holds the five rows of
            // its model.
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QCOMPARE(w.cdsTransporteursTarifs1->recordCount(), 5);
            SaveScreenshot(w, modele == "Palettes" ? "tarifs_palettes" : "tarifs_messagerie03");
        }
    }
};
CADRELLE_TEST(TestTransportTarifs)

#include "tst_tarifs_fenetre.moc"
