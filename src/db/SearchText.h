#pragma once

#include <QString>

// The right side of CONTAINING for a text the user types: the parameter as a long text. The engine gives a bare
// parameter the type of the column it is compared with, so a search longer than the column (a name of 17
// characters looked for among codes of 15) failed with "string right truncation" instead of finding nothing.
inline QString SearchedText(const QString &param)
{
    return QStringLiteral("cast(:%1 as varchar(8000))").arg(param);
}
