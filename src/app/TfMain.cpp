/*
 * The main window. It sets up the work area, the status bar and two menu bars built from the menu
 * layout, installs the start menu and then prepares folders, the version and the demonstration
 * database. Menu rows that carry an identifier open that window-registry entry with this window's
 * context. Shell commands, registered when the program loads, act on the TfMain they find in that
 * context. followLogin swaps in the working menu once the login accepts a user, and closing the
 * window frees the configuration.
 */
#include "app/TfMain.h"

#include "app/TfLogin.h"

#include "app/ui/MenuLayout.h"
#include "app/ui/WindowMenu.h"
#include "db/DatabaseCreation.h"
#include "db/TdmBrisane.h"
#include "platform/Error.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Messages.h"
#include "platform/desktop/ui/ChildWindows.h"
#include "platform/desktop/ui/Styles.h"
#include "session/AppValues.h"
#include "session/TConfig.h"
#include "session/Utilities.h"
#include "session/ui/WindowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace {
const char *const kContactPage = "https://cadrelle-soft.example/contact";
const char *const kVideoPage = "https://cadrelle-soft.example/videos";

using session::WindowEntry;

// A command of the main window's menus (no window of its own).
WindowEntry command(const QString &id, std::function<void(TfMain &)> run)
{
    // The entry only has a run action, and it does nothing when the context's main window is not a
    // TfMain.
    return WindowEntry{.id = id,
                       .run = [run](WorkContext &context, const QVariantMap &) {
                           if (auto *main = qobject_cast<TfMain *>(context.mainWindow))
                               run(*main);
                       }};
}

// Registers the shell commands under fixed identifiers, plus one entry per style, named "style "
// followed by the style name (for example "style Carbon"). Each entry calls SetStyle with that
// name.
void registerShellCommands()
{
    auto &registry = session::WindowRegistry::instance();
    registry.add(command("quitter", [](TfMain &) { QApplication::quit(); }));
    registry.add(command("aide", [](TfMain &main) { platform::openLink(main.HelpFile); }));
    registry.add(command("rapport-bug", [](TfMain &) { platform::openLink(kContactPage); }));
    registry.add(command("tuto-video", [](TfMain &) { platform::openLink(kVideoPage); }));
    registry.add(command("mise-a-jour", [](TfMain &) { platform::ShowMessage("Consulter Cadrelle Soft"); }));
    registry.add(command("mosaique", [](TfMain &main) { main.workArea()->tileSubWindows(); }));
    registry.add(command("cascade", [](TfMain &main) { main.workArea()->cascadeSubWindows(); }));
    // the style names (the menu shows some under other texts)
    for (const char *name : {"Windows", "Obsidian", "Emerald Light Slate", "Amakrits", "Auric", "Carbon",
                             "Windows10 SlateGray", "Charcoal Dark Slate"})
        registry.add(command(QStringLiteral("style ") + QString::fromUtf8(name),
                             [name = QString::fromUtf8(name)](TfMain &main) { main.SetStyle(name); }));
}

// The comma expression runs the registration during static initialisation of this file, so the
// commands are in the registry before any menu can trigger them. The constant itself is never
// read.
const bool g_shellCommands = (registerShellCommands(), true);
} // namespace

MenuBarDef::MenuBarDef(const QString &name, QObject *parent) : QObject(parent) { setObjectName(name); }

// The menus get no Qt parent, so they are not deleted when the menu bar is cleared or another bar
// is installed. Their deletion follows the destruction of their MenuBarDef instead.
QMenu *MenuBarDef::addMenu(const QString &title)
{
    auto *menu = new QMenu(title);
    menu->setParent(nullptr);
    connect(this, &QObject::destroyed, menu, &QObject::deleteLater);
    menus << menu;
    return menu;
}

TfMain::TfMain(AppValues &values, QWidget *parent) : QMainWindow(parent)
{
    setObjectName("fMain");
    context_.values = &values;
    context_.mainWindow = this;
    setWindowTitle("Cadrelle Transport");
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName("mdiArea");
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    // The child area is registered before any menu exists, and the destructor clears it.
    platform::setChildArea(mdiArea);
    buildStatusBar();
    mmStart = buildMenuBar(MenuBar::Start, "mmStart");
    // The window list attaches only to a top menu of the working bar whose title matches exactly,
    // ampersand included. If no title matches, no list is attached.
    mmAdministrateur = buildMenuBar(MenuBar::Administrator, "mmAdministrateur");
    // the window menu of the frame lists the open windows
    for (QMenu *menu : mmAdministrateur->menus)
        if (menu->title() == QStringLiteral("Fe&nêtre"))
            AttachWindowList(menu, mdiArea);
    // The start menu is installed first, and the working menu waits for a login followed through
    // followLogin.
    installMenu(mmStart);
    FormCreate();
}

