#pragma once

#include "db/ui/EditWindow.h"
#include "operations/StatsTransport.h"
#include "session/WorkContext.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QChart;
class QChartView;
namespace platform
{
class DataGrid;
class RecordSet;
} // namespace platform

// "CA Transporteur 2015": per carrier, for a year or one of its months, the transports, parcels or pallets,
// weight, quotes and real costs, ranked by the chosen measure, as a table and a pie chart; printable.
class TfCatransporteur0 : public EditWindow
{
    Q_OBJECT
public:
    explicit TfCatransporteur0(const WorkContext &context, QWidget *parent = nullptr);

    platform::RecordSet *cds1;

    operations::MesureStats mesure() const;
    int annee() const; // 0 without a year
    int mois() const;  // 0 for "Tous"
    QString chartTitle() const;

    void FillYears();  // steps 1 to 4
    void FillMonths(); // steps 2 to 4
    void Compute();    // steps 3 and 4
    void ImprimerClick();

private:
    // Controls: private; tests and other code find them by object name
    QPushButton *bImprimer;
    QRadioButton *rbDevis;
    QRadioButton *rbFactures;
    QRadioButton *rbPoids;
    QCheckBox *cbTous;
    QListWidget *lbAnnee;
    QListWidget *lbMois;
    platform::DataGrid *DBGrid1;
    QChartView *Chart1;

    void buildControls();
    void drawChart();

    bool filling_ = false;
};
