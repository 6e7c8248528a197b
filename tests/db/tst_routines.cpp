// The ERP server routines the module relies on, each on a small fixture.
#include "support/TestDb.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"

#include <QtTest>

using data::Connection;
using data::DbError;
using testdb::scalar;

// Tests the ERP server routines, each slot opening its own sessions so that per-session behaviour
// can be compared between two or three concurrent logins. The fixture from initTestCase is shared.
// Some slots commit extra rows, such as permissions and company mail settings, that stay for the
// slots run after them.
class TestRoutines : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void companyIsPerSession();
    void rightsSwitchesReadZeroWhenMissing();
    void companyPermission();
    void mailAccountOnlyForPermittedCompanies_data();
    void mailAccountOnlyForPermittedCompanies();
    void sessionRowsArePrivateAndConsumedOnce();
    void sessionRowsOfEndedSessionsAreRemoved();
    void vehicleStatus_data();
    void vehicleStatus();
    void loadedWeight_data();
    void loadedWeight();
    void loadListNumbersJoined();
    void friendlyErrorTexts();
    void friendlyTextReadsCodesAsFields_data();
    void friendlyTextReadsCodesAsFields();
    void accountingInconsistenciesArePerSession();
    void serialPortIsStoredInItem();
    void sessionFormats();

private:
    // Each call opens a fresh operator session owned by the caller. That session ends when the
    // pointer leaves scope.
    std::unique_ptr<Connection> asOperator() const { return db_->connect(testdb::operatorUser()); }

    std::unique_ptr<testdb::TestDatabase> db_;
};

void TestRoutines::initTestCase()
{
    db_ = std::make_unique<testdb::TestDatabase>(testdb::Empresas::ComoCadastradas);
    // The seed gives each weighing one case. 100 has tare 0, and 101 has tare but no list. 102's
    // only order has expedido 0. 103 has one shipped order and one with expedido NULL. 104's
    // master list 40 has a child list 41, which carries no weighing of its own, and both of their
    // orders are shipped. Company 1 counts 2.5 per hook and 20 per pallet. Station item 7 starts
    // on COM1.
    db_->exec(QStringLiteral(R"SQL(
        INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
        INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais)
             VALUES (1, 'Frigorífico Um', 1), (2, 'Frigorífico Dois', 1), (3, 'Frigorífico Três', 1);
        INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao, confere_faturamento)
             VALUES (1, 'Expedição', 1);
        INSERT INTO valmo_ven.parametros (codigo_empresa, peso_medio_gancho, peso_medio_pallet) VALUES (1, 2.5, 20);
        -- 100 without tare; 101 tare, no load list; 102 nothing shipped; 103 part shipped; 104 all shipped
        INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, id_categoria_pesagem, data_criacao, codigo_empresa)
             SELECT id, 'ABC 1234', 0, t, 1, localtimestamp(0), 1
               FROM (VALUES (100, 0), (101, 15000), (102, 15000), (103, 15000), (104, 15000)) v(id, t);
        INSERT INTO valmo_ven.romaneio (sequencial_romaneio, sequencial_romaneio_mestre, id_pesagem, codigo_empresa,
                                        quantidade_gancho, quantidade_pallet)
             VALUES (20, NULL, 102, 1, 5, 5), (30, NULL, 103, 1, 0, 0), (31, NULL, 103, 1, 0, 0),
                    (40, NULL, 104, 1, 10, 2), (41, 40, NULL, 1, 4, NULL);
        INSERT INTO valmo_ven.pedido (sequencial_pedido, sequencial_romaneio, expedido, situacao)
             VALUES (200, 20, 0, NULL), (300, 30, 1, NULL), (301, 31, NULL, NULL), (400, 40, 1, 'F'), (401, 41, 1, NULL);
        INSERT INTO valmo_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, expedido, quantidade_peso_bruto)
             VALUES (1, 200, 1, 900), (2, 300, 1, 700), (3, 300, 0, 50), (4, 400, 1, 1000), (5, 400, 0, 300), (6, 401, 1, 500);
        INSERT INTO valmo_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa) VALUES (1, 'BALANCA01', 1);
        INSERT INTO valmo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, porta)
             VALUES (7, 1, 1, 'COM1');
    )SQL"));
}

