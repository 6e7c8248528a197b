// The tare divergence notice: the message text, the sender, and the queued row on a real
// database, alone and inside a save's transaction.
#include "register/NotificacaoTara.h"
#include "support/TestDb.h"

#include <QtTest>

#include <optional>

using testdb::scalar;
using R = notificacao::Resultado;

// Tests notificacao against a real database: montaMensagem on its own, remetente over the sender
// setup written by configura, and gerarNotify's result and queued row with and without an open
// transaction. conn_ is the operator's session that queues notices. admin_ is a second session, so
// it sees only committed rows.
class TestNotificacaoTara : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void montaMensagem_data();
    void montaMensagem();
    void remetente_data();
    void remetente();
    void semModelo_data();
    void semModelo();
    void semRemetente();
    void enfileiradaSozinha();
    void enfileiradaVaiComAGravacao();
    void falhaEnvio_data();
    void falhaEnvio();

private:
    // Sender configuration: the default sender of a notification process (0: no process row;
    // the default may be NULL) and an address of the operator's entity (empty: none).
    void configura(int processo, const QVariant& padrao, const QString& emailUsuario);
    // The count runs through admin_, so rows still inside an uncommitted transaction on conn_ are
    // not counted.
    int notificacoes();
    notificacao::Dados dados() const;

    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> admin_;
    std::unique_ptr<data::Connection> conn_;
    QLocale locale_;
};

void TestNotificacaoTara::initTestCase()
{
    // The prior default locale is kept for cleanupTestCase to restore; pt_BR prints decimals with
    // a comma, as in 9100,5.
    locale_ = QLocale();
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    db_ = std::make_unique<testdb::TestDatabase>();
    // Company 1's parameters name template 3 and two recipients separated by a semicolon. The
    // queued row takes its recipients from here, so the row expected in enfileiradaSozinha lists
    // both.
    db_->exec(QStringLiteral("INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');"
                             "INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Frigorífico Um', 1);"
                             // the company's template and addresses, which the queue takes from the database
                             "INSERT INTO valmo.auto_texto (id_auto_texto, assunto) VALUES (3, 'Divergência de tara');"
                             "INSERT INTO valmo_ven.parametros (codigo_empresa, id_auto_texto_tara_logistica, email_dest_tara_logistica)"
                             " VALUES (1, 3, 'logistica@valmo.com.br;frota@valmo.com.br')"));
    admin_ = db_->connect();
    conn_ = db_->connect(testdb::operatorUser());
}

void TestNotificacaoTara::cleanupTestCase()
{
    // The connections close before the test database is dropped.
    conn_.reset();
    admin_.reset();
    db_.reset();
    QLocale::setDefault(locale_);
}

void TestNotificacaoTara::configura(int processo, const QVariant& padrao, const QString& emailUsuario)
{
    // Each call clears notices, processes, entity e-mails and employees first, so one data row
    // never sees rows left by another.
    db_->exec(QStringLiteral("DELETE FROM valmo.notificacao; DELETE FROM valmo.processo_notificacao;"
                             "DELETE FROM valmo_ven.entidade_email; DELETE FROM valmo_rh.funcionario"));
    // The process row gets the given id and default sender, which an invalid QVariant makes NULL;
    // process 0 leaves the table empty.
    if (processo != 0)
        scalar(*admin_, QStringLiteral("INSERT INTO valmo.processo_notificacao VALUES (:ID, 'Divergência de tara', :PADRAO)"),
               {{QStringLiteral("ID"), processo}, {QStringLiteral("PADRAO"), padrao}});
    // the user name is stored with blanks around it
    scalar(*admin_, QStringLiteral("INSERT INTO valmo_rh.funcionario (codigo_funcionario, username, nome, id_entidade)"
                                   " VALUES (1, :USUARIO, 'Operador', 50)"),
           {{QStringLiteral("USUARIO"), QStringLiteral(" %1  ").arg(testdb::operatorUser())}});
    // Employee 1 links the operator to entity 50, whose PE e-mail exists only when one is given.
    // remetente is called with the name padded differently, so its lookup must ignore the
    // surrounding blanks.
    if (!emailUsuario.isEmpty())
        scalar(*admin_, QStringLiteral("INSERT INTO valmo_ven.entidade_email (id_entidade, email, tipo_mail) VALUES (50, :EMAIL, 'PE')"),
               {{QStringLiteral("EMAIL"), emailUsuario}});
}

int TestNotificacaoTara::notificacoes()
{
    return scalar(*admin_, QStringLiteral("SELECT count(*) FROM valmo.notificacao")).toInt();
}

