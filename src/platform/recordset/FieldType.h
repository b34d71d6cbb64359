#pragma once

#include <QString>

namespace platform
{

enum class FieldType { Integer, LargeInt, String, Float, Currency, Date, DateTime, Time, Memo, Blob, Graphic, Boolean };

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
