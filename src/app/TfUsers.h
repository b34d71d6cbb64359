#pragma once

#include "db/TStore.h"

#include <QWidget>

class QPushButton;
class TcdsUsers;
class TFloatingWindow;
namespace fb {
class Database;
}
namespace platform {
class DataGrid;
class DataNavigator;
class DBEdit;
class DBImage;
} // namespace platform

// The addresses of the site companies, for choosing a user's site.
class TSitesQuery : public TStore
{
    Q_OBJECT
public:
    explicit TSitesQuery(QObject *owner = nullptr);
    // Closes and opens again: reads the sites anew.
    void Reopen();
};

// "Utilisateurs": maintains the users (name, password, role, site, photo). Editing or inserting a user brings
// up the floating window of the sites, whose OK puts the chosen site into the user.
class TfUsers : public QWidget
{
    Q_OBJECT
public:
    // Without a database the program's connection is used.
    explicit TfUsers(QWidget *parent = nullptr, fb::Database *database = nullptr);
    ~TfUsers() override;

    TcdsUsers *cdsUsers;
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
    TSitesQuery *UIBdsSites;

    void BitBtn1Click();
    void BitBtn2Click();
    void bSitesClick();
    void BitBtn3Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    QWidget *buildSitesWindow();
    void beforeChange();
    void showSites();

    bool settingSite_ = false; // OK puts the record into edit: no new request for a site
};
