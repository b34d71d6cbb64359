/*
 * Tests an edit window built on one store of drivers over a test database. The edit bar's enabled
 * buttons follow the store between browsing and editing, and posting writes the row to the table.
 * Closing with an unposted edit follows the window's PendingEdit rule: post, cancel or ask.
 * Drivers declares two fields and its select and update SQL, and throws Abort in checkBeforeWrite
 * for the name "bloque". DriverWindow binds one DBEdit to NOM and opens the store in its
 * constructor. The tests read the window's messages through MessageRecorder, which is built with
 * the answer it gives to questions.
 */
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "db/TStore.h"
#include "db/ui/EditWindow.h"
#include "platform/Error.h"
#include "platform/dataware/DBEdit.h"
#include "platform/recordset/Abort.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The drivers, their name wider than the column (the database may refuse it); a name "bloque" is refused by
// the store's own check before any write.
class Drivers : public TStore
{
public:
    Drivers()
    {
        addField("ID", platform::FieldType::Integer);
        // The store's width for NOM is 60. The refused-write test types 40 characters, which its
        // comment calls wider than the column, so that refusal comes from the database and not
        // from this store.
        addField("NOM", platform::FieldType::String, 60);
        SetsqlSelect("select ID, NOM from CHAUFFEURS order by ID");
        // UPDATE OR INSERT ... MATCHING (ID) rewrites the row with the same ID, or inserts one if
        // none exists. Posting an edited row therefore replaces its NOM in place.
        SetsqlUpdate("UPDATE OR INSERT INTO CHAUFFEURS (ID, NOM) VALUES (:sID, :sNOM) MATCHING (ID)");
    }

protected:
    QString tableName() const override { return "CHAUFFEURS"; }
    // Throwing Abort here stops the post before any SQL runs. The close test for an edit that
    // cannot be posted relies on this to get a post that fails.
    void checkBeforeWrite() override
    {
        if (field("NOM").asString() == "bloque")
            throw platform::Abort();
    }
};

// The smallest window on the base: one store, its edit bar, one field, a close button.
class DriverWindow : public EditWindow
{
public:
    DriverWindow(const WorkContext &context, PendingEdit rule, OnClose onClose = OnClose::KeepOpen)
        : EditWindow(context)
    {
        // The rule decides what closing does with a pending edit. onClose decides whether the
        // store is closed along with the window (see the last test). setParent makes the window
        // the store's owner.
        drivers = store(new Drivers, "drivers", rule, onClose);
        drivers->setParent(this);
        auto *layout = new QVBoxLayout(this);
        // The bar gets the standard edit buttons plus Refresh. The first test clicks Refresh
        // through the name "nbRefresh".
        layout->addWidget(editBar(drivers, "bar", DataWindow::editButtons() << platform::DataNavigator::Refresh));
        auto *name = bind(named(new platform::DBEdit, "eNom"), drivers);
        name->setDataField("NOM");
        layout->addWidget(name);
        layout->addWidget(closeButton("bFermer"));
        // Opens the store after its controls are bound, so the window holds the table's rows as
        // soon as it is built (recordCount is 1 right after show).
        openStores({drivers});
    }
    Drivers *drivers;
};

// Expected enabled state of the five bar buttons, in the order checkBar reads them: insert, edit,
// delete, post, cancel.
struct BarState {
    bool insert, edit, remove, post, cancel;
};

void checkBar(const DriverWindow &w, BarState expected)
{
    QCOMPARE(w.control<QToolButton>("nbInsert")->isEnabled(), expected.insert);
    QCOMPARE(w.control<QToolButton>("nbEdit")->isEnabled(), expected.edit);
    QCOMPARE(w.control<QToolButton>("nbDelete")->isEnabled(), expected.remove);
    QCOMPARE(w.control<QToolButton>("nbPost")->isEnabled(), expected.post);
    QCOMPARE(w.control<QToolButton>("nbCancel")->isEnabled(), expected.cancel);
}

