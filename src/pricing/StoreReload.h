#pragma once

#include "db/TStore.h"

namespace pricing {

// Empties, closes and opens a store again (a fresh load with its current select), whether it was open or not.
inline void ReloadStore(TStore &store)
{
    if (store.isActive())
        store.emptyDataSet();
    store.close();
    store.open();
}

} // namespace pricing
