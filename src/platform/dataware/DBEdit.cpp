/*
 * Binds a line edit to one field through link_. Each keystroke puts the record into edit mode and
 * tries to write quietly, and pending_ stays set while the text is not yet accepted.
 * editingFinished then writes again with errors shown and keeps the focus if that fails. load
 * shows the raw value while the box has focus and the display text otherwise, and the focus events
 * switch between the two.
 */
#include "platform/dataware/DBEdit.h"

#include "platform/dataware/DataAction.h"

#include <QFocusEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace platform
{

DBEdit::DBEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(&link_, &FieldDataLink::dataChanged, this, &DBEdit::load);
    connect(this, &QLineEdit::textEdited, this, &DBEdit::typed);
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // When the final write fails, the focus stays in the box so the user can correct the text.
        if (pending_ && !writeBack(true))
            setFocus();
    });
    load();
}

void DBEdit::setReadOnly(bool readOnly)
{
    link_.setReadOnly(readOnly);
    QLineEdit::setReadOnly(readOnly);
}

void DBEdit::load()
{
    pending_ = false;
    const Field *f = link_.field();
    const bool onRecord = link_.hasRecord();
    // Only a string field with a positive size limits the length. Any other field gets 32767, the
    // QLineEdit default.
    setMaxLength(f && f->type() == FieldType::String && f->size() > 0 ? f->size() : 32767);
    if (!onRecord)
        setText(QString());
    else
        setText(hasFocus() ? f->asString() : f->displayText());
    if (!hasFocus())
        setCursorPosition(0); // a text longer than the box shows its beginning
    QLineEdit::setReadOnly(link_.readOnly() || !link_.canModify());
    if (!hint_.isEmpty()) {
        const QString value = onRecord ? f->displayText() : QString();
        // A hint set by setHintWithValue is followed in the tooltip by the current display text,
        // when there is one.
        setToolTip(value.isEmpty() ? hint_ : hint_ + QStringLiteral(" :\n") + value);
    }
}

void DBEdit::setHintWithValue(const QString &hint)
{
    hint_ = hint;
    setToolTip(hint);
    load();
}

void WideEnoughFor(QLineEdit *edit, const QString &sample)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    // WideEnoughFor only ever raises the minimum width; it never lowers it.
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QMargins margins = edit->textMargins();
    // the line edit keeps a small margin of its own on each side of its text, and the cursor a pixel
    const QSize text(edit->fontMetrics().horizontalAdvance(sample) + margins.left() + margins.right() + 2 * 2 + 2,
                     edit->fontMetrics().height());
    const QSize box = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit);
    edit->setMinimumWidth(qMax(edit->minimumWidth(), box.width()));
}

void DBEdit::typed(const QString &)
{
    if (!link_.edit()) {
        load();
        return;
    }
    pending_ = true;
    writeBack(false);
}

// Writes the text to the field; while typing, a text that is not yet a value waits for the next key.
bool DBEdit::writeBack(bool showErrors)
{
    const QString value = text();
    const auto write = [&] { link_.write([&value](Field &f) { f.setAsString(value); }); };
    if (showErrors) {
        if (!runDataAction(write))
            return false;
    } else {
        try {
            write();
        } catch (const std::exception &) {
            return false;
        }
    }
    pending_ = false;
    return true;
}

void DBEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // On focus, the raw value replaces the display text, unless a typed text is waiting or the
    // focus comes back from a popup.
    if (!pending_ && link_.hasRecord() && event->reason() != Qt::PopupFocusReason)
        setText(link_.field()->asString());
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving the box shows the display text again, unless a typed text is still waiting.
    if (!pending_ && event->reason() != Qt::PopupFocusReason)
        load();
}

} // namespace platform
