#include "app/TfMain.h"

#include "app/AppValues.h"
#include "app/TConfig.h"
#include "app/TfApropos.h"
#include "app/TfHistoriqueTransport.h"
#include "app/TfInfosSystem.h"
#include "app/TfSponsor.h"
#include "app/TfUsers.h"
#include "app/Utilities.h"
#include "db/DatabaseCreation.h"
#include "db/TdmBrisane.h"
#include "db/TfPreferencesReseaux.h"
#include "deliveries/ui/TfLivraisons.h"
#include "platform/Error.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Messages.h"
#include "platform/desktop/ui/ChildWindows.h"
#include "platform/desktop/ui/Styles.h"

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
TfMain *g_main = nullptr;

const char *const kContactPage = "https://cadrelle-soft.example/contact";
const char *const kVideoPage = "https://cadrelle-soft.example/videos";

template <typename Window> void openChild(platform::ChildPlacement placement = platform::ChildPlacement::Default)
{
    platform::showChild(new Window, placement);
}
} // namespace

std::function<void(const QString &)> TfMain::openCompanies;

MenuBarDef::MenuBarDef(const QString &name, QObject *parent) : QObject(parent) { setObjectName(name); }

QMenu *MenuBarDef::addMenu(const QString &title)
{
    auto *menu = new QMenu(title);
    menu->setParent(nullptr);
    connect(this, &QObject::destroyed, menu, &QObject::deleteLater);
    menus << menu;
    return menu;
}

TfMain::TfMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName("fMain");
    g_main = this;
    setWindowTitle("Cadrelle Transport");
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName("mdiArea");
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    platform::setChildArea(mdiArea);
    buildStatusBar();
    buildStartMenu();
    buildAdministratorMenu();
    buildUserMenu();
    installMenu(mmStart);
    FormCreate();
}

TfMain::~TfMain()
{
    if (g_main == this)
        g_main = nullptr;
    platform::setChildArea(nullptr);
}

TfMain *TfMain::instance() { return g_main; }

void TfMain::FormCreate()
{
    App().aPrint = 0;
    if (platform::operatingSystemDescription().toUpper().contains("XP"))
        platform::applyStyle(QString());
    initialise();
}

