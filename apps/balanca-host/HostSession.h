#pragma once

#include <libpq-fe.h>

#include <QString>
#include <QStringList>

#include <functional>

// What an ERP host does with its database session before it hands it to the weighing module.
namespace hostsession {

// libpq keyword/value pairs from the settings file (group [Data_Base] of BALANCA_SETTINGS or
// ~/.config/balanca/balanca.ini; password entries ignored) overlaid by explicit "key=value"
// arguments. Anything not given comes from the PG environment; passwords from ~/.pgpass.
QStringList connectionParameters(const QStringList& overrides);

// Connects; when the server wants a password that libpq did not find, asks askPassword (user in,
// password out; an empty answer gives up). Returns nullptr and sets *error on failure.
PGconn* connect(const QStringList& parameters, const std::function<bool(QString& user, QString& password)>& askPassword,
                QString* error);

// Writes the session parameter rows the ERP host leaves for the module ("*BDE*NAME", C_VALUE,
// N_VALUE = order): LANGUAGE, DEFAULT COMPANY, RECONNECT (1: the module may re-establish the
// session in place when the server drops it) and the connection's host, port, dbname and user.
// Never a password. Also makes the company the session's current company. Throws on failure.
void writeSessionRows(PGconn* conn, int language, int company);

// Whether the company code is one of valmo_fis.empresa. Throws on failure.
bool companyExists(PGconn* conn, int company);

} // namespace hostsession
