#pragma once

#include <QString>

namespace fb {
class Database;
}
namespace platform {
class RecordSet;
}

// The database settings of a workstation as the preference file keeps them ("vLibrairie", "vFBServeur",
// "vFBPath", "vFBUser", "vFBPassword"). An empty value takes the program's default: the Firebird client library
// of this platform, the local database; an empty account takes Firebird's ISC_USER and ISC_PASSWORD for a server,
// and needs none for the local database (no password is built into the program).
struct DatabaseSettings {
    QString library;
    QString server;
    QString path;
    QString user;
    QString password;

    // What the settings window offers before anything is saved: this platform's client library and the
    // database the program uses without settings (`localDatabase`), embedded.
    static DatabaseSettings defaults(const QString &localDatabase);
};

// The settings of a preference set (see PreferenceFile.h); missing ones are empty.
DatabaseSettings SavedDatabaseSettings(platform::RecordSet &prefs);

// The client library, database name and account the program connects with from these settings; a server
// without a path is dropped (the local database is used). The connection's other parameters stay.
void ApplyDatabaseSettings(fb::Database &db, const DatabaseSettings &settings, const QString &localDatabase);

// The protocols the settings window offers; a saved file may hold others, which are kept as they are.
QStringList OfferedProtocols();
// How the settings window names a protocol to the user: its meaning, then the name the preference file keeps
// ("Poste local (proLocalHost)"); a protocol it does not know is shown by its name alone.
QString ProtocolCaption(const QString &protocol);
