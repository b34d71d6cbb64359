/*
 * Edits the user accounts in cdsUsers through a navigator, a grid, a photo and a password field,
 * and asks for a changed user's site in a floating window filled from UIBdsSites. Inserting or
 * editing a row calls beforeChange, which opens that window; OK or a double click then writes the
 * chosen site's ID into the row's ID_SITE. Two flags keep the window shut: settingSite_ while OK
 * itself puts the row in edit, and typingPassword_ while a key goes to the password field. Data
 * operations run through runDataAction.
 */
#include "app/TfUsers.h"

#include "app/TcdsUsers.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DBImage.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/widgets/TFloatingWindow.h"
#include "platform/dataware/WindowParts.h"
#include "reference/TSitesQuery.h"
#include "session/AppValues.h"
#include "session/ui/WindowRegistry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using platform::DataColumn;
using platform::DataNavigator;

CADRELLE_WINDOW(utilisateurs,
                {.id = "utilisateurs",
                 .create = [](WorkContext &context, const QVariantMap &) -> QWidget * { return new TfUsers(context); },
                 .single = true})

namespace
{
// pickList is passed on unchanged; it is empty unless given, and only ROLE is given one below.
DataColumn centred(const QString &field, const QString &title, int width, const QStringList &pickList = {})
{
    DataColumn column;
    column.fieldName = field;
    column.title = title;
    column.width = width;
    column.alignment = Qt::AlignCenter;
    column.pickList = pickList;
    return column;
}

} // namespace

TfUsers::TfUsers(const WorkContext &context, QWidget *parent)
    : DataWindow(parent), cdsUsers(named(new TcdsUsers(this), "cdsUsers")),
      UIBdsSites(named(new TSitesQuery(this), "UIBdsSites"))
{
    setObjectName("TfUsers");
    setWindowTitle(QStringLiteral("Utilisateurs"));
    addStore(cdsUsers, PendingEdit::Post);
    cdsUsers->SetUIBDatabase(context.database);
    cdsUsers->SetUIBdbConnected(false);
    cdsUsers->LoggedInUser = context.app().aLogin;
    UIBdsSites->SetUIBDatabase(context.database);
    // Insert always goes through beforeChange; edit skips it while a key for the password field is
    // being handled (see eventFilter).
    cdsUsers->beforeInsert = [this](platform::RecordSet &) { beforeChange(); };
    cdsUsers->beforeEdit = [this](platform::RecordSet &) {
        if (!typingPassword_)
            beforeChange();
    };
    buildControls();
    // The store is opened only after buildControls has bound the controls to it.
    platform::runDataAction([this] { cdsUsers->open(); });
}

TfUsers::~TfUsers()
{
    // the controls go before the stores they show
    cdsUsers->beforeInsert = nullptr;
    cdsUsers->beforeEdit = nullptr;
}

void TfUsers::buildControls()
{
    DBNavigator1 = named(new DataNavigator, "DBNavigator1");
    DBNavigator1->setVisibleButtons({DataNavigator::First, DataNavigator::Prior, DataNavigator::Next,
                                     DataNavigator::Last, DataNavigator::Insert, DataNavigator::Delete,
                                     DataNavigator::Edit, DataNavigator::Post, DataNavigator::Cancel});
    DBNavigator1->setInsertAppends(true);
    bind(DBNavigator1, cdsUsers);
    BitBtn3 = platform::button("BitBtn3", QStringLiteral("Refresh"));
    bSites = platform::button("bSites", QStringLiteral("Sites"));
    bSites->hide();
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(bSites, &QPushButton::clicked, this, [this] { bSitesClick(); });

    DBGrid1 = named(new platform::DataGrid, "DBGrid1");
    DBGrid1->setConfirmDelete(true);
    DBGrid1->setColumns({centred("ID_SITE", QStringLiteral("Sites"), 60),
                         centred("UTILISATEUR", QStringLiteral("Utilisateurs"), 110),
                         centred("ROLE", QStringLiteral("Rôle"), 90, {"admin", "manager", "SuperUser"}),
                         centred("NOM", QStringLiteral("Nom"), 120), centred("PRENOM", QStringLiteral("Prénom"), 120)});
    bind(DBGrid1, cdsUsers);
    DBGrid1->setMinimumSize(540, 260);

    DBImage1 = bind(named(new platform::DBImage, "DBImage1"), cdsUsers);
    DBImage1->setDataField("PHOTO");
    DBImage1->setFixedSize(160, 160);
    DBePassword = bind(named(new platform::DBEdit, "DBePassword"), cdsUsers);
    DBePassword->setDataField("MOT_DE_PASSE");
    DBePassword->setEchoMode(QLineEdit::Password);
    DBePassword->setStyleSheet("lineedit-password-character: 42");
    DBePassword->setMaxLength(10);
    // typing a new password edits the user without asking for a site
    DBePassword->installEventFilter(this);

    auto *tools = new QHBoxLayout;
    tools->addWidget(DBNavigator1);
    tools->addWidget(BitBtn3);
    tools->addWidget(bSites);
    tools->addStretch();
    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Photo")));
    side->addWidget(DBImage1);
    side->addWidget(new QLabel(QStringLiteral("Mot de passe")));
    side->addWidget(DBePassword);
    side->addStretch();
    auto *layout = new QGridLayout(this);
    layout->addLayout(tools, 0, 0, 1, 2);
    layout->addWidget(DBGrid1, 1, 0);
    layout->addLayout(side, 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);

    buildSitesWindow();
    adjustSize();
}

