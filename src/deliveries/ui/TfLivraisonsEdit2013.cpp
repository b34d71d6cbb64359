#include "deliveries/ui/TfLivraisonsEdit2013.h"

#include "db/DataFunctions.h"
#include "deliveries/LivraisonEdition.h"
#include "deliveries/TcdsLivraisons2013.h"
#include "platform/stop/Stop.h"
#include "deliveries/TcdsLivraisonsDocs.h"
#include "deliveries/TcdsLivraisonsEtapes.h"
#include "deliveries/ui/CarrierPicker.h"
#include "deliveries/ui/FwEditAdresses.h"
#include "platform/Error.h"
#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DBImage.h"
#include "platform/dataware/DBMemo.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/fb/Database.h"
#include "platform/money/Currency.h"
#include "platform/desktop/Messages.h"
#include "platform/recordset/Abort.h"
#include "platform/widgets/TFloatingWindow.h"
#include "platform/widgets/TwmzDBDateTimePicker.h"
#include "platform/dataware/WindowParts.h"
#include "pricing/CalculPrixSites.h"
#include "pricing/TdmCalculTrans.h"
#include "reference/TCDSEntreprises.h"
#include "reference/TCDSEntreprises2012.h"
#include "reference/TcdsEntreprisesDocuments.h"
#include "reference/TfrOLEBD.h"
#include "session/AppValues.h"
#include "session/Navigation.h"
#include "session/TConfig.h"
#include "session/ui/WindowRegistry.h"

#include <QComboBox>
#include <algorithm>
#include <QGridLayout>
#include <algorithm>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

CADRELLE_WINDOW(livraison_edit, {.id = session::windows::Livraison,
                                 .create = [](WorkContext &context, const QVariantMap &args) -> QWidget * {
                                     return new TfLivraisonsEdit2013(context, args);
                                 }})

namespace {



// A grid of captions and controls in two columns of pairs.
class FieldGrid : public QGridLayout
{
public:
    explicit FieldGrid(QWidget *parent = nullptr) : QGridLayout(parent)
    {
        setHorizontalSpacing(8);
        setVerticalSpacing(5);
    }
    // One caption and its controls, on a row and a pair of columns (0 or 1), spanning `span` pairs.
    void add(int row, int pair, const QString &text, QWidget *control, int span = 1)
    {
        addWidget(platform::fieldCaption(text), row, pair * 2);
        addWidget(control, row, pair * 2 + 1, 1, span * 2 - 1);
    }
    void add(int row, int pair, const QString &text, QLayout *controls, int span = 1)
    {
        addWidget(platform::fieldCaption(text), row, pair * 2);
        addLayout(controls, row, pair * 2 + 1, 1, span * 2 - 1);
    }
};

QHBoxLayout *row(std::initializer_list<QWidget *> widgets, int stretchOf = 0)
{
    auto *layout = new QHBoxLayout;
    layout->setSpacing(4);
    int i = 0;
    for (QWidget *w : widgets)
        layout->addWidget(w, i++ == stretchOf ? 1 : 0);
    return layout;
}

} // namespace