void TfMain::initialise()
{
    AppValues &app = App();
    initAppPaths(app);
    HelpFile = app.adAppli + "help/index.html";
    try {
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
    const AppValues &app = App();
    if (QFileInfo::exists(app.adBDD))
        return;
    try {
        const QString installed = installedDemoDatabasePath();
        ensureInstalledDemoDatabase(installed);
        QFile source(installed);
        if (!source.copy(app.adBDD))
            throw platform::Error(source.errorString());
        QFile::setPermissions(app.adBDD, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } catch (const std::exception &e) {
        platform::ShowError(platform::errorText(e));
    }
}

void TfMain::buildStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName("StatusBar1");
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

QString TfMain::statusText(int panel) const { return panels_.value(panel) ? panels_[panel]->text() : QString(); }

void TfMain::setStatusText(int panel, const QString &text)
{
    if (panels_.value(panel))
        panels_[panel]->setText(text);
}

void TfMain::connectDatabaseEvents()
{
    TdmBrisane *dm = dmBrisane();
    if (!dm)
        return;
    connect(dm, &TdmBrisane::connectedChanged, this, [this](bool connected) {
        setStatusText(0, connected ? "base de donnée connectée" : "base de donnée déconnectée");
    });
}

void TfMain::installMenu(MenuBarDef *bar)
{
    menuBar()->clear();
    for (QMenu *menu : bar->menus)
        menuBar()->addMenu(menu);
    current_ = bar;
}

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

QAction *TfMain::addItem(QMenu *menu, const QString &text, std::function<void()> handler, bool visible)
{
    QAction *action = menu->addAction(text);
    action->setVisible(visible);
    if (handler)
        connect(action, &QAction::triggered, this, [handler] {
            try {
                handler();
            } catch (const std::exception &e) {
                platform::ShowError(platform::errorText(e));
            }
        });
    return action;
}

void TfMain::SetStyle(const QString &name)
{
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

void TfMain::openHelp() { platform::openWithDesktop(HelpFile); }

void TfMain::buildStartMenu()
{
    mmStart = new MenuBarDef("mmStart", this);
    QMenu *start = mmStart->addMenu("Start");
    addItem(start, "Quitter", [] { QApplication::quit(); });
    QMenu *tools = mmStart->addMenu("Outils");
    // enabled so that a user can point the program at a server without editing files
    addItem(tools, "Préférences Base de Données", [] { openChild<TfPreferencesReseaux>(); });
    addItem(tools, "Sauvegarde Restauration"); // the backup window comes with its own issue
    QMenu *help = mmStart->addMenu("Aide");
    addItem(help, "Infos Systems", [] { openChild<TfInfosSystem>(); });
    addItem(help, "Aide", [this] { openHelp(); });
    addItem(help, "Rapport de Bug", [] { platform::openWithDesktop(kContactPage); });
    addItem(help, "Tuto vidéo", [] { platform::openWithDesktop(kVideoPage); });
    addItem(help, "Historique", [] { openChild<TfHistoriqueTransport>(platform::ChildPlacement::Centred); });
    addItem(help, "Mise à jour", [] { platform::ShowMessage("Consulter Cadrelle Soft"); });
    addItem(help, "A propos", [] { openChild<TfApropos>(platform::ChildPlacement::Centred); });
}

void TfMain::buildAdministratorMenu()
{
    mmAdministrateur = new MenuBarDef("mmAdministrateur", this);
    QMenu *file = mmAdministrateur->addMenu("Fichier");
    addItem(file, "Quitter", [] { QApplication::quit(); });

    QMenu *work = mmAdministrateur->addMenu("Varizudidu");
    addItem(work, "Enlèvements", {}, false);
    addItem(work, "Livraisons", [] { openChild<TfLivraisons>(); });
    addItem(work, "Livraisons par transporteurs", {}, false);
    addItem(work, "Gestion des tournées par chauffeur", {}, false);
    addItem(work, "Gestion des tournées", {}, false);
    addItem(work, "Gestion des europalettes");
    work->addSeparator();
    addItem(work, "Calculer prix");
    addItem(work, "Calcul Prix Trans En Dev", {}, false);
    addItem(work, "Tarifs");

    QMenu *tools = mmAdministrateur->addMenu("Outils");
    addItem(tools, "Sauvegarde");
    tools->addSeparator();
    addItem(tools, "Paramètres de l'entreprise");
    tools->addSeparator();
    addItem(tools, "Gestion des Villes");
    tools->addSeparator();
    addItem(tools, "SQL");
    addItem(tools, "Enregistrement coûts transport");
    QMenu *style = tools->addMenu("Style");
    for (const QString &name : QStringList{"Windows", "Obsidian", "Emerald Light Slate"})
        addItem(style, name, [this, name] { SetStyle(name); });
    const QList<std::pair<QString, QString>> hiddenStyles{{"Amakrits", "Amakrits"},
                                                          {"Auric", "Auric"},
                                                          {"Carbon", "Carbon"},
                                                          {"Windows 10 slate grey", "Windows10 SlateGray"},
                                                          {"Charcoal Dark Slate", "Charcoal Dark Slate"}};
    for (const auto &[text, name] : hiddenStyles)
        addItem(style, text, [this, name = name] { SetStyle(name); }, false);
    tools->addSeparator();
    addItem(tools, "Impressions d'étiquettes", {}, false);
    tools->addSeparator();

    QMenu *window = mmAdministrateur->addMenu("Fe&nêtre");
    addItem(window, "&Mosaïque", [this] { mdiArea->tileSubWindows(); });
    addItem(window, "&Cascade", [this] { mdiArea->cascadeSubWindows(); });
    addItem(window, "Fenêtres", {}, false);

    QMenu *accounts = mmAdministrateur->addMenu("Comptes");
    for (const QString &category : QStringList{"Clients", "Fournisseurs", "Transporteurs", "Sites"})
        addItem(accounts, category, [category] {
            if (openCompanies)
                openCompanies(category);
        });
    addItem(accounts, "Utilisateurs", [] { openChild<TfUsers>(); });
    addItem(accounts, "Chauffeurs");
    addItem(accounts, "Véhicules");
    addItem(accounts, "Entreprises", [] {
        if (openCompanies)
            openCompanies("Entreprises");
    });

    QMenu *stocks = mmAdministrateur->addMenu("Stocks");
    addItem(stocks, "Articles");
    addItem(stocks, "Stocks");
    stocks->menuAction()->setVisible(false);
    QMenu *production = mmAdministrateur->addMenu("Production");
    for (const QString &item : QStringList{"Calcul nombre de tiges", "Machines", "Planning prod", "Planning Prod CA"})
        addItem(production, item);
    production->menuAction()->setVisible(false);
    QMenu *accounting = mmAdministrateur->addMenu("Comptabilité");
    addItem(accounting, "Facture");
    addItem(accounting, "Liste des livraisons non facturées");
    accounting->menuAction()->setVisible(true);
    accounting->menuAction()->setEnabled(false);

    QMenu *stats = mmAdministrateur->addMenu("Statistiques");
    addItem(stats, "Marge transport");
    addItem(stats, "Stats Transporteurs");

    QMenu *help = mmAdministrateur->addMenu("Aide");
    addItem(help, "Infos Systems", [] { openChild<TfInfosSystem>(); });
    addItem(help, "Mise à jour", {}, false);
    addItem(help, "Aide", [this] { openHelp(); });
    addItem(help, "Rapport de Bug", [] { platform::openWithDesktop(kContactPage); });
    addItem(help, "Tuto Vidéo", {}, false);
    addItem(help, "Historique", [] { openChild<TfHistoriqueTransport>(platform::ChildPlacement::Centred); });
    addItem(help, "A propos", [] { openChild<TfApropos>(platform::ChildPlacement::Centred); });
    addItem(help, "Sponsor", [] { openChild<TfSponsor>(platform::ChildPlacement::Centred); });
}

void TfMain::buildUserMenu()
{
    // a menu bar that nothing installs; its items have no action
    mmUser = new MenuBarDef("mmUser", this);
    addItem(mmUser->addMenu("Fichier"), "Quitter");
    QMenu *work = mmUser->addMenu("Varizudidu");
    addItem(work, "Enlèvements", {}, false);
    addItem(work, "Livraisons", {}, false);
    addItem(work, "Livraisons par transporteurs");
    addItem(work, "Gestion des tournées par chauffeur", {}, true);
    addItem(work, "Gestion des tournées(new 07-05-2014)");
    addItem(work, "Gestion des europalettes", {}, false);
    for (const QString &item : QStringList{"Calculer prix", "Aide prix", "Demande de prix", "Tarifs"})
        addItem(work, item);
    QMenu *tools = mmUser->addMenu("Outils");
    addItem(tools, "Enregistrement coûts transport");
    addItem(tools, "Gestion des Villes");
    QMenu *window = mmUser->addMenu("Fe&nêtre");
    addItem(window, "&Mosaïque");
    addItem(window, "&Cascade");
    QMenu *accounts = mmUser->addMenu("Comptes");
    for (const QString &item : QStringList{"Clients", "Transporteurs", "Fournisseurs", "Sites"})
        addItem(accounts, item);
    addItem(accounts, "Utilisateurs", {}, false);
    QMenu *accounting = mmUser->addMenu("Comptabilité");
    addItem(accounting, "Facture");
    addItem(accounting, "Liste des livraisons non facturées");
    accounting->menuAction()->setVisible(false);
    QMenu *help = mmUser->addMenu("Aide");
    for (const QString &item :
         QStringList{"Aide", "Infos Systeme", "Rapport de Bug", "Tuto vidéo", "Historique", "A propos", "Sponsor"})
        addItem(help, item);
}

void TfMain::closeEvent(QCloseEvent *event)
{
    FreeConfig();
    QMainWindow::closeEvent(event);
}
