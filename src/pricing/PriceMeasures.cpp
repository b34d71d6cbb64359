/*
 * Computes the integer weight measures that tariff bands are looked up with, and formats amounts
 * and numbers with a decimal comma for the details texts.
 */
#include "pricing/PriceMeasures.h"

#include <QLocale>
#include <cmath>

namespace pricing {

// C++ division truncates toward zero, which is already the ceiling for a negative true result, so
// one is added only for an inexact positive result: 7/2 gives 3+1 = 4, while -7/2 gives -3.
qint64 CeilDiv(qint64 numerator, qint64 denominator)
{
    const qint64 quotient = numerator / denominator;
    const bool inexact = numerator % denominator != 0;
    const bool positive = (numerator > 0) == (denominator > 0);
    return quotient + ((inexact && positive) ? 1 : 0);
}

WeightMeasures WeightMeasures::of(double kilograms)
{
    WeightMeasures m;
    // NaN or infinite input returns all-zero measures rather than passing an unrepresentable value
    // to llround.
    if (!std::isfinite(kilograms))
        return m;
    m.milligrams = std::llround(kilograms * 1e6);
    m.w = CeilDiv(m.milligrams, 1000000);
    m.g = CeilDiv(m.milligrams, 1000);
    // tens is taken from milligrams and h100 from tens, so h100 rounds after the 10-kg rounding:
    // 155,3 kg gives 155300000 mg, then 16, then 2.
    m.tens = CeilDiv(m.milligrams, 10000000);
    m.h100 = CeilDiv(m.tens, 10);
    return m;
}

platform::Currency WeightMeasures::h10() const { return platform::Currency::fromScaled(tens, 1); }

QString WeightMeasures::h10Text() const { return NombreTexte(static_cast<double>(tens) / 10.0); }

QString MontantTexte(const platform::Currency &amount) { return amount.toString(2, QLatin1Char(',')); }

QString NombreTexte(double value)
{
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

} // namespace pricing
