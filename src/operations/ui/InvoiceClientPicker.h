#pragma once

#include "platform/dataware/WindowBinder.h"
#include "platform/widgets/TFloatingWindow.h"
#include "session/WorkContext.h"

#include <QVariantMap>
#include <functional>

class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QTabWidget;
class TCDSEntreprises2012;
class TcdsEntreprisesFacturation;

// "Edition clients", the invoice window's choice of its client: a search on the client's name or code, the
// clients found (a new one typed below the list and written by its navigator), the billing data of the client
// under the cursor in a second tab, and "Ajouter à la facture", which hands the chosen client and its billing
// data to the window.
class InvoiceClientPicker : public TFloatingWindow
{
    Q_OBJECT
public:
    InvoiceClientPicker(QWidget *window, const platform::WindowBinder &binder, const WorkContext &context,
                        TCDSEntreprises2012 *clients, TcdsEntreprisesFacturation *billing);

    // Shows the window on an empty search.
    void Ouvrir();
    // "Ajouter à la facture": the client under the cursor, with its billing data (written first when edited),
    // goes to `onChoisi`; the window then empties and hides.
    void Ajouter();

    // Receives the chosen client's company row and its billing row (as field → value).
    std::function<void(const QVariantMap &company, const QVariantMap &billing)> onChoisi;

private:
    QWidget *searchPage(const platform::WindowBinder &binder);
    QGridLayout *newClientFields(const platform::WindowBinder &binder);
    QWidget *billingPage(const platform::WindowBinder &binder);
    QHBoxLayout *buttons();
    void search(const QString &text);
    void loadBilling();

    WorkContext context_;
    TCDSEntreprises2012 *clients_;
    TcdsEntreprisesFacturation *billing_;

    // Controls: private; tests and other code find them by object name
    QTabWidget *pcClients;
    QLineEdit *eRechercheClient;
};
