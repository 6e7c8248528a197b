// A host's borrowed session may speak a single-byte character set: accented texts must cross it
// unharmed both ways, and a set the data layer cannot convert is refused at binding.
#include "support/TestDb.h"
#include "platform/data/Dataset.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"

#include <QtTest>

#include <memory>

using data::Connection;
using data::Query;

namespace {

struct PqFinish {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using Handle = std::unique_ptr<PGconn, PqFinish>;

// A host's own libpq session, as an ERP host opens it (its client encoding, if given).
Handle hostHandle(const QString& dbname, const QString& clientEncoding)
{
    QString info = QStringLiteral("dbname=%1 user=%2").arg(dbname, testdb::operatorUser());
    if (!clientEncoding.isEmpty())
        info += QStringLiteral(" client_encoding=") + clientEncoding;
    // PQconnectdb's result is wrapped before its status is checked, so a failed connection is
    // still closed by PQfinish when the exception unwinds.
    Handle h(PQconnectdb(info.toUtf8().constData()));
    if (PQstatus(h.get()) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(h.get()));
    return h;
}

// Reads the session's live client encoding from libpq, so the tests can check both what the host
// asked for and that binding the module left it unchanged.
QString clientEncodingOf(PGconn* h)
{
    return QString::fromLatin1(pg_encoding_to_char(PQclientEncoding(h)));
}

} // namespace

class TestEncoding : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void accentedTextCrossesBothWays_data();
    void accentedTextCrossesBothWays();
    void characterTheSetCannotHoldIsRefused();
    void unconvertibleEncodingIsRefusedAtBinding();

private:
    // Two databases take part: the one TestDatabase provides, used with explicit client encodings,
    // and a second one in LATIN1 named by latin1Db_.
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<Connection> admin_;
    QString latin1Db_;
};

void TestEncoding::initTestCase()
{
    db_ = std::make_unique<testdb::TestDatabase>();
    // an ERP database created in LATIN1: a host session there speaks LATIN1 unless told otherwise
    admin_ = Connection::open(QStringLiteral("dbname=postgres"));
    latin1Db_ = db_->name() + QStringLiteral("_l1");
    // template0 and the C locale let the new database take an encoding that may differ from the
    // server's default template.
    admin_->exec(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C'").arg(latin1Db_));
    // The same table goes into both databases. The UNIQUE name makes the duplicate insert fail
    // with 23505, and the PUBLIC grants let the operator role used by hostHandle read and write
    // it.
    const QString table = QStringLiteral("CREATE TABLE motorista (id int PRIMARY KEY, nome varchar(60) UNIQUE, tara numeric(12,1));"
                                         "GRANT USAGE ON SCHEMA public TO PUBLIC;"
                                         "GRANT SELECT, INSERT, UPDATE, DELETE ON motorista TO PUBLIC;");
    db_->exec(table);
    // A short-lived connection to the LATIN1 database only creates its table.
    Connection::open(QStringLiteral("dbname=") + latin1Db_)->execScript(table);
}

void TestEncoding::cleanupTestCase()
{
    // The test database is released first. FORCE lets the drop go ahead even if a session is still
    // connected to the LATIN1 database.
    db_.reset();
    if (admin_)
        admin_->exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(latin1Db_));
}

void TestEncoding::accentedTextCrossesBothWays_data()
{
    QTest::addColumn<bool>("latin1Database");
    QTest::addColumn<QString>("clientEncoding");   // empty: the database's own
    QTest::addColumn<QString>("name");
    // This row passes no client encoding, so the check below expects the session to report LATIN1.
    QTest::newRow("LATIN1 database, its own encoding") << true << QString() << QStringLiteral("João Conceição Ávila ÑÜß");
    QTest::newRow("UTF8 database, LATIN1 client") << false << "LATIN1" << QStringLiteral("José Gonçalves Çé°ª");
    // The dash, curly quotes, € Œ and ™ exist in WIN1252 but not in LATIN1, so this row only
    // passes if the real client encoding is honoured.
    QTest::newRow("UTF8 database, WIN1252 client") << false << "WIN1252" << QStringLiteral("Ação – “Tendal” € Œ™");
    QTest::newRow("UTF8 database, LATIN9 client") << false << "LATIN9" << QStringLiteral("Françoise € Šárka");
    // Japanese and an emoji (a surrogate pair in QString) reach beyond every single-byte set.
    QTest::newRow("UTF8 database, UTF8 client") << false << "UTF8" << QStringLiteral("Ação 日本 😀");
}

