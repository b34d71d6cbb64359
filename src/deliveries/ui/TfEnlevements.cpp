/*
 * Registers the "enlevements" window and builds it around two stores. The pickup store feeds an
 * editable grid and its navigator. The companies store lives in a hidden floating window used to
 * pick a pickup's client. The radio buttons and the two date pickers set the pickup store's
 * `SelectEnlevement`, `DateDebut` and `DateFin`, then close and reopen it. Store hooks tie the two
 * together: a new pickup record gets its defaults and opens the companies window, a cancel hides
 * that window, and every state change shows or hides the "Comptes" button. `ChooseCompany` copies
 * the current company into the current pickup, putting the pickup into edit first if needed.
 */
#include "deliveries/ui/TfEnlevements.h"

#include "db/DataFunctions.h"
#include "deliveries/TCDSEnlevement.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/RecordSetModel.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/widgets/TFloatingWindow.h"
#include "reference/TCDSEntreprises.h"
#include "session/AppValues.h"
#include "session/ui/WindowRegistry.h"
#include "platform/dataware/DateEdit.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

using platform::DataColumn;
using platform::DataNavigator;

// Each call of `create` makes a new window for the given context; the parameter map is ignored.
CADRELLE_WINDOW(enlevements, {.id = "enlevements",
                              .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                                  return new TfEnlevements(context);
                              }})

namespace {

// The minimum width is read from `sizeHint` after the display format is set, so a full
// `dd/MM/yyyy` date always fits in the box.
QDateEdit *periodPicker(const char *name)
{
    auto *picker = new platform::DateEdit;
    picker->setObjectName(QString::fromLatin1(name));
    picker->setLocale(platform::frenchLocale());
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setCalendarPopup(true);
    picker->setDate(QDate::currentDate());
    picker->setMinimumWidth(picker->sizeHint().width());
    return picker;
}

// Builds a grid column with its text centred; `readOnly` marks columns the user cannot type into,
// such as the creation date and the client fields that `ChooseCompany` fills.
DataColumn centred(const char *field, const QString &title, int width, bool readOnly = false)
{
    DataColumn column(QString::fromLatin1(field), title, width);
    column.alignment = Qt::AlignCenter;
    column.readOnly = readOnly;
    return column;
}

} // namespace

