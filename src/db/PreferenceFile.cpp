#include "db/PreferenceFile.h"

#include "platform/recordset/RecordSet.h"

#include <QDir>
#include <QFileInfo>

using platform::FieldType;
using platform::RecordSet;

namespace {
bool selectSetting(RecordSet &prefs, const QString &variable)
{
    return prefs.locate("variable", variable);
}
} // namespace

std::unique_ptr<RecordSet> NewPreferenceSet()
{
    auto prefs = std::make_unique<RecordSet>();
    prefs->addField("variable", FieldType::String, 12);
    prefs->addField("data", FieldType::String, 255);
    prefs->addField("type", FieldType::String, 5);
    prefs->open();
    return prefs;
}

std::unique_ptr<RecordSet> LoadPreferences(const QString &path)
{
    auto prefs = NewPreferenceSet();
    if (QFileInfo::exists(path)) {
        prefs->close();
        prefs->loadFromFile(path);
        if (!prefs->isActive())
            prefs->open();
    }
    return prefs;
}

QString PreferenceValue(RecordSet &prefs, const QString &variable, bool *found)
{
    if (!prefs.isActive())
        prefs.open();
    const bool has = selectSetting(prefs, variable);
    if (found)
        *found = has;
    return has ? prefs.field("data").asString() : QString();
}

void SetPreferenceValue(RecordSet &prefs, const QString &variable, const QString &data)
{
    if (!prefs.isActive())
        prefs.open();
    if (selectSetting(prefs, variable)) {
        prefs.edit();
    } else {
        prefs.append();
        prefs.field("variable").setAsString(variable);
    }
    prefs.field("data").setAsString(data);
    prefs.post();
}

void SavePreferences(RecordSet &prefs, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    prefs.saveToFile(path, RecordSet::FileAccess::OwnerOnly);
}
