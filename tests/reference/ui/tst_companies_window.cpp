/*
 * Qt Test cases that drive the companies window, TfEntreprises1, the way a user would, and check
 * both its widgets and the rows left in a fresh TestDatabase. Most tests open the window through
 * the window registry with a "category" argument; a few construct it directly from a WorkContext.
 * Widgets are reached by object name through control<T>. MessageRecorder, NavigationRecorder and
 * DesktopRecorder objects live for the length of a test, and the test reads their lists afterwards
 * to see which messages, windows and desktop requests the window produced. Three classes cover the
 * per-category layout and search, the child-record tabs, and screenshots of the demonstration
 * data.
 */
#include "../Fixtures.h"
#include "DesktopRecorder.h"
#include "MessageRecorder.h"
#include "NavigationRecorder.h"
#include "Screenshots.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/widgets/TFloatingWindow.h"
#include "pricing/TcdsTransporteurs.h"
#include "pricing/TcdsTransporteursRegions.h"
#include "reference/TCDSEntreprises2012.h"
#include "platform/dataware/DBImage.h"
#include "reference/TcdsEntreprisesAdresses.h"
#include "reference/TcdsEntreprisesContacts.h"
#include "reference/TcdsEntreprisesFacturation.h"
#include "reference/TfrOLEBD.h"
#include "reference/ui/TfEntreprises1.h"
#include "session/AppValues.h"
#include "session/Navigation.h"
#include "session/ui/WindowRegistry.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using platform::DataNavigator;