void TestRoutines::cleanupTestCase()
{
    db_.reset();
}

void TestRoutines::companyIsPerSession()
{
    auto a = asOperator();
    auto b = asOperator();
    QVERIFY(scalar(*a, "SELECT pkg_valmo.get_empresa()").isNull());
    scalar(*a, "SELECT pkg_valmo.set_empresa(:empresa)", {{"empresa", 1.0}});
    scalar(*b, "SELECT pkg_valmo.set_empresa(:empresa)", {{"empresa", 2.0}});
    QCOMPARE(scalar(*a, "SELECT pkg_valmo.get_empresa() empresa").toDouble(), 1.0);
    QCOMPARE(scalar(*b, "SELECT pkg_valmo.get_empresa() empresa").toDouble(), 2.0);
    auto c = asOperator();
    QVERIFY(scalar(*c, "SELECT pkg_valmo.get_empresa()").isNull());
}

void TestRoutines::rightsSwitchesReadZeroWhenMissing()
{
    // The operator's row holds 1, NULL and 0. The result "1/0/0" shows the NULL switch read as 0.
    // The supervisor, with no row at all, reads 0 for all three switches.
    db_->exec(QStringLiteral("INSERT INTO valmo.permissao_usuario VALUES ('%1', 1, NULL, 0)").arg(testdb::operatorUser()));
    const QString sql = QStringLiteral("SELECT pkg_valmo.get_no_insert() || '/' || pkg_valmo.get_no_update() || '/' || pkg_valmo.get_no_delete()");
    auto op = asOperator();
    QCOMPARE(scalar(*op, sql).toString(), QStringLiteral("1/0/0"));
    auto sup = db_->connect(testdb::supervisorUser());
    QCOMPARE(scalar(*sup, sql).toString(), QStringLiteral("0/0/0"));
}

void TestRoutines::companyPermission()
{
    // The operator is granted companies 1 and 2, so the checks give 1, 1 and then 0 for company 3.
    // The supervisor has no grant and gets 0. Of the three seeded companies, the final filter
    // keeps 2.
    db_->exec(QStringLiteral("INSERT INTO valmo.usuario_empresa VALUES ('%1', 1), ('%1', 2)").arg(testdb::operatorUser()));
    auto op = asOperator();
    const QString sql = QStringLiteral("SELECT valmo.permissao_empresa(:e)");
    QCOMPARE(scalar(*op, sql, {{"e", 1.0}}).toDouble(), 1.0);
    QCOMPARE(scalar(*op, sql, {{"e", 2.0}}).toDouble(), 1.0);
    QCOMPARE(scalar(*op, sql, {{"e", 3.0}}).toDouble(), 0.0);
    auto sup = db_->connect(testdb::supervisorUser());
    QCOMPARE(scalar(*sup, sql, {{"e", 1.0}}).toDouble(), 0.0);
    // the company list of the register: only the companies the user may see
    QCOMPARE(scalar(*op, "SELECT count(*) FROM valmo_fis.empresa WHERE valmo.permissao_empresa(codigo_empresa) = 1").toLongLong(), 2);
}

// The mail password leaves the database only to a login that may work with the company asked for,
// whatever the session's current company (a free setting of the session, which protected nothing
// and kept the release of another company's weighing from being mailed).
void TestRoutines::mailAccountOnlyForPermittedCompanies_data()
{
    // sessao is the session company set first, with a null value meaning it is never set. pedida
    // is the company asked of conta_email_empresa, and supervisor picks the login without grants.
    // senha is the expected password, with an empty value standing for NULL. The third row sets
    // company 3, which the operator is not granted, as session company and must still get NULL.
    QTest::addColumn<QVariant>("sessao");
    QTest::addColumn<double>("pedida");
    QTest::addColumn<bool>("supervisor");
    QTest::addColumn<QString>("senha");
    QTest::newRow("the session's company") << QVariant(1.0) << 1.0 << false << "segredo-1";
    QTest::newRow("another permitted company than the session's") << QVariant(1.0) << 2.0 << false << "segredo-2";
    QTest::newRow("session company set to one not permitted") << QVariant(3.0) << 3.0 << false << QString();
    QTest::newRow("no session company") << QVariant() << 1.0 << false << "segredo-1";
    QTest::newRow("a login without the company") << QVariant(1.0) << 1.0 << true << QString();
}

