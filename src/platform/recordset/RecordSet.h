#pragma once

#include "platform/recordset/Abort.h"
#include "platform/recordset/Field.h"
#include "platform/recordset/FieldType.h"
#include "platform/recordset/RowValues.h"

#include <QCollator>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

namespace platform
{

class FilterExpression;

// A named sort order: fields separated by ";" in `fields`.
struct IndexDef {
    QString name;
    QStringList fields;
    bool descending = false;
    bool caseInsensitive = false;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false; // the value is the start of the text
};

struct FilterOptions {
    bool caseInsensitive = false;
    bool noPartialCompare = false; // without it, = 'abc*' matches texts that start with abc
};

// The in-memory record set every store derives from: field definitions, records edited in place, a
// visible view (filtered, then sorted by the current index), navigation over that view, events and
// observer signals, and the XML data-packet file format.
//
// Events (one handler each; a handler that throws platform::Abort cancels the operation silently and the
// operation returns false; any other exception cancels it too and propagates). State when each fires:
//   beforeOpen     Inactive                 afterOpen     Browse, active, on the first record (a store fills
//                                                         the set here with a BulkLoad; observers are told
//                                                         once, after the handler)
//   beforeClose    Browse (or Edit/Insert)  afterClose    Inactive, no records
//   beforeInsert   Browse, before the move  onNewRecord   Insert, on the new (empty) record: values set here
//                                                         do not mark the record modified
//   afterInsert    Insert
//   beforeEdit     Browse                   afterEdit     Edit
//   beforePost     Edit/Insert, the new values readable   afterPost     Browse, on the posted record
//   beforeCancel   Edit/Insert              afterCancel   Browse
//   beforeDelete   Browse (or Edit), on the record to go   afterDelete   Browse, on the record that follows
//   beforeScroll   Browse, before a move    afterScroll   Browse (Insert after append/insert), after a move
//   onCalcFields   CalcFields, for each record whose values are read or changed: set calculated fields only
// Navigation, append and insert first post a modified record being edited (or cancel an unmodified one).
class RecordSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert, CalcFields };
    using Event = std::function<void(RecordSet &)>;
    using Bookmark = quint64; // 0: none
    using LocateOptions = platform::LocateOptions;
    using FilterOptions = platform::FilterOptions;
    enum class FileAccess { Default, OwnerOnly }; // OwnerOnly: permissions 0600 (files holding a password)

    explicit RecordSet(QObject *parent = nullptr);
    ~RecordSet() override;

    // Field definitions (before open).
    Field &addField(const QString &name, FieldType type, int size = 0);
    Field &addCalculatedField(const QString &name, FieldType type, int size = 0);
    void clearFields();
    Field &field(const QString &name) const; // case-insensitive; raises platform::Error when missing
    Field *findField(const QString &name) const;
    Field &field(int index) const { return *fields_.at(static_cast<std::size_t>(index)); }
    const std::vector<std::unique_ptr<Field>> &fields() const { return fields_; }
    int fieldCount() const { return static_cast<int>(fields_.size()); }

    // Life cycle and editing.
    State state() const { return state_; }
    bool isActive() const { return state_ != State::Inactive; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }
    bool isModified() const { return modified_; }
    bool open();
    bool close();
    void setActive(bool active);
    bool append();
    bool insert(); // before the current record
    bool edit();   // on an empty set: append
    bool post();
    bool cancel();
    bool remove();          // delete the current record
    bool checkBrowseMode(); // post a modified edit, cancel an unmodified one; false when aborted
    void emptyDataSet();    // every record gone, no delete event
    bool isEmpty() const { return recordCount() == 0; }
    int recordCount() const; // visible records, the one being inserted not counted

    // Navigation over the visible view.
    bool first();
    bool last();
    bool next();
    bool prior();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int recNo() const { return current_ + 1; } // 1-based, 0 when empty
    bool setRecNo(int recNo);
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark bookmark) const;
    bool gotoBookmark(Bookmark bookmark); // raises platform::Error when the record is gone
    // Fields separated by ";", one value per field; moves to the first match of the view.
    bool locate(const QString &fields, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &fieldName, const QVariant &value, LocateOptions options = {});
    // Result field(s) of the first match, without moving: one value, or a QVariantList for several fields;
    // null when nothing matches.
    QVariant lookup(const QString &keyFields, const QVariantList &keyValues, const QString &resultFields) const;

    // Filter.
    void setFilter(const QString &expression); // raises platform::Error on a bad expression
    const QString &filter() const { return filterText_; }
    void setFiltered(bool filtered);
    bool isFiltered() const { return filtered_; }
    void setFilterOptions(FilterOptions options);
    FilterOptions filterOptions() const { return filterOptions_; }

    // Indexes.
    void addIndex(const QString &name, const QString &fields, bool descending = false, bool caseInsensitive = false);
    const std::vector<IndexDef> &indexDefs() const { return indexes_; }
    const IndexDef *findIndex(const QString &name) const; // case-insensitive
    void setIndexName(const QString &name);               // "" = natural order; raises on an unknown name
    const QString &indexName() const { return indexName_; }
    void setIndexFieldNames(const QString &fields); // ascending on fields separated by ";"
    const QString &indexFieldNames() const { return indexFieldNames_; }

    // Row access for grids, without moving the current record.
    int rowCount() const { return static_cast<int>(view_.size()); } // includes a record being inserted
    int currentRow() const { return current_; }
    bool setCurrentRow(int row);
    QVariant valueAt(int row, int fieldIndex) const;
    QString displayTextAt(int row, int fieldIndex) const;
    Bookmark bookmarkAt(int row) const;

    // Many records appended at once (a store filling itself): see BulkLoad below.
    class BulkLoad;

    // Observers.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return controlsDisabled_ > 0; }

    // The XML data-packet format. Loading closes the set, defines the fields from METADATA when it has
    // none (otherwise maps the file's fields by name), fills it and opens it. Saving replaces the file at once
    // (temporary file, then rename). Failures raise platform::Error.
    void loadFromFile(const QString &path);
    void saveToFile(const QString &path, FileAccess access = FileAccess::Default) const;
    void loadFromXml(const QByteArray &xml);
    QByteArray saveToXml() const;

    // Events.
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, onNewRecord, afterInsert;
    Event beforeEdit, afterEdit, beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete, beforeScroll, afterScroll;
    Event onCalcFields;

