#pragma once

#include <QDate>
#include <QString>

class TdmPrint;
namespace platform
{
class RecordSet;
}

// The order documents: loads the orders they print (whole, with the paying client's address) and hands them to
// the print module with the rest of what the document shows. Errors raise platform::Error in French.
namespace deliveries
{

// One order into the print module; "La livraison n° … n'existe plus." when it was deleted (or cannot be read)
// meanwhile, rather than an empty document.
void SelectLivraison(TdmPrint &print, qint64 sId);

void PrepareOrdreFret(TdmPrint &print, qint64 sId, int siteId, const QString &login, bool withTitle);
void PrepareEtiquette(TdmPrint &print, qint64 sId, int siteId);
void PrepareCMR(TdmPrint &print, qint64 sId, int siteId);
// The consignment notes of the board by carrier: the order with its client reference, the main carrier.
void PrepareCMRLivraison(TdmPrint &print, qint64 sId);
// The consignment note of an order's stage: the stage's parties, goods and dates as the order, with the order's
// client reference, and the main carrier.
void PrepareCMREtape(TdmPrint &print, const platform::RecordSet &stage);
// The messaging order or waybill of a carrier at a site: its orders "Prête", "Commandée" or "CdeTCP" (the
// waybill leaves out the deliveries to a site).
void PrepareMessagerie(TdmPrint &print, const QString &carrier, int siteId, const QString &login, bool waybill,
                       const QDate &day = QDate::currentDate());

} // namespace deliveries
