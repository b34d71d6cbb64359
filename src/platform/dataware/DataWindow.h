#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace platform {

class RecordSet;

// A working window around one or more record sets (stores) and the data-aware controls that show them. It binds
// its controls through bind(), so that they are detached before the stores go when the window is destroyed; when
// the window closes, the edit pending in each store is posted or cancelled as the window's rule for that store
// says; named() gives a control or store its object name, by which tests and scripts find it (control()).
class DataWindow : public QWidget
{
    Q_OBJECT
public:
    // What closing the window does with a record still being edited.
    enum class PendingEdit { Post, Cancel };

    explicit DataWindow(QWidget *parent = nullptr);
    ~DataWindow() override;

    // A child control or store by its object name; null when absent or of another type.
    template <typename T> T *control(const QString &name) const { return findChild<T *>(name); }

protected:
    // Gives `object` its name and returns it.
    template <typename T> static T *named(T *object, const char *name)
    {
        object->setObjectName(QString::fromLatin1(name));
        return object;
    }

    // A store of the window and the rule for the edit it may have pending when the window closes.
    void addStore(RecordSet *store, PendingEdit rule = PendingEdit::Post);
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
    // Posts or cancels the pending edit of every store as its rule says; false when a post was refused (the
    // edit stays pending and the refusal was shown).
    bool finishPendingEdits();
    // Runs when the window closes, after the pending edits (disconnecting a database, closing lookups).
    virtual void windowClosing() {}

    void closeEvent(QCloseEvent *event) override;

private:
    struct StoreRule {
        QPointer<RecordSet> store;
        PendingEdit rule;
    };
    QList<StoreRule> stores_;
    QList<std::function<void()>> detachers_;
};

} // namespace platform
