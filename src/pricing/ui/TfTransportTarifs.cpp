/*
 * Runs the tariff-grid window: a site list and a carrier list choose one grid, whose rows are
 * loaded into cdsTransporteursTarifs1 and shown in dbgTarifs under the columns of the carrier's
 * tariff model. Every change of either list, and the navigator's refresh, goes through
 * aFiltreTarifs, which applies the column layout and then reloads the rows. Clearing, importing
 * and exporting all start from grilleCourante; clearing and importing end by triggering that same
 * reload. The remplissage_ flag is shared state that keeps the lists' own filling from starting a
 * reload for each added item.
 */
#include "pricing/ui/TfTransportTarifs.h"

#include "platform/Error.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/GridExport.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/Messages.h"
#include "platform/office/SpreadsheetWriter.h"
#include "pricing/ColonnesTarifs.h"
#include "pricing/TcdsTransporteursTarifs.h"
#include "session/AppValues.h"
#include "session/Navigation.h"
#include "session/TConfig.h"
#include "session/ui/WindowRegistry.h"
#include "platform/dataware/DateEdit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::DataColumn;

// Registers the window so it can be opened by id. When opened with an ID_COURANT argument, it
// preselects that carrier after the constructor has already loaded the first one. An unknown code
// leaves the first carrier shown, since choisirTransporteur's result is ignored.
CADRELLE_WINDOW(transport_tarifs, {.id = session::windows::TransportTarifs,
                                   .create = [](WorkContext &context, const QVariantMap &args) -> QWidget * {
                                       auto *window = new TfTransportTarifs(context);
                                       if (args.contains("ID_COURANT"))
                                           window->choisirTransporteur(args.value("ID_COURANT").toString());
                                       return window;
                                   }})

