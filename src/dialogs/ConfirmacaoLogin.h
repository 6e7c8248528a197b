#pragma once

#include <QString>
#include <QVariant>

// The proof that a database user and password are valid, as the supervisor confirmation asks it:
// a second connection to the session's own server and database (its host, port and database
// name), with the typed user and password and nothing else. No password file, no password from
// the environment, no trust or peer login: a connection the server let in without asking for
// the password proves nothing and counts as a failure. The connection is closed at once. The
// password is never logged, stored or shown.
namespace data {
class Connection;
}

namespace confirmacao {

// PostgreSQL passwords are case-sensitive where the ERP's old ones were not: the password is
// tried as typed and, when that fails and its lower case differs, in lower case.
// With consentimento given, a valid login also gives there, from its own proven connection, its
// one-time consent to a release (pkg_pesagem.consente_liberacao): the proof the database asks of
// a release or a trip's justification. Empty when the login holds no release right.
bool credenciaisValidas(data::Connection& sessao, const QString& usuario, const QString& senha,
                        QString* consentimento = nullptr);

// The role's oid for the name as typed (exact case), 0 when there is none; asked on the session.
qint64 codigoUsuario(data::Connection& sessao, const QString& usuario);

} // namespace confirmacao
