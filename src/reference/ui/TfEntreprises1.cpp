/*
 * Builds the company card window around one company store and six detail stores, with a search
 * panel on the left and a tab widget of pages on the right. The constructor runs in a fixed order:
 * it builds the controls and pages, installs the store handlers, opens the stores inside one data
 * action, then shows the "Clients" category. Scrolling the company store, switching tabs or
 * refilling the list calls RefreshDetails. RefreshDetails loads only the visible page for the
 * current saved company, and empties every detail store when there is none. Each child store
 * except billing refuses new rows until a company is saved, and stamps each new row with that
 * company's ID_E. Changing the category empties the list and sets which tabs and buttons show;
 * openCategory and the search refill the list through fillCompanies.
 */
#include "reference/ui/TfEntreprises1.h"

#include "db/DataFunctions.h"
#include "platform/Error.h"
#include "platform/dataware/DBMemo.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/WindowBinder.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "pricing/ModelesTarifs.h"
#include "pricing/TcdsTransporteurs.h"
#include "pricing/TcdsTransporteursRegions.h"
#include "reference/TCDSEntreprises2012.h"
#include "reference/TcdsEntreprisesAdresses.h"
#include "reference/TcdsEntreprisesContacts.h"
#include "reference/TcdsEntreprisesDocuments.h"
#include "reference/TcdsEntreprisesFacturation.h"
#include "reference/ui/CarrierPricingPage.h"
#include "reference/ui/CompanyAddressWindow.h"
#include "reference/ui/CompanyAddressesPage.h"
#include "reference/ui/CompanyBillingPage.h"
#include "reference/ui/CompanyContactsPage.h"
#include "reference/ui/CompanyDocumentsPage.h"
#include "reference/ui/CompanyIdentityPage.h"
#include "reference/ui/CompanySearchPanel.h"
#include "session/AppValues.h"
#include "session/Navigation.h"
#include "session/TConfig.h"
#include "session/ui/WindowRegistry.h"

#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::DataNavigator;
using platform::RecordSet;

namespace
{

// The window of each entry of "Comptes": a new window on its category.
QWidget *openOn(WorkContext &context, const QVariantMap &args)
{
    // When the arguments have no "category" entry, the window opens on "Clients".
    auto *w = new TfEntreprises1(context);
    w->openCategory(args.value(QStringLiteral("category"), QStringLiteral("Clients")).toString());
    return w;
}

} // namespace

// Registers openOn as the factory for session::windows::Entreprises, so each call opens a new
// window rather than reusing one.
CADRELLE_WINDOW(entreprises, {.id = session::windows::Entreprises, .create = openOn})

const QString TfEntreprises1::NoCompanyMessage =
    QStringLiteral("Impossible de créer une adresse sans séléctionner une site");

// The stores are built in the initializer list, each parented to the window and registered under
// its object name by store(). The page builders in buildControls need them to exist already.
TfEntreprises1::TfEntreprises1(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent), CDSEntreprises20121(store(new TCDSEntreprises2012(this), "CDSEntreprises20121")),
      cdsEntreprisesAdresses1(store(new TcdsEntreprisesAdresses(this), "cdsEntreprisesAdresses1")),
      cdsEntreprisesContacts1(store(new TcdsEntreprisesContacts(this), "cdsEntreprisesContacts1")),
      cdsEntreprisesDocuments1(store(new TcdsEntreprisesDocuments(this), "cdsEntreprisesDocuments1")),
      cdsEntreprisesFacturation1(store(new TcdsEntreprisesFacturation(this), "cdsEntreprisesFacturation1")),
      cdsTransporteurs1(store(new TcdsTransporteurs(this), "cdsTransporteurs1")),
      cdsTransporteursRegions1(store(new TcdsTransporteursRegions(this), "cdsTransporteursRegions1"))
{
    setObjectName("TfEntreprises1");
    cdsEntreprisesContacts1->SetUIBdbConnected(true);
    CDSEntreprises20121->SetOdAfterPostNil(true);

    buildControls();
    installStoreHandlers();
    // UpdateBase is cleared only after the company store is open; the afterScroll handler
    // refreshes details only while UpdateBase is false. Addresses and documents are opened, while
    // the four other detail stores are opened empty.
    platform::runDataAction([this] {
        CDSEntreprises20121->open();
        CDSEntreprises20121->UpdateBase = false;
        // every detail store opens empty; each tab loads its rows when it shows
        for (TStore *store : std::initializer_list<TStore *>{cdsEntreprisesAdresses1, cdsEntreprisesDocuments1})
            store->open();
        for (TStore *store : std::initializer_list<TStore *>{cdsEntreprisesContacts1, cdsEntreprisesFacturation1,
                                                             cdsTransporteurs1, cdsTransporteursRegions1})
            store->openEmpty();
    });
    search_->showCategory(QStringLiteral("Clients"));
    applyCategoryRules(QStringLiteral("Clients"));
    setWindowTitle("Fiche Entreprises " + category());
    pgEntreprises->setCurrentWidget(identity_);
    resize(1024, 640);
}

