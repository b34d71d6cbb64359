#pragma once

#include "db/ui/EditWindow.h"
#include "session/WorkContext.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class TcdsLivraisons2012;
class TcdsLivraisons2013;
namespace operations
{
struct CoutPropose;
struct RapprochementFacture;
} // namespace operations
namespace platform
{
class DataGrid;
class DataNavigator;
class RecordSet;
} // namespace platform

// "Enregistrement de prix": the transports a carrier delivered over a period, where the user records what each
// really cost (C.Réel) beside its quote and advanced carriage; beside the current transport, the prices paid
// over the last 24 months for the same destination and weight, and for the same client.
class TfTransFactverif : public EditWindow
{
    Q_OBJECT
public:
    explicit TfTransFactverif(const WorkContext &context, QWidget *parent = nullptr);

    TcdsLivraisons2012 *cdsLivraisons;
    TcdsLivraisons2013 *cdsPoidsEtDep;
    TcdsLivraisons2013 *cdsParClient;

    void aFiltreLivraisonsExecute();
    void aFiltrePoidsEtDepExecute();
    void aFiltreParClientsExecute();
    void aFormatMonnaieExecute();
    // The order window of the current transport of a list; "Aucun enregistrement à montrer" without one.
    void ShowDetail(platform::RecordSet &list);
    // Reads a carrier's electronic invoice (a file the user chooses) and offers its lines as the real costs of the
    // transports they name, in a dialog; the accepted costs are written in one transaction.
    void ImporterFacture();

private:
    // Controls: private; tests and other code find them by object name
    QComboBox *cbTransporteurs;
    QLabel *lTelephone;
    QDateEdit *dtpDebut;
    QDateEdit *dtpFin;
    platform::DataNavigator *DBNavigator1;
    QLabel *lLivraisons;         // heading of the delivered transports
    platform::DataGrid *DBGrid1; // the carrier's delivered transports
    QLabel *lPoidsEtDep;         // heading of the same-destination history
    platform::DataGrid *DBGridPoidsEtDep;
    QLabel *lParClient; // heading of the same-client history
    platform::DataGrid *DBGridParClient;
    QAction *aFiltreLivraisons;
    QAction *aFiltrePoidsEtDep;
    QAction *aFiltreParClients;
    QAction *aShowDetailLivraison;
    QAction *aShowDetailsPoidsEtDep;
    QAction *aShowDetailParClient;
    QAction *aFormatMonnaie;
    QAction *aImporterFacture; // "Importer une facture transporteur"
    QPushButton *bImporterFacture;

    void buildControls();
    void carrierChanged();
    void currentTransportChanged();
    void showClientHeading(); // the client of the current row of the client history
    void recordCosts(const QList<operations::CoutPropose> &costs, const operations::RapprochementFacture &matched);
    bool hasCurrent() const;

    bool filling_ = false; // the delivery list is being loaded: its moves are not the user's
};
