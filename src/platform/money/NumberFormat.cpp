/*
 * Formats a Currency or a double by a display mask of up to three sections separated by ';'. The
 * first section is parsed and the value is rounded to its number of decimals through a DigitSource
 * closure. The resulting Digits decide whether the zero or the negative section is used instead,
 * and that section gets its own rounding. parseSection turns a section into a literal prefix and
 * suffix plus digit counts. layOut pads or trims the digits to those counts, groups them and puts
 * the literals around them. An empty mask skips all of this and returns the caller's plain text.
 */
#include "platform/money/NumberFormat.h"

#include "platform/money/Currency.h"

#include <cmath>
#include <functional>

namespace platform
{
namespace
{

// The digits of a value rounded to a number of decimals, without sign.
struct Digits {
    bool negative = false;
    QString integer;  // at least "0"
    QString fraction; // exactly the requested number of digits
    bool isZero() const
    {
        // True for any value that rounded to zero at the requested decimals, a negative one
        // included: -0.004 at two decimals gives "0" and "00".
        return std::all_of(integer.begin(), integer.end(), [](QChar c) { return c == QLatin1Char('0'); }) &&
               std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c == QLatin1Char('0'); });
    }
};

using DigitSource = std::function<Digits(int decimals)>;

// Expects '.' as the decimal point; without one the fraction is empty, so "12" gives "12" and "".
Digits splitPlain(const QString &text, bool negative)
{
    Digits d;
    d.negative = negative;
    const int point = text.indexOf(QLatin1Char('.'));
    d.integer = point < 0 ? text : text.left(point);
    d.fraction = point < 0 ? QString() : text.mid(point + 1);
    return d;
}

// One section of a mask: literal text around a run of placeholders.
struct Section {
    QString prefix, suffix;
    int integerMinimum = 0; // '0' placeholders before the decimal point
    bool grouping = false;
    int fractionMaximum = 0; // placeholders after the decimal point
    int fractionMinimum = 0; // up to the last '0' after the decimal point
    bool hasPlaceholder = false;
};

bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

Section parseSection(const QString &mask)
{
    Section s;
    bool afterPoint = false;
    QChar quote;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        // Literal text goes to the prefix until the first placeholder or point, and to the suffix
        // after it.
        QString &literal = s.hasPlaceholder ? s.suffix : s.prefix;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (isPlaceholder(c)) {
            s.hasPlaceholder = true;
            if (afterPoint) {
                ++s.fractionMaximum;
                if (c == QLatin1Char('0'))
                    s.fractionMinimum = s.fractionMaximum;
            } else if (c == QLatin1Char('0')) {
                ++s.integerMinimum;
            }
        } else if (c == QLatin1Char('.') && !afterPoint && s.suffix.isEmpty()) {
            afterPoint = true;
            s.hasPlaceholder = true;
        } else if (c == QLatin1Char(',') && !afterPoint && s.suffix.isEmpty()) {
            // A comma before the first placeholder is dropped and grouping stays off; "#,##0.00"
            // gives grouping, integerMinimum 1 and two fraction digits, both required.
            s.grouping = s.hasPlaceholder || s.grouping;
        } else {
            literal += c;
        }
    }
    return s;
}

QString grouped(const QString &digits, const QString &separator)
{
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        // Puts the separator before each digit that has a multiple of three digits to its right:
        // "1234567" gives "1,234,567" with ','.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

QString layOut(const Section &s, const Digits &d, const QLocale &locale)
{
    QString integer = d.integer;
    // Leading zeros are removed so that integerMinimum alone decides how many show: under "#" a
    // zero integer part vanishes, under "0" it becomes "0".
    while (integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    if (integer.size() < s.integerMinimum)
        integer = QString(s.integerMinimum - integer.size(), QLatin1Char('0')) + integer;
    QString fraction = d.fraction;
    // Trailing zeros are dropped down to fractionMinimum: "50" under "0.0#" becomes "5", and under
    // "0.00" it stays "50".
    while (fraction.size() > s.fractionMinimum && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (s.grouping)
        integer = grouped(integer, locale.groupSeparator());
    QString number = integer;
    if (!fraction.isEmpty())
        number += locale.decimalPoint() + fraction;
    return s.prefix + number + s.suffix;
}

QString format(const QString &mask, const DigitSource &source, const QLocale &locale, const QString &plain)
{
    if (mask.isEmpty())
        return plain;
    const QStringList sections = mask.split(QLatin1Char(';'));
    const Section positive = parseSection(sections.at(0));
    // The positive section's rounding decides the case: -0.004 under "0.00;(0.00);-" rounds to
    // zero and shows "-".
    Digits d = source(positive.fractionMaximum);
    if (d.isZero() && sections.size() > 2 && !sections.at(2).isEmpty()) {
        const Section zero = parseSection(sections.at(2));
        return layOut(zero, source(zero.fractionMaximum), locale);
    }
    // The source gives unsigned digits, so a negative section shows only its own literals, such as
    // parentheses.
    if (d.negative && sections.size() > 1 && !sections.at(1).isEmpty()) {
        const Section negative = parseSection(sections.at(1));
        return layOut(negative, source(negative.fractionMaximum), locale);
    }
    const QString text = layOut(positive, d, locale);
    // A negative value that rounded to zero gets no sign: -0.004 under "0.00" shows "0.00".
    return d.negative && !d.isZero() ? locale.negativeSign() + text : text;
}

} // namespace

QString formatMasked(const QString &mask, const Currency &value, const QLocale &locale)
{
    const DigitSource source = [&value](int decimals) {
        const Currency r = value.rounded(decimals);
        // Rounds per call to the section's decimals; the digits written are capped at
        // Currency::Decimals.
        return splitPlain(r.abs().toString(std::min(decimals, Currency::Decimals), QLatin1Char('.')), r.isNegative());
    };
    return format(mask, source, locale, value.toPlainString(locale.decimalPoint().at(0)));
}

QString formatMasked(const QString &mask, double value, const QLocale &locale)
{
    const DigitSource source = [value](int decimals) {
        return splitPlain(QString::number(std::fabs(value), 'f', decimals), std::signbit(value));
    };
    QLocale plainLocale = locale;
    plainLocale.setNumberOptions(QLocale::OmitGroupSeparator);
    return format(mask, source, locale, plainLocale.toString(value, 'g', 15));
}

} // namespace platform
