// Rows private to one database session (valmo.valmo_session, the accounting inconsistencies): the
// session key, the clean-up of the rows of ended sessions, and the SECURITY DEFINER functions
// behind them, which must not be led astray by the caller's own objects or settings.
#include "support/TestDb.h"
#include "platform/data/DbError.h"

#include <QScopeGuard>
#include <QtTest>

using data::Connection;
using data::DbError;
using testdb::scalar;

class TestSessionRows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void keyIgnoresSessionSettings_data();
    void keyIgnoresSessionSettings();
    void concurrentLoginsKeepTheirRows_data();
    void concurrentLoginsKeepTheirRows();
    void loginDoesNotWaitForAnotherTransaction();
    void definerFunctionsIgnoreTemporaryShadows_data();
    void definerFunctionsIgnoreTemporaryShadows();
    void definerFunctionsRunAsRestrictedOwners();

private:
    // A station's session. A wait on another session's row locks ends in an error after a few
    // seconds instead of holding the test (the stations run one after the other in this thread).
    std::unique_ptr<Connection> station(const QString& user) const
    {
        auto c = db_->connect(user);
        c->exec(QStringLiteral("SET lock_timeout = '3s'"));
        return c;
    }
    std::unique_ptr<Connection> asOperator() const { return station(testdb::operatorUser()); }
    static void write(Connection& c, const QString& name);
    static QString ownRows(Connection& c);
    void waitUntilGone(int pid) const;

    std::unique_ptr<testdb::TestDatabase> db_;
};

void TestSessionRows::initTestCase()
{
    db_ = std::make_unique<testdb::TestDatabase>();
    db_->exec(QStringLiteral(R"SQL(
        INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
        INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Frigorífico Um', 1);
        INSERT INTO valmo_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa) VALUES (1, 'BALANCA01', 1);
        INSERT INTO valmo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, porta)
             VALUES (7, 1, 'COM1');
    )SQL"));
}

void TestSessionRows::cleanupTestCase()
{
    db_.reset();
}

// Each case starts without session rows (those of earlier cases belong to ended sessions).
void TestSessionRows::init()
{
    db_->exec(QStringLiteral("DELETE FROM valmo.valmo_session_dados; DELETE FROM valmo_fis.inconsistencia_contabil_pendente;"
                             "DELETE FROM valmo_fis.inconsistencia_contabilizacao_dados;"));
}

void TestSessionRows::write(Connection& c, const QString& name)
{
    c.exec(QStringLiteral("INSERT INTO valmo.valmo_session (name, c_value, n_value) VALUES ($1, 'x', 1)"), {name});
}

QString TestSessionRows::ownRows(Connection& c)
{
    return scalar(c, "SELECT coalesce(string_agg(name, ',' ORDER BY name), '') FROM valmo.valmo_session").toString();
}

void TestSessionRows::waitUntilGone(int pid) const
{
    auto admin = db_->connect();
    QTRY_COMPARE_WITH_TIMEOUT(scalar(*admin, "SELECT count(*) FROM pg_stat_activity WHERE pid = :pid", {{"pid", pid}}).toLongLong(),
                              0, 10000);
}

void TestSessionRows::keyIgnoresSessionSettings_data()
{
    QTest::addColumn<QString>("setting");
    QTest::newRow("time zone east of the server") << "SET TIME ZONE 'Asia/Tokyo'";
    QTest::newRow("time zone west of the server") << "SET TIME ZONE 'America/Sao_Paulo'";
    QTest::newRow("date style") << "SET datestyle = 'SQL, DMY'";
    QTest::newRow("module's session formats") << "SELECT valmo.set_nls_parameters()";
}

// A session that changes a setting still sees its own rows, and a session with that setting
// cleaning up leaves the rows of a session without it.
void TestSessionRows::keyIgnoresSessionSettings()
{
    QFETCH(QString, setting);
    auto a = asOperator();
    write(*a, QStringLiteral("*BDE*A"));
    const QString key = scalar(*a, "SELECT valmo.chave_sessao()").toString();
    QVERIFY(!key.isEmpty());

    a->exec(setting);
    QCOMPARE(scalar(*a, "SELECT valmo.chave_sessao()").toString(), key);
    QCOMPARE(ownRows(*a), QStringLiteral("*BDE*A"));

    auto b = asOperator();
    b->exec(setting);
    write(*b, QStringLiteral("*BDE*B"));
    auto c = asOperator();
    write(*c, QStringLiteral("*BDE*C"));
    QCOMPARE(ownRows(*a), QStringLiteral("*BDE*A"));
    QCOMPARE(ownRows(*b), QStringLiteral("*BDE*B"));
    QCOMPARE(ownRows(*c), QStringLiteral("*BDE*C"));
}

