#pragma once

#include "pricing/CalculPrixSites.h"
#include "platform/dataware/DataWindow.h"
#include "session/WorkContext.h"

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
class TfTransportCalcPrix : public platform::DataWindow
{
    Q_OBJECT
public:
    explicit TfTransportCalcPrix(const WorkContext &context, QWidget *parent = nullptr);
    ~TfTransportCalcPrix() override;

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
    platform::RecordSet *cdsPriceDetails; // the result rows; only those with a price are shown
    platform::RecordSet *cdsSansPrix;     // the sites and carriers without a price, and why
    platform::DataGrid *DBGridSansPrix;
    QLabel *lSansPrix;                    // "Sans prix :" over that grid

    QAction *aCalcPrix;
    QAction *acbFullCity;
    QAction *aClose;

    // The requests the last calculation made (one per site and carrier).
    int nbRequetes = 0;

    void aCalcPrixExecute();
    void acbFullCityExecute();

private:
    void buildControls();
    void showWithoutPrice(const QList<pricing::SansPrix> &sansPrix);
    TdmCalculTrans &engine();

    WorkContext context_;
    std::unique_ptr<TdmCalculTrans> ownEngine_; // when the program hands none
};
