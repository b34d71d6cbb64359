/*
 * Tests the data-aware controls bound to the clients() record set. TestBoundControls covers
 * DBEdit, DBComboBox, DBMemo and DBText; TestDBImage covers DBImage on the graphic field;
 * TestDBCardList covers DBCardList with one DBCard per record. Each test binds a control with
 * setDataSource and then setDataField, moves or edits the set, and checks two things: that the
 * control follows the current record, and that user input puts the set into Edit and writes the
 * field. Messages go to a MessageRecorder so that refusals can be counted, and amounts are shown
 * under the French locale set in initTestCase.
 */
#include "Clients.h"
#include "MessageRecorder.h"
#include "TestRegistry.h"
#include "platform/dataware/DBCard.h"
#include "platform/dataware/DBCardList.h"
#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DBImage.h"
#include "platform/dataware/DBMemo.h"
#include "platform/dataware/DBText.h"
#include "platform/desktop/Desktop.h"

#include <QBuffer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

class TestBoundControls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(frenchLocale()); }

    void editShowsFormattedValueAndFollowsRecord()
    {
        auto set = clients();
        DBEdit prix, nom;
        prix.setDataSource(set.get());
        prix.setDataField("PRIX");
        nom.setDataSource(set.get());
        nom.setDataField("NOM");
        // 12.5 shown through PRIX's '#.00' format under the French locale reads '12,50'; maxLength
        // comes from NOM's declared size of 30.
        QCOMPARE(prix.text(), QString("12,50"));
        QCOMPARE(nom.text(), QString("Durand"));
        QCOMPARE(nom.maxLength(), 30);
        set->next();
        QCOMPARE(prix.text(), QString("1200,00"));
        QCOMPARE(nom.text(), QString("Martin"));
        // Closing the set leaves no current record, and the bound edits clear.
        set->close();
        QCOMPARE(nom.text(), QString());
    }

    void typingWritesTheField()
    {
        auto set = clients();
        DBEdit nom;
        nom.setDataSource(set.get());
        nom.setDataField("VILLE");
        // Selecting all first makes the typed text replace 'Lyon' rather than extend it; the first
        // key already puts the set into Edit, and each key writes the field.
        nom.selectAll();
        QTest::keyClicks(&nom, "Metz");
        QCOMPARE(set->state(), RecordSet::State::Edit);
        QCOMPARE(set->field("VILLE").asString(), QString("Metz"));
        QCOMPARE(nom.text(), QString("Metz"));
        set->post();
        // Moving away and back rereads the posted record, showing that the value reached the set
        // and not only the edit.
        set->next();
        set->first();
        QCOMPARE(nom.text(), QString("Metz"));
    }

    void wrongNumberIsReportedWhenLeaving()
    {
        MessageRecorder messages;
        auto set = clients();
        DBEdit prix;
        prix.setDataSource(set.get());
        prix.setDataField("PRIX");
        prix.clear();
        QTest::keyClicks(&prix, "12x");
        QVERIFY(messages.texts.isEmpty()); // not while typing
        // '12x' is not a valid amount, and the error is reported only once the edit finishes, so
        // editingFinished is emitted by hand instead of moving focus.
        emit prix.editingFinished();
        QCOMPARE(messages.texts.size(), 1);
    }

    void readOnlyEditDoesNotWrite()
    {
        auto set = clients();
        DBEdit nom;
        nom.setDataSource(set.get());
        nom.setDataField("NOM");
        // A read-only edit ignores keys, so the set stays in Browse with its value untouched.
        nom.setReadOnly(true);
        QTest::keyClicks(&nom, "X");
        QCOMPARE(set->state(), RecordSet::State::Browse);
        QCOMPARE(set->field("NOM").asString(), QString("Durand"));
    }

    void comboBoxFixedListAndFreeText()
    {
        auto set = clients();
        DBComboBox role;
        role.addItems({"admin", "manager", "SuperUser"});
        role.setFixedList(true);
        role.setDataSource(set.get());
        role.setDataField("ROLE");
        // ROLE is empty on each built record, so the fixed-list combo starts with no item;
        // Key_Down picks the first item, 'admin', and writes it.
        QCOMPARE(role.currentIndex(), -1);
        QTest::keyClick(&role, Qt::Key_Down);
        QCOMPARE(set->field("ROLE").asString(), QString("admin"));
        set->post();

        DBComboBox ville;
        ville.addItems({"Lyon", "Lille"});
        ville.setDataSource(set.get());
        ville.setDataField("VILLE");
        // The free-text combo shows the field's value whether or not an item holds it: 'Lyon'
        // here, and 'Brest' after next().
        QCOMPARE(ville.currentText(), QString("Lyon"));
        ville.lineEdit()->selectAll();
        QTest::keyClicks(ville.lineEdit(), "Valence");
        QCOMPARE(set->field("VILLE").asString(), QString("Valence"));
        set->next();
        QCOMPARE(ville.currentText(), QString("Brest"));
        // ROLE is empty on the second client too, so the fixed-list combo returns to index -1.
        QCOMPARE(role.currentIndex(), -1);
    }

    void memoWritesText()
    {
        auto set = clients();
        DBMemo notes;
        notes.setDataSource(set.get());
        notes.setDataField("NOTES");
        QTest::keyClicks(&notes, "ligne 1");
        // Return is stored in the memo field as a single newline.
        QTest::keyClick(&notes, Qt::Key_Return);
        QTest::keyClicks(&notes, "ligne 2");
        QCOMPARE(set->field("NOTES").asString(), QString("ligne 1\nligne 2"));
        set->post();
        set->next();
        // The second client has no notes, so the memo clears, and prior() brings the posted text
        // back.
        QCOMPARE(notes.toPlainText(), QString());
        set->prior();
        QCOMPARE(notes.toPlainText(), QString("ligne 1\nligne 2"));
    }

    void textLabelFollowsRecord()
    {
        auto set = clients();
        DBText prix;
        prix.setDataSource(set.get());
        prix.setDataField("PRIX");
        QCOMPARE(prix.text(), QString("12,50"));
        // The last client is Petit, whose 310 is shown as '310,00'.
        set->last();
        QCOMPARE(prix.text(), QString("310,00"));
    }
};
CADRELLE_TEST(TestBoundControls)

