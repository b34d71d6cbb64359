#pragma once

#include "db/TStore.h"

// The files attached to the companies (ENTREPRISES_DOCUMENTS): the file name without its folder in
// DESIGNATION, its bytes unchanged in DOCUMENT. Opening the store widens DESIGNATION on older databases and
// loads no row; FiltreByIDEntreprise then loads a company's documents (at most ten with the default select).
class TcdsEntreprisesDocuments : public TStore
{
    Q_OBJECT
public:
    explicit TcdsEntreprisesDocuments(QObject *owner = nullptr);

    // Empties, closes and opens again.
    void RefreshEntreprisesDoc() { RefreshData(); }
    // Reloads sqlSelect for one company.
    void FiltreByIDEntreprise(qint64 ID_Entreprise);
    // Reloads the one document of that identifier.
    void FiltreByID(qint64 ID);

protected:
    QString selectText() const override;
    void bindSelectParams(fb::Statement &statement) const override;

private:
    void openDocuments();
    void reload(bool byId, qint64 id);

    bool byId_ = false;
    qint64 filterId_ = 0;
};
