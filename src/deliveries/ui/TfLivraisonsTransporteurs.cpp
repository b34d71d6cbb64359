/*
 * Lists transport orders by carrier. A search box fills the carrier list, and the current carrier,
 * one of eight status filters, the invoiced choice and a period choose which orders cdsLivraisons
 * holds. Every such change ends in RefreshList, which reloads the orders through ApplyFilter,
 * disconnects the database, shows the period panel only for the filters that use dates, and
 * updates the Facturer button and the count. Orders show in a grid and as cards. A context menu
 * changes the status, duplicates the order or shows its dates, and a print menu prints the
 * transport order, CMR notes and envelope. The list is also read again when an order changes in
 * its own window or this window is activated again.
 */
#include "deliveries/ui/TfLivraisonsTransporteurs.h"

#include "deliveries/LivraisonsTransporteurs.h"
#include "deliveries/OrderPrints.h"
#include "deliveries/TcdsLivraisons2012.h"
#include "deliveries/TcdsLivraisons2013.h"
#include "deliveries/ui/BoardParts.h"
#include "deliveries/ui/LivraisonCard.h"
#include "platform/Error.h"
#include "platform/dataware/DBCard.h"
#include "platform/dataware/DBCardList.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/GridMenu.h"
#include "platform/dataware/RecordSetModel.h"
#include "platform/dataware/WindowParts.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/report/Report.h"
#include "platform/widgets/TFloatingWindow.h"
#include "platform/widgets/TwmzDBDateTimePicker.h"
#include "printing/TdmPrint.h"
#include "reference/TCDSEntreprises.h"
#include "session/AppValues.h"
#include "session/Navigation.h"
#include "session/TConfig.h"
#include "session/ui/WindowRegistry.h"

#include <QButtonGroup>
#include <QCursor>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using platform::DataColumn;
using platform::DataNavigator;

namespace {

// Factory registered for the window; the arguments go to the constructor, which applies them
// through applyArguments.
QWidget *create(WorkContext &context, const QVariantMap &args)
{
    return new TfLivraisonsTransporteurs(context, args);
}

// The captions of "Filtres livraisons", in the order of TfLivraisonsTransporteurs::Filtre.
const std::pair<const char *, const char *> kFiltres[] = {
    {"rbPretes", "Prête(s)"},         {"rbRamassees", "Ramassée(s)"},
    {"rbReclamations", "Réclamation(s)"}, {"rbCommandees", "Commandée(s)"},
    {"rbLivrees", "Livrée(s)"},       {"rbDixDernieres", "Les dix dernieres"},
    {"rbToutes", "Toutes"},           {"rbTransmises", "Transmise(s)"}}; // the orders sent to the partner

// The account type that makes CDSTransporteur list carriers; ChercherTransporteurs sets it again
// before each search.
const QString kTransporteurs = QStringLiteral("Transporteurs");
// Orders sent to the partner carry this in their comment; their lines show on silver.
const QString kOrdreTCP = QStringLiteral("Ordre TCP :");
// The background of the rows whose comment holds kOrdreTCP.
const QColor kSilver(192, 192, 192);

} // namespace

CADRELLE_WINDOW(livraisons_transporteurs,
                {.id = session::windows::LivraisonsTransporteurs,
                 .create = create})

