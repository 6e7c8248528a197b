// The operator's LOGIN role can do what the weighing module does, and nothing else.
#include "support/TestDb.h"
#include "platform/data/DbError.h"

#include <QtTest>

using data::Connection;
using data::DbError;

// Test case for the operator login's privileges. Data-driven rows check the statements the server
// must refuse. One slot runs the module's own work under a transaction that is rolled back at the
// end. Another slot shows that the admin login can change a station's port.
class TestRoles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void operatorIsRefused_data();
    void operatorIsRefused();
    void operatorDoesTheModulesWork();
    void technicianMaintainsStations();

private:
    // Owns the test database for the whole case. It is built and seeded in initTestCase and
    // released last in cleanupTestCase.
    std::unique_ptr<testdb::TestDatabase> db_;
    // The one operator session shared by every slot. Session settings made in one slot stay
    // visible to the next, so the module-work slot wraps its writes in a transaction and rolls
    // them back.
    std::unique_ptr<Connection> op_;
};

void TestRoles::initTestCase()
{
    // The seed runs through the database object rather than the operator, because several of these
    // tables, such as valmo_fro.equipamento and the station items, refuse writes from the
    // operator's role.
    db_ = std::make_unique<testdb::TestDatabase>();
    db_->exec(QStringLiteral(R"SQL(
        INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
        INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Frigorífico Um', 1);
        INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao) VALUES (1, 'Geral');
        INSERT INTO valmo_fro.equipamento (codigo_equipamento, numero_placa, tara_kg) VALUES (1, 'ABC 1234', 15000);
        INSERT INTO valmo.processo_notificacao VALUES (5, 'Tara', 'balanca@frigorifico.example');
        INSERT INTO valmo.auto_texto (id_auto_texto, assunto) VALUES (3, 'Tara');
        INSERT INTO valmo_ven.parametros (codigo_empresa, id_auto_texto_tara_logistica) VALUES (1, 3);
        INSERT INTO valmo_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa) VALUES (1, 'B1', 1);
        INSERT INTO valmo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca) VALUES (1, 1);
    )SQL"));
    // Opened after the seed is committed. Every refusal row and the module-work script run through
    // this same connection.
    op_ = db_->connect(testdb::operatorUser());
}

void TestRoles::cleanupTestCase()
{
    // Release mirrors creation: the operator session goes before the database object that handed
    // it out.
    op_.reset();
    db_.reset();
}

void TestRoles::operatorIsRefused_data()
{
    // Each row is one statement the operator must not run. The rows cover DDL in a module schema,
    // in public and as a temporary table, schema and function creation, and writes to read-only
    // tables. They also cover load-list inserts and reassignment, station parameters, raw session
    // storage, notices and the company password column.
    QTest::addColumn<QString>("sql");
    QTest::newRow("table in a module schema") << "CREATE TABLE valmo_pec.minha (x int)";
    QTest::newRow("table in public") << "CREATE TABLE public.minha (x int)";
    QTest::newRow("temporary table") << "CREATE TEMP TABLE minha (x int)";
    QTest::newRow("schema") << "CREATE SCHEMA minha";
    QTest::newRow("function") << "CREATE FUNCTION public.f() RETURNS int LANGUAGE sql AS 'select 1'";
    QTest::newRow("alter table") << "ALTER TABLE valmo_pec.pesagem ADD COLUMN x int";
    QTest::newRow("drop table") << "DROP TABLE valmo_pec.pesagem_item";
    QTest::newRow("truncate") << "TRUNCATE valmo_pec.pesagem";
    QTest::newRow("write a read-only table") << "UPDATE valmo_fro.equipamento SET tara_kg = 1";
    QTest::newRow("insert a load list") << "INSERT INTO valmo_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (1, 1)";
    QTest::newRow("move a load list to another weighing") << "UPDATE valmo_ven.romaneio SET id_pesagem = 1";
    QTest::newRow("change station parameters") << "UPDATE valmo_pcp.parametro_balanca_item SET porta = 'COM9'";
    QTest::newRow("raw session rows") << "SELECT * FROM valmo.valmo_session_dados";
    QTest::newRow("change notices") << "UPDATE valmo.notificacao SET enviado = 1";
    QTest::newRow("a company's mail password") << "SELECT senha_faturamento FROM valmo_fis.empresa";
    // PostgreSQL checks column privileges for every column a SELECT * expands to, so the whole
    // query is refused. The explicit column list near the end of operatorDoesTheModulesWork reads
    // the same table without the password column.
    QTest::newRow("every column of the companies") << "SELECT * FROM valmo_fis.empresa";
}

// Passes only when exec throws DbError with SQLSTATE 42501, PostgreSQL's insufficient_privilege.
// Any other error, such as a missing table or a syntax error, fails with the server's full text,
// so a mistyped row cannot pass as a refusal. A statement that succeeds reaches QFAIL.
void TestRoles::operatorIsRefused()
{
    QFETCH(QString, sql);
    try {
        op_->exec(sql);
        QFAIL("the statement was allowed");
    } catch (const DbError& e) {
        QVERIFY2(e.sqlState() == QLatin1String("42501"), qPrintable(e.fullText()));
    }
}

