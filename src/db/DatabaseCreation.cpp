#include "db/DatabaseCreation.h"

#include "db/Connection.h"
#include "db/PostalCodes.h"
#include "platform/Error.h"
#include "platform/desktop/Desktop.h"
#include "platform/fb/Client.h"
#include "platform/fb/Database.h"
#include "platform/fb/Script.h"
#include "platform/files/StagedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

void createInPlace(const QString &path, bool demo, const DatabaseAccount &account,
                   const std::function<void(const QString &)> &say)
{
    fb::Database::createDatabase(path, account.user, account.password, 8192, "UTF8");
    fb::Database db;
    ConfigureConnection(db, path, account);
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

void CreateDatabaseFromScripts(const QString &path, bool demo, const DatabaseAccount &account,
                               const std::function<void(const QString &)> &progress)
{
    auto say = [&](const QString &line) {
        if (progress)
            progress(line);
    };
    say("Création de la base " + path);
    if (fb::namesServer(path)) { // the server's file: made where it stands
        createInPlace(path, demo, account, say);
        say("Base créée");
        return;
    }
    // Made in a temporary file beside the target and renamed when complete: a run that is killed or that fills
    // the disk leaves no half-made database under the target's name.
    platform::refuseExisting(path);
    platform::removeAbandonedParts(path);
    const QString part = platform::stagedPartPath(path);
    QFile::remove(part);
    try {
        createInPlace(part, demo, account, say);
        platform::publishPart(part, path);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    say("Base créée");
}

void CopyDatabaseFile(const QString &source, const QString &target)
{
    platform::refuseExisting(target);
    platform::removeAbandonedParts(target);
    const QString part = platform::stagedPartPath(target);
    QFile::remove(part);
    try {
        fb::refuseSpecialFile(source);
        QFile file(source);
        if (!file.copy(part))
            throw platform::Error(QStringLiteral("Impossible de copier « %1 » : %2").arg(source, file.errorString()));
        QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        platform::publishPart(part, target);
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
    CreateDatabaseFromScripts(partial, true, EmbeddedAccount());
    if (!QFile::rename(partial, installedPath))
        throw platform::Error(QStringLiteral("Impossible de renommer %1 en %2").arg(partial, installedPath));
}