TfLivraisonsTransporteurs::TfLivraisonsTransporteurs(const WorkContext &context, const QVariantMap &args,
                                                     QWidget *parent)
    : EditWindow(context, parent),
      // a corrected date is written when the window closes
      cdsLivraisons(store(new TcdsLivraisons2012(this), "cdsLivraisons", PendingEdit::Post)),
      CDSTransporteur(store(new TCDSEntreprises(this), "CDSTransporteur", PendingEdit::Cancel))
{
    setObjectName("TfLivraisonsTransporteurs");
    setWindowTitle(QStringLiteral("Livraisons par transporteurs"));
    cdsLivraisons->SetUIBdbConnected(false);
    board::ShowDays(*cdsLivraisons);

    // The carrier list is read-only here, opened, and given an index "idxID" on ID_E, which
    // becomes its current index.
    CDSTransporteur->TypeCompte = kTransporteurs;
    CDSTransporteur->UpdateBase = false; // the carriers are only read here
    CDSTransporteur->open();
    CDSTransporteur->addIndex(QStringLiteral("idxID"), QStringLiteral("ID_E"), true);
    CDSTransporteur->setIndexName(QStringLiteral("idxID"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(buildCarrierPanel(), 1);
    top->addWidget(buildFilters());
    layout->addLayout(top);
    layout->addWidget(buildButtonBar());
    layout->addWidget(buildPages(), 1);
    // The menus are built after the pages because AttachOrderMenu needs dbgrdLivraisons and
    // DBCtrlGrid1 to exist.
    buildMenus();
    // The dates window holds two pickers bound to cdsLivraisons, one for the pickup date and one
    // for the delivery date.
    fwDate = board::DatesWindow(
        this,
        {{&dtpDateRamasse, "dtpDateRamasse", "Date de ramasse :", "S_DATE_ENLEVEMENT"},
         {&dtpDateLivraison, "dtpDateLivraison", "Date de livraison :", "S_DATE_LIVRAISON"}},
        [this](TwmzDBDateTimePicker *picker) { bind(picker, cdsLivraisons); }, cdsLivraisons);
    resize(1118, 717);

    // Arguments are applied with signals blocked, before the first load, so that load already uses
    // them and no refresh runs twice.
    applyArguments(args);
    RefreshList();
    // the search timer also runs once after the opening: an empty box empties the carrier list
    tTransChange->start();

    // The Facturer button and the count follow both a reload of the list and a move to another
    // order.
    connect(cdsLivraisons, &platform::RecordSet::viewReset, this, [this] { UpdateState(); });
    connect(cdsLivraisons, &platform::RecordSet::currentChanged, this, [this] { UpdateState(); });
    // an order saved or closed in its window shows here as it now is
    board::FollowOrderChanges(context, this, [this] { RefreshList(); });
    // back to this window: the orders are read again (other windows and workstations change them)
    platform::WhenActivatedAgain(this, [this] { RefreshList(); });
    UpdateState();
}

// ---- Building ----

QWidget *TfLivraisonsTransporteurs::buildCarrierPanel()
{
    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    eNomRecherche = named(new QLineEdit, "eNomRecherche");
    eNomRecherche->setPlaceholderText(QStringLiteral("Rechercher un transporteur"));
    eNomRecherche->setToolTip(QStringLiteral("Rechercher un transporteur"));
    eNomRecherche->setClearButtonEnabled(true);
    // A single-shot delay of 600 ms. Example: typing "tra" and then "n" within 600 ms gives one
    // search, 600 ms after the "n".
    tTransChange = named(new QTimer(this), "tTransChange");
    tTransChange->setSingleShot(true);
    tTransChange->setInterval(600);
    // every change of the box starts the delay again; the search runs once the typing stops
    connect(eNomRecherche, &QLineEdit::textChanged, tTransChange, qOverload<>(&QTimer::start));
    connect(tTransChange, &QTimer::timeout, this, [this] { ChercherTransporteurs(); });

    DBGrid1 = named(new platform::DataGrid, "DBGrid1");
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->setColumns({DataColumn("NOM", QStringLiteral("Nom"), 150),
                         DataColumn("CODE_POSTAL", QStringLiteral("Code postal"), 76),
                         DataColumn("VILLE", QStringLiteral("Ville"), 100),
                         DataColumn("TELEPHONE", QStringLiteral("Téléphone"), 100),
                         DataColumn("TELECOPIE", QStringLiteral("Télécopie"), 100),
                         DataColumn("E_MAIL", QStringLiteral("Courriel"), 60)});
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setToolTip(QStringLiteral("Choisir le transporteur dans la liste"));
    bind(DBGrid1, CDSTransporteur);
    // A click or activation on a carrier reloads the orders for that carrier.
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { RefreshList(); });
    connect(DBGrid1, &QAbstractItemView::activated, this, [this] { RefreshList(); });
    column->addWidget(eNomRecherche);
    column->addWidget(DBGrid1, 1);
    panel->setMinimumHeight(150);
    return panel;
}

QWidget *TfLivraisonsTransporteurs::buildFilters()
{
    auto *panel = new QWidget;
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    rgFiltres = named(new QGroupBox(QStringLiteral("Filtres livraisons")), "rgFiltres");
    auto *radios = new QGridLayout(rgFiltres);
    radios->setContentsMargins(8, 2, 8, 2);
    radios->setVerticalSpacing(0);
    radios->setHorizontalSpacing(14);
    filtres = named(new QButtonGroup(this), "filtres");
    // Each button's id is its index in kFiltres, which is the value of Filtre. Rows are i % 3 and
    // columns i / 3, so the eight buttons form columns of 3, 3 and 2. Example: i = 4, "Livrée(s)",
    // is row 1, column 1.
    for (int i = 0; i < int(std::size(kFiltres)); ++i) {
        auto *rb = named(new QRadioButton(QString::fromUtf8(kFiltres[i].second)), kFiltres[i].first);
        filtres->addButton(rb, i);
        radios->addWidget(rb, i % 3, i / 3); // three columns, filled from the top
    }
    // "Prête(s)" is the starting filter; filtre() also falls back to it when no button is checked.
    filtreButton(Pretes)->setChecked(true);
    // idToggled fires for the button unchecked as well as the one checked; reacting only to the
    // checked one gives one refresh per change.
    connect(filtres, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            FiltreChanged();
    });
    grid->addWidget(rgFiltres, 0, 0);

    rgfacture = named(new QGroupBox(QStringLiteral("Facturée(s)")), "rgfacture");
    auto *invoiced = new QVBoxLayout(rgfacture);
    invoiced->setContentsMargins(8, 2, 8, 2);
    invoiced->setSpacing(0);
    auto *invoicedGroup = new QButtonGroup(this);
    rbFactureOui = named(new QRadioButton(QStringLiteral("oui")), "rbFactureOui");
    rbFactureNon = named(new QRadioButton(QStringLiteral("non")), "rbFactureNon");
    rbFactureToutes = named(new QRadioButton(QStringLiteral("toutes")), "rbFactureToutes");
    // "toutes" is the starting choice, and FiltreChanged goes back to it.
    rbFactureToutes->setChecked(true);
    for (QRadioButton *rb : {rbFactureOui, rbFactureNon, rbFactureToutes}) {
        invoicedGroup->addButton(rb);
        invoiced->addWidget(rb);
        // Only the button that becomes checked reloads the list, so a switch reloads once.
        connect(rb, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                RefreshList();
        });
    }
    grid->addWidget(rgfacture, 0, 1);

    grid->setRowStretch(1, 1);
    return panel;
}

