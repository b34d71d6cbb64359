#pragma once

#include "platform/dataware/WindowBinder.h"
#include "platform/widgets/TFloatingWindow.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class TCDSEntreprises;
namespace fb {
class Database;
}
namespace platform {
class DataGrid;
class RecordSet;
} // namespace platform

// "Edition clients", the floating window of the order window that chooses who pays: a company searched by name or
// account in a category (or one added there), copied into the order's P_ columns by "Valider".
class OrderClientSearch : public TFloatingWindow
{
    Q_OBJECT
public:
    OrderClientSearch(QWidget *window, const platform::WindowBinder &binder, TCDSEntreprises *companies,
                      platform::RecordSet *order, fb::Database *database);

    // Shows the window on the clients, the search box ready.
    void Ouvrir();
    // Searches the typed text from its third character; shorter, the list empties.
    void Rechercher();
    // The company listed (a new one saved first) becomes the order's client; the window closes.
    void Valider();

    // Once a client was copied into the order.
    std::function<void()> onChosen;

private:
    QLayout *buildList(const platform::WindowBinder &binder);
    QLayout *buildFields(const platform::WindowBinder &binder);
    void connectControls();
    bool copyIntoOrder();

    TCDSEntreprises *companies_;
    platform::RecordSet *order_;
    fb::Database *database_;

    // Controls: private; tests and other code find them by object name
    QComboBox *cbTypeComptes;
    QLineEdit *eClientSearch;
    platform::DataGrid *dbgClients;
    QPushButton *bValiderClient;
    QPushButton *bAbandonnerClient;
};
