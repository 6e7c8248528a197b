#pragma once

#include "platform/data/Connection.h"
#include "platform/data/NamedParams.h"

#include <QHash>
#include <QMetaType>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace data {

// One statement with ":NAME" parameters, held as a list of lines, and its rows after open().
// Values are always sent as parameters. Parameter and field names are case-insensitive; when
// two columns share a name, the first one is found. A parameter that was never set is NULL.
class Query {
public:
    explicit Query(Connection& db);
    virtual ~Query() = default;

    Connection& connection() const { return *db_; }

    // The SQL text, line by line.
    const QStringList& lines() const { return lines_; }
    void setLines(const QStringList& lines);
    void setSql(const QString& sql);   // split at line breaks
    void addLine(const QString& line);
    void clearSql();
    QString sql() const;               // the lines joined with "\n"

    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    // The statement's parameter names, upper-cased, in order of first use.
    QStringList paramNames() const;

    // Runs the statement through a statement prepared once per session (Connection::execPrepared):
    // for statements run often whose planning costs more than their execution.
    void setPrepared(bool prepared) { prepared_ = prepared; }

    // Runs the statement and keeps its rows; the cursor is on the first row.
    void open();
    // Runs the statement and hands over its result as it came, values in binary form (no rows are
    // kept here): for a caller that holds the rows its own way.
    Result fetch();
    // Runs a statement that returns no rows (or whose rows are not wanted).
    void exec();
    void close();
    bool isOpen() const { return open_; }
    qint64 rowsAffected() const { return rowsAffected_; }

    // Rows and cursor.
    int rowCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    int row() const { return row_; }
    bool eof() const { return row_ >= rowCount(); }
    void first() { row_ = 0; }
    void next();
    void seek(int row);

    // Fields.
    int fieldCount() const { return int(names_.size()); }
    QString fieldName(int column) const;
    QMetaType fieldType(int column) const;
    int fieldIndex(const QString& name) const;   // -1 when there is no such field
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    QVariant value(const QString& name) const;   // of the current row; DataError when there is none
    QVariant value(int column) const;
    QVariant value(int row, int column) const;

protected:
    const std::vector<QVariant>& rowValues(int row) const { return rows_[size_t(row)]; }

private:
    Result run(Connection::Format results);
    void requireOpenRow() const;
    int requireField(const QString& name) const;

    Connection* db_;
    QStringList lines_;
    QHash<QString, QVariant> params_;   // keyed by the upper-cased name
    mutable bool parsed_ = false;
    bool prepared_ = false;
    mutable NamedSql named_;
    bool open_ = false;
    qint64 rowsAffected_ = 0;
    QStringList names_;
    QHash<QString, int> index_;         // case-folded name -> first column with it
    std::vector<QMetaType> types_;
    std::vector<std::vector<QVariant>> rows_;
    int row_ = 0;
};

} // namespace data
