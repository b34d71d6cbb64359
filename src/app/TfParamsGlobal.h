#pragma once

#include "session/WorkContext.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "Paramètres généraux": the company parameters kept in SOCIETE — the default currency, the road-transport
// licence number, the bank account printed on the invoices (IBAN, BIC) and the partner's order server (address,
// port, password) — each group saved by its own button, and a test of the connection to the partner's server.
class TfParamsGlobal : public QWidget
{
    Q_OBJECT
public:
    explicit TfParamsGlobal(const WorkContext &context, QWidget *parent = nullptr);
    ~TfParamsGlobal() override;

    void BitBtn1Click();
    void btnLicenceTransportClick();
    // Saves the IBAN and the BIC once checked; an empty IBAN removes the account.
    void btnCompteBancaireClick();
    void btnRecTCPClientClick();
    void btnTestClick();

private:
    void buildControls();
    QGroupBox *bankGroup();
    void loadParameters();

    WorkContext context_;

    // Controls: private; tests and other code find them by object name
    QTabWidget *pgcPref;
    QLineEdit *eMonnaie;
    QPushButton *BitBtn1; // saves the currency
    QLineEdit *eLicenceTransport;
    QPushButton *btnLicenceTransport;
    QLineEdit *eIBAN;
    QLineEdit *eBIC;
    QPushButton *btnCompteBancaire;
    QLineEdit *eServeur;
    QLineEdit *ePort;
    QLineEdit *ePassword;
    QPushButton *btnTest;
    QPushButton *btnRecTCPClient;
    QPlainTextEdit *mLog;
};
