#pragma once

#include "db/TStore.h"

// The departments in which a carrier charges its regional surcharge ("Couronne Parisienne"). ID_ENTREPRISES
// holds the carrier's numeric company identifier (ENTREPRISES.ID) as text, as the price engine looks it up.
class TcdsTransporteursRegions : public TStore
{
    Q_OBJECT
public:
    explicit TcdsTransporteursRegions(QObject *owner = nullptr);

    // Loads the region list of the carrier whose ENTREPRISES.ID is `idEntreprise`.
    void SelectTransportRegionaleByIdEntreprise(int idEntreprise);
    // Empties, closes and reopens the store with the current select.
    void RefreshEntreprisesDoc();
};
