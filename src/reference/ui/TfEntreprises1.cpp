#include "reference/ui/TfEntreprises1.h"

#include "db/DataFunctions.h"
#include "platform/Error.h"
#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DBImage.h"
#include "platform/dataware/DBMemo.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/widgets/TFloatingWindow.h"
#include "platform/dataware/WindowParts.h"
#include "pricing/ModelesTarifs.h"
#include "pricing/TcdsTransporteurs.h"
#include "pricing/TcdsTransporteursRegions.h"
#include "reference/TCDSEntreprises2012.h"
#include "reference/TCompanyStore.h"
#include "reference/TcdsEntreprisesAdresses.h"
#include "reference/TcdsEntreprisesContacts.h"
#include "reference/TcdsEntreprisesDocuments.h"
#include "reference/TcdsEntreprisesFacturation.h"
#include "reference/TfrOLEBD.h"
#include "session/AppValues.h"
#include "session/Navigation.h"
#include "session/TConfig.h"
#include "session/ui/WindowRegistry.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::DataColumn;
using platform::DataNavigator;
using platform::RecordSet;

namespace {

// The window of each entry of "Comptes": a new window on its category.
QWidget *openOn(WorkContext &context, const QVariantMap &args)
{
    auto *w = new TfEntreprises1(context);
    w->openCategory(args.value(QStringLiteral("category"), QStringLiteral("Clients")).toString());
    return w;
}

// The address fields a company hands to its first delivery address.
const QStringList &addressFields()
{
    static const QStringList fields{"NOM", "RUE_1", "RUE_2", "CODE_POSTAL", "VILLE", "PAYS"};
    return fields;
}

QList<DataNavigator::Button> buttons(std::initializer_list<DataNavigator::Button> list) { return list; }

} // namespace

CADRELLE_WINDOW(entreprises, {.id = session::windows::Entreprises, .create = openOn})

const QString TfEntreprises1::NoCompanyMessage = QStringLiteral("Impossible de créer une adresse sans séléctionner une site");

TfEntreprises1::TfEntreprises1(const WorkContext &context, QWidget *parent)
    : DataWindow(parent), CDSEntreprises20121(named(new TCDSEntreprises2012(this), "CDSEntreprises20121")),
      cdsEntreprisesAdresses1(named(new TcdsEntreprisesAdresses(this), "cdsEntreprisesAdresses1")),
      cdsEntreprisesContacts1(named(new TcdsEntreprisesContacts(this), "cdsEntreprisesContacts1")),
      cdsEntreprisesDocuments1(named(new TcdsEntreprisesDocuments(this), "cdsEntreprisesDocuments1")),
      cdsEntreprisesFacturation1(named(new TcdsEntreprisesFacturation(this), "cdsEntreprisesFacturation1")),
      cdsTransporteurs1(named(new TcdsTransporteurs(this), "cdsTransporteurs1")),
      cdsTransporteursRegions1(named(new TcdsTransporteursRegions(this), "cdsTransporteursRegions1")),
      context_(context)
{
    setObjectName("TfEntreprises1");
    addStore(CDSEntreprises20121, PendingEdit::Post);
    addStore(cdsEntreprisesAdresses1, PendingEdit::Post);
    addStore(cdsEntreprisesContacts1, PendingEdit::Post);
    addStore(cdsEntreprisesDocuments1, PendingEdit::Post);
    addStore(cdsEntreprisesFacturation1, PendingEdit::Post);
    addStore(cdsTransporteurs1, PendingEdit::Post);
    addStore(cdsTransporteursRegions1, PendingEdit::Post);
    for (TStore *store : std::initializer_list<TStore *>{
             CDSEntreprises20121, cdsEntreprisesAdresses1, cdsEntreprisesContacts1, cdsEntreprisesDocuments1,
             cdsEntreprisesFacturation1, cdsTransporteurs1, cdsTransporteursRegions1})
        store->SetUIBDatabase(context.database);
    cdsEntreprisesContacts1->SetUIBdbConnected(true);
    CDSEntreprises20121->SetOdAfterPostNil(true);
    favoris_ = {QStringLiteral("oui"), QStringLiteral("non")};

    buildControls();
    installStoreHandlers();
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
    {
        const QSignalBlocker block(cbTypeComptes);
        cbTypeComptes->setCurrentText(QStringLiteral("Clients"));
    }
    applyCategoryRules(QStringLiteral("Clients"));
    setWindowTitle("Fiche Entreprises " + category());
    pgEntreprises->setCurrentWidget(tsEntreprise);
    resize(1024, 640);
}

