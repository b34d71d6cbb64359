// cadrelle-cli export-invoice: an existing invoice written again as a Factur-X PDF (and its bare XML), as the invoice
// window's "Exporter la facture électronique (Factur-X)" does.
#include "CliCommand.h"

#include "operations/ExportFacture.h"
#include "operations/Facturation.h"
#include "operations/FactureElectronique.h"
#include "operations/TcdsFactureDetails.h"
#include "operations/TcdsFactures.h"
#include "platform/fb/Database.h"

namespace
{

const QString Usage =
    QStringLiteral("export-invoice BASE NUMERO --pdf FICHIER [--xml FICHIER] [--user NOM --password MOT_DE_PASSE]");

int exportInvoice(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // No switches are declared, so each "--" argument skips its value.
    const QStringList positional = cliPositional(args);
    const QString pdf = cliOption(args, QStringLiteral("--pdf"));
    const QString xml = cliOption(args, QStringLiteral("--xml"));
    // cliCheckOptions guarantees that --xml is followed by a value, but the value may be empty.
    // `--xml ""` is refused here rather than silently writing no XML.
    if (positional.size() != 2 || pdf.isEmpty() || (args.contains(QStringLiteral("--xml")) && xml.isEmpty())) {
        err << "utilisation : cadrelle-cli " << Usage << Qt::endl;
        return CliStatus::Refused;
    }
    const QString base = positional.first();
    // Both output paths are checked before connecting, so a refused path leaves no file written
    // and no connection opened.
    cliCheckPdfOutput(pdf, base);
    if (!xml.isEmpty())
        cliCheckXmlOutput(xml, base);

    fb::Database database;
    cliConfigureConnection(database, base, args);
    qint64 id = 0;
    // Any platform::Error from the lookup becomes a CliRefusal (status 2); nothing has been
    // written at this point.
    try {
        id = operations::TrouverFacture(database, positional.at(1));
    } catch (const platform::Error &e) {
        throw CliRefusal(e.message());
    }
    // The invoice and its lines are bound to the same connection and selected by the same id
    // before the export reads them.
    TcdsFactures facture;
    facture.SetUIBDatabase(&database);
    facture.SelectFacture(id);
    TcdsFactureDetails lignes;
    lignes.SetUIBDatabase(&database);
    lignes.SelectByFacture(id);
    // Only FactureRefusee is turned into a refusal (status 2). Other errors from the export reach
    // main and give status 1.
    try {
        operations::ExporterFactureElectronique(database, facture, lignes, pdf, xml);
    } catch (const operations::FactureRefusee &e) {
        throw CliRefusal(e.message());
    }

    // The same formatting is applied to the four amount columns printed below.
    auto amount = [&](const char *field) {
        return facture.field(QLatin1String(field)).asCurrency().toString(2, QLatin1Char('.'));
    };
    out << "Facture\tPrix HT\tMAJC\tTVA\tTTC" << Qt::endl;
    // The printed invoice number is built from the F_ID text and the id found above.
    out << operations::NumeroFactureClient(facture.field(QStringLiteral("F_ID")).asString(), id) << '\t'
        << amount("F_PRIX_HT") << '\t' << amount("F_PMAJC") << '\t' << amount("F_PTVA") << '\t' << amount("F_PRIX_TTC")
        << Qt::endl;
    return CliStatus::Success;
}

} // namespace

CADRELLE_CLI_COMMAND(export_invoice, QStringLiteral("export-invoice"), Usage, exportInvoice,
                     "Écrit de nouveau la facture NUMERO (son numéro imprimé) en facture électronique Factur-X : un "
                     "PDF/A-3 lisible qui porte la facture en XML (CII, profil EN 16931) sous le nom factur-x.xml, "
                     "et le XML seul dans le fichier de --xml. Une facture qui ne peut pas être une facture "
                     "électronique valide (SIREN ou numéro de TVA du vendeur, nom du client, échéance ou conditions "
                     "de paiement, totaux à recalculer) est refusée avec ce qu'il faut renseigner, état 2, sans "
                     "écrire de fichier. Une ligne d'en-tête, puis le numéro et les montants HT, MAJC, TVA et TTC.",
                     QList<CliOption>{cliValue("--pdf"), cliValue("--xml")} + cliAccountOptions())