TfLivraisonsEdit2013::TfLivraisonsEdit2013(const WorkContext &context, const QVariantMap &args, QWidget *parent)
    : EditWindow(context, parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Edition des livraisons 2013"));
    fb::Database *db = context.database;

    CDSLivraisonsEdit = store(new TcdsLivraisons2013(this), "CDSLivraisonsEdit", PendingEdit::Post);
    CDSEntreprisesClients = store(new TCDSEntreprises(this), "CDSEntreprisesClients", PendingEdit::Cancel);
    CDSEntreprisesClients->TypeCompte = QStringLiteral("Clients");
    CDSClientsDetails = store(new TCDSEntreprises2012(this), "CDSClientsDetails", PendingEdit::Cancel);
    CDSClientsDetails->SetOdAfterPostNil(true);
    cdsEntreprisesDocuments1 =
        store(new TcdsEntreprisesDocuments(this), "cdsEntreprisesDocuments1", PendingEdit::Cancel);
    cdsLivraisonsDocs1 = store(new TcdsLivraisonsDocs(this), "cdsLivraisonsDocs1", PendingEdit::Post);
    cdsLivraisonsEtapes1 = store(new TcdsLivraisonsEtapes(this), "cdsLivraisonsEtapes1", PendingEdit::Cancel);
    cdsPriceDetails = named(new platform::RecordSet(this), "cdsPriceDetails");
    pricing::PreparerResultatPrix(*cdsPriceDetails);

    tClientDetails = named(new QTimer(this), "tClientDetails");
    tClientDetails->setSingleShot(true);
    tClientDetails->setInterval(300);
    connect(tClientDetails, &QTimer::timeout, this, [this] { RechargerDetailsClient(); });

    // ---- Layout ----
    DBnLivraisonsEdit = editBar(CDSLivraisonsEdit, "DBnLivraisonsEdit",
                                {platform::DataNavigator::Delete, platform::DataNavigator::Edit,
                                 platform::DataNavigator::Post, platform::DataNavigator::Cancel});
    auto *top = new QHBoxLayout;
    top->addWidget(DBnLivraisonsEdit);
    top->addStretch();

    PageControlBase = named(new QTabWidget, "PageControlBase");
    PageControlBase->addTab(buildClientsPage(), QStringLiteral("Clients"));
    PageControlBase->widget(0)->setObjectName(QStringLiteral("tsClients"));
    PageControlBase->addTab(buildAddressPage(QStringLiteral("R_"), QStringLiteral("Nom dépot"), bRamasse, "bRamasse"),
                            QStringLiteral("Adresse ramasse"));
    PageControlBase->widget(1)->setObjectName(QStringLiteral("tsRamasse"));
    PageControlBase->addTab(buildAddressPage(QStringLiteral("L_"), QStringLiteral("Nom Destinataire"),
                                             AdvSBEditLivraison, "AdvSBEditLivraison"),
                            QStringLiteral("Adresse livraison"));
    PageControlBase->widget(2)->setObjectName(QStringLiteral("tsLivraison"));
    PageControlBase->addTab(buildLogistiquePage(), QStringLiteral("Logistique"));
    PageControlBase->widget(3)->setObjectName(QStringLiteral("tsLogistique"));

    auto *upper = new QHBoxLayout;
    upper->addWidget(PageControlBase, 1);
    upper->addWidget(buildMoneyPanel());

    pgTransport = named(new QTabWidget, "pgTransport");
    pgTransport->addTab(buildTransportPage(), QStringLiteral("Transporteurs"));
    pgTransport->addTab(buildStagesPage(), QStringLiteral("Etapes"));
    pgTransport->addTab(buildDocumentsPage(), QStringLiteral("Documents"));
    connect(pgTransport, &QTabWidget::currentChanged, this, [this] { pageShown(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addLayout(top);
    layout->addLayout(upper, 3);
    layout->addWidget(pgTransport, 2);

    buildClientsWindow();
    fwEditAdresses = new FwEditAdresses(db, this);

    // ---- The order ----
    CDSLivraisonsEdit->onNewRecord = [this](platform::RecordSet &order) { newOrder(order); };
    CDSLivraisonsEdit->afterPost = [this](platform::RecordSet &) { afterSave(); };
    CDSLivraisonsEdit->alsoWrite = [this](fb::Transaction &transaction) { writeFirstStage(transaction); };
    // the window's checks come before the store writes the order
    CDSLivraisonsEdit->beforePost = [this, write = CDSLivraisonsEdit->beforePost](platform::RecordSet &order) {
        beforeSave();
        if (write)
            write(order);
    };
    connect(CDSLivraisonsEdit, &platform::RecordSet::fieldChanged, this,
            [this](int, int index) { updateMargin(index); });
    connect(CDSLivraisonsEdit, &platform::RecordSet::currentChanged, this, [this] {
        tClientDetails->start();
        pageShown();
    });

    const qint64 sId = args.value(QStringLiteral("S_ID")).toLongLong();
    if (sId > 0) {
        setWindowTitle(QStringLiteral("Modification de l'enregistrement n° : ") + QString::number(sId));
        CDSLivraisonsEdit->OpenLivraison(sId);
        pgTransport->setCurrentIndex(0);
    } else {
        CDSLivraisonsEdit->openEmpty();
        CDSLivraisonsEdit->append();
    }
    PageControlBase->setCurrentIndex(0);
    showPage(args.value(QStringLiteral("page")).toString());
    RechargerDetailsClient();
}

void TfLivraisonsEdit2013::showPage(const QString &caption)
{
    if (caption.isEmpty())
        return;
    for (QTabWidget *pages : {PageControlBase, pgTransport})
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == caption)
                pages->setCurrentIndex(i);
}

TfLivraisonsEdit2013::~TfLivraisonsEdit2013() = default;

platform::DBEdit *TfLivraisonsEdit2013::edit(const QString &fieldName, platform::RecordSet *store, bool readOnly)
{
    auto *e = new platform::DBEdit;
    e->setObjectName(QStringLiteral("db") + fieldName);
    bind(e, store);
    e->setDataField(fieldName);
    if (readOnly)
        e->setReadOnly(true);
    return e;
}

platform::DBEdit *TfLivraisonsEdit2013::accountEdit(const QString &fieldName)
{
    platform::DBEdit *e = edit(fieldName, CDSLivraisonsEdit, true);
    platform::WideEnoughFor(e, CompanyCodeOf(QStringLiteral("Clients"), 1)); // "Cli0000000001" whole
    return e;
}

QWidget *TfLivraisonsEdit2013::buildClientsPage()
{
    auto *page = new QWidget;
    auto *grid = new FieldGrid;
    grid->add(0, 0, QStringLiteral("Nom :"), edit("P_NOM", CDSLivraisonsEdit, true), 2);
    grid->add(1, 0, QStringLiteral("Rue :"), edit("P_RUE_1", CDSLivraisonsEdit, true), 2);
    grid->add(2, 0, QString(), edit("P_RUE_2", CDSLivraisonsEdit, true), 2);
    grid->add(3, 0, QStringLiteral("Code Postal :"), edit("P_CODE_POSTAL", CDSLivraisonsEdit, true));
    grid->add(3, 1, QStringLiteral("Ville :"), edit("P_VILLE", CDSLivraisonsEdit, true));
    grid->add(4, 0, QStringLiteral("Pays :"), edit("P_PAYS", CDSLivraisonsEdit, true));
    grid->add(4, 1, QStringLiteral("Catégorie :"), edit("P_TYPE", CDSLivraisonsEdit, true));
    grid->add(5, 0, QStringLiteral("Compte :"), accountEdit("P_ID_COURANT"));
    grid->add(5, 1, QStringLiteral("N° Siret :"), edit("SIRET", CDSClientsDetails, true));
    grid->add(6, 0, QStringLiteral("Téléphone :"), edit("TELEPHONE", CDSClientsDetails, true));
    grid->add(6, 1, QStringLiteral("Télécopie :"), edit("TELECOPIE", CDSClientsDetails, true));
    grid->add(7, 0, QStringLiteral("E_Mail :"), edit("E_MAIL", CDSClientsDetails, true), 2);
    grid->add(8, 0, QStringLiteral("Site Web :"), edit("SITE_WEB", CDSClientsDetails, true), 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    dbiLogoClient = named(new platform::DBImage, "dbiLogoClient");
    bind(dbiLogoClient, CDSClientsDetails);
    dbiLogoClient->setDataField(QStringLiteral("LOGO"));
    dbiLogoClient->setReadOnly(true);
    dbiLogoClient->setFixedSize(120, 80);
    bClients = named(platform::button("bClients", QStringLiteral("Editer")), "bClients");
    bClients->setToolTip(QStringLiteral("Choisir le client qui paie le transport"));
    connect(bClients, &QPushButton::clicked, this, [this] { EditerClient(); });
    bDocumentsClients = platform::button("bDocumentsClients", QStringLiteral("Afficher les documents clients"));
    bDocumentsClients->setCheckable(true);
    frDocumentsClients = named(new TfrOLEBD, "frDocumentsClients");
    frDocumentsClients->ChampBlob = QStringLiteral("DOCUMENT");
    frDocumentsClients->ChampLibelle = QStringLiteral("DESIGNATION");
    frDocumentsClients->Titre = QStringLiteral("Documents clients");
    frDocumentsClients->SetDatasetBlob(cdsEntreprisesDocuments1);
    frDocumentsClients->setVisible(false);
    connect(bDocumentsClients, &QPushButton::toggled, this, [this](bool shown) {
        frDocumentsClients->setVisible(shown);
        if (shown && !CDSLivraisonsEdit->field("P_ID").isNull())
            platform::runDataAction(
                [this] { cdsEntreprisesDocuments1->FiltreByIDEntreprise(CDSLivraisonsEdit->field("P_ID").asInt64()); });
    });

    auto *side = new QVBoxLayout;
    side->addWidget(dbiLogoClient);
    side->addWidget(bClients);
    side->addWidget(bDocumentsClients);
    side->addStretch();
    auto *body = new QHBoxLayout;
    body->addLayout(grid, 1);
    body->addLayout(side);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(body);
    layout->addWidget(frDocumentsClients, 1);
    layout->addStretch();
    return page;
}

QWidget *TfLivraisonsEdit2013::buildAddressPage(const QString &p, const QString &nameCaption,
                                                QPushButton *&editButton, const char *editName)
{
    auto *page = new QWidget;
    auto *grid = new FieldGrid;
    grid->add(0, 0, nameCaption + QStringLiteral(" :"), edit(p + "NOM", CDSLivraisonsEdit), 2);
    grid->add(1, 0, QStringLiteral("Rue :"), edit(p + "RUE_1", CDSLivraisonsEdit), 2);
    grid->add(2, 0, QString(), edit(p + "RUE_2", CDSLivraisonsEdit), 2);
    grid->add(3, 0, QStringLiteral("Code Postal :"), edit(p + "CODE_POSTAL", CDSLivraisonsEdit));
    grid->add(3, 1, QStringLiteral("Ville :"), edit(p + "VILLE", CDSLivraisonsEdit));
    grid->add(4, 0, QStringLiteral("Pays :"), edit(p + "PAYS", CDSLivraisonsEdit));
    grid->add(4, 1, QStringLiteral("Compte :"),
              row({edit(p + "TYPE", CDSLivraisonsEdit, true), accountEdit(p + "ID_COURANT")}, 1));
    grid->add(5, 0, QStringLiteral("Téléphone :"), edit(p + "TELEPHONE", CDSLivraisonsEdit));
    grid->add(5, 1, QStringLiteral("Télécopie :"), edit(p + "TELECOPIE", CDSLivraisonsEdit));
    grid->add(6, 0, QStringLiteral("E_Mail :"), edit(p + "EMAIL", CDSLivraisonsEdit), 2);
    grid->add(7, 0, QStringLiteral("Horaires :"), edit(p + "HORAIRES", CDSLivraisonsEdit), 2);
    grid->add(8, 0, QStringLiteral("Infos :"), edit(p + "INFOS_1", CDSLivraisonsEdit), 2);
    grid->add(9, 0, QString(), edit(p + "INFOS_2", CDSLivraisonsEdit), 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    editButton = platform::button(editName, QStringLiteral("Editer"));
    editButton->setToolTip(p == QLatin1String("R_") ? QStringLiteral("Choisir l'adresse de ramasse")
                                                    : QStringLiteral("Choisir l'adresse de livraison"));
    if (p == QLatin1String("R_"))
        connect(editButton, &QPushButton::clicked, this, [this] { EditerRamasse(); });
    else
        connect(editButton, &QPushButton::clicked, this, [this] { EditerLivraison(); });
    auto *side = new QVBoxLayout;
    side->addWidget(editButton);
    side->addStretch();
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(grid, 1);
    layout->addLayout(side);
    return page;
}

QWidget *TfLivraisonsEdit2013::buildLogistiquePage()
{
    auto *page = new QWidget;
    auto *grid = new FieldGrid;
    const auto picker = [this](const char *name, const char *fieldName) {
        auto *p = named(new TwmzDBDateTimePicker, name);
        bind(p, CDSLivraisonsEdit);
        p->setDataField(QString::fromLatin1(fieldName));
        p->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        p->setCalendarPopup(true);
        return p;
    };
    dtpDateCreation = picker("dtpDateCreation", "S_DATE_CREATION");
    dtpDateRamasse = picker("dtpDateRamasse", "S_DATE_ENLEVEMENT");
    dtpDateLivraison = picker("dtpDateLivraison", "S_DATE_LIVRAISON");
    cbSuivi = named(new platform::DBComboBox, "cbSuivi");
    cbSuivi->addItems({QStringLiteral("Commandée"), QStringLiteral("Ramassée"), QStringLiteral("Livrée")});
    bind(cbSuivi, CDSLivraisonsEdit);
    cbSuivi->setDataField(QStringLiteral("S_SUIVI"));
    cbNature = named(new platform::DBComboBox, "cbNature");
    QStringList natures;
    if (context().database)
        platform::runDataAction([&] { ListRecentNatures(*context().database, natures); });
    cbNature->addItems(natures);
    bind(cbNature, CDSLivraisonsEdit);
    cbNature->setDataField(QStringLiteral("C_NATURE"));
    auto *colisPal = named(new platform::DBComboBox, "cbColisPal");
    colisPal->addItems({QStringLiteral("palette(s)"), QStringLiteral("colis")});
    bind(colisPal, CDSLivraisonsEdit);
    colisPal->setDataField(QStringLiteral("C_COLIS_PAL"));
    auto *colis = edit("C_NOMBRE_COLIS", CDSLivraisonsEdit);
    colis->setMaximumWidth(70);
    auto *interne = named(new platform::DBMemo, "dbS_COMMENTAIRE_INTERNE");
    bind(interne, CDSLivraisonsEdit);
    interne->setDataField(QStringLiteral("S_COMMENTAIRE_INTERNE"));
    interne->setMaximumHeight(46);

    grid->add(0, 0, QStringLiteral("Date de Création :"), dtpDateCreation);
    grid->add(0, 1, QStringLiteral("Date de commande prête"), edit("C_DATE_PRET", CDSLivraisonsEdit));
    grid->add(1, 0, QStringLiteral("Date de Ramasse :"), dtpDateRamasse);
    grid->add(1, 1, QStringLiteral("Date  détaillée de livraison"), edit("C_DATE_LIVRAISON", CDSLivraisonsEdit));
    grid->add(2, 0, QStringLiteral("Date de Livraison"), dtpDateLivraison);
    grid->add(2, 1, QStringLiteral("SUIVI"), cbSuivi);
    grid->add(3, 0, QStringLiteral("Nombre (palette(s)/colis)"), row({colis, colisPal}, 1));
    grid->add(3, 1, QStringLiteral("Poids"), edit("C_POIDS", CDSLivraisonsEdit));
    grid->add(4, 0, QStringLiteral("Europalette(s) chargée(s)"), edit("C_EUROP_CHARG", CDSLivraisonsEdit));
    grid->add(4, 1, QStringLiteral("Europalette(s) rendue(s)"), edit("C_EUROP_RENDU", CDSLivraisonsEdit));
    grid->add(5, 0, QStringLiteral("Conditionnements (dimentions)"), edit("C_DIMENSION", CDSLivraisonsEdit), 2);
    grid->add(6, 0, QStringLiteral("Nature :"), cbNature);
    grid->add(6, 1, QStringLiteral("Références client :"), edit("S_REF_CLIENT", CDSLivraisonsEdit));
    grid->add(7, 0, QStringLiteral("Commentaires"), edit("C_COMMENTAIRE", CDSLivraisonsEdit), 2);
    grid->add(8, 0, QStringLiteral("Commentaire interne (non imprimé)."), interne, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch();
    // the longest captions go on two lines when the window is narrow (a screen of 1024 × 768)
    for (QLabel *label : page->findChildren<QLabel *>())
        if (label->text().size() > 24)
            label->setWordWrap(true);
    return page;
}

QWidget *TfLivraisonsEdit2013::buildMoneyPanel()
{
    auto *panel = named(new QGroupBox(QStringLiteral("Prix")), "pPrix");
    auto *grid = new QGridLayout(panel);
    grid->setVerticalSpacing(5);
    const auto currency = [this](const char *fieldName) {
        auto *c = new platform::DBComboBox;
        c->setObjectName(QStringLiteral("cb") + QString::fromLatin1(fieldName));
        c->addItems(livraisons::Monnaies());
        c->setFixedList(true);
        bind(c, CDSLivraisonsEdit);
        c->setDataField(QString::fromLatin1(fieldName));
        c->setFixedWidth(56);
        return c;
    };
    const auto amount = [this](const char *fieldName, bool readOnly = false) {
        auto *e = edit(QString::fromLatin1(fieldName), CDSLivraisonsEdit, readOnly);
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(90);
        return e;
    };
    lPrixClient = named(platform::fieldCaption(QString()), "lPrixClient");
    lDevis = named(platform::fieldCaption(QString()), "lDevis");
    int r = 0;
    grid->addWidget(lPrixClient, r, 0);
    grid->addWidget(amount("C_PORT_AVANCE"), r, 1);
    grid->addWidget(currency("C_MONNAIE_PORT_AVANCE"), r++, 2);
    auto *detailClient = edit("C_PORT_AVANCE_DETAIL", CDSLivraisonsEdit);
    detailClient->setHintWithValue(QStringLiteral("Détail prix client")); // the whole detail in the hint
    detailClient->setPlaceholderText(QStringLiteral("Détail prix client"));
    grid->addWidget(detailClient, r++, 1, 1, 2);
    grid->addWidget(lDevis, r, 0);
    grid->addWidget(amount("C_PRIX_CONVENU"), r, 1);
    grid->addWidget(currency("C_MONNAIE_CONVENU"), r++, 2);
    auto *detail = edit("C_PRIX_CONVENU_DETAIL", CDSLivraisonsEdit);
    detail->setHintWithValue(QStringLiteral("Détail du prix"));
    detail->setPlaceholderText(QStringLiteral("Détail du prix"));
    grid->addWidget(detail, r++, 1, 1, 2);
    lSansPrix = named(new QLabel, "lSansPrix");
    lSansPrix->setWordWrap(true);
    lSansPrix->setStyleSheet(QStringLiteral("QLabel { color: #b71c1c; }"));
    lSansPrix->hide();
    grid->addWidget(lSansPrix, r++, 0, 1, 3);
    grid->addWidget(platform::fieldCaption(QStringLiteral("C.A. :")), r, 0);
    grid->addWidget(amount("S_CA"), r, 1);
    auto *monnaieCa = currency("S_MONNAIE_CA");
    grid->addWidget(monnaieCa, r++, 2);
    grid->addWidget(platform::fieldCaption(QStringLiteral("Contre remboursement :")), r, 0);
    grid->addWidget(amount("C_REMBOURSEMENT"), r, 1);
    grid->addWidget(currency("C_MONNAIE_REMBOURSEMENT"), r++, 2);
    grid->addWidget(platform::fieldCaption(QStringLiteral("Marge :")), r, 0);
    grid->addWidget(amount("C_MARGE", true), r, 1);
    grid->addWidget(new QLabel(QStringLiteral("%")), r++, 2);
    grid->addWidget(platform::fieldCaption(QStringLiteral("Emetteur :")), r, 0);
    grid->addWidget(edit("S_NOM_EMETTEUR", CDSLivraisonsEdit), r++, 1, 1, 2);
    grid->addWidget(platform::fieldCaption(QStringLiteral("Facture n° :")), r, 0);
    grid->addWidget(edit("S_FACTURE_NUM", CDSLivraisonsEdit, true), r++, 1, 1, 2);
    grid->addWidget(platform::fieldCaption(QStringLiteral("Date :")), r, 0);
    grid->addWidget(edit("S_FACTURE_DATE", CDSLivraisonsEdit, true), r++, 1, 1, 2);

    bAidePort = platform::button("bAidePort", QString());
    bRecalculer = platform::button("bRecalculer", QStringLiteral("Recalculer"));
    bRecalculer->setToolTip(QStringLiteral("Calculer le prix du transporteur choisi"));
    bResetFacture = platform::button("bResetFacture", QStringLiteral("Reset facture à zéro"));
    connect(bAidePort, &QPushButton::clicked, this, [this] { AidePrixClient(); });
    connect(bRecalculer, &QPushButton::clicked, this, [this] { Recalculer(); });
    connect(bResetFacture, &QPushButton::clicked, this, [this] { ResetFacture(); });
    grid->addWidget(bAidePort, r, 0);
    grid->addWidget(bRecalculer, r++, 1, 1, 2);
    grid->addWidget(bResetFacture, r++, 0, 1, 3);
    grid->setRowStretch(r, 1);

    lPrixClient->setText(QStringLiteral("Prix Client HT :"));
    lDevis->setText(QStringLiteral("Devis Affrêté : "));
    bAidePort->setText(QStringLiteral("Aide prix client"));
    panel->setFixedWidth(330);
    return panel;
}

QWidget *TfLivraisonsEdit2013::buildTransportPage()
{
    auto *page = new QWidget;
    auto *chosen = new QGroupBox(QStringLiteral("Transporteur chosi"));
    auto *grid = new FieldGrid(chosen);
    grid->add(0, 0, QStringLiteral("ID Transporteur"), edit("T_ID", CDSLivraisonsEdit, true));
    grid->add(1, 0, QStringLiteral("Nom Transporteur"), edit("T_NOM", CDSLivraisonsEdit, true));
    grid->add(2, 0, QStringLiteral("Télécopie"), edit("T_TELECOPIE", CDSLivraisonsEdit));
    grid->add(3, 0, QStringLiteral("Numéro de récépicé"), edit("T_NUMERO_RECEPICE", CDSLivraisonsEdit));
    // the partner's own number, once the order was transmitted ("Ordre TCP")
    grid->add(4, 0, QStringLiteral("N° partenaire"), edit("S_ID_PARTENAIRE", CDSLivraisonsEdit, true));
    grid->setRowStretch(5, 1);
    chosen->setFixedWidth(330);
    auto *choose = new QGroupBox(QStringLiteral("Choisir transporteur"));
    carriers = new CarrierPicker(context().database, choose);
    carriers->setObjectName(QStringLiteral("carriers"));
    auto *chooseLayout = new QVBoxLayout(choose);
    chooseLayout->addWidget(carriers);
    connect(carriers, &CarrierPicker::carrierClicked, this, [this] { ChoisirTransporteur(); });
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(chosen);
    layout->addWidget(choose, 1);
    return page;
}

QWidget *TfLivraisonsEdit2013::buildStagesPage()
{
    dbgEtapes = named(new platform::DataGrid, "dbgEtapes");
    dbgEtapes->setReadOnly(true);
    dbgEtapes->setRowSelect(true);
    dbgEtapes->setColumns({{"ID", QStringLiteral("Etape"), 60},
                           {"R_NOM", QStringLiteral("Ramasse"), 140},
                           {"R_VILLE", QStringLiteral("Ville"), 100},
                           {"L_NOM", QStringLiteral("Livraison"), 140},
                           {"L_VILLE", QStringLiteral("Ville"), 100},
                           {"S_DATE_ENLEVEMENT", QStringLiteral("Ramasse le"), 140},
                           {"S_DATE_LIVRAISON", QStringLiteral("Livraison le"), 140},
                           {"T_NOM", QStringLiteral("Transporteur"), 120},
                           {"D_SURNOM", QStringLiteral("Chauffeur"), 90},
                           {"V_NOM", QStringLiteral("Véhicule"), 110}});
    bind(dbgEtapes, cdsLivraisonsEtapes1);
    mEtapes = named(new QMenu(this), "mEtapes");
    aRelireEtapes = named(mEtapes->addAction(QStringLiteral("Relire les étapes"), this, [this] { RelireEtapes(); }),
                          "aRelireEtapes");
    aModifierEtape =
        named(mEtapes->addAction(QStringLiteral("Modifier"), this, [this] { ModifierEtape(); }), "aModifierEtape");
    aAjouterEtape = named(mEtapes->addAction(QStringLiteral("Ajouter une étape"), this, [this] { AjouterEtape(); }),
                          "aAjouterEtape");
    dbgEtapes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgEtapes, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        aAjouterEtape->setVisible(hasStage_);
        mEtapes->popup(dbgEtapes->viewport()->mapToGlobal(at));
    });
    connect(dbgEtapes, &QAbstractItemView::doubleClicked, this, [this] { ModifierEtape(); });
    return dbgEtapes;
}

QWidget *TfLivraisonsEdit2013::buildDocumentsPage()
{
    auto *page = new QWidget;
    dbgDocuments = named(new platform::DataGrid, "dbgDocuments");
    dbgDocuments->setColumns({{"DESCRIPTIONS", QStringLiteral("Document"), 260}});
    bind(dbgDocuments, cdsLivraisonsDocs1);
    dbnDocuments = named(new platform::DataNavigator, "dbnDocuments");
    dbnDocuments->setVisibleButtons({platform::DataNavigator::Insert, platform::DataNavigator::Delete,
                                     platform::DataNavigator::Post, platform::DataNavigator::Cancel});
    bind(dbnDocuments, cdsLivraisonsDocs1);
    frDocuments = named(new TfrOLEBD, "frDocuments");
    frDocuments->ChampBlob = QStringLiteral("DOCUMENTS");
    frDocuments->ChampLibelle = QStringLiteral("DESCRIPTIONS");
    frDocuments->Titre = QStringLiteral("Documents de la livraison");
    frDocuments->SetDatasetBlob(cdsLivraisonsDocs1);
    // a document belongs to a saved order: none without one
    cdsLivraisonsDocs1->beforeInsert = [this](platform::RecordSet &) {
        platform::runDataAction([this] { cdsLivraisonsEtapes1->checkBrowseMode(); });
        if (orderId() <= 0)
            throw platform::Abort();
    };
    cdsLivraisonsDocs1->onNewRecord = [this](platform::RecordSet &docs) {
        docs.field("ID_LIVRAISONS").setAsInt64(orderId());
    };
    auto *left = new QVBoxLayout;
    left->addWidget(dbnDocuments);
    left->addWidget(dbgDocuments, 1);
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addWidget(frDocuments, 1);
    return page;
}

void TfLivraisonsEdit2013::buildClientsWindow()
{
    fwEditionClients = named(new TFloatingWindow(this), "fwEditionClients");
    fwEditionClients->setCaption(QStringLiteral("Edition clients"));
    cbTypeComptes = named(new QComboBox, "cbTypeComptes");
    cbTypeComptes->addItems({QStringLiteral("Clients"), QStringLiteral("Sites"), QStringLiteral("Fournisseurs"),
                             QStringLiteral("Transporteurs"), QStringLiteral("Prospects")});
    eClientSearch = named(new QLineEdit, "eClientSearch");
    eClientSearch->setPlaceholderText(QStringLiteral("Nom ou compte du client"));
    eClientSearch->setClearButtonEnabled(true);
    dbgClients = named(new platform::DataGrid, "dbgClients");
    dbgClients->setColumns({{"ID_COURANT", QStringLiteral("Compte"), 110},
                            {"NOM", QStringLiteral("Nom"), 180},
                            {"CODE_POSTAL", QStringLiteral("Code Postal"), 80},
                            {"VILLE", QStringLiteral("Ville"), 140}});
    bind(dbgClients, CDSEntreprisesClients);
    auto *clientNavigator =
        editBar(CDSEntreprisesClients, "dbnClients",
                {platform::DataNavigator::Insert, platform::DataNavigator::Post, platform::DataNavigator::Cancel});
    auto *fields = new FieldGrid;
    fields->add(0, 0, QStringLiteral("Nom :"), edit("NOM", CDSEntreprisesClients));
    fields->add(1, 0, QStringLiteral("Rue :"), edit("RUE_1", CDSEntreprisesClients));
    fields->add(2, 0, QString(), edit("RUE_2", CDSEntreprisesClients));
    fields->add(3, 0, QStringLiteral("Code Postal :"), edit("CODE_POSTAL", CDSEntreprisesClients));
    fields->add(4, 0, QStringLiteral("Ville :"), edit("VILLE", CDSEntreprisesClients));
    fields->add(5, 0, QStringLiteral("Pays :"), edit("PAYS", CDSEntreprisesClients));
    fields->add(6, 0, QStringLiteral("Téléphone :"), edit("TELEPHONE", CDSEntreprisesClients));
    bValiderClient = platform::button("bValiderClient", QStringLiteral("Valider"));
    bAbandonnerClient = platform::button("bAbandonnerClient", QStringLiteral("Abandonner"));
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(cbTypeComptes);
    searchRow->addWidget(eClientSearch, 1);
    auto *left = new QVBoxLayout;
    left->addLayout(searchRow);
    left->addWidget(dbgClients, 1);
    left->addWidget(clientNavigator);
    auto *right = new QVBoxLayout;
    right->addLayout(fields);
    right->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bValiderClient);
    buttons->addWidget(bAbandonnerClient);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(fwEditionClients);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);
    fwEditionClients->resize(860, 320);
    fwEditionClients->hide();

    CDSEntreprisesClients->onNewRecord = [this](platform::RecordSet &company) {
        company.field("CATEGORIES").setAsString(cbTypeComptes->currentText());
        company.field("PAYS").setAsString(DefaultCountry(context().database));
    };
    connect(eClientSearch, &QLineEdit::textEdited, this, [this] { RechercherClient(); });
    connect(cbTypeComptes, &QComboBox::currentTextChanged, this, [this](const QString &category) {
        CDSEntreprisesClients->TypeCompte = category;
        RechercherClient();
    });
    connect(bValiderClient, &QPushButton::clicked, this, [this] { ValiderClient(); });
    connect(bAbandonnerClient, &QPushButton::clicked, this, [this] {
        if (CDSEntreprisesClients->isEditing())
            CDSEntreprisesClients->cancel();
        fwEditionClients->Hide();
    });
}

// ---- The order ----

qint64 TfLivraisonsEdit2013::orderId() const
{
    if (!CDSLivraisonsEdit->isActive() || (CDSLivraisonsEdit->isEmpty() && !CDSLivraisonsEdit->isEditing()))
        return 0;
    const platform::Field &id = CDSLivraisonsEdit->field("S_ID");
    return id.isNull() ? 0 : id.asInt64();
}

void TfLivraisonsEdit2013::newOrder(platform::RecordSet &order)
{
    QStringList natures;
    for (int i = 0; i < cbNature->count(); ++i)
        natures << cbNature->itemText(i);
    livraisons::DefautsNouvelleLivraison(order, context().app().aLogin, context().app().aID_Sites, QDate::currentDate(),
                                         natures.value(0));
    // the money columns start in the company's currency
    const QString monnaie = context().app().aMonnaie.isEmpty() ? QStringLiteral("€") : context().app().aMonnaie;
    for (const char *name : {"C_MONNAIE_CONVENU", "C_MONNAIE_FACTURE", "C_MONNAIE_PORT_AVANCE", "C_MONNAIE_LOCALE",
                             "C_MONNAIE_VALEUR", "C_MONNAIE_REMBOURSEMENT", "S_MONNAIE_CA"})
        order.field(QString::fromLatin1(name)).setAsString(monnaie.left(order.field(QString::fromLatin1(name)).size()));
}

// Before the order is written: a stale computed price is offered again, a transmitted order is said to be out
// of the partner's reach, and what becomes of the first stage is decided, from the order as stored read with its
// first stage and its price note in one request. A check that fails never stops the save.
void TfLivraisonsEdit2013::beforeSave()
{
    stageBefore_ = {};
    stagePlan_ = StagePlan::Unknown;
    stageWritten_ = false;
    stageFailure_.clear();
    if (!context().database)
        return;
    std::optional<livraisons::NotePrix> note;
    try {
        if (CDSLivraisonsEdit->state() == platform::RecordSet::State::Edit) {
            livraisons::AvantEnregistrement avant = livraisons::LireAvantEnregistrement(*context().database, orderId());
            stageBefore_ = avant.etape;
            note = avant.note;
        }
        stagePlan_ = stageBefore_.id > 0 ? StagePlan::Follow : StagePlan::Create;
        if (!computedFor_)
            offerRecalculation(note);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("TfLivraisonsEdit2013.beforeSave erreur: ") + platform::errorText(e));
    }
    warnTransmitted();
    if (stagePlan_ == StagePlan::Follow && !stageFollowsOrder())
        stagePlan_ = StagePlan::None;
}

