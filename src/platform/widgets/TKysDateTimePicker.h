#pragma once

#include <QDateTime>
#include <QFrame>
#include <functional>

class QDateEdit;
class QTimeEdit;
class QPushButton;

// A date picker above a time picker, with a "v" button that confirms the date and time they show together.
class TKysDateTimePicker : public QFrame
{
    Q_OBJECT
public:
    explicit TKysDateTimePicker(QWidget *parent = nullptr);

    QDateTime DateTime() const { return dateTime_; }
    // Shows the date part in the date picker and the whole value in the time picker.
    void SetDateTime(const QDateTime &value);

    QDateEdit *kysDatePicker;
    QTimeEdit *kysTimePicker;
    QPushButton *kysButton;

    std::function<void(QObject *sender)> OnKysButtonClick;

private:
    void confirm();
    void layoutParts();

    QDateTime dateTime_;
};
