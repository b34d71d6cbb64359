#include "platform/widgets/TwmzDBDateTimePicker.h"

#include "platform/dataware/DataAction.h"
#include "platform/desktop/Desktop.h"
#include "platform/dataware/DateEdit.h"

#include <QCalendarWidget>
#include <QEvent>

TwmzDBDateTimePicker::TwmzDBDateTimePicker(QWidget *parent) : QDateTimeEdit(parent)
{
    const QLocale locale = platform::frenchLocale();
    setLocale(locale);
    setDisplayFormat(locale.dateFormat(QLocale::ShortFormat));
    setCalendarPopup(true);
    // The smallest value is the zero date, shown as a blank.
    setMinimumDateTime(zeroDate());
    setSpecialValueText(QStringLiteral(" "));
    setShowWeekNumbers(false);
    platform::AcceptTypedDates(this);
    calendarWidget()->installEventFilter(this);
    // whatever shows the calendar (opening, a reload of the record while it is open), a blank picker's calendar
    // shows the current month, never the zero date's
    connect(calendarWidget(), &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        if (isBlank() && year == platform::ZeroDate.year() && month == platform::ZeroDate.month())
            showCurrentMonth();
    });
    connect(&link_, &platform::FieldDataLink::dataChanged, this, &TwmzDBDateTimePicker::load);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &TwmzDBDateTimePicker::userChanged);
    load();
}

QDateTime TwmzDBDateTimePicker::zeroDate()
{
    return QDateTime(platform::ZeroDate, QTime(0, 0));
}

void TwmzDBDateTimePicker::setReadOnly(bool readOnly)
{
    link_.setReadOnly(readOnly);
    load();
}

void TwmzDBDateTimePicker::setShowWeekNumbers(bool show)
{
    showWeekNumbers_ = show;
    calendarWidget()->setVerticalHeaderFormat(show ? QCalendarWidget::ISOWeekNumbers
                                                   : QCalendarWidget::NoVerticalHeader);
    calendarWidget()->setMinimumWidth(calendarWidget()->minimumSizeHint().width());
}

void TwmzDBDateTimePicker::load()
{
    loading_ = true;
    const platform::Field *f = link_.field();
    if (!link_.hasRecord() || f->isNull())
        setDateTime(zeroDate());
    else
        setDateTime(f->asDateTime());
    QDateTimeEdit::setReadOnly(!link_.canModify());
    loading_ = false;
}

void TwmzDBDateTimePicker::userChanged(const QDateTime &)
{
    if (loading_)
        return;
    if (!link_.edit()) {
        load();
        return;
    }
    writeBack();
}

// The field receives the picker's date (the zero date when blank); a refused value keeps the focus here.
bool TwmzDBDateTimePicker::writeBack()
{
    const QDateTime value = dateTime();
    const bool written =
        platform::runDataAction([&] { link_.write([&value](platform::Field &f) { f.setAsDateTime(value); }); });
    if (!written)
        setFocus();
    return written;
}

void TwmzDBDateTimePicker::focusOutEvent(QFocusEvent *event)
{
    QDateTimeEdit::focusOutEvent(event);
    if (link_.canModify() && DataSource()->isEditing() && Field() && Field()->asDateTime() != dateTime() &&
        !(Field()->isNull() && isBlank()))
        writeBack();
}

void TwmzDBDateTimePicker::showCurrentMonth()
{
    const QDate today = QDate::currentDate();
    calendarWidget()->setCurrentPage(today.year(), today.month()); // the page only: nothing is selected
}

// A blank picker opens its calendar on the current month rather than on the zero date.
bool TwmzDBDateTimePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == calendarWidget() && event->type() == QEvent::Show && isBlank())
        showCurrentMonth();
    return QDateTimeEdit::eventFilter(watched, event);
}
