#include "HelpFixture.h"
#include "Screenshots.h"
#include "TestRegistry.h"

#include "app/TfLogin.h"
#include "app/TfMain.h"
#include "platform/desktop/ui/ChildWindows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

namespace {

// Shown at a size where nothing is cut, laid out as the user sees it.
void present(QWidget &w)
{
    QSize size = w.size().expandedTo(w.sizeHint()).expandedTo(QSize(640, 420));
    w.resize(size.boundedTo(QSize(1280, 860)));
    w.show();
    Settle(w);
}

// Fills a window as a user would before it is pictured, so that its picture shows the demonstration data: a
// carrier and a period with transports, a consignment priced, a postal code looked up.
void fillForPicture(QWidget &w, const QString &id)
{
    const auto date = [&w](const char *name, int months) {
        if (auto *d = w.findChild<QDateEdit *>(name))
            d->setDate(QDate::currentDate().addMonths(months));
    };
    const auto choose = [&w](const char *name, const QString &text) {
        if (auto *c = w.findChild<QComboBox *>(name))
            c->setCurrentText(text);
    };
    const auto type = [&w](const char *name, const QString &text) {
        if (auto *e = w.findChild<QLineEdit *>(name)) {
            e->clear();
            QTest::keyClicks(e, text);
        }
    };
    const auto click = [&w](const char *name) {
        if (auto *b = w.findChild<QPushButton *>(name))
            b->click();
    };
    if (id == "europalettes") {
        choose("cbTransporteurs", "Palettes Express Lyonnais");
        date("dtpDebut", -14);
    } else if (id == "europalettes-retour") {
        choose("cbTransporteurs", "Palettes Express Lyonnais");
        type("eQuantite", "6");
    } else if (id == "enregistrement-couts") {
        choose("cbTransporteurs", "Palettes Express Lyonnais");
        date("dtpDebut", -6);
    } else if (id == "stats-transporteurs") {
        if (auto *years = w.findChild<QListWidget *>("lbAnnee"))
            years->setCurrentRow(years->count() - 1); // this year
    } else if (id == "marge-transport") {
        date("dtpDebut", -14);
        click("bCalcul");
    } else if (id == "calcul-prix") {
        type("eCode_Postal", "38000");
        type("JvVEPoids", "120");
        type("JvVeColis", "3");
        click("bCalcul");
    } else if (id == "livraisons-transporteurs") {
        type("eNomRecherche", "Transports C"); // the carrier found and its orders
        WaitForTimer(w, "tTransChange"); // the search waits for the typing to pause
    } else if (id == "gestion-des-tournees") {
        if (auto *all = w.findChild<QRadioButton *>("rbR_Toutes"))
            all->click(); // the stages of every driver beside their time lines
    } else if (id == "gestion-villes") {
        type("eCodePostal", "3800");
    } else if (id == "preferences-reseaux") {
        // a depot's server, as the guide explains it (the test's own database path means nothing to a reader)
        type("eServeur", "serveur-depot");
        type("ePath", "/srv/cadrelle/TRANSPORT.FDB");
    } else if (id == "sauvegarde") {
        type("eBRZ", "serveur-depot:/srv/cadrelle/TRANSPORT.FDB");
        type("eFBK", "/srv/cadrelle/sauvegardes/TRANSPORT.FBK");
    }
    Settle(w);
}

} // namespace

