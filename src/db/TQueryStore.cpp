/*
 * Lets a store load one parameterised statement without replacing its sqlSelect. selectText and
 * bindSelectParams supply that statement and its parameters to the load.
 */
#include "db/TQueryStore.h"

#include "platform/fb/Statement.h"

void TQueryStore::LoadQuery(const QString &sql, const QVariantMap &params)
{
    if (!isActive()) {
        const Event load = afterOpen;
        // Holds back the load that runs on opening, so an inactive store does not load sqlSelect
        // first.
        afterOpen = nullptr;
        open();
        afterOpen = load;
    }
    querySql_ = sql;
    queryParams_ = params;
    // Clears the query however LoadQuery ends, so a later refresh loads sqlSelect.
    struct Forget {
        TQueryStore &store;
        ~Forget()
        {
            store.querySql_.clear();
            store.queryParams_.clear();
        }
    } forget{*this};
    loadData();
}

QString TQueryStore::selectText() const { return querySql_.isEmpty() ? fsqlSelect : querySql_; }

void TQueryStore::bindSelectParams(fb::Statement &statement) const
{
    for (auto it = queryParams_.begin(); it != queryParams_.end(); ++it)
        statement.setParam(it.key(), it.value());
}
