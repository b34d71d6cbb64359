/*
 * Builds the identity tab over the company store. It has edits and combo boxes for the company's
 * fields, and a town list that a CompanyCityList fills on focus. Two buttons hand the company's
 * e-mail and web site to the desktop, and a double click loads a logo image from a file.
 * makeControls runs before layOut, which only places the widgets it created. applyCategory and
 * showCountries are called from outside to adjust the external account and the country choices.
 */
#include "reference/ui/CompanyIdentityPage.h"

#include "db/DataFunctions.h"
#include "platform/Error.h"
#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DBImage.h"
#include "platform/dataware/WindowBinder.h"
#include "platform/dataware/WindowParts.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/Messages.h"
#include "platform/recordset/RecordSet.h"
#include "reference/ui/CompanyCityList.h"

#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using platform::DBEdit;
using platform::RecordSet;

namespace
{

// Puts widgets side by side with no margins, so an edit and its button line up with the plain rows
// of the form. The form that receives the returned layout takes ownership of it.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    return layout;
}

} // namespace

CompanyIdentityPage::CompanyIdentityPage(const platform::WindowBinder &binder, RecordSet *company, fb::Database *db)
    : CompanyPage("tsEntreprise", company)
{
    makeControls(binder, db);
    layOut();
}

void CompanyIdentityPage::makeControls(const platform::WindowBinder &binder, fb::Database *db)
{
    RecordSet *c = company_;
    dbeSiret = binder.field<DBEdit>("dbeSiret", c, "SIRET");
    dbeCompte = binder.field<DBEdit>("dbeCompte", c, "ID_COURANT");
    // The sample code is computed at run time by CompanyCodeOf, so the width follows whatever
    // format that function produces.
    platform::WideEnoughFor(dbeCompte, CompanyCodeOf(QStringLiteral("Clients"), 1)); // "Cli0000000001" whole
    dbeCpteExterne = binder.field<DBEdit>("dbeCpteExterne", c, "COMPTE_EXTERNE");
    dbeNom = binder.field<DBEdit>("dbeNom", c, "NOM");
    dbeRue1 = binder.field<DBEdit>("dbeRue1", c, "RUE_1");
    dbeRue2 = binder.field<DBEdit>("dbeRue2", c, "RUE_2");
    dbeCodePostal = binder.field<DBEdit>("dbeCodePostal", c, "CODE_POSTAL");
    dbeTelephone = binder.field<DBEdit>("dbeTelephone", c, "TELEPHONE");
    dbeTelecopie = binder.field<DBEdit>("dbeTelecopie", c, "TELECOPIE");
    dbeEMail = binder.field<DBEdit>("dbeEMail", c, "E_MAIL");
    dbeSiteWeb = binder.field<DBEdit>("dbeSiteWeb", c, "SITE_WEB");
    DBcbVille = binder.field<platform::DBComboBox>("DBcbVille", c, "VILLE");
    // The town list is parented to the combo box, so no pointer to it is kept here. With a null
    // db, no towns are ever looked up.
    new CompanyCityList(DBcbVille, c, db);
    DBcbPays = binder.field<platform::DBComboBox>("DBcbPays", c, "PAYS");
    bEnvoiMail = platform::button("bEnvoiMail", QStringLiteral("@"), QStringLiteral("Envoyer un courriel"));
    bEnvoiMail->setFixedWidth(44);
    connect(bEnvoiMail, &QPushButton::clicked, this, &CompanyIdentityPage::sendMail);
    bOuvrirSite = platform::button("bOuvrirSite", QStringLiteral("www"), QStringLiteral("Ouvrir le site"));
    bOuvrirSite->setFixedWidth(44);
    connect(bOuvrirSite, &QPushButton::clicked, this, &CompanyIdentityPage::openWebSite);
    DBImage1 = binder.field<platform::DBImage>("DBImage1", c, "LOGO");
    DBImage1->setMinimumSize(180, 140);
    DBImage1->setToolTip(QStringLiteral("Double-cliquez pour charger le logo"));
    // This page filters the image's events so that a double click loads a logo.
    DBImage1->installEventFilter(this);
}

