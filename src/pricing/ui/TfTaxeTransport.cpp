/*
 * Edits one carrier's pricing settings: a tax row and its department rows, bound to edits and
 * grids, plus two mountain locality lists on their own tabs. The registered factory builds the
 * window and then calls valoriseDatas, which fills the stores; until then all five stores are open
 * and empty. A single postal-code search panel is moved onto whichever mountain tab is shown. Its
 * debounced town lookup and grid click fill the criteria that ajouterLocalite reads. vID_E
 * supplies ID_ENTREPRISES to new tax and region rows, while idCourant_, taken from the carrier's
 * sheet, keys both locality lists and the tariff window.
 */
#include "pricing/ui/TfTaxeTransport.h"

#include "db/DataFunctions.h"
#include "platform/Error.h"
#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/desktop/Messages.h"
#include "pricing/FicheTransporteur.h"
#include "pricing/ModelesTarifs.h"
#include "pricing/TcdsLocalitesMontagne.h"
#include "pricing/TcdsTransporteurs.h"
#include "pricing/TcdsTransporteursRegions.h"
#include "db/TCDSCodePostal0.h"
#include "session/AppValues.h"
#include "session/Navigation.h"
#include "session/ui/WindowRegistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using platform::DataColumn;
using platform::DataNavigator;

CADRELLE_WINDOW(taxe_transport, {.id = session::windows::TaxeTransport,
                                 .create = [](WorkContext &context, const QVariantMap &args) -> QWidget * {
                                     // The window is built first and loaded second, so an "ID"
                                     // argument that is missing or not an integer still yields a
                                     // usable window with empty stores.
                                     auto *window = new TfTaxeTransport(context);
                                     window->valoriseDatas(args.value("ID").toString());
                                     return window;
                                 }})

TfTaxeTransport::TfTaxeTransport(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent), cdsTransporteurs1(store(new TcdsTransporteurs(this), "cdsTransporteurs1")),
      cdsTransporteursRegions1(store(new TcdsTransporteursRegions(this), "cdsTransporteursRegions1")),
      cdsCP(store(new TCDSCodePostal0(this), "cdsCP")),
      cdsMontagne(store(new TcdsLocalitesMontagne(TcdsLocalitesMontagne::Montagne, this), "cdsMontagne")),
      cdsHauteMontagne(
          store(new TcdsLocalitesMontagne(TcdsLocalitesMontagne::HauteMontagne, this), "cdsHauteMontagne"))
{
    setObjectName("TfTaxeTransport");
    setWindowTitle(QStringLiteral("Taxe transport de "));
    // New rows get their foreign key from vID_E through these hooks, so Insert on either navigator
    // needs no typing of the carrier id.
    cdsTransporteurs1->onNewRecord = [this](platform::RecordSet &) { nouvelleLigneTaxes(); };
    cdsTransporteursRegions1->onNewRecord = [this](platform::RecordSet &) { nouvelleRegion(); };
    buildControls();
    platform::runDataAction([this] {
        for (TStore *store : std::initializer_list<TStore *>{cdsTransporteurs1, cdsTransporteursRegions1, cdsCP,
                                                             cdsMontagne, cdsHauteMontagne})
            store->openEmpty(); // until a carrier is loaded
        // Offers the recent countries, keeping only the first ten; a list of three stays three.
        QStringList pays;
        ListRecentCountries(this->context().db(), pays);
        cbbPays->addItems(pays.mid(0, 10));
        // With no recent country, France is offered so the search always has a country to send.
        if (cbbPays->count() == 0)
            cbbPays->addItem(QStringLiteral("France"));
        // A country change starts tCP, but tCPTimer then finds eCP empty and only clears the town
        // list.
        cbbPays->setCurrentIndex(0);
    });
    // The taxes tab is shown first, so the search panel stays hidden until a mountain tab is
    // opened.
    pcTaxes->setCurrentWidget(tsTaxes);
    resize(900, 560);
}

