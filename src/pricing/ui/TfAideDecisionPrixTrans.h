#pragma once

#include "db/ui/EditWindow.h"
#include "pricing/CalculPrixSites.h"

#include <QVariantMap>
#include <memory>
#include <optional>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TcdsHistoriqueTransports;
class TdmCalculTrans;
namespace platform {
class DataGrid;
class DataNavigator;
class DBText;
class RecordSet;
} // namespace platform

// "Aide à la décision pour les prix de transport": beside the engine's prices from the current site, the
// transports made in the period for the same client, and those to the same department within a weight range,
// with what was advanced and what was really charged. The order window opens it with the order's client,
// destination, weight and parcel count (see session::windows::AideDecisionPrix); "L_NOM", the order's delivery
// name, then heads the client's list in place of the name of the transport shown.
class TfAideDecisionPrixTrans : public EditWindow
{
    Q_OBJECT
public:
    explicit TfAideDecisionPrixTrans(const WorkContext &context, const QVariantMap &args = {},
                                     QWidget *parent = nullptr);
    ~TfAideDecisionPrixTrans() override;

    TcdsHistoriqueTransports *cdsClient;
    TcdsHistoriqueTransports *cdsPoidsDep;
    platform::RecordSet *cdsPriceDetails;

    // The requests the last pricing made.
    int nbRequetes = 0;
    // The departure site found by aInitSite.
    const std::optional<pricing::SiteDepart> &site() const { return site_; }

    void aInitSiteExecute();
    void aFiltreClientsExecute();
    void aFiltrePoidsEtDepExecute();
    void aCalcPrixExecute();
    void aFormatMonnaieFBCExecute();

private:
    void buildControls();
    TdmCalculTrans &engine();
    std::unique_ptr<TdmCalculTrans> ownEngine_; // when the program hands none
    std::optional<pricing::SiteDepart> site_;

    // Controls: private; tests and other code find them by object name
    QDateEdit *dtpDebut;
    QDateEdit *dtpFin;
    QPushButton *bCalcul;
    QLineEdit *eNumClient;
    QLabel *lListeExpeditions; // "Liste des expéditions envoyées chez", hidden until a client list is loaded
    platform::DBText *lNomClient;
    platform::DataNavigator *DBNavigator1;
    platform::DataGrid *DBGridClient;
    QLineEdit *eCode_Postal;
    QLineEdit *ePoids;
    QLineEdit *EditPourCent;
    QLineEdit *eColis;
    QLineEdit *eMetrePlancher;
    QLabel *lPlancher;
    QLineEdit *eVille;
    QLineEdit *ePays;
    QLabel *iPoidsError;
    QLabel *iPlancherError;
    platform::DataNavigator *DBNavigator2;
    platform::DataGrid *DBGridPoidsDep;
    platform::DataGrid *DBGridPrix;
    QAction *aInitSite;
    QAction *aFiltreClients;
    QAction *aFiltrePoidsEtDep;
    QAction *aCalcPrix;
    QAction *aFormatMonnaieFBC;
};
