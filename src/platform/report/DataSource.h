#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform::report
{

// What a report reads its records from: a cursor over records with named fields. After the last record
// `eof()` is true and the fields keep the values of the last record, so footers can still show them.
class DataSource
{
public:
    virtual ~DataSource() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual bool isEmpty() const = 0;
    virtual bool hasField(const QString &field) const = 0;
    // The stored value of the field in the current record; null when there is no record.
    virtual QVariant value(const QString &field) const = 0;
    // The field's own display text (its display format); by default the value formatted plainly.
    virtual QString display(const QString &field) const;
};

// Records kept in memory: for fixed data and tests.
class ListDataSource : public DataSource
{
public:
    explicit ListDataSource(QStringList fields = {});

    // Appends one record; the values follow the field order given to the constructor.
    ListDataSource &append(const QVariantList &values);
    // Appends one record by field name; names not yet known become new fields.
    ListDataSource &appendRecord(const QVariantMap &values);
    void clear();
    int count() const { return static_cast<int>(records_.size()); }

    void first() override;
    void next() override;
    bool eof() const override;
    bool isEmpty() const override { return records_.isEmpty(); }
    bool hasField(const QString &field) const override;
    QVariant value(const QString &field) const override;

private:
    int fieldIndex(const QString &field) const;

    QStringList fields_;
    QVector<QVariantList> records_;
    int current_ = 0;
    bool eof_ = true;
};

} // namespace platform::report
