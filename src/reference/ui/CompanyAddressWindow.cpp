/*
 * The window is built hidden over the addresses set and opened by the host through showCentred.
 * The grid and the edits are bound to the same set, so they always show the same current address.
 * The grid's town column computes its choices row by row through addressCities, which looks up the
 * row's postal code and country with ListCities on db_. The country column takes the list given to
 * showCentred. validate posts and hides only when the post succeeds; dismiss cancels the changes
 * and hides.
 */
#include "reference/ui/CompanyAddressWindow.h"

#include "db/DataFunctions.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/WindowBinder.h"
#include "platform/dataware/WindowParts.h"
#include "reference/TcdsEntreprisesAdresses.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using platform::DataColumn;
using platform::DataNavigator;
using platform::DBEdit;
using platform::RecordSet;

CompanyAddressWindow::CompanyAddressWindow(const platform::WindowBinder &binder, TcdsEntreprisesAdresses *addresses,
                                           fb::Database *db, QWidget *parent)
    : TFloatingWindow(parent), addresses_(addresses), db_(db)
{
    setObjectName(QStringLiteral("fwEditAdresses"));
    setCaption(QStringLiteral("Edition des adresses d'enlèvement et de livraison"));
    setShowButtons(false);
    resize(600, 341);
    makeControls(binder);
    layOut();
    // The window stays hidden until showCentred.
    hide();
}

void CompanyAddressWindow::makeControls(const platform::WindowBinder &binder)
{
    RecordSet *a = addresses_;
    // The bar has no Post button; posting goes through "OK", which also decides whether the window
    // may close.
    DBnFwAdresses = binder.editBar(a, "DBnFwAdresses",
                                   {DataNavigator::Prior, DataNavigator::Next, DataNavigator::Insert,
                                    DataNavigator::Delete, DataNavigator::Cancel});
    bOk = binder.named(new QPushButton(QStringLiteral("OK")), "bOk");
    connect(bOk, &QPushButton::clicked, this, &CompanyAddressWindow::validate);
    bIgnore = binder.named(new QPushButton(QStringLiteral("Annuler")), "bIgnore");
    connect(bIgnore, &QPushButton::clicked, this, &CompanyAddressWindow::dismiss);
    dbgAdresses = binder.named(new platform::DataGrid, "dbgAdresses");
    DataColumn id("ID", "ID", 50);
    // The ID column is read-only.
    id.readOnly = true;
    dbgAdresses->setColumns({id, DataColumn("NOM", "Nom", 150), DataColumn("CODE_POSTAL", "Dèp.", 60),
                             DataColumn("VILLE", "Ville", 130), DataColumn("PAYS", "Pays", 100)});
    binder.bind(dbgAdresses, a);
    dbeFwTelephone = binder.field<DBEdit>("dbeFwTelephone", a, "TELEPHONE");
    dbeFwTelecopie = binder.field<DBEdit>("dbeFwTelecopie", a, "TELECOPIE");
    dbeFwEMail = binder.field<DBEdit>("dbeFwEMail", a, "E_MAIL");
    dbeFwRue1 = binder.field<DBEdit>("dbeFwRue1", a, "RUE_1");
    dbeFwRue2 = binder.field<DBEdit>("dbeFwRue2", a, "RUE_2");
    dbeFwHoraires = binder.field<DBEdit>("dbeFwHoraires", a, "HORAIRES");
    dbeFwInfos1 = binder.field<DBEdit>("dbeFwInfos1", a, "INFOS_1");
    dbeFwInfos2 = binder.field<DBEdit>("dbeFwInfos2", a, "INFOS_2");
}

