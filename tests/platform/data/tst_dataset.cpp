/*
 * Tests a dataset that caches row changes in memory and writes them back through an update
 * object's modify, insert and delete statements. Each test starts from a rebuilt three-row table
 * and a fresh dataset. Most cases are scripts that `run` plays against the dataset. The update
 * object's trace renders each statement it sends into `sent_`, and `dbRows` reads the table back,
 * so a case checks what was sent and what was stored. Other tests cover failed and conflicting
 * applies, the order of hooks, field lookup and conversion, and how a DataSource relays the
 * dataset's changes to its linked controls.
 */
#include "support/TestDb.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/data/DbError.h"
#include "platform/data/UpdateSql.h"
#include "platform/widgets/Guard.h"

#include <QtTest>

#include <memory>
#include <optional>

using data::Dataset;
using data::UpdateSql;

namespace {

// Three weighings; the list names its columns with quoted aliases, like the register's list.
const char* const kFixture =
    "DROP TABLE IF EXISTS pesagem_t;"
    "CREATE TABLE pesagem_t (id_pesagem int PRIMARY KEY, placa varchar(8) NOT NULL,"
    "                        peso_bruto numeric(12,1), tara numeric(12,1) CHECK (tara >= 0), foto bytea);"
    "INSERT INTO pesagem_t VALUES (1, 'AAA1111', 1000, 400, NULL), (2, 'BBB2222', 0, 350, NULL),"
    "                             (3, 'CCC3333', 28000, 9000, NULL);";

// Field names come from the aliases, so the dataset has five fields in this order: "Número
// Pesagem", "Placa", "Peso Bruto (Kg)", "Tara (Kg)" and foto, with indexes 0 to 4. `:DESDE` is 0
// in newDataset, which shows all three rows; scripts set it to 100 to get an empty result.
const QStringList kSelect = {
    QStringLiteral("SELECT /*PRG# 3284*/ id_pesagem \"Número Pesagem\", placa \"Placa\", peso_bruto \"Peso Bruto (Kg)\","),
    QStringLiteral("       tara \"Tara (Kg)\", foto"),
    QStringLiteral("  FROM pesagem_t"),
    QStringLiteral(" WHERE id_pesagem >= :DESDE"),
    QStringLiteral(" ORDER BY id_pesagem"),
};
// Parameters name the fields by their aliases, quoted where these hold spaces or parentheses. foto
// is not inserted. render lists the bound values in parameter order, so "I 4 NEW4444 0 0" reads as
// id, placa, gross weight and tare.
const QStringList kInsert = {
    QStringLiteral("INSERT /*PRG# 3284*/ INTO pesagem_t (id_pesagem, placa, peso_bruto, tara)"),
    QStringLiteral("VALUES (:\"Número Pesagem\", :Placa, :\"Peso Bruto (Kg)\", :\"Tara (Kg)\")"),
};
// `:placa` in lower case still binds the field "Placa". `:"OLD_Número Pesagem"` binds the row's
// snapshot rather than its current value, so a changed key still finds the stored row. A rendered
// UPDATE therefore reads id, placa, gross, tare, old id.
const QStringList kModify = {
    QStringLiteral("UPDATE /*PRG# 3284*/ pesagem_t SET id_pesagem = :\"Número Pesagem\", placa = :placa,"),
    QStringLiteral("       peso_bruto = :\"Peso Bruto (Kg)\", tara = :\"Tara (Kg)\""),
    QStringLiteral(" WHERE id_pesagem = :\"OLD_Número Pesagem\""),
};
// Only the snapshot key is bound, so a delete renders as "D" followed by a single id.
const QStringList kDelete = {
    QStringLiteral("DELETE /*PRG# 3284*/ FROM pesagem_t WHERE id_pesagem = :\"OLD_Número Pesagem\""),
};

// The "set" step turns "-" into a null, so scripts write and compare nulls the same way.
QString text(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("-") : v.toString();
}

// Gives the names that the "status" step and failure messages compare.
QString statusName(Dataset::RowStatus s)
{
    switch (s) {
    case Dataset::RowStatus::Unmodified: return QStringLiteral("Unmodified");
    case Dataset::RowStatus::Modified: return QStringLiteral("Modified");
    case Dataset::RowStatus::Inserted: return QStringLiteral("Inserted");
    case Dataset::RowStatus::Deleted: return QStringLiteral("Deleted");
    }
    // Reached only for a value outside the four enumerators; the empty name then matches no script
    // word.
    return {};
}

// Gives the names used by the "state" step and by the hook log, as in "AfterEdit:Edit".
QString stateName(Dataset::State s)
{
    switch (s) {
    case Dataset::State::Inactive: return QStringLiteral("Inactive");
    case Dataset::State::Browse: return QStringLiteral("Browse");
    case Dataset::State::Edit: return QStringLiteral("Edit");
    case Dataset::State::Insert: return QStringLiteral("Insert");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

// "U 7 CCC3333 28000 9000 3": the statement's kind and its values in the order of the names.
QString render(const UpdateSql::Statement& s)
{
    QStringList parts{s.kind == UpdateSql::Kind::Insert ? QStringLiteral("I")
                      : s.kind == UpdateSql::Kind::Modify ? QStringLiteral("U") : QStringLiteral("D")};
    for (const QVariant& v : s.values)
        parts << text(v);
    return parts.join(QLatin1Char(' '));
}

// Every visible row with its status, values and old values: equal dumps, equal caches.
QStringList dumpCache(Dataset& ds)
{
    QStringList out;
    // oldValue reads only the current row, so the loop has to move onto each row. The starting row
    // is kept so that the dump leaves the cursor where it found it. It is -1 on an empty dataset,
    // and then nothing is restored.
    const int keep = ds.recNo();
    // Goes over only the rows the dataset still shows; rows deleted in the cache are not counted
    // by recordCount.
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList values, old;
        for (int c = 0; c < ds.fieldCount(); ++c)
            values << text(ds.value(r, c));
        // Current values can be read by row index, but old values need the row made current first.
        ds.moveTo(r);
        for (int c = 0; c < ds.fieldCount(); ++c)
            old << text(ds.oldValue(c));
        // Each line looks like "Modified|1,ZZZ,1000,400,-|1,AAA1111,1000,400,-", so any change in
        // status, value or snapshot changes the dump.
        out << statusName(ds.rowStatus(r)) + QLatin1Char('|') + values.join(QLatin1Char(',')) + QLatin1Char('|') + old.join(QLatin1Char(','));
    }
    if (keep >= 0)
        ds.moveTo(keep);
    // The pending flag is dumped too, so two caches that differ only in whether anything awaits
    // apply still compare unequal.
    out << (ds.updatesPending() ? QStringLiteral("pending") : QStringLiteral("clean"));
    return out;
}

// A control as the widgets will write one: it keeps the text being typed and writes it into
// its field when the dataset asks; it logs what it is told.
class FakeControl : public data::DataLink {
public:
    // The field name is resolved only when the dataset asks for a flush, through setValue by name.
    explicit FakeControl(QString field)
        : field_(std::move(field))
    {
    }
    // a keystroke: the first one asks the source for Edit
    bool type(const QString& text)
    {
        // No source after it was destroyed or never set. The source's edit() also refuses when it
        // is disabled, or when auto-edit is off and the dataset is not already editing, as
        // dataSourceGatesEditing checks.
        if (!dataSource() || !dataSource()->edit())
            return false;
        // The typed text stays in the control; the dataset value is unchanged until post asks for
        // a flush.
        pending_ = text;
        return true;
    }
    void activeChanged() override { log << QStringLiteral("active"); }
    void datasetChanged() override { log << QStringLiteral("dataset"); }
    void scrolled() override { log << QStringLiteral("scrolled"); }
    void recordChanged(int column) override { log << QStringLiteral("record %1").arg(column); }
    // With no dataset, for example after the source is disabled, this logs "state Inactive".
    void stateChanged() override { log << QStringLiteral("state ") + stateName(dataset() ? dataset()->state() : Dataset::State::Inactive); }
    // Called by the dataset before BeforePost, and when a scroll or append ends an edit. It is the
    // only place the typed text reaches the row.
    void updateData() override
    {
        log << QStringLiteral("flush");
        // Models a typed text that converts to no value. The throw comes before pending_ is
        // cleared, so the text survives a failed post and is written by the next successful flush.
        if (failFlush)
            throw data::DataError(QStringLiteral("texto inválido"));
        // pending_ is cleared after writing so that a later flush with nothing new typed writes
        // nothing.
        if (pending_) {
            dataset()->setValue(field_, *pending_);
            pending_.reset();
        }
    }

    // Notifications in arrival order, cleared by tests before each step they check.
    QStringList log;
    // When true, the next flush throws DataError instead of writing.
    bool failFlush = false;

private:
    QString field_;
    std::optional<QString> pending_;
};

} // namespace

// Uses one connection across all tests. init rolls back any leftover transaction, rebuilds the
// table and builds a new update object and dataset, so each test begins on three rows in Browse at
// row 0.
class TestDataset : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void scripts_data();
    void scripts();
    void failedApplyLeavesDatabaseAndCacheUnchanged();
    void conflictKeepsTheEdit_data();
    void conflictKeepsTheEdit();
    void applyNeedsTransactionAndStatements();
    void eventsFireInOrder_data();
    void eventsFireInOrder();
    void abortedPostKeepsTheRow_data();
    void abortedPostKeepsTheRow();
    void findsFieldsByAliasIgnoringCase_data();
    void findsFieldsByAliasIgnoringCase();
    void firstOfTwoSameNamedColumnsIsReadAndWritten();
    void fieldPropertiesWithoutRows();
    void changesOfTheEditedRow();
    void controlWritesTypedTextBeforePost();
    void dataSourceTellsItsControls();
    void dataSourceGatesEditing();
    void emptyDatesAreNull();

private:
    // runs "op arg; op arg; ..." against ds_; returns what went wrong, or nothing
    QString run(const QString& script);
    // Reads the table as "id:placa:tare" in id order, independent of the dataset's cache.
    QString dbRows();
    // Must run with the connection outside a transaction (init ensures it). It discards sent_ and
    // events_.
    void newDataset();

