/*
 * Registers the "livraisons" window: a delivery board over the `TcdsLivraisons2012` store, shown
 * both as a list of cards and as a simplified read-only grid bound to the same store. The status
 * radio buttons, the carrier combo and the period pickers choose which filter `ApplyFilter`
 * applies when `RefreshList` reloads the store through `board::Reload`. `RefreshList` also records
 * the loaded period, disconnects the database, shows the period panel for the dated lists only and
 * updates the count. Almost every action ends in `RefreshList`: status changes, prints, the TCP
 * send, filter changes and reactivation of the window. `loadedPeriod_` and `followsSubWindow_` are
 * the state kept between these calls.
 */
#include "deliveries/ui/TfLivraisons.h"

#include "db/DataFunctions.h"
#include "deliveries/OrderPrints.h"
#include "deliveries/TcdsLivraisons2012.h"
#include "deliveries/tcp/TdmTcpClient.h"
#include "deliveries/ui/BoardParts.h"
#include "deliveries/ui/LivraisonCard.h"
#include "platform/Error.h"
#include "platform/dataware/DBCard.h"
#include "platform/dataware/DBCardList.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/WindowParts.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Messages.h"
#include "platform/desktop/ui/WorkInProgress.h"
#include "platform/fb/Database.h"
#include "platform/report/Report.h"
#include "platform/widgets/TFloatingWindow.h"
#include "platform/widgets/TwmzDBDateTimePicker.h"
#include "pricing/TransporteursFavoris.h"
#include "printing/TdmPrint.h"
#include "session/AppValues.h"
#include "session/Navigation.h"
#include "session/ui/WindowRegistry.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using platform::DataColumn;
using platform::DataNavigator;

// First entry of the carrier combo. `OneCarrier` compares the current text with it, so any other
// text counts as a single carrier.
const QString TfLivraisons::TousLesTransporteurs = QStringLiteral("Tous les transporteurs");
// Each call of `create` makes a new board for the given context; the parameter map is ignored.
CADRELLE_WINDOW(livraisons, {.id = "livraisons",
                              .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                                  return new TfLivraisons(context);
                              }})

namespace
{
using board::Panel;
} // namespace

