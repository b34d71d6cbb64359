#pragma once

#include "platform/widgets/TFloatingWindow.h"

#include <QStringList>
#include <functional>

class QPushButton;
class TcdsEntreprisesAdresses;
namespace fb
{
class Database;
}
namespace platform
{
class DataGrid;
class DataNavigator;
class DBEdit;
class WindowBinder;
} // namespace platform

// "Edition des adresses d'enlèvement et de livraison": the floating window of the companies window in which the
// company's delivery addresses are added and changed; a town is picked among those of the row's postal code (or
// typed), a country among the countries used lately. "OK" posts the address; the window stays while it is refused.
class CompanyAddressWindow : public TFloatingWindow
{
    Q_OBJECT
public:
    CompanyAddressWindow(const platform::WindowBinder &binder, TcdsEntreprisesAdresses *addresses, fb::Database *db,
                         QWidget *parent);

    // Shows the window in the middle of its parent, its country list from `countries`.
    void showCentred(const QStringList &countries);
    // The towns of the postal code the address of `row` holds (a code just typed included).
    QStringList addressCities(int row) const;
    // "OK" and "Annuler".
    void validate();
    void dismiss();

private:
    void makeControls(const platform::WindowBinder &binder);
    void layOut();

    TcdsEntreprisesAdresses *addresses_;
    fb::Database *db_;

    // Controls: private; tests and other code find them by object name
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
