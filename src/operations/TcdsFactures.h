#pragma once

#include "db/TStore.h"

// The client invoices (FACTURES): a frozen copy of the seller site's identity (V_), of the client (C_) and of
// its billing address (F_), the invoice's number, type, dates and totals. Amounts are exact currency.
//
// An invoice is written whole or not at all: the row and its currency (F_MONNAIE, written by a statement of
// its own) go in one transaction, and a refused write reaches the caller, so that the post does not happen.
// Deleting an invoice deletes its lines with it and clears the invoiced mark of its orders. A due date or
// payment date stored as 30/12/1899 reads empty.
class TcdsFactures : public TStore
{
    Q_OBJECT
public:
    explicit TcdsFactures(QObject *owner = nullptr);

    // Empties, closes and opens again: reloads sqlSelect.
    void Refresh() { RefreshData(); }
    // Reloads with the one invoice of that number.
    void SelectFacture(qint64 id);

    static const QStringList &MoneyFields();

    // Runs as the invoice is about to be written, its identifier taken: what it sets (the printed number) is
    // written with the row, in the same statement.
    std::function<void(TcdsFactures &)> beforeWrite;

private:
    void writeInvoice();
    void deleteInvoice();
};
