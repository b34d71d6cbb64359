#pragma once

#include "reference/TCompanyStore.h"

namespace fb {
class Statement;
}

// The full company store of the companies windows: the company record with its activity code and invoice
// footer, configurable select and update statements, a search by code or name within a category, and the
// country usage counter updated on every save.
//
// Its flag UpdateBase is a loading flag, the other way round from the other stores: true while the store fills
// itself and from creation until its first fill ends; posts and deletes are written only while it is false.
class TCDSEntreprises2012 : public TCompanyStore
{
    Q_OBJECT
public:
    explicit TCDSEntreprises2012(QObject *owner = nullptr);

    bool UpdateBase = true; // the loading flag (see above)

    // true: opening the store does not load sqlSelect.
    void SetOdAfterPostNil(bool value) { fodAfterPostNil = value; }

    // Empties the store and fills it from a prepared query with its parameters bound (it is executed here).
    // A failure while reading shows "TCDSEntreprise2012.getdata erreur :" + message and keeps the rows read so
    // far. The caller's operation ends the connection.
    void SelectData(fb::Statement &query);
    // The companies of a category whose name or code contains the text, any letter case; an empty category
    // only empties the store.
    void FiltreEntreprises(const QString &IDOrNom, const QString &Categorie);
    // The first 15 companies of a category. From then on opening the store no longer loads sqlSelect.
    void SelectbaseEntreprise(const QString &category);
    // Empties, closes and opens again (which reloads sqlSelect while the after-open fill is installed).
    void RefreshEntreprises();

protected:
    bool writesBack() const override { return !UpdateBase && TStore::UpdateBase; }
    QString companyUpsertText() const override { return fsqlUpdate; }
    QString categoryUpsertText() const override;
    bool countsCountry() const override { return true; }

private:
    void odAfterOpen();
    void ensureOpen();
    // Prepares a select, lets `bind` set its parameters and fills the store from it.
    template <typename Bind> void fillWith(const QString &sql, Bind bind);

    bool fodAfterPostNil = false;
};
