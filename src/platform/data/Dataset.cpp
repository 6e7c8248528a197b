/*
 * Holds a query's result in memory, lets controls browse and edit it one row at a time, and keeps
 * posted changes in a cache until applyUpdates writes them inside an open transaction. On open,
 * each row is packed as binary column blocks and decoded only when read; the first change unpacks
 * it into QVariants for good. visible_ maps positions to entries of rows_, leaving deleted rows
 * out. Edits go into buffer_, with base_ as the values they started from; post copies the buffer
 * into the row and numbers its first change. applyUpdates records each write with a random mark
 * kept in a session setting and the transaction id, and settleApplied later uses them to keep,
 * fold or forget those writes. Every change reaches the attached DataSources through notify.
 */
#include "platform/data/Dataset.h"

#include "platform/data/DataSource.h"
#include "platform/data/DbError.h"
#include "platform/data/UpdateSql.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <malloc.h>
#include <optional>

namespace data {

namespace {

// Field names match regardless of case: the column index, display formats and read-only set all
// key on this folded form.
QString foldName(const QString& name)
{
    return name.toCaseFolded();
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // Nulls are compared by nullness alone, before value equality is tried: two nulls are equal,
    // and a null never equals a value.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

bool sameValues(const std::vector<QVariant>& a, const std::vector<QVariant>& b)
{
    // The four-iterator overload also requires equal lengths, so vectors of different sizes
    // compare as different.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameValue);
}

// After a large result or dataset goes, its memory goes back to the system: the C library keeps
// freed blocks for the process otherwise, and one wide search would leave the station hundreds of
// megabytes bigger for the rest of the day.
void devolveMemoria(size_t linhas)
{
    // Below 10000 rows the trim is skipped.
    if (linhas >= 10000)
        malloc_trim(0);
}

// Walks a packed row (each column: its length as a qint32, -1 for NULL, then its bytes), calling
// f(column, length, bytes) until f returns false.
template <typename F>
void percorre(const QByteArray& packed, F f)
{
    const char* p = packed.constData();
    const char* const end = p + packed.size();
    // c counts columns; a NULL column (length -1) moves the pointer past its length field only,
    // because of the max below.
    for (int c = 0; p < end; ++c) {
        qint32 length;
        std::memcpy(&length, p, sizeof length);
        p += sizeof length;
        if (!f(c, length, p))
            return;
        p += std::max(length, 0);
    }
}

} // namespace

Dataset::Dataset(Connection& db)
    : query_(db)
{
}

Dataset::~Dataset()
{
    const std::vector<DataSource*> sources = sources_;
    for (DataSource* s : sources)
        s->datasetDestroyed();
}

// ---- SQL -------------------------------------------------------------------------------------

void Dataset::setLines(const QStringList& lines)
{
    close();
    query_.setLines(lines);
}

void Dataset::setSql(const QString& sql)
{
    close();
    query_.setSql(sql);
}

void Dataset::addLine(const QString& line)
{
    close();
    query_.addLine(line);
}

void Dataset::clearSql()
{
    close();
    query_.clearSql();
}

// ---- opening ---------------------------------------------------------------------------------

void Dataset::open()
{
    if (isActive())
        return;
    fire(beforeOpen);
    Result result = query_.fetch();
    const int columns = PQnfields(result.get());
    const int count = PQntuples(result.get());
    // The encoding is read once here and used for every later decode of this result's packed
    // cells.
    encoding_ = connection().encoding();
    names_.clear();
    index_.clear();
    types_.clear();
    oids_.clear();
    for (int c = 0; c < columns; ++c) {
        names_.append(encoding_.decode(PQfname(result.get(), c)));
        oids_.push_back(PQftype(result.get(), c));
        types_.push_back(pg::metaTypeFor(oids_.back()));
    }
    // the first of two columns with one name wins
    for (int c = columns - 1; c >= 0; --c)
        index_.insert(foldName(names_[c]), c);
    rows_.clear();
    rows_.reserve(size_t(count));
    for (int r = 0; r < count; ++r) {
        qsizetype size = 0;
        // Each column takes a 4-byte length plus its bytes; a NULL takes only the length. Example:
        // an 8-byte value and a NULL pack into 4+8+4 = 16 bytes.
        for (int c = 0; c < columns; ++c)
            size += qsizetype(sizeof(qint32)) + (PQgetisnull(result.get(), r, c) ? 0 : PQgetlength(result.get(), r, c));
        Row row;
        // nextId_ is never reset, so ids stay unique over the dataset's life; rebuild and the
        // erase calls find rows by id after the vector has moved them.
        row.id = ++nextId_;
        row.packed = QByteArray(size, Qt::Uninitialized);
        char* p = row.packed.data();
        for (int c = 0; c < columns; ++c) {
            const qint32 length = PQgetisnull(result.get(), r, c) ? -1 : PQgetlength(result.get(), r, c);
            std::memcpy(p, &length, sizeof length);
            p += sizeof length;
            // A zero-length value writes no bytes but keeps its length 0, which tells it apart
            // from NULL (-1).
            if (length > 0) {
                std::memcpy(p, PQgetvalue(result.get(), r, c), size_t(length));
                p += length;
            }
        }
        rows_.push_back(std::move(row));
    }
    // The result is freed before the trim, so the trim can hand its memory back.
    result.reset();
    devolveMemoria(size_t(count));   // the result's own copy of the rows is gone
    seq_ = 0;
    // rows_ was already cleared, so this only drops the remembered transaction id of earlier
    // applies.
    forgetApplied();
    // rebuild(0) leaves cur_ alone; the current row is set just below.
    rebuild(0);
    cur_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    state_ = State::Browse;
    // Controls hear Active before afterOpen runs, and afterScroll fires only when there is a row.
    notify([](DataSource* s) { s->notify(DataSource::Event::Active); });
    fire(afterOpen);
    if (!isEmpty())
        fire(afterScroll);
}

void Dataset::close()
{
    if (!isActive())
        return;
    fire(beforeClose);
    // An edit in progress is dropped without the cancel events.
    discardBuffer();
    forgetApplied();
    const size_t linhas = rows_.size();
    // Swapping with an empty vector releases the capacity, which clear would keep.
    std::vector<Row>().swap(rows_);
    std::vector<int>().swap(visible_);
    names_.clear();
    index_.clear();
    types_.clear();
    cur_ = -1;
    bof_ = eof_ = true;
    state_ = State::Inactive;
    devolveMemoria(linhas);
    notify([](DataSource* s) { s->notify(DataSource::Event::Active); });
    fire(afterClose);
}

void Dataset::reopen()
{
    close();
    open();
}

// ---- navigation ------------------------------------------------------------------------------

void Dataset::first()
{
    // checkBrowseMode posts or cancels a pending edit before the cursor moves.
    checkBrowseMode();
    scrollTo(0);
    bof_ = true;
    eof_ = isEmpty();
}

void Dataset::last()
{
    checkBrowseMode();
    // On an empty dataset the target is -1, and scrollTo returns before clamping.
    scrollTo(recordCount() - 1);
    eof_ = true;
    bof_ = isEmpty();
}

void Dataset::next()
{
    checkBrowseMode();
    // At the last row, next only sets eof; no scroll events are fired.
    if (cur_ + 1 >= recordCount()) {
        eof_ = true;
        return;
    }
    scrollTo(cur_ + 1);
    bof_ = eof_ = false;
}

void Dataset::prior()
{
    checkBrowseMode();
    if (cur_ <= 0) {
        bof_ = true;
        return;
    }
    scrollTo(cur_ - 1);
    bof_ = eof_ = false;
}

void Dataset::moveTo(int row)
{
    checkBrowseMode();
    scrollTo(row);
    bof_ = eof_ = isEmpty();
}

void Dataset::scrollTo(int target)
{
    requireActive();
    if (isEmpty())
        return;
    // Out-of-range targets land on the nearest row: with 5 rows, a target of 9 becomes 4. Moving
    // to the current row fires nothing.
    target = std::clamp(target, 0, recordCount() - 1);
    if (target == cur_)
        return;
    fire(beforeScroll);
    cur_ = target;
    notify([](DataSource* s) { s->notify(DataSource::Event::Scrolled); });
    fire(afterScroll);
}

// ---- fields ----------------------------------------------------------------------------------

int Dataset::fieldIndex(const QString& name) const
{
    return index_.value(foldName(name), -1);
}

int Dataset::requireField(const QString& name) const
{
    const int column = fieldIndex(name);
    if (column < 0)
        throw DataError(QStringLiteral("Campo %1 não encontrado").arg(name));
    return column;
}

QMetaType Dataset::fieldType(int column) const
{
    // Out of range yields an invalid QMetaType, and setValue then skips conversion.
    return column >= 0 && column < int(types_.size()) ? types_[size_t(column)] : QMetaType();
}

bool Dataset::isBlob(int column) const
{
    return fieldType(column) == QMetaType::fromType<QByteArray>();
}

void Dataset::requireActive() const
{
    if (!isActive())
        throw DataError(QStringLiteral("Consulta fechada"));
}

void Dataset::requireRow() const
{
    requireActive();
    if (cur_ < 0)
        throw DataError(QStringLiteral("Consulta sem registro corrente"));
}

// A value of a row, read from its packed block when it was never changed here.
QVariant Dataset::cell(const Row& row, int column) const
{
    // A null packed block means the row was unpacked and values holds its data.
    if (row.packed.isNull())
        return row.values[size_t(column)];
    QVariant v;
    percorre(row.packed, [&](int c, qint32 length, const char* bytes) {
        // Earlier columns are skipped, the walk stops at the wanted one, and a NULL leaves v as an
        // invalid QVariant.
        if (c < column)
            return true;
        if (length >= 0)
            v = pg::fromBinary(oids_[size_t(c)], bytes, length, encoding_);
        return false;
    });
    return v;
}

std::vector<QVariant> Dataset::cells(const Row& row) const
{
    if (row.packed.isNull())
        return row.values;
    std::vector<QVariant> v(names_.size());
    percorre(row.packed, [&](int c, qint32 length, const char* bytes) {
        if (length >= 0)
            v[size_t(c)] = pg::fromBinary(oids_[size_t(c)], bytes, length, encoding_);
        // Returning false after the last column ends the walk.
        return c + 1 < int(v.size());
    });
    return v;
}

void Dataset::unpack(Row& row) const
{
    if (row.packed.isNull())
        return;
    // Once unpacked, a row keeps its values as QVariants and is never packed again.
    row.values = cells(row);
    row.packed = QByteArray();
}

QVariant Dataset::value(int column) const
{
    requireRow();
    if (column < 0 || column >= fieldCount())
        throw DataError(QStringLiteral("Coluna %1 não existe").arg(column));
    // While editing, the current row reads from the buffer, so controls see typed values before
    // the post.
    return isEditing() ? buffer_[size_t(column)] : cell(currentRow(), column);
}

QVariant Dataset::value(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= fieldCount())
        throw DataError(QStringLiteral("Linha %1, coluna %2 não existe").arg(row).arg(column));
    // row is a visible position; visible_ turns it into an index into rows_.
    if (isEditing() && row == cur_)
        return buffer_[size_t(column)];
    return cell(rows_[size_t(visible_[size_t(row)])], column);
}

void Dataset::setValue(int column, const QVariant& value)
{
    requireRow();
    if (column < 0 || column >= fieldCount())
        throw DataError(QStringLiteral("Coluna %1 não existe").arg(column));
    if (!isEditing())
        throw DataError(QStringLiteral("O campo %1 só pode ser alterado em edição ou inclusão").arg(fieldName(column)));
    if (isReadOnly(column))
        throw DataError(QStringLiteral("O campo %1 não pode ser alterado").arg(fieldName(column)));
    QVariant v;
    // Null-like values are stored as an invalid QVariant. Others are converted to the column's
    // type, and a conversion that produces a null is stored as an invalid QVariant too.
    if (!pg::isNullValue(value)) {
        v = value;
        const QMetaType type = fieldType(column);
        if (type.isValid() && v.metaType() != type && !v.convert(type))
            throw DataError(QStringLiteral("Valor inválido para o campo %1: %2").arg(fieldName(column), value.toString()));
        if (pg::isNullValue(v))
            v = QVariant();
    }
    // The blob flag is set before the equality check, so writing identical bytes still counts for
    // isBlobModified.
    if (isBlob(column))
        blobWritten_[size_t(column)] = true;
    // An unchanged value fires no Record event.
    if (sameValue(buffer_[size_t(column)], v))
        return;
    buffer_[size_t(column)] = v;
    notify([column](DataSource* s) { s->notify(DataSource::Event::Record, column); });
}

QVariant Dataset::oldValue(int column) const
{
    requireRow();
    if (column < 0 || column >= fieldCount())
        throw DataError(QStringLiteral("Coluna %1 não existe").arg(column));
    const Row& row = currentRow();
    // A new row has no old values; a changed or deleted row returns the snapshot taken at its
    // first change; otherwise the stored values are still the old ones.
    if (row.isNew)
        return {};
    if (row.modified || row.deleted)
        return row.old[size_t(column)];
    return cell(row, column);
}

Dataset::RowStatus Dataset::statusOf(const Row& row) const
{
    if (row.deleted)
        return RowStatus::Deleted;
    if (row.isNew)
        return RowStatus::Inserted;
    return row.modified ? RowStatus::Modified : RowStatus::Unmodified;
}

Dataset::RowStatus Dataset::rowStatus(int row) const
{
    requireActive();
    if (row < 0 || row >= recordCount())
        throw DataError(QStringLiteral("Linha %1 não existe").arg(row));
    return statusOf(rows_[size_t(visible_[size_t(row)])]);
}

void Dataset::setDisplayFormat(const QString& name, const QString& format)
{
    if (format.isEmpty())
        formats_.remove(foldName(name));
    else
        formats_.insert(foldName(name), format);
}

QString Dataset::displayFormat(const QString& name) const
{
    return formats_.value(foldName(name));
}

void Dataset::setReadOnly(const QString& name, bool readOnly)
{
    if (readOnly)
        readOnly_.insert(foldName(name));
    else
        readOnly_.remove(foldName(name));
}

bool Dataset::isReadOnly(const QString& name) const
{
    return readOnly_.contains(foldName(name));
}

bool Dataset::isModified() const
{
    // Comparing with base_ means a field changed and then changed back does not count as modified.
    return isEditing() && !sameValues(buffer_, base_);
}

bool Dataset::isFieldModified(int column) const
{
    return isEditing() && column >= 0 && column < fieldCount()
        && !sameValue(buffer_[size_t(column)], base_[size_t(column)]);
}

bool Dataset::isBlobModified(int column) const
{
    return isEditing() && column >= 0 && column < fieldCount() && blobWritten_[size_t(column)];
}

// ---- editing ---------------------------------------------------------------------------------

void Dataset::setState(State state)
{
    if (state_ == state)
        return;
    state_ = state;
    notify([](DataSource* s) { s->notify(DataSource::Event::State); });
}

void Dataset::discardBuffer()
{
    buffer_.clear();
    base_.clear();
    blobWritten_.clear();
}

void Dataset::edit()
{
    requireActive();
    if (isEditing())
        return;
    // Editing an empty dataset starts an insert instead.
    if (isEmpty()) {
        insert();
        return;
    }
    fire(beforeEdit);
    buffer_ = cells(currentRow());
    base_ = buffer_;
    blobWritten_.assign(names_.size(), false);
    setState(State::Edit);
    fire(afterEdit);
}

void Dataset::insert()
{
    insertRow(false);
}

void Dataset::append()
{
    insertRow(true);
}

void Dataset::insertRow(bool atEnd)
{
    requireActive();
    checkBrowseMode();
    fire(beforeInsert);
    Row row;
    row.id = ++nextId_;
    row.values = nulls();
    row.isNew = true;
    row.posted = false;
    // a new row goes before the current one, or at the end
    const size_t at = atEnd || cur_ < 0 ? rows_.size() : size_t(visible_[size_t(cur_)]);
    rows_.insert(rows_.begin() + std::ptrdiff_t(at), std::move(row));
    // Remembered so dropNewRow can return the cursor to where the insert started.
    insertFrom_ = cur_;
    // Passing the new id makes the new row the current one.
    rebuild(nextId_);
    buffer_ = nulls();
    base_ = buffer_;
    blobWritten_.assign(names_.size(), false);
    bof_ = eof_ = false;
    setState(State::Insert);
    notify([](DataSource* s) { s->notify(DataSource::Event::Dataset); });
    try {
        fire(afterInsert);
    } catch (...) {
        // a new row whose defaults failed is not left behind
        dropNewRow();
        throw;
    }
    // the defaults are the starting point, not changes
    base_ = buffer_;
    blobWritten_.assign(names_.size(), false);
    fire(afterScroll);
}

void Dataset::dropNewRow()
{
    const quint64 id = currentRow().id;
    rows_.erase(std::find_if(rows_.begin(), rows_.end(), [id](const Row& r) { return r.id == id; }));
    rebuild(0);
    // The cursor goes back to where the insert started, clamped: an insert into an empty dataset
    // had insertFrom_ -1, which becomes 0.
    cur_ = isEmpty() ? -1 : std::clamp(insertFrom_, 0, recordCount() - 1);
    bof_ = eof_ = isEmpty();
    discardBuffer();
    setState(State::Browse);
    notify([](DataSource* s) { s->notify(DataSource::Event::Dataset); });
}

void Dataset::flushLinks()
{
    notify([](DataSource* s) { s->updateData(); });
}

void Dataset::post()
{
    requireActive();
    if (!isEditing())
        return;
    // Controls write their pending text first; a throw from one of them stops the post.
    flushLinks();
    postFlushed();
}

void Dataset::postFlushed()
{
    if (!isEditing())
        return;
    // A beforePost handler may itself post or cancel, so the state is checked again.
    fire(beforePost);
    if (!isEditing())
        return;
    Row& row = currentRow();
    // Unpacked so that values can be replaced by the buffer.
    unpack(row);
    if (state_ == State::Edit) {
        // Only the first change of a loaded row snapshots old, so later edits keep the values the
        // database had before any of them.
        if (!row.isNew && !row.modified) {
            row.old = row.values;
            row.modified = true;
        }
    } else {
        // A new row counts for applyUpdates only once it has been posted.
        row.posted = true;
    }
    // seq is given once, at the row's first change, and orders the statements in applyUpdates.
    if (row.seq == 0)
        row.seq = ++seq_;
    row.values = buffer_;
    discardBuffer();
    setState(State::Browse);
    notify([](DataSource* s) { s->notify(DataSource::Event::Record, -1); });
    fire(afterPost);
}

void Dataset::cancel()
{
    requireActive();
    if (!isEditing())
        return;
    fire(beforeCancel);
    // beforeCancel may end the edit itself, hence the second check.
    if (!isEditing())
        return;
    if (state_ == State::Insert) {
        dropNewRow();
    } else {
        discardBuffer();
        setState(State::Browse);
        notify([](DataSource* s) { s->notify(DataSource::Event::Record, -1); });
    }
    fire(afterCancel);
}

void Dataset::checkBrowseMode()
{
    requireActive();
    if (!isEditing())
        return;
    flushLinks();
    // An edit with no real change is cancelled, which also drops an untouched new row.
    if (isModified())
        postFlushed();
    else
        cancel();
}

void Dataset::deleteRecord()
{
    requireActive();
    // Deleting during an insert only cancels the insert.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (isEmpty())
        throw DataError(QStringLiteral("Não há registro para excluir"));
    fire(beforeDelete);
    discardBuffer();
    const int position = cur_;
    Row& row = currentRow();
    // A new row that was already applied stays, marked deleted, so the next apply sends a delete
    // for it.
    if (row.isNew && !row.isApplied()) {
        // never reached the database: it simply goes
        const quint64 id = row.id;
        rows_.erase(std::find_if(rows_.begin(), rows_.end(), [id](const Row& r) { return r.id == id; }));
    } else {
        unpack(row);
        // First change of a loaded row: its current values become the old snapshot.
        if (!row.isNew && !row.modified)
            row.old = row.values;
        row.deleted = true;
        if (row.seq == 0)
            row.seq = ++seq_;
    }
    rebuild(0);
    // The cursor stays at the same position, or moves to the new last row.
    cur_ = isEmpty() ? -1 : std::min(position, recordCount() - 1);
    bof_ = eof_ = isEmpty();
    setState(State::Browse);
    notify([](DataSource* s) { s->notify(DataSource::Event::Dataset); });
    fire(afterDelete);
    fire(afterScroll);
}

// rebuilds the visible rows; keepId, when set, becomes the current row
void Dataset::rebuild(quint64 keepId)
{
    visible_.clear();
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (!rows_[i].deleted) {
            // keepId 0 matches no row, so cur_ is left as it was.
            if (keepId && rows_[i].id == keepId)
                cur_ = int(visible_.size());
            visible_.push_back(int(i));
        }
    }
}

