/*
 * Shows the day's tours from two record sets: the open stages (CdsVueTournee), reloaded with the
 * radio filter, and the drivers (CdsVueChauffeur), from which DriverLines builds one time line per
 * row for the chosen date. remplirTimeLine fills each line with blocks that group a driver's
 * pickups and deliveries. The floating stage panel, opened by a double click, writes new times or,
 * when its icon is dropped on a line's plan, assigns the stage to that line's driver. Dragging a
 * block turns its x position into a time and moves its stops. The event filter records where a
 * block stood when pressed, so that a release without movement is ignored. Most actions end with
 * deconnecter.
 */
#include "operations/ui/TfGestionDesTournees.h"

#include "operations/FeuilleTournee.h"
#include "operations/ui/DriverAvailabilityDelegate.h"
#include "operations/ui/DriverLines.h"
#include "operations/ui/TourStagePanel.h"
#include "platform/Error.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DateEdit.h"
#include "platform/dataware/GridMenu.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/recordset/RecordSet.h"
#include "platform/report/Report.h"
#include "platform/widgets/TTimeLine.h"
#include "platform/widgets/TVisuelEvent.h"
#include "session/Navigation.h"
#include "session/TConfig.h"
#include "session/ui/WindowRegistry.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// Registers the window under the GestionDesTournees id; the create function ignores the parameter
// map and builds a new window on the given context.
CADRELLE_WINDOW(gestion_des_tournees,
                {.id = session::windows::GestionDesTournees,
                 .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                     return new TfGestionDesTournees(context);
                 }})

namespace
{

// Last argument given to addEventDay1 for pickup blocks; delivery blocks get kHautLivraison
// instead.
constexpr int kHautRamasse = 50;
constexpr int kHautLivraison = 5;
// Written by eventFilter on press and by BlocRelache after each move, then read by BlocRelache to
// compare with the block's x.
const char *const kPressionBloc = "xPression"; // where a block stood when its picture was pressed

} // namespace

TfGestionDesTournees::TfGestionDesTournees(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent), CdsVueChauffeur(named(new platform::RecordSet(this), "CdsVueChauffeur")),
      CdsVueTournee(named(new platform::RecordSet(this), "CdsVueTournee"))
{
    setObjectName(QStringLiteral("TfGestionDesTournees"));
    setWindowTitle(QStringLiteral("Gestion des tournées."));
    operations::DefinirVueChauffeur(*CdsVueChauffeur);
    operations::DefinirVueTournee(*CdsVueTournee);
    // The two stores get different PendingEdit policies; changerHeure edits and posts the stage
    // list itself.
    addStore(CdsVueChauffeur, PendingEdit::Post);
    addStore(CdsVueTournee, PendingEdit::Cancel);
    buildControls();
    resize(1180, 780);

    // Opening: today, the open stages not yet assigned, the drivers (the first three available) and their lines.
    RefreshListeEtapes();
    // A failed driver load only shows the error. The window still opens, and the rows are built
    // from whatever the driver set holds.
    try {
        operations::ChargerChauffeurs(context.db(), *CdsVueChauffeur);
    } catch (const std::exception &e) {
        platform::ShowError(platform::errorText(e));
    }
    ConstruireLignesChauffeurs();
    deconnecter();
}

TfGestionDesTournees::~TfGestionDesTournees() = default;

