#pragma once

#include <QDate>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace fb {
class Database;
}
namespace platform {
class RecordSet;
namespace report {
class Report;
class RecordSetSource;
} // namespace report
} // namespace platform
class TCDSEntreprises;

// The documents the print module lays out.
enum class PrintDocument {
    OrdreMessagerie,      // messaging order: one band per order, price objects shown
    BordereauMessagerie,  // messaging waybill: the same, price objects hidden
    OrdreFret,            // freight order of the current order
    OrdreFretTete,        // freight order with the site's letterhead
    Europalettes,         // euro-pallet account statement of a carrier
    EtiquetteDemiA4,      // parcel label, 210 x 148.5 mm
    EtiquetteA4,          // parcel label, A4 landscape
    CMR,                  // consignment note, pickup party as sender
    CMRClient,            // consignment note, paying client as sender
    CMRPartenaire,        // consignment note, partner format
};

// Options of the consignment notes: the scanned form printed behind the boxes, unless "CMR sans fond".
struct CmrOptions {
    QImage fond;           // the picture pCMR; none: no background
    bool sansFond = false; // "CMR sans fond": the background is hidden
    QString camion;        // stage print only: V_IMMATRICULATION
    QString remorque;      // stage print only: RE_IMMATRICULATION
};

// The print module: the record sets shared by the delivery documents and the layouts that read them.
// Callers prepare the record sets and the variables record, build the report of a document, preview or export
// it, then close the record sets. The orders are not read here: the caller loads them and hands the records over
// (deliveries/OrderPrints does so for every order document). Report names of the record sets: "orders"
// (cdsLivraisons20131), "carrier" (cdsTransporteurs), "site" (CDSEntreprisesSite), "pallets" (cdsPalettes),
// "variables" (cdsStaticPrint), "partner" (cdsLivraisonsBis, S_IDPartenaire) and "societe" (LOGO of the site,
// LicTransport).
class TdmPrint : public QObject
{
    Q_OBJECT
public:
    // Creates the record sets; the orders take the columns of LIVRAISONS0 until records are handed over. A database
    // that cannot be reached shows "Impossible de récupérer les données, erreur: " + text, and the module is still
    // usable.
    TdmPrint(fb::Database *db, QObject *parent);
    ~TdmPrint() override;

    fb::Database *database() const { return db_; }

    // ---- Record sets ----
    platform::RecordSet *cdsLivraisons20131 = nullptr; // the orders printed: a copy of the records handed over
    platform::RecordSet *cdsTransporteurs = nullptr;   // carrier rows (ENTREPRISES + TRANSPORTEURS0)
    TCDSEntreprises *CDSEntreprisesSite = nullptr;     // the current site
    platform::RecordSet *cdsPalettes = nullptr;        // orders of the pallet statement
    platform::RecordSet *cdsStaticPrint = nullptr;     // one record of print variables
    platform::RecordSet *cdsRamasses = nullptr;        // pickup lines (no document uses them)
    platform::RecordSet *cdsLivraisonsBis = nullptr;   // S_IDPartenaire, offered to the labels
    platform::RecordSet *cdsSociete = nullptr;         // LOGO, LicTransport: the company on the CMR notes

    // Default carrier query: every favourite carrier with its TRANSPORTEURS0 row.
    static const QString SqlTransporteurs;
    // The same restricted to one carrier name (:tNom).
    static const QString SqlUnTransporteur;

    // ---- Preparing a print (errors raise) ----
    void SelectTransporteur(const QString &nom);      // one carrier by name
    void SelectTransporteurId(int id);                // one carrier's company row by identifier
    // One carrier by name among every company of category "Transporteurs", favourite or not.
    void SelectTransporteurParNom(const QString &nom);
    void SelectSite(int addressId);                   // the site of an address identifier (App().aID_Sites)
    // The orders to print: a copy of the fields and records of `orders` (the first one current).
    void SetOrders(const platform::RecordSet &orders);
    void SelectPalettes(const QString &sql, const QVariantMap &params = {});
    void SelectPartenaire(qint64 partnerId);          // cdsLivraisonsBis
    void SelectSociete();                             // LicTransport and the site's logo
    // Recreates the variables record with these values (field name -> value); the others stay empty.
    void SetVariables(const QVariantMap &values);

    // Messaging order totals of a carrier at a site ("Prête", "Commandée", "CdeTCP"): the footer text
    // count + " livraison(s), " + weight + " kg," (an empty weight when there is none).
    QString PiedMessagerie(const QString &carrier, int siteId);

    // The standard preparations of the delivery list window, for one order (its record in `order`) or the
    // orders of one carrier.
    void PrepareOrdreFret(const platform::RecordSet &order, int siteId, const QString &login, bool withTitle);
    void PrepareEtiquette(const platform::RecordSet &order, int siteId);
    void PrepareCMR(const platform::RecordSet &order, int siteId);
    // The consignment notes of an order's stage (`order`: the stage's parties, goods and dates as an order) and of
    // the board by carrier (`order`: the order itself): the carrier marked "Principal" (none: an empty carrier
    // block and no logo) with its logo on the company record, and the transport licence.
    void PrepareCMRPrincipal(const platform::RecordSet &order);
    static const QString SqlTransporteurPrincipal;
    // The messaging order or waybill of `carrier`: `orders` are its orders ready to leave.
    void PrepareMessagerie(const platform::RecordSet &orders, const QString &carrier, int siteId,
                           const QString &login, bool waybill, const QDate &day = QDate::currentDate());

    // The report of a document over the module's record sets (the module must outlive it). Labels and notes
    // get their bar code text from the current order.
    std::unique_ptr<platform::report::Report> BuildReport(PrintDocument document, const CmrOptions &cmr = {});
    // Lays the document out and writes it to a PDF file.
    void ExportPdf(PrintDocument document, const QString &path, const CmrOptions &cmr = {});

    // Closes every record set after a print.
    void CloseAll();

private:
    void createStores();
    void bindSources(platform::report::Report &report);
    void loadQuery(platform::RecordSet &set, const QString &sql, const QVariantMap &params);
    // The partner's number of the order (S_ID_PARTENAIRE), read with it or else asked of the database.
    qint64 partnerOf(const platform::RecordSet &order) const;
    void setBarcode(platform::report::Report &report);
    // The company record of the notes: the main carrier's logo and the transport licence.
    void fillSocieteFromPrincipal();

    fb::Database *db_;
    std::vector<std::unique_ptr<platform::report::RecordSetSource>> sources_;
};

// After the freight order printed: a "Prête" order becomes "Commandée" (posted through the set, which writes
// it when it writes back). Returns whether the status changed.
bool MarkOrderedIfReady(platform::RecordSet &orders);

// The document of a command-line name ("ordre-affretement", "cmr", ...); false when unknown.
bool PrintDocumentFromName(const QString &name, PrintDocument &document);
QStringList PrintDocumentNames();