void TestRoutines::mailAccountOnlyForPermittedCompanies()
{
    QFETCH(QVariant, sessao);
    QFETCH(double, pedida);
    QFETCH(bool, supervisor);
    QFETCH(QString, senha);
    // Runs for every data row. ON CONFLICT DO NOTHING lets the grants be inserted again, even
    // after companyPermission's own insert. Each company's password ends in its own code, so
    // company 2 yields a different value than company 1. That shows the function read the company
    // asked for, not the session's.
    db_->exec(QStringLiteral("INSERT INTO valmo.usuario_empresa VALUES ('%1', 1), ('%1', 2) ON CONFLICT DO NOTHING;"
                             "UPDATE valmo_fis.empresa SET smtp = 'smtp.exemplo', porta = 587, mail_faturamento_saida = 'b@exemplo',"
                             " senha_faturamento = 'segredo-' || codigo_empresa, possui_conexao_segura_ssl = 1,"
                             " utiliza_autenticacao_servidor = 1")
                  .arg(testdb::operatorUser()));
    auto c = supervisor ? db_->connect(testdb::supervisorUser()) : asOperator();
    if (!sessao.isNull())
        scalar(*c, "SELECT pkg_valmo.set_empresa(:e)", {{"e", sessao}});
    const QVariant lida = scalar(*c, "SELECT senha FROM valmo.conta_email_empresa(:e)", {{"e", pedida}});
    // A refused read comes back as NULL and is mapped to an empty QString, so it compares equal to
    // the empty expected value.
    QCOMPARE(lida.isNull() ? QString() : lida.toString(), senha);
    // Host, port and address are checked only where a password is expected. For refused rows, no
    // columns are compared.
    if (!senha.isEmpty())
        QCOMPARE(scalar(*c, "SELECT host_smtp || ':' || porta_smtp || ' ' || email FROM valmo.conta_email_empresa(:e)", {{"e", pedida}})
                     .toString(),
                 QStringLiteral("smtp.exemplo:587 b@exemplo"));
}

void TestRoutines::sessionRowsArePrivateAndConsumedOnce()
{
    // host writes three rows, and the other session counts zero in the same view, so the rows of
    // valmo_session belong to the session that wrote them. The other session then adds its own
    // LANGUAGE row with value 3.
    auto host = asOperator();
    auto other = asOperator();
    host->execScript(QStringLiteral(
        "INSERT INTO valmo.valmo_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '2', 2);"
        "INSERT INTO valmo.valmo_session (name, c_value, n_value) VALUES ('*BDE*DEFAULT COMPANY', '1', 1);"
        "INSERT INTO valmo.valmo_session (name, c_value, n_value) VALUES ('XBDE*OUTRA', 'x', 0);"));
    QCOMPARE(scalar(*other, "SELECT count(*) FROM valmo.valmo_session").toLongLong(), 0);
    other->exec(QStringLiteral("INSERT INTO valmo.valmo_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 1)"));

    // the read of the bind step: the '*BDE*' rows in N_VALUE order; the asterisks are literal
    data::Query q(*host);
    // 'XBDE*OUTRA' does not match the pattern. n_value order puts DEFAULT COMPANY (1) before
    // LANGUAGE (2).
    q.setSql(QStringLiteral("select * from valmo.valmo_session where name like '*BDE*%' order by n_value"));
    q.open();
    QStringList lines;
    for (; !q.eof(); q.next())
        lines << q.value("NAME").toString().remove(QStringLiteral("*BDE*")) + QLatin1Char('=') + q.value("C_VALUE").toString();
    QCOMPARE(lines, (QStringList{"DEFAULT COMPANY=1", "LANGUAGE=2"}));

    // Deletes only host's '*BDE*' rows. Its 'XBDE*OUTRA' row remains, and the other session's row
    // with value 3 is untouched.
    host->exec(QStringLiteral("delete from valmo.valmo_session where name like '*BDE*%'"));
    QCOMPARE(scalar(*host, "SELECT string_agg(name, ',') FROM valmo.valmo_session").toString(), QStringLiteral("XBDE*OUTRA"));
    QCOMPARE(scalar(*other, "SELECT c_value FROM valmo.valmo_session").toString(), QStringLiteral("3"));
}

