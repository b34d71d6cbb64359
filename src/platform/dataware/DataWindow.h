#pragma once

#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/WindowParts.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QFormLayout;
class QPushButton;

namespace platform {

class RecordSet;
class WindowBinder;

// The editing base of a working window around one or more record sets (stores) and the data-aware controls that
// show them. A window declares what differs; the base does the rest:
// - its stores (addStore): what closing the window does with an edit still pending in each (post it, cancel it,
//   or ask), and whether the store is closed with the window;
// - its controls: bind() attaches a data-aware control to a store and detaches it before the stores go; named()
//   gives a control its object name, by which tests and scripts find it (control()); a large window's parts (a
//   page, a panel, a tool window of a class of its own) build theirs through the WindowBinder it hands them;
// - its edit bar (editBar): the navigator over a store with the usual buttons (add, delete, edit, post, cancel),
//   each enabled as the store's state allows, and closeButton();
// - the modified flag (hasPendingEdit, pendingEditChanged);
// - on close: the pending edits posted or cancelled by their rule; an edit that cannot be posted is lost only
//   after the user confirms it ("Fermer la fenêtre et abandonner les modifications ?"), otherwise the window
//   stays open on it;
// - a refused write is told with platform::ShowRefusedWrite ("erreur: " and the reason), as the stores do.
// The small builders of controls every window uses are platform::button() and platform::caption()
// (WindowParts.h). Windows over the database's stores derive from EditWindow (db/ui), which adds the work context.
class DataWindow : public QWidget
{
    Q_OBJECT
public:
    // What closing the window does with a record still being edited: post it, drop it, or ask the user
    // ("Enregistrer les modifications ?": yes posts, no drops).
    enum class PendingEdit { Post, Cancel, Ask };
    // Whether the window closes the store when it closes (a lookup the window filled for itself).
    enum class OnClose { KeepOpen, Close };

    explicit DataWindow(QWidget *parent = nullptr);
    ~DataWindow() override;

    // A child control or store by its object name; null when absent or of another type.
    template <typename T> T *control(const QString &name) const { return findChild<T *>(name); }

    // True while a store of the window holds a changed record that is neither posted nor cancelled.
    bool hasPendingEdit() const { return pendingEdit_; }

    // The buttons of the usual edit bar: add, delete, edit, post, cancel.
    static QList<DataNavigator::Button> editButtons();

    // A form's row: its caption (UTF-8, empty for a row that continues the one above), the edit's object name
    // and the field it shows (see addFieldRows).
    struct FieldRow {
        const char *caption;
        const char *name;
        const char *field;
    };

signals:
    void pendingEditChanged(bool pending);

protected:
    // What the window and its parts (a page, a panel or a tool window of a class of its own, which receive a
    // WindowBinder) build their controls with:
    // Gives `object` its name and returns it.
    template <typename T> static T *named(T *object, const char *name) { return platform::named(object, name); }
    // Binds a data-aware control (anything with setDataSource) to a store; it is unbound before the window's
    // stores are destroyed.
    template <typename Control> Control *bind(Control *control, RecordSet *store)
    {
        control->setDataSource(store);
        QPointer<Control> guarded(control);
        detachers_ << [guarded] {
            if (guarded)
                guarded->setDataSource(nullptr);
        };
        return control;
    }
    // Binds `control` to the field `field` of `store`.
    template <typename Control> Control *bindField(Control *control, RecordSet *store, const char *field)
    {
        bind(control, store)->setDataField(QString::fromLatin1(field));
        return control;
    }
    // Adds to `form` one edit per row, bound to its field of `store`.
    void addFieldRows(QFormLayout *form, RecordSet *store, std::initializer_list<FieldRow> rows);
    // The window's edit bar over `store`, named `name`: the given buttons (the usual ones by default), a new
    // record appended at the end; its "Rafraîchir" button, when shown, does what refresher() gives.
    DataNavigator *editBar(RecordSet *store, const char *name, const QList<DataNavigator::Button> &buttons = editButtons());
    // What "Rafraîchir" on an edit bar over `store` does; none by default (the bar shows the current row again).
    virtual std::function<void()> refresher(RecordSet *store);
    // What the window hands to its parts to build their controls with.
    WindowBinder binder();

    // A store of the window, the rule for the edit it may have pending when the window closes, and whether the
    // window closes it then.
    void addStore(RecordSet *store, PendingEdit rule = PendingEdit::Post, OnClose onClose = OnClose::KeepOpen);
    // A button that closes the window (through close(), so that pending edits are handled).
    QPushButton *closeButton(const char *name, const QString &text = QStringLiteral("Fermer"));

    // Posts or cancels the pending edit of every store as its rule says; false when a post was refused or
    // aborted (the edit stays pending and the refusal was shown).
    bool finishPendingEdits();
    // Runs when the window closes, after the pending edits and before its stores are closed (disconnecting a
    // database, closing lookups).
    virtual void windowClosing() {}

    void closeEvent(QCloseEvent *event) override;

private:
    friend class WindowBinder; // the window's parts bind their controls through it

    struct StoreRule {
        QPointer<RecordSet> store;
        PendingEdit rule;
        OnClose onClose;
    };
    bool finishPendingEdit(const StoreRule &entry);
    void cancelPendingEdits();
    void followPendingEdit();

    QList<StoreRule> stores_;
    QList<std::function<void()>> detachers_;
    bool pendingEdit_ = false;
};

} // namespace platform