QWidget *TfLivraisonsTransporteurs::buildButtonBar()
{
    auto *bar = new QFrame;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    DBNavigator1 = named(new DataNavigator, "DBNavigator1");
    DBNavigator1->setVisibleButtons({DataNavigator::First, DataNavigator::Prior, DataNavigator::Next,
                                     DataNavigator::Last, DataNavigator::Delete, DataNavigator::Post});
    bind(DBNavigator1, cdsLivraisons);
    row->addWidget(DBNavigator1);
    row->addSpacing(12);

    bAjout = platform::button("bAjout", QStringLiteral("Ajouter"), QStringLiteral("Nouvelle livraison"));
    bPrint = platform::button("bPrint", QStringLiteral("Imprimer Documents"),
                              QStringLiteral("Ordre de transport, lettres de voiture CMR, enveloppe"));
    bFacturer = platform::button("bFacturer", QStringLiteral("Facturer"), QStringLiteral("Facturer la livraison"));
    connect(bAjout, &QPushButton::clicked, this, [this] { AjouterClick(); });
    connect(bPrint, &QPushButton::clicked, this, [this] { ImprimerClick(); });
    connect(bFacturer, &QPushButton::clicked, this, [this] { FacturerClick(); });
    for (QPushButton *b : {bAjout, bPrint, bFacturer}) {
        b->setMinimumWidth(96);
        row->addWidget(b);
    }
    row->addSpacing(12);
    // The locate panel calls LocaliserID with the number typed in eLocateID.
    row->addWidget(board::LocatePanel(this, eLocateID, btnLocateID, [this] { LocaliserID(); }));
    row->addStretch(1);

    // PeriodClosed runs when the period panel's dates are set; it reloads only when they differ
    // from the loaded period.
    pDates = board::PeriodPanel(this, dtpDebut, dtpFin, [this] { PeriodClosed(); });
    row->addWidget(pDates);
    row->addSpacing(12);
    lNombre = named(new QLabel, "lNombre");
    row->addWidget(lNombre);
    return bar;
}

