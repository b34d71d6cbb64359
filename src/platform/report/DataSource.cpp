/*
 * Provides the default display text and an in-memory source whose records are QVariantLists in
 * field order. ListDataSource keeps a record index and an eof flag. eof() stays true until first()
 * finds a record, and next() never moves past the last record, so after the end value() still
 * reads that record.
 */
#include "platform/report/DataSource.h"

#include "platform/report/DisplayFormat.h"

namespace platform::report
{

QString DataSource::display(const QString &field) const
{
    return formatValue(value(field), QString());
}

ListDataSource::ListDataSource(QStringList fields) : fields_(std::move(fields)) {}

ListDataSource &ListDataSource::append(const QVariantList &values)
{
    QVariantList record = values;
    // Short lists are padded with nulls up to the field count, and longer ones are kept whole.
    while (record.size() < fields_.size())
        record.append(QVariant());
    records_.append(record);
    return *this;
}

ListDataSource &ListDataSource::appendRecord(const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (fieldIndex(it.key()) < 0)
            fields_.append(it.key());
    QVariantList record;
    for (const QString &field : std::as_const(fields_))
        record.append(values.value(field));
    return append(record);
}

void ListDataSource::clear()
{
    records_.clear();
    current_ = 0;
    eof_ = true;
}

void ListDataSource::first()
{
    current_ = 0;
    eof_ = records_.isEmpty();
}

void ListDataSource::next()
{
    if (eof_)
        return;
    // At the last record only eof_ is set and current_ stays put, so footers still read its
    // values.
    if (current_ + 1 < records_.size())
        ++current_;
    else
        eof_ = true;
}

bool ListDataSource::eof() const
{
    return eof_;
}

bool ListDataSource::hasField(const QString &field) const
{
    return fieldIndex(field) >= 0;
}

QVariant ListDataSource::value(const QString &field) const
{
    const int index = fieldIndex(field);
    if (index < 0 || records_.isEmpty())
        return {};
    // Records appended before appendRecord added a field are shorter, and QVariantList::value
    // reads null for that field.
    return records_.at(current_).value(index);
}

int ListDataSource::fieldIndex(const QString &field) const
{
    // Field names match case-insensitively, and the first match wins.
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace platform::report
