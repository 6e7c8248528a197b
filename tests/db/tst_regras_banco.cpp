// The rules the database holds for any client, tried as each login (operator, supervisor,
// technician) through plain SQL: what a right forbids is refused, what it allows works and is
// stamped by the database. Every case runs in a transaction of its own that is rolled back, with
// the deferred checks run first (SET CONSTRAINTS ALL IMMEDIATE stands for the commit).
#include "platform/data/DbError.h"
#include "support/TestDb.h"

#include <QtTest>

using data::Connection;
using data::DbError;
using testdb::scalar;

// One database serves every case; each case except carimbosNoFusoDoServidor rolls back, so the
// rows from initTestCase stay as inserted for the next case.
class TestRegrasBanco : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void comoCadaLogin_data();
    void comoCadaLogin();
    void consentimentoDoSupervisor();
    void carimbosNoFusoDoServidor();

private:
    // Maps "op" and "sup" to the operator and supervisor logins; any other text, "tec" included,
    // gives the admin login.
    std::unique_ptr<Connection> como(const QString& login) const;
    // Created in initTestCase and destroyed in cleanupTestCase, so the database outlives every
    // case.
    std::unique_ptr<testdb::TestDatabase> db_;
};

void TestRegrasBanco::initTestCase()
{
    // The ":op", ":sup" and ":tec" placeholders in the script are replaced with the test logins
    // before the script runs, so the grants and user rows name the logins that como() connects
    // with.
    db_ = std::make_unique<testdb::TestDatabase>(testdb::Empresas::ComoCadastradas);
    db_->exec(QStringLiteral(R"SQL(
        INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
        INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Um', 1), (2, 'Dois', 1);
        -- every login works with company 1 only; the technician may not delete
        INSERT INTO valmo.usuario_empresa VALUES (':op', 1), (':sup', 1), (':tec', 1);
        INSERT INTO valmo.permissao_usuario (usuario, no_insert, no_update, no_delete) VALUES (':tec', 0, 0, 1);
        INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao, confere_faturamento) VALUES (1, 'Expedição', 1);
        -- the supervisor may type weights and release divergences; the operator neither
        INSERT INTO valmo_pec.categoria_pesagem_usuario (id_categoria_pesagem, usuario, permite_alterar_peso_balancao)
             VALUES (1, ':sup', 1), (1, ':op', 0);
        INSERT INTO valmo_rh.funcionario (codigo_funcionario, username, nome, libera_carregamento_divergente)
             VALUES (1, ':op', 'Operador', 0), (2, ':sup', 'Supervisor', 1);
        INSERT INTO valmo.processo_notificacao VALUES (5, 'Tara', 'balanca@um.example');
        INSERT INTO valmo.auto_texto (id_auto_texto, assunto) VALUES (3, 'Divergência de tara');
        INSERT INTO valmo_ven.parametros (codigo_empresa, id_auto_texto_tara_logistica, email_dest_tara_logistica)
             VALUES (1, 3, 'logistica@um.example');
        -- 10 closed with a load list, 11 closed without, 12 open (its truck is in the plant), 20 of company 2
        INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, peso_liquido, id_categoria_pesagem, data_criacao,
                                       codigo_empresa) VALUES
            (10, 'ABC 1234', 40000, 15000, 25000, 1, localtimestamp(0), 1),
            (11, 'DEF 5678', 41000, 15000, 26000, 1, localtimestamp(0), 1),
            (12, 'OPN 0001', 0, 15000, 0, 1, localtimestamp(0), 1),
            (20, 'GHI 9012', 42000, 15000, 27000, 1, localtimestamp(0), 2);
        INSERT INTO valmo_ven.romaneio (sequencial_romaneio, id_pesagem, codigo_empresa, diferenca_peso) VALUES (100, 10, 1, 900);
        INSERT INTO valmo_pec.pesagem_item (id_pesagem_item, id_pesagem, data_saida, peso_saida, peso_entrada)
             VALUES (5, 11, localtimestamp(0), 20000, 19000);
        INSERT INTO valmo_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa) VALUES (1, 'B1', 1);
        INSERT INTO valmo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, porta) VALUES (1, 1, 'COM3');
    )SQL")
                  .replace(QLatin1String(":op"), testdb::operatorUser())
                  .replace(QLatin1String(":sup"), testdb::supervisorUser())
                  .replace(QLatin1String(":tec"), testdb::adminUser()));
}

