/*
 * Writes a dataset's cached changes back through three stored statements: modify, insert and
 * delete. plan() turns one of them into a Plan that ties each named parameter to a dataset column
 * and to either the current or the old value. run() takes that Plan with one row's value vectors
 * and builds the $n values from the bindings. It shows them to the trace hook, executes the
 * statement, and reads back a single returned row. For modify and delete it also checks that
 * exactly one row was touched.
 */
#include "platform/data/UpdateSql.h"
#include "platform/data/PgValue.h"

namespace data {

namespace {

// Its size, 4, is how much is stripped from a parameter name before the field lookup.
const QLatin1String kOldPrefix("OLD_");

QString conflictMessage(qint64 rows)
{
    // No rows means the row is gone or its old values no longer match; any other count besides 1
    // means several rows matched.
    if (rows == 0)
        return QStringLiteral("O registro foi alterado ou excluído em outra estação. Consulte os dados novamente.");
    return QStringLiteral("A gravação atingiria %1 registros em vez de um. Nada foi gravado.").arg(rows);
}

QString conflictDetail(UpdateSql::Kind kind, qint64 rows)
{
    return QStringLiteral("Comando de %1: %2 registro(s) atingido(s), esperado 1.").arg(UpdateSql::kindName(kind)).arg(rows);
}

} // namespace

UpdateSql::UpdateSql(const QStringList& modifySql, const QStringList& insertSql, const QStringList& deleteSql)
{
    setModifySql(modifySql);
    setInsertSql(insertSql);
    setDeleteSql(deleteSql);
}

void UpdateSql::setSql(Kind kind, const QStringList& lines)
{
    // sql_ has one slot per Kind, indexed by the enum's value: Modify 0, Insert 1, Delete 2.
    sql_[int(kind)] = lines;
}

const QStringList& UpdateSql::sql(Kind kind) const
{
    return sql_[int(kind)];
}

QString UpdateSql::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Modify: return QStringLiteral("alteração");
    case Kind::Insert: return QStringLiteral("inclusão");
    case Kind::Delete: return QStringLiteral("exclusão");
    }
    // Reached only for a value cast outside the three enumerators.
    return {};
}

UpdateSql::Plan UpdateSql::plan(Kind kind, const std::function<int(const QString&)>& fieldIndex) const
{
    const QString text = sql(kind).join(QLatin1Char('\n'));
    // A statement that is missing or only whitespace is refused here; one made of comments passes
    // and is handled in run().
    if (text.trimmed().isEmpty())
        throw DataError(QStringLiteral("Não há comando de %1 para gravar o registro").arg(kindName(kind)));
    Plan p;
    p.kind = kind;
    p.named = translateNamedParameters(text);
    // Bindings are pushed in the order of named.names, so bindings[n - 1] feeds $n. Take
    // "OLD_Placa": if fieldIndex("Placa") finds a column, the old value is bound. If not,
    // fieldIndex("OLD_Placa") is tried and bound as a current value.
    for (const QString& name : std::as_const(p.named.names)) {
        // an OLD_ prefix that leaves a field name reads the old value; otherwise the whole name is the field
        Binding b;
        if (name.startsWith(kOldPrefix)) {
            b.column = fieldIndex(name.mid(kOldPrefix.size()));
            b.old = b.column >= 0;
        }
        if (b.column < 0)
            b.column = fieldIndex(name);
        if (b.column < 0)
            throw DataError(QStringLiteral("O parâmetro :%1 do comando de %2 não corresponde a nenhum campo").arg(name, kindName(kind)));
        p.bindings.push_back(b);
    }
    return p;
}

qint64 UpdateSql::run(Connection& db, const Plan& plan, const std::vector<QVariant>& current,
                      const std::vector<QVariant>& old, Returned* returned) const
{
    std::vector<QVariant> values;
    values.reserve(plan.bindings.size());
    for (const Binding& b : plan.bindings) {
        const std::vector<QVariant>& from = b.old ? old : current;
        // A column beyond the vector's end binds a null QVariant, so an empty old vector sends
        // NULL for every :OLD_ parameter.
        values.push_back(size_t(b.column) < from.size() ? from[size_t(b.column)] : QVariant());
    }
    if (trace_)
        trace_(Statement{plan.kind, plan.named.text, plan.named.names, values});
    Result result = db.exec(plan.named.text, values, Connection::Format::Binary);
    // A statement of comments only reaches the server as an empty query; it returns 0 before the
    // row-count check.
    if (PQresultStatus(result.get()) == PGRES_EMPTY_QUERY)
        return 0;
    // Only a result of exactly one row is read. Its columns are appended to *returned, which is
    // not cleared first.
    if (returned && PQresultStatus(result.get()) == PGRES_TUPLES_OK && PQntuples(result.get()) == 1) {
        const ClientEncoding encoding = db.encoding();
        for (int c = 0; c < PQnfields(result.get()); ++c) {
            QVariant value;
            if (!PQgetisnull(result.get(), 0, c))
                value = pg::fromBinary(PQftype(result.get(), c), PQgetvalue(result.get(), 0, c),
                                       PQgetlength(result.get(), 0, c), encoding);
            returned->emplace_back(encoding.decode(PQfname(result.get(), c)), value);
        }
    }
    const char* affected = PQcmdTuples(result.get());
    // PQcmdTuples gives the count as text, for example "1" after an UPDATE of one row. When it is
    // empty, the number of result rows is used.
    const qint64 rows = affected && *affected ? QByteArray(affected).toLongLong() : PQntuples(result.get());
    // An insert may touch any number of rows; only modify and delete must hit exactly one.
    if (plan.kind != Kind::Insert && rows != 1)
        throw UpdateConflict(plan.kind, rows);
    return rows;
}

UpdateConflict::UpdateConflict(UpdateSql::Kind kind, qint64 rowsAffected)
    : DbError(QString::fromLatin1(kSqlState), conflictMessage(rowsAffected), conflictDetail(kind, rowsAffected))
    , kind_(kind)
    , rowsAffected_(rowsAffected)
{
}

} // namespace data