void TfLivraisonsEdit2013::offerRecalculation(const std::optional<livraisons::NotePrix> &note)
{
    platform::RecordSet &order = *CDSLivraisonsEdit;
    const platform::Field &agreed = order.field("C_PRIX_CONVENU");
    const platform::Currency prix = agreed.isNull() ? platform::Currency() : agreed.asCurrency();
    const QStringList changes = livraisons::PrixPerime(note, prix, livraisons::BasePrix::De(order));
    if (changes.isEmpty() || platform::stopRequested())
        return;
    if (!platform::Confirm(livraisons::QuestionPrixPerime(prix, changes, QStringLiteral("Recalculer le prix ?")),
                           QStringLiteral("Recalculer"), QStringLiteral("Garder le prix")))
        return;
    QString raison;
    priceOrder(&raison);
    showWithoutPrice(raison);
}

void TfLivraisonsEdit2013::warnTransmitted()
{
    const qint64 partner = CDSLivraisonsEdit->field("S_ID_PARTENAIRE").asInt64();
    if (partner <= 0 || !CDSLivraisonsEdit->isModified() || platform::stopRequested())
        return;
    platform::ShowWarning(QStringLiteral("Cette livraison a été transmise au partenaire (son n° %1) : il ne recevra "
                                         "pas cette modification. Prévenez-le de ce qui change.")
                              .arg(partner));
}