void TfGestionDesTournees::buildControls()
{
    dtpTournee = named(new platform::DateEdit(QDate::currentDate()), "dtpTournee");
    dtpTournee->setCalendarPopup(true);
    dtpTournee->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));

    gbLivraisons = named(new QGroupBox(QStringLiteral("Livraisons")), "gbLivraisons");
    rbR_NonAffectee = named(new QRadioButton(QStringLiteral("Non Affectée")), "rbR_NonAffectee");
    rbR_Affectee = named(new QRadioButton(QStringLiteral("Affectée")), "rbR_Affectee");
    rbR_Toutes = named(new QRadioButton(QStringLiteral("Toutes")), "rbR_Toutes");
    rbR_NonAffectee->setChecked(true);
    auto *choix = new QHBoxLayout(gbLivraisons);
    // Only user clicks reload the list: the setChecked call above does not emit clicked, so
    // construction does not trigger an extra reload. Nothing here reacts to a date change; the
    // rows read the date only when they are rebuilt.
    for (QRadioButton *rb : {rbR_NonAffectee, rbR_Affectee, rbR_Toutes}) {
        choix->addWidget(rb);
        connect(rb, &QRadioButton::clicked, this, [this] { RefreshListeEtapes(); });
    }
    bRefreshChauffeur =
        named(new QPushButton(QStringLiteral("Mise à jour de la liste de chauffeurs ")), "bRefreshChauffeur");
    connect(bRefreshChauffeur, &QPushButton::clicked, this, [this] { ConstruireLignesChauffeurs(); });

    auto *entete = new QHBoxLayout;
    entete->addWidget(new QLabel(QStringLiteral("Date tournée")));
    entete->addWidget(dtpTournee);
    entete->addSpacing(16);
    entete->addWidget(gbLivraisons);
    entete->addStretch();
    entete->addWidget(bRefreshChauffeur);

    // The open stages.
    dbLivEtapes = named(new platform::DataGrid, "dbLivEtapes");
    dbLivEtapes->setReadOnly(true);
    dbLivEtapes->setRowSelect(true);
    dbLivEtapes->setColumns({{"D_SURNOM", "Chauffeur", 80},
                             {"Clients", "Clients", 200},
                             {"S_DATE_ENLEVEMENT", "Ramasse", 115},
                             {"ramasse", "Adresses de ramasses", 240},
                             {"S_DATE_LIVRAISON", "Livraison", 115},
                             {"livraison", "Adresses de livraison", 240},
                             {"logistique", "Infos logistiques", 240},
                             {"S_SUIVI", "Etat", 80}});
    bind(dbLivEtapes, CdsVueTournee);
    connect(dbLivEtapes, &QAbstractItemView::doubleClicked, this, [this] { OuvrirEtape(); });
    QMenu *menuEtapes = platform::GridContextMenu(dbLivEtapes);
    menuEtapes->addAction(QStringLiteral("Rafraichir TimeLine"), this, [this] { ConstruireLignesChauffeurs(); })
        ->setObjectName(QStringLiteral("aRafraichirTimeLine"));
    platform::AddExcelExport(dbLivEtapes, QStringLiteral("etapes-en-cours.xlsx"));

    // The drivers and their availability.
    dbgrdChauffeurs = named(new platform::DataGrid, "dbgrdChauffeurs");
    dbgrdChauffeurs->setReadOnly(true);
    dbgrdChauffeurs->setColumns(
        {{"SURNOM", "Surnom", 120}, {"NOM", "Nom", 180}, {"PRENOM", "Prenom", 180}, {"dispo", "dispo", 60}});
    bind(dbgrdChauffeurs, CdsVueChauffeur);
    // The delegate draws the dispo column and is given the driver set itself, not just the grid's
    // model.
    dbgrdChauffeurs->setItemDelegateForColumn(dbgrdChauffeurs->columnOfField(QStringLiteral("dispo")),
                                              new DriverAvailabilityDelegate(*CdsVueChauffeur, dbgrdChauffeurs));
    platform::AddExcelExport(dbgrdChauffeurs, QStringLiteral("chauffeurs.xlsx"));

    pcVues = named(new QTabWidget, "pcVues");
    pcVues->addTab(dbLivEtapes, QStringLiteral("Etapes en cours"));
    pcVues->addTab(dbgrdChauffeurs, QStringLiteral("Chauffeurs"));

    // One row per available driver.
    sbChauffeurs = named(new QScrollArea, "sbChauffeurs");
    sbChauffeurs->setWidgetResizable(true);
    pLignes_ = new DriverLines;
    // DriverLines reports its actions through these callbacks: print a driver's sheet, rebuild the
    // rows, drop something on a plan, and release a block's picture.
    pLignes_->onImprimer = [this](int idChauffeur) { ImprimerFeuille(idChauffeur); };
    pLignes_->onReconstruire = [this] { ConstruireLignesChauffeurs(); };
    pLignes_->onDepot = [this](QObject *plan, QObject *source, int x, int y) { PlanDragDrop(plan, source, x, y); };
    pLignes_->onRelache = [this](QObject *image, int x, int y) { BlocRelache(image, x, y); };
    sbChauffeurs->setWidget(pLignes_);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(entete);
    layout->addWidget(pcVues, 2);
    layout->addWidget(sbChauffeurs, 3);

    // The panel is a child floating over the window. OuvrirEtape places it the first time it is
    // shown, and resizeEvent keeps it inside the window.
    fpEtape = new TourStagePanel(this);
    fpEtape->onHeure = [this](operations::Passage passage) { changerHeure(passage); };
    fpEtape->onModifier = [this] { modifierEtape(); };
}

