#pragma once

#include "db/TStore.h"

// The files attached to transport orders (LIVRAISONS_DOCUMENTS): a label, a comment and the file's bytes.
// Opening the store widens DESCRIPTIONS to 50 characters first, then loads sqlSelect.
class TcdsLivraisonsDocs : public TStore
{
    Q_OBJECT
public:
    explicit TcdsLivraisonsDocs(QObject *owner = nullptr);

    static const QString Widening;

    // Empties the store and loads the attachments of one order.
    void FiltreByIDlivraisons(int idLivraison);
    void RefreshEntreprisesDoc() { RefreshData(); }

protected:
    QString selectText() const override;
    void bindSelectParams(fb::Statement &statement) const override;

private:
    void openStore();
    void widenDescriptions();

    bool byOrder_ = false;
    int idLivraison_ = 0;
};