void TfLivraisonsEdit2013::afterSave()
{
    if (!context().database)
        return;
    try {
        if (!stageWritten_)
            writeFirstStageApart();
        if (!stageFailure_.isEmpty())
            throw platform::Error(stageFailure_);
    } catch (const std::exception &e) {
        platform::ShowError(QStringLiteral("Création étape de livraison KO"));
        try {
            WriteLog(QStringLiteral("TfLivraisonsEdit2013.CDSLivraisonsEditAfterPost erreur: ") + platform::errorText(e));
        } catch (...) {
        }
    }
    stageBefore_ = {};
    noteComputedPrice();
    reloadPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (reloadPending_)
            pageShown();
    });
    emit context().orderEvents->orderChanged(orderId());
}

// The first stage follows the order while it holds the order's values; changed on its own, it takes the order's
// new addresses only when the user says so.
bool TfLivraisonsEdit2013::stageFollowsOrder() const
{
    if (stageBefore_.aJour)
        return true;
    return livraisons::AdressesChangees(stageBefore_, *CDSLivraisonsEdit) && !platform::stopRequested() &&
           platform::Confirm(QStringLiteral("La première étape de cette livraison a été modifiée à part.\n"
                                            "Y reporter les adresses, les dates et les marchandises de la "
                                            "livraison ?"),
                             QStringLiteral("Mettre à jour l'étape"), QStringLiteral("Laisser l'étape"));
}

