#include "db/DatabaseCreation.h"

#include "db/Connection.h"
#include "db/PostalCodes.h"
#include "platform/Error.h"
#include "platform/desktop/Desktop.h"
#include "platform/fb/Client.h"
#include "platform/fb/Database.h"
#include "platform/fb/Script.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <unistd.h>

// The scripts are resources of the core library: a static library must register them itself.
static void initCadrelleResources() { Q_INIT_RESOURCE(cadrelle); }

namespace {
QString resourceText(const QString &name)
{
    initCadrelleResources();
    QFile file(":/data/" + name);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("Script introuvable : %1").arg(name));
    return QString::fromUtf8(file.readAll());
}
const QString PartMark = QStringLiteral(".part-");

// The temporary file a process makes a database in, beside the target: ".NAME.part-PID".
QString partFile(const QString &target, qint64 pid)
{
    const QFileInfo info(target);
    return info.absolutePath() + "/." + info.fileName() + PartMark + QString::number(pid);
}

// Removes the temporary files of processes that were killed while they made `target`.
void removeAbandonedParts(const QString &target)
{
    const QFileInfo info(target);
    const QString prefix = "." + info.fileName() + PartMark;
    for (const QFileInfo &part : QDir(info.absolutePath()).entryInfoList({prefix + "*"}, QDir::Files | QDir::Hidden)) {
        bool ok = false;
        const qint64 pid = part.fileName().mid(prefix.size()).toLongLong(&ok);
        if (ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QFile::remove(part.absoluteFilePath());
    }
}

void refuseExisting(const QString &target)
{
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        throw platform::Error(QStringLiteral("Le fichier « %1 » existe déjà.").arg(target));
}

// Gives the finished file its name, unless another file took that name meanwhile.
void publish(const QString &part, const QString &target)
{
    const QByteArray from = QFile::encodeName(part);
    const QByteArray to = QFile::encodeName(target);
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return;
    }
    const int error = errno;
    if (error == EEXIST)
        throw platform::Error(QStringLiteral("Le fichier « %1 » existe déjà.").arg(target));
    // a file system without hard links
    refuseExisting(target);
    if (::rename(from.constData(), to.constData()) != 0)
        throw platform::Error(QStringLiteral("Impossible de nommer le fichier « %1 » : %2")
                                  .arg(target, QString::fromLocal8Bit(strerror(errno))));
}

void createInPlace(const QString &path, bool demo, const QString &user, const QString &password,
                   const std::function<void(const QString &)> &say)
{
    fb::Database::createDatabase(path, user, password, 8192, "UTF8");
    fb::Database db;
    ConfigureConnection(db, path, user, password);
    fb::Script script(db);
    say("Création des tables");
    script.run(resourceText("schema.sql"));
    if (demo) {
        say("Chargement des données de démonstration");
        script.run(resourceText("demo.sql"));
        say("Chargement des codes postaux français");
        const int added = LoadPostalCodes(db, FrenchPostalCodesText());
        say(QStringLiteral("%1 codes postaux ajoutés").arg(added));
    }
    db.disconnect();
}

} // namespace

void CreateDatabaseFromScripts(const QString &path, bool demo, const QString &user, const QString &password,
                               const std::function<void(const QString &)> &progress)
{
    auto say = [&](const QString &line) {
        if (progress)
            progress(line);
    };
    say("Création de la base " + path);
    if (fb::namesServer(path)) { // the server's file: made where it stands
        createInPlace(path, demo, user, password, say);
        say("Base créée");
        return;
    }
    // Made in a temporary file beside the target and renamed when complete: a run that is killed or that fills
    // the disk leaves no half-made database under the target's name.
    refuseExisting(path);
    removeAbandonedParts(path);
    const QString part = partFile(path, QCoreApplication::applicationPid());
    QFile::remove(part);
    try {
        createInPlace(part, demo, user, password, say);
        publish(part, path);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    say("Base créée");
}

void CopyDatabaseFile(const QString &source, const QString &target)
{
    refuseExisting(target);
    removeAbandonedParts(target);
    const QString part = partFile(target, QCoreApplication::applicationPid());
    QFile::remove(part);
    try {
        fb::refuseSpecialFile(source);
        QFile file(source);
        if (!file.copy(part))
            throw platform::Error(QStringLiteral("Impossible de copier « %1 » : %2").arg(source, file.errorString()));
        QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        publish(part, target);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
}

QString installedDemoDatabasePath() { return platform::roamingDataFolder() + "Cadrelle_Varizudidu/BRISANE.BRZ"; }

void ensureInstalledDemoDatabase(const QString &installedPath)
{
    if (QFileInfo::exists(installedPath))
        return;
    QDir().mkpath(QFileInfo(installedPath).absolutePath());
    const QString built = platform::resourceFolder() + "BRISANE.BRZ";
    if (QFileInfo::exists(built)) {
        CopyDatabaseFile(built, installedPath);
        return;
    }
    // Made under another name and renamed when complete: a start stopped while the scripts run leaves no
    // half-made database that the next start would take for the installed one.
    const QString partial = installedPath + ".partial";
    QFile::remove(partial);
    CreateDatabaseFromScripts(partial, true);
    if (!QFile::rename(partial, installedPath))
        throw platform::Error(QStringLiteral("Impossible de renommer %1 en %2").arg(partial, installedPath));
}
