#pragma once

#include "db/ui/EditWindow.h"
#include "operations/CompteEuropalettes.h"
#include "session/WorkContext.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class TcdsLivraisons2013;
class TdmPrint;
namespace platform
{
class DataGrid;
class DataNavigator;
} // namespace platform

// "Europalettes par Transporteur": a carrier's euro-pallet movements over a period with the balance before it,
// the pallets loaded and returned in it and the new balance; cancels a return, prints the account statement and
// opens the return window.
class TfTransEuropalettes : public EditWindow
{
    Q_OBJECT
public:
    explicit TfTransEuropalettes(const WorkContext &context, QWidget *parent = nullptr);
    ~TfTransEuropalettes() override;

    TcdsLivraisons2013 *cdsLivraisons; // the movements of the period

    // The balances last shown.
    operations::SoldesEuropalettes soldes;

    void Refresh();
    void SupprimerRetourClick();
    void ImprimerClick();
    void RetourClick();

private:
    // Controls: private; tests and other code find them by object name
    QComboBox *cbTransporteurs;
    QDateEdit *dtpDebut;
    QDateEdit *dtpFin;
    QLabel *lTelephone;
    platform::DataGrid *DBGrid1;
    platform::DataNavigator *DBNavigator1;
    QPushButton *bImprimer;
    QPushButton *bRetour;
    QFrame *pSoldes; // the balance panel, hidden until the first calculation
    QLabel *lHoldSold;
    QLabel *lnbCharge;
    QLabel *lnbRendu;
    QLabel *lNewSold;

    void buildControls();
    void carrierChanged();
    std::optional<int> carrierId();
    TdmPrint &printModule();

    std::unique_ptr<TdmPrint> ownPrint_; // when the program hands none
};
