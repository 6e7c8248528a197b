#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testdb {

// A PostgreSQL server of the test's own, for tests that restart, kill or fail over a server
// under an open connection: a copy of the test cluster (pg_basebackup, so it holds the test
// logins and every database there at the time, a TestDatabase's fixture included), in a folder
// of its own that goes with the object (the server is stopped first). Errors throw
// std::runtime_error with the tool's output.
class ClusterPrivado {
public:
    // A started copy of the test cluster the PG* variables point at.
    static std::unique_ptr<ClusterPrivado> copiaDoTeste();
    // A started streaming standby of this cluster (pg_basebackup -R).
    std::unique_ptr<ClusterPrivado> standby() const;
    ~ClusterPrivado();

    int porta() const { return porta_; }
    // libpq parameters for a database of this server (an empty user: the superuser); the
    // passwords come from a password file of the copy.
    QString conninfo(const QString& banco, const QString& usuario = {}) const;
    QString arquivoSenhas() const;

    void inicia();
    void para();       // a clean stop (fast)
    void mata();       // the server killed: no shutdown, the clients' sockets just close
    void reinicia();   // pg_ctl restart -m fast
    void promove();    // a standby becomes a primary

private:
    ClusterPrivado();
    void roda(const QString& script) const;
    QTemporaryDir pasta_;
    int porta_ = 0;
};

} // namespace testdb
