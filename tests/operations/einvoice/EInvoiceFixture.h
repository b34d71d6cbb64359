#pragma once

#include "TestDatabase.h"

#include "operations/ExportFacture.h"
#include "operations/Facturation.h"
#include "operations/TcdsFactureDetails.h"
#include "operations/TcdsFactures.h"
#include "platform/Error.h"

#include <QDate>
#include <QFile>
#include <functional>

// Invoices made on a database as the window and the command line make them (site 1 sells), and exported as
// electronic invoices.
namespace einvoicefixture
{

// A new invoice of the client's delivered orders created in the period, `adjust`ed (surcharge rate, type, …) before
// its totals are computed; its identifier.
inline qint64 makeInvoice(TestDatabase &base, const QString &client, const QDate &du, const QDate &au,
                          const std::function<void(TcdsFactures &)> &adjust = {})
{
    TcdsFactures factures;
    factures.SetUIBDatabase(&base.db());
    factures.openEmpty();
    TcdsFactureDetails lignes;
    lignes.SetUIBDatabase(&base.db());
    operations::Facturation facturation(base.db(), factures, lignes, 1, QString());
    facturation.NouvelleFacture();
    const QVariantMap company = operations::ClientParCode(base.db(), client);
    facturation.AppliquerClient(
        company, operations::FacturationDe(base.db(), company.value(QStringLiteral("ID_E")).toLongLong()));
    if (facturation.Importer(operations::ModeImport::Standard, du, au, false) == 0)
        return 0;
    if (adjust) {
        factures.edit();
        adjust(factures);
        factures.post();
    }
    facturation.Recalculer();
    const qint64 id = facturation.IdFacture();
    base.db().disconnect();
    return id;
}

// Exports the stored invoice as export-invoice does; the refusal's text, empty when it was written.
inline QString exportInvoice(TestDatabase &base, qint64 id, const QString &pdf, const QString &xml)
{
    TcdsFactures facture;
    facture.SetUIBDatabase(&base.db());
    facture.SelectFacture(id);
    TcdsFactureDetails lignes;
    lignes.SetUIBDatabase(&base.db());
    lignes.SelectByFacture(id);
    QString refusal;
    try {
        operations::ExporterFactureElectronique(base.db(), facture, lignes, pdf, xml);
    } catch (const platform::Error &e) {
        refusal = e.message();
    }
    base.db().disconnect();
    return refusal;
}

inline QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace einvoicefixture
