/*
 * Keeps a record set's rows in natural order in records_, each with a double `order` key, and
 * shows them through view_, a list of pointers filtered by a FilterExpression and sorted by sort
 * keys; current_ is a row of view_. Editing copies values into buffer_, and an insert puts a
 * pending record in the view that joins records_ only when posted. A bulk load writes into
 * loadedRow_ with controls disabled and rebuilds the view once at its end. Before-handlers veto by
 * throwing Abort, calculated fields are filled by onCalcFields in the CalcFields state, and
 * signals are skipped whenever quiet() holds.
 */
#include "platform/recordset/RecordSet.h"

#include "platform/Error.h"
#include "platform/recordset/FieldValue.h"
#include "platform/recordset/FilterExpression.h"

#include <algorithm>

namespace platform
{

// Observers hear nothing while it lives, then one reset.
class RecordSet::ControlsGuard
{
public:
    // Disabling counts through controlsDisabled_, so nested guards work and only the release of
    // the outermost one emits the reset, state and current signals.
    explicit ControlsGuard(RecordSet &set) : set_(set) { set_.disableControls(); }
    ~ControlsGuard() { set_.enableControls(); }
    ControlsGuard(const ControlsGuard &) = delete;
    ControlsGuard &operator=(const ControlsGuard &) = delete;

private:
    // The guard holds a reference, so it must not outlive the set it guards.
    RecordSet &set_;
};

namespace
{

// Shared by setFieldValue, post and the BulkLoad checks for a write or end of row outside edit
// mode.
const QString NotEditing = QStringLiteral("Le jeu de données n'est pas en mode édition");

// Marked noreturn so callers can use it as the last statement of a branch without a return after
// it.
[[noreturn]] void cannotModify(const Field &f)
{
    throw Error(QStringLiteral("Le champ '%1' ne peut pas être modifié").arg(f.name()));
}

// A blank piece is dropped by the trimmed() check, since SkipEmptyParts keeps pieces made only of
// spaces: " a ; ;b" gives ["a", "b"].
QStringList splitNames(const QString &names)
{
    QStringList out;
    for (const QString &n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            out << n.trimmed();
    return out;
}

} // namespace

RecordSet::RecordSet(QObject *parent) : QObject(parent)
{
    // Two collators, one for each case sensitivity, so lessThan can pick one per sort key without
    // reconfiguring.
    collator_.setCaseSensitivity(Qt::CaseSensitive);
    collatorCaseInsensitive_.setCaseSensitivity(Qt::CaseInsensitive);
}

RecordSet::~RecordSet() = default;

// ---- fields

Field &RecordSet::addField(const QString &name, FieldType type, int size)
{
    return defineField(name, type, size, false);
}

Field &RecordSet::addCalculatedField(const QString &name, FieldType type, int size)
{
    return defineField(name, type, size, true);
}

// Only allowed while inactive, because stored rows are RowValues built over types_. The index is
// the count before the push, so field i sits at fields_[i] and types_[i]. Names are case-folded in
// the map, so "Nom" and "NOM" count as the same field.
Field &RecordSet::defineField(const QString &name, FieldType type, int size, bool calculated)
{
    checkInactive();
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("Un champ doit avoir un nom"));
    if (findField(name))
        throw Error(QStringLiteral("Le champ '%1' existe déjà").arg(name));
    fields_.push_back(std::make_unique<Field>(*this, fieldCount(), name, type, size, calculated));
    types_.push_back(type);
    fieldsByName_.insert(name.toCaseFolded(), fields_.back().get());
    return *fields_.back();
}

void RecordSet::clearFields()
{
    // The name map holds raw pointers into fields_, so both are cleared together.
    checkInactive();
    fieldsByName_.clear();
    fields_.clear();
    types_.clear();
}

Field *RecordSet::findField(const QString &name) const
{
    // Returns null for an unknown name; field() throws instead.
    return fieldsByName_.value(name.toCaseFolded());
}

Field &RecordSet::field(const QString &name) const
{
    if (Field *f = findField(name))
        return *f;
    throw Error(QStringLiteral("Champ '%1' introuvable").arg(name));
}

// Keeps the order of the names; an unknown name throws through field().
std::vector<int> RecordSet::fieldIndexes(const QString &names) const
{
    std::vector<int> out;
    for (const QString &n : splitNames(names))
        out.push_back(field(n).index());
    return out;
}

void RecordSet::checkActive() const
{
    if (!isActive())
        throw Error(QStringLiteral("Opération impossible sur un jeu de données fermé"));
}

void RecordSet::checkInactive() const
{
    if (isActive())
        throw Error(QStringLiteral("Opération impossible sur un jeu de données ouvert"));
}

// ---- values of the current record

RecordSet::Record *RecordSet::currentRecord() const
{
    // Null when current_ is -1 or past the end. The pointer can be the pending insert record,
    // since that one lives in view_.
    return current_ >= 0 && current_ < rowCount() ? view_[static_cast<std::size_t>(current_)] : nullptr;
}

// Source order: the calculation target while a handler computes fields, then the row of a bulk
// load, then the edit buffer, then the stored record.
QVariant RecordSet::fieldValue(int index) const
{
    if (state_ == State::CalcFields)
        return calcTarget_->value(index);
    if (loadedRow_)
        return loadedRow_->value(index);
    if (isEditing())
        return buffer_.value(index);
    const Record *r = currentRecord();
    return r ? r->values.value(index) : QVariant();
}

// In CalcFields only calculated fields may be written. Otherwise the set must be editing and the
// field writable. A bulk-load row is set and recalculated without signals; an edit buffer marks
// the record modified and emits fieldChanged for the field and, when a handler exists, for every
// calculated field.
void RecordSet::setFieldValue(int index, const QVariant &value)
{
    const Field &f = field(index);
    if (state_ == State::CalcFields) {
        if (!f.isCalculated())
            cannotModify(f);
        (*calcTarget_)[index] = value;
        return;
    }
    if (!isEditing())
        throw Error(NotEditing);
    if (f.isReadOnly() || f.isCalculated())
        cannotModify(f);
    if (loadedRow_) {
        loadedRow_->set(index, value);
        calculateRecord(*loadedRow_);
        return;
    }
    buffer_[index] = value;
    modified_ = true;
    calculate(buffer_);
    if (quiet())
        return;
    emit fieldChanged(current_, index);
    if (onCalcFields)
        for (const auto &calculated : fields_)
            if (calculated->isCalculated())
                emit fieldChanged(current_, calculated->index());
}

// Calculated fields are nulled first so the handler starts from empty values. While it runs,
// state_ is CalcFields and calcTarget_ points at `values`, so fieldValue and setFieldValue read
// and write that vector.
void RecordSet::calculate(QVector<QVariant> &values)
{
    if (!onCalcFields)
        return;
    if (std::none_of(fields_.begin(), fields_.end(), [](const auto &f) { return f->isCalculated(); }))
        return;
    for (const auto &f : fields_)
        if (f->isCalculated())
            values[f->index()] = QVariant();
    // calculate runs from Browse, Edit or Insert, so the previous state is restored rather than a
    // fixed one.
    const State saved = state_;
    calcTarget_ = &values;
    state_ = State::CalcFields;
    try {
        // An Abort from the handler ends the calculation and keeps what it had set; any other
        // exception restores the state and is rethrown.
        onCalcFields(*this);
    } catch (const Abort &) {
    } catch (...) {
        state_ = saved;
        calcTarget_ = nullptr;
        throw;
    }
    state_ = saved;
    calcTarget_ = nullptr;
}

void RecordSet::calculateAll()
{
    for (auto &r : records_)
        calculateRecord(r->values);
}

// The calculated fields of a kept record (its values pass through the QVariant form of the handler).
void RecordSet::calculateRecord(RowValues &values)
{
    // Converts the stored row to QVariants, calculates and copies back only the calculated fields;
    // the early return avoids the conversion when nothing is to be computed.
    if (!onCalcFields || std::none_of(fields_.begin(), fields_.end(), [](const auto &f) { return f->isCalculated(); }))
        return;
    QVector<QVariant> all = values.toVariants();
    calculate(all);
    for (const auto &f : fields_)
        if (f->isCalculated())
            values.set(f->index(), all.value(f->index()));
}

// ---- events and signals

bool RecordSet::fireBefore(const Event &event)
{
    // An empty handler means go ahead; an Abort is a veto and gives false; other exceptions
    // propagate.
    if (!event)
        return true;
    try {
        event(*this);
    } catch (const Abort &) {
        return false;
    }
    return true;
}

void RecordSet::fireAfter(const Event &event)
{
    // An Abort here has nothing to veto and is swallowed.
    if (!event)
        return;
    try {
        event(*this);
    } catch (const Abort &) {
    }
}

void RecordSet::setState(State state)
{
    // Emits only on a real change, and never while quiet.
    if (state_ == state)
        return;
    state_ = state;
    if (!quiet())
        emit stateChanged();
}

void RecordSet::emitReset()
{
    if (quiet())
        return;
    emit viewAboutToBeReset();
    emit viewReset();
}

void RecordSet::emitCurrent()
{
    if (!quiet())
        emit currentChanged(current_);
}

void RecordSet::disableControls()
{
    // Calls may nest; each must be matched by enableControls.
    ++controlsDisabled_;
}

void RecordSet::enableControls()
{
    // A call with no matching disable is ignored. Releasing the last disable emits a full reset,
    // the state and the current row so observers resync in one step.
    if (controlsDisabled_ == 0 || --controlsDisabled_ > 0)
        return;
    emitReset();
    emit stateChanged();
    emitCurrent();
}

// ---- open and close

bool RecordSet::open()
{
    // Opening an open set succeeds without running any handler.
    if (isActive())
        return true;
    if (fields_.empty())
        throw Error(QStringLiteral("Le jeu de données n'a aucun champ défini"));
    if (!fireBefore(beforeOpen))
        return false;
    // Binding first makes a bad filter throw before the state changes.
    bindFilter();
    calculateAll();
    // From here the guard stops every signal, including those from the afterOpen and afterScroll
    // handlers; observers get a single reset when it ends.
    ControlsGuard guard(*this);
    state_ = State::Browse;
    rebuildView();
    // The cursor starts on the first row, or -1 when no record passes the filter.
    current_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    fireAfter(afterOpen);
    if (!view_.empty())
        fireAfter(afterScroll);
    return true;
}

bool RecordSet::close()
{
    if (!isActive())
        return true;
    if (!fireBefore(beforeClose))
        return false;
    // Observers are told before the rows go, while the old rows are still readable.
    if (!quiet())
        emit viewAboutToBeReset();
    resetContent();
    state_ = State::Inactive;
    if (!quiet()) {
        emit viewReset();
        emit stateChanged();
        emit currentChanged(-1);
    }
    fireAfter(afterClose);
    return true;
}

void RecordSet::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

// state_ is left as it is; each caller sets it.
void RecordSet::resetContent()
{
    records_.clear();
    view_.clear();
    pending_.reset();
    pendingBefore_ = nullptr;
    pendingReturn_ = nullptr;
    buffer_.clear();
    modified_ = false;
    current_ = -1;
    bof_ = eof_ = true;
}

void RecordSet::emptyDataSet()
{
    checkActive();
    if (!quiet())
        emit viewAboutToBeReset();
    resetContent();
    // resetContent leaves state_ unchanged, so this still reports whether the set was editing
    // before the clear.
    const bool wasEditing = isEditing();
    state_ = State::Browse;
    if (!quiet()) {
        emit viewReset();
        if (wasEditing)
            emit stateChanged();
        emit currentChanged(-1);
    }
}

int RecordSet::recordCount() const
{
    // The pending insert is in the view but not yet stored, so it is not counted.
    return rowCount() - (pending_ ? 1 : 0);
}

// ---- storage in natural order

std::unique_ptr<RecordSet::Record> RecordSet::newRecord()
{
    // Ids grow by one per record and serve as bookmarks; the order key is set by insertRecord or
    // appendLoaded.
    auto r = std::make_unique<Record>();
    r->id = nextId_++;
    r->values = RowValues(&types_);
    return r;
}

void RecordSet::appendLoaded(RowValues &&values)
{
    auto record = std::make_unique<Record>();
    record->id = nextId_++;
    // One past the last key keeps natural order equal to load order.
    record->order = records_.empty() ? 1 : records_.back()->order + 1;
    record->values = std::move(values);
    calculateRecord(record->values);
    records_.push_back(std::move(record));
}

int RecordSet::naturalIndex(const Record *record) const
{
    // records_ stays sorted by order, so a binary search finds the first equal key and the scan
    // checks each record with that key. The linear search covers anything else; -1 means not
    // stored, as for a pending insert.
    const auto it = std::lower_bound(records_.begin(), records_.end(), record->order,
                                     [](const auto &r, double order) { return r->order < order; });
    for (auto i = it; i != records_.end() && (*i)->order == record->order; ++i)
        if (i->get() == record)
            return static_cast<int>(i - records_.begin());
    const auto linear =
        std::find_if(records_.begin(), records_.end(), [&](const auto &r) { return r.get() == record; });
    return linear == records_.end() ? -1 : static_cast<int>(linear - records_.begin());
}

void RecordSet::insertRecord(std::unique_ptr<Record> record, Record *before)
{
    // With no record to insert before, or one that is no longer stored, the record goes last.
    const int at = before ? naturalIndex(before) : -1;
    if (at < 0) {
        record->order = records_.empty() ? 1 : records_.back()->order + 1;
        records_.push_back(std::move(record));
        return;
    }
    const double high = before->order;
    // The new key is the midpoint between the predecessor and `before`; at the front,
    // before->order - 2 stands in as the lower bound. Orders 1 and 2, inserting before 2, give
    // 1.5; inserting again before 1.5 gives 1.25.
    const double low = at > 0 ? records_[static_cast<std::size_t>(at - 1)]->order : high - 2;
    double middle = low + (high - low) / 2;
    // After enough halvings the midpoint equals one of the bounds. Renumbering to 2, 4, 6 keeps
    // the order, so `at` stays valid: `before` then holds 2(at+1), its predecessor 2at, and
    // before->order - 1 lies strictly between them.
    if (!(middle > low && middle < high)) { // no room left between them: number the records afresh
        for (std::size_t i = 0; i < records_.size(); ++i)
            records_[i]->order = static_cast<double>(2 * (i + 1));
        middle = before->order - 1;
    }
    record->order = middle;
    records_.insert(records_.begin() + at, std::move(record));
}

void RecordSet::eraseRecord(Record *record)
{
    // Erasing destroys the record, so it must already be out of the view; the call does nothing
    // for a record that is not stored.
    const int at = naturalIndex(record);
    if (at >= 0)
        records_.erase(records_.begin() + at);
}

// ---- editing

bool RecordSet::checkBrowseMode()
{
    // Leaves edit mode by posting a modified record or cancelling an untouched one; false when
    // that step is vetoed, and post may throw, for example on a required field.
    if (!isEditing())
        return true;
    return modified_ ? post() : cancel();
}

bool RecordSet::append()
{
    return startInsert(true);
}
bool RecordSet::insert()
{
    return startInsert(false);
}

bool RecordSet::startInsert(bool appending)
{
    checkActive();
    // Order: leave edit mode, then beforeInsert, then beforeScroll; any veto gives false with
    // nothing changed.
    if (!checkBrowseMode() || !fireBefore(beforeInsert) || !fireBefore(beforeScroll))
        return false;
    // Appending, or inserting with no current row, puts the new row after the last one; otherwise
    // it takes the current row and pushes that row down.
    const bool atEnd = appending || current_ < 0;
    const int row = atEnd ? rowCount() : current_;
    // pendingBefore_ is the record to insert before in natural order once posted; pendingReturn_
    // is where the cursor returns if the insert is dropped.
    pendingBefore_ = atEnd ? nullptr : view_[static_cast<std::size_t>(row)];
    pendingReturn_ = currentRecord();
    pending_ = newRecord();
    // The buffer starts with one null value per field.
    buffer_ = QVector<QVariant>(fieldCount());
    if (!quiet())
        emit rowAboutToBeInserted(row);
    view_.insert(view_.begin() + row, pending_.get());
    current_ = row;
    bof_ = eof_ = false;
    if (!quiet())
        emit rowInserted(row);
    setState(State::Insert);
    // onNewRecord and the calculation run in the Insert state; an Abort undoes the insert and
    // gives false, while any other exception undoes it and is rethrown.
    try {
        if (onNewRecord)
            onNewRecord(*this);
        calculate(buffer_);
    } catch (const Abort &) {
        dropPendingInsert();
        setState(State::Browse);
        return false;
    } catch (...) {
        dropPendingInsert();
        setState(State::Browse);
        throw;
    }
    // Values set by onNewRecord do not count as a change, so checkBrowseMode cancels an insert the
    // user never touched instead of posting it.
    modified_ = false;
    emitCurrent();
    fireAfter(afterInsert);
    fireAfter(afterScroll);
    return true;
}

// A row of a bulk load is in the insert state without a pending record: it can be neither posted nor cancelled
// (nor left by moving) by a handler, only ended by the load itself.
void RecordSet::checkNoLoadedRowOpen() const
{
    // Insert without a pending record is the state of a bulk-load row.
    if (state_ == State::Insert && !pending_)
        throw Error(QStringLiteral("Opération impossible pendant un chargement"));
}

namespace
{
// The record set whose pending insert is being removed from its view (all record sets live on one thread).
thread_local const RecordSet *droppingInsert = nullptr;
} // namespace

// Removes the pending row from the view, discards the record, which was never in records_, and
// leaves state_ for the caller to set.
void RecordSet::dropPendingInsert()
{
    // observers told of the removal may try to move to another row: that would drop this insert a second time
    struct Dropping {
        const RecordSet *previous;
        // The previous marker is saved and restored, so a drop nested inside another set's drop
        // leaves the outer marker in place.
        explicit Dropping(const RecordSet *set) : previous(droppingInsert) { droppingInsert = set; }
        ~Dropping() { droppingInsert = previous; }
    } dropping(this);
    const int row = rowOf(pending_.get());
    if (row >= 0) {
        if (!quiet())
            emit rowAboutToBeRemoved(row);
        view_.erase(view_.begin() + row);
        if (!quiet())
            emit rowRemoved(row);
    }
    pending_.reset();
    pendingBefore_ = nullptr;
    buffer_.clear();
    modified_ = false;
    const int back = rowOf(pendingReturn_);
    // Returns to the record the insert started from if it is still visible, else clamps the old
    // row: row 3 in a view now of 3 rows gives 2, and an empty view gives -1.
    current_ = back >= 0 ? back : std::min(std::max(row, 0), rowCount() - 1);
    pendingReturn_ = nullptr;
}

bool RecordSet::edit()
{
    checkActive();
    // A call while already editing succeeds without handlers.
    if (isEditing())
        return true;
    // Editing an empty view turns into an append.
    if (view_.empty())
        return append();
    if (!fireBefore(beforeEdit))
        return false;
    // The buffer is a copy; the stored record changes only on post.
    buffer_ = currentRecord()->values.toVariants();
    modified_ = false;
    setState(State::Edit);
    fireAfter(afterEdit);
    return true;
}

void RecordSet::checkRequired() const
{
    // Checks the bulk-load row when one is open, else the edit buffer. Calculated fields are
    // skipped because the handler fills them, and the message uses the display label.
    for (const auto &f : fields_)
        if (f->isRequired() && !f->isCalculated() &&
            (loadedRow_ ? loadedRow_->isNull(f->index()) : buffer_.value(f->index()).isNull()))
            throw Error(QStringLiteral("Le champ '%1' doit avoir une valeur").arg(f->displayLabel()));
}

bool RecordSet::post()
{
    checkActive();
    if (!isEditing())
        throw Error(NotEditing);
    checkNoLoadedRowOpen();
    checkRequired(); // before the handlers write the record anywhere
    // A beforePost handler may itself post or cancel, so edit mode is checked again after it.
    if (!fireBefore(beforePost) || !isEditing())
        return false;
    // The record is chosen before the final calculation; in Insert it is the pending record, which
    // commitPending then moves into records_.
    Record *record = state_ == State::Insert ? pending_.get() : currentRecord();
    calculate(buffer_);
    record->values.assign(buffer_);
    if (state_ == State::Insert)
        commitPending();
    buffer_.clear();
    modified_ = false;
    setState(State::Browse);
    // Moves the record to the row its sort keys and the filter give it, which also sets current_.
    reposition(record);
    emitCurrent();
    fireAfter(afterPost);
    return true;
}

void RecordSet::commitPending()
{
    Record *before = pendingBefore_;
    pendingBefore_ = nullptr;
    // Once committed there is nothing to return to on a cancel.
    pendingReturn_ = nullptr;
    insertRecord(std::move(pending_), before);
}

// Moves a posted record to its place in the view (or out of it when the filter no longer accepts it).
void RecordSet::reposition(Record *record)
{
    // The record is taken out so lower_bound compares it only with the other rows of the sorted
    // view; newRow is therefore a row of the view without it, and equal to oldRow means the record
    // keeps its slot.
    const int oldRow = currentRecord() == record ? current_ : rowOf(record);
    view_.erase(view_.begin() + oldRow);
    const bool visible = accepts(*record);
    const int newRow = visible ? sortedPosition(*record) : -1;
    view_.insert(view_.begin() + oldRow, record);
    if (newRow == oldRow) {
        current_ = oldRow;
        if (!quiet())
            emit rowChanged(oldRow);
        return;
    }
    if (!quiet())
        emit rowAboutToBeRemoved(oldRow);
    view_.erase(view_.begin() + oldRow);
    if (!quiet())
        emit rowRemoved(oldRow);
    if (!visible) {
        // A record the filter now rejects leaves the view; the cursor keeps its row, clamped:
        // removing row 4 of 5 leaves row 3.
        current_ = std::min(oldRow, rowCount() - 1);
        return;
    }
    if (!quiet())
        emit rowAboutToBeInserted(newRow);
    // newRow was computed in the view without the record, which is the view at this point.
    view_.insert(view_.begin() + newRow, record);
    current_ = newRow;
    if (!quiet())
        emit rowInserted(newRow);
}

bool RecordSet::cancel()
{
    // Cancelling outside edit mode succeeds without handlers.
    if (!isEditing())
        return true;
    checkNoLoadedRowOpen();
    // The handler may leave edit mode itself, in which case this returns false.
    if (!fireBefore(beforeCancel) || !isEditing())
        return false;
    if (state_ == State::Insert) {
        dropPendingInsert();
    } else {
        buffer_.clear();
        modified_ = false;
        // The row is signalled so views show the stored values again instead of the discarded
        // buffer.
        if (!quiet())
            emit rowChanged(current_);
    }
    setState(State::Browse);
    emitCurrent();
    fireAfter(afterCancel);
    return true;
}

bool RecordSet::remove()
{
    checkActive();
    // Removing during an insert cancels the insert.
    if (state_ == State::Insert)
        return cancel();
    if (!currentRecord())
        throw Error(QStringLiteral("Impossible d'effectuer cette opération sur un jeu de données vide"));
    // A handler may empty the set or move the cursor, so the current record is checked again.
    if (!fireBefore(beforeDelete) || !fireBefore(beforeScroll) || !currentRecord())
        return false;
    Record *record = currentRecord();
    const int row = current_;
    buffer_.clear();
    modified_ = false;
    if (!quiet())
        emit rowAboutToBeRemoved(row);
    // The view entry goes first, because eraseRecord destroys the record.
    view_.erase(view_.begin() + row);
    eraseRecord(record);
    // The cursor stays on the same row, now the next record, or moves to the last row when the
    // removed record was last.
    current_ = std::min(row, rowCount() - 1);
    bof_ = eof_ = view_.empty();
    if (!quiet())
        emit rowRemoved(row);
    setState(State::Browse);
    emitCurrent();
    fireAfter(afterDelete);
    fireAfter(afterScroll);
    return true;
}

// ---- bulk load

RecordSet::BulkLoad::BulkLoad(RecordSet &set) : set_(set)
{
    // The set must be active and out of edit mode; a vetoed post or cancel throws Abort, so no
    // load object exists.
    set_.checkActive();
    if (!set_.checkBrowseMode())
        throw Abort();
    set_.disableControls();
    current_ = set_.current_;
    // The saved cursor is put back by finish, where rebuildView uses it to keep the same record
    // current.
    set_.current_ = -1; // the record being loaded is nowhere in the view until the load finishes
}

RecordSet::BulkLoad::~BulkLoad()
{
    // Any failure in finish is swallowed.
    try {
        finish();
    } catch (...) {
        // the loaded records stay; the view is the one of before the load
    }
}

void RecordSet::BulkLoad::beginRow()
{
    // A finished load takes no more rows.
    if (finished_)
        throw Error(QStringLiteral("Le chargement est terminé"));
    set_.checkActive();
    row_ = RowValues(&set_.types_);
    // loadedRow_ routes fieldValue, setFieldValue and checkRequired to this row. The state is set
    // directly, without a signal, and Insert without a pending record is what checkNoLoadedRowOpen
    // looks for.
    set_.loadedRow_ = &row_;
    set_.modified_ = false;
    set_.state_ = State::Insert;
    // Run through fireAfter, so an Abort from onNewRecord is ignored while other exceptions
    // propagate.
    set_.fireAfter(set_.onNewRecord);
}

// Checks that a row is open and the field is not calculated, then says whether the field has
// exactly this type, in which case a typed setter stores the value directly instead of converting
// it.
bool RecordSet::BulkLoad::takes(int fieldIndex, FieldType type) const
{
    if (set_.state_ != State::Insert || !set_.loadedRow_)
        throw Error(NotEditing);
    const Field &f = set_.field(fieldIndex);
    if (f.isCalculated())
        cannotModify(f);
    return f.type() == type;
}

void RecordSet::BulkLoad::setValue(int fieldIndex, QVariant &&value)
{
    // Called only for its checks; the result is not needed here.
    takes(fieldIndex, FieldType::String);
    const Field &f = set_.field(fieldIndex);
    // A value already in the field's storage form is kept as it is; anything else goes through the
    // field's conversion.
    row_.set(fieldIndex, fieldvalue::isStorageForm(f.type(), f.size(), value) ? value : f.converted(value));
}

void RecordSet::BulkLoad::setNull(int fieldIndex)
{
    takes(fieldIndex, FieldType::String);
    row_.setNull(fieldIndex);
}

void RecordSet::BulkLoad::setInteger(int fieldIndex, int value)
{
    takes(fieldIndex, FieldType::Integer) ? row_.setInteger(fieldIndex, value) : setValue(fieldIndex, value);
}

void RecordSet::BulkLoad::setLargeInt(int fieldIndex, qint64 value)
{
    takes(fieldIndex, FieldType::LargeInt) ? row_.setLargeInt(fieldIndex, value)
                                           : setValue(fieldIndex, qlonglong(value));
}

void RecordSet::BulkLoad::setFloat(int fieldIndex, double value)
{
    takes(fieldIndex, FieldType::Float) ? row_.setFloat(fieldIndex, value) : setValue(fieldIndex, value);
}

void RecordSet::BulkLoad::setCurrency(int fieldIndex, const Currency &value)
{
    takes(fieldIndex, FieldType::Currency) ? row_.setCurrency(fieldIndex, value)
                                           : setValue(fieldIndex, QVariant::fromValue(value));
}

void RecordSet::BulkLoad::setBoolean(int fieldIndex, bool value)
{
    takes(fieldIndex, FieldType::Boolean) ? row_.setBoolean(fieldIndex, value) : setValue(fieldIndex, value);
}

void RecordSet::BulkLoad::setDate(int fieldIndex, const QDate &value)
{
    // An invalid date takes the conversion path even for a date field.
    takes(fieldIndex, FieldType::Date) && value.isValid() ? row_.setDate(fieldIndex, value)
                                                          : setValue(fieldIndex, value);
}

void RecordSet::BulkLoad::setDateTime(int fieldIndex, const QDate &date, const QTime &time)
{
    // The direct path is used only for a date field with a date and time that isValidLocal
    // accepts; otherwise a QDateTime built from them is converted.
    if (takes(fieldIndex, FieldType::DateTime) && fieldvalue::isValidLocal(date, time))
        row_.setLocalDateTime(fieldIndex, date, time);
    else
        setValue(fieldIndex, QDateTime(date, time));
}

void RecordSet::BulkLoad::setTime(int fieldIndex, const QTime &value)
{
    takes(fieldIndex, FieldType::Time) && value.isValid() ? row_.setTime(fieldIndex, value)
                                                          : setValue(fieldIndex, value);
}

void RecordSet::BulkLoad::setText(int fieldIndex, QStringView value)
{
    const Field &f = set_.field(fieldIndex);
    // takes() runs for its checks even for a string field. A string field with a size keeps only
    // that many characters: size 5 turns "abcdefgh" into "abcde". Memo text is kept whole, and
    // other types are converted from the text.
    if (takes(fieldIndex, FieldType::Memo) || f.type() == FieldType::String)
        row_.setText(fieldIndex, f.type() == FieldType::String && f.size() > 0 ? value.left(f.size()) : value);
    else
        setValue(fieldIndex, value.toString());
}

void RecordSet::BulkLoad::endRow()
{
    if (set_.state_ != State::Insert || !set_.loadedRow_)
        throw Error(NotEditing);
    // The required check runs on the loaded row before it is stored.
    set_.checkRequired();
    set_.loadedRow_ = nullptr;
    // The record goes to the end of natural order with its calculated fields; the view is not
    // touched until finish.
    set_.appendLoaded(std::move(row_));
    set_.modified_ = false;
    set_.state_ = State::Browse;
}

void RecordSet::BulkLoad::endRowReplacing(int row)
{
    if (set_.state_ != State::Insert || !set_.loadedRow_)
        throw Error(NotEditing);
    // `row` is a row of the view as it was when the load began, since the view is not rebuilt
    // during the load; the message counts from 1.
    if (row < 0 || row >= static_cast<int>(set_.view_.size()))
        throw Error(QStringLiteral("Aucune ligne %1 à remplacer").arg(row + 1));
    set_.checkRequired();
    set_.loadedRow_ = nullptr;
    Record *record = set_.view_[static_cast<std::size_t>(row)];
    // The existing record keeps its id and order key; only its values are replaced.
    record->values = std::move(row_);
    set_.calculateRecord(record->values);
    set_.modified_ = false;
    set_.state_ = State::Browse;
}

void RecordSet::BulkLoad::finish()
{
    if (finished_)
        return;
    // Marked first, so a second call does nothing even if this one throws.
    finished_ = true;
    struct Enable {
        RecordSet &set;
        // Re-enabling in a destructor releases the controls on every exit, including the early
        // return and an exception from rebuildView.
        ~Enable() { set.enableControls(); }
    } enable{set_};
    set_.loadedRow_ = nullptr;
    if (!set_.isActive())
        return; // closed by a handler during the load
    set_.buffer_ = {};
    set_.modified_ = false;
    set_.state_ = State::Browse;
    set_.current_ = current_;
    set_.rebuildView();
    // bof is set when the restored cursor is on the first row or nowhere.
    set_.bof_ = set_.current_ <= 0;
    set_.eof_ = set_.view_.empty();
}

// ---- navigation

bool RecordSet::scrollTo(int row)
{
    // Only beforeScroll can veto here; callers set bof_ and eof_ themselves.
    if (!fireBefore(beforeScroll))
        return false;
    current_ = row;
    emitCurrent();
    fireAfter(afterScroll);
    return true;
}

bool RecordSet::first()
{
    checkActive();
    // On an empty view the cursor goes to -1.
    if (!checkBrowseMode() || !scrollTo(view_.empty() ? -1 : 0))
        return false;
    bof_ = true;
    eof_ = view_.empty();
    return true;
}

bool RecordSet::last()
{
    checkActive();
    if (!checkBrowseMode() || !scrollTo(rowCount() - 1))
        return false;
    eof_ = true;
    bof_ = view_.empty();
    return true;
}

bool RecordSet::next()
{
    checkActive();
    if (!checkBrowseMode())
        return false;
    // At the last row this sets eof and returns false without running beforeScroll.
    if (current_ + 1 >= rowCount()) {
        eof_ = true;
        return false;
    }
    if (!scrollTo(current_ + 1))
        return false;
    bof_ = eof_ = false;
    return true;
}

bool RecordSet::prior()
{
    checkActive();
    if (!checkBrowseMode())
        return false;
    // At the first row, or with no current row, this sets bof and returns false.
    if (current_ <= 0) {
        bof_ = true;
        return false;
    }
    if (!scrollTo(current_ - 1))
        return false;
    bof_ = eof_ = false;
    return true;
}

bool RecordSet::setRecNo(int recNo)
{
    return setCurrentRow(recNo - 1);
}

bool RecordSet::setCurrentRow(int row)
{
    checkActive();
    // Refused while this set is dropping its pending insert, so an observer of that removal cannot
    // drop it a second time.
    if (droppingInsert == this)
        return false; // the record set is already moving
    // Staying on the same row outside edit mode is a no-op without handlers.
    if (row == current_ && !isEditing())
        return true;
    if (!checkBrowseMode())
        return false;
    // The range is checked after leaving edit mode, since dropping a pending insert shrinks the
    // view.
    if (row < 0 || row >= rowCount())
        return false;
    // No scroll handlers run when leaving edit mode left the cursor on the requested row.
    if (row != current_ && !scrollTo(row))
        return false;
    bof_ = eof_ = false;
    return true;
}

RecordSet::Bookmark RecordSet::bookmark() const
{
    const Record *r = currentRecord();
    // 0 stands for no bookmark and is also given for the pending insert, which is not stored.
    return r && r != pending_.get() ? r->id : 0;
}

int RecordSet::rowOf(const Record *record) const
{
    const auto it = std::find(view_.begin(), view_.end(), record);
    return it == view_.end() ? -1 : static_cast<int>(it - view_.begin());
}

int RecordSet::rowOfBookmark(Bookmark bookmark) const
{
    // Bookmark 0 never matches a record.
    if (bookmark == 0)
        return -1;
    const auto it = std::find_if(view_.begin(), view_.end(), [&](const Record *r) { return r->id == bookmark; });
    return it == view_.end() ? -1 : static_cast<int>(it - view_.begin());
}

bool RecordSet::bookmarkValid(Bookmark bookmark) const
{
    // The pending insert has an id but does not count as a valid bookmark.
    return rowOfBookmark(bookmark) >= 0 && view_[static_cast<std::size_t>(rowOfBookmark(bookmark))] != pending_.get();
}

bool RecordSet::gotoBookmark(Bookmark bookmark)
{
    checkActive();
    if (!checkBrowseMode())
        return false;
    const int row = rowOfBookmark(bookmark);
    // A bookmark whose record is filtered out of the view throws like an unknown one.
    if (row < 0)
        throw Error(QStringLiteral("Enregistrement introuvable"));
    return setCurrentRow(row);
}

RecordSet::Bookmark RecordSet::bookmarkAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    const Record *r = view_[static_cast<std::size_t>(row)];
    return r == pending_.get() ? 0 : r->id;
}

