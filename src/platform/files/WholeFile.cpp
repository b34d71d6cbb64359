/*
 * Writes a file atomically and turns system error numbers into French reasons. WriteFileWhole
 * creates a fresh hidden part file beside the target and writes all the bytes. It then copies the
 * target's permissions, flushes to disk and renames the part over the target. Each failure after
 * the part is opened removes it, and every failure raises an Error whose reason comes from
 * FileErrorReason.
 */
#include "platform/files/WholeFile.h"

#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

QString FileErrorReason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("le disque est plein");
    case EDQUOT:
        return QStringLiteral("le quota de disque est atteint");
    case EFBIG:
        return QStringLiteral("le fichier est trop grand pour ce disque");
    case EACCES:
    case EPERM:
        return QStringLiteral("accès refusé");
    case EROFS:
        return QStringLiteral("le disque est en lecture seule");
    case ENOENT:
        return QStringLiteral("le dossier n'existe pas");
    case ENOTDIR:
        return QStringLiteral("le chemin passe par un fichier qui n'est pas un dossier");
    case EISDIR:
        return QStringLiteral("c'est un dossier");
    case ENAMETOOLONG:
        return QStringLiteral("le nom est trop long");
    case EIO:
        return QStringLiteral("erreur d'entrée-sortie du disque");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("trop de fichiers sont ouverts");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("le fichier est occupé");
    default:
        // Any other error number is shown as the number itself.
        return QStringLiteral("erreur du système n° %1").arg(error);
    }
}

void WriteFileWhole(const QString &path, const QByteArray &bytes, const QString &kind)
{
    const auto failed = [&](int error) {
        return Error(QStringLiteral("Impossible d'écrire le %1 « %2 » : %3").arg(kind, path, FileErrorReason(error)));
    };
    const QFileInfo target(path);
    const QByteArray name = QFile::encodeName(path);
    // beside the target, so that the rename is atomic; hidden while it is incomplete
    QByteArray part;
    int fd = -1;
    // A random base-36 name opened with O_EXCL never reuses an existing file. A name clash is
    // retried, 21 attempts in all (attempt 0 to 20); any other error fails at once.
    for (int attempt = 0; fd < 0; ++attempt) {
        part = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') +
                                 QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".part"));
        // Mode 0666 is reduced by the process umask, as for any new file.
        fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 20))
            throw failed(errno);
    }
    // The error number is passed in before close and unlink can change errno.
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(part.constData());
        return failed(error);
    };
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        // A write interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes without an error counts as a full disk.
        if (n <= 0)
            throw abandon(n < 0 ? errno : ENOSPC);
        written += n;
    }
    struct stat existing;
    // Only an existing regular file lends its permission bits; otherwise the part keeps the mode
    // it was created with.
    if (::stat(name.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);
    // a file system that allocates late reports a full disk here
    if (::fsync(fd) != 0)
        throw abandon(errno);
    // After a failed close the descriptor is not closed again; only the part is removed.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(part.constData());
        throw failed(error);
    }
    // rename replaces an existing target in one step, so readers see either the old content or the
    // new.
    if (::rename(part.constData(), name.constData()) != 0) {
        const int error = errno;
        ::unlink(part.constData());
        throw failed(error);
    }
}

} // namespace platform
