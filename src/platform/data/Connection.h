#pragma once

#include "platform/data/PgValue.h"

#include <libpq-fe.h>

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace data {

class DbError;

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The texts of a lost session, as the data layer throws them (the error window shows them in the
// session's language): the server went away and the next statement reconnects; or the handle is
// a host's that may not be re-established here.
inline constexpr const char kSemConexao[] =
    "Sem conexão com o banco de dados. O que foi digitado continua na janela: quando o banco voltar, repita a operação "
    "(a conexão é refeita sozinha e nada é gravado em dobro).";
inline constexpr const char kSemConexaoDoHost[] =
    "Sem conexão com o banco de dados. A conexão é do sistema que abriu o módulo, e ele não permite refazê-la aqui: "
    "feche a janela de pesagem e abra-a de novo depois que o sistema se reconectar.";

// A PostgreSQL session: either opened and owned here, or borrowed from a host that keeps
// ownership (the handle is never closed then). Every failure is thrown as DbError.
//
// A lost session (the server restarted, was killed or failed over: PQstatus is bad) is a state:
// the statement that meets it fails once with SQLSTATE 08006 and kSemConexao (the server's text
// as detail), and the next statement outside a unit of work re-establishes it (PQreset, which
// tries every host of the parameters again, so a multi-host "host=a,b
// target_session_attrs=read-write" finds the new primary), restores the client encoding and runs
// the session setup again. A borrowed handle is re-established only where its host allows it
// (setMayResetBorrowed; PQreset keeps the host's handle valid); otherwise kSemConexaoDoHost. A
// statement of an open unit of work is never sent to a new session: its transaction went with the
// old one.
class Connection {
public:
    enum class Ownership { Owned, Borrowed };

    Connection() = default;
    explicit Connection(PGconn* handle, Ownership ownership = Ownership::Borrowed);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens a session of its own from libpq connection parameters ("host=... dbname=..." or a
    // URI); the password comes from the parameters, the PG environment or the password file.
    static std::unique_ptr<Connection> open(const QString& conninfo);

    // Binds a handle (closing an owned one held before) / lets go of it without closing. A
    // handle whose client encoding this layer cannot convert is refused (DbError) and not bound.
    void attach(PGconn* handle, Ownership ownership);
    PGconn* detach();
    void close();

    // Called when a statement finds no session bound: may open one (a database that connects on
    // demand). Without it, such a statement fails with "Sem conexão".
    void setOpener(std::function<void(Connection&)> opener) { opener_ = std::move(opener); }

    PGconn* handle() const { return conn_; }
    // The character set of the session's texts (read from the handle at every use: a host may
    // change it). DbError when it is not one of ClientEncoding's.
    ClientEncoding encoding() const;
    bool isBound() const { return conn_ != nullptr; }
    bool isOwned() const { return owned_; }

    // The bound session was lost (the server closed it).
    bool isLost() const { return conn_ && PQstatus(conn_) != CONNECTION_OK; }
    // Which session this object holds: changes when another handle is bound and at every
    // reconnection (what a session remembers, its settings and prepared statements, is gone).
    quint64 session() const { return session_; }
    // Runs after a lost session was re-established (the session's settings: formats, company).
    void setSessionSetup(std::function<void(Connection&)> setup) { setup_ = std::move(setup); }
    // Whether a lost borrowed handle may be re-established here (owned ones always are).
    void setMayResetBorrowed(bool may) { resetBorrowed_ = may; }
    bool mayReconnect() const { return conn_ && (owned_ || resetBorrowed_); }

    // Runs one statement with positional parameters ($1 ...). Throws DbError on failure. Results
    // come as text, or in binary form when asked (what pg::fromBinary reads).
    enum class Format { Text, Binary };
    Result exec(const QString& sql, const std::vector<QVariant>& params = {}, Format results = Format::Text);

    // The same through a statement prepared once per session and kept (named, server side), for
    // statements run again and again whose planning costs more than their execution. The
    // parameters' types are left to the server (write CAST(:X AS type) where the text does not
    // say it); values go as text. The statement is prepared again when the session changed
    // (another handle, or a reconnection). A statement someone else deallocated (DEALLOCATE ALL)
    // is prepared again at once outside a transaction; inside one the error stands (the
    // transaction is lost anyway) and the next run prepares it again.
    Result execPrepared(const QString& sql, const std::vector<QVariant>& params = {}, Format results = Format::Text);

    // Runs a script of several statements without parameters (simple protocol).
    void execScript(const QString& sql);

    void begin();
    // Throws DbError (25P02) when the server ended the transaction with a rollback instead (a
    // statement of it had failed): the session is then out of the transaction.
    void commit();
    void rollback();
    bool inTransaction() const;

    // Marks of dataset applies that are settled: the next apply takes them out of the session's
    // list of live marks.
    void retireApplyMark(const QString& mark);
    QStringList takeRetiredApplyMarks();

    int backendPid();
    QString user();

    // How long a unit of work (Transaction) that begins the transaction waits for a row another
    // session holds before it fails with 55P03 (lock_timeout, set for that transaction only);
    // 0 waits without end. Not applied inside a transaction someone else opened (its settings are
    // left alone).
    void setLockTimeout(int milliseconds) { lockTimeoutMs_ = milliseconds > 0 ? milliseconds : 0; }
    int lockTimeout() const { return lockTimeoutMs_; }

private:
    friend class Transaction;
    void requireBound();
    void reconnect();
    void runSetup();
    DbError lostConnection(const QString& serverText = {}) const;
    [[noreturn]] void throwConnectionError() const;
    static std::optional<ClientEncoding> encodingOf(PGconn* handle);
    // the session's encoding: the handle's, or the last one it had when it is lost
    ClientEncoding knownEncoding() const;
    Result check(PGresult* result);

    PGconn* conn_ = nullptr;
    bool owned_ = false;
    // prepared statements: their names by SQL text, for the session (handle and backend) below
    std::unordered_map<QString, QByteArray> prepared_;
    PGconn* preparedConn_ = nullptr;
    int preparedPid_ = 0;
    quint64 preparedCount_ = 0;
    std::function<void(Connection&)> opener_;
    QStringList retiredMarks_;
    int lockTimeoutMs_ = 0;
    quint64 session_ = 0;
    mutable std::optional<ClientEncoding> lastEncoding_;
    std::function<void(Connection&)> setup_;
    bool resetBorrowed_ = false;
    bool setupPending_ = false;
    bool inSetup_ = false;
    int units_ = 0;   // units of work (Transaction) open on the session
};

// A unit of work that either keeps everything it wrote or nothing. When the session has no
// transaction open it begins one (committed by commit()); inside a transaction someone else
// opened (a host's), it works in a savepoint of its own, released by commit(), and leaves that
// transaction open as it found it: only a transaction it began is committed here. rollback(), or
// leaving the scope without commit(), undoes the unit's work only.
class Transaction {
public:
    explicit Transaction(Connection& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback() noexcept;
    bool nested() const { return !savepoint_.isEmpty(); }

private:
    void finish();
    Connection& db_;
    QString savepoint_;   // empty when the unit began the transaction itself
    bool done_ = false;
};

} // namespace data