// The user guide: a section for every window, titled with the window's caption and showing its picture, and links
// that all lead somewhere. Making every window on the demonstration data also takes the guide's pictures when
// CADRELLE_SHOTS names a folder (scripts/help-shots.sh).
class TestGuide : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void everyWindowHasItsSectionAndPicture()
    {
        const QList<GuideSection> sections = guideSections(guideFolder());
        QVERIFY(!sections.isEmpty());
        DemoProgram demo;
        const QList<session::WindowEntry> windows = registeredWindows();
        QVERIFY(windows.size() >= 25);
        QStringList faults;
        for (const session::WindowEntry &entry : windows) {
            std::unique_ptr<QWidget> w(entry.create(demo.context, demo.argumentsFor(entry)));
            QVERIFY2(w, qPrintable(entry.id));
            present(*w);
            fillForPicture(*w, entry.id);
            SaveScreenshot(*w, entry.id);
            const QString caption = w->windowTitle().trimmed();
            w.reset();

            QList<GuideSection> found;
            for (const GuideSection &s : sections)
                if (s.id == entry.id)
                    found << s;
            if (found.size() != 1) {
                faults << QString("%1 : %2 sections").arg(entry.id).arg(found.size());
                continue;
            }
            const GuideSection &section = found.first();
            const bool titled = section.variable ? !section.title.isEmpty() && caption.startsWith(section.title)
                                                 : section.title == caption;
            if (!titled)
                faults << QString("%1 : titre « %2 », la fenêtre s'appelle « %3 »")
                              .arg(entry.id, section.title, caption);
            const QString picture = "images/" + entry.id + ".png";
            if (!section.body.contains("src=\"" + picture + "\""))
                faults << QString("%1 : la section ne montre pas %2").arg(entry.id, picture);
            else if (!QFileInfo(guideFolder() + picture).isFile())
                faults << QString("%1 : %2 manque").arg(entry.id, picture);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // the pictures of the first start: the login over the main window, then the working menus
    void picturesOfTheStart()
    {
        DemoProgram demo;
        TfMain main(demo.shell.values);
        main.context() = demo.context;
        demo.shell.values.aID_Sites = 1;
        main.resize(720, 450); // the login is small: the picture keeps to it
        main.show();
        auto *login = new TfLogin(demo.context);
        main.followLogin(*login);
        platform::showChild(login, platform::ChildPlacement::Centred);
        QVERIFY(SaveScreenshot(main, "connexion"));
        login->findChild<QLineEdit *>("eLogin")->setText("admin");
        login->findChild<QLineEdit *>("ePassword")->setText("admin");
        login->Accept();
        Settle(main);
        QCOMPARE(demo.shell.values.aLogin, QString("admin"));
        for (QMdiSubWindow *sub : main.workArea()->subWindowList())
            sub->close();
        // the working windows open inside the main window
        main.resize(1280, 800);
        for (const char *id : {"livraisons", "calcul-prix"})
            session::WindowRegistry::instance().open(id, demo.context);
        main.workArea()->cascadeSubWindows();
        QCOMPARE(main.workArea()->subWindowList().size(), 2);
        QVERIFY(SaveScreenshot(main, "fenetre-principale"));
        for (QMdiSubWindow *sub : main.workArea()->subWindowList())
            sub->close();

        // the backup window as the start menu opens it, for restoring
        std::unique_ptr<QWidget> restore(
            session::WindowRegistry::instance().find("sauvegarde")->create(demo.context, {{"mode", "restauration"}}));
        present(*restore);
        fillForPicture(*restore, "sauvegarde");
        QVERIFY(SaveScreenshot(*restore, "sauvegarde-restauration"));
    }

    // every href and src names a file of the guide (or a web address), and its anchor is in that file
    void everyLinkLeadsSomewhere()
    {
        const QString folder = guideFolder();
        const QStringList pages = QDir(folder).entryList({"*.html"}, QDir::Files, QDir::Name);
        QVERIFY(pages.contains("index.html"));
        static const QRegularExpression link("\\b(href|src)\\s*=\\s*\"([^\"]*)\"");
        static const QRegularExpression anchors("\\bid\\s*=\\s*\"([^\"]+)\"");
        QStringList faults;
        int checked = 0;
        for (const QString &page : pages) {
            const QString html = readText(folder + page);
            QStringList ids;
            for (auto it = anchors.globalMatch(html); it.hasNext();)
                ids << it.next().captured(1);
            if (ids.removeDuplicates() > 0)
                faults << page + " : identifiant répété";
            for (auto it = link.globalMatch(html); it.hasNext();) {
                const QString target = it.next().captured(2);
                const QUrl url(target);
                if (url.scheme() == "http" || url.scheme() == "https" || url.scheme() == "mailto")
                    continue;
                ++checked;
                if (!url.scheme().isEmpty() || target.startsWith('/') || url.path().contains("..")) {
                    faults << page + " : " + target + " sort du guide";
                    continue;
                }
                const QString file = url.path().isEmpty() ? page : url.path();
                if (!QFileInfo(folder + file).isFile()) {
                    faults << page + " : " + target + " ne mène à aucun fichier";
                    continue;
                }
                if (url.hasFragment() && !readText(folder + file).contains("id=\"" + url.fragment() + "\""))
                    faults << page + " : " + target + " : l'ancre manque";
            }
        }
        QVERIFY(checked > 50);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // every page is reached from the table of contents, and every picture of the folder is shown somewhere
    void nothingIsOrphaned()
    {
        const QString folder = guideFolder();
        const QString index = readText(folder + "index.html");
        QString all;
        for (const QString &page : QDir(folder).entryList({"*.html"}, QDir::Files, QDir::Name)) {
            all += readText(folder + page);
            if (page != "index.html")
                QVERIFY2(index.contains("href=\"" + page), qPrintable(page));
        }
        for (const QString &picture : QDir(folder + "images").entryList({"*.png"}, QDir::Files))
            QVERIFY2(all.contains("images/" + picture), qPrintable(picture));
    }
};

CADRELLE_TEST(TestGuide)

#include "tst_guide.moc"
