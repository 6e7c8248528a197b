/*
 * Supports tests against the PostgreSQL cluster that scripts/test.sh prepares. The login names and
 * password come from a key=value settings file named by BALANCA_TEST_SETTINGS, which is read once
 * and cached. TestDatabase creates a database with a unique name from the template in
 * BALANCA_TEST_TEMPLATE, applies db/database.sql and, by default, a company trigger. It drops the
 * database when destroyed, using the admin connection it opened to the postgres database. The
 * quoting helpers escape names and values that are spliced into SQL and conninfo text.
 */
#include "TestDb.h"

#include "platform/data/Query.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>

#include <stdexcept>

namespace testdb {

namespace {

QString requireEnv(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        throw std::runtime_error(std::string(name) + " is not set: run the tests through scripts/test.sh");
    return value;
}

const QHash<QString, QString>& settings()
{
    // The static is built on the first call only. If building it throws, the next call tries
    // again.
    static const QHash<QString, QString> values = [] {
        QHash<QString, QString> v;
        QFile file(requireEnv("BALANCA_TEST_SETTINGS"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the test settings file");
        for (const QByteArray& line : file.readAll().split('\n')) {
            const int eq = line.indexOf('=');
            // Lines without '=', lines starting with '=' and comment lines are skipped. The value
            // keeps everything after the first '=', so "A=b=c" maps A to "b=c".
            if (eq > 0 && !line.startsWith('#'))
                v.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        }
        return v;
    }();
    return values;
}

QString quoteIdent(const QString& name)
{
    QString q = name;
    // Doubling each quote turns my"db into "my""db".
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString quoteLiteral(const QString& value)
{
    QString q = value;
    // Doubling each apostrophe turns O'Brien into 'O''Brien'.
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

QString quoteConn(const QString& value)
{
    QString q = value;
    // Backslashes are escaped before apostrophes, since the other order would double the
    // backslashes just added. This turns a'b into 'a\'b'.
    q.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

} // namespace

// A key missing from the settings gives an empty string.
QString operatorUser() { return settings().value(QStringLiteral("BALANCA_OPERATOR_USER")); }
QString supervisorUser() { return settings().value(QStringLiteral("BALANCA_SUPERVISOR_USER")); }
QString adminUser() { return settings().value(QStringLiteral("BALANCA_ADMIN_USER")); }
QString supervisorPassword() { return settings().value(QStringLiteral("BALANCA_SUPERVISOR_PASSWORD")); }

QString sourceDir()
{
    const QString fromEnv = qEnvironmentVariable("BALANCA_SOURCE_DIR");
    // The path compiled into the tests is used unless the environment overrides it.
    return fromEnv.isEmpty() ? QStringLiteral(BALANCA_SOURCE_DIR) : fromEnv;
}

QVariant scalar(data::Connection& db, const QString& sql, const QVariantMap& params)
{
    data::Query q(db);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    // Only the first column of the first row is read. No rows or no columns give an invalid
    // QVariant.
    return q.isEmpty() || q.fieldCount() == 0 ? QVariant() : q.value(0);
}

TestDatabase::TestDatabase(Empresas empresas)
{
    const QString templ = requireEnv("BALANCA_TEST_TEMPLATE");
    // For example, pid 4242 with a random value of 731 gives t_4242_731. The name is lowercase, so
    // the quoted identifier matches unquoted uses.
    name_ = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(QRandomGenerator::global()->bounded(1000000));
    // This connection stays open for the object's lifetime, so the destructor can drop the
    // database through it. It never connects to the new database itself.
    admin_ = data::Connection::open(QStringLiteral("dbname=postgres"));
    admin_->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(quoteIdent(name_), quoteIdent(templ)));
    QFile rights(sourceDir() + QStringLiteral("/db/database.sql"));
    if (!rights.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read db/database.sql");
    // Each connect() opens a new superuser connection to the new database, which closes when the
    // temporary goes.
    connect()->execScript(QString::fromUtf8(rights.readAll()));
    if (empresas == Empresas::TodasParaOsLogins) {
        const QString logins = QStringLiteral("ARRAY[%1, %2, %3]::name[]")
                                   .arg(quoteLiteral(operatorUser()), quoteLiteral(supervisorUser()), quoteLiteral(adminUser()));
        // For every new company row, the trigger grants the company to all three logins. ON
        // CONFLICT DO NOTHING keeps rows that a fixture already wrote from failing the insert.
        connect()->execScript(QStringLiteral(R"SQL(
            CREATE FUNCTION public.teste_empresa_para_logins() RETURNS trigger LANGUAGE plpgsql AS $$
            BEGIN
                INSERT INTO valmo.usuario_empresa (usuario, codigo_empresa)
                SELECT u, NEW.codigo_empresa FROM unnest(%1) u ON CONFLICT DO NOTHING;
                RETURN NULL;
            END $$;
            CREATE TRIGGER teste_empresa_para_logins AFTER INSERT ON valmo_fis.empresa
                FOR EACH ROW EXECUTE FUNCTION public.teste_empresa_para_logins();
        )SQL").arg(logins));
    }
}

TestDatabase::~TestDatabase()
{
    try {
        // WITH (FORCE) ends any connections that tests left open on the database. Any failure is
        // swallowed so the destructor never throws.
        admin_->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoteIdent(name_)));
    } catch (...) {
        // the cluster goes away with the test run anyway
    }
}

QString TestDatabase::conninfo(const QString& user) const
{
    // An empty user leaves out user= entirely, so libpq picks its default user.
    QString info = QStringLiteral("dbname=") + quoteConn(name_);
    if (!user.isEmpty())
        info += QStringLiteral(" user=") + quoteConn(user);
    return info;
}

std::unique_ptr<data::Connection> TestDatabase::connect(const QString& user) const
{
    return data::Connection::open(conninfo(user));
}

void TestDatabase::exec(const QString& sql) const
{
    connect()->execScript(sql);
}

} // namespace testdb