// The first stage is written with the order, in its transaction: made when the order has none, brought up to date
// when it follows the order. A refused stage is undone alone; the order is saved all the same and the refusal told
// once it is.
void TfLivraisonsEdit2013::writeFirstStage(fb::Transaction &transaction)
{
    if (stagePlan_ != StagePlan::Create && stagePlan_ != StagePlan::Follow)
        return;
    stageWritten_ = true;
    try {
        if (stagePlan_ == StagePlan::Create)
            livraisons::CreerPremiereEtape(transaction, *CDSLivraisonsEdit);
        else
            livraisons::MettreAJourPremiereEtape(transaction, stageBefore_.id, *CDSLivraisonsEdit);
    } catch (const std::exception &e) {
        stageFailure_ = platform::errorText(e);
    }
}

// When the order's write did not take the stage along (the order as stored could not be read, or its write was
// refused): on its own, as the order now stands.
void TfLivraisonsEdit2013::writeFirstStageApart()
{
    if (stagePlan_ == StagePlan::Follow)
        livraisons::MettreAJourPremiereEtape(*context().database, stageBefore_.id, *CDSLivraisonsEdit);
    else if (stagePlan_ != StagePlan::None)
        livraisons::CreerPremiereEtape(*context().database, *CDSLivraisonsEdit);
}

