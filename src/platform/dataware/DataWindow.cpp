/*
 * Keeps the bookkeeping of a window over its stores. addStore records each store with its close
 * rule and listens to its state and field signals, so followPendingEdit can work out again whether
 * any store holds a modified edit and signal only when that answer changes. On close, closeEvent
 * has each store's edit posted or cancelled by its rule and asks the user before cancelling what
 * could not be posted. It then calls windowClosing and closes the stores marked Close. The
 * destructor runs the detachers in reverse order of binding.
 */
#include "platform/dataware/DataWindow.h"

#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/WindowBinder.h"
#include "platform/dataware/WindowParts.h"
#include "platform/desktop/Messages.h"
#include "platform/recordset/RecordSet.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QPushButton>

namespace platform {

namespace {
const QString AskToPost = QStringLiteral("Enregistrer les modifications ?");
const QString AskToLose = QStringLiteral("Les modifications n'ont pas pu être enregistrées.\n"
                                         "Fermer la fenêtre et abandonner les modifications ?");

// A null or destroyed store (the QPointer reads null) counts as holding no edit.
bool holdsPendingEdit(const RecordSet *store)
{
    return store && store->isActive() && store->isEditing() && store->isModified();
}
} // namespace

DataWindow::DataWindow(QWidget *parent) : QWidget(parent) {}

DataWindow::~DataWindow()
{
    // Disconnecting first keeps the stores' signals from reaching followPendingEdit while the
    // window is being torn down.
    for (const StoreRule &entry : std::as_const(stores_))
        if (entry.store)
            entry.store->disconnect(this);
    // the controls go before the stores they show
    for (auto it = detachers_.rbegin(); it != detachers_.rend(); ++it)
        (*it)();
}

QList<DataNavigator::Button> DataWindow::editButtons()
{
    return {DataNavigator::Insert, DataNavigator::Delete, DataNavigator::Edit, DataNavigator::Post,
            DataNavigator::Cancel};
}

void DataWindow::addStore(RecordSet *store, PendingEdit rule, OnClose onClose)
{
    stores_ << StoreRule{store, rule, onClose};
    // Both signals are needed: entering edit mode is a state change, but a record becomes modified
    // only through a field change.
    connect(store, &RecordSet::stateChanged, this, &DataWindow::followPendingEdit);
    connect(store, &RecordSet::fieldChanged, this, &DataWindow::followPendingEdit);
}

DataNavigator *DataWindow::editBar(RecordSet *store, const char *name, const QList<DataNavigator::Button> &buttons)
{
    auto *bar = named(new DataNavigator, name);
    bar->setVisibleButtons(buttons);
    bar->setInsertAppends(true);
    // refresher() is virtual, so a derived window's override decides what Refresh does; the base
    // returns an empty function.
    bar->onRefresh = refresher(store);
    return bind(bar, store);
}

std::function<void()> DataWindow::refresher(RecordSet *)
{
    return {};
}

WindowBinder DataWindow::binder()
{
    return WindowBinder(*this);
}

void DataWindow::addFieldRows(QFormLayout *form, RecordSet *store, std::initializer_list<FieldRow> rows)
{
    for (const FieldRow &row : rows)
        form->addRow(QString::fromUtf8(row.caption), bindField(named(new DBEdit, row.name), store, row.field));
}

QPushButton *DataWindow::closeButton(const char *name, const QString &text)
{
    auto *b = button(name, text);
    connect(b, &QPushButton::clicked, this, &QWidget::close);
    return b;
}

void DataWindow::followPendingEdit()
{
    bool pending = false;
    for (const StoreRule &entry : std::as_const(stores_))
        pending = pending || holdsPendingEdit(entry.store);
    // The signal is sent only on a transition: with one store already modified, a field change in
    // a second store leaves pending true and emits nothing.
    if (pending == pendingEdit_)
        return;
    pendingEdit_ = pending;
    emit pendingEditChanged(pending);
}

bool DataWindow::finishPendingEdit(const StoreRule &entry)
{
    RecordSet *store = entry.store;
    // A missing or closed store, or one not in edit mode, has nothing to finish and counts as
    // finished.
    if (!store || !store->isActive() || !store->isEditing())
        return true;
    // Post always posts; Ask posts without a question when nothing was changed, and otherwise
    // follows the user's answer; Cancel, or a "no", drops the edit.
    const bool post = entry.rule == PendingEdit::Post ||
                      (entry.rule == PendingEdit::Ask && (!store->isModified() || Confirm(AskToPost)));
    if (!post) {
        store->cancel();
        return true;
    }
    bool posted = false;
    // The post runs inside runDataAction, so posted stays false when the call does not complete; a
    // store still editing afterwards also counts as not finished.
    runDataAction([store, &posted] { posted = store->checkBrowseMode(); });
    return posted && !store->isEditing();
}

bool DataWindow::finishPendingEdits()
{
    bool finished = true;
    // finishPendingEdit comes first in the &&, so every store is handled even after one has
    // failed.
    for (const StoreRule &entry : std::as_const(stores_))
        finished = finishPendingEdit(entry) && finished;
    return finished;
}

void DataWindow::cancelPendingEdits()
{
    for (const StoreRule &entry : std::as_const(stores_))
        if (entry.store && entry.store->isActive() && entry.store->isEditing())
            entry.store->cancel();
}

void DataWindow::closeEvent(QCloseEvent *event)
{
    if (!finishPendingEdits()) {
        // nothing is lost without the user's word
        if (!Confirm(AskToLose)) {
            event->ignore();
            return;
        }
        // Reached only after the user agreed; every store still editing is cancelled, whatever its
        // rule.
        cancelPendingEdits();
    }
    windowClosing();
    // windowClosing has run before this point; only OnClose::Close stores are closed, and KeepOpen
    // stores stay open.
    for (const StoreRule &entry : std::as_const(stores_))
        if (entry.store && entry.onClose == OnClose::Close)
            entry.store->close();
    QWidget::closeEvent(event);
}

} // namespace platform
