// cadrelle-cli sites: the sites of the business with the identifier that "price --site" takes, their code,
// name and town; one tab-separated line each.
#include "CliCommand.h"

#include "platform/fb/Database.h"
#include "pricing/PricingDirectory.h"

namespace {

// The usage line is shown when the database argument is missing or there are extra positional
// arguments.
const QString Usage = QStringLiteral("sites BASE [--header] [--user NOM --password MOT_DE_PASSE]");

int listSites(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // --header is passed to cliPositional together with the arguments, and only the database name
    // may remain as a positional argument.
    const QStringList positional = cliPositional(args, {QStringLiteral("--header")});
    if (positional.size() != 1) {
        err << "utilisation : cadrelle-cli " << Usage << Qt::endl;
        return 2;
    }
    fb::Database database;
    cliConfigureConnection(database, positional.first(), args);
    // The header, when requested, is written before the first site, so its four names line up with
    // the four columns below.
    if (cliFlag(args, QStringLiteral("--header")))
        out << "ID\tCode\tNom\tVille" << Qt::endl;
    // Sites are printed in the order ListeSites returns them. The identifier comes first because
    // it is the value "price --site" expects.
    for (const pricing::SiteEntry &site : pricing::ListeSites(database))
        out << site.ID << '\t' << site.ID_COURANT << '\t' << site.NOM << '\t' << site.VILLE << Qt::endl;
    // An empty site list still succeeds; only the optional header is printed.
    return 0;
}

} // namespace

// The command's options are --header plus the shared account options.
CADRELLE_CLI_COMMAND(sites, QStringLiteral("sites"), Usage, listSites,
                     "Liste les sites : identifiant (celui que prend price --site), code, nom, ville ; une ligne par "
                     "site, séparée par des tabulations (--header : les noms des colonnes d'abord).",
                     QList<CliOption>{cliSwitch("--header")} + cliAccountOptions())
