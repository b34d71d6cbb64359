#pragma once

#include "platform/widgets/TFloatingWindow.h"

#include <QPointer>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;
class TCDSEntreprises;
class TcdsEntreprisesAdresses;
namespace fb {
class Database;
}
namespace platform {
class DataGrid;
class DataNavigator;
class RecordSet;
} // namespace platform

// "Edition de l'adresse de ramasse" / "… de livraison": the floating window in which the order window and the
// stage window choose the pickup or delivery address of a record among the companies' addresses, or type a new
// one. Validating gives a typed-in address a code of the chosen category and a company of its own, then copies
// the address into the record's R_ or L_ columns.
class FwEditAdresses : public TFloatingWindow
{
    Q_OBJECT
public:
    FwEditAdresses(fb::Database *db, QWidget *parent);

    TcdsEntreprisesAdresses *cdsEntreprisesAdresses1;
    TCDSEntreprises *CDSEntreprises1; // makes the company of an address that has none

    // Shows the window for one side ("R_": pickup, "L_": delivery) of `target`, category "Clients", the
    // account search pre-filled with `clientCode` when there is one.
    void Ouvrir(platform::RecordSet *target, const QString &prefix, const QString &clientCode);
    // The validate button; false when there was no address to take.
    bool Valider();
    // Runs after an address was copied into the record.
    std::function<void()> onValidated;

    const QString &prefix() const { return prefix_; }

private:
    // Controls: private; tests and other code find them by object name
    QComboBox *cbTypeAdresses;
    QLineEdit *eNomRecherche;
    QLineEdit *eCpteRecherche;
    QLineEdit *eSearchAdresses;
    platform::DataGrid *dbgAdresses;
    platform::DataNavigator *dbnAdresses;
    QPushButton *bValiderAdresse;
    QPushButton *bAbandonnerAdresse;
    QTimer *tSearchAdresses; // the free search, 500 ms after the last key

    void searchByName();
    void searchByAccount();
    void freeSearch();
    void newAddress();
    void offerCities();
    qint64 companyOfAddress();
    void copyIntoTarget(qint64 companyId);

    fb::Database *db_;
    QPointer<platform::RecordSet> target_;
    QString prefix_;
};
