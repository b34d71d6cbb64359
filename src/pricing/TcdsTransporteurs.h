#pragma once

#include "db/TStore.h"

// The carriers' tariff model and surcharges: one TRANSPORTEURS0 row per carrier.
class TcdsTransporteurs : public TStore
{
    Q_OBJECT
public:
    explicit TcdsTransporteurs(QObject *owner = nullptr);

    // Loads the row of the carrier whose ENTREPRISES.ID is `idEntreprise` (or none).
    void selectTransporteurByIdEntreprises(int idEntreprise);
    // The company code (ID_COURANT) of the current row's carrier; empty, after showing the error, when the
    // lookup fails.
    void ID_Courant(QString &code) const;
    // Empties, closes and reopens the store with the current select.
    void RefreshEntreprisesDoc();
};