void TfTaxeTransport::buildControls()
{
    lTransporteur = named(new QLabel, "lTransporteur");
    lTransporteur->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // the postal-code search, moved onto the locality tab in view
    // the search panel belongs to the window (where its controls are found) and shows on a mountain tab only
    pRecherche = named(new QWidget(this), "pRecherche");
    // It stays hidden until tabChanged puts it into a mountain tab's layout.
    pRecherche->hide();
    eCP = named(new QLineEdit, "eCP");
    eCP->setMaximumWidth(100);
    cbbPays = named(new QComboBox, "cbbPays");
    // Editable with NoInsert: typed text is never added as an item, and currentText is what the
    // lookup and ajouterLocalite read.
    cbbPays->setEditable(true);
    cbbPays->setInsertPolicy(QComboBox::NoInsert);
    cbbPays->setMinimumWidth(130);
    cbbVille = named(new QComboBox, "cbbVille");
    cbbVille->setEditable(true);
    cbbVille->setInsertPolicy(QComboBox::NoInsert);
    cbbVille->setMinimumWidth(220);
    bChercher = named(new QPushButton(QStringLiteral("Chercher")), "bChercher");
    // Read-only row grid over cdsCP, filled by bChercherClick; clicking a row copies it into the
    // criteria.
    dbgCP = bind(named(new platform::DataGrid, "dbgCP"), cdsCP);
    dbgCP->setColumns({DataColumn("CODEPOSTAL", "Code Postal"), DataColumn("VILLE", "Ville", 220),
                       DataColumn("PAYS", "Pays"), DataColumn("CODEINSEE", "Code Insee"),
                       DataColumn("CODEREGION", "Code Region"), DataColumn("LATITUDE", "Latitude"),
                       DataColumn("LONGITUDE", "Longitude")});
    dbgCP->setReadOnly(true);
    dbgCP->setRowSelect(true);
    // Single-shot debounce: each postal-code edit or country change restarts the 500 ms wait, so
    // the town lookup runs once after the user pauses.
    tCP = named(new QTimer(this), "tCP");
    tCP->setSingleShot(true);
    tCP->setInterval(500);
    // textEdited fires only on user typing, so the setText in dbgCPClick does not restart the
    // timer.
    connect(eCP, &QLineEdit::textEdited, tCP, qOverload<>(&QTimer::start));
    connect(cbbPays, &QComboBox::currentTextChanged, tCP, qOverload<>(&QTimer::start));
    connect(tCP, &QTimer::timeout, this, [this] { tCPTimer(); });
    connect(bChercher, &QPushButton::clicked, this, [this] { bChercherClick(); });
    connect(dbgCP, &QAbstractItemView::clicked, this, [this] { dbgCPClick(); });
    auto *criteres = new QHBoxLayout;
    criteres->addWidget(new QLabel(QStringLiteral("Code Postal :")));
    criteres->addWidget(eCP);
    criteres->addWidget(new QLabel(QStringLiteral("Pays :")));
    criteres->addWidget(cbbPays);
    criteres->addWidget(new QLabel(QStringLiteral("Ville :")));
    criteres->addWidget(cbbVille, 1);
    criteres->addWidget(bChercher);
    auto *recherche = new QVBoxLayout(pRecherche);
    recherche->setContentsMargins(0, 0, 0, 0);
    recherche->addLayout(criteres);
    recherche->addWidget(dbgCP, 1);

    pcTaxes = named(new QTabWidget, "pcTaxes");
    tsTaxes = buildTaxesTab();
    // The button and grid members are written through buildLocalitesTab's reference parameters;
    // the suffix also names the page and its controls.
    tsMontagne = buildLocalitesTab(QStringLiteral("Localités de Montagne"), cdsMontagne, bAjouterMontagne,
                                   bSupprimerMontagne, dbgMontagne, "Montagne");
    tsHauteMontagne =
        buildLocalitesTab(QStringLiteral("Localités de Haute Montagne"), cdsHauteMontagne, bAjouterHauteMontagne,
                          bSupprimerHauteMontagne, dbgHauteMontagne, "HauteMontagne");
    pcTaxes->addTab(tsTaxes, QStringLiteral("Taxes Transport"));
    pcTaxes->addTab(tsMontagne, QStringLiteral("Montagne"));
    pcTaxes->addTab(tsHauteMontagne, QStringLiteral("Haute Montagne"));
    connect(pcTaxes, &QTabWidget::currentChanged, this, [this](int index) { tabChanged(index); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lTransporteur);
    layout->addWidget(pcTaxes, 1);
}

QWidget *TfTaxeTransport::buildTaxesTab()
{
    auto *page = named(new QWidget, "tsTaxes");
    // Builds an edit bound to one field of cdsTransporteurs1, right-aligned and at most 110 pixels
    // wide.
    const auto edit = [this](const char *name, const char *champ) {
        auto *e = bind(named(new platform::DBEdit, name), cdsTransporteurs1);
        e->setDataField(QString::fromLatin1(champ));
        e->setMaximumWidth(110);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    dbeTimbre = edit("dbeTimbre", "T_TIMBRE");
    dbeMajoCarburant = edit("dbeMajoCarburant", "T_MAJO_CARBURANT");
    dbeCRFixe = edit("dbeCRFixe", "T_C_REMBOURSEMENT_FIXE");
    dbeCRVariable = edit("dbeCRVariable", "T_C_REMBOURSEMENT_VARIABLE");
    dbeCRFraction = edit("dbeCRFraction", "T_C_REMBOURSEMENT_FRACTION");
    dbePortDu = edit("dbePortDu", "T_PORT_DU");
    dbeDomicile = edit("dbeDomicile", "T_DOMICILE");
    dbeAssurance = edit("dbeAssurance", "T_ASSURANCE");
    dbeAssuranceFraction = edit("dbeAssuranceFraction", "T_ASSURANCE_FRACTION");
    dbeRegionParisienne = edit("dbeRegionParisienne", "T_REGION_PARISIENNE");
    dbeAugmentation = edit("dbeAugmentation", "T_AUGMENTATION");
    dbeEuropalSolde = edit("dbeEuropalSolde", "EUROPAL_SOLDE");
    // The tariff model is picked from the models that ListeModelesTarifs returns; valoriseDatas
    // adds a stored model missing from that list.
    DBcbModeleTarifs = bind(named(new platform::DBComboBox, "DBcbModeleTarifs"), cdsTransporteurs1);
    DBcbModeleTarifs->setDataField(QStringLiteral("T_MODELE"));
    DBcbModeleTarifs->setFixedList(true);
    DBcbModeleTarifs->addItems(pricing::ListeModelesTarifs(context().app().adAppli));
    DBcbModeleTarifs->setMinimumWidth(180);
    dbnTaxes = bind(named(new DataNavigator, "dbnTaxes"), cdsTransporteurs1);
    // Only the editing buttons are offered, without any move buttons.
    dbnTaxes->setVisibleButtons({DataNavigator::Insert, DataNavigator::Delete, DataNavigator::Edit, DataNavigator::Post,
                                 DataNavigator::Cancel});
    bShowTarifs = named(new QPushButton(QStringLiteral("Voir le modèle")), "bShowTarifs");
    connect(bShowTarifs, &QPushButton::clicked, this, [this] { bShowTarifsClick(); });

    auto *taxes = new QGroupBox(QStringLiteral("Informations Transporteur :"));
    auto *grille = new QGridLayout(taxes);
    int ligne = 0;
    // Lays out one row: label in column 0, field in column 1, optional text in column 2 and
    // optional second field in column 3. For example, the "Remboursement :" row places
    // dbeCRVariable, "/" and dbeCRFraction across columns 1 to 3.
    const auto rangee = [&](const QString &titre, QWidget *champ, const QString &apres = {},
                            QWidget *second = nullptr) {
        grille->addWidget(new QLabel(titre), ligne, 0);
        grille->addWidget(champ, ligne, 1);
        if (!apres.isEmpty())
            grille->addWidget(new QLabel(apres), ligne, 2);
        if (second)
            grille->addWidget(second, ligne, 3);
        ++ligne;
    };
    rangee(QStringLiteral("Timbre :"), dbeTimbre);
    rangee(QStringLiteral("Majoration carburant :"), dbeMajoCarburant, QStringLiteral("%"));
    rangee(QStringLiteral("Taxe Contre Remboursement :"), dbeCRFixe);
    rangee(QStringLiteral("Remboursement :"), dbeCRVariable, QStringLiteral("/"), dbeCRFraction);
    rangee(QStringLiteral("Taxe Port Dû :"), dbePortDu);
    rangee(QStringLiteral("Taxe d'enlèvement hors domicile :"), dbeDomicile);
    rangee(QStringLiteral("Taxe assurance  : "), dbeAssurance, QStringLiteral("/"), dbeAssuranceFraction);
    rangee(QStringLiteral("Taxe region Parisienne : "), dbeRegionParisienne);
    rangee(QStringLiteral("Augmentation :"), dbeAugmentation, QStringLiteral("%"));
    rangee(QStringLiteral("Solde initial europalettes :"), dbeEuropalSolde);
    grille->addWidget(new QLabel(QStringLiteral("Modèle de  Tarif:")), ligne, 0);
    // The model combo spans columns 1 to 3, as wide as the widest row above it.
    grille->addWidget(DBcbModeleTarifs, ligne, 1, 1, 3);
    ++ligne;
    auto *outils = new QHBoxLayout;
    outils->addWidget(dbnTaxes);
    outils->addStretch();
    outils->addWidget(bShowTarifs);
    grille->addLayout(outils, ligne, 0, 1, 4);
    // The empty column 4 takes the spare width and the row after the tools takes the spare height,
    // so the fields stay packed at the top left.
    grille->setColumnStretch(4, 1);
    grille->setRowStretch(ligne + 1, 1);

    dbgRegions = bind(named(new platform::DataGrid, "dbgRegions"), cdsTransporteursRegions1);
    dbgRegions->setColumns({DataColumn("DEP", "DEP", 60), DataColumn("DEPARTEMENT", "DEPARTEMENT", 180)});
    // The regions navigator offers moves as well as editing, since the grid holds several
    // departments.
    dbnRegions = editBar(cdsTransporteursRegions1, "dbnRegions", {DataNavigator::First, DataNavigator::Prior, DataNavigator::Next, DataNavigator::Last, DataNavigator::Insert, DataNavigator::Delete, DataNavigator::Post, DataNavigator::Cancel});
    auto *regions = new QGroupBox(QStringLiteral("Couronne Parisienne :"));
    auto *colonne = new QVBoxLayout(regions);
    colonne->addWidget(dbgRegions, 1);
    auto *navigation = new QHBoxLayout;
    navigation->addWidget(dbnRegions);
    navigation->addStretch();
    colonne->addLayout(navigation);

    auto *layout = new QHBoxLayout(page);
    // The taxes group gets three parts of the width and the regions two.
    layout->addWidget(taxes, 3);
    layout->addWidget(regions, 2);
    return page;
}

// Builds one locality page for the list given. Object names are the prefix plus the suffix, so
// "Montagne" yields tsMontagne, bAjouterMontagne, bSupprimerMontagne and dbgMontagne. The created
// buttons and grid are handed back through the reference parameters.
QWidget *TfTaxeTransport::buildLocalitesTab(const QString &titre, TcdsLocalitesMontagne *liste, QPushButton *&ajouter,
                                            QPushButton *&supprimer, platform::DataGrid *&grille, const char *suffixe)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("ts") + QLatin1String(suffixe));
    auto *legende = new QLabel(titre);
    QFont gras = legende->font();
    gras.setBold(true);
    legende->setFont(gras);
    ajouter = new QPushButton(QStringLiteral("Ajouter"));
    ajouter->setObjectName(QStringLiteral("bAjouter") + QLatin1String(suffixe));
    supprimer = new QPushButton(QStringLiteral("Supprimer"));
    supprimer->setObjectName(QStringLiteral("bSupprimer") + QLatin1String(suffixe));
    grille = bind(new platform::DataGrid, liste);
    grille->setObjectName(QStringLiteral("dbg") + QLatin1String(suffixe));
    grille->setColumns({DataColumn("CODE_POSTAL", "Code Postal", 100), DataColumn("VILLE", "Ville", 260),
                        DataColumn("PAYS", "pays", 120)});
    grille->setReadOnly(true);
    grille->setRowSelect(true);
    // The capped height leaves room under the caption for the search panel that tabChanged
    // appends.
    grille->setMaximumHeight(180);
    // The list pointer is captured, so each tab's buttons act on their own store.
    connect(ajouter, &QPushButton::clicked, this, [this, liste] { ajouterLocalite(*liste); });
    connect(supprimer, &QPushButton::clicked, this, [this, liste] { supprimerLocalite(*liste); });

    auto *entete = new QHBoxLayout;
    entete->addWidget(legende);
    entete->addStretch();
    entete->addWidget(ajouter);
    entete->addWidget(supprimer);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(entete);
    layout->addWidget(grille);
    layout->addWidget(new QLabel(QStringLiteral("Recherche dans les codes postaux :")));
    return page;
}

