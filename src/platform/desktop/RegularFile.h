#pragma once

#include <QByteArray>
#include <QString>

// Files that a user names to be read whole (a workbook to import, a list of postal codes). Only a regular file is
// read: a named pipe would wait for a writer for ever and a device (/dev/zero) reads without end, so both are
// refused at once, as a folder is.
namespace platform
{

// The content of the file `path`. Raises platform::Error with a French text naming the file when it does not exist
// ("Le fichier … n'existe pas"), when its name is not valid UTF-8 (it cannot be opened under a name that is not),
// when it is a folder, a pipe, a socket or a device, or when it cannot be read. `asWhat` ends the text of a file that
// cannot be read ("… ne peut pas être lu comme un classeur : c'est un dossier").
QByteArray ReadRegularFile(const QString &path, const QString &asWhat = {});

// A file name as a user reads it: its own separators.
QString ShownFileName(const QString &path);

} // namespace platform
