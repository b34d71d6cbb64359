/*
 * Runs a simpler company card: one company store, a left band with the category combo, a search
 * line and a name grid, and a form of identity, contact, address and logo fields on the right.
 * Each keystroke in the search line restarts a 500 ms timer; on timeout the store is filtered by
 * the text and the chosen category. Changing the category empties the list instead of filling it.
 * A new company is prefilled with the category and the first recent country. An event filter
 * reloads the city list for the record's postal code and country each time the city box gains
 * focus, and empties the list when focus leaves.
 */
#include "reference/ui/TfEntreprises2015.h"

#include "db/DataFunctions.h"
#include "platform/Error.h"
#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DBImage.h"
#include "platform/dataware/DBText.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "reference/TCDSEntreprises2012.h"
#include "reference/TCompanyStore.h"
#include "session/Navigation.h"
#include "session/ui/WindowRegistry.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

using platform::DataColumn;
using platform::DataNavigator;

// Registered under the id "entreprises-2015"; the window arguments are ignored.
CADRELLE_WINDOW(entreprises_2015, {.id = "entreprises-2015",
                                   .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                                       return new TfEntreprises2015(context);
                                   }})

namespace {
// The category chosen at start, and the only one for which the carrier info button shows after a
// category change.
const QString kCarriers = QStringLiteral("Transporteurs");
const QString kCaption = QStringLiteral("Fiche Entreprises ");
} // namespace