notificacao::Dados TestNotificacaoTara::dados() const
{
    notificacao::Dados d;
    // These are the values of weighing 104 of company 1 with template 3. The template mixes marker
    // case, and the tares differ by 400, which gives the message expected in enfileiradaSozinha.
    d.idAutoTexto = 3.0;
    d.destinatario = QStringLiteral("logistica@valmo.com.br;frota@valmo.com.br");
    d.assunto = QStringLiteral("Divergência de tara");
    d.modelo = QStringLiteral("Placa <PLACA_VEICULO>: tara <tara_pesagem> kg, cadastro <TARA_VEICULO> kg, diferença <Diferenca_Tara> kg. "
                              "Motivo: <MOTIVO_LIBERACAO>");
    d.idPesagem = 104.0;
    d.codigoEmpresa = 1.0;
    d.placa = QStringLiteral("DEF 1111");
    d.justificativa = QStringLiteral("Reboque trocado");
    d.taraVeiculo = 9500.5;
    d.taraPesagem = 9100.5;
    d.diferenca = 400;
    return d;
}

void TestNotificacaoTara::montaMensagem_data()
{
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<double>("diferenca");
    QTest::addColumn<QString>("esperado");
    // The call passes 9500.5 as the vehicle tare and 9100.5 as the weighed tare, so <TARA_PESAGEM>
    // becomes 9100,5 and <TARA_VEICULO> becomes 9500,5. Markers match in any case, every
    // occurrence is replaced, and a whole difference such as 400 prints with no decimals.
    QTest::newRow("maiúsculas")
        << "<PLACA_VEICULO> <TARA_PESAGEM> <TARA_VEICULO> <DIFERENCA_TARA> <MOTIVO_LIBERACAO>" << 400.0
        << "ABC 1234 9100,5 9500,5 400 Reboque trocado";
    QTest::newRow("minúsculas e mistas, repetidas")
        << "<placa_veiculo>/<tara_pesagem>/<tara_veiculo>/<diferenca_tara>/<Diferenca_Tara>/<motivo_liberacao>" << 400.0
        << "ABC 1234/9100,5/9500,5/400/400/Reboque trocado";
    QTest::newRow("sem marcadores") << "A tara pesada diverge da tara cadastrada." << 400.0
                                    << "A tara pesada diverge da tara cadastrada.";
    // -1234567.25 becomes -1234567,25: a comma for the decimals, no grouping dots, and the sign
    // kept.
    QTest::newRow("sem separador de milhar") << "<DIFERENCA_TARA>" << -1234567.25 << "-1234567,25";
}

void TestNotificacaoTara::montaMensagem()
{
    QFETCH(QString, modelo);
    QFETCH(double, diferenca);
    QFETCH(QString, esperado);
    QCOMPARE(notificacao::montaMensagem(modelo, diferenca, 9500.5, 9100.5, QStringLiteral("ABC 1234"), QStringLiteral("Reboque trocado")),
             esperado);
}

void TestNotificacaoTara::remetente_data()
{
    QTest::addColumn<int>("processo");
    QTest::addColumn<QVariant>("padrao");
    QTest::addColumn<QString>("emailUsuario");
    QTest::addColumn<QVariant>("esperado");
    // The rows trace the sender order. The default of process 5 beats the user's e-mail. A NULL
    // default or no process falls back to the user's e-mail. A default on process 4 is ignored,
    // because remetente asks for process 5. With neither, the result is null.
    const QVariant balanca(QStringLiteral("balanca@valmo.com.br"));
    const QVariant operador(QStringLiteral("operador@valmo.com.br"));
    QTest::newRow("o padrão do processo primeiro") << 5 << balanca << operador.toString() << balanca;
    QTest::newRow("padrão NULL: o e-mail do usuário") << 5 << QVariant() << operador.toString() << operador;
    QTest::newRow("sem processo: o e-mail do usuário") << 0 << QVariant() << operador.toString() << operador;
    QTest::newRow("o padrão de outro processo não serve") << 4 << balanca << "" << QVariant();
    QTest::newRow("padrão NULL e usuário sem e-mail") << 5 << QVariant() << "" << QVariant();
    QTest::newRow("nenhum") << 0 << QVariant() << "" << QVariant();
}

void TestNotificacaoTara::remetente()
{
    QFETCH(int, processo);
    QFETCH(QVariant, padrao);
    QFETCH(QString, emailUsuario);
    QFETCH(QVariant, esperado);
    configura(processo, padrao, emailUsuario);
    const QVariant de = notificacao::remetente(*conn_, 5, QStringLiteral("  %1 ").arg(testdb::operatorUser()));
    // Null-ness and text are compared separately, so an empty string would not pass where a null
    // is expected.
    QCOMPARE(de.isNull(), esperado.isNull());
    QCOMPARE(de.toString(), esperado.toString());
}

// A company without a template queues nothing, whatever the difference.
void TestNotificacaoTara::semModelo_data()
{
    QTest::addColumn<QVariant>("idAutoTexto");
    // NULL and 0 must both mean no template; a sender is configured, so only the template decides
    // the result.
    QTest::newRow("NULL") << QVariant();
    QTest::newRow("0") << QVariant(0.0);
}

void TestNotificacaoTara::semModelo()
{
    QFETCH(QVariant, idAutoTexto);
    configura(5, QStringLiteral("balanca@valmo.com.br"), {});
    notificacao::Dados d = dados();
    d.idAutoTexto = idAutoTexto;
    QCOMPARE(notificacao::gerarNotify(*conn_, d, testdb::operatorUser()), R::NadaAFazer);
    QCOMPARE(notificacoes(), 0);
}

