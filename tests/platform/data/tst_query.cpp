#include "support/TestDb.h"
#include "platform/data/Dataset.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/text/DataHora.h"

#include <QtTest>

#include <atomic>
#include <ctime>
#include <optional>
#include <thread>

using data::Connection;
using data::DbError;
using data::Query;

class TestQuery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void readsValuesByType_data();
    void readsValuesByType();
    void timestampsRoundTripWithoutShift_data();
    void timestampsRoundTripWithoutShift();
    void bindsEveryValueAsParameter();
    void findsFieldsIgnoringCase();
    void errorCarriesStateMessageAndDetail();
    void failedStatementLeavesConnectionUsable();
    void transactionGuardRollsBack();
    void commitThatRolledBackRaises_data();
    void commitThatRolledBackRaises();
    void borrowedHandleStaysOpen();
    void preparedStatementSurvivesDeallocate();
    void lockTimeoutBoundsTheWait();

private:
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<Connection> conn_;
};

void TestQuery::initTestCase()
{
    // the workstation and the server session sit in different zones on purpose
    qputenv("TZ", "America/Sao_Paulo");
    db_ = std::make_unique<testdb::TestDatabase>();
    conn_ = db_->connect();
    conn_->execScript(QStringLiteral(
        "SET TIME ZONE 'Asia/Tokyo';"
        "CREATE TABLE t (id int PRIMARY KEY, n numeric(15,3), big int8, f float8, ok boolean, txt varchar(50),"
        "                d date, ts timestamp(0), tsz timestamptz, raw bytea, tm time);"
        "CREATE TABLE filho (id int PRIMARY KEY, pai int REFERENCES t);"));
}

void TestQuery::cleanupTestCase()
{
    conn_.reset();
    db_.reset();
}