QPixmap TfGestionDesTournees::iconeTournee()
{
    return TourStagePanel::icone();
}

QList<TTimeLine *> TfGestionDesTournees::timeLines() const
{
    return pLignes_->timeLines();
}

TTimeLine *TfGestionDesTournees::timeLineOf(int idChauffeur) const
{
    return pLignes_->timeLineOf(idChauffeur);
}

operations::FiltreEtapes TfGestionDesTournees::filtre() const
{
    if (rbR_Affectee->isChecked())
        return operations::FiltreEtapes::Affectee;
    if (rbR_Toutes->isChecked())
        return operations::FiltreEtapes::Toutes;
    // The default filter: used when neither of the other two buttons is checked.
    return operations::FiltreEtapes::NonAffectee;
}

QDate TfGestionDesTournees::jour() const
{
    return dtpTournee->date();
}

void TfGestionDesTournees::deconnecter()
{
    // Does nothing when the context holds no database.
    if (context().database)
        context().database->setConnected(false);
}

void TfGestionDesTournees::RefreshListeEtapes()
{
    // Remembers the current stage by S_ID, or 0 when the list is empty. The disable/enable pair
    // keeps the bound grid from following the reload row by row.
    const qint64 courante = CdsVueTournee->isEmpty() ? 0 : CdsVueTournee->field(QStringLiteral("S_ID")).asInt64();
    CdsVueTournee->disableControls();
    try {
        operations::ChargerEtapesEnCours(context().db(), *CdsVueTournee, filtre());
    } catch (const std::exception &e) {
        platform::ShowWarning(QStringLiteral("erreur: ") + platform::errorText(e));
    }
    // The list goes back to the remembered stage when it is still there. For example, a stage
    // assigned while the filter is "Non Affectée" drops out of the list, so the cursor falls back
    // to the first row. This runs even after a failed load.
    if (courante == 0 || !CdsVueTournee->locate(QStringLiteral("S_ID"), courante))
        CdsVueTournee->first();
    CdsVueTournee->enableControls();
    deconnecter();
}

void TfGestionDesTournees::ConstruireLignesChauffeurs()
{
    pLignes_->Vider();
    // When checkBrowseMode returns false, the rows stay empty and nothing is read.
    if (!CdsVueChauffeur->checkBrowseMode())
        return;
    // Construire is given the whole driver set; the driver row index is saved before it and put
    // back after.
    const int courant = CdsVueChauffeur->currentRow();
    pLignes_->Construire(*CdsVueChauffeur, jour());
    if (courant >= 0)
        CdsVueChauffeur->setCurrentRow(courant);
    for (TTimeLine *line : timeLines())
        remplirTimeLine(*line);
    deconnecter();
}

void TfGestionDesTournees::remplirTimeLine(TTimeLine &line)
{
    const QDate day = jour();
    // The line starts at midnight of the chosen day. Blocks are deleted from the plan before
    // refilling, and nbEvent is reset, so a refill never stacks blocks on the old ones.
    line.SetTimeLime(QDateTime(day, QTime(0, 0)));
    for (TVisuelEvent *bloc : line.pHorizPlan->findChildren<TVisuelEvent *>(Qt::FindDirectChildrenOnly))
        delete bloc;
    line.nbEvent = 0;
    try {
        // Pickups are handled first, then deliveries. Each passage's stages for this driver
        // (line.ID) on this day are grouped into blocks, one visual block per group.
        for (operations::Passage passage : {operations::Passage::Ramasse, operations::Passage::Livraison}) {
            const QList<operations::BlocTournee> blocs = operations::GrouperEtapes(
                operations::EtapesDuJour(context().db(), line.ID, day, passage), day, passage);
            for (const operations::BlocTournee &b : blocs) {
                TVisuelEvent *bloc =
                    line.addEventDay1(b.ids, b.infos, b.debut, iconeTournee(),
                                      passage == operations::Passage::Ramasse ? kHautRamasse : kHautLivraison);
                // The filter goes on the block's picture so that a press on it records the block's
                // position for BlocRelache.
                if (bloc)
                    bloc->iEvent->installEventFilter(this);
            }
        }
    } catch (const std::exception &e) {
        // An error stops the filling; blocks already added stay on the line.
        platform::ShowError(platform::errorText(e));
    }
}