    // Outlives conn_ because cleanupTestCase frees them in reverse order.
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> conn_;
    // The dataset keeps only a pointer to this object (setUpdateObject takes upd_.get()), so it
    // has to outlive ds_.
    std::unique_ptr<UpdateSql> upd_;
    // Holds a reference to *conn_ and a pointer to upd_.
    std::unique_ptr<Dataset> ds_;
    QStringList sent_;       // statements the update object sent, rendered
    QStringList events_;     // hooks that fired, "Name:State"
};

void TestDataset::initTestCase()
{
    db_ = std::make_unique<testdb::TestDatabase>();
    // A single connection shared by every test; the dataset under test and the fixture script both
    // use it.
    conn_ = db_->connect();
}

void TestDataset::cleanupTestCase()
{
    // The dataset refers to the connection, and the connection to the database, so they are freed
    // in that order.
    ds_.reset();
    conn_.reset();
    db_.reset();
}

void TestDataset::cleanup()
{
    // hooks of a test may hold its locals
    ds_.reset();
}

void TestDataset::init()
{
    // A test that stops halfway can leave a transaction open; rolling back here lets the fixture
    // script run and commit on its own.
    if (conn_->inTransaction())
        conn_->rollback();
    // Drops and recreates pesagem_t, so edits from the previous test are gone.
    conn_->execScript(QString::fromUtf8(kFixture));
    newDataset();
}

void TestDataset::newDataset()
{
    // The old dataset goes first because it points at the old upd_, which the next line frees.
    ds_.reset();
    upd_ = std::make_unique<UpdateSql>(kModify, kInsert, kDelete);
    sent_.clear();
    events_.clear();
    // Records each statement when it is sent, before any commit or rollback. An apply whose
    // transaction is rolled back and then applied again therefore shows up twice in the expected
    // list.
    upd_->setTrace([this](const UpdateSql::Statement& s) { sent_ << render(s); });
    ds_ = std::make_unique<Dataset>(*conn_);
    ds_->setLines(kSelect);
    // Lower case here, and "DESDE" in the SQL and in scripts: a parameter is found by its name
    // regardless of case.
    ds_->setParam(QStringLiteral("desde"), 0);
    ds_->setUpdateObject(upd_.get());
    // defaults of a new row, as the register sets them
    ds_->afterInsert = [](Dataset& d) {
        d.setValue(QStringLiteral("Peso Bruto (Kg)"), 0);
        d.setValue(QStringLiteral("Tara (Kg)"), 0);
    };
    // Opens in Browse on row 0, which is the row most scripts start from.
    ds_->open();
}

QString TestDataset::dbRows()
{
    // The tare goes through float8 to text, so the numeric 400.0 prints as "400" and a null tare
    // prints as "-"; the fixture reads "1:AAA1111:400 2:BBB2222:350 3:CCC3333:9000".
    return testdb::scalar(*conn_, QStringLiteral("SELECT string_agg(id_pesagem || ':' || placa || ':' || coalesce(tara::float8::text, '-'), ' '"
                                                 " ORDER BY id_pesagem) FROM pesagem_t")).toString();
}

QString TestDataset::run(const QString& script)
{
    Dataset& ds = *ds_;
    // Steps are split on ';' with empty parts skipped, so a trailing ';' is harmless, but no step
    // can contain one.
    for (QString step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        step = step.trimmed();
        // The operation is the first word; the argument is everything after it and may hold
        // spaces, as in "Tara (Kg)=0".
        const qsizetype blank = step.indexOf(QLatin1Char(' '));
        const QString op = blank < 0 ? step : step.left(blank);
        const QString arg = blank < 0 ? QString() : step.mid(blank + 1);
        // Splits at the first '=': "set Número Pesagem=7" gives field "Número Pesagem" and want
        // "7". With no '=', both field and want are the whole argument, which is what the one-word
        // checks such as "row 1" use.
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const QString field = eq < 0 ? arg : arg.left(eq);
        const QString want = eq < 0 ? arg : arg.mid(eq + 1);
        auto fail = [&](const QString& got) { return QStringLiteral("step '%1': got '%2'").arg(step, got); };
        // Any std::exception ends the script with the step and its message, so a step that throws
        // fails the case rather than the whole test.
        try {
            // "commit" commits and then calls commitUpdates; "commitonly" commits the connection
            // alone; "save" runs begin, apply, commit and commitUpdates. Checks from "status" on
            // return at the first mismatch with what was found; "goto" takes a row index from 0,
            // not an id.
            if (op == QLatin1String("goto")) ds.moveTo(arg.toInt());
            else if (op == QLatin1String("first")) ds.first();
            else if (op == QLatin1String("next")) ds.next();
            else if (op == QLatin1String("prior")) ds.prior();
            else if (op == QLatin1String("last")) ds.last();
            else if (op == QLatin1String("edit")) ds.edit();
            else if (op == QLatin1String("insert")) ds.insert();
            else if (op == QLatin1String("append")) ds.append();
            else if (op == QLatin1String("post")) ds.post();
            else if (op == QLatin1String("cancel")) ds.cancel();
            else if (op == QLatin1String("delete")) ds.deleteRecord();
            else if (op == QLatin1String("set")) ds.setValue(field, want == QLatin1String("-") ? QVariant() : QVariant(want));
            else if (op == QLatin1String("param")) ds.setParam(field, want);
            else if (op == QLatin1String("reopen")) ds.reopen();
            else if (op == QLatin1String("close")) ds.close();
            else if (op == QLatin1String("open")) ds.open();
            else if (op == QLatin1String("begin")) conn_->begin();
            else if (op == QLatin1String("apply")) ds.applyUpdates();
            else if (op == QLatin1String("rollback")) conn_->rollback();
            else if (op == QLatin1String("savepoint")) conn_->exec(QStringLiteral("SAVEPOINT ") + arg);
            else if (op == QLatin1String("rollbackto")) conn_->exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + arg);
            else if (op == QLatin1String("commitonly")) conn_->commit();
            else if (op == QLatin1String("commit")) { conn_->commit(); ds.commitUpdates(); }
            else if (op == QLatin1String("save")) { conn_->begin(); ds.applyUpdates(); conn_->commit(); ds.commitUpdates(); }
            else if (op == QLatin1String("cancelupdates")) ds.cancelUpdates();
            // checks
            else if (op == QLatin1String("status")) { if (statusName(ds.rowStatus()) != arg) return fail(statusName(ds.rowStatus())); }
            else if (op == QLatin1String("state")) { if (stateName(ds.state()) != arg) return fail(stateName(ds.state())); }
            else if (op == QLatin1String("count")) { if (ds.recordCount() != arg.toInt()) return fail(QString::number(ds.recordCount())); }
            else if (op == QLatin1String("row")) { if (ds.recNo() != arg.toInt()) return fail(QString::number(ds.recNo())); }
            else if (op == QLatin1String("value")) { if (text(ds.value(field)) != want) return fail(text(ds.value(field))); }
            else if (op == QLatin1String("old")) { if (text(ds.oldValue(field)) != want) return fail(text(ds.oldValue(field))); }
            else if (op == QLatin1String("pending")) {
                // The argument must be "yes" or "no".
                const QString got = ds.updatesPending() ? QStringLiteral("yes") : QStringLiteral("no");
                if (got != arg)
                    return fail(got);
            } else
                return QStringLiteral("unknown step '%1'").arg(step);
        } catch (const std::exception& e) {
            return QStringLiteral("step '%1' threw: %2").arg(step, QString::fromUtf8(e.what()));
        }
    }
    // An empty string means every step ran and every check matched.
    return {};
}