QWidget *TfLivraisonsTransporteurs::buildPages()
{
    PageControl1 = named(new QTabWidget, "PageControl1");

    tsSimple = named(new QWidget, "tsSimple");
    dbgrdLivraisons = named(new platform::DataGrid, "dbgrdLivraisons");
    // widths that show every column in the window's width; a longer text ends with "…" (its whole text in the
    // tip)
    dbgrdLivraisons->setColumns({DataColumn("S_DATE_CREATION", QStringLiteral("Date"), 78),
                                 DataColumn("S_ID", QStringLiteral("ID"), 48),
                                 DataColumn("Client", QStringLiteral("Clients"), 205),
                                 DataColumn("Ramasses", QString(), 205), DataColumn("Livraisons", QString(), 205),
                                 DataColumn("T_NOM", QStringLiteral("Transporteurs"), 140),
                                 DataColumn("Details", QString(), 150)});
    dbgrdLivraisons->setReadOnly(true);
    dbgrdLivraisons->setRowSelect(true);
    dbgrdLivraisons->setConfirmDelete(true);
    dbgrdLivraisons->horizontalHeader()->setStretchLastSection(true);
    bind(dbgrdLivraisons, cdsLivraisons);
    // The comment column's index is looked up once, when the grid is built. The colour callback
    // reads that column for each row and paints silver when it contains "Ordre TCP :", otherwise
    // the default.
    const int comment = cdsLivraisons->field(QStringLiteral("C_COMMENTAIRE")).index();
    dbgrdLivraisons->recordSetModel()->setRowColour([this, comment](int row) {
        return cdsLivraisons->valueAt(row, comment).toString().contains(kOrdreTCP) ? kSilver : QColor();
    });
    // A click on a column title sorts the orders by that column's field.
    dbgrdLivraisons->onTitleClick = [this](platform::DataGrid &, const DataColumn &column) {
        board::SortOrders(*cdsLivraisons, column.fieldName);
    };
    connect(dbgrdLivraisons, &QAbstractItemView::doubleClicked, this, [this] { DetailsClick(); });
    auto *simple = new QVBoxLayout(tsSimple);
    simple->setContentsMargins(0, 0, 0, 0);
    simple->addWidget(dbgrdLivraisons);
    PageControl1->addTab(tsSimple, QStringLiteral("Vue simplifiée"));

    tsDetails = named(new QWidget, "tsDetails");
    DBCtrlGrid1 = named(new platform::DBCardList, "DBCtrlGrid1");
    // Each card shows the client price and the chartered cost, each with its currency field.
    DBCtrlGrid1->setCardBuilder([](platform::DBCard &card) {
        BuildLivraisonCard(card, {{QStringLiteral("Prix Client :"), QStringLiteral("C_PORT_AVANCE"),
                                   QStringLiteral("C_MONNAIE_PORT_AVANCE")},
                                  {QStringLiteral("Coût Affrêtté :"), QStringLiteral("C_PRIX_CONVENU"),
                                   QStringLiteral("C_MONNAIE_CONVENU")}});
    });
    bind(DBCtrlGrid1, cdsLivraisons);
    DBCtrlGrid1->onCardDoubleClick = [this](int) { DetailsClick(); };
    auto *details = new QVBoxLayout(tsDetails);
    details->setContentsMargins(0, 0, 0, 0);
    details->addWidget(DBCtrlGrid1);
    PageControl1->addTab(tsDetails, QStringLiteral("Vue détaillée"));
    PageControl1->setCurrentWidget(tsSimple);
    return PageControl1;
}

