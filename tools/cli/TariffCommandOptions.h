#pragma once

// What cadrelle-cli import-tariff and export-tariff share: the grid named by --carrier and --site, the options
// they require, and the refusals (exit status 2) of a request that cannot be done.
#include "CliCommand.h"

#include "platform/Error.h"
#include "platform/fb/Database.h"
#include "pricing/GrilleTarifs.h"

namespace tariffcli
{

// A request refused before anything is done (exit status 2).
struct Refused {
    QString text;
};

inline QString required(const QStringList &args, const QString &name)
{
    const QString value = cliOption(args, name).trimmed();
    if (value.isEmpty())
        throw Refused{QStringLiteral("option manquante : ") + name};
    return value;
}

inline int wholeNumber(const QStringList &args, const QString &name)
{
    bool ok = false;
    const int value = required(args, name).toInt(&ok);
    if (!ok || value < 1)
        throw Refused{
            QStringLiteral("numéro de ligne attendu pour %1 (1, 2, …) : %2").arg(name, cliOption(args, name))};
    return value;
}

// The carrier and site of the grid; an unknown one is refused.
inline pricing::GrilleTarif grid(fb::Database &database, const QStringList &args)
{
    const QString carrier = required(args, QStringLiteral("--carrier"));
    bool ok = false;
    const int site = required(args, QStringLiteral("--site")).toInt(&ok);
    if (!ok)
        throw Refused{QStringLiteral("identifiant de site attendu pour --site : ") + cliOption(args, "--site")};
    try {
        return pricing::GrilleDe(database, carrier, site);
    } catch (const platform::Error &e) {
        throw Refused{e.message()};
    }
}

// Runs a tariff command: usage errors and refusals give status 2 with their text on the error output.
inline int run(const QString &usage, const QStringList &args, QTextStream &err,
               const std::function<int(const QString &base)> &work)
{
    const QStringList positional = cliPositional(args);
    if (positional.size() != 1) {
        err << "utilisation : cadrelle-cli " << usage << Qt::endl;
        return 2;
    }
    try {
        return work(positional.first());
    } catch (const Refused &refused) {
        err << refused.text << Qt::endl;
        return 2;
    }
}

} // namespace tariffcli
