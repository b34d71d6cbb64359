// cadrelle-cli margin: the transport margin of a period, as the margin window computes it; tab-separated, a
// header line first.
#include "CliCommand.h"

#include "operations/StatsTransport.h"
#include "platform/fb/Database.h"

namespace
{

// One text serves both the usage message and the command's registration.
const QString Usage =
    QStringLiteral("margin BASE --du JJ/MM/AAAA --au JJ/MM/AAAA [--user NOM --password MOT_DE_PASSE]");

int margin(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QStringList positional = cliPositional(args);
    const QDate du = cliDate(cliOption(args, QStringLiteral("--du")));
    const QDate au = cliDate(cliOption(args, QStringLiteral("--au")));
    // Both dates are mandatory. A missing or unreadable one prints the usage and returns Refused
    // before any connection.
    if (positional.size() != 1 || !du.isValid() || !au.isValid()) {
        err << "utilisation : cadrelle-cli " << Usage << Qt::endl;
        return CliStatus::Refused;
    }
    fb::Database database;
    cliConfigureConnection(database, positional.first(), args);
    // CalculerMarge reads every qualifying transport of the period and returns the totals that the
    // lines below format.
    const operations::MargeTransport marge = operations::CalculerMarge(database, du, au);
    // pourcentage() is optional: it holds no value when the real costs total zero, and the last
    // column is then printed empty.
    const auto percent = marge.pourcentage();
    out << "Coût facturé aux clients\tCoût réel payé\tMarge brute\t% Marge" << Qt::endl;
    // All amounts use two decimals and a dot separator, so the tab-separated output reads the same
    // under any locale.
    out << marge.totPA.toString(2, QLatin1Char('.')) << '\t' << marge.totFact.toString(2, QLatin1Char('.')) << '\t'
        << marge.marge().toString(2, QLatin1Char('.')) << '\t'
        << (percent ? percent->toString(2, QLatin1Char('.')) : QString()) << Qt::endl;
    return CliStatus::Success;
}

} // namespace

CADRELLE_CLI_COMMAND(margin, QStringLiteral("margin"), Usage, margin,
                     "Marge transport des transports créés du JJ/MM/AAAA au JJ/MM/AAAA inclus qui ont un port avancé "
                     "et un coût réel : coût facturé aux clients, coût réel payé, marge brute et pourcentage de marge "
                     "sur le coût réel (vide quand les coûts réels font zéro). Une ligne d'en-tête, puis une ligne de "
                     "chiffres séparés par des tabulations.",
                     QList<CliOption>{cliValue("--du"), cliValue("--au")} + cliAccountOptions())
