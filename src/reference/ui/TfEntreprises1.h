#pragma once

#include "db/ui/EditWindow.h"

#include <QStringList>

class CarrierPricingPage;
class CompanyAddressesPage;
class CompanyAddressWindow;
class CompanyBillingPage;
class CompanyContactsPage;
class CompanyDocumentsPage;
class CompanyIdentityPage;
class CompanySearchPanel;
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
namespace platform
{
class DataNavigator;
class DBMemo;
class RecordSet;
} // namespace platform

// "Fiche Entreprises": the card index of the companies of one category. On the left the category, a search box
// and a short list of companies; on the right the card of the current company in tabs: its identity and logo,
// its delivery addresses, its billing data, contacts, documents, a carrier's surcharges and regions, comments.
// Each tab is loaded when it shows; a company seen on "Adresses livraisons" or "Adresse Facturation" without
// an address or billing row gets one made from its own address. The list and each tab are parts of their own
// (CompanySearchPanel, the CompanyPage classes, CompanyAddressWindow); the window ties them to the stores.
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

private:
    void buildControls();
    void buildPages();
    QWidget *buildCommentPage();
    QWidget *buildCategoriesPage();
    void layOut();
    void installStoreHandlers();
    void installChildHandlers();
    void refuseWithoutCompany(platform::RecordSet &child);
    void applyCategoryRules(const QString &category);
    void fillCompanies(const std::function<void()> &fill);
    void refreshCurrentTab();
    QList<platform::RecordSet *> detailStores() const;
    void emptyDetailStores();
    void openClientOperations();
    qint64 companyId() const;
    QString mostUsedCountry();
    QStringList recentCountries();

    bool refreshing_ = false;

    // The parts: the list on the left, the pages of the card, the floating address window.
    CompanySearchPanel *search_;
    CompanyIdentityPage *identity_;
    CompanyAddressesPage *addresses_;
    CompanyBillingPage *billing_;
    CompanyContactsPage *contacts_;
    CompanyDocumentsPage *documents_;
    CarrierPricingPage *pricing_;
    CompanyAddressWindow *addressWindow_;

    // Controls: private; tests and other code find them by object name
    platform::DataNavigator *DBnEntreprises;
    QPushButton *bExploitation;
    QPushButton *bImportExcel;
    QTabWidget *pgEntreprises;
    QWidget *tsCommentaires;
    QWidget *tsCategories;
    platform::DBMemo *dbmComment;
};