void TestSessionRows::concurrentLoginsKeepTheirRows_data()
{
    // the time zones of stations A and C, and of station B (empty: the server's)
    QTest::addColumn<QString>("zoneAC");
    QTest::addColumn<QString>("zoneB");
    QTest::newRow("one time zone") << QString() << QString();
    QTest::newRow("two time zones") << "America/Sao_Paulo" << "Asia/Tokyo";
}

// Three stations log in at about the same time; A writes its rows in two statements of one
// transaction, B and C log in and write theirs between them. Nobody loses a row.
void TestSessionRows::concurrentLoginsKeepTheirRows()
{
    QFETCH(QString, zoneAC);
    QFETCH(QString, zoneB);
    auto inZone = [](Connection& c, const QString& zone) {
        if (!zone.isEmpty())
            c.exec(QStringLiteral("SELECT set_config('TimeZone', $1, false)"), {zone});
    };
    try {
        auto a = asOperator();
        inZone(*a, zoneAC);
        a->begin();
        write(*a, QStringLiteral("*BDE*A1"));

        auto c = asOperator();
        inZone(*c, zoneAC);
        write(*c, QStringLiteral("*BDE*C"));
        auto b = station(testdb::supervisorUser());
        inZone(*b, zoneB);
        write(*b, QStringLiteral("*BDE*B"));

        write(*a, QStringLiteral("*BDE*A2"));
        a->commit();

        QCOMPARE(ownRows(*a), QStringLiteral("*BDE*A1,*BDE*A2"));
        QCOMPARE(ownRows(*b), QStringLiteral("*BDE*B"));
        QCOMPARE(ownRows(*c), QStringLiteral("*BDE*C"));
        // and the same holds for the accounting inconsistencies, which the same clean-up serves
        const QString note = QStringLiteral("SELECT pkg_inconsistencia_contabil.registra_inconsistencia(1, :chave, 'NF', '1', 'x')");
        a->begin();
        scalar(*a, note, {{"chave", 1.0}});
        scalar(*b, note, {{"chave", 2.0}});
        scalar(*a, note, {{"chave", 3.0}});
        a->commit();
        for (Connection* s : {a.get(), b.get()})
            scalar(*s, "SELECT pkg_inconsistencia_contabil.grava_inconsistencia()");
        QCOMPARE(scalar(*a, "SELECT string_agg(chave::text, ',' ORDER BY chave) FROM valmo_fis.inconsistencia_contabilizacao").toString(),
                 QStringLiteral("1,3"));
        QCOMPARE(scalar(*b, "SELECT string_agg(chave::text, ',' ORDER BY chave) FROM valmo_fis.inconsistencia_contabilizacao").toString(),
                 QStringLiteral("2"));
    } catch (const DbError& e) {
        // a station that waited for another one's transaction (lock_timeout) ends here
        QFAIL(qPrintable(e.fullText()));
    }
}

// A station whose transaction stays open after it cleaned up the rows of an ended session does
// not hold up the next login, which writes its rows at once.
void TestSessionRows::loginDoesNotWaitForAnotherTransaction()
{
    int endedPid = 0;
    {
        auto gone = asOperator();
        endedPid = gone->backendPid();
        write(*gone, QStringLiteral("*BDE*FIM"));
    }
    waitUntilGone(endedPid);

    auto a = asOperator();
    a->begin();
    write(*a, QStringLiteral("*BDE*A"));

    auto e = asOperator();
    try {
        write(*e, QStringLiteral("*BDE*E"));
    } catch (const DbError& err) {
        a->rollback();
        QFAIL(qPrintable(QStringLiteral("the login waited for another session's transaction: ") + err.fullText()));
    }
    QCOMPARE(ownRows(*e), QStringLiteral("*BDE*E"));
    a->commit();

    auto admin = db_->connect();
    QCOMPARE(scalar(*admin, "SELECT count(*) FROM valmo.valmo_session_dados WHERE sessao LIKE :pid::text || ':%'",
                    {{"pid", endedPid}}).toLongLong(),
             0);
    QCOMPARE(ownRows(*a), QStringLiteral("*BDE*A"));
}

