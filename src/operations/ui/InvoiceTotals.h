#pragma once

#include "operations/ImpressionFacture.h"

#include <QWidget>
#include <functional>

class QGridLayout;
class QHBoxLayout;
class TcdsFactures;
namespace platform
{
class WindowBinder;
}

// The invoice's totals: the price before tax, the fuel surcharge and the tax (rates and amounts), the price with
// tax and the currency; "Calcul Facture", and "Imprimer" with its menu of prints and the Factur-X export.
class InvoiceTotals : public QWidget
{
    Q_OBJECT
public:
    InvoiceTotals(const platform::WindowBinder &binder, TcdsFactures *invoices);

    // What the totals ask of the window: the invoice computed again, one of its prints, its Factur-X export.
    std::function<void()> onCalculer;
    std::function<void(operations::ImpressionFacture)> onImprimer;
    std::function<void()> onExporter;

private:
    int addAmounts(QGridLayout *grid, const platform::WindowBinder &binder, TcdsFactures *invoices);
    QHBoxLayout *buttons();
    QAction *printAction(const char *name, const QString &text, operations::ImpressionFacture kind);
};