// ---- the cache -------------------------------------------------------------------------------

bool Dataset::updatesPending() const
{
    return std::any_of(rows_.begin(), rows_.end(), [](const Row& r) {
        return r.posted && (r.isNew || r.modified || r.deleted);
    });
}

void Dataset::applyUpdates()
{
    requireActive();
    checkBrowseMode();
    const bool anything = std::any_of(rows_.begin(), rows_.end(), [](const Row& r) {
        // Rows with earlier applies also count, because settling them may require sending them
        // again.
        return r.posted && (r.isNew || r.modified || r.deleted || r.isApplied());
    });
    if (!anything)
        return;
    if (!update_)
        throw DataError(QStringLiteral("A consulta não tem comandos de gravação"));
    if (!connection().inTransaction())
        throw DataError(QStringLiteral("A gravação das alterações precisa de uma transação aberta"));
    // Settled first, so every applied history reflects what the database really holds before the
    // steps are chosen.
    settleApplied();

    // what each changed row needs, in the order of the first changes
    struct Step {
        size_t row;
        UpdateSql::Kind kind;
        std::vector<QVariant> old;
    };
    std::vector<Step> steps;
    std::vector<size_t> order;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].posted && (rows_[i].isNew || rows_[i].modified || rows_[i].deleted || rows_[i].isApplied()))
            order.push_back(i);
    }
    // Stable, so rows with equal seq keep their order in rows_.
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return rows_[a].seq < rows_[b].seq; });
    for (size_t i : order)
        unpack(rows_[i]);
    for (size_t i : order) {
        const Row& r = rows_[i];
        // the row as the database holds it now, and as it should be
        bool inDb = true;
        std::vector<QVariant> dbValues;
        if (r.isApplied()) {
            inDb = r.applied.back().exists;
            dbValues = r.applied.back().values;
        } else if (r.isNew) {
            inDb = false;
        } else {
            dbValues = r.modified || r.deleted ? r.old : r.values;
        }
        const bool wanted = !r.deleted;
        if (!inDb && wanted)
            steps.push_back({i, UpdateSql::Kind::Insert, {}});
        else if (inDb && !wanted)
            steps.push_back({i, UpdateSql::Kind::Delete, dbValues});
        else if (inDb && wanted && (r.isApplied() ? !sameValues(r.values, r.applied.back().values) : r.modified))
            steps.push_back({i, UpdateSql::Kind::Modify, dbValues});
    }
    if (steps.empty())
        return;

    // every statement is bound before the first one is sent
    auto lookup = [this](const QString& name) { return fieldIndex(name); };
    // One plan per kind, indexed by int(kind), built once and reused for every row of that kind.
    std::optional<UpdateSql::Plan> plans[3];
    for (const Step& s : steps) {
        if (!plans[int(s.kind)])
            plans[int(s.kind)] = update_->plan(s.kind, lookup);
    }
    for (const Step& s : steps) {
        UpdateSql::Returned returned;
        // The current values are written, and s.old carries the values the database holds, for the
        // statement to find its row.
        update_->run(connection(), *plans[int(s.kind)], rows_[s.row].values, s.old, &returned);
        // what the statement gave back is what the database holds now (a row version ...)
        for (const auto& [name, value] : returned) {
            const int column = fieldIndex(name);
            if (column >= 0)
                rows_[s.row].values[size_t(column)] = value;
        }
    }

    // the apply's mark joins the session's list (a rollback takes it out again); marks of applies
    // settled since leave it
    const QString mark = QString::number(QRandomGenerator::global()->generate64(), 16);
    QStringList retired = connection().takeRetiredApplyMarks();
    // One statement reads the transaction id and rewrites the list of marks: empty and retired
    // marks go, the new one is added. Example: list "a,b", retired "a", mark "c" gives "b,c".
    Result xid = connection().exec(
        QStringLiteral("SELECT pg_current_xact_id()::text,\n"
                       "       set_config('balanca.aplicacoes',\n"
                       "                  array_to_string(array(SELECT m FROM unnest(string_to_array(current_setting('balanca.aplicacoes', true), ',')) m\n"
                       "                                        WHERE m <> '' AND m <> ALL(string_to_array($1, ','))) || $2::text, ','),\n"
                       "                  false)"),
        {retired.join(QLatin1Char(',')), mark});
    const QString transaction = QString::fromLatin1(PQgetvalue(xid.get(), 0, 0));

    // everything went through: remember what the database holds now
    for (const Step& s : steps) {
        Row& r = rows_[s.row];
        // Entries are added only after every statement and the mark update succeeded; a throw
        // earlier leaves the applied histories untouched.
        r.applied.push_back({mark, !r.deleted, r.values});
    }
    appliedXid_ = transaction;
    // The session is remembered so settleApplied can tell a reconnection apart from the same
    // session.
    appliedSession_ = connection().session();
}

