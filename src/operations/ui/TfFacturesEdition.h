#pragma once

#include "db/ui/EditWindow.h"
#include "operations/ImpressionFacture.h"
#include "session/WorkContext.h"

#include <memory>

class InvoiceClientPicker;
class InvoiceHeader;
class InvoiceLines;
class InvoicePeriodWindow;
class InvoiceTabs;
class InvoiceTotals;
class TCDSEntreprises2012;
class TcdsEntreprisesFacturation;
class TcdsFactureDetails;
class TcdsFactures;
namespace operations
{
class Facturation;
}

// "Edition d'une facture": a client invoice made from delivered transports. Its parts: the header (number, type,
// date, own number), the client, the seller's header and the terms in three tabs, the totals, the lines as an
// invoice or as a listing, and three tool windows: the client's choice and the two imports of a period's
// transports. The window holds the stores and the invoicing, and does what the parts ask.
class TfFacturesEdition : public EditWindow
{
    Q_OBJECT
public:
    explicit TfFacturesEdition(const WorkContext &context, QWidget *parent = nullptr);
    ~TfFacturesEdition() override;

    // Invoices one delivered transport as the first group of lines of a new invoice (or the next group of the
    // current one); false, with a message, when it cannot be done.
    bool FactureUneLivraison(qint64 idLivraison);
    // A new invoice of today with the seller's header, not yet written.
    void NouvelleFacture();
    // Shows an existing invoice and its lines.
    void OuvrirFacture(qint64 idFacture);

    TcdsFactures *cdsFacturesEditions;
    TcdsFactureDetails *cdsFactureDetails1;
    TCDSEntreprises2012 *CDSEntreprises20121;
    TcdsEntreprisesFacturation *cdsEntreprisesFacturation1;

    operations::Facturation &facturation() { return *facturation_; }

    void ClientClick();
    void AjouterALaFactureClick();
    void AjouterEnTetesClick();
    void CalculFactureClick();
    void SupprimerDetailClick();
    void CommencerImportClick();
    void ImporterJBClick(bool nonFactures);
    void AffichageClick();
    // The chosen print, in the report preview.
    void Imprimer(operations::ImpressionFacture kind);
    // The invoice as a Factur-X PDF, in a file the user chooses; the reason when it cannot be one.
    void ExporterFacturX();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void layOut();
    void buildToolWindows();
    void connectParts();
    void invoiceMoved();

    std::unique_ptr<operations::Facturation> facturation_;

    // Parts: private; tests and other code find their controls by object name
    InvoiceHeader *header_;
    InvoiceTabs *tabs_;
    InvoiceTotals *totals_;
    InvoiceLines *lines_;
    InvoiceClientPicker *clients_;        // "Edition clients"
    InvoicePeriodWindow *importStandard_; // "Importer le détail transport"
    InvoicePeriodWindow *importListing_;  // "Importer le détail méthode JB"
};
