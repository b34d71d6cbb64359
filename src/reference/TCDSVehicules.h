#pragma once

#include "db/TQueryStore.h"

// The company's own vehicles (VEHICULES): the name planners call it by, registration, make, model and a
// photograph. The store makes sure of its table before each load: the table with its generator, unique index
// and identifier trigger, then each column, created when missing.
class TCDSVehicules : public TQueryStore
{
    Q_OBJECT
public:
    explicit TCDSVehicules(QObject *owner = nullptr);

    void RefreshEntreprisesDoc() { RefreshData(); }
    // Opens the store on every vehicle, the newest first; a refresh reloads them so.
    void OpenNewestFirst();
    // The vehicles whose name contains the text (every vehicle for an empty text).
    void RechercheNom(const QString &text);
    // Creates VEHICULES and its missing columns.
    static void EnsureSchema(fb::Database *db);

protected:
    void bindUpdateParams(fb::Statement &statement) override;
};
