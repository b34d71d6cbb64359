#pragma once

#include "db/TStore.h"

#include <QVariantMap>

// A store that, besides its sqlSelect, loads a statement of the moment with its named parameters bound (a
// search on typed text stays a parameter). Refreshing reloads sqlSelect again.
class TQueryStore : public TStore
{
    Q_OBJECT
public:
    using TStore::TStore;

protected:
    // Empties the store and loads `sql` with `params`; sqlSelect is left as it is. Errors reach the caller.
    void LoadQuery(const QString &sql, const QVariantMap &params = {});

    QString selectText() const override;
    void bindSelectParams(fb::Statement &statement) const override;

private:
    QString querySql_;
    QVariantMap queryParams_;
};