// Moves the shared search panel onto a mountain tab as it is shown and leaves the taxes tab alone.
// Adding the panel to the other page's layout reparents it, so the criteria typed on one tab are
// still there on the other. The cast relies on buildLocalitesTab giving every locality page a
// QVBoxLayout.
void TfTaxeTransport::tabChanged(int index)
{
    QWidget *page = pcTaxes->widget(index);
    if (page != tsMontagne && page != tsHauteMontagne)
        return;
    if (pRecherche->parentWidget() != page) {
        static_cast<QVBoxLayout *>(page->layout())->addWidget(pRecherche, 1);
        // Reparenting leaves a widget hidden, hence the show after every move.
        pRecherche->show();
    }
}

// Loads everything for one carrier. For example, " 42 " becomes vID_E "42" and id 42. Text that is
// not an integer leaves vID_E set but loads nothing. The tax rows and regions are selected by that
// id. When no carrier sheet is found, the caption, the label, idCourant_ and the locality lists
// are left as they were.
void TfTaxeTransport::valoriseDatas(const QString &idEntreprise)
{
    vID_E = idEntreprise.trimmed();
    bool nombre = false;
    const int id = vID_E.toInt(&nombre);
    if (!nombre)
        return;
    platform::runDataAction([&] {
        cdsTransporteurs1->selectTransporteurByIdEntreprises(id);
        cdsTransporteursRegions1->SelectTransportRegionaleByIdEntreprise(id);
        // a model that the offered list lacks is shown all the same, rather than as none
        const QString modele =
            cdsTransporteurs1->isEmpty() ? QString() : cdsTransporteurs1->field(QStringLiteral("T_MODELE")).asString();
        if (!modele.isEmpty() && DBcbModeleTarifs->findText(modele) < 0) {
            DBcbModeleTarifs->addItem(modele);
            DBcbModeleTarifs->setFixedList(true); // shows the record's model again
        }
        const std::optional<pricing::FicheTransporteur> fiche = pricing::FicheDuTransporteur(context().db(), id);
        if (!fiche)
            return;
        // idCourant_ comes from the sheet, not from the company id, and it keys the locality
        // selections below and the tariff window.
        idCourant_ = fiche->ID_COURANT;
        setWindowTitle(QStringLiteral("Taxe transport de ") + fiche->NOM);
        lTransporteur->setText(QStringLiteral("ID:") + vID_E + " " + fiche->NOM + " " + fiche->CODE_POSTAL + " " +
                               fiche->VILLE + " " + fiche->PAYS);
        cdsMontagne->SelectByTransporteur(idCourant_);
        cdsHauteMontagne->SelectByTransporteur(idCourant_);
    });
}

