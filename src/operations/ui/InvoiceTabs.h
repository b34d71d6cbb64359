#pragma once

#include <QTabWidget>
#include <functional>

class TcdsFactures;
namespace platform
{
class WindowBinder;
}

// The invoice window's three tabs over the invoice: "Client" (the client's name, address and numbers, and the
// button that opens the client's choice), "Facturation" (the seller's header) and "Plus de détails de
// facturations" (terms, due date, payment date, and the button that adds the seller's header).
class InvoiceTabs : public QTabWidget
{
    Q_OBJECT
public:
    InvoiceTabs(const platform::WindowBinder &binder, TcdsFactures *invoices);

    // What the tabs ask of the window: the client's choice, the seller's header added to the invoice.
    std::function<void()> onClient;
    std::function<void()> onAjouterEnTetes;

private:
    QWidget *clientPage(const platform::WindowBinder &binder, TcdsFactures *invoices);
    QWidget *billingPage(const platform::WindowBinder &binder, TcdsFactures *invoices);
    QWidget *termsPage(const platform::WindowBinder &binder, TcdsFactures *invoices);
};
