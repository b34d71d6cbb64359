#pragma once

#include "reference/ui/CompanyPage.h"

class TcdsEntreprisesAdresses;
namespace platform
{
class DataGrid;
class DataNavigator;
class DBEdit;
class WindowBinder;
} // namespace platform

// "Adresses livraisons": the company's account and name above the list of its delivery addresses. A company seen
// here without an address gets one made from its own; an address is added or changed in the address window.
class CompanyAddressesPage : public CompanyPage
{
    Q_OBJECT
public:
    CompanyAddressesPage(const platform::WindowBinder &binder, platform::RecordSet *company,
                         TcdsEntreprisesAdresses *addresses);

    void load(qint64 companyId) override;

    // An address is to be added or changed (the window shows the address window).
    std::function<void()> onEditAddress;

private:
    void editAddress();

    TcdsEntreprisesAdresses *addresses_;

    // Controls: private; tests and other code find them by object name
    platform::DBEdit *dbeAdrCompte;
    platform::DBEdit *dbeAdrNom;
    platform::DataGrid *dbgAdrssLivra;
    platform::DataNavigator *DBnAdrssLivra;
};