void TfTaxeTransport::nouvelleLigneTaxes()
{
    // Any vID_E that is not a number converts to 0 here.
    cdsTransporteurs1->field(QStringLiteral("ID_ENTREPRISES")).setValue(vID_E.toInt());
}

void TfTaxeTransport::nouvelleRegion()
{
    // The id is stored as text of the converted number, so "42" gives "42" and a non-number gives
    // "0".
    cdsTransporteursRegions1->field(QStringLiteral("ID_ENTREPRISES")).setAsString(QString::number(vID_E.toInt()));
}

void TfTaxeTransport::bShowTarifsClick()
{
    QVariantMap args;
    // ID_COURANT is passed only once a carrier sheet has been loaded; otherwise the tariff window
    // opens without arguments.
    if (!idCourant_.isEmpty())
        args.insert(QStringLiteral("ID_COURANT"), idCourant_);
    session::navigation().openWindow(session::windows::TransportTarifs, args);
}

void TfTaxeTransport::tCPTimer()
{
    // The town list is cleared before any return, so towns of an earlier code never remain; an
    // empty code leaves it empty.
    const QString cp = eCP->text().trimmed();
    cbbVille->clear();
    if (cp.isEmpty())
        return;
    platform::runDataAction([&] {
        QStringList villes;
        // Towns are looked up for the code and the country text as typed, with duplicates dropped
        // and the first one selected.
        ListCities(context().db(), cp, cbbPays->currentText().trimmed(), villes);
        villes.removeDuplicates();
        cbbVille->addItems(villes);
    });
    if (cbbVille->count() > 0)
        cbbVille->setCurrentIndex(0);
}

