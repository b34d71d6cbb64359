/*
 * Checks that the menu layout and the window registry agree. Two tests compare sets of
 * identifiers: every identifier that a menu row or WindowsWithoutMenu names must be registered,
 * and every registered identifier must appear in exactly one of those two places. A data-driven
 * test then triggers each window item on a TfMain built over the demonstration database. It checks
 * the class of the single MDI sub-window that opens and, for company windows, its category.
 * cleanup closes every sub-window after each row, so the next row again starts from an empty work
 * area.
 */
#include "MessageRecorder.h"
#include "ShellFixture.h"
#include "TestRegistry.h"

#include "app/TfMain.h"
#include "app/ui/MenuLayout.h"
#include "printing/TdmPrint.h"
#include "session/AppValues.h"
#include "reference/ui/TfEntreprises1.h"
#include "session/ui/WindowRegistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTest>

namespace {

QString barName(MenuBar bar)
{
    // Any bar other than Start is labelled as the administrator bar; these names match the bar
    // column of the data table.
    return bar == MenuBar::Start ? QStringLiteral("mmStart") : QStringLiteral("mmAdministrateur");
}

QSet<QString> registeredIds()
{
    QSet<QString> ids;
    // Registered identifiers as a set, for membership checks in both directions.
    for (const session::WindowEntry &entry : session::WindowRegistry::instance().entries())
        ids.insert(entry.id);
    return ids;
}

// Every item of both bars that opens an entry, as "bar: path" -> id.
QList<std::pair<QString, MenuItemPlace>> itemsWithIds()
{
    QList<std::pair<QString, MenuItemPlace>> items;
    // Rows with an empty id open no entry and are left out. The name "bar: path" is built exactly
    // as the data table builds its row names, so the two can be compared.
    for (const MenuBar bar : {MenuBar::Start, MenuBar::Administrator})
        for (const MenuLayoutRow &row : MenuLayout(bar))
            if (!row.id.isEmpty())
                items.append({barName(bar) + ": " + row.path, MenuItemPlace{bar, row}});
    return items;
}

bool makesAWindow(const QString &id)
{
    const session::WindowEntry *entry = session::WindowRegistry::instance().find(id);
    // Entries that only run a command are excluded, so the data table has to list only items that
    // make a window.
    return entry && entry->create;
}

} // namespace