namespace {

// The window as a menu entry of "Comptes" opens it.
std::unique_ptr<TfEntreprises1> openFromMenu(TestDatabase &tdb, const QString &category)
{
    // Only the database is set in the context; every other field keeps its default.
    WorkContext context{.database = &tdb.db()};
    // When the registry has no Entreprises entry the helper returns null, which
    // eachCategoryShowsItsTabs checks with QVERIFY before using the window.
    const session::WindowEntry *entry = session::WindowRegistry::instance().find(session::windows::Entreprises);
    if (!entry)
        return nullptr;
    // The category goes to the entry as its "category" argument. The created object is cast to
    // TfEntreprises1 and owned by the unique_ptr, so the window is destroyed when the test's
    // pointer leaves scope.
    std::unique_ptr<TfEntreprises1> w(
        qobject_cast<TfEntreprises1 *>(entry->create(context, {{QStringLiteral("category"), category}})));
    // The window is shown so that isVisible checks on its buttons and on the floating address
    // window can be true, since a child only counts as visible while its top-level window is
    // shown.
    w->show();
    return w;
}

// Reads the text of column 0 of each row of the grid model, so the result holds one name per
// displayed company.
QStringList shownNames(TfEntreprises1 &w)
{
    QStringList names;
    for (int r = 0; r < w.control<platform::DataGrid>("dbgEntreprises")->model()->rowCount(); ++r)
        names << w.control<platform::DataGrid>("dbgEntreprises")->model()->index(r, 0).data().toString();
    // Sorting makes comparisons ignore grid order, so a grid showing "Dépôt 0042 Nord" above
    // "Alpha" still equals {"Alpha", "Dépôt 0042 Nord"}.
    names.sort();
    return names;
}

// Finds the index of the page widget in pgEntreprises and asks whether that tab is visible, so
// hidden tabs count as not shown even though they remain pages of the widget.
bool tabShown(TfEntreprises1 &w, QWidget *tab) { return w.control<QTabWidget>("pgEntreprises")->isTabVisible(w.control<QTabWidget>("pgEntreprises")->indexOf(tab)); }

// Keeps the combo texts in their order, so tests can check membership and also position, as with
// the leading "oui" and "non".
QStringList items(QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// locate moves the current company to the row whose NOM equals the name. A failed QVERIFY inside
// this void helper returns only from the helper, and the calling test keeps running after
// recording the failure.
void selectCompany(TfEntreprises1 &w, const QString &name)
{
    QVERIFY(w.CDSEntreprises20121->locate("NOM", name));
}

} // namespace

// What each entry of "Comptes" shows, and switching the category inside the window.
class TestCompaniesWindowCategories : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One row per category. billing and taxes say whether the tsFacturation and tsTaxes tabs are
    // shown, prefix whether the billing-prefix field and its label are shown, principal whether
    // "Principal" is offered as a favourite mark, and hint is the expected tooltip of the external
    // account field.
    void eachCategoryShowsItsTabs_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("billing");
        QTest::addColumn<bool>("taxes");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<bool>("principal");
        QTest::addColumn<QString>("hint");
        // The Clients and Prospects rows expect the same layout. Sites reuses the Clients hint,
        // but the check skips the tooltip for Sites.
        QTest::newRow("Clients") << "Clients" << true << true << false << false << "N° de compte chez le Client";
        QTest::newRow("Fournisseurs") << "Fournisseurs" << false << false << false << false
                                      << "N° de compte chez le Fournisseur";
        QTest::newRow("Transporteurs") << "Transporteurs" << false << true << false << true
                                       << "N° de compte chez le Transporteur";
        QTest::newRow("Sites") << "Sites" << true << false << true << false << "N° de compte chez le Client";
        QTest::newRow("Prospects") << "Prospects" << true << true << false << false << "N° de compte chez le Client";
    }
    // Each category is checked twice, once as opened from the menu and once after switching the
    // category combo inside an already open window.
    void eachCategoryShowsItsTabs()
    {
        QFETCH(QString, category);
        QFETCH(bool, billing);
        QFETCH(bool, taxes);
        QFETCH(bool, prefix);
        QFETCH(bool, principal);
        QFETCH(QString, hint);
        TestDatabase tdb;
        MessageRecorder messages;
        // The lambda holds every rule common to both paths, so the two paths cannot drift apart.
        auto check = [&](TfEntreprises1 &w) {
            QCOMPARE(w.windowTitle(), "Fiche Entreprises " + category);
            QCOMPARE(tabShown(w, w.control<QWidget>("tsFacturation")), billing);
            QCOMPARE(tabShown(w, w.control<QWidget>("tsTaxes")), taxes);
            // Whatever the category, the categories tab stays hidden and the documents tab stays
            // shown.
            QVERIFY(!tabShown(w, w.control<QWidget>("tsCategories")));
            QVERIFY(tabShown(w, w.control<QWidget>("tsDocuments")));
            QCOMPARE(!w.control<platform::DBEdit>("dbprefixfact")->isHidden(), prefix);
            QCOMPARE(!w.control<QLabel>("lprefixefact")->isHidden(), prefix);
            QCOMPARE(items(w.control<platform::DBComboBox>("dbCBFavori")).contains("Principal"), principal);
            // Whether or not "Principal" is present, the favourite list must begin with "oui" then
            // "non".
            QCOMPARE(items(w.control<platform::DBComboBox>("dbCBFavori")).mid(0, 2), QStringList({"oui", "non"}));
            // Sites alone has the external account field disabled, and its tooltip is not
            // compared.
            if (category != "Sites")
                QCOMPARE(w.control<platform::DBEdit>("dbeCpteExterne")->toolTip(), hint);
            QCOMPARE(w.control<platform::DBEdit>("dbeCpteExterne")->isEnabled(), category != "Sites");
        };
        // Prospects is not opened from the menu here, so its row is checked only through the
        // in-window switch.
        if (category != "Prospects") {
            auto w = openFromMenu(tdb, category);
            QVERIFY(w);
            check(*w);
            // A window opened from the menu starts on the tsEntreprise page.
            QCOMPARE(w->control<QTabWidget>("pgEntreprises")->currentWidget(), w->control<QWidget>("tsEntreprise"));
        }
        // the same rules when the category is switched inside the window, from any other one
        TfEntreprises1 w(WorkContext{.database = &tdb.db()});
        // Starting in a different category makes setCurrentText a real change, since a combo does
        // not emit its change signal when the text is already current: Transporteurs starts from
        // Sites, every other category starts from Transporteurs.
        w.openCategory(category == "Transporteurs" ? "Sites" : "Transporteurs");
        w.control<QComboBox>("cbTypeComptes")->setCurrentText(category);
        check(w);
        // Neither opening path may raise a message.
        QVERIFY(messages.texts.isEmpty());
    }

    // Seventeen clients plus one carrier are written. Their codes are zero-padded to ten digits,
    // so i = 7 gives "Cli0000000007".
    void theMenuListsTheFirst15AndSwitchingEmptiesTheList()
    {
        TestDatabase tdb;
        for (int i = 1; i <= 17; ++i)
            AddCompany(tdb, i, QString("Client %1").arg(i), QString("Cli%1").arg(i, 10, 10, QChar('0')));
        AddCompany(tdb, 30, "Transports Rapides", "Tra0000000001", "Transporteurs");
        auto w = openFromMenu(tdb, "Clients");
        // The menu lists 15 of the 17 clients.
        QCOMPARE(w->CDSEntreprises20121->recordCount(), 15);
        w->control<QLineEdit>("eNomRecherche")->setText("Client 1");
        QVERIFY(w->CDSEntreprises20121->recordCount() > 0);
        // Switching the category must clear the search text and the list. Only typing afterwards
        // fills it again, here with the single carrier matching "Rap".
        w->control<QComboBox>("cbTypeComptes")->setCurrentText("Transporteurs");
        QCOMPARE(w->windowTitle(), QString("Fiche Entreprises Transporteurs"));
        QVERIFY(w->control<QLineEdit>("eNomRecherche")->text().isEmpty());
        QCOMPARE(w->CDSEntreprises20121->recordCount(), 0);
        QTest::keyClicks(w->control<QLineEdit>("eNomRecherche"), "Rap");
        QCOMPARE(shownNames(*w), QStringList({"Transports Rapides"}));
    }

    // "0042" matches Alpha by its code Cli0000000042 and "Dépôt 0042 Nord" by its name. Gamma
    // matches neither. "Fournisseur 0042" matches both ways but belongs to another category, so it
    // stays out.
    void searchingFindsCodeOrNameAndErasingKeepsTheList()
    {
        TestDatabase tdb;
        AddCompany(tdb, 1, "Alpha", "Cli0000000042");
        AddCompany(tdb, 2, "Dépôt 0042 Nord", "Cli0000000007");
        AddCompany(tdb, 3, "Gamma", "Cli0000000008");
        AddCompany(tdb, 4, "Fournisseur 0042", "Fou0000000042", "Fournisseurs");
        auto w = openFromMenu(tdb, "Clients");
        w->control<QLineEdit>("eNomRecherche")->clear();
        QTest::keyClicks(w->control<QLineEdit>("eNomRecherche"), "0042");
        QCOMPARE(shownNames(*w), QStringList({"Alpha", "Dépôt 0042 Nord"}));
        // Erasing the whole search with Backspace keeps the last result instead of reloading or
        // emptying the list.
        w->control<QLineEdit>("eNomRecherche")->selectAll();
        QTest::keyClick(w->control<QLineEdit>("eNomRecherche"), Qt::Key_Backspace);
        QVERIFY(w->control<QLineEdit>("eNomRecherche")->text().isEmpty());
        QCOMPARE(shownNames(*w), QStringList({"Alpha", "Dépôt 0042 Nord"}));
    }

    // Belgique has OCCURRENCE 9 against 3 for France, so a new company is expected to default to
    // Belgique.
    void aNewCompanyTakesTheCategoryAndTheMostUsedCountry()
    {
        TestDatabase tdb;
        tdb.exec("insert into PAYS (PAYS, OCCURRENCE) values ('Belgique', 9)");
        tdb.exec("insert into PAYS (PAYS, OCCURRENCE) values ('France', 3)");
        MessageRecorder messages;
        auto w = openFromMenu(tdb, "Fournisseurs");
        // The window is opened as Fournisseurs and switched to Prospects before Insert, so the new
        // record must take the category from the combo rather than from the menu argument.
        w->control<QComboBox>("cbTypeComptes")->setCurrentText("Prospects");
        w->control<platform::DataNavigator>("DBnEntreprises")->click(DataNavigator::Insert);
        QCOMPARE(w->CDSEntreprises20121->field("CATEGORIES").asString(), QString("Prospects"));
        QCOMPARE(w->CDSEntreprises20121->field("PAYS").asString(), QString("Belgique"));
        QTest::keyClicks(w->control<platform::DBEdit>("dbeNom"), "Nouveau prospect");
        w->control<platform::DataNavigator>("DBnEntreprises")->click(DataNavigator::Post);
        // The expected code follows the fixtures' pattern of three letters of the category and a
        // ten-digit number, here the first prospect.
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_CATEGORIES", "ID_COURANT = 'Pro0000000001' and CATEGORIES = "
                                                           "'Prospects'"),
                 1);
        QCOMPARE(CountWhere(tdb, "ENTREPRISES", "NOM = 'Nouveau prospect' and PAYS = 'Belgique'"), 1);
    }
};

