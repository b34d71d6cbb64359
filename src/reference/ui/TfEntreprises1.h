#pragma once

#include "db/ui/EditWindow.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TCDSEntreprises2012;
class TcdsEntreprisesAdresses;
class TcdsEntreprisesContacts;
class TcdsEntreprisesDocuments;
class TcdsEntreprisesFacturation;
class TcdsTransporteurs;
class TcdsTransporteursRegions;
class TFloatingWindow;
class TfrOLEBD;
namespace platform {
class DataGrid;
class DataNavigator;
class DBComboBox;
class DBEdit;
class DBImage;
class DBMemo;
class RecordSet;
} // namespace platform

// "Fiche Entreprises": the card index of the companies of one category. On the left the category, a search box
// and a short list of companies; on the right the card of the current company in tabs: its identity and logo,
// its delivery addresses, its billing data, contacts, documents, a carrier's surcharges and regions, comments.
// Each tab is loaded when it shows; a company seen on "Adresses livraisons" or "Adresse Facturation" without
// an address or billing row gets one made from its own address.
class TfEntreprises1 : public EditWindow
{
    Q_OBJECT
public:
    explicit TfEntreprises1(const WorkContext &context, QWidget *parent = nullptr);

    // What a menu entry of "Comptes" does: selects the category, adjusts the card to it, lists the first 15
    // companies of the category.
    void openCategory(const QString &category);
    // The first 15 companies of the selected category.
    void SelectbaseEntreprise();
    QString category() const;

    // Stores.
    TCDSEntreprises2012 *CDSEntreprises20121;
    TcdsEntreprisesAdresses *cdsEntreprisesAdresses1;
    TcdsEntreprisesContacts *cdsEntreprisesContacts1;
    TcdsEntreprisesDocuments *cdsEntreprisesDocuments1;
    TcdsEntreprisesFacturation *cdsEntreprisesFacturation1;
    TcdsTransporteurs *cdsTransporteurs1;
    TcdsTransporteursRegions *cdsTransporteursRegions1;

    // Left: the list.


    // "Entreprise".

    // "Adresses livraisons".

    // "Adresse Facturation".

    // "Contatcs".

    // "Documents".

    // "Taxes Transport".

    // "Commentaires".

    // The floating address window.

    // Handlers, public so that the program and tests drive them as a user does.
    void cbTypeComptesChange();
    void eNomRechercheChange(const QString &text);
    void RefreshDetails();
    void bEnvoiMailClick();
    void bOuvrirSiteClick();
    void DBImage1DblClick();
    void bValidefacturationClick();
    void bExploitationClick();
    void bImportExcelClick();
    QStringList addressCities(int row);
    void showAddressWindow();
    void bOkClick();
    void bIgnoreClick();

