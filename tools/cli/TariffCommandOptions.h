#pragma once

// What cadrelle-cli import-tariff and export-tariff share: the grid named by --carrier and --site and the options
// they require; a request that cannot be done is refused (CliRefusal, status 2) before anything is written.
#include "CliCommand.h"

#include "platform/Error.h"
#include "platform/fb/Database.h"
#include "pricing/GrilleTarifs.h"

namespace tariffcli
{

inline QString required(const QStringList &args, const QString &name)
{
    const QString value = cliOption(args, name).trimmed();
    if (value.isEmpty())
        throw CliRefusal(QStringLiteral("option manquante : ") + name);
    return value;
}

inline int lineNumber(const QStringList &args, const QString &name)
{
    bool ok = false;
    const int value = required(args, name).toInt(&ok);
    if (!ok || value < 1)
        throw CliRefusal(
            QStringLiteral("numéro de ligne attendu pour %1 (1, 2, …) : %2").arg(name, cliOption(args, name)));
    return value;
}

// The carrier and site of the grid; an unknown one is refused.
inline pricing::GrilleTarif grid(fb::Database &database, const QStringList &args)
{
    const QString carrier = required(args, QStringLiteral("--carrier"));
    bool ok = false;
    const int site = required(args, QStringLiteral("--site")).toInt(&ok);
    if (!ok)
        throw CliRefusal(QStringLiteral("identifiant de site attendu pour --site : ") + cliOption(args, "--site"));
    // a database that cannot be opened is a failure (status 1), not a refused request
    if (!database.connected())
        database.connect();
    try {
        return pricing::GrilleDe(database, carrier, site);
    } catch (const platform::Error &e) {
        throw CliRefusal(e.message());
    }
}

// The database named by the one positional argument; empty, after the usage on the error output, without it.
inline QString databaseArgument(const QString &usage, const QStringList &args, QTextStream &err)
{
    const QStringList positional = cliPositional(args);
    if (positional.size() == 1)
        return positional.first();
    err << "utilisation : cadrelle-cli " << usage << Qt::endl;
    return QString();
}

} // namespace tariffcli
