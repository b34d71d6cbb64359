/*
 * Adapts a record set to the report's data-source interface by passing cursor moves and field
 * reads straight to the set. An empty set gives null values and empty texts without reading any
 * field.
 */
#include "platform/report/RecordSetSource.h"

#include "platform/recordset/RecordSet.h"
#include "platform/report/DisplayFormat.h"

namespace platform::report
{

void RecordSetSource::first()
{
    set_.first();
}

void RecordSetSource::next()
{
    set_.next();
}

bool RecordSetSource::eof() const
{
    // An empty set counts as already at its end, so a data band prints no record for it.
    return set_.isEmpty() || set_.eof();
}

bool RecordSetSource::isEmpty() const
{
    return set_.isEmpty();
}

bool RecordSetSource::hasField(const QString &field) const
{
    return set_.findField(field) != nullptr;
}

QVariant RecordSetSource::value(const QString &field) const
{
    return set_.isEmpty() ? QVariant() : set_.field(field).value();
}

QString RecordSetSource::display(const QString &field) const
{
    // The field's own display format, in the French of printed documents whatever the machine's locale.
    if (set_.isEmpty())
        return {};
    const Field &f = set_.field(field);
    return formatValue(f.value(), f.displayFormat());
}

} // namespace platform::report
