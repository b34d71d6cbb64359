/*
 * Tests the companies window: opening from the menu, switching category, the delayed name search,
 * inserting a prospect, the carrier pricing button and the city list. CompaniesFixture fills a
 * fresh test database with seventeen carriers, two clients, two countries with usage counts and
 * two cities sharing a postal code. It records messages and window navigation, and opens the
 * window on demand through open. listed counts the records in the window's company store, or 0
 * while the store is inactive. pictures runs only when CADRELLE_SHOTS is set, and uses the demo
 * database instead of the fixture.
 */
#include "Fixtures.h"
#include "MessageRecorder.h"
#include "NavigationRecorder.h"
#include "Screenshots.h"
#include "TestRegistry.h"

#include "app/ui/MenuLayout.h"
#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/desktop/Desktop.h"
#include "reference/TCDSEntreprises2012.h"
#include "reference/ui/TfEntreprises2015.h"
#include "session/ui/WindowRegistry.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using platform::DataNavigator;

namespace {

// Seventeen carriers, two clients, and the countries' usage.
struct CompaniesFixture {
    TestDatabase db;
    MessageRecorder messages;
    NavigationRecorder navigation;
    std::unique_ptr<TfEntreprises2015> window;

    CompaniesFixture()
    {
        // For i = 3 this gives ID 103, name "Transports 03" and code "Tra0000000003", the number
        // padded to ten digits.
        for (int i = 1; i <= 17; ++i)
            AddCompany(db, 100 + i, QString("Transports %1").arg(i, 2, 10, QChar('0')),
                       QString("Tra%1").arg(i, 10, 10, QChar('0')), "Transporteurs");
        AddCompany(db, 200, "Fromagerie Perrin", "Cli0000000001", "Clients");
        AddCompany(db, 201, "Textiles Garnier", "Cli0000000002", "Clients");
        // Italie's count of 9 beats France's 5, so Italie is the most used country that the tests
        // expect first in the list and as the default for a new company.
        db.exec("insert into PAYS (PAYS, DATE_ENR, OCCURRENCE) values ('France', '2026-01-02', 5)");
        db.exec("insert into PAYS (PAYS, DATE_ENR, OCCURRENCE) values ('Italie', '2026-01-03', 9)");
        // Two cities under one postal code give the city list its two entries in the city test.
        db.exec("insert into CODESPOSTAUX (CODEPOSTAL, VILLE, PAYS) values ('74000', 'Annecy', 'France')");
        db.exec("insert into CODESPOSTAUX (CODEPOSTAL, VILLE, PAYS) values ('74000', 'Annecy-le-Vieux', 'France')");
    }
    // The window is destroyed before the recorders and the database it uses.
    ~CompaniesFixture() { window.reset(); }

    // A window that is never exposed only logs a warning, so the test still runs and fails on its
    // own checks.
    TfEntreprises2015 &open()
    {
        window = std::make_unique<TfEntreprises2015>(WorkContext{.database = &db.db()});
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("companies window not exposed");
        return *window;
    }

    // Returns 0 while the store is inactive, which is how the tests see an emptied list after a
    // category switch.
    int listed() const
    {
        const TCDSEntreprises2012 &store = *window->cdsEntreprises;
        return store.isActive() ? store.recordCount() : 0;
    }
};

} // namespace

