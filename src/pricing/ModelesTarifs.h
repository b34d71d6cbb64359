#pragma once

#include <QString>
#include <QStringList>

namespace pricing {

// The tariff model names the carrier forms offer when there is no "ModelesTarifs.txt".
QStringList ModelesTarifsParDefaut();

// The tariff model names the carrier forms offer: the lines of "ModelesTarifs.txt" in `folder` (the program's
// resource folder, platform::resourceFolder(), when empty), one name per line, blank lines left out; the default list when the file does not exist or
// cannot be read. The text is UTF-8, or Windows-1252 when it is not valid UTF-8.
QStringList ListeModelesTarifs(const QString &folder = QString());

} // namespace pricing
