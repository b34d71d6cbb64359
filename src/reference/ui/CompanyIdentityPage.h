#pragma once

#include "reference/ui/CompanyPage.h"

class QPushButton;
namespace fb
{
class Database;
}
namespace platform
{
class DBComboBox;
class DBEdit;
class DBImage;
class WindowBinder;
} // namespace platform

// "Entreprise": the company's identity (Siret, accounts, name), its address, telephones, e-mail and web site,
// each with its button, and its logo, loaded by a double click.
class CompanyIdentityPage : public CompanyPage
{
    Q_OBJECT
public:
    CompanyIdentityPage(const platform::WindowBinder &binder, platform::RecordSet *company, fb::Database *db);

    // The external account is the company's number at a client, supplier or carrier; a site has none.
    void applyCategory(const QString &category);
    // Offers `countries` in the country list, the text shown kept.
    void showCountries(const QStringList &countries);

    // "@": a new e-mail to the company; "www": its web site; the logo chosen from a file.
    void sendMail();
    void openWebSite();
    void loadLogo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeControls(const platform::WindowBinder &binder, fb::Database *db);
    void layOut();

    // Controls: private; tests and other code find them by object name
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
};