// What "Recalculer" priced is noted with the saved order, so that a later change of it is seen.
void TfLivraisonsEdit2013::noteComputedPrice()
{
    const std::optional<livraisons::BasePrix> base = std::exchange(computedFor_, std::nullopt);
    const qint64 id = orderId();
    if (!base || id <= 0)
        return;
    const platform::Field &agreed = CDSLivraisonsEdit->field("C_PRIX_CONVENU");
    try {
        livraisons::NoterPrixCalcule(*context().database, id,
                                     agreed.isNull() ? platform::Currency() : agreed.asCurrency(), *base);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("TfLivraisonsEdit2013.noteComputedPrice erreur: ") + platform::errorText(e));
    }
}

bool TfLivraisonsEdit2013::Enregistrer()
{
    if (!CDSLivraisonsEdit->isEditing())
        return true;
    return CDSLivraisonsEdit->post() && !CDSLivraisonsEdit->isEditing();
}

void TfLivraisonsEdit2013::updateMargin(int fieldIndex)
{
    const QString name = CDSLivraisonsEdit->field(fieldIndex).name();
    if (name != QLatin1String("C_PORT_AVANCE") && name != QLatin1String("C_PRIX_CONVENU"))
        return;
    const platform::Currency port = CDSLivraisonsEdit->field("C_PORT_AVANCE").asCurrency();
    const platform::Currency prix = CDSLivraisonsEdit->field("C_PRIX_CONVENU").asCurrency();
    platform::Field &marge = CDSLivraisonsEdit->field("C_MARGE");
    if (port > platform::Currency() && prix > platform::Currency())
        marge.setAsCurrency((port / prix - platform::Currency::fromUnits(1)) * 100);
    else
        marge.clear();
}