// ---- cached updates, step by step --------------------------------------------------------------

void TestDataset::scripts_data()
{
    QTest::addColumn<QString>("script");
    // Statements are compared in the order they were sent.
    QTest::addColumn<QStringList>("statements");   // kind and values: insert id placa bruto tara,
    QTest::addColumn<QString>("rows");             // update id placa bruto tara old-id, delete old-id

    // The table as init leaves it; rows that add to it append in id order.
    const QString fixture = QStringLiteral("1:AAA1111:400 2:BBB2222:350 3:CCC3333:9000");

    // The snapshot equals the row until post, so during Edit the status is still Unmodified and
    // old Placa is BBB2222. After save, the new values become the snapshot. Row 1 is id 2 with
    // gross 0, giving "U 2 XYZ9999 0 350 2".
    QTest::newRow("edit and post: Unmodified becomes Modified, snapshot taken at post")
        << "goto 1; edit; set Placa=XYZ9999; state Edit; status Unmodified; old Placa=BBB2222; value Placa=XYZ9999;"
           "post; state Browse; status Modified; old Placa=BBB2222; value Placa=XYZ9999; pending yes;"
           "save; status Unmodified; old Placa=XYZ9999; pending no"
        << QStringList{"U 2 XYZ9999 0 350 2"} << "1:AAA1111:400 2:XYZ9999:350 3:CCC3333:9000";
    // The snapshot is taken once, at the first post, and a second edit keeps it. Only the final
    // values are sent, against old id 1.
    QTest::newRow("a second edit keeps the first snapshot")
        << "edit; set Placa=P1; post; edit; set Placa=P2; old Placa=AAA1111; post; status Modified; old Placa=AAA1111; save"
        << QStringList{"U 1 P2 1000 400 1"} << "1:P2:400 2:BBB2222:350 3:CCC3333:9000";
    // Row 2 is id 3. The key becomes 7 while the snapshot keeps 3, so the UPDATE sets 7 where the
    // id is 3; after save, 7 is the snapshot.
    QTest::newRow("changed key: :NAME is the new value, :OLD_NAME the snapshot")
        << "goto 2; edit; set Número Pesagem=7; post; old Número Pesagem=3; value Número Pesagem=7; save; old Número Pesagem=7"
        << QStringList{"U 7 CCC3333 28000 9000 3"} << "1:AAA1111:400 2:BBB2222:350 7:CCC3333:9000";
    // insert places the row at the current index 1 and pushes BBB2222 to index 2. The new row has
    // the hook's defaults but null old values, and nothing is pending until it is posted.
    QTest::newRow("insert: before the current row, defaults, Inserted with null old values")
        << "goto 1; insert; state Insert; row 1; count 4; value Tara (Kg)=0; old Tara (Kg)=-; pending no;"
           "set Número Pesagem=4; set Placa=NEW4444; post; status Inserted; old Placa=-; old Peso Bruto (Kg)=-; row 1; pending yes;"
           "next; value Placa=BBB2222; save; goto 1; status Unmodified; old Placa=NEW4444"
        << QStringList{"I 4 NEW4444 0 0"} << fixture + " 4:NEW4444:0";
    // append places the row after the last one, at index 3. first then last finds it there.
    QTest::newRow("append: after the last row")
        << "first; append; row 3; count 4; set Número Pesagem=9; set Placa=APP9999; set Tara (Kg)=500; post;"
           "first; last; value Placa=APP9999; save"
        << QStringList{"I 9 APP9999 0 500"} << fixture + " 9:APP9999:500";
    // Cancel removes the unposted row and returns to index 2, CCC3333, leaving nothing to send.
    QTest::newRow("cancel drops a new row and returns to the row before")
        << "goto 2; insert; set Placa=X; cancel; state Browse; count 3; row 2; value Placa=CCC3333; pending no; save"
        << QStringList{} << fixture;
    QTest::newRow("cancel of an edit restores the values")
        << "edit; set Placa=ZZZ; cancel; value Placa=AAA1111; status Unmodified; pending no; save"
        << QStringList{} << fixture;
    // Deleting index 1 (id 2) hides it, so index 1 now shows CCC3333 and the count is 2. The two
    // nexts stay on the last row.
    QTest::newRow("delete hides the row and deletes by the snapshot key")
        << "goto 1; delete; count 2; row 1; value Placa=CCC3333; pending yes; first; next; next; row 1; save; count 2"
        << QStringList{"D 2"} << "1:AAA1111:400 3:CCC3333:9000";
    // The key was changed to 8 first, but the delete binds the snapshot 2, and no UPDATE is sent
    // for the abandoned change.
    QTest::newRow("delete of a row with a changed key deletes by its first snapshot")
        << "goto 1; edit; set Número Pesagem=8; post; delete; save"
        << QStringList{"D 2"} << "1:AAA1111:400 3:CCC3333:9000";
    // A new row that was never applied is dropped on delete without a statement, and pending
    // returns to no.
    QTest::newRow("a new row deleted before apply vanishes without SQL")
        << "append; set Número Pesagem=4; set Placa=NEW4444; post; count 4; delete; count 3; pending no; save"
        << QStringList{} << fixture;
    // In Insert, delete acts as a cancel of the row being inserted.
    QTest::newRow("delete in Insert cancels the new row")
        << "insert; set Placa=X; delete; state Browse; count 3; save" << QStringList{} << fixture;
    // After save, the inserted values become the snapshot, so the later change is an UPDATE of old
    // id 4 to id 5, not another INSERT.
    QTest::newRow("a committed insert changed later: UPDATE with the inserted values as old")
        << "append; set Número Pesagem=4; set Placa=NEW4444; post; save; status Unmodified;"
           "edit; set Número Pesagem=5; set Tara (Kg)=380; post; status Modified; old Número Pesagem=4; save"
        << QStringList{"I 4 NEW4444 0 0", "U 5 NEW4444 0 380 4"} << fixture + " 5:NEW4444:380";
    // Changes go in the order first made: deleting id 2 before inserting a new id 2 keeps the
    // primary key free at each step.
    QTest::newRow("changes go in the order they were first made: delete, then insert of its key")
        << "goto 1; delete; append; set Número Pesagem=2; set Placa=NEW2222; post; save"
        << QStringList{"D 2", "I 2 NEW2222 0 0"} << "1:AAA1111:400 2:NEW2222:0 3:CCC3333:9000";
    // Reverts an edit, a delete and an append in one call; row 0 and row 1 are back to their
    // loaded values and snapshots.
    QTest::newRow("cancelUpdates reverts every change")
        << "edit; set Placa=ZZZ; post; goto 1; delete; append; set Número Pesagem=4; set Placa=NEW; post;"
           "cancelupdates; count 3; pending no; first; value Placa=AAA1111; status Unmodified; old Placa=AAA1111;"
           "next; value Placa=BBB2222; status Unmodified; save"
        << QStringList{} << fixture;
    // Scrolling away from a changed edit posts it; back on row 0, the change is there as Modified.
    QTest::newRow("scrolling posts a changed row")
        << "edit; set Placa=ZZZ; next; state Browse; row 1; prior; status Modified; value Placa=ZZZ; save"
        << QStringList{"U 1 ZZZ 1000 400 1"} << "1:ZZZ:400 2:BBB2222:350 3:CCC3333:9000";
    // An edit with no change is cancelled by the scroll. So is an inserted row holding only the
    // hook's defaults: after "next" the count is 3 again and the cursor is on index 2.
    QTest::newRow("scrolling cancels an unchanged edit and a new row holding only defaults")
        << "edit; next; status Unmodified; insert; value Tara (Kg)=0; next; count 3; row 2; pending no; save"
        << QStringList{} << fixture;
    // Writing the value the field already holds leaves the row Unmodified after the scroll posts
    // or cancels.
    QTest::newRow("setting the value a field already has is no change")
        << "edit; set Placa=AAA1111; next; prior; status Unmodified; save" << QStringList{} << fixture;
    // reopen reloads from the database and drops the unsaved change.
    QTest::newRow("reopening discards the cache")
        << "edit; set Placa=ZZZ; post; reopen; count 3; value Placa=AAA1111; pending no; save" << QStringList{} << fixture;
    // `:DESDE` of 100 leaves no rows; edit on an empty dataset switches to Insert, and the row is
    // inserted with the hook's zeros.
    QTest::newRow("edit on an empty dataset inserts")
        << "param DESDE=100; reopen; count 0; edit; state Insert; set Número Pesagem=100; set Placa=E; post; save; count 1"
        << QStringList{"I 100 E 0 0"} << fixture + " 100:E:0";
    // The first apply marks both changes as applied in this transaction, so the second sends
    // nothing.
    QTest::newRow("applying twice in one transaction sends each change once")
        << "edit; set Placa=ZZZ; post; append; set Número Pesagem=4; set Placa=NEW; post;"
           "begin; apply; apply; commit; status Unmodified; pending no"
        << QStringList{"U 1 ZZZ 1000 400 1", "I 4 NEW 0 0"} << "1:ZZZ:400 2:BBB2222:350 3:CCC3333:9000 4:NEW:0";
    // After an apply, a later edit is measured against the applied values: old id 4 and gross/tare
    // 0, giving "U 4 NEWER 0 0 4" rather than a second INSERT.
    QTest::newRow("a change after an apply in the same transaction goes against the applied values")
        << "append; set Número Pesagem=4; set Placa=NEW; post; begin; apply; edit; set Placa=NEWER; post; apply; commit;"
           "status Unmodified; old Placa=NEWER"
        << QStringList{"I 4 NEW 0 0", "U 4 NEWER 0 0 4"} << fixture + " 4:NEWER:0";
    // The insert was applied, so deleting the row now takes a real DELETE of id 4.
    QTest::newRow("a new row applied, then deleted in the same transaction")
        << "append; set Número Pesagem=4; set Placa=NEW; post; begin; apply; delete; count 3; apply; commit; pending no"
        << QStringList{"I 4 NEW 0 0", "D 4"} << fixture;
    // After the rollback the row is Modified and pending again, so the next apply sends the same
    // UPDATE.
    QTest::newRow("an apply whose transaction was rolled back is sent again")
        << "edit; set Placa=ZZZ; post; begin; apply; rollback; status Modified; pending yes; begin; apply; commit"
        << QStringList{"U 1 ZZZ 1000 400 1", "U 1 ZZZ 1000 400 1"} << "1:ZZZ:400 2:BBB2222:350 3:CCC3333:9000";
    // The commit alone is enough for the dataset to hold the apply as done, so the second apply
    // sends nothing; "commit" then clears the cache.
    QTest::newRow("an apply committed without commitUpdates is not sent again")
        << "edit; set Placa=ZZZ; post; begin; apply; commitonly; begin; apply; commit; status Unmodified; pending no"
        << QStringList{"U 1 ZZZ 1000 400 1"} << "1:ZZZ:400 2:BBB2222:350 3:CCC3333:9000";
    // Rolling back to a savepoint taken before the apply undoes it for the dataset too; the UPDATE
    // is sent again and kept.
    QTest::newRow("an apply undone by a rollback to its savepoint is sent again")
        << "edit; set Placa=ZZZ; post; begin; savepoint s; apply; rollbackto s; status Modified; apply; commit; status Unmodified"
        << QStringList{"U 1 ZZZ 1000 400 1", "U 1 ZZZ 1000 400 1"} << "1:ZZZ:400 2:BBB2222:350 3:CCC3333:9000";
    // The same holds for an insert: rolled back under the savepoint, the row is inserted again in
    // the surviving transaction.
    QTest::newRow("a new row applied under a savepoint that was rolled back is inserted again")
        << "append; set Número Pesagem=4; set Placa=NEW; post; begin; savepoint s; apply; rollbackto s; apply; commit; pending no"
        << QStringList{"I 4 NEW 0 0", "I 4 NEW 0 0"} << fixture + " 4:NEW:0";
    // P1 is applied before the savepoint and stands. P2, applied after it and undone, is sent
    // again, giving three statements and final snapshot P2.
    QTest::newRow("an apply before the savepoint stands; the one after it is sent again")
        << "edit; set Placa=P1; post; begin; apply; savepoint s; edit; set Placa=P2; post; apply; rollbackto s; apply; commit;"
           "status Unmodified; old Placa=P2"
        << QStringList{"U 1 P1 1000 400 1", "U 1 P2 1000 400 1", "U 1 P2 1000 400 1"} << "1:P2:400 2:BBB2222:350 3:CCC3333:9000";
    // The commit followed the rollback to the savepoint, so the apply was not saved; the next
    // transaction resends it.
    QTest::newRow("a transaction committed after its savepoint was rolled back did not save the apply")
        << "edit; set Placa=ZZZ; post; begin; savepoint s; apply; rollbackto s; commitonly; begin; apply; commit; pending no"
        << QStringList{"U 1 ZZZ 1000 400 1", "U 1 ZZZ 1000 400 1"} << "1:ZZZ:400 2:BBB2222:350 3:CCC3333:9000";
    // commitUpdates clears only what was applied. P2, posted after the apply, stays Modified
    // against snapshot P1 and goes out on the following save.
    QTest::newRow("commitUpdates keeps a change made after the apply")
        << "edit; set Placa=P1; post; begin; apply; edit; set Placa=P2; post; commit; status Modified; old Placa=P1; save"
        << QStringList{"U 1 P1 1000 400 1", "U 1 P2 1000 400 1"} << "1:P2:400 2:BBB2222:350 3:CCC3333:9000";
}

