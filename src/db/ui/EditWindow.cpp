/*
 * Connects each declared store to the work context's database before handing it to DataWindow,
 * opens stores inside one data action, and gives TStore-based stores a refresh action.
 */
#include "db/ui/EditWindow.h"

#include "db/TStore.h"
#include "platform/dataware/DataAction.h"

EditWindow::EditWindow(const WorkContext &context, QWidget *parent) : DataWindow(parent), context_(context) {}

void EditWindow::attachStore(TStore *store, PendingEdit rule, OnClose onClose)
{
    store->SetUIBDatabase(context_.database);
    addStore(store, rule, onClose);
}

bool EditWindow::openStores(std::initializer_list<TStore *> stores)
{
    // A store that throws ends the loop, so the stores after it stay closed.
    return platform::runDataAction([&stores] {
        for (TStore *store : stores)
            store->open();
    });
}

std::function<void()> EditWindow::refresher(platform::RecordSet *store)
{
    auto *table = dynamic_cast<TStore *>(store);
    // Other record sets get an empty function.
    if (!table)
        return {};
    return [table] { platform::runDataAction([table] { table->RefreshData(); }); };
}