void TestEncoding::accentedTextCrossesBothWays()
{
    QFETCH(bool, latin1Database);
    QFETCH(QString, clientEncoding);
    QFETCH(QString, name);
    const QString dbname = latin1Database ? latin1Db_ : db_->name();
    Handle host = hostHandle(dbname, clientEncoding);
    const QString hostEncoding = clientEncodingOf(host.get());
    // Confirms the host session really speaks the intended encoding before anything crosses it; an
    // empty column means LATIN1 here.
    QCOMPARE(hostEncoding, clientEncoding.isEmpty() ? QStringLiteral("LATIN1") : clientEncoding);
    // what an ERP program writing in UTF-8 sees
    auto erp = Connection::open(QStringLiteral("dbname=") + dbname);
    // Rows are shared by every data row, so the table is emptied first.
    erp->exec(QStringLiteral("DELETE FROM motorista"));

    // Borrowed: the module works on the host's PGconn without owning it, and is detached below
    // while the Handle is still alive.
    Connection module(host.get(), Connection::Ownership::Borrowed);
    // as a parameter and inside the statement's text
    Query ins(module);
    // The name goes in both as a bound parameter (id 1) and inside the SQL text (id 2), so both
    // paths through the conversion are exercised.
    ins.setSql(QStringLiteral("INSERT INTO motorista (id, nome) VALUES (1, :nome), (2, '%1 (texto)')").arg(name));
    ins.setParam(QStringLiteral("nome"), name);
    ins.exec();
    // The check reads through the separate ERP connection, proving the stored characters are
    // right, not merely round-tripped by the module.
    QCOMPARE(testdb::scalar(*erp, QStringLiteral("SELECT nome FROM motorista WHERE id = 1")).toString(), name);
    QCOMPARE(testdb::scalar(*erp, QStringLiteral("SELECT nome FROM motorista WHERE id = 2")).toString(), name + QStringLiteral(" (texto)"));
    // read back, in a column named with accents
    QCOMPARE(testdb::scalar(module, QStringLiteral("SELECT nome AS \"Nome do Motorista\" FROM motorista WHERE id = 1")).toString(), name);
    Query q(module);
    q.setSql(QStringLiteral("SELECT nome AS \"Nome do Motorista (Ação)\" FROM motorista WHERE nome = :nome"));
    q.setParam(QStringLiteral("nome"), name);
    q.open();
    QCOMPARE(q.rowCount(), 1);
    QCOMPARE(q.fieldName(0), QStringLiteral("Nome do Motorista (Ação)"));
    // the server's messages carry the text as well
    Query dup(module);
    // id 5 is new but the name repeats row 1, so the UNIQUE constraint must reject it.
    dup.setSql(QStringLiteral("INSERT INTO motorista (id, nome) VALUES (5, :nome)"));
    dup.setParam(QStringLiteral("nome"), name);
    try {
        dup.exec();
        QFAIL("the duplicate was not reported");
    } catch (const data::DbError& e) {
        QCOMPARE(e.sqlState(), QStringLiteral("23505"));
        // The server's detail quotes the duplicate key, so the message must also be decoded from
        // the host's encoding.
        QVERIFY2(e.detail().contains(name), qPrintable(e.detail()));
    }

    // a row the ERP wrote, saved by the module with another field changed, keeps its name
    erp->exec(QStringLiteral("INSERT INTO motorista (id, nome, tara) VALUES (3, $1, 100)"), {name + QStringLiteral(" ERP")});
    // The WHERE compares :OLD_nome with the stored name. The update hits exactly one row only if
    // the name read through the module converts back to the same stored text.
    data::UpdateSql upd({QStringLiteral("UPDATE motorista SET nome = :nome, tara = :tara WHERE id = :OLD_id AND nome = :OLD_nome")}, {}, {});
    data::Dataset ds(module);
    ds.setSql(QStringLiteral("SELECT id, nome, tara FROM motorista WHERE id = 3"));
    ds.setUpdateObject(&upd);
    ds.open();
    QCOMPARE(ds.value(QStringLiteral("nome")).toString(), name + QStringLiteral(" ERP"));
    ds.edit();
    ds.setValue(QStringLiteral("tara"), 250.5);
    ds.post();
    // Updates are applied inside an explicit transaction; commitUpdates runs only after the commit
    // succeeds.
    module.begin();
    ds.applyUpdates();   // the old name matches: exactly one row
    module.commit();
    ds.commitUpdates();
    // Concatenating name and tara checks in one value that the name survived and the new tara
    // landed.
    QCOMPARE(testdb::scalar(*erp, QStringLiteral("SELECT nome || '|' || tara FROM motorista WHERE id = 3")).toString(),
             name + QStringLiteral(" ERP|250.5"));

    // the host's session keeps its own setting
    QCOMPARE(clientEncodingOf(host.get()), hostEncoding);
    module.detach();
}

