#pragma once

#include "platform/dataware/DataWindow.h"

namespace platform
{

// What a part of a data window (a page, a side panel, a floating window of its own) makes its data-aware controls
// with: each control is bound through the window, so that the window unbinds it before its stores go, and an edit
// bar is the window's own. A part keeps its controls private and is handed the binder by the window that owns it.
class WindowBinder
{
public:
    explicit WindowBinder(DataWindow &window) : window_(window) {}

    // Gives `object` its name (by which tests find it) and returns it.
    template <typename T> static T *named(T *object, const char *name) { return platform::named(object, name); }
    // Binds a data-aware control to a store of the window.
    template <typename Control> Control *bind(Control *control, RecordSet *store) const
    {
        return window_.bind(control, store);
    }
    // A new data-aware control of type Control, named `name`, showing `field` of `store`.
    template <typename Control> Control *field(const char *name, RecordSet *store, const char *field) const
    {
        return bindField(named(new Control, name), store, field);
    }
    // Binds `control` to the field `field` of `store`.
    template <typename Control> Control *bindField(Control *control, RecordSet *store, const char *field) const
    {
        return window_.bindField(control, store, field);
    }
    // Adds to `form` one edit per row, bound to its field of `store`.
    void addFieldRows(QFormLayout *form, RecordSet *store, std::initializer_list<DataWindow::FieldRow> rows) const
    {
        window_.addFieldRows(form, store, rows);
    }
    // The window's edit bar over `store` (see DataWindow::editBar).
    DataNavigator *editBar(RecordSet *store, const char *name,
                           const QList<DataNavigator::Button> &buttons = DataWindow::editButtons()) const
    {
        return window_.editBar(store, name, buttons);
    }

private:
    DataWindow &window_;
};

} // namespace platform