void TfLivraisonsTransporteurs::buildMenus()
{
    mmDBGrille = named(new QMenu(this), "mmDBGrille");
    mmDBGrille->addAction(QStringLiteral("Détails"), this, [this] { DetailsClick(); });
    mmDBGrille->addAction(QStringLiteral("dates"), this, [this] { ShowDates(); });
    // "Toutes Ramassées" has no action in this window
    mSuivi = board::AddSuiviMenu(mmDBGrille, this, [this](const QString &status) { ChangeSuivi(status); }, {});
    mmDBGrille->addAction(QStringLiteral("Dupliquer la livraison"), this, [this] { Dupliquer(); });
    // The order menu is attached to both the grid and the cards, working on cdsLivraisons.
    board::AttachOrderMenu(mmDBGrille, dbgrdLivraisons, DBCtrlGrid1, cdsLivraisons);

    ppPrint = named(new QMenu(this), "ppPrint");
    ppPrint->addAction(QStringLiteral("ordre de transport"), this, [this] { PrintOrdreFret(); });
    ppPrint->addAction(QStringLiteral("CMR de base"), this, [this] { PrintCMR(false); });
    ppPrint->addAction(QStringLiteral("CMR sans fond"), this, [this] { PrintCMR(true); });
    ppPrint->addAction(QStringLiteral("Imprimer Enveloppe"), this, [this] { PrintEnveloppe(); });

    ppFenetre = named(new QMenu(this), "ppFenetre");
    // Window menu: width 800 or 1134, height unchanged.
    ppFenetre->addAction(QStringLiteral("Réduire la fenêtre"), this, [this] { SetWidth(800); });
    ppFenetre->addAction(QStringLiteral("Agrandir la fenêtre"), this, [this] { SetWidth(1134); });
    // A right-click on the window outside the grids opens the window menu at the pointer.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { ppFenetre->popup(mapToGlobal(at)); });
}

void TfLivraisonsTransporteurs::applyArguments(const QVariantMap &args)
{
    // "status" is compared with the filter captions exactly. Example: "Livrée(s)" checks
    // rbLivrees; an unknown text leaves "Prête(s)".
    const QString status = args.value(QStringLiteral("status")).toString();
    for (int i = 0; i < int(std::size(kFiltres)); ++i)
        if (status == QString::fromUtf8(kFiltres[i].second)) {
            const QSignalBlocker blocker(filtres);
            filtreButton(Filtre(i))->setChecked(true);
        }
    const QString invoiced = args.value(QStringLiteral("invoiced")).toString();
    // "invoiced" of "oui" or "non" picks that button, an empty value leaves the choice alone, and
    // any other text picks "toutes".
    QRadioButton *choice = invoiced == QLatin1String("oui")   ? rbFactureOui
                           : invoiced == QLatin1String("non") ? rbFactureNon
                           : invoiced.isEmpty()               ? nullptr
                                                              : rbFactureToutes; // "tous", "toutes"
    if (choice) {
        const QSignalBlocker blocker(choice);
        choice->setChecked(true);
    }
}

// ---- State ----

QRadioButton *TfLivraisonsTransporteurs::filtreButton(Filtre which) const
{
    // The button id is the Filtre value; an id without a button gives null.
    return qobject_cast<QRadioButton *>(filtres->button(which));
}

TfLivraisonsTransporteurs::Filtre TfLivraisonsTransporteurs::filtre() const
{
    // No checked button gives Pretes.
    const int id = filtres->checkedId();
    return id < 0 ? Pretes : Filtre(id);
}

