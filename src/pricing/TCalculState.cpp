/*
 * Names a price column from its index, 3 → "PD", 30 → "PAE"; an index outside 0–51 gives an empty
 * name.
 */
#include "pricing/TCalculState.h"

namespace pricing {

QString TarifColumnName(int index)
{
    if (index < 0 || index >= TarifColumnCount)
        return {};
    if (index < 26)
        return QString(QLatin1Char('P')) + QLatin1Char(char('A' + index));
    return QStringLiteral("PA") + QLatin1Char(char('A' + index - 26));
}

} // namespace pricing
