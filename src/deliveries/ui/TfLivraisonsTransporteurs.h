#pragma once

#include "db/ui/EditWindow.h"
#include "session/WorkContext.h"

#include <QDate>
#include <QPair>
#include <QVariantMap>

class QButtonGroup;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class TCDSEntreprises;
class TcdsLivraisons2012;
class TFloatingWindow;
class TwmzDBDateTimePicker;
namespace platform {
class DataGrid;
class DataNavigator;
class DBCardList;
} // namespace platform

// "Livraisons par transporteurs": the orders of one carrier at a time. The user searches a carrier by name or
// code, picks it in the list and sees its orders of one status group (or every carrier's when none is picked),
// in a grid or as cards. From here orders are opened, added and duplicated, moved through their statuses, their
// pickup and delivery dates corrected, their freight order, consignment notes and envelope printed, and their
// invoice started. Every change reloads the orders from the database.
// Opened with arguments "status" (a filter caption, "Livrée(s)") and "invoiced" ("oui", "non", "toutes").
class TfLivraisonsTransporteurs : public EditWindow
{
    Q_OBJECT
public:
    explicit TfLivraisonsTransporteurs(const WorkContext &context, const QVariantMap &args = {},
                                       QWidget *parent = nullptr);

    // The status groups of "Filtres livraisons", in the order of their captions.
    enum Filtre { Pretes, Ramassees, Reclamations, Commandees, Livrees, DixDernieres, Toutes, Transmises };

    // ---- Stores ----
    TcdsLivraisons2012 *cdsLivraisons;
    TCDSEntreprises *CDSTransporteur;

    // The status group checked.
    Filtre filtre() const;
    // "oui", "non" or "toutes".
    QString facture() const;
    // Whether an order is current (the list is open and not empty) and its number (0 without one).
    bool HasCurrentOrder() const;
    qint64 CurrentOrderId() const;
    // Whether a carrier of the list is current, and its name.
    bool HasCurrentCarrier() const;
    QString CurrentCarrier() const;

    // ---- Operations ----
    // Reads the orders of the chosen group again, for the current carrier and the period; the current order
    // stays current when it is still listed.
    void RefreshList();
    // The search timer's work: the carriers whose name or code holds the typed text (from the third
    // character; fewer empties the list), then the orders.
    void ChercherTransporteurs();
    // "Localiser ID": makes the typed order number current, or says "Enregistrement non trouvé".
    void LocaliserID();
    // The status menu: the current order takes the status, written at once.
    void ChangeSuivi(const QString &status);
    void AjouterClick();
    void DetailsClick();
    void Dupliquer();
    void ShowDates();
    void FacturerClick();
    void ImprimerClick(); // the print menu at the mouse
    void PrintOrdreFret();
    void PrintCMR(bool sansFond); // "CMR de base" or "CMR sans fond"
    void PrintEnveloppe();

    QSize sizeHint() const override;

protected:
    void windowClosing() override;

private:
    // Controls: private; tests and other code find them by object name
    QLineEdit *eNomRecherche;
    platform::DataGrid *DBGrid1; // the carriers found
    QTimer *tTransChange;
    QLineEdit *eLocateID;
    QPushButton *btnLocateID;
    QGroupBox *rgFiltres;
    QButtonGroup *filtres; // ids: Filtre
    QGroupBox *rgfacture;
    QRadioButton *rbFactureOui;
    QRadioButton *rbFactureNon;
    QRadioButton *rbFactureToutes;
    QFrame *pDates;
    QDateEdit *dtpDebut;
    QDateEdit *dtpFin;
    platform::DataNavigator *DBNavigator1;
    QPushButton *bAjout;
    QPushButton *bPrint;
    QPushButton *bFacturer;
    QLabel *lNombre; // "n livraison(s)"
    QTabWidget *PageControl1;
    QWidget *tsSimple;
    QWidget *tsDetails;
    platform::DataGrid *dbgrdLivraisons;
    platform::DBCardList *DBCtrlGrid1;
    QMenu *mmDBGrille;
    QMenu *mSuivi;
    QMenu *ppPrint;
    QMenu *ppFenetre; // "Réduire la fenêtre", "Agrandir la fenêtre"
    TFloatingWindow *fwDate;
    TwmzDBDateTimePicker *dtpDateRamasse;
    TwmzDBDateTimePicker *dtpDateLivraison;

    // The radio button of a status group.
    QRadioButton *filtreButton(Filtre filtre) const;
    QWidget *buildCarrierPanel();
    QWidget *buildFilters();
    QWidget *buildButtonBar();
    QWidget *buildPages();
    void buildMenus();
    void applyArguments(const QVariantMap &args);
    void ApplyFilter();
    void FiltreChanged();
    void PeriodClosed();
    void UpdateState();
    void PostPending();
    void DisconnectDatabase();
    void FocusOrders(); // the list of the page shown
    void SetWidth(int width);

    QPair<QDate, QDate> loadedPeriod_; // the period of the list as last read
};
