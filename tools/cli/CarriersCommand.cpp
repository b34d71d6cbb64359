// cadrelle-cli carriers: the favourite carriers (or, with --all, every carrier) with the code that "price" and
// "send-order" take, the name, the tariff model and the telephone; one tab-separated line each.
#include "CliCommand.h"

#include "platform/fb/Database.h"
#include "pricing/PricingDirectory.h"

namespace {

const QString Usage = QStringLiteral("carriers BASE [--all] [--header] [--user NOM --password MOT_DE_PASSE]");

int listCarriers(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // Both switches must be listed here: an unlisted switch would make cliPositional skip the next
    // argument. "carriers --header db.fdb" would then lose db.fdb and be refused.
    const QStringList switches{QStringLiteral("--all"), QStringLiteral("--header")};
    const QStringList positional = cliPositional(args, switches);
    if (positional.size() != 1) {
        err << "utilisation : cadrelle-cli " << Usage << Qt::endl;
        return 2;
    }
    fb::Database database;
    // The connection is configured before anything is printed, so a missing local file or a
    // refused account fails before the header is written.
    cliConfigureConnection(database, positional.first(), args);
    const bool all = cliFlag(args, QStringLiteral("--all"));
    // The header gets the Favori column only with --all, matching the rows below, so every line
    // has the same number of fields.
    if (cliFlag(args, QStringLiteral("--header")))
        out << "Code\tNom\tModèle de tarif\tTéléphone" << (all ? "\tFavori" : "") << Qt::endl;
    // The `all` flag is passed on and selects between the favourites and every carrier. The rows
    // are printed in the order they are returned.
    for (const pricing::CarrierEntry &carrier : pricing::ListeTransporteurs(database, all)) {
        // The fields are written as they are, with no quoting. A tab inside a name would add a
        // column to that line.
        out << carrier.ID_COURANT << '\t' << carrier.NOM << '\t' << carrier.T_MODELE << '\t' << carrier.TELEPHONE;
        if (all)
            out << '\t' << (carrier.favori ? "oui" : "non");
        out << Qt::endl;
    }
    return 0;
}

} // namespace

CADRELLE_CLI_COMMAND(carriers, QStringLiteral("carriers"), Usage, listCarriers,
                     "Liste les transporteurs favoris (avec --all, tous les transporteurs et une colonne Favori) : "
                     "code (celui que prennent price et send-order), nom, modèle de tarif, téléphone ; une ligne par "
                     "transporteur, séparée par des tabulations (--header : les noms des colonnes d'abord).",
                     QList<CliOption>{cliSwitch("--all"), cliSwitch("--header")} + cliAccountOptions())
