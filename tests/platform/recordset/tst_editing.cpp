/*
 * Checks RecordSet's edit cycle: the order of its before and after events and the state each one
 * sees, how Abort and other exceptions end an operation, value conversion on write, where insert,
 * append and delete leave the cursor, eof and bof, locate, lookup and bookmarks, calculated
 * fields, and the signals sent to observers. traceEvents hooks every event so it appends
 * "event:state" to a list, and a test compares that list to the sequence it expects. namesOnly
 * returns a set that is not yet opened, with an ID and a NOM field.
 */
#include "MessageRecorder.h"
#include "RecordSetFixture.h"
#include "TestRegistry.h"

#include "platform/Error.h"

#include <QSignalSpy>
#include <QTest>

using platform::Abort;
using platform::Currency;
using platform::FieldType;
using platform::RecordSet;
using State = RecordSet::State;

namespace
{

// Gives the text used in the trace; a value outside the listed states yields an empty string.
QString stateName(State s)
{
    switch (s) {
    case State::Inactive:
        return "Inactive";
    case State::Browse:
        return "Browse";
    case State::Edit:
        return "Edit";
    case State::Insert:
        return "Insert";
    case State::CalcFields:
        return "CalcFields";
    }
    return {};
}

// Records "event:state" for every event of the set.
void traceEvents(RecordSet &set, QStringList &trace)
{
    // Each handler holds trace by reference, so the list must stay alive for as long as the set
    // can fire events.
    auto record = [&trace](const char *name) {
        return [&trace, name](RecordSet &s) { trace << QString(name) + ":" + stateName(s.state()); };
    };
    set.beforeOpen = record("beforeOpen");
    set.afterOpen = record("afterOpen");
    set.beforeClose = record("beforeClose");
    set.afterClose = record("afterClose");
    set.beforeInsert = record("beforeInsert");
    set.onNewRecord = record("onNewRecord");
    set.afterInsert = record("afterInsert");
    set.beforeEdit = record("beforeEdit");
    set.afterEdit = record("afterEdit");
    // beforePost and beforeDelete also log the current NOM, so the trace shows which record those
    // events see.
    set.beforePost = [&trace](RecordSet &s) {
        trace << "beforePost:" + stateName(s.state()) + ":" + s.field("NOM").asString();
    };
    set.afterPost = record("afterPost");
    set.beforeCancel = record("beforeCancel");
    set.afterCancel = record("afterCancel");
    set.beforeDelete = [&trace](RecordSet &s) {
        trace << "beforeDelete:" + stateName(s.state()) + ":" + s.field("NOM").asString();
    };
    set.afterDelete = record("afterDelete");
    set.beforeScroll = record("beforeScroll");
    set.afterScroll = record("afterScroll");
}

std::unique_ptr<RecordSet> namesOnly()
{
    auto set = std::make_unique<RecordSet>();
    set->addField("ID", FieldType::Integer);
    set->addField("NOM", FieldType::String, 20);
    return set;
}

} // namespace

