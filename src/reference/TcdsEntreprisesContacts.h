#pragma once

#include "db/TStore.h"

// The contact persons of the companies (ENTREPRISES_CONTACTS). The windows set sqlSelect to the company's
// contacts and reopen the store.
class TcdsEntreprisesContacts : public TStore
{
    Q_OBJECT
public:
    explicit TcdsEntreprisesContacts(QObject *owner = nullptr);

    // Empties, closes and opens again: reloads sqlSelect.
    void RefreshEntreprisesDoc() { RefreshData(); }
    // Reloads with the contacts of one company.
    void FiltreByIDEntreprise(qint64 ID_Entreprise);
};