// Returns the invoiced choice as "oui", "non" or "toutes"; ApplyFilter passes it only to the
// all-carriers query for delivered orders.
QString TfLivraisonsTransporteurs::facture() const
{
    if (rbFactureOui->isChecked())
        return QStringLiteral("oui");
    if (rbFactureNon->isChecked())
        return QStringLiteral("non");
    return QStringLiteral("toutes");
}

bool TfLivraisonsTransporteurs::HasCurrentOrder() const { return board::HasOrder(*cdsLivraisons); }

qint64 TfLivraisonsTransporteurs::CurrentOrderId() const { return board::OrderId(*cdsLivraisons); }

// There is a current carrier only when the list is open and holds a row.
bool TfLivraisonsTransporteurs::HasCurrentCarrier() const
{
    return CDSTransporteur->isActive() && !CDSTransporteur->isEmpty();
}

QString TfLivraisonsTransporteurs::CurrentCarrier() const
{
    // Without a current carrier the name is empty.
    return HasCurrentCarrier() ? CDSTransporteur->field(QStringLiteral("NOM")).asString() : QString();
}

void TfLivraisonsTransporteurs::UpdateState()
{
    bFacturer->setEnabled(HasCurrentOrder());
    lNombre->setText(board::CountText(*cdsLivraisons));
}

// ---- The carriers and the orders ----

void TfLivraisonsTransporteurs::ChercherTransporteurs()
{
    // Stopping the timer cancels a pending run, so a search started another way does not repeat
    // once the delay ends.
    tTransChange->stop();
    CDSTransporteur->TypeCompte = kTransporteurs;
    const QString text = eNomRecherche->text().trimmed();
    // The text is trimmed first. Fewer than 3 characters empty the carrier list. Example: " ab "
    // becomes "ab", 2 characters, so the list is emptied. Without a database the list is left as
    // it was.
    if (text.size() < 3) {
        CDSTransporteur->emptyDataSet();
    } else if (context().database) {
        platform::runDataAction(
            [&] { CDSTransporteur->FiltreEntreprises(text, TTypeSqlEntreprises::fSelectByCpteOrNom); });
        CDSTransporteur->first();
    }
    // the orders follow the list, emptied included: no carrier left, every carrier's orders
    RefreshList();
}

void TfLivraisonsTransporteurs::RefreshList()
{
    // Records the period being loaded, which PeriodClosed compares with the new dates.
    loadedPeriod_ = {dtpDebut->date(), dtpFin->date()};
    board::Reload(*cdsLivraisons, [this] { ApplyFilter(); }); // a date being corrected is written first
    DisconnectDatabase();
    const Filtre f = filtre();
    // The period panel shows only for Reclamations, Livrees and Toutes, the filters whose queries
    // take the start and end dates.
    pDates->setVisible(f == Reclamations || f == Livrees || f == Toutes);
    UpdateState();
    // Focus moves to the orders only when the window is visible.
    if (isVisible())
        FocusOrders();
}

// Chooses the query from the filter. Each filter except Reclamations, DixDernieres and Toutes has
// one query for the current carrier by name and one for all carriers of the site. Without a
// database the list is left as it was.
void TfLivraisonsTransporteurs::ApplyFilter()
{
    if (!context().database)
        return;
    TcdsLivraisons2012 &list = *cdsLivraisons;
    const int site = context().app().aID_Sites;
    const QString carrier = CurrentCarrier();
    const bool one = HasCurrentCarrier();
    const QDate debut = dtpDebut->date();
    const QDate fin = dtpFin->date();
    switch (filtre()) {
    case Pretes:
        one ? list.FiltresUTLivPretes(site, carrier) : list.FiltresTtesLivPretes(site);
        break;
    case Ramassees:
        one ? list.FiltresUTLivRamassee(site, carrier) : list.FiltresTltsLivRamassee(site);
        break;
    case Reclamations:
        // one carrier as soon as something is searched, found or not
        !eNomRecherche->text().isEmpty() ? list.FiltresUTLivReclamation(site, carrier, debut, fin)
                                         : list.FiltresTltsLivReclamation(site, debut, fin);
        break;
    case Commandees:
        one ? list.FiltresUTLivCommandee(site, carrier) : list.FiltresTltsLivCommandee(site);
        break;
    case Livrees:
        one ? list.FiltresUTLivLivree(site, carrier, debut, fin)
            : list.FiltresTltsLivLivree(site, facture(), debut, fin);
        break;
    case DixDernieres:
        // The last ten orders ignore the site, the carrier and the dates.
        list.FiltreLastTen();
        break;
    case Toutes:
        // All orders use the site and the period, never the carrier.
        list.FiltresTltsLivToutes(site, debut, fin);
        break;
    case Transmises:
        one ? list.FiltresUTLivTransmises(site, carrier) : list.FiltresTltsLivTransmises(site);
        break;
    }
}

