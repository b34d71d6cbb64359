/*
 * Implements fb::Decimal's scale changes and its conversions to and from text and double. The
 * helpers allow only powers of ten from 0 to 18, the range that fits a qint64. Going past that
 * range, overflowing a multiplication or rounding a double too large for a qint64 raises
 * fb::Error.
 */
#include "platform/fb/Decimal.h"

#include "platform/fb/Error.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace fb
{

namespace
{

qint64 powerOfTen(int exponent)
{
    if (exponent < 0 || exponent > 18)
        throw Error(QString("Nombre de décimales hors limites : %1").arg(exponent));
    // Multiplies up rather than calling pow, so 10^18 stays an exact integer.
    qint64 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

qint64 multiplyChecked(qint64 a, qint64 b)
{
    qint64 result = 0;
    // Overflow is caught before it happens, so a scale increase on a large value fails instead of
    // wrapping.
    if (__builtin_mul_overflow(a, b, &result))
        throw Error("Dépassement de capacité d'un nombre décimal.");
    return result;
}

} // namespace

Decimal Decimal::rescaled(int newScale) const
{
    if (newScale == scale)
        return *this;
    if (newScale > scale)
        return {multiplyChecked(value, powerOfTen(newScale - scale)), newScale};
    const qint64 divisor = powerOfTen(scale - newScale);
    qint64 quotient = value / divisor;
    const qint64 remainder = value % divisor;
    // Rounds half away from zero. For example, 1255 at scale 2 to scale 1 gives quotient 125 and
    // remainder 5, and 2*5 >= 10 gives 126; -1255 gives remainder -5 and becomes -126.
    if (2 * (remainder < 0 ? -remainder : remainder) >= divisor)
        quotient += value < 0 ? -1 : 1;
    return {quotient, newScale};
}

double Decimal::toDouble() const
{
    return double(value) / double(powerOfTen(scale));
}

QString Decimal::toString() const
{
    if (scale == 0)
        return QString::number(value);
    // Taking the magnitude through quint64 keeps the lowest qint64 from overflowing on negation.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    // Pads so at least one digit precedes the point: value 5 at scale 2 gives "005", then "0.05";
    // -1250 at scale 2 gives "-12.50".
    QString digits = QString::number(magnitude).rightJustified(scale + 1, '0');
    digits.insert(digits.size() - scale, '.');
    return value < 0 ? '-' + digits : digits;
}

Decimal Decimal::fromString(const QString &text, bool *ok)
{
    static const QRegularExpression pattern(R"(^\s*([+-]?)(\d*)(?:[.,](\d*))?\s*$)");
    const QRegularExpressionMatch match = pattern.match(text);
    const QString whole = match.captured(2);
    const QString decimals = match.captured(3);
    const bool valid =
        match.hasMatch() && !(whole.isEmpty() && decimals.isEmpty()) && whole.size() + decimals.size() <= 18;
    if (ok)
        *ok = valid;
    if (!valid)
        return {};
    const qint64 magnitude = (whole + decimals).toLongLong();
    return {match.captured(1) == "-" ? -magnitude : magnitude, int(decimals.size())};
}

Decimal Decimal::fromDouble(double number, int scale)
{
    const double scaled = std::round(number * double(powerOfTen(scale)));
    // 9.2e18 is kept just under the largest qint64, so the cast below cannot overflow.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        throw Error("Dépassement de capacité d'un nombre décimal.");
    return {qint64(scaled), scale};
}

} // namespace fb
