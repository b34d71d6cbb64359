#pragma once

#include "platform/money/Currency.h"

#include <QString>
#include <QtGlobal>

namespace pricing {

// The weight measures the tariff grids select their bands with. A weight is counted to the milligram first, so
// that a typed 0,501 kg is exactly 501 g and never 502 g through binary rounding.
struct WeightMeasures {
    qint64 milligrams = 0; // the weight itself
    qint64 w = 0;          // kilograms, rounded up
    qint64 g = 0;          // grams, rounded up
    qint64 tens = 0;       // tens of kilograms, rounded up (155,3 kg → 16)
    qint64 h100 = 0;       // hundreds of kilograms after the 10-kg rounding, rounded up (155,3 kg → 2)

    static WeightMeasures of(double kilograms);

    // The 10-kg rounding in hundreds of kilograms (155,3 kg → 1,6), exact.
    platform::Currency h10() const;
    // h10 as the details text writes it ("1,6").
    QString h10Text() const;
};

// Integer division rounded up, for any sign.
qint64 CeilDiv(qint64 numerator, qint64 denominator);

// An amount as the details texts write it: two decimals, decimal comma, no thousands separator ("1234,50").
QString MontantTexte(const platform::Currency &amount);

// A weight or a length as the details texts write it: the shortest decimal form with a comma ("1,6", "1000").
QString NombreTexte(double value);

} // namespace pricing
