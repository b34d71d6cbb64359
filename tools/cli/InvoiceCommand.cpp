// cadrelle-cli invoice: one client invoice of the transports of a period, made, marked and printed as the invoice
// window does; its number and totals tab-separated after a header line.
#include "CliCommand.h"

#include "operations/Facturation.h"
#include "operations/FactureElectronique.h"
#include "operations/ImpressionFacture.h"
#include "operations/TcdsFactureDetails.h"
#include "operations/TcdsFactures.h"
#include "platform/Error.h"
#include "platform/fb/Database.h"
#include "platform/files/WholeFile.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QFileInfo>

namespace
{

// The invoice's PDF, made in memory, then written whole at `path` or not at all.
void writeInvoicePdf(TcdsFactures &factures, TcdsFactureDetails &lignes, bool listing,
                     const operations::CompteBancaire &compte, const QString &path)
{
    platform::report::Report report;
    // Listing selects the one-line-per-transport layout and Standard the invoice layout, matching
    // the ModeImport chosen for Importer below.
    operations::PreparerImpressionFacture(
        report, factures, lignes,
        listing ? operations::ImpressionFacture::Listing : operations::ImpressionFacture::Standard, {}, compte);
    const QByteArray pdf = platform::report::reportPdf(report);
    // WriteFileWhole receives the whole byte array at once, so the file is only created once the
    // report has fully rendered.
    platform::WriteFileWhole(path, pdf, QStringLiteral("fichier PDF"));
}

// One text serves both the usage message printed on bad arguments and the command's registration
// below.
const QString Usage = QStringLiteral("invoice BASE --site ID --client CODE --du JJ/MM/AAAA --au JJ/MM/AAAA "
                                     "[--unbilled] [--listing] [--terms TEXTE] [--due JJ/MM/AAAA] --pdf FICHIER "
                                     "[--user NOM --password MOT_DE_PASSE]");

int invoice(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // These two take no value, so they are passed to cliPositional to keep them apart from the
    // options that carry one.
    const QStringList switches{QStringLiteral("--unbilled"), QStringLiteral("--listing")};
    const QStringList positional = cliPositional(args, switches);
    bool siteOk = false;
    // siteOk stays false when --site is absent or not a number, and the usage check below then
    // refuses it.
    const int site = cliOption(args, QStringLiteral("--site")).toInt(&siteOk);
    const QString client = cliOption(args, QStringLiteral("--client"));
    const QDate du = cliDate(cliOption(args, QStringLiteral("--du")));
    const QDate au = cliDate(cliOption(args, QStringLiteral("--au")));
    const QString pdf = cliOption(args, QStringLiteral("--pdf"));
    const QString terms = cliOption(args, QStringLiteral("--terms")).trimmed();
    const QString dueText = cliOption(args, QStringLiteral("--due"));
    const QDate due = cliDate(dueText);
    // --due is optional: an absent option leaves due invalid and accepted, but a given text that
    // cliDate cannot read is refused.
    if (!dueText.isEmpty() && !due.isValid())
        throw CliRefusal(QStringLiteral("--due : la date « %1 » n'est pas de la forme JJ/MM/AAAA").arg(dueText));
    // Every mandatory value is checked at once. Any missing or unreadable one prints the full
    // usage and returns Refused without opening the database.
    if (positional.size() != 1 || !siteOk || site <= 0 || client.isEmpty() || !du.isValid() || !au.isValid() ||
        pdf.isEmpty()) {
        err << "utilisation : cadrelle-cli " << Usage << Qt::endl;
        return CliStatus::Refused;
    }
    // Equal dates are accepted and bill a single day.
    if (au < du)
        throw CliRefusal(QStringLiteral("--au précède --du"));
    // Today is the invoice date, so a due date of today passes and only an earlier one is refused.
    if (due.isValid() && due < QDate::currentDate())
        throw CliRefusal(QStringLiteral("--due précède la date de la facture (aujourd'hui)"));
    // Checked before any connection is made, so a bad output path stops the command before the
    // database is touched.
    cliCheckPdfOutput(pdf, positional.first());
    const bool listing = cliFlag(args, QStringLiteral("--listing"));
    const bool unbilled = cliFlag(args, QStringLiteral("--unbilled"));

    fb::Database database;
    cliConfigureConnection(database, positional.first(), args);
    const QVariantMap company = operations::ClientParCode(database, client);
    // ClientParCode yields an empty map when no client has that code.
    if (company.isEmpty())
        throw CliRefusal(QStringLiteral("client inconnu : « %1 »").arg(client));

    TcdsFactures factures;
    factures.SetUIBDatabase(&database);
    factures.openEmpty();
    TcdsFactureDetails lignes;
    lignes.SetUIBDatabase(&database);
    operations::Facturation facturation(database, factures, lignes, site, QString());
    // NouvelleFacture fills the header from the site. EnTetesRemplis false means no site address
    // had that identifier. The pending record is cancelled first so nothing is left open.
    facturation.NouvelleFacture();
    if (!facturation.EnTetesRemplis) {
        factures.cancel();
        throw CliRefusal(QStringLiteral("site inconnu : aucune adresse de site n'a l'identifiant %1").arg(site));
    }
    facturation.AppliquerClient(
        company, operations::FacturationDe(database, company.value(QStringLiteral("ID_E")).toLongLong()));
    facturation.AppliquerConditions(terms, due);
    // Only the invoice is a Factur-X PDF, so the listing skips the electronic header check.
    if (!listing) {
        // the electronic invoice's header is checked before anything is written: a refusal leaves no invoice
        try {
            operations::VerifierEnTeteCii(factures);
        } catch (const operations::FactureRefusee &e) {
            // Cancelled before rethrowing, so the refused header is never saved.
            factures.cancel();
            throw CliRefusal(e.message());
        }
    }
    // The PDF is written whole before the invoice is committed: a PDF that cannot be written rolls the invoice
    // back, and an invoice that cannot be committed takes its PDF away.
    const operations::CompteBancaire compte = operations::CompteBancaireSociete(database);
    // Set only once the callback has written the file, so the catch removes the PDF only when this
    // run made it. A file that already stood at that path is left alone when the failure came
    // earlier.
    bool pdfWritten = false;
    int taken = 0;
    try {
        // Importer returns how many transports it took and calls the lambda itself. An exception
        // from the PDF writing or from the commit both land in the catch below.
        taken = facturation.Importer(listing ? operations::ModeImport::Listing : operations::ModeImport::Standard, du,
                                     au, unbilled, [&] {
                                         writeInvoicePdf(factures, lignes, listing, compte, pdf);
                                         pdfWritten = true;
                                     });
    } catch (const std::exception &e) {
        if (pdfWritten)
            QFile::remove(pdf);
        // The reason is made to end with a period before the closing sentence. For example,
        // "disque plein" becomes "disque plein. Rien n'a été facturé."
        QString reason = platform::errorText(e).trimmed();
        if (!reason.endsWith(QLatin1Char('.')))
            reason += QLatin1Char('.');
        throw platform::Error(reason + QStringLiteral(" Rien n'a été facturé."));
    }
    // No transport in the period matched. The empty invoice record is cancelled and status Failure
    // is returned, with nothing on the standard output.
    if (taken == 0) {
        factures.cancel(); // nothing was written
        err << "Aucune livraison à facturer." << Qt::endl;
        return CliStatus::Failure;
    }

    // Each total is printed with two decimals and a dot separator. For example, an amount of
    // 1234.5 prints as "1234.50", whatever the locale.
    auto amount = [&](const char *field) {
        return factures.field(QLatin1String(field)).asCurrency().toString(2, QLatin1Char('.'));
    };
    out << "Facture\tPrix HT\tMAJC\tTVA\tTTC" << Qt::endl;
    // The printed number is built from the invoice's F_ID and its ID, not read as one stored
    // field.
    out << operations::NumeroFactureClient(factures.field(QStringLiteral("F_ID")).asString(),
                                           factures.field(QStringLiteral("ID")).asInt64())
        << '\t' << amount("F_PRIX_HT") << '\t' << amount("F_PMAJC") << '\t' << amount("F_PTVA") << '\t'
        << amount("F_PRIX_TTC") << Qt::endl;
    return CliStatus::Success;
}

} // namespace

