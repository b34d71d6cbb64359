/*
 * Reads a user-named file whole, but only when it is a regular file. The path is opened with POSIX
 * calls without blocking, the opened descriptor's kind is checked with fstat, and the descriptor
 * is then handed to a QFile that owns and closes it. Every failure becomes a platform::Error with
 * a French text naming the file in its native separators.
 */
#include "platform/desktop/RegularFile.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

// Chooses the end of the refusal for a file that is not regular; any kind not matched by the tests
// above gets the device wording.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("c'est un dossier");
    if (S_ISFIFO(mode))
        return QStringLiteral("c'est un tube nommé, pas un fichier ordinaire");
    if (S_ISSOCK(mode))
        return QStringLiteral("c'est une prise réseau locale (socket), pas un fichier ordinaire");
    return QStringLiteral("c'est un périphérique, pas un fichier ordinaire");
}

} // namespace

QString ShownFileName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QByteArray ReadRegularFile(const QString &path, const QString &asWhat)
{
    const QString shown = ShownFileName(path);
    // Built before any check so that each later refusal only appends its reason; with asWhat
    // "comme un classeur" it reads "Le fichier X ne peut pas être lu comme un classeur : ".
    const QString unreadable = QStringLiteral("Le fichier %1 ne peut pas être lu%2 : ")
                                   .arg(shown, asWhat.isEmpty() ? QString() : QLatin1Char(' ') + asWhat);
    if (path.isEmpty())
        throw Error(QStringLiteral("Aucun fichier n'est indiqué"));
    // without blocking: opening a named pipe for reading would wait for a writer
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // A name that did not decode from UTF-8 holds replacement characters and cannot match the
        // file on disk, so a missing file is explained by its name instead.
        if (error == ENOENT && path.contains(QChar::ReplacementCharacter))
            throw Error(QStringLiteral("Le nom du fichier %1 n'est pas écrit en UTF-8 : renommez le fichier pour "
                                       "l'importer")
                            .arg(shown));
        if (error == ENOENT || error == ENOTDIR)
            throw Error(QStringLiteral("Le fichier %1 n'existe pas").arg(shown));
        throw Error(QStringLiteral("Le fichier %1 ne peut pas être ouvert : %2")
                        .arg(shown, QString::fromLocal8Bit(std::strerror(error))));
    }
    struct stat info {};
    // The kind is tested on the opened descriptor rather than on the path, so it is the kind of
    // the very file read next.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const QString why = kindOf(info.st_mode);
        ::close(fd);
        throw Error(unreadable + why);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    // AutoCloseHandle gives the descriptor to the QFile, which closes it when destroyed; only when
    // that open fails is it closed here by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Error(unreadable + file.errorString());
    }
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(unreadable + file.errorString());
    return content;
}

} // namespace platform