void TestRoutines::sessionRowsOfEndedSessionsAreRemoved()
{
    // The default login, which can read valmo_session_dados and pg_stat_activity directly.
    auto admin = db_->connect();
    int endedPid = 0;
    {
        auto gone = asOperator();
        // The backend pid is kept because valmo_session_dados keys each row with a sessao text
        // beginning with the pid and a colon.
        endedPid = gone->backendPid();
        gone->exec(QStringLiteral("INSERT INTO valmo.valmo_session (name, c_value) VALUES ('*BDE*X', 'y')"));
    }
    const QVariantMap pid{{"pid", endedPid}};
    // The server ends a backend asynchronously after the client disconnects. This polls for up to
    // 5000 ms until the pid leaves pg_stat_activity.
    QTRY_COMPARE_WITH_TIMEOUT(scalar(*admin, "SELECT count(*) FROM pg_stat_activity WHERE pid = :pid", pid).toLongLong(), 0, 5000);
    // The ended session's row is still stored here. It is removed only once another session writes
    // session rows, as the next two lines show.
    QCOMPARE(scalar(*admin, "SELECT count(*) FROM valmo.valmo_session_dados WHERE sessao LIKE :pid::text || ':%'", pid).toLongLong(), 1);
    auto next = asOperator();
    next->exec(QStringLiteral("INSERT INTO valmo.valmo_session (name, c_value) VALUES ('*BDE*X', 'z')"));
    QCOMPARE(scalar(*admin, "SELECT count(*) FROM valmo.valmo_session_dados WHERE sessao LIKE :pid::text || ':%'", pid).toLongLong(), 0);
}

void TestRoutines::vehicleStatus_data()
{
    // The tare is passed as an argument and not read from the row. Row 104 has tare 15000, but a
    // NULL argument still gives A. With tare, 102 gives L because its order has expedido 0, even
    // though its item is shipped. 103 gives E because order 301 has expedido NULL. 104 gives C
    // only because the child list's order 401 is shipped as well.
    QTest::addColumn<double>("pesagem");
    QTest::addColumn<QVariant>("tara");
    QTest::addColumn<QString>("status");
    QTest::newRow("no tare yet") << 100.0 << QVariant(0.0) << "A";
    QTest::newRow("tare NULL") << 104.0 << QVariant() << "A";
    QTest::newRow("tare, no load list") << 101.0 << QVariant(15000.0) << "L";
    QTest::newRow("nothing shipped") << 102.0 << QVariant(15000.0) << "L";
    QTest::newRow("part shipped") << 103.0 << QVariant(15000.0) << "E";
    QTest::newRow("all shipped, child list included") << 104.0 << QVariant(15000.0) << "C";
}

void TestRoutines::vehicleStatus()
{
    QFETCH(double, pesagem);
    QFETCH(QVariant, tara);
    QFETCH(QString, status);
    auto op = asOperator();
    // The ::numeric cast gives the NULL argument of the "tare NULL" row a type on the server.
    QCOMPARE(scalar(*op, "SELECT pkg_pesagem.status_veiculo(:p, :t::numeric)", {{"p", pesagem}, {"t", tara}}).toString(), status);
}

void TestRoutines::loadedWeight_data()
{
    // For 102, order 200 is not shipped, so neither its 900 nor its 5 hooks and 5 pallets count.
    // For 103, only item 2 (700) counts: item 3 is unshipped and order 301 is not shipped. For
    // 104, the unshipped item 5 (300) is left out, and the child's NULL pallets add nothing. The
    // sum is 1000+500+25+40+10 = 1575.
    QTest::addColumn<double>("pesagem");
    QTest::addColumn<double>("peso");
    QTest::newRow("nothing shipped: no hooks either") << 102.0 << 0.0;
    QTest::newRow("shipped items of a shipped order") << 103.0 << 700.0;
    // 1000 + child 500, hooks 10 x 2.5 and pallets 2 x 20 on the master, hooks 4 x 2.5 on the child
    QTest::newRow("master and child with hooks and pallets") << 104.0 << 1575.0;
    QTest::newRow("no load list") << 101.0 << 0.0;
}

