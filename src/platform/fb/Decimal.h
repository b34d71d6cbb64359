#pragma once

#include <QMetaType>
#include <QString>

namespace fb
{

// An exact decimal as NUMERIC and DECIMAL columns hold it: value / 10^scale (scale = number of decimals, >= 0).
struct Decimal {
    qint64 value = 0;
    int scale = 0;

    // The same number with another count of decimals; rounds half away from zero when decimals are dropped.
    Decimal rescaled(int newScale) const;
    double toDouble() const;
    // Plain text with "." as separator and every decimal: "-12.50".
    QString toString() const;
    // Reads "12", "-12.5", "12,50"; ok is false for anything else.
    static Decimal fromString(const QString &text, bool *ok = nullptr);
    // Rounds a double to the given number of decimals.
    static Decimal fromDouble(double number, int scale);

    friend bool operator==(const Decimal &a, const Decimal &b) { return a.value == b.value && a.scale == b.scale; }
};

} // namespace fb

Q_DECLARE_METATYPE(fb::Decimal)