// Both stores are created in the initialiser list, so every `bind` in the body below already has
// its record set.
TfEnlevements::TfEnlevements(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent), CDSEnlevement1(store(new TCDSEnlevement(this), "CDSEnlevement1", PendingEdit::Post)),
      cdsEntreprises(store(new TCDSEntreprises(this), "cdsEntreprises", PendingEdit::Cancel))
{
    setObjectName("TfEnlevements");
    setWindowTitle(QStringLiteral("Enlèvements"));
    CDSEnlevement1->SetUIBdbConnected(false);
    cdsEntreprises->SetUIBdbConnected(false);

    DBEnlevement = named(new platform::DataGrid, "DBEnlevement");
    DBEnlevement->setConfirmDelete(true);
    // The "Suivi" cell offers the four statuses as a pick list, in the same order as the radio
    // buttons of the filter bar.
    DataColumn suivi = centred("S_SUIVI", QStringLiteral("Suivi"), 80);
    suivi.pickList = {TCDSEnlevement::EnCours, TCDSEnlevement::Prete, TCDSEnlevement::Ramassee,
                      TCDSEnlevement::Probleme};
    // The turnover column is right-aligned like an amount, so it is built directly instead of
    // through `centred`.
    DataColumn ca("S_CA", QStringLiteral("C.A."), 70);
    ca.alignment = Qt::AlignRight;
    DBEnlevement->setColumns({centred("R_NOM", QStringLiteral("Sites"), 130),
                              centred("R_TYPE", QStringLiteral("Type"), 70),
                              centred("S_DATE_CREATION", QStringLiteral("Date Création"), 90, true),
                              centred("S_DATE_ENLEVEMENT", QStringLiteral("Date Enlèvement"), 105),
                              centred("R_ID_COURANT", QStringLiteral("ID Courant"), 105, true),
                              centred("EC_NOM", QStringLiteral("Nom"), 140, true),
                              centred("EC_VILLE", QStringLiteral("Ville"), 100, true),
                              centred("C_NOMBRE_COLIS", QStringLiteral("nb Colis"), 55),
                              centred("C_POIDS", QStringLiteral("Poids"), 55), suivi, ca,
                              centred("S_MONNAIE_CA", QStringLiteral("."), 25)});
    bind(DBEnlevement, CDSEnlevement1);

    // The button starts hidden; `stateChanged` shows it only while the pickup store is editing,
    // and `newPickup` shows it for a new record.
    bComptes = named(new QPushButton(QStringLiteral("Comptes")), "bComptes");
    bComptes->setToolTip(QStringLiteral("Choisir le client de l'enlèvement"));
    bComptes->setAutoDefault(false);
    bComptes->hide();
    connect(bComptes, &QPushButton::clicked, this, [this] { ShowCompanies(); });

    stbEnlevement = new QStatusBar;
    stbEnlevement->setObjectName(QStringLiteral("stbEnlèvement"));
    stbEnlevement->setSizeGripEnabled(false);
    // Four label panels: the first three sit on the left with a minimum width of 150, and the last
    // is a permanent widget that takes the remaining width, right-aligned.
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel;
        if (i == 3) {
            panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            stbEnlevement->addPermanentWidget(panel, 1);
        } else {
            panel->setMinimumWidth(150);
            stbEnlevement->addWidget(panel);
        }
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(4);
    layout->addWidget(buildFilterBar());
    layout->addWidget(DBEnlevement, 1);
    layout->addWidget(stbEnlevement);
    // The companies window must exist before the hooks below are set, because `newPickup` (through
    // `ShowCompanies`) and `afterCancel` both use `flEntreprises`.
    buildCompaniesWindow();

    // A new pickup record gets its defaults from `newPickup`. Cancelling an edit hides the
    // companies window, so a client search does not outlive the pickup it was for.
    CDSEnlevement1->onNewRecord = [this](platform::RecordSet &) { newPickup(); };
    CDSEnlevement1->afterCancel = [this](platform::RecordSet &) { flEntreprises->Hide(); };
    connect(CDSEnlevement1, &platform::RecordSet::stateChanged, this, [this] { stateChanged(); });

    resize(947, 515);
    platform::runDataAction([this] { CDSEnlevement1->open(); }); // the "Prête" pickups
}

QWidget *TfEnlevements::buildFilterBar()
{
    auto *bar = new QFrame;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    auto *radios = named(new QFrame, "pListes");
    radios->setFrameShape(QFrame::StyledPanel);
    auto *radioRow = new QHBoxLayout(radios);
    radioRow->setContentsMargins(8, 3, 8, 3);
    auto *group = new QButtonGroup(this);
    rbEncours = named(new QRadioButton(QStringLiteral("En cours")), "rbEncours");
    rbPrete = named(new QRadioButton(QStringLiteral("Prêtes")), "rbPrete");
    rbRamassees = named(new QRadioButton(QStringLiteral("Ramassées")), "rbRamassees");
    rbProbleme = named(new QRadioButton(QStringLiteral("Problèmes")), "rbProbleme");
    // "Prêtes" is checked before the `toggled` connections below exist, so building the bar does
    // not trigger a reload.
    rbPrete->setChecked(true);
    for (QRadioButton *rb : {rbEncours, rbPrete, rbRamassees, rbProbleme}) {
        group->addButton(rb);
        radioRow->addWidget(rb);
        // `toggled` fires twice per change: false for the button left and true for the one chosen.
        // Reacting only to `checked` gives one reload per change.
        connect(rb, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                FiltreCommandes();
        });
    }
    row->addWidget(radios);

    dtpDebut = periodPicker("dtpDebut");
    dtpFin = periodPicker("dtpFin");
    row->addWidget(new QLabel(QStringLiteral("Du")));
    row->addWidget(dtpDebut);
    row->addWidget(new QLabel(QStringLiteral("au")));
    row->addWidget(dtpFin);
    // Both a date clicked in the calendar popup and a date typed and confirmed reload the list.
    // This happens even when the chosen list does not use the period.
    for (QDateEdit *picker : {dtpDebut, dtpFin}) {
        connect(picker->calendarWidget(), &QCalendarWidget::clicked, this, [this] { FiltreCommandes(); });
        connect(picker, &QDateEdit::editingFinished, this, [this] { FiltreCommandes(); });
    }
    row->addStretch(1);

    dbnvgr2 = named(new DataNavigator, "dbnvgr2");
    dbnvgr2->setVisibleButtons({DataNavigator::First, DataNavigator::Prior, DataNavigator::Next, DataNavigator::Last,
                                DataNavigator::Insert, DataNavigator::Delete, DataNavigator::Edit,
                                DataNavigator::Post, DataNavigator::Cancel});
    dbnvgr2->setInsertAppends(true);
    bind(dbnvgr2, CDSEnlevement1);
    row->addWidget(dbnvgr2);
    row->addWidget(bComptes);

    BitBtn1 = named(new QPushButton(QStringLiteral("Rafraichir")), "BitBtn1");
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Rafraichir(); });
    row->addWidget(BitBtn1);
    return bar;
}

