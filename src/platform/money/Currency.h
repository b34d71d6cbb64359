#pragma once

#include <QChar>
#include <QLocale>
#include <QMetaType>
#include <QString>

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>

namespace platform
{

// An exact amount of money: a 64-bit count of ten-thousandths of a unit. Every product and quotient is
// rounded half-even to four decimals; results that leave the 64-bit range and divisions by zero raise
// platform::Error.
class Currency
{
public:
    static constexpr int Decimals = 4;
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(qint64 tenThousandths) { return Currency(tenThousandths); }
    static Currency fromUnits(qint64 units);
    // value / 10^scale, e.g. a NUMERIC(15,4) read from the database (scale 4); a scale above four rounds
    // half-even, a negative scale multiplies.
    static Currency fromScaled(qint64 value, int scale);
    // The shortest decimal form of the double, rounded half-even to four decimals (0.00005 gives 0.0000).
    static Currency fromDouble(double value);
    // "1234,50", "1 234,5", "-12.3456", "12,50 €"; more than four decimals round half-even.
    static std::optional<Currency> tryParse(const QString &text);
    // As tryParse; raises platform::Error on text that is not an amount.
    static Currency parse(const QString &text);

    constexpr qint64 raw() const { return value_; }
    double toDouble() const { return static_cast<double>(value_) / Scale; }
    bool isZero() const { return value_ == 0; }
    bool isNegative() const { return value_ < 0; }
    Currency abs() const;

    // Rounded half-even to `decimals` (0 to 4) decimals.
    Currency rounded(int decimals) const;
    // Rounded to `decimals`, without thousands separator: toString(2, ',') of 1234.5 is "1234,50".
    QString toString(int decimals = 2, QChar separator = QLatin1Char(',')) const;
    // Shortest exact text, without trailing zeros: "1234,5", "-3", "0,0001".
    QString toPlainString(QChar separator = QLatin1Char(',')) const;
    // Display mask such as "#.00", "0.00", "#", "#,##0.00" (see NumberFormat.h).
    QString format(const QString &mask, const QLocale &locale = QLocale()) const;

    Currency operator-() const;
    Currency &operator+=(const Currency &other);
    Currency &operator-=(const Currency &other);
    friend Currency operator+(Currency a, const Currency &b) { return a += b; }
    friend Currency operator-(Currency a, const Currency &b) { return a -= b; }

    friend Currency operator*(const Currency &a, const Currency &b);
    friend Currency operator/(const Currency &a, const Currency &b);
    friend Currency operator*(const Currency &a, double factor);
    friend Currency operator/(const Currency &a, double divisor);
    friend Currency operator*(double factor, const Currency &a) { return a * factor; }
    template <std::integral T> friend Currency operator*(const Currency &a, T factor)
    {
        return a.timesInteger(static_cast<qint64>(factor));
    }
    template <std::integral T> friend Currency operator*(T factor, const Currency &a)
    {
        return a.timesInteger(static_cast<qint64>(factor));
    }
    template <std::integral T> friend Currency operator/(const Currency &a, T divisor)
    {
        return a.dividedByInteger(static_cast<qint64>(divisor));
    }

    friend constexpr bool operator==(const Currency &, const Currency &) = default;
    friend constexpr std::strong_ordering operator<=>(const Currency &, const Currency &) = default;

private:
    constexpr explicit Currency(qint64 raw) : value_(raw) {}
    Currency timesInteger(qint64 factor) const;
    Currency dividedByInteger(qint64 divisor) const;

    qint64 value_ = 0;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::Currency)
