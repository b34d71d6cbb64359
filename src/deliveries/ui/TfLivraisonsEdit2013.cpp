/*
 * Builds and runs the window that edits one delivery order. The constructor declares the record
 * stores, lays out the upper pages (client, both addresses, goods) beside the price panel and the
 * lower pages (carrier, stages, documents), then wires the parts' callbacks and the order store's
 * events to this window's methods. The order store drives the rest: a change of its current record
 * restarts a 300 ms timer that reloads the client's details and reloads the visible lower page. A
 * save runs the save steps' checks, writes a stage in the same transaction, then notes any
 * computed price and signals the change. Prices come from the context's engine when it has one,
 * else from one the window creates on first need.
 */
#include "deliveries/ui/TfLivraisonsEdit2013.h"

#include "db/DataFunctions.h"
#include "deliveries/LivraisonEdition.h"
#include "deliveries/TcdsLivraisons2013.h"
#include "deliveries/TcdsLivraisonsDocs.h"
#include "deliveries/TcdsLivraisonsEtapes.h"
#include "deliveries/ui/CarrierPicker.h"
#include "deliveries/ui/FwEditAdresses.h"
#include "deliveries/ui/OrderAddressPage.h"
#include "deliveries/ui/OrderClientPage.h"
#include "deliveries/ui/OrderClientSearch.h"
#include "deliveries/ui/OrderDocumentsPage.h"
#include "deliveries/ui/OrderFormParts.h"
#include "deliveries/ui/OrderGoodsPage.h"
#include "deliveries/ui/OrderPricePanel.h"
#include "deliveries/ui/OrderSaveSteps.h"
#include "deliveries/ui/OrderStagesPage.h"
#include "deliveries/ui/OrderTransportPage.h"
#include "platform/Error.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/money/Currency.h"
#include "platform/recordset/Abort.h"
#include "pricing/CalculPrixSites.h"
#include "pricing/TdmCalculTrans.h"
#include "reference/TCDSEntreprises.h"
#include "reference/TCDSEntreprises2012.h"
#include "reference/TcdsEntreprisesDocuments.h"
#include "session/AppValues.h"
#include "session/Navigation.h"
#include "session/TConfig.h"
#include "session/ui/WindowRegistry.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

// Registers the window under session::windows::Livraison; the navigation creates it with an
// argument map, from which openOrder reads "S_ID" and "page".
CADRELLE_WINDOW(livraison_edit, {.id = session::windows::Livraison,
                                 .create = [](WorkContext &context, const QVariantMap &args) -> QWidget * {
                                     return new TfLivraisonsEdit2013(context, args);
                                 }})

namespace {

// Adds `page` to `pages` under `caption`, the page named `name`.
void addPage(QTabWidget *pages, QWidget *page, const QString &caption, const char *name)
{
    pages->addTab(page, caption);
    page->setObjectName(QString::fromLatin1(name));
}

} // namespace

// The order of steps matters: the stores exist before the layout binds pages to them, connectParts
// needs the built pages, and openOrder comes last so the new-record and current-change handlers
// set by followOrder are in place when the order is loaded or appended.
TfLivraisonsEdit2013::TfLivraisonsEdit2013(const WorkContext &context, const QVariantMap &args, QWidget *parent)
    : EditWindow(context, parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Edition des livraisons 2013"));
    declareStores();
    // Single-shot, so it debounces: each change of current order restarts it, and several moves
    // within 300 ms reload the client's details once.
    tClientDetails = named(new QTimer(this), "tClientDetails");
    tClientDetails->setSingleShot(true);
    tClientDetails->setInterval(300);
    connect(tClientDetails, &QTimer::timeout, this, [this] { RechargerDetailsClient(); });
    buildLayout();
    fwEditionClients = new OrderClientSearch(this, binder(), CDSEntreprisesClients, CDSLivraisonsEdit, context.database);
    fwEditAdresses = new FwEditAdresses(context.database, this);
    connectParts();
    followOrder();
    openOrder(args);
}