void TfLivraisonsEdit2013::pageShown()
{
    reloadPending_ = false;
    const qint64 id = orderId();
    if (pgTransport->currentIndex() == 1) {
        platform::runDataAction([&] {
            if (id > 0)
                cdsLivraisonsEtapes1->SelectEtapesLivraison(id);
            else
                cdsLivraisonsEtapes1->openEmpty();
        });
        hasStage_ = !cdsLivraisonsEtapes1->isEmpty();
    } else if (pgTransport->currentIndex() == 2) {
        reloadDocuments();
    }
}

void TfLivraisonsEdit2013::reloadDocuments()
{
    const qint64 id = orderId();
    platform::runDataAction([&] {
        if (id > 0)
            cdsLivraisonsDocs1->FiltreByIDlivraisons(int(id));
        else
            cdsLivraisonsDocs1->openEmpty();
    });
}

void TfLivraisonsEdit2013::RechargerDetailsClient()
{
    tClientDetails->stop();
    if (!context().database || CDSLivraisonsEdit->field("P_ID").isNull() ||
        CDSLivraisonsEdit->field("P_ID").asInt64() <= 0) {
        if (CDSClientsDetails->isActive())
            CDSClientsDetails->emptyDataSet();
        return;
    }
    platform::runDataAction([this] {
        livraisons::ChargerEntreprise(*CDSClientsDetails, *context().database,
                                      CDSLivraisonsEdit->field("P_ID").asInt64());
    });
}

// ---- Client ----

void TfLivraisonsEdit2013::EditerClient()
{
    cbTypeComptes->setCurrentText(QStringLiteral("Clients"));
    CDSEntreprisesClients->TypeCompte = cbTypeComptes->currentText();
    fwEditionClients->setGeometry(20, 40, std::min(860, width() - 40), 320);
    fwEditionClients->Show();
    fwEditionClients->raise();
    eClientSearch->setFocus();
}

void TfLivraisonsEdit2013::RechercherClient()
{
    const QString text = eClientSearch->text();
    if (text.size() < 3) {
        if (CDSEntreprisesClients->isEditing())
            CDSEntreprisesClients->cancel();
        if (CDSEntreprisesClients->isActive())
            CDSEntreprisesClients->emptyDataSet();
        return;
    }
    platform::runDataAction(
        [&] { CDSEntreprisesClients->FiltreEntreprises(text, TTypeSqlEntreprises::fSelectByCpteOrNom); });
}

void TfLivraisonsEdit2013::ValiderClient()
{
    platform::RecordSet &c = *CDSEntreprisesClients;
    if (!c.isActive() || (c.isEmpty() && !c.isEditing()))
        return;
    if (c.isEditing() && !platform::runDataAction([&] {
            if (!c.post())
                throw platform::Abort();
        }))
        return;
    if (c.isEditing())
        return;
    const bool copied = platform::runDataAction([&] {
        platform::RecordSet &o = *CDSLivraisonsEdit;
        if (!o.isEditing())
            o.edit();
        o.field("P_TYPE").setAsString(cbTypeComptes->currentText());
        o.field("P_ID").setAsInt64(c.field("ID_E").asInt64());
        for (const char *name : {"ID_COURANT", "NOM", "RUE_1", "RUE_2", "CODE_POSTAL", "VILLE", "PAYS"}) {
            platform::Field &to = o.field(QStringLiteral("P_") + QString::fromLatin1(name));
            to.setAsString(c.field(QString::fromLatin1(name)).asString().left(to.size()));
        }
    });
    if (!copied)
        return;
    eClientSearch->clear();
    fwEditionClients->Hide();
    RechargerDetailsClient();
}

// ---- Addresses ----

