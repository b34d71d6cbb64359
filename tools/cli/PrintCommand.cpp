/*
 * cadrelle-cli print reads the delivery's carrier name and site from LIVRAISONS0 by its S_ID. It
 * then has the document's preparer fill a TdmPrint, exports that document to the PDF file and
 * prints the file's path. readOrder must run before prepare, which needs its keys. prepare must
 * run before ExportPdf, and CloseAll follows the export. The Europalettes statement is the only
 * document that reads --du and --au.
 */
#include "CliCommand.h"

#include "db/DbOperation.h"
#include "deliveries/OrderPrints.h"
#include "operations/CompteEuropalettes.h"
#include "platform/Error.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "printing/TdmPrint.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

const char *const kUsage = "print BASE DOCUMENT S_ID --pdf FICHIER [--du JJ/MM/AAAA --au JJ/MM/AAAA] "
                           "[--fond IMAGE] [--sans-fond] [--user NOM --password MOT_DE_PASSE]";

// The two LIVRAISONS0 values the preparers need: the carrier name (T_NOM) and the site identifier
// (S_ID_SITE).
struct OrderKeys {
    QString carrier;
    int site = 0;
};

OrderKeys readOrder(fb::Database &db, qint64 sId)
{
    // The read runs in its own read-committed operation and is committed once both values are
    // copied out.
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto query = op.prepare(QStringLiteral("select T_NOM, S_ID_SITE from LIVRAISONS0 where S_ID=:sID"));
    query->setInt64(QStringLiteral("sID"), sId);
    query->execute();
    // An S_ID with no row in LIVRAISONS0 stops the command with an error that quotes the
    // identifier.
    if (!query->fetch())
        throw platform::Error(QStringLiteral("Livraison introuvable : %1").arg(sId));
    OrderKeys keys{query->asString(QStringLiteral("T_NOM")), query->asInteger(QStringLiteral("S_ID_SITE"))};
    op.commit();
    return keys;
}

// An empty text gives the fallback. Otherwise day/month/year is tried first, then ISO
// year-month-day, and any other text is an error.
QDate parseDate(const QString &text, const QDate &fallback)
{
    if (text.isEmpty())
        return fallback;
    for (const QString &format : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    throw platform::Error(QStringLiteral("Date invalide : ") + text);
}

void prepare(TdmPrint &print, PrintDocument document, qint64 sId, const OrderKeys &keys, const QStringList &args)
{
    const QString login = QStringLiteral("cadrelle-cli");
    switch (document) {
    case PrintDocument::OrdreMessagerie:
    case PrintDocument::BordereauMessagerie:
        // The last argument picks the bordereau form over the order form.
        deliveries::PrepareMessagerie(print, keys.carrier, keys.site, login,
                                      document == PrintDocument::BordereauMessagerie);
        break;
    case PrintDocument::OrdreFret:
    case PrintDocument::OrdreFretTete:
        // The last argument is true for OrdreFret and false for OrdreFretTete.
        deliveries::PrepareOrdreFret(print, sId, keys.site, login, document == PrintDocument::OrdreFret);
        break;
    // Braces give the case its own scope, which its local variables need.
    case PrintDocument::Europalettes: {
        const QDate today = QDate::currentDate();
        const QDate au = parseDate(cliOption(args, "--au"), today);
        // Without --du the period starts on the first of au's month. For example, with --au alone
        // it runs from the first of that month to the given day.
        const QDate du = parseDate(cliOption(args, "--du"), QDate(au.year(), au.month(), 1));
        // keys.carrier holds the delivery's T_NOM text, resolved here to a carrier identifier. A
        // name with no carrier stops the print.
        const std::optional<int> carrier = operations::IdTransporteur(*print.database(), keys.carrier);
        if (!carrier)
            throw platform::Error(QStringLiteral("Transporteur introuvable : ") + keys.carrier);
        operations::PreparerReleveEuropalettes(print, *carrier, du, au,
                                               operations::CalculerSoldes(*print.database(), *carrier, du, au), login);
        break;
    }
    case PrintDocument::EtiquetteDemiA4:
    case PrintDocument::EtiquetteA4:
        deliveries::PrepareEtiquette(print, sId, keys.site);
        break;
    case PrintDocument::CMR:
    case PrintDocument::CMRClient:
    case PrintDocument::CMRPartenaire:
        deliveries::PrepareCMR(print, sId, keys.site);
        break;
    }
}

int printDocument(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // --sans-fond is passed as a valueless switch so that cliPositional keeps it apart from the
    // options that carry a value.
    const QStringList positional = cliPositional(args, {"--sans-fond"});
    const QString pdf = cliOption(args, "--pdf");
    PrintDocument document{};
    bool numberOk = false;
    // value(2) gives an empty string when fewer than three positionals are given, which leaves
    // numberOk false.
    const qint64 sId = positional.value(2).toLongLong(&numberOk);
    // PrintDocumentFromName both checks the document name and sets document. An unknown name
    // prints the usage with the list of valid names.
    if (positional.size() != 3 || pdf.isEmpty() || !numberOk || !PrintDocumentFromName(positional.at(1), document)) {
        err << "utilisation : cadrelle-cli " << kUsage << Qt::endl
            << "documents : " << PrintDocumentNames().join(QStringLiteral(", ")) << Qt::endl;
        return CliStatus::Refused;
    }
    // The output path is checked before the database is opened.
    cliCheckPdfOutput(pdf, positional.first());
    fb::Database db;
    cliConfigureConnection(db, positional.first(), args);

    const OrderKeys keys = readOrder(db, sId);
    TdmPrint print(&db, nullptr);
    prepare(print, document, sId, keys, args);
    CmrOptions cmr;
    cmr.sansFond = cliFlag(args, "--sans-fond");
    const QString background = cliOption(args, "--fond");
    // The background image is loaded only when --fond is given, and an unreadable file stops the
    // command before anything is exported.
    if (!background.isEmpty() && !cmr.fond.load(background))
        throw platform::Error(QStringLiteral("Image illisible : ") + background);
    print.ExportPdf(document, pdf, cmr);
    print.CloseAll();
    // The PDF path goes to the standard output once export and close have both returned.
    out << pdf << Qt::endl;
    return 0;
}

} // namespace

CADRELLE_CLI_COMMAND(print, "print", kUsage, printDocument,
                     "Imprime un document de la livraison S_ID dans le fichier PDF FICHIER ; DOCUMENT : " +
                         PrintDocumentNames().join(QStringLiteral(", ")) +
                         ". --du et --au bornent la période du relevé des europalettes (du premier du mois à "
                         "aujourd'hui par défaut) ; --fond remplace l'image de fond des CMR, --sans-fond l'ôte.",
                     QList<CliOption>{cliValue("--pdf"), cliValue("--du"), cliValue("--au"), cliValue("--fond"),
                                      cliSwitch("--sans-fond")} + cliAccountOptions())
