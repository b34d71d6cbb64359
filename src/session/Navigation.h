#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

class QWidget;
namespace platform::report {
class Report;
}

// How windows open one another. A window never creates another window itself: it asks the navigation, which the
// program installs (windows from the window registry, reports in the preview) and tests replace to see what was
// asked. Without an installed navigation nothing opens.
namespace session {

// Identifiers of the windows that others open, and the names of their arguments.
namespace windows {
// The transport-order window; arguments "S_ID" (none: a new order) and "page" (optional: the caption of the page
// it shows first, "Logistique").
inline constexpr const char *Livraison = "livraison";
inline constexpr const char *Entreprises = "entreprises"; // the companies window; argument "category"
// The price decision aid; arguments "eNumClient" (the client's code), "eCode_Postal", "eVille", "ePoids", "eColis"
// (the consignment): given, the window lists the client's past transports and those alike, and prices.
inline constexpr const char *AideDecisionPrix = "aide-decision-prix";
// A carrier's pricing settings (surcharges, tariff model, regions, mountain localities); argument "ID" (the
// carrier company's identifier).
inline constexpr const char *TaxeTransport = "taxe-transport";
// The tariff editor; argument "ID_COURANT" (optional: the carrier whose grid it shows first).
inline constexpr const char *TransportTarifs = "transport-tarifs";
// A stage of a transport order; arguments "S_ID" (the order) and "ID" (the stage; none: a new stage).
inline constexpr const char *Etape = "etape";
// A client's operations (what was delivered to it and what it collected); argument "code" (the company code).
inline constexpr const char *ClientsExploitation = "clients-exploitation";
// A client invoice; argument "S_ID" (a delivered order invoiced at once as its first lines; none: a new invoice).
inline constexpr const char *Facture = "facture";
// The board by carrier; arguments "status" (a status group caption) and "invoiced" ("oui", "non" or "tous").
inline constexpr const char *LivraisonsTransporteurs = "livraisons-transporteurs";
// The tour planning of the company's own drivers; no argument.
inline constexpr const char *GestionDesTournees = "gestion-des-tournees";
} // namespace windows

class Navigation
{
public:
    virtual ~Navigation() = default;

    // Any window by its identifier, with the arguments its factory reads.
    virtual void openWindow(const QString &id, const QVariantMap &args = {}) = 0;
    // A built report, in the preview (print, PDF) over `parent`. `printed` runs each time the report is printed
    // or exported from there: what a caller does once a document has left (a freight order passed to the
    // carrier) waits for it.
    virtual void showReport(platform::report::Report &report, QWidget *parent,
                            const std::function<void()> &printed = {}) = 0;
    // Ends the program (the login's own quit button).
    virtual void quitApplication() = 0;

    // Order `sId` in its window, on the page captioned `page` when one is named.
    void openOrder(qint64 sId, const QString &page = {});
    void openNewOrder();
};

// The installed navigation, or one that opens nothing.
Navigation &navigation();
// Installs `n` (not owned; null restores the one that opens nothing); returns the previous one.
Navigation *setNavigation(Navigation *n);

} // namespace session
