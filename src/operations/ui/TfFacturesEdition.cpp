#include "operations/ui/TfFacturesEdition.h"

#include "db/DataFunctions.h"
#include "operations/ExportFacture.h"
#include "operations/Facturation.h"
#include "operations/TcdsFactureDetails.h"
#include "operations/TcdsFactures.h"
#include "platform/Error.h"
#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/GridMenu.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/Messages.h"
#include "platform/report/Report.h"
#include "platform/widgets/TFloatingWindow.h"
#include "platform/widgets/TwmzDBDateTimePicker.h"
#include "reference/TCDSEntreprises2012.h"
#include "reference/TcdsEntreprisesFacturation.h"
#include "session/AppValues.h"
#include "session/Navigation.h"
#include "session/ui/WindowRegistry.h"
#include "platform/dataware/DateEdit.h"
#include "platform/dataware/WindowParts.h"

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

CADRELLE_WINDOW(facture, {.id = session::windows::Facture,
                          .create = [](WorkContext &context, const QVariantMap &args) -> QWidget * {
                              auto *window = new TfFacturesEdition(context);
                              if (args.contains(QStringLiteral("S_ID")))
                                  window->FactureUneLivraison(args.value(QStringLiteral("S_ID")).toLongLong());
                              else if (args.contains(QStringLiteral("ID")))
                                  window->OuvrirFacture(args.value(QStringLiteral("ID")).toLongLong());
                              else
                                  window->NouvelleFacture();
                              return window;
                          }})

namespace
{

using platform::DataColumn;


QLabel *note(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    return label;
}

QDateEdit *datePicker(const char *name)
{
    auto *edit = new platform::DateEdit(QDate::currentDate());
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return edit;
}

} // namespace

TfFacturesEdition::TfFacturesEdition(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent),
      cdsFacturesEditions(store(new TcdsFactures(this), "cdsFacturesEditions", PendingEdit::Post)),
      cdsFactureDetails1(store(new TcdsFactureDetails(this), "cdsFactureDetails1", PendingEdit::Post)),
      CDSEntreprises20121(store(new TCDSEntreprises2012(this), "CDSEntreprises20121", PendingEdit::Cancel)),
      cdsEntreprisesFacturation1(
          store(new TcdsEntreprisesFacturation(this), "cdsEntreprisesFacturation1", PendingEdit::Post))
{
    setObjectName(QStringLiteral("TfFacturesEdition"));
    setWindowTitle(QStringLiteral("Edition d'une facture"));
    cdsFacturesEditions->addCalculatedField(QStringLiteral("ID_Fact_Client"), platform::FieldType::String, 20);
    cdsFacturesEditions->onCalcFields = [](platform::RecordSet &set) {
        set.field(QStringLiteral("ID_Fact_Client"))
            .setAsString(operations::NumeroFactureClient(set.field(QStringLiteral("F_ID")).asString(),
                                                         set.field(QStringLiteral("ID")).asInt64()));
    };
    cdsFactureDetails1->setIndexFieldNames(QStringLiteral("ID_GROUPE_TRI;ID_TRI"));
    for (const char *money : {"PRIX_UNITAIRE", "PRIX_TOTAL"})
        cdsFactureDetails1->field(QLatin1String(money)).setDisplayFormat(QStringLiteral("0.00"));
    CDSEntreprises20121->SetOdAfterPostNil(true);

    facturation_ = std::make_unique<operations::Facturation>(context.db(), *cdsFacturesEditions, *cdsFactureDetails1,
                                                             context.app().aID_Sites, context.app().aMonnaie);

    auto *layout = new QVBoxLayout(this);
    auto *header = new QWidget;
    buildHeader(header);
    layout->addWidget(header);
    auto *middle = new QHBoxLayout;
    middle->addWidget(buildTabs(), 3);
    middle->addWidget(buildTotals(), 2);
    layout->addLayout(middle);
    layout->addWidget(buildLines(), 1);
    buildClientsWindow();
    buildImportWindows();
    resize(1120, 760);

    platform::runDataAction([this] {
        cdsFacturesEditions->openEmpty();
        cdsFactureDetails1->openEmpty();
        CDSEntreprises20121->open();
        CDSEntreprises20121->UpdateBase = false; // a client made in "Edition clients" is written
        cdsEntreprisesFacturation1->open();
    });
    connect(cdsFacturesEditions, &platform::RecordSet::currentChanged, this, [this] { invoiceMoved(); });
    pcFacture->setCurrentIndex(0);
}

TfFacturesEdition::~TfFacturesEdition() = default;

