#pragma once

#include <QDate>
#include <QString>

namespace platform
{

enum class FieldType { Integer, LargeInt, String, Float, Currency, Date, DateTime, Time, Memo, Blob, Graphic, Boolean };

// Day 0 of the stored dates (30/12/1899): a date or date-time on it stands for "no date".
inline const QDate ZeroDate{1899, 12, 30};

// Memo, Blob and Graphic: large objects kept whole in the record.
inline bool isLargeObject(FieldType t)
{
    return t == FieldType::Memo || t == FieldType::Blob || t == FieldType::Graphic;
}
inline bool isNumeric(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::Float || t == FieldType::Currency;
}

} // namespace platform