void TestEncoding::characterTheSetCannotHoldIsRefused()
{
    Handle host = hostHandle(db_->name(), QStringLiteral("LATIN1"));
    Connection module(host.get(), Connection::Ownership::Borrowed);
    module.exec(QStringLiteral("DELETE FROM motorista"));
    Query ins(module);
    ins.setSql(QStringLiteral("INSERT INTO motorista (id, nome) VALUES (1, :nome)"));
    // € has no LATIN1 code, so the text cannot be sent on this session.
    ins.setParam(QStringLiteral("nome"), QStringLiteral("Preço € 10"));
    try {
        ins.exec();
        QFAIL("a text LATIN1 cannot hold was sent");
    } catch (const data::DataError& e) {
        const QString message = QString::fromUtf8(e.what());
        // The error must name both the offending character and the session's encoding.
        QVERIFY2(message.contains(QStringLiteral("€")) && message.contains(QLatin1String("LATIN1")), qPrintable(message));
    }
    // A count of zero shows the refused insert left no row behind.
    QCOMPARE(testdb::scalar(module, QStringLiteral("SELECT count(*) FROM motorista")).toLongLong(), 0);
    module.detach();
}

void TestEncoding::unconvertibleEncodingIsRefusedAtBinding()
{
    // LATIN2 is the encoding the data layer is expected to reject when binding.
    Handle host = hostHandle(db_->name(), QStringLiteral("LATIN2"));
    Connection module;
    try {
        module.attach(host.get(), Connection::Ownership::Borrowed);
        QFAIL("a LATIN2 session was bound");
    } catch (const data::DbError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("LATIN2")), e.what());
    }
    // A refused attach leaves the module unbound and the host's encoding untouched.
    QVERIFY(!module.isBound());
    QCOMPARE(clientEncodingOf(host.get()), QStringLiteral("LATIN2"));
    // a session whose encoding changes after binding is refused at its next statement
    Handle other = hostHandle(db_->name(), QStringLiteral("LATIN1"));
    module.attach(other.get(), Connection::Ownership::Borrowed);
    // The SET goes straight through libpq, past the module, so only the module's check before its
    // next statement can notice the change.
    PQclear(PQexec(other.get(), "SET client_encoding TO 'LATIN2'"));
    QVERIFY_THROWS_EXCEPTION(data::DbError, module.exec(QStringLiteral("SELECT 1")));
    module.detach();
}

QTEST_GUILESS_MAIN(TestEncoding)
#include "tst_encoding.moc"