void TestRoutines::loadedWeight()
{
    QFETCH(double, pesagem);
    QFETCH(double, peso);
    auto op = asOperator();
    QCOMPARE(scalar(*op, "SELECT pkg_pesagem.peso_romaneio(:p)", {{"p", pesagem}}).toDouble(), peso);
}

void TestRoutines::loadListNumbersJoined()
{
    auto op = asOperator();
    const QString sql = QStringLiteral("SELECT valmo_ven.concatena_romaneio(:p)");
    // List numbers of the weighing are joined with ", ". For 104, only 40 appears, because child
    // list 41 has no id_pesagem. With no list at all, as for 101, the result is NULL, not an empty
    // string.
    QCOMPARE(scalar(*op, sql, {{"p", 103.0}}).toString(), QStringLiteral("30, 31"));
    QCOMPARE(scalar(*op, sql, {{"p", 104.0}}).toString(), QStringLiteral("40"));
    QVERIFY(scalar(*op, sql, {{"p", 101.0}}).isNull());
}

void TestRoutines::friendlyErrorTexts()
{
    auto op = asOperator();
    // Sends the text as a bound parameter, the way the error window passes it.
    auto friendly = [&](const QString& text) {
        return scalar(*op, "select pkg_erro.mensagem_erro(:1) mensagem", {{"1", text}}).toString();
    };
    // the text of a real failure, as the error window receives it
    auto failure = [](Connection& c, const QString& sql) -> QString {
        try {
            c.execScript(sql);
        } catch (const DbError& e) {
            return e.fullText();
        }
        // Returned when the statement succeeds. It maps to none of the expected texts, so the
        // following comparison fails and shows it.
        return QStringLiteral("(no error)");
    };
    auto admin = db_->connect();
    // Each failure is provoked for real. The cases are a duplicate primary key, a category 99 that
    // does not exist, deletion of category 1 while weighings refer to it, a NULL codigo_pais named
    // in upper case, a cancelado value rejected by a check, and the operator's refused update.
    QCOMPARE(friendly(failure(*admin, "INSERT INTO valmo_fis.pais VALUES (1, 55, 'Outro')")),
             QStringLiteral("Registro duplicado: já existe um registro com esta chave (pais_pkey)."));
    const QString missingParent = failure(*admin, "INSERT INTO valmo_pec.pesagem (id_pesagem, id_categoria_pesagem, data_criacao, codigo_empresa)"
                                                  " VALUES (900, 99, localtimestamp, 1)");
    QVERIFY2(friendly(missingParent).startsWith(QStringLiteral("O registro faz referência a um cadastro que não existe")), qPrintable(missingParent + " => " + friendly(missingParent)));
    QVERIFY(friendly(failure(*admin, "DELETE FROM valmo_pec.categoria_pesagem WHERE id_categoria_pesagem = 1"))
                .startsWith(QStringLiteral("O registro não pode ser excluído ou alterado porque outros registros dependem dele")));
    QCOMPARE(friendly(failure(*admin, "INSERT INTO valmo_fis.pais (id_pais, nome) VALUES (9, 'Sem código')")),
             QStringLiteral("Campo obrigatório não informado: CODIGO_PAIS."));
    QCOMPARE(friendly(failure(*admin, "UPDATE valmo_pec.pesagem SET cancelado = 5 WHERE id_pesagem = 100")),
             QStringLiteral("Valor não permitido para o campo (pesagem_cancelado_check)."));
    QCOMPARE(friendly(failure(*op, "UPDATE valmo_fro.equipamento SET tara_kg = 1")),
             QStringLiteral("Usuário sem permissão para esta operação. Procure o administrador do sistema."));

    // a row locked by another station
    auto holder = db_->connect();
    // holder keeps row 101 locked FOR UPDATE inside an open transaction. lock_timeout of 100 ms
    // makes op's update fail quickly instead of waiting. The holder rolls back only after the
    // failure text is captured. The setting stays on op's session, which is discarded at the end
    // of the slot.
    holder->begin();
    holder->exec(QStringLiteral("SELECT 1 FROM valmo_pec.pesagem WHERE id_pesagem = 101 FOR UPDATE"));
    const QString locked = failure(*op, "SET lock_timeout = '100ms'; UPDATE valmo_pec.pesagem SET observacao = 'x' WHERE id_pesagem = 101");
    holder->rollback();
    QVERIFY2(friendly(locked).startsWith(QStringLiteral("O registro está bloqueado por outro usuário")), qPrintable(locked));

    // texts that cannot be provoked here reliably, as libpq and the server write them
    QVERIFY(friendly("40P01: deadlock detected\nProcess 1 waits for ShareLock").startsWith(QLatin1String("Conflito de bloqueio")));
    QVERIFY(friendly("server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally")
                .startsWith(QStringLiteral("A conexão com o banco de dados foi perdida")));
    // anything else keeps its own text
    const QString other = failure(*op, "SELECT 1/0");
    // Division by zero has no friendly text, so it comes back unchanged. A NULL input gives a NULL
    // output.
    QCOMPARE(friendly(other), other);
    QVERIFY(scalar(*op, "select pkg_erro.mensagem_erro(NULL::text)").isNull());
}

