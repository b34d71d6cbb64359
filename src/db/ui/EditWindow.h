#pragma once

#include "platform/dataware/DataWindow.h"
#include "session/WorkContext.h"

#include <initializer_list>

class TStore;

// The editing base of a window over the database's stores: a DataWindow that receives the work context and
// wires its stores to it. A window declares each store once with store(): named, connected to the context's
// database, with its rule for a pending edit (and whether the window closes it); openStores() loads them, a
// failure shown; the edit bar over a store reloads it on "Rafraîchir".
class EditWindow : public platform::DataWindow
{
    Q_OBJECT
public:
    explicit EditWindow(const WorkContext &context, QWidget *parent = nullptr);

    const WorkContext &context() const { return context_; }

protected:
    // Declares a store of the window: `store` named `name`, on the context's database, its pending edit handled
    // by `rule` when the window closes; returns it.
    template <typename Store>
    Store *store(Store *store, const char *name, PendingEdit rule = PendingEdit::Post,
                 OnClose onClose = OnClose::KeepOpen)
    {
        attachStore(named(store, name), rule, onClose);
        return store;
    }
    // Opens the given stores in turn; false (the failure shown) when one could not be loaded.
    bool openStores(std::initializer_list<TStore *> stores);
    // "Rafraîchir" on the edit bar over one of the window's stores reads the store again.
    std::function<void()> refresher(platform::RecordSet *store) override;

private:
    void attachStore(TStore *store, PendingEdit rule, OnClose onClose);

    WorkContext context_;
};
