/*
 * Lets the invoice window pick or create its client in a floating window with two tabs. Each
 * change in the search box reruns the search into the client record set. The billing record set is
 * loaded for the client under the cursor whenever the second tab is showing, whether the tab or
 * the cursor moved. A new client can be inserted and posted below the list with a default category
 * and country. Ouvrir() resets and shows the window; Ajouter() makes sure the billing row belongs
 * to the chosen client, passes both rows to onChoisi, then empties both record sets and hides.
 */
#include "operations/ui/InvoiceClientPicker.h"

#include "db/DataFunctions.h"
#include "operations/Facturation.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/WindowParts.h"
#include "platform/desktop/Messages.h"
#include "reference/TCDSEntreprises2012.h"
#include "reference/TcdsEntreprisesFacturation.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

using platform::named;

InvoiceClientPicker::InvoiceClientPicker(QWidget *window, const platform::WindowBinder &binder,
                                         const WorkContext &context, TCDSEntreprises2012 *clients,
                                         TcdsEntreprisesFacturation *billing)
    : TFloatingWindow(window), context_(context), clients_(clients), billing_(billing)
{
    setObjectName(QStringLiteral("fwClients"));
    setCaption(QStringLiteral("Edition clients"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    pcClients = named(new QTabWidget, "pcClients");
    pcClients->addTab(searchPage(binder), QStringLiteral("Client"));
    pcClients->addTab(billingPage(binder), QStringLiteral("informations de facturation"));
    // Switching tabs and moving the client cursor both lead to loadBilling(), which does nothing
    // unless the billing tab is the current one.
    connect(pcClients, &QTabWidget::currentChanged, this, [this] { loadBilling(); });
    layout->addWidget(pcClients, 1);
    layout->addLayout(buttons());
    connect(clients_, &platform::RecordSet::currentChanged, this, [this] { loadBilling(); });
    setGeometry(140, 90, 620, 380);
    // Built hidden; Ouvrir() is what shows it.
    hide();
}

QWidget *InvoiceClientPicker::searchPage(const platform::WindowBinder &binder)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    eRechercheClient = named(new QLineEdit, "eRechercheClient");
    eRechercheClient->setPlaceholderText(QStringLiteral("Nom ou code du client (3 caractères au moins)"));
    // Each change of text runs a new search. Leaving the box only refreshes the billing data,
    // which still needs the billing tab to be showing.
    connect(eRechercheClient, &QLineEdit::textChanged, this, [this](const QString &text) { search(text); });
    connect(eRechercheClient, &QLineEdit::editingFinished, this, [this] { loadBilling(); });
    auto *DBGridClients = named(new platform::DataGrid, "DBGridClients");
    DBGridClients->setColumns({{"NOM", "Nom", 175},
                               {"CODE_POSTAL", "Code postal", 75},
                               {"VILLE", "Ville", 115},
                               {"PAYS", "Pays", 65},
                               {"ID_COURANT", "Code", 105}});
    DBGridClients->setReadOnly(true);
    DBGridClients->setRowSelect(true);
    // The grid shows the search results from the same record set that the new-client fields and
    // navigator edit.
    binder.bind(DBGridClients, clients_);
    layout->addWidget(eRechercheClient);
    layout->addWidget(DBGridClients, 1);
    layout->addLayout(newClientFields(binder));
    return page;
}

// A client that does not exist yet is made here: "+" adds it (category "Clients", the usual country), its
// fields are typed below the list and the navigator's post writes it with its own code.
QGridLayout *InvoiceClientPicker::newClientFields(const platform::WindowBinder &binder)
{
    // Only insert, post and cancel are offered, so this bar has no delete button; moving between
    // clients is done in the grid.
    auto *dbnClients = binder.editBar(
        clients_, "dbnClients",
        {platform::DataNavigator::Insert, platform::DataNavigator::Post, platform::DataNavigator::Cancel});
    // Runs for each inserted record before the user types anything, so a new client starts with
    // these two values; the country field below can still change it.
    clients_->onNewRecord = [this](platform::RecordSet &company) {
        company.field(QStringLiteral("CATEGORIES")).setAsString(QStringLiteral("Clients"));
        company.field(QStringLiteral("PAYS")).setAsString(DefaultCountry(context_.database));
    };
    auto *fields = new QGridLayout;
    // Each entry holds the caption, object name, field, grid row, caption column and the edit's
    // column span. The edit goes one column right of its caption, so "Ville" at (2, 2) puts its
    // edit at (2, 3), beside the postal code's edit at (2, 1). "Nom" spans columns 1 to 3.
    const std::tuple<const char *, const char *, const char *, int, int, int> edits[] = {
        {"Nom :", "dbeClientNOM", "NOM", 0, 0, 3},
        {"Adresse :", "dbeClientRUE_1", "RUE_1", 1, 0, 3},
        {"Code postal :", "dbeClientCODE_POSTAL", "CODE_POSTAL", 2, 0, 1},
        {"Ville :", "dbeClientVILLE", "VILLE", 2, 2, 1},
        {"Pays :", "dbeClientPAYS", "PAYS", 3, 0, 1}};
    for (const auto &[label, name, field, row, column, span] : edits) {
        fields->addWidget(platform::caption(QString::fromUtf8(label)), row, column);
        fields->addWidget(binder.bindField(named(new platform::DBEdit, name), clients_, field), row, column + 1, 1,
                          span);
    }
    // The navigator shares row 3 with the country, in columns 2 and 3. Only the edit columns 1 and
    // 3 stretch, so the captions keep their width.
    fields->addWidget(dbnClients, 3, 2, 1, 2, Qt::AlignRight);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    return fields;
}

QWidget *InvoiceClientPicker::billingPage(const platform::WindowBinder &binder)
{
    auto *page = new QWidget;
    // The empty caption puts the second address line under the first without a label of its own.
    binder.addFieldRows(
        new QFormLayout(page), billing_,
        {{"Nom :", "dbeFactF_NOM", "F_NOM"},
         {"Adresse :", "dbeFactF_RUE_1", "F_RUE_1"},
         {"", "dbeFactF_RUE_2", "F_RUE_2"},
         {"Code postal :", "dbeFactF_CODE_POSTAL", "F_CODE_POSTAL"},
         {"Ville :", "dbeFactF_VILLE", "F_VILLE"},
         {"Pays :", "dbeFactF_PAYS", "F_PAYS"},
         {"Siren :", "dbeFactF_SIREN", "F_SIREN"},
         {"N° de TVA Intacommunautaire :", "dbeFactF_TVA_INTRACOMMUNAUTAIRE", "F_TVA_INTRACOMMUNAUTAIRE"},
         {"Echéance :", "dbeFactF_ECHEANCE", "F_ECHEANCE"}});
    return page;
}

QHBoxLayout *InvoiceClientPicker::buttons()
{
    auto *bAjouterALaFacture = named(new QPushButton(QStringLiteral("Ajouter à la facture")), "bAjouterALaFacture");
    auto *bAbandonner = named(new QPushButton(QStringLiteral("Abandonner")), "bAbandonner");
    connect(bAjouterALaFacture, &QPushButton::clicked, this, [this] { Ajouter(); });
    // Unlike Ajouter(), this button leaves both record sets as they are.
    connect(bAbandonner, &QPushButton::clicked, this, [this] { Hide(); });
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(bAjouterALaFacture);
    row->addWidget(bAbandonner);
    return row;
}

void InvoiceClientPicker::Ouvrir()
{
    // Billing is emptied only when its record set is active. Clearing the search box starts a new
    // search only if the box held text. The tab is reset to the client list before the window is
    // shown and given focus.
    platform::runDataAction([this] {
        if (billing_->isActive())
            billing_->emptyDataSet();
        eRechercheClient->clear();
        pcClients->setCurrentIndex(0);
        Show();
        raise();
        eRechercheClient->setFocus();
    });
}

void InvoiceClientPicker::search(const QString &text)
{
    // The search itself, including how short text is handled, is left to ChercherClients on the
    // current database.
    platform::runDataAction([&] { operations::ChercherClients(context_.db(), *clients_, text); });
}

// The billing data of the client under the cursor, while its tab shows.
void InvoiceClientPicker::loadBilling()
{
    // Loading is skipped while the search tab shows or when no client was found, so typing does
    // not query billing data that is not on screen.
    if (pcClients->currentIndex() != 1 || clients_->isEmpty())
        return;
    platform::runDataAction(
        [this] { operations::ChargerFacturationClient(*billing_, operations::EnregistrementCourant(*clients_)); });
}

void InvoiceClientPicker::Ajouter()
{
    platform::runDataAction([this] {
        if (clients_->isEmpty()) {
            platform::ShowMessage(QStringLiteral("Choisissez un client dans la liste."));
            return;
        }
        const QVariantMap company = operations::EnregistrementCourant(*clients_);
        // Pending edits to the billing row are posted first; if posting fails, the window stays
        // open and nothing is handed over.
        if (billing_->isEditing() && !billing_->post())
            return;
        // the billing address of the chosen client, even when its tab was never shown
        if (billing_->isEmpty() || billing_->field(QStringLiteral("ID_ENTREPRISE")).asInt64() !=
                                       company.value(QStringLiteral("ID_E")).toLongLong())
            operations::ChargerFacturationClient(*billing_, company);
        // onChoisi is optional. Either way, both record sets are emptied afterwards, so the
        // callback must take what it needs from the two maps, which are built before the emptying.
        if (onChoisi)
            onChoisi(company, operations::EnregistrementCourant(*billing_));
        clients_->emptyDataSet();
        billing_->emptyDataSet();
        Hide();
    });
}