void TestRoutines::friendlyTextReadsCodesAsFields_data()
{
    // failing: a statement whose real failure gives the text (run as the superuser); else text
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");  // empty: the text is shown as it is
    // Weighing 123505 carries the digits 23505 into the detail line, yet the result is the
    // foreign-key message. Only the SQLSTATE field is read as a code.
    QTest::newRow("missing parent whose key holds 23505")
        << "INSERT INTO valmo_pec.pesagem_item (id_pesagem_item, id_pesagem) VALUES (1, 123505)" << QString()
        << "O registro faz referência a um cadastro que não existe (pesagem_item_id_pesagem_fkey).";
    // The row's own values quote words of other errors inside the detail. The check failure is
    // still reported as such.
    QTest::newRow("check failure whose row quotes other errors' words")
        << "INSERT INTO valmo_pec.pesagem (id_pesagem, placa, observacao, id_categoria_pesagem, data_criacao, codigo_empresa, cancelado)"
           " VALUES (123505, 'ORA-00001', 'duplicate key; deadlock; permission denied', 1, localtimestamp, 1, 7)"
        << QString() << "Valor não permitido para o campo (pesagem_cancelado_check).";
    QTest::newRow("a routine's own message with the number") << QString() << "P0001: Pesagem 123505 não encontrada." << QString();
    // 40P01 standing in the middle of a sentence is not a leading code, so the text is kept.
    QTest::newRow("a non-database error with the number") << QString() << "Pesagem 40P01 não pode ser alterada." << QString();
    // ORA-000015 is longer than the ORA-00001 token, so it is not matched.
    QTest::newRow("ORA code inside a longer code") << QString() << "Lote ORA-000015 recusado pelo SIF." << QString();
    // As a token, ORA-00001 is read as a duplicate key. The constraint name loses its schema and
    // is lower-cased: VALMO_PEC.PK_PESAGEM becomes pk_pesagem.
    QTest::newRow("ORA code as a token") << QString() << "ORA-00001: unique constraint (VALMO_PEC.PK_PESAGEM) violated"
                                         << "Registro duplicado: já existe um registro com esta chave (pk_pesagem).";
    // The libpq connection text is recognised although it names port 23505.
    QTest::newRow("libpq text naming a port 23505")
        << QString()
        << "could not connect to server: Connection refused\n\tIs the server running on host \"10.0.0.5\" and accepting\n"
           "\tTCP/IP connections on port 23505?"
        << "A conexão com o banco de dados foi perdida. Verifique a rede e entre novamente no sistema.";
    // The leading 23503 decides the message even though the detail quotes 23505, giving the
    // dependent-records text for x_fkey.
    QTest::newRow("SQLSTATE field decides over the words")
        << QString() << "23503: update or delete on table \"categoria_pesagem\" violates foreign key constraint \"x_fkey\" on table \"pesagem\"\n"
                        "DETAIL:  Key (id)=(23505) is still referenced from table \"pesagem\"."
        << "O registro não pode ser excluído ou alterado porque outros registros dependem dele (x_fkey).";
}

// The error window hands the error's whole text (SQLSTATE, message, detail lines with values of
// the row) to pkg_erro.mensagem_erro: a code is read only where it stands as a code.
void TestRoutines::friendlyTextReadsCodesAsFields()
{
    QFETCH(QString, failing);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // When a failing statement is given, its real full text, taken from DbError, replaces the text
    // column.
    if (!failing.isEmpty()) {
        auto admin = db_->connect();
        try {
            admin->exec(failing);
            QFAIL("the statement did not fail");
        } catch (const DbError& e) {
            text = e.fullText();
        }
    }
    auto op = asOperator();
    const QString shown = scalar(*op, "select pkg_erro.mensagem_erro(:1) mensagem", {{"1", text}}).toString();
    // An empty expected value means the text must come back unchanged.
    QCOMPARE(shown, expected.isEmpty() ? text : expected);
}

