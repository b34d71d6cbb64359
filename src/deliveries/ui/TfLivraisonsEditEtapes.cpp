/*
 * Edits one stage of a transport order in three tabs: pickup and delivery addresses bound to the
 * "R_" and "L_" fields of cdsEtape, and a transport tab with the carrier, driver and vehicle.
 * Drivers and vehicles are chosen in floating picker windows whose grids read CDSChauffeurs and
 * CDSVehicules. Validating a choice puts the stage into edit mode if needed and copies the chosen
 * row's columns into the stage's "D_" or "V_" fields. The carrier comes from a CarrierPicker,
 * which copies itself into the stage. Printing the CMR posts a pending edit first, shows the
 * report and then disconnects the database, as closing the window also does.
 */
#include "deliveries/ui/TfLivraisonsEditEtapes.h"

#include "db/DataFunctions.h"
#include "deliveries/OrderPrints.h"
#include "deliveries/TcdsLivraisonsEtapes.h"
#include "deliveries/ui/CarrierPicker.h"
#include "deliveries/ui/FwEditAdresses.h"
#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/report/Report.h"
#include "platform/widgets/TFloatingWindow.h"
#include "platform/widgets/TwmzDBDateTimePicker.h"
#include "platform/dataware/WindowParts.h"
#include "printing/TdmPrint.h"
#include "reference/TCDSChauffeurs.h"
#include "reference/TCDSVehicules.h"
#include "session/Navigation.h"
#include "session/ui/WindowRegistry.h"

#include <QGridLayout>
#include <algorithm>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Registers the window under session::windows::Etape; the factory hands the caller's argument map
// to the constructor unchanged.
CADRELLE_WINDOW(livraison_etape, {.id = session::windows::Etape,
                                  .create = [](WorkContext &context, const QVariantMap &args) -> QWidget * {
                                      return new TfLivraisonsEditEtapes(context, args);
                                  }})

namespace {



} // namespace

