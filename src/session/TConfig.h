#pragma once

#include <QString>
#include <QStringList>

// The program's configuration: the visual style kept in "Cadrelle.ini" and the paths of the day's log and
// trace files. One instance, reached through Config().
class TConfig
{
public:
    TConfig(); // runs RefreshConfig

    void RefreshConfig();
    QString InitFileLog(const QString &kind); // "log" or "trace" → path of today's file
    void SetThemeTransport(const QString &name);

    QString FwIniFile;
    QString FFileTrace;
    QString FFileLog;
    QString FThemeCadrelle;
    QString FWorkingPath;
};

// The one configuration object, created on first call.
TConfig *Config();
// Frees it (the main window does this when it closes); the next Config() creates a new one.
void FreeConfig();

// Appends "date heure-message" to the day's log file; input/output errors reach the caller.
void WriteLog(const QString &message);
// The same for several lines at once (one opening of the file).
void WriteLog(const QStringList &messages);
// Appends "date - message" to "brz.log" of the user data folder, only when that file exists, or creating it (and
// its folder) with UserLog::Create. Input/output errors reach the caller.
enum class UserLog { IfPresent, Create };
void WriteUserLog(const QString &message, UserLog mode = UserLog::IfPresent);