void TfTaxeTransport::bChercherClick()
{
    // Search errors become a warning starting with "erreur " instead of leaving the handler.
    try {
        cdsCP->SearchDataByCodePostalAndPays(eCP->text().trimmed(), cbbPays->currentText().trimmed());
    } catch (const std::exception &e) {
        platform::ShowWarning(QStringLiteral("erreur ") + platform::errorText(e));
    }
}

// The row chosen gives the locality to add: its town, and its postal code and country, so that the locality
// added is the very one the price requests name.
void TfTaxeTransport::dbgCPClick()
{
    // With no search result there is no row to copy.
    if (!cdsCP->isActive() || cdsCP->isEmpty())
        return;
    const QString cp = cdsCP->field(QStringLiteral("CODEPOSTAL")).asString().trimmed();
    const QString pays = cdsCP->field(QStringLiteral("PAYS")).asString().trimmed();
    const QString ville = cdsCP->field(QStringLiteral("VILLE")).asString().trimmed();
    tCP->stop();
    if (!cp.isEmpty())
        eCP->setText(cp);
    if (!pays.isEmpty()) {
        // Blocks currentTextChanged so the country change does not restart tCP, whose timeout
        // would clear the town set just below.
        const QSignalBlocker bloque(cbbPays);
        cbbPays->setCurrentText(pays);
    }
    tCP->stop();
    // The town is selected when listed; otherwise it is put in the editable text so
    // ajouterLocalite still reads it.
    const int index = cbbVille->findText(ville);
    if (index >= 0)
        cbbVille->setCurrentIndex(index);
    else
        cbbVille->setCurrentText(ville);
}