signals:
    void stateChanged();
    void currentChanged(int row);               // the current record moved (-1: none)
    void fieldChanged(int row, int fieldIndex); // one value of a row changed (while editing)
    void rowChanged(int row);                   // the values of a row changed (post, cancel)
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void viewAboutToBeReset();
    // open, close, empty, filter, sort, load, or the end of disabled controls (then both signals come after the
    // change: observers should read nothing between the two)
    void viewReset();

private:
    friend class Field;
    struct Record {
        quint64 id = 0;
        double order = 0; // natural order; a record inserted between two takes the middle
        RowValues values;
    };
    class ControlsGuard;

    // Field access of Field.
    QVariant fieldValue(int index) const;
    void setFieldValue(int index, const QVariant &value);

    Field &defineField(const QString &name, FieldType type, int size, bool calculated);
    void checkActive() const;
    void checkInactive() const;
    Record *currentRecord() const;
    std::unique_ptr<Record> newRecord();
    void appendLoaded(RowValues &&values);
    void calculateRecord(RowValues &values);

    bool fireBefore(const Event &event);
    void fireAfter(const Event &event);
    bool startInsert(bool appending);
    void setState(State state);
    void calculate(QVector<QVariant> &values);
    void commitPending();
    void reposition(Record *record);
    void dropPendingInsert();
    void checkNoLoadedRowOpen() const;
    bool scrollTo(int row);
    void checkRequired() const;
    void insertRecord(std::unique_ptr<Record> record, Record *before);
    void eraseRecord(Record *record);
    int naturalIndex(const Record *record) const;
    void calculateAll();
    void resetContent();

    bool accepts(const Record &record) const;
    bool lessThan(const Record &a, const Record &b) const;
    void setSortKeys(const QStringList &fieldNames, bool descending, bool caseInsensitive);
    void refreshView();
    void rebuildView();
    int sortedPosition(const Record &record) const;
    int rowOf(const Record *record) const;
    int rowOfBookmark(Bookmark bookmark) const;
    bool matches(const Record &record, const std::vector<int> &fields, const QVariantList &values,
                 LocateOptions options) const;
    std::vector<int> fieldIndexes(const QString &names) const;
    void bindFilter();

    void emitReset();
    void emitCurrent();
    bool quiet() const { return controlsDisabled_ > 0; }

    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<FieldType> types_;                 // the type of each field, for the records' values
    QHash<QString, Field *> fieldsByName_;         // case-folded name
    std::vector<std::unique_ptr<Record>> records_; // natural order (by Record::order)
    std::unique_ptr<Record> pending_;              // the record being inserted
    Record *pendingBefore_ = nullptr;              // the record it goes before, null when appended
    Record *pendingReturn_ = nullptr;              // the current record before the insert, again current on cancel
    std::vector<Record *> view_;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    State state_ = State::Inactive;
    State stateBeforeCalc_ = State::Inactive;
    QVector<QVariant> buffer_;                // values of the record being edited or inserted
    RowValues *loadedRow_ = nullptr;          // values of the record a bulk load is making
    QVector<QVariant> *calcTarget_ = nullptr; // values being calculated
    bool modified_ = false;
    quint64 nextId_ = 1;

    QString filterText_;
    std::shared_ptr<FilterExpression> filterExpr_;
    bool filtered_ = false;
    FilterOptions filterOptions_;

    std::vector<IndexDef> indexes_;
    QString indexName_;
    QString indexFieldNames_;
    struct SortKey {
        int field;
        bool descending;
        bool caseInsensitive;
    };
    std::vector<SortKey> sortKeys_;
    QCollator collator_, collatorCaseInsensitive_;

    int controlsDisabled_ = 0;
};