namespace
{

const QString FiltreClasseurs = QStringLiteral("Classeurs (*.xls *.xlsx *.ods);;Tous les fichiers (*)");
const QString FiltreExcel = QStringLiteral("Filtres Excel (*.xlsx)");

// Shows the wait cursor for its own lifetime, so the cursor comes back even when the work in its
// scope throws.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TfTransportTarifs::TfTransportTarifs(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent), cdsTransporteursTarifs1(store(new TcdsTransporteursTarifs(this), "cdsTransporteursTarifs1", PendingEdit::Post))
{
    setObjectName("TfTransportTarifs");
    setWindowTitle(QStringLiteral("Transport Tarifs"));
    // Each new row, whether typed in or inserted from the navigator, gets the key of the grid on
    // screen; see nouvelleLigne.
    cdsTransporteursTarifs1->onNewRecord = [this](platform::RecordSet &) { nouvelleLigne(); };
    buildControls();
    resize(1000, 600);

    // The date is set first so that a row inserted later defaults to today. Then both lists are
    // filled, and only after that does aFiltreTarifs load a grid, because grilleCourante needs a
    // valid index in each list.
    dtpTarif->setDate(QDate::currentDate());
    aInitSite->trigger();
    aInitTransporteurs->trigger();
    aFiltreTarifs->trigger();
}

// Makes one action per tariff model. Triggering it applies that model's columns, and layouts_ maps
// the model name to it so aFiltreTarifs can pick the layout from the name stored with the carrier.
QAction *TfTransportTarifs::layoutAction(const char *name, const QString &modele)
{
    QAction *action = named(new QAction(modele, this), name);
    connect(action, &QAction::triggered, this, [this, modele] { appliquerColonnes(modele); });
    layouts_.insert(modele, action);
    return action;
}

void TfTransportTarifs::buildControls()
{
    aInitSite = named(new QAction(this), "aInitSite");
    aInitTransporteurs = named(new QAction(this), "aInitTransporteurs");
    aFiltreTarifs = named(new QAction(this), "aFiltreTarifs");
    aZEDUdoze = layoutAction("aZEDUdoze", QStringLiteral("Methode ZEDUdoze"));
    aPlancher = layoutAction("aPlancher", QStringLiteral("Methode Plancher"));
    aPalettes = layoutAction("aPalettes", QStringLiteral("Palettes"));
    // A second name for the pallet model: both "Palettes" and "Methode Palettes" lead to the same
    // layout action.
    layouts_.insert(QStringLiteral("Methode Palettes"), aPalettes);
    aMessagerie01 = layoutAction("aMessagerie01", QStringLiteral("Messagerie 01"));
    aMessagerie02 = layoutAction("aMessagerie02", QStringLiteral("Messagerie 02"));
    aMessagerie03 = layoutAction("aMessagerie03", QStringLiteral("Messagerie 03"));
    aMessagerie04 = layoutAction("aMessagerie04", QStringLiteral("Messagerie 04"));
    aRegional = layoutAction("aRegional", QStringLiteral("Regional"));
    aUPSDocument = layoutAction("aUPSDocument", QStringLiteral("UPSDocs"));
    aUPS = layoutAction("aUPS", QStringLiteral("UPS"));
    aUPSMonoColis = layoutAction("aUPSMonoColis", QStringLiteral("UPSMonoColis"));
    aUPSMultiColis = layoutAction("aUPSMultiColis", QStringLiteral("UPSMultiColis"));
    aPetitsColis = layoutAction("aPetitsColis", QStringLiteral("petitsColis"));
    aClearTarifs = named(new QAction(QStringLiteral("Effacer le tarif"), this), "aClearTarifs");
    aImportExcel = named(new QAction(QStringLiteral("Importer"), this), "aImportExcel");
    aExportGrid = named(new QAction(QStringLiteral("Exporter la grille au format Excel"), this), "aExportGrid");
    aExportTarif = named(new QAction(QStringLiteral("Exporter vers tarif Excel"), this), "aExportTarif");
    connect(aInitSite, &QAction::triggered, this, [this] { aInitSiteExecute(); });
    connect(aInitTransporteurs, &QAction::triggered, this, [this] { aInitTransporteursExecute(); });
    connect(aFiltreTarifs, &QAction::triggered, this, [this] { aFiltreTarifsExecute(); });
    connect(aClearTarifs, &QAction::triggered, this, [this] { aClearTarifsExecute(); });
    connect(aImportExcel, &QAction::triggered, this, [this] { aImportExcelExecute(); });
    connect(aExportGrid, &QAction::triggered, this, [this] { aExportGridExecute(); });
    connect(aExportTarif, &QAction::triggered, this, [this] { aExportTarifExecute(); });

    cbSite = named(new QComboBox, "cbSite");
    cbSite->setPlaceholderText(QStringLiteral("Sites"));
    cbTransporteurs = named(new QComboBox, "cbTransporteurs");
    cbTransporteurs->setPlaceholderText(QStringLiteral("Transporteurs"));
    for (QComboBox *box : {cbSite, cbTransporteurs}) {
        box->setMaxVisibleItems(10);
        box->setMinimumWidth(240);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // Choosing a site or carrier reloads the grid at once. The exception is while aInitSite or
        // aInitTransporteurs is filling the list, when each added item would otherwise start a
        // reload.
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!remplissage_)
                aFiltreTarifs->trigger();
        });
    }
    lModele = named(new QLabel, "lModele");

    dbgTarifs = bind(named(new platform::DataGrid, "dbgTarifs"), cdsTransporteursTarifs1);
    dbgTarifs->setContextMenuPolicy(Qt::ActionsContextMenu);
    dbgTarifs->addAction(aExportGrid);
    DBNavigator1 = editBar(cdsTransporteursTarifs1, "DBNavigator1", {platform::DataNavigator::First, platform::DataNavigator::Prior, platform::DataNavigator::Next, platform::DataNavigator::Last, platform::DataNavigator::Insert, platform::DataNavigator::Delete, platform::DataNavigator::Edit, platform::DataNavigator::Post, platform::DataNavigator::Cancel, platform::DataNavigator::Refresh});
    // Refresh goes through aFiltreTarifs, so it reloads the grid of the current site and carrier
    // and reapplies their columns.
    DBNavigator1->onRefresh = [this] { aFiltreTarifs->trigger(); };

    bImportExcel = named(new QPushButton(QStringLiteral("Importer un Tarif Excel")), "bImportExcel");
    bClearTarifs = named(new QPushButton(QStringLiteral("Effacer le tarif")), "bClearTarifs");
    bExportTarif = named(new QPushButton(QStringLiteral("Exporter vers tarif Excel")), "bExportTarif");
    connect(bClearTarifs, &QPushButton::clicked, aClearTarifs, &QAction::trigger);
    connect(bExportTarif, &QPushButton::clicked, aExportTarif, &QAction::trigger);

    // the import panel, hidden until asked for
    pExcelReglageImport = named(new QFrame, "pExcelReglageImport");
    // The panel is held as a QWidget pointer; the cast is only needed to reach QFrame's frame
    // shape.
    static_cast<QFrame *>(pExcelReglageImport)->setFrameShape(QFrame::StyledPanel);
    JvVePreLigne = named(new QLineEdit(QStringLiteral("1")), "JvVePreLigne");
    JvVeDerLigne = named(new QLineEdit(QStringLiteral("2")), "JvVeDerLigne");
    for (QLineEdit *ligne : {JvVePreLigne, JvVeDerLigne}) {
        // The validator only lets integers from 1 to 1048576 be typed; aImportExcel still checks
        // the values it reads.
        ligne->setValidator(new QIntValidator(1, 1048576, ligne));
        ligne->setMaximumWidth(90);
    }
    eOnglet = named(new QLineEdit, "eOnglet");
    eOnglet->setToolTip(QStringLiteral("Marquez ici le nom de l'onglet de votre tarif excel"));
    eOnglet->setPlaceholderText(QStringLiteral("Feuil1"));
    eL_Pays = named(new QLineEdit(QStringLiteral("France")), "eL_Pays");
    eL_Pays->setToolTip(QStringLiteral("Pays de déstination"));
    dtpTarif = named(new platform::DateEdit, "dtpTarif");
    dtpTarif->setCalendarPopup(true);
    dtpTarif->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    bImporter = named(new QPushButton(QStringLiteral("Importer")), "bImporter");
    bFermerImport = named(new QPushButton(QStringLiteral(".")), "bFermerImport");
    bFermerImport->setToolTip(QStringLiteral("Fermer"));
    bFermerImport->setFixedWidth(28);
    connect(bImporter, &QPushButton::clicked, aImportExcel, &QAction::trigger);
    // Closing the panel only hides it, so the values typed stay for the next import.
    connect(bFermerImport, &QPushButton::clicked, pExcelReglageImport, &QWidget::hide);
    connect(bImportExcel, &QPushButton::clicked, this, [this] {
        pExcelReglageImport->show();
        eOnglet->setFocus();
    });

    // Column 6 is the only stretching column, so the close button in column 7 is pushed to the
    // right edge while the fields keep their width.
    auto *import = new QGridLayout(pExcelReglageImport);
    import->addWidget(new QLabel(QStringLiteral("Première Ligne :")), 0, 0);
    import->addWidget(JvVePreLigne, 0, 1);
    import->addWidget(new QLabel(QStringLiteral("Dernière Ligne :")), 0, 2);
    import->addWidget(JvVeDerLigne, 0, 3);
    import->addWidget(new QLabel(QStringLiteral("Onglet :")), 0, 4);
    import->addWidget(eOnglet, 0, 5);
    import->addWidget(bFermerImport, 0, 7, Qt::AlignRight);
    import->addWidget(new QLabel(QStringLiteral("Pays :")), 1, 0);
    import->addWidget(eL_Pays, 1, 1, 1, 1);
    import->addWidget(new QLabel(QStringLiteral("Date du tarif :")), 1, 2);
    import->addWidget(dtpTarif, 1, 3);
    import->addWidget(bImporter, 1, 5, Qt::AlignLeft);
    import->setColumnStretch(6, 1);
    pExcelReglageImport->hide();

    auto *choix = new QHBoxLayout;
    choix->addWidget(new QLabel(QStringLiteral("Site :")));
    choix->addWidget(cbSite);
    choix->addSpacing(12);
    choix->addWidget(new QLabel(QStringLiteral("Transporteur :")));
    choix->addWidget(cbTransporteurs);
    choix->addSpacing(12);
    choix->addWidget(lModele);
    choix->addStretch();

    auto *boutons = new QHBoxLayout;
    boutons->addWidget(DBNavigator1);
    boutons->addStretch();
    boutons->addWidget(bImportExcel);
    boutons->addWidget(bExportTarif);
    boutons->addWidget(bClearTarifs);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choix);
    layout->addWidget(pExcelReglageImport);
    layout->addWidget(dbgTarifs, 1);
    layout->addLayout(boutons);
}