void TestSessionRows::definerFunctionsIgnoreTemporaryShadows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("session key") << "SELECT valmo.chave_sessao()";
    QTest::newRow("session row written (clean-up)") << "INSERT INTO valmo.valmo_session (name, c_value) VALUES ('*BDE*X', 'y')";
    QTest::newRow("session rows read") << "SELECT count(*) FROM valmo.valmo_session";
    QTest::newRow("inconsistency noted") << "SELECT pkg_inconsistencia_contabil.registra_inconsistencia(1, 1, 'NF', '1', 'x')";
    QTest::newRow("inconsistencies recorded") << "SELECT pkg_inconsistencia_contabil.grava_inconsistencia()";
    QTest::newRow("inconsistencies cleared") << "SELECT pkg_inconsistencia_contabil.zera_inconsistencia()";
    QTest::newRow("release consent asked") << "SELECT pkg_pesagem.consente_liberacao()";
}

// An operator's temporary view named like the activity view, which notes who reads it and, read
// by a superuser, copies a password hash where the operator can see it. The module's functions
// must never read it. Operators have no TEMP right on a database made from the template; the
// functions must be safe without relying on that.
void TestSessionRows::definerFunctionsIgnoreTemporaryShadows()
{
    QFETCH(QString, sql);
    const QString shadow = QStringLiteral(
        "CREATE TEMP VIEW pg_stat_activity WITH (security_invoker = true) AS"
        " SELECT a.* FROM pg_catalog.pg_stat_activity a"
        "  WHERE pg_catalog.set_config('balanca.lido', current_user || ' '"
        "        || coalesce((SELECT rolpassword FROM pg_catalog.pg_authid WHERE rolname = 'postgres'), '-'), false) IS NOT NULL");

    try {
        auto op = asOperator();
        try {
            op->exec(shadow);
            QFAIL("an operator created a temporary view without the TEMP right");
        } catch (const DbError& e) {
            QCOMPARE(e.sqlState(), QStringLiteral("42501"));
        }

        const QString right = QStringLiteral("TEMPORARY ON DATABASE \"%1\"").arg(db_->name());
        const QString who = QStringLiteral("\"%1\"").arg(testdb::operatorUser());
        db_->exec(QStringLiteral("GRANT ") + right + QStringLiteral(" TO ") + who);
        const auto revoke = qScopeGuard([&] {
            try {
                db_->exec(QStringLiteral("REVOKE ") + right + QStringLiteral(" FROM ") + who);
            } catch (const DbError&) {
                // the database goes with the test anyway
            }
        });
        op->exec(shadow);
        try {
            op->exec(sql);
        } catch (const DbError& e) {
            QFAIL(qPrintable(QStringLiteral("the statement failed: ") + e.fullText()));
        }
        const QString read = scalar(*op, "SELECT coalesce(current_setting('balanca.lido', true), '')").toString();
        QVERIFY2(read.isEmpty(), qPrintable(QStringLiteral("the temporary view was read by ") + read.left(40)));
        // the key is the session's own, taken from the real activity view
        QCOMPARE(scalar(*op, "SELECT valmo.chave_sessao()").toString(),
                 scalar(*op, "SELECT valmo.chave_de(pid, backend_start) FROM pg_catalog.pg_stat_activity WHERE pid = pg_backend_pid()")
                     .toString());
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.fullText()));
    }
}

// Each SECURITY DEFINER function of the module runs as a role that cannot log in and is no
// superuser, with its search path pinned (temporary schema last).
void TestSessionRows::definerFunctionsRunAsRestrictedOwners()
{
    auto admin = db_->connect();
    QVariant definers = scalar(*admin, "SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace"
                                       " WHERE p.prosecdef AND (n.nspname LIKE 'valmo%' OR n.nspname LIKE 'pkg\\_%')");
    QVERIFY(definers.toLongLong() >= 6);
    const QString offenders = scalar(*admin,
        "SELECT coalesce(string_agg(n.nspname || '.' || p.proname || ' (' || r.rolname || ')', ', '), '')"
        "  FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace JOIN pg_roles r ON r.oid = p.proowner"
        " WHERE p.prosecdef AND (n.nspname LIKE 'valmo%' OR n.nspname LIKE 'pkg\\_%')"
        "   AND (r.rolsuper OR r.rolcanlogin OR r.rolcreaterole OR r.rolbypassrls"
        "        OR NOT coalesce('search_path=pg_catalog, pg_temp' = ANY (p.proconfig), false))").toString();
    QVERIFY2(offenders.isEmpty(), qPrintable(offenders));
}

QTEST_GUILESS_MAIN(TestSessionRows)
#include "tst_session_rows.moc"
