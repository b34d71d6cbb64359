// cadrelle-cli import-clients: the client list of a spreadsheet imported into a database as the import window
// does it, its log printed line by line.
#include "CliCommand.h"

#include "platform/fb/Database.h"
#include "reference/ClientImport.h"

namespace {

const QString Usage = QStringLiteral("import-clients BASE --file FICHIER --sheet ONGLET --first N --last M "
                                     "[--country PAYS] [--duplicates] [--user NOM --password MOT_DE_PASSE]");
// One constant serves as the positional switch, the flag read and the declared option, so the
// three cannot drift apart.
const QString Duplicates = QStringLiteral("--duplicates");

int importClients(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // Naming Duplicates as a switch stops cliPositional from dropping the argument after it.
    const QStringList positional = cliPositional(args, {Duplicates});
    const QString file = cliOption(args, "--file");
    const QString sheet = cliOption(args, "--sheet");
    const QString first = cliOption(args, "--first");
    const QString last = cliOption(args, "--last");
    // The four value options are required. Missing or empty ones are refused with status 2 before
    // any connection is made.
    if (positional.size() != 1 || file.isEmpty() || sheet.isEmpty() || first.isEmpty() || last.isEmpty()) {
        err << "utilisation : cadrelle-cli " << Usage << Qt::endl;
        return CliStatus::Refused;
    }
    fb::Database database;
    cliConfigureConnection(database, positional.first(), args);
    // importDuplicates and log are set before run, which reads them during the import.
    ClientImport import;
    import.importDuplicates = cliFlag(args, Duplicates);
    import.log = [&out](const QString &line) { out << line << Qt::endl; };
    const ClientImport::Result result =
        import.run(database, file, sheet, first, last, cliOption(args, "--country", QStringLiteral("France")));
    // `started` selects the status: a request refused before any row was read gives 2, while rows
    // refused or an import stopped gives 1. The error text goes to err in both cases.
    if (!result.done) {
        err << result.error << Qt::endl;
        // the request refused (row numbers, file, sheet), or the rows refused or stopped: nothing written either way
        return result.started ? CliStatus::Failure : CliStatus::Refused;
    }
    return CliStatus::Success;
}

} // namespace

CADRELLE_CLI_COMMAND(importClients, QStringLiteral("import-clients"), Usage, importClients,
                     "Importe comme clients, avec leurs adresses de livraison, les lignes N à M de l'onglet ONGLET "
                     "du classeur FICHIER (.xls, .xlsx, .ods) : colonne A le nom d'un client (vide : une adresse du "
                     "client lu avant), B et C la rue, D le code postal, E la ville, F le pays (vide : PAYS, "
                     "« France » par défaut) ; affiche le journal de l'import. Tout ou rien : chaque ligne est vérifiée "
                     "avant d'écrire (une valeur trop longue est nommée par sa ligne et sa colonne) et tout est écrit "
                     "en une transaction. Un client de même nom et code postal qu'un client existant est signalé et "
                     "ignoré, sauf avec --duplicates : importer deux fois le même fichier n'ajoute rien.",
                     QList<CliOption>{cliValue("--file"), cliValue("--sheet"), cliValue("--first"), cliValue("--last"),
                                      cliValue("--country", CliColumn::Country), cliSwitch(Duplicates)} +
                         cliAccountOptions())