void CompanyAddressWindow::layOut()
{
    auto *tools = new QHBoxLayout;
    tools->addWidget(DBnFwAdresses);
    tools->addStretch(1);
    tools->addWidget(bOk);
    tools->addWidget(bIgnore);
    auto *fields = new QGridLayout;
    // The caption goes in `column` and the field next to it. Pass an empty caption to leave the
    // caption cell blank: dbeFwRue2 at (2, 2) sits in cell (2, 3), beside the first street line.
    const auto place = [fields](const QString &caption, QWidget *field, int row, int column) {
        if (!caption.isEmpty())
            fields->addWidget(platform::caption(caption), row, column);
        fields->addWidget(field, row, column + 1);
    };
    place(QStringLiteral("Téléphone"), dbeFwTelephone, 0, 0);
    place(QStringLiteral("Télécopie"), dbeFwTelecopie, 0, 2);
    place(QStringLiteral("E_Mail"), dbeFwEMail, 1, 0);
    place(QStringLiteral("Horaires"), dbeFwHoraires, 1, 2);
    place(QStringLiteral("Rue"), dbeFwRue1, 2, 0);
    place(QString(), dbeFwRue2, 2, 2);
    place(QStringLiteral("Infos"), dbeFwInfos1, 3, 0);
    place(QString(), dbeFwInfos2, 3, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(dbgAdresses, 1);
    layout->addLayout(fields);
}

QStringList CompanyAddressWindow::addressCities(int row) const
{
    const RecordSet &a = *addresses_;
    QStringList cities;
    const platform::Field *code = a.findField(QStringLiteral("CODE_POSTAL"));
    const platform::Field *country = a.findField(QStringLiteral("PAYS"));
    // With no database, a missing field or a negative row, the result is an empty list.
    if (!db_ || !code || !country || row < 0)
        return cities;
    // The row in edit mode is read from its fields, which hold what was just typed; other rows are
    // read from their stored values.
    const bool editing = a.isEditing() && row == a.currentRow();
    const QString postalCode = (editing ? code->asString() : a.valueAt(row, code->index()).toString()).trimmed();
    QString place = (editing ? country->asString() : a.valueAt(row, country->index()).toString()).trimmed();
    if (postalCode.isEmpty())
        return cities;
    // A blank country is treated as France.
    if (place.isEmpty())
        place = QStringLiteral("France");
    platform::runDataAction([&] { ListCities(*db_, postalCode, place, cities); });
    // Duplicate town names from the lookup are dropped, and the first occurrence keeps its place.
    cities.removeDuplicates();
    return cities;
}

void CompanyAddressWindow::showCentred(const QStringList &countries)
{
    QList<DataColumn> columns = dbgAdresses->columns();
    DataColumn &ville = columns[dbgAdresses->columnOfField(QStringLiteral("VILLE"))];
    ville.pickList.clear();
    // The town list is computed for each row when needed, and it replaces the fixed list cleared
    // above.
    ville.pickListOf = [this](int row) { return addressCities(row); };
    ville.freeText = true; // a town the postal-code table lacks is typed in
    columns[dbgAdresses->columnOfField(QStringLiteral("PAYS"))].pickList =
        countries.isEmpty() ? QStringList{QStringLiteral("France")} : countries;
    dbgAdresses->setColumns(columns);
    const QWidget *over = parentWidget();
    // Example: over an 800×600 parent, the 600×341 window goes to (100, 129). qMax keeps a window
    // larger than its parent at the top-left corner. The parent must not be null.
    move(qMax(0, (over->width() - width()) / 2), qMax(0, (over->height() - height()) / 2));
    Show();
    raise();
}

void CompanyAddressWindow::validate()
{
    // If the set is not in edit mode there is nothing to post, and the window simply hides.
    bool posted = true;
    if (addresses_->isEditing())
        platform::runDataAction([&] { posted = addresses_->post(); });
    // A false return counts as a refusal, and so does a set still in edit mode after the post.
    if (!posted || addresses_->isEditing())
        return; // refused: the window stays for the user to mend the address
    Hide();
}

void CompanyAddressWindow::dismiss()
{
    // The changes not yet posted are discarded before the window hides.
    addresses_->cancel();
    Hide();
}
