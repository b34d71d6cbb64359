// cadrelle-cli import-tariff: rows of a spreadsheet added to a carrier's tariff grid for a site, checked whole and
// written in one transaction, exactly as the tariff editor imports them.
#include "TariffCommandOptions.h"

#include <QDate>

using namespace tariffcli;

namespace
{

// This text is handed to databaseArgument, which is also given err, and is registered as the
// command's usage.
const QString ImportUsage = QStringLiteral(
    "import-tariff BASE --carrier CODE --site ID --file FICHIER --sheet ONGLET --first N --last M [--country PAYS] "
    "[--date JJ/MM/AAAA] [--user NOM --password MOT_DE_PASSE]");
int importTariff(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // An empty return means the arguments were refused, and the command exits with status 2.
    const QString base = databaseArgument(ImportUsage, args, err);
    if (base.isEmpty())
        return CliStatus::Refused;
    // Every field of the request is filled and checked before connecting, so a bad option fails
    // without touching the database.
    pricing::ImportTarif import;
    import.fichier = required(args, QStringLiteral("--file"));
    import.onglet = required(args, QStringLiteral("--sheet"));
    import.premiere = lineNumber(args, QStringLiteral("--first"));
    import.derniere = lineNumber(args, QStringLiteral("--last"));
    import.pays = cliOption(args, QStringLiteral("--country"), QStringLiteral("France")).trimmed();
    // The value is trimmed first, so "--country '  '" is refused as empty.
    if (import.pays.isEmpty())
        throw CliRefusal(QStringLiteral("pays vide pour --country"));
    const QString date = cliOption(args, QStringLiteral("--date"));
    import.date =
        date.isEmpty() ? QDate::currentDate() : QDate::fromString(date.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // The message shows the text as it was given, before trimming.
    if (!import.date.isValid())
        throw CliRefusal(QStringLiteral("date attendue au format JJ/MM/AAAA pour --date : ") + date);

    fb::Database database;
    cliConfigureConnection(database, base, args);
    const pricing::GrilleTarif grille = grid(database, args);
    int count = 0;
    // Any std::exception from the import gives status 1 with its text. Errors raised earlier by
    // the connection or the grid lookup are left for main to report.
    try {
        count = pricing::ImporterTarif(database, grille, import);
    } catch (const std::exception &e) {
        err << "opération impossible : " << platform::errorText(e) << Qt::endl;
        return CliStatus::Failure;
    }
    // The count and the grid together make the confirmation line.
    out << pricing::TexteImportTarif(count, grille) << Qt::endl;
    return CliStatus::Success;
}

} // namespace

CADRELLE_CLI_COMMAND(importTariff, QStringLiteral("import-tariff"), ImportUsage, importTariff,
                     "Ajoute au tarif d'un transporteur (son code) pour un site (son identifiant) les lignes N à M de "
                     "l'onglet ONGLET d'un classeur .xls, .xlsx ou .ods, comme la fenêtre des tarifs : département en "
                     "colonne A, ville en B (vide : toutes), puis un prix par colonne du modèle de tarif ; pays de "
                     "destination PAYS (France par défaut), date du tarif JJ/MM/AAAA (aujourd'hui par défaut). Tout "
                     "est vérifié avant d'écrire : une cellule fautive est nommée (ligne, colonne) et rien n'est "
                     "écrit (état 1).",
                     QList<CliOption>{cliValue("--carrier"), cliValue("--site"), cliValue("--file"),
                                      cliValue("--sheet"), cliValue("--first"), cliValue("--last"),
                                      cliValue("--country", CliColumn::Country),
                                      cliValue("--date")} + cliAccountOptions())