void TfTaxeTransport::ajouterLocalite(TcdsLocalitesMontagne &liste)
{
    // The criteria come from the shared search panel, whichever mountain tab is shown.
    const QString cp = eCP->text().trimmed();
    const QString pays = cbbPays->currentText().trimmed();
    const QString ville = cbbVille->currentText().trimmed();
    // Without a loaded carrier sheet, idCourant_ is empty and the list has no carrier to key a
    // locality to.
    if (idCourant_.isEmpty()) {
        platform::ShowMessage(QStringLiteral("Veuillez séléctionner un transporteur au préalable"));
        return;
    }
    if (cp.isEmpty() || pays.isEmpty() || ville.isEmpty()) {
        platform::ShowMessage(QStringLiteral("Indiquez le code postal, le pays et la ville de la localité à ajouter"));
        return;
    }
    platform::runDataAction([&] {
        // cdsCP's AddCityByCodePostalAndPays is called with the criteria before the locality list
        // is changed.
        cdsCP->AddCityByCodePostalAndPays(cp, pays, ville);
        // A false result is reported as already listed, and the locate below still moves to that
        // existing row.
        if (!liste.AjouterLocalite(cp, ville, pays))
            platform::ShowMessage(QStringLiteral("%1 %2 est déjà dans la liste").arg(cp, ville));
        liste.locate(QStringLiteral("CODE_POSTAL;VILLE"), {cp, ville});
    });
}

void TfTaxeTransport::supprimerLocalite(TcdsLocalitesMontagne &liste)
{
    // With no current row there is nothing to remove.
    if (!liste.isActive() || liste.isEmpty())
        return;
    const QString cp = liste.field(QStringLiteral("CODE_POSTAL")).asString().trimmed();
    const QString ville = liste.field(QStringLiteral("VILLE")).asString().trimmed();
    // The confirmation names the list by its zone, so the two tabs ask distinct questions.
    const QString zone = liste.zone() == TcdsLocalitesMontagne::Montagne ? QStringLiteral("de Montagne")
                                                                         : QStringLiteral("de Haute Montagne");
    if (!platform::Confirm(
            QStringLiteral("Voulez-vous vraiment retirer %1 %2 des localités %3 ?").arg(cp, ville, zone)))
        return;
    platform::runDataAction([&] { liste.remove(); });
}