void TfLivraisonsTransporteurs::FiltreChanged()
{
    // another group starts again from every order, invoiced or not
    {
        // Blocking the button's signals keeps its toggled slot from reloading, so the list loads
        // once, below.
        const QSignalBlocker blocker(rbFactureToutes);
        rbFactureToutes->setChecked(true);
    }
    RefreshList();
}

void TfLivraisonsTransporteurs::PeriodClosed()
{
    // Reloads only when a date changed since the last load.
    if (loadedPeriod_ != qMakePair(dtpDebut->date(), dtpFin->date()))
        RefreshList();
}

void TfLivraisonsTransporteurs::PostPending() { board::PostPending(*cdsLivraisons); }

void TfLivraisonsTransporteurs::DisconnectDatabase()
{
    board::DisconnectDatabase(context().database);
}

void TfLivraisonsTransporteurs::FocusOrders()
{
    if (PageControl1->currentWidget() == tsDetails)
        DBCtrlGrid1->setFocus();
    else
        dbgrdLivraisons->setFocus();
}

void TfLivraisonsTransporteurs::LocaliserID()
{
    // Looks up the order whose id was typed and then focuses the visible view.
    board::LocateOrder(*cdsLivraisons, eLocateID->text(), [this] { FocusOrders(); });
}

// ---- Orders ----

void TfLivraisonsTransporteurs::ChangeSuivi(const QString &status)
{
    // Needs a current order and a database. Its id is read before the pending date is posted.
    if (!HasCurrentOrder() || !context().database)
        return;
    const qint64 sId = CurrentOrderId();
    // a date being corrected goes first: the status is written after it, never overwritten by it
    PostPending();
    // The new status is written straight to the database for that order id; the reload then shows
    // it.
    platform::runDataAction([&] { livraisons::EcrireSuivi(*context().database, sId, status); });
    RefreshList();
}

// Opens a new order window; the list reloads through FollowOrderChanges once that order is saved.
void TfLivraisonsTransporteurs::AjouterClick() { session::navigation().openNewOrder(); }

void TfLivraisonsTransporteurs::DetailsClick()
{
    // Opens the current order on its "Logistique" page.
    board::OpenCurrentOrder(*cdsLivraisons, QStringLiteral("Logistique"));
}

void TfLivraisonsTransporteurs::Dupliquer()
{
    // Needs a current order and a database. A pending date is posted before the copy is made.
    if (!HasCurrentOrder() || !context().database)
        return;
    const qint64 source = CurrentOrderId();
    PostPending();
    qint64 copy = 0;
    try {
        // The copy's id stays 0 when the duplication throws.
        copy = livraisons::DupliquerLivraison(*context().database, source, context().app().aLogin);
    } catch (const std::exception &e) {
        // nothing was written: no order to open
        platform::ShowWarning(QStringLiteral(" Duplication impossible erreur = ") + platform::errorText(e));
    }
    // The list reloads in every case; the copy opens only when its id is positive.
    RefreshList();
    if (copy > 0)
        session::navigation().openOrder(copy);
}

void TfLivraisonsTransporteurs::ShowDates()
{
    // Shows the dates window for the current order and brings it to the front.
    fwDate->Show();
    fwDate->raise();
}