void TestNotificacaoTara::semRemetente()
{
    // Process 5 with a NULL default and no user e-mail leaves no sender; nothing is queued and no
    // transaction is left open.
    configura(5, QVariant(), {});
    QCOMPARE(notificacao::gerarNotify(*conn_, dados(), testdb::operatorUser()), R::SemRemetente);
    QCOMPARE(notificacoes(), 0);
    QVERIFY(!conn_->inTransaction());
}

// Without a save around it, the notice is written and kept at once (read here by another session).
void TestNotificacaoTara::enfileiradaSozinha()
{
    configura(5, QVariant(), QStringLiteral("operador@valmo.com.br"));
    // The trailing blank in the user name must not stop the sender lookup from finding the user's
    // e-mail.
    QCOMPARE(notificacao::gerarNotify(*conn_, dados(), testdb::operatorUser() + QStringLiteral(" ")), R::Enfileirada);
    QVERIFY(!conn_->inTransaction());
    // concat_ws skips NULL arguments, so tabela goes through coalesce to keep its place in the
    // line. The id check against the sequence's last value and the date check against today each
    // yield t.
    const QString linha = scalar(*admin_, QStringLiteral(
        "SELECT concat_ws('|', id_notificacao = (SELECT last_value FROM valmo.sq_notificacao), id_processo_notificacao,"
        "                 data_criacao = current_date, usuario_criacao, tipo, remetente, destinatario, assunto, mensagem,"
        "                 enviado, coalesce(tabela, 'NULL'), chave, codigo_empresa)"
        "  FROM valmo.notificacao")).toString();
    QCOMPARE(linha, QStringLiteral("t|5|t|%1|E|operador@valmo.com.br|logistica@valmo.com.br;frota@valmo.com.br|Divergência de tara|"
                                   "Placa DEF 1111: tara 9100,5 kg, cadastro 9500,5 kg, diferença 400 kg. Motivo: Reboque trocado|"
                                   "0|NULL|104|1")
                        .arg(testdb::operatorUser()));
}

// Inside a save the notice goes with it: undone by the save's rollback, the transaction left open.
void TestNotificacaoTara::enfileiradaVaiComAGravacao()
{
    // The queued row must carry the default sender of process 5, which the operator's own session
    // sees through notificacao_empresa.
    configura(5, QStringLiteral("balanca@valmo.com.br"), {});
    {
        data::Transaction gravacao(*conn_);
        QCOMPARE(notificacao::gerarNotify(*conn_, dados(), testdb::operatorUser()), R::Enfileirada);
        QVERIFY(conn_->inTransaction());
        QCOMPARE(scalar(*conn_, QStringLiteral("SELECT count(*) FROM valmo.notificacao_empresa WHERE remetente = 'balanca@valmo.com.br'")).toInt(), 1);
        QCOMPARE(notificacoes(), 0);   // not seen outside before the save commits
        // Rolling back the save drops the queued notice as well, which the count after the block
        // confirms.
        gravacao.rollback();
    }
    QCOMPARE(notificacoes(), 0);
}

// A failing insert (a company that does not exist) is undone alone: a notice queued before it in
// the same save stays, and the save still commits.
void TestNotificacaoTara::falhaEnvio_data()
{
    QTest::addColumn<bool>("naGravacao");
    QTest::newRow("dentro da gravação") << true;
    QTest::newRow("sozinha") << false;
}

void TestNotificacaoTara::falhaEnvio()
{
    QFETCH(bool, naGravacao);
    configura(5, QStringLiteral("balanca@valmo.com.br"), {});
    notificacao::Dados falha = dados();
    // falha differs from the good data only in its company, 999.
    falha.codigoEmpresa = 999.0;
    // The optional holds a save only in the "dentro da gravação" row, so the same calls run both
    // inside and outside a transaction.
    std::optional<data::Transaction> gravacao;
    if (naGravacao)
        gravacao.emplace(*conn_);
    // The good notice is queued before the failing one. FalhaEnvio must undo only the second,
    // leaving one row visible to the operator and any outer transaction still open.
    QCOMPARE(notificacao::gerarNotify(*conn_, dados(), testdb::operatorUser()), R::Enfileirada);
    QCOMPARE(notificacao::gerarNotify(*conn_, falha, testdb::operatorUser()), R::FalhaEnvio);
    QCOMPARE(conn_->inTransaction(), naGravacao);
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT count(*) FROM valmo.notificacao_empresa")).toInt(), 1);
    // After the commit, or at once when there was no save, admin_ sees exactly the one good
    // notice.
    if (gravacao)
        gravacao->commit();
    QCOMPARE(notificacoes(), 1);
}

// QTEST_GUILESS_MAIN starts no GUI application, since no widget is created here.
QTEST_GUILESS_MAIN(TestNotificacaoTara)
#include "tst_notificacaotara.moc"
