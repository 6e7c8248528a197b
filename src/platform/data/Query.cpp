/*
 * Holds a statement's lines and named parameter values and translates the text into $n
 * placeholders on demand. It runs the statement through the connection and, for open(), copies the
 * whole binary result into per-row QVariant vectors with a cursor. The translation is cached in
 * named_ until the text changes. Every text change and every run first calls close(), so rows
 * never outlive the statement they came from. Parameters are looked up by the upper-cased names
 * the translation returns, fields by case-folded names.
 */
#include "platform/data/Query.h"

#include "platform/data/DbError.h"

#include <algorithm>

namespace data {

namespace {
QString foldName(const QString& name)
{
    return name.toCaseFolded();
}
} // namespace

Query::Query(Connection& db)
    : db_(&db)
{
}

void Query::setLines(const QStringList& lines)
{
    close();
    lines_ = lines;
    // This forces the next paramNames() call to translate the new text.
    parsed_ = false;
}

void Query::setSql(const QString& sql)
{
    setLines(sql.split(QLatin1Char('\n')));
}

void Query::addLine(const QString& line)
{
    close();
    lines_.append(line);
    parsed_ = false;
}

void Query::clearSql()
{
    setLines({});
}

QString Query::sql() const
{
    return lines_.join(QLatin1Char('\n'));
}

void Query::setParam(const QString& name, const QVariant& value)
{
    // Setting a parameter leaves the cached translation alone, since the translation depends only
    // on the text.
    params_.insert(name.toUpper(), value);
}

QVariant Query::param(const QString& name) const
{
    return params_.value(name.toUpper());
}

QStringList Query::paramNames() const
{
    if (!parsed_) {
        named_ = translateNamedParameters(sql());
        parsed_ = true;
    }
    return named_.names;
}

Result Query::run(Connection::Format results)
{
    const QStringList names = paramNames();
    std::vector<QVariant> values;
    values.reserve(names.size());
    for (const QString& name : names)
        values.push_back(params_.value(name));
    // The paramNames() call above has filled named_.text, which is why it has to run first.
    return prepared_ ? db_->execPrepared(named_.text, values, results) : db_->exec(named_.text, values, results);
}

void Query::open()
{
    close();
    // binary values: their reading does not depend on the session's date style or number settings
    Result result = run(Connection::Format::Binary);
    const ClientEncoding encoding = db_->encoding();
    const int columns = PQnfields(result.get());
    const int count = PQntuples(result.get());
    names_.reserve(columns);
    types_.reserve(columns);
    for (int c = 0; c < columns; ++c) {
        const QString name = encoding.decode(PQfname(result.get(), c));
        names_.append(name);
        types_.push_back(pg::metaTypeFor(PQftype(result.get(), c)));
    }
    // the first of two columns with one name wins
    for (int c = columns - 1; c >= 0; --c)
        index_.insert(foldName(names_[c]), c);
    rows_.resize(size_t(count));
    for (int r = 0; r < count; ++r) {
        std::vector<QVariant>& row = rows_[size_t(r)];
        row.resize(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            if (!PQgetisnull(result.get(), r, c))
                row[size_t(c)] = pg::fromBinary(PQftype(result.get(), c), PQgetvalue(result.get(), r, c),
                                              PQgetlength(result.get(), r, c), encoding);
        }
    }
    const char* affected = PQcmdTuples(result.get());
    // When the command reports no count, the number of rows received is used instead.
    rowsAffected_ = affected && *affected ? QByteArray(affected).toLongLong() : count;
    row_ = 0;
    open_ = true;
}

Result Query::fetch()
{
    close();
    return run(Connection::Format::Binary);
}

void Query::exec()
{
    close();
    // Text format is enough here, because no values are read back.
    Result result = run(Connection::Format::Text);
    const char* affected = PQcmdTuples(result.get());
    rowsAffected_ = affected && *affected ? QByteArray(affected).toLongLong() : 0;
}

void Query::close()
{
    open_ = false;
    names_.clear();
    index_.clear();
    types_.clear();
    rows_.clear();
    row_ = 0;
}

void Query::next()
{
    // The cursor stops at rowCount(), which is the eof position, and never goes past it.
    if (row_ < rowCount())
        ++row_;
}

void Query::seek(int row)
{
    // Clamped to rowCount() rather than rowCount() - 1, so seeking past the end lands on eof.
    row_ = std::clamp(row, 0, rowCount());
}

QString Query::fieldName(int column) const
{
    return names_.value(column);
}

QMetaType Query::fieldType(int column) const
{
    return column >= 0 && column < int(types_.size()) ? types_[size_t(column)] : QMetaType();
}

int Query::fieldIndex(const QString& name) const
{
    return index_.value(foldName(name), -1);
}

int Query::requireField(const QString& name) const
{
    const int column = fieldIndex(name);
    if (column < 0)
        throw DataError(QStringLiteral("Campo %1 não encontrado").arg(name));
    return column;
}

void Query::requireOpenRow() const
{
    if (!open_)
        throw DataError(QStringLiteral("Consulta fechada"));
    if (eof())
        throw DataError(QStringLiteral("Consulta sem registro corrente"));
}

QVariant Query::value(const QString& name) const
{
    // The field is checked before the row, so on a closed query, whose index is empty, the error
    // reported is the missing field.
    const int column = requireField(name);
    requireOpenRow();
    return rows_[size_t(row_)][size_t(column)];
}

QVariant Query::value(int column) const
{
    requireOpenRow();
    if (column < 0 || column >= fieldCount())
        throw DataError(QStringLiteral("Coluna %1 não existe").arg(column));
    return rows_[size_t(row_)][size_t(column)];
}

QVariant Query::value(int row, int column) const
{
    // No open cursor is needed here; on a closed query the row count is zero, so any position
    // throws.
    if (row < 0 || row >= rowCount() || column < 0 || column >= fieldCount())
        throw DataError(QStringLiteral("Linha %1, coluna %2 não existe").arg(row).arg(column));
    return rows_[size_t(row)][size_t(column)];
}

} // namespace data
