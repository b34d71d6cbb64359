#include "platform/report/RecordSetSource.h"

#include "platform/recordset/RecordSet.h"

namespace platform::report {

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
    return set_.isEmpty() ? QString() : set_.field(field).displayText();
}

} // namespace platform::report