void TestRegrasBanco::cleanupTestCase()
{
    // Resetting here ends the database while the test application is still running, before the
    // test program's main function returns.
    db_.reset();
}

std::unique_ptr<Connection> TestRegrasBanco::como(const QString& login) const
{
    return db_->connect(login == QLatin1String("op")    ? testdb::operatorUser()
                        : login == QLatin1String("sup") ? testdb::supervisorUser()
                                                        : testdb::adminUser());
}

// login: op, sup or tec. recusa: the SQLSTATE and a piece of the message of the refusal, empty
// when the script is allowed; then verificacao (a query run before the rollback) gives esperado.
void TestRegrasBanco::comoCadaLogin_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("recusa");
    QTest::addColumn<QString>("verificacao");
    QTest::addColumn<QString>("esperado");
    // A refused row has no verification query and no expected value; mensagem is matched as a
    // prefix of "SQLSTATE message".
    auto recusa = [](const char* nome, const char* login, const char* sql, const char* mensagem) {
        QTest::newRow(nome) << login << sql << QString::fromUtf8(mensagem) << QString() << QString();
    };
    // An allowed row has an empty recusa, which tells comoCadaLogin to expect no error.
    auto permite = [](const char* nome, const char* login, const char* sql, const char* verificacao, const char* esperado) {
        QTest::newRow(nome) << login << sql << QString() << QString::fromUtf8(verificacao) << QString::fromUtf8(esperado);
    };

    // releases and the load difference
    recusa("release written directly", "op",
           "UPDATE valmo_ven.romaneio SET usuario_liberacao_peso = 'supervisor', data_liberacao_peso = localtimestamp WHERE id_pesagem = 10",
           "42501 permission denied");
    // There is no WHERE clause, so every load list would be touched; the column privilege refuses
    // the statement anyway.
    recusa("difference set to 0", "op", "UPDATE valmo_ven.romaneio SET diferenca_peso = 0", "42501 permission denied");
    // The three refusals differ only in the consent: none, the operator's own (a login without the
    // right), and a random uuid that was never issued.
    recusa("release without a consent", "op", "SELECT pkg_pesagem.libera_divergencia(10, NULL, 'conferido na doca', NULL)",
           "BL000 A liberação não foi confirmada");
    recusa("release with a consent of a login without the right", "op",
           "SELECT pkg_pesagem.libera_divergencia(10, NULL, 'conferido na doca', pkg_pesagem.consente_liberacao())",
           "BL000 A liberação não foi confirmada");
    recusa("release with a made-up consent", "op",
           "SELECT pkg_pesagem.libera_divergencia(10, NULL, 'conferido na doca', gen_random_uuid())",
           "BL000 A liberação não foi confirmada");
    permite("release by the supervisor", "sup",
            "SELECT pkg_pesagem.libera_divergencia(10, NULL, 'conferido na doca', pkg_pesagem.consente_liberacao())",
            "SELECT usuario_liberacao_peso || '|' || justificativa_liberacao_peso FROM valmo_ven.romaneio WHERE sequencial_romaneio = 100",
            "supervisor|conferido na doca");
    // 'curta' has 5 characters, below the 10 that the message names.
    recusa("release with a short justification", "sup",
           "SELECT pkg_pesagem.libera_divergencia(10, NULL, 'curta', pkg_pesagem.consente_liberacao())",
           "BL000 A justificativa da liberação deve ter de 10 a 1020 caracteres.");
    // the difference follows the net weight, computed by the database (nothing shipped: 0)
    permite("net weight written: the lists' difference follows", "sup",
            "UPDATE valmo_pec.pesagem SET peso_liquido = 25001 WHERE id_pesagem = 10",
            "SELECT diferenca_peso::text FROM valmo_ven.romaneio WHERE sequencial_romaneio = 100", "0.000");

    // a trip's justification
    recusa("trip justified without a consent", "op",
           "UPDATE valmo_pec.pesagem_item SET justificativa = 'balança parada no pátio', usuario_justificativa = 'supervisor'"
           " WHERE id_pesagem_item = 5",
           "BL000 A liberação não foi confirmada");

    // cancellation
    recusa("cancelled directly", "op", "UPDATE valmo_pec.pesagem SET cancelado = 1 WHERE id_pesagem = 11", "42501 permission denied");
    // Weighing 10 is linked to load list 100, so the routine refuses and names that list.
    recusa("cancelled with a load list", "op", "SELECT pkg_pesagem.cancela_pesagem(10, NULL)",
           "BL000 Não foi possível cancelar a Pesagem porque ela já está vinculada ao Romaneio 100!");
    // Unlike the direct UPDATE above, the routine is allowed, and it sets the flag, the login and
    // the date itself.
    permite("cancelled through the routine", "op", "SELECT pkg_pesagem.cancela_pesagem(11, NULL)",
            "SELECT cancelado || '|' || usuario_cancelamento || '|' || (data_cancelamento IS NOT NULL) FROM valmo_pec.pesagem WHERE id_pesagem = 11",
            "1|operador|true");
    // The call is the allowed one with a second argument of 1 instead of NULL, and that alone gets
    // the refusal about another station.
    recusa("cancelled as read before another station's change", "op",
           "SELECT pkg_pesagem.cancela_pesagem(11, 1)", "BL000 A Pesagem foi alterada ou cancelada em outra estação");

    // weights and their trail
    recusa("weight typed without the right", "op",
           "UPDATE valmo_pec.pesagem SET tara = 14000, peso_liquido = 27000 WHERE id_pesagem = 11",
           "BL000 Usuário sem permissão para digitar o peso");
    // Declaring the capture as typed before the save does not get round the right.
    recusa("weight typed without the right, declared as typed", "op",
           "SELECT pkg_pesagem.registra_captura(11, NULL, 'TARA', 14000, 'DIGITADO', NULL, 'B1');"
           "UPDATE valmo_pec.pesagem SET tara = 14000 WHERE id_pesagem = 11",
           "BL000 Usuário sem permissão para digitar o peso");
    // A supervisor's write without a declared capture still leaves one trail row, with origin
    // DIGITADO_FORA and the supervisor as user.
    permite("weight typed with the right outside the module", "sup",
            "UPDATE valmo_pec.pesagem SET tara = 14000 WHERE id_pesagem = 11",
            "SELECT string_agg(concat_ws(' ', peso, origem, valor::int, usuario), '; ') FROM valmo_pec.pesagem_captura WHERE id_pesagem = 11",
            "TARA DIGITADO_FORA 14000 supervisor");
    permite("captured weight, declared by the save", "op",
            "SELECT pkg_pesagem.registra_captura(11, NULL, 'TARA', 14500, 'BALANCA', 1::smallint, 'B1');"
            "UPDATE valmo_pec.pesagem SET tara = 14500 WHERE id_pesagem = 11",
            "SELECT string_agg(concat_ws(' ', peso, origem, valor::int, estavel, estacao, usuario), '; ') FROM valmo_pec.pesagem_captura"
            " WHERE id_pesagem = 11",
            "TARA BALANCA 14500 1 B1 operador");
    // A capture that is declared but not followed by a save leaves the trail empty, so the count
    // is "0".
    permite("a declared capture alone writes no trail row", "op",
            "SELECT pkg_pesagem.registra_captura(11, NULL, 'TARA', 88880, 'BALANCA', 1::smallint, 'B1')",
            "SELECT count(*)::text FROM valmo_pec.pesagem_captura WHERE id_pesagem = 11", "0");
    recusa("trail row written directly", "op",
           "INSERT INTO valmo_pec.pesagem_captura (id_pesagem, peso, valor, origem, usuario, momento)"
           " VALUES (11, 'TARA', 1, 'BALANCA', 'x', localtimestamp)",
           "42501 permission denied");
    // A trip's capture carries the trip id, 5, into the trail row.
    permite("a trip's weight captured", "op",
            "SELECT pkg_pesagem.registra_captura(11, 5, 'ITEM_ENTRADA', 19100, 'BALANCA', 1::smallint, 'B1');"
            "UPDATE valmo_pec.pesagem_item SET peso_entrada = 19100 WHERE id_pesagem_item = 5",
            "SELECT string_agg(concat_ws(' ', peso, origem, valor::int, id_pesagem_item), '; ') FROM valmo_pec.pesagem_captura"
            " WHERE id_pesagem = 11",
            "ITEM_ENTRADA BALANCA 19100 5");

    // the loading-site closing is stamped by the database
    permite("closing stamped with the login and the server's time", "op",
            "UPDATE valmo_pec.pesagem SET data_encerramento_manual = TIMESTAMP '2001-01-01', usuario_encerramento_manual = 'outro'"
            " WHERE id_pesagem = 11",
            "SELECT usuario_encerramento_manual || '|' || (abs(extract(epoch FROM data_encerramento_manual - localtimestamp(0))) < 120)"
            "  FROM valmo_pec.pesagem WHERE id_pesagem = 11",
            "operador|true");

    // the notice queue
    recusa("notice queued directly", "op",
           "INSERT INTO valmo.notificacao (id_notificacao, data_criacao, remetente, destinatario) VALUES (99, localtimestamp, 'a@b', 'c@d')",
           "42501 permission denied");
    // The operator may not read the whole table; the allowed case below reads the view
    // valmo.notificacao_empresa instead.
    recusa("every company's notices read", "op", "SELECT count(*) FROM valmo.notificacao", "42501 permission denied");
    // The sender comes from processo_notificacao 5, the subject from auto_texto 3 and the
    // recipient from company 1's parametros, all set in initTestCase.
    permite("tare notice queued through the routine", "op", "SELECT pkg_pesagem.enfileira_aviso_tara(11, NULL, 'texto')",
            "SELECT concat_ws('|', remetente, destinatario, assunto, usuario_criacao, chave, codigo_empresa) FROM valmo.notificacao_empresa",
            "balanca@um.example|logistica@um.example|Divergência de tara|operador|11|1");
    recusa("tare notice of another company", "op", "SELECT pkg_pesagem.enfileira_aviso_tara(20, NULL, 'texto')",
           "BL000 Usuário sem permissão para a empresa desta pesagem.");

    // the switches and the company limit
    recusa("weighing deleted with no_delete", "tec", "DELETE FROM valmo_pec.pesagem WHERE id_pesagem = 12",
           "BL000 Usuário sem permissão para excluir registros.");
    recusa("trip deleted with no_delete", "tec", "DELETE FROM valmo_pec.pesagem_item WHERE id_pesagem_item = 5",
           "BL000 Usuário sem permissão para excluir registros.");
    recusa("another company's weighing changed", "tec", "UPDATE valmo_pec.pesagem SET observacao = 'x' WHERE id_pesagem = 20",
           "BL000 Usuário sem permissão para a empresa desta pesagem.");
    recusa("weighing written for another company", "op",
           "INSERT INTO valmo_pec.pesagem (id_pesagem, placa, id_categoria_pesagem, data_criacao, codigo_empresa)"
           " VALUES (30, 'XYZ 0001', 1, localtimestamp, 2)",
           "BL000 Usuário sem permissão para a empresa desta pesagem.");
    // Changing codigo_empresa is refused by privilege (42501) rather than by the company rule.
    recusa("weighing moved to another company", "op", "UPDATE valmo_pec.pesagem SET codigo_empresa = 2 WHERE id_pesagem = 11",
           "42501 permission denied");
    permite("own company's weighing changed", "tec", "UPDATE valmo_pec.pesagem SET observacao = 'conferida' WHERE id_pesagem = 12",
            "SELECT observacao FROM valmo_pec.pesagem WHERE id_pesagem = 12", "conferida");

    // one open weighing per truck
    recusa("second open weighing of a truck", "op",
           "INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, id_categoria_pesagem, data_criacao, codigo_empresa)"
           " VALUES (31, 'opn-0001', 0, 0, 1, localtimestamp, 1)",
           "BL000 Operação não Permitida! Já existe uma pesagem aberta para este caminhão!");

    // the scale port
    recusa("port set by an operator", "op", "SELECT pkg_parametro_balanca_item.setar_porta_serial_balanca(1, 'COM9')",
           "BL000 Somente o técnico");
    recusa("port set to a path", "tec", "UPDATE valmo_pcp.parametro_balanca_item SET porta = '/tmp/indicador' WHERE id_parametro_balanca_item = 1",
           "BL000 Porta da balança inválida");
    recusa("port log written directly", "tec",
           "INSERT INTO valmo_pcp.parametro_balanca_porta (tabela, chave, usuario, momento) VALUES ('x', 1, 'x', localtimestamp)",
           "42501 permission denied");
    // The cross join gives one row only while the port log holds the single entry this call
    // writes; it shows the old port COM3, the new port and the technician.
    permite("port set by the technician, logged", "tec", "SELECT pkg_parametro_balanca_item.setar_porta_serial_balanca(1, 'ttyUSB0')",
            "SELECT concat_ws('|', p.porta, l.porta_anterior, l.porta, l.usuario) FROM valmo_pcp.parametro_balanca_item p,"
            " valmo_pcp.parametro_balanca_porta l WHERE p.id_parametro_balanca_item = 1",
            "ttyUSB0|COM3|ttyUSB0|tecnico");
    // A host:port value passes the same check that refused a path.
    permite("port set to host:port", "tec", "UPDATE valmo_pcp.parametro_balanca_item SET porta = '10.0.0.5:4001' WHERE id_parametro_balanca_item = 1",
            "SELECT porta FROM valmo_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 1", "10.0.0.5:4001");
}

