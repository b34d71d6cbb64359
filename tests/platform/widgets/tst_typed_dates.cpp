/*
 * Checks that dates typed as text are read, first through platform::ParseTypedDate on its own
 * against a fixed reference date. It then sends key strokes to a platform::DateEdit and to the
 * data-aware TwmzDBDateTimePicker in a shown window. Each editor sits in a form with a second
 * QLineEdit, so Tab has a widget to move focus to. The form must be active before keys are sent,
 * or they would not reach the editor.
 */
#include "MessageRecorder.h"
#include "TestRegistry.h"

#include "platform/recordset/RecordSet.h"
#include "platform/dataware/DateEdit.h"
#include "platform/widgets/TwmzDBDateTimePicker.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// How a user gets ready to type over the date shown.
enum Start { FocusOnly, SelectAll, Home, ClickInside };

// These four helpers are indexed by the Start values, so their order in starts must follow the
// enum.
void focusOnly(QDateTimeEdit &edit) { edit.setFocus(); }
void selectAll(QDateTimeEdit &edit)
{
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
}
void home(QDateTimeEdit &edit)
{
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_Home);
}
void clickInside(QDateTimeEdit &edit)
{
    // Clicks 20 pixels into the editor's inner line edit, vertically centred, leaving a caret
    // inside the shown text.
    QTest::mouseClick(edit.findChild<QLineEdit *>(), Qt::LeftButton, {}, QPoint(20, edit.height() / 2));
}

} // namespace

// Every date field takes a date typed as dd/mm/yyyy.
class TestTypedDates : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsWhatIsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        const QDate shown(2025, 6, 3);
        // Relative to 03/06/2025, a day alone takes that month and year, and a day with a month
        // takes that year. A two-digit year is read as 20yy, and separators may be slashes, dots
        // or none.
        QTest::newRow("jj/mm/aaaa") << "15/01/2026" << QDate(2026, 1, 15);
        QTest::newRow("j/m/aaaa") << "5/1/2026" << QDate(2026, 1, 5);
        QTest::newRow("jj/mm/aa") << "15/01/26" << QDate(2026, 1, 15);
        QTest::newRow("jjmmaaaa") << "15012026" << QDate(2026, 1, 15);
        QTest::newRow("jjmmaa") << "150126" << QDate(2026, 1, 15);
        QTest::newRow("points") << "15.01.2026" << QDate(2026, 1, 15);
        QTest::newRow("jour seul") << "15" << QDate(2025, 6, 15);
        QTest::newRow("jour et mois") << "15/01" << QDate(2025, 1, 15);
        QTest::newRow("29 février d'une année bissextile") << "29/02/2028" << QDate(2028, 2, 29);
        // Impossible dates, letters and empty text yield no date.
        QTest::newRow("31 juin") << "31/06/2026" << QDate();
        QTest::newRow("mois 13") << "01/13/2026" << QDate();
        QTest::newRow("lettres") << "demain" << QDate();
        QTest::newRow("vide") << "" << QDate();
        Q_UNUSED(shown);
    }
    void readsWhatIsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        const std::optional<QDate> read = platform::ParseTypedDate(typed, QDate(2025, 6, 3));
        // An absent result becomes an invalid QDate, so it compares equal to the rows expecting no
        // date.
        QCOMPARE(read.value_or(QDate()), date);
    }

    void aDateEditorTakesATypedDate_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("leave"); // the key that ends the typing
        QTest::newRow("au focus, Tab") << int(FocusOnly) << int(Qt::Key_Tab);
        QTest::newRow("tout sélectionné, Entrée") << int(SelectAll) << int(Qt::Key_Return);
        QTest::newRow("curseur au début, Tab") << int(Home) << int(Qt::Key_Tab);
        QTest::newRow("clic dans le champ, Entrée") << int(ClickInside) << int(Qt::Key_Return);
    }
    void aDateEditorTakesATypedDate()
    {
        QFETCH(int, start);
        QFETCH(int, leave);
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *edit = new platform::DateEdit(QDate(2025, 6, 3));
        edit->setDisplayFormat("dd/MM/yyyy");
        edit->setCalendarPopup(true);
        layout->addWidget(edit);
        layout->addWidget(new QLineEdit);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        int finished = 0;
        connect(edit, &QAbstractSpinBox::editingFinished, &form, [&] { ++finished; });
        const std::function<void(QDateTimeEdit &)> starts[] = {focusOnly, selectAll, home, clickInside};
        // Each way of getting ready must leave the editor replacing the shown date with what is
        // typed.
        starts[start](*edit);
        QTest::keyClicks(edit, "15/01/2026");
        QTest::keyClick(edit, Qt::Key(leave));
        QCOMPARE(edit->date(), QDate(2026, 1, 15));
        QCOMPARE(edit->text(), QString("15/01/2026"));
        QVERIFY(finished > 0); // the window hears the date as for a date picked

        // the arrows work as before; Backspace takes back a character; Escape the whole typing
        edit->setFocus();
        // The eleventh character is an extra 7; Backspace removes it before Return, leaving
        // 16/01/2027.
        QTest::keyClicks(edit, "16/01/20277");
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->date(), QDate(2027, 1, 16));
        QTest::keyClicks(edit, "01/02/2030");
        // Escape drops the typing and keeps the last accepted date together with its text.
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(edit->date(), QDate(2027, 1, 16));
        QCOMPARE(edit->text(), QString("16/01/2027"));
        // not a date: the previous one stays
        QTest::keyClicks(edit, "31/02/2027");
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->date(), QDate(2027, 1, 16));
        QCOMPARE(edit->text(), QString("16/01/2027"));
    }

    // The data-aware picker of the windows writes the typed date into its field, time of day kept.
    void theDataAwarePickerWritesTheTypedDate()
    {
        platform::RecordSet set;
        // One posted row holds 14/12/2026 08:30; the picker must replace the date and keep 08:30.
        set.addField("S_DATE_ENLEVEMENT", platform::FieldType::DateTime);
        set.open();
        set.append();
        set.field("S_DATE_ENLEVEMENT").setAsDateTime(QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
        set.post();
        MessageRecorder messages;
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *picker = new TwmzDBDateTimePicker;
        picker->setDataSource(&set);
        picker->setDataField("S_DATE_ENLEVEMENT");
        layout->addWidget(picker);
        layout->addWidget(new QLineEdit);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The picker is driven through the same helper as a plain QDateTimeEdit.
        selectAll(*picker);
        QTest::keyClicks(picker, "02/01/2027");
        QTest::keyClick(picker, Qt::Key_Tab);
        QCOMPARE(set.field("S_DATE_ENLEVEMENT").asDateTime(), QDateTime(QDate(2027, 1, 2), QTime(8, 30)));
        // After the typed date, the record set is left in edit mode, not posted.
        QVERIFY(set.isEditing());
    }
};
CADRELLE_TEST(TestTypedDates)

#include "tst_typed_dates.moc"
