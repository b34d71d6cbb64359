// The usage of cadrelle-cli, the one text that the tool prints and that the build turns into its manual page.
#include "CliCommand.h"

namespace
{
const QString Synopsis = QStringLiteral("cadrelle-cli COMMANDE ...");
} // namespace

// A function-local static shared by printCliUsage and printCliManualSource, so the help text and
// the manual page list the same statuses. 130 and 143 follow the shell convention of 128 plus the
// signal number (SIGINT 2, SIGTERM 15).
const QList<CliExitStatus> &cliExitStatuses()
{
    static const QList<CliExitStatus> statuses{
        {0, QStringLiteral("la commande a réussi")},
        {1, QStringLiteral("la commande a échoué (base de données, fichier, partenaire, moteur de prix, sauvegarde "
                           "incomplète, compte refusé par le serveur), invoice n'a trouvé aucune livraison à "
                           "facturer, ou read-invoice n'a pas trouvé de facture électronique ; le message d'erreur "
                           "est écrit sur la sortie d'erreur")},
        {2, QStringLiteral(
                "demande refusée : commande inconnue, option inconnue, donnée deux fois ou sans sa valeur, "
                "argument manquant ou invalide, base de serveur sans mot de passe (--password, "
                "variables du client Firebird ou préférences), sauvegarde sur la base elle-même, restauration sur la "
                "sauvegarde elle-même ou sur une base existante sans --replace, demande impossible "
                "(valeur négative, poids hors limite, texte plus long que sa colonne, --pdf qui n'est pas "
                "un PDF ou dans un dossier où l'on ne peut écrire, date qui n'est pas JJ/MM/AAAA, "
                "transporteur inconnu, facture qui ne peut pas être une facture électronique valide), "
                "ordre déjà envoyé, livré ou facturé ; rien n'a été fait")},
        {3, QStringLiteral("send-order : l'ordre est parti mais la réponse du partenaire est inutilisable ; le "
                           "partenaire a peut-être reçu l'ordre (renvoi avec --resend)")},
        {130, QStringLiteral("interrompue par Ctrl+C (SIGINT)")},
        {143, QStringLiteral("arrêtée par le signal SIGTERM")},
    };
    return statuses;
}

// Commands are listed in registration order, each with its summary indented below, and the summary
// is omitted when empty.
void printCliUsage(QTextStream &stream)
{
    stream << "utilisation : " << Synopsis << Qt::endl;
    for (const CliCommand &c : cliCommands()) {
        stream << "  " << c.usage << Qt::endl;
        if (!c.summary.isEmpty())
            stream << "      " << c.summary << Qt::endl;
    }
    stream << "États de sortie :" << Qt::endl;
    for (const CliExitStatus &s : cliExitStatuses())
        stream << "  " << QString::number(s.code).leftJustified(5) << s.meaning << Qt::endl;
}

void printCliManualSource(QTextStream &stream)
{
    // Each record is one line of tab-separated fields. A tab or newline inside a summary would
    // split the record, so both become spaces; "a\tb" becomes "a b".
    auto field = [](QString text) { return text.replace('\t', ' ').replace('\n', ' '); };
    stream << "synopsis\t" << Synopsis << Qt::endl;
    for (const CliCommand &c : cliCommands())
        stream << "command\t" << field(c.usage) << '\t' << field(c.summary) << Qt::endl;
    for (const CliExitStatus &s : cliExitStatuses())
        stream << "status\t" << s.code << '\t' << field(s.meaning) << Qt::endl;
}
