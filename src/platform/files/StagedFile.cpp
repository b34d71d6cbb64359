/*
 * Names, cleans up and publishes the temporary part files of a target. A part lives beside its
 * target as ".NAME.part-PID". This lets removeAbandonedParts find every part of a target by prefix
 * and tell from the PID suffix whether its process still runs. publishPart gives the finished part
 * the target's name: by rename when replacing, and by hard link when an existing name must be
 * refused.
 */
#include "platform/files/StagedFile.h"

#include "platform/Error.h"
#include "platform/files/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

const QString PartMark = QStringLiteral(".part-");

QString partPrefix(const QFileInfo &target)
{
    return "." + target.fileName() + PartMark;
}

QString systemError()
{
    return FileErrorReason(errno);
}

} // namespace

QString stagedPartPath(const QString &target)
{
    const QFileInfo info(target);
    // Example: target /data/out.csv in process 4242 gives /data/.out.csv.part-4242.
    return info.absolutePath() + "/" + partPrefix(info) + QString::number(QCoreApplication::applicationPid());
}

void removeAbandonedParts(const QString &target)
{
    const QFileInfo info(target);
    const QString prefix = partPrefix(info);
    // QDir::Hidden is needed because every part name starts with a dot.
    for (const QFileInfo &part : QDir(info.absolutePath()).entryInfoList({prefix + "*"}, QDir::Files | QDir::Hidden)) {
        bool ok = false;
        const qint64 pid = part.fileName().mid(prefix.size()).toLongLong(&ok);
        // Signal 0 only probes the process. A part is removed only when its suffix is a positive
        // number and no such process exists (ESRCH). A part whose process belongs to another user
        // (EPERM), or to this process, is kept.
        if (ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QFile::remove(part.absoluteFilePath());
    }
}

void refuseExisting(const QString &target)
{
    // exists() follows links, so a dangling link is caught by isSymLink.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        throw Error(QStringLiteral("Le fichier « %1 » existe déjà.").arg(target));
}

void publishPart(const QString &part, const QString &target, bool replace)
{
    const QByteArray from = QFile::encodeName(part);
    const QByteArray to = QFile::encodeName(target);
    if (replace) {
        // rename replaces an existing target in one step.
        if (::rename(from.constData(), to.constData()) != 0)
            throw Error(QStringLiteral("Impossible de nommer le fichier « %1 » : %2").arg(target, systemError()));
        return;
    }
    // a link fails when the name is taken, where a rename would overwrite a file made meanwhile
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return;
    }
    // The name is taken, so the target is refused without any fallback.
    if (errno == EEXIST)
        throw Error(QStringLiteral("Le fichier « %1 » existe déjà.").arg(target));
    // a file system without hard links
    refuseExisting(target);
    // Reached only when linking failed for another reason: the target is checked, then the part is
    // renamed.
    if (::rename(from.constData(), to.constData()) != 0)
        throw Error(QStringLiteral("Impossible de nommer le fichier « %1 » : %2").arg(target, systemError()));
}

bool sameExistingFile(const QString &a, const QString &b)
{
    struct stat first {
    };
    struct stat second {
    };
    // stat resolves both paths through links; the same device and inode means the same file.
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

} // namespace platform
