#include "platform/data/Connection.h"

#include "platform/data/DbError.h"

namespace data {

namespace {

QString field(const PGresult* r, int code)
{
    const char* v = PQresultErrorField(r, code);
    return v ? QString::fromUtf8(v) : QString();
}

void ignoreNotice(void*, const char*) {}

} // namespace

Connection::Connection(PGconn* handle, Ownership ownership)
{
    attach(handle, ownership);
}

Connection::~Connection()
{
    close();
}

std::unique_ptr<Connection> Connection::open(const QString& conninfo)
{
    PGconn* conn = PQconnectdb(conninfo.toUtf8().constData());
    if (!conn)
        throw std::bad_alloc();
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        throw DbError(QStringLiteral("08001"), message);
    }
    PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
    if (PQsetClientEncoding(conn, "UTF8") != 0) {
        PQfinish(conn);
        throw DbError(QStringLiteral("22021"), QStringLiteral("O servidor não aceitou a codificação UTF8"));
    }
    return std::make_unique<Connection>(conn, Ownership::Owned);
}

void Connection::attach(PGconn* handle, Ownership ownership)
{
    if (handle == conn_) {
        owned_ = ownership == Ownership::Owned;
        return;
    }
    close();
    conn_ = handle;
    owned_ = handle && ownership == Ownership::Owned;
}

PGconn* Connection::detach()
{
    PGconn* handle = conn_;
    conn_ = nullptr;
    owned_ = false;
    return handle;
}

void Connection::close()
{
    if (conn_ && owned_)
        PQfinish(conn_);
    conn_ = nullptr;
    owned_ = false;
}

void Connection::requireBound()
{
    if (!conn_ && opener_)
        opener_(*this);
    if (!conn_)
        throw DbError(QStringLiteral("08003"), QStringLiteral("Sem conexão com o banco de dados"));
}

void Connection::throwConnectionError() const
{
    const bool lost = PQstatus(conn_) != CONNECTION_OK;
    throw DbError(lost ? QStringLiteral("08006") : QString(), QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
}

Result Connection::check(PGresult* raw)
{
    Result result(raw);
    if (!result)
        throwConnectionError();
    switch (PQresultStatus(result.get())) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
        return result;
    default:
        break;
    }
    QString state = field(result.get(), PG_DIAG_SQLSTATE);
    QString message = field(result.get(), PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty())
        message = QString::fromUtf8(PQresultErrorMessage(result.get())).trimmed();
    if (state.isEmpty() && PQstatus(conn_) != CONNECTION_OK)
        state = QStringLiteral("08006");
    throw DbError(state, message, field(result.get(), PG_DIAG_MESSAGE_DETAIL), field(result.get(), PG_DIAG_MESSAGE_HINT));
}

Result Connection::exec(const QString& sql, const std::vector<QVariant>& params)
{
    requireBound();
    const QByteArray text = sql.toUtf8();
    const int n = int(params.size());
    std::vector<pg::Param> converted;
    converted.reserve(n);
    std::vector<Oid> types(n);
    std::vector<const char*> values(n);
    std::vector<int> lengths(n), formats(n);
    for (int i = 0; i < n; ++i) {
        converted.push_back(pg::toParam(params[i]));
        const pg::Param& p = converted.back();
        types[i] = p.type;
        values[i] = p.isNull ? nullptr : p.value.constData();
        lengths[i] = int(p.value.size());
        formats[i] = p.binary ? 1 : 0;
    }
    return check(PQexecParams(conn_, text.constData(), n, types.data(), values.data(), lengths.data(),
                              formats.data(), 0));
}

void Connection::execScript(const QString& sql)
{
    requireBound();
    // PQexec keeps only the last result; a failing statement stops the script and is reported
    check(PQexec(conn_, sql.toUtf8().constData()));
}

void Connection::begin()
{
    exec(QStringLiteral("BEGIN"));
}

void Connection::commit()
{
    // The server answers the COMMIT of a transaction in error with ROLLBACK and no error: nothing
    // was kept, and the caller must not go on as if it had been.
    Result result = exec(QStringLiteral("COMMIT"));
    if (QLatin1String(PQcmdStatus(result.get())) == QLatin1String("ROLLBACK"))
        throw DbError(QStringLiteral("25P02"),
                      QStringLiteral("A transação estava em erro e foi desfeita pelo servidor: nada foi gravado"));
}

void Connection::rollback()
{
    exec(QStringLiteral("ROLLBACK"));
}

bool Connection::inTransaction() const
{
    if (!conn_)
        return false;
    switch (PQtransactionStatus(conn_)) {
    case PQTRANS_ACTIVE:
    case PQTRANS_INTRANS:
    case PQTRANS_INERROR:
        return true;
    default:
        return false;
    }
}

int Connection::backendPid()
{
    requireBound();
    return PQbackendPID(conn_);
}

QString Connection::user()
{
    requireBound();
    return QString::fromUtf8(PQuser(conn_));
}

Transaction::Transaction(Connection& db)
    : db_(db)
{
    db_.begin();
}

Transaction::~Transaction()
{
    if (!done_ && db_.isBound() && db_.inTransaction()) {
        try {
            db_.rollback();
        } catch (...) {
            // a lost connection has no transaction left to undo
        }
    }
}

void Transaction::commit()
{
    db_.commit();
    done_ = true;
}

} // namespace data
