#pragma once

#include "platform/dataware/DBEdit.h"
#include "platform/dataware/WindowBinder.h"

#include <QGridLayout>
#include <QString>
#include <initializer_list>

class QHBoxLayout;
namespace platform {
class RecordSet;
}

// What the parts of the order window share: its grid of captions and fields, its rows of controls, its data-aware
// edits and the order they show.
namespace orderform {

// A grid of captions and controls in two columns of pairs.
class FieldGrid : public QGridLayout
{
public:
    explicit FieldGrid(QWidget *parent = nullptr);
    // One caption and its controls, on a row and a pair of columns (0 or 1), spanning `span` pairs.
    void add(int row, int pair, const QString &text, QWidget *control, int span = 1);
    void add(int row, int pair, const QString &text, QLayout *controls, int span = 1);
};

// A row of controls, the one at `stretchOf` taking the room left.
QHBoxLayout *Row(std::initializer_list<QWidget *> widgets, int stretchOf = 0);

// A data-aware edit of `fieldName` in `store`, named "db" + its field.
platform::DBEdit *Edit(const platform::WindowBinder &binder, const QString &fieldName, platform::RecordSet *store,
                       bool readOnly = false);
// A company code of the order, read-only, shown whole.
platform::DBEdit *AccountEdit(const platform::WindowBinder &binder, const QString &fieldName,
                              platform::RecordSet *order);

// The number of the order the store shows (0: none, or a new order not saved yet).
qint64 OrderId(const platform::RecordSet &order);

} // namespace orderform
