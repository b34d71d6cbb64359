#include "db/DatabaseCreation.h"

#include "db/Connection.h"
#include "db/PostalCodes.h"
#include "platform/Error.h"
#include "platform/desktop/Desktop.h"
#include "platform/fb/Database.h"
#include "platform/fb/Script.h"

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
} // namespace

void CreateDatabaseFromScripts(const QString &path, bool demo, const QString &user, const QString &password,
                               const std::function<void(const QString &)> &progress)
{
    auto say = [&](const QString &line) {
        if (progress)
            progress(line);
    };
    say("Création de la base " + path);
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
    say("Base créée");
}

QString installedDemoDatabasePath() { return platform::roamingDataFolder() + "Cadrelle_Varizudidu/BRISANE.BRZ"; }

void ensureInstalledDemoDatabase(const QString &installedPath)
{
    if (QFileInfo::exists(installedPath))
        return;
    QDir().mkpath(QFileInfo(installedPath).absolutePath());
    const QString built = platform::resourceFolder() + "BRISANE.BRZ";
    if (QFileInfo::exists(built)) {
        QFile source(built);
        if (!source.copy(installedPath))
            throw platform::Error(source.errorString());
        QFile::setPermissions(installedPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