// ---- search

bool RecordSet::matches(const Record &record, const std::vector<int> &fields, const QVariantList &values,
                        LocateOptions options) const
{
    // Each field is compared with the value at the same position; all must match.
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const Field &f = field(fields[k]);
        const QVariant stored = record.values.value(fields[k]);
        const QVariant &wanted = values.at(static_cast<int>(k));
        // A null or invalid wanted value matches only a null stored value.
        if (wanted.isNull() || !wanted.isValid()) {
            if (!stored.isNull())
                return false;
            continue;
        }
        // Text fields compare as strings under the options; with partialKey "Dup" matches
        // "Dupont".
        if (f.type() == FieldType::String || f.type() == FieldType::Memo) {
            const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            const QString s = stored.toString(), w = fieldvalue::textOf(wanted);
            if (options.partialKey ? !s.startsWith(w, cs) : s.compare(w, cs) != 0)
                return false;
            continue;
        }
        try {
            // The wanted value is converted to the field's type, and a null stored value never
            // matches a non-null wanted one.
            if (fieldvalue::compare(f.type(), stored, f.converted(wanted)) != 0 || stored.isNull())
                return false;
        } catch (const Error &) {
            return false; // a value of another kind matches nothing
        }
    }
    return true;
}

bool RecordSet::locate(const QString &fieldName, const QVariant &value, LocateOptions options)
{
    return locate(fieldName, QVariantList{value}, options);
}

