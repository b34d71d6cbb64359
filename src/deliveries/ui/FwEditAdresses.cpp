/*
 * Gives one side of a record, its pickup or delivery columns, an address taken from the companies'
 * addresses. Ouvrir stores the target record and its column prefix, resets the searches and shows
 * the window. Three boxes filter the address list: the name and account boxes on every key from
 * the third character, and the free box 500 ms after the last key. A row inserted through the
 * navigator is pre-filled by newAddress, and the grid's city pick list follows the current postal
 * code and country. Valider saves the address, finds or makes its company through
 * companyOfAddress, writes the prefixed columns through copyIntoTarget, then hides the window and
 * runs onValidated.
 */
#include "deliveries/ui/FwEditAdresses.h"

#include "db/DataFunctions.h"
#include "platform/Error.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/desktop/Messages.h"
#include "reference/TCDSEntreprises.h"
#include "reference/TCompanyStore.h"
#include "reference/TcdsEntreprisesAdresses.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The search boxes search from their third character.
constexpr int kSearchFrom = 3;

// What an address gives the record side it is chosen for: record column suffix <- address field.
const QList<QPair<const char *, const char *>> kCopied{
    {"NOM", "NOM"},         {"CODE_POSTAL", "CODE_POSTAL"}, {"VILLE", "VILLE"},         {"PAYS", "PAYS"},
    {"RUE_1", "RUE_1"},     {"RUE_2", "RUE_2"},             {"TELEPHONE", "TELEPHONE"}, {"TELECOPIE", "TELECOPIE"},
    {"EMAIL", "E_MAIL"},    {"HORAIRES", "HORAIRES"},       {"INFOS_1", "INFOS_1"},     {"INFOS_2", "INFOS_2"}};
} // namespace

