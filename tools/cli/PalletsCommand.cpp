// cadrelle-cli pallets: a carrier's euro-pallet account over a period, as the account window shows it: the four
// balances, then the movements, most recent first; tab-separated, a header line first.
#include "CliCommand.h"

#include "operations/CompteEuropalettes.h"
#include "platform/fb/Database.h"

namespace
{

// One text serves both the usage message and the command's registration.
const QString Usage = QStringLiteral("pallets BASE --carrier CODE --du JJ/MM/AAAA --au JJ/MM/AAAA "
                                     "[--user NOM --password MOT_DE_PASSE]");

// An invalid date and time, as a movement may carry, prints as an empty field instead of text. A
// valid one keeps only its day, as dd/MM/yyyy.
QString day(const QDateTime &when)
{
    return when.isValid() ? when.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

int pallets(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QStringList positional = cliPositional(args);
    const QString code = cliOption(args, QStringLiteral("--carrier"));
    const QDate du = cliDate(cliOption(args, QStringLiteral("--du")));
    const QDate au = cliDate(cliOption(args, QStringLiteral("--au")));
    // The carrier code and both dates are mandatory. Anything missing or unreadable gets the usage
    // line and status Refused.
    if (positional.size() != 1 || code.isEmpty() || !du.isValid() || !au.isValid()) {
        err << "utilisation : cadrelle-cli " << Usage << Qt::endl;
        return CliStatus::Refused;
    }
    fb::Database database;
    cliConfigureConnection(database, positional.first(), args);
    // The carrier is looked up by code and comes back optional. An unknown code is refused with a
    // hint to the command that lists the codes.
    const auto carrier = operations::TransporteurDuCode(database, code);
    if (!carrier) {
        err << "transporteur inconnu : « " << code << " » (la commande « cadrelle-cli carriers BASE --all » donne "
            << "les codes)" << Qt::endl;
        return CliStatus::Refused;
    }
    // The four balances and the movement list come from two separate calls over the same carrier
    // identifier and period.
    const operations::SoldesEuropalettes soldes = operations::CalculerSoldes(database, carrier->id, du, au);
    out << "Ancien solde\tChargées\tRendues\tNouveau solde" << Qt::endl;
    out << soldes.ancien << '\t' << soldes.charges << '\t' << soldes.rendues << '\t' << soldes.nouveau() << Qt::endl;
    // A blank line separates the balance table from the movement table, each with its own header.
    out << Qt::endl;
    out << "Lot\tDate enlèvement\tDate livraison\tNom\tVille\tChargées\tRendues" << Qt::endl;
    // Movements are printed in the order ListerMouvements returns them, one tab-separated line
    // each, with both dates reduced to their day.
    for (const operations::MouvementEuropalettes &m : operations::ListerMouvements(database, carrier->id, du, au))
        out << m.sId << '\t' << day(m.enlevement) << '\t' << day(m.livraison) << '\t' << m.nom << '\t' << m.ville
            << '\t' << m.chargees << '\t' << m.rendues << Qt::endl;
    return CliStatus::Success;
}

} // namespace

CADRELLE_CLI_COMMAND(pallets, QStringLiteral("pallets"), Usage, pallets,
                     "Compte europalettes du transporteur de code CODE du JJ/MM/AAAA au JJ/MM/AAAA inclus : une "
                     "ligne d'en-tête puis l'ancien solde, les europalettes chargées et rendues et le nouveau solde ; "
                     "une ligne vide, puis les mouvements de la période, du plus récent au plus ancien (lot, dates "
                     "d'enlèvement et de livraison, nom et ville du destinataire, chargées, rendues), séparés par "
                     "des tabulations.",
                     QList<CliOption>{cliValue("--carrier", CliColumn::CompanyCode), cliValue("--du"),
                                      cliValue("--au")} + cliAccountOptions())
