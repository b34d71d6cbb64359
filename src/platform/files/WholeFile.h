#pragma once

#include <QByteArray>
#include <QString>

namespace platform
{

// Why a system call on a file failed, in French, from its error number ("le disque est plein").
QString FileErrorReason(int error);

// Writes `bytes` to `path` whole or not at all: into a new file beside it, flushed to the disk, then renamed to
// `path` (over a file of that name, whose permissions it keeps). A failure (a full disk, a folder that cannot be
// written) leaves the old file, or none, and raises Error: "Impossible d'écrire le <kind> « path » : <reason>".
void WriteFileWhole(const QString &path, const QByteArray &bytes, const QString &kind = QStringLiteral("fichier"));

} // namespace platform