void TfTransportTarifs::aInitSiteExecute()
{
    // While the flag is set, changes of index start no reload; the constructor triggers
    // aFiltreTarifs once both lists are filled.
    remplissage_ = true;
    cbSite->clear();
    sites_.clear();
    platform::runDataAction([this] {
        sites_ = pricing::SitesDesTarifs(context().db());
        for (const pricing::SiteDepart &site : sites_)
            cbSite->addItem(site.NOM);
    });
    // the user's own site first
    int site = sites_.isEmpty() ? -1 : 0;
    for (int i = 0; i < sites_.size(); ++i)
        if (sites_.at(i).ID == context().app().aID_Sites)
            site = i;
    cbSite->setCurrentIndex(site);
    remplissage_ = false;
}

void TfTransportTarifs::aInitTransporteursExecute()
{
    remplissage_ = true;
    cbTransporteurs->clear();
    transporteurs_.clear();
    platform::runDataAction([this] {
        transporteurs_ = pricing::TransporteursDesTarifs(context().db());
        for (const pricing::TransporteurTarif &transporteur : transporteurs_)
            cbTransporteurs->addItem(transporteur.NOM);
    });
    // An empty list leaves no carrier chosen and hides the grid, since no grid can be shown
    // without a carrier.
    cbTransporteurs->setCurrentIndex(transporteurs_.isEmpty() ? -1 : 0);
    dbgTarifs->setVisible(!transporteurs_.isEmpty());
    remplissage_ = false;
}

