#include "CliCommand.h"

#include "db/Connection.h"
#include "platform/fb/Services.h"

#include <QFile>
#include <QFileInfo>

namespace {
QList<CliCommand> &registry()
{
    static QList<CliCommand> commands;
    return commands;
}
} // namespace

bool registerCliCommand(CliCommand command)
{
    registry().append(std::move(command));
    return true;
}

const QList<CliCommand> &cliCommands() { return registry(); }

QString cliOption(const QStringList &args, const QString &name, const QString &fallback)
{
    const int i = args.indexOf(name);
    return (i >= 0 && i + 1 < args.size()) ? args.at(i + 1) : fallback;
}

QString cliTextOption(const QStringList &args, const QString &name, int maxLength, const QString &fallback)
{
    const QString value = cliOption(args, name, fallback);
    if (value.size() > maxLength)
        throw CliRefusal(QStringLiteral("%1 : %2 caractères au plus (%3 donnés)").arg(name).arg(maxLength).arg(value.size()));
    return value;
}

bool cliFlag(const QStringList &args, const QString &name) { return args.contains(name); }

QStringList cliPositional(const QStringList &args, const QStringList &switches)
{
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a.startsWith("--")) {
            if (!switches.contains(a))
                ++i; // skip the option's value
            continue;
        }
        positional << a;
    }
    return positional;
}

QDate cliDate(const QString &text) { return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy")); }

void cliCheckPdfOutput(const QString &pdf, const QString &database)
{
    const QFileInfo target(pdf);
    if (!target.exists()) {
        // refused before any work: an invoice or a status change must not be left behind a PDF never written
        const QFileInfo folder(target.absolutePath());
        if (!folder.isDir() || !folder.isWritable())
            throw CliRefusal(
                QStringLiteral("--pdf : le dossier « %1 » n'existe pas ou n'est pas accessible en écriture")
                    .arg(folder.filePath()));
        return;
    }
    const QFileInfo db(database);
    if (db.exists() && target.canonicalFilePath() == db.canonicalFilePath())
        throw CliRefusal(QStringLiteral("--pdf désigne la base de données elle-même : « %1 »").arg(pdf));
    QFile existing(pdf);
    const bool isPdf = target.isFile() && existing.open(QIODevice::ReadOnly) && existing.read(5) == "%PDF-";
    if (!isPdf)
        throw CliRefusal(QStringLiteral("--pdf désigne un fichier existant qui n'est pas un PDF : « %1 »").arg(pdf));
}

void cliConfigureConnection(fb::Database &db, const QString &databaseName, const QStringList &args)
{
    // said in our words: the engine reports a missing file as an English input/output error
    if (!fb::Services::onServer(databaseName) && !QFileInfo::exists(databaseName))
        throw platform::Error(QStringLiteral("la base de données « %1 » est introuvable").arg(databaseName));
    ConfigureConnection(db, databaseName, cliOption(args, "--user", DefaultUser),
                        cliOption(args, "--password", DefaultPassword));
}
