#pragma once

#include "db/TStore.h"

// The addresses of the site companies, by name, for choosing a user's site. Read only.
class TSitesQuery : public TStore
{
    Q_OBJECT
public:
    explicit TSitesQuery(QObject *owner = nullptr);
    // Closes and opens again: reads the sites anew.
    void Reopen();
};
