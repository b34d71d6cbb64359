#pragma once

#include "app/ui/MenuLayout.h"
#include "session/WorkContext.h"

#include <QMainWindow>

class QLabel;
class QMdiArea;
class TfLogin;
class QMenu;

// A menu bar of the main window: its top-level menus, installed into the window's one QMenuBar on demand.
class MenuBarDef : public QObject
{
    Q_OBJECT
public:
    explicit MenuBarDef(const QString &name, QObject *parent);
    QMenu *addMenu(const QString &title);
    QList<QMenu *> menus;
};

// The main window: an MDI frame with the start menu until the login, then the working menu. Its menu bars are
// built from the menu layout, whose items open entries of the window registry by identifier; it holds the
// program's work context, which the program fills as it creates its modules and which every window opened from
// the menus receives.
class TfMain : public QMainWindow
{
    Q_OBJECT
public:
    // The program's run-time values: the main window fills their folders and version, and its context holds them.
    explicit TfMain(AppValues &values, QWidget *parent = nullptr);
    ~TfMain() override;

    WorkContext &context() { return context_; }

    QString HelpFile;

    // The area the working windows open in, and the two menu layouts: the one before login and the working one.
    QMdiArea *workArea() const { return mdiArea; }
    MenuBarDef *startMenu() const { return mmStart; }
    MenuBarDef *workingMenu() const { return mmAdministrateur; }

    void installMenu(MenuBarDef *bar);
    MenuBarDef *currentMenu() const { return current_; }
    QString statusText(int panel) const;
    void setStatusText(int panel, const QString &text);
    void SetStyle(const QString &name);
    // Shows the connection state of the context's database module in status panel 0.
    void connectDatabaseEvents();

    // The item of a menu bar, found by its menu title and item text (for tests and scripts).
    QAction *findItem(MenuBarDef *bar, const QString &menu, const QString &item) const;

    // Installs the working menu once `login` accepts its user.
    void followLogin(TfLogin &login);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Controls: private; tests and other code find them by object name
    QMdiArea *mdiArea = nullptr;
    QWidget *StatusBar1 = nullptr;
    MenuBarDef *mmStart = nullptr;
    MenuBarDef *mmAdministrateur = nullptr;

    void FormCreate();
    void initialise();
    void copyDemonstrationDatabase();
    void buildStatusBar();
    MenuBarDef *buildMenuBar(MenuBar bar, const char *name);
    QMenu *menuAt(MenuBarDef *def, const QStringList &path);
    QAction *itemAt(MenuBarDef *def, const QStringList &path);
    void attach(QAction *item, const MenuLayoutRow &row);

    WorkContext context_;
    MenuBarDef *current_ = nullptr;
    QList<QLabel *> panels_;
};