bool RecordSet::locate(const QString &fields, const QVariantList &values, LocateOptions options)
{
    checkActive();
    const std::vector<int> indexes = fieldIndexes(fields);
    // The number of values must equal the number of fields named.
    if (indexes.size() != static_cast<std::size_t>(values.size()))
        throw Error(QStringLiteral("Nombre de valeurs incorrect pour %1").arg(fields));
    if (!checkBrowseMode())
        return false;
    // Searches in view order and takes the first match; the result is true only when the cursor
    // really reaches that row, since beforeScroll may veto.
    for (int row = 0; row < rowCount(); ++row)
        if (matches(*view_[static_cast<std::size_t>(row)], indexes, values, options))
            return setCurrentRow(row) && current_ == row;
    return false;
}

// Neither moves the cursor nor leaves edit mode, skips the pending insert, and matches exactly and
// case-sensitively. One result field gives its value, several give a list, and no match gives an
// invalid QVariant.
QVariant RecordSet::lookup(const QString &keyFields, const QVariantList &keyValues, const QString &resultFields) const
{
    checkActive();
    const std::vector<int> keys = fieldIndexes(keyFields);
    if (keys.size() != static_cast<std::size_t>(keyValues.size()))
        throw Error(QStringLiteral("Nombre de valeurs incorrect pour %1").arg(keyFields));
    const std::vector<int> results = fieldIndexes(resultFields);
    for (const Record *r : view_) {
        if (r == pending_.get() || !matches(*r, keys, keyValues, {}))
            continue;
        if (results.size() == 1)
            return r->values.value(results.front());
        QVariantList out;
        for (int i : results)
            out << r->values.value(i);
        return out;
    }
    return {};
}