QString TfEntreprises1::category() const { return cbTypeComptes->currentText(); }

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
    DBnEntreprises = bind(named(new DataNavigator, "DBnEntreprises"), CDSEntreprises20121);
    DBnEntreprises->setInsertAppends(true);

    cbTypeComptes = named(new QComboBox, "cbTypeComptes");
    cbTypeComptes->addItems(CompanyCategories());
    cbTypeComptes->setToolTip(QStringLiteral("Choisissez le type de comptes"));
    connect(cbTypeComptes, &QComboBox::currentTextChanged, this, [this] { cbTypeComptesChange(); });

    eNomRecherche = named(new QLineEdit, "eNomRecherche");
    eNomRecherche->setPlaceholderText(QStringLiteral("Recherche de l'entreprise"));
    eNomRecherche->setToolTip(QStringLiteral("marques ici le nom de l'Entreprise"));
    eNomRecherche->setClearButtonEnabled(true);
    connect(eNomRecherche, &QLineEdit::textChanged, this, &TfEntreprises1::eNomRechercheChange);

    dbgEntreprises = named(new platform::DataGrid, "dbgEntreprises");
    dbgEntreprises->setColumns({DataColumn("NOM", "Entreprises", 180)});
    dbgEntreprises->setReadOnly(true);
    dbgEntreprises->setRowSelect(true);
    bind(dbgEntreprises, CDSEntreprises20121);

    bExploitation = named(new QPushButton(QStringLiteral("Exploitation")), "bExploitation");
    connect(bExploitation, &QPushButton::clicked, this, &TfEntreprises1::bExploitationClick);
    bImportExcel = named(new QPushButton(QStringLiteral("Importer Clients")), "bImportExcel");
    bImportExcel->setToolTip(QStringLiteral("Importer les clients et adresses depuis une liste Excel"));
    connect(bImportExcel, &QPushButton::clicked, this, &TfEntreprises1::bImportExcelClick);

    pgEntreprises = named(new QTabWidget, "pgEntreprises");
    tsEntreprise = named(buildEntreprisePage(), "tsEntreprise");
    tsAdresses = named(buildAdressesPage(), "tsAdresses");
    tsFacturation = named(buildFacturationPage(), "tsFacturation");
    tsContacts = named(buildContactsPage(), "tsContacts");
    tsDocuments = named(buildDocumentsPage(), "tsDocuments");
    tsTaxes = named(buildTaxesPage(), "tsTaxes");
    tsCommentaires = named(new QWidget, "tsCommentaires");
    dbmComment = bind(named(new platform::DBMemo, "dbmComment"), CDSEntreprises20121);
    dbmComment->setDataField("COMMENT");
    (new QVBoxLayout(tsCommentaires))->addWidget(dbmComment);
    tsCategories = named(new QWidget, "tsCategories");
    auto *categories = new QFormLayout(tsCategories);
    categories->addRow(new QLabel(QStringLiteral("Catégories disponibles :")));
    categories->addRow(new QLabel(QStringLiteral("Catégories utilisées :")));
    pgEntreprises->addTab(tsEntreprise, QStringLiteral("Entreprise"));
    pgEntreprises->addTab(tsAdresses, QStringLiteral("Adresses livraisons"));
    pgEntreprises->addTab(tsFacturation, QStringLiteral("Adresse Facturation"));
    pgEntreprises->addTab(tsContacts, QStringLiteral("Contatcs"));
    pgEntreprises->addTab(tsDocuments, QStringLiteral("Documents"));
    pgEntreprises->addTab(tsTaxes, QStringLiteral("Taxes Transport"));
    pgEntreprises->addTab(tsCommentaires, QStringLiteral("Commentaires"));
    pgEntreprises->addTab(tsCategories, QStringLiteral("Categories"));
    pgEntreprises->setTabVisible(pgEntreprises->indexOf(tsCategories), false);
    connect(pgEntreprises, &QTabWidget::currentChanged, this, [this] { RefreshDetails(); });

    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(cbTypeComptes);
    left->addWidget(eNomRecherche);
    left->addWidget(dbgEntreprises, 1);
    auto *leftPanel = new QWidget;
    leftPanel->setLayout(left);
    leftPanel->setFixedWidth(215);

    auto *top = new QHBoxLayout;
    top->addWidget(DBnEntreprises);
    top->addStretch(1);
    top->addWidget(bImportExcel);
    top->addWidget(bExploitation);
    auto *body = new QHBoxLayout;
    body->addWidget(leftPanel);
    body->addWidget(pgEntreprises, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);

    buildAddressWindow();
}

namespace {
QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    return layout;
}

} // namespace


platform::DBEdit *TfEntreprises1::dbEdit(const char *name, RecordSet *store, const char *field)
{
    auto *edit = bind(named(new platform::DBEdit, name), store);
    edit->setDataField(QLatin1String(field));
    return edit;
}

QWidget *TfEntreprises1::buildEntreprisePage()
{
    RecordSet *c = CDSEntreprises20121;
    dbeSiret = dbEdit("dbeSiret", c, "SIRET");
    dbeCompte = dbEdit("dbeCompte", c, "ID_COURANT");
    platform::WideEnoughFor(dbeCompte, CompanyCodeOf(QStringLiteral("Clients"), 1)); // "Cli0000000001" whole
    dbeCpteExterne = dbEdit("dbeCpteExterne", c, "COMPTE_EXTERNE");
    dbeNom = dbEdit("dbeNom", c, "NOM");
    dbeRue1 = dbEdit("dbeRue1", c, "RUE_1");
    dbeRue2 = dbEdit("dbeRue2", c, "RUE_2");
    dbeCodePostal = dbEdit("dbeCodePostal", c, "CODE_POSTAL");
    dbeTelephone = dbEdit("dbeTelephone", c, "TELEPHONE");
    dbeTelecopie = dbEdit("dbeTelecopie", c, "TELECOPIE");
    dbeEMail = dbEdit("dbeEMail", c, "E_MAIL");
    dbeSiteWeb = dbEdit("dbeSiteWeb", c, "SITE_WEB");
    DBcbVille = bind(named(new platform::DBComboBox, "DBcbVille"), c);
    DBcbVille->setDataField("VILLE");
    DBcbVille->installEventFilter(this);
    DBcbPays = bind(named(new platform::DBComboBox, "DBcbPays"), c);
    DBcbPays->setDataField("PAYS");
    bEnvoiMail = named(new QPushButton(QStringLiteral("@")), "bEnvoiMail");
    bEnvoiMail->setToolTip(QStringLiteral("Envoyer un courriel"));
    connect(bEnvoiMail, &QPushButton::clicked, this, &TfEntreprises1::bEnvoiMailClick);
    bOuvrirSite = named(new QPushButton(QStringLiteral("www")), "bOuvrirSite");
    bOuvrirSite->setToolTip(QStringLiteral("Ouvrir le site"));
    bEnvoiMail->setFixedWidth(44);
    bOuvrirSite->setFixedWidth(44);
    connect(bOuvrirSite, &QPushButton::clicked, this, &TfEntreprises1::bOuvrirSiteClick);
    DBImage1 = bind(named(new platform::DBImage, "DBImage1"), c);
    DBImage1->setDataField("LOGO");
    DBImage1->setMinimumSize(180, 140);
    DBImage1->setToolTip(QStringLiteral("Double-cliquez pour charger le logo"));
    DBImage1->installEventFilter(this);

    auto *page = new QWidget;
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("N° Siret"), dbeSiret);
    form->addRow(QStringLiteral("Compte"), dbeCompte);
    form->addRow(QStringLiteral("Compte externe"), dbeCpteExterne);
    form->addRow(QStringLiteral("Nom"), dbeNom);
    form->addRow(QStringLiteral("Rue"), dbeRue1);
    form->addRow(QString(), dbeRue2);
    form->addRow(QStringLiteral("Code Postal"), dbeCodePostal);
    form->addRow(QStringLiteral("Ville"), DBcbVille);
    form->addRow(QStringLiteral("Pays"), DBcbPays);
    form->addRow(QStringLiteral("Téléphone"), dbeTelephone);
    form->addRow(QStringLiteral("Télécopie"), dbeTelecopie);
    form->addRow(QStringLiteral("E_Mail"), row({dbeEMail, bEnvoiMail}));
    form->addRow(QStringLiteral("Site Web"), row({dbeSiteWeb, bOuvrirSite}));
    auto *logo = new QVBoxLayout;
    logo->addWidget(platform::caption(QStringLiteral("Logo")));
    logo->addWidget(DBImage1);
    logo->addStretch(1);
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(form, 3);
    layout->addSpacing(12);
    layout->addLayout(logo, 2);
    return page;
}

