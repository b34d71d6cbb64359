#pragma once

#include "db/ui/EditWindow.h"
#include "session/WorkContext.h"

#include <QDate>
#include <QPair>

class QAction;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TcdsLivraisons2012;
class TFloatingWindow;
class TwmzDBDateTimePicker;
enum class PrintDocument;
namespace platform
{
class DataGrid;
class DataNavigator;
class DBCardList;
namespace report
{
class Report;
}
} // namespace platform

// "Livraisons 2011": the dispatcher's board. The current site's orders, one status group at a time and for all
// carriers or one, as detailed cards or as a compact grid. From here the orders move through their statuses,
// their dates are corrected, the carrier documents are printed and an order is sent to the partner's server.
// Every change reloads the list from the database.
// Reports go to the navigation's preview; "Ajouter" and "Editer" ask the navigation for the order window.
class TfLivraisons : public EditWindow
{
    Q_OBJECT
public:
    static const QString TousLesTransporteurs; // "Tous les transporteurs"

    explicit TfLivraisons(const WorkContext &context, QWidget *parent = nullptr);

    // ---- Store ----
    TcdsLivraisons2012 *cdsLivraisons1;

    // ---- Operations ----
    // Reloads the checked status group for the chosen carrier and period; the current order stays current
    // when it is still listed.
    void RefreshList();
    // The status menu: the current order takes the status ("Ramassée" stamps a missing pickup date).
    void ChangeSuivi(const QString &status);
    // Every listed order becomes "Ramassée".
    void ToutesRamassees();
    void AjouterClick();
    void EditerClick();
    void ImprimerClick(); // opens the print menu below its button when an order is current
    void SendTCPClick();
    void ShowDates();
    // "Localiser ID": makes the typed order number current, or says "Enregistrement non trouvé".
    void LocaliserID();

    void PrintOrdreFret(PrintDocument document);  // OrdreFret or OrdreFretTete
    void PrintMessagerie(PrintDocument document); // OrdreMessagerie or BordereauMessagerie
    void PrintEtiquette(PrintDocument document);  // EtiquetteDemiA4 or EtiquetteA4
    void PrintEnveloppe();

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void windowClosing() override;

private:
    // Controls: private; tests and other code find them by object name
    QRadioButton *rbPretes;
    QRadioButton *rbCommandees;
    QRadioButton *rbramassees;
    QRadioButton *rbLivrees;
    QRadioButton *rbReclamations;
    QRadioButton *rbToutes;
    QRadioButton *rbTransmises; // "Transmise(s)": the orders sent to the partner ("TCPok")
    QComboBox *cbTransporteur;
    QFrame *pDates;
    QDateEdit *dtpDebut;
    QDateEdit *dtpFin;
    QFrame *pTelephone;
    QLabel *lTelephone;
    QLabel *lNombre;           // "n livraison(s)"
    QPushButton *BitBtn1;      // "Ajouter"
    QPushButton *BitBtn2;      // "Editer"
    QPushButton *SpeedButton1; // "Imprimer"
    QPushButton *btnSendTCP;   // "Ordre TCP"
    QLineEdit *eLocateID;      // the order number to find
    QPushButton *btnLocateID;  // "Localiser ID"
    platform::DataNavigator *DBnavLivraisons;
    QTabWidget *PageControl1;
    platform::DBCardList *DBCtrlGrid1; // page "Livraisons détaillées"
    platform::DataGrid *DBGrid2;       // page "Livraisons simplifiées"
    QMenu *mmDBGrille;
    QMenu *mSuivi;
    QMenu *ppImprimer;
    TFloatingWindow *fwDate;
    TwmzDBDateTimePicker *dtpDateLivraison;
    TwmzDBDateTimePicker *dtpDateRamasse;
    TwmzDBDateTimePicker *dtpDateCreation;

    QWidget *buildFilterBar();
    QWidget *buildButtonBar();
    QWidget *buildPages();
    void buildDatesWindow();
    void buildMenus();
    void FillTransporteurs();
    void TransporteurChanged();
    void ShowTelephone(const QString &carrier);
    void ApplyFilter();
    bool OneCarrier() const;
    bool HasCurrentOrder() const;
    qint64 CurrentOrderId() const;
    void SortOn(const QString &fieldName);
    // Shows the report; `printed` runs when it is printed or exported.
    void Present(platform::report::Report &report, const std::function<void()> &printed = {});
    void SetSuivi(const QString &status);
    void UpdateCount();
    void DisconnectDatabase();
    void PeriodClosed();

    bool followsSubWindow_ = false;
    QPair<QDate, QDate> loadedPeriod_; // the period of the list as last read
};