// A new invoice left without client or line is not kept.
void TfFacturesEdition::closeEvent(QCloseEvent *event)
{
    if (cdsFacturesEditions->state() == platform::RecordSet::State::Insert &&
        cdsFacturesEditions->field(QStringLiteral("C_ID_CLIENT")).isNull())
        cdsFacturesEditions->cancel();
    EditWindow::closeEvent(event);
}

void TfFacturesEdition::buildHeader(QWidget *area)
{
    auto edit = [this](const char *name, const char *field, int width = -1) {
        auto *e = named(new platform::DBEdit, name);
        bind(e, cdsFacturesEditions);
        e->setDataField(QString::fromLatin1(field));
        if (width > 0)
            e->setMaximumWidth(width);
        return e;
    };
    dbeID = edit("dbeID", "ID", 80);
    dbeID->setReadOnly(true);
    dbcbType = named(new platform::DBComboBox, "dbcbType");
    dbcbType->addItems(
        {QStringLiteral("Facture"), QStringLiteral("Facture d'avoir"), QStringLiteral("Facture Transport")});
    dbcbType->setFixedList(true);
    bind(dbcbType, cdsFacturesEditions);
    dbcbType->setDataField(QStringLiteral("F_TYPE"));
    dbdtpDateCreation = named(new TwmzDBDateTimePicker, "dbdtpDateCreation");
    bind(dbdtpDateCreation, cdsFacturesEditions);
    dbdtpDateCreation->setDataField(QStringLiteral("F_DATECREATION"));
    dbdtpDateCreation->setToolTip(QStringLiteral("format jj/mm/aaaa"));
    dbeNoFactPerso = edit("dbeNoFactPerso", "F_ID", 160);
    dbeNoFactPerso->setToolTip(QStringLiteral("Numéro de facture personalisée"));

    aPrefixageFacture = named(new QAction(QStringLiteral("Préfixage Facture"), this), "aPrefixageFacture");
    connect(aPrefixageFacture, &QAction::triggered, this,
            [this] { platform::runDataAction([this] { facturation_->Prefixer(true); }); });
    bNoPerso = named(new QToolButton, "bNoPerso");
    bNoPerso->setText(QStringLiteral("n° perso"));
    auto *menu = new QMenu(bNoPerso);
    menu->addAction(aPrefixageFacture);
    bNoPerso->setMenu(menu);
    bNoPerso->setPopupMode(QToolButton::InstantPopup);
    bNoPerso->setVisible(false);
    bValiderFacture = named(new QPushButton(QStringLiteral("Valider la facture")), "bValiderFacture");
    connect(bValiderFacture, &QPushButton::clicked, this,
            [this] { platform::runDataAction([this] { facturation_->Valider(); }); });

    DBNavigator1 = named(new platform::DataNavigator, "DBNavigator1");
    DBNavigator1->setVisibleButtons({platform::DataNavigator::First, platform::DataNavigator::Prior,
                                     platform::DataNavigator::Next, platform::DataNavigator::Last,
                                     platform::DataNavigator::Insert, platform::DataNavigator::Delete,
                                     platform::DataNavigator::Post, platform::DataNavigator::Cancel});
    DBNavigator1->setInsertAppends(true);
    bind(DBNavigator1, cdsFacturesEditions);

    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(platform::caption(QStringLiteral("Facture n°")));
    row->addWidget(dbeID);
    row->addSpacing(8);
    row->addWidget(platform::caption(QStringLiteral("Type :")));
    row->addWidget(dbcbType);
    row->addSpacing(8);
    row->addWidget(platform::caption(QStringLiteral("Date de création :")));
    row->addWidget(dbdtpDateCreation);
    row->addSpacing(8);
    row->addWidget(platform::caption(QStringLiteral("N° perso :")));
    row->addWidget(dbeNoFactPerso);
    row->addWidget(bNoPerso);
    row->addWidget(bValiderFacture);
    row->addStretch();
    row->addWidget(DBNavigator1);
}

