#pragma once

#include <QString>
#include <memory>

namespace platform {
class RecordSet;
}

// The user preference file "Cadrelle_Transport.xml": a record set of (variable, data, type) in the XML
// data-packet format, one record per setting.

// A new, empty, open preference set with its three fields.
std::unique_ptr<platform::RecordSet> NewPreferenceSet();
// The largest preference file read (bytes); a few settings take a few kilobytes.
inline constexpr qint64 MaxPreferenceFileSize = 1024 * 1024;

// The file's settings, or an empty set when the file does not exist. Raises platform::Error for a file that is not
// a regular file (refused before it is opened), larger than MaxPreferenceFileSize, unreadable or malformed.
std::unique_ptr<platform::RecordSet> LoadPreferences(const QString &path);
// The data of a setting; empty (and *found false) when it has no record.
QString PreferenceValue(platform::RecordSet &prefs, const QString &variable, bool *found = nullptr);
// Changes the record of a setting, or adds one.
void SetPreferenceValue(platform::RecordSet &prefs, const QString &variable, const QString &data);
// Replaces the file with the whole set; creates the folder if needed. The file holds the database password:
// it is readable by its owner only.
void SavePreferences(platform::RecordSet &prefs, const QString &path);
