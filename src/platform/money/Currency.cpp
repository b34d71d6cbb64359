/*
 * Implements Currency, a qint64 count of ten-thousandths, with exact arithmetic. Each operation
 * widens the raw value to 128 bits and reads the other operand as a Decimal, mantissa times
 * 10^-scale. It then shifts by powers of ten with half-even rounding and narrows back, raising
 * Error on overflow. Text is parsed by removing a currency sign, spaces and a sign, reducing the
 * separators to one '.', and reading the digits into a Decimal. A double goes through its shortest
 * decimal text and the same digit reader.
 */
#include "platform/money/Currency.h"

#include "platform/Error.h"
#include "platform/money/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform
{
namespace
{

using Wide = __int128;

// 10^38 is below 2^127, about 1.7 * 10^38, but 10^39 is not.
constexpr int MaxPower = 38; // 10^38 still fits in a signed 128-bit integer

// An exact decimal number: mantissa * 10^-scale.
struct Decimal {
    Wide mantissa = 0;
    int scale = 0;
};

[[noreturn]] void overflow()
{
    throw Error(QStringLiteral("Dépassement de capacité du montant"));
}
[[noreturn]] void divisionByZero()
{
    throw Error(QStringLiteral("Division par zéro"));
}

// Callers keep n between 0 and MaxPower, so the loop stays in range.
Wide pow10(int n)
{
    Wide r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

Wide mulChecked(Wide a, Wide b)
{
    Wide r;
    if (__builtin_mul_overflow(a, b, &r))
        overflow();
    return r;
}

Wide absWide(Wide v)
{
    return v < 0 ? -v : v;
}

// num / den rounded half-even; den is not zero.
Wide divHalfEven(Wide num, Wide den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Division truncates toward zero and the remainder decides. 25/10 gives q 2 and r 5, a tie
    // with an even q, so 2. 35/10 ties with an odd q, so 4. -26/10 gives q -2 and r 6, more than
    // the rest 4, so -3.
    Wide q = num / den;
    const Wide r = absWide(num % den);
    const Wide rest = den - r;
    if (r > rest || (r == rest && (q % 2) != 0))
        q += num < 0 ? -1 : 1;
    return q;
}

qint64 narrow(Wide v)
{
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        overflow();
    return static_cast<qint64>(v);
}

// value * 10^shift, rounded half-even when the shift is negative.
Wide shifted(Wide value, int shift)
{
    if (shift >= 0) {
        // Zero returns before the range check, so 0 with any shift stays 0 instead of overflowing.
        if (value == 0)
            return 0;
        if (shift > MaxPower)
            overflow();
        return mulChecked(value, pow10(shift));
    }
    if (-shift > MaxPower)
        return 0; // |value| < 10^37 is below half of 10^39
    return divHalfEven(value, pow10(-shift));
}

qint64 fromDecimal(const Decimal &d)
{
    // The shift is 4 - scale. fromScaled(12345, 2) shifts by 2 to raw 1234500 (123.45).
    // fromScaled(1234567, 6) shifts by -2: 12345 remainder 67 rounds up to 12346 (1.2346).
    return narrow(shifted(d.mantissa, Currency::Decimals - d.scale));
}

Wide multiply(qint64 raw, const Decimal &factor)
{
    // The product is exact before dividing by 10^scale: 2.5 * 1.5 is 25000 * 15000 = 375000000,
    // which a shift of -4 brings to 37500 (3.75).
    return shifted(mulChecked(raw, factor.mantissa), -factor.scale);
}

Wide divide(qint64 raw, const Decimal &divisor)
{
    if (divisor.mantissa == 0)
        divisionByZero();
    // With a scale of zero or more the result is raw * 10^scale / mantissa: 10 / 4 is 100000 *
    // 10^4 / 40000 = 25000 (2.5).
    if (divisor.scale >= 0)
        return divHalfEven(shifted(raw, divisor.scale), divisor.mantissa);
    // A divisor scaled beyond 10^38, or too large for 128 bits, makes any raw value (below 2^63)
    // round to zero.
    if (-divisor.scale > MaxPower)
        return 0;
    Wide den;
    if (__builtin_mul_overflow(divisor.mantissa, pow10(-divisor.scale), &den))
        return 0;
    return divHalfEven(raw, den);
}

// Digits with at most one '.', optionally an exponent ("1.5e-05"); no sign.
std::optional<Decimal> parseUnsigned(const QString &text, bool allowExponent)
{
    Decimal d;
    int digits = 0;
    int significant = 0;
    bool point = false;
    int i = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A second '.' stops the loop like any other character, and is then refused because it is
        // not an exponent mark.
        if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            // Leading zeros count as digits and move the scale but are not significant: "0.050"
            // gives mantissa 50, scale 3.
            if (d.mantissa == 0 && c == QLatin1Char('0')) {
                if (point)
                    ++d.scale;
                ++digits;
                continue;
            }
            ++digits;
            // At most 36 significant digits keep the mantissa below 10^36, so multiplying by 10
            // stays within range.
            if (++significant > 36)
                return std::nullopt;
            d.mantissa = d.mantissa * 10 + (c.unicode() - '0');
            if (point)
                ++d.scale;
        } else {
            break;
        }
    }
    // An empty text or a lone '.' is not a number.
    if (digits == 0)
        return std::nullopt;
    if (i < text.size()) {
        if (!allowExponent || (text.at(i) != QLatin1Char('e') && text.at(i) != QLatin1Char('E')))
            return std::nullopt;
        bool ok = false;
        const int exponent = text.mid(i + 1).toInt(&ok);
        if (!ok)
            return std::nullopt;
        // The exponent moves the scale: "1.5e-05" is mantissa 15 and scale 1 + 5 = 6.
        d.scale -= exponent;
    }
    return d;
}

Decimal decimalOfDouble(double value)
{
    if (!std::isfinite(value))
        throw Error(QStringLiteral("Montant invalide : %1").arg(value));
    char buffer[64];
    // With no format given, to_chars writes the shortest text that reads back as the same double,
    // in fixed or exponent form such as "1e-05". The sign is applied afterwards.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value));
    const QString text = QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
    Decimal d = *parseUnsigned(text, true);
    if (value < 0)
        d.mantissa = -d.mantissa;
    return d;
}

bool isSpace(QChar c)
{
    // No-break and narrow no-break spaces count as well, since they can separate thousands in
    // formatted amounts.
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Takes the currency sign off either end: "12,50 €", "$ 3".
QString withoutCurrencySign(QString s)
{
    // Each sign is checked at the end, then at the start, and only the first match is removed:
    // "12,50 €" gives "12,50".
    static const QStringList signs{QStringLiteral("€"), QStringLiteral("$"), QStringLiteral("£"), QStringLiteral("FF")};
    s = s.trimmed();
    for (const QString &sign : signs) {
        if (s.endsWith(sign))
            return s.chopped(sign.size()).trimmed();
        if (s.startsWith(sign))
            return s.mid(sign.size()).trimmed();
    }
    return s;
}

// Leaves one '.' as the decimal point: with both ',' and '.', the last one is the decimal separator and the
// other one groups thousands; a lone separator is the decimal one.
std::optional<QString> normalisedSeparators(QString s)
{
    const int lastComma = s.lastIndexOf(QLatin1Char(','));
    const int lastDot = s.lastIndexOf(QLatin1Char('.'));
    // Example "1.234,50": the last ',' comes after the last '.', so '.' groups thousands and is
    // removed, leaving "1234,50", which becomes "1234.50".
    if (lastComma >= 0 && lastDot >= 0) {
        const QChar grouping = lastComma > lastDot ? QLatin1Char('.') : QLatin1Char(',');
        const int decimalAt = std::max(lastComma, lastDot);
        if (s.indexOf(grouping, decimalAt) >= 0)
            return std::nullopt;
        s.remove(grouping);
    }
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    // A lone separator is decimal, so "1,234,567" leaves two '.' and is refused.
    if (s.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    return s;
}

} // namespace

Currency Currency::fromUnits(qint64 units)
{
    // units * 10000 is computed in 128 bits and then narrowed, so an overflow raises Error.
    return Currency(narrow(mulChecked(units, Scale)));
}

Currency Currency::fromScaled(qint64 value, int scale)
{
    return Currency(fromDecimal(Decimal{value, scale}));
}

Currency Currency::fromDouble(double value)
{
    return Currency(fromDecimal(decimalOfDouble(value)));
}

std::optional<Currency> Currency::tryParse(const QString &text)
{
    QString s = withoutCurrencySign(text);
    // All spaces are removed, so "1 234,5" reads as "1234,5".
    s.removeIf(isSpace);
    bool negative = false;
    // Only one sign is taken: "--5" leaves "-5", which the digit reader refuses.
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.startsWith(QLatin1Char('-'));
        s.remove(0, 1);
    }
    const auto plain = normalisedSeparators(s);
    if (!plain)
        return std::nullopt;
    auto d = parseUnsigned(*plain, false);
    if (!d)
        return std::nullopt;
    if (negative)
        d->mantissa = -d->mantissa;
    try {
        // An amount outside the 64-bit range gives no amount instead of raising.
        return Currency(fromDecimal(*d));
    } catch (const Error &) {
        return std::nullopt;
    }
}

Currency Currency::parse(const QString &text)
{
    if (auto c = tryParse(text))
        return *c;
    throw Error(QStringLiteral("'%1' n'est pas un montant valide").arg(text));
}

Currency Currency::abs() const
{
    return value_ < 0 ? -*this : *this;
}

Currency Currency::rounded(int decimals) const
{
    if (decimals >= Decimals)
        return *this;
    // Negative decimals count as 0. rounded(2) of raw 12345 (1.2345) uses unit 100: 123 remainder
    // 45 rounds to 123, giving 12300 (1.23).
    const Wide unit = pow10(Decimals - std::max(decimals, 0));
    return Currency(narrow(divHalfEven(value_, unit) * unit));
}

QString Currency::toString(int decimals, QChar separator) const
{
    decimals = std::clamp(decimals, 0, Decimals);
    const Wide v = absWide(rounded(decimals).value_);
    QString text = QString::number(static_cast<quint64>(v / Scale));
    if (decimals > 0) {
        // The fraction is padded to four digits before it is cut. For 1234.5 with 2 decimals, v is
        // 12345000, the integer part 1234, and the fraction "5000" keeps "50".
        const QString fraction = QStringLiteral("%1").arg(static_cast<int>(v % Scale), Decimals, 10, QLatin1Char('0'));
        text += separator + fraction.left(decimals);
    }
    // The sign follows the rounded magnitude: -0.004 with two decimals rounds to 0 and prints
    // "0,00" with no '-'.
    return v != 0 && value_ < 0 ? QLatin1Char('-') + text : text;
}

QString Currency::toPlainString(QChar separator) const
{
    QString text = toString(Decimals, separator);
    if (text.contains(separator)) {
        // Example: "3,0000" loses its zeros and then its separator, giving "3".
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(separator))
            text.chop(1);
    }
    return text;
}