QWidget *TfFacturesEdition::buildTabs()
{
    pcFacture = named(new QTabWidget, "pcFacture");
    auto form = [this](QWidget *page, const QList<std::tuple<const char *, const char *, const char *>> &rows) {
        auto *f = new QFormLayout(page);
        for (const auto &[label, name, field] : rows) {
            auto *e = named(new platform::DBEdit, name);
            bind(e, cdsFacturesEditions);
            e->setDataField(QString::fromLatin1(field));
            f->addRow(QString::fromUtf8(label), e);
        }
        return f;
    };

    auto *client = new QWidget;
    client->setObjectName(QStringLiteral("tsClient"));
    QFormLayout *clientForm = form(client, {{"Nom :", "dbeC_NOM", "C_NOM"},
                                            {"Adresse :", "dbeC_RUE_1", "C_RUE_1"},
                                            {"", "dbeC_RUE_2", "C_RUE_2"},
                                            {"Code postal :", "dbeC_CODE_POSTAL", "C_CODE_POSTAL"},
                                            {"Ville :", "dbeC_VILLE", "C_VILLE"},
                                            {"Pays :", "dbeC_PAYS", "C_PAYS"},
                                            {"Siret :", "dbeC_SIRET", "C_SIRET"},
                                            {"Siren :", "dbeF_SIREN", "F_SIREN"}});
    bClient = named(new QPushButton(QStringLiteral("Client")), "bClient");
    connect(bClient, &QPushButton::clicked, this, [this] { ClientClick(); });
    clientForm->addRow(QString(), bClient);
    pcFacture->addTab(client, QStringLiteral("Client"));

    auto *billing = new QWidget;
    billing->setObjectName(QStringLiteral("tsFacturation"));
    form(billing, {{"Nom :", "dbeF_NOM", "F_NOM"},
                   {"Adresse :", "dbeF_RUE_1", "F_RUE_1"},
                   {"", "dbeF_RUE_2", "F_RUE_2"},
                   {"Code postal :", "dbeF_CODE_POSTAL", "F_CODE_POSTAL"},
                   {"Ville :", "dbeF_VILLE", "F_VILLE"},
                   {"Pays :", "dbeF_PAYS", "F_PAYS"},
                   {"RCS :", "dbeF_RCS", "F_RCS"},
                   {"N° de TVA Intacommunautaire :", "dbeF_TVA_INTRACOMMUNAUTAIRE", "F_TVA_INTRACOMMUNAUTAIRE"},
                   {"Conditions de paiement :", "dbeF_CGA", "F_CGA"}});
    pcFacture->addTab(billing, QStringLiteral("Facturation"));

    auto *more = new QWidget;
    more->setObjectName(QStringLiteral("tsPlusDeDetails"));
    auto *grid = new QGridLayout(more);
    auto *echeance = named(new platform::DBEdit, "dbeF_ECHEANCE");
    bind(echeance, cdsFacturesEditions);
    echeance->setDataField(QStringLiteral("F_ECHEANCE"));
    grid->addWidget(platform::caption(QStringLiteral("Code échéance :")), 0, 0);
    grid->addWidget(echeance, 0, 1);
    grid->addWidget(note(QStringLiteral(
                        "(50 caractères pour définir  le mode de réglement ( ex: Traite à 30 jours fin de mois) )")),
                    1, 1);
    auto picker = [this](const char *name, const char *field) {
        auto *p = named(new TwmzDBDateTimePicker, name);
        bind(p, cdsFacturesEditions);
        p->setDataField(QString::fromLatin1(field));
        return p;
    };
    grid->addWidget(platform::caption(QStringLiteral("Terme :")), 2, 0);
    grid->addWidget(picker("dbdtpTerme", "F_TERME"), 2, 1);
    grid->addWidget(note(QStringLiteral("(Dernier jour  pour le paiement de la facture)")), 3, 1);
    grid->addWidget(platform::caption(QStringLiteral("Date de réglement :")), 4, 0);
    auto *paid = new QHBoxLayout;
    paid->addWidget(picker("dbdtpDateReglement", "F_DATE_REGLEMENT"));
    paid->addWidget(note(QStringLiteral("(réelle)")));
    paid->addStretch();
    grid->addLayout(paid, 4, 1);
    bAjouterEnTetes = named(new QPushButton(QStringLiteral("Ajouter nos en-têtes")), "bAjouterEnTetes");
    bAjouterEnTetes->setToolTip(QStringLiteral("A utiliser si la facture n'a pas valoriser nos en-têtes"));
    connect(bAjouterEnTetes, &QPushButton::clicked, this, [this] { AjouterEnTetesClick(); });
    grid->addWidget(bAjouterEnTetes, 5, 1, Qt::AlignLeft);
    grid->setRowStretch(6, 1);
    pcFacture->addTab(more, QStringLiteral("Plus de détails de facturations"));
    return pcFacture;
}

