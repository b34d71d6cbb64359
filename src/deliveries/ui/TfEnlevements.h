#pragma once

#include "db/ui/EditWindow.h"
#include "session/WorkContext.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class TCDSEnlevement;
class TCDSEntreprises;
class TFloatingWindow;
namespace platform {
class DataGrid;
class DataNavigator;
} // namespace platform

// "Enlèvements": the consignments that clients collect themselves at a site. One list at a time ("En cours",
// "Prêtes", the "Ramassées" of a period, the "Problèmes" created in a period), edited in the grid; a new pickup
// starts "Prête", today, at the current site, and its client is chosen in the floating window "Entreprises".
class TfEnlevements : public EditWindow
{
    Q_OBJECT
public:
    explicit TfEnlevements(const WorkContext &context, QWidget *parent = nullptr);

    TCDSEnlevement *CDSEnlevement1;

    TCDSEntreprises *cdsEntreprises;

    // Reloads the list the radio buttons choose (for the dated lists, over the period of the pickers).
    void FiltreCommandes();
    // Closes and opens the store again.
    void Rafraichir();
    // Searches the companies as the two search boxes say.
    void SearchCompanies();
    // The chosen company becomes the client of the pickup being edited.
    void ChooseCompany();
    void ShowCompanies();

private:
    // Controls: private; tests and other code find them by object name
    platform::DataGrid *DBEnlevement;
    QRadioButton *rbEncours;
    QRadioButton *rbPrete;
    QRadioButton *rbRamassees;
    QRadioButton *rbProbleme;
    QDateEdit *dtpDebut;
    QDateEdit *dtpFin;
    platform::DataNavigator *dbnvgr2;
    QPushButton *BitBtn1; // "Rafraichir"
    QPushButton *bComptes;
    QStatusBar *stbEnlevement;
    // The floating window that picks the client of a pickup.
    TFloatingWindow *flEntreprises;
    QComboBox *cbTypeComptes;
    QLineEdit *eNumCompte;
    QLineEdit *eNomComptes;
    platform::DataGrid *dbgEntreprises;
    platform::DataNavigator *dbnvgr1;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QTimer *tKey;

    QWidget *buildFilterBar();
    void buildCompaniesWindow();
    void newPickup();
    void stateChanged();
    void cityColumnEntered();
};
