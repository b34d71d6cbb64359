#pragma once

#include "db/TStore.h"

// The lines of the client invoices (FACTURE_DETAILS): grouped by invoiced delivery (ID_GROUPE_TRI, ID_TRI),
// with their quantity, text, exact unit price and total, and for listing layouts the delivery's pickup date,
// consignment note and places.
class TcdsFactureDetails : public TStore
{
    Q_OBJECT
public:
    explicit TcdsFactureDetails(QObject *owner = nullptr);

    // Empties, closes and opens again: reloads sqlSelect.
    void Refresh() { RefreshData(); }
    // Reloads with the lines of one invoice, in the invoice's order (group, then position).
    void SelectByFacture(qint64 idFacture);
};
