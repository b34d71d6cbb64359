// cadrelle-cli read-invoice: what an electronic invoice says (a Factur-X PDF or a bare CII XML), tab-separated.
#include "CliCommand.h"

#include "operations/FactureElectronique.h"
#include "operations/LectureFacture.h"

namespace
{

// The usage text is printed when the argument count is wrong, and it is also passed to the
// command's registration at the end of the file.
const QString Usage = QStringLiteral("read-invoice FICHIER");

// Text on one line of the table: tabs and line ends become spaces.
QString cell(QString text)
{
    // Tabs separate the columns, so a tab inside a value would shift every later column by one;
    // for example "A\tB" becomes "A B".
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // Carriage returns and line feeds would split one record across lines, so they become spaces
    // as well.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString day(const QDate &date)
{
    // An invalid date gives an empty cell instead of text, so the column count stays the same; for
    // example 5 March 2026 prints as "05/03/2026".
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString money(const platform::Currency &amount)
{
    // Every amount in this command goes through this one call, so all money columns share the same
    // precision and separator.
    return amount.toString(2, QLatin1Char('.'));
}

void party(QTextStream &out, const char *role, const operations::PartieLue &p)
{
    // Each party line is the role word followed by five cells, and every text value is passed
    // through cell().
    out << role << '\t' << cell(p.nom) << '\t' << cell(p.siren) << '\t' << cell(p.identifiant) << '\t' << cell(p.tva)
        << '\t' << cell(p.pays) << Qt::endl;
}

int readInvoice(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // The command accepts exactly one positional argument, the file. Any other count prints the
    // usage and gives the refused status without reading anything.
    const QStringList positional = cliPositional(args);
    if (positional.size() != 1) {
        err << "utilisation : cadrelle-cli " << Usage << Qt::endl;
        return CliStatus::Refused;
    }
    // Nothing has been printed yet, so an exception thrown while reading leaves before any partial
    // table is written.
    const operations::FactureLue f = operations::LireFichierFacture(positional.first());
    // The seller line comes first and the buyer line second, then the invoice line, then one line
    // per item, and the totals come last.
    party(out, "Vendeur", f.vendeur);
    party(out, "Acheteur", f.acheteur);
    out << "Facture\t" << cell(f.numero) << '\t' << cell(f.typeCode) << '\t' << day(f.date) << '\t' << day(f.echeance)
        << '\t' << cell(f.monnaie) << '\t' << cell(f.conditions) << '\t' << cell(f.referenceAcheteur) << Qt::endl;
    // A line with no price gets an empty price cell. A line with no reference of its own shows the
    // invoice's buyer reference instead.
    for (const operations::LigneLue &l : f.lignes)
        out << "Ligne\t" << cell(l.id) << '\t' << cell(l.nom) << '\t' << cell(l.quantite) << '\t'
            << (l.prix ? operations::PrixDecimal(*l.prix) : QString()) << '\t' << money(l.montant) << '\t'
            << cell(l.reference.isEmpty() ? f.referenceAcheteur : l.reference) << Qt::endl;
    out << "Totaux\t" << money(f.totalLignes) << '\t' << money(f.charges) << '\t' << money(f.remises) << '\t'
        << money(f.totalHt) << '\t' << money(f.tva) << '\t' << money(f.totalTtc) << '\t' << money(f.aPayer) << Qt::endl;
    return CliStatus::Success;
}

} // namespace

// The command is registered under "read-invoice" with an empty option list.
CADRELLE_CLI_COMMAND(read_invoice, QStringLiteral("read-invoice"), Usage, readInvoice,
                     "Lit une facture électronique : un PDF Factur-X (ou un autre PDF qui porte une facture XML CII) "
                     "ou un fichier XML CII. Une ligne par élément, séparée par des tabulations : « Vendeur » et "
                     "« Acheteur » (nom, SIREN, identifiant, numéro de TVA, pays), « Facture » (numéro, code de type, "
                     "date, échéance, monnaie, conditions de paiement, référence de l'acheteur), une ligne "
                     "« Ligne » par ligne de la facture (numéro, désignation, quantité, prix net, montant, référence "
                     "de la commande qu'elle nomme, ou celle de la facture), puis « Totaux » (lignes, charges, "
                     "remises, HT, TVA, TTC, à payer). Un PDF sans facture ou un XML qui n'est pas une facture CII : "
                     "message, état 1.",
                     QList<CliOption>{})
