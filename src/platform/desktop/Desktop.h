#pragma once

#include <QLocale>
#include <QString>
#include <functional>

// What the desktop gives the program: folders, the French locale, the program's version and the system's
// description.
namespace platform {

// The user's roaming application-data folder, with a trailing separator (~/.local/share/ on Linux).
QString roamingDataFolder();

// Folder of the program file, with a trailing separator.
QString programFolder();

// Folder of the files the program reads at run time (envelope template, tariff model names, help pages,
// pictures, data files, the demonstration database of a build folder), with a trailing separator: <prefix>/share/cadrelle-transport/
// for an installed program (its bin/ folder beside share/), the program's own folder otherwise (a build folder,
// where the build copies them beside the program). Every such file is looked up here.
QString resourceFolder();

// The same for a program living in `programFolder` (with a trailing separator).
QString resourceFolderFor(const QString &programFolder);

// Program file name without extension ("cadrelle-transport").
QString programBaseName();

// The locale dates and numbers are shown in: the user's own when it is French, fr_FR otherwise.
QLocale frenchLocale();

// Version of the program file: four numbers joined by "." ("1.0.0.0"); empty when the build carries none.
QString programVersion();

// Description of the operating system: name, version, build.
QString operatingSystemDescription();

// Opens a web address or a file in the desktop's default application ("open" verb); false when refused.
bool openWithDesktop(const QString &urlOrPath);

// What opens an address or a file: the desktop's services unless another opener is installed (tests record the
// paths instead of starting applications). Installs `opener` (empty: the desktop's); returns the previous one.
using DesktopOpener = std::function<bool(const QString &urlOrPath)>;
DesktopOpener setDesktopOpener(DesktopOpener opener);

// Opens a link a user clicks (help, bug report, web pages) in the same way: a missing file, or an address that the
// desktop cannot open, is told in a French message that gives the address, so that the user can open it
// another way. False when nothing opened.
bool openLink(const QString &urlOrPath);

} // namespace platform
