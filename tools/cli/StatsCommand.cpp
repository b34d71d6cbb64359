// cadrelle-cli stats: the carriers' figures of a year or a month, ranked as the statistics window ranks them;
// tab-separated, a header line first.
#include "CliCommand.h"

#include "operations/StatsTransport.h"
#include "platform/fb/Database.h"

namespace
{

// --year is required, and --month, --by and --all narrow or change the result.
const QString Usage = QStringLiteral("stats BASE --year AAAA [--month M] [--by devis|factures|poids] [--all] "
                                     "[--user NOM --password MOT_DE_PASSE]");

int stats(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QStringList positional = cliPositional(args, {QStringLiteral("--all")});
    // monthOk starts true because --month is optional: an empty text skips the conversion and
    // gives month 0, which stands for the whole year.
    bool yearOk = false, monthOk = true;
    // A --year that is not a number leaves yearOk false, and the check below refuses it.
    const int year = cliOption(args, QStringLiteral("--year")).toInt(&yearOk);
    const QString monthText = cliOption(args, QStringLiteral("--month"));
    const int month = monthText.isEmpty() ? 0 : monthText.toInt(&monthOk);
    // With no --by, the ranking uses the quote totals ("devis").
    const QString by = cliOption(args, QStringLiteral("--by"), QStringLiteral("devis"));
    // The table maps each accepted --by word to its measure. Any other word fails the contains()
    // test below.
    const QHash<QString, operations::MesureStats> measures{
        {QStringLiteral("devis"), operations::MesureStats::Devis},
        {QStringLiteral("factures"), operations::MesureStats::Factures},
        {QStringLiteral("poids"), operations::MesureStats::Poids}};
    // All checks run before the database is opened. For example "--month 13", "--year 0" or "--by
    // prix" each print the usage and give the refused status.
    if (positional.size() != 1 || !yearOk || year < 1 || !monthOk || month < 0 || month > 12 ||
        !measures.contains(by)) {
        err << "utilisation : cadrelle-cli " << Usage << Qt::endl;
        return CliStatus::Refused;
    }
    fb::Database database;
    cliConfigureConnection(database, positional.first(), args);
    // The header is always printed, even when no carrier row follows.
    out << "Code\tTransporteur\tPal/Colis\tLivraisons\tPoids\tDevis\tFacture" << Qt::endl;
    // The rows come in the order StatsTransporteurs returns them for the chosen measure. --all is
    // passed on as a flag, and both amounts are written with two decimals and a point.
    for (const operations::LigneStats &row : operations::StatsTransporteurs(
             database, year, month, cliFlag(args, QStringLiteral("--all")), measures.value(by)))
        out << row.ID_COURANT << '\t' << row.NOM << '\t' << row.NBPALCOL << '\t' << row.NBLIV << '\t' << row.POIDS
            << '\t' << row.CA_DEVIS.toString(2, QLatin1Char('.')) << '\t'
            << row.CA_FACTURE.toString(2, QLatin1Char('.')) << Qt::endl;
    // Reaching this line means every row has been written.
    return CliStatus::Success;
}

} // namespace

// Only --all is a switch. The other three options take a value, and the account options are added
// after them.
CADRELLE_CLI_COMMAND(stats, QStringLiteral("stats"), Usage, stats,
                     "Statistiques par transporteur de l'année AAAA (ou de son mois M, de 1 à 12) : code, nom, "
                     "palettes/colis, livraisons, poids, total des devis et des coûts réels facturés, du plus grand "
                     "au plus petit selon --by (devis par défaut) ; --all liste aussi les transporteurs sans "
                     "transport. Une ligne d'en-tête, puis une ligne par transporteur, séparée par des tabulations.",
                     QList<CliOption>{cliValue("--year"), cliValue("--month"), cliValue("--by"),
                                      cliSwitch("--all")} + cliAccountOptions())