class TestDBImage : public QObject
{
    Q_OBJECT

    static QByteArray png(QColor colour)
    {
        // Encodes an 8 x 6 picture of one colour as PNG; the tests compare stored bytes with a
        // fresh call, so they rely on the same colour giving the same bytes.
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

private Q_SLOTS:
    void loadsAndStoresTheGraphicField()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(png(Qt::red));
        file.close();

        auto set = clients();
        DBImage photo;
        photo.setDataSource(set.get());
        photo.setDataField("PHOTO");
        QVERIFY(photo.image().isNull());
        // Loading a file puts the set into Edit and stores the file's bytes unchanged in PHOTO.
        QVERIFY(photo.loadFromFile(path));
        QCOMPARE(set->state(), RecordSet::State::Edit);
        QCOMPARE(set->field("PHOTO").asBytes(), png(Qt::red));
        set->post();
        set->next();
        // Martin has no photo, so the picture clears; prior() decodes the posted bytes back into
        // the 8 x 6 image.
        QVERIFY(photo.image().isNull());
        set->prior();
        QCOMPARE(photo.image().size(), QSize(8, 6));
        // The clear action empties the field itself, leaving it null.
        photo.aClear->trigger();
        QVERIFY(set->field("PHOTO").isNull());
    }

    void notAPictureIsRefused()
    {
        MessageRecorder messages;
        QTemporaryDir dir;
        const QString path = dir.filePath("notes.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("pas une image");
        file.close();
        auto set = clients();
        DBImage photo;
        photo.setDataSource(set.get());
        photo.setDataField("PHOTO");
        // A file that is not a picture is refused with one message, and no edit starts.
        QVERIFY(!photo.loadFromFile(path));
        QCOMPARE(messages.texts.size(), 1);
        QCOMPARE(set->state(), RecordSet::State::Browse);
    }

    void decodesPictureBehindItsClassName()
    {
        // The 11-byte prefix, a length byte followed by the class name, sits before the PNG data;
        // decode must skip it to reach an image of the right size.
        const QByteArray stored = QByteArray("\x0aTJPEGImage", 11) + png(Qt::blue);
        QCOMPARE(DBImage::decode(stored).size(), QSize(8, 6));
    }
};
CADRELLE_TEST(TestDBImage)

class TestDBCardList : public QObject
{
    Q_OBJECT

    static void build(DBCard &card)
    {
        // Each card is a two-row grid, with the caption in column 0 and the bound field in column
        // 1.
        card.addCaption("Client :", 0, 0);
        card.addField("NOM", 0, 1);
        card.addCaption("Devis :", 1, 0);
        card.addField("PRIX", 1, 1);
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(frenchLocale()); }

