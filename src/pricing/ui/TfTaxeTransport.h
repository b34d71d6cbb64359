#pragma once

#include "db/ui/EditWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class TCDSCodePostal0;
class TcdsLocalitesMontagne;
class TcdsTransporteurs;
class TcdsTransporteursRegions;
namespace platform
{
class DataGrid;
class DataNavigator;
class DBComboBox;
class DBEdit;
} // namespace platform

// "Taxe transport de …": one carrier's pricing settings — its tariff model and surcharges (TRANSPORTEURS0), the
// departments of its regional surcharge ("Couronne Parisienne") and, on two more tabs, its mountain and
// high-mountain localities, which the model "Messagerie 04" prices from their own grid rows.
class TfTaxeTransport : public EditWindow
{
    Q_OBJECT
public:
    explicit TfTaxeTransport(const WorkContext &context, QWidget *parent = nullptr);

    // Loads the carrier with that company identifier: its tax row, its regions, its localities; sets the caption
    // and the label.
    void valoriseDatas(const QString &idEntreprise);
    QString vID_E; // the carrier company's identifier, as text

    TcdsTransporteurs *cdsTransporteurs1;
    TcdsTransporteursRegions *cdsTransporteursRegions1;
    TCDSCodePostal0 *cdsCP;
    TcdsLocalitesMontagne *cdsMontagne;
    TcdsLocalitesMontagne *cdsHauteMontagne;

    // the postal-code search, shown on the locality tab in view

    void bShowTarifsClick();
    void tCPTimer();
    void bChercherClick();
    void dbgCPClick();
    void ajouterLocalite(TcdsLocalitesMontagne &liste);
    void supprimerLocalite(TcdsLocalitesMontagne &liste);

private:
    void buildControls();
    QWidget *buildTaxesTab();
    QWidget *buildLocalitesTab(const QString &titre, TcdsLocalitesMontagne *liste, QPushButton *&ajouter,
                               QPushButton *&supprimer, platform::DataGrid *&grille, const char *suffixe);
    void tabChanged(int index);
    void nouvelleLigneTaxes();
    void nouvelleRegion();
    QString idCourant_; // the carrier's company code, the key of its localities

    // Controls: private; tests and other code find them by object name
    QTabWidget *pcTaxes;
    QWidget *tsTaxes;
    QWidget *tsMontagne;
    QWidget *tsHauteMontagne;
    QLabel *lTransporteur;
    platform::DBEdit *dbeTimbre;
    platform::DBEdit *dbeMajoCarburant;
    platform::DBEdit *dbeCRFixe;
    platform::DBEdit *dbeCRVariable;
    platform::DBEdit *dbeCRFraction;
    platform::DBEdit *dbePortDu;
    platform::DBEdit *dbeDomicile;
    platform::DBEdit *dbeAssurance;
    platform::DBEdit *dbeAssuranceFraction;
    platform::DBEdit *dbeRegionParisienne;
    platform::DBEdit *dbeAugmentation;
    platform::DBEdit *dbeEuropalSolde;
    platform::DBComboBox *DBcbModeleTarifs;
    platform::DataNavigator *dbnTaxes;
    platform::DataGrid *dbgRegions;
    platform::DataNavigator *dbnRegions;
    QPushButton *bShowTarifs;
    QPushButton *bAjouterMontagne;
    QPushButton *bSupprimerMontagne;
    platform::DataGrid *dbgMontagne;
    QPushButton *bAjouterHauteMontagne;
    QPushButton *bSupprimerHauteMontagne;
    platform::DataGrid *dbgHauteMontagne;
    QWidget *pRecherche;
    QLineEdit *eCP;
    QComboBox *cbbPays;
    QComboBox *cbbVille;
    QPushButton *bChercher;
    platform::DataGrid *dbgCP;
    QTimer *tCP;
};