void TfGestionDesTournees::RechargerTimeLines()
{
    for (TTimeLine *line : timeLines())
        remplirTimeLine(*line);
    deconnecter();
}

void TfGestionDesTournees::OuvrirEtape()
{
    // Nothing happens without an open, non-empty stage list.
    if (!CdsVueTournee->isActive() || CdsVueTournee->isEmpty())
        return;
    fpEtape->Montrer(*CdsVueTournee);
    if (!panelPlace_) {
        // first showing: over the right-hand side of the stage list
        fpEtape->move(std::max(0, width() - fpEtape->width() - 24), 70);
        panelPlace_ = true;
    }
    fpEtape->show();
    fpEtape->raise();
}

void TfGestionDesTournees::changerHeure(operations::Passage passage)
{
    const qint64 etape = fpEtape->etape();
    // The stage must still be in the list (the filter may have removed it). Otherwise nothing is
    // written.
    if (etape == 0 || !CdsVueTournee->locate(QStringLiteral("S_ID"), etape))
        return;
    const QDateTime heure = fpEtape->heure(passage);
    try {
        // The database is written first. The list row is then edited and posted with the same
        // time, so the grid shows it without a reload; when the write throws, the row is left as
        // it was.
        operations::ChangerHeureEtape(context().db(), etape, passage, heure);
        const QString champ = passage == operations::Passage::Ramasse ? QStringLiteral("S_DATE_ENLEVEMENT")
                                                                      : QStringLiteral("S_DATE_LIVRAISON");
        CdsVueTournee->edit();
        CdsVueTournee->field(champ).setAsDateTime(heure);
        CdsVueTournee->post();
    } catch (const std::exception &e) {
        platform::ShowWarning(QStringLiteral("erreur: ") + platform::errorText(e));
    }
    // the stop moves on its driver's line too
    RechargerTimeLines();
}

void TfGestionDesTournees::modifierEtape()
{
    if (fpEtape->etape() == 0)
        return;
    // Opens the stage window: S_ID gets the panel's delivery and ID gets the stage.
    session::navigation().openWindow(session::windows::Etape, {{QStringLiteral("S_ID"), fpEtape->livraison()},
                                                               {QStringLiteral("ID"), fpEtape->etape()}});
}

void TfGestionDesTournees::PlanDragDrop(QObject *sender, QObject *source, int, int)
{
    // only the assignment icon of the stage panel assigns, and only while the panel shows a stage
    if (source && !fpEtape->estIcone(source))
        return;
    const qint64 etape = fpEtape->etape();
    if (etape == 0 || fpEtape->isHidden())
        return;
    auto *plan = qobject_cast<QWidget *>(sender);
    // The sender is the plan; its parent must be a TTimeLine, whose Tag holds the driver id.
    auto *line = plan ? qobject_cast<TTimeLine *>(plan->parentWidget()) : nullptr;
    if (!line)
        return;
    const int idChauffeur = line->Tag;
    // The driver must be in the driver set, since the assignment also stores its SURNOM.
    if (!CdsVueChauffeur->locate(QStringLiteral("ID"), idChauffeur))
        return;
    const QString surnom = CdsVueChauffeur->field(QStringLiteral("SURNOM")).asString();
    try {
        operations::AffecterChauffeur(context().db(), etape, idChauffeur, surnom);
    } catch (const std::exception &e) {
        platform::ShowWarning(QStringLiteral("erreur: ") + platform::errorText(e));
    }
    // The panel is hidden and both views are reloaded even when the assignment failed.
    fpEtape->hide();
    RechargerTimeLines();
    // the stage changes list (its driver, its place among the assigned ones)
    RefreshListeEtapes();
}