class TestEntreprises2015 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // At opening only 15 of the 17 carriers are listed, while a search lists all 17.
    void opensOnTheFirstCarriersFromTheMenu()
    {
        CompaniesFixture f;
        auto *entry = session::WindowRegistry::instance().find("entreprises-2015");
        QVERIFY(entry);
        QCOMPARE(MenuItemsOpening(entry->id).value(0).row.path, QStringLiteral("Comptes/Entreprises"));
        TfEntreprises2015 &w = f.open();
        QCOMPARE(w.windowTitle(), QStringLiteral("Fiche Entreprises Transporteurs"));
        QCOMPARE(w.control<QComboBox>("cbTypeComptes")->currentText(), QStringLiteral("Transporteurs"));
        QCOMPARE(f.listed(), 15);
        QVERIFY(w.control<QPushButton>("bInfosTransporteur")->isVisible());
        QCOMPARE(w.control<platform::DBEdit>("dbeCpteExterne")->toolTip(), QStringLiteral("N° de compte chez le Transporteur"));
        QStringList marks;
        for (int i = 0; i < w.control<platform::DBComboBox>("dbCBFavori")->count(); ++i)
            marks << w.control<platform::DBComboBox>("dbCBFavori")->itemText(i);
        QCOMPARE(marks, (QStringList{"oui", "non", "Principal"}));
        QCOMPARE(w.control<platform::DBComboBox>("DBcbPays")->itemText(0), QStringLiteral("Italie")); // the most used first
        QVERIFY(f.messages.texts.isEmpty());
    }

    // Switching category clears the search box and empties the list; a search fired with the empty
    // box still lists nothing, and "0002" then finds a client by its code.
    void anotherCategoryEmptiesTheListUntilASearch()
    {
        CompaniesFixture f;
        TfEntreprises2015 &w = f.open();
        QTest::keyClicks(w.control<QLineEdit>("eNomRecherche"), "port");
        w.control<QComboBox>("cbTypeComptes")->setCurrentText("Clients");
        QCOMPARE(w.windowTitle(), QStringLiteral("Fiche Entreprises Clients"));
        QVERIFY(!w.control<QPushButton>("bInfosTransporteur")->isVisible());
        QVERIFY(w.control<QLineEdit>("eNomRecherche")->text().isEmpty());
        QCOMPARE(f.listed(), 0);
        QVERIFY(WaitForTimer(w, "tSearch")); // the emptied box searches nothing
        QCOMPARE(f.listed(), 0);
        QTest::keyClicks(w.control<QLineEdit>("eNomRecherche"), "0002");
        QTRY_COMPARE_WITH_TIMEOUT(f.listed(), 1, 2000); // by code
        QCOMPARE(w.cdsEntreprises->field("NOM").asString(), QStringLiteral("Textiles Garnier"));
        w.control<QComboBox>("cbTypeComptes")->setCurrentText("Transporteurs");
        QVERIFY(w.control<QPushButton>("bInfosTransporteur")->isVisible());
    }

    // Three quick keystrokes run one search, half a second after the last one, and it is not limited to 15.
    void searchRunsHalfASecondAfterTheLastKey()
    {
        CompaniesFixture f;
        TfEntreprises2015 &w = f.open();
        // Counts view resets so the test can prove the three keystrokes led to a single search
        // shown once.
        int resets = 0;
        connect(w.cdsEntreprises, &platform::RecordSet::viewReset, [&resets] { ++resets; });
        QElapsedTimer clock;
        clock.start();
        // the moment of the last key is taken when the box changes (the search timer restarts then), not after
        // keyClicks returns, which a loaded machine may delay
        qint64 lastKey = 0;
        connect(w.control<QLineEdit>("eNomRecherche"), &QLineEdit::textChanged, [&] { lastKey = clock.elapsed(); });
        // Keys typed 100 ms apart each restart the search timer, so no search runs between them.
        QTest::keyClicks(w.control<QLineEdit>("eNomRecherche"), "TRA", Qt::NoModifier, 100);
        QVERIFY(w.control<QTimer>("tSearch")->isActive());
        QCOMPARE(f.listed(), 15); // nothing searched yet
        QCOMPARE(resets, 0);
        QTRY_COMPARE_WITH_TIMEOUT(f.listed(), 17, 3000);
        // 450 ms leaves a margin under the half-second delay for timer granularity.
        QVERIFY2(clock.elapsed() - lastKey >= 450, qPrintable(QString::number(clock.elapsed() - lastKey)));
        // The timer must be idle here, so no second search is pending before counting resets.
        QVERIFY(WaitForTimer(w, "tSearch"));
        QCOMPARE(resets, 1); // one search, shown once
        // emptying the box leaves the last result on screen
        w.control<QLineEdit>("eNomRecherche")->clear();
        QVERIFY(WaitForTimer(w, "tSearch"));
        QCOMPARE(f.listed(), 17);
    }

    // Inserting takes the current category and the most used country; after posting, ID_COURANT is
    // "Pro" plus ten more characters, the same 13-character shape as the fixture's codes.
    void newProspectGetsItsCodeAndTheMostUsedCountry()
    {
        CompaniesFixture f;
        TfEntreprises2015 &w = f.open();
        w.control<QComboBox>("cbTypeComptes")->setCurrentText("Prospects");
        w.control<platform::DataNavigator>("dbnvEntreprises")->click(DataNavigator::Insert);
        TCDSEntreprises2012 &store = *w.cdsEntreprises;
        QCOMPARE(store.field("CATEGORIES").asString(), QStringLiteral("Prospects"));
        QCOMPARE(store.field("PAYS").asString(), QStringLiteral("Italie"));
        // The editor needs focus first so the typed keys reach it and go into the record being
        // inserted.
        w.control<platform::DBEdit>("dbeNom")->setFocus();
        QTest::keyClicks(w.control<platform::DBEdit>("dbeNom"), "Cartonnages Vial");
        w.control<platform::DataNavigator>("dbnvEntreprises")->click(DataNavigator::Post);
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
        const QString code = store.field("ID_COURANT").asString();
        QVERIFY2(code.startsWith("Pro") && code.size() == 13, qPrintable(code));
        QCOMPARE(f.db.scalar("select C.CATEGORIES from ENTREPRISES E join ENTREPRISES_CATEGORIES C on "
                             "C.ID_ENTREPRISES = E.ID where E.NOM = 'Cartonnages Vial'")
                     .toString(),
                 QStringLiteral("Prospects"));
        QCOMPARE(f.db.scalar("select PAYS from ENTREPRISES where NOM = 'Cartonnages Vial'").toString(),
                 QStringLiteral("Italie"));
    }

    // Transports 03 has ID 103, passed as "ID" to the carrier pricing window; after the category
    // round trip empties the list, the button shows a message and opens nothing more.
    void infosTransporteurOpensTheCarriersPricingSettings()
    {
        CompaniesFixture f;
        TfEntreprises2015 &w = f.open();
        QVERIFY(w.cdsEntreprises->locate("NOM", "Transports 03"));
        QTest::mouseClick(w.control<QPushButton>("bInfosTransporteur"), Qt::LeftButton);
        QCOMPARE(f.navigation.windows.size(), 1);
        QCOMPARE(f.navigation.windows[0].id, QString(session::windows::TaxeTransport));
        QCOMPARE(f.navigation.windows[0].args.value("ID").toLongLong(), 103LL);

        w.control<QComboBox>("cbTypeComptes")->setCurrentText("Clients");
        w.control<QComboBox>("cbTypeComptes")->setCurrentText("Transporteurs"); // an empty list
        QTest::mouseClick(w.control<QPushButton>("bInfosTransporteur"), Qt::LeftButton);
        QCOMPARE(f.messages.texts, QStringList{"Veuillez séléctionner un transporteur au préalable"});
        QCOMPARE(f.navigation.windows.size(), 1);
    }

    // Client 200 gets postal code 74000; the city combo fills with both matching cities only while
    // it has focus, and empties when focus leaves while keeping the stored city.
    void cityListFollowsThePostalCode()
    {
        CompaniesFixture f;
        f.db.exec("update ENTREPRISES set CODE_POSTAL = '74000', VILLE = 'Annecy' where ID = 200");
        TfEntreprises2015 &w = f.open();
        w.control<QComboBox>("cbTypeComptes")->setCurrentText("Clients");
        QTest::keyClicks(w.control<QLineEdit>("eNomRecherche"), "Perrin");
        QTRY_COMPARE_WITH_TIMEOUT(f.listed(), 1, 2000);
        w.control<platform::DBComboBox>("DBcbVille")->setFocus();
        QTRY_VERIFY(w.control<platform::DBComboBox>("DBcbVille")->hasFocus());
        QCOMPARE(w.control<platform::DBComboBox>("DBcbVille")->count(), 2);
        QCOMPARE(w.control<platform::DBComboBox>("DBcbVille")->currentText(), QStringLiteral("Annecy"));
        w.control<platform::DBEdit>("dbeNom")->setFocus();
        QTRY_VERIFY(w.control<platform::DBEdit>("dbeNom")->hasFocus());
        QCOMPARE(w.control<platform::DBComboBox>("DBcbVille")->count(), 0);
        QCOMPARE(w.control<platform::DBComboBox>("DBcbVille")->currentText(), QStringLiteral("Annecy"));
    }

    // The French default locale is set only for the screenshot and the system locale is restored
    // afterward.
    void pictures()
    {
        if (qEnvironmentVariable("CADRELLE_SHOTS").isEmpty())
            QSKIP("CADRELLE_SHOTS names no folder");
        QLocale::setDefault(platform::frenchLocale());
        TestDatabase db(TestDatabase::Demo);
        MessageRecorder messages;
        TfEntreprises2015 w(WorkContext{.database = &db.db()});
        w.resize(1024, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(SaveScreenshot(w, "entreprises-2015"));
        QLocale::setDefault(QLocale::system());
    }
};
CADRELLE_TEST(TestEntreprises2015)

#include "tst_entreprises2015.moc"
