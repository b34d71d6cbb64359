#pragma once

#include "pricing/CalculPrixSites.h"
#include "db/ui/EditWindow.h"

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TdmCalculTrans;
namespace platform {
class DataGrid;
class RecordSet;
} // namespace platform

// "Calcul prix de transport": what every favourite carrier would charge from every site for one consignment,
// cheapest first, each price with its explanation.
class TfTransportCalcPrix : public EditWindow
{
    Q_OBJECT
public:
    explicit TfTransportCalcPrix(const WorkContext &context, QWidget *parent = nullptr);
    ~TfTransportCalcPrix() override;

    platform::RecordSet *cdsPriceDetails; // the result rows; only those with a price are shown
    platform::RecordSet *cdsSansPrix;     // the sites and carriers without a price, and why

    // The requests the last calculation made (one per site and carrier).
    int nbRequetes = 0;

    void aCalcPrixExecute();
    void acbFullCityExecute();

private:
    void buildControls();
    void showWithoutPrice(const QList<pricing::SansPrix> &sansPrix);
    TdmCalculTrans &engine();
    std::unique_ptr<TdmCalculTrans> ownEngine_; // when the program hands none

    // Controls: private; tests and other code find them by object name
    QLineEdit *eCode_Postal;
    QLineEdit *ePays;
    QComboBox *cbVilles;
    QLineEdit *JvVEPoids;
    QLineEdit *JvvaleRemboursement;
    QLineEdit *JvVeColis;
    QLineEdit *JvVePlancher;
    QLabel *lPlancher;
    QLabel *iPoidsError;
    QLabel *iPlancherError;
    QLabel *lNbPrix; // how many prices were found
    QPushButton *bCalcul;
    platform::DataGrid *DBGrid1;
    platform::DataGrid *DBGridSansPrix;
    QLabel *lSansPrix;                    // "Sans prix :" over that grid
    QAction *aCalcPrix;
    QAction *acbFullCity;
    QAction *aClose;
};
