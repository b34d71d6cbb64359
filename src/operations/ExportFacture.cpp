/*
 * Finds an invoice by the number printed on it and writes it out again as a PDF, with its XML
 * beside it when asked. The XML comes from FactureCii before anything is written, so an invoice it
 * refuses leaves no file. The PDF is then made from the same invoice, lines and company bank
 * account.
 */
#include "operations/ExportFacture.h"

#include "db/DbOperation.h"
#include "operations/FactureElectronique.h"
#include "operations/ImpressionFacture.h"
#include "platform/Error.h"
#include "platform/fb/Statement.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"

#include <QSaveFile>

using platform::Error;

namespace operations
{

namespace
{

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves any existing file untouched; the reason is read before cancelWriting.
void writeFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Error(QStringLiteral("Impossible d'écrire le fichier « %1 » : %2").arg(path, reason));
    }
}

} // namespace

qint64 TrouverFacture(fb::Database &db, const QString &numero)
{
    const QString typed = numero.trimmed();
    DbOperation op(db, false, fb::ReadCommittedRead);
    // '1042' matches both an invoice numbered '1042' and one with a blank number whose ID is 1042;
    // finding both raises the several-invoices error.
    auto query =
        op.prepare(QStringLiteral("select ID from FACTURES where F_ID = :sNumero or "
                                  "((F_ID is null or trim(F_ID) = '') and cast(ID as varchar(20)) = :sNumero)"));
    query->setString(QStringLiteral("sNumero"), typed);
    query->execute();
    QList<qint64> found;
    while (query->fetch())
        found << query->asInt64(QStringLiteral("ID"));
    op.commit();
    if (found.isEmpty())
        throw Error(QStringLiteral("Aucune facture ne porte le numéro « %1 ».").arg(typed));
    if (found.size() > 1)
        throw Error(QStringLiteral("Plusieurs factures portent le numéro « %1 » : donnez-leur des numéros distincts.")
                        .arg(typed));
    return found.first();
}

void ExporterFactureElectronique(fb::Database &db, const platform::RecordSet &facture,
                                 const platform::RecordSet &lignes, const QString &pdf, const QString &xml,
                                 const QImage &logo)
{
    const CompteBancaire compte = CompteBancaireSociete(db);
    const QByteArray cii = FactureCii(facture, lignes, compte);
    platform::report::Report report;
    PreparerImpressionFacture(report, facture, lignes,
                              logo.isNull() ? ImpressionFacture::Standard : ImpressionFacture::AvecLogo, logo, compte);
    // The PDF is written before the XML, so an XML path that cannot be written leaves the PDF in
    // place.
    platform::report::exportPdf(report, pdf);
    if (!xml.isEmpty())
        writeFile(xml, cii);
}

} // namespace operations
