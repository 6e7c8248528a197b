// A session lost under the data layer: a server restarted, killed or failed over, a backend
// terminated. Each case runs on a private copy of the test cluster that the test stops and
// starts.
#include "support/ClusterPrivado.h"
#include "support/TestDb.h"
#include "platform/data/Dataset.h"
#include "platform/data/DbError.h"
#include "platform/data/UpdateSql.h"

#include <QtTest>

#include <functional>
#include <memory>

using data::Connection;
using data::DbError;

namespace {

// The error a statement gives, or an empty state when it runs.
DbError erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const DbError& e) {
        return e;
    }
    return DbError(QString(), QString());
}

QString um(Connection& db, const QString& sql)
{
    data::Result r = db.exec(sql);
    return QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
}

} // namespace

class TestConexaoPerdida : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void perdaDitaUmaVezEReconecta_data();
    void perdaDitaUmaVezEReconecta();
    void handleDoHostSoComPermissao();
    void unidadeDeTrabalhoNaoContinuaNaNovaSessao();
    void gravacaoCortadaNaoDuplica_data();
    void gravacaoCortadaNaoDuplica();
    void failoverSegueOPrimario();

private:
    std::unique_ptr<testdb::TestDatabase> base_;
    std::unique_ptr<testdb::ClusterPrivado> cluster_;
};

void TestConexaoPerdida::initTestCase()
{
    base_ = std::make_unique<testdb::TestDatabase>();
    base_->exec(QStringLiteral("CREATE SCHEMA teste; GRANT USAGE ON SCHEMA teste TO PUBLIC;"
                               "CREATE TABLE teste.pesagem_q (id_pesagem bigserial PRIMARY KEY, placa varchar(8) NOT NULL, peso numeric(12,1));"
                               "GRANT ALL ON teste.pesagem_q, teste.pesagem_q_id_pesagem_seq TO PUBLIC;"));
    cluster_ = testdb::ClusterPrivado::copiaDoTeste();
}

void TestConexaoPerdida::cleanupTestCase()
{
    cluster_.reset();
    base_.reset();
}

void TestConexaoPerdida::perdaDitaUmaVezEReconecta_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("servidor reiniciado") << "reinicia";
    QTest::newRow("servidor morto") << "mata";
    QTest::newRow("sessao terminada") << "termina";
}

// The statement that meets the loss says so in the operator's words (the server's text behind);
// while the server is away every statement says the same, never a text about the encoding; once
// it is back the next statement reconnects and the session is set up again.
void TestConexaoPerdida::perdaDitaUmaVezEReconecta()
{
    QFETCH(QString, como);
    std::unique_ptr<Connection> db = Connection::open(cluster_->conninfo(base_->name()));
    int preparacoes = 0;
    db->setSessionSetup([&](Connection& c) {
        ++preparacoes;
        c.exec(QStringLiteral("SELECT set_config('balanca.preparada', 'sim', false)"));
    });
    QCOMPARE(um(*db, QStringLiteral("SELECT 1")), QStringLiteral("1"));
    const quint64 sessao = db->session();

    if (como == QLatin1String("termina")) {
        std::unique_ptr<Connection> admin = Connection::open(cluster_->conninfo(base_->name()));
        admin->exec(QStringLiteral("SELECT pg_terminate_backend(CAST($1 AS int))"), {db->backendPid()});
    } else if (como == QLatin1String("mata")) {
        cluster_->mata();
    } else {
        cluster_->reinicia();
    }
    const DbError perda = erroDe([&] { um(*db, QStringLiteral("SELECT 2")); });
    QCOMPARE(perda.sqlState(), QStringLiteral("08006"));
    QCOMPARE(perda.message(), QString::fromUtf8(data::kSemConexao));
    QVERIFY2(!perda.detail().isEmpty(), "the server's text is kept as the detail");
    QVERIFY(db->isLost());

    if (como == QLatin1String("mata")) {
        // still away: the same words, statement after statement
        for (int i = 0; i < 2; ++i) {
            const DbError ainda = erroDe([&] { um(*db, QStringLiteral("SELECT 3")); });
            QCOMPARE(ainda.sqlState(), QStringLiteral("08006"));
            QCOMPARE(ainda.message(), QString::fromUtf8(data::kSemConexao));
            QVERIFY2(!ainda.fullText().contains(QStringLiteral("codificação")), qPrintable(ainda.fullText()));
        }
        cluster_->inicia();
    }
    QCOMPARE(um(*db, QStringLiteral("SELECT current_setting('balanca.preparada', true)")), QStringLiteral("sim"));
    QCOMPARE(preparacoes, 1);
    QVERIFY(db->session() != sessao);
    QCOMPARE(QString::fromLatin1(pg_encoding_to_char(PQclientEncoding(db->handle()))), QStringLiteral("UTF8"));
}

