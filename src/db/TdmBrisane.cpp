/*
 * Builds the module's one connection object and fills in its parameters from the user preference
 * file, without connecting. The constructor sets up the connection, relays its connect and
 * disconnect events as connectedChanged, then calls ParamDatabase. ParamDatabase reads the
 * preference set into CDSUser and applies either the default or the saved database settings. It
 * also puts the backup path into the run-time values and closes the set.
 */
#include "db/TdmBrisane.h"

#include "session/AppValues.h"
#include "session/TConfig.h"
#include "platform/Error.h"
#include "db/Connection.h"
#include "db/DatabaseSettings.h"
#include "db/PreferenceFile.h"
#include "platform/desktop/Desktop.h"
#include "platform/fb/Database.h"
#include "platform/recordset/RecordSet.h"

TdmBrisane::TdmBrisane(AppValues &values, QObject *parent) : QObject(parent), values_(values)
{
    setObjectName("dmBrisane");
    UIBdbBrisane = new fb::Database(this);
    UIBdbBrisane->setObjectName("UIBdbBrisane");
    // the database and the account come from the preferences
    ConfigureConnection(*UIBdbBrisane, QString(), EmbeddedAccount());
    UIBdbBrisane->setLibraryName("fbclient.dll");
    connect(UIBdbBrisane, &fb::Database::afterConnect, this, [this] { Q_EMIT connectedChanged(true); });
    connect(UIBdbBrisane, &fb::Database::afterDisconnect, this, [this] { Q_EMIT connectedChanged(false); });
    ParamDatabase();
}

TdmBrisane::~TdmBrisane() = default;

void TdmBrisane::ParamDatabase()
{
    AppValues &app = values_;
    try {
        CDSUser = LoadPreferences(app.UserPrefs);
    } catch (const std::exception &e) {
        // an unreadable file counts as no file: the program starts on its local database
        WriteLog("TdmBrisane.ParamDatabase erreur: " + platform::errorText(e));
        CDSUser = NewPreferenceSet();
    }
    fb::Database &db = *UIBdbBrisane;
    // An empty set, whether the file is absent or could not be read, gives the default settings,
    // and the backup goes to the user folder.
    if (CDSUser->isEmpty()) {
        ApplyDatabaseSettings(db, DatabaseSettings(), app.adBDD);
        app.aSave = app.adUserPath + "BRISANE.FBK";
        CDSUser->close();
        return;
    }
    auto setting = [this](const QString &name) { return PreferenceValue(*CDSUser, name); };
    bool hasBackupName = false;
    const QString backupName = PreferenceValue(*CDSUser, "adBackUp", &hasBackupName);
    // The default name is used only when the key is missing, so a present but empty value stays
    // empty.
    fAdSavebackUp = hasBackupName ? backupName : QStringLiteral("BRISANE.FBK");
    ApplyDatabaseSettings(db, SavedDatabaseSettings(*CDSUser), app.adBDD);
    app.aSave = setting("vFBBackUp");
    vProtocol = setting("vProtocol");
    // The set is closed on both paths, and CDSUser keeps the closed object.
    CDSUser->close();
}