QWidget *TfEntreprises1::buildAdressesPage()
{
    dbeAdrCompte = dbEdit("dbeAdrCompte", CDSEntreprises20121, "ID_COURANT");
    dbeAdrNom = dbEdit("dbeAdrNom", CDSEntreprises20121, "NOM");
    dbeAdrCompte->setReadOnly(true);
    dbeAdrNom->setReadOnly(true);
    dbgAdrssLivra = named(new platform::DataGrid, "dbgAdrssLivra");
    dbgAdrssLivra->setColumns({DataColumn("NOM", "Nom", 200), DataColumn("CODE_POSTAL", "Dep.", 70),
                               DataColumn("VILLE", "Ville", 180), DataColumn("PAYS", "Pays", 110)});
    dbgAdrssLivra->setReadOnly(true);
    bind(dbgAdrssLivra, cdsEntreprisesAdresses1);
    connect(dbgAdrssLivra, &QAbstractItemView::doubleClicked, this, &TfEntreprises1::showAddressWindow);
    DBnAdrssLivra = bind(named(new DataNavigator, "DBnAdrssLivra"), cdsEntreprisesAdresses1);
    DBnAdrssLivra->setVisibleButtons(buttons({DataNavigator::First, DataNavigator::Prior, DataNavigator::Next,
                                              DataNavigator::Last, DataNavigator::Insert, DataNavigator::Delete,
                                              DataNavigator::Edit, DataNavigator::Post}));
    DBnAdrssLivra->setInsertAppends(true);
    DBnAdrssLivra->beforeAction = [this](DataNavigator::Button b) {
        if (b == DataNavigator::Insert && CDSEntreprises20121->isEditing()) {
            platform::ShowMessage(
                QStringLiteral("Veuillez valider l'entreprise avant de saisir ses adresses de livraisons"));
            throw platform::Abort();
        }
        if (b == DataNavigator::Insert || b == DataNavigator::Edit)
            showAddressWindow();
    };

    auto *page = new QWidget;
    auto *head = new QHBoxLayout;
    head->addWidget(platform::caption(QStringLiteral("Compte Client")));
    head->addWidget(dbeAdrCompte);
    head->addSpacing(12);
    head->addWidget(platform::caption(QStringLiteral("Nom")));
    head->addWidget(dbeAdrNom, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(head);
    layout->addWidget(DBnAdrssLivra, 0, Qt::AlignLeft);
    layout->addWidget(dbgAdrssLivra, 1);
    return page;
}

QWidget *TfEntreprises1::buildFacturationPage()
{
    RecordSet *f = cdsEntreprisesFacturation1;
    RecordSet *c = CDSEntreprises20121;
    dbeFSiret = dbEdit("dbeFSiret", c, "SIRET");
    dbeFSiren = dbEdit("dbeFSiren", f, "F_SIREN");
    dbeFNom = dbEdit("dbeFNom", f, "F_NOM");
    dbeFRue1 = dbEdit("dbeFRue1", f, "F_RUE_1");
    dbeFRue2 = dbEdit("dbeFRue2", f, "F_RUE_2");
    dbeFCodePostal = dbEdit("dbeFCodePostal", f, "F_CODE_POSTAL");
    dbeFTelephone = dbEdit("dbeFTelephone", c, "TELEPHONE");
    dbeFTelecopie = dbEdit("dbeFTelecopie", c, "TELECOPIE");
    dbeFEcheance = dbEdit("dbeFEcheance", f, "F_ECHEANCE");
    dbeFEcheance->setToolTip(QStringLiteral("Marquez ici les condtions de règlements"));
    dbeFRcs = dbEdit("dbeFRcs", f, "F_RCS");
    dbeFCga = dbEdit("dbeFCga", f, "F_CGA");
    dbeFTva = dbEdit("dbeFTva", f, "F_TVA");
    dbeFTvaIntra = dbEdit("dbeFTvaIntra", f, "F_TVA_INTRACOMMUNAUTAIRE");
    dbprefixfact = dbEdit("dbprefixfact", f, "F_PREFIXE");
    dbeApe = dbEdit("dbeApe", c, "APE");
    DBcbFVille = bind(named(new platform::DBComboBox, "DBcbFVille"), f);
    DBcbFVille->setDataField("F_VILLE");
    DBcbFVille->installEventFilter(this);
    DBcbFPays = bind(named(new platform::DBComboBox, "DBcbFPays"), f);
    DBcbFPays->setDataField("F_PAYS");
    dbmPiedFacture = bind(named(new platform::DBMemo, "dbmPiedFacture"), c);
    dbmPiedFacture->setDataField("PIED_FACTURE");
    lprefixefact = named(new QLabel(QStringLiteral("Prefixe n° de facture :")), "lprefixefact");
    bValidefacturation =
        named(new QPushButton(QStringLiteral("Validez les informations de facturation")), "bValidefacturation");
    connect(bValidefacturation, &QPushButton::clicked, this, &TfEntreprises1::bValidefacturationClick);

    pgFacturation = named(new QTabWidget, "pgFacturation");
    auto *rcs = new QWidget;
    auto *rcsForm = new QFormLayout(rcs);
    rcsForm->addRow(QStringLiteral("RCS :"), dbeFRcs);
    rcsForm->addRow(QStringLiteral("CGA :"), dbeFCga);
    rcsForm->addRow(QStringLiteral("N° de TVA :"), dbeFTva);
    auto *intra = new QWidget;
    auto *intraForm = new QFormLayout(intra);
    intraForm->addRow(QStringLiteral("N° de TVA Intacommunautaire :"), dbeFTvaIntra);
    intraForm->addRow(lprefixefact, dbprefixfact);
    auto *pied = new QWidget;
    (new QVBoxLayout(pied))->addWidget(dbmPiedFacture);
    auto *ape = new QWidget;
    auto *apeForm = new QFormLayout(ape);
    apeForm->addRow(QStringLiteral("Code APE :"), dbeApe);
    pgFacturation->addTab(rcs, QStringLiteral("RCS-CGA-TVA"));
    pgFacturation->addTab(intra, QStringLiteral("TVA intra- Prefixe Facture"));
    pgFacturation->addTab(pied, QStringLiteral("Pied de facture"));
    pgFacturation->addTab(ape, QStringLiteral("Code APE"));

    auto *page = new QWidget;
    auto *identity = new QFormLayout;
    identity->addRow(QStringLiteral("N° Siret"), dbeFSiret);
    identity->addRow(QStringLiteral("N° Siren"), dbeFSiren);
    identity->addRow(QStringLiteral("Nom"), dbeFNom);
    identity->addRow(QStringLiteral("Rue"), dbeFRue1);
    identity->addRow(QString(), dbeFRue2);
    identity->addRow(QStringLiteral("Code Postal"), dbeFCodePostal);
    auto *contact = new QFormLayout;
    contact->addRow(QStringLiteral("Ville"), DBcbFVille);
    contact->addRow(QStringLiteral("Pays"), DBcbFPays);
    contact->addRow(QStringLiteral("Téléphone"), dbeFTelephone);
    contact->addRow(QStringLiteral("Télécopie"), dbeFTelecopie);
    contact->addRow(QStringLiteral("Echéance"), dbeFEcheance);
    auto *fields = new QHBoxLayout;
    fields->addLayout(identity, 1);
    fields->addSpacing(12);
    fields->addLayout(contact, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(fields);
    layout->addWidget(pgFacturation, 1);
    layout->addWidget(bValidefacturation, 0, Qt::AlignRight);
    return page;
}

QWidget *TfEntreprises1::buildContactsPage()
{
    RecordSet *k = cdsEntreprisesContacts1;
    dbgContacts = named(new platform::DataGrid, "dbgContacts");
    dbgContacts->setColumns({DataColumn("SURNOM", "Surnom", 160)});
    dbgContacts->setReadOnly(true);
    bind(dbgContacts, k);
    DBnContacts = bind(named(new DataNavigator, "DBnContacts"), k);
    DBnContacts->setInsertAppends(true);
    DBnContacts->onRefresh = [this] { RefreshDetails(); };
    dbeCNom = dbEdit("dbeCNom", k, "NOM");
    dbeCPrenom = dbEdit("dbeCPrenom", k, "PRENOM");
    dbeCSurnom = dbEdit("dbeCSurnom", k, "SURNOM");
    dbeCTelephone = dbEdit("dbeCTelephone", k, "TELEPHONE");
    dbeCCourriel = dbEdit("dbeCCourriel", k, "COURRIEL");
    dbmCCommentaire = bind(named(new platform::DBMemo, "dbmCCommentaire"), k);
    dbmCCommentaire->setDataField("COMMENTAIRE");

    auto *page = new QWidget;
    auto *list = new QVBoxLayout;
    list->addWidget(DBnContacts, 0, Qt::AlignLeft);
    list->addWidget(dbgContacts, 1);
    auto *card = new QFormLayout;
    card->addRow(QStringLiteral("Nom"), dbeCNom);
    card->addRow(QStringLiteral("Prénom"), dbeCPrenom);
    card->addRow(QStringLiteral("Surnom"), dbeCSurnom);
    card->addRow(QStringLiteral("Téléphone"), dbeCTelephone);
    card->addRow(QStringLiteral("Courriel"), dbeCCourriel);
    card->addRow(QStringLiteral("Commentaires"), dbmCCommentaire);
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(list, 2);
    layout->addSpacing(12);
    layout->addLayout(card, 3);
    return page;
}

QWidget *TfEntreprises1::buildDocumentsPage()
{
    RecordSet *d = cdsEntreprisesDocuments1;
    dbgDocuments = named(new platform::DataGrid, "dbgDocuments");
    dbgDocuments->setColumns({DataColumn("DATE_ENR", "Date", 130), DataColumn("DESIGNATION", "Désignation", 220)});
    dbgDocuments->setReadOnly(true);
    bind(dbgDocuments, d);
    DBnDocuments = bind(named(new DataNavigator, "DBnDocuments"), d);
    DBnDocuments->setVisibleButtons(buttons({DataNavigator::First, DataNavigator::Prior, DataNavigator::Next,
                                             DataNavigator::Last, DataNavigator::Insert, DataNavigator::Delete,
                                             DataNavigator::Post, DataNavigator::Cancel, DataNavigator::Refresh}));
    DBnDocuments->setInsertAppends(true);
    DBnDocuments->onRefresh = [this] { RefreshDetails(); };
    frOLEBDEntreprise = named(new TfrOLEBD, "frOLEBDEntreprise");
    frOLEBDEntreprise->ChampLibelle = QStringLiteral("DESIGNATION");
    frOLEBDEntreprise->ChampBlob = QStringLiteral("DOCUMENT");
    frOLEBDEntreprise->SetDatasetBlob(d);

    auto *page = new QWidget;
    auto *list = new QVBoxLayout;
    list->addWidget(DBnDocuments, 0, Qt::AlignLeft);
    list->addWidget(dbgDocuments, 1);
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(list, 1);
    layout->addWidget(frOLEBDEntreprise, 1);
    return page;
}

QWidget *TfEntreprises1::buildTaxesPage()
{
    RecordSet *t = cdsTransporteurs1;
    dbeTimbre = dbEdit("dbeTimbre", t, "T_TIMBRE");
    dbeMajoCarburant = dbEdit("dbeMajoCarburant", t, "T_MAJO_CARBURANT");
    dbeCRemboursementFixe = dbEdit("dbeCRemboursementFixe", t, "T_C_REMBOURSEMENT_FIXE");
    dbeCRemboursementVariable = dbEdit("dbeCRemboursementVariable", t, "T_C_REMBOURSEMENT_VARIABLE");
    dbeCRemboursementFraction = dbEdit("dbeCRemboursementFraction", t, "T_C_REMBOURSEMENT_FRACTION");
    dbePortDu = dbEdit("dbePortDu", t, "T_PORT_DU");
    dbeDomicile = dbEdit("dbeDomicile", t, "T_DOMICILE");
    dbeAssurance = dbEdit("dbeAssurance", t, "T_ASSURANCE");
    dbeAssuranceFraction = dbEdit("dbeAssuranceFraction", t, "T_ASSURANCE_FRACTION");
    dbeRegionParisienne = dbEdit("dbeRegionParisienne", t, "T_REGION_PARISIENNE");
    dbeAugmentation = dbEdit("dbeAugmentation", t, "T_AUGMENTATION");
    dbeSoldeEuropal = dbEdit("dbeSoldeEuropal", t, "EUROPAL_SOLDE");
    DBcbModeleTarifs = bind(named(new platform::DBComboBox, "DBcbModeleTarifs"), t);
    DBcbModeleTarifs->setDataField("T_MODELE");
    DBcbModeleTarifs->addItems(pricing::ListeModelesTarifs(context_.app().adAppli));
    dbCBFavori = bind(named(new platform::DBComboBox, "dbCBFavori"), CDSEntreprises20121);
    dbCBFavori->setFixedList(true);
    dbCBFavori->setDataField("FAVORI");
    DBnTaxes = bind(named(new DataNavigator, "DBnTaxes"), t);
    DBnTaxes->setVisibleButtons(buttons({DataNavigator::Post, DataNavigator::Cancel}));
    dbgRegions = named(new platform::DataGrid, "dbgRegions");
    dbgRegions->setColumns({DataColumn("DEP", "DEP", 50), DataColumn("DEPARTEMENT", "DEPARTEMENT", 150)});
    bind(dbgRegions, cdsTransporteursRegions1);
    DBnRegions = bind(named(new DataNavigator, "DBnRegions"), cdsTransporteursRegions1);
    DBnRegions->setInsertAppends(true);
    DBnRegions->setVisibleButtons(buttons({DataNavigator::First, DataNavigator::Prior, DataNavigator::Next,
                                           DataNavigator::Last, DataNavigator::Insert, DataNavigator::Delete,
                                           DataNavigator::Post, DataNavigator::Cancel}));

    auto pair = [](QWidget *a, const char *between, QWidget *b) {
        auto *l = new QHBoxLayout;
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(a);
        l->addWidget(new QLabel(QLatin1String(between)));
        if (b)
            l->addWidget(b);
        return l;
    };
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Timbre :"), dbeTimbre);
    form->addRow(QStringLiteral("Majoration carburant :"), pair(dbeMajoCarburant, "%", nullptr));
    form->addRow(QStringLiteral("Taxe Contre Remboursement :"), dbeCRemboursementFixe);
    form->addRow(QStringLiteral("Remboursement :"), pair(dbeCRemboursementVariable, "/", dbeCRemboursementFraction));
    form->addRow(QStringLiteral("Taxe Port Dû :"), dbePortDu);
    form->addRow(QStringLiteral("Taxe d'enlèvement hors domicile :"), dbeDomicile);
    form->addRow(QStringLiteral("Taxe assurance  : "), pair(dbeAssurance, "/", dbeAssuranceFraction));
    form->addRow(QStringLiteral("Taxe region Parisienne : "), dbeRegionParisienne);
    form->addRow(QStringLiteral("Augmentation :"), dbeAugmentation);
    form->addRow(QStringLiteral("Modèle de  Tarif:"), DBcbModeleTarifs);
    form->addRow(QStringLiteral("Favori :"), dbCBFavori);
    form->addRow(QStringLiteral("Solde initial europalettes :"), dbeSoldeEuropal);
    auto *taxesButtons = new QHBoxLayout;
    taxesButtons->addWidget(DBnTaxes);
    taxesButtons->addStretch(1);
    form->addRow(QString(), taxesButtons);
    auto *regions = new QGroupBox(QStringLiteral("Couronne Parisienne :"));
    auto *regionsLayout = new QVBoxLayout(regions);
    regionsLayout->addWidget(DBnRegions, 0, Qt::AlignLeft);
    regionsLayout->addWidget(dbgRegions, 1);

    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(form, 3);
    layout->addSpacing(12);
    layout->addWidget(regions, 2);
    return page;
}

void TfEntreprises1::buildAddressWindow()
{
    RecordSet *a = cdsEntreprisesAdresses1;
    fwEditAdresses = named(new TFloatingWindow(this), "fwEditAdresses");
    fwEditAdresses->setCaption(QStringLiteral("Edition des adresses d'enlèvement et de livraison"));
    fwEditAdresses->setShowButtons(false);
    fwEditAdresses->resize(600, 341);
    DBnFwAdresses = bind(named(new DataNavigator, "DBnFwAdresses"), a);
    DBnFwAdresses->setInsertAppends(true);
    DBnFwAdresses->setVisibleButtons(buttons({DataNavigator::Prior, DataNavigator::Next, DataNavigator::Insert,
                                              DataNavigator::Delete, DataNavigator::Cancel}));
    bOk = named(new QPushButton(QStringLiteral("OK")), "bOk");
    connect(bOk, &QPushButton::clicked, this, &TfEntreprises1::bOkClick);
    bIgnore = named(new QPushButton(QStringLiteral("Annuler")), "bIgnore");
    connect(bIgnore, &QPushButton::clicked, this, &TfEntreprises1::bIgnoreClick);
    dbgAdresses = named(new platform::DataGrid, "dbgAdresses");
    DataColumn id("ID", "ID", 50);
    id.readOnly = true;
    dbgAdresses->setColumns({id, DataColumn("NOM", "Nom", 150), DataColumn("CODE_POSTAL", "Dèp.", 60),
                             DataColumn("VILLE", "Ville", 130), DataColumn("PAYS", "Pays", 100)});
    bind(dbgAdresses, a);
    dbeFwTelephone = dbEdit("dbeFwTelephone", a, "TELEPHONE");
    dbeFwTelecopie = dbEdit("dbeFwTelecopie", a, "TELECOPIE");
    dbeFwEMail = dbEdit("dbeFwEMail", a, "E_MAIL");
    dbeFwRue1 = dbEdit("dbeFwRue1", a, "RUE_1");
    dbeFwRue2 = dbEdit("dbeFwRue2", a, "RUE_2");
    dbeFwHoraires = dbEdit("dbeFwHoraires", a, "HORAIRES");
    dbeFwInfos1 = dbEdit("dbeFwInfos1", a, "INFOS_1");
    dbeFwInfos2 = dbEdit("dbeFwInfos2", a, "INFOS_2");

    auto *tools = new QHBoxLayout;
    tools->addWidget(DBnFwAdresses);
    tools->addStretch(1);
    tools->addWidget(bOk);
    tools->addWidget(bIgnore);
    auto *fields = new QGridLayout;
    fields->addWidget(platform::caption(QStringLiteral("Téléphone")), 0, 0);
    fields->addWidget(dbeFwTelephone, 0, 1);
    fields->addWidget(platform::caption(QStringLiteral("Télécopie")), 0, 2);
    fields->addWidget(dbeFwTelecopie, 0, 3);
    fields->addWidget(platform::caption(QStringLiteral("E_Mail")), 1, 0);
    fields->addWidget(dbeFwEMail, 1, 1);
    fields->addWidget(platform::caption(QStringLiteral("Horaires")), 1, 2);
    fields->addWidget(dbeFwHoraires, 1, 3);
    fields->addWidget(platform::caption(QStringLiteral("Rue")), 2, 0);
    fields->addWidget(dbeFwRue1, 2, 1);
    fields->addWidget(dbeFwRue2, 2, 3);
    fields->addWidget(platform::caption(QStringLiteral("Infos")), 3, 0);
    fields->addWidget(dbeFwInfos1, 3, 1);
    fields->addWidget(dbeFwInfos2, 3, 3);
    auto *layout = new QVBoxLayout(fwEditAdresses);
    layout->addLayout(tools);
    layout->addWidget(dbgAdresses, 1);
    layout->addLayout(fields);
    fwEditAdresses->hide();
}


// ---------------------------------------------------------------------------------------------- stores

void TfEntreprises1::installStoreHandlers()
{
    CDSEntreprises20121->afterScroll = [this](RecordSet &) {
        if (!CDSEntreprises20121->UpdateBase)
            RefreshDetails();
    };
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
    for (TStore *child : std::initializer_list<TStore *>{cdsEntreprisesAdresses1, cdsEntreprisesContacts1,
                                                          cdsEntreprisesDocuments1, cdsTransporteurs1,
                                                          cdsTransporteursRegions1}) {
        child->beforeInsert = [this](RecordSet &set) { refuseWithoutCompany(set); };
        child->onNewRecord = [this, child](RecordSet &set) {
            if (!child->UpdateBase)
                return; // a row being loaded
            Q_UNUSED(set);
            child->field(QStringLiteral("ID_ENTREPRISES")).setValue(CDSEntreprises20121->field("ID_E").asInt64());
            if (child == cdsEntreprisesDocuments1)
                child->field(QStringLiteral("DATE_ENR")).setAsDateTime(QDateTime::currentDateTime());
            if (child == cdsEntreprisesAdresses1) {
                child->field(QStringLiteral("PAYS")).setAsString(mostUsedCountry());
                child->field(QStringLiteral("CATEGORIES"))
                    .setAsString(CDSEntreprises20121->field(QStringLiteral("CATEGORIES")).asString());
            }
        };
    }
    // an address typed without its town cannot be delivered to: refused before it is written (the copy of the
    // company's own address the tab makes is the company's business)
    cdsEntreprisesAdresses1->beforePost = [this, write = cdsEntreprisesAdresses1->beforePost](RecordSet &address) {
        if (cdsEntreprisesAdresses1->UpdateBase && fwEditAdresses->isVisible() &&
            address.field(QStringLiteral("VILLE")).asString().trimmed().isEmpty()) {
            platform::ShowWarning(QStringLiteral("L'adresse n'a pas de ville : choisissez-la dans la liste des "
                                                 "villes du code postal ou tapez-la, puis validez."));
            throw platform::Abort();
        }
        if (write)
            write(address);
    };
    connect(cdsEntreprisesDocuments1, &RecordSet::currentChanged, this, [this] {
        if (CDSEntreprises20121->isActive() && !CDSEntreprises20121->isEmpty())
            frOLEBDEntreprise->Titre = CDSEntreprises20121->field(QStringLiteral("NOM")).asString();
    });
}

// Child records belong to a company: none is made while the list is empty.
void TfEntreprises1::refuseWithoutCompany(RecordSet &)
{
    if (companyId() > 0)
        return;
    platform::ShowMessage(NoCompanyMessage);
    throw platform::Abort();
}

QStringList TfEntreprises1::recentCountries()
{
    QStringList countries;
    try {
        if (context_.database)
            ListRecentCountries(*context_.database, countries);
    } catch (const std::exception &e) {
        WriteLog("TfEntreprises1.ListRecentCountries erreur: " + platform::errorText(e));
    }
    return countries;
}

// The most used country, "France" when none can be read; the company's country list is refilled with them.
QString TfEntreprises1::mostUsedCountry()
{
    const QStringList countries = recentCountries();
    const QString current = DBcbPays->currentText();
    {
        const QSignalBlocker block(DBcbPays);
        DBcbPays->clear();
        DBcbPays->addItems(countries);
        DBcbPays->setEditText(current);
    }
    return countries.isEmpty() ? QStringLiteral("France") : countries.first();
}

// ---------------------------------------------------------------------------------------------- category

void TfEntreprises1::applyCategoryRules(const QString &category)
{
    const bool sites = category == QLatin1String("Sites");
    const bool suppliers = category == QLatin1String("Fournisseurs");
    const bool carriers = category == QLatin1String("Transporteurs");
    pgEntreprises->setTabVisible(pgEntreprises->indexOf(tsTaxes), !suppliers && !sites);
    pgEntreprises->setTabVisible(pgEntreprises->indexOf(tsFacturation), !suppliers && !carriers);
    pgEntreprises->setTabVisible(pgEntreprises->indexOf(tsCategories), false);
    dbeCpteExterne->setEnabled(!sites);
    dbeCpteExterne->setToolTip(suppliers  ? QStringLiteral("N° de compte chez le Fournisseur")
                               : carriers ? QStringLiteral("N° de compte chez le Transporteur")
                                          : QStringLiteral("N° de compte chez le Client"));
    lprefixefact->setVisible(sites);
    dbprefixfact->setVisible(sites);
    QStringList favoris{QStringLiteral("oui"), QStringLiteral("non")};
    if (carriers)
        favoris << QStringLiteral("Principal");
    if (favoris != favoris_ || dbCBFavori->count() == 0) {
        favoris_ = favoris;
        const QSignalBlocker block(dbCBFavori);
        dbCBFavori->clear();
        dbCBFavori->addItems(favoris_);
        const RecordSet &c = *CDSEntreprises20121;
        dbCBFavori->setCurrentIndex(c.isActive() && !c.isEmpty() ? dbCBFavori->findText(c.field("FAVORI").asString())
                                                                  : -1);
    }
    const bool clients = category == QLatin1String("Clients");
    bExploitation->setVisible(clients);
    bImportExcel->setVisible(clients);
}

void TfEntreprises1::openCategory(const QString &category)
{
    {
        const QSignalBlocker block(cbTypeComptes);
        cbTypeComptes->setCurrentText(category);
    }
    applyCategoryRules(this->category());
    setWindowTitle("Fiche Entreprises " + this->category());
    SelectbaseEntreprise();
    pgEntreprises->setCurrentWidget(tsEntreprise);
}

void TfEntreprises1::cbTypeComptesChange()
{
    setWindowTitle("Fiche Entreprises " + category());
    eNomRecherche->clear();
    platform::runDataAction([this] {
        if (!CDSEntreprises20121->checkBrowseMode()) // a company being typed is kept when it can be
            CDSEntreprises20121->cancel();
        CDSEntreprises20121->emptyDataSet();
    });
    applyCategoryRules(category());
    RefreshDetails();
}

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
    fillCompanies([this, text] { CDSEntreprises20121->FiltreEntreprises(text, category()); });
}

// ---------------------------------------------------------------------------------------------- details

QList<RecordSet *> TfEntreprises1::detailStores() const
{
    return {cdsEntreprisesAdresses1, cdsEntreprisesContacts1,    cdsEntreprisesDocuments1, cdsEntreprisesFacturation1,
            cdsTransporteurs1,       cdsTransporteursRegions1};
}

void TfEntreprises1::emptyDetailStores()
{
    for (RecordSet *store : detailStores())
        if (store->isActive())
            store->emptyDataSet();
}

// Only the tab showing is loaded; a failure goes to the log and the window stays usable.
void TfEntreprises1::RefreshDetails()
{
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
    const qint64 id = companyId();
    if (id <= 0) {
        emptyDetailStores();
        return;
    }
    QWidget *tab = pgEntreprises->currentWidget();
    if (tab == tsAdresses)
        ensureDeliveryAddress();
    else if (tab == tsDocuments) {
        cdsEntreprisesDocuments1->FiltreByIDEntreprise(id);
        frOLEBDEntreprise->Titre = CDSEntreprises20121->field(QStringLiteral("NOM")).asString();
    } else if (tab == tsContacts)
        cdsEntreprisesContacts1->FiltreByIDEntreprise(id);
    else if (tab == tsTaxes) {
        cdsTransporteurs1->selectTransporteurByIdEntreprises(int(id));
        cdsTransporteursRegions1->SelectTransportRegionaleByIdEntreprise(int(id));
    } else if (tab == tsFacturation)
        ensureBillingRow();
    if (context_.database)
        context_.database->disconnect();
}

// Every company seen here has its main address as its first delivery address.
void TfEntreprises1::ensureDeliveryAddress()
{
    const RecordSet &c = *CDSEntreprises20121;
    TcdsEntreprisesAdresses &a = *cdsEntreprisesAdresses1;
    a.FiltreAdresses(QString::number(companyId()), TTypeSqlAdresses::fSelectAdressesbyIDEntreprise,
                     c.field(QStringLiteral("CATEGORIES")).asString());
    if (!a.isEmpty())
        return;
    a.append();
    a.field(QStringLiteral("ID_ENTREPRISES")).setAsInt64(companyId());
    QStringList copied = addressFields();
    copied << "TELEPHONE" << "TELECOPIE" << "E_MAIL" << "ID_COURANT" << "CATEGORIES";
    for (const QString &name : copied)
        a.field(name).setValue(c.field(name).value());
    if (!a.post())
        a.cancel();
}

// A company without billing data gets a row made from its own address.
void TfEntreprises1::ensureBillingRow()
{
    const RecordSet &c = *CDSEntreprises20121;
    TcdsEntreprisesFacturation &f = *cdsEntreprisesFacturation1;
    f.disableControls();
    struct Enable {
        RecordSet &set;
        ~Enable() { set.enableControls(); }
    } enable{f};
    f.SelectByEntreprise(companyId());
    if (!f.isEmpty())
        return;
    f.append();
    f.field(QStringLiteral("ID_ENTREPRISE")).setAsInt64(companyId());
    for (const QString &name : addressFields())
        f.field("F_" + name).setValue(c.field(name).value());
    if (!f.post())
        f.cancel();
}

// ---------------------------------------------------------------------------------------------- cities

bool TfEntreprises1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBcbVille || watched == DBcbFVille) {
        auto *box = static_cast<platform::DBComboBox *>(watched);
        // the list's own pop-up takes the focus for a moment: the towns stay for the user to pick one
        const auto reason = [event] { return static_cast<QFocusEvent *>(event)->reason(); };
        if (event->type() == QEvent::FocusIn && reason() != Qt::PopupFocusReason)
            fillCities(box);
        else if (event->type() == QEvent::FocusOut && reason() != Qt::PopupFocusReason && !box->view()->isVisible())
            clearCities(box);
    } else if (watched == DBImage1 && event->type() == QEvent::MouseButtonDblClick) {
        DBImage1DblClick();
        return true;
    }
    return DataWindow::eventFilter(watched, event);
}

