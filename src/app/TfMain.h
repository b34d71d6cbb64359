#pragma once

#include <QMainWindow>
#include <functional>

class QLabel;
class QMdiArea;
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

// The main window: an MDI frame with the start menu until the login, then the working menu.
class TfMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfMain(QWidget *parent = nullptr);
    ~TfMain() override;

    QMdiArea *mdiArea = nullptr;
    QWidget *StatusBar1 = nullptr;
    MenuBarDef *mmStart = nullptr;
    MenuBarDef *mmAdministrateur = nullptr;
    MenuBarDef *mmUser = nullptr;
    QString HelpFile;

    void installMenu(MenuBarDef *bar);
    MenuBarDef *currentMenu() const { return current_; }
    QString statusText(int panel) const;
    void setStatusText(int panel, const QString &text);
    void SetStyle(const QString &name);
    // Shows the connection state of the database module in status panel 0.
    void connectDatabaseEvents();

    // The item of a menu bar, found by its menu title and item text (for tests and scripts).
    QAction *findItem(MenuBarDef *bar, const QString &menu, const QString &item) const;

    static TfMain *instance();

    // Hooks through which later windows open; an unset hook opens nothing.
    static std::function<void(const QString &category)> openCompanies;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void initialise();
    void copyDemonstrationDatabase();
    void buildStatusBar();
    void buildStartMenu();
    void buildAdministratorMenu();
    void buildUserMenu();
    QAction *addItem(QMenu *menu, const QString &text, std::function<void()> handler = {}, bool visible = true);
    void openHelp();

    MenuBarDef *current_ = nullptr;
    QList<QLabel *> panels_;
};