// The applies of the open transaction stand (kept) unless a rollback to a savepoint undid the
// latest ones (those entries go: sent again). When the transaction is over, its applies either
// committed (folded into the snapshot as commitUpdates would have) or were rolled back
// (forgotten: sent again).
void Dataset::settleApplied()
{
    if (!std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.isApplied(); }))
        return;
    if (appliedSession_ != connection().session()) {
        // the session of the applies is gone, and its marks with it: the server still knows
        // whether their transaction committed
        // an id the server has not reached (it came back without the transaction: a crash
        // before the commit reached its log) never committed
        Result r = connection().exec(QStringLiteral("SELECT CASE WHEN CAST($1 AS xid8) >= pg_snapshot_xmax(pg_current_snapshot()) THEN 'aborted'\n"
                                                    "            ELSE pg_xact_status(CAST($1 AS xid8)) END"),
                                     {appliedXid_});
        const QString status = PQgetisnull(r.get(), 0, 0) ? QString() : QString::fromLatin1(PQgetvalue(r.get(), 0, 0));
        if (status == QLatin1String("committed")) {
            foldApplied();
            recovery_ = Recovery::AlreadySaved;
        } else if (status == QLatin1String("aborted")) {
            const quint64 keep = cur_ >= 0 ? currentRow().id : 0;
            forgetApplied();
            // a new row deleted after the lost apply never reached the database
            rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](const Row& row) { return row.isNew && row.deleted; }),
                        rows_.end());
            rebuild(keep);
            recovery_ = Recovery::SentAgain;
        } else {
            throw DbError(QStringLiteral("08007"),
                          QStringLiteral("Não foi possível saber se a gravação interrompida pela queda da conexão foi concluída: "
                                         "tente gravar de novo em instantes."),
                          QStringLiteral("pg_xact_status(%1) = %2").arg(appliedXid_, status.isEmpty() ? QStringLiteral("NULL") : status));
        }
        return;
    }
    Result r = connection().exec(QStringLiteral("SELECT pg_current_xact_id_if_assigned()::text, current_setting('balanca.aplicacoes', true)"));
    // The first column reads as empty when no transaction id is assigned yet.
    const QString current = QString::fromLatin1(PQgetvalue(r.get(), 0, 0));
    const QStringList live = QString::fromLatin1(PQgetvalue(r.get(), 0, 1)).split(QLatin1Char(','), Qt::SkipEmptyParts);

    const quint64 keep = cur_ >= 0 ? currentRow().id : 0;
    std::vector<Row> kept;
    kept.reserve(rows_.size());
    bool anyApplied = false;
    for (Row& row : rows_) {
        // Entries are popped from the newest while their mark is gone from the list, as after a
        // rollback to a savepoint that undid the latest applies.
        while (row.isApplied() && !live.contains(row.applied.back().mark))
            row.applied.pop_back();
        // a new row deleted after an apply that was undone never reached the database after all
        if (!row.isApplied() && row.isNew && row.deleted)
            continue;
        anyApplied = anyApplied || row.isApplied();
        kept.push_back(std::move(row));
    }
    rows_ = std::move(kept);
    rebuild(keep);
    // The transaction has changed while marks survived in the list: it committed, so the applies
    // are folded in.
    if (!anyApplied)
        forgetApplied();
    else if (current != appliedXid_)
        foldApplied();
}