// The cities that the postal-code table gives for the company's own postal code and country.
void TfEntreprises1::fillCities(platform::DBComboBox *box)
{
    const RecordSet &c = *CDSEntreprises20121;
    QStringList cities;
    if (context_.database && c.isActive() && (!c.isEmpty() || c.isEditing())) { // a first company being added too
        const QString code = c.field(QStringLiteral("CODE_POSTAL")).asString();
        const QString country = c.field(QStringLiteral("PAYS")).asString();
        if (!code.isEmpty() && !country.isEmpty())
            platform::runDataAction([&] { ListCities(*context_.database, code, country, cities); });
    }
    const QString text = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(cities);
    // none current, so that Down picks the first town (adding items makes the first one current)
    box->setCurrentIndex(box->findText(text));
    box->setEditText(text);
}

void TfEntreprises1::clearCities(platform::DBComboBox *box)
{
    const QString text = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    box->setEditText(text);
}

// ---------------------------------------------------------------------------------------------- buttons

void TfEntreprises1::bEnvoiMailClick()
{
    const RecordSet &c = *CDSEntreprises20121;
    if (!c.isActive() || c.isEmpty())
        return;
    platform::openWithDesktop("mailto:" + c.field(QStringLiteral("E_MAIL")).asString() + "?subject=" + "&body=");
}

