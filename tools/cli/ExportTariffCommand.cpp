// cadrelle-cli export-tariff: a carrier's tariff grid for a site written to an .xlsx workbook, as the tariff editor
// exports it.
#include "TariffCommandOptions.h"

using namespace tariffcli;

namespace
{

// This text is handed to databaseArgument, which is also given err, and is registered as the
// command's usage.
const QString ExportUsage = QStringLiteral(
    "export-tariff BASE --carrier CODE --site ID --file FICHIER.xlsx [--user NOM --password MOT_DE_PASSE]");

int exportTariff(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // An empty return means the arguments were refused, and the command exits with status 2.
    const QString base = databaseArgument(ExportUsage, args, err);
    if (base.isEmpty())
        return CliStatus::Refused;
    // --file is read before the connection is configured.
    const QString path = required(args, QStringLiteral("--file"));
    fb::Database database;
    cliConfigureConnection(database, base, args);
    // The grid is looked up from the open database using the arguments, which carry --carrier and
    // --site.
    const pricing::GrilleTarif grille = grid(database, args);
    // The count returned by the export is what the confirmation line reports, along with the path.
    const int count = pricing::ExporterTarif(database, grille, path);
    out << pricing::TexteExportTarif(count, path) << Qt::endl;
    return CliStatus::Success;
}

} // namespace

CADRELLE_CLI_COMMAND(exportTariff, QStringLiteral("export-tariff"), ExportUsage, exportTariff,
                     "Écrit le tarif d'un transporteur pour un site dans un classeur .xlsx, comme la fenêtre des "
                     "tarifs l'exporte : une ligne de titres (Département, Ville, les colonnes de prix du modèle, "
                     "Pays, Date) puis une ligne par ligne du tarif ; import-tariff --first 2 relit ce classeur.",
                     QList<CliOption>{cliValue("--carrier"), cliValue("--site"),
                                      cliValue("--file")} + cliAccountOptions())
