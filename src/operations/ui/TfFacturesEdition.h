#pragma once

#include "db/ui/EditWindow.h"
#include "operations/ImpressionFacture.h"
#include "session/WorkContext.h"

#include <memory>

class QAction;
class QDateEdit;
class QLayout;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class TCDSEntreprises2012;
class TFloatingWindow;
class TcdsEntreprisesFacturation;
class TcdsFactureDetails;
class TcdsFactures;
class TwmzDBDateTimePicker;
namespace operations
{
class Facturation;
}
namespace platform
{
class DBComboBox;
class DBEdit;
class DataGrid;
class DataNavigator;
} // namespace platform

// "Edition d'une facture": a client invoice made from delivered transports. The header (number, type, date,
// own number), the client, its billing address and terms in three tabs, the totals, the lines as an invoice or
// as a listing, and three tool windows: the client's choice and the two imports of a period's transports.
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
    // Controls: private; tests and other code find them by object name
    // header
    platform::DBEdit *dbeID;
    platform::DBComboBox *dbcbType;
    TwmzDBDateTimePicker *dbdtpDateCreation;
    platform::DBEdit *dbeNoFactPerso;
    QToolButton *bNoPerso; // hidden; its menu holds "Préfixage Facture"
    QPushButton *bValiderFacture;
    platform::DataNavigator *DBNavigator1;
    // tabs
    QTabWidget *pcFacture;
    QPushButton *bClient;
    QPushButton *bAjouterEnTetes;
    // totals
    platform::DBEdit *dbePrixHT;
    platform::DBEdit *dbeMAJC;
    platform::DBEdit *dbePMAJC;
    platform::DBEdit *dbeTVA;
    platform::DBEdit *dbePTVA;
    platform::DBEdit *dbePrixTTC;
    platform::DBEdit *dbeMonnaie;
    QPushButton *bCalculFacture;
    QPushButton *bImprimer;
    // lines
    QStackedWidget *swLignes;
    platform::DataGrid *DBGridDetails; // the invoice layout
    platform::DataGrid *DBGridJB;      // the listing layout
    QPushButton *bAffichage;
    // floating windows
    TFloatingWindow *fwClients;
    QTabWidget *pcClients;
    QLineEdit *eRechercheClient;
    platform::DataGrid *DBGridClients;
    platform::DataNavigator *dbnClients; // a new client ("+"), written with its fields below the list
    QPushButton *bAjouterALaFacture;
    QPushButton *bAbandonner;
    TFloatingWindow *fwImportStandard;
    QDateEdit *dtpDebutStandard;
    QDateEdit *dtpFinStandard;
    QPushButton *bCommencerImport;
    TFloatingWindow *fwImportJB;
    QDateEdit *dtpDebutJB;
    QDateEdit *dtpFinJB;
    QPushButton *bImporterTout;
    QPushButton *bImporterNonFacture;
    QAction *aPrefixageFacture;
    QAction *aImporterDetails;
    QAction *aImporterDetailsJB;
    QAction *aSupprimerDetail;
    QAction *aImprimerFacture;
    QAction *aImprimerFactureLogo;
    QAction *aImprimerListing;
    QAction *aExporterFacturX;

    void buildHeader(QWidget *area);
    QWidget *buildTabs();
    QWidget *buildTotals();
    QWidget *buildLines();
    void buildClientsWindow();
    QLayout *buildClientFields();
    void buildImportWindows();
    void showListing(bool listing);
    void searchClients(const QString &text);
    void loadClientBilling();
    void invoiceMoved();

    std::unique_ptr<operations::Facturation> facturation_;
    bool listing_ = false;
};