    void onePanelPerRecord()
    {
        auto set = clients();
        DBCardList list;
        list.setCardBuilder(build);
        list.setDataSource(set.get());
        list.resize(300, 400);
        list.show();
        // One card is built for each of the four clients, and the first card marks the current
        // record.
        QCOMPARE(list.cardCount(), 4);
        QCOMPARE(list.card(1)->fieldLabel("NOM")->text(), QString("Martin"));
        QCOMPARE(list.card(1)->fieldLabel("PRIX")->text(), QString("1200,00"));
        QVERIFY(list.card(0)->isCurrent());

        // The filter keeps Durand (12.5) and Bernard (0.75), so the list shrinks to two cards with
        // Bernard second.
        set->setFilter("PRIX<100");
        set->setFiltered(true);
        QCOMPARE(list.cardCount(), 2);
        QCOMPARE(list.card(1)->fieldLabel("NOM")->text(), QString("Bernard"));
    }

    // A reload shows the new rows on the cards already built (building cards is the slow part of a reload),
    // builds only the missing ones, and runs each card's refresh hook so that derived looks follow the values.
    void reloadReusesTheCardsAndRunsTheirHook()
    {
        auto set = clients();
        DBCardList list;
        list.setCardBuilder([](DBCard &card) {
            build(card);
            QLabel *nom = card.fieldLabel("NOM");
            card.onRefresh = [nom](DBCard &) { nom->setProperty("long", nom->text().size() > 6); };
        });
        list.setDataSource(set.get());
        DBCard *first = list.card(0);
        // 'Durand' has exactly six characters, not more, so the hook leaves the flag false.
        QCOMPARE(first->fieldLabel("NOM")->property("long").toBool(), false); // "Durand"

        // Filtering on PRIX > 100 keeps Martin (1200) and Petit (310), and the first card object
        // is reused to show Martin.
        set->setFilter("PRIX>100");
        set->setFiltered(true);
        QCOMPARE(list.cardCount(), 2);
        QCOMPARE(list.card(0), first);
        QCOMPARE(first->fieldLabel("NOM")->text(), QString("Martin"));
        QCOMPARE(list.card(1)->fieldLabel("NOM")->text(), QString("Petit"));

        set->setFiltered(false);
        QCOMPARE(list.cardCount(), 4);
        QCOMPARE(list.card(0), first);
        // Lifting the filter builds only the two missing cards, each named after its position.
        QCOMPARE(list.card(3)->objectName(), QString("card3"));
        set->first();
        set->edit();
        set->field("NOM").setAsString("Durand-Lefèvre");
        set->post();
        // 'Durand-Lefèvre' is longer than six characters, so the post reran the hook on the reused
        // first card.
        QCOMPARE(first->fieldLabel("NOM")->property("long").toBool(), true);
    }

    void clickMovesRecordAndRecordMovesOutline()
    {
        auto set = clients();
        DBCardList list;
        list.setCardBuilder(build);
        list.setDataSource(set.get());
        list.show();
        // A click inside card 2 moves the set to its record, Bernard, and the outline follows;
        // moving the set with last() then moves the outline to card 3.
        QTest::mouseClick(list.card(2), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(set->field("NOM").asString(), QString("Bernard"));
        QVERIFY(list.card(2)->isCurrent());
        QVERIFY(!list.card(0)->isCurrent());
        set->last();
        QVERIFY(list.card(3)->isCurrent());
        QVERIFY(!list.card(2)->isCurrent());
    }

    void editedValueIsShown()
    {
        auto set = clients();
        DBCardList list;
        list.setCardBuilder(build);
        list.setDataSource(set.get());
        set->edit();
        set->field("NOM").setAsString("Durand-Lefèvre");
        // The card shows the value while the record is still being edited, before any post.
        QCOMPARE(list.card(0)->fieldLabel("NOM")->text(), QString("Durand-Lefèvre"));
        set->append();
        set->field("NOM").setAsString("Roux");
        set->post();
        // Posting the appended record adds a fifth card at the end.
        QCOMPARE(list.cardCount(), 5);
        QCOMPARE(list.card(4)->fieldLabel("NOM")->text(), QString("Roux"));
    }
};
CADRELLE_TEST(TestDBCardList)

#include "tst_boundcontrols.moc"
