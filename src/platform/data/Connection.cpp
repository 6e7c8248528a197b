#include "platform/data/Connection.h"

#include "platform/data/DbError.h"

#include <utility>

namespace data {

namespace {

QString field(const PGresult* r, int code, const ClientEncoding& encoding)
{
    const char* v = PQresultErrorField(r, code);
    return v ? encoding.decode(v) : QString();
}

void ignoreNotice(void*, const char*) {}

DbError unsupportedEncoding(PGconn* handle)
{
    return DbError(QStringLiteral("22021"),
                   QStringLiteral("A conexão com o banco de dados usa a codificação de caracteres %1, que o módulo não "
                                  "converte. Codificações aceitas: %2.")
                       .arg(QString::fromLatin1(pg_encoding_to_char(PQclientEncoding(handle))), ClientEncoding::supportedNames()));
}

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

std::optional<ClientEncoding> Connection::encodingOf(PGconn* handle)
{
    return ClientEncoding::fromName(pg_encoding_to_char(PQclientEncoding(handle)));
}

ClientEncoding Connection::encoding() const
{
    if (!conn_)
        return {};
    // a lost handle has no encoding to tell (libpq answers -1): the one it had
    if (PQstatus(conn_) != CONNECTION_OK)
        return lastEncoding_.value_or(ClientEncoding());
    const std::optional<ClientEncoding> encoding = encodingOf(conn_);
    if (!encoding)
        throw unsupportedEncoding(conn_);
    lastEncoding_ = encoding;
    return *encoding;
}

ClientEncoding Connection::knownEncoding() const
{
    if (conn_ && PQstatus(conn_) == CONNECTION_OK)
        if (const std::optional<ClientEncoding> encoding = encodingOf(conn_))
            return *encoding;
    return lastEncoding_.value_or(ClientEncoding());
}

void Connection::attach(PGconn* handle, Ownership ownership)
{
    // refused before anything changes: the session keeps its setting and is not used
    if (handle && PQstatus(handle) == CONNECTION_OK && !encodingOf(handle))
        throw unsupportedEncoding(handle);
    if (handle == conn_) {
        owned_ = ownership == Ownership::Owned;
        return;
    }
    close();
    conn_ = handle;
    owned_ = handle && ownership == Ownership::Owned;
    ++session_;
    setupPending_ = false;
    units_ = 0;
    lastEncoding_.reset();
    if (handle && PQstatus(handle) == CONNECTION_OK)
        lastEncoding_ = encodingOf(handle);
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
    if (PQstatus(conn_) != CONNECTION_OK) {
        // a unit of work's transaction went with the old session: nothing more of it is sent
        if (units_ > 0 || inSetup_ || !mayReconnect())
            throw lostConnection();
        reconnect();
    }
    if (setupPending_ && !inSetup_)
        runSetup();
}

void Connection::reconnect()
{
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK)
        throw lostConnection();
    ++session_;
    // the encoding the session had (a SET made after connecting is not part of the parameters)
    const std::optional<ClientEncoding> now = encodingOf(conn_);
    if (lastEncoding_ && (!now || now->kind() != lastEncoding_->kind()) && PQsetClientEncoding(conn_, lastEncoding_->name()) != 0)
        throw lostConnection();
    setupPending_ = static_cast<bool>(setup_);
}

void Connection::runSetup()
{
    inSetup_ = true;
    try {
        setup_(*this);
    } catch (...) {
        inSetup_ = false;
        throw;   // tried again before the next statement
    }
    inSetup_ = false;
    setupPending_ = false;
}

DbError Connection::lostConnection(const QString& serverText) const
{
    const QString detail = serverText.isEmpty() && conn_ ? knownEncoding().decode(PQerrorMessage(conn_)).trimmed() : serverText;
    return DbError(QStringLiteral("08006"), QString::fromUtf8(mayReconnect() || !conn_ ? kSemConexao : kSemConexaoDoHost), detail);
}

void Connection::throwConnectionError() const
{
    if (PQstatus(conn_) != CONNECTION_OK)
        throw lostConnection();
    throw DbError(QString(), knownEncoding().decode(PQerrorMessage(conn_)).trimmed());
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
    // the server's texts come in the session's encoding (a broken connection's in the one it had)
    const ClientEncoding encoding = knownEncoding();
    QString state = field(result.get(), PG_DIAG_SQLSTATE, encoding);
    QString message = field(result.get(), PG_DIAG_MESSAGE_PRIMARY, encoding);
    if (message.isEmpty())
        message = encoding.decode(PQresultErrorMessage(result.get())).trimmed();
    // the session ended with the statement (a shutdown's 57P01, a killed server): it is lost
    if (PQstatus(conn_) != CONNECTION_OK)
        throw lostConnection(message);
    throw DbError(state, message, field(result.get(), PG_DIAG_MESSAGE_DETAIL, encoding),
                  field(result.get(), PG_DIAG_MESSAGE_HINT, encoding));
}

namespace {

// Parameters as libpq takes them (the converted values own the bytes the pointers point at).
struct Parametros {
    Parametros(const std::vector<QVariant>& params, const ClientEncoding& encoding)
    {
        const size_t n = params.size();
        converted.reserve(n);
        types.resize(n);
        values.resize(n);
        lengths.resize(n);
        formats.resize(n);
        for (size_t i = 0; i < n; ++i) {
            converted.push_back(pg::toParam(params[i], encoding));
            const pg::Param& p = converted.back();
            types[i] = p.type;
            values[i] = p.isNull ? nullptr : p.value.constData();
            lengths[i] = int(p.value.size());
            formats[i] = p.binary ? 1 : 0;
        }
    }
    int count() const { return int(converted.size()); }
    std::vector<pg::Param> converted;
    std::vector<Oid> types;
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
};

} // namespace

Result Connection::exec(const QString& sql, const std::vector<QVariant>& params, Format results)
{
    requireBound();
    const ClientEncoding encoding = this->encoding();
    const QByteArray text = encoding.encode(sql);
    const Parametros p(params, encoding);
    return check(PQexecParams(conn_, text.constData(), p.count(), p.types.data(), p.values.data(), p.lengths.data(),
                              p.formats.data(), results == Format::Binary ? 1 : 0));
}

Result Connection::execPrepared(const QString& sql, const std::vector<QVariant>& params, Format results)
{
    requireBound();
    const int pid = PQbackendPID(conn_);
    if (preparedConn_ != conn_ || preparedPid_ != pid) {
        prepared_.clear();
        preparedConn_ = conn_;
        preparedPid_ = pid;
    }
    const ClientEncoding encoding = this->encoding();
    // the types are left to the server: the statement is prepared once for every later run
    const Parametros p(params, encoding);
    auto prepara = [&]() -> QByteArray {
        auto it = prepared_.find(sql);
        if (it != prepared_.end())
            return it->second;
        const QByteArray nome = "balanca_stmt_" + QByteArray::number(quintptr(this), 16) + '_' + QByteArray::number(++preparedCount_);
        check(PQprepare(conn_, nome.constData(), encoding.encode(sql).constData(), p.count(), nullptr));
        prepared_.emplace(sql, nome);
        return nome;
    };
    auto executa = [&](const QByteArray& nome) {
        return check(PQexecPrepared(conn_, nome.constData(), p.count(), p.values.data(), p.lengths.data(), p.formats.data(),
                                    results == Format::Binary ? 1 : 0));
    };
    const bool emTransacao = inTransaction();
    const QByteArray nome = prepara();
    try {
        return executa(nome);
    } catch (const DbError& e) {
        if (e.sqlState() != QLatin1String("26000"))   // invalid_sql_statement_name
            throw;
        prepared_.erase(sql);
        if (emTransacao)
            throw;
        return executa(prepara());
    }
}

void Connection::execScript(const QString& sql)
{
    requireBound();
    // PQexec keeps only the last result; a failing statement stops the script and is reported
    check(PQexec(conn_, encoding().encode(sql).constData()));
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

void Connection::retireApplyMark(const QString& mark)
{
    if (!mark.isEmpty() && !retiredMarks_.contains(mark))
        retiredMarks_.append(mark);
}

QStringList Connection::takeRetiredApplyMarks()
{
    return std::exchange(retiredMarks_, {});
}

int Connection::backendPid()
{
    requireBound();
    return PQbackendPID(conn_);
}

QString Connection::user()
{
    requireBound();
    return encoding().decode(PQuser(conn_));
}

Transaction::Transaction(Connection& db)
    : db_(db)
{
    auto begin = [this] {
        if (db_.lockTimeout() > 0)
            db_.execScript(QStringLiteral("BEGIN; SET LOCAL lock_timeout = %1").arg(db_.lockTimeout()));
        else
            db_.begin();
    };
    if (!db_.inTransaction()) {
        // known lost already: the first statement itself tries to reconnect, once
        const bool sabidaPerdida = db_.isLost();
        try {
            begin();
        } catch (const DbError& e) {
            // the session was found dead at the unit's first statement (the server restarted while
            // the station was idle): nothing of the unit went anywhere, so it begins once more on
            // a session made again
            if (sabidaPerdida || !e.isConnectionLost() || !db_.isLost() || !db_.mayReconnect())
                throw;
            begin();
        }
    } else {
        static quint64 counter = 0;
        const QString name = QStringLiteral("balanca_gravacao_%1").arg(++counter);
        db_.exec(QStringLiteral("SAVEPOINT ") + name);
        savepoint_ = name;
    }
    ++db_.units_;
}

Transaction::~Transaction()
{
    if (!done_)
        rollback();
}

void Transaction::finish()
{
    done_ = true;
    if (db_.units_ > 0)
        --db_.units_;
}

void Transaction::commit()
{
    try {
        if (savepoint_.isEmpty()) {
            // a transaction that ended before its commit (a ROLLBACK on the way) kept nothing; a
            // lost session says so at the COMMIT
            if (!db_.inTransaction() && !db_.isLost())
                throw DbError(QStringLiteral("25P01"), QStringLiteral("A transação foi encerrada antes do fim da gravação: nada foi gravado"));
            db_.commit();
        } else {
            db_.exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint_);
        }
    } catch (...) {
        if (db_.isLost())
            finish();   // nothing is left to undo
        throw;
    }
    finish();
}

void Transaction::rollback() noexcept
{
    if (done_)
        return;
    finish();
    try {
        if (!db_.isBound() || !db_.inTransaction())
            return;
        if (savepoint_.isEmpty()) {
            db_.rollback();
        } else {
            db_.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint_);
            db_.exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint_);
        }
    } catch (...) {
        // a lost connection has nothing left to undo; a savepoint already gone, neither
    }
}

} // namespace data
