#pragma once

#include "db/ui/EditWindow.h"
#include "session/WorkContext.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class CarrierPicker;
class FwEditAdresses;
class TCDSChauffeurs;
class TCDSVehicules;
class TcdsLivraisonsEtapes;
class TFloatingWindow;
namespace platform {
class DataGrid;
class DataNavigator;
} // namespace platform

// "Editer une étape de livraisons (2013)": one stage of a transport order, its pickup and delivery addresses
// (chosen as in the order window), its dates, carrier, driver and vehicle, and the consignment note (CMR) of
// the stage. Arguments: "S_ID" (the order) and "ID" (the stage).
class TfLivraisonsEditEtapes : public EditWindow
{
    Q_OBJECT
public:
    explicit TfLivraisonsEditEtapes(const WorkContext &context, const QVariantMap &args = {},
                                    QWidget *parent = nullptr);

    TcdsLivraisonsEtapes *cdsEtape;
    TCDSChauffeurs *CDSChauffeurs;
    TCDSVehicules *CDSVehicules;

    void ValiderChauffeur();
    void ValiderVehicule();
    void ChoisirTransporteur();
    void ImprimerCMR();

    QSize sizeHint() const override;

protected:
    void windowClosing() override;

private:
    // Controls: private; tests and other code find them by object name
    platform::DataNavigator *dbnEtape;
    QTabWidget *pcEtape; // "Ramasses", "Livraisons", "Transport"
    QPushButton *bEditRamasse;
    QPushButton *bEditLivraison;
    QPushButton *bTransporteurs;
    QPushButton *bChauffeur;
    QPushButton *bCamions;
    QPushButton *bCMR;
    FwEditAdresses *fwEditAdresses;
    TFloatingWindow *fwTransporteurs;
    CarrierPicker *carriers;
    TFloatingWindow *fwChauffeurs;
    QLineEdit *eSurnom;
    platform::DataGrid *dbgChauffeurs;
    QPushButton *bValideChauffeur;
    QPushButton *bAbandonChauffeur;
    TFloatingWindow *fwCamions;
    QLineEdit *eVehicules;
    platform::DataGrid *dbgVehicules;
    QPushButton *bValideVehicule;
    QPushButton *bAbandonVehicule;

    QWidget *addressPage(const QString &prefix, QPushButton *&editButton, const char *editName);
    QWidget *transportPage();
    TFloatingWindow *pickerWindow(const char *name, const QString &title, QLineEdit *&search, const char *searchName,
                                  platform::DataGrid *&grid, const char *gridName, QPushButton *&ok, const char *okName,
                                  QPushButton *&abandon, const char *abandonName);
    void showPicker(TFloatingWindow *window);
};