// ---- view: filter and sort

void RecordSet::bindFilter()
{
    // Resolves the filter's field names against the current fields; called from open.
    if (filterExpr_)
        filterExpr_->bind(*this);
}

void RecordSet::setFilter(const QString &expression)
{
    // Parsing and binding come first, so a bad expression throws before anything changes. Binding
    // waits for open when no fields exist yet, and a blank text removes the expression.
    auto parsed = expression.trimmed().isEmpty() ? nullptr : std::make_shared<FilterExpression>(expression);
    if (parsed && !fields_.empty())
        parsed->bind(*this);
    // When the filter is in use, a vetoed post or cancel leaves the old filter in place.
    if (filtered_ && isActive() && !checkBrowseMode())
        return;
    filterText_ = expression;
    filterExpr_ = std::move(parsed);
    if (filtered_)
        refreshView();
}

void RecordSet::setFiltered(bool filtered)
{
    if (filtered == filtered_)
        return;
    if (isActive() && !checkBrowseMode())
        return;
    filtered_ = filtered;
    refreshView();
}

void RecordSet::setFilterOptions(FilterOptions options)
{
    if (isActive() && !checkBrowseMode())
        return;
    filterOptions_ = options;
    if (filtered_)
        refreshView();
}

bool RecordSet::accepts(const Record &record) const
{
    // Every record passes when filtering is off or there is no expression.
    return !filtered_ || !filterExpr_ ||
           filterExpr_->matches([&record](int index) { return record.values.value(index); }, filterOptions_);
}