void TestRoles::operatorDoesTheModulesWork()
{
    // a weighing with an item, its gross weight captured, cancelled, a notice queued, the
    // session rows read and consumed: all in one transaction, then undone
    db_->exec(QStringLiteral("INSERT INTO valmo_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (50, 1)"));
    // Load list 50 was inserted just above through the database object, outside this transaction,
    // because the operator may not insert load lists. It stays committed after the rollback.
    op_->begin();
    // currval ties every step to the weighing just created in this session. Items are deleted
    // before their weighing, since the item rows refer to it. Any statement the role cannot run
    // throws out of execScript and fails the slot.
    op_->execScript(QStringLiteral(R"SQL(
        SELECT pkg_valmo.set_empresa(1), valmo.set_nls_parameters();
        INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, id_categoria_pesagem, data_criacao, codigo_empresa, usuario)
             VALUES (nextval('valmo_pec.sq_pesagem'), 'ABC 1234', 0, 15000, 1, localtimestamp(0), 1, current_user);
        INSERT INTO valmo_pec.pesagem_item (id_pesagem_item, id_pesagem, peso_saida)
             VALUES (nextval('valmo_pec.sq_pesagem_item'), currval('valmo_pec.sq_pesagem'), 40000);
        SELECT pkg_pesagem.registra_captura(currval('valmo_pec.sq_pesagem'), NULL, 'BRUTO', 40000, 'BALANCA', 1::smallint, 'B1');
        UPDATE valmo_pec.pesagem SET peso_bruto = 40000, peso_liquido = 25000 WHERE id_pesagem = currval('valmo_pec.sq_pesagem');
        SELECT pkg_pesagem.cancela_pesagem(currval('valmo_pec.sq_pesagem'), NULL);
        SELECT pkg_pesagem.enfileira_aviso_tara(currval('valmo_pec.sq_pesagem'), 1, 'texto');
        INSERT INTO valmo.valmo_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '1', 1);
        DELETE FROM valmo.valmo_session WHERE name LIKE '*BDE*%';
        SELECT pkg_inconsistencia_contabil.grava_inconsistencia(), pkg_inconsistencia_contabil.zera_inconsistencia();
        DELETE FROM valmo_fis.inconsistencia_contabilizacao;
        SELECT pkg_valmo.get_no_insert(), pkg_valmo.get_no_update(), pkg_valmo.get_no_delete(), pkg_valmo.get_empresa(),
               valmo.permissao_empresa(1), pkg_pesagem.status_veiculo(1, 1), pkg_pesagem.peso_romaneio(1),
               valmo_ven.concatena_romaneio(1), pkg_erro.mensagem_erro('x');
        DELETE FROM valmo_pec.pesagem_item WHERE id_pesagem = currval('valmo_pec.sq_pesagem');
        DELETE FROM valmo_pec.pesagem WHERE id_pesagem = currval('valmo_pec.sq_pesagem');
    )SQL"));
    // every table the module reads
    const char* tables[] = {"valmo.config_valmo", "valmo.auto_texto", "valmo.processo_notificacao", "valmo.notificacao_empresa",
                            "valmo_fis.pais", "valmo_mat.estado", "valmo_mat.nota_saida",
                            "valmo_rh.funcionario", "valmo_rh.funcionario_subordinado", "valmo_fro.equipamento",
                            "valmo_fro.tipo_frota", "valmo_fro.marca", "valmo_fro.proprietario", "valmo_pec.categoria_pesagem",
                            "valmo_pec.categoria_pesagem_usuario", "valmo_pec.controle_veiculo", "valmo_pec.parametros",
                            "valmo_ven.parametros", "valmo_ven.romaneio", "valmo_ven.pedido", "valmo_ven.item_pedido",
                            "valmo_ven.recepcao_produto", "valmo_ven.entidade_email", "valmo_pcp.balanca",
                            "valmo_pcp.parametro_balanca", "valmo_pcp.parametro_balanca_item", "valmo.valmo_session",
                            "valmo_fis.inconsistencia_contabilizacao"};
    // LIMIT 1 still needs SELECT privilege on every column, so an empty table is enough to prove
    // the grant.
    for (const char* table : tables)
        op_->exec(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(QLatin1String(table)));
    // the companies without their mail password
    op_->exec(QStringLiteral("SELECT codigo_empresa, razao_social, endereco, numero, bairro, cidade, uf, fone, logotipo, id_pais,"
                             " smtp, pop3, porta, mail_faturamento_saida, possui_conexao_segura_ssl,"
                             " utiliza_autenticacao_servidor, gravar_senha_autenticacao FROM valmo_fis.empresa"));
    // Undoes every row the operator wrote. Sequence advances from nextval are not undone, because
    // PostgreSQL never rolls them back.
    op_->rollback();
}

// The update is committed and not reverted, so the seeded item's port stays 'COM2' afterwards. The
// membership query counts only rows in pg_auth_members naming current_user as a direct member of
// valmo_admin. A grant reached through another role would give 0, not 1.
void TestRoles::technicianMaintainsStations()
{
    auto tech = db_->connect(testdb::adminUser());
    tech->exec(QStringLiteral("UPDATE valmo_pcp.parametro_balanca_item SET porta = 'COM2' WHERE id_parametro_balanca_item = 1"));
    QCOMPARE(testdb::scalar(*tech, "SELECT porta FROM valmo_pcp.parametro_balanca_item").toString(), QStringLiteral("COM2"));
    // and holds the role directly, as the port set-up check asks
    QCOMPARE(testdb::scalar(*tech, "SELECT count(*) FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.roleid"
                                   " WHERE r.rolname = 'valmo_admin' AND m.member = (SELECT oid FROM pg_roles WHERE rolname = current_user)")
                 .toLongLong(),
             1);
}

// Generates a main with a QCoreApplication. The moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRoles)
#include "tst_roles.moc"
