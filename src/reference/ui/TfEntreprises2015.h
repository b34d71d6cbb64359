#pragma once

#include "db/ui/EditWindow.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTimer;
class TCDSEntreprises2012;
namespace platform {
class DataGrid;
class DataNavigator;
class DBComboBox;
class DBEdit;
class DBImage;
class DBText;
} // namespace platform

// "Fiche Entreprises …": the compact companies window. On the left the category, a search box (500 ms after the
// last key, every company of the category whose name or code holds the text) and the list; on the right the
// selected company's record, and for carriers "Infos Transporteur", which opens their pricing settings.
class TfEntreprises2015 : public EditWindow
{
    Q_OBJECT
public:
    explicit TfEntreprises2015(const WorkContext &context, QWidget *parent = nullptr);

    TCDSEntreprises2012 *cdsEntreprises;

    // The first 15 companies of the selected category.
    void SelectbaseEntreprise();
    void cbTypeComptesChange();
    void tSearchTimer();
    void bInfosTransporteurClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildSearchBand();
    QWidget *buildRecord();
    void newCompany();
    void fillCountries();

    // Controls: private; tests and other code find them by object name
    QFrame *pSearch;
    QComboBox *cbTypeComptes;
    QLineEdit *eNomRecherche;
    platform::DataGrid *dbgEntreprises;
    QFrame *frmMenuEntreprise1;
    QPushButton *bInfosTransporteur;
    platform::DataNavigator *dbnvEntreprises;
    platform::DBText *dbtID;
    platform::DBEdit *dbeSiret;
    platform::DBEdit *dbeCompte;
    platform::DBEdit *dbeCpteExterne;
    platform::DBEdit *dbeTelephone;
    platform::DBEdit *dbeTelecopie;
    platform::DBEdit *dbCourrielEntreprise;
    platform::DBEdit *dbeSiteWeb;
    platform::DBEdit *dbeNom;
    platform::DBEdit *dbeRue1;
    platform::DBEdit *dbeRue2;
    platform::DBEdit *DBeCP;
    platform::DBComboBox *DBcbVille;
    platform::DBComboBox *DBcbPays;
    platform::DBImage *dbiLogo;
    platform::DBComboBox *dbCBFavori;
    QTimer *tSearch;
};