// Appends many records to an open record set at the end, as a store's load does, without the per-record cost of
// append/post: no insert, post or scroll events (onNewRecord still runs, for the defaults it gives), no signals,
// and the filter, the current index and the view are applied once, when the load finishes. Between beginRow()
// and endRow() the set is in Insert state on the new record, so its fields read and write as usual; endRow()
// checks required fields and computes calculated ones as post() does. A row still open when the load finishes
// is dropped. Observers hear nothing until the load finishes, then one reset.
//
//     RecordSet::BulkLoad load(set);
//     while (query.fetch()) {
//         load.beginRow();
//         load.setValue(idIndex, query.asInteger(0));
//         load.endRow();
//     }
//     load.finish(); // or let it go out of scope
class RecordSet::BulkLoad
{
public:
    // Posts or cancels a record being edited first (raises platform::Abort when a handler refuses).
    explicit BulkLoad(RecordSet &set);
    ~BulkLoad();
    BulkLoad(const BulkLoad &) = delete;
    BulkLoad &operator=(const BulkLoad &) = delete;

    void beginRow();
    // A value already in the field's storage form (FieldValue.h) is moved in as it is; any other is converted
    // as Field::setValue converts it.
    void setValue(int fieldIndex, QVariant &&value);
    // The same for a value of the field's own type, kept as it is without a QVariant (a text longer than a String
    // field is cut to its size); a value of another type is converted as setValue converts it.
    void setNull(int fieldIndex);
    void setInteger(int fieldIndex, int value);
    void setLargeInt(int fieldIndex, qint64 value);
    void setFloat(int fieldIndex, double value);
    void setCurrency(int fieldIndex, const Currency &value);
    void setBoolean(int fieldIndex, bool value);
    void setDate(int fieldIndex, const QDate &value);
    void setDateTime(int fieldIndex, const QDate &date, const QTime &time); // QDateTime(date, time), local time
    void setTime(int fieldIndex, const QTime &value);
    void setText(int fieldIndex, QStringView value);
    void endRow();
    // Ends the row as the new values of the record at `row` of the view, which keeps its place, instead of adding it.
    void endRowReplacing(int row);
    void finish();

private:
    // The field, when it takes a value of `type` as it is (raises for a calculated field).
    bool takes(int fieldIndex, FieldType type) const;

    RecordSet &set_;
    RowValues row_;
    int current_ = -1; // the current row before the load
    bool finished_ = false;
};

} // namespace platform