QWidget *TfFacturesEdition::buildTotals()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("pTotaux"));
    auto *grid = new QGridLayout(panel);
    auto edit = [this](const char *name, const char *field, bool readOnly) {
        auto *e = named(new platform::DBEdit, name);
        bind(e, cdsFacturesEditions);
        e->setDataField(QString::fromLatin1(field));
        e->setReadOnly(readOnly);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(130);
        return e;
    };
    dbePrixHT = edit("dbePrixHT", "F_PRIX_HT", true);
    dbeMAJC = edit("dbeMAJC", "F_MAJC", false);
    dbeMAJC->setToolTip(QStringLiteral("Surcharge Carburation"));
    dbePMAJC = edit("dbePMAJC", "F_PMAJC", true);
    dbeTVA = edit("dbeTVA", "F_TVA", false);
    dbePTVA = edit("dbePTVA", "F_PTVA", true);
    dbePrixTTC = edit("dbePrixTTC", "F_PRIX_TTC", true);
    dbeMonnaie = edit("dbeMonnaie", "F_MONNAIE", false);
    dbeMonnaie->setAlignment(Qt::AlignLeft);
    dbeMonnaie->setMaximumWidth(50);
    QFont bold = dbePrixTTC->font();
    bold.setBold(true);
    dbePrixTTC->setFont(bold);

    int row = 0;
    auto line = [&](const QString &text, QWidget *control, const QString &unit = {}) {
        grid->addWidget(platform::caption(text), row, 0);
        grid->addWidget(control, row, 1);
        if (!unit.isEmpty())
            grid->addWidget(platform::caption(unit), row, 2);
        ++row;
    };
    line(QStringLiteral("Prix total hors taxes :"), dbePrixHT);
    line(QStringLiteral("MAJC  :"), dbeMAJC, QStringLiteral("%"));
    line(QStringLiteral("Montant MAJC :"), dbePMAJC);
    line(QStringLiteral("TVA  :"), dbeTVA, QStringLiteral("%"));
    line(QStringLiteral("Montant TVA :"), dbePTVA);
    line(QStringLiteral("Prix TTC :"), dbePrixTTC);
    line(QStringLiteral("Monnaie de la facture :"), dbeMonnaie);

    bCalculFacture = named(new QPushButton(QStringLiteral("Calcul Facture")), "bCalculFacture");
    connect(bCalculFacture, &QPushButton::clicked, this, [this] { CalculFactureClick(); });
    bImprimer = named(new QPushButton(QStringLiteral("Imprimer")), "bImprimer");
    aImprimerFacture = named(new QAction(QStringLiteral("Imprimer Facture standard"), this), "aImprimerFacture");
    aImprimerFactureLogo =
        named(new QAction(QStringLiteral("Imprimer Facture standard avec logo"), this), "aImprimerFactureLogo");
    aImprimerListing = named(new QAction(QStringLiteral("Imprimer listing façon JB"), this), "aImprimerListing");
    connect(aImprimerFacture, &QAction::triggered, this, [this] { Imprimer(operations::ImpressionFacture::Standard); });
    connect(aImprimerFactureLogo, &QAction::triggered, this,
            [this] { Imprimer(operations::ImpressionFacture::AvecLogo); });
    connect(aImprimerListing, &QAction::triggered, this, [this] { Imprimer(operations::ImpressionFacture::Listing); });
    aExporterFacturX =
        named(new QAction(QStringLiteral("Exporter la facture électronique (Factur-X)"), this), "aExporterFacturX");
    connect(aExporterFacturX, &QAction::triggered, this, [this] { ExporterFacturX(); });
    auto *printMenu = new QMenu(bImprimer);
    printMenu->setObjectName(QStringLiteral("pmImprimer"));
    printMenu->addActions({aImprimerFacture, aImprimerFactureLogo, aImprimerListing});
    printMenu->addSeparator();
    printMenu->addAction(aExporterFacturX);
    bImprimer->setMenu(printMenu);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bCalculFacture);
    buttons->addWidget(bImprimer);
    buttons->addStretch();
    grid->addLayout(buttons, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
    return panel;
}

