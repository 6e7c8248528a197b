/*
 * Builds libpq connection parameters from an INI settings group overlaid by command-line
 * "key=value" pairs, then opens the connection, re-asking for user and password through a callback
 * when authentication fails. The connection connect returns is the one writeSessionRows and
 * companyExists work on. Both send their SQL through execOrThrow, which turns any failed statement
 * into a std::runtime_error carrying the server's message. Password keys in the settings group are
 * skipped, so a password only enters the parameter list through the callback's answer.
 */
#include "HostSession.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace hostsession {

namespace {

// Runs one statement; returns the number of rows it gave. Throws on failure.
int execOrThrow(PGconn* conn, const char* sql, const std::vector<QByteArray>& params = {})
{
    // The pointers refer into the caller's QByteArrays, which outlive the call; all parameters go
    // as text, with no types, lengths or formats given, and results come back in text format.
    std::vector<const char*> values;
    for (const QByteArray& p : params)
        values.push_back(p.constData());
    PGresult* r = PQexecParams(conn, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    const bool ok = r && (PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK);
    // The message is copied before PQclear frees the result; with no result at all, the
    // connection's own error message is used instead.
    const std::string message = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
    // A DELETE or INSERT reports COMMAND_OK with 0 tuples, so only a SELECT gives a nonzero count.
    const int rows = ok ? PQntuples(r) : 0;
    PQclear(r);
    if (!ok)
        throw std::runtime_error(message);
    return rows;
}

} // namespace

QStringList connectionParameters(const QStringList& overrides)
{
    QStringList params;
    // BALANCA_SETTINGS, when set, replaces the default path in the user's generic config folder.
    QString path = qEnvironmentVariable("BALANCA_SETTINGS");
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/balanca/balanca.ini");
    if (QFile::exists(path)) {
        QSettings settings(path, QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Data_Base"));
        // Keys are lower-cased here, so later overrides match them regardless of case; a
        // "password" key in any case and any key holding a space are dropped.
        for (const QString& key : settings.childKeys())
            if (key.compare(QLatin1String("password"), Qt::CaseInsensitive) != 0 && !key.contains(QLatin1Char(' ')))
                params << key.toLower() + QLatin1Char('=') + settings.value(key).toString();
    }
    // Each override removes every earlier entry with the same key, from the file or an earlier
    // override, and is appended at the end: file "host=a", "port=5432" plus override "HOST=b"
    // gives "port=5432", "host=b". The value keeps everything after the first '=', so "options=-c
    // a=b" stays whole.
    for (const QString& o : overrides) {
        const QString key = o.section(QLatin1Char('='), 0, 0).trimmed().toLower();
        params.erase(std::remove_if(params.begin(), params.end(),
                                    [&](const QString& p) { return p.section(QLatin1Char('='), 0, 0) == key; }),
                     params.end());
        params << key + QLatin1Char('=') + o.section(QLatin1Char('='), 1);
    }
    return params;
}

PGconn* connect(const QStringList& parameters, const std::function<bool(QString&, QString&)>& askPassword, QString* error)
{
    QStringList params = parameters;
    // At most four attempts; each retry runs only after the callback has supplied a new user and
    // password.
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::vector<QByteArray> keys, values;
        for (const QString& p : params) {
            keys.push_back(p.section(QLatin1Char('='), 0, 0).toUtf8());
            values.push_back(p.section(QLatin1Char('='), 1).toUtf8());
        }
        // a server that does not answer is given up in a bounded time, host by host
        if (std::find(keys.begin(), keys.end(), QByteArray("connect_timeout")) == keys.end() && qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT")) {
            keys.push_back("connect_timeout");
            values.push_back("10");
        }
        keys.push_back("fallback_application_name");
        values.push_back("balanca-host");
        std::vector<const char*> k, v;
        for (size_t i = 0; i < keys.size(); ++i) {
            k.push_back(keys[i].constData());
            v.push_back(values[i].constData());
        }
        // PQconnectdbParams reads both arrays up to the null keyword; the byte arrays behind the
        // pointers live until the end of this loop pass.
        k.push_back(nullptr);
        v.push_back(nullptr);
        // expand_dbname is 0, so a dbname value is taken literally, never as a connection string.
        PGconn* conn = PQconnectdbParams(k.data(), v.data(), 0);
        if (conn && PQstatus(conn) == CONNECTION_OK) {
            PQsetClientEncoding(conn, "UTF8");
            return conn;
        }
        // Everything needed from the failed connection is read before PQfinish frees it.
        const bool needsPassword = conn && PQconnectionNeedsPassword(conn);
        *error = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QStringLiteral("sem memória");
        QString user = conn ? QString::fromUtf8(PQuser(conn)) : QString();
        PQfinish(conn);
        // On the first attempt, only a server request for a password or a rejected password leads
        // to the dialog; for example, an unreachable host returns here with *error set. From the
        // second attempt on, any failure asks again.
        if (!needsPassword && attempt == 0 && !error->contains(QLatin1String("password authentication failed")))
            return nullptr;
        QString password;
        // No callback, a cancelled dialog or an empty password ends the loop; *error keeps the
        // last server message.
        if (!askPassword || !askPassword(user, password) || password.isEmpty())
            return nullptr;
        // Earlier user and password entries are removed, so the dialog's answer is the only one
        // libpq sees on the next pass.
        params.erase(std::remove_if(params.begin(), params.end(),
                                    [](const QString& p) {
                                        const QString key = p.section(QLatin1Char('='), 0, 0);
                                        return key == QLatin1String("user") || key == QLatin1String("password");
                                    }),
                     params.end());
        params << QStringLiteral("user=") + user << QStringLiteral("password=") + password;
    }
    return nullptr;
}

void writeSessionRows(PGconn* conn, int language, int company)
{
    // Earlier "*BDE*" rows are deleted first, so a repeated run leaves one set of rows rather than
    // duplicates.
    execOrThrow(conn, "delete from valmo.valmo_session where name like '*BDE*%'");
    const std::vector<std::pair<QByteArray, QByteArray>> rows{
        {"LANGUAGE", QByteArray::number(language)},
        {"DEFAULT COMPANY", QByteArray::number(company)},
        // the module may re-establish this session in place (PQreset) when the server drops it
        {"RECONNECT", "1"},
        {"host", PQhost(conn)},
        {"port", PQport(conn)},
        {"dbname", PQdb(conn)},
        {"user", PQuser(conn)},
    };
    // n_value numbers the rows 1 to 7 in list order through the pre-increment.
    int order = 0;
    for (const auto& [name, value] : rows)
        execOrThrow(conn, "insert into valmo.valmo_session (name, c_value, n_value) values ($1, $2, $3)",
                    {"*BDE*" + name, value, QByteArray::number(++order)});
    // Runs after the rows are written; the company code goes as a text parameter.
    execOrThrow(conn, "select valmo.set_nls_parameters(), pkg_valmo.set_empresa($1)", {QByteArray::number(company)});
}

bool companyExists(PGconn* conn, int company)
{
    // The parameter arrives as untyped text, so it is cast to numeric for the comparison; any
    // returned row means the code exists.
    return execOrThrow(conn, "select 1 from valmo_fis.empresa where codigo_empresa = $1::numeric", {QByteArray::number(company)}) > 0;
}

} // namespace hostsession