void TfLivraisonsEdit2013::declareStores()
{
    CDSLivraisonsEdit = store(new TcdsLivraisons2013(this), "CDSLivraisonsEdit", PendingEdit::Post);
    CDSEntreprisesClients = store(new TCDSEntreprises(this), "CDSEntreprisesClients", PendingEdit::Cancel);
    CDSEntreprisesClients->TypeCompte = QStringLiteral("Clients");
    CDSClientsDetails = store(new TCDSEntreprises2012(this), "CDSClientsDetails", PendingEdit::Cancel);
    CDSClientsDetails->SetOdAfterPostNil(true);
    cdsEntreprisesDocuments1 =
        store(new TcdsEntreprisesDocuments(this), "cdsEntreprisesDocuments1", PendingEdit::Cancel);
    cdsLivraisonsDocs1 = store(new TcdsLivraisonsDocs(this), "cdsLivraisonsDocs1", PendingEdit::Post);
    cdsLivraisonsEtapes1 = store(new TcdsLivraisonsEtapes(this), "cdsLivraisonsEtapes1", PendingEdit::Cancel);
    // A plain record set rather than a store; priceOrder passes it to RecalculerPrix to receive
    // the price details.
    cdsPriceDetails = named(new platform::RecordSet(this), "cdsPriceDetails");
    pricing::PreparerResultatPrix(*cdsPriceDetails);
}

// "Clients", "Adresse ramasse", "Adresse livraison" and "Logistique".
void TfLivraisonsEdit2013::buildUpperPages()
{
    PageControlBase = named(new QTabWidget, "PageControlBase");
    clientPage = new OrderClientPage(binder(), CDSLivraisonsEdit, CDSClientsDetails, cdsEntreprisesDocuments1);
    addPage(PageControlBase, clientPage, QStringLiteral("Clients"), "tsClients");
    pickupPage = new OrderAddressPage(binder(), CDSLivraisonsEdit, QStringLiteral("R_"), QStringLiteral("Nom dépot"),
                                      "bRamasse");
    addPage(PageControlBase, pickupPage, QStringLiteral("Adresse ramasse"), "tsRamasse");
    deliveryPage = new OrderAddressPage(binder(), CDSLivraisonsEdit, QStringLiteral("L_"),
                                        QStringLiteral("Nom Destinataire"), "AdvSBEditLivraison");
    addPage(PageControlBase, deliveryPage, QStringLiteral("Adresse livraison"), "tsLivraison");
    QStringList natures;
    // Without a database the goods page gets an empty list of natures.
    if (context().database)
        platform::runDataAction([&] { ListRecentNatures(*context().database, natures); });
    goodsPage = new OrderGoodsPage(binder(), CDSLivraisonsEdit, natures);
    addPage(PageControlBase, goodsPage, QStringLiteral("Logistique"), "tsLogistique");
}

// "Transporteurs", "Etapes" and "Documents".
void TfLivraisonsEdit2013::buildLowerPages()
{
    pgTransport = named(new QTabWidget, "pgTransport");
    transportPage = new OrderTransportPage(binder(), CDSLivraisonsEdit, context().database);
    pgTransport->addTab(transportPage, QStringLiteral("Transporteurs"));
    stagesPage = new OrderStagesPage(binder(), cdsLivraisonsEtapes1);
    pgTransport->addTab(stagesPage, QStringLiteral("Etapes"));
    documentsPage = new OrderDocumentsPage(binder(), cdsLivraisonsDocs1);
    pgTransport->addTab(documentsPage, QStringLiteral("Documents"));
}

void TfLivraisonsEdit2013::buildLayout()
{
    // The bar has no insert or move buttons; the window holds the single order chosen by
    // openOrder.
    DBnLivraisonsEdit = editBar(CDSLivraisonsEdit, "DBnLivraisonsEdit",
                                {platform::DataNavigator::Delete, platform::DataNavigator::Edit,
                                 platform::DataNavigator::Post, platform::DataNavigator::Cancel});
    auto *top = new QHBoxLayout;
    top->addWidget(DBnLivraisonsEdit);
    top->addStretch();
    buildUpperPages();
    pricePanel = new OrderPricePanel(binder(), CDSLivraisonsEdit);
    auto *upper = new QHBoxLayout;
    upper->addWidget(PageControlBase, 1);
    upper->addWidget(pricePanel);
    buildLowerPages();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addLayout(top);
    // Stretch factors 3 and 2 give the upper section three fifths of any extra height.
    layout->addLayout(upper, 3);
    layout->addWidget(pgTransport, 2);
}