bool TfTransportTarifs::choisirTransporteur(const QString &idCourant)
{
    // The match ignores case and trims the argument, but not the stored ID_COURANT; for example "
    // ab12 " matches "AB12".
    for (int i = 0; i < transporteurs_.size(); ++i)
        if (transporteurs_.at(i).ID_COURANT.compare(idCourant.trimmed(), Qt::CaseInsensitive) == 0) {
            cbTransporteurs->setCurrentIndex(i); // reloads the grid
            return true;
        }
    return false;
}

std::optional<pricing::GrilleTarif> TfTransportTarifs::grilleCourante() const
{
    const int site = cbSite->currentIndex();
    const int transporteur = cbTransporteurs->currentIndex();
    // A placeholder or a cleared list gives index -1; the upper bounds are checked too, so an
    // index past the held lists gives nothing.
    if (site < 0 || site >= sites_.size() || transporteur < 0 || transporteur >= transporteurs_.size())
        return std::nullopt;
    return pricing::GrilleDe(transporteurs_.at(transporteur), sites_.at(site));
}

void TfTransportTarifs::aFiltreTarifsExecute()
{
    // When checkBrowseMode returns false, nothing is reloaded and the grid keeps its rows.
    if (!cdsTransporteursTarifs1->checkBrowseMode())
        return;
    const std::optional<pricing::GrilleTarif> grille = grilleCourante();
    if (!grille) {
        // Without a grid, the rows are emptied and the set is closed, so no rows of the previous
        // carrier stay on screen.
        if (cdsTransporteursTarifs1->isActive()) {
            cdsTransporteursTarifs1->emptyDataSet();
            cdsTransporteursTarifs1->close();
        }
        lModele->clear();
        return;
    }
    lModele->setText(grille->modele.trimmed().isEmpty() ? QStringLiteral("Modèle de tarif : aucun")
                                                        : QStringLiteral("Modèle de tarif : ") + grille->modele);
    // The layout is chosen by the exact model name. A model with no action, including an empty
    // one, gets appliquerColonnes(QString()), which leaves the grid disabled whenever ColonnesPrix
    // finds no price column for that name.
    if (QAction *layout = layouts_.value(grille->modele))
        layout->trigger();
    else
        appliquerColonnes(QString());
    // The columns are set before the rows are loaded, and the wait cursor covers only the load.
    WaitCursor wait;
    pricing::ChargerGrille(*cdsTransporteursTarifs1, *grille);
}

void TfTransportTarifs::appliquerColonnes(const QString &modele)
{
    // An empty price list means the model is unknown. The grid then gets a single 220-wide
    // no-tariff column and is disabled along with the navigator and the import button, so no rows
    // can be typed into an unknown layout.
    const QList<pricing::ColonneTarif> prix = pricing::ColonnesPrix(modele);
    QList<DataColumn> colonnes;
    if (prix.isEmpty()) {
        const pricing::ColonneTarif pasDeTarif = pricing::ColonnePasDeTarif();
        colonnes << DataColumn(pasDeTarif.champ, pasDeTarif.titre, 220);
    } else {
        // Known models show their heading columns first, then one column per price band, in the
        // order ColonnesPrix gives them.
        for (const pricing::ColonneTarif &colonne : pricing::ColonnesEnTete(modele)) {
            DataColumn c(colonne.champ, colonne.titre);
            // Only the date column is centred.
            if (colonne.champ == QLatin1String("E_DATE"))
                c.alignment = Qt::AlignCenter;
            colonnes << c;
        }
        for (const pricing::ColonneTarif &colonne : prix)
            colonnes << DataColumn(colonne.champ, colonne.titre);
    }
    dbgTarifs->setColumns(colonnes);
    const bool connu = !prix.isEmpty();
    dbgTarifs->setEnabled(connu);
    DBNavigator1->setEnabled(connu);
    bImportExcel->setEnabled(connu);
    if (!connu)
        pExcelReglageImport->hide();
    // Set in both branches, so it names the last layout applied, even when that is the no-tariff
    // one.
    colonnesDe_ = modele;
}

