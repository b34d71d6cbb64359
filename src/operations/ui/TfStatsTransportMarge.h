#pragma once

#include "db/ui/EditWindow.h"
#include "operations/StatsTransport.h"
#include "session/WorkContext.h"

class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class TcdsLivraisons2013;
namespace platform
{
class DataGrid;
class DataNavigator;
} // namespace platform

// "Marges Transport": the transports of a period that have both an advanced carriage and a real cost, with what
// the clients were charged, what was really paid, the gross margin and the markup on the real cost.
class TfStatsTransportMarge : public EditWindow
{
    Q_OBJECT
public:
    explicit TfStatsTransportMarge(const WorkContext &context, QWidget *parent = nullptr);

    TcdsLivraisons2013 *cdsLivraisons;

    operations::MargeTransport marge; // the figures last computed

    void bCalculClick();

private:
    // Controls: private; tests and other code find them by object name
    QDateEdit *dtpDebut;
    QDateEdit *dtpFin;
    QPushButton *bCalcul;
    platform::DataNavigator *DBNavigator1;
    platform::DataGrid *DBGrid1;
    QFrame *pChiffres; // the figures, hidden until a calculation finds transports
    QLabel *lTotPA;
    QLabel *lTotFact;
    QLabel *lMarge;
    QLabel *lPourcentage;
};
