#pragma once

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/NamedParams.h"

#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace data {

// The statements that write a dataset's cached changes back: one to insert a new row, one to
// modify a changed row, one to delete a removed row. Each statement is held as lines, like a
// Query, with ":NAME" parameters:
//
//   :NAME      the field NAME of the row as it is now (its current value);
//   :OLD_NAME  the same field as the database held it (the old-value snapshot; NULL for a new row).
//
// NAME is a field of the dataset, found ignoring case (the first of two same-named columns wins).
// A field with a quoted alias is named in quotes right after the colon, the OLD_ prefix inside
// the quotes:
//
//   UPDATE valmo_pec.pesagem SET peso_bruto = :"Peso Bruto (Kg)", placa = :Placa
//    WHERE id_pesagem = :"OLD_Número Pesagem"
//
// A parameter that names no field is refused (DataError) before any statement is sent. A
// statement made only of comments sends nothing that changes rows and is not checked.
//
// An insert or modify statement may end with RETURNING: the columns it gives back are written
// into the row's fields of the same names (a row version the next update checks, a value the
// server computed), as the database now holds them.
class UpdateSql {
public:
    enum class Kind { Modify, Insert, Delete };

    UpdateSql() = default;
    UpdateSql(const QStringList& modifySql, const QStringList& insertSql, const QStringList& deleteSql);

    void setSql(Kind kind, const QStringList& lines);
    const QStringList& sql(Kind kind) const;
    void setModifySql(const QStringList& lines) { setSql(Kind::Modify, lines); }
    void setInsertSql(const QStringList& lines) { setSql(Kind::Insert, lines); }
    void setDeleteSql(const QStringList& lines) { setSql(Kind::Delete, lines); }
    const QStringList& modifySql() const { return sql(Kind::Modify); }
    const QStringList& insertSql() const { return sql(Kind::Insert); }
    const QStringList& deleteSql() const { return sql(Kind::Delete); }

    // One statement as it goes to the server.
    struct Statement {
        Kind kind;
        QString text;                 // with $1, $2 ... in place of the names
        QStringList names;            // names[n - 1] is behind $n, upper-cased
        std::vector<QVariant> values; // values[n - 1] is sent as $n
    };
    // Called with every statement just before it is sent (logs, tests).
    void setTrace(std::function<void(const Statement&)> trace) { trace_ = std::move(trace); }

    // A statement bound to the columns of a dataset: $n takes the current or the old value of
    // column bindings[n - 1].column.
    struct Binding {
        int column = -1;
        bool old = false;
    };
    struct Plan {
        Kind kind = Kind::Modify;
        NamedSql named;
        std::vector<Binding> bindings;
    };
    // Binds the statement of one kind to a dataset's fields (fieldIndex: name -> column or -1).
    // Throws DataError when the statement is missing or a parameter names no field.
    Plan plan(Kind kind, const std::function<int(const QString&)>& fieldIndex) const;

    // Runs a planned statement with one row's current and old values (old may be empty: all
    // NULL) and returns the number of rows it touched. A modify or delete statement must touch
    // exactly one row, otherwise UpdateConflict is thrown (the statement has run: the caller
    // rolls its transaction back). Database errors come as DbError. When the statement returns
    // a row, returned (if given) receives its columns by name.
    using Returned = std::vector<std::pair<QString, QVariant>>;
    qint64 run(Connection& db, const Plan& plan, const std::vector<QVariant>& current,
               const std::vector<QVariant>& old, Returned* returned = nullptr) const;

    static QString kindName(Kind kind);

private:
    QStringList sql_[3];
    std::function<void(const Statement&)> trace_;
};

// A modify or delete statement of the cached updates that did not touch exactly one row: the
// row was changed or removed at another station since it was read (no row), or the statement's
// condition is not a key (several rows). SQLSTATE "40V01": class 40, transaction rollback, with
// a subclass of our own; the caller rolls back, and the user reads the data again.
class UpdateConflict : public DbError {
public:
    static constexpr const char* kSqlState = "40V01";

    UpdateConflict(UpdateSql::Kind kind, qint64 rowsAffected);
    UpdateSql::Kind kind() const { return kind_; }
    qint64 rowsAffected() const { return rowsAffected_; }

private:
    UpdateSql::Kind kind_;
    qint64 rowsAffected_;
};

} // namespace data
