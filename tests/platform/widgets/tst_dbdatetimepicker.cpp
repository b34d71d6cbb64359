/*
 * Tests a data-bound date-time picker on a RecordSet. The picker shows the current record's field
 * and goes blank for a null value or its zero date without putting the set into edit. It writes a
 * chosen date back by starting an edit, and leaves the field alone when read-only. Its week-number
 * option maps onto the calendar's vertical header.
 */
#include "MessageRecorder.h"
#include "TestRegistry.h"
#include "platform/widgets/TwmzDBDateTimePicker.h"
#include "platform/recordset/RecordSet.h"

#include <QCalendarWidget>
#include <QTest>
#include <memory>

using platform::FieldType;
using platform::RecordSet;

namespace
{

// Two deliveries: the first picked up on 14/12/2026, the second not yet (null pickup date).
std::unique_ptr<RecordSet> deliveries()
{
    auto set = std::make_unique<RecordSet>();
    set->addField("S_ID", FieldType::Integer);
    set->addField("S_DATE_ENLEVEMENT", FieldType::DateTime);
    set->open();
    set->append();
    set->field("S_ID").setAsInteger(1);
    set->field("S_DATE_ENLEVEMENT").setAsDateTime(QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
    set->post();
    set->append();
    set->field("S_ID").setAsInteger(2);
    // The second record never sets the pickup date, so it stays null.
    set->post();
    // Puts the set back on the dated record, where each test starts.
    set->first();
    return set;
}

} // namespace

class TestDBDateTimePicker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void blankForNullAndZero()
    {
        auto set = deliveries();
        TwmzDBDateTimePicker picker;
        picker.setDataSource(set.get());
        picker.setDataField("S_DATE_ENLEVEMENT");
        picker.show();
        QVERIFY(!picker.isBlank());
        // Only the date part shows, as dd/MM/yyyy, although the field also holds 08:30.
        QCOMPARE(picker.text(), QString("14/12/2026"));
        // Moving the set refreshes the picker with no call on the picker.
        set->next();
        QVERIFY(picker.isBlank());
        QCOMPARE(picker.text().trimmed(), QString());
        QCOMPARE(set->state(), RecordSet::State::Browse); // showing a blank changes nothing

        set->first();
        set->edit();
        // Set while the record is in edit; the picker treats the zero date like null.
        set->field("S_DATE_ENLEVEMENT").setAsDateTime(TwmzDBDateTimePicker::zeroDate());
        QVERIFY(picker.isBlank());
        QCOMPARE(picker.text().trimmed(), QString());
    }

    void choosingADateFillsTheField()
    {
        auto set = deliveries();
        TwmzDBDateTimePicker picker;
        picker.setDataSource(set.get());
        picker.setDataField("S_DATE_ENLEVEMENT");
        set->next();
        // Choosing a date on a browsing record puts the set into Edit and writes the field.
        picker.setDate(QDate(2026, 12, 15));
        QCOMPARE(set->state(), RecordSet::State::Edit);
        QCOMPARE(set->field("S_DATE_ENLEVEMENT").asDateTime().date(), QDate(2026, 12, 15));
        QCOMPARE(picker.text(), QString("15/12/2026"));
        set->post();

        // Written back as 0, the date shows blank again.
        picker.setDateTime(TwmzDBDateTimePicker::zeroDate());
        // The zero date is stored as given, not turned into null.
        QCOMPARE(set->field("S_DATE_ENLEVEMENT").asDateTime(), TwmzDBDateTimePicker::zeroDate());
        QVERIFY(picker.isBlank());
        set->post();
        set->first();
        // first then last returns to the second record, which the picker reloads from the posted
        // value and still shows as blank.
        set->last();
        QVERIFY(picker.isBlank());
    }

    void readOnlyKeepsTheField()
    {
        auto set = deliveries();
        TwmzDBDateTimePicker picker;
        picker.setDataSource(set.get());
        picker.setDataField("S_DATE_ENLEVEMENT");
        picker.setReadOnly(true);
        QVERIFY(picker.isReadOnly());
        // While read-only, setDate neither starts an edit nor changes the shown date.
        picker.setDate(QDate(2027, 1, 4));
        QCOMPARE(set->state(), RecordSet::State::Browse);
        QCOMPARE(picker.date(), QDate(2026, 12, 14));
    }

    void weekNumbers()
    {
        TwmzDBDateTimePicker picker;
        // Off by default, which means no vertical header; turning it on shows ISO week numbers.
        QVERIFY(!picker.ShowWeekNumbers());
        QCOMPARE(picker.calendarWidget()->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
        picker.setShowWeekNumbers(true);
        QCOMPARE(picker.calendarWidget()->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    }
};
CADRELLE_TEST(TestDBDateTimePicker)

#include "tst_dbdatetimepicker.moc"