void TestDataset::scripts()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QFETCH(QString, rows);
    // Any failed step or check message is shown as the failure text.
    const QString error = run(script);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(sent_, statements);
    QCOMPARE(dbRows(), rows);
    // Every script ends with a commit or rollback, so a transaction left open here means a step
    // did not close one.
    QVERIFY(!conn_->inTransaction());
}

// ---- failures --------------------------------------------------------------------------------

void TestDataset::failedApplyLeavesDatabaseAndCacheUnchanged()
{
    // three changes; the second breaks the table's check
    QVERIFY2(run("goto 2; delete; goto 1; edit; set Tara (Kg)=-5; post; append; set Número Pesagem=4; set Placa=NEW4444; post").isEmpty(), "setup");
    // Setup deleted id 3 (row 2), set id 2's tare to -5 and appended id 4. Their order of first
    // change is delete, update, insert.
    const QStringList cacheBefore = dumpCache(*ds_);
    const QString rowsBefore = dbRows();

    // applyUpdates refuses to run outside a transaction, as applyNeedsTransactionAndStatements
    // checks.
    conn_->begin();
    try {
        ds_->applyUpdates();
        QFAIL("the check constraint was not reported");
    } catch (const data::DbError& e) {
        QCOMPARE(e.sqlState(), QStringLiteral("23514"));
    }
    conn_->rollback();
    // The DELETE went first, and the UPDATE failed the tare check with 23514, so the INSERT was
    // never sent.
    QCOMPARE(sent_, (QStringList{"D 3", "U 2 BBB2222 0 -5 2"}));
    // The rollback undid the DELETE, and the cache still holds all three changes, with none marked
    // as applied.
    QCOMPARE(dbRows(), rowsBefore);
    QCOMPARE(dumpCache(*ds_), cacheBefore);

    // the user corrects the tare and saves again: every change goes, the first one too
    sent_.clear();
    // The snapshot is still the loaded tare of 350; fixing the tare to 300 only changes the
    // pending update.
    const QString error = run("goto 1; edit; set Tara (Kg)=300; post; status Modified; old Tara (Kg)=350; save; pending no");
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The DELETE sent in the rolled-back transaction is sent again, followed by the corrected
    // UPDATE and the INSERT.
    QCOMPARE(sent_, (QStringList{"D 3", "U 2 BBB2222 0 300 2", "I 4 NEW4444 0 0"}));
    QCOMPARE(dbRows(), QStringLiteral("1:AAA1111:400 2:BBB2222:300 4:NEW4444:0"));
}

void TestDataset::conflictKeepsTheEdit_data()
{
    QTest::addColumn<QString>("modify");        // the modify statement's WHERE
    QTest::addColumn<QString>("elsewhere");     // what another station did meanwhile
    QTest::addColumn<QString>("script");        // the change made here, on row 1 (id 2)
    QTest::addColumn<int>("rowsAffected");

    // Matches by the snapshot key only.
    const QString byKey = QStringLiteral(" WHERE id_pesagem = :\"OLD_Número Pesagem\"");
    // The other station removed id 2, so an UPDATE by key matches 0 rows.
    QTest::newRow("changed here, deleted there")
        << byKey << "DELETE FROM pesagem_t WHERE id_pesagem = 2" << "goto 1; edit; set Placa=XYZ9999" << 0;
    // The other station set id 2's tare to 999, so "tara = 350", the snapshot, matches 0 rows even
    // though the key still exists.
    QTest::newRow("changed here, changed there (the old tare is checked)")
        << byKey + " AND tara = :\"OLD_Tara (Kg)\"" << "UPDATE pesagem_t SET tara = 999 WHERE id_pesagem = 2"
        << "goto 1; edit; set Placa=XYZ9999" << 0;
    // The DELETE statement from kDelete runs here; the modify column does not affect it. It finds
    // 0 rows.
    QTest::newRow("deleted here, deleted there")
        << byKey << "DELETE FROM pesagem_t WHERE id_pesagem = 2" << "goto 1; delete" << 0;
    // The taras are 400, 350 and 9000, and the snapshot tare of id 2 is 350, so "tara > 350"
    // matches ids 1 and 3. Two rows are as much a conflict as none.
    QTest::newRow("a condition that is no key")
        << " WHERE tara > :\"OLD_Tara (Kg)\"" << "" << "goto 1; edit; set Placa=XYZ9999" << 2;
}

