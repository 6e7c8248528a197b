/*
 * Checks a user's password by opening a separate libpq connection built from the open session's
 * host, port and database, then closing it at once. credenciaisValidas rejects a dead session or
 * blank input, then tries the password as typed and, failing that, in lower case. conecta can also
 * fetch a release consent over the connection it has just proven. codigoUsuario looks up a role's
 * oid on the session itself.
 */
#include "dialogs/ConfirmacaoLogin.h"

#include "platform/data/Connection.h"

#include <QByteArray>

#include <vector>

namespace confirmacao {
namespace {

bool conecta(PGconn* sessao, const QByteArray& usuario, const QByteArray& senha, QString* consentimento)
{
    const QByteArray host = PQhost(sessao) ? QByteArray(PQhost(sessao)) : QByteArray();
    const QByteArray hostaddr = PQhostaddr(sessao) ? QByteArray(PQhostaddr(sessao)) : QByteArray();
    const QByteArray porta = PQport(sessao) ? QByteArray(PQport(sessao)) : QByteArray();
    const QByteArray banco = PQdb(sessao) ? QByteArray(PQdb(sessao)) : QByteArray();
    // The key and value arrays run in step and end in a nullptr pair, as PQconnectdbParams needs.
    // expand_dbname is 0, so no value is parsed as a connection string.
    std::vector<const char*> chaves{"host", "port", "dbname", "user", "password", "passfile", "connect_timeout",
                                    "application_name"};
    std::vector<const char*> valores{host.constData(), porta.constData(), banco.constData(), usuario.constData(),
                                     senha.constData(), "/dev/null", "10", "balanca confirmacao"};
    // hostaddr is passed only when the session reported one that differs from its host name, so
    // the new connection reaches the same address.
    if (!hostaddr.isEmpty() && hostaddr != host) {
        chaves.push_back("hostaddr");
        valores.push_back(hostaddr.constData());
    }
    chaves.push_back(nullptr);
    valores.push_back(nullptr);
    PGconn* c = PQconnectdbParams(chaves.data(), valores.data(), 0);
    // let in without the password (trust, peer): nothing was proven
    const bool ok = c && PQstatus(c) == CONNECTION_OK && PQconnectionUsedPassword(c);
    if (ok && consentimento) {
        consentimento->clear();
        PGresult* r = PQexec(c, "SELECT pkg_pesagem.consente_liberacao()::text");
        // Any other outcome (an error, no row or a NULL) leaves consentimento empty after the
        // clear above.
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && !PQgetisnull(r, 0, 0))
            *consentimento = QString::fromLatin1(PQgetvalue(r, 0, 0));
        PQclear(r);
    }
    PQfinish(c);
    return ok;
}

} // namespace

bool credenciaisValidas(data::Connection& db, const QString& usuario, const QString& senha, QString* consentimento)
{
    PGconn* sessao = db.handle();
    if (!sessao || PQstatus(sessao) != CONNECTION_OK || usuario.trimmed().isEmpty() || senha.isEmpty())
        return false;
    const QByteArray u = usuario.toUtf8();
    if (conecta(sessao, u, senha.toUtf8(), consentimento))
        return true;
    // Example: when "Senha1" fails it is retried as "senha1". A password already all in lower case
    // gets one attempt only.
    const QString minuscula = senha.toLower();
    return minuscula != senha && conecta(sessao, u, minuscula.toUtf8(), consentimento);
}

qint64 codigoUsuario(data::Connection& db, const QString& usuario)
{
    const data::Result r = db.exec(QStringLiteral("SELECT oid::int8 AS id FROM pg_roles WHERE rolname = $1"), {usuario});
    return PQntuples(r.get()) > 0 ? QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong() : 0;
}

} // namespace confirmacao