void TestRegrasBanco::comoCadaLogin()
{
    QFETCH(QString, login);
    QFETCH(QString, sql);
    QFETCH(QString, recusa);
    QFETCH(QString, verificacao);
    QFETCH(QString, esperado);
    auto c = como(login);
    // Every path below rolls the transaction back, so no row changes reach the next case.
    c->begin();
    try {
        c->execScript(sql);
        // Deferred constraint triggers would otherwise fire only at commit; running them now lets
        // their refusals be caught here.
        c->exec(QStringLiteral("SET CONSTRAINTS ALL IMMEDIATE"));
    } catch (const DbError& e) {
        // The rollback comes first because the failed transaction accepts no more queries, and a
        // failing QVERIFY returns at once.
        c->rollback();
        QVERIFY2(!recusa.isEmpty(), qPrintable(QStringLiteral("refused: ") + e.fullText()));
        // For example, "42501 permission denied for table romaneio" starts with the row's "42501
        // permission denied".
        const QString obtida = e.sqlState() + QLatin1Char(' ') + e.message();
        QVERIFY2(obtida.startsWith(recusa), qPrintable(obtida));
        // the module's error window shows a rule's refusal as it stands
        if (e.sqlState() == QLatin1String("BL000"))
            QCOMPARE(scalar(*c, QStringLiteral("SELECT pkg_erro.mensagem_erro(:1)"), {{QStringLiteral("1"), e.fullText()}}).toString(),
                     e.message());
        return;
    }
    // The verification runs before the rollback so that it sees the script's own changes.
    const QString obtido = verificacao.isEmpty() ? QString() : scalar(*c, verificacao).toString();
    c->rollback();
    QVERIFY2(recusa.isEmpty(), qPrintable(QStringLiteral("allowed: ") + sql));
    QCOMPARE(obtido, esperado);
}

