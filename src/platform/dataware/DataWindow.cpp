#include "platform/dataware/DataWindow.h"

#include "platform/dataware/DataAction.h"
#include "platform/recordset/RecordSet.h"

#include <QCloseEvent>

namespace platform {

DataWindow::DataWindow(QWidget *parent) : QWidget(parent) {}

DataWindow::~DataWindow()
{
    // the controls go before the stores they show
    for (auto it = detachers_.rbegin(); it != detachers_.rend(); ++it)
        (*it)();
}

void DataWindow::addStore(RecordSet *store, PendingEdit rule) { stores_ << StoreRule{store, rule}; }

bool DataWindow::finishPendingEdits()
{
    bool finished = true;
    for (const StoreRule &entry : std::as_const(stores_)) {
        RecordSet *store = entry.store;
        if (!store || !store->isActive() || !store->isEditing())
            continue;
        if (entry.rule == PendingEdit::Cancel)
            store->cancel();
        else
        {
            bool posted = false;
            runDataAction([store, &posted] { posted = store->checkBrowseMode(); });
            finished = finished && posted;
        }
    }
    return finished;
}

void DataWindow::closeEvent(QCloseEvent *event)
{
    finishPendingEdits();
    windowClosing();
    QWidget::closeEvent(event);
}

} // namespace platform