void CompanyIdentityPage::layOut()
{
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("N° Siret"), dbeSiret);
    form->addRow(QStringLiteral("Compte"), dbeCompte);
    form->addRow(QStringLiteral("Compte externe"), dbeCpteExterne);
    form->addRow(QStringLiteral("Nom"), dbeNom);
    form->addRow(QStringLiteral("Rue"), dbeRue1);
    // An empty label puts the second street line under the first, with no caption.
    form->addRow(QString(), dbeRue2);
    form->addRow(QStringLiteral("Code Postal"), dbeCodePostal);
    form->addRow(QStringLiteral("Ville"), DBcbVille);
    form->addRow(QStringLiteral("Pays"), DBcbPays);
    form->addRow(QStringLiteral("Téléphone"), dbeTelephone);
    form->addRow(QStringLiteral("Télécopie"), dbeTelecopie);
    form->addRow(QStringLiteral("E_Mail"), row({dbeEMail, bEnvoiMail}));
    form->addRow(QStringLiteral("Site Web"), row({dbeSiteWeb, bOuvrirSite}));
    auto *logo = new QVBoxLayout;
    logo->addWidget(platform::caption(QStringLiteral("Logo")));
    logo->addWidget(DBImage1);
    logo->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    // The form takes three parts of the width and the logo two, with 12 pixels between them.
    layout->addLayout(form, 3);
    layout->addSpacing(12);
    layout->addLayout(logo, 2);
}

void CompanyIdentityPage::applyCategory(const QString &category)
{
    // Only "Sites" disables the external account. Any other text enables it and, unless it is
    // "Fournisseurs" or "Transporteurs", gets the client tooltip.
    dbeCpteExterne->setEnabled(category != QLatin1String("Sites"));
    dbeCpteExterne->setToolTip(
        category == QLatin1String("Fournisseurs")    ? QStringLiteral("N° de compte chez le Fournisseur")
        : category == QLatin1String("Transporteurs") ? QStringLiteral("N° de compte chez le Transporteur")
                                                     : QStringLiteral("N° de compte chez le Client"));
}

void CompanyIdentityPage::showCountries(const QStringList &countries)
{
    // The shown text is read before clearing the items and put back after. Signals are blocked so
    // the rebuild emits no change.
    const QString current = DBcbPays->currentText();
    const QSignalBlocker block(DBcbPays);
    DBcbPays->clear();
    DBcbPays->addItems(countries);
    DBcbPays->setEditText(current);
}

bool CompanyIdentityPage::eventFilter(QObject *watched, QEvent *event)
{
    // The double click is consumed by returning true once the logo is loaded; other events go on
    // to the base filter.
    if (watched == DBImage1 && event->type() == QEvent::MouseButtonDblClick) {
        loadLogo();
        return true;
    }
    return CompanyPage::eventFilter(watched, event);
}

void CompanyIdentityPage::sendMail()
{
    const RecordSet &c = *company_;
    // With no current company, nothing is opened.
    if (!c.isActive() || c.isEmpty())
        return;
    // The address is not checked: an empty one still goes out as "mailto:?subject=&body=", with
    // subject and body left empty.
    platform::openWithDesktop("mailto:" + c.field(QStringLiteral("E_MAIL")).asString() + "?subject=" + "&body=");
}

void CompanyIdentityPage::openWebSite()
{
    const RecordSet &c = *company_;
    if (!c.isActive() || c.isEmpty())
        return;
    const QString site = c.field(QStringLiteral("SITE_WEB")).asString();
    // An empty web site opens nothing.
    if (!site.isEmpty())
        platform::openWithDesktop(site);
}

void CompanyIdentityPage::loadLogo()
{
    const QString path = platform::chooseFileToOpen(
        QStringLiteral("Chargement du logo"),
        QStringLiteral("Images (*.bmp *.png *.jpg *.jpeg);;Image bmp (*.bmp);;Tous les fichiers (*)"),
        QDir::currentPath());
    // A cancelled dialog gives an empty path; the dialog's title is shown as a message and nothing
    // is loaded.
    if (path.isEmpty()) {
        platform::ShowMessage(QStringLiteral("Chargement du logo"));
        return;
    }
    RecordSet &c = *company_;
    // The company is checked only after the dialog: with no current company, the chosen file is
    // dropped without a message.
    if (!c.isActive() || c.isEmpty())
        return;
    try {
        // An edit already under way is joined rather than started again, so the logo is posted
        // together with any pending changes of the company.
        if (!c.isEditing())
            c.edit();
        // The record is posted only when the image loaded. When loading fails, the record stays in
        // editing.
        if (DBImage1->loadFromFile(path))
            c.post();
    } catch (const std::exception &e) {
        platform::ShowWarning("Impossible de charger l'image: " + platform::errorText(e));
    }
}