void TfGestionDesTournees::BlocRelache(QObject *sender, int x, int y)
{
    auto *image = qobject_cast<QWidget *>(sender);
    auto *bloc = image ? qobject_cast<TVisuelEvent *>(image->parentWidget()) : nullptr;
    QWidget *plan = bloc ? bloc->parentWidget() : nullptr;
    // Walks picture → block → plan → time line; any missing link, or a plan with no width, stops
    // the release.
    auto *line = plan ? qobject_cast<TTimeLine *>(plan->parentWidget()) : nullptr;
    if (!line || plan->width() <= 0)
        return;
    // a click that did not move the block changes nothing
    const QVariant depart = bloc->property(kPressionBloc);
    // When no press was recorded (invalid property), the move goes ahead.
    if (depart.isValid() && depart.toInt() == bloc->x())
        return;
    const int minutesMax = line->hours() * 60;
    const int xPlan = image->mapTo(plan, QPoint(x, y)).x();
    // Maps the x position on the plan to minutes. For a 24-hour line on a 960-pixel plan, x 480
    // gives 480·1440/960 = 720, so the new time is start + 12:00. The product is computed in 64
    // bits, and positions left or right of the plan clamp to 0 or 1439.
    const int minutes = std::clamp(int(qint64(xPlan) * minutesMax / plan->width()), 0, minutesMax - 1);
    const QDateTime heure = line->startTime().addSecs(qint64(minutes) * 60);
    QStringList infos;
    try {
        infos = operations::DeplacerBloc(context().db(), bloc->sl_ID, heure);
    } catch (const std::exception &e) {
        // A failed move is only logged; the block keeps its old infos.
        WriteLog(QStringLiteral("TfGestionDesTournees.BlocRelache erreur: ") + platform::errorText(e));
    }
    if (!infos.isEmpty())
        bloc->setInfo(infos);
    // The block's Tag and its recorded position are updated whether or not DeplacerBloc succeeded.
    bloc->Tag = minutes;
    bloc->setProperty(kPressionBloc, bloc->x());
    RefreshListeEtapes();
}

bool TfGestionDesTournees::eventFilter(QObject *watched, QEvent *event)
{
    // where a block stood when the user took it
    if (event->type() == QEvent::MouseButtonPress)
        if (auto *bloc = qobject_cast<TVisuelEvent *>(static_cast<QWidget *>(watched)->parentWidget()))
            bloc->setProperty(kPressionBloc, bloc->x());
    return EditWindow::eventFilter(watched, event);
}

void TfGestionDesTournees::resizeEvent(QResizeEvent *event)
{
    EditWindow::resizeEvent(event);
    // the stage panel stays inside the window
    if (fpEtape && fpEtape->isVisible()) {
        // Clamps the panel back inside the window. A panel 300 wide at x 900 in a window narrowed
        // to 1000 moves to x 700.
        const int x = std::clamp(fpEtape->x(), 0, std::max(0, width() - fpEtape->width()));
        const int y = std::clamp(fpEtape->y(), 0, std::max(0, height() - fpEtape->height()));
        fpEtape->move(x, y);
    }
}

void TfGestionDesTournees::ImprimerFeuille(int idChauffeur)
{
    // The driver's surname, found by id, is what selects the sheet's lines.
    if (!CdsVueChauffeur->locate(QStringLiteral("ID"), idChauffeur))
        return;
    const QString surnom = CdsVueChauffeur->field(QStringLiteral("SURNOM")).asString();
    try {
        const QList<operations::LigneFeuilleTournee> lignes =
            operations::LignesFeuilleTournee(context().db(), surnom, jour());
        // The connection is dropped before the report preview is shown, and on failure too.
        deconnecter();
        auto report = operations::FeuilleTournee(lignes, surnom, jour());
        session::navigation().showReport(*report, this);
    } catch (const std::exception &e) {
        deconnecter();
        platform::ShowWarning(QStringLiteral("erreur: ") + platform::errorText(e));
    }
}