void TestDataset::conflictKeepsTheEdit()
{
    QFETCH(QString, modify);
    QFETCH(QString, elsewhere);
    QFETCH(QString, script);
    QFETCH(int, rowsAffected);

    // Replaces the modify statement with "SET placa" plus the case's WHERE; insert and delete stay
    // as in newDataset.
    upd_->setModifySql({QStringLiteral("UPDATE pesagem_t SET placa = :placa"), modify});
    // A second connection acts as the other station. It commits on its own, and is closed at the
    // end of the statement.
    if (!elsewhere.isEmpty())
        db_->connect()->exec(elsewhere);
    // Taken after the other station's change, so the check below sees that the failed apply left
    // nothing behind.
    const QString rowsBefore = dbRows();
    QVERIFY2(run(script).isEmpty(), "setup");
    // The edit cases are still in Edit here; the delete case is in Browse.
    const bool editing = ds_->isEditing();

    // the save of the detail window: post and apply in a transaction; on failure roll back and edit again
    conn_->begin();
    try {
        // Post runs inside the try because the detail window posts and applies as one save; for
        // the delete case, post in Browse does nothing.
        ds_->post();
        ds_->applyUpdates();
        QFAIL("no conflict was reported");
    } catch (const data::UpdateConflict& e) {
        // Rolled back first, so the database checks further down see the state before the save.
        conn_->rollback();
        QCOMPARE(e.sqlState(), QStringLiteral("40V01"));
        // The conflict carries the count of rows the statement touched: 0 or 2 in these cases.
        QCOMPARE(e.rowsAffected(), qint64(rowsAffected));
        // With no row touched, the fixed message asks the user to reload. Otherwise, the message
        // gives the count.
        if (rowsAffected == 0)
            QCOMPARE(e.message(), QStringLiteral("O registro foi alterado ou excluído em outra estação. Consulte os dados novamente."));
        else
            QVERIFY2(e.message().contains(QString::number(rowsAffected)), qPrintable(e.message()));
        // The detail names the kind of statement that conflicted, through UpdateSql::kindName.
        QVERIFY2(e.detail().contains(UpdateSql::kindName(e.kind())), qPrintable(e.detail()));
    }
    QCOMPARE(dbRows(), rowsBefore);
    // The change stays in the cache after the conflict, so it can be edited and saved again.
    QVERIFY(ds_->updatesPending());
    if (editing) {
        // Going back into Edit shows the typed value over the original snapshot, with the row
        // still Modified.
        ds_->edit();
        QCOMPARE(ds_->state(), Dataset::State::Edit);
        QCOMPARE(ds_->value("Placa").toString(), QStringLiteral("XYZ9999"));
        QCOMPARE(ds_->oldValue("Placa").toString(), QStringLiteral("BBB2222"));
        QCOMPARE(ds_->rowStatus(), Dataset::RowStatus::Modified);
    } else {
        // The delete stays in the cache, so the row stays hidden.
        QCOMPARE(ds_->recordCount(), 2);
    }
}

void TestDataset::applyNeedsTransactionAndStatements()
{
    QVERIFY2(run("edit; set Placa=ZZZ; post").isEmpty(), "setup");
    // outside a transaction nothing is sent: a failure halfway could not be undone
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds_->applyUpdates());
    // The refusal comes before any statement is sent.
    QVERIFY(sent_.isEmpty());

    // a parameter that names no field is refused before the first statement
    conn_->begin();
    // "Numero" without the accent is a different name (see findsFieldsByAliasIgnoringCase), so
    // `:"OLD_Numero Pesagem"` names no field.
    upd_->setModifySql({QStringLiteral("UPDATE pesagem_t SET placa = :placa WHERE id_pesagem = :\"OLD_Numero Pesagem\"")});
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds_->applyUpdates());
    QVERIFY(sent_.isEmpty());
    conn_->rollback();

    // without an update object there is nothing to write with
    ds_->setUpdateObject(nullptr);
    conn_->begin();
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds_->applyUpdates());
    conn_->rollback();
    // Each refused apply left the cache as it was.
    QVERIFY(ds_->updatesPending());

    // statements that are only comments keep the changes in memory (the filter criteria do so)
    UpdateSql memoryOnly({QStringLiteral("/* inserido para permitir alterar */")},
                         {QStringLiteral("/* inserido para permitir inserir */")},
                         {QStringLiteral("/* inserido para permitir excluir */")});
    // The dataset holds only a pointer to this local object.
    ds_->setUpdateObject(&memoryOnly);
    // Statements that are only comments send nothing, yet save still counts the changes as done:
    // nothing is pending, and the deleted row stays hidden.
    QVERIFY2(run("goto 1; delete; append; set Número Pesagem=4; set Placa=NEW; post; save; pending no; count 3").isEmpty(), "memory only");
    // The table is untouched.
    QCOMPARE(dbRows(), QStringLiteral("1:AAA1111:400 2:BBB2222:350 3:CCC3333:9000"));
}

// ---- events ----------------------------------------------------------------------------------

void TestDataset::eventsFireInOrder_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("events");

    // AfterScroll follows AfterOpen because open lands on row 0.
    QTest::newRow("close and open") << "close; open"
        << QStringList{"BeforeClose:Browse", "AfterClose:Inactive", "BeforeOpen:Inactive", "AfterOpen:Browse", "AfterScroll:Browse"};
    // With no rows there is no current row, so open fires no AfterScroll.
    QTest::newRow("open with no rows") << "close; param DESDE=100; open"
        << QStringList{"BeforeClose:Browse", "AfterClose:Inactive", "BeforeOpen:Inactive", "AfterOpen:Browse"};
    QTest::newRow("scroll") << "next" << QStringList{"BeforeScroll:Browse", "AfterScroll:Browse"};
    // first on row 0 then prior leaves the row unchanged, and no hook fires.
    QTest::newRow("a move that stays fires nothing") << "first; prior" << QStringList{};
    QTest::newRow("edit") << "edit" << QStringList{"BeforeEdit:Browse", "AfterEdit:Edit"};
    // "Flush" is the linked control's updateData. It runs before BeforePost, so the control's text
    // is in the row when BeforePost sees it.
    QTest::newRow("post: controls write first") << "edit; set Placa=X; post"
        << QStringList{"BeforeEdit:Browse", "AfterEdit:Edit", "Flush", "BeforePost:Edit", "AfterPost:Browse"};
    // A scroll from a changed row runs a full post first, flush included, and only then the scroll
    // hooks.
    QTest::newRow("scroll from a changed row posts first") << "edit; set Placa=X; next"
        << QStringList{"BeforeEdit:Browse", "AfterEdit:Edit", "Flush", "BeforePost:Edit", "AfterPost:Browse",
                       "BeforeScroll:Browse", "AfterScroll:Browse"};
    // The controls are flushed before deciding, and because nothing changed, the edit is cancelled
    // instead of posted.
    QTest::newRow("scroll from an unchanged edit cancels first") << "edit; next"
        << QStringList{"BeforeEdit:Browse", "AfterEdit:Edit", "Flush", "BeforeCancel:Edit", "AfterCancel:Browse",
                       "BeforeScroll:Browse", "AfterScroll:Browse"};
    // Insert makes the new row current, so AfterScroll fires while the state is already Insert.
    QTest::newRow("insert") << "insert" << QStringList{"BeforeInsert:Browse", "AfterInsert:Insert", "AfterScroll:Insert"};
    // Append from a changed edit posts first, as a scroll does.
    QTest::newRow("append from a changed edit posts first") << "edit; set Placa=X; append"
        << QStringList{"BeforeEdit:Browse", "AfterEdit:Edit", "Flush", "BeforePost:Edit", "AfterPost:Browse",
                       "BeforeInsert:Browse", "AfterInsert:Insert", "AfterScroll:Insert"};
    // Posting an insert runs in the same order as posting an edit.
    QTest::newRow("insert and post") << "insert; set Número Pesagem=4; set Placa=N; post"
        << QStringList{"BeforeInsert:Browse", "AfterInsert:Insert", "AfterScroll:Insert", "Flush", "BeforePost:Insert", "AfterPost:Browse"};
    // A plain cancel does not flush the controls.
    QTest::newRow("cancel") << "edit; cancel"
        << QStringList{"BeforeEdit:Browse", "AfterEdit:Edit", "BeforeCancel:Edit", "AfterCancel:Browse"};
    // After a delete, a different row becomes current, so AfterScroll follows.
    QTest::newRow("delete") << "delete" << QStringList{"BeforeDelete:Browse", "AfterDelete:Browse", "AfterScroll:Browse"};
    // In Browse, post and cancel have nothing to end and fire nothing, not even a flush.
    QTest::newRow("post and cancel in Browse do nothing") << "post; cancel" << QStringList{};
    // Applying, committing and cancelling the cache fire no row hooks; only the edit and post show
    // up.
    QTest::newRow("apply, commit and cancel of the cache fire no row event") << "edit; set Placa=X; post; save; cancelupdates"
        << QStringList{"BeforeEdit:Browse", "AfterEdit:Edit", "Flush", "BeforePost:Edit", "AfterPost:Browse"};
}