// A host's handle is reset in place only where the host allows it; otherwise the operator is told
// that the connection is the host's, and the handle is left as the host has it.
void TestConexaoPerdida::handleDoHostSoComPermissao()
{
    PGconn* host = PQconnectdb(cluster_->conninfo(base_->name()).toUtf8().constData());
    QCOMPARE(PQstatus(host), CONNECTION_OK);
    std::unique_ptr<Connection> admin = Connection::open(cluster_->conninfo(base_->name()));
    {
        Connection db(host, Connection::Ownership::Borrowed);
        admin->exec(QStringLiteral("SELECT pg_terminate_backend(CAST($1 AS int))"), {db.backendPid()});
        QCOMPARE(erroDe([&] { um(db, QStringLiteral("SELECT 1")); }).message(), QString::fromUtf8(data::kSemConexaoDoHost));
        QCOMPARE(erroDe([&] { um(db, QStringLiteral("SELECT 1")); }).message(), QString::fromUtf8(data::kSemConexaoDoHost));
        QCOMPARE(PQstatus(host), CONNECTION_BAD);

        db.setMayResetBorrowed(true);
        QCOMPARE(um(db, QStringLiteral("SELECT 1")), QStringLiteral("1"));
        QCOMPARE(db.handle(), host);
    }
    // still the host's, open and usable
    QCOMPARE(PQstatus(host), CONNECTION_OK);
    PQfinish(host);
}

// A unit of work whose session is lost is not continued in a new one (its first statements went
// with the old transaction); the next unit reconnects.
void TestConexaoPerdida::unidadeDeTrabalhoNaoContinuaNaNovaSessao()
{
    std::unique_ptr<Connection> db = Connection::open(cluster_->conninfo(base_->name()));
    std::unique_ptr<Connection> admin = Connection::open(cluster_->conninfo(base_->name()));
    admin->exec(QStringLiteral("TRUNCATE teste.pesagem_q"));
    {
        data::Transaction t(*db);
        db->exec(QStringLiteral("INSERT INTO teste.pesagem_q (placa) VALUES ('ANTES')"));
        admin->exec(QStringLiteral("SELECT pg_terminate_backend(CAST($1 AS int))"), {db->backendPid()});
        QCOMPARE(erroDe([&] { db->exec(QStringLiteral("INSERT INTO teste.pesagem_q (placa) VALUES ('DEPOIS')")); }).sqlState(),
                 QStringLiteral("08006"));
        QCOMPARE(erroDe([&] { db->exec(QStringLiteral("INSERT INTO teste.pesagem_q (placa) VALUES ('DEPOIS')")); }).sqlState(),
                 QStringLiteral("08006"));
        QCOMPARE(erroDe([&] { t.commit(); }).sqlState(), QStringLiteral("08006"));
    }
    QCOMPARE(um(*admin, QStringLiteral("SELECT count(*) FROM teste.pesagem_q")), QStringLiteral("0"));
    data::Transaction t(*db);
    db->exec(QStringLiteral("INSERT INTO teste.pesagem_q (placa) VALUES ('NOVA')"));
    t.commit();
    QCOMPARE(um(*admin, QStringLiteral("SELECT string_agg(placa, ',') FROM teste.pesagem_q")), QStringLiteral("NOVA"));
}

void TestConexaoPerdida::gravacaoCortadaNaoDuplica_data()
{
    QTest::addColumn<bool>("commitChegou");
    QTest::addColumn<bool>("alteraDepois");
    QTest::addColumn<int>("recuperacao");
    QTest::newRow("commit feito, resposta perdida") << true << false << int(data::Dataset::Recovery::AlreadySaved);
    QTest::newRow("commit feito, alterada depois") << true << true << int(data::Dataset::Recovery::AlreadySaved);
    QTest::newRow("cortada antes do commit") << false << false << int(data::Dataset::Recovery::SentAgain);
}

