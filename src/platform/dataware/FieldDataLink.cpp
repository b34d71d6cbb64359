/*
 * Links a control to a field by name. setDataSource drops the old set's connections and connects
 * the new one. Every relevant record-set signal leads to changed, which emits dataChanged unless
 * the link is writing itself. rowChanged and fieldChanged pass on only changes to the current row
 * and the bound field. write raises writing_ around a control's write and restores it even when
 * the write throws, so the write's own notifications don't come back to the control.
 */
#include "platform/dataware/FieldDataLink.h"

#include "platform/recordset/RecordSet.h"

namespace platform
{

FieldDataLink::FieldDataLink(QObject *parent) : QObject(parent) {}

void FieldDataLink::setDataSource(RecordSet *set)
{
    // Dropping the old connections first keeps a control from following two sets; changed() makes
    // it read the new source at once, even a null one.
    for (const auto &c : std::as_const(connections_))
        disconnect(c);
    connections_.clear();
    set_ = set;
    connectSet();
    changed();
}

void FieldDataLink::setDataField(const QString &name)
{
    fieldName_ = name;
    changed();
}

void FieldDataLink::connectSet()
{
    if (!set_)
        return;
    connections_ << connect(set_, &RecordSet::currentChanged, this, &FieldDataLink::changed)
                 << connect(set_, &RecordSet::viewReset, this, &FieldDataLink::changed)
                 << connect(set_, &RecordSet::rowChanged, this, &FieldDataLink::rowChanged)
                 << connect(set_, &RecordSet::fieldChanged, this, &FieldDataLink::fieldChanged)
                 << connect(set_, &RecordSet::stateChanged, this,
                            [this] {
                                // The state is forwarded before the value, because opening,
                                // closing or editing can change what the field shows.
                                emit stateChanged();
                                changed();
                            })
                 << connect(set_, &QObject::destroyed, this, &FieldDataLink::changed);
}

Field *FieldDataLink::field() const
{
    if (!set_ || fieldName_.isEmpty())
        return nullptr;
    return set_->findField(fieldName_);
}

bool FieldDataLink::active() const
{
    return set_ && set_->isActive() && field();
}

bool FieldDataLink::hasRecord() const
{
    return active() && (set_->currentRow() >= 0);
}

bool FieldDataLink::canModify() const
{
    const Field *f = field();
    // f is dereferenced only after active() has confirmed that field() is not null.
    return active() && !readOnly_ && !f->isReadOnly();
}

bool FieldDataLink::edit()
{
    if (!canModify())
        return false;
    if (set_->isEditing())
        return true;
    bool done = false;
    // Entering edit mode goes through write, so the signals it causes are not echoed back as
    // dataChanged.
    write([&done, this](Field &) { done = set_->edit(); });
    return done && set_->isEditing();
}

void FieldDataLink::write(const std::function<void(Field &)> &fn)
{
    Field *f = field();
    if (!f)
        return;
    // The previous flag is restored rather than cleared, so a nested write does not end an outer
    // one's silence early.
    const bool wasWriting = writing_;
    writing_ = true;
    try {
        fn(*f);
    } catch (...) {
        writing_ = wasWriting;
        throw;
    }
    writing_ = wasWriting;
}

void FieldDataLink::changed()
{
    if (!writing_)
        emit dataChanged();
}

void FieldDataLink::rowChanged(int row)
{
    if (set_ && row == set_->currentRow())
        changed();
}

void FieldDataLink::fieldChanged(int row, int fieldIndex)
{
    const Field *f = field();
    // Both must match: a change to row 3, field 2 is ignored while the current row is 3 but the
    // bound field's index is 5.
    if (set_ && f && row == set_->currentRow() && fieldIndex == f->index())
        changed();
}

} // namespace platform