const BarState Browsing{true, true, true, false, false};
// While editing, insert and edit are off and post and cancel are on. Delete stays enabled in both
// states.
const BarState Editing{false, false, true, true, true};

void typeName(DriverWindow &w, const QString &text)
{
    auto *name = w.control<platform::DBEdit>("eNom");
    // selectAll makes the typed keys replace the current name instead of appending to it. The
    // first key puts the store into edit mode, which is the pending edit.
    name->selectAll();
    QTest::keyClicks(name, text);
}

} // namespace

// QTest::addColumn and QFETCH need the enum registered as a metatype.
Q_DECLARE_METATYPE(platform::DataWindow::PendingEdit)

class TestEditWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void barFollowsTheStoreAndThePostReachesTheDatabase()
    {
        TestDatabase tdb;
        tdb.exec("insert into CHAUFFEURS (ID, NOM) values (1, 'Lulu')");
        DriverWindow w(WorkContext{.database = &tdb.db()}, DriverWindow::PendingEdit::Post);
        w.show();
        QCOMPARE(w.drivers->recordCount(), 1);
        checkBar(w, Browsing);
        QVERIFY(!w.hasPendingEdit());

        // Counts pendingEditChanged signals: one when typing starts the edit (count 1), one more
        // when posting ends it (count 2).
        QSignalSpy pending(&w, &platform::DataWindow::pendingEditChanged);
        typeName(w, "Nico");
        checkBar(w, Editing);
        QVERIFY(w.hasPendingEdit());
        QCOMPARE(pending.count(), 1);

        QTest::mouseClick(w.control<QToolButton>("nbPost"), Qt::LeftButton);
        checkBar(w, Browsing);
        QVERIFY(!w.hasPendingEdit());
        QCOMPARE(pending.count(), 2);
        QCOMPARE(tdb.scalar("select NOM from CHAUFFEURS where ID = 1").toString(), QString("Nico"));

        // the bar's refresh reads the table again
        tdb.exec("insert into CHAUFFEURS (ID, NOM) values (2, 'Max')");
        QTest::mouseClick(w.control<QToolButton>("nbRefresh"), Qt::LeftButton);
        QCOMPARE(w.drivers->recordCount(), 2);
    }

    // Each row gives the rule, the answer the recorder returns, the questions expected on close,
    // and the NOM left in the table. Post stores "Nico" without asking, Cancel keeps "Lulu", and
    // Ask stores or drops the edit according to the answer.
    void closingWithAnEdit_data()
    {
        QTest::addColumn<platform::DataWindow::PendingEdit>("rule");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QString>("stored");
        using R = platform::DataWindow::PendingEdit;
        const QStringList none;
        const QStringList ask{"Enregistrer les modifications ?"};
        QTest::newRow("posted") << R::Post << false << none << "Nico";
        QTest::newRow("cancelled") << R::Cancel << true << none << "Lulu";
        QTest::newRow("asked, yes posts") << R::Ask << true << ask << "Nico";
        QTest::newRow("asked, no drops") << R::Ask << false << ask << "Lulu";
    }
    void closingWithAnEdit()
    {
        QFETCH(platform::DataWindow::PendingEdit, rule);
        QFETCH(bool, answer);
        TestDatabase tdb;
        tdb.exec("insert into CHAUFFEURS (ID, NOM) values (1, 'Lulu')");
        DriverWindow w(WorkContext{.database = &tdb.db()}, rule);
        w.show();
        typeName(w, "Nico");
        // Created after typing, so the recorder only sees what the close shows.
        MessageRecorder messages(answer);
        QTest::mouseClick(w.control<QPushButton>("bFermer"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QTEST(messages.texts, "questions");
        QTEST(tdb.scalar("select NOM from CHAUFFEURS where ID = 1").toString(), "stored");
        // Under every rule, the close leaves the store out of edit mode.
        QVERIFY(!w.drivers->isEditing());
    }

    // An edit its store will not post is never dropped silently: the window asks, and stays open on "non".
    void anEditThatCannotBePostedIsLostOnlyOnTheUsersWord()
    {
        TestDatabase tdb;
        tdb.exec("insert into CHAUFFEURS (ID, NOM) values (1, 'Lulu')");
        DriverWindow w(WorkContext{.database = &tdb.db()}, DriverWindow::PendingEdit::Post);
        w.show();
        typeName(w, "bloque");
        const QString question("Les modifications n'ont pas pu être enregistrées.\n"
                               "Fermer la fenêtre et abandonner les modifications ?");
        {
            MessageRecorder messages(false);
            // Answering no makes close() return false. The window stays visible and the store
            // keeps its unposted "bloque" edit.
            QVERIFY(!w.close());
            QCOMPARE(messages.texts, QStringList{question});
            QVERIFY(w.isVisible());
            QVERIFY(w.drivers->isEditing());
            QCOMPARE(w.drivers->field("NOM").asString(), QString("bloque"));
        }
        // The second close, answered yes, drops the edit. The field returns to "Lulu" and the
        // table never received "bloque".
        MessageRecorder messages(true);
        QVERIFY(w.close());
        QCOMPARE(messages.texts, QStringList{question});
        QVERIFY(!w.drivers->isEditing());
        QCOMPARE(w.drivers->field("NOM").asString(), QString("Lulu"));
        QCOMPARE(tdb.scalar("select NOM from CHAUFFEURS where ID = 1").toString(), QString("Lulu"));
    }

    void refusedWriteIsToldInFrenchAndTheTableKeepsItsRow()
    {
        TestDatabase tdb;
        tdb.exec("insert into CHAUFFEURS (ID, NOM) values (1, 'Lulu')");
        DriverWindow w(WorkContext{.database = &tdb.db()}, DriverWindow::PendingEdit::Post);
        w.show();
        typeName(w, QString(40, 'x')); // wider than the column
        MessageRecorder messages;
        QTest::mouseClick(w.control<QToolButton>("nbPost"), Qt::LeftButton);
        QCOMPARE(messages.texts.size(), 1);
        QCOMPARE(messages.kinds.value(0), platform::MessageKind::Warning);
        // A single warning is expected, prefixed "erreur: ", with the database's reason after the
        // prefix. The row keeps "Lulu".
        QVERIFY2(messages.last().startsWith("erreur: "), qPrintable(messages.last()));
        QVERIFY2(messages.last().size() > QString("erreur: ").size(), "the database's reason follows");
        QCOMPARE(tdb.scalar("select NOM from CHAUFFEURS where ID = 1").toString(), QString("Lulu"));
    }

    void storesFollowTheContextAndCloseWithTheWindowWhenDeclaredSo()
    {
        TestDatabase tdb;
        tdb.exec("insert into CHAUFFEURS (ID, NOM) values (1, 'Lulu')");
        DriverWindow kept(WorkContext{.database = &tdb.db()}, DriverWindow::PendingEdit::Post);
        // Both windows differ only in OnClose. Closing them shows that only the Close window
        // deactivates its store.
        DriverWindow closed(WorkContext{.database = &tdb.db()}, DriverWindow::PendingEdit::Post,
                            DriverWindow::OnClose::Close);
        QCOMPARE(kept.drivers->UIBDatabase(), &tdb.db());
        QCOMPARE(kept.context().database, &tdb.db());
        for (DriverWindow *w : {&kept, &closed}) {
            w->show();
            QCOMPARE(w->drivers->field("NOM").asString(), QString("Lulu"));
            // close() returns true because no edit is pending.
            QVERIFY(w->close());
        }
        QVERIFY(kept.drivers->isActive());
        QVERIFY(!closed.drivers->isActive());
    }
};
CADRELLE_TEST(TestEditWindow)

#include "tst_editwindow.moc"
