#pragma once

#include "platform/report/DataSource.h"

namespace platform
{
class RecordSet;
}

namespace platform::report
{

// A report data source over a record set: the report moves the set's cursor and shows each field by its
// display format, in French. The set must be open.
class RecordSetSource : public DataSource
{
public:
    explicit RecordSetSource(RecordSet &set) : set_(set) {}

    void first() override;
    void next() override;
    bool eof() const override;
    bool isEmpty() const override;
    bool hasField(const QString &field) const override;
    QVariant value(const QString &field) const override;
    QString display(const QString &field) const override;

private:
    RecordSet &set_;
};

} // namespace platform::report