// A prepared statement is prepared once and reused; when someone deallocates it, a run outside a
// transaction prepares it again at once, one inside a transaction fails (the transaction is lost)
// and the next run works again. Another handle prepares its own.
void TestQuery::preparedStatementSurvivesDeallocate()
{
    const QString sql = QStringLiteral("SELECT CAST($1 AS int) + 1");
    auto valor = [](const data::Result& r) { return QString::fromLatin1(PQgetvalue(r.get(), 0, 0)); };
    auto conta = [&] { return valor(conn_->exec(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE NOT from_sql"))).toInt(); };
    const int antes = conta();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(valor(conn_->execPrepared(sql, {i})), QString::number(i + 1));
    QCOMPARE(conta(), antes + 1);

    conn_->exec(QStringLiteral("DEALLOCATE ALL"));
    QCOMPARE(valor(conn_->execPrepared(sql, {41})), QStringLiteral("42"));

    conn_->exec(QStringLiteral("DEALLOCATE ALL"));
    conn_->begin();
    bool falhou = false;
    try {
        conn_->execPrepared(sql, {1});
    } catch (const DbError& e) {
        falhou = e.sqlState() == QLatin1String("26000");
    }
    conn_->rollback();
    QVERIFY(falhou);
    QCOMPARE(valor(conn_->execPrepared(sql, {1})), QStringLiteral("2"));

    // the same object bound to another session prepares there too
    auto outra = db_->connect();
    Connection emprestada(outra->handle());
    QCOMPARE(valor(emprestada.execPrepared(sql, {2})), QStringLiteral("3"));
    emprestada.attach(conn_->handle(), Connection::Ownership::Borrowed);
    QCOMPARE(valor(emprestada.execPrepared(sql, {3})), QStringLiteral("4"));
    emprestada.detach();
}

void TestQuery::readsValuesByType_data()
{
    // what a host session may have set: nothing read may depend on it
    QTest::addColumn<QString>("settings");
    QTest::newRow("ISO") << QString();
    QTest::newRow("SQL, DMY") << "SET DateStyle = 'SQL, DMY'";
    QTest::newRow("German") << "SET DateStyle = 'German'";
    QTest::newRow("Postgres, DMY") << "SET DateStyle = 'Postgres, DMY'";
    QTest::newRow("ISO, MDY, fewer float digits, escaped bytea")
        << "SET DateStyle = 'ISO, MDY'; SET extra_float_digits = -15; SET bytea_output = 'escape'";
}

void TestQuery::readsValuesByType()
{
    QFETCH(QString, settings);
    conn_->execScript(QStringLiteral("RESET DateStyle; RESET extra_float_digits; RESET bytea_output;"));
    if (!settings.isEmpty())
        conn_->execScript(settings);
    struct Reset {
        Connection& c;
        ~Reset() { c.execScript(QStringLiteral("RESET DateStyle; RESET extra_float_digits; RESET bytea_output;")); }
    } reset{*conn_};
    Query q(*conn_);
    q.setSql(QStringLiteral("SELECT 12345.678::numeric(15,3) n, 9007199254740993::int8 big, 7::int4 i, 0.1::float8 f,\n"
                            "       true ok, 'Ação'::varchar txt, DATE '2026-02-28' d, '\\x00ff10'::bytea raw,\n"
                            "       TIME '13:45:10.250' tm, NULL::numeric nada, NULL::text nada_txt"));
    q.open();
    QCOMPARE(q.rowCount(), 1);
    QCOMPARE(q.value("n").typeId(), QMetaType::Double);
    QCOMPARE(q.value("n").toDouble(), 12345.678);
    QCOMPARE(q.value("big").typeId(), QMetaType::LongLong);
    QCOMPARE(q.value("big").toLongLong(), Q_INT64_C(9007199254740993));
    QCOMPARE(q.value("i").toInt(), 7);
    QCOMPARE(q.value("f").toDouble(), 0.1);
    QCOMPARE(q.value("ok").toBool(), true);
    QCOMPARE(q.value("txt").toString(), QStringLiteral("Ação"));
    QCOMPARE(q.value("d").toDate(), QDate(2026, 2, 28));
    QCOMPARE(q.value("raw").toByteArray(), QByteArray("\x00\xff\x10", 3));
    QCOMPARE(q.value("tm").toTime(), QTime(13, 45, 10, 250));
    QVERIFY(q.value("nada").isNull());
    QCOMPARE(q.fieldType(q.fieldIndex("nada")), QMetaType::fromType<double>());
    QVERIFY(q.value("nada_txt").isNull());

    // dates and times around the epoch and the day's edges, an instant, numbers of every size
    Query t(*conn_);
    t.setSql(QStringLiteral("SELECT TIMESTAMP '1999-12-31 23:59:59.999' a, TIMESTAMP '2026-12-16 08:56:06' b, DATE '1970-01-01' c,\n"
                            "       TIME '24:00' d, (TIMESTAMPTZ '2026-12-16 12:00:00+09')::timestamptz e, 0.000123::numeric f,\n"
                            "       (-98765432109876.5)::numeric g, 0::numeric h, 'NaN'::numeric i, 1e-20::float4 j, 'oi'::name k,\n"
                            "       'x'::char(3) l, 'pg_class'::regclass::oid m, 12::int2 n"));
    t.open();
    QCOMPARE(t.value("a").toDateTime(), text::dataHora(QDate(1999, 12, 31), QTime(23, 59, 59, 999)));
    QCOMPARE(t.value("b").toDateTime(), text::dataHora(QDate(2026, 12, 16), QTime(8, 56, 6)));
    QCOMPARE(t.value("c").toDate(), QDate(1970, 1, 1));
    QCOMPARE(t.value("d").toTime(), QTime(23, 59, 59, 999));
    // an instant: the workstation's wall-clock reading of it
    QCOMPARE(t.value("e").toDateTime(), text::dataHora(QDateTime(QDate(2026, 12, 16), QTime(3, 0), Qt::UTC).toLocalTime()));
    QCOMPARE(t.value("f").toDouble(), 0.000123);
    QCOMPARE(t.value("g").toDouble(), -98765432109876.5);
    QCOMPARE(t.value("h").toDouble(), 0.0);
    QVERIFY(std::isnan(t.value("i").toDouble()));
    QCOMPARE(t.value("j").toDouble(), double(1e-20f));
    QCOMPARE(t.value("k").toString(), QStringLiteral("oi"));
    QCOMPARE(t.value("l").toString(), QStringLiteral("x  "));
    QCOMPARE(t.value("m").toLongLong(), 1259);
    QCOMPARE(t.value("n").toInt(), 12);
}

void TestQuery::timestampsRoundTripWithoutShift_data()
{
    QTest::addColumn<QByteArray>("zona");
    QTest::newRow("Sao Paulo (horario de verao ate 2019)") << QByteArray("America/Sao_Paulo");
    QTest::newRow("Berlim") << QByteArray("Europe/Berlin");
    QTest::newRow("Nova York") << QByteArray("America/New_York");
    QTest::newRow("Toquio (sem horario de verao)") << QByteArray("Asia/Tokyo");
    QTest::newRow("UTC") << QByteArray("UTC");
}

// A timestamp column holds a wall-clock time in no zone: it is read, shown and written back as
// exactly that, whatever the workstation's zone and its daylight-saving rules, also at a time
// that does not exist (a gap) or exists twice (an overlap) there. Before, a time in a gap read as
// an invalid date-time and a save for another change wrote it back as NULL.
void TestQuery::timestampsRoundTripWithoutShift()
{
    QFETCH(QByteArray, zona);
    const QByteArray antes = qgetenv("TZ");
    qputenv("TZ", zona);
    tzset();
    auto volta = qScopeGuard([&] {
        qputenv("TZ", antes);
        tzset();
        conn_->exec(QStringLiteral("DELETE FROM t WHERE id >= 100"));
    });
    const char* const horas[] = {
        "2026-12-16 08:56:06",
        "2018-11-04 00:30:00",   // Sao Paulo: the clocks went from 00:00 to 01:00
        "2018-02-17 23:30:00",   // Sao Paulo: 23:00 to 23:59 happened twice
        "2021-03-28 02:30:00",   // Berlin: a gap
        "2021-10-31 02:30:00",   // Berlin: an overlap
        "2021-03-14 02:30:00",   // New York: a gap
    };
    conn_->exec(QStringLiteral("DELETE FROM t WHERE id >= 100"));
    QList<QDateTime> lidas;
    int id = 100;
    for (const char* h : horas) {
        const QString hora = QString::fromLatin1(h);
        conn_->exec(QStringLiteral("INSERT INTO t (id, ts, txt) VALUES ($1, CAST($2 AS timestamp), 'x')"), {++id, hora});
        Query q(*conn_);
        q.setSql(QStringLiteral("SELECT ts, to_char(ts, 'YYYY-MM-DD HH24:MI:SS') txt FROM t WHERE id = :id"));
        q.setParam("id", id);
        q.open();
        const QDateTime lida = q.value("ts").toDateTime();
        QVERIFY2(lida.isValid(), h);
        QCOMPARE(lida.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), hora);

        // written back as it was read, alone and through a dataset saved for another change
        Query upd(*conn_);
        upd.setSql(QStringLiteral("UPDATE t SET ts = :ts WHERE id = :id"));
        upd.setParam("ts", lida);
        upd.setParam("id", id);
        upd.exec();
        data::UpdateSql sql({QStringLiteral("UPDATE t SET ts = :ts, txt = :txt WHERE id = :OLD_id")}, {}, {});
        data::Dataset ds(*conn_);
        ds.setSql(QStringLiteral("SELECT id, ts, txt FROM t WHERE id = %1").arg(id));
        ds.setUpdateObject(&sql);
        ds.open();
        ds.edit();
        ds.setValue(QStringLiteral("txt"), QStringLiteral("outra"));
        ds.post();
        {
            data::Transaction t(*conn_);
            ds.applyUpdates();
            t.commit();
        }
        q.open();
        QCOMPARE(q.value("txt").toString(), hora);
        lidas << lida;
    }
    // the same times typed by the operator are those values
    for (const QDateTime& lida : lidas)
        QCOMPARE(text::dataHoraDeTexto(lida.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), QStringLiteral("dd/MM/yyyy HH:mm:ss")), lida);

    // timestamptz is an instant: read as the workstation's wall-clock time of it
    Query tz(*conn_);
    tz.setSql(QStringLiteral("SELECT TIMESTAMPTZ '2026-12-16 12:00:00+00' v"));
    tz.open();
    const QDateTime instante(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);
    QCOMPARE(tz.value("v").toDateTime(), text::dataHora(instante.toLocalTime()));
}

void TestQuery::bindsEveryValueAsParameter()
{
    // hostile text stays a value; a repeated name takes one value; unset names are NULL
    Query ins(*conn_);
    ins.setSql(QStringLiteral("INSERT INTO t (id, n, big, f, ok, txt, raw, tm) VALUES (:id, :n, :big, :f, :ok, :txt, :raw, :tm)"));
    const QString hostile = QStringLiteral("x'); DROP TABLE t; --");
    ins.setParam("id", 2);
    ins.setParam("n", 1234.5);
    ins.setParam("big", Q_INT64_C(9007199254740993));
    ins.setParam("f", 2.5);
    ins.setParam("ok", false);
    ins.setParam("txt", hostile);
    ins.setParam("raw", QByteArray("\x00\x01'\\", 4));
    ins.setParam("tm", QTime(7, 5, 3));
    ins.exec();

    Query q(*conn_);
    q.setSql(QStringLiteral("SELECT * FROM t WHERE id = :id AND (txt = :txt OR :txt IS NULL) AND n = :n AND coalesce(:unset, 0) = 0"));
    q.setParam("id", 2);
    q.setParam("txt", hostile);
    q.setParam("n", 1234.5);
    q.open();
    QCOMPARE(q.rowCount(), 1);
    QCOMPARE(q.paramNames(), (QStringList{"ID", "TXT", "N", "UNSET"}));
    QCOMPARE(q.value("txt").toString(), hostile);
    QCOMPARE(q.value("big").toLongLong(), Q_INT64_C(9007199254740993));
    QCOMPARE(q.value("raw").toByteArray(), QByteArray("\x00\x01'\\", 4));
    QCOMPARE(q.value("ok").toBool(), false);
    QCOMPARE(q.value("tm").toTime(), QTime(7, 5, 3));

    // a number sent as numeric compares exactly with a numeric column
    Query n(*conn_);
    n.setSql(QStringLiteral("SELECT count(*) c FROM t WHERE n = :n"));
    n.setParam("n", 1234.5);
    n.open();
    QCOMPARE(n.value("c").toLongLong(), 1);
}

void TestQuery::findsFieldsIgnoringCase()
{
    Query q(*conn_);
    q.setLines({QStringLiteral("SELECT 1 \"Número Pesagem\", 2 \"Peso Bruto (Kg)\", 3 tara, 4 \"TARA\", 5 codigo_empresa")});
    q.open();
    QCOMPARE(q.value("NÚMERO PESAGEM").toInt(), 1);
    QCOMPARE(q.value("número pesagem").toInt(), 1);
    QCOMPARE(q.value("peso bruto (kg)").toInt(), 2);
    QCOMPARE(q.value("CODIGO_EMPRESA").toInt(), 5);
    // two columns with one name: the first wins
    QCOMPARE(q.value("TARA").toInt(), 3);
    QCOMPARE(q.fieldIndex("Tara"), 2);
    QCOMPARE(q.fieldIndex("nao_existe"), -1);
    QVERIFY_THROWS_EXCEPTION(data::DataError, q.value("nao_existe"));
    q.next();
    QVERIFY(q.eof());
    QVERIFY_THROWS_EXCEPTION(data::DataError, q.value("tara"));
}

void TestQuery::errorCarriesStateMessageAndDetail()
{
    Query q(*conn_);
    q.setSql(QStringLiteral("INSERT INTO filho (id, pai) VALUES (1, :pai)"));
    q.setParam("pai", 999);
    try {
        q.exec();
        QFAIL("the foreign key was not enforced");
    } catch (const DbError& e) {
        QCOMPARE(e.sqlState(), QStringLiteral("23503"));
        QVERIFY2(e.message().contains(QLatin1String("foreign key")), qPrintable(e.message()));
        QVERIFY2(e.detail().contains(QLatin1String("999")), qPrintable(e.detail()));
        QVERIFY(QString::fromUtf8(e.what()).contains(e.detail()));
        QVERIFY(e.fullText().startsWith(QLatin1String("23503: ")));
    }
}

void TestQuery::failedStatementLeavesConnectionUsable()
{
    conn_->begin();
    QVERIFY(conn_->inTransaction());
    Query bad(*conn_);
    bad.setSql(QStringLiteral("SELECT 1/0"));
    QVERIFY_THROWS_EXCEPTION(DbError, bad.open());
    // the aborted transaction refuses work until it is rolled back
    Query ok(*conn_);
    ok.setSql(QStringLiteral("SELECT 42 v"));
    QVERIFY_THROWS_EXCEPTION(DbError, ok.open());
    conn_->rollback();
    QVERIFY(!conn_->inTransaction());
    ok.open();
    QCOMPARE(ok.value("v").toInt(), 42);
}

void TestQuery::transactionGuardRollsBack()
{
    {
        data::Transaction tr(*conn_);
        Query ins(*conn_);
        ins.setSql(QStringLiteral("INSERT INTO t (id) VALUES (10)"));
        ins.exec();
    }
    {
        data::Transaction tr(*conn_);
        Query ins(*conn_);
        ins.setSql(QStringLiteral("INSERT INTO t (id) VALUES (11)"));
        ins.exec();
        tr.commit();
    }
    Query q(*conn_);
    q.setSql(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id) ids FROM t WHERE id >= 10"));
    q.open();
    QCOMPARE(q.value("ids").toString(), QStringLiteral("11"));
}

// A COMMIT of a transaction in error is answered with ROLLBACK and no error: the commit raises,
// nothing is kept, and the session is out of the transaction. An error undone to a savepoint
// leaves a transaction that commits.
void TestQuery::commitThatRolledBackRaises_data()
{
    QTest::addColumn<bool>("guard");
    QTest::addColumn<bool>("savepoint");
    QTest::newRow("connection, error swallowed") << false << false;
    QTest::newRow("transaction guard, error swallowed") << true << false;
    QTest::newRow("connection, error undone to a savepoint") << false << true;
    QTest::newRow("transaction guard, error undone to a savepoint") << true << true;
}

void TestQuery::commitThatRolledBackRaises()
{
    QFETCH(bool, guard);
    QFETCH(bool, savepoint);
    conn_->exec(QStringLiteral("DELETE FROM t WHERE id = 20"));
    std::optional<data::Transaction> tr;
    if (guard)
        tr.emplace(*conn_);
    else
        conn_->begin();
    conn_->exec(QStringLiteral("INSERT INTO t (id) VALUES (20)"));
    if (savepoint)
        conn_->exec(QStringLiteral("SAVEPOINT antes"));
    try {
        conn_->exec(QStringLiteral("SELECT 1/0"));
        QFAIL("no error");
    } catch (const DbError&) {
        // swallowed by a careless caller
    }
    if (savepoint)
        conn_->exec(QStringLiteral("ROLLBACK TO SAVEPOINT antes"));

    bool raised = false;
    try {
        if (guard)
            tr->commit();
        else
            conn_->commit();
    } catch (const DbError& e) {
        raised = true;
        QCOMPARE(e.sqlState(), QStringLiteral("25P02"));
    }
    tr.reset();
    QCOMPARE(raised, !savepoint);
    QVERIFY(!conn_->inTransaction());
    Query q(*conn_);
    q.setSql(QStringLiteral("SELECT count(*) c FROM t WHERE id = 20"));
    q.open();
    QCOMPARE(q.value("c").toInt(), savepoint ? 1 : 0);
}

void TestQuery::borrowedHandleStaysOpen()
{
    auto owner = db_->connect();
    PGconn* handle = owner->handle();
    {
        Connection borrowed(handle, Connection::Ownership::Borrowed);
        Query q(borrowed);
        q.setSql(QStringLiteral("SELECT pg_backend_pid() pid"));
        q.open();
        QCOMPARE(q.value("pid").toInt(), owner->backendPid());
    }
    QCOMPARE(PQstatus(handle), CONNECTION_OK);
    Query again(*owner);
    again.setSql(QStringLiteral("SELECT 1 v"));
    again.open();
    QCOMPARE(again.value("v").toInt(), 1);
}

// A unit of work waits a bounded time for a row another session holds: it fails with 55P03 (the
// error window's "registro bloqueado" message), is undone, and leaves the session usable. The
// setting is the unit's transaction's alone.
void TestQuery::lockTimeoutBoundsTheWait()
{
    conn_->exec(QStringLiteral("INSERT INTO t (id) VALUES (50) ON CONFLICT DO NOTHING"));
    auto outra = db_->connect();
    outra->begin();
    outra->exec(QStringLiteral("SELECT 1 FROM t WHERE id = 50 FOR UPDATE"));
    auto esta = db_->connect();
    esta->setLockTimeout(200);
    std::atomic<bool> terminou{false};
    QString estado = QStringLiteral("gravado");
    std::thread estacao([&] {
        try {
            data::Transaction tr(*esta);
            esta->exec(QStringLiteral("UPDATE t SET txt = 'x' WHERE id = 50"));
            tr.commit();
        } catch (const DbError& e) {
            estado = e.sqlState();
        }
        terminou = true;
    });
    // a wait without end fails here after 20 s, and the holder then lets go so that the station ends
    QTRY_VERIFY_WITH_TIMEOUT(terminou.load(), 20000);
    outra->rollback();
    estacao.join();
    QCOMPARE(estado, QStringLiteral("55P03"));
    QVERIFY(!esta->inTransaction());
    Query q(*esta);
    q.setSql(QStringLiteral("SELECT current_setting('lock_timeout') AS espera"));
    q.open();
    QCOMPARE(q.value("espera").toString(), QStringLiteral("0"));
    esta->exec(QStringLiteral("UPDATE t SET txt = 'y' WHERE id = 50"));
}

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