QWidget *TfFacturesEdition::buildLines()
{
    auto *area = new QWidget;
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    aImporterDetails = named(new QAction(QStringLiteral("Importer détails transport"), this), "aImporterDetails");
    aImporterDetailsJB =
        named(new QAction(QStringLiteral("Importer détails transport méthode JB"), this), "aImporterDetailsJB");
    aSupprimerDetail = named(new QAction(QStringLiteral("Supprimer le détail"), this), "aSupprimerDetail");
    connect(aImporterDetails, &QAction::triggered, this, [this] {
        showListing(false);
        fwImportStandard->Show();
        fwImportStandard->raise();
    });
    connect(aImporterDetailsJB, &QAction::triggered, this, [this] {
        showListing(true);
        fwImportJB->Show();
        fwImportJB->raise();
    });
    connect(aSupprimerDetail, &QAction::triggered, this, [this] { SupprimerDetailClick(); });

    auto grid = [this](const char *name, const QList<DataColumn> &columns, const QString &file) {
        auto *g = named(new platform::DataGrid, name);
        g->setColumns(columns);
        bind(g, cdsFactureDetails1);
        QMenu *menu = platform::GridContextMenu(g);
        menu->addActions({aImporterDetails, aImporterDetailsJB});
        menu->addSeparator();
        menu->addAction(aSupprimerDetail);
        platform::AddExcelExport(g, file);
        return g;
    };
    DBGridDetails = grid("DBGridDetails",
                         {{"ID_GROUPE_TRI", "Groupe", 55},
                          {"ID_TRI", "Tri", 35},
                          {"QUANTITE", "Quantité", 60},
                          {"REFERENCE", "Détails", 520},
                          {"PRIX_UNITAIRE", "Prix Unitaire", 95},
                          {"PRIX_TOTAL", "Prix", 95}},
                         QStringLiteral("facture.xlsx"));
    DBGridJB = grid("DBGridJB",
                    {{"JB_DATE", "Date", 80},
                     {"JB_CMR", "CMR", 100},
                     {"JB_RAMASSE", "Enlevé chez", 180},
                     {"REFERENCE", "Description", 360},
                     {"JB_LIVRAISON", "Livré chez", 180},
                     {"PRIX_TOTAL", "Prix", 90}},
                    QStringLiteral("listing.xlsx"));
    swLignes = named(new QStackedWidget, "swLignes");
    swLignes->addWidget(DBGridDetails);
    swLignes->addWidget(DBGridJB);

    bAffichage = named(new QPushButton(QStringLiteral("Affichage standard ou methode JB")), "bAffichage");
    connect(bAffichage, &QPushButton::clicked, this, [this] { AffichageClick(); });
    auto *tools = new QHBoxLayout;
    for (QAction *action : {aImporterDetails, aImporterDetailsJB, aSupprimerDetail}) {
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("b") + action->objectName().mid(1));
        button->setDefaultAction(action);
        tools->addWidget(button);
    }
    tools->addStretch();
    tools->addWidget(bAffichage);
    layout->addLayout(tools);
    layout->addWidget(swLignes, 1);
    return area;
}