// A save whose session is killed after its statements (before its commit, or after the commit
// while its answer is lost) is saved again once the server is back: exactly one row, with what
// the operator typed, and the dataset says which way it went.
void TestConexaoPerdida::gravacaoCortadaNaoDuplica()
{
    QFETCH(bool, commitChegou);
    QFETCH(bool, alteraDepois);
    QFETCH(int, recuperacao);
    std::unique_ptr<Connection> admin = Connection::open(cluster_->conninfo(base_->name()));
    admin->exec(QStringLiteral("TRUNCATE teste.pesagem_q"));
    admin.reset();

    std::unique_ptr<Connection> db = Connection::open(cluster_->conninfo(base_->name(), testdb::operatorUser()));
    data::UpdateSql sql({QStringLiteral("UPDATE teste.pesagem_q SET placa = :placa, peso = :peso WHERE id_pesagem = :OLD_id_pesagem")},
                        {QStringLiteral("INSERT INTO teste.pesagem_q (placa, peso) VALUES (:placa, :peso) RETURNING id_pesagem")},
                        {QStringLiteral("DELETE FROM teste.pesagem_q WHERE id_pesagem = :OLD_id_pesagem")});
    data::Dataset ds(*db);
    ds.setSql(QStringLiteral("SELECT id_pesagem, placa, peso FROM teste.pesagem_q"));
    ds.setUpdateObject(&sql);
    ds.open();
    ds.insert();
    ds.setValue(QStringLiteral("placa"), QStringLiteral("ABC1D23"));
    ds.setValue(QStringLiteral("peso"), 41000.5);
    ds.post();
    {
        data::Transaction t(*db);
        ds.applyUpdates();
        if (commitChegou)
            t.commit();   // committed; the station never hears of it: the server dies first
        cluster_->mata();
        if (!commitChegou)
            QCOMPARE(erroDe([&] { t.commit(); }).sqlState(), QStringLiteral("08006"));
    }
    cluster_->inicia();
    if (alteraDepois) {
        ds.edit();
        ds.setValue(QStringLiteral("peso"), 41200.0);
        ds.post();
    }

    // the operator saves again
    data::Transaction t(*db);
    ds.applyUpdates();
    t.commit();
    ds.commitUpdates();

    admin = Connection::open(cluster_->conninfo(base_->name()));
    QCOMPARE(um(*admin, QStringLiteral("SELECT count(*) || ' ' || string_agg(placa || ' ' || peso, ',') FROM teste.pesagem_q")),
             QStringLiteral("1 ABC1D23 %1").arg(alteraDepois ? QStringLiteral("41200.0") : QStringLiteral("41000.5")));
    QCOMPARE(ds.rowStatus(), data::Dataset::RowStatus::Unmodified);
    QVERIFY(!ds.value(QStringLiteral("id_pesagem")).isNull());
    QCOMPARE(int(ds.takeRecovery()), recuperacao);
    QCOMPARE(int(ds.takeRecovery()), int(data::Dataset::Recovery::None));
}

// Two servers, a primary and its streaming standby, in the station's parameters: after the
// primary stops and the standby is promoted, the station goes on with the new primary, and every
// row saved before and after is there once.
void TestConexaoPerdida::failoverSegueOPrimario()
{
    std::unique_ptr<Connection> admin = Connection::open(cluster_->conninfo(base_->name()));
    admin->exec(QStringLiteral("TRUNCATE teste.pesagem_q"));
    admin.reset();
    std::unique_ptr<testdb::ClusterPrivado> standby = cluster_->standby();
    const QString dois = QStringLiteral("host=127.0.0.1,127.0.0.1 port=%1,%2 dbname=%3 user=%4 passfile=%5 connect_timeout=5 "
                                        "target_session_attrs=read-write")
                             .arg(cluster_->porta())
                             .arg(standby->porta())
                             .arg(base_->name(), testdb::operatorUser(), cluster_->arquivoSenhas());
    std::unique_ptr<Connection> db = Connection::open(dois);
    auto grava = [&](const QString& placa) {
        data::Transaction t(*db);
        db->exec(QStringLiteral("INSERT INTO teste.pesagem_q (placa) VALUES ($1)"), {placa});
        t.commit();
    };
    grava(QStringLiteral("ANTES1"));
    grava(QStringLiteral("ANTES2"));
    QCOMPARE(um(*db, QStringLiteral("SELECT current_setting('port')")), QString::number(cluster_->porta()));
    // the standby has what the primary committed before it stops
    cluster_->para();
    standby->promove();

    // the first save finds the old session dead at its start and begins again on the new primary
    grava(QStringLiteral("DEPOIS1"));
    grava(QStringLiteral("DEPOIS2"));
    QCOMPARE(um(*db, QStringLiteral("SELECT current_setting('port')")), QString::number(standby->porta()));
    QCOMPARE(um(*db, QStringLiteral("SELECT string_agg(placa, ',' ORDER BY id_pesagem) FROM teste.pesagem_q")),
             QStringLiteral("ANTES1,ANTES2,DEPOIS1,DEPOIS2"));
}

QTEST_GUILESS_MAIN(TestConexaoPerdida)
#include "tst_conexaoperdida.moc"
