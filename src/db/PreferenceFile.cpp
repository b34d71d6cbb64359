/*
 * Keeps the user preferences in a RecordSet of variable, data and type fields. LoadPreferences
 * fills it from the XML file or leaves it empty. PreferenceValue and SetPreferenceValue find a
 * setting by locating its variable, which moves the set's current record. SavePreferences writes
 * the whole set back. The lookups reopen a closed set first.
 */
#include "db/PreferenceFile.h"

#include "platform/Error.h"
#include "platform/recordset/RecordSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using platform::FieldType;
using platform::RecordSet;

namespace {
bool selectSetting(RecordSet &prefs, const QString &variable)
{
    // When a match is found, it becomes the set's current record, which the callers then read or
    // edit.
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
    struct stat info {};
    // Any stat failure, not only a missing file, gives the empty set.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return prefs; // no file: no settings
    // a named pipe or a device would block the start-up or feed it without end
    if (!S_ISREG(info.st_mode))
        throw platform::Error(QStringLiteral("« %1 » n'est pas un fichier de préférences (tube, périphérique ou dossier)").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("Impossible de lire le fichier %1 : %2").arg(path, file.errorString()));
    // Reading one byte past the limit detects a larger file without reading all of it. A 2 MiB
    // file yields 1 048 577 bytes and is refused.
    const QByteArray xml = file.read(MaxPreferenceFileSize + 1);
    if (xml.size() > MaxPreferenceFileSize)
        throw platform::Error(QStringLiteral("Le fichier de préférences %1 dépasse 1 Mio").arg(path));
    // Closed before the load. If the load leaves the set inactive, it is reopened below, so the
    // caller gets an open set.
    prefs->close();
    prefs->loadFromXml(xml);
    if (!prefs->isActive())
        prefs->open();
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
        // An existing setting is edited in place, and a new one is appended with its variable. The
        // type field is not touched.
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
    // Creates any missing folders of the path before the file is written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    prefs.saveToFile(path, RecordSet::FileAccess::OwnerOnly);
}