// The tabs that make their rows from the company, and the child records that need a company.
class TestCompaniesWindowDetails : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Entering the addresses tab must create exactly one delivery address copied from the company.
    // CODE_POSTAL lands in DEPARTEMENT, and PAYS is expected as 'France' although the update sets
    // no country.
    void deliveryAddressesStartWithTheMainAddressOnce()
    {
        TestDatabase tdb;
        AddCompany(tdb, 5, "Imprimerie Lambert", "Cli0000000005");
        tdb.exec("update ENTREPRISES set RUE_1 = '61 rue Nationale', RUE_2 = 'Bât. B', CODE_POSTAL = '59000', "
                 "VILLE = 'Lille', TELEPHONE = '03 20 00 00 00', E_MAIL = 'contact@lambert.fr' where ID = 5");
        MessageRecorder messages;
        auto w = openFromMenu(tdb, "Clients");
        w->control<QTabWidget>("pgEntreprises")->setCurrentWidget(w->control<QWidget>("tsAdresses"));
        QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 1);
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_ADRESSES",
                            "ID_ENTREPRISES = 5 and NOM = 'Imprimerie Lambert' and RUE_1 = '61 rue Nationale' and "
                            "RUE_2 = 'Bât. B' and DEPARTEMENT = '59000' and VILLE = 'Lille' and PAYS = 'France' and "
                            "TELEPHONE = '03 20 00 00 00' and E_MAIL = 'contact@lambert.fr' and ID_COURANT = "
                            "'Cli0000000005'"),
                 1);
        QCOMPARE(w->cdsEntreprisesAdresses1->recordCount(), 1);
        // Leaving the tab and coming back must not copy the main address a second time.
        w->control<QTabWidget>("pgEntreprises")->setCurrentWidget(w->control<QWidget>("tsEntreprise"));
        w->control<QTabWidget>("pgEntreprises")->setCurrentWidget(w->control<QWidget>("tsAdresses"));
        QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 1);
        QCOMPARE(w->cdsEntreprisesAdresses1->recordCount(), 1);
        QVERIFY(messages.texts.isEmpty());
    }

    // Entering the billing tab must write one ENTREPRISES_FACTURATION row whose F_ columns copy
    // the company's name and address, and must show that name in dbeFNom.
    void billingDataStartsAsACopyOfTheCompany()
    {
        TestDatabase tdb;
        AddCompany(tdb, 5, "Imprimerie Lambert", "Cli0000000005");
        tdb.exec("update ENTREPRISES set RUE_1 = '61 rue Nationale', CODE_POSTAL = '59000', VILLE = 'Lille' "
                 "where ID = 5");
        auto w = openFromMenu(tdb, "Clients");
        w->control<QTabWidget>("pgEntreprises")->setCurrentWidget(w->control<QWidget>("tsFacturation"));
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_FACTURATION",
                            "ID_ENTREPRISE = 5 and F_NOM = 'Imprimerie Lambert' and F_RUE_1 = '61 rue Nationale' "
                            "and F_CODE_POSTAL = '59000' and F_VILLE = 'Lille' and F_PAYS = 'France'"),
                 1);
        QCOMPARE(w->control<platform::DBEdit>("dbeFNom")->text(), QString("Imprimerie Lambert"));
        // typed billing data is kept by the button
        QTest::keyClicks(w->control<platform::DBEdit>("dbeFEcheance"), "30 jours");
        QTest::mouseClick(w->control<QPushButton>("bValidefacturation"), Qt::LeftButton);
        // After the tab is left and entered again there is still one billing row, and it holds the
        // value typed before the button was clicked.
        w->control<QTabWidget>("pgEntreprises")->setCurrentWidget(w->control<QWidget>("tsEntreprise"));
        w->control<QTabWidget>("pgEntreprises")->setCurrentWidget(w->control<QWidget>("tsFacturation"));
        QCOMPARE(tdb.count("ENTREPRISES_FACTURATION"), 1);
        QCOMPARE(tdb.scalar("select F_ECHEANCE from ENTREPRISES_FACTURATION").toString(), QString("30 jours"));
    }

    // Each row names a tab whose own navigator must refuse inserts while no company exists.
    void childRecordsNeedACompany_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::newRow("contacts") << "tsContacts";
        QTest::newRow("documents") << "tsDocuments";
        QTest::newRow("régions") << "tsTaxes";
    }
    void childRecordsNeedACompany()
    {
        QFETCH(QString, tab);
        TestDatabase tdb;
        MessageRecorder messages;
        auto w = openFromMenu(tdb, "Clients");
        // No company is added, so the company set is empty.
        QVERIFY(w->CDSEntreprises20121->isEmpty());
        w->control<QTabWidget>("pgEntreprises")->setCurrentWidget(w->findChild<QWidget *>(tab));
        // Contacts and documents use their own navigators, while the taxes tab is tested through
        // the regions navigator.
        DataNavigator *nav = tab == "tsContacts" ? w->control<platform::DataNavigator>("DBnContacts") : tab == "tsDocuments" ? w->control<platform::DataNavigator>("DBnDocuments")
                                                                                          : w->control<platform::DataNavigator>("DBnRegions");
        nav->click(DataNavigator::Insert);
        // Exactly one message is expected, equal to the NoCompanyMessage constant, with the same
        // text for all three tabs.
        QCOMPARE(messages.texts, QStringList({TfEntreprises1::NoCompanyMessage}));
        QCOMPARE(messages.last(), QString("Impossible de créer une adresse sans séléctionner une site"));
        // After the refused insert, the data source behind the navigator must not be in an editing
        // state.
        QVERIFY(!nav->dataSource()->isEditing());
    }

    // A delivery address may be added only while the company is not being edited.
    void anAddressWaitsForTheCompanyToBeSaved()
    {
        TestDatabase tdb;
        AddCompany(tdb, 5, "Imprimerie Lambert", "Cli0000000005");
        MessageRecorder messages;
        auto w = openFromMenu(tdb, "Clients");
        w->control<QTabWidget>("pgEntreprises")->setCurrentWidget(w->control<QWidget>("tsAdresses"));
        // Putting the company in edit makes the next address insert give a message, leave the
        // address set out of edit and keep the floating editor hidden.
        w->CDSEntreprises20121->edit();
        w->control<platform::DataNavigator>("DBnAdrssLivra")->click(DataNavigator::Insert);
        QCOMPARE(messages.last(), QString("Veuillez valider l'entreprise avant de saisir ses adresses de livraisons"));
        QVERIFY(!w->cdsEntreprisesAdresses1->isEditing());
        QVERIFY(!w->control<TFloatingWindow>("fwEditAdresses")->isVisible());
        // Once the company is posted, Insert opens the floating editor with the address set in
        // Insert state.
        w->CDSEntreprises20121->post();
        w->control<platform::DataNavigator>("DBnAdrssLivra")->click(DataNavigator::Insert);
        QVERIFY(w->control<TFloatingWindow>("fwEditAdresses")->isVisible());
        QCOMPARE(w->cdsEntreprisesAdresses1->state(), platform::RecordSet::State::Insert);
        w->cdsEntreprisesAdresses1->field("NOM").setAsString("Entrepôt Lambert");
        w->cdsEntreprisesAdresses1->field("VILLE").setAsString("Lille"); // an address has its town
        QTest::keyClicks(w->control<platform::DBEdit>("dbeFwHoraires"), "8h-12h");
        // bOk must store the address and hide the editor. The table then holds two rows, the main
        // address copied on entering the tab and this one.
        QTest::mouseClick(w->control<QPushButton>("bOk"), Qt::LeftButton);
        QVERIFY(!w->control<TFloatingWindow>("fwEditAdresses")->isVisible());
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_ADRESSES", "ID_ENTREPRISES = 5 and NOM = 'Entrepôt Lambert' and "
                                                         "HORAIRES = '8h-12h'"),
                 1);
        QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 2);
    }

    // The contact of company 6 must not show for company 5, and a new contact must be written with
    // ID_ENTREPRISES 5.
    void aContactIsWrittenForTheCompany()
    {
        TestDatabase tdb;
        AddCompany(tdb, 5, "Imprimerie Lambert", "Cli0000000005");
        AddCompany(tdb, 6, "Autre", "Cli0000000006");
        tdb.exec("insert into ENTREPRISES_CONTACTS (ID_ENTREPRISES, SURNOM) values (6, 'Ailleurs')");
        auto w = openFromMenu(tdb, "Clients");
        selectCompany(*w, "Imprimerie Lambert");
        w->control<QTabWidget>("pgEntreprises")->setCurrentWidget(w->control<QWidget>("tsContacts"));
        QCOMPARE(w->cdsEntreprisesContacts1->recordCount(), 0);
        w->control<platform::DataNavigator>("DBnContacts")->click(DataNavigator::Insert);
        QTest::keyClicks(w->control<platform::DBEdit>("dbeCSurnom"), "Paul");
        w->control<platform::DataNavigator>("DBnContacts")->click(DataNavigator::Post);
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_CONTACTS", "ID_ENTREPRISES = 5 and SURNOM = 'Paul'"), 1);
        // a contact being typed is kept when the user goes to another tab
        w->control<platform::DataNavigator>("DBnContacts")->click(DataNavigator::Insert);
        QTest::keyClicks(w->control<platform::DBEdit>("dbeCSurnom"), "Marie");
        // Going to another tab while a contact is in Insert state must post it, so "Marie" is in
        // the table.
        w->control<QTabWidget>("pgEntreprises")->setCurrentWidget(w->control<QWidget>("tsEntreprise"));
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_CONTACTS", "ID_ENTREPRISES = 5 and SURNOM = 'Marie'"), 1);
    }

    // "Rafraîchir" on the contacts and the documents reads the company's rows again, rows written meanwhile by
    // another hand included, and those of other companies left out; the document viewer is titled by the company.
    void refreshReadsTheCompanysRowsAgain_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("store");
        QTest::newRow("contacts") << "tsContacts" << "DBnContacts" << "ENTREPRISES_CONTACTS (ID_ENTREPRISES, SURNOM)"
                                  << "cdsEntreprisesContacts1";
        QTest::newRow("documents") << "tsDocuments" << "DBnDocuments"
                                   << "ENTREPRISES_DOCUMENTS (ID, ID_ENTREPRISES, DESIGNATION)"
                                   << "cdsEntreprisesDocuments1";
    }
    void refreshReadsTheCompanysRowsAgain()
    {
        QFETCH(QString, tab);
        QFETCH(QString, bar);
        QFETCH(QString, table);
        QFETCH(QString, store);
        // Only the documents table takes an explicit ID, which is how the test tells the two rows
        // apart.
        const bool documents = table.contains("(ID,");
        // For documents, values(2, 5, "Second") gives " values (2, 5, 'Second')". For contacts it
        // gives " values (5, 'Second')".
        const auto values = [documents](int id, int company, const char *text) {
            const QString key = documents ? QString::number(id) + ", " : QString();
            return QString(" values (%1%2, '%3')").arg(key).arg(company).arg(text);
        };
        TestDatabase tdb;
        AddCompany(tdb, 5, "Imprimerie Lambert", "Cli0000000005");
        AddCompany(tdb, 6, "Autre", "Cli0000000006");
        tdb.exec("insert into " + table + values(1, 5, "Premier"));
        MessageRecorder messages;
        auto w = openFromMenu(tdb, "Clients");
        selectCompany(*w, "Imprimerie Lambert");
        w->control<QTabWidget>("pgEntreprises")->setCurrentWidget(w->control<QWidget>(tab));
        // The record set of the tab is found by the object name given in the data row.
        auto *rows = w->control<platform::RecordSet>(store);
        QCOMPARE(rows->recordCount(), 1);
        tdb.exec("insert into " + table + values(2, 5, "Second"));
        tdb.exec("insert into " + table + values(3, 6, "Ailleurs"));
        // After Refresh the count goes from 1 to 2: "Second" of company 5 comes in and "Ailleurs"
        // of company 6 stays out.
        w->control<platform::DataNavigator>(bar)->click(DataNavigator::Refresh);
        QCOMPARE(rows->recordCount(), 2);
        // The document viewer frame must carry the selected company's name as its Titre.
        if (documents)
            QCOMPARE(w->control<TfrOLEBD>("frOLEBDEntreprise")->Titre, QString("Imprimerie Lambert"));
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    }

    // The carrier starts with no taxes row. Typing into the taxes fields and posting must write
    // the row for carrier 40.
    void theCarrierTaxesAreWrittenForTheCarrier()
    {
        TestDatabase tdb;
        AddCompany(tdb, 40, "Transports Rapides", "Tra0000000001", "Transporteurs");
        MessageRecorder messages;
        auto w = openFromMenu(tdb, "Transporteurs");
        w->control<QTabWidget>("pgEntreprises")->setCurrentWidget(w->control<QWidget>("tsTaxes"));
        QVERIFY(w->cdsTransporteurs1->isEmpty());
        QTest::keyClicks(w->control<platform::DBEdit>("dbeTimbre"), "2,5");
        QTest::keyClicks(w->control<platform::DBEdit>("dbeSoldeEuropal"), "12");
        w->control<platform::DataNavigator>("DBnTaxes")->click(DataNavigator::Post);
        // "2,5" typed with a decimal comma must be stored as the number 2.5.
        QCOMPARE(CountWhere(tdb, "TRANSPORTEURS0", "ID_ENTREPRISES = 40 and T_TIMBRE = 2.5 and EUROPAL_SOLDE = 12"),
                 1);
        // A region inserted on the same tab must be written for the carrier. The query compares
        // ID_ENTREPRISES with the text '40'.
        w->control<platform::DataNavigator>("DBnRegions")->click(DataNavigator::Insert);
        w->cdsTransporteursRegions1->field("DEP").setAsString("75");
        w->cdsTransporteursRegions1->field("DEPARTEMENT").setAsString("Paris");
        w->control<platform::DataNavigator>("DBnRegions")->click(DataNavigator::Post);
        QCOMPARE(CountWhere(tdb, "TRANSPORTEUR0_REGION", "ID_ENTREPRISES = '40' and DEP = '75'"), 1);
        // seen again: the rows of this carrier come back, the pallet balance in its field
        w->control<QTabWidget>("pgEntreprises")->setCurrentWidget(w->control<QWidget>("tsEntreprise"));
        w->control<QTabWidget>("pgEntreprises")->setCurrentWidget(w->control<QWidget>("tsTaxes"));
        QCOMPARE(w->cdsTransporteursRegions1->recordCount(), 1);
        QCOMPARE(w->control<platform::DBEdit>("dbeSoldeEuropal")->text(), QString("12"));
        QVERIFY(messages.texts.isEmpty());
        // the favourite mark of a carrier may be "Principal"
        w->control<platform::DBComboBox>("dbCBFavori")->setCurrentIndex(w->control<platform::DBComboBox>("dbCBFavori")->findText("Principal"));
        emit w->control<platform::DBComboBox>("dbCBFavori")->activated(w->control<platform::DBComboBox>("dbCBFavori")->currentIndex());
        w->control<platform::DataNavigator>("DBnEntreprises")->click(DataNavigator::Post);
        QCOMPARE(CountWhere(tdb, "ENTREPRISES", "ID = 40 and FAVORI = 'Principal'"), 1);
    }

    // Postal code 74400 has two towns and 74000 has one, so focusing the town combo must list
    // exactly the two towns of the company's postal code.
    void theCityListComesFromThePostalCode()
    {
        TestDatabase tdb;
        AddCompany(tdb, 5, "Chalets Perrin", "Cli0000000005");
        tdb.exec("update ENTREPRISES set CODE_POSTAL = '74400', VILLE = 'Argentière' where ID = 5");
        for (const char *city : {"Chamonix-Mont-Blanc", "Argentière"})
            tdb.exec(QString("insert into CODESPOSTAUX (CODEPOSTAL, VILLE, PAYS) values ('74400', '%1', 'France')")
                         .arg(QString::fromUtf8(city)));
        tdb.exec("insert into CODESPOSTAUX (CODEPOSTAL, VILLE, PAYS) values ('74000', 'Annecy', 'France')");
        auto w = openFromMenu(tdb, "Clients");
        // Focus takes effect only in the active window, so the test waits for activation before
        // setFocus.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->control<platform::DBComboBox>("DBcbVille")->setFocus();
        // The list may fill after focus arrives, so QTRY polls until it holds two items.
        QTRY_COMPARE(items(w->control<platform::DBComboBox>("DBcbVille")).size(), 2);
        QVERIFY(items(w->control<platform::DBComboBox>("DBcbVille")).contains("Chamonix-Mont-Blanc"));
        QCOMPARE(w->control<platform::DBComboBox>("DBcbVille")->currentText(), QString("Argentière"));
        // Moving focus away must empty the list while leaving the displayed town and the record
        // unmodified.
        w->control<platform::DBEdit>("dbeNom")->setFocus();
        QTRY_COMPARE(w->control<platform::DBComboBox>("DBcbVille")->count(), 0);
        // the city stays as it was
        QCOMPARE(w->control<platform::DBComboBox>("DBcbVille")->currentText(), QString("Argentière"));
        QVERIFY(!w->CDSEntreprises20121->isModified());
    }

    // A ModelesTarifs.txt file in the adAppli folder must replace the model list with its lines,
    // in file order, with the CRLF endings stripped.
    void aModelFileReplacesTheModelList()
    {
        TestDatabase tdb;
        QTemporaryDir folder;
        QFile file(folder.filePath("ModelesTarifs.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Regional\r\nUPS\r\nMethode Plancher\r\n");
        file.close();
        AppValues values;
        // The trailing "/" is appended because adAppli is used as a folder prefix.
        values.adAppli = folder.path() + "/";
        TfEntreprises1 w(WorkContext{.database = &tdb.db(), .values = &values});
        QCOMPARE(items(w.control<platform::DBComboBox>("DBcbModeleTarifs")), QStringList({"Regional", "UPS", "Methode Plancher"}));
    }

    // Each button hands its work to another service: a window opened through navigation, or a
    // desktop call to open a link.
    void theButtonsHandTheirWorkOver()
    {
        TestDatabase tdb;
        AddCompany(tdb, 5, "Imprimerie Lambert", "Cli0000000005");
        tdb.exec("update ENTREPRISES set E_MAIL = 'contact@lambert.fr', SITE_WEB = 'https://lambert.fr' where ID = 5");
        MessageRecorder messages;
        NavigationRecorder navigation;
        DesktopRecorder desktop;
        auto w = openFromMenu(tdb, "Clients");
        QVERIFY(w->control<QPushButton>("bExploitation")->isVisible());
        QVERIFY(w->control<QPushButton>("bImportExcel")->isVisible());
        // bExploitation must give the "En cours de création" message and open one
        // ClientsExploitation window for the current company's code.
        QTest::mouseClick(w->control<QPushButton>("bExploitation"), Qt::LeftButton);
        QCOMPARE(messages.texts.first(), QString("En cours de création"));
        QCOMPARE(navigation.windows.size(), 1);
        QCOMPARE(navigation.windows.first().id, QString(session::windows::ClientsExploitation));
        QCOMPARE(navigation.windows.first().args.value("code").toString(), QString("Cli0000000005"));
        QTest::mouseClick(w->control<QPushButton>("bEnvoiMail"), Qt::LeftButton);
        QTest::mouseClick(w->control<QPushButton>("bOuvrirSite"), Qt::LeftButton);
        // The mail button must open a mailto link with empty subject and body, and the site button
        // must open the stored address unchanged.
        QCOMPARE(desktop.opened, QStringList({"mailto:contact@lambert.fr?subject=&body=", "https://lambert.fr"}));
        // bImportExcel must open a second window, "import-clients".
        QTest::mouseClick(w->control<QPushButton>("bImportExcel"), Qt::LeftButton);
        QCOMPARE(navigation.windows.size(), 2);
        QCOMPARE(navigation.windows.last().id, QString("import-clients"));
    }

    // The logo accepts common picture formats, and the file's bytes are stored as they are.
    void theLogoTakesUsualPictures()
    {
        TestDatabase tdb;
        AddCompany(tdb, 5, "Imprimerie Lambert", "Cli0000000005");
        QTemporaryDir folder;
        // A small 40 by 20 red picture is saved as PNG, so there is a real file to choose.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = folder.filePath("logo.png");
        QVERIFY(picture.save(path, "PNG"));
        MessageRecorder messages;
        DesktopRecorder desktop;
        auto w = openFromMenu(tdb, "Clients");
        // This direct call, made before desktop.chosen is set, must leave "Chargement du logo" as
        // the last message.
        w->DBImage1DblClick();
        QCOMPARE(messages.last(), QString("Chargement du logo"));
        // With a path set for the desktop chooser, the double-click must request a file dialog
        // whose filter offers png, jpg and bmp.
        desktop.chosen = path;
        QTest::mouseDClick(w->control<platform::DBImage>("DBImage1"), Qt::LeftButton);
        QVERIFY(desktop.requests.last().filter.contains("*.png"));
        QVERIFY(desktop.requests.last().filter.contains("*.jpg"));
        QVERIFY(desktop.requests.last().filter.contains("*.bmp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The LOGO column must hold the file's bytes exactly, so the picture is stored without
        // being re-encoded.
        QCOMPARE(tdb.scalar("select LOGO from ENTREPRISES where ID = 5").toByteArray(), file.readAll());
    }
};

// Pictures of every tab for a client, a carrier and a site of the demonstration data.
class TestCompaniesWindowPictures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each category is opened on the demonstration data and one company is searched for.
    void everyTab()
    {
        TestDatabase tdb(TestDatabase::Demo);
        MessageRecorder messages;
        const QList<std::pair<QString, QString>> companies{
            {"Clients", "Fromagerie"}, {"Transporteurs", "Martin"}, {"Sites", "Lyon"}};
        for (const auto &[category, search] : companies) {
            auto w = openFromMenu(tdb, category);
            // A fixed size keeps the pictures of each run comparable.
            w->resize(1024, 640);
            QTest::keyClicks(w->control<QLineEdit>("eNomRecherche"), search);
            QVERIFY2(!w->CDSEntreprises20121->isEmpty(), qPrintable(category));
            for (int i = 0; i < w->control<QTabWidget>("pgEntreprises")->count(); ++i) {
                // Hidden tabs are skipped, so each category gets pictures only of the tabs it
                // shows.
                if (!w->control<QTabWidget>("pgEntreprises")->isTabVisible(i))
                    continue;
                w->control<QTabWidget>("pgEntreprises")->setCurrentIndex(i);
                // The picture name is built from the tab text, lowercased with spaces turned into
                // underscores, so category Sites and a tab titled "Ab Cd" give
                // "entreprises_sites_ab_cd".
                QString name = w->control<QTabWidget>("pgEntreprises")->tabText(i).toLower();
                name.replace(' ', '_');
                SaveScreenshot(*w, "entreprises_" + category.toLower() + "_" + name);
            }
            // Only for clients is the floating address window opened from the addresses tab and
            // captured as well.
            if (category == "Clients") {
                w->control<QTabWidget>("pgEntreprises")->setCurrentWidget(w->control<QWidget>("tsAdresses"));
                w->showAddressWindow();
                SaveScreenshot(*w, "entreprises_clients_fenetre_adresses");
            }
        }
        // No category or tab may raise a message while the pictures are taken.
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    }
};

// These classes declare Q_OBJECT inside this .cpp file, hence the moc include at the end that
// supplies their meta-object code.
CADRELLE_TEST(TestCompaniesWindowCategories)
CADRELLE_TEST(TestCompaniesWindowDetails)
CADRELLE_TEST(TestCompaniesWindowPictures)

#include "tst_companies_window.moc"
