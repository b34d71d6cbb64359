/*
 * Exercises TcdsLivraisonsDocs, the store of documents attached to delivery orders in
 * LIVRAISONS_DOCUMENTS. Attachments are appended and posted through attach, listed per order with
 * FiltreByIDlivraisons, located and removed, and read back through a second store to prove what
 * was written. The cases also check that opening widens the DESCRIPTIONS column to 50 characters
 * without a message, and that the store keeps the expected select and upsert texts.
 */
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "deliveries/TcdsLivraisonsDocs.h"

#include <QTest>

namespace
{

// The explicit length of 19 keeps the embedded zero byte and everything after it; the round trip
// must return every byte.
const QByteArray kScan("%PDF-1.4\0\x80\xff scan", 19);

// Reads the declared character length of LIVRAISONS_DOCUMENTS.DESCRIPTIONS from the Firebird
// system tables, to see the column's width after opening.
int descriptionsWidth(TestDatabase &tdb)
{
    return tdb
        .scalar("select F.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS R join RDB$FIELDS F on F.RDB$FIELD_NAME = "
                "R.RDB$FIELD_SOURCE where R.RDB$RELATION_NAME = 'LIVRAISONS_DOCUMENTS' and R.RDB$FIELD_NAME = "
                "'DESCRIPTIONS'")
        .toInt();
}

// Appends and posts one attachment for the given order with every column filled, the ID left as
// the caller gives it.
void attach(TcdsLivraisonsDocs &docs, QVariant id, int order, const QString &label)
{
    docs.append();
    docs.field("ID").setValue(id);
    docs.field("ID_LIVRAISONS").setAsInteger(order);
    docs.field("DESCRIPTIONS").setAsString(label);
    docs.field("COMMENTAIRES").setAsString("reçu signé");
    docs.field("DOCUMENTS").setAsBytes(kScan);
    QVERIFY(docs.post());
}

} // namespace

class TestLivraisonsDocs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An ID of 0 or null asks for a fresh id: with the sequence restarted at 70 the posted record
    // gets 71, and a second store filtered on order 1001 reads back the label, the comment and the
    // exact bytes.
    void attachmentSavedWithFreshIdAndReadBack_data()
    {
        QTest::addColumn<QVariant>("id");
        QTest::newRow("0") << QVariant(0);
        QTest::newRow("empty") << QVariant();
    }
    void attachmentSavedWithFreshIdAndReadBack()
    {
        QFETCH(QVariant, id);
        TestDatabase tdb;
        tdb.exec("ALTER SEQUENCE GEN_LIVRAISONS_DOCUMENTS_ID RESTART WITH 70");
        TcdsLivraisonsDocs docs;
        docs.SetUIBDatabase(&tdb.db());
        docs.openEmpty();
        MessageRecorder messages;
        attach(docs, id, 1001, "bon de livraison signé.pdf");
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(docs.field("ID").asInteger(), 71);

        TcdsLivraisonsDocs again;
        again.SetUIBDatabase(&tdb.db());
        again.FiltreByIDlivraisons(1001);
        QCOMPARE(again.recordCount(), 1);
        QCOMPARE(again.field("DESCRIPTIONS").asString(), QString("bon de livraison signé.pdf"));
        QCOMPARE(again.field("COMMENTAIRES").asString(), QString("reçu signé"));
        QCOMPARE(again.field("DOCUMENTS").asBytes(), kScan);
        QVERIFY(!tdb.db().connected());
    }

    // Each filter replaces the previous list: order 1001 shows its two attachments, order 1002
    // none.
    void anotherOrdersAttachmentsAreNotShown()
    {
        TestDatabase tdb;
        TcdsLivraisonsDocs docs;
        docs.SetUIBDatabase(&tdb.db());
        docs.openEmpty();
        attach(docs, 0, 1001, "a.pdf");
        attach(docs, 0, 1001, "b.pdf");
        docs.FiltreByIDlivraisons(1001);
        QCOMPARE(docs.recordCount(), 2);
        docs.FiltreByIDlivraisons(1002);
        QCOMPARE(docs.recordCount(), 0);
    }

    // The table is recreated with DESCRIPTIONS at 30 characters; every opening must leave it at
    // 50, keep the existing row and show no message, both when it widens and when it is wide
    // already.
    void openingWidensTheLabelColumn()
    {
        TestDatabase tdb;
        tdb.exec("drop table LIVRAISONS_DOCUMENTS");
        tdb.exec("create table LIVRAISONS_DOCUMENTS (ID integer not null primary key, ID_LIVRAISONS integer, "
                 "DESCRIPTIONS varchar(30), COMMENTAIRES blob sub_type 1, DOCUMENTS blob sub_type 0)");
        tdb.exec("insert into LIVRAISONS_DOCUMENTS (ID, ID_LIVRAISONS, DESCRIPTIONS) values (1, 5, 'ancien')");
        MessageRecorder messages;
        for (int opening = 0; opening < 2; ++opening) { // the second time the column is 50 already
            TcdsLivraisonsDocs docs;
            docs.SetUIBDatabase(&tdb.db());
            docs.open();
            QCOMPARE(docs.recordCount(), 1);
            QCOMPARE(descriptionsWidth(tdb), 50);
        }
        QCOMPARE(messages.texts, QStringList());
    }

    // locate positions the store on ID 1, and remove deletes that row only, leaving 'b'.
    void deleteRemovesTheAttachment()
    {
        TestDatabase tdb;
        tdb.exec("insert into LIVRAISONS_DOCUMENTS (ID, ID_LIVRAISONS, DESCRIPTIONS) values (1, 5, 'a')");
        tdb.exec("insert into LIVRAISONS_DOCUMENTS (ID, ID_LIVRAISONS, DESCRIPTIONS) values (2, 5, 'b')");
        TcdsLivraisonsDocs docs;
        docs.SetUIBDatabase(&tdb.db());
        docs.FiltreByIDlivraisons(5);
        QVERIFY(docs.locate("ID", 1));
        QVERIFY(docs.remove());
        QCOMPARE(tdb.count("LIVRAISONS_DOCUMENTS"), 1);
        QCOMPARE(tdb.scalar("select DESCRIPTIONS from LIVRAISONS_DOCUMENTS").toString(), QString("b"));
    }

    // The write is an UPDATE OR INSERT matching on ID, so posting a record whose ID exists
    // replaces that row instead of adding one.
    void storeKeepsItsStatementTexts()
    {
        TcdsLivraisonsDocs docs;
        QCOMPARE(docs.sqlSelect(), QString("select * from LIVRAISONS_DOCUMENTS"));
        QCOMPARE(docs.sqlUpdate(), QString("UPDATE OR INSERT INTO LIVRAISONS_DOCUMENTS(ID, ID_LIVRAISONS, DESCRIPTIONS, "
                                           "COMMENTAIRES, DOCUMENTS) VALUES (:sID, :sID_LIVRAISONS, :sDESCRIPTIONS, "
                                           ":sCOMMENTAIRES, :sDOCUMENTS) MATCHING(ID) "));
    }
};
CADRELLE_TEST(TestLivraisonsDocs)

#include "tst_livraisonsdocs.moc"