void TfEntreprises1::bOuvrirSiteClick()
{
    const RecordSet &c = *CDSEntreprises20121;
    if (!c.isActive() || c.isEmpty())
        return;
    const QString site = c.field(QStringLiteral("SITE_WEB")).asString();
    if (!site.isEmpty())
        platform::openWithDesktop(site);
}

void TfEntreprises1::DBImage1DblClick()
{
    const QString path = platform::chooseFileToOpen(
        QStringLiteral("Chargement du logo"),
        QStringLiteral("Images (*.bmp *.png *.jpg *.jpeg);;Image bmp (*.bmp);;Tous les fichiers (*)"),
        QDir::currentPath());
    if (path.isEmpty()) {
        platform::ShowMessage(QStringLiteral("Chargement du logo"));
        return;
    }
    RecordSet &c = *CDSEntreprises20121;
    if (!c.isActive() || c.isEmpty())
        return;
    try {
        if (!c.isEditing())
            c.edit();
        if (DBImage1->loadFromFile(path))
            c.post();
    } catch (const std::exception &e) {
        platform::ShowWarning("Impossible de charger l'image: " + platform::errorText(e));
    }
}

void TfEntreprises1::bValidefacturationClick()
{
    if (cdsEntreprisesFacturation1->isEditing())
        platform::runDataAction([this] { cdsEntreprisesFacturation1->post(); });
}