// The operator's session releases with the supervisor's consent, made on the supervisor's own
// connection: the release names the supervisor; a consent serves once; a trip justified with a
// consent is stamped with the operator, whatever name the statement gave.
void TestRegrasBanco::consentimentoDoSupervisor()
{
    // Two sessions: the supervisor makes consents, and the operator uses them inside one
    // transaction that is rolled back at the end.
    auto op = como(QStringLiteral("op"));
    auto sup = como(QStringLiteral("sup"));
    auto consente = [&] { return scalar(*sup, QStringLiteral("SELECT pkg_pesagem.consente_liberacao()::text")).toString(); };
    op->begin();
    const QString token = consente();
    QVERIFY(!token.isEmpty());
    // The token travels as text and is cast to uuid in the statement.
    scalar(*op, QStringLiteral("SELECT pkg_pesagem.libera_divergencia(10, NULL, 'conferido na doca', CAST(:t AS uuid))"), {{"t", token}});
    QCOMPARE(scalar(*op, QStringLiteral("SELECT usuario_liberacao_peso FROM valmo_ven.romaneio WHERE sequencial_romaneio = 100")).toString(),
             testdb::supervisorUser());
    // The savepoint keeps the expected error from aborting the whole transaction; rolling back to
    // it lets the operator's session go on.
    op->exec(QStringLiteral("SAVEPOINT s"));
    QVERIFY_THROWS_EXCEPTION(DbError, scalar(*op, QStringLiteral("SELECT pkg_pesagem.libera_divergencia(10, NULL, 'outra vez sim', CAST(:t AS uuid))"),
                                             {{"t", token}}));
    op->exec(QStringLiteral("ROLLBACK TO SAVEPOINT s"));

    // A fresh consent is presented in the operator's session, and the UPDATE below uses it without
    // naming it.
    scalar(*op, QStringLiteral("SELECT pkg_pesagem.apresenta_consentimento(CAST(:t AS uuid))"), {{"t", consente()}});
    op->exec(QStringLiteral("UPDATE valmo_pec.pesagem_item SET justificativa = 'balança parada no pátio', usuario_justificativa = 'supervisor',"
                            " data_justificativa = TIMESTAMP '2001-01-01' WHERE id_pesagem_item = 5"));
    // The statement's user 'supervisor' and date of 2001 are replaced: the row names the operator,
    // with a later date.
    QCOMPARE(scalar(*op, QStringLiteral("SELECT usuario_justificativa || '|' || (data_justificativa > TIMESTAMP '2001-01-01')"
                                        "  FROM valmo_pec.pesagem_item WHERE id_pesagem_item = 5")).toString(),
             testdb::operatorUser() + QStringLiteral("|true"));
    // the consent was spent by that justification
    op->exec(QStringLiteral("SAVEPOINT s"));
    QVERIFY_THROWS_EXCEPTION(DbError, op->exec(QStringLiteral("UPDATE valmo_pec.pesagem_item SET justificativa = 'outra justificativa longa'"
                                                              " WHERE id_pesagem_item = 5")));
    op->exec(QStringLiteral("ROLLBACK TO SAVEPOINT s"));
    // a consent presented by another session is not this session's
    const QString outro = consente();
    scalar(*sup, QStringLiteral("SELECT pkg_pesagem.apresenta_consentimento(CAST(:t AS uuid))"), {{"t", outro}});
    QVERIFY_THROWS_EXCEPTION(DbError, scalar(*op, QStringLiteral("SELECT pkg_pesagem.libera_divergencia(10, NULL, 'conferido na doca', CAST(:t AS uuid))"),
                                             {{"t", outro}}));
    // The whole transaction is undone, the release of list 100 included.
    op->rollback();
}