void TfFacturesEdition::buildClientsWindow()
{
    fwClients = named(new TFloatingWindow(this), "fwClients");
    fwClients->setCaption(QStringLiteral("Edition clients"));
    auto *layout = new QVBoxLayout(fwClients);
    layout->setContentsMargins(6, 4, 6, 6);
    pcClients = named(new QTabWidget, "pcClients");

    auto *search = new QWidget;
    auto *searchLayout = new QVBoxLayout(search);
    eRechercheClient = named(new QLineEdit, "eRechercheClient");
    eRechercheClient->setPlaceholderText(QStringLiteral("Nom ou code du client (3 caractères au moins)"));
    connect(eRechercheClient, &QLineEdit::textChanged, this, [this](const QString &text) { searchClients(text); });
    connect(eRechercheClient, &QLineEdit::editingFinished, this, [this] { loadClientBilling(); });
    DBGridClients = named(new platform::DataGrid, "DBGridClients");
    DBGridClients->setColumns({{"NOM", "Nom", 175},
                               {"CODE_POSTAL", "Code postal", 75},
                               {"VILLE", "Ville", 115},
                               {"PAYS", "Pays", 65},
                               {"ID_COURANT", "Code", 105}});
    DBGridClients->setReadOnly(true);
    DBGridClients->setRowSelect(true);
    bind(DBGridClients, CDSEntreprises20121);
    connect(CDSEntreprises20121, &platform::RecordSet::currentChanged, this, [this] { loadClientBilling(); });
    searchLayout->addWidget(eRechercheClient);
    searchLayout->addWidget(DBGridClients, 1);
    searchLayout->addLayout(buildClientFields());
    pcClients->addTab(search, QStringLiteral("Client"));

    auto *billing = new QWidget;
    auto *form = new QFormLayout(billing);
    const std::tuple<const char *, const char *, const char *> fields[] = {
        {"Nom :", "dbeFactF_NOM", "F_NOM"},
        {"Adresse :", "dbeFactF_RUE_1", "F_RUE_1"},
        {"", "dbeFactF_RUE_2", "F_RUE_2"},
        {"Code postal :", "dbeFactF_CODE_POSTAL", "F_CODE_POSTAL"},
        {"Ville :", "dbeFactF_VILLE", "F_VILLE"},
        {"Pays :", "dbeFactF_PAYS", "F_PAYS"},
        {"Siren :", "dbeFactF_SIREN", "F_SIREN"},
        {"N° de TVA Intacommunautaire :", "dbeFactF_TVA_INTRACOMMUNAUTAIRE", "F_TVA_INTRACOMMUNAUTAIRE"},
        {"Echéance :", "dbeFactF_ECHEANCE", "F_ECHEANCE"}};
    for (const auto &[label, name, field] : fields) {
        auto *e = named(new platform::DBEdit, name);
        bind(e, cdsEntreprisesFacturation1);
        e->setDataField(QString::fromLatin1(field));
        form->addRow(QString::fromUtf8(label), e);
    }
    pcClients->addTab(billing, QStringLiteral("informations de facturation"));
    connect(pcClients, &QTabWidget::currentChanged, this, [this] { loadClientBilling(); });
    layout->addWidget(pcClients, 1);

    bAjouterALaFacture = named(new QPushButton(QStringLiteral("Ajouter à la facture")), "bAjouterALaFacture");
    bAbandonner = named(new QPushButton(QStringLiteral("Abandonner")), "bAbandonner");
    connect(bAjouterALaFacture, &QPushButton::clicked, this, [this] { AjouterALaFactureClick(); });
    connect(bAbandonner, &QPushButton::clicked, this, [this] { fwClients->Hide(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bAjouterALaFacture);
    buttons->addWidget(bAbandonner);
    layout->addLayout(buttons);
    fwClients->setGeometry(140, 90, 620, 380);
    fwClients->hide();
}

// A client that does not exist yet is made here: "+" adds it (category "Clients", the usual country), its
// fields are typed below the list and the navigator's post writes it with its own code.
QLayout *TfFacturesEdition::buildClientFields()
{
    dbnClients =
        editBar(CDSEntreprises20121, "dbnClients",
                {platform::DataNavigator::Insert, platform::DataNavigator::Post, platform::DataNavigator::Cancel});
    CDSEntreprises20121->onNewRecord = [this](platform::RecordSet &company) {
        company.field(QStringLiteral("CATEGORIES")).setAsString(QStringLiteral("Clients"));
        company.field(QStringLiteral("PAYS")).setAsString(DefaultCountry(context().database));
    };
    auto *fields = new QGridLayout;
    const std::tuple<const char *, const char *, const char *, int, int, int> edits[] = {
        {"Nom :", "dbeClientNOM", "NOM", 0, 0, 3},
        {"Adresse :", "dbeClientRUE_1", "RUE_1", 1, 0, 3},
        {"Code postal :", "dbeClientCODE_POSTAL", "CODE_POSTAL", 2, 0, 1},
        {"Ville :", "dbeClientVILLE", "VILLE", 2, 2, 1},
        {"Pays :", "dbeClientPAYS", "PAYS", 3, 0, 1}};
    for (const auto &[label, name, field, row, column, span] : edits) {
        auto *e = named(new platform::DBEdit, name);
        bind(e, CDSEntreprises20121);
        e->setDataField(QString::fromLatin1(field));
        fields->addWidget(platform::caption(QString::fromUtf8(label)), row, column);
        fields->addWidget(e, row, column + 1, 1, span);
    }
    fields->addWidget(dbnClients, 3, 2, 1, 2, Qt::AlignRight);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    return fields;
}

void TfFacturesEdition::buildImportWindows()
{
    auto window = [this](const char *name, const QString &title, QDateEdit *&from, QDateEdit *&to, const char *fromName,
                         const char *toName) {
        auto *fw = named(new TFloatingWindow(this), name);
        fw->setCaption(title);
        auto *layout = new QVBoxLayout(fw);
        layout->setContentsMargins(8, 6, 8, 8);
        from = datePicker(fromName);
        to = datePicker(toName);
        auto *dates = new QHBoxLayout;
        dates->addWidget(platform::caption(QStringLiteral("Entre")));
        dates->addWidget(from);
        dates->addWidget(platform::caption(QStringLiteral("et")));
        dates->addWidget(to);
        dates->addStretch();
        layout->addLayout(dates);
        fw->hide();
        return std::make_pair(fw, layout);
    };
    auto [standard, standardLayout] = window("fwImportStandard", QStringLiteral("Importer le détail transport"),
                                             dtpDebutStandard, dtpFinStandard, "dtpDebutStandard", "dtpFinStandard");
    fwImportStandard = standard;
    bCommencerImport = named(new QPushButton(QStringLiteral("Commencer l'importation")), "bCommencerImport");
    connect(bCommencerImport, &QPushButton::clicked, this, [this] { CommencerImportClick(); });
    standardLayout->addWidget(bCommencerImport, 0, Qt::AlignRight);
    fwImportStandard->setGeometry(320, 300, 360, 110);

    auto [jb, jbLayout] = window("fwImportJB", QStringLiteral("Importer le détail méthode JB"), dtpDebutJB, dtpFinJB,
                                 "dtpDebutJB", "dtpFinJB");
    fwImportJB = jb;
    bImporterTout = named(new QPushButton(QStringLiteral("Importer tout")), "bImporterTout");
    bImporterNonFacture = named(new QPushButton(QStringLiteral("Importer non facturé.")), "bImporterNonFacture");
    connect(bImporterTout, &QPushButton::clicked, this, [this] { ImporterJBClick(false); });
    connect(bImporterNonFacture, &QPushButton::clicked, this, [this] { ImporterJBClick(true); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bImporterTout);
    buttons->addWidget(bImporterNonFacture);
    jbLayout->addLayout(buttons);
    fwImportJB->setGeometry(340, 320, 380, 110);
}

// ---- the invoice ----------------------------------------------------------------------------------------

bool TfFacturesEdition::FactureUneLivraison(qint64 idLivraison)
{
    bool done = false;
    platform::runDataAction([&] {
        showListing(false);
        done = facturation_->FactureUneLivraison(idLivraison);
        if (!done)
            platform::ShowWarning(QStringLiteral("La livraison n° %1 est introuvable.").arg(idLivraison));
    });
    return done;
}

void TfFacturesEdition::NouvelleFacture()
{
    platform::runDataAction([this] {
        facturation_->NouvelleFacture();
        facturation_->ChargerLignes();
    });
}

void TfFacturesEdition::OuvrirFacture(qint64 idFacture)
{
    platform::runDataAction([&] {
        cdsFacturesEditions->SelectFacture(idFacture);
        invoiceMoved();
    });
}

// Moving to another invoice shows its lines.
void TfFacturesEdition::invoiceMoved()
{
    if (cdsFacturesEditions->state() == platform::RecordSet::State::Insert)
        return;
    try {
        facturation_->ChargerLignes();
    } catch (const std::exception &e) {
        platform::ShowWarning(platform::errorText(e));
    }
}

void TfFacturesEdition::AjouterEnTetesClick()
{
    platform::runDataAction([this] {
        if (cdsFacturesEditions->isEmpty() && !cdsFacturesEditions->isEditing())
            facturation_->NouvelleFacture();
        platform::ShowMessage(facturation_->AjouterNosEnTetes() ? QStringLiteral("En-têtes validés")
                                                                : QStringLiteral("En-têtes non validés "));
    });
}

void TfFacturesEdition::CalculFactureClick()
{
    platform::runDataAction([this] { facturation_->Recalculer(); });
}

void TfFacturesEdition::SupprimerDetailClick()
{
    platform::runDataAction([this] {
        if (facturation_->IdFacture() == 0)
            return;
        facturation_->SupprimerDetail();
    });
}

void TfFacturesEdition::CommencerImportClick()
{
    platform::runDataAction([this] {
        showListing(false);
        const int taken = facturation_->Importer(operations::ModeImport::Standard, dtpDebutStandard->date(),
                                                 dtpFinStandard->date(), false);
        fwImportStandard->Hide();
        if (taken == 0)
            platform::ShowMessage(QStringLiteral("Aucune livraison à facturer pour ce client sur cette période."));
    });
}

void TfFacturesEdition::ImporterJBClick(bool nonFactures)
{
    platform::runDataAction([&] {
        showListing(true);
        const int taken =
            facturation_->Importer(operations::ModeImport::Listing, dtpDebutJB->date(), dtpFinJB->date(), nonFactures);
        fwImportJB->Hide();
        fwImportStandard->Hide();
        if (taken == 0)
            platform::ShowMessage(QStringLiteral("Aucune livraison à facturer pour ce client sur cette période."));
    });
}

void TfFacturesEdition::AffichageClick()
{
    showListing(!listing_);
}

void TfFacturesEdition::showListing(bool listing)
{
    listing_ = listing;
    swLignes->setCurrentWidget(listing ? DBGridJB : DBGridDetails);
    cdsFactureDetails1->setIndexFieldNames(listing ? QStringLiteral("JB_DATE;ID_GROUPE_TRI")
                                                   : QStringLiteral("ID_GROUPE_TRI;ID_TRI"));
}

void TfFacturesEdition::Imprimer(operations::ImpressionFacture kind)
{
    try {
        if (cdsFacturesEditions->isEmpty() && !cdsFacturesEditions->isEditing()) {
            platform::ShowMessage(QStringLiteral("Aucune facture à imprimer."));
            return;
        }
        if (!facturation_->Valider())
            return;
        platform::report::Report report;
        QImage logo;
        if (kind == operations::ImpressionFacture::AvecLogo)
            logo = operations::LogoDuSite(context().db(), context().app().aID_Sites);
        operations::PreparerImpressionFacture(report, *cdsFacturesEditions, *cdsFactureDetails1, kind, logo,
                                              operations::CompteBancaireSociete(context().db()));
        session::navigation().showReport(report, this);
    } catch (const std::exception &e) {
        if (kind != operations::ImpressionFacture::Listing)
            platform::ShowWarning(platform::errorText(e));
    }
}

void TfFacturesEdition::ExporterFacturX()
{
    try {
        if (cdsFacturesEditions->isEmpty() && !cdsFacturesEditions->isEditing()) {
            platform::ShowMessage(QStringLiteral("Aucune facture à exporter."));
            return;
        }
        if (!facturation_->Valider() || (cdsFactureDetails1->isEditing() && !cdsFactureDetails1->post()))
            return;
        const QString numero = operations::NumeroFactureClient(
            cdsFacturesEditions->field(QStringLiteral("F_ID")).asString(), facturation_->IdFacture());
        const QString path = platform::chooseFileToSave(QStringLiteral("Exporter la facture électronique (Factur-X)"),
                                                        QStringLiteral("Documents PDF (*.pdf)"),
                                                        QStringLiteral("Facture %1.pdf").arg(numero));
        if (path.isEmpty())
            return;
        operations::ExporterFactureElectronique(context().db(), *cdsFacturesEditions, *cdsFactureDetails1, path);
        platform::ShowMessage(QStringLiteral("La facture électronique %1 est écrite dans « %2 ».").arg(numero, path));
    } catch (const std::exception &e) {
        platform::ShowWarning(platform::errorText(e));
    }
}

// ---- the client -----------------------------------------------------------------------------------------

void TfFacturesEdition::ClientClick()
{
    platform::runDataAction([this] {
        if (cdsEntreprisesFacturation1->isActive())
            cdsEntreprisesFacturation1->emptyDataSet();
        eRechercheClient->clear();
        pcClients->setCurrentIndex(0);
        fwClients->Show();
        fwClients->raise();
        eRechercheClient->setFocus();
    });
}

void TfFacturesEdition::searchClients(const QString &text)
{
    platform::runDataAction([&] { operations::ChercherClients(context().db(), *CDSEntreprises20121, text); });
}

// The billing data of the client under the cursor, while its tab shows.
void TfFacturesEdition::loadClientBilling()
{
    if (pcClients->currentIndex() != 1 || CDSEntreprises20121->isEmpty())
        return;
    platform::runDataAction([this] {
        operations::ChargerFacturationClient(*cdsEntreprisesFacturation1,
                                             operations::EnregistrementCourant(*CDSEntreprises20121));
    });
}

void TfFacturesEdition::AjouterALaFactureClick()
{
    platform::runDataAction([this] {
        if (CDSEntreprises20121->isEmpty()) {
            platform::ShowMessage(QStringLiteral("Choisissez un client dans la liste."));
            return;
        }
        const QVariantMap company = operations::EnregistrementCourant(*CDSEntreprises20121);
        if (cdsEntreprisesFacturation1->isEditing() && !cdsEntreprisesFacturation1->post())
            return;
        // the billing address of the chosen client, even when its tab was never shown
        if (cdsEntreprisesFacturation1->isEmpty() ||
            cdsEntreprisesFacturation1->field(QStringLiteral("ID_ENTREPRISE")).asInt64() !=
                company.value(QStringLiteral("ID_E")).toLongLong())
            operations::ChargerFacturationClient(*cdsEntreprisesFacturation1, company);
        if (cdsFacturesEditions->isEmpty() && !cdsFacturesEditions->isEditing())
            facturation_->NouvelleFacture();
        facturation_->AppliquerClient(company, operations::EnregistrementCourant(*cdsEntreprisesFacturation1));
        CDSEntreprises20121->emptyDataSet();
        cdsEntreprisesFacturation1->emptyDataSet();
        fwClients->Hide();
    });
}
