/*
 * Shows a date editor above a time editor with a confirm button on their right, both editors set
 * to the French locale. The value returned by DateTime() changes only through SetDateTime, which
 * the constructor calls with the current time and confirm calls with the date and time the editors
 * show. Editing the pickers without pressing the button leaves the stored value as it was. After
 * storing, confirm calls OnKysButtonClick when one is set.
 */
#include "platform/widgets/TKysDateTimePicker.h"

#include "platform/dataware/DateEdit.h"

#include "platform/desktop/Desktop.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <algorithm>

TKysDateTimePicker::TKysDateTimePicker(QWidget *parent)
    : QFrame(parent), kysDatePicker(new platform::DateEdit(this)), kysTimePicker(new QTimeEdit(this)),
      kysButton(new QPushButton("v", this))
{
    setFrameStyle(QFrame::NoFrame);
    // This size does not last: layoutParts ends with setFixedSize on the size it computes.
    resize(103, 75);
    const QLocale locale = platform::frenchLocale();

    kysDatePicker->setObjectName("kysDatePicker");
    kysDatePicker->setLocale(locale);
    kysDatePicker->setDisplayFormat(locale.dateFormat(QLocale::ShortFormat));
    kysDatePicker->setCalendarPopup(true);

    kysTimePicker->setObjectName("kysTimePicker");
    kysTimePicker->setLocale(locale);
    kysTimePicker->setDisplayFormat("HH:mm:ss");

    kysButton->setObjectName("kysButton");
    connect(kysButton, &QPushButton::clicked, this, &TKysDateTimePicker::confirm);

    // Runs after the display formats are set, because the size hints it reads depend on them.
    layoutParts();
    SetDateTime(QDateTime::currentDateTime());
}

// The date picker at the top left, the time picker below it, the button along their right side; the panel
// takes the size of the three. The pickers are never narrower than their text needs.
void TKysDateTimePicker::layoutParts()
{
    const int width = std::max({79, kysDatePicker->sizeHint().width(), kysTimePicker->sizeHint().width()});
    const int dateHeight = std::max(21, kysDatePicker->sizeHint().height());
    const int timeHeight = std::max(21, kysTimePicker->sizeHint().height());
    kysDatePicker->setGeometry(0, 0, width, dateHeight);
    kysTimePicker->setGeometry(0, dateHeight, width, timeHeight);
    // At least 13 pixels, or the text width plus 10: a "v" 7 pixels wide gives 17.
    kysButton->setGeometry(width, 0, std::max(13, kysButton->fontMetrics().horizontalAdvance("v") + 10),
                           dateHeight + timeHeight);
    setFixedSize(kysButton->geometry().right() + 1, dateHeight + timeHeight);
}

void TKysDateTimePicker::SetDateTime(const QDateTime &value)
{
    dateTime_ = value;
    kysDatePicker->setDate(value.date());
    kysTimePicker->setTime(value.time());
}

void TKysDateTimePicker::confirm()
{
    // The date and time are joined into one value, and the callback fires only after it is stored,
    // so the callback can read DateTime().
    SetDateTime(QDateTime(kysDatePicker->date(), kysTimePicker->time()));
    if (OnKysButtonClick)
        OnKysButtonClick(this);
}