// Registers the command with its usage, its help text and its options. --client is tied to the
// company-code column and --terms to a length of 50.
CADRELLE_CLI_COMMAND(invoice, QStringLiteral("invoice"), Usage, invoice,
                     "Fait une facture client, vendue par le site dont l'adresse a l'identifiant ID, des transports "
                     "livrés au client CODE du JJ/MM/AAAA au JJ/MM/AAAA inclus (quatre lignes par transport, ou une "
                     "ligne par transport avec --listing, transports ramassés compris) ; --unbilled laisse de côté "
                     "les transports déjà facturés. Les transports facturés sont marqués, la facture (ou le listing) "
                     "est écrite en PDF dans FICHIER : la facture est un PDF Factur-X (voir export-invoice), le "
                     "listing un PDF simple. --terms donne les conditions de paiement (sinon celles des données de "
                     "facturation du client), --due la date d'échéance. Une ligne d'en-tête, puis le numéro de la "
                     "facture et ses montants HT, MAJC, TVA et TTC séparés par des tabulations. Sans transport à "
                     "facturer : « Aucune livraison à facturer. », rien n'est créé, état 1. La facture, ses lignes, "
                     "ses totaux, son PDF et les marques de ses transports sont faits ensemble ou pas du tout : le "
                     "PDF est écrit entier avant que la facture ne soit enregistrée. Deux facturations simultanées "
                     "des mêmes transports ne les facturent qu'une fois : la seconde attend la première, puis ne "
                     "trouve plus que ce qui reste à facturer.",
                     QList<CliOption>{cliValue("--site"), cliValue("--client", CliColumn::CompanyCode),
                                      cliValue("--du"), cliValue("--au"), cliSwitch("--unbilled"),
                                      cliSwitch("--listing"), cliValue("--terms", 50), cliValue("--due"),
                                      cliValue("--pdf")} +
                         cliAccountOptions())
