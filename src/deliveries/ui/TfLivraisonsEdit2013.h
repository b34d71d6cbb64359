#pragma once

#include "db/ui/EditWindow.h"
#include "session/WorkContext.h"

#include "deliveries/PremiereEtape.h"
#include "deliveries/PrixConvenu.h"

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class CarrierPicker;
class FwEditAdresses;
class TCDSEntreprises;
class TCDSEntreprises2012;
class TcdsEntreprisesDocuments;
class TcdsLivraisons2013;
class TcdsLivraisonsDocs;
class TcdsLivraisonsEtapes;
class TdmCalculTrans;
class TFloatingWindow;
class TfrOLEBD;
class TwmzDBDateTimePicker;
namespace fb {
class Transaction;
}
namespace platform {
class DataGrid;
class DataNavigator;
class DBComboBox;
class DBEdit;
class DBImage;
class DBMemo;
class RecordSet;
} // namespace platform

// "Edition des livraisons 2013": one transport order created or changed whole. Who pays, where the goods are
// collected and delivered (chosen among the companies' addresses or typed in and made a company), what is
// carried, which carrier takes it, the prices (the engine's price for the carrier on "Recalculer"), the stages
// and the attached documents. Saving is posting the order; the first save also makes the order's first stage.
// Arguments: "S_ID" (the order to change; none: a new order).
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
    QPushButton *bClients;
    QPushButton *bDocumentsClients;
    TfrOLEBD *frDocumentsClients;
    platform::DBImage *dbiLogoClient;
    QPushButton *bRamasse;
    QPushButton *AdvSBEditLivraison;
    TwmzDBDateTimePicker *dtpDateCreation;
    TwmzDBDateTimePicker *dtpDateRamasse;
    TwmzDBDateTimePicker *dtpDateLivraison;
    platform::DBComboBox *cbSuivi;
    platform::DBComboBox *cbNature;
    QLabel *lPrixClient; // "Prix Client HT :"
    QLabel *lDevis;      // "Devis Affrêté : "
    QLabel *lSansPrix;   // why "Recalculer" found no price
    QPushButton *bAidePort;
    QPushButton *bRecalculer;
    QPushButton *bResetFacture;
    CarrierPicker *carriers;
    platform::DataGrid *dbgEtapes;
    QMenu *mEtapes;
    QAction *aRelireEtapes;
    QAction *aModifierEtape;
    QAction *aAjouterEtape;
    platform::DataGrid *dbgDocuments;
    platform::DataNavigator *dbnDocuments;
    TfrOLEBD *frDocuments;
    QTimer *tClientDetails;
    // "Edition clients"
    TFloatingWindow *fwEditionClients;
    QComboBox *cbTypeComptes;
    QLineEdit *eClientSearch;
    platform::DataGrid *dbgClients;
    QPushButton *bValiderClient;
    QPushButton *bAbandonnerClient;
    // "Edition adresse de ramasse" / "… de livraison"
    FwEditAdresses *fwEditAdresses;

    QWidget *buildClientsPage();
    QWidget *buildAddressPage(const QString &prefix, const QString &nameCaption, QPushButton *&editButton,
                              const char *editName);
    QWidget *buildLogistiquePage();
    QWidget *buildMoneyPanel();
    QWidget *buildTransportPage();
    QWidget *buildStagesPage();
    QWidget *buildDocumentsPage();
    void buildClientsWindow();
    platform::DBEdit *edit(const QString &fieldName, platform::RecordSet *store, bool readOnly = false);
    platform::DBEdit *accountEdit(const QString &fieldName); // a company code, read-only, shown whole
    void newOrder(platform::RecordSet &order);
    void beforeSave();
    void afterSave();
    bool priceOrder(QString *raisonSansPrix);
    void showWithoutPrice(const QString &raison);
    void offerRecalculation(const std::optional<livraisons::NotePrix> &note);
    void warnTransmitted();
    void noteComputedPrice();
    bool stageFollowsOrder() const;
    void writeFirstStage(fb::Transaction &transaction);
    void writeFirstStageApart();
    void updateMargin(int fieldIndex);
    void pageShown();
    // Brings forward the page (of either row of pages) captioned `caption`; an empty or unknown caption changes
    // nothing.
    void showPage(const QString &caption);
    void reloadDocuments();
    qint64 orderId() const;
    TdmCalculTrans &engine();

    std::unique_ptr<TdmCalculTrans> ownEngine_;
    bool hasStage_ = false;
    std::optional<livraisons::BasePrix> computedFor_; // what "Recalculer" priced, noted once the order is saved
    livraisons::PremiereEtape stageBefore_;           // the first stage and the stored order, read before a save
    // What a save does to the first stage: not known (the order as stored could not be read), nothing, make it,
    // bring it up to date.
    enum class StagePlan { Unknown, None, Create, Follow };
    StagePlan stagePlan_ = StagePlan::Unknown;
    bool stageWritten_ = false; // written with the order
    QString stageFailure_;      // why the stage was refused
    bool reloadPending_ = false; // the page shown is read again after a save, once
};