QString TfEntreprises1::category() const
{
    return search_->category();
}

// Returns 0 when the store is closed, empty or holding a row being inserted, because an unsaved
// row has no usable ID_E. Callers treat any value <= 0 as "no company", so a row being typed never
// gets children.
qint64 TfEntreprises1::companyId() const
{
    const RecordSet &c = *CDSEntreprises20121;
    if (!c.isActive() || c.isEmpty() || c.state() == RecordSet::State::Insert)
        return 0;
    return c.field(QStringLiteral("ID_E")).asInt64();
}

// ---------------------------------------------------------------------------------------------- controls

void TfEntreprises1::buildControls()
{
    // The navigator drives the company store, and insertAppends adds new companies after the last
    // row.
    DBnEntreprises = bind(named(new DataNavigator, "DBnEntreprises"), CDSEntreprises20121);
    DBnEntreprises->setInsertAppends(true);
    bExploitation = named(new QPushButton(QStringLiteral("Exploitation")), "bExploitation");
    connect(bExploitation, &QPushButton::clicked, this, &TfEntreprises1::bExploitationClick);
    bImportExcel = named(new QPushButton(QStringLiteral("Importer Clients")), "bImportExcel");
    bImportExcel->setToolTip(QStringLiteral("Importer les clients et adresses depuis une liste Excel"));
    connect(bImportExcel, &QPushButton::clicked, this, &TfEntreprises1::bImportExcelClick);

    const platform::WindowBinder binder(*this);
    // The panel shares the company store; its two callbacks send category changes and search text
    // back into this window's handlers.
    search_ = new CompanySearchPanel(binder, CDSEntreprises20121);
    search_->onCategoryChanged = [this] { cbTypeComptesChange(); };
    search_->onSearch = [this](const QString &text) { eNomRechercheChange(text); };
    buildPages();
    layOut();
    // The address window is built after the pages because it needs the address store and the
    // database, and because showAddressWindow and beforePost refer to it.
    addressWindow_ = new CompanyAddressWindow(binder, cdsEntreprisesAdresses1, context().database, this);
}

void TfEntreprises1::buildPages()
{
    const platform::WindowBinder binder(*this);
    RecordSet *c = CDSEntreprises20121;
    fb::Database *db = context().database;
    identity_ = new CompanyIdentityPage(binder, c, db);
    addresses_ = new CompanyAddressesPage(binder, c, cdsEntreprisesAdresses1);
    addresses_->onEditAddress = [this] { showAddressWindow(); };
    billing_ = new CompanyBillingPage(binder, c, cdsEntreprisesFacturation1, db);
    contacts_ = new CompanyContactsPage(binder, c, cdsEntreprisesContacts1);
    documents_ = new CompanyDocumentsPage(binder, c, cdsEntreprisesDocuments1);
    pricing_ = new CarrierPricingPage(binder, c, cdsTransporteurs1, cdsTransporteursRegions1,
                                      pricing::ListeModelesTarifs(context().app().adAppli));
    // Contacts and documents can ask for a reload, which goes through RefreshDetails so that the
    // refreshing_ guard still applies.
    for (CompanyPage *page : std::initializer_list<CompanyPage *>{contacts_, documents_})
        page->onReload = [this] { RefreshDetails(); };

    pgEntreprises = named(new QTabWidget, "pgEntreprises");
    pgEntreprises->addTab(identity_, QStringLiteral("Entreprise"));
    pgEntreprises->addTab(addresses_, QStringLiteral("Adresses livraisons"));
    pgEntreprises->addTab(billing_, QStringLiteral("Adresse Facturation"));
    pgEntreprises->addTab(contacts_, QStringLiteral("Contatcs"));
    pgEntreprises->addTab(documents_, QStringLiteral("Documents"));
    pgEntreprises->addTab(pricing_, QStringLiteral("Taxes Transport"));
    pgEntreprises->addTab(buildCommentPage(), QStringLiteral("Commentaires"));
    pgEntreprises->addTab(buildCategoriesPage(), QStringLiteral("Categories"));
    // The categories tab is added and then hidden; applyCategoryRules hides it again on every
    // category change.
    pgEntreprises->setTabVisible(pgEntreprises->indexOf(tsCategories), false);
    // Each tab switch reloads, so a page only holds data for the current company once it is shown.
    connect(pgEntreprises, &QTabWidget::currentChanged, this, [this] { RefreshDetails(); });
}

