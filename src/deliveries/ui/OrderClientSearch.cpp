/*
 * Runs the floating "Edition clients" window, which finds a company by name or account, lets the
 * user add one, and copies the chosen one into the order's P_ columns. Typing in the search edit
 * or changing the account category calls Rechercher, which filters the companies once at least
 * three characters are typed. Valider posts any pending edit, copies the current company into the
 * order, hides the window and calls onChosen. Ouvrir resets the category to "Clients" before each
 * showing. New company records are prefilled with the current category and the default country.
 */
#include "deliveries/ui/OrderClientSearch.h"

#include "db/DataFunctions.h"
#include "deliveries/ui/OrderFormParts.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/WindowParts.h"
#include "platform/recordset/Abort.h"
#include "platform/recordset/RecordSet.h"
#include "reference/TCDSEntreprises.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using orderform::Edit;

OrderClientSearch::OrderClientSearch(QWidget *window, const platform::WindowBinder &binder,
                                     TCDSEntreprises *companies, platform::RecordSet *order, fb::Database *database)
    : TFloatingWindow(window), companies_(companies), order_(order), database_(database)
{
    setObjectName(QStringLiteral("fwEditionClients"));
    setCaption(QStringLiteral("Edition clients"));
    QLayout *list = buildList(binder);
    QLayout *fields = buildFields(binder);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(list, 3);
    layout->addLayout(fields, 2);
    resize(860, 320);
    // The window is hidden at construction; Ouvrir places and shows it.
    hide();
    // Each company inserted through the navigator takes the category shown in the combo at that
    // moment and the database's default country.
    companies_->onNewRecord = [this](platform::RecordSet &company) {
        company.field("CATEGORIES").setAsString(cbTypeComptes->currentText());
        company.field("PAYS").setAsString(DefaultCountry(database_));
    };
    connectControls();
}

QLayout *OrderClientSearch::buildList(const platform::WindowBinder &binder)
{
    cbTypeComptes = platform::named(new QComboBox, "cbTypeComptes");
    cbTypeComptes->addItems({QStringLiteral("Clients"), QStringLiteral("Sites"), QStringLiteral("Fournisseurs"),
                             QStringLiteral("Transporteurs"), QStringLiteral("Prospects")});
    eClientSearch = platform::named(new QLineEdit, "eClientSearch");
    eClientSearch->setPlaceholderText(QStringLiteral("Nom ou compte du client"));
    eClientSearch->setClearButtonEnabled(true);
    dbgClients = platform::named(new platform::DataGrid, "dbgClients");
    dbgClients->setColumns({{"ID_COURANT", QStringLiteral("Compte"), 110},
                            {"NOM", QStringLiteral("Nom"), 180},
                            {"CODE_POSTAL", QStringLiteral("Code Postal"), 80},
                            {"VILLE", QStringLiteral("Ville"), 140}});
    binder.bind(dbgClients, companies_);
    auto *navigator = binder.editBar(
        companies_, "dbnClients",
        {platform::DataNavigator::Insert, platform::DataNavigator::Post, platform::DataNavigator::Cancel});
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(cbTypeComptes);
    searchRow->addWidget(eClientSearch, 1);
    auto *left = new QVBoxLayout;
    left->addLayout(searchRow);
    left->addWidget(dbgClients, 1);
    left->addWidget(navigator, 0, Qt::AlignLeft);
    return left;
}