TfLivraisons::TfLivraisons(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent),
      // a corrected date is written when the board closes
      cdsLivraisons1(store(new TcdsLivraisons2012(this), "cdsLivraisons1", PendingEdit::Post))
{
    setObjectName("TfLivraisons");
    setWindowTitle(QStringLiteral("Livraisons 2011"));
    cdsLivraisons1->SetUIBdbConnected(false);
    board::ShowDays(*cdsLivraisons1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    // The filter bar must be built before the button bar, because it creates `pDates`, which the
    // button bar then places in its row.
    layout->addWidget(buildFilterBar());
    layout->addWidget(buildButtonBar());
    layout->addWidget(buildPages(), 1);
    buildMenus();
    buildDatesWindow();
    resize(1280, 800);

    // The combo is filled with its signals blocked, so the one load of the opening comes from
    // `RefreshList`. That load filters on "Tous les transporteurs" and "Prête(s)".
    FillTransporteurs();
    RefreshList();
    // an order saved or closed in its window shows here as it now is
    // (reading the changed order's row alone when the list is otherwise the same)
    board::FollowOrderChanges(context, this,
                              [this](qint64 sId) { cdsLivraisons1->RefreshOrder(sId, [this] { RefreshList(); }); });
}

// ---- Building ----

QWidget *TfLivraisons::buildFilterBar()
{
    auto *bar = new QFrame;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    auto *groups = named(new QFrame, "pStatuts");
    groups->setFrameShape(QFrame::StyledPanel);
    auto *radios = new QHBoxLayout(groups);
    radios->setContentsMargins(8, 3, 8, 3);
    auto *group = new QButtonGroup(this);
    rbPretes = named(new QRadioButton(QStringLiteral("Prête(s)")), "rbPretes");
    rbCommandees = named(new QRadioButton(QStringLiteral("Commandée(s)")), "rbCommandees");
    rbramassees = named(new QRadioButton(QStringLiteral("Ramassée(s)")), "rbramassees");
    rbLivrees = named(new QRadioButton(QStringLiteral("Livrée(s)")), "rbLivrees");
    rbReclamations = named(new QRadioButton(QStringLiteral("Réclamation(s)")), "rbReclamations");
    rbToutes = named(new QRadioButton(QStringLiteral("Toute(s)")), "rbToutes");
    rbTransmises = named(new QRadioButton(QStringLiteral("Transmise(s)")), "rbTransmises");
    rbTransmises->setToolTip(QStringLiteral("Livraisons envoyées au partenaire (Ordre TCP)"));
    rbPretes->setChecked(true);
    // The buttons are laid out in this order, which puts "Transmise(s)" third even though it is
    // created last. As in the pickup window, only the button that becomes checked reloads the
    // list.
    for (QRadioButton *rb : {rbPretes, rbCommandees, rbTransmises, rbramassees, rbLivrees, rbReclamations, rbToutes}) {
        group->addButton(rb);
        radios->addWidget(rb);
        connect(rb, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                RefreshList();
        });
    }
    row->addWidget(groups);

    cbTransporteur = named(new QComboBox, "cbTransporteur");
    cbTransporteur->setMinimumContentsLength(26);
    cbTransporteur->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // `FillTransporteurs` blocks this signal while it refills the combo; a choice made by the user
    // shows the carrier's telephone and reloads the list.
    connect(cbTransporteur, &QComboBox::currentIndexChanged, this, [this] { TransporteurChanged(); });
    row->addWidget(cbTransporteur);

    pTelephone = Panel("pTelephone");
    lTelephone = named(new QLabel, "lTelephone");
    lTelephone->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont strong = lTelephone->font();
    strong.setBold(true);
    lTelephone->setFont(strong);
    pTelephone->layout()->addWidget(new QLabel(QStringLiteral("Téléphone :")));
    pTelephone->layout()->addWidget(lTelephone);
    pTelephone->hide();
    row->addWidget(pTelephone);
    row->addStretch(1);

    // Closing the period panel calls `PeriodClosed`, which reloads only when the dates differ from
    // those of the last load.
    pDates = board::PeriodPanel(this, dtpDebut, dtpFin, [this] { PeriodClosed(); });
    return bar;
}

