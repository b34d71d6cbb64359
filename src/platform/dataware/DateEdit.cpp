#include "platform/dataware/DateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace platform
{

std::optional<QDate> ParseTypedDate(const QString &typed, const QDate &current)
{
    const QString text = typed.trimmed();
    int day = 0, month = current.month(), year = current.year();
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})(?:[/.-](\\d{1,2})(?:[/.-](\\d{2}|\\d{4}))?)?[/.-]?$"));
    static const QRegularExpression packed(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    QRegularExpressionMatch m = packed.match(text);
    if (!m.hasMatch())
        m = separated.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    day = m.captured(1).toInt();
    if (!m.captured(2).isEmpty())
        month = m.captured(2).toInt();
    if (!m.captured(3).isEmpty()) {
        year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year += 2000;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

namespace
{

bool isDateCharacter(const QString &text)
{
    return text.size() == 1 && (text.at(0).isDigit() || QStringLiteral("/.-").contains(text.at(0)));
}

// Watches the keys of one editor; while the user types, the editor's text is the typed text.
class TypedDates : public QObject
{
public:
    explicit TypedDates(QDateTimeEdit *edit) : QObject(edit), edit_(edit)
    {
        edit->installEventFilter(this);
        edit->setProperty(Installed, true);
    }

    static constexpr const char *Installed = "acceptsTypedDates";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != edit_)
            return false;
        if (event->type() == QEvent::FocusOut) {
            commit();
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = !(key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
        if (plain && isDateCharacter(key->text()) && !edit_->isReadOnly()) {
            if (!typing_ && !key->text().at(0).isDigit())
                return false; // a separator outside typing: the editor's own move to the next part
            typing_ = true;
            typed_ += key->text();
            show();
            return true;
        }
        if (!typing_)
            return false;
        switch (key->key()) {
        case Qt::Key_Backspace:
            typed_.chop(1);
            show();
            return true;
        case Qt::Key_Escape:
            cancel();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            commit();
            return false; // the editor and its window see the key as before
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // a whole date was typed: Tab leaves the field, as from its last part (not to its next part)
            commit();
            edit_->setCurrentSectionIndex(key->key() == Qt::Key_Tab ? edit_->sectionCount() - 1 : 0);
            return false;
        default:
            commit();
            return false;
        }
    }

private:
    void show()
    {
        QLineEdit *line = edit_->findChild<QLineEdit *>();
        if (!line)
            return;
        const QSignalBlocker block(line); // the editor reads its text back only when the typing is taken
        line->setText(typed_);
        line->setCursorPosition(int(typed_.size()));
    }

    void cancel()
    {
        typing_ = false;
        typed_.clear();
        // the editor writes its value again (setting the same value would leave the typed text)
        const QDateTime value = edit_->dateTime();
        const QSignalBlocker block(edit_);
        edit_->setDateTime(value.date() > edit_->minimumDate() ? value.addDays(-1) : value.addDays(1));
        edit_->setDateTime(value);
    }

    void commit()
    {
        if (!typing_)
            return;
        const QString typed = typed_;
        typing_ = false;
        typed_.clear();
        const QDateTime before = edit_->dateTime();
        const std::optional<QDate> date = ParseTypedDate(typed, before.date());
        if (!date || *date < edit_->minimumDate() || *date > edit_->maximumDate()) {
            cancel(); // not a date: the previous value stays
            return;
        }
        if (*date == before.date()) {
            cancel(); // shown again as the editor writes it
            return;
        }
        edit_->setDateTime(QDateTime(*date, before.time()));
    }

    QDateTimeEdit *edit_;
    bool typing_ = false;
    QString typed_;
};

} // namespace

void AcceptTypedDates(QDateTimeEdit *edit)
{
    if (edit && !edit->property(TypedDates::Installed).toBool())
        new TypedDates(edit);
}

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent) { AcceptTypedDates(this); }
DateEdit::DateEdit(const QDate &date, QWidget *parent) : QDateEdit(date, parent) { AcceptTypedDates(this); }
DateTimeEdit::DateTimeEdit(QWidget *parent) : QDateTimeEdit(parent) { AcceptTypedDates(this); }
DateTimeEdit::DateTimeEdit(const QDateTime &dateTime, QWidget *parent) : QDateTimeEdit(dateTime, parent)
{
    AcceptTypedDates(this);
}

} // namespace platform