    static const QString NoCompanyMessage;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QWidget *buildEntreprisePage();
    QWidget *buildAdressesPage();
    QWidget *buildFacturationPage();
    QWidget *buildContactsPage();
    QWidget *buildDocumentsPage();
    QWidget *buildTaxesPage();
    void buildAddressWindow();
    void installStoreHandlers();
    void refuseWithoutCompany(platform::RecordSet &child);
    void applyCategoryRules(const QString &category);
    void fillCompanies(const std::function<void()> &fill);
    void refreshCurrentTab();
    void ensureDeliveryAddress();
    void ensureBillingRow();
    QList<platform::RecordSet *> detailStores() const;
    void emptyDetailStores();
    void fillCities(platform::DBComboBox *box);
    void clearCities(platform::DBComboBox *box);
    void openClientOperations();
    qint64 companyId() const;
    QString mostUsedCountry();
    QStringList recentCountries();
    platform::DBEdit *dbEdit(const char *name, platform::RecordSet *store, const char *field);
    QStringList favoris_;
    bool refreshing_ = false;

private:
    // Controls: private; tests and other code find them by object name
    platform::DataNavigator *DBnEntreprises;
    QComboBox *cbTypeComptes;
    QLineEdit *eNomRecherche;
    platform::DataGrid *dbgEntreprises;
    QPushButton *bExploitation;
    QPushButton *bImportExcel;
    QTabWidget *pgEntreprises;
    QWidget *tsEntreprise;
    QWidget *tsAdresses;
    QWidget *tsFacturation;
    QWidget *tsContacts;
    QWidget *tsDocuments;
    QWidget *tsTaxes;
    QWidget *tsCommentaires;
    QWidget *tsCategories;
    platform::DBEdit *dbeSiret;
    platform::DBEdit *dbeCompte;
    platform::DBEdit *dbeCpteExterne;
    platform::DBEdit *dbeNom;
    platform::DBEdit *dbeRue1;
    platform::DBEdit *dbeRue2;
    platform::DBEdit *dbeCodePostal;
    platform::DBComboBox *DBcbVille;
    platform::DBComboBox *DBcbPays;
    platform::DBEdit *dbeTelephone;
    platform::DBEdit *dbeTelecopie;
    platform::DBEdit *dbeEMail;
    platform::DBEdit *dbeSiteWeb;
    QPushButton *bEnvoiMail;
    QPushButton *bOuvrirSite;
    platform::DBImage *DBImage1;
    platform::DBEdit *dbeAdrCompte;
    platform::DBEdit *dbeAdrNom;
    platform::DataGrid *dbgAdrssLivra;
    platform::DataNavigator *DBnAdrssLivra;
    platform::DBEdit *dbeFSiret;
    platform::DBEdit *dbeFSiren;
    platform::DBEdit *dbeFNom;
    platform::DBEdit *dbeFRue1;
    platform::DBEdit *dbeFRue2;
    platform::DBEdit *dbeFCodePostal;
    platform::DBComboBox *DBcbFVille;
    platform::DBComboBox *DBcbFPays;
    platform::DBEdit *dbeFTelephone;
    platform::DBEdit *dbeFTelecopie;
    platform::DBEdit *dbeFEcheance;
    QTabWidget *pgFacturation;
    platform::DBEdit *dbeFRcs;
    platform::DBEdit *dbeFCga;
    platform::DBEdit *dbeFTva;
    platform::DBEdit *dbeFTvaIntra;
    QLabel *lprefixefact;
    platform::DBEdit *dbprefixfact;
    platform::DBMemo *dbmPiedFacture;
    platform::DBEdit *dbeApe;
    QPushButton *bValidefacturation;
    platform::DataGrid *dbgContacts;
    platform::DataNavigator *DBnContacts;
    platform::DBEdit *dbeCNom;
    platform::DBEdit *dbeCPrenom;
    platform::DBEdit *dbeCSurnom;
    platform::DBEdit *dbeCTelephone;
    platform::DBEdit *dbeCCourriel;
    platform::DBMemo *dbmCCommentaire;
    platform::DataGrid *dbgDocuments;
    platform::DataNavigator *DBnDocuments;
    TfrOLEBD *frOLEBDEntreprise;
    platform::DBEdit *dbeTimbre;
    platform::DBEdit *dbeMajoCarburant;
    platform::DBEdit *dbeCRemboursementFixe;
    platform::DBEdit *dbeCRemboursementVariable;
    platform::DBEdit *dbeCRemboursementFraction;
    platform::DBEdit *dbePortDu;
    platform::DBEdit *dbeDomicile;
    platform::DBEdit *dbeAssurance;
    platform::DBEdit *dbeAssuranceFraction;
    platform::DBEdit *dbeRegionParisienne;
    platform::DBEdit *dbeAugmentation;
    platform::DBComboBox *DBcbModeleTarifs;
    platform::DBComboBox *dbCBFavori;
    platform::DBEdit *dbeSoldeEuropal;
    platform::DataNavigator *DBnTaxes;
    platform::DataGrid *dbgRegions;
    platform::DataNavigator *DBnRegions;
    platform::DBMemo *dbmComment;
    TFloatingWindow *fwEditAdresses;
    platform::DataNavigator *DBnFwAdresses;
    platform::DataGrid *dbgAdresses;
    QPushButton *bOk;
    QPushButton *bIgnore;
    platform::DBEdit *dbeFwTelephone;
    platform::DBEdit *dbeFwTelecopie;
    platform::DBEdit *dbeFwEMail;
    platform::DBEdit *dbeFwRue1;
    platform::DBEdit *dbeFwRue2;
    platform::DBEdit *dbeFwHoraires;
    platform::DBEdit *dbeFwInfos1;
    platform::DBEdit *dbeFwInfos2;
};