QWidget *TfLivraisons::buildButtonBar()
{
    auto *bar = new QFrame;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    DBnavLivraisons = named(new DataNavigator, "DBnavLivraisons");
    DBnavLivraisons->setVisibleButtons({DataNavigator::First, DataNavigator::Prior, DataNavigator::Next,
                                        DataNavigator::Last, DataNavigator::Post, DataNavigator::Cancel,
                                        DataNavigator::Refresh});
    // The navigator's Refresh goes through `RefreshList`, so the current filters apply and the
    // count and period panel follow.
    DBnavLivraisons->onRefresh = [this] { RefreshList(); };
    bind(DBnavLivraisons, cdsLivraisons1);
    row->addWidget(DBnavLivraisons);
    row->addSpacing(12);

    BitBtn1 = platform::button("BitBtn1", QStringLiteral("Ajouter"), QStringLiteral("Nouvelle livraison"));
    BitBtn2 =
        platform::button("BitBtn2", QStringLiteral("Editer"), QStringLiteral("Modifier la livraison sélectionnée"));
    SpeedButton1 =
        platform::button("SpeedButton1", QStringLiteral("Imprimer"), QStringLiteral("Documents du transporteur"));
    btnSendTCP =
        platform::button("btnSendTCP", QStringLiteral("Ordre TCP"), QStringLiteral("Envoyer l'ordre au partenaire"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { AjouterClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { EditerClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { ImprimerClick(); });
    connect(btnSendTCP, &QPushButton::clicked, this, [this] { SendTCPClick(); });
    for (QPushButton *b : {BitBtn1, BitBtn2, SpeedButton1, btnSendTCP}) {
        b->setMinimumWidth(96);
        row->addWidget(b);
    }
    row->addSpacing(12);
    row->addWidget(board::LocatePanel(this, eLocateID, btnLocateID, [this] { LocaliserID(); }));
    row->addStretch(1);
    row->addWidget(pDates); // built with the filters
    row->addSpacing(12);
    lNombre = named(new QLabel, "lNombre");
    row->addWidget(lNombre);
    return bar;
}

QWidget *TfLivraisons::buildPages()
{
    PageControl1 = named(new QTabWidget, "PageControl1");
    DBCtrlGrid1 = named(new platform::DBCardList, "DBCtrlGrid1");
    // Each card of the list is laid out by `BuildLivraisonCard`. A double click on a card, or on a
    // row of the simplified grid, opens the current order.
    DBCtrlGrid1->setCardBuilder([](platform::DBCard &card) { BuildLivraisonCard(card); });
    bind(DBCtrlGrid1, cdsLivraisons1);
    DBCtrlGrid1->onCardDoubleClick = [this](int) { EditerClick(); };
    PageControl1->addTab(DBCtrlGrid1, QStringLiteral("Livraisons détaillées"));

    DBGrid2 = named(new platform::DataGrid, "DBGrid2");
    DBGrid2->setColumns({DataColumn("S_DATE_CREATION", QStringLiteral("Date")), DataColumn("Ramasses"),
                         DataColumn("Livraisons"), DataColumn("T_NOM", QStringLiteral("Transporteurs")),
                         DataColumn("Details")});
    DBGrid2->setReadOnly(true);
    DBGrid2->setRowSelect(true);
    DBGrid2->setAlternatingRowColors(true);
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
    bind(DBGrid2, cdsLivraisons1);
    // Clicking a column title of the simplified grid sorts the orders on that column's field.
    DBGrid2->onTitleClick = [this](platform::DataGrid &, const DataColumn &column) { SortOn(column.fieldName); };
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] { EditerClick(); });
    PageControl1->addTab(DBGrid2, QStringLiteral("Livraisons simplifiées"));
    return PageControl1;
}

void TfLivraisons::buildMenus()
{
    mmDBGrille = named(new QMenu(this), "mmDBGrille");
    mmDBGrille->addAction(QStringLiteral("Détails"), this, [this] { EditerClick(); });
    mmDBGrille->addAction(QStringLiteral("dates"), this, [this] { ShowDates(); });
    // Choosing a status in the submenu sets it on the current order; the second callback marks
    // every order of the list "Ramassée".
    mSuivi = board::AddSuiviMenu(
        mmDBGrille, this, [this](const QString &status) { ChangeSuivi(status); }, [this] { ToutesRamassees(); });
    // The same menu on both pages; a right click first makes the order under the mouse current.
    board::AttachOrderMenu(mmDBGrille, DBGrid2, DBCtrlGrid1, cdsLivraisons1);

    ppImprimer = named(new QMenu(this), "ppImprimer");
    // The order of these items matters: `ImprimerClick` shows or hides the first two by position,
    // so the two messaging documents must stay first.
    const std::pair<const char *, std::function<void()>> items[] = {
        {"Ordre de Messagerie", [this] { PrintMessagerie(PrintDocument::OrdreMessagerie); }},
        {"Bordereau de Messagerie", [this] { PrintMessagerie(PrintDocument::BordereauMessagerie); }},
        {"Ordre d'Affrètement", [this] { PrintOrdreFret(PrintDocument::OrdreFret); }},
        {"Ordre d'Affrètement+En-tête", [this] { PrintOrdreFret(PrintDocument::OrdreFretTete); }},
        {"Enveloppe Fret", [this] { PrintEnveloppe(); }},
        {"Etiquettes 1/2 A4", [this] { PrintEtiquette(PrintDocument::EtiquetteDemiA4); }},
        {"Etiquettes A4", [this] { PrintEtiquette(PrintDocument::EtiquetteA4); }}};
    for (const auto &[text, action] : items)
        ppImprimer->addAction(QString::fromUtf8(text), this, action);
}

void TfLivraisons::buildDatesWindow()
{
    // The floating window holds three pickers, each bound to one date field of the current order
    // in `cdsLivraisons1`.
    fwDate = board::DatesWindow(
        this,
        {{&dtpDateLivraison, "dtpDateLivraison", "Date de livraison :", "S_DATE_LIVRAISON"},
         {&dtpDateRamasse, "dtpDateRamasse", "Date de ramasse :", "S_DATE_ENLEVEMENT"},
         {&dtpDateCreation, "dtpDateCreation", "Date de création :", "S_DATE_CREATION"}},
        [this](TwmzDBDateTimePicker *picker) { bind(picker, cdsLivraisons1); }, cdsLivraisons1);
}

void TfLivraisons::FillTransporteurs()
{
    // With signals blocked, `clear`, `addItem` and `setCurrentIndex` do not reach
    // `TransporteurChanged`, so refilling neither reloads nor changes the telephone panel. The
    // combo always starts on "Tous les transporteurs"; favourite carriers are added only when a
    // database is open.
    const QSignalBlocker blocker(cbTransporteur);
    cbTransporteur->clear();
    cbTransporteur->addItem(TousLesTransporteurs);
    cbTransporteur->setCurrentIndex(0);
    if (!context().database)
        return;
    platform::runDataAction([this] {
        for (const pricing::TransporteurFavori &carrier : pricing::ListeTransporteursFavoris(*context().database))
            cbTransporteur->addItem(carrier.NOM);
    });
}

// ---- The list ----

bool TfLivraisons::OneCarrier() const
{
    return cbTransporteur->currentText() != TousLesTransporteurs;
}

bool TfLivraisons::HasCurrentOrder() const { return board::HasOrder(*cdsLivraisons1); }

qint64 TfLivraisons::CurrentOrderId() const { return board::OrderId(*cdsLivraisons1); }

void TfLivraisons::RefreshList()
{
    // The period is recorded before the reload, so `PeriodClosed` can tell whether the dates shown
    // still match the loaded ones.
    loadedPeriod_ = {dtpDebut->date(), dtpFin->date()};
    board::Reload(*cdsLivraisons1, [this] { ApplyFilter(); });
    // `board::DisconnectDatabase` is called after each read, as it is when the window closes.
    DisconnectDatabase();
    // The period panel is shown only for "Livrée(s)", "Réclamation(s)" and "Toute(s)", the three
    // lists that `ApplyFilter` gives the dates to.
    pDates->setVisible(rbLivrees->isChecked() || rbReclamations->isChecked() || rbToutes->isChecked());
    UpdateCount();
}

void TfLivraisons::ApplyFilter()
{
    TcdsLivraisons2012 &list = *cdsLivraisons1;
    const int site = context().app().aID_Sites;
    const QString carrier = cbTransporteur->currentText();
    const bool one = OneCarrier();
    const QDate debut = dtpDebut->date();
    const QDate fin = dtpFin->date();
    // Each status has two filters: one for the chosen carrier's name (`UT`) and one for all
    // carriers at the site. "Toute(s)" has a single filter that ignores the carrier, and the
    // all-carriers "Livrée(s)" filter is passed the literal "toutes".
    if (rbPretes->isChecked())
        one ? list.FiltresUTLivPretes(site, carrier) : list.FiltresTtesLivPretes(site);
    else if (rbCommandees->isChecked())
        one ? list.FiltresUTLivCommandee(site, carrier) : list.FiltresTltsLivCommandee(site);
    else if (rbTransmises->isChecked())
        one ? list.FiltresUTLivTransmises(site, carrier) : list.FiltresTltsLivTransmises(site);
    else if (rbramassees->isChecked())
        one ? list.FiltresUTLivRamassee(site, carrier) : list.FiltresTltsLivRamassee(site);
    else if (rbLivrees->isChecked())
        one ? list.FiltresUTLivLivree(site, carrier, debut, fin)
            : list.FiltresTltsLivLivree(site, QStringLiteral("toutes"), debut, fin);
    else if (rbReclamations->isChecked())
        one ? list.FiltresUTLivReclamation(site, carrier, debut, fin)
            : list.FiltresTltsLivReclamation(site, debut, fin);
    else
        list.FiltresTltsLivToutes(site, debut, fin); // whatever the carrier
}

void TfLivraisons::PeriodClosed()
{
    // For example, closing the panel without touching either date leaves the pair equal to
    // `loadedPeriod_`, so nothing is read again.
    if (loadedPeriod_ != qMakePair(dtpDebut->date(), dtpFin->date()))
        RefreshList();
}

void TfLivraisons::UpdateCount()
{
    lNombre->setText(board::CountText(*cdsLivraisons1));
}

void TfLivraisons::DisconnectDatabase()
{
    board::DisconnectDatabase(context().database);
}

void TfLivraisons::TransporteurChanged()
{
    ShowTelephone(cbTransporteur->currentText());
    RefreshList();
}

void TfLivraisons::ShowTelephone(const QString &carrier)
{
    // The panel is hidden for "Tous les transporteurs" and when no database is open. Otherwise the
    // telephone is read again at each change of carrier.
    if (!OneCarrier() || !context().database) {
        pTelephone->hide();
        return;
    }
    QString telephone;
    platform::runDataAction([&] { telephone = pricing::TelephoneTransporteur(*context().database, carrier); });
    lTelephone->setText(telephone);
    pTelephone->show();
}

void TfLivraisons::SortOn(const QString &fieldName) { board::SortOrders(*cdsLivraisons1, fieldName); }

// ---- Statuses ----

void TfLivraisons::SetSuivi(const QString &status)
{
    // Runs inside the caller's data action. An order already being edited keeps its pending
    // changes and is posted along with the new status.
    if (!cdsLivraisons1->isEditing())
        cdsLivraisons1->edit();
    cdsLivraisons1->field(QStringLiteral("S_SUIVI")).setAsString(status);
    cdsLivraisons1->post(); // the store stamps the pickup date of an order picked up without one
}

void TfLivraisons::ChangeSuivi(const QString &status)
{
    if (!HasCurrentOrder())
        return;
    // The status change is posted before the reload, so the order can leave the list when the new
    // status no longer matches the filter.
    platform::runDataAction([&] { SetSuivi(status); });
    RefreshList();
}

void TfLivraisons::ToutesRamassees()
{
    if (!HasCurrentOrder())
        return;
    // every order of the list changes at once: the user first says yes to their number
    const int count = cdsLivraisons1->recordCount();
    // One order gives the singular question. With twelve orders, for example, it reads "les 12
    // livraisons".
    const QString question = count == 1 ? QStringLiteral("Marquer « Ramassée » la livraison de la liste ?")
                                        : QStringLiteral("Marquer « Ramassée » les %1 livraisons de la liste ?").arg(count);
    if (!platform::Confirm(question))
        return;
    // Bookmarks of every row are collected before the first change, so the loop reaches each order
    // by its bookmark instead of by its row position after each post.
    QList<platform::RecordSet::Bookmark> orders;
    for (int row = 0; row < count; ++row)
        orders << cdsLivraisons1->bookmarkAt(row);
    // Controls are disabled while the loop moves through the orders and re-enabled after it,
    // before the reload.
    cdsLivraisons1->disableControls();
    platform::runDataAction([&] {
        for (const auto order : std::as_const(orders)) {
            cdsLivraisons1->gotoBookmark(order);
            SetSuivi(TcdsLivraisonsBase::Ramassee);
        }
    });
    cdsLivraisons1->enableControls();
    RefreshList();
}

// ---- Buttons ----

void TfLivraisons::AjouterClick() { session::navigation().openNewOrder(); }

void TfLivraisons::EditerClick() { board::OpenCurrentOrder(*cdsLivraisons1); }

void TfLivraisons::LocaliserID()
{
    // After locating the typed ID, focus goes to the page that shows the orders: the simplified
    // grid when its tab is current, the cards otherwise.
    board::LocateOrder(*cdsLivraisons1, eLocateID->text(), [this] {
        if (PageControl1->currentWidget() && PageControl1->currentWidget()->isAncestorOf(DBGrid2))
            DBGrid2->setFocus();
        else
            DBCtrlGrid1->setFocus();
    });
}

void TfLivraisons::ShowDates()
{
    fwDate->Show();
    fwDate->raise();
}

void TfLivraisons::SendTCPClick()
{
    if (!HasCurrentOrder())
        return;
    // Without a partner client in the context, the user gets an error message and nothing is sent.
    TdmTcpClient *tcp = context().partner;
    if (!tcp) {
        platform::ShowError(QStringLiteral("Le module de transmission n'est pas chargé."));
        return;
    }
    // the exchange may take up to a minute: it runs off the window's thread and can be cancelled
    const auto inBackground = [this](const TdmTcpClient::ExchangeWork &work) {
        platform::runWithProgress(this, QStringLiteral("Envoi de l'ordre TCP au partenaire…"), work);
    };
    const qint64 sId = CurrentOrderId();
    // `SendOrderOnce` runs the exchange through `inBackground`. If it returns false, the board
    // stays as it is.
    if (!tcp->SendOrderOnce(sId, inBackground))
        return;
    // sent, the order leaves the ready ones: the board follows it to the transmitted ones
    {
        // Blocking the signal avoids a second reload from the "Transmise(s)" button. The button it
        // replaces emits `toggled(false)`, which the handler ignores, so only the `RefreshList`
        // below runs.
        const QSignalBlocker blocker(rbTransmises);
        rbTransmises->setChecked(true);
    }
    RefreshList();
    // After the reload, the sent order is made current again by its `S_ID`.
    platform::runDataAction([&] { cdsLivraisons1->locate(QStringLiteral("S_ID"), sId); });
}

// ---- Printing ----

void TfLivraisons::ImprimerClick()
{
    if (!HasCurrentOrder())
        return;
    // The messaging order and waybill are hidden when "Tous les transporteurs" is selected. The
    // menu opens just below the button.
    const QList<QAction *> actions = ppImprimer->actions();
    // the messaging order and waybill list one carrier's orders
    actions.at(0)->setVisible(OneCarrier());
    actions.at(1)->setVisible(OneCarrier());
    ppImprimer->popup(SpeedButton1->mapToGlobal(QPoint(0, SpeedButton1->height())));
}

void TfLivraisons::Present(platform::report::Report &report, const std::function<void()> &printed)
{
    // The report is shown through the session's navigation. `printed`, when given, is handed on
    // with it.
    session::navigation().showReport(report, this, printed);
}

void TfLivraisons::PrintOrdreFret(PrintDocument document)
{
    if (!HasCurrentOrder() || !context().print)
        return;
    const qint64 sId = CurrentOrderId();
    // Stops when `board::AcceptPriceForPrint` refuses the order's price, before anything is
    // prepared.
    if (!board::AcceptPriceForPrint(context().database, sId))
        return;
    // `runDataAction` returns whether the preparation ran through. The last argument is true only
    // for the order without header. When preparation fails, the print module is closed instead of
    // printing.
    const bool prepared = platform::runDataAction([&] {
        deliveries::PrepareOrdreFret(*context().print, sId, context().app().aID_Sites, context().app().aLogin,
                                     document == PrintDocument::OrdreFret);
    });
    if (prepared)
        board::PrintFreightOrder(*context().print, *cdsLivraisons1, sId, document, this);
    else
        context().print->CloseAll();
    RefreshList();
}

void TfLivraisons::PrintMessagerie(PrintDocument document)
{
    // The messaging documents are prepared for the carrier shown in the combo, not for the current
    // order, so they need a single carrier chosen.
    if (!HasCurrentOrder() || !context().print || !OneCarrier())
        return;
    const bool waybill = document == PrintDocument::BordereauMessagerie;
    platform::runDataAction([&] {
        deliveries::PrepareMessagerie(*context().print, cbTransporteur->currentText(), context().app().aID_Sites,
                                      context().app().aLogin, waybill);
        auto report = context().print->BuildReport(document);
        Present(*report);
    });
    // The print module is closed after every attempt, whether or not the report was built and
    // shown.
    context().print->CloseAll();
    RefreshList();
}

void TfLivraisons::PrintEtiquette(PrintDocument document)
{
    if (!HasCurrentOrder() || !context().print)
        return;
    const qint64 sId = CurrentOrderId();
    // Labels are prepared for the current order only, and the print module is closed afterwards.
    platform::runDataAction([&] {
        deliveries::PrepareEtiquette(*context().print, sId, context().app().aID_Sites);
        auto report = context().print->BuildReport(document);
        Present(*report);
    });
    context().print->CloseAll();
    RefreshList();
}

void TfLivraisons::PrintEnveloppe()
{
    if (!HasCurrentOrder())
        return;
    board::PrintEnvelope(*cdsLivraisons1, context());
    RefreshList();
}

// ---- Window life ----

// Opens wide enough for a whole card, prices included, with room for the parties' names, and high enough for a
// few cards. The main window keeps it within its own size.
QSize TfLivraisons::sizeHint() const
{
    // The width is at least 1200 and at least one card's width plus the list frame, the vertical
    // scroll bar, the margins and 8 for the tab frame.
    QSize hint = QWidget::sizeHint();
    const QWidget *cards = DBCtrlGrid1->widget();
    const int margins = layout()->contentsMargins().left() + layout()->contentsMargins().right();
    const int cardsWidth = cards->sizeHint().width() + 2 * DBCtrlGrid1->frameWidth() +
                           DBCtrlGrid1->verticalScrollBar()->sizeHint().width() + margins + 8; // the tab frame
    hint.setWidth(std::max({hint.width(), cardsWidth, 1200}));
    const platform::DBCard *card = DBCtrlGrid1->card(0);
    // When the list is empty there is no card 0, and a height of 80 is assumed.
    const int cardHeight = card ? card->sizeHint().height() : 80;
    int around = layout()->contentsMargins().top() + layout()->contentsMargins().bottom() +
                 PageControl1->tabBar()->sizeHint().height() + 8;
    for (int i = 0; i < 2; ++i) // the filter and button bars
        around += layout()->itemAt(i)->sizeHint().height() + layout()->spacing();
    // Room for five cards with 6 between them, plus the filter bar, the button bar, the tab bar
    // and the margins. For example, with cards 80 high the cards alone take 5 × 86 = 430.
    hint.setHeight(qMax(hint.height(), around + 5 * (cardHeight + 6) + 2 * DBCtrlGrid1->frameWidth() + 12));
    return hint;
}

bool TfLivraisons::event(QEvent *event)
{
    // Back to the board: the list is read again (other windows and workstations change orders).
    if (event->type() == QEvent::WindowActivate && !followsSubWindow_)
        QTimer::singleShot(0, this, [this] { RefreshList(); });
    return QWidget::event(event);
}

void TfLivraisons::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The connection to the sub-window is made on the first show inside it only.
    // `followsSubWindow_` keeps later shows from adding more connections.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub || followsSubWindow_)
        return;
    followsSubWindow_ = true;
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        // Only the change from inactive to active reloads; other state changes, such as minimising
        // or maximising an already active sub-window, do not.
        if (!(before & Qt::WindowActive) && (now & Qt::WindowActive))
            QTimer::singleShot(0, this, [this] { RefreshList(); });
    });
}

// On closing, the database is disconnected in the same way as after each read.
void TfLivraisons::windowClosing() { DisconnectDatabase(); }