TfEntreprises2015::TfEntreprises2015(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent), cdsEntreprises(store(new TCDSEntreprises2012(this), "cdsEntreprises", PendingEdit::Post))
{
    setObjectName("TfEntreprises2015");
    cdsEntreprises->SetUIBdbConnected(false);
    platform::runDataAction([this] { cdsEntreprises->open(); }); // no row until a search
    // The new-record handler is set after opening, so opening does not run newCompany.
    cdsEntreprises->onNewRecord = [this](platform::RecordSet &) { newCompany(); };

    // Debounce: each text change stops and restarts the timer, so typing "Tran" fast runs one
    // filter, 500 ms after the last letter.
    tSearch = named(new QTimer(this), "tSearch");
    tSearch->setInterval(500);
    connect(tSearch, &QTimer::timeout, this, [this] { tSearchTimer(); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(8);
    layout->addWidget(buildSearchBand());
    layout->addWidget(buildRecord(), 1);
    // Countries are filled after buildRecord, because DBcbPays only exists from then on.
    fillCountries();

    // as the menu opens it: the carriers
    setWindowTitle(kCaption + cbTypeComptes->currentText());
    // This tooltip replaces the "fournisseur" one set in buildRecord.
    dbeCpteExterne->setToolTip(QStringLiteral("N° de compte chez le Transporteur"));
    // The favourite list becomes "oui", "non", "Principal"; setFixedList means only these can be
    // chosen.
    dbCBFavori->addItem(QStringLiteral("Principal"));
    // Lists the first companies of the starting category, the carriers.
    SelectbaseEntreprise();
    resize(900, 560);
}

QWidget *TfEntreprises2015::buildSearchBand()
{
    pSearch = named(new QFrame, "pSearch");
    pSearch->setFixedWidth(200); // the band holds a whole company name
    auto *band = new QVBoxLayout(pSearch);
    band->setContentsMargins(0, 0, 0, 0);
    band->setSpacing(4);
    cbTypeComptes = named(new QComboBox, "cbTypeComptes");
    cbTypeComptes->addItems(CompanyCategories());
    cbTypeComptes->setToolTip(QStringLiteral("Choisissez le type de comptes"));
    // The category is set before the signal is connected, so no handler runs while
    // bInfosTransporteur is still unbuilt.
    cbTypeComptes->setCurrentText(kCarriers);
    connect(cbTypeComptes, &QComboBox::currentIndexChanged, this, [this] { cbTypeComptesChange(); });
    eNomRecherche = named(new QLineEdit, "eNomRecherche");
    eNomRecherche->setToolTip(QStringLiteral("marques ici le nom de l'Entreprise"));
    eNomRecherche->setPlaceholderText(QStringLiteral("Recherche de l'entreprise"));
    eNomRecherche->setClearButtonEnabled(true);
    connect(eNomRecherche, &QLineEdit::textChanged, this, [this] {
        tSearch->stop();
        tSearch->start();
    });
    dbgEntreprises = named(new platform::DataGrid, "dbgEntreprises");
    dbgEntreprises->setReadOnly(true);
    dbgEntreprises->setRowSelect(true);
    // The grid is read only with one name column; picking a row moves the store, and the form
    // follows it.
    dbgEntreprises->setColumns({DataColumn("NOM", QStringLiteral("Entreprises"), 150)});
    dbgEntreprises->horizontalHeader()->setStretchLastSection(true);
    bind(dbgEntreprises, cdsEntreprises);
    band->addWidget(cbTypeComptes);
    band->addWidget(eNomRecherche);
    band->addWidget(dbgEntreprises, 1);
    return pSearch;
}

QWidget *TfEntreprises2015::buildRecord()
{
    auto *right = new QWidget;
    auto *column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    // the company menu bar
    frmMenuEntreprise1 = named(new QFrame, "frmMenuEntreprise1");
    frmMenuEntreprise1->setFixedHeight(31);
    auto *menuBar = new QHBoxLayout(frmMenuEntreprise1);
    menuBar->setContentsMargins(0, 0, 0, 0);
    bInfosTransporteur = named(new QPushButton(QStringLiteral("Infos Transporteur")), "bInfosTransporteur");
    bInfosTransporteur->setMinimumSize(113, 29);
    bInfosTransporteur->setAutoDefault(false);
    connect(bInfosTransporteur, &QPushButton::clicked, this, [this] { bInfosTransporteurClick(); });
    menuBar->addWidget(bInfosTransporteur);
    menuBar->addStretch(1);
    column->addWidget(frmMenuEntreprise1);

    dbnvEntreprises = bind(named(new DataNavigator, "dbnvEntreprises"), cdsEntreprises);
    dbnvEntreprises->setVisibleButtons(DataNavigator::allButtons());
    dbnvEntreprises->setConfirmDelete(true);
    auto *navRow = new QHBoxLayout;
    navRow->addWidget(dbnvEntreprises);
    navRow->addStretch(1);
    column->addLayout(navRow);

    // Both helpers name the widget, bind it to the company store and set its field, so each form
    // field is one line below.
    auto edit = [this](const char *name, const char *field) {
        auto *e = bind(named(new platform::DBEdit, name), cdsEntreprises);
        e->setDataField(QString::fromLatin1(field));
        return e;
    };
    auto combo = [this](const char *name, const char *field) {
        auto *c = bind(named(new platform::DBComboBox, name), cdsEntreprises);
        c->setDataField(QString::fromLatin1(field));
        return c;
    };
    dbtID = bind(named(new platform::DBText, "dbtID"), cdsEntreprises);
    dbtID->setDataField("ID_E");
    dbeSiret = edit("dbeSiret", "SIRET");
    dbeCompte = edit("dbeCompte", "ID_COURANT");
    platform::WideEnoughFor(dbeCompte, CompanyCodeOf(QStringLiteral("Clients"), 1)); // "Cli0000000001" whole
    dbeCpteExterne = edit("dbeCpteExterne", "COMPTE_EXTERNE");
    dbeCpteExterne->setToolTip(QStringLiteral("N° de compte chez le fournisseur"));
    dbeTelephone = edit("dbeTelephone", "TELEPHONE");
    dbeTelecopie = edit("dbeTelecopie", "TELECOPIE");
    dbCourrielEntreprise = edit("dbCourrielEntreprise", "E_MAIL");
    dbeSiteWeb = edit("dbeSiteWeb", "SITE_WEB");
    dbeNom = edit("dbeNom", "NOM");
    dbeRue1 = edit("dbeRue1", "RUE_1");
    dbeRue2 = edit("dbeRue2", "RUE_2");
    DBeCP = edit("DBeCP", "CODE_POSTAL");
    DBcbVille = combo("DBcbVille", "VILLE");
    // The filter goes on the line edit as well, because an editable combo's focus events land on
    // its line edit.
    DBcbVille->installEventFilter(this);
    DBcbVille->lineEdit()->installEventFilter(this);
    DBcbPays = combo("DBcbPays", "PAYS");
    dbCBFavori = combo("dbCBFavori", "FAVORI");
    dbCBFavori->addItems({QStringLiteral("oui"), QStringLiteral("non")});
    dbCBFavori->setFixedList(true);
    dbiLogo = bind(named(new platform::DBImage, "dbiLogo"), cdsEntreprises);
    dbiLogo->setDataField("LOGO");
    dbiLogo->setStretch(false); // scaled to the box, proportions kept
    dbiLogo->setMinimumSize(160, 110);
    dbiLogo->setFrameShape(QFrame::StyledPanel);

    // a picture beside the e-mail and the web site (no action)
    auto withPicture = [](QWidget *field, QStyle::StandardPixmap pixmap, const char *name) {
        auto *row = new QHBoxLayout;
        row->setSpacing(4);
        auto *picture = new QLabel;
        picture->setObjectName(QString::fromLatin1(name));
        picture->setPixmap(field->style()->standardIcon(pixmap).pixmap(16, 16));
        row->addWidget(field, 1);
        row->addWidget(picture);
        return row;
    };

    auto *identity = new QGroupBox(QStringLiteral("Identité"));
    auto *identityForm = new QFormLayout(identity);
    identityForm->addRow(QStringLiteral("ID"), dbtID);
    identityForm->addRow(QStringLiteral("N° Siret"), dbeSiret);
    identityForm->addRow(QStringLiteral("Compte"), dbeCompte);
    identityForm->addRow(QStringLiteral("Compte externe"), dbeCpteExterne);
    identityForm->addRow(QStringLiteral("Favori :"), dbCBFavori);

    auto *contact = new QGroupBox(QStringLiteral("Contact"));
    auto *contactForm = new QFormLayout(contact);
    contactForm->addRow(QStringLiteral("Téléphone"), dbeTelephone);
    contactForm->addRow(QStringLiteral("Télécopie"), dbeTelecopie);
    contactForm->addRow(QStringLiteral("E_Mail"),
                        withPicture(dbCourrielEntreprise, QStyle::SP_MessageBoxInformation, "imgCourriel"));
    contactForm->addRow(QStringLiteral("Site Web"), withPicture(dbeSiteWeb, QStyle::SP_DriveNetIcon, "imgSiteWeb"));

    auto *address = new QGroupBox(QStringLiteral("Adresse"));
    auto *addressForm = new QFormLayout(address);
    addressForm->addRow(QStringLiteral("Nom"), dbeNom);
    addressForm->addRow(QStringLiteral("Rue"), dbeRue1);
    addressForm->addRow(QString(), dbeRue2);
    addressForm->addRow(QStringLiteral("Code Postal"), DBeCP);
    addressForm->addRow(QStringLiteral("Ville"), DBcbVille);
    addressForm->addRow(QStringLiteral("Pays"), DBcbPays);

    auto *logo = new QGroupBox(QStringLiteral("Logo"));
    auto *logoBox = new QVBoxLayout(logo);
    logoBox->addWidget(dbiLogo, 1);

    // Two equal columns: identity and contact on top, address and logo below.
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    grid->addWidget(identity, 0, 0);
    grid->addWidget(contact, 0, 1);
    grid->addWidget(address, 1, 0);
    grid->addWidget(logo, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addStretch(1);
    return right;
}

// The list stays empty without a database. The combo keeps the query's order, and newCompany reads
// item 0 as the most used country.
void TfEntreprises2015::fillCountries()
{
    QStringList countries;
    if (context().database)
        platform::runDataAction([&] { ListRecentCountries(*context().database, countries); });
    DBcbPays->clear();
    DBcbPays->addItems(countries);
}

// A failing selection shows a warning and leaves the list as it is.
void TfEntreprises2015::SelectbaseEntreprise()
{
    try {
        cdsEntreprises->SelectbaseEntreprise(cbTypeComptes->currentText());
    } catch (const std::exception &e) {
        platform::ShowWarning("erreur: " + platform::errorText(e));
    }
}

void TfEntreprises2015::cbTypeComptesChange()
{
    const QString category = cbTypeComptes->currentText();
    setWindowTitle(kCaption + category);
    bInfosTransporteur->setVisible(category == kCarriers);
    // Clearing the text restarts the timer, but tSearchTimer ignores empty text, so the list is
    // only emptied here. Unlike the larger card, any edit in progress is cancelled rather than
    // posted.
    eNomRecherche->clear();
    platform::runDataAction([this] {
        if (cdsEntreprises->isEditing())
            cdsEntreprises->cancel();
        cdsEntreprises->emptyDataSet();
    });
}

void TfEntreprises2015::tSearchTimer()
{
    // Stopping the timer makes each burst of typing run one filter.
    tSearch->stop();
    const QString text = eNomRecherche->text();
    if (text.isEmpty())
        return; // the list keeps what it shows
    cdsEntreprises->disableControls();
    platform::runDataAction([this, &text] { cdsEntreprises->FiltreEntreprises(text, cbTypeComptes->currentText()); });
    cdsEntreprises->enableControls();
}

// The country list is refilled before PAYS is read; with no countries, PAYS keeps whatever the new
// row holds.
void TfEntreprises2015::newCompany()
{
    if (cdsEntreprises->UpdateBase)
        return; // the store is filling itself
    cdsEntreprises->field("CATEGORIES").setAsString(cbTypeComptes->currentText());
    fillCountries();
    if (DBcbPays->count() > 0)
        cdsEntreprises->field("PAYS").setAsString(DBcbPays->itemText(0)); // the most used country
}

// Sends the current company's ID_E as "ID"; with no current row, only the message shows.
void TfEntreprises2015::bInfosTransporteurClick()
{
    if (!cdsEntreprises->isActive() || cdsEntreprises->isEmpty()) {
        platform::ShowMessage(QStringLiteral("Veuillez séléctionner un transporteur au préalable"));
        return;
    }
    session::navigation().openWindow(session::windows::TaxeTransport,
                                     {{QStringLiteral("ID"), cdsEntreprises->field("ID_E").asInt64()}});
}

// The city list offers the cities of the record's postal code while the city box has the focus.
bool TfEntreprises2015::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == DBcbVille || watched == DBcbVille->lineEdit()) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const QString shown = DBcbVille->currentText();
        QStringList cities;
        // Cities are looked up only on focus in, with a current row whose postal code and country
        // are both set. On focus out the list stays empty, so the box is cleared.
        if (event->type() == QEvent::FocusIn && cdsEntreprises->isActive() && !cdsEntreprises->isEmpty()) {
            const QString postalCode = cdsEntreprises->field("CODE_POSTAL").asString();
            const QString country = cdsEntreprises->field("PAYS").asString();
            if (!postalCode.isEmpty() && !country.isEmpty() && context().database)
                platform::runDataAction([&] { ListCities(*context().database, postalCode, country, cities); });
        }
        // Signals are blocked, so clearing and refilling send no change notices; the text the user
        // saw is then put back.
        const QSignalBlocker blocker(DBcbVille);
        DBcbVille->clear();
        DBcbVille->addItems(cities);
        DBcbVille->setEditText(shown);
    }
    // The event is always passed on to the base filter, so the combo still receives its focus
    // change.
    return DataWindow::eventFilter(watched, event);
}
