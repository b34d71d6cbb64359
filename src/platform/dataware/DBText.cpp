/*
 * A label whose text is reset to the field's display text each time the link reports changed data.
 */
#include "platform/dataware/DBText.h"

namespace platform
{

DBText::DBText(QWidget *parent) : QLabel(parent)
{
    connect(&link_, &FieldDataLink::dataChanged, this, &DBText::load);
}

void DBText::load()
{
    setText(link_.hasRecord() ? link_.field()->displayText() : QString());
}

} // namespace platform
