#pragma once

#include "platform/recordset/RecordSet.h"

#include <QString>
#include <QVector>
#include <functional>
#include <memory>

namespace platform
{

// A filter expression over the fields of a record set:
//   comparisons  = <> != < > <= >=  between fields, text literals ('it''s') and numbers (12, -3.5),
//   IS NULL, IS NOT NULL, AND, OR, NOT, parentheses; TRUE and FALSE; field names case-insensitive, in
//   brackets when they hold blanks ([Code postal]). With partial compare, = 'abc*' matches texts starting with
//   abc. A null text field compares as ''; any other null value makes a comparison false.
class FilterExpression
{
public:
    explicit FilterExpression(const QString &text); // raises platform::Error on a bad expression
    ~FilterExpression();
    FilterExpression(const FilterExpression &) = delete;
    FilterExpression &operator=(const FilterExpression &) = delete;

    // Resolves the field names of the set and converts the literals to the fields' types; raises
    // platform::Error on an unknown field or a literal that does not fit its field.
    void bind(const RecordSet &set);
    bool isBound() const { return bound_; }
    // `value` gives the value of a field by its index.
    bool matches(const std::function<QVariant(int)> &value, RecordSet::FilterOptions options) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
    bool bound_ = false;
};

} // namespace platform
