#pragma once

#include "db/ui/EditWindow.h"
#include "pricing/GrilleTarifs.h"

#include <QList>
#include <QMap>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TcdsTransporteursTarifs;
namespace platform
{
class DataGrid;
class DataNavigator;
} // namespace platform

// "Transport Tarifs": the tariff grid of one carrier for one departure site. The columns follow the carrier's
// tariff model, each captioned with the weight band, pallet count or floor length the price engine charges it
// for; rows are typed in, imported from a spreadsheet (.xls, .xlsx, .ods), exported to .xlsx or cleared whole.
class TfTransportTarifs : public EditWindow
{
    Q_OBJECT
public:
    explicit TfTransportTarifs(const WorkContext &context, QWidget *parent = nullptr);

    TcdsTransporteursTarifs *cdsTransporteursTarifs1;

    void aInitSiteExecute();
    void aInitTransporteursExecute();
    void aFiltreTarifsExecute();
    void aClearTarifsExecute();
    void aImportExcelExecute();
    void aExportGridExecute();
    void aExportTarifExecute();

    // Shows the grid of the carrier with that company code, when the list holds it.
    bool choisirTransporteur(const QString &idCourant);
    // The grid shown: the carrier and site chosen; nothing while either list is empty.
    std::optional<pricing::GrilleTarif> grilleCourante() const;

private:
    void buildControls();
    QAction *layoutAction(const char *name, const QString &modele);
    void appliquerColonnes(const QString &modele);
    void nouvelleLigne();
    QString cheminExport(const QString &titre);
    QList<pricing::SiteDepart> sites_;
    QList<pricing::TransporteurTarif> transporteurs_;
    QMap<QString, QAction *> layouts_; // model name → its layout action
    QString colonnesDe_;               // the model whose layout the grid shows
    bool remplissage_ = false;         // the lists are being filled: no reload on each change

    // Controls: private; tests and other code find them by object name
    QComboBox *cbSite;
    QComboBox *cbTransporteurs;
    QLabel *lModele; // the carrier's tariff model
    platform::DataGrid *dbgTarifs;
    platform::DataNavigator *DBNavigator1;
    QPushButton *bImportExcel; // "Importer un Tarif Excel": shows the import panel
    QPushButton *bClearTarifs; // "Effacer le tarif"
    QPushButton *bExportTarif; // "Exporter vers tarif Excel"
    QWidget *pExcelReglageImport;
    QLineEdit *JvVePreLigne;
    QLineEdit *JvVeDerLigne;
    QLineEdit *eOnglet;
    QLineEdit *eL_Pays;
    QDateEdit *dtpTarif;
    QPushButton *bImporter;
    QPushButton *bFermerImport;
    QAction *aInitSite;
    QAction *aInitTransporteurs;
    QAction *aFiltreTarifs;
    QAction *aZEDUdoze;
    QAction *aPlancher;
    QAction *aPalettes;
    QAction *aMessagerie01;
    QAction *aMessagerie02;
    QAction *aMessagerie03;
    QAction *aMessagerie04;
    QAction *aRegional;
    QAction *aUPSDocument;
    QAction *aUPS;
    QAction *aUPSMonoColis;
    QAction *aUPSMultiColis;
    QAction *aPetitsColis;
    QAction *aClearTarifs;
    QAction *aImportExcel;
    QAction *aExportGrid;  // the grid's pop-up "Exporter la grille au format Excel"
    QAction *aExportTarif; // "Exporter vers tarif Excel"
};
