/*
 * Builds the contacts tab over the contacts store: a read-only grid by nickname with a navigator
 * above it, beside a form of the current contact's fields. load narrows the store to one company.
 * The navigator's refresh goes through reload, so the page's owner decides what is loaded again.
 */
#include "reference/ui/CompanyContactsPage.h"

#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DBMemo.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/WindowBinder.h"
#include "reference/TcdsEntreprisesContacts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using platform::DBEdit;

CompanyContactsPage::CompanyContactsPage(const platform::WindowBinder &binder, platform::RecordSet *company,
                                         TcdsEntreprisesContacts *contacts)
    : CompanyPage("tsContacts", company), contacts_(contacts)
{
    // The grid, the navigator and every edit of the card are bound to this one store.
    platform::RecordSet *k = contacts;
    dbgContacts = binder.named(new platform::DataGrid, "dbgContacts");
    dbgContacts->setColumns({platform::DataColumn("SURNOM", "Surnom", 160)});
    dbgContacts->setReadOnly(true);
    binder.bind(dbgContacts, k);
    DBnContacts = binder.editBar(k, "DBnContacts", platform::DataNavigator::allButtons());
    // Refresh calls reload(), which forwards to onReload; with no handler set, a refresh does
    // nothing.
    DBnContacts->onRefresh = [this] { reload(); };
    dbeCNom = binder.field<DBEdit>("dbeCNom", k, "NOM");
    dbeCPrenom = binder.field<DBEdit>("dbeCPrenom", k, "PRENOM");
    dbeCSurnom = binder.field<DBEdit>("dbeCSurnom", k, "SURNOM");
    dbeCTelephone = binder.field<DBEdit>("dbeCTelephone", k, "TELEPHONE");
    dbeCCourriel = binder.field<DBEdit>("dbeCCourriel", k, "COURRIEL");
    dbmCCommentaire = binder.field<platform::DBMemo>("dbmCCommentaire", k, "COMMENTAIRE");

    auto *list = new QVBoxLayout;
    list->addWidget(DBnContacts, 0, Qt::AlignLeft);
    list->addWidget(dbgContacts, 1);
    auto *card = new QFormLayout;
    card->addRow(QStringLiteral("Nom"), dbeCNom);
    card->addRow(QStringLiteral("Prénom"), dbeCPrenom);
    card->addRow(QStringLiteral("Surnom"), dbeCSurnom);
    card->addRow(QStringLiteral("Téléphone"), dbeCTelephone);
    card->addRow(QStringLiteral("Courriel"), dbeCCourriel);
    card->addRow(QStringLiteral("Commentaires"), dbmCCommentaire);
    auto *layout = new QHBoxLayout(this);
    // The list takes two parts of the width and the card three, with 12 pixels between them.
    layout->addLayout(list, 2);
    layout->addSpacing(12);
    layout->addLayout(card, 3);
}

void CompanyContactsPage::load(qint64 companyId)
{
    // Only the contacts of `companyId` stay in the store, and the grid shows just those.
    contacts_->FiltreByIDEntreprise(companyId);
}
