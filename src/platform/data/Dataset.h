#pragma once

#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QHash>
#include <QMetaType>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace data {

class DataSource;
class UpdateSql;

// A query whose rows can be edited, inserted and deleted in memory (cached updates) and written
// back later through an UpdateSql, inside the caller's transaction.
//
// States: Inactive (closed), Browse, Edit (the current row is copied into an edit buffer) and
// Insert (a new row, in the buffer too). Each row has a status (Unmodified, Modified, Inserted,
// Deleted), its current values and an old-value snapshot: what the database holds, as far as the
// dataset knows.
//
// Events (hooks, each optional) fire in this order:
//   open      BeforeOpen, Browse, AfterOpen, AfterScroll (when not empty)
//   scroll    leave Edit/Insert first (post when modified, else cancel), BeforeScroll, move,
//             AfterScroll; nothing fires when the cursor stays where it is
//   edit      BeforeEdit, the row goes to the buffer, Edit, AfterEdit
//   insert    (leave Edit/Insert first) BeforeInsert, Insert, AfterInsert, AfterScroll; values set
//             in AfterInsert are defaults and do not count as changes of the user
//   post      every linked control writes its pending text, BeforePost (an exception, the silent
//             abort included, leaves the row in Edit/Insert with its values), the cache, Browse,
//             AfterPost. No SQL is sent.
//   cancel    BeforeCancel, the buffer is dropped (a new row disappears), Browse, AfterCancel
//   delete    BeforeDelete, the row goes, Browse, AfterDelete, AfterScroll
//   close     BeforeClose, the rows and the cache go, Inactive, AfterClose
//
// Post: an Unmodified row becomes Modified and takes its old snapshot now; a Modified row keeps
// its first snapshot; an Inserted row stays Inserted with null old values. Delete: an Inserted
// row vanishes with no SQL; any other row becomes Deleted (hidden from navigation) with its
// snapshot. oldValue() is null for an Inserted row, the snapshot for a Modified (or Deleted) row,
// and the current value of an Unmodified row (during an edit: the value before the edit).
//
// applyUpdates() posts a pending edit, then runs the update object's statements, in the order the
// rows were first changed, in the caller's open transaction (it never begins or commits one, and
// refuses to run outside one: DataError). Every modify or delete statement must touch exactly one
// row (UpdateConflict otherwise). When anything fails nothing in the cache is marked: the caller
// rolls back, and the cache is as it was, so the user can correct it and save again.
// commitUpdates(), after the caller's commit, makes the applied values the new snapshot: those
// rows become Unmodified and applied deletions go (a change made after the apply stays pending,
// against the applied values). cancelUpdates() reverts every change. Applying twice in one
// transaction sends each change once (an AfterPost that applies at once, then the save's own
// apply); the next apply sends again what a rolled-back transaction took away, and takes what a
// committed one wrote as saved.
//
// Fields are found by name ignoring case; when two columns share a name the first one wins.
// Reopening (close, open) discards the cache. Changing the SQL closes the dataset.
class Dataset {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class RowStatus { Unmodified, Modified, Inserted, Deleted };
    using Hook = std::function<void(Dataset&)>;

    explicit Dataset(Connection& db);
    ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    Connection& connection() const { return query_.connection(); }

    // SQL text and ":NAME" parameters, as in Query.
    const QStringList& lines() const { return query_.lines(); }
    void setLines(const QStringList& lines);
    void setSql(const QString& sql);
    void addLine(const QString& line);
    void clearSql();
    QString sql() const { return query_.sql(); }
    void setParam(const QString& name, const QVariant& value) { query_.setParam(name, value); }
    QVariant param(const QString& name) const { return query_.param(name); }
    QStringList paramNames() const { return query_.paramNames(); }

    // The statements that write the cache back (not owned).
    UpdateSql* updateObject() const { return update_; }
    void setUpdateObject(UpdateSql* update) { update_ = update; }

    Hook beforeOpen, afterOpen, beforeClose, afterClose;
    Hook beforeScroll, afterScroll;
    Hook beforeInsert, afterInsert, beforeEdit, afterEdit;
    Hook beforePost, afterPost, beforeCancel, afterCancel, beforeDelete, afterDelete;