void TfEntreprises1::bExploitationClick()
{
    platform::ShowMessage(QStringLiteral("En cours de création"));
    openClientOperations();
}

// The client's operations (its deliveries and what it collected), by its code.
void TfEntreprises1::openClientOperations()
{
    if (CDSEntreprises20121->isEmpty()) {
        platform::ShowMessage(QStringLiteral("pas d'exploitation clients à montrer"));
        return;
    }
    session::navigation().openWindow(session::windows::ClientsExploitation,
                                     {{"code", CDSEntreprises20121->field(QStringLiteral("ID_COURANT")).asString()}});
}

void TfEntreprises1::bImportExcelClick() { session::navigation().openWindow(QStringLiteral("import-clients")); }

// The cities of the postal code an address row holds as its city is edited (a code just typed included).
QStringList TfEntreprises1::addressCities(int row)
{
    const RecordSet &a = *cdsEntreprisesAdresses1;
    QStringList cities;
    const platform::Field *code = a.findField(QStringLiteral("CODE_POSTAL"));
    const platform::Field *country = a.findField(QStringLiteral("PAYS"));
    if (!context_.database || !code || !country || row < 0)
        return cities;
    const bool editing = a.isEditing() && row == a.currentRow();
    const QString postalCode = (editing ? code->asString() : a.valueAt(row, code->index()).toString()).trimmed();
    QString place = (editing ? country->asString() : a.valueAt(row, country->index()).toString()).trimmed();
    if (postalCode.isEmpty())
        return cities;
    if (place.isEmpty())
        place = QStringLiteral("France");
    platform::runDataAction([&] { ListCities(*context_.database, postalCode, place, cities); });
    cities.removeDuplicates();
    return cities;
}