void RecordSet::addIndex(const QString &name, const QString &fields, bool descending, bool caseInsensitive)
{
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("Un index doit avoir un nom"));
    if (findIndex(name))
        throw Error(QStringLiteral("L'index '%1' existe déjà").arg(name));
    const QStringList names = splitNames(fields);
    if (names.isEmpty())
        throw Error(QStringLiteral("L'index '%1' n'a aucun champ").arg(name));
    // Only the definition is stored; its field names are resolved by setIndexName, where an
    // unknown field throws.
    indexes_.push_back(IndexDef{name, names, descending, caseInsensitive});
}

const IndexDef *RecordSet::findIndex(const QString &name) const
{
    for (const IndexDef &d : indexes_)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

void RecordSet::setSortKeys(const QStringList &fieldNames, bool descending, bool caseInsensitive)
{
    std::vector<SortKey> keys;
    // An unknown name throws before the current keys are replaced.
    for (const QString &n : fieldNames)
        keys.push_back(SortKey{field(n).index(), descending, caseInsensitive});
    sortKeys_ = std::move(keys);
}

void RecordSet::setIndexName(const QString &name)
{
    // An empty name removes the sort; naming an index also clears indexFieldNames_, and
    // setIndexFieldNames clears indexName_, so only the last of the two applies.
    const IndexDef *def = name.isEmpty() ? nullptr : findIndex(name);
    if (!name.isEmpty() && !def)
        throw Error(QStringLiteral("Index '%1' introuvable").arg(name));
    if (isActive() && !checkBrowseMode())
        return;
    if (def)
        setSortKeys(def->fields, def->descending, def->caseInsensitive);
    else
        sortKeys_.clear();
    indexName_ = def ? def->name : QString();
    indexFieldNames_.clear();
    refreshView();
}

void RecordSet::setIndexFieldNames(const QString &fields)
{
    const QStringList names = splitNames(fields);
    if (isActive() && !checkBrowseMode())
        return;
    // Field names given directly sort ascending and case-sensitively; an empty list removes the
    // sort.
    setSortKeys(names, false, false);
    indexFieldNames_ = names.join(QLatin1Char(';'));
    indexName_.clear();
    refreshView();
}

bool RecordSet::lessThan(const Record &a, const Record &b) const
{
    for (const SortKey &k : sortKeys_) {
        const Field &f = field(k.field);
        int c = 0;
        // Text is compared with the collator for the key when both values are stored as text; when
        // that gives no order, or a value is not text, fieldvalue::compare decides.
        if ((f.type() == FieldType::String || f.type() == FieldType::Memo) && a.values.holdsText(k.field) &&
            b.values.holdsText(k.field))
            c = (k.caseInsensitive ? collatorCaseInsensitive_ : collator_)
                    .compare(a.values.text(k.field), b.values.text(k.field));
        if (c == 0)
            c = fieldvalue::compare(f.type(), a.values.value(k.field), b.values.value(k.field), k.caseInsensitive);
        if (c != 0)
            return k.descending ? c > 0 : c < 0;
    }
    // Ties end on natural order, so no two distinct records compare equal and sorted rows with
    // equal keys keep their load order.
    return a.order < b.order;
}

int RecordSet::sortedPosition(const Record &record) const
{
    // Relies on view_ being sorted under lessThan.
    const auto it = std::lower_bound(view_.begin(), view_.end(), &record,
                                     [this](const Record *a, const Record *b) { return lessThan(*a, *b); });
    return static_cast<int>(it - view_.begin());
}

void RecordSet::rebuildView()
{
    // The record, not the row, is kept current: it stays current if it still passes the filter,
    // otherwise the first row is.
    const Record *keep = currentRecord();
    view_.clear();
    for (const auto &r : records_)
        if (accepts(*r))
            view_.push_back(r.get());
    if (!sortKeys_.empty())
        std::sort(view_.begin(), view_.end(), [this](const Record *a, const Record *b) { return lessThan(*a, *b); });
    current_ = keep ? rowOf(keep) : -1;
    if (current_ < 0 && !view_.empty())
        current_ = 0;
}

void RecordSet::refreshView()
{
    // Settings changed while closed are applied by open.
    if (!isActive())
        return;
    if (!quiet())
        emit viewAboutToBeReset();
    rebuildView();
    bof_ = current_ <= 0;
    eof_ = view_.empty();
    if (!quiet()) {
        emit viewReset();
        emit currentChanged(current_);
    }
}

// ---- rows for grids

QVariant RecordSet::valueAt(int row, int fieldIndex) const
{
    // An out-of-range row or field gives an invalid value.
    if (row < 0 || row >= rowCount() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    // The current row shows the edit buffer while editing, so grids display unposted values.
    if (row == current_ && isEditing())
        return buffer_.value(fieldIndex);
    return view_[static_cast<std::size_t>(row)]->values.value(fieldIndex);
}

QString RecordSet::displayTextAt(int row, int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    // Formatting is left to the field, which receives an invalid value for a row out of range.
    return field(fieldIndex).displayTextOf(valueAt(row, fieldIndex));
}

} // namespace platform