// A row typed in takes the key of the grid it is shown in, so that it shows again at the next load and the price
// engine finds it.
void TfTransportTarifs::nouvelleLigne()
{
    // Without a current grid, the new row gets none of the key fields.
    const std::optional<pricing::GrilleTarif> grille = grilleCourante();
    if (!grille)
        return;
    platform::RecordSet &set = *cdsTransporteursTarifs1;
    set.field(QStringLiteral("ID_TRANSPORTEUR")).setAsString(grille->ID_TRANSPORTEUR);
    set.field(QStringLiteral("R_CODE_POSTAL")).setAsString(grille->R_CODE_POSTAL);
    set.field(QStringLiteral("R_PAYS")).setAsString(grille->R_PAYS);
    set.field(QStringLiteral("L_PAYS")).setAsString(grille->R_PAYS);
    // The date is only filled when empty, and it comes from the import panel's date, which the
    // constructor sets to today.
    if (set.field(QStringLiteral("E_DATE")).isNull())
        set.field(QStringLiteral("E_DATE")).setValue(dtpTarif->date());
}

void TfTransportTarifs::aClearTarifsExecute()
{
    // Nothing happens when no grid is chosen or when checkBrowseMode returns false. The question
    // names the carrier and the site, and a refusal leaves the tariff untouched.
    const std::optional<pricing::GrilleTarif> grille = grilleCourante();
    if (!grille || !cdsTransporteursTarifs1->checkBrowseMode())
        return;
    if (!platform::Confirm(QStringLiteral("Voulez-vous vraiment effacer le tarif de ") + grille->transporteur +
                           QStringLiteral(" pour ") + grille->site + QStringLiteral(" ?")))
        return;
    // The wait cursor is scoped to the lambda. The log line gives the count EffacerTarif returns,
    // for example "Tarif de X pour Y effacé : 12 ligne(s)".
    platform::runDataAction([&] {
        WaitCursor wait;
        const int effacees = pricing::EffacerTarif(context().db(), *grille);
        WriteLog(QStringLiteral("Tarif de %1 pour %2 effacé : %3 ligne(s)")
                     .arg(grille->transporteur, grille->site)
                     .arg(effacees));
    });
    // The result of runDataAction is ignored, so the grid is reloaded whether or not the deletion
    // went through.
    aFiltreTarifs->trigger();
}