FwEditAdresses::FwEditAdresses(fb::Database *db, QWidget *parent) : TFloatingWindow(parent), db_(db)
{
    setObjectName(QStringLiteral("fwEditAdresses"));
    setCaption(QStringLiteral("Edition adresse de ramasse"));
    cdsEntreprisesAdresses1 = new TcdsEntreprisesAdresses(this);
    cdsEntreprisesAdresses1->setObjectName(QStringLiteral("cdsEntreprisesAdresses1"));
    cdsEntreprisesAdresses1->SetUIBDatabase(db);
    CDSEntreprises1 = new TCDSEntreprises(this);
    CDSEntreprises1->setObjectName(QStringLiteral("CDSEntreprises1"));
    CDSEntreprises1->SetUIBDatabase(db);
    // The address set is handed the companies set, which companyOfAddress later uses to make a
    // missing company.
    cdsEntreprisesAdresses1->CDSEntreprises = CDSEntreprises1;
    // A new address row, from the navigator's Insert, is filled from the current searches before
    // the user types into it.
    cdsEntreprisesAdresses1->onNewRecord = [this](platform::RecordSet &) { newAddress(); };
    cdsEntreprisesAdresses1->open();

    cbTypeAdresses = new QComboBox;
    cbTypeAdresses->setObjectName(QStringLiteral("cbTypeAdresses"));
    cbTypeAdresses->addItems({QStringLiteral("Clients"), QStringLiteral("Sites"), QStringLiteral("Fournisseurs"),
                              QStringLiteral("Transporteurs")});
    // Each search box gets its hint both as placeholder and tooltip, plus a clear button.
    const auto edit = [](const char *name, const QString &hint) {
        auto *e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        e->setPlaceholderText(hint);
        e->setToolTip(hint);
        e->setClearButtonEnabled(true);
        return e;
    };
    eNomRecherche = edit("eNomRecherche", QStringLiteral("marque ici le nom du client"));
    eCpteRecherche = edit("eCpteRecherche", QStringLiteral("Recherche par n° de compte"));
    eSearchAdresses = edit("eSearchAdresses", QStringLiteral("Nom, ville ou pays de l'adresse"));
    tSearchAdresses = new QTimer(this);
    tSearchAdresses->setObjectName(QStringLiteral("tSearchAdresses"));
    tSearchAdresses->setSingleShot(true);
    tSearchAdresses->setInterval(500);

    dbgAdresses = new platform::DataGrid;
    dbgAdresses->setObjectName(QStringLiteral("dbgAdresses"));
    dbgAdresses->setColumns({{"ID_COURANT", QStringLiteral("Compte"), 110},
                             {"NOM", QStringLiteral("Nom"), 170},
                             {"RUE_1", QStringLiteral("Rue"), 170},
                             {"CODE_POSTAL", QStringLiteral("Code Postal"), 80},
                             {"VILLE", QStringLiteral("Ville"), 140},
                             {"PAYS", QStringLiteral("Pays"), 90},
                             {"TELEPHONE", QStringLiteral("Téléphone"), 100},
                             {"HORAIRES", QStringLiteral("Horaires"), 120}});
    dbgAdresses->setDataSource(cdsEntreprisesAdresses1);
    dbnAdresses = new platform::DataNavigator;
    dbnAdresses->setObjectName(QStringLiteral("dbnAdresses"));
    dbnAdresses->setDataSource(cdsEntreprisesAdresses1);
    dbnAdresses->setVisibleButtons({platform::DataNavigator::First, platform::DataNavigator::Prior,
                                    platform::DataNavigator::Next, platform::DataNavigator::Last,
                                    platform::DataNavigator::Insert, platform::DataNavigator::Edit,
                                    platform::DataNavigator::Post, platform::DataNavigator::Cancel});
    // Insert appends the new row at the end of the list instead of placing it at the current row.
    dbnAdresses->setInsertAppends(true);
    bValiderAdresse = new QPushButton(QStringLiteral("Valider"));
    bValiderAdresse->setObjectName(QStringLiteral("bValiderAdresse"));
    bAbandonnerAdresse = new QPushButton(QStringLiteral("Abandonner"));
    bAbandonnerAdresse->setObjectName(QStringLiteral("bAbandonnerAdresse"));

    auto *search = new QGridLayout;
    search->addWidget(new QLabel(QStringLiteral("Catégorie :")), 0, 0);
    search->addWidget(cbTypeAdresses, 0, 1);
    search->addWidget(new QLabel(QStringLiteral("Nom :")), 0, 2);
    search->addWidget(eNomRecherche, 0, 3);
    search->addWidget(new QLabel(QStringLiteral("Compte :")), 1, 0);
    search->addWidget(eCpteRecherche, 1, 1);
    search->addWidget(new QLabel(QStringLiteral("Recherche :")), 1, 2);
    search->addWidget(eSearchAdresses, 1, 3);
    search->setColumnStretch(3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(dbnAdresses);
    buttons->addStretch();
    buttons->addWidget(bValiderAdresse);
    buttons->addWidget(bAbandonnerAdresse);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(dbgAdresses, 1);
    layout->addLayout(buttons);
    resize(860, 330);
    hide();

    // The name and account searches run on each key with no delay, and each one clears the other
    // box.
    connect(eNomRecherche, &QLineEdit::textEdited, this, [this] { searchByName(); });
    connect(eCpteRecherche, &QLineEdit::textEdited, this, [this] { searchByAccount(); });
    // Only the free search waits: each key restarts the single-shot timer.
    connect(eSearchAdresses, &QLineEdit::textEdited, tSearchAdresses, qOverload<>(&QTimer::start));
    connect(tSearchAdresses, &QTimer::timeout, this, [this] { freeSearch(); });
    connect(bValiderAdresse, &QPushButton::clicked, this, [this] { Valider(); });
    // An unsaved edit or insert is cancelled before hiding, so the address list is not left in
    // edit when the window is shown again.
    connect(bAbandonnerAdresse, &QPushButton::clicked, this, [this] {
        if (cdsEntreprisesAdresses1->isEditing())
            cdsEntreprisesAdresses1->cancel();
        Hide();
    });
    // A new postal code or country changes which cities the VILLE column offers.
    connect(cdsEntreprisesAdresses1, &platform::RecordSet::fieldChanged, this, [this](int, int index) {
        const QString name = cdsEntreprisesAdresses1->field(index).name();
        if (name == QLatin1String("CODE_POSTAL") || name == QLatin1String("PAYS"))
            offerCities();
    });
    // Moving to another address offers that address's cities.
    connect(cdsEntreprisesAdresses1, &platform::RecordSet::currentChanged, this, [this] { offerCities(); });
}

void FwEditAdresses::Ouvrir(platform::RecordSet *target, const QString &prefix, const QString &clientCode)
{
    target_ = target;
    prefix_ = prefix;
    // Any prefix other than "R_" gets the delivery caption.
    setCaption(prefix == QLatin1String("R_") ? QStringLiteral("Edition de l'adresse de ramasse")
                                             : QStringLiteral("Edition de l'adresse de livraison"));
    cbTypeAdresses->setCurrentText(QStringLiteral("Clients"));
    eNomRecherche->clear();
    eSearchAdresses->clear();
    // setText does not emit textEdited, so the account search has to be called explicitly below,
    // and only when there is a code.
    eCpteRecherche->setText(clientCode);
    // Emptied first, so with no client code the window opens on an empty list rather than on the
    // previous opening's results.
    cdsEntreprisesAdresses1->emptyDataSet();
    if (!clientCode.isEmpty())
        searchByAccount();
    Show();
    raise();
    eNomRecherche->setFocus();
}

void FwEditAdresses::searchByName()
{
    // Clearing the account box means newAddress and the free search no longer use an account typed
    // earlier.
    eCpteRecherche->clear();
    const QString text = eNomRecherche->text();
    if (text.size() < kSearchFrom) {
        cdsEntreprisesAdresses1->emptyDataSet();
        return;
    }
    // Only addresses of the category chosen in the combo box are searched.
    cdsEntreprisesAdresses1->FiltreAdresses(text, TTypeSqlAdresses::fSelectAdressesByNoms, cbTypeAdresses->currentText());
}

void FwEditAdresses::searchByAccount()
{
    eNomRecherche->clear();
    const QString text = eCpteRecherche->text();
    if (text.size() < kSearchFrom) {
        cdsEntreprisesAdresses1->emptyDataSet();
        return;
    }
    cdsEntreprisesAdresses1->FiltreAdresses(text, TTypeSqlAdresses::fSelectAdressesByComptes,
                                            cbTypeAdresses->currentText());
}

void FwEditAdresses::freeSearch()
{
    // Unlike the other two searches, this one has no minimum length. It combines the account box,
    // the free text and the category.
    cdsEntreprisesAdresses1->AdressesByIDandNomsearch(eCpteRecherche->text(), eSearchAdresses->text(),
                                                      cbTypeAdresses->currentText());
}

void FwEditAdresses::newAddress()
{
    platform::RecordSet &a = *cdsEntreprisesAdresses1;
    // A new address takes the chosen category. It takes the account code cut to 20 characters and
    // the name cut to 30, but only when those boxes hold text.
    a.field("CATEGORIES").setAsString(cbTypeAdresses->currentText());
    if (!eCpteRecherche->text().isEmpty())
        a.field("ID_COURANT").setAsString(eCpteRecherche->text().left(20));
    if (!eNomRecherche->text().isEmpty())
        a.field("NOM").setAsString(eNomRecherche->text().left(30));
    QStringList countries;
    if (db_) {
        try {
            ListRecentCountries(*db_, countries);
        } catch (const std::exception &) {
        }
    }
    // The country defaults to the first recent country, or to "France" when the list is empty or
    // the lookup threw.
    a.field("PAYS").setAsString(countries.isEmpty() ? QStringLiteral("France") : countries.first());
}

void FwEditAdresses::offerCities()
{
    const int column = dbgAdresses->columnOfField(QStringLiteral("VILLE"));
    // A grid without a VILLE column, or no database, leaves the pick list as it is.
    if (column < 0 || !db_)
        return;
    QStringList cities;
    // Cities are looked up only when there is a row to read, saved or being inserted, and a postal
    // code. Otherwise the empty list below clears the pick list.
    if (!cdsEntreprisesAdresses1->isEmpty() || cdsEntreprisesAdresses1->isEditing()) {
        const QString code = cdsEntreprisesAdresses1->field("CODE_POSTAL").asString().trimmed();
        if (!code.isEmpty()) {
            try {
                ListCities(*db_, code, cdsEntreprisesAdresses1->field("PAYS").asString(), cities);
            } catch (const std::exception &) {
            }
        }
    }
    QList<platform::DataColumn> columns = dbgAdresses->columns();
    // The columns are set again only when the offered cities differ. Moving between two addresses
    // with the same postal code and country leaves the grid's columns untouched.
    if (columns[column].pickList == cities)
        return;
    columns[column].pickList = cities;
    dbgAdresses->setColumns(columns);
}

bool FwEditAdresses::Valider()
{
    platform::RecordSet &a = *cdsEntreprisesAdresses1;
    // False without a target record, a database, or an address to take (an empty list with nothing
    // being inserted).
    if (!target_ || !db_ || (a.isEmpty() && !a.isEditing()))
        return false;
    const QString category = cbTypeAdresses->currentText();
    bool done = false;
    // done becomes true only at the end of the action. A failed post or a missing company ends it
    // early, and the window then stays open.
    platform::runDataAction([&] {
        // a typed-in address: a code of the chosen category, and its company made when it is saved
        if (a.field("ID_COURANT").asString().trimmed().isEmpty()) {
            if (!a.isEditing())
                a.edit();
            // The code is made for the category chosen in the combo box, and the category is
            // written with it, so the two agree.
            a.field("ID_COURANT").setAsString(MakeCompanyCode(*db_, category));
            a.field("CATEGORIES").setAsString(category);
        }
        // The address is saved before its company is looked up. companyOfAddress may open its own
        // edit to attach the company.
        if (a.isEditing() && !a.post())
            return;
        const qint64 company = companyOfAddress();
        if (company <= 0)
            return;
        copyIntoTarget(company);
        done = true;
    });
    // On failure nothing is cleared or hidden, so the user can correct the address and validate
    // again.
    if (!done)
        return false;
    eSearchAdresses->clear();
    Hide();
    if (onValidated)
        onValidated();
    return true;
}

// The company of the current address: found by the address's code, or made from the address; the address is
// attached to it when it was not.
qint64 FwEditAdresses::companyOfAddress()
{
    platform::RecordSet &a = *cdsEntreprisesAdresses1;
    const QString code = a.field("ID_COURANT").asString().trimmed();
    // The code is tried first as an address's code, then as a company's own code. Only when both
    // give no id above 0 is a company made.
    qint64 company = TCompanyStore::CompanyIdOfAddressCode(*db_, code);
    if (company <= 0)
        company = TCompanyStore::CompanyIdOfCode(*db_, code);
    if (company <= 0) {
        TCDSEntreprises &e = *CDSEntreprises1;
        // The new company takes the category chosen in the combo box, and the companies set opens
        // only the first time it is needed.
        e.TypeCompte = cbTypeAdresses->currentText();
        if (!e.isActive())
            e.open();
        e.append();
        // The id comes from NextID for "ENTREPRISES". Nine address fields, the category and the
        // address code are copied into the new company.
        company = NextID(*db_, QStringLiteral("ENTREPRISES"));
        e.field("ID_E").setAsInt64(company);
        for (const char *name : {"NOM", "RUE_1", "RUE_2", "CODE_POSTAL", "VILLE", "PAYS", "TELEPHONE", "TELECOPIE",
                                 "E_MAIL"})
            e.field(QString::fromLatin1(name)).setValue(a.field(QString::fromLatin1(name)).value());
        e.field("CATEGORIES").setAsString(e.TypeCompte);
        e.field("ID_COURANT").setAsString(code);
        // A company that cannot be saved gives 0, which Valider treats as failure.
        if (!e.post())
            return 0;
    }
    // The address is attached when it has no company or names another one. An address already
    // pointing at this company is not edited again.
    if (a.field("ID_ENTREPRISES").isNull() || a.field("ID_ENTREPRISES").asInt64() != company) {
        a.edit();
        a.field("ID_ENTREPRISES").setAsInt64(company);
        if (!a.post())
            return 0;
    }
    return company;
}

void FwEditAdresses::copyIntoTarget(qint64 companyId)
{
    platform::RecordSet &a = *cdsEntreprisesAdresses1;
    platform::RecordSet &t = *target_;
    // An edit already open on the target is kept, so the address joins its other pending changes.
    if (!t.isEditing())
        t.edit();
    // A null value clears the column. A sized column gets the text cut to its size, so a
    // 40-character name written into a 30-character column keeps 30. Any other column takes the
    // value unchanged.
    const auto set = [&](const QString &suffix, const QVariant &value) {
        platform::Field &f = t.field(prefix_ + suffix);
        if (value.isNull())
            f.clear();
        else if (f.size() > 0)
            f.setAsString(value.toString().left(f.size()));
        else
            f.setValue(value);
    };
    set(QStringLiteral("TYPE"), cbTypeAdresses->currentText());
    set(QStringLiteral("ID"), companyId);
    set(QStringLiteral("ID_COURANT"), a.field("ID_COURANT").asString());
    // Each pair maps a column suffix to an address field. With prefix "L_", the address's E_MAIL
    // goes to L_EMAIL and its NOM to L_NOM.
    for (const auto &[suffix, from] : kCopied)
        set(QString::fromLatin1(suffix), a.field(QString::fromLatin1(from)).value());
}
