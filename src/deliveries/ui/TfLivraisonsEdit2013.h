#pragma once

#include "db/ui/EditWindow.h"
#include "session/WorkContext.h"

#include "deliveries/PrixConvenu.h"

#include <memory>
#include <optional>

class QTabWidget;
class QTimer;
class FwEditAdresses;
class OrderAddressPage;
class OrderClientPage;
class OrderClientSearch;
class OrderDocumentsPage;
class OrderGoodsPage;
class OrderPricePanel;
class OrderSaveSteps;
class OrderStagesPage;
class OrderTransportPage;
class TCDSEntreprises;
class TCDSEntreprises2012;
class TcdsEntreprisesDocuments;
class TcdsLivraisons2013;
class TcdsLivraisonsDocs;
class TcdsLivraisonsEtapes;
class TdmCalculTrans;
namespace platform {
class DataNavigator;
class RecordSet;
} // namespace platform

// "Edition des livraisons 2013": one transport order created or changed whole. Who pays, where the goods are
// collected and delivered (chosen among the companies' addresses or typed in and made a company), what is
// carried, which carrier takes it, the prices (the engine's price for the carrier on "Recalculer"), the stages
// and the attached documents. Saving is posting the order; the first save also makes the order's first stage.
// Arguments: "S_ID" (the order to change; none: a new order).
// Its parts: the pages "Clients" (OrderClientPage), "Adresse ramasse" and "Adresse livraison" (OrderAddressPage),
// "Logistique" (OrderGoodsPage), the panel "Prix" (OrderPricePanel), the pages "Transporteurs"
// (OrderTransportPage), "Etapes" (OrderStagesPage) and "Documents" (OrderDocumentsPage), the floating windows
// "Edition clients" (OrderClientSearch) and of the addresses (FwEditAdresses), and what a save does besides
// writing the order (OrderSaveSteps).
class TfLivraisonsEdit2013 : public EditWindow
{
    Q_OBJECT
public:
    explicit TfLivraisonsEdit2013(const WorkContext &context, const QVariantMap &args = {}, QWidget *parent = nullptr);
    ~TfLivraisonsEdit2013() override;

    // ---- Stores ----
    TcdsLivraisons2013 *CDSLivraisonsEdit;
    TCDSEntreprises *CDSEntreprisesClients;
    TCDSEntreprises2012 *CDSClientsDetails;
    TcdsEntreprisesDocuments *cdsEntreprisesDocuments1;
    TcdsLivraisonsDocs *cdsLivraisonsDocs1;
    TcdsLivraisonsEtapes *cdsLivraisonsEtapes1;
    platform::RecordSet *cdsPriceDetails; // Site, Transporteur, PrixTHT, Détails: positive prices, cheapest first

    // ---- Operations ----
    void EditerClient();
    void RechercherClient();
    void ValiderClient();
    void EditerRamasse();
    void EditerLivraison();
    void ChoisirTransporteur(); // the carrier listed at the moment goes into the order
    void Recalculer();
    void AidePrixClient();
    void ResetFacture();
    void RelireEtapes();
    void ModifierEtape();
    void AjouterEtape();
    void RechargerDetailsClient();
    // Posts the pending edit; false when refused.
    bool Enregistrer();

    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void windowClosing() override;

private:
    // Controls: private; tests and other code find them by object name
    platform::DataNavigator *DBnLivraisonsEdit;
    QTabWidget *PageControlBase; // "Clients", "Adresse ramasse", "Adresse livraison", "Logistique"
    QTabWidget *pgTransport;     // "Transporteurs", "Etapes", "Documents"
    OrderClientPage *clientPage;
    OrderAddressPage *pickupPage;
    OrderAddressPage *deliveryPage;
    OrderGoodsPage *goodsPage;
    OrderPricePanel *pricePanel;
    OrderTransportPage *transportPage;
    OrderStagesPage *stagesPage;
    OrderDocumentsPage *documentsPage;
    OrderClientSearch *fwEditionClients;
    FwEditAdresses *fwEditAdresses;
    QTimer *tClientDetails;

    void declareStores();
    void buildUpperPages();
    void buildLowerPages();
    void buildLayout();
    void connectParts();
    void followOrder();
    void openOrder(const QVariantMap &args);
    void newOrder(platform::RecordSet &order);
    void afterSave();
    bool priceOrder(QString *raisonSansPrix);
    void showWithoutPrice(const QString &raison);
    void noteComputedPrice();
    void updateMargin(int fieldIndex);
    void pageShown();
    // Brings forward the page (of either row of pages) captioned `caption`; an empty or unknown caption changes
    // nothing.
    void showPage(const QString &caption);
    void reloadDocuments();
    qint64 orderId() const;
    TdmCalculTrans &engine();

    std::unique_ptr<TdmCalculTrans> ownEngine_;
    std::unique_ptr<OrderSaveSteps> saveSteps_;
    bool hasStage_ = false;
    std::optional<livraisons::BasePrix> computedFor_; // what "Recalculer" priced, noted once the order is saved
    bool reloadPending_ = false; // the page shown is read again after a save, once
};