class TestRecordSetEditing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An append fires beforeInsert and beforeScroll in Browse, then onNewRecord, afterInsert and
    // afterScroll in Insert. beforePost sees the new name while still in Insert. Cancel restores
    // "Dupont". beforeDelete still sees the record that is going away.
    void eventsFireInTheirStates()
    {
        auto set = namesOnly();
        QStringList trace;
        traceEvents(*set, trace);
        set->open();
        QCOMPARE(trace, QStringList({"beforeOpen:Inactive", "afterOpen:Browse"}));

        trace.clear();
        QVERIFY(set->append());
        set->field("NOM").setAsString("Dupont");
        QVERIFY(set->post());
        QCOMPARE(trace,
                 QStringList({"beforeInsert:Browse", "beforeScroll:Browse", "onNewRecord:Insert", "afterInsert:Insert",
                              "afterScroll:Insert", "beforePost:Insert:Dupont", "afterPost:Browse"}));

        trace.clear();
        QVERIFY(set->edit());
        set->field("NOM").setAsString("Durand");
        QVERIFY(set->cancel());
        QCOMPARE(set->field("NOM").asString(), QString("Dupont"));
        QCOMPARE(trace,
                 QStringList({"beforeEdit:Browse", "afterEdit:Edit", "beforeCancel:Edit", "afterCancel:Browse"}));

        trace.clear();
        QVERIFY(set->remove());
        QCOMPARE(trace, QStringList({"beforeDelete:Browse:Dupont", "beforeScroll:Browse", "afterDelete:Browse",
                                     "afterScroll:Browse"}));

        trace.clear();
        set->close();
        QCOMPARE(trace, QStringList({"beforeClose:Browse", "afterClose:Inactive"}));
    }

    // Each row names an operation whose handler throws Abort.
    void abortCancelsSilentlyAndKeepsState_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("post") << "post";
        QTest::newRow("delete") << "delete";
        QTest::newRow("edit") << "edit";
        QTest::newRow("append") << "append";
        QTest::newRow("new record") << "newrecord";
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("scroll") << "scroll";
        QTest::newRow("open") << "open";
    }
    // An Abort makes the operation return false without any message being recorded. Rows and
    // position are left as they were. The state is unchanged, and for open it stays Inactive.
    void abortCancelsSilentlyAndKeepsState()
    {
        QFETCH(QString, operation);
        MessageRecorder messages;
        auto set = deliveries({"1;Alpha;10;1", "2;Beta;20;2"});
        auto abort = [](RecordSet &) { throw Abort(); };
        // Stays true only if no branch sets it, which would fail the check below.
        bool done = true;
        State expected = State::Browse;
        if (operation == "post") {
            set->beforePost = abort;
            set->edit();
            set->field("NOM").setAsString("Gamma");
            done = set->post();
            expected = State::Edit;
            QCOMPARE(set->field("NOM").asString(), QString("Gamma")); // the edit is kept, not posted
            // The aborted post leaves the set in Edit with "Gamma" kept, so it is cancelled to get
            // back to Browse, the state checked for this row.
            set->cancel();
        } else if (operation == "delete") {
            set->beforeDelete = abort;
            done = set->remove();
        } else if (operation == "edit") {
            set->beforeEdit = abort;
            done = set->edit();
        } else if (operation == "append") {
            set->beforeInsert = abort;
            done = set->append();
        } else if (operation == "newrecord") {
            set->onNewRecord = abort;
            done = set->append();
        } else if (operation == "cancel") {
            set->beforeCancel = abort;
            set->edit();
            set->field("NOM").setAsString("Gamma");
            done = set->cancel();
            expected = State::Edit;
            // With the handler cleared, the second cancel goes through and returns the set to
            // Browse.
            set->beforeCancel = nullptr;
            set->cancel();
        } else if (operation == "scroll") {
            set->beforeScroll = abort;
            done = set->next();
        } else if (operation == "open") {
            set->close();
            set->beforeOpen = abort;
            done = set->open();
            expected = State::Inactive;
        }
        QVERIFY(!done);
        QCOMPARE(set->state(), operation == "post" || operation == "cancel" ? State::Browse : expected);
        QVERIFY(messages.texts.isEmpty());
        // The aborted open leaves the set closed, so there are no rows or position to check.
        if (operation != "open") {
            QCOMPARE(column(*set, "NOM"), QStringList({"Alpha", "Beta"}));
            QCOMPARE(set->recNo(), 1);
        }
    }

    // A platform::Error from beforePost propagates and leaves the set in Edit with the change
    // intact. An exception from afterPost propagates too, but by then the record is stored and the
    // set is in Browse.
    void otherExceptionsCancelAndPropagate()
    {
        auto set = deliveries({"1;Alpha;10;1"});
        set->beforePost = [](RecordSet &) { throw platform::Error("refusé"); };
        set->edit();
        set->field("NOM").setAsString("Gamma");
        QVERIFY_THROWS_EXCEPTION(platform::Error, set->post());
        QCOMPARE(set->state(), State::Edit);
        set->cancel();
        QCOMPARE(set->field("NOM").asString(), QString("Alpha"));

        set->afterPost = [](RecordSet &) { throw std::runtime_error("après"); };
        set->beforePost = nullptr;
        set->edit();
        set->field("NOM").setAsString("Delta");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, set->post());
        QCOMPARE(set->state(), State::Browse); // the post itself was done
        QCOMPARE(set->field("NOM").asString(), QString("Delta"));
    }

    // Writing in Browse raises with this message. A read-only field refuses writes even in Edit,
    // and field() raises on an unknown name. findField matches "nom" to NOM without regard to case
    // and returns the same Field.
    void writingOutsideEditModeRaises()
    {
        auto set = deliveries({"1;Alpha;10;1"});
        try {
            set->field("NOM").setAsString("x");
            QFAIL("no error");
        } catch (const platform::Error &e) {
            QCOMPARE(e.message(), QString("Le jeu de données n'est pas en mode édition"));
        }
        QVERIFY_THROWS_EXCEPTION(platform::Error, set->post());
        set->field("ID").setReadOnly(true);
        set->edit();
        QVERIFY_THROWS_EXCEPTION(platform::Error, set->field("ID").setAsInteger(5));
        QVERIFY_THROWS_EXCEPTION(platform::Error, set->field("INCONNU"));
        QVERIFY(set->findField("nom") == &set->field("NOM"));
    }

    // The required check runs before beforePost, so the handler never runs on a record that fails
    // it, and the set stays in Insert so the value can still be given.
    void requiredFieldsAreCheckedBeforeAnyHandler()
    {
        auto set = deliveries();
        set->field("NOM").setRequired(true);
        bool written = false;
        set->beforePost = [&written](RecordSet &) { written = true; };
        set->append();
        set->field("ID").setAsInteger(1);
        try {
            set->post();
            QFAIL("posted without a name");
        } catch (const platform::Error &e) {
            QCOMPARE(e.message(), QString("Le champ 'NOM' doit avoir une valeur"));
        }
        QVERIFY(!written);
        QCOMPARE(set->state(), State::Insert);
        set->field("NOM").setAsString("Alpha");
        QVERIFY(set->post());
        QVERIFY(written);
    }

    // Values set by onNewRecord don't count as changes. Moving away drops an untouched new record
    // and posts a changed one. On an empty set, edit starts an insert instead.
    void navigationPostsOrCancelsThePendingRecord()
    {
        auto set = deliveries({"1;Alpha;10;1"});
        set->onNewRecord = [](RecordSet &s) { s.field("NOM").setAsString("défaut"); };
        set->append();
        QVERIFY(!set->isModified()); // values of onNewRecord are defaults
        set->first();                // an untouched new record goes away
        QCOMPARE(set->recordCount(), 1);
        set->append();
        set->field("ID").setAsInteger(2);
        set->first(); // a modified one is posted
        QCOMPARE(column(*set, "NOM"), QStringList({"Alpha", "défaut"}));
        set->edit(); // edit on an empty set appends: checked on an emptied one
        set->cancel();
        set->emptyDataSet();
        QVERIFY(set->isEmpty());
        QVERIFY(set->edit());
        QCOMPARE(set->state(), State::Insert);
    }

    // insert at record 2 places the new row at position 2. rowCount counts the pending row but
    // recordCount does not. Trace: A B C, then insert X at 2 gives A X B C, append Z gives A X B C
    // Z, and insert Y at 2 gives A Y X B C Z. Cancelling a later insert at 2 leaves record 2, Y,
    // current.
    void insertGoesBeforeCurrentAndAppendAtEnd()
    {
        auto set = deliveries({"1;A;1;1", "2;B;1;1", "3;C;1;1"});
        set->setRecNo(2);
        set->insert();
        QCOMPARE(set->recNo(), 2);
        QCOMPARE(set->rowCount(), 4);
        QCOMPARE(set->recordCount(), 3); // the record being inserted is not counted
        set->field("NOM").setAsString("X");
        set->post();
        set->append();
        set->field("NOM").setAsString("Z");
        set->post();
        QCOMPARE(column(*set, "NOM"), QStringList({"A", "X", "B", "C", "Z"}));
        set->setRecNo(2);
        set->insert();
        set->field("NOM").setAsString("Y");
        set->post();
        QCOMPARE(column(*set, "NOM"), QStringList({"A", "Y", "X", "B", "C", "Z"}));
        set->setRecNo(2);
        set->insert();
        set->cancel();
        QCOMPARE(set->recNo(), 2);
        QCOMPARE(set->field("NOM").asString(), QString("Y"));
    }

    // From A B C with B current, deleting B moves to C. Deleting C, the last record, falls back to
    // A. Deleting A empties the set, and a delete on an empty set raises.
    void deleteMovesToTheFollowingRecord()
    {
        auto set = deliveries({"1;A;1;1", "2;B;1;1", "3;C;1;1"});
        set->setRecNo(2);
        set->remove();
        QCOMPARE(set->field("NOM").asString(), QString("C"));
        set->remove();
        QCOMPARE(set->field("NOM").asString(), QString("A"));
        set->remove();
        QVERIFY(set->isEmpty());
        QVERIFY(set->eof() && set->bof());
        QVERIFY_THROWS_EXCEPTION(platform::Error, set->remove());
    }

    // eof becomes true after next passes the last record, and bof after prior passes the first. On
    // an empty set both are true, next returns false and fields read null.
    void walksTheViewWithEofAndBof()
    {
        auto set = deliveries({"1;A;1;1", "2;B;1;1", "3;C;1;1"});
        QStringList seen;
        for (set->first(); !set->eof(); set->next())
            seen << set->field("NOM").asString();
        QCOMPARE(seen, QStringList({"A", "B", "C"}));
        seen.clear();
        for (set->last(); !set->bof(); set->prior())
            seen << set->field("NOM").asString();
        QCOMPARE(seen, QStringList({"C", "B", "A"}));
        auto empty = deliveries();
        QVERIFY(empty->eof() && empty->bof());
        QVERIFY(!empty->next());
        QVERIFY(empty->field("NOM").isNull());
    }

    // In locate's options, the first flag lets "durand" match "Durand" and the second lets "Mar"
    // match "Martin". A failed search stays where it is. With "ID;PRIX", each value is converted
    // to its field's type, so "20,50" matches 20,5. A value that does not convert makes locate
    // return false instead of raising. lookup returns one value, or a list for several fields, or
    // null when nothing matches, and it never moves. Deleting a bookmarked record makes the
    // bookmark invalid, and going to it then raises.
    void locatesAndLooksUp()
    {
        auto set = deliveries({"1;Dupont;10;1", "2;Durand;20,5;2", "3;Martin;30;3"});
        QVERIFY(set->locate("NOM", "durand", {true, false}));
        QCOMPARE(set->recNo(), 2);
        QVERIFY(!set->locate("NOM", "durand"));
        QCOMPARE(set->recNo(), 2); // a failed search does not move
        QVERIFY(set->locate("NOM", "Mar", {false, true}));
        QCOMPARE(set->field("ID").asInteger(), 3);
        QVERIFY(set->locate("ID;PRIX", {2, "20,50"}));
        QVERIFY(set->locate("PRIX", QVariant::fromValue(Currency::fromUnits(10))));
        QCOMPARE(set->recNo(), 1);
        QVERIFY(!set->locate("ID", "pas un nombre"));
        QCOMPARE(set->lookup("ID", {3}, "NOM"), QVariant("Martin"));
        QCOMPARE(set->lookup("ID", {3}, "NOM;ID"), QVariant(QVariantList{"Martin", 3}));
        QVERIFY(set->lookup("ID", {9}, "NOM").isNull());
        QCOMPARE(set->recNo(), 1); // lookup does not move

        const RecordSet::Bookmark mark = set->bookmark();
        set->last();
        QVERIFY(set->bookmarkValid(mark));
        set->gotoBookmark(mark);
        QCOMPARE(set->field("NOM").asString(), QString("Dupont"));
        set->remove();
        QVERIFY(!set->bookmarkValid(mark));
        QVERIFY_THROWS_EXCEPTION(platform::Error, set->gotoBookmark(mark));
    }

    // The write trims " 12 " to 12, raises on "douze", and turns empty text into null. Text is cut
    // to the field's 20 characters. Currency keeps four decimals: setAsFloat(0.1) stores raw 1000,
    // and "1 234,56" stores 12345600. Writing a date-time to a Date field keeps only the date.
    // Boolean text reads back as "True", and a cleared boolean reads false.
    void convertsValuesLikeADataAwareSet()
    {
        auto set = deliveries();
        set->append();
        set->field("ID").setAsString(" 12 ");
        QCOMPARE(set->field("ID").value(), QVariant(12));
        QVERIFY_THROWS_EXCEPTION(platform::Error, set->field("ID").setAsString("douze"));
        set->field("ID").setAsString("");
        QVERIFY(set->field("ID").isNull());
        set->field("NOM").setAsString("Un nom beaucoup trop long pour le champ");
        QCOMPARE(set->field("NOM").asString(), QString("Un nom beaucoup trop"));
        set->field("NOM").setAsString("42");
        QCOMPARE(set->field("NOM").asInteger(), 42);
        set->field("PRIX").setValue(3);
        QCOMPARE(set->field("PRIX").asCurrency(), Currency::fromUnits(3));
        set->field("PRIX").setAsFloat(0.1);
        QCOMPARE(set->field("PRIX").asCurrency().raw(), qint64(1000));
        set->field("PRIX").setAsString("1 234,56");
        QCOMPARE(set->field("PRIX").asFloat(), 1234.56);
        set->field("POIDS").setAsString("12,5");
        QCOMPARE(set->field("POIDS").asFloat(), 12.5);
        set->field("LIVRE").setAsString("15/03/2018");
        QCOMPARE(set->field("LIVRE").asDate(), QDate(2018, 3, 15));
        QCOMPARE(set->field("LIVRE").asDateTime(), QDateTime(QDate(2018, 3, 15), QTime(0, 0)));
        set->field("LIVRE").setAsDateTime(QDateTime(QDate(2018, 3, 16), QTime(14, 2)));
        QCOMPARE(set->field("LIVRE").value(), QVariant(QDate(2018, 3, 16)));
        set->field("ACTIF").setAsString("True");
        QVERIFY(set->field("ACTIF").asBoolean());
        QCOMPARE(set->field("ACTIF").asString(), QString("True"));
        QVERIFY_THROWS_EXCEPTION(platform::Error, set->field("ACTIF").setAsString("peut-être"));
        set->field("ACTIF").clear();
        QVERIFY(!set->field("ACTIF").asBoolean());
        QVERIFY(set->field("LIVRE").asDate().isNull() == false);
        set->post();
        QCOMPARE(set->field("PRIX").value().value<Currency>().raw(), qint64(12345600));
    }

    void calculatedFieldsFollowTheirRecord()
    {
        auto set = std::make_unique<RecordSet>();
        set->addField("PRIX", FieldType::Currency);
        set->addCalculatedField("TTC", FieldType::Currency);
        int calls = 0;
        set->onCalcFields = [&calls](RecordSet &s) {
            ++calls;
            QCOMPARE(s.state(), State::CalcFields);
            // 10,00 times 1,2 (fromScaled(12, 1)) gives 12.
            s.field("TTC").setAsCurrency(s.field("PRIX").asCurrency() * Currency::fromScaled(12, 1));
        };
        set->open();
        set->append();
        set->field("PRIX").setAsString("10,00");
        // Each write to PRIX during the edit reruns onCalcFields, in the CalcFields state, so TTC
        // is current before the post and valueAt reads it at column 1.
        QCOMPARE(set->field("TTC").asCurrency(), Currency::fromUnits(12)); // recomputed while editing
        QCOMPARE(set->valueAt(0, 1).value<Currency>(), Currency::fromUnits(12));
        set->post();
        QCOMPARE(set->state(), State::Browse);
        QCOMPARE(set->field("TTC").asCurrency(), Currency::fromUnits(12));
        // A calculated field can only be written from onCalcFields.
        QVERIFY_THROWS_EXCEPTION(platform::Error, set->field("TTC").setAsInteger(1));

        // Writing a stored field from onCalcFields raises, so the write to PRIX below, which
        // reruns the handler, throws.
        set->onCalcFields = [](RecordSet &s) { s.field("PRIX").setAsInteger(1); };
        set->edit();
        QVERIFY_THROWS_EXCEPTION(platform::Error, set->field("PRIX").setAsInteger(2));
        QVERIFY(calls > 0);
    }

    // Rows appended in afterOpen bring one viewReset and no rowInserted. disableControls nests, so
    // two calls need two enableControls, and only the last one sends a reset. Once enabled, an
    // append sends rowInserted with its row, 4 here, and a field write sends fieldChanged with row
    // 4 and column 0.
    void observersHearOnceWhileControlsAreDisabled()
    {
        auto set = namesOnly();
        QSignalSpy resets(set.get(), &RecordSet::viewReset);
        QSignalSpy inserted(set.get(), &RecordSet::rowInserted);
        QSignalSpy fields(set.get(), &RecordSet::fieldChanged);
        set->afterOpen = [](RecordSet &s) {
            for (int i = 1; i <= 3; ++i) {
                s.append();
                s.field("ID").setAsInteger(i);
                s.post();
            }
        };
        set->open();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(set->recordCount(), 3);

        set->disableControls();
        set->disableControls();
        set->append();
        set->field("ID").setAsInteger(4);
        set->post();
        set->enableControls();
        QCOMPARE(resets.count(), 1); // still disabled once
        set->enableControls();
        QCOMPARE(resets.count(), 2);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(fields.count(), 0);

        set->append();
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.first().first().toInt(), 4);
        set->field("ID").setAsInteger(5);
        QCOMPARE(fields.count(), 1);
        QCOMPARE(fields.first(), QVariantList({4, 0}));
    }
};
CADRELLE_TEST(TestRecordSetEditing)
#include "tst_editing.moc"