TfLivraisonsEditEtapes::TfLivraisonsEditEtapes(const WorkContext &context, const QVariantMap &args, QWidget *parent)
    : EditWindow(context, parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Editer une étape de livraisons (2013)"));
    fb::Database *db = context.database;
    // On close, a pending edit of the stage is posted, while pending edits of the driver and
    // vehicle lists are cancelled.
    cdsEtape = store(new TcdsLivraisonsEtapes(this), "cdsEtape", PendingEdit::Post);
    CDSChauffeurs = store(new TCDSChauffeurs(this), "CDSChauffeurs", PendingEdit::Cancel);
    CDSChauffeurs->UpdateBase = false; // picked from, never changed here
    CDSVehicules = store(new TCDSVehicules(this), "CDSVehicules", PendingEdit::Cancel);
    CDSVehicules->UpdateBase = false;
    addStore(cdsEtape, PendingEdit::Post);

    // The navigator offers only Edit, Post and Cancel, so this window changes the one stage it
    // opened and never moves to, adds or deletes another.
    dbnEtape = editBar(cdsEtape, "dbnEtape",
                       {platform::DataNavigator::Edit, platform::DataNavigator::Post, platform::DataNavigator::Cancel});
    bCMR = platform::button("bCMR", QStringLiteral("CMR"));
    bCMR->setToolTip(QStringLiteral("Imprimer la lettre de voiture de l'étape"));
    connect(bCMR, &QPushButton::clicked, this, [this] { ImprimerCMR(); });
    auto *top = new QHBoxLayout;
    top->addWidget(dbnEtape);
    top->addStretch();
    top->addWidget(bCMR);

    pcEtape = named(new QTabWidget, "pcEtape");
    // The prefix passed to addressPage selects the fields: "R_" builds the pickup page, any other
    // prefix builds a delivery page. The button is returned through the reference into
    // bEditRamasse or bEditLivraison.
    pcEtape->addTab(addressPage(QStringLiteral("R_"), bEditRamasse, "bEditRamasse"), QStringLiteral("Ramasses"));
    pcEtape->addTab(addressPage(QStringLiteral("L_"), bEditLivraison, "bEditLivraison"), QStringLiteral("Livraisons"));
    pcEtape->addTab(transportPage(), QStringLiteral("Transport"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addLayout(top);
    layout->addWidget(pcEtape, 1);

    fwEditAdresses = new FwEditAdresses(db, this);
    fwTransporteurs = named(new TFloatingWindow(this), "fwTransporteurs");
    fwTransporteurs->setCaption(QStringLiteral("Transporteurs"));
    // The picker is created without a parent; adding it to the layout installed on fwTransporteurs
    // makes it a child of that window.
    carriers = new CarrierPicker(db);
    carriers->setObjectName(QStringLiteral("carriers"));
    (new QVBoxLayout(fwTransporteurs))->addWidget(carriers);
    fwTransporteurs->hide();
    // A double-click on a carrier copies it into the stage, the same as ChoisirTransporteur.
    connect(carriers, &CarrierPicker::carrierDoubleClicked, this, [this] { ChoisirTransporteur(); });

    // pickerWindow fills eSurnom, dbgChauffeurs, bValideChauffeur and bAbandonChauffeur through
    // its reference parameters, so the lines below may only use them after this call.
    fwChauffeurs = pickerWindow("fwChauffeurs", QStringLiteral("Chauffeur"), eSurnom, "eSurnom", dbgChauffeurs,
                                "dbgChauffeurs", bValideChauffeur, "bValideChauffeur", bAbandonChauffeur,
                                "bAbandonChauffeur");
    dbgChauffeurs->setColumns({{"SURNOM", QStringLiteral("Surnom"), 100},
                               {"NOM", QStringLiteral("Nom"), 130},
                               {"PRENOM", QStringLiteral("Prénom"), 110},
                               {"TELEPHONE", QStringLiteral("Téléphone"), 110}});
    bind(dbgChauffeurs, CDSChauffeurs);
    // Every edit of the search box searches the drivers again by nickname; with no delay, each
    // keystroke is a query.
    connect(eSurnom, &QLineEdit::textEdited, this,
            [this](const QString &text) { platform::runDataAction([&] { CDSChauffeurs->RechercheSurnom(text); }); });
    connect(bValideChauffeur, &QPushButton::clicked, this, [this] { ValiderChauffeur(); });

    fwCamions = pickerWindow("fwCamions", QStringLiteral("Camions"), eVehicules, "eVehicules", dbgVehicules,
                             "dbgVehicules", bValideVehicule, "bValideVehicule", bAbandonVehicule, "bAbandonVehicule");
    dbgVehicules->setColumns({{"NOM", QStringLiteral("Nom"), 150},
                              {"IMMATRICULATION", QStringLiteral("Immatriculation"), 110},
                              {"MARQUE", QStringLiteral("Marque"), 110},
                              {"MODELE", QStringLiteral("Modèle"), 110}});
    bind(dbgVehicules, CDSVehicules);
    connect(eVehicules, &QLineEdit::textEdited, this,
            [this](const QString &text) { platform::runDataAction([&] { CDSVehicules->RechercheNom(text); }); });
    connect(bValideVehicule, &QPushButton::clicked, this, [this] { ValiderVehicule(); });

    // The driver list is read whole at opening, while the vehicle list starts empty and only
    // searches in eVehicules fill it.
    platform::runDataAction([this] {
        CDSChauffeurs->open();
        CDSVehicules->openEmpty(); // a search fills it
    });

    // A missing key gives 0, so without "ID" the window opens an empty stage. "S_ID" is only used
    // in the title.
    const qint64 order = args.value(QStringLiteral("S_ID")).toLongLong();
    const qint64 stage = args.value(QStringLiteral("ID")).toLongLong();
    // Example: "ID" 12 and "S_ID" 340 give the title "Modification de l'étape n° 12 livraison ID :
    // 340".
    if (stage > 0) {
        setWindowTitle(QStringLiteral("Modification de l'étape n° ") + QString::number(stage) +
                       QStringLiteral(" livraison ID : ") + QString::number(order));
        platform::runDataAction([&] {
            cdsEtape->SelectEtape(stage);
            cdsEtape->CompleterChauffeurVehicule();
        });
    } else {
        platform::runDataAction([&] { cdsEtape->openEmpty(); });
    }
}

// Builds a hidden floating window with a search box, a read-only row-select grid and the Valide
// and Abandonner buttons. Every widget is returned through its reference parameter and gets the
// given object name.
TFloatingWindow *TfLivraisonsEditEtapes::pickerWindow(const char *name, const QString &title, QLineEdit *&search,
                                                      const char *searchName, platform::DataGrid *&grid,
                                                      const char *gridName, QPushButton *&ok, const char *okName,
                                                      QPushButton *&abandon, const char *abandonName)
{
    auto *window = named(new TFloatingWindow(this), name);
    window->setCaption(title);
    search = named(new QLineEdit, searchName);
    search->setClearButtonEnabled(true);
    search->setPlaceholderText(QStringLiteral("Rechercher"));
    grid = named(new platform::DataGrid, gridName);
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    ok = platform::button(okName, QStringLiteral("Valide"));
    abandon = platform::button(abandonName, QStringLiteral("Abandonner"));
    // Abandonner only hides the window; the stage keeps whatever was copied into it before.
    connect(abandon, &QPushButton::clicked, window, [window] { window->Hide(); });
    // A double-click on a row clicks Valide, so it validates exactly as the button does.
    connect(grid, &QAbstractItemView::doubleClicked, ok, &QPushButton::click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(abandon);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(search);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    window->hide();
    return window;
}

void TfLivraisonsEditEtapes::showPicker(TFloatingWindow *window)
{
    // The width is 560, capped at this window's width minus 60. Example: a window 500 wide gives a
    // picker 440 wide and 300 high at 40,60.
    window->setGeometry(40, 60, std::min(560, width() - 60), 300);
    window->Show();
    window->raise();
}

// Field names are the prefix followed by the suffix, with editor object names "db" + field.
// Example: "R_" gives the field "R_NOM" in the editor "dbR_NOM".
QWidget *TfLivraisonsEditEtapes::addressPage(const QString &p, QPushButton *&editButton, const char *editName)
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(5);
    // Each row holds two pairs of columns: the caption goes in column pair*2 and the editor in
    // pair*2+1. Example: pair 0 with span 2 puts the editor in column 1, spanning 3 columns up to
    // column 3.
    const auto add = [&](int row, int pair, const QString &text, const QString &fieldName, int span = 1) {
        auto *e = new platform::DBEdit;
        e->setObjectName(QStringLiteral("db") + fieldName);
        bind(e, cdsEtape);
        e->setDataField(fieldName);
        grid->addWidget(platform::fieldCaption(text), row, pair * 2);
        grid->addWidget(e, row, pair * 2 + 1, 1, span * 2 - 1);
        return e;
    };
    add(0, 0, p == QLatin1String("R_") ? QStringLiteral("Nom dépot :") : QStringLiteral("Nom Destinataire :"),
        p + "NOM", 2);
    add(1, 0, QStringLiteral("Rue :"), p + "RUE_1", 2);
    add(2, 0, QString(), p + "RUE_2", 2);
    add(3, 0, QStringLiteral("Code Postal :"), p + "CODE_POSTAL");
    add(3, 1, QStringLiteral("Ville :"), p + "VILLE");
    add(4, 0, QStringLiteral("Pays :"), p + "PAYS");
    // The account field is read-only; it only changes through the address editor.
    platform::DBEdit *account = add(4, 1, QStringLiteral("Compte :"), p + "ID_COURANT");
    account->setReadOnly(true);
    platform::WideEnoughFor(account, CompanyCodeOf(QStringLiteral("Clients"), 1)); // "Cli0000000001" whole
    add(5, 0, QStringLiteral("Téléphone :"), p + "TELEPHONE");
    add(5, 1, QStringLiteral("Télécopie :"), p + "TELECOPIE");
    add(6, 0, QStringLiteral("Horaires :"), p + "HORAIRES", 2);
    add(7, 0, QStringLiteral("Infos :"), p + "INFOS_1", 2);
    add(8, 0, QString(), p + "INFOS_2", 2);
    // The date picker is "dtpEnlevement" on S_DATE_ENLEVEMENT for "R_", otherwise "dtpLivraison"
    // on S_DATE_LIVRAISON.
    auto *date = named(new TwmzDBDateTimePicker, p == QLatin1String("R_") ? "dtpEnlevement" : "dtpLivraison");
    bind(date, cdsEtape);
    date->setDataField(p == QLatin1String("R_") ? QStringLiteral("S_DATE_ENLEVEMENT") : QStringLiteral("S_DATE_LIVRAISON"));
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    date->setCalendarPopup(true);
    grid->addWidget(platform::fieldCaption(p == QLatin1String("R_") ? QStringLiteral("Ramasse le :") : QStringLiteral("Livraison le :")),
                    9, 0);
    grid->addWidget(date, 9, 1);
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    editButton = platform::button(editName, QStringLiteral("Editer"));
    // The address editor opens on cdsEtape with this page's prefix and the stage's P_ID_COURANT.
    // Its width is 860, capped at this window's width minus 20.
    connect(editButton, &QPushButton::clicked, this, [this, p] {
        fwEditAdresses->setGeometry(10, 40, std::min(860, width() - 20), 330);
        fwEditAdresses->Ouvrir(cdsEtape, p, cdsEtape->field("P_ID_COURANT").asString());
    });
    auto *side = new QVBoxLayout;
    side->addWidget(editButton);
    side->addStretch();
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(grid, 1);
    layout->addLayout(side);
    return page;
}

// Builds the transport tab: the carrier group on the left, and the driver and vehicle groups
// stacked on the right. Each group has a button that shows its picker.
QWidget *TfLivraisonsEditEtapes::transportPage()
{
    auto *page = new QWidget;
    const auto field = [this](QGridLayout *grid, int row, int column, const QString &text, const char *fieldName,
                              bool readOnly = false) {
        auto *e = new platform::DBEdit;
        e->setObjectName(QStringLiteral("db") + QString::fromLatin1(fieldName));
        bind(e, cdsEtape);
        e->setDataField(QString::fromLatin1(fieldName));
        e->setReadOnly(readOnly);
        grid->addWidget(platform::fieldCaption(text), row, column);
        grid->addWidget(e, row, column + 1);
        return e;
    };
    auto *carrier = new QGroupBox(QStringLiteral("Transporteur"));
    auto *c = new QGridLayout(carrier);
    // The carrier's name is read-only because it is only filled by choosing a carrier. Its fax,
    // receipt number and price can be typed.
    field(c, 0, 0, QStringLiteral("Transporteur :"), "T_NOM", true);
    field(c, 1, 0, QStringLiteral("Télécopie :"), "T_TELECOPIE");
    field(c, 2, 0, QStringLiteral("Récépicé n° :"), "T_NUMERO_RECEPICE");
    field(c, 3, 0, QStringLiteral("Coût HT :"), "C_PRIX_CONVENU")->setAlignment(Qt::AlignRight);
    field(c, 4, 0, QStringLiteral("Détails :"), "C_PRIX_CONVENU_DETAIL");
    auto *suivi = named(new platform::DBComboBox, "cbSuiviEtape");
    suivi->addItems({QStringLiteral("Prête"), QStringLiteral("Commandée"), QStringLiteral("Ramassée"),
                     QStringLiteral("Livrée")});
    bind(suivi, cdsEtape);
    suivi->setDataField(QStringLiteral("S_SUIVI"));
    c->addWidget(platform::fieldCaption(QStringLiteral("Suivi :")), 5, 0);
    c->addWidget(suivi, 5, 1);
    bTransporteurs = platform::button("bTransporteurs", QStringLiteral("Transporteurs"));
    connect(bTransporteurs, &QPushButton::clicked, this, [this] { showPicker(fwTransporteurs); });
    c->addWidget(bTransporteurs, 6, 1, Qt::AlignLeft);
    c->setColumnStretch(1, 1);
    c->setRowStretch(7, 1);

    auto *driver = new QGroupBox(QStringLiteral("Chauffeur"));
    auto *d = new QGridLayout(driver);
    // All of the driver's and vehicle's fields are read-only; only ValiderChauffeur and
    // ValiderVehicule fill them.
    field(d, 0, 0, QStringLiteral("Surnom :"), "D_SURNOM", true);
    field(d, 1, 0, QStringLiteral("Nom :"), "D_NOM", true);
    field(d, 2, 0, QStringLiteral("Prénom :"), "D_PRENOM", true);
    field(d, 3, 0, QStringLiteral("Téléphone :"), "D_TELEPHONE", true);
    bChauffeur = platform::button("bChauffeur", QStringLiteral("Chauffeur"));
    connect(bChauffeur, &QPushButton::clicked, this, [this] { showPicker(fwChauffeurs); });
    d->addWidget(bChauffeur, 4, 1, Qt::AlignLeft);
    d->setColumnStretch(1, 1);
    d->setRowStretch(5, 1);

    auto *vehicle = new QGroupBox(QStringLiteral("Camion"));
    auto *v = new QGridLayout(vehicle);
    field(v, 0, 0, QStringLiteral("Nom :"), "V_NOM", true);
    field(v, 1, 0, QStringLiteral("Immatriculation :"), "V_IMMATRICULATION", true);
    field(v, 2, 0, QStringLiteral("Marque :"), "V_MARQUE", true);
    field(v, 3, 0, QStringLiteral("Modèle :"), "V_MODELE", true);
    bCamions = platform::button("bCamions", QStringLiteral("Camions"));
    connect(bCamions, &QPushButton::clicked, this, [this] { showPicker(fwCamions); });
    v->addWidget(bCamions, 4, 1, Qt::AlignLeft);
    v->setColumnStretch(1, 1);
    v->setRowStretch(5, 1);

    auto *people = new QVBoxLayout;
    people->addWidget(driver);
    people->addWidget(vehicle);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(carrier, 1);
    layout->addLayout(people, 1);
    return page;
}

// Does nothing when no driver is listed or no stage is open. Otherwise the current driver's eight
// columns are copied into the stage's "D_" fields.
void TfLivraisonsEditEtapes::ValiderChauffeur()
{
    if (CDSChauffeurs->isEmpty() || cdsEtape->isEmpty())
        return;
    const bool done = platform::runDataAction([this] {
        if (!cdsEtape->isEditing())
            cdsEtape->edit();
        const QList<QPair<const char *, const char *>> copied{
            {"ID", "D_ID"},          {"ID_SITE", "D_ID_SITE"},     {"SURNOM", "D_SURNOM"},
            {"NOM", "D_NOM"},        {"PRENOM", "D_PRENOM"},       {"TELEPHONE", "D_TELEPHONE"},
            {"COURRIEL", "D_COURRIEL"}, {"COMMENTAIRE", "D_COMMENTAIRE"}};
        for (const auto &[from, to] : copied)
            cdsEtape->field(QString::fromLatin1(to)).setValue(CDSChauffeurs->field(QString::fromLatin1(from)).value());
    });
    // The picker hides only when the copy succeeded; on failure it stays open for another try.
    if (done)
        fwChauffeurs->Hide();
}

// Same as ValiderChauffeur for the vehicle: five columns go into the stage's "V_" fields, and the
// picker hides only on success.
void TfLivraisonsEditEtapes::ValiderVehicule()
{
    if (CDSVehicules->isEmpty() || cdsEtape->isEmpty())
        return;
    const bool done = platform::runDataAction([this] {
        if (!cdsEtape->isEditing())
            cdsEtape->edit();
        const QList<QPair<const char *, const char *>> copied{{"ID", "V_ID"},
                                                             {"NOM", "V_NOM"},
                                                             {"IMMATRICULATION", "V_IMMATRICULATION"},
                                                             {"MARQUE", "V_MARQUE"},
                                                             {"MODELE", "V_MODELE"}};
        for (const auto &[from, to] : copied)
            cdsEtape->field(QString::fromLatin1(to)).setValue(CDSVehicules->field(QString::fromLatin1(from)).value());
    });
    if (done)
        fwCamions->Hide();
}

// An empty stage gets no carrier. The carrier picker hides only when its copy into the stage
// succeeded.
void TfLivraisonsEditEtapes::ChoisirTransporteur()
{
    if (cdsEtape->isEmpty())
        return;
    if (platform::runDataAction([this] { carriers->CopierDans(*cdsEtape); }))
        fwTransporteurs->Hide();
}

// Without a print module or a stage, nothing happens. A pending edit is posted before the note is
// prepared, and the vehicle's registration is passed to the report as the truck.
void TfLivraisonsEditEtapes::ImprimerCMR()
{
    TdmPrint *print = context().print;
    if (!print || cdsEtape->isEmpty())
        return;
    platform::runDataAction([&] {
        if (cdsEtape->isEditing())
            cdsEtape->post();
        deliveries::PrepareCMREtape(*print, *cdsEtape);
        CmrOptions options;
        options.camion = cdsEtape->field("V_IMMATRICULATION").asString();
        auto report = print->BuildReport(PrintDocument::CMR, options);
        session::navigation().showReport(*report, this);
    });
    // The print data are closed and the database disconnected whether or not the report could be
    // built.
    print->CloseAll();
    if (context().database)
        context().database->disconnect();
}

// Closing the window disconnects the database.
void TfLivraisonsEditEtapes::windowClosing()
{
    if (context().database)
        context().database->disconnect();
}

QSize TfLivraisonsEditEtapes::sizeHint() const { return {900, 520}; }