void TestDataset::eventsFireInOrder()
{
    QFETCH(QString, script);
    QFETCH(QStringList, events);

    // Logs only flushes into the same list as the hooks, so their relative order can be checked;
    // the other notifications are not logged.
    struct Recorder : data::DataLink {
        QStringList* out;
        void updateData() override { *out << QStringLiteral("Flush"); }
    } recorder;
    recorder.out = &events_;
    // Lives on the stack until the test returns, while ds_ is reset later in cleanup.
    data::DataSource source(ds_.get());
    recorder.setDataSource(&source);

    Dataset& ds = *ds_;
    // Each hook logs its name with the state at the moment it fires, then runs the hook it
    // replaced, if any.
    auto hook = [this](const char* name, Dataset::Hook previous = {}) {
        return [this, name, previous](Dataset& d) {
            events_ << QString::fromLatin1(name) + QLatin1Char(':') + stateName(d.state());
            if (previous)
                previous(d);
        };
    };
    ds.beforeOpen = hook("BeforeOpen");
    ds.afterOpen = hook("AfterOpen");
    ds.beforeClose = hook("BeforeClose");
    ds.afterClose = hook("AfterClose");
    ds.beforeScroll = hook("BeforeScroll");
    ds.afterScroll = hook("AfterScroll");
    ds.beforeInsert = hook("BeforeInsert");
    // Chains the defaults hook from newDataset, so inserted rows still get their zeros.
    ds.afterInsert = hook("AfterInsert", ds.afterInsert);
    ds.beforeEdit = hook("BeforeEdit");
    ds.afterEdit = hook("AfterEdit");
    ds.beforePost = hook("BeforePost");
    ds.afterPost = hook("AfterPost");
    ds.beforeCancel = hook("BeforeCancel");
    ds.afterCancel = hook("AfterCancel");
    ds.beforeDelete = hook("BeforeDelete");
    ds.afterDelete = hook("AfterDelete");
    // Starts the log empty, so the script's events are the only entries.
    events_.clear();

    const QString error = run(script);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(events_, events);
}

void TestDataset::abortedPostKeepsTheRow_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("statusBefore");
    QTest::addColumn<QString>("statusAfter");
    QTest::addColumn<QString>("sent");

    // In Edit the row is Unmodified until a post succeeds, and becomes Modified after. Row 1 is id
    // 2, so the later save sends "U 2 XYZ9999 0 350 2".
    QTest::newRow("edit") << "goto 1; edit; set Placa=XYZ9999" << "Edit" << "Unmodified" << "Modified" << "U 2 XYZ9999 0 350 2";
    // A new row is Inserted both before and after its post.
    QTest::newRow("insert") << "goto 1; insert; set Número Pesagem=4; set Placa=XYZ9999" << "Insert" << "Inserted" << "Inserted" << "I 4 XYZ9999 0 0";
}

void TestDataset::abortedPostKeepsTheRow()
{
    QFETCH(QString, script);
    QFETCH(QString, state);
    QFETCH(QString, statusBefore);
    QFETCH(QString, statusAfter);
    QFETCH(QString, sent);

    // a validation that shows its message and stops the post with the silent abort
    bool refuse = true;
    int afterPosts = 0;
    // Refuses any plate starting with "XYZ" by throwing ui::Abort from BeforePost.
    ds_->beforePost = [&](Dataset& d) {
        if (refuse && d.value("Placa").toString().startsWith(QLatin1String("XYZ")))
            throw ui::Abort();
    };
    ds_->afterPost = [&](Dataset&) { ++afterPosts; };
    QVERIFY2(run(script).isEmpty(), "setup");
    const int count = ds_->recordCount();

    // The aborted post leaves the state, the typed value, the row count and the position as they
    // were. Nothing is pending yet and AfterPost has not run.
    QVERIFY_THROWS_EXCEPTION(ui::Abort, ds_->post());
    QCOMPARE(stateName(ds_->state()), state);
    QCOMPARE(ds_->value("Placa").toString(), QStringLiteral("XYZ9999"));
    QCOMPARE(statusName(ds_->rowStatus()), statusBefore);
    QCOMPARE(ds_->recordCount(), count);
    QCOMPARE(ds_->recNo(), 1);
    QVERIFY(ds_->isModified());
    QVERIFY(!ds_->updatesPending());
    QCOMPARE(afterPosts, 0);

    // a scroll posts too, and is stopped the same way, before it moves
    QVERIFY_THROWS_EXCEPTION(ui::Abort, ds_->next());
    // The scroll's post was aborted before the move, so the cursor is still on row 1.
    QCOMPARE(stateName(ds_->state()), state);
    QCOMPARE(ds_->recNo(), 1);

    // the user may post once the rule is satisfied
    refuse = false;
    // The same row now posts, and AfterPost runs exactly once.
    ds_->post();
    QCOMPARE(ds_->state(), Dataset::State::Browse);
    QCOMPARE(statusName(ds_->rowStatus()), statusAfter);
    QCOMPARE(afterPosts, 1);
    QVERIFY2(run("save").isEmpty(), "save");
    QCOMPARE(sent_, QStringList{sent});
}

// ---- fields ----------------------------------------------------------------------------------

void TestDataset::findsFieldsByAliasIgnoringCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("column");

    // The select's columns are, in order: 0 "Número Pesagem", 1 "Peso Bruto (Kg)", 2 tara, 3 "Tara
    // (Kg)" and 4 "TARA".
    QTest::newRow("alias as written") << "Número Pesagem" << 0;
    // The match ignores case for accented letters too.
    QTest::newRow("alias upper case, accent too") << "NÚMERO PESAGEM" << 0;
    QTest::newRow("alias lower case") << "número pesagem" << 0;
    QTest::newRow("alias with parentheses") << "Peso Bruto (Kg)" << 1;
    QTest::newRow("alias with parentheses, upper case") << "PESO BRUTO (KG)" << 1;
    // "TARA" names both column 2 and column 4; the first match, 2, wins.
    QTest::newRow("plain name, upper case") << "TARA" << 2;
    QTest::newRow("plain name, mixed case") << "Tara" << 2;
    QTest::newRow("second alias of the same column") << "tara (kg)" << 3;
    // An unaccented spelling does not match the accented alias.
    QTest::newRow("accent left out is another name") << "Numero Pesagem" << -1;
    // Only whole names match, never a prefix.
    QTest::newRow("part of an alias is no name") << "Peso Bruto" << -1;
}

void TestDataset::findsFieldsByAliasIgnoringCase()
{
    QFETCH(QString, name);
    QFETCH(int, column);
    // A local dataset with no update object; only its field lookup is used.
    Dataset ds(*conn_);
    ds.setSql(QStringLiteral("SELECT id_pesagem \"Número Pesagem\", peso_bruto \"Peso Bruto (Kg)\", tara, tara \"Tara (Kg)\", tara * 2 \"TARA\"\n"
                             "  FROM pesagem_t ORDER BY id_pesagem"));
    ds.open();
    QCOMPARE(ds.fieldIndex(name), column);
    // hasField agrees with fieldIndex, giving true exactly when the index is 0 or more.
    QCOMPARE(ds.hasField(name), column >= 0);
    // A value by name is the same as by index; an unknown name throws rather than giving a null.
    if (column >= 0)
        QCOMPARE(ds.value(name), ds.value(column));
    else
        QVERIFY_THROWS_EXCEPTION(data::DataError, ds.value(name));
}