QWidget *TfUsers::buildSitesWindow()
{
    fwSites = named(new TFloatingWindow(this), "fwSites");
    fwSites->setCaption(QStringLiteral("Sites"));
    dbgdepot = named(new platform::DataGrid, "dbgdepot");
    DataColumn name;
    name.fieldName = "NOM";
    name.title = QStringLiteral("Nom du Site");
    name.width = 240;
    dbgdepot->setColumns({name});
    dbgdepot->setReadOnly(true);
    dbgdepot->setRowSelect(true);
    bind(dbgdepot, UIBdsSites);
    BitBtn1 = platform::button("BitBtn1", QStringLiteral("OK"));
    BitBtn2 = platform::button("BitBtn2", QStringLiteral("Ignorer"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(dbgdepot, &QAbstractItemView::doubleClicked, this, [this] { BitBtn1Click(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(fwSites);
    layout->addWidget(dbgdepot);
    layout->addLayout(buttons);
    fwSites->setGeometry(40, 60, 300, 240);
    // Hidden until beforeChange or the Sites button shows it.
    fwSites->hide();
    return fwSites;
}

// Editing or inserting a user asks for the user's site; the store's own loading and typing a new password do not.
void TfUsers::beforeChange()
{
    // settingSite_ is true only inside BitBtn1Click, whose own call to edit() would otherwise show
    // this window again.
    if (!cdsUsers->UpdateBase || settingSite_)
        return;
    // The Sites button stays visible afterwards, so the site can be picked again.
    bSites->show();
    showSites();
}

void TfUsers::showSites()
{
    // The sites query is reopened each time so the list reflects the current table; OK and Ignore
    // close it again.
    platform::runDataAction([this] { UIBdsSites->Reopen(); });
    fwSites->Show();
    fwSites->raise();
}

void TfUsers::BitBtn1Click()
{
    // Set before edit() so that the beforeEdit callback finds it and returns without reopening the
    // site window.
    settingSite_ = true;
    platform::runDataAction([this] {
        if (!cdsUsers->isEditing())
            cdsUsers->edit();
        // If the sites query is closed or empty, the row is still put in edit but ID_SITE keeps
        // its value.
        if (UIBdsSites->isActive() && !UIBdsSites->isEmpty())
            cdsUsers->field("ID_SITE").setAsInteger(UIBdsSites->field("ID").asInteger());
    });
    settingSite_ = false;
    fwSites->Hide();
    UIBdsSites->close();
}

void TfUsers::BitBtn2Click()
{
    // Ignore changes nothing in the row; an insert or edit already started stays open on cdsUsers.
    UIBdsSites->close();
    fwSites->Hide();
}

void TfUsers::bSitesClick()
{
    showSites();
}

void TfUsers::BitBtn3Click()
{
    platform::runDataAction([this] { cdsUsers->RefreshUsers(); });
}

void TfUsers::windowClosing()
{
    // The sites query may still be open if the site window was left showing, so it is closed here.
    UIBdsSites->close();
}

bool TfUsers::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBePassword && (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)) {
        // The flag is true only while this one event is handled, and it returns to its earlier
        // value when the block ends, even by exception. If the key starts an edit, beforeEdit sees
        // the flag and skips the site window.
        const QScopedValueRollback typing(typingPassword_, true);
        // The event is handed to the field directly and its result is returned; a true result
        // stops Qt from delivering the same event to the field a second time.
        return static_cast<QObject *>(DBePassword)->event(event);
    }
    return DataWindow::eventFilter(watched, event);
}
