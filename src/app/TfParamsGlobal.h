#pragma once

#include "session/WorkContext.h"

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "Paramètres généraux": the company parameters kept in SOCIETE — the default currency, the road-transport
// licence number and the partner's order server (address, port, password) — each group saved by its own button,
// and a test of the connection to the partner's server.
class TfParamsGlobal : public QWidget
{
    Q_OBJECT
public:
    explicit TfParamsGlobal(const WorkContext &context, QWidget *parent = nullptr);
    ~TfParamsGlobal() override;

    QTabWidget *pgcPref;
    QLineEdit *eMonnaie;
    QPushButton *BitBtn1; // saves the currency
    QLineEdit *eLicenceTransport;
    QPushButton *btnLicenceTransport;
    QLineEdit *eServeur;
    QLineEdit *ePort;
    QLineEdit *ePassword;
    QPushButton *btnTest;
    QPushButton *btnRecTCPClient;
    QPlainTextEdit *mLog;

    void BitBtn1Click();
    void btnLicenceTransportClick();
    void btnRecTCPClientClick();
    void btnTestClick();

private:
    void buildControls();
    void loadParameters();

    WorkContext context_;
};