void TestDataset::firstOfTwoSameNamedColumnsIsReadAndWritten()
{
    // "tara" and "TARA" are one name: the first column is the field, for reading, writing and binding
    Dataset ds(*conn_);
    // Four columns: tara at index 2, and "TARA" (twice the tare) at index 3, which is the same
    // name ignoring case.
    ds.setSql(QStringLiteral("SELECT id_pesagem \"Número Pesagem\", peso_bruto \"Peso Bruto (Kg)\", tara, tara * 2 \"TARA\"\n"
                             "  FROM pesagem_t ORDER BY id_pesagem"));
    // Parameter names differ in case from the fields, the accented alias is all upper case, and
    // the OLD_ prefix is in lower case. All of these still bind.
    UpdateSql upd({QStringLiteral("UPDATE pesagem_t SET tara = :tara, peso_bruto = :\"peso bruto (kg)\""),
                   QStringLiteral(" WHERE id_pesagem = :\"OLD_NÚMERO PESAGEM\" AND tara = :old_tara")},
                  {}, {});
    upd.setTrace([this](const UpdateSql::Statement& s) { sent_ << render(s); });
    ds.setUpdateObject(&upd);
    ds.open();
    QCOMPARE(ds.fieldCount(), 4);
    // The first of the two same-named columns is the field.
    QCOMPARE(ds.fieldIndex("TARA"), 2);
    QCOMPARE(ds.value("Tara").toDouble(), 400.0);
    // Row id 1 has tare 400, so column 3 holds 800.
    QCOMPARE(ds.value(3).toDouble(), 800.0);

    ds.edit();
    // Writes column 2; column 3 keeps 800.
    ds.setValue("TARA", 410);
    ds.setValue("PESO BRUTO (KG)", 1010.5);
    QCOMPARE(ds.value(2).toDouble(), 410.0);
    QCOMPARE(ds.value(3).toDouble(), 800.0);
    QCOMPARE(ds.oldValue("tara").toDouble(), 400.0);
    ds.post();
    sent_.clear();
    conn_->begin();
    ds.applyUpdates();
    conn_->commit();
    ds.commitUpdates();
    // Values in parameter order: new tare 410, new gross 1010.5, old id 1, old tare 400.
    QCOMPARE(sent_, QStringList{"U 410 1010.5 1 400"});
    QCOMPARE(testdb::scalar(*conn_, QStringLiteral("SELECT tara::float8 FROM pesagem_t WHERE id_pesagem = 1")).toDouble(), 410.0);
}

void TestDataset::fieldPropertiesWithoutRows()
{
    Dataset& ds = *ds_;
    // Closed so the settings below are made with no open result.
    ds.close();
    // set before the open, kept across reopening
    ds.setDisplayFormat(QStringLiteral("peso bruto (kg)"), QStringLiteral("###,###,##0.0"));
    ds.setReadOnly(QStringLiteral("FOTO"), true);
    // No row has id 100 or more, so the dataset opens empty.
    ds.setParam(QStringLiteral("DESDE"), 100);
    ds.open();
    QVERIFY(ds.isEmpty());
    QVERIFY(ds.eof() && ds.bof());
    // With no rows there is no current row, and both bof and eof are true.
    QCOMPARE(ds.recNo(), -1);
    // Types come from the result's columns even with no rows: int, numeric as double, varchar as
    // QString and bytea as QByteArray.
    QCOMPARE(ds.fieldType("Número Pesagem"), QMetaType::fromType<int>());
    QCOMPARE(ds.fieldType("Peso Bruto (Kg)"), QMetaType::fromType<double>());
    QCOMPARE(ds.fieldType("Placa"), QMetaType::fromType<QString>());
    QCOMPARE(ds.fieldType("foto"), QMetaType::fromType<QByteArray>());
    QVERIFY(ds.isBlob(ds.fieldIndex("foto")));
    QVERIFY(!ds.isBlob(ds.fieldIndex("Placa")));
    QCOMPARE(ds.displayFormat(ds.fieldIndex("Peso Bruto (Kg)")), QStringLiteral("###,###,##0.0"));
    QCOMPARE(ds.displayFormat("Placa"), QString());
    QVERIFY(ds.isReadOnly(ds.fieldIndex("foto")));
    QVERIFY(!ds.isReadOnly("Placa"));
    // With no current row, reading a value throws.
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds.value("Placa"));

    // The display format survives a reopen.
    ds.reopen();
    QCOMPARE(ds.displayFormat("Peso Bruto (Kg)"), QStringLiteral("###,###,##0.0"));

    // values are converted to the field's type, or refused
    ds.append();
    // The text "12" is converted to the field's int.
    ds.setValue("Número Pesagem", QStringLiteral("12"));
    QCOMPARE(ds.value("Número Pesagem").typeId(), QMetaType::Int);
    ds.setValue("Peso Bruto (Kg)", 7);
    QCOMPARE(ds.value("Peso Bruto (Kg)").typeId(), QMetaType::Double);
    // A text that is not a number is refused, and the field keeps its 7.
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds.setValue("Peso Bruto (Kg)", QStringLiteral("sete")));
    QCOMPARE(ds.value("Peso Bruto (Kg)").toDouble(), 7.0);
    // foto was made read-only before the open, so writing it is refused.
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds.setValue("foto", QByteArray("x")));
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds.setValue("nao_existe", 1));
    // A null is accepted, clearing the field.
    ds.setValue("Peso Bruto (Kg)", QVariant());
    QVERIFY(ds.isNull("Peso Bruto (Kg)"));
    ds.cancel();
    // only in Edit or Insert
    ds.setParam(QStringLiteral("DESDE"), 0);
    // Rows are back, and the dataset is in Browse, where setValue is refused.
    ds.reopen();
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds.setValue("Placa", QStringLiteral("X")));
    ds.close();
    // edit on a closed dataset is refused.
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds.edit());
}

void TestDataset::changesOfTheEditedRow()
{
    // what the close question of the detail window reads
    Dataset& ds = *ds_;
    // Looked up once; the checks below mix indexes and names.
    const int placa = ds.fieldIndex("Placa"), tara = ds.fieldIndex("Tara (Kg)"), foto = ds.fieldIndex("foto");
    QVERIFY(!ds.isModified());

    ds.insert();
    QCOMPARE(ds.value(tara).toDouble(), 0.0);   // a default of AfterInsert
    // The hook's defaults do not count as changes.
    QVERIFY(!ds.isModified());
    QVERIFY(!ds.isFieldModified(tara));
    ds.setValue(placa, QStringLiteral("N"));
    QVERIFY(ds.isModified());
    // Looked up by name in lower case.
    QVERIFY(ds.isFieldModified("placa"));
    QVERIFY(!ds.isFieldModified(tara));
    ds.cancel();
    // Cancelling clears the modified mark with the row.
    QVERIFY(!ds.isModified());

    ds.edit();
    // The blob counts as written, but its value is still null, so the row does not count as
    // modified.
    ds.setValue(foto, QVariant());   // written, though still null
    QVERIFY(ds.isBlobModified("foto"));
    QVERIFY(!ds.isModified());
    // The value it already had; no change.
    ds.setValue(tara, 400);          // the value it had
    QVERIFY(!ds.isFieldModified(tara));
    ds.setValue(tara, 401);
    QVERIFY(ds.isFieldModified(tara));
    // The snapshot keeps the loaded 400.
    QCOMPARE(ds.oldValue(tara).toDouble(), 400.0);
    ds.setValue(foto, QByteArray("\x89PNG", 4));
    QVERIFY(ds.isFieldModified(foto));
    ds.post();
    // After post the edit marks are cleared, but the snapshot stays 400 until the change is
    // applied and committed.
    QVERIFY(!ds.isModified());
    QVERIFY(!ds.isBlobModified(foto));
    QCOMPARE(ds.oldValue(tara).toDouble(), 400.0);
    QCOMPARE(ds.value(tara).toDouble(), 401.0);
}

// ---- data source -----------------------------------------------------------------------------

void TestDataset::controlWritesTypedTextBeforePost()
{
    // typed in a control, saved without leaving it (Ctrl+S): the text reaches the database
    data::DataSource source(ds_.get());
    // A control on "Placa"; its typed text reaches the dataset only through updateData.
    FakeControl placa(QStringLiteral("Placa"));
    placa.setDataSource(&source);
    // Row 1 is id 2, BBB2222.
    ds_->moveTo(1);
    // The first keystroke puts the dataset into Edit through the source.
    QVERIFY(placa.type(QStringLiteral("XYZ9999")));
    QCOMPARE(ds_->state(), Dataset::State::Edit);
    QCOMPARE(ds_->value("Placa").toString(), QStringLiteral("BBB2222"));   // still only in the control

    // post flushes the control, which writes XYZ9999 just before the row is posted.
    QVERIFY2(run("post; save").isEmpty(), "save");
    QCOMPARE(sent_, QStringList{"U 2 XYZ9999 0 350 2"});
    QCOMPARE(dbRows(), QStringLiteral("1:AAA1111:400 2:XYZ9999:350 3:CCC3333:9000"));

    // a text that is no value stops the post before BeforePost; the row stays in Edit
    int beforePosts = 0;
    // Counts posts that get as far as BeforePost.
    ds_->beforePost = [&](Dataset&) { ++beforePosts; };
    QVERIFY(placa.type(QStringLiteral("?")));
    placa.failFlush = true;
    // The flush throws before BeforePost, so the row stays in Edit and "?" stays in the control.
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds_->post());
    QCOMPARE(ds_->state(), Dataset::State::Edit);
    QCOMPARE(beforePosts, 0);
    placa.failFlush = false;
    // Cancels the row, but the control still holds "?" because its failed flush did not clear it.
    ds_->cancel();

    // a control that goes away leaves its source
    {
        FakeControl gone(QStringLiteral("Placa"));
        gone.setDataSource(&source);
        // Both controls are linked to the one source.
        QCOMPARE(source.links().size(), size_t(2));
    }
    // Destroying the control unlinked it from the source.
    QCOMPARE(source.links().size(), size_t(1));
    // The next post flushes the text the control kept after its failed flush, so "?" now reaches
    // the row.
    ds_->edit();
    ds_->post();
    QCOMPARE(ds_->value("Placa").toString(), QStringLiteral("?"));
}