QLayout *OrderClientSearch::buildFields(const platform::WindowBinder &binder)
{
    auto *fields = new orderform::FieldGrid;
    fields->add(0, 0, QStringLiteral("Nom :"), Edit(binder, "NOM", companies_));
    fields->add(1, 0, QStringLiteral("Rue :"), Edit(binder, "RUE_1", companies_));
    fields->add(2, 0, QString(), Edit(binder, "RUE_2", companies_));
    fields->add(3, 0, QStringLiteral("Code Postal :"), Edit(binder, "CODE_POSTAL", companies_));
    fields->add(4, 0, QStringLiteral("Ville :"), Edit(binder, "VILLE", companies_));
    fields->add(5, 0, QStringLiteral("Pays :"), Edit(binder, "PAYS", companies_));
    fields->add(6, 0, QStringLiteral("Téléphone :"), Edit(binder, "TELEPHONE", companies_));
    bValiderClient = platform::button("bValiderClient", QStringLiteral("Valider"));
    bAbandonnerClient = platform::button("bAbandonnerClient", QStringLiteral("Abandonner"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bValiderClient);
    buttons->addWidget(bAbandonnerClient);
    auto *right = new QVBoxLayout;
    right->addLayout(fields);
    right->addStretch();
    right->addLayout(buttons);
    return right;
}

void OrderClientSearch::connectControls()
{
    connect(eClientSearch, &QLineEdit::textEdited, this, [this] { Rechercher(); });
    connect(cbTypeComptes, &QComboBox::currentTextChanged, this, [this](const QString &category) {
        companies_->TypeCompte = category;
        Rechercher();
    });
    connect(bValiderClient, &QPushButton::clicked, this, [this] { Valider(); });
    connect(bAbandonnerClient, &QPushButton::clicked, this, [this] {
        // Abandoning drops an unposted company edit before hiding, so no half-filled record stays
        // in edit mode.
        if (companies_->isEditing())
            companies_->cancel();
        Hide();
    });
}

void OrderClientSearch::Ouvrir()
{
    cbTypeComptes->setCurrentText(QStringLiteral("Clients"));
    // TypeCompte is set here as well because setCurrentText emits no change when the combo already
    // shows "Clients", so the lambda that sets TypeCompte would not run.
    companies_->TypeCompte = cbTypeComptes->currentText();
    // The width is 860 unless the parent is narrower: a parent 700 wide gives min(860, 660) = 660.
    setGeometry(20, 40, std::min(860, parentWidget()->width() - 40), 320);
    Show();
    raise();
    eClientSearch->setFocus();
}

void OrderClientSearch::Rechercher()
{
    const QString text = eClientSearch->text();
    // Under three characters the list is emptied instead of filtered. "Du" cancels any pending
    // edit and empties the set, while "Dup" filters by account or name.
    if (text.size() < 3) {
        if (companies_->isEditing())
            companies_->cancel();
        if (companies_->isActive())
            companies_->emptyDataSet();
        return;
    }
    platform::runDataAction([&] { companies_->FiltreEntreprises(text, TTypeSqlEntreprises::fSelectByCpteOrNom); });
}

void OrderClientSearch::Valider()
{
    platform::RecordSet &c = *companies_;
    // There is nothing to choose when the set is closed, or when it is empty with no record being
    // typed in.
    if (!c.isActive() || (c.isEmpty() && !c.isEditing()))
        return;
    // A new or changed company is posted first. A refused post throws Abort, so runDataAction
    // gives false and the window stays open.
    if (c.isEditing() && !platform::runDataAction([&] {
            if (!c.post())
                throw platform::Abort();
        }))
        return;
    // If the set is still editing after the post, or the copy is refused, the window stays open so
    // the user can correct it.
    if (c.isEditing() || !copyIntoOrder())
        return;
    eClientSearch->clear();
    Hide();
    if (onChosen)
        onChosen();
}

// The listed company into the order's P_ columns (the order put in edit mode); false when refused.
bool OrderClientSearch::copyIntoOrder()
{
    return platform::runDataAction([&] {
        const platform::RecordSet &c = *companies_;
        platform::RecordSet &o = *order_;
        // The order enters edit mode only if it isn't already editing, so an edit in progress
        // keeps its other changes.
        if (!o.isEditing())
            o.edit();
        o.field("P_TYPE").setAsString(cbTypeComptes->currentText());
        o.field("P_ID").setAsInt64(c.field("ID_E").asInt64());
        for (const char *name : {"ID_COURANT", "NOM", "RUE_1", "RUE_2", "CODE_POSTAL", "VILLE", "PAYS"}) {
            platform::Field &to = o.field(QStringLiteral("P_") + QString::fromLatin1(name));
            // Each value is cut to the order field's size, so a 40-character name copied into a
            // field of size 35 keeps its first 35 characters.
            to.setAsString(c.field(QString::fromLatin1(name)).asString().left(to.size()));
        }
    });
}