QString Currency::format(const QString &mask, const QLocale &locale) const
{
    return formatMasked(mask, *this, locale);
}

Currency Currency::operator-() const
{
    // Negating in 128 bits makes the minimum qint64, which has no positive counterpart, raise
    // overflow instead of wrapping.
    return Currency(narrow(-Wide(value_)));
}

Currency &Currency::operator+=(const Currency &other)
{
    qint64 sum;
    if (__builtin_add_overflow(value_, other.value_, &sum))
        overflow();
    value_ = sum;
    return *this;
}

Currency &Currency::operator-=(const Currency &other)
{
    qint64 difference;
    if (__builtin_sub_overflow(value_, other.value_, &difference))
        overflow();
    value_ = difference;
    return *this;
}

Currency operator*(const Currency &a, const Currency &b)
{
    // The right operand is read as a Decimal of scale 4, because its raw value counts
    // ten-thousandths.
    return Currency(narrow(multiply(a.value_, Decimal{b.value_, Currency::Decimals})));
}

Currency operator/(const Currency &a, const Currency &b)
{
    return Currency(narrow(divide(a.value_, Decimal{b.value_, Currency::Decimals})));
}

Currency operator*(const Currency &a, double factor)
{
    // The double's shortest decimal form is used exactly, so 0.1 multiplies by mantissa 1, scale
    // 1, and not by its binary approximation.
    return Currency(narrow(multiply(a.value_, decimalOfDouble(factor))));
}

Currency operator/(const Currency &a, double divisor)
{
    return Currency(narrow(divide(a.value_, decimalOfDouble(divisor))));
}

Currency Currency::timesInteger(qint64 factor) const
{
    // With scale 0 the product needs no rounding, only the overflow checks.
    return Currency(narrow(multiply(value_, Decimal{factor, 0})));
}

Currency Currency::dividedByInteger(qint64 divisor) const
{
    // 1.0000 / 3 is 10000 / 3: 3333 remainder 1, giving 0.3333.
    return Currency(narrow(divide(value_, Decimal{divisor, 0})));
}

} // namespace platform
