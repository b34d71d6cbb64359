/*
 * Checks RecordSet indexes. Named indexes sort the view ascending or descending, optionally
 * ignoring case, with equal keys kept in insertion order and ties broken by extra fields; clearing
 * the index restores the natural order. Index names match whatever their case, and unknown or
 * duplicate names throw. Sorting keeps the current record, which a post moves to its new sorted
 * place while row signals report the move.
 */
#include "RecordSetFixture.h"
#include "TestRegistry.h"

#include "platform/Error.h"

#include <QSignalSpy>
#include <QTest>

using platform::RecordSet;

class TestRecordSetIndexes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sortsByNamedIndexesAndBack()
    {
        auto set = deliveries({"1;Martin;30;1", "2;dupont;10;2", "3;Bernard;20;3", "4;Martin;5;4", "5;Alain;20;5"});
        // The third argument marks descending order, as findIndex confirms below. The fourth set
        // to true makes the NOM order ignore case, which is why 'dupont' sorts between Bernard and
        // Martin.
        set->addIndex("NOM__IdxA", "NOM", false, true);
        set->addIndex("NOM__IdxD", "NOM", true, true);
        set->addIndex("PRIX__IdxA", "PRIX;ID");
        QSignalSpy resets(set.get(), &RecordSet::viewReset);

        set->setIndexName("NOM__IdxA");
        // Alain(5), Bernard(3), dupont(2), Martin(1), Martin(4).
        QCOMPARE(column(*set, "ID"), QStringList({"5", "3", "2", "1", "4"})); // equal names keep their order
        QCOMPARE(set->indexName(), QString("NOM__IdxA"));
        QCOMPARE(resets.count(), 1);

        set->setIndexName("nom__idxd");
        // Descending order still keeps the two Martins as 1 then 4, and the index is found from
        // its lower-case name.
        QCOMPARE(column(*set, "ID"), QStringList({"1", "4", "2", "3", "5"}));

        set->setIndexName("PRIX__IdxA");
        // The prices are 5, 10, 20, 20, 30, and the tie at 20 is broken by ID, putting 3 before 5.
        QCOMPARE(column(*set, "ID"), QStringList({"4", "2", "3", "5", "1"}));

        set->setIndexName("");
        QCOMPARE(column(*set, "ID"), QStringList({"1", "2", "3", "4", "5"}));

        // Sorting by field names drops the named index; the POIDS values run 1 to 5, so the order
        // is the natural one.
        set->setIndexFieldNames("POIDS");
        QCOMPARE(column(*set, "ID"), QStringList({"1", "2", "3", "4", "5"}));
        QVERIFY(set->indexName().isEmpty());

        QVERIFY_THROWS_EXCEPTION(platform::Error, set->setIndexName("ABSENT"));
        // A name differing only in case counts as a duplicate, since index lookup ignores case.
        QVERIFY_THROWS_EXCEPTION(platform::Error, set->addIndex("NOM__IDXA", "NOM"));
        QVERIFY(set->findIndex("nom__idxa") != nullptr);
        QCOMPARE(set->findIndex("NOM__IdxD")->descending, true);
    }

    void caseInsensitiveIndexKeepsEqualKeysInOrder()
    {
        auto set = deliveries({"1;b;1;1", "2;B;1;1", "3;a;1;1", "4;A;1;1"});
        set->addIndex("ci", "NOM", false, true);
        set->setIndexName("ci");
        // a and A come before b and B, and inside each pair the original order stays.
        QCOMPARE(column(*set, "ID"), QStringList({"3", "4", "1", "2"}));
    }

    void keepsTheCurrentRecordAndResortsOnPost()
    {
        auto set = deliveries({"1;Martin;30;1", "2;Dupont;10;2", "3;Bernard;20;3"});
        // Dupont is made current before the index exists; once sorted as Bernard, Dupont, Martin
        // it is second.
        set->locate("NOM", "Dupont");
        set->addIndex("NOM__IdxA", "NOM");
        set->setIndexName("NOM__IdxA");
        QCOMPARE(set->field("NOM").asString(), QString("Dupont")); // re-sorting keeps the record
        QCOMPARE(set->recNo(), 2);

        QSignalSpy removed(set.get(), &RecordSet::rowRemoved);
        QSignalSpy inserted(set.get(), &RecordSet::rowInserted);
        set->edit();
        set->field("NOM").setAsString("Zola");
        set->post();
        QCOMPARE(column(*set, "NOM"), QStringList({"Bernard", "Martin", "Zola"}));
        QCOMPARE(set->recNo(), 3);
        QCOMPARE(removed.count(), 1);
        // The signals carry zero-based rows: Dupont leaves row 1 and, renamed Zola, enters row 2,
        // which is recNo 3.
        QCOMPARE(removed.first().first().toInt(), 1);
        QCOMPARE(inserted.first().first().toInt(), 2);

        set->append();
        set->field("NOM").setAsString("Albert");
        set->post();
        QCOMPARE(column(*set, "NOM"), QStringList({"Albert", "Bernard", "Martin", "Zola"}));
        QCOMPARE(set->field("NOM").asString(), QString("Albert"));
        set->setIndexName("");
        // Without an index the natural order returns: the edited record keeps its place, and
        // Albert stays last, where it was appended.
        QCOMPARE(column(*set, "NOM"), QStringList({"Martin", "Zola", "Bernard", "Albert"}));
    }
};
CADRELLE_TEST(TestRecordSetIndexes)
#include "tst_indexes.moc"