void TfLivraisonsTransporteurs::FacturerClick()
{
    if (!HasCurrentOrder())
        return;
    // Opens the invoice window on the current order's id as "S_ID".
    session::navigation().openWindow(session::windows::Facture, {{QStringLiteral("S_ID"), CurrentOrderId()}});
}

// ---- Printing ----

void TfLivraisonsTransporteurs::ImprimerClick() { ppPrint->popup(QCursor::pos()); }

// Without an order, a message is shown; without a print module, nothing happens. A refused price
// check also stops the print.
void TfLivraisonsTransporteurs::PrintOrdreFret()
{
    if (!HasCurrentOrder()) {
        platform::ShowMessage(QStringLiteral("pas d'odre à imprimer"));
        return;
    }
    if (!context().print)
        return;
    TdmPrint &print = *context().print;
    const qint64 sId = CurrentOrderId();
    if (!board::AcceptPriceForPrint(context().database, sId))
        return;
    // A failure while selecting the site, the order or the variables is logged and shown, and the
    // print data are closed instead of printing. A failure to find the carrier is only a warning.
    bool prepared = false;
    try {
        print.SelectSite(context().app().aID_Sites);
        deliveries::SelectLivraison(print, sId);
        try {
            // any carrier of that name, favourite or not; without it the order still prints
            print.SelectTransporteurParNom(print.cdsLivraisons20131->field(QStringLiteral("T_NOM")).asString());
        } catch (const std::exception &e) {
            platform::ShowWarning(platform::errorText(e));
        }
        print.SetVariables({{QStringLiteral("TITRE"), QStringLiteral("Ordre de transport")},
                            {QStringLiteral("PIED_DE_PAGE"), context().app().aLogin},
                            {QStringLiteral("L_EMETTEUR"), context().app().aLogin},
                            {QStringLiteral("L_DATE_JOUR"), QDate::currentDate()}});
        prepared = true;
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("TfLivraisonsTransporteurs.Print erreur: ") + platform::errorText(e));
        platform::ShowWarning(platform::errorText(e));
    }
    if (prepared)
        board::PrintFreightOrder(print, *cdsLivraisons, sId, PrintDocument::OrdreFretTete, this);
    else
        print.CloseAll();
    // The list reloads whether or not the order printed.
    RefreshList();
}

// Prepares the CMR for the order and shows it as a report. The print data are closed and the
// database disconnected afterwards, with no reload of the list.
void TfLivraisonsTransporteurs::PrintCMR(bool sansFond)
{
    if (!HasCurrentOrder()) {
        platform::ShowMessage(QStringLiteral("pas d'odre à imprimer"));
        return;
    }
    if (!context().print)
        return;
    TdmPrint &print = *context().print;
    const qint64 sId = CurrentOrderId();
    platform::runDataAction([&] {
        deliveries::PrepareCMRLivraison(print, sId);
        CmrOptions options;
        options.sansFond = sansFond;
        // "CMR sans fond" is the note with the paying client as sender
        auto report = print.BuildReport(sansFond ? PrintDocument::CMRClient : PrintDocument::CMR, options);
        session::navigation().showReport(*report, this);
    });
    print.CloseAll();
    DisconnectDatabase();
}

void TfLivraisonsTransporteurs::PrintEnveloppe()
{
    // Without an order, a message is shown. Otherwise the envelope is printed, then the list
    // reloads.
    if (!HasCurrentOrder()) {
        platform::ShowMessage(QStringLiteral("pas d'odre à imprimer"));
        return;
    }
    board::PrintEnvelope(*cdsLivraisons, context());
    RefreshList();
}

// ---- Window life ----

void TfLivraisonsTransporteurs::SetWidth(int width)
{
    // inside the main window the frame around the window takes the width
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    // Only the width changes; the frame keeps its height.
    frame->resize(width, frame->height());
}

QSize TfLivraisonsTransporteurs::sizeHint() const { return {1118, 717}; }

void TfLivraisonsTransporteurs::windowClosing()
{
    // Stopping the timer keeps a pending carrier search from running after the window closes.
    // Closing also disconnects the database.
    tTransChange->stop();
    DisconnectDatabase();
}