TfMain::~TfMain()
{
    // This clears the child area registered in the constructor, now that the work area is being
    // destroyed.
    platform::setChildArea(nullptr);
}

void TfMain::followLogin(TfLogin &login)
{
    // The working menu replaces whatever bar is installed when loggedIn fires. Each call adds one
    // more connection.
    connect(&login, &TfLogin::loggedIn, this, [this] { installMenu(mmAdministrateur); });
}

void TfMain::FormCreate()
{
    context_.app().aPrint = 0;
    if (platform::operatingSystemDescription().toUpper().contains("XP"))
        platform::applyStyle(QString());
    initialise();
}

void TfMain::initialise()
{
    AppValues &app = context_.app();
    // The paths must be filled first: HelpFile, the user folder and the database copy below all
    // read them.
    initAppPaths(app);
    HelpFile = app.adAppli + "help/index.html";
    try {
        // A failed version read is shown and start-up goes on, with aVersion keeping whatever it
        // already held.
        app.aVersion = GetAppVersion();
    } catch (const std::exception &e) {
        platform::ShowError(platform::errorText(e));
    }
    move(100, 10);
    QDir().mkpath(app.adUserPath);
    copyDemonstrationDatabase();
    setStatusText(0, "base de donnée déconnectée");
    try {
        setStatusText(1, Config()->FThemeCadrelle);
    } catch (const std::exception &e) {
        platform::ShowError(platform::errorText(e));
    }
}

void TfMain::copyDemonstrationDatabase()
{
    const AppValues &app = context_.app();
    // An existing database file is never overwritten. A failure while preparing or copying the
    // demonstration copy is shown, and start-up continues.
    if (QFileInfo::exists(app.adBDD))
        return;
    try {
        const QString installed = installedDemoDatabasePath();
        ensureInstalledDemoDatabase(installed);
        CopyDatabaseFile(installed, app.adBDD);
    } catch (const std::exception &e) {
        platform::ShowError(platform::errorText(e));
    }
}

void TfMain::buildStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName("StatusBar1");
    // Panel 0 shows the connection state, panel 1 the theme name, and panel 2 a fixed
    // right-aligned text. Panel 2 is permanent, with stretch 1, so it takes the remaining width.
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setContentsMargins(6, 0, 6, 0);
        panels_ << label;
        if (i < 2) {
            label->setFixedWidth(200);
            statusBar()->addWidget(label);
        } else {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            statusBar()->addPermanentWidget(label, 1);
        }
    }
    panels_[2]->setText("Cadrelle Soft — gestion des expéditions");
}

// A panel number out of range, such as 3 or -1, gives a null from value(): statusText then returns
// an empty string and setStatusText does nothing.
QString TfMain::statusText(int panel) const { return panels_.value(panel) ? panels_[panel]->text() : QString(); }

void TfMain::setStatusText(int panel, const QString &text)
{
    if (panels_.value(panel))
        panels_[panel]->setText(text);
}

void TfMain::connectDatabaseEvents()
{
    TdmBrisane *dm = context_.databaseModule;
    // Without a database module in the context, panel 0 keeps the disconnected text set in
    // initialise. This must be called after the context has its module.
    if (!dm)
        return;
    connect(dm, &TdmBrisane::connectedChanged, this, [this](bool connected) {
        setStatusText(0, connected ? "base de donnée connectée" : "base de donnée déconnectée");
    });
}

void TfMain::installMenu(MenuBarDef *bar)
{
    // clear removes only the previous bar's entries from the QMenuBar. The menus stay with their
    // MenuBarDef, so switching back reuses the same menus.
    menuBar()->clear();
    for (QMenu *menu : bar->menus)
        menuBar()->addMenu(menu);
    current_ = bar;
}

