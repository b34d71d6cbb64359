#pragma once

#include "db/TStore.h"

// The billing data of the companies (ENTREPRISES_FACTURATION), one row per company: the SIREN number, the
// billing name and address, the mentions printed on invoices (trade register, management centre, VAT numbers),
// the payment terms and, for the business's own sites, the prefix of their invoice numbers.
class TcdsEntreprisesFacturation : public TStore
{
    Q_OBJECT
public:
    explicit TcdsEntreprisesFacturation(QObject *owner = nullptr);

    // RefreshData (empty, close, open again) reloads sqlSelect.
    // Reloads with the billing row(s) of one company.
    void SelectByEntreprise(qint64 idEntreprise);

private:
    void loadShowingErrors();
};
