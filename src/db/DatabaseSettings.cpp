/*
 * Turns a workstation's saved database values into the library, database name and account a
 * connection opens with. defaults and SavedDatabaseSettings only fill the struct;
 * ApplyDatabaseSettings resolves each empty value as it writes it into the connection; the
 * protocol functions serve the settings window.
 */
#include "db/DatabaseSettings.h"

#include "db/Connection.h"
#include "db/PreferenceFile.h"
#include "platform/fb/Client.h"
#include "platform/fb/Database.h"

#include <QStringList>

DatabaseSettings DatabaseSettings::defaults(const QString &localDatabase)
{
    DatabaseSettings settings;
    settings.library = fb::resolveClientLibrary(QString());
    settings.path = localDatabase;
    settings.user = EmbeddedUser;
    return settings;
}

DatabaseSettings SavedDatabaseSettings(platform::RecordSet &prefs)
{
    DatabaseSettings settings;
    settings.library = PreferenceValue(prefs, QStringLiteral("vLibrairie"));
    settings.server = PreferenceValue(prefs, QStringLiteral("vFBServeur"));
    settings.path = PreferenceValue(prefs, QStringLiteral("vFBPath"));
    settings.user = PreferenceValue(prefs, QStringLiteral("vFBUser"));
    settings.password = PreferenceValue(prefs, QStringLiteral("vFBPassword"));
    return settings;
}

void ApplyDatabaseSettings(fb::Database &db, const DatabaseSettings &settings, const QString &localDatabase)
{
    const QString library = settings.library.trimmed();
    // Values are trimmed first, so a value of blanks alone counts as empty and takes the
    // platform's client library.
    db.setLibraryName(library.isEmpty() ? fb::resolveClientLibrary(QString()) : library);
    const QString server = settings.server.trimmed();
    const QString path = settings.path.trimmed();
    // With server "srv" and path "/data/b.fdb" the name is "srv:/data/b.fdb"; with no server it is
    // "/data/b.fdb"; with no path it is localDatabase, and any server is ignored.
    db.setDatabaseName(path.isEmpty() ? localDatabase : (server.isEmpty() ? QString() : server + ":") + path);
    // no account is built in: a server takes the saved one, else Firebird's ISC_USER and ISC_PASSWORD
    const DatabaseAccount saved{settings.user, settings.password};
    // The built name decides, not the server field: a name that names a server falls back to
    // ISC_USER and ISC_PASSWORD, a plain path to the embedded account, each of user and password
    // taken separately.
    const DatabaseAccount account = fb::namesServer(db.databaseName())
                                        ? FirstGivenAccount({saved, EnvironmentAccount()})
                                        : FirstGivenAccount({saved, EmbeddedAccount()});
    db.setUserName(account.user);
    db.setPassWord(account.password);
}

QStringList OfferedProtocols()
{
    return {QStringLiteral("proLocalHost"), QStringLiteral("proTCPIP")};
}

QString ProtocolCaption(const QString &protocol)
{
    if (protocol == QLatin1String("proLocalHost"))
        return QStringLiteral("Poste local (proLocalHost)");
    if (protocol == QLatin1String("proTCPIP"))
        return QStringLiteral("Réseau TCP/IP (proTCPIP)");
    // proNetBEUI is not offered, but a saved file may still hold it.
    if (protocol == QLatin1String("proNetBEUI"))
        return QStringLiteral("Réseau NetBEUI (proNetBEUI)");
    return protocol;
}
