#pragma once

#include "reference/TCompanyStore.h"

// Statement kinds of the lookup store.
enum class TTypeSqlEntreprises {
    fSelectBase,
    fSelectByCpteOrNom,
    fSelectByNoms,
    fSelectByComptes,
    fUpdateOrInsertEntreprises,
    fDeleteEntreprises,
    fUpdateOrInsertEntreprisesCat,
};

// The company lookup store: at most ten companies of one category (TypeCompte) that match a search text, for
// the windows that pick a client, a site or a carrier. Writes each post and delete back from creation on.
class TCDSEntreprises : public TCompanyStore
{
    Q_OBJECT
public:
    explicit TCDSEntreprises(QObject *owner = nullptr);

    // The category every search is restricted to; the caller sets it before searching.
    QString TypeCompte;

    static QString getSqlEntreprises(TTypeSqlEntreprises UnTypeSQL);
    // Replaces the content by the companies of TypeCompte that statement rRequete finds for the text filtre
    // (a bound parameter). Raises platform::Error for a kind that is not a select, and on database failures.
    void FiltreEntreprises(const QString &filtre, TTypeSqlEntreprises rRequete);

protected:
    bool writesBack() const override { return UpdateBase; }
    QString companyUpsertText() const override;
    QString categoryUpsertText() const override;
};