    // Opening. open() on an open dataset does nothing; reopen() closes and opens.
    void open();
    void close();
    void reopen();
    bool isActive() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }

    // Navigation over the rows that are not Deleted (a new row being inserted counts). Rows are
    // numbered from 0. eof() is true after next() on the last row, bof() after prior() on the
    // first row or first(); both are true on an empty dataset.
    int recordCount() const { return int(visible_.size()); }
    bool isEmpty() const { return visible_.empty(); }
    int recNo() const { return cur_; }   // -1 when there is no current row
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);

    // Fields.
    int fieldCount() const { return int(names_.size()); }
    QString fieldName(int column) const { return names_.value(column); }
    int fieldIndex(const QString& name) const;   // -1 when there is no such field
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    QMetaType fieldType(int column) const;       // known from the open, rows or not
    QMetaType fieldType(const QString& name) const { return fieldType(requireField(name)); }
    bool isBlob(int column) const;               // byte arrays (bytea)

    // Values of the current row (the edit buffer while editing). DataError without a current row.
    QVariant value(const QString& name) const { return value(requireField(name)); }
    QVariant value(int column) const;
    bool isNull(const QString& name) const { return value(name).isNull(); }
    // Any row (the edit buffer for the row being edited), for grids.
    QVariant value(int row, int column) const;
    // Only in Edit or Insert. NULL for a null or invalid variant; other values are converted to
    // the field's type (DataError when they do not convert). Read-only fields refuse.
    void setValue(const QString& name, const QVariant& value) { setValue(requireField(name), value); }
    void setValue(int column, const QVariant& value);
    QVariant oldValue(const QString& name) const { return oldValue(requireField(name)); }
    QVariant oldValue(int column) const;
    RowStatus rowStatus() const { return rowStatus(cur_); }
    RowStatus rowStatus(int row) const;

    // Field properties for the controls. Kept by name across reopening, settable before open.
    void setDisplayFormat(const QString& name, const QString& format);
    QString displayFormat(const QString& name) const;
    QString displayFormat(int column) const { return displayFormat(fieldName(column)); }
    void setReadOnly(const QString& name, bool readOnly);
    bool isReadOnly(const QString& name) const;
    bool isReadOnly(int column) const { return isReadOnly(fieldName(column)); }

    // Changes of the row being edited since edit() or since insert()'s AfterInsert (its defaults
    // are not changes). Setting a value it already had changes nothing. All false in Browse.
    bool isModified() const;
    bool isFieldModified(int column) const;
    bool isFieldModified(const QString& name) const { return isFieldModified(requireField(name)); }
    // A blob field written during this edit (in whatever way).
    bool isBlobModified(int column) const;
    bool isBlobModified(const QString& name) const { return isBlobModified(requireField(name)); }

    // Editing. edit() on an empty dataset inserts. deleteRecord() in Insert cancels the new row.
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    // Leaves Edit/Insert: the controls write their text, then post when modified, else cancel.
    void checkBrowseMode();

    // The cache.
    bool updatesPending() const;
    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();

    // A save cut by a lost session may have committed before the loss or not at all. The next
    // apply, in the new session, asks the server what became of the cut transaction
    // (pg_xact_status): committed, what it wrote is taken as saved and not sent again; aborted,
    // it is sent again; still unknown (in progress), the apply fails with a DbError and the cache
    // stays as it is for a later try. takeRecovery() says (once) which of the first two happened.
    enum class Recovery { None, AlreadySaved, SentAgain };
    Recovery takeRecovery() { return std::exchange(recovery_, Recovery::None); }

private:
    friend class DataSource;

    struct Row {
        quint64 id = 0;                  // stable identity while the dataset is open
        // A row as the server sent it and never changed here is kept packed: each column's length
        // (-1 for NULL) and its binary value, one block, read on demand (a QVariant per value costs
        // several times the value). values is empty then; it is filled, and packed dropped, the
        // first time the row is edited, deleted or written.
        QByteArray packed;
        std::vector<QVariant> values;
        std::vector<QVariant> old;       // the snapshot of a Modified or Deleted row
        bool isNew = false;              // inserted since the last commitUpdates
        bool modified = false;
        bool deleted = false;
        bool posted = true;              // false for the new row before its first post
        quint64 seq = 0;                 // order of its first change
        // What the applies of the open transaction left in the database, the latest last. Each
        // apply is marked in the session, so that one undone by a rollback (to a savepoint too)
        // is recognised and its entry dropped.
        struct Applied {
            QString mark;
            bool exists = false;
            std::vector<QVariant> values;
        };
        std::vector<Applied> applied;
        bool isApplied() const { return !applied.empty(); }
    };

    QVariant cell(const Row& row, int column) const;
    std::vector<QVariant> cells(const Row& row) const;
    void unpack(Row& row) const;
    int requireField(const QString& name) const;
    void requireActive() const;
    void requireRow() const;
    Row& currentRow() { return rows_[size_t(visible_[size_t(cur_)])]; }
    const Row& currentRow() const { return rows_[size_t(visible_[size_t(cur_)])]; }
    RowStatus statusOf(const Row& row) const;
    std::vector<QVariant> nulls() const { return std::vector<QVariant>(names_.size()); }
    void fire(const Hook& hook) { if (hook) hook(*this); }

    void insertRow(bool atEnd);
    void postFlushed();
    void scrollTo(int target);
    void discardBuffer();
    void dropNewRow();
    void rebuild(quint64 keepId);
    void setState(State state);
    void settleApplied();
    void foldApplied();
    void forgetApplied();

    void attach(DataSource* source);
    void detach(DataSource* source);
    void flushLinks();
    template <typename F> void notify(F f);

    Query query_;
    UpdateSql* update_ = nullptr;
    State state_ = State::Inactive;

    QStringList names_;
    QHash<QString, int> index_;        // case-folded name -> first column with it
    std::vector<QMetaType> types_;
    std::vector<Oid> oids_;            // the server's type of each column, for packed rows
    ClientEncoding encoding_;          // the texts' encoding of packed rows
    QHash<QString, QString> formats_;  // case-folded name -> display format
    QSet<QString> readOnly_;           // case-folded names

    std::vector<Row> rows_;            // every row, Deleted ones too, in order
    std::vector<int> visible_;         // indexes into rows_ of the rows not Deleted
    int cur_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    quint64 nextId_ = 0;
    quint64 seq_ = 0;
    QString appliedXid_;               // the transaction of the applies that sent statements
    quint64 appliedSession_ = 0;       // the session they were sent in
    Recovery recovery_ = Recovery::None;

    std::vector<QVariant> buffer_;     // the row being edited
    std::vector<QVariant> base_;       // the buffer as the user got it
    std::vector<bool> blobWritten_;
    int insertFrom_ = -1;              // the current row before insert()

    std::vector<DataSource*> sources_;
};

} // namespace data