void TfEnlevements::buildCompaniesWindow()
{
    flEntreprises = named(new TFloatingWindow(this), "flEntreprises");
    flEntreprises->setCaption(QStringLiteral("Entreprises"));
    auto *layout = new QVBoxLayout(flEntreprises);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    cbTypeComptes = named(new QComboBox, "cbTypeComptes");
    // The current text of this combo is used in three places: it is passed to the search as
    // `TypeCompte`, written into a new company's `CATEGORIES`, and copied into the pickup's
    // `S_ID_COMPTE_TYPE`.
    cbTypeComptes->addItems({QStringLiteral("Clients"), QStringLiteral("Sites"), QStringLiteral("Fournisseurs"),
                             QStringLiteral("Transporteurs")});
    cbTypeComptes->setToolTip(QStringLiteral("Choisissez le type de comptes"));
    cbTypeComptes->setCurrentIndex(0);
    eNumCompte = named(new QLineEdit, "eNumCompte");
    eNumCompte->setPlaceholderText(QStringLiteral("Comptes Courants"));
    eNomComptes = named(new QLineEdit, "eNomComptes");
    eNomComptes->setPlaceholderText(QStringLiteral("Noms"));
    auto *searches = new QHBoxLayout;
    searches->addWidget(cbTypeComptes);
    searches->addWidget(eNumCompte, 1);
    searches->addWidget(eNomComptes, 1);
    layout->addLayout(searches);

    // Debounces the account-code search. Each keystroke in `eNumCompte` restarts the 500 ms timer,
    // and the timeout stops the timer before searching. One search therefore runs after typing
    // pauses, even though the timer is not single-shot.
    tKey = named(new QTimer(this), "tKey");
    tKey->setInterval(500);
    tKey->setSingleShot(false);
    connect(eNomComptes, &QLineEdit::textEdited, this, [this](const QString &text) {
        // A name search runs on every edit, with no delay. Clearing the code box first leaves
        // `SearchCompanies` with the name as its only criterion. An emptied name box does nothing,
        // so the last results stay in place.
        if (text.isEmpty())
            return;
        eNumCompte->clear();
        SearchCompanies();
    });
    connect(eNumCompte, &QLineEdit::textEdited, this, [this] { tKey->start(); });
    connect(tKey, &QTimer::timeout, this, [this] {
        tKey->stop();
        // If the code box was emptied during the pause, nothing is searched. Otherwise the name
        // box is cleared so the code is the only criterion.
        if (eNumCompte->text().isEmpty())
            return;
        eNomComptes->clear();
        SearchCompanies();
    });

    dbgEntreprises = named(new platform::DataGrid, "dbgEntreprises");
    dbgEntreprises->setColumns({DataColumn("ID_COURANT", QStringLiteral("ID_COURANT"), 110),
                                DataColumn("NOM", QStringLiteral("NOM"), 170),
                                DataColumn("CODE_POSTAL", QStringLiteral("CODE_POSTAL"), 80),
                                DataColumn("VILLE", QStringLiteral("VILLE"), 130),
                                DataColumn("PAYS", QStringLiteral("PAYS"), 80)});
    bind(dbgEntreprises, cdsEntreprises);
    // Moving onto the VILLE column of any row rebuilds that column's pick list from the company
    // store's current record.
    connect(dbgEntreprises->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.column() == dbgEntreprises->columnOfField("VILLE"))
                    cityColumnEntered();
            });
    layout->addWidget(dbgEntreprises, 1);
    // A company inserted from this window's navigator is filed under the account type shown in the
    // combo at that moment.
    cdsEntreprises->onNewRecord = [this](platform::RecordSet &set) {
        set.field("CATEGORIES").setAsString(cbTypeComptes->currentText());
    };

    dbnvgr1 = named(new DataNavigator, "dbnvgr1");
    dbnvgr1->setVisibleButtons(
        {DataNavigator::Prior, DataNavigator::Next, DataNavigator::Insert, DataNavigator::Delete, DataNavigator::Post});
    bind(dbnvgr1, cdsEntreprises);
    btnOK = named(new QPushButton(QStringLiteral("OK")), "btnOK");
    btnCancel = named(new QPushButton(QStringLiteral("Annuler")), "btnCancel");
    for (QPushButton *b : {btnOK, btnCancel})
        b->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, [this] { ChooseCompany(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { flEntreprises->Hide(); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(dbnvgr1);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // The geometry is relative to the window. The floating window stays hidden until
    // `ShowCompanies`.
    flEntreprises->setGeometry(120, 90, 640, 300);
    flEntreprises->hide();
}

// ---- The list ----

void TfEnlevements::FiltreCommandes()
{
    // The old rows are emptied before the selection changes. Only the "Ramassées" and "Problèmes"
    // lists copy the period from the pickers; "En cours" and "Prêtes" leave `DateDebut` and
    // `DateFin` as last set. Closing and opening the store makes it read with the newly chosen
    // selection.
    platform::runDataAction([this] {
        if (CDSEnlevement1->isActive())
            CDSEnlevement1->emptyDataSet();
        if (rbEncours->isChecked()) {
            CDSEnlevement1->SelectEnlevement = TTypeSqlEnlevement::fEnCoursEnl;
        } else if (rbPrete->isChecked()) {
            CDSEnlevement1->SelectEnlevement = TTypeSqlEnlevement::fPreteEnl;
        } else {
            // Reached for both dated lists: "Ramassées" when that button is checked, and otherwise
            // "Problèmes", the only button left.
            CDSEnlevement1->SelectEnlevement =
                rbRamassees->isChecked() ? TTypeSqlEnlevement::fRamasseeEnl : TTypeSqlEnlevement::fProblemeEnl;
            CDSEnlevement1->DateDebut = dtpDebut->dateTime();
            CDSEnlevement1->DateFin = dtpFin->dateTime();
        }
        CDSEnlevement1->close();
        CDSEnlevement1->open();
    });
}

void TfEnlevements::Rafraichir()
{
    // Reads again with whatever selection and dates the last `FiltreCommandes` set; the radio
    // buttons and pickers are not read again here.
    platform::runDataAction([this] {
        CDSEnlevement1->close();
        CDSEnlevement1->open();
    });
}

// ---- A new pickup ----

void TfEnlevements::newPickup()
{
    // When `UpdateBase` is false, a new record gets no defaults, and neither the "Comptes" button
    // nor the companies window is shown.
    if (!CDSEnlevement1->UpdateBase)
        return;
    bComptes->show();
    ShowCompanies();
    // The site comes from the session's application values. Its name is looked up only when a
    // database is open, so without one `R_NOM` is set to an empty string.
    const int site = context().app().aID_Sites;
    QString siteName;
    if (context().database)
        platform::runDataAction([&] { siteName = TCDSEnlevement::SiteName(*context().database, site); });
    TCDSEnlevement &p = *CDSEnlevement1;
    p.field("R_TYPE").setAsString(QStringLiteral("CLIENTS"));
    p.field("S_ID_SITE").setAsInteger(site);
    // The creation date is today at midnight local time, so it carries no time of day.
    p.field("S_DATE_CREATION").setAsDateTime(QDate::currentDate().startOfDay());
    p.field("S_SUIVI").setAsString(TCDSEnlevement::Prete);
    p.field("T_NOM").setAsString(TCDSEnlevement::Enlevement);
    p.field("R_NOM").setAsString(siteName);
}

void TfEnlevements::stateChanged()
{
    // Visibility follows the store's editing state, so the button disappears again after a post or
    // a cancel.
    bComptes->setVisible(CDSEnlevement1->isEditing());
}

// ---- The floating window ----

void TfEnlevements::ShowCompanies()
{
    // `raise` brings the floating window above the grid and the window's other children, even when
    // it was already shown.
    flEntreprises->Show();
    flEntreprises->raise();
}

void TfEnlevements::SearchCompanies()
{
    // The account code wins when it has three characters or more. Otherwise a name of at least
    // three characters is searched. Otherwise the list is emptied: for example, a two-character
    // code with an empty name leaves no results.
    platform::runDataAction([this] {
        cdsEntreprises->TypeCompte = cbTypeComptes->currentText();
        const QString code = eNumCompte->text();
        const QString name = eNomComptes->text();
        if (code.size() > 2)
            cdsEntreprises->FiltreEntreprises(code, TTypeSqlEntreprises::fSelectByComptes);
        else if (name.size() >= 3)
            cdsEntreprises->FiltreEntreprises(name, TTypeSqlEntreprises::fSelectByNoms);
        else if (cdsEntreprises->isActive())
            cdsEntreprises->emptyDataSet();
    });
}

void TfEnlevements::ChooseCompany()
{
    platform::runDataAction([this] {
        // A company being inserted or edited from this window is posted first, so the fields
        // copied below come from the saved record. If the post fails, nothing is copied and the
        // window stays open.
        if (cdsEntreprises->isEditing() && !cdsEntreprises->post())
            return;
        if (!cdsEntreprises->isActive() || cdsEntreprises->isEmpty()) {
            platform::ShowMessage(QStringLiteral("Veuillez choisir une entreprise dans la liste"));
            return;
        }
        TCDSEnlevement &p = *CDSEnlevement1;
        // A pickup shown but not being edited is put into edit first. If that fails, the company
        // is not copied and the window stays open.
        if (!p.isEditing() && !p.edit())
            return;
        const TCDSEntreprises &c = *cdsEntreprises;
        // `ID_E` is written twice, as a string into `S_ID_COMPTE` and as an integer into `EC_ID`.
        // The grid's read-only client columns show the `EC_*` fields.
        p.field("S_ID_COMPTE").setAsString(c.field("ID_E").asString());
        p.field("R_ID_COURANT").setAsString(c.field("ID_COURANT").asString());
        p.field("S_ID_COMPTE_TYPE").setAsString(cbTypeComptes->currentText());
        p.field("EC_ID").setAsInteger(c.field("ID_E").asInteger());
        p.field("EC_NOM").setAsString(c.field("NOM").asString());
        p.field("EC_VILLE").setAsString(c.field("VILLE").asString());
        // Once a client is chosen, the search boxes and results are cleared and the VILLE pick
        // list is emptied. The next opening of the window then starts with no stale companies or
        // cities.
        eNumCompte->clear();
        eNomComptes->clear();
        cdsEntreprises->emptyDataSet();
        flEntreprises->Hide();
        dbgEntreprises->recordSetModel()->setPickList(dbgEntreprises->columnOfField("VILLE"), {});
    });
}

// The cities of a French postal code are offered in the city column.
void TfEnlevements::cityColumnEntered()
{
    // An empty or closed company list returns without touching the pick list. Cities are looked up
    // only for a postal code of at least five characters, in a country that matches "FRANCE" in
    // any case, and when a database is open. In every other case the pick list is replaced by an
    // empty one, which clears the previous company's cities.
    QStringList cities;
    if (!cdsEntreprises->isActive() || cdsEntreprises->isEmpty())
        return;
    const QString postalCode = cdsEntreprises->field("CODE_POSTAL").asString();
    const QString country = cdsEntreprises->field("PAYS").asString();
    if (postalCode.size() >= 5 && country.toUpper() == QStringLiteral("FRANCE") && context().database)
        platform::runDataAction([&] { ListCities(*context().database, postalCode, country, cities); });
    dbgEntreprises->recordSetModel()->setPickList(dbgEntreprises->columnOfField("VILLE"), cities);
}
