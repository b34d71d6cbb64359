/*
 * Builds the single configuration object on demand and writes the program's log files. Config()
 * creates the TConfig on its first call, and the constructor runs RefreshConfig. RefreshConfig
 * fixes the working folder under the roaming data folder, the ini path and the day's log and trace
 * paths, and fills in a default theme when the ini exists but names none. WriteLog reads its path
 * from Config(), so the first log line may create the configuration; FreeConfig drops it, and the
 * next call builds a new one. Failures to create folders, write the ini or open a file surface as
 * platform::Error.
 */
#include "session/TConfig.h"

#include "platform/Error.h"
#include "platform/desktop/Desktop.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTextStream>
#include <memory>

namespace {

std::unique_ptr<TConfig> &instance()
{
    // A function-local static gives Config() and FreeConfig() one shared holder; it stays empty
    // until Config() fills it.
    static std::unique_ptr<TConfig> config;
    return config;
}

QString ensureFolder(const QString &folder)
{
    // mkpath also succeeds when the folder already exists, so only a real failure raises.
    if (!QDir().mkpath(folder))
        throw platform::Error(QStringLiteral("Impossible de créer le dossier %1").arg(folder));
    return folder;
}

QString readTheme(const QString &iniFile)
{
    QSettings ini(iniFile, QSettings::IniFormat);
    // A missing file or key gives an empty string, which RefreshConfig treats as no theme.
    return ini.value("TConfigAppli/Theme").toString();
}

void writeTheme(const QString &iniFile, const QString &theme)
{
    QSettings ini(iniFile, QSettings::IniFormat);
    ini.setValue("TConfigAppli/Theme", theme);
    // sync writes now, so status() reports a failure here rather than silently when the QSettings
    // is destroyed.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw platform::Error(QStringLiteral("Impossible d'écrire le fichier %1").arg(iniFile));
}

void appendLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    // Append keeps the lines already written that day; Text turns each '\n' into the platform's
    // line ending.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw platform::Error(QStringLiteral("Erreur d'entrée/sortie sur %1 : %2").arg(path, file.errorString()));
    QTextStream out(&file);
    for (const QString &line : lines)
        out << line << '\n';
}

void appendLine(const QString &path, const QString &line)
{
    appendLines(path, {line});
}

} // namespace

TConfig::TConfig() { RefreshConfig(); }

void TConfig::RefreshConfig()
{
    try {
        FWorkingPath = platform::roamingDataFolder() + "Cadrelle_Datas/";
        FwIniFile = FWorkingPath + "Cadrelle.ini";
        FFileLog = InitFileLog("log");
        FFileTrace = InitFileLog("trace");
        // The theme is read only when the ini already exists; otherwise FThemeCadrelle keeps its
        // current value and no ini is created here.
        if (QFileInfo::exists(FwIniFile)) {
            FThemeCadrelle = readTheme(FwIniFile);
            if (FThemeCadrelle.isEmpty()) {
                FThemeCadrelle = "Obsidian";
                writeTheme(FwIniFile, FThemeCadrelle);
            }
        }
    } catch (const std::exception &e) {
        // Any std::exception from the steps above is raised again with the method's name in front.
        throw platform::Error("TConfig.RefreshConfig erreur: " + platform::errorText(e));
    }
}

QString TConfig::InitFileLog(const QString &kind)
{
    // The folder is named after the program's base name and is created when absent, so this can
    // raise.
    const QString folder = ensureFolder(FWorkingPath + platform::programBaseName() + "_Log/");
    const QDate today = QDate::currentDate();
    // One file per day of the month: on the 7th, kind "log" gives "log_7.log", so the names cycle
    // monthly.
    const QString path = folder + kind + "_" + QString::number(today.day()) + ".log";
    // a file left by the same day of an earlier month starts afresh
    const QFileInfo info(path);
    // Example: log_7.log last written on 7 March is removed on 7 April; if it was already written
    // today it is kept and appended to.
    if (info.exists() && info.lastModified().date() < today)
        QFile::remove(path);
    return path;
}

void TConfig::SetThemeTransport(const QString &name)
{
    FThemeCadrelle = name;
    // The working folder may not exist yet, since RefreshConfig creates no ini, so it is made
    // before the ini is written.
    ensureFolder(FWorkingPath);
    writeTheme(FwIniFile, name);
}

TConfig *Config()
{
    // If the constructor throws, the holder stays empty and the next call tries again.
    if (!instance())
        instance() = std::make_unique<TConfig>();
    return instance().get();
}

void FreeConfig() { instance().reset(); }

void WriteLog(const QString &message)
{
    WriteLog(QStringList{message});
}

void WriteLog(const QStringList &messages)
{
    const QLocale locale = platform::frenchLocale();
    // The time is read once, so every line of a batch carries the same stamp.
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = locale.toString(now.date(), QLocale::ShortFormat) + " " +
                          locale.toString(now.time(), QLocale::LongFormat) + "-";
    QStringList lines;
    lines.reserve(messages.size());
    for (const QString &message : messages)
        lines << stamp + message;
    appendLines(Config()->FFileLog, lines);
}

void WriteUserLog(const QString &message, UserLog mode)
{
    // The path is built without Config(), so this works with no configuration object.
    const QString folder = platform::roamingDataFolder() + "Cadrelle_Datas/";
    const QString path = folder + "brz.log";
    if (!QFileInfo::exists(path)) {
        if (mode == UserLog::IfPresent)
            return;
        // The mkpath result is not checked; a failure shows when appendLine cannot open the file.
        QDir().mkpath(folder);
    }
    const QString line = platform::frenchLocale().toString(QDate::currentDate(), QLocale::ShortFormat) + " - " + message;
    appendLine(path, line);
}