// What the parts ask of the window.
void TfLivraisonsEdit2013::connectParts()
{
    clientPage->onEditClient = [this] { EditerClient(); };
    pickupPage->onEdit = [this] { EditerRamasse(); };
    deliveryPage->onEdit = [this] { EditerLivraison(); };
    pricePanel->onAidePrix = [this] { AidePrixClient(); };
    pricePanel->onRecalculer = [this] { Recalculer(); };
    pricePanel->onResetFacture = [this] { ResetFacture(); };
    transportPage->onCarrierClicked = [this] { ChoisirTransporteur(); };
    stagesPage->onReread = [this] { RelireEtapes(); };
    stagesPage->onModify = [this] { ModifierEtape(); };
    stagesPage->onAdd = [this] { AjouterEtape(); };
    fwEditionClients->onChosen = [this] { RechargerDetailsClient(); };
    connect(pgTransport, &QTabWidget::currentChanged, this, [this] { pageShown(); });
    // a document belongs to a saved order: none without one
    cdsLivraisonsDocs1->beforeInsert = [this](platform::RecordSet &) {
        platform::runDataAction([this] { cdsLivraisonsEtapes1->checkBrowseMode(); });
        if (orderId() <= 0)
            throw platform::Abort();
    };
    cdsLivraisonsDocs1->onNewRecord = [this](platform::RecordSet &docs) {
        // Each new document is tied to the current order through ID_LIVRAISONS.
        docs.field("ID_LIVRAISONS").setAsInt64(orderId());
    };
}

// The order's own events: a new order's defaults, the steps of a save, the margin, the client's details.
void TfLivraisonsEdit2013::followOrder()
{
    saveSteps_ = std::make_unique<OrderSaveSteps>(context().database, *CDSLivraisonsEdit);
    // Used by the save steps to price the order and show why there is no price, as Recalculer
    // does, but without saving.
    saveSteps_->recalculate = [this] {
        QString raison;
        priceOrder(&raison);
        showWithoutPrice(raison);
    };
    CDSLivraisonsEdit->onNewRecord = [this](platform::RecordSet &order) { newOrder(order); };
    CDSLivraisonsEdit->afterPost = [this](platform::RecordSet &) { afterSave(); };
    // Lets the save steps write the stage in the same transaction as the order.
    CDSLivraisonsEdit->alsoWrite = [this](fb::Transaction &transaction) { saveSteps_->writeStage(transaction); };
    // the window's checks come before the store writes the order
    CDSLivraisonsEdit->beforePost = [this, write = CDSLivraisonsEdit->beforePost](platform::RecordSet &order) {
        saveSteps_->before(!computedFor_);
        if (write)
            write(order);
    };
    // Fires for every field; updateMargin ignores all but the two price fields.
    connect(CDSLivraisonsEdit, &platform::RecordSet::fieldChanged, this,
            [this](int, int index) { updateMargin(index); });
    connect(CDSLivraisonsEdit, &platform::RecordSet::currentChanged, this, [this] {
        tClientDetails->start();
        pageShown();
    });
}

void TfLivraisonsEdit2013::openOrder(const QVariantMap &args)
{
    // A missing or non-numeric "S_ID" reads as 0, which opens a new empty order instead.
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
    // "page" names a tab by caption, e.g. "Etapes", in either tab widget.
    showPage(args.value(QStringLiteral("page")).toString());
    // Reloads at once rather than waiting for the timer, which RechargerDetailsClient stops.
    RechargerDetailsClient();
}

void TfLivraisonsEdit2013::showPage(const QString &caption)
{
    if (caption.isEmpty())
        return;
    // Every matching tab is made current, so if a caption repeats within one widget the last wins.
    for (QTabWidget *pages : {PageControlBase, pgTransport})
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == caption)
                pages->setCurrentIndex(i);
}

TfLivraisonsEdit2013::~TfLivraisonsEdit2013() = default;

// ---- The order ----

qint64 TfLivraisonsEdit2013::orderId() const { return orderform::OrderId(*CDSLivraisonsEdit); }