QWidget *TfEntreprises1::buildCommentPage()
{
    tsCommentaires = named(new QWidget, "tsCommentaires");
    // The comment memo edits the company store's COMMENT field directly, so this tab needs no
    // loading.
    dbmComment = bind(named(new platform::DBMemo, "dbmComment"), CDSEntreprises20121);
    dbmComment->setDataField("COMMENT");
    (new QVBoxLayout(tsCommentaires))->addWidget(dbmComment);
    return tsCommentaires;
}

QWidget *TfEntreprises1::buildCategoriesPage()
{
    tsCategories = named(new QWidget, "tsCategories");
    auto *categories = new QFormLayout(tsCategories);
    categories->addRow(new QLabel(QStringLiteral("Catégories disponibles :")));
    categories->addRow(new QLabel(QStringLiteral("Catégories utilisées :")));
    return tsCategories;
}

// The top row holds the navigator, stretch, then the two buttons. The body gives all extra width
// to the tabs (stretch 1) and none to the search panel.
void TfEntreprises1::layOut()
{
    auto *top = new QHBoxLayout;
    top->addWidget(DBnEntreprises);
    top->addStretch(1);
    top->addWidget(bImportExcel);
    top->addWidget(bExploitation);
    auto *body = new QHBoxLayout;
    body->addWidget(search_);
    body->addWidget(pgEntreprises, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
}

// ---------------------------------------------------------------------------------------------- stores

void TfEntreprises1::installStoreHandlers()
{
    // The details follow the list only while UpdateBase is false.
    CDSEntreprises20121->afterScroll = [this](RecordSet &) {
        if (!CDSEntreprises20121->UpdateBase)
            RefreshDetails();
    };
    // A new company is prefilled with the current category and the most used country. A failure
    // here is only logged, so the new row is still made with whatever was set.
    CDSEntreprises20121->onNewRecord = [this](RecordSet &c) {
        if (CDSEntreprises20121->UpdateBase)
            return;
        try {
            c.field(QStringLiteral("CATEGORIES")).setAsString(category());
            c.field(QStringLiteral("PAYS")).setAsString(mostUsedCountry());
        } catch (const std::exception &e) {
            WriteLog("TfEntreprises1.CDSEntreprises20122NewRecord erreur: " + platform::errorText(e));
        }
    };
    installChildHandlers();
    // an address typed without its town cannot be delivered to: refused before it is written (the copy of the
    // company's own address the tab makes is the company's business)
    cdsEntreprisesAdresses1->beforePost = [this, write = cdsEntreprisesAdresses1->beforePost](RecordSet &address) {
        if (cdsEntreprisesAdresses1->UpdateBase && addressWindow_->isVisible() &&
            address.field(QStringLiteral("VILLE")).asString().trimmed().isEmpty()) {
            platform::ShowWarning(QStringLiteral("L'adresse n'a pas de ville : choisissez-la dans la liste des "
                                                 "villes du code postal ou tapez-la, puis validez."));
            throw platform::Abort();
        }
        if (write)
            write(address);
    };
}

// A company's rows are made for the current company, and only when there is one.
void TfEntreprises1::installChildHandlers()
{
    // Five child stores get these handlers; the billing store is not among them, so its rows get
    // neither the company check nor the stamped ID.
    for (TStore *child :
         std::initializer_list<TStore *>{cdsEntreprisesAdresses1, cdsEntreprisesContacts1, cdsEntreprisesDocuments1,
                                         cdsTransporteurs1, cdsTransporteursRegions1}) {
        child->beforeInsert = [this](RecordSet &set) { refuseWithoutCompany(set); };
        // The child pointer is captured, so one lambda body serves each store and picks its extra
        // fields by comparing pointers.
        child->onNewRecord = [this, child](RecordSet &) {
            if (!child->UpdateBase)
                return; // a row being loaded
            child->field(QStringLiteral("ID_ENTREPRISES")).setValue(CDSEntreprises20121->field("ID_E").asInt64());
            if (child == cdsEntreprisesDocuments1)
                child->field(QStringLiteral("DATE_ENR")).setAsDateTime(QDateTime::currentDateTime());
            if (child == cdsEntreprisesAdresses1) {
                // Calling mostUsedCountry queries the database and also refills the identity
                // page's country list as a side effect.
                child->field(QStringLiteral("PAYS")).setAsString(mostUsedCountry());
                child->field(QStringLiteral("CATEGORIES"))
                    .setAsString(CDSEntreprises20121->field(QStringLiteral("CATEGORIES")).asString());
            }
        };
    }
}

// Child records belong to a company: none is made while the list is empty.
void TfEntreprises1::refuseWithoutCompany(RecordSet &)
{
    // Uses the same test as every child insert: for example, a user pressing insert on the company
    // navigator gives companyId 0, so inserting a contact then shows the message and throws Abort.
    if (companyId() > 0)
        return;
    platform::ShowMessage(NoCompanyMessage);
    throw platform::Abort();
}

// Returns an empty list when there is no database or the query throws; the error goes to the log,
// not to the user.
QStringList TfEntreprises1::recentCountries()
{
    QStringList countries;
    try {
        if (context().database)
            ListRecentCountries(*context().database, countries);
    } catch (const std::exception &e) {
        WriteLog("TfEntreprises1.ListRecentCountries erreur: " + platform::errorText(e));
    }
    return countries;
}

// The most used country, "France" when none can be read; the company's country list is refilled with them.
QString TfEntreprises1::mostUsedCountry()
{
    const QStringList countries = recentCountries();
    identity_->showCountries(countries);
    // With an empty list, for example no database, a new company or address gets "France".
    return countries.isEmpty() ? QStringLiteral("France") : countries.first();
}

// ---------------------------------------------------------------------------------------------- category

void TfEntreprises1::applyCategoryRules(const QString &category)
{
    // Worked cases: "Sites" hides pricing and shows billing; "Fournisseurs" hides both;
    // "Transporteurs" shows pricing and hides billing; "Clients" shows both, and also shows the
    // two buttons.
    const bool sites = category == QLatin1String("Sites");
    const bool suppliers = category == QLatin1String("Fournisseurs");
    const bool carriers = category == QLatin1String("Transporteurs");
    pgEntreprises->setTabVisible(pgEntreprises->indexOf(pricing_), !suppliers && !sites);
    pgEntreprises->setTabVisible(pgEntreprises->indexOf(billing_), !suppliers && !carriers);
    pgEntreprises->setTabVisible(pgEntreprises->indexOf(tsCategories), false);
    identity_->applyCategory(category);
    billing_->applyCategory(category);
    pricing_->applyCategory(category);
    const bool clients = category == QLatin1String("Clients");
    bExploitation->setVisible(clients);
    bImportExcel->setVisible(clients);
}

// The rules and the title use the category the panel reports after showCategory, not the argument
// itself.
void TfEntreprises1::openCategory(const QString &category)
{
    search_->showCategory(category);
    applyCategoryRules(this->category());
    setWindowTitle("Fiche Entreprises " + this->category());
    SelectbaseEntreprise();
    pgEntreprises->setCurrentWidget(identity_);
}

// The search is cleared first, so that the old text does not filter the new category.
void TfEntreprises1::cbTypeComptesChange()
{
    setWindowTitle("Fiche Entreprises " + category());
    search_->clearSearch();
    platform::runDataAction([this] {
        // After emptyDataSet, RefreshDetails finds companyId 0 and empties every detail store.
        if (!CDSEntreprises20121->checkBrowseMode()) // a company being typed is kept when it can be
            CDSEntreprises20121->cancel();
        CDSEntreprises20121->emptyDataSet();
    });
    applyCategoryRules(category());
    RefreshDetails();
}

// Bound controls are turned off while the store refills, so they do not follow each row. A
// std::exception is shown as a warning, the controls come back on, and the details are refreshed
// once for the row that ends up current.
void TfEntreprises1::fillCompanies(const std::function<void()> &fill)
{
    CDSEntreprises20121->disableControls();
    try {
        fill();
    } catch (const std::exception &e) {
        platform::ShowWarning("erreur: " + platform::errorText(e));
    }
    CDSEntreprises20121->enableControls();
    RefreshDetails();
}

void TfEntreprises1::SelectbaseEntreprise()
{
    fillCompanies([this] { CDSEntreprises20121->SelectbaseEntreprise(category()); });
}

void TfEntreprises1::eNomRechercheChange(const QString &text)
{
    if (text.isEmpty())
        return; // the list keeps what it shows
    // The text is captured by value, because the lambda runs inside fillCompanies after this
    // frame's argument may change.
    fillCompanies([this, text] { CDSEntreprises20121->FiltreEntreprises(text, category()); });
}

// ---------------------------------------------------------------------------------------------- details

QList<RecordSet *> TfEntreprises1::detailStores() const
{
    return {cdsEntreprisesAdresses1,    cdsEntreprisesContacts1, cdsEntreprisesDocuments1,
            cdsEntreprisesFacturation1, cdsTransporteurs1,       cdsTransporteursRegions1};
}

// Closed stores are skipped, since emptying needs an open data set.
void TfEntreprises1::emptyDetailStores()
{
    for (RecordSet *store : detailStores())
        if (store->isActive())
            store->emptyDataSet();
}

// Only the tab showing is loaded; a failure goes to the log and the window stays usable.
void TfEntreprises1::RefreshDetails()
{
    // Re-entry returns at once: loading a page or emptying stores can fire the same triggers
    // again. If writing the log itself throws, that error is swallowed so the flag is always
    // reset.
    if (refreshing_ || !CDSEntreprises20121->isActive())
        return;
    refreshing_ = true;
    try {
        refreshCurrentTab();
    } catch (const std::exception &e) {
        try {
            WriteLog("CDSEntreprises20122AfterScroll erreur: " + platform::errorText(e));
        } catch (...) {
        }
    }
    refreshing_ = false;
}

void TfEntreprises1::refreshCurrentTab()
{
    // what was typed on the tab left is kept before the tabs load anew
    for (RecordSet *store : detailStores())
        if (store->isEditing())
            store->checkBrowseMode();
    // With no saved company, every detail store is emptied instead of loading a page.
    const qint64 id = companyId();
    if (id <= 0) {
        emptyDetailStores();
        return;
    }
    // Only CompanyPage widgets load; the comment and categories tabs are plain widgets, so the
    // cast gives null and nothing loads for them.
    if (auto *page = qobject_cast<CompanyPage *>(pgEntreprises->currentWidget()))
        page->load(id);
    // The database connection is dropped after each load.
    if (context().database)
        context().database->disconnect();
}

// ---------------------------------------------------------------------------------------------- buttons

void TfEntreprises1::bEnvoiMailClick()
{
    identity_->sendMail();
}

void TfEntreprises1::bOuvrirSiteClick()
{
    identity_->openWebSite();
}

void TfEntreprises1::DBImage1DblClick()
{
    identity_->loadLogo();
}

void TfEntreprises1::bValidefacturationClick()
{
    billing_->validate();
}

void TfEntreprises1::bExploitationClick()
{
    // The message is shown, and the operations window still opens after it.
    platform::ShowMessage(QStringLiteral("En cours de création"));
    openClientOperations();
}

// The client's operations (its deliveries and what it collected), by its code.
void TfEntreprises1::openClientOperations()
{
    // The ID_COURANT code of the current company is sent as "code"; an empty list stops here with
    // a message instead.
    if (CDSEntreprises20121->isEmpty()) {
        platform::ShowMessage(QStringLiteral("pas d'exploitation clients à montrer"));
        return;
    }
    session::navigation().openWindow(session::windows::ClientsExploitation,
                                     {{"code", CDSEntreprises20121->field(QStringLiteral("ID_COURANT")).asString()}});
}

void TfEntreprises1::bImportExcelClick()
{
    // Opens the import window by its registry name with no arguments.
    session::navigation().openWindow(QStringLiteral("import-clients"));
}

QStringList TfEntreprises1::addressCities(int row)
{
    return addressWindow_->addressCities(row);
}

void TfEntreprises1::showAddressWindow()
{
    // The address window gets a fresh list of recent countries each time it is shown.
    addressWindow_->showCentred(recentCountries());
}

void TfEntreprises1::bOkClick()
{
    addressWindow_->validate();
}

void TfEntreprises1::bIgnoreClick()
{
    addressWindow_->dismiss();
}