// The trail's and the cancellation's times are the server's clock in the zone the database was
// loaded with, whatever zone the writing session sets.
void TestRegrasBanco::carimbosNoFusoDoServidor()
{
    auto admin = db_->connect();
    auto op = como(QStringLiteral("op"));
    // Picks a zone far from the server's offset: Kiritimati (UTC+14) when the server is west of
    // UTC, Pago Pago (UTC−11) otherwise.
    const QString longe = scalar(*admin, QStringLiteral("SELECT CASE WHEN extract(timezone FROM now()) < 0 THEN 'Pacific/Kiritimati'"
                                                       " ELSE 'Pacific/Pago_Pago' END")).toString();
    // Set before begin, so the zone holds for the whole session.
    op->exec(QStringLiteral("SET TimeZone = '%1'").arg(longe));
    op->begin();
    op->execScript(QStringLiteral("SELECT pkg_pesagem.registra_captura(11, NULL, 'TARA', 14500, 'BALANCA', 1::smallint, 'B1');"
                                  "UPDATE valmo_pec.pesagem SET tara = 14500 WHERE id_pesagem = 11;"
                                  "SELECT pkg_pesagem.cancela_pesagem(12, NULL)"));
    // This case commits, so weighing 11's tare of 14500 and the cancellation of 12 stay; it has to
    // remain the last slot, because Qt runs slots in declaration order.
    op->commit();
    const QString sql = QStringLiteral(
        "SELECT (SELECT abs(extract(epoch FROM momento - localtimestamp(0))) < 120 FROM valmo_pec.pesagem_captura WHERE id_pesagem = 11)"
        "    || '|' || (SELECT abs(extract(epoch FROM data_cancelamento - localtimestamp(0))) < 120 FROM valmo_pec.pesagem WHERE id_pesagem = 12)");
    // Both stamps are compared with the admin session's localtimestamp, in the server's zone; a
    // stamp taken in the operator's zone would be hours apart and fail the 120 s bound.
    QCOMPARE(scalar(*admin, sql).toString(), QStringLiteral("true|true"));
}

QTEST_GUILESS_MAIN(TestRegrasBanco)
#include "tst_regras_banco.moc"
