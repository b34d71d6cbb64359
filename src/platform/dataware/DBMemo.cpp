/*
 * Keeps a plain-text editor and a text field in step. load() copies the field in with loading_
 * set, so the textChanged it causes is not written back. typed() writes each change straight into
 * the record.
 */
#include "platform/dataware/DBMemo.h"

#include "platform/dataware/DataAction.h"

namespace platform
{

DBMemo::DBMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    connect(&link_, &FieldDataLink::dataChanged, this, &DBMemo::load);
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::typed);
    load();
}

void DBMemo::setReadOnly(bool readOnly)
{
    link_.setReadOnly(readOnly);
    load();
}

void DBMemo::load()
{
    loading_ = true;
    const QString value = link_.hasRecord() ? link_.field()->asString() : QString();
    // Comparing first keeps the cursor and undo history when a reload brings the same text.
    if (toPlainText() != value)
        setPlainText(value);
    QPlainTextEdit::setReadOnly(!link_.canModify());
    loading_ = false;
}

void DBMemo::typed()
{
    if (loading_)
        return;
    // When edit mode is refused, reloading throws the keystroke away.
    if (!link_.edit()) {
        load();
        return;
    }
    const QString text = toPlainText();
    runDataAction([&] { link_.write([&text](Field &f) { f.setAsString(text); }); });
}

} // namespace platform
