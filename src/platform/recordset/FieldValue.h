#pragma once

#include "platform/recordset/FieldType.h"

#include <QVariant>

// The conversions of field values, as a data-aware record set makes them: "12" into an integer, 3 into a
// currency, a French date text into a date, and back to text.
namespace platform::fieldvalue
{

// The value in the storage form of the type (int, qint64, QString, double, Currency, QDate, QDateTime, QTime,
// QString for memos, QByteArray for blobs and graphics, bool); a null input or an empty text for a
// non-text type gives null; a text longer than a positive size is cut to it. Raises platform::Error
// (French text naming the field) when the value does not convert.
QVariant coerce(FieldType type, int size, const QVariant &value, const QString &fieldName = QString());

// Whether the value already is what coerce() would store for the type (a valid value of the storage form, a
// text no longer than a positive size): it can then be stored without conversion.
bool isStorageForm(FieldType type, int size, const QVariant &value);

// The text of a stored value: numbers in the locale's form without grouping ("12,5"), dates in the short
// form ("15/03/2018"), date-times with "hh:mm:ss", booleans "True"/"False"; null gives "".
QString textOf(const QVariant &value);

// Parsing helpers shared with the filter expressions.
std::optional<double> parseFloat(const QString &text);
std::optional<bool> parseBoolean(const QString &text);
QDateTime parseDateTime(const QString &text); // invalid when not a date

// Whether QDateTime(date, time) in local time is valid (a time that the change to summer time skips is not), without
// the time-zone work for the days that have no change.
bool isValidLocal(const QDate &date, const QTime &time);

} // namespace platform::fieldvalue

namespace platform::fieldvalue
{

// Orders two stored values of a field type: null first, then by value; texts by code points (case-insensitive
// on request). Negative, zero or positive.
int compare(FieldType type, const QVariant &a, const QVariant &b, bool caseInsensitive = false);

} // namespace platform::fieldvalue
