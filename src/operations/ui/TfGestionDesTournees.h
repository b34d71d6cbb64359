#pragma once

#include "db/ui/EditWindow.h"
#include "operations/Tournees.h"
#include "session/WorkContext.h"

#include <QList>
#include <QPixmap>
#include <QPointer>

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class DriverLines;
class TourStagePanel;
class TTimeLine;
class TVisuelEvent;
namespace platform
{
class DataGrid;
class RecordSet;
} // namespace platform

// "Gestion des tournées.": the day's tours of the company's own drivers. The open stages of the main carrier are
// listed above; below, each available driver has a 24-hour time line of the chosen day with a block for each
// group of pickups and deliveries. A double click on a stage opens the stage panel, whose pickers set its times
// and whose icon, dropped on a driver's line, assigns the stage to that driver. Blocks dragged along a line
// move their stops to the new time. A driver's tour sheet prints from the context menu of his name.
class TfGestionDesTournees : public EditWindow
{
    Q_OBJECT
public:
    explicit TfGestionDesTournees(const WorkContext &context, QWidget *parent = nullptr);
    ~TfGestionDesTournees() override;

    platform::RecordSet *CdsVueChauffeur;
    platform::RecordSet *CdsVueTournee;

    // The time lines of the driver rows, in row order.
    QList<TTimeLine *> timeLines() const;
    TTimeLine *timeLineOf(int idChauffeur) const;
    // The assignment icon, also the picture of every block.
    static QPixmap iconeTournee();

    // The stage list, read again with the chosen radio button.
    void RefreshListeEtapes();
    // The driver rows, made again for the drivers marked available.
    void ConstruireLignesChauffeurs();
    // Every driver's time line emptied and filled again.
    void RechargerTimeLines();
    // The stage panel on the current stage of the list.
    void OuvrirEtape();
    // The tour sheet of a driver for the chosen day, in the report preview.
    void ImprimerFeuille(int idChauffeur);
    // Drop of the assignment icon on a time line's plan (sender), at x, y.
    void PlanDragDrop(QObject *sender, QObject *source, int x, int y);
    // Release of a block's picture (sender) at x, y in the picture's coordinates.
    void BlocRelache(QObject *sender, int x, int y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Controls: private; tests and other code find them by object name
    // header
    QDateEdit *dtpTournee;
    QGroupBox *gbLivraisons;
    QRadioButton *rbR_NonAffectee;
    QRadioButton *rbR_Affectee;
    QRadioButton *rbR_Toutes;
    QPushButton *bRefreshChauffeur;
    // the two lists
    QTabWidget *pcVues;
    platform::DataGrid *dbLivEtapes;
    platform::DataGrid *dbgrdChauffeurs;
    // the drivers' rows
    QScrollArea *sbChauffeurs;
    // the stage panel: the stage's times, its driver and the assignment icon
    TourStagePanel *fpEtape;

    void buildControls();
    void remplirTimeLine(TTimeLine &line);
    void changerHeure(operations::Passage passage);
    void modifierEtape();
    operations::FiltreEtapes filtre() const;
    QDate jour() const;
    void deconnecter();

    DriverLines *pLignes_ = nullptr; // the drivers' rows
    bool panelPlace_ = false;
};
