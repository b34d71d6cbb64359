#pragma once

#include <QDate>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QString>

#include <optional>

namespace platform
{

// A date as a user types it: "15/01/2026", "15/1/26", "15012026", "150126"; "15" or "15/01" take the missing
// month and year from `current`. Dots and dashes may stand for the slashes. Nothing when the text is no date.
std::optional<QDate> ParseTypedDate(const QString &typed, const QDate &current);

// Lets a user type a whole date into a date or date-time editor: the first digit starts a new date, the text
// typed is taken on Return, Enter or on leaving the field (a text that is no date puts the previous value back),
// Backspace takes back a character and Escape the whole typing. Arrows, the wheel and the calendar work as
// before; a date-time keeps its time of day.
void AcceptTypedDates(QDateTimeEdit *edit);

// The program's date editors: a typed dd/mm/yyyy is taken (AcceptTypedDates).
class DateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);
    explicit DateEdit(const QDate &date, QWidget *parent = nullptr);
};

class DateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit DateTimeEdit(QWidget *parent = nullptr);
    explicit DateTimeEdit(const QDateTime &dateTime, QWidget *parent = nullptr);
};

} // namespace platform