void TestDataset::dataSourceTellsItsControls()
{
    data::DataSource source(ds_.get());
    FakeControl c(QStringLiteral("Placa"));
    c.setDataSource(&source);
    QSignalSpy stateSpy(&source, &data::DataSource::stateChanged);
    QSignalSpy recordSpy(&source, &data::DataSource::recordChanged);
    // Setting the source may already have notified the control; the log starts empty here.
    c.log.clear();

    ds_->next();
    QCOMPARE(c.log, QStringList{"scrolled"});
    c.log.clear();
    ds_->edit();
    ds_->setValue("Tara (Kg)", 1);
    ds_->setValue("Tara (Kg)", 1);   // the same value again: nothing to tell
    ds_->post();
    // Column 3 is "Tara (Kg)". The second write of the same value is not reported. After the post,
    // "record -1" stands for the whole record.
    QCOMPARE(c.log, (QStringList{"state Edit", "record 3", "flush", "state Browse", "record -1"}));
    // The source's own signals follow the same notifications: two state changes and two record
    // changes, the first for column 3.
    QCOMPARE(stateSpy.count(), 2);
    QCOMPARE(recordSpy.count(), 2);
    QCOMPARE(recordSpy.at(0).at(0).toInt(), 3);
    c.log.clear();
    ds_->append();
    ds_->cancel();
    // Append reports Insert and the added row. The defaults hook then writes columns 2 and 3
    // (gross and tare), and cancel reports Browse and the removed row.
    QCOMPARE(c.log, (QStringList{"state Insert", "dataset", "record 2", "record 3", "state Browse", "dataset"}));
    c.log.clear();
    ds_->deleteRecord();
    ds_->cancelUpdates();
    ds_->close();
    // The delete and cancelUpdates each report the dataset changed; close reports "active".
    QCOMPARE(c.log, (QStringList{"dataset", "dataset", "active"}));
    QCOMPARE(source.state(), Dataset::State::Inactive);

    // a disabled source shows its controls no dataset and tells them nothing more
    ds_->open();
    c.log.clear();
    // Disabling reports "active" once and detaches the control from the dataset.
    source.setEnabled(false);
    QCOMPARE(c.log, QStringList{"active"});
    QVERIFY(!c.dataset());
    QCOMPARE(source.state(), Dataset::State::Inactive);
    ds_->next();
    // While disabled, the scroll is not reported.
    QCOMPARE(c.log, QStringList{"active"});
    source.setEnabled(true);
    // Re-enabling gives the control the dataset again.
    QCOMPARE(c.dataset(), ds_.get());

    // the dataset going first leaves the source empty
    c.log.clear();
    // The dataset is destroyed while the source lives; the source drops it and tells the control
    // once.
    ds_.reset();
    QVERIFY(!source.dataset());
    QCOMPARE(c.log, QStringList{"active"});
    QCOMPARE(source.state(), Dataset::State::Inactive);
}

void TestDataset::dataSourceGatesEditing()
{
    data::DataSource source(ds_.get());
    FakeControl c(QStringLiteral("Placa"));
    c.setDataSource(&source);

    // With auto-edit off, a keystroke cannot start an edit, and the dataset stays in Browse.
    source.setAutoEdit(false);
    QVERIFY(!c.type(QStringLiteral("X")));
    QCOMPARE(ds_->state(), Dataset::State::Browse);
    ds_->edit();
    // Already in Edit, so auto-edit is not needed.
    QVERIFY(c.type(QStringLiteral("X")));   // already editing: the keystroke is taken
    ds_->cancel();

    source.setAutoEdit(true);
    // A disabled source refuses keystrokes even with auto-edit on.
    source.setEnabled(false);
    QVERIFY(!c.type(QStringLiteral("X")));
    QCOMPARE(ds_->state(), Dataset::State::Browse);
    source.setEnabled(true);
    // Enabled again, the keystroke starts the edit.
    QVERIFY(c.type(QStringLiteral("X")));
    QCOMPARE(ds_->state(), Dataset::State::Edit);
    ds_->cancel();

    // a source destroyed before its dataset and its controls
    auto temporary = std::make_unique<data::DataSource>(ds_.get());
    FakeControl d(QStringLiteral("Placa"));
    // Links a second control to a source that will be destroyed first.
    d.setDataSource(temporary.get());
    // Destroying the source unlinks its control; the scroll that follows reaches neither.
    temporary.reset();
    QVERIFY(!d.dataSource());
    ds_->next();
    // With no source, the keystroke is refused.
    QVERIFY(!d.type(QStringLiteral("X")));
}


// ---- values ------------------------------------------------------------------------------------

// What an empty date editor gives (an invalid QDate or QDateTime) is NULL in the row and in
// the database, never a year-one date.
void TestDataset::emptyDatesAreNull()
{
    // A separate table with a date, a timestamp and a time, and one row with all three filled.
    conn_->execScript(QStringLiteral("DROP TABLE IF EXISTS datas_t;"
                                     "CREATE TABLE datas_t (id int PRIMARY KEY, dia date, quando timestamp(0), hora time);"
                                     "INSERT INTO datas_t VALUES (1, '2026-12-16', '2026-12-16 08:30:00', '08:30');"));
    // a bare statement sends them as NULL too
    data::Query ins(*conn_);
    // A query with parameters and no dataset; its invalid values must also go out as NULL.
    ins.setSql(QStringLiteral("INSERT INTO datas_t VALUES (2, :dia, :quando, :hora)"));
    // Invalid QDate, QDateTime and QTime values are bound as NULL.
    ins.setParam(QStringLiteral("dia"), QDate());
    ins.setParam(QStringLiteral("quando"), QDateTime());
    ins.setParam(QStringLiteral("hora"), QTime());
    ins.exec();
    QCOMPARE(testdb::scalar(*conn_, QStringLiteral("SELECT count(*) FROM datas_t WHERE id = 2 AND dia IS NULL AND quando IS NULL AND hora IS NULL"))
                 .toLongLong(), 1);

    // An update object with only a modify statement, as the test only edits.
    UpdateSql upd({QStringLiteral("UPDATE datas_t SET dia = :dia, quando = :quando, hora = :hora WHERE id = :OLD_id")}, {}, {});
    Dataset ds(*conn_);
    ds.setSql(QStringLiteral("SELECT id, dia, quando, hora FROM datas_t WHERE id = 1"));
    ds.setUpdateObject(&upd);
    ds.open();
    ds.edit();
    ds.setValue(QStringLiteral("dia"), QDate());
    ds.setValue(QStringLiteral("quando"), QDateTime());
    // An invalid QTime, wrapped in a QVariant.
    ds.setValue(QStringLiteral("hora"), QVariant(QTime()));
    QVERIFY(ds.isNull(QStringLiteral("dia")));
    QVERIFY(ds.isNull(QStringLiteral("quando")));
    QVERIFY(ds.isNull(QStringLiteral("hora")));
    // an invalid date given to a date-time field is no date either
    ds.setValue(QStringLiteral("quando"), QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    // An invalid QDate written to a timestamp field also becomes NULL.
    ds.setValue(QStringLiteral("quando"), QDate());
    QVERIFY(ds.isNull(QStringLiteral("quando")));
    ds.post();
    conn_->begin();
    ds.applyUpdates();
    conn_->commit();
    ds.commitUpdates();
    // The UPDATE stored NULL in all three columns of row 1.
    QCOMPARE(testdb::scalar(*conn_, QStringLiteral("SELECT count(*) FROM datas_t WHERE id = 1 AND dia IS NULL AND quando IS NULL AND hora IS NULL"))
                 .toLongLong(), 1);
}

QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