void Dataset::foldApplied()
{
    const quint64 keep = cur_ >= 0 ? currentRow().id : 0;
    std::vector<Row> kept;
    kept.reserve(rows_.size());
    for (Row& r : rows_) {
        if (r.isApplied()) {
            // Every mark is retired so the next apply takes it out of the session's list.
            for (const Row::Applied& a : r.applied)
                connection().retireApplyMark(a.mark);
            const Row::Applied last = std::move(r.applied.back());
            r.applied.clear();
            // The last apply removed the row from the database, so it leaves the cache.
            if (!last.exists)
                continue;   // deleted in the database
            r.isNew = false;
            // The row now counts as loaded, with the last applied values as old; it stays modified
            // only if later edits differ from them.
            r.modified = !r.deleted && !sameValues(r.values, last.values);
            r.old = last.values;
            if (!r.modified && !r.deleted) {
                r.old.clear();
                // seq 0 means no pending change, so the row takes no part in the next apply.
                r.seq = 0;
            }
        }
        kept.push_back(std::move(r));
    }
    rows_ = std::move(kept);
    rebuild(keep);
    forgetApplied();
}

// Forgets the applies of the transaction (the caller has settled what they left).
void Dataset::forgetApplied()
{
    for (Row& r : rows_) {
        for (const Row::Applied& a : r.applied)
            connection().retireApplyMark(a.mark);
        r.applied.clear();
    }
    appliedXid_.clear();
}