void TfEntreprises1::showAddressWindow()
{
    QList<DataColumn> columns = dbgAdresses->columns();
    DataColumn &ville = columns[dbgAdresses->columnOfField(QStringLiteral("VILLE"))];
    ville.pickList.clear();
    ville.pickListOf = [this](int row) { return addressCities(row); };
    ville.freeText = true; // a town the postal-code table lacks is typed in
    QStringList countries = recentCountries();
    if (countries.isEmpty())
        countries << QStringLiteral("France");
    columns[dbgAdresses->columnOfField(QStringLiteral("PAYS"))].pickList = countries;
    dbgAdresses->setColumns(columns);
    fwEditAdresses->move(qMax(0, (width() - fwEditAdresses->width()) / 2),
                         qMax(0, (height() - fwEditAdresses->height()) / 2));
    fwEditAdresses->Show();
    fwEditAdresses->raise();
}

void TfEntreprises1::bOkClick()
{
    bool posted = true;
    if (cdsEntreprisesAdresses1->isEditing())
        platform::runDataAction([&] { posted = cdsEntreprisesAdresses1->post(); });
    if (!posted || cdsEntreprisesAdresses1->isEditing())
        return; // refused: the window stays for the user to mend the address
    fwEditAdresses->Hide();
}

void TfEntreprises1::bIgnoreClick()
{
    cdsEntreprisesAdresses1->cancel();
    fwEditAdresses->Hide();
}