void TestRoutines::accountingInconsistenciesArePerSession()
{
    // Notes are registered per session. Session a writes two notes, one with a 300-character text
    // that is stored whole. Session b writes one note.
    auto a = asOperator();
    auto b = asOperator();
    const QString note = QStringLiteral("SELECT pkg_inconsistencia_contabil.registra_inconsistencia(1, :chave, 'NF', 'Nota 10', :texto)");
    scalar(*a, note, {{"chave", 10.0}, {"texto", QString(300, QLatin1Char('x'))}});
    scalar(*a, note, {{"chave", 11.0}, {"texto", "conta sem plano"}});
    scalar(*b, note, {{"chave", 20.0}, {"texto", "da outra estação"}});

    const QString record = QStringLiteral("SELECT pkg_inconsistencia_contabil.grava_inconsistencia()");
    const QString clear = QStringLiteral("SELECT pkg_inconsistencia_contabil.zera_inconsistencia()");
    const QString count = QStringLiteral("SELECT count(*) FROM valmo_fis.inconsistencia_contabilizacao");
    scalar(*a, record);
    scalar(*b, record);
    // After each session records its notes, each counts only its own rows in the table: a sees 2
    // and b sees 1.
    QCOMPARE(scalar(*a, count).toLongLong(), 2);
    QCOMPARE(scalar(*b, count).toLongLong(), 1);
    QCOMPARE(scalar(*a, "SELECT length(descricao_erro) FROM valmo_fis.inconsistencia_contabilizacao WHERE chave = 10").toLongLong(), 300);

    // clearing: the pending notes and the listed rows of this session only
    scalar(*a, clear);
    // Deletes only the rows visible to a. Recording again adds nothing because clear emptied a's
    // pending notes, while b still counts its 1 row.
    a->exec(QStringLiteral("DELETE FROM valmo_fis.inconsistencia_contabilizacao"));
    QCOMPARE(scalar(*a, count).toLongLong(), 0);
    scalar(*a, record);
    QCOMPARE(scalar(*a, count).toLongLong(), 0);
    QCOMPARE(scalar(*b, count).toLongLong(), 1);
}

void TestRoutines::serialPortIsStoredInItem()
{
    // Opened with the admin login. The routine moves item 7 from COM1 to COM4.
    auto op = db_->connect(testdb::adminUser());
    const QString sql = QStringLiteral("select pkg_parametro_balanca_item.setar_porta_serial_balanca(:p_id_parametro_balanca_item, :p_porta)");
    scalar(*op, sql, {{"p_id_parametro_balanca_item", 7.0}, {"p_porta", "COM4"}});
    QCOMPARE(scalar(*op, "SELECT porta FROM valmo_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 7").toString(),
             QStringLiteral("COM4"));
    try {
        scalar(*op, sql, {{"p_id_parametro_balanca_item", 999.0}, {"p_porta", "COM2"}});
        QFAIL("a missing item was reported as stored");
    } catch (const DbError& e) {
        // An unknown item raises P0002, PL/pgSQL's no_data_found, instead of reporting success.
        QCOMPARE(e.sqlState(), QStringLiteral("P0002"));
    }
}

void TestRoutines::sessionFormats()
{
    auto op = asOperator();
    // After this call, '05/03/2026' is read day first, as 5 March.
    scalar(*op, "SELECT valmo.set_nls_parameters()");
    QCOMPARE(scalar(*op, "SELECT '05/03/2026'::date").toDate(), QDate(2026, 3, 5));
    // date-times still come back in the form the data layer reads
    QCOMPARE(scalar(*op, "SELECT TIMESTAMP '2026-03-05 10:11:12'").toDateTime(),
             QDateTime(QDate(2026, 3, 5), QTime(10, 11, 12)));
}

QTEST_GUILESS_MAIN(TestRoutines)
#include "tst_routines.moc"