// The menus name the entries of the window registry by identifier: each side knows every identifier of the other,
// and each item opens the window it names.
class TestMenuIds : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyMenuIdIsRegistered()
    {
        const QSet<QString> registered = registeredIds();
        QStringList unknown;
        // Each unknown is reported with its bar and path, so a failing run names the menu item to
        // correct.
        for (const auto &[name, item] : itemsWithIds())
            if (!registered.contains(item.row.id))
                unknown << name + " -> " + item.row.id;
        // Identifiers opened only from other windows must be registered too.
        for (const QString &id : WindowsWithoutMenu())
            if (!registered.contains(id))
                unknown << "without menu: " + id;
        QVERIFY2(unknown.isEmpty(), qPrintable("identifiers that no entry registers:\n" + unknown.join('\n')));
    }

    void everyEntryHasItsPlace()
    {
        QSet<QString> inMenus;
        for (const auto &[name, item] : itemsWithIds())
            inMenus.insert(item.row.id);
        const QSet<QString> withoutMenu(WindowsWithoutMenu().begin(), WindowsWithoutMenu().end());
        QStringList lost, twice;
        // An identifier in neither place is lost and one in both is listed twice; only one in
        // exactly one place passes.
        for (const QString &id : registeredIds()) {
            if (!inMenus.contains(id) && !withoutMenu.contains(id))
                lost << id;
            if (inMenus.contains(id) && withoutMenu.contains(id))
                twice << id;
        }
        QVERIFY2(lost.isEmpty(), qPrintable("entries that no menu item opens and that are not listed as opened by "
                                            "other windows:\n" + lost.join('\n')));
        QVERIFY2(twice.isEmpty(), qPrintable("entries both in the menus and listed without menu:\n" + twice.join('\n')));
    }

    // What each item of a window opens; every window item of the layout is in this table.
    void everyItemOpensTheWindowItNames_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("category");
        // category is empty except on TfEntreprises1 rows, where it names the category the window
        // must show.
        const QList<std::tuple<const char *, const char *, const char *, const char *>> rows{
            {"mmStart", "Outils/Préférences Base de Données", "TfPreferencesReseaux", ""},
            {"mmStart", "Outils/Sauvegarde Restauration", "TfSauvegarde", ""},
            {"mmStart", "Aide/Infos Systems", "TfInfosSystem", ""},
            {"mmStart", "Aide/Historique", "TfHistoriqueTransport", ""},
            {"mmStart", "Aide/A propos", "TfApropos", ""},
            {"mmAdministrateur", "Varizudidu/Enlèvements", "TfEnlevements", ""},
            {"mmAdministrateur", "Varizudidu/Livraisons", "TfLivraisons", ""},
            {"mmAdministrateur", "Varizudidu/Livraisons par transporteurs", "TfLivraisonsTransporteurs", ""},
            {"mmAdministrateur", "Varizudidu/Gestion des tournées", "TfGestionDesTournees", ""},
            {"mmAdministrateur", "Varizudidu/Gestion des europalettes", "TfTransEuropalettes", ""},
            {"mmAdministrateur", "Varizudidu/Calculer prix", "TfTransportCalcPrix", ""},
            {"mmAdministrateur", "Varizudidu/Tarifs", "TfTransportTarifs", ""},
            {"mmAdministrateur", "Outils/Sauvegarde", "TfSauvegarde", ""},
            {"mmAdministrateur", "Outils/Paramètres de l'entreprise", "TfParamsGlobal", ""},
            {"mmAdministrateur", "Outils/Gestion des Villes", "TfGestionGeo", ""},
            {"mmAdministrateur", "Outils/SQL", "TfTestSQL", ""},
            {"mmAdministrateur", "Outils/Enregistrement coûts transport", "TfTransFactverif", ""},
            {"mmAdministrateur", "Comptes/Clients", "TfEntreprises1", "Clients"},
            {"mmAdministrateur", "Comptes/Fournisseurs", "TfEntreprises1", "Fournisseurs"},
            {"mmAdministrateur", "Comptes/Transporteurs", "TfEntreprises1", "Transporteurs"},
            {"mmAdministrateur", "Comptes/Sites", "TfEntreprises1", "Sites"},
            {"mmAdministrateur", "Comptes/Utilisateurs", "TfUsers", ""},
            {"mmAdministrateur", "Comptes/Chauffeurs", "TfChauffeurs", ""},
            {"mmAdministrateur", "Comptes/Véhicules", "TfVehicules", ""},
            {"mmAdministrateur", "Comptes/Entreprises", "TfEntreprises2015", ""},
            {"mmAdministrateur", "Comptabilité/Facture", "TfFacturesEdition", ""},
            {"mmAdministrateur", "Comptabilité/Liste des livraisons non facturées", "TfLivraisonsTransporteurs", ""},
            {"mmAdministrateur", "Statistiques/Marge transport", "TfStatsTransportMarge", ""},
            {"mmAdministrateur", "Statistiques/Stats Transporteurs", "TfCatransporteur0", ""},
            {"mmAdministrateur", "Aide/Infos Systems", "TfInfosSystem", ""},
            {"mmAdministrateur", "Aide/Historique", "TfHistoriqueTransport", ""},
            {"mmAdministrateur", "Aide/A propos", "TfApropos", ""},
            {"mmAdministrateur", "Aide/Sponsor", "TfSponsor", ""},
        };
        QSet<QString> listed;
        // Each row's name is added to listed, so the check below can find window items that the
        // table lacks.
        for (const auto &[bar, path, windowClass, category] : rows) {
            listed.insert(QString::fromUtf8(bar) + ": " + QString::fromUtf8(path));
            QTest::newRow(qPrintable(QString::fromUtf8(bar) + ": " + QString::fromUtf8(path)))
                << QString::fromUtf8(bar) << QString::fromUtf8(path) << QString::fromUtf8(windowClass)
                << QString::fromUtf8(category);
        }
        QStringList missing;
        // A window-making item missing from the table fails the test, so new menu items cannot go
        // unchecked.
        for (const auto &[name, item] : itemsWithIds())
            if (makesAWindow(item.row.id) && !listed.contains(name))
                missing << name;
        QVERIFY2(missing.isEmpty(), qPrintable("window items missing from this table:\n" + missing.join('\n')));
    }

    void everyItemOpensTheWindowItNames()
    {
        QFETCH(QString, bar);
        QFETCH(QString, path);
        QFETCH(QString, windowClass);
        QFETCH(QString, category);
        // The bar column picks between the start menu and the working menu of the main window.
        MenuBarDef *menus = bar == "mmStart" ? main->startMenu() : main->workingMenu();
        // The path splits at the first '/': "Comptes/Clients" gives menu "Comptes" and item
        // "Clients"; section('/', 1) keeps the rest whole.
        QAction *item = main->findItem(menus, path.section('/', 0, 0), path.section('/', 1));
        QVERIFY(item);
        // An item shown disabled fails here, not later at the window count.
        QVERIFY(item->isEnabled());
        item->trigger();
        const QList<QMdiSubWindow *> windows = main->workArea()->subWindowList();
        // cleanup left the area empty, so exactly one sub-window means this trigger opened one
        // window.
        QCOMPARE(windows.size(), 1);
        QWidget *window = windows.first()->widget();
        // The name comes from the most derived class with a meta-object, so the window class needs
        // Q_OBJECT for a match.
        QCOMPARE(QString::fromLatin1(window->metaObject()->className()), windowClass);
        if (!category.isEmpty())
            QCOMPARE(qobject_cast<TfEntreprises1 *>(window)->category(), category);
    }

    // one main window on the demonstration data for every item; each item's window is closed after its check
    void initTestCase()
    {
        shell = std::make_unique<ShellFixture>(TestDatabase::Demo);
        initAppPaths(values);
        values.aID_Sites = 1;
        // With this login, places are written under the group "utilisateur-admin" rather than the
        // pre-login group.
        values.aLogin = QStringLiteral("admin");
        // The print module is built over the test database and set in the context below, so
        // windows opened through it have one.
        print = std::make_unique<TdmPrint>(&shell->database.db(), nullptr);
        main = std::make_unique<TfMain>(values);
        // The fixture's context is copied first, then values and print are set; setting them
        // before the copy would lose them. The copy shares the fixture's orderEvents.
        main->context() = shell->context();
        main->context().values = &values;
        main->context().print = print.get();
    }
    void cleanup()
    {
        if (!main)
            return;
        // closeAllSubWindows only closes; sending posted DeferredDelete events runs the pending
        // deleteLater deletions now.
        main->workArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Sub-windows still listed after that are removed and deleted by hand, so the next row
        // starts empty.
        for (QMdiSubWindow *sub : main->workArea()->subWindowList()) {
            main->workArea()->removeSubWindow(sub);
            delete sub;
        }
    }
    void cleanupTestCase()
    {
        // The main window goes first, then the print module, then the fixture holding the
        // database, so nothing outlives the connection it uses.
        main.reset();
        print.reset();
        shell.reset();
    }

private:
    std::unique_ptr<ShellFixture> shell;
    MessageRecorder messages;
    AppValues values;
    std::unique_ptr<TdmPrint> print;
    std::unique_ptr<TfMain> main;
};
CADRELLE_TEST(TestMenuIds)

#include "tst_menu_ids.moc"