void TfLivraisonsEdit2013::newOrder(platform::RecordSet &order)
{
    livraisons::DefautsNouvelleLivraison(order, context().app().aLogin, context().app().aID_Sites, QDate::currentDate(),
                                         goodsPage->firstNature());
    // the money columns start in the company's currency
    const QString monnaie = context().app().aMonnaie.isEmpty() ? QStringLiteral("€") : context().app().aMonnaie;
    for (const char *name : {"C_MONNAIE_CONVENU", "C_MONNAIE_FACTURE", "C_MONNAIE_PORT_AVANCE", "C_MONNAIE_LOCALE",
                             "C_MONNAIE_VALEUR", "C_MONNAIE_REMBOURSEMENT", "S_MONNAIE_CA"})
        order.field(QString::fromLatin1(name)).setAsString(monnaie.left(order.field(QString::fromLatin1(name)).size()));
}

void TfLivraisonsEdit2013::afterSave()
{
    // Without a database nothing after a save runs, not even the change signal.
    if (!context().database)
        return;
    saveSteps_->after();
    noteComputedPrice();
    reloadPending_ = true;
    // The reload waits for the current event to finish; if pageShown runs earlier (say on a
    // current-record change) it clears reloadPending_ and this one is skipped.
    QTimer::singleShot(0, this, [this] {
        if (reloadPending_)
            pageShown();
    });
    emit context().orderEvents->orderChanged(orderId());
}

// What "Recalculer" priced is noted with the saved order, so that a later change of it is seen.
void TfLivraisonsEdit2013::noteComputedPrice()
{
    // exchange empties computedFor_ in every case, so a computed price is noted at most once, and
    // not at all when the order has no id.
    const std::optional<livraisons::BasePrix> base = std::exchange(computedFor_, std::nullopt);
    const qint64 id = orderId();
    if (!base || id <= 0)
        return;
    const platform::Field &agreed = CDSLivraisonsEdit->field("C_PRIX_CONVENU");
    try {
        livraisons::NoterPrixCalcule(*context().database, id,
                                     agreed.isNull() ? platform::Currency() : agreed.asCurrency(), *base);
    } catch (const std::exception &e) {
        // A failure to note the price is only logged; the save itself stands.
        WriteLog(QStringLiteral("TfLivraisonsEdit2013.noteComputedPrice erreur: ") + platform::errorText(e));
    }
}

bool TfLivraisonsEdit2013::Enregistrer()
{
    // Not editing counts as saved; otherwise success needs post() to return true and the store to
    // have left edit mode.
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
    // Only with both amounts positive: port 120 and prix 100 give (1.2 − 1) × 100 = 20; otherwise
    // the margin is cleared.
    if (port > platform::Currency() && prix > platform::Currency())
        marge.setAsCurrency((port / prix - platform::Currency::fromUnits(1)) * 100);
    else
        marge.clear();
}

void TfLivraisonsEdit2013::pageShown()
{
    reloadPending_ = false;
    const qint64 id = orderId();
    // Index 1 is "Etapes" and 2 is "Documents", in the order the tabs were added; "Transporteurs"
    // loads nothing here.
    if (pgTransport->currentIndex() == 1) {
        platform::runDataAction([&] {
            if (id > 0)
                cdsLivraisonsEtapes1->SelectEtapesLivraison(id);
            else
                cdsLivraisonsEtapes1->openEmpty();
        });
        // Adding a stage is allowed only once the order has one; AjouterEtape checks the same
        // flag.
        hasStage_ = !cdsLivraisonsEtapes1->isEmpty();
        stagesPage->setCanAdd(hasStage_);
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
    // No database, or a client id that is null, zero or negative: the details are emptied if open
    // and nothing is read.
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

void TfLivraisonsEdit2013::EditerClient() { fwEditionClients->Ouvrir(); }

void TfLivraisonsEdit2013::RechercherClient() { fwEditionClients->Rechercher(); }

void TfLivraisonsEdit2013::ValiderClient() { fwEditionClients->Valider(); }

// ---- Addresses ----

void TfLivraisonsEdit2013::EditerRamasse()
{
    // Placed at 20,40 with a width of at most 860 and 40 less than the window's, e.g. a 700-wide
    // window gives 660.
    fwEditAdresses->setGeometry(20, 40, std::min(860, width() - 40), 330);
    // The prefix picks the field group to edit: "R_" here for pickup, "L_" below for delivery.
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
    platform::runDataAction([this] { transportPage->picker().CopierDans(*CDSLivraisonsEdit); });
}

TdmCalculTrans &TfLivraisonsEdit2013::engine()
{
    // The shared engine wins; the window's own is created once and kept for its lifetime.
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
        // The order is saved only when a price was found; the reason is shown afterwards in either
        // case.
        if (priceOrder(&raison))
            Enregistrer();
    });
    showWithoutPrice(raison);
}