void TfTransportTarifs::aImportExcelExecute()
{
    const std::optional<pricing::GrilleTarif> grille = grilleCourante();
    if (!grille || !cdsTransporteursTarifs1->checkBrowseMode())
        return;
    // echec logs the reason with the method name and shows it to the user. Each "return
    // echec(...)" ends the import, and those before the file dialog end it before any file is
    // asked for.
    const auto echec = [](const QString &raison) {
        WriteLog(QStringLiteral("TfTransportTarifs.aImportExcel erreur: opération impossible : ") + raison);
        platform::ShowWarning(QStringLiteral("opération impossible : ") + raison);
    };
    bool premiereOk = false;
    bool derniereOk = false;
    pricing::ImportTarif import;
    import.premiere = JvVePreLigne->text().trimmed().toInt(&premiereOk);
    import.derniere = JvVeDerLigne->text().trimmed().toInt(&derniereOk);
    // Both fields must parse as integers and the first must be at least 1. For example, a last row
    // left empty fails, because toInt sets derniereOk to false on empty text.
    if (!premiereOk || !derniereOk || import.premiere < 1)
        return echec(QStringLiteral("la première et la dernière ligne doivent être des numéros de ligne (1, 2, …)"));
    import.onglet = eOnglet->text().trimmed();
    if (import.onglet.isEmpty())
        return echec(QStringLiteral("marquez le nom de l'onglet de votre tarif excel"));
    import.pays = eL_Pays->text().trimmed();
    if (import.pays.isEmpty())
        return echec(QStringLiteral("indiquez le pays de destination"));
    import.date = dtpTarif->date();
    import.fichier = platform::chooseFileToOpen(QStringLiteral("Importer un tarif"), FiltreClasseurs);
    // Cancelling the dialog gives an empty path and ends the import quietly, with no warning.
    if (import.fichier.isEmpty())
        return;
    int importees = 0;
    try {
        // Because its scope ends with the try block, the wait cursor is already restored before
        // echec's warning appears.
        WaitCursor wait;
        importees = pricing::ImporterTarif(context().db(), *grille, import);
    } catch (const std::exception &e) {
        return echec(platform::errorText(e));
    }
    // The summary reads like "<TexteImportTarif text>, depuis <path> (onglet « Feuil1 », lignes 2
    // à 40)". It is logged, then the panel closes and the grid reloads, and only then does the
    // message box show it with a final full stop.
    const QString fait = pricing::TexteImportTarif(importees, *grille) +
                         QStringLiteral(", depuis %1 (onglet « %2 », lignes %3 à %4)")
                             .arg(QDir::toNativeSeparators(import.fichier), import.onglet)
                             .arg(import.premiere)
                             .arg(import.derniere);
    WriteLog(fait);
    pExcelReglageImport->hide();
    aFiltreTarifs->trigger();
    platform::ShowMessage(fait + '.');
}

QString TfTransportTarifs::cheminExport(const QString &titre)
{
    const std::optional<pricing::GrilleTarif> grille = grilleCourante();
    // The proposed file name names the carrier and the site, and characters not allowed in Windows
    // file names become "_". For example, carrier "A/B" and site "Lyon" give "Tarif A_B
    // Lyon.xlsx".
    QString propose = grille ? QStringLiteral("Tarif %1 %2.xlsx").arg(grille->transporteur, grille->site)
                             : QStringLiteral("Tarif.xlsx");
    for (QChar &c : propose)
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    QString chemin = platform::chooseFileToSave(titre, FiltreExcel, propose);
    // A chosen name with no suffix gets ".xlsx" added. A name such as "tarif.v2" keeps its suffix
    // "v2" and gets nothing added.
    if (!chemin.isEmpty() && QFileInfo(chemin).suffix().isEmpty())
        chemin += QStringLiteral(".xlsx");
    return chemin;
}

void TfTransportTarifs::aExportGridExecute()
{
    // Exports the grid as shown, so it needs neither a chosen grid nor a browse-mode check. The
    // count in the message is the set's recordCount.
    const QString chemin = cheminExport(QStringLiteral("Exporter la grille au format Excel"));
    if (chemin.isEmpty())
        return;
    const bool fait = platform::runDataAction([&] {
        WaitCursor wait;
        platform::ExportGridToXlsx(*dbgTarifs, chemin);
    });
    // The message is shown only when runDataAction returns true.
    if (fait)
        platform::ShowMessage(
            QStringLiteral("Grille exportée : ") +
            pricing::TexteExportTarif(cdsTransporteursTarifs1->recordCount(), QDir::toNativeSeparators(chemin)) + '.');
}

void TfTransportTarifs::aExportTarifExecute()
{
    const std::optional<pricing::GrilleTarif> grille = grilleCourante();
    // Unlike the grid export, this one needs a chosen grid and a set that passes checkBrowseMode,
    // because FeuilleTarif builds the sheet from both.
    if (!grille || !cdsTransporteursTarifs1->checkBrowseMode())
        return;
    const QString chemin = cheminExport(QStringLiteral("Exporter vers tarif Excel"));
    if (chemin.isEmpty())
        return;
    const bool fait = platform::runDataAction([&] {
        WaitCursor wait;
        // The workbook is written with a single sheet.
        platform::WriteWorkbook(chemin, {pricing::FeuilleTarif(*cdsTransporteursTarifs1, *grille)});
    });
    if (fait)
        platform::ShowMessage(
            QStringLiteral("Tarif de %1 pour %2 exporté : ").arg(grille->transporteur, grille->site) +
            pricing::TexteExportTarif(cdsTransporteursTarifs1->recordCount(), QDir::toNativeSeparators(chemin)) + '.');
}
