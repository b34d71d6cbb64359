#pragma once

#include "operations/Facturation.h"

#include <QWidget>
#include <functional>

class QAction;
class QHBoxLayout;
class QStackedWidget;
class TcdsFactureDetails;
namespace platform
{
class DataGrid;
class WindowBinder;
struct DataColumn;
} // namespace platform

// The invoice's lines, shown as an invoice (groups of lines: quantity, details, unit price, price) or as a
// listing (one line per transport: date, CMR, pickup, description, delivery, price), with the tools over them:
// the two imports of a period's transports, "Supprimer le détail" and the switch between the two layouts.
class InvoiceLines : public QWidget
{
    Q_OBJECT
public:
    InvoiceLines(const platform::WindowBinder &binder, TcdsFactureDetails *lines);

    // Shows the lines as a listing or as an invoice, in the order of that layout.
    void showListing(bool listing);
    bool listing() const { return listing_; }

    // What the lines ask of the window: an import of a period's transports in that layout (shown already), the
    // current line deleted.
    std::function<void(operations::ModeImport)> onImporter;
    std::function<void()> onSupprimer;

private:
    void buildActions();
    platform::DataGrid *grid(const platform::WindowBinder &binder, const char *name, const QList<platform::DataColumn> &columns,
                             const QString &file);
    QHBoxLayout *tools();
    void importer(operations::ModeImport mode);

    TcdsFactureDetails *lines_;
    bool listing_ = false;

    // Controls: private; tests and other code find them by object name
    QStackedWidget *swLignes;
    platform::DataGrid *DBGridDetails; // the invoice layout
    platform::DataGrid *DBGridJB;      // the listing layout
    QAction *aImporterDetails;
    QAction *aImporterDetailsJB;
    QAction *aSupprimerDetail;
};
