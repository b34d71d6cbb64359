/*
 * The page shows the company's account and name read-only, above a read-only grid of its delivery
 * addresses. Addresses are changed only through onEditAddress, which a double-click and the bar's
 * Insert and Edit buttons all reach. load filters the addresses set by company id and category. If
 * the company has no address, load creates one from the company's own fields.
 */
#include "reference/ui/CompanyAddressesPage.h"

#include "platform/Error.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/WindowBinder.h"
#include "platform/dataware/WindowParts.h"
#include "platform/desktop/Messages.h"
#include "reference/TcdsEntreprisesAdresses.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using platform::DataColumn;
using platform::DataNavigator;
using platform::DBEdit;

CompanyAddressesPage::CompanyAddressesPage(const platform::WindowBinder &binder, platform::RecordSet *company,
                                           TcdsEntreprisesAdresses *addresses)
    : CompanyPage("tsAdresses", company), addresses_(addresses)
{
    dbeAdrCompte = binder.field<DBEdit>("dbeAdrCompte", company, "ID_COURANT");
    dbeAdrNom = binder.field<DBEdit>("dbeAdrNom", company, "NOM");
    dbeAdrCompte->setReadOnly(true);
    dbeAdrNom->setReadOnly(true);
    dbgAdrssLivra = binder.named(new platform::DataGrid, "dbgAdrssLivra");
    dbgAdrssLivra->setColumns({DataColumn("NOM", "Nom", 200), DataColumn("CODE_POSTAL", "Dep.", 70),
                               DataColumn("VILLE", "Ville", 180), DataColumn("PAYS", "Pays", 110)});
    // The grid cannot be edited directly, so every change to an address goes through the address
    // window.
    dbgAdrssLivra->setReadOnly(true);
    binder.bind(dbgAdrssLivra, addresses);
    connect(dbgAdrssLivra, &QAbstractItemView::doubleClicked, this, &CompanyAddressesPage::editAddress);
    DBnAdrssLivra =
        binder.editBar(addresses, "DBnAdrssLivra",
                       {DataNavigator::First, DataNavigator::Prior, DataNavigator::Next, DataNavigator::Last,
                        DataNavigator::Insert, DataNavigator::Delete, DataNavigator::Edit, DataNavigator::Post});
    DBnAdrssLivra->beforeAction = [this](DataNavigator::Button b) {
        // A new address needs the company posted first. Throwing platform::Abort is how this hook
        // stops the Insert.
        if (b == DataNavigator::Insert && company_->isEditing()) {
            platform::ShowMessage(
                QStringLiteral("Veuillez valider l'entreprise avant de saisir ses adresses de livraisons"));
            throw platform::Abort();
        }
        // Insert and Edit also open the address window through the host's callback.
        if (b == DataNavigator::Insert || b == DataNavigator::Edit)
            editAddress();
    };

    auto *head = new QHBoxLayout;
    head->addWidget(platform::caption(QStringLiteral("Compte Client")));
    head->addWidget(dbeAdrCompte);
    head->addSpacing(12);
    head->addWidget(platform::caption(QStringLiteral("Nom")));
    head->addWidget(dbeAdrNom, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(DBnAdrssLivra, 0, Qt::AlignLeft);
    layout->addWidget(dbgAdrssLivra, 1);
}

void CompanyAddressesPage::editAddress()
{
    // If the host has not set the callback, nothing happens.
    if (onEditAddress)
        onEditAddress();
}

// Every company seen here has its main address as its first delivery address.
void CompanyAddressesPage::load(qint64 companyId)
{
    const platform::RecordSet &c = *company_;
    TcdsEntreprisesAdresses &a = *addresses_;
    a.FiltreAdresses(QString::number(companyId), TTypeSqlAdresses::fSelectAdressesbyIDEntreprise,
                     c.field(QStringLiteral("CATEGORIES")).asString());
    // A company that already has addresses keeps them as they are.
    if (!a.isEmpty())
        return;
    a.append();
    a.field(QStringLiteral("ID_ENTREPRISES")).setAsInt64(companyId);
    // Each field is copied to the field of the same name, so the addresses set must have every
    // field in this list.
    QStringList copied = addressFields();
    copied << "TELEPHONE"
           << "TELECOPIE"
           << "E_MAIL"
           << "ID_COURANT"
           << "CATEGORIES";
    for (const QString &name : copied)
        a.field(name).setValue(c.field(name).value());
    // A refused post is cancelled, so no half-made address stays in insert mode.
    if (!a.post())
        a.cancel();
}
