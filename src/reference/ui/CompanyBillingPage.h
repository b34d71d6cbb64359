#pragma once

#include "reference/ui/CompanyPage.h"

class QLabel;
class QPushButton;
class QTabWidget;
class TcdsEntreprisesFacturation;
namespace fb
{
class Database;
}
namespace platform
{
class DBComboBox;
class DBEdit;
class DBMemo;
class WindowBinder;
} // namespace platform

// "Adresse Facturation": where and how the company is invoiced: its billing address, terms of payment, its
// registrations (RCS, CGA, VAT numbers, APE code), the invoice number prefix of a site and the invoice footer.
// A company seen here without billing data gets a row made from its own address.
class CompanyBillingPage : public CompanyPage
{
    Q_OBJECT
public:
    CompanyBillingPage(const platform::WindowBinder &binder, platform::RecordSet *company,
                       TcdsEntreprisesFacturation *billing, fb::Database *db);

    void load(qint64 companyId) override;
    // Only a site numbers its own invoices.
    void applyCategory(const QString &category);
    // "Validez les informations de facturation".
    void validate();

private:
    void makeControls(const platform::WindowBinder &binder, fb::Database *db);
    QTabWidget *makeRegistrationTabs();
    void layOut();

    TcdsEntreprisesFacturation *billing_;

    // Controls: private; tests and other code find them by object name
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
};