void Dataset::commitUpdates()
{
    if (!isActive())
        return;
    foldApplied();
    notify([](DataSource* s) { s->notify(DataSource::Event::Dataset); });
}

void Dataset::cancelUpdates()
{
    if (!isActive())
        return;
    cancel();
    const quint64 keep = cur_ >= 0 ? currentRow().id : 0;
    const int position = cur_;
    std::vector<Row> kept;
    kept.reserve(rows_.size());
    for (Row& r : rows_) {
        // New rows go; changed or deleted rows get their old values back.
        if (r.isNew)
            continue;
        if (r.modified || r.deleted)
            r.values = r.old;
        r.old.clear();
        r.modified = r.deleted = false;
        for (const Row::Applied& a : r.applied)
            connection().retireApplyMark(a.mark);
        r.applied.clear();
        r.seq = 0;
        kept.push_back(std::move(r));
    }
    rows_ = std::move(kept);
    // cur_ is set to -1 so the check below can see whether the kept row survived; when it was a
    // new row, the old position is used, clamped.
    cur_ = -1;
    rebuild(keep);
    if (cur_ < 0)
        cur_ = isEmpty() ? -1 : std::clamp(position, 0, recordCount() - 1);
    bof_ = eof_ = isEmpty();
    forgetApplied();
    notify([](DataSource* s) { s->notify(DataSource::Event::Dataset); });
}

// ---- data sources ----------------------------------------------------------------------------

void Dataset::attach(DataSource* source)
{
    // A source attached twice is listed, and told, only once.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void Dataset::detach(DataSource* source)
{
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

template <typename F>
void Dataset::notify(F f)
{
    // a source may go away while the others are told
    const std::vector<DataSource*> sources = sources_;
    for (DataSource* s : sources) {
        if (std::find(sources_.begin(), sources_.end(), s) != sources_.end())
            f(s);
    }
}

} // namespace data
