#pragma once

#include "TempUserFolder.h"
#include "TestDatabase.h"

#include "session/AppValues.h"
#include "db/PreferenceFile.h"
#include "db/TdmBrisane.h"
#include "session/WorkContext.h"
#include "platform/recordset/RecordSet.h"

#include <QDir>
#include <QFile>
#include <memory>

// A user folder of its own, the run-time values of a first start on it, a preference file pointing at a fresh
// test database, and the database module.
struct ShellFixture {
    TempUserFolder home;
    TestDatabase database;
    AppValues values; // the program's run-time values, which the fixture's contexts hold
    std::unique_ptr<TdmBrisane> module;

    explicit ShellFixture(TestDatabase::Content content = TestDatabase::Demo,
                          QList<std::pair<QString, QString>> settings = {})
        : database(content)
    {
        initAppPaths(values);
        if (settings.isEmpty())
            settings = {{"vFBPath", database.path()}};
        writePreferences(settings);
        module = std::make_unique<TdmBrisane>(values);
    }

    // one for the windows of a test, as the program has one for its windows
    std::shared_ptr<LivraisonsEvents> orderEvents = std::make_shared<LivraisonsEvents>();

    // The program's context on this fixture's database module and values.
    WorkContext context()
    {
        return WorkContext{.database = module->UIBdbBrisane,
                           .values = &values,
                           .databaseModule = module.get(),
                           .orderEvents = orderEvents};
    }

    void writePreferences(const QList<std::pair<QString, QString>> &settings) const
    {
        auto prefs = NewPreferenceSet();
        for (const auto &[name, value] : settings)
            SetPreferenceValue(*prefs, name, value);
        SavePreferences(*prefs, values.UserPrefs);
    }

    QList<std::pair<QString, QString>> readPreferences() const
    {
        auto prefs = LoadPreferences(values.UserPrefs);
        QList<std::pair<QString, QString>> list;
        for (prefs->first(); !prefs->eof(); prefs->next())
            list << std::pair{prefs->field("variable").asString(), prefs->field("data").asString()};
        return list;
    }
};