// The engine's price for the order's carrier goes into the order (left in edit mode); what it was computed for is
// kept until the order is saved. False without a carrier.
bool TfLivraisonsEdit2013::priceOrder(QString *raisonSansPrix)
{
    // When RecalculerPrix fails, computedFor_ keeps its previous value.
    if (!livraisons::RecalculerPrix(engine(), *context().database, *CDSLivraisonsEdit, *cdsPriceDetails,
                                    context().app().aID_Sites, raisonSansPrix))
        return false;
    computedFor_ = livraisons::BasePrix::De(*CDSLivraisonsEdit);
    return true;
}

// No price: why, under the price and in a message.
void TfLivraisonsEdit2013::showWithoutPrice(const QString &raison)
{
    pricePanel->showWithoutPrice(raison);
    // The panel is always updated, but the warning appears only when there is a reason.
    if (!raison.isEmpty())
        platform::ShowWarning(QStringLiteral("Pas de prix pour %1 : %2")
                                  .arg(CDSLivraisonsEdit->field("T_NOM").asString().trimmed(), raison));
}

void TfLivraisonsEdit2013::AidePrixClient()
{
    const platform::RecordSet &o = *CDSLivraisonsEdit;
    // Hands the delivery client's number, name, city, postcode, weight and parcel count to the
    // price-help window as text, keyed by that window's control names.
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
        // Pending edits are saved first; a save that is refused is cancelled.
        if (CDSLivraisonsEdit->isEditing() && !CDSLivraisonsEdit->post())
            CDSLivraisonsEdit->cancel(); // an invoiced order keeps what it has
    });
    const qint64 id = orderId();
    if (id <= 0 || !context().database)
        return;
    const platform::Field &number = CDSLivraisonsEdit->field("S_FACTURE_NUM");
    // Invoiced means a positive S_FACTURE_NUM: BasculerFacturation then removes the invoicing
    // data, otherwise it adds it.
    const bool invoiced = !number.isNull() && number.asInt64() > 0;
    platform::ShowMessage(invoiced ? QStringLiteral("Suppression des infos de facturation")
                                   : QStringLiteral("Ajout d'info facturation"));
    const bool done =
        platform::runDataAction([&] { livraisons::BasculerFacturation(*context().database, id, invoiced); });
    // The success message needs the action to have succeeded; the order is reread and the change
    // signalled either way.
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
    // With no stage listed there is nothing to open; otherwise the stage window gets the order's
    // and the stage's ids.
    if (cdsLivraisonsEtapes1->isEmpty())
        return;
    session::navigation().openWindow(session::windows::Etape,
                                     {{QStringLiteral("S_ID"), orderId()},
                                      {QStringLiteral("ID"), cdsLivraisonsEtapes1->field("ID").asInt64()}});
}

void TfLivraisonsEdit2013::AjouterEtape()
{
    // Needs an existing stage, a database, a successful save and a saved order id, in that order
    // of checks.
    if (!hasStage_ || !context().database || !Enregistrer() || orderId() <= 0)
        return;
    platform::runDataAction([this] {
        cdsLivraisonsEtapes1->UpdateDatas(*CDSLivraisonsEdit);
        // The stage id is read before RelireEtapes reopens the stages, then located again so
        // ModifierEtape opens that stage.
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
    // Clientless means no positive P_ID and a blank P_NOM; only an order still being inserted is
    // dropped, before the base class handles the close.
    const bool clientless = order.field("P_ID").asInt64() <= 0 && order.field("P_NOM").asString().trimmed().isEmpty();
    if (order.state() == platform::RecordSet::State::Insert && clientless)
        order.cancel();
    EditWindow::closeEvent(event);
}

void TfLivraisonsEdit2013::windowClosing()
{
    // The id is read before any disconnect; the change is signalled even when nothing was saved.
    const qint64 id = orderId();
    if (context().database && !CDSLivraisonsEdit->UIBdbConnected())
        context().database->disconnect();
    emit context().orderEvents->orderChanged(id);
}

// The default size is 1010 × 740.
QSize TfLivraisonsEdit2013::sizeHint() const { return {1010, 740}; }