void TfLivraisonsEdit2013::EditerRamasse()
{
    fwEditAdresses->setGeometry(20, 40, std::min(860, width() - 40), 330);
    fwEditAdresses->Ouvrir(CDSLivraisonsEdit, QStringLiteral("R_"), CDSLivraisonsEdit->field("P_ID_COURANT").asString());
}

void TfLivraisonsEdit2013::EditerLivraison()
{
    fwEditAdresses->setGeometry(20, 40, std::min(860, width() - 40), 330);
    fwEditAdresses->Ouvrir(CDSLivraisonsEdit, QStringLiteral("L_"), CDSLivraisonsEdit->field("P_ID_COURANT").asString());
}

// ---- Carrier and prices ----

void TfLivraisonsEdit2013::ChoisirTransporteur()
{
    platform::runDataAction([this] { carriers->CopierDans(*CDSLivraisonsEdit); });
}

TdmCalculTrans &TfLivraisonsEdit2013::engine()
{
    if (context().prices)
        return *context().prices;
    if (!ownEngine_)
        ownEngine_ = std::make_unique<TdmCalculTrans>(context().database);
    return *ownEngine_;
}

void TfLivraisonsEdit2013::Recalculer()
{
    if (!context().database)
        return;
    QString raison;
    platform::runDataAction([&] {
        if (priceOrder(&raison))
            Enregistrer();
    });
    showWithoutPrice(raison);
}

// The engine's price for the order's carrier goes into the order (left in edit mode); what it was computed for is
// kept until the order is saved. False without a carrier.
bool TfLivraisonsEdit2013::priceOrder(QString *raisonSansPrix)
{
    if (!livraisons::RecalculerPrix(engine(), *context().database, *CDSLivraisonsEdit, *cdsPriceDetails,
                                    context().app().aID_Sites, raisonSansPrix))
        return false;
    computedFor_ = livraisons::BasePrix::De(*CDSLivraisonsEdit);
    return true;
}

// No price: why, under the price and in a message.
void TfLivraisonsEdit2013::showWithoutPrice(const QString &raison)
{
    lSansPrix->setText(raison.isEmpty() ? QString() : QStringLiteral("Pas de prix : ") + raison);
    lSansPrix->setToolTip(lSansPrix->text());
    // the whole reason shows: as many lines as the panel's width asks
    lSansPrix->setMinimumHeight(raison.isEmpty() ? 0 : lSansPrix->heightForWidth(lSansPrix->parentWidget()->width() - 20));
    lSansPrix->setVisible(!raison.isEmpty());
    if (!raison.isEmpty())
        platform::ShowWarning(QStringLiteral("Pas de prix pour %1 : %2")
                                  .arg(CDSLivraisonsEdit->field("T_NOM").asString().trimmed(), raison));
}

void TfLivraisonsEdit2013::AidePrixClient()
{
    const platform::RecordSet &o = *CDSLivraisonsEdit;
    session::navigation().openWindow(session::windows::AideDecisionPrix,
                                     {{QStringLiteral("eNumClient"), o.field("L_ID_COURANT").asString()},
                                      {QStringLiteral("L_NOM"), o.field("L_NOM").asString()},
                                      {QStringLiteral("eVille"), o.field("L_VILLE").asString()},
                                      {QStringLiteral("eCode_Postal"), o.field("L_CODE_POSTAL").asString()},
                                      {QStringLiteral("ePoids"), o.field("C_POIDS").asString()},
                                      {QStringLiteral("eColis"), o.field("C_NOMBRE_COLIS").asString()}});
}

void TfLivraisonsEdit2013::ResetFacture()
{
    if (!platform::Confirm(QStringLiteral("Etes-vous sûre de vouloir modifier les informations de facturations ?")))
        return;
    platform::runDataAction([this] {
        if (CDSLivraisonsEdit->isEditing() && !CDSLivraisonsEdit->post())
            CDSLivraisonsEdit->cancel(); // an invoiced order keeps what it has
    });
    const qint64 id = orderId();
    if (id <= 0 || !context().database)
        return;
    const platform::Field &number = CDSLivraisonsEdit->field("S_FACTURE_NUM");
    const bool invoiced = !number.isNull() && number.asInt64() > 0;
    platform::ShowMessage(invoiced ? QStringLiteral("Suppression des infos de facturation")
                                   : QStringLiteral("Ajout d'info facturation"));
    const bool done =
        platform::runDataAction([&] { livraisons::BasculerFacturation(*context().database, id, invoiced); });
    if (done)
        platform::ShowMessage(invoiced ? QStringLiteral("Infos de facturation effacées")
                                       : QStringLiteral("Info facturation OK"));
    platform::runDataAction([this] { CDSLivraisonsEdit->RefreshData(); });
    emit context().orderEvents->orderChanged(id);
}

// ---- Stages ----

void TfLivraisonsEdit2013::RelireEtapes()
{
    pgTransport->setCurrentIndex(1);
    pageShown();
}

void TfLivraisonsEdit2013::ModifierEtape()
{
    if (cdsLivraisonsEtapes1->isEmpty())
        return;
    session::navigation().openWindow(session::windows::Etape,
                                     {{QStringLiteral("S_ID"), orderId()},
                                      {QStringLiteral("ID"), cdsLivraisonsEtapes1->field("ID").asInt64()}});
}

void TfLivraisonsEdit2013::AjouterEtape()
{
    if (!hasStage_ || !context().database || !Enregistrer() || orderId() <= 0)
        return;
    platform::runDataAction([this] {
        cdsLivraisonsEtapes1->UpdateDatas(*CDSLivraisonsEdit);
        const qint64 stage = cdsLivraisonsEtapes1->field("ID").asInt64();
        RelireEtapes();
        cdsLivraisonsEtapes1->locate(QStringLiteral("ID"), stage);
        ModifierEtape();
    });
}

// A new order that never got its client is no order: closing its window, whatever closes it (the user, the end
// of the program, a stop signal), drops it rather than saving it.
void TfLivraisonsEdit2013::closeEvent(QCloseEvent *event)
{
    platform::RecordSet &order = *CDSLivraisonsEdit;
    const bool clientless = order.field("P_ID").asInt64() <= 0 && order.field("P_NOM").asString().trimmed().isEmpty();
    if (order.state() == platform::RecordSet::State::Insert && clientless)
        order.cancel();
    EditWindow::closeEvent(event);
}

void TfLivraisonsEdit2013::windowClosing()
{
    const qint64 id = orderId();
    if (context().database && !CDSLivraisonsEdit->UIBdbConnected())
        context().database->disconnect();
    emit context().orderEvents->orderChanged(id);
}

QSize TfLivraisonsEdit2013::sizeHint() const { return {1010, 740}; }
