#pragma once

#include "db/ui/EditWindow.h"

class QPushButton;
class TcdsUsers;
class TFloatingWindow;
class TSitesQuery;
namespace platform {
class DataGrid;
class DataNavigator;
class DBEdit;
class DBImage;
} // namespace platform

// "Utilisateurs": maintains the users (name, password, role, site, photo). Editing or inserting a user brings
// up the floating window of the sites, whose OK puts the chosen site into the user.
class TfUsers : public EditWindow
{
    Q_OBJECT
public:
    explicit TfUsers(const WorkContext &context, QWidget *parent = nullptr);
    ~TfUsers() override;

    TcdsUsers *cdsUsers;
    TSitesQuery *UIBdsSites;

    void BitBtn1Click();
    void BitBtn2Click();
    void bSitesClick();
    void BitBtn3Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QWidget *buildSitesWindow();
    void beforeChange();
    void showSites();

    bool settingSite_ = false; // OK puts the record into edit: no new request for a site
    bool typingPassword_ = false; // a key typed in the password field is being handled

    // Controls: private; tests and other code find them by object name
    platform::DataGrid *DBGrid1;
    platform::DataNavigator *DBNavigator1;
    platform::DBImage *DBImage1;
    platform::DBEdit *DBePassword;
    QPushButton *BitBtn3; // "Refresh"
    QPushButton *bSites;
    TFloatingWindow *fwSites;
    platform::DataGrid *dbgdepot;
    QPushButton *BitBtn1; // OK of the sites window
    QPushButton *BitBtn2; // ignore
};