// Searches breadth-first through every top menu with that exact title, including its submenus at
// any depth. It returns the first action whose text matches exactly, ampersands included, and null
// when none does.
QAction *TfMain::findItem(MenuBarDef *bar, const QString &menu, const QString &item) const
{
    for (QMenu *m : bar->menus) {
        if (m->title() != menu)
            continue;
        QList<QMenu *> pending{m};
        while (!pending.isEmpty()) {
            QMenu *current = pending.takeFirst();
            for (QAction *a : current->actions()) {
                if (a->text() == item)
                    return a;
                if (a->menu())
                    pending << a->menu();
            }
        }
    }
    return nullptr;
}

void TfMain::SetStyle(const QString &name)
{
    // The style is applied, saved to the configuration and shown in panel 1, in that order. If a
    // step throws, the steps after it are skipped and only a log line is attempted.
    try {
        platform::applyStyle(name);
        Config()->SetThemeTransport(name);
        setStatusText(1, name);
    } catch (const std::exception &e) {
        try {
            WriteLog("TfMain.SetStyle erreur: " + platform::errorText(e));
        } catch (...) {
            // the log itself cannot be written: nothing more to do
        }
    }
}

// ---- Menu bars ----

QMenu *TfMain::menuAt(MenuBarDef *def, const QStringList &path)
{
    // The path must not be empty. At each level an existing menu of that title is reused, the last
    // one when there are duplicates, and a missing one is created. For example, {"A","B"} returns
    // submenu B of top menu A, creating either when absent.
    QMenu *menu = nullptr;
    for (QMenu *top : def->menus)
        if (top->title() == path.first())
            menu = top;
    if (!menu)
        menu = def->addMenu(path.first());
    for (qsizetype i = 1; i < path.size(); ++i) {
        QMenu *sub = nullptr;
        for (QAction *a : menu->actions())
            if (a->menu() && a->text() == path[i])
                sub = a->menu();
        menu = sub ? sub : menu->addMenu(path[i]);
    }
    return menu;
}

QAction *TfMain::itemAt(MenuBarDef *def, const QStringList &path)
{
    // Only a plain item with the last text matches, not a submenu or a separator. Otherwise a new
    // action is appended, so "A/B/C" gives item C of menu A/B.
    QMenu *menu = menuAt(def, path.mid(0, path.size() - 1));
    for (QAction *a : menu->actions())
        if (!a->menu() && !a->isSeparator() && a->text() == path.last())
            return a;
    return menu->addAction(path.last());
}

MenuBarDef *TfMain::buildMenuBar(MenuBar bar, const char *name)
{
    auto *def = new MenuBarDef(QString::fromLatin1(name), this);
    const QList<MenuLayoutRow> &rows = MenuLayout(bar);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const MenuLayoutRow &row = rows[i];
        const QStringList path = row.path.split('/');
        // A row is a menu when it is top-level or when the very next row lies under it. "A/B"
        // followed by "A/B/C" makes B a menu, while "A/B" followed by "A/D" makes B an item. A
        // row's children must therefore follow it directly.
        const bool isMenu = path.size() == 1 || (i + 1 < rows.size() && rows[i + 1].path.startsWith(row.path + '/'));
        QAction *action = isMenu ? menuAt(def, path)->menuAction() : itemAt(def, path);
        action->setVisible(row.visible);
        action->setEnabled(row.enabled);
        // The separator goes to the end of the parent menu as built so far, so it falls right
        // after this row's entry.
        if (row.separatorAfter)
            menuAt(def, path.mid(0, path.size() - 1))->addSeparator();
        // Rows without an identifier only shape the menus and open nothing.
        if (!row.id.isEmpty())
            attach(action, row);
    }
    return def;
}

void TfMain::attach(QAction *item, const MenuLayoutRow &row)
{
    // The identifier and arguments are copied into the handler, so it does not depend on the
    // layout row staying alive.
    connect(item, &QAction::triggered, this, [this, id = row.id, args = row.args] {
        // the shell's commands find this window in the context, whatever a caller put there
        context_.mainWindow = this;
        try {
            session::WindowRegistry::instance().open(id, context_, args);
        } catch (const std::exception &e) {
            platform::ShowError(platform::errorText(e));
        }
    });
}

void TfMain::closeEvent(QCloseEvent *event)
{
    // The configuration is freed on every close event, before the base class accepts the close.
    FreeConfig();
    QMainWindow::closeEvent(event);
}
