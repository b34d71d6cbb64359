/*
 * Binds a combo box to one text field through link_. The link's dataChanged reloads the box, and
 * choosing an item or typing writes its text. The loading_ flag stops load's own changes from
 * being written back.
 */
#include "platform/dataware/DBComboBox.h"

#include "platform/dataware/DataAction.h"

#include <QLineEdit>

namespace platform
{

DBComboBox::DBComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(&link_, &FieldDataLink::dataChanged, this, &DBComboBox::load);
    connect(this, &QComboBox::activated, this, [this](int index) { write(itemText(index)); });
    // The box starts as an editable, free-text box.
    setFixedList(false);
}

void DBComboBox::setFixedList(bool fixed)
{
    setEditable(!fixed);
    if (!fixed) {
        setInsertPolicy(QComboBox::NoInsert);
        // A line edit exists only while the box is editable. UniqueConnection keeps repeated calls
        // from connecting it twice.
        connect(lineEdit(), &QLineEdit::textEdited, this, &DBComboBox::write, Qt::UniqueConnection);
    }
    load();
}

void DBComboBox::setReadOnly(bool readOnly)
{
    link_.setReadOnly(readOnly);
    load();
}

void DBComboBox::load()
{
    loading_ = true;
    const QString value = link_.hasRecord() ? link_.field()->asString() : QString();
    const int index = findText(value);
    if (isEditable())
        setEditText(value);
    else
        setCurrentIndex(index);
    // The box stays enabled when it is unlinked or when the record can be modified.
    setEnabled(!link_.active() || link_.canModify());
    loading_ = false;
}

void DBComboBox::write(const QString &text)
{
    if (loading_)
        return;
    // If the record cannot enter edit mode, reloading throws away the user's choice.
    if (!link_.edit()) {
        load();
        return;
    }
    runDataAction([&] { link_.write([&text](Field &f) { f.setAsString(text); }); });
}

} // namespace platform
