// The release's data work on a real database: the length rules, the stamp on every load list of
// the weighing, the superiors' addresses, the subject and the body the database makes of each
// template, and the short strings handed to the mail library.
#include "dialogs/JustificativaLiberacao.h"
#include "platform/data/DbError.h"
#include "platform/data/UpdateSql.h"
#include "support/TestDb.h"

#include <QtTest>

using namespace justificativa;

// Qt test case whose private slots run in declaration order against one database built once in
// initTestCase, so later slots see what earlier ones wrote: the release written by
// liberacaoEmTodosOsRomaneios is cleared again by liberacaoDePesagemMudadaEmOutraEstacao, and the
// rows inserted by destinatariosDosSuperiores and listaCortadaEm255 stay for the rest of the run.
class TestJustificativaLiberacao : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void tamanhoMinimo_data();
    void tamanhoMinimo();
    void liberacaoEmTodosOsRomaneios();
    void liberacaoSemRomaneioFalha();
    void liberacaoDePesagemMudadaEmOutraEstacao();
    void destinatariosDosSuperiores();
    void listaCortadaEm255();
    void corpoPeso();
    void corpoTara();
    void textoCurto();
    void bibliotecaAusente();

private:
    // The weighing's row version as the register lists it.
    QVariant versao(int idPesagem) const
    {
        // xmin, cast through text to bigint, is the PostgreSQL transaction id of the row's current
        // version; any update of the row gives it a new value, so a value read before another
        // update no longer matches.
        return testdb::scalar(*op_, QStringLiteral("SELECT xmin::text::bigint FROM valmo_pec.pesagem WHERE id_pesagem = :i"),
                              {{QStringLiteral("i"), idPesagem}});
    }
    // A consent of the supervisor's login, made on its own connection as the login dialog does.
    QString consentimento() const
    {
        // Each call opens a new connection as the supervisor, so the consent is made outside the
        // operator's session op_; that connection is released when the function returns, and only
        // the text is handed on.
        auto sup = db_->connect(testdb::supervisorUser());
        return testdb::scalar(*sup, QStringLiteral("SELECT pkg_pesagem.consente_liberacao()::text")).toString();
    }
    // Owns the scratch database; it is reset after op_ in cleanupTestCase, so the connection is
    // gone before the database is.
    std::unique_ptr<testdb::TestDatabase> db_;
    // The operator's session, through which every call of the code under test is made.
    std::unique_ptr<data::Connection> op_;
};

void TestJustificativaLiberacao::initTestCase()
{
    db_ = std::make_unique<testdb::TestDatabase>();
    // Weighing 10 has two load lists (100, 101), 11 has one (110), 12 has none. Employee 2 is the
    // only one flagged by libera_carregamento_divergente. Entity 2005 holds a 'CO' address that
    // must be left out and a padded, capitalised copy of the manager's address that must collapse
    // into it.
    db_->exec(QStringLiteral(R"SQL(
        INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
        INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Frigorífico Um', 1);
        INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao) VALUES (1, 'Expedição');
        INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, id_categoria_pesagem, data_criacao, codigo_empresa)
             VALUES (10, 'ABC 1234', 40000, 15000, 1, localtimestamp(0), 1), (11, 'XYZ 9876', 0, 15000, 1, localtimestamp(0), 1),
                    (12, 'DEF 5555', 0, 15000, 1, localtimestamp(0), 1);
        INSERT INTO valmo_ven.romaneio (sequencial_romaneio, id_pesagem, codigo_empresa)
             VALUES (100, 10, 1), (101, 10, 1), (110, 11, 1);
        -- the supervisor (2) answers to 4 and 5; 6 answers to 2; 5 has a non-'PE' address too
        INSERT INTO valmo_rh.funcionario (codigo_funcionario, username, nome, id_entidade) VALUES
            (2, 'supervisor', 'Sup', 2002), (4, NULL, 'Gerente', 2004), (5, NULL, 'Diretor', 2005), (6, 'outro', 'Outro', 2006);
        INSERT INTO valmo_rh.funcionario_subordinado (codigo_funcionario, codigo_subordinado) VALUES (4, 2), (5, 2), (2, 6);
        UPDATE valmo_rh.funcionario SET libera_carregamento_divergente = 1 WHERE codigo_funcionario = 2;
        INSERT INTO valmo_ven.entidade_email (id_entidade, email, tipo_mail) VALUES
            (2004, 'gerente@ex.com', 'PE'), (2004, 'logistica@ex.com', 'PE'), (2005, 'diretor@ex.com', 'PE'),
            (2005, 'diretoria@ex.com', 'CO'), (2002, 'sup@ex.com', 'PE'),
            -- the director shares the manager's address, written otherwise
            (2005, ' Gerente@EX.com ', 'PE');
    )SQL"));
    // Connected only after the fixture rows exist.
    op_ = db_->connect(testdb::operatorUser());
}

void TestJustificativaLiberacao::cleanupTestCase()
{
    op_.reset();
    db_.reset();
}

void TestJustificativaLiberacao::tamanhoMinimo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("minimo");
    QTest::addColumn<bool>("aceito");
    // The rows show the rule: blanks at both ends are not counted, blanks inside are. The release
    // needs 10 characters and an item needs 15, and 'ç' counts as one character.
    QTest::newRow("release: 10") << "0123456789" << kMinimoLiberacao << true;
    QTest::newRow("release: 9") << "012345678" << kMinimoLiberacao << false;
    QTest::newRow("release: 9 between blanks") << "  012345678 \n\t" << kMinimoLiberacao << false;
    QTest::newRow("release: blanks inside count") << "abc    def" << kMinimoLiberacao << true;
    QTest::newRow("item: 15") << "balança parou a" << kMinimoItem << true;
    QTest::newRow("item: 14") << "balança parou " << kMinimoItem << false;
    QTest::newRow("item: 14 between blanks") << "   balança parou   " << kMinimoItem << false;
    // Thirty blanks trim to an empty text, which is rejected for either minimum.
    QTest::newRow("only blanks") << QString(30, QLatin1Char(' ')) << kMinimoItem << false;
}

void TestJustificativaLiberacao::tamanhoMinimo()
{
    QFETCH(QString, texto);
    QFETCH(int, minimo);
    QFETCH(bool, aceito);
    QCOMPARE(justificativaValida(texto, minimo), aceito);
}

void TestJustificativaLiberacao::liberacaoEmTodosOsRomaneios()
{
    const QString texto = QStringLiteral("  carga conferida na doca 3  ");
    // The version and the consent are both read just before the call. The lists are stamped with
    // the consent's login 'supervisor', not the operator's, and the text is stored untrimmed.
    gravaLiberacao(*op_, 10, versao(10), consentimento(), texto);
    // NULL columns become '-', so an untouched list reads '-|-|-'. The date counts as stamped when
    // it lies within the last 5 seconds, which tolerates a second boundary passing between the
    // write and this check.
    const QString sql = QStringLiteral(
        "SELECT string_agg(sequencial_romaneio || '|' || coalesce(usuario_liberacao_peso, '-') || '|' ||"
        " coalesce(justificativa_liberacao_peso, '-') || '|' || coalesce((data_liberacao_peso = localtimestamp(0) OR"
        " data_liberacao_peso BETWEEN localtimestamp(0) - interval '5 seconds' AND localtimestamp(0))::text, '-'), ';'"
        " ORDER BY sequencial_romaneio) FROM valmo_ven.romaneio");
    // both lists of weighing 10, the justification as typed; the other weighing's list untouched
    QCOMPARE(testdb::scalar(*op_, sql).toString(),
             QStringLiteral("100|supervisor|  carga conferida na doca 3  |true;101|supervisor|  carga conferida na doca 3  |true;"
                            "110|-|-|-"));
}

void TestJustificativaLiberacao::liberacaoSemRomaneioFalha()
{
    // Weighing 12 has no load list, so the call fails.
    QVERIFY_THROWS_EXCEPTION(data::DbError,
                             gravaLiberacao(*op_, 12, versao(12), consentimento(), QStringLiteral("0123456789")));
    // After the failure the session must hold no open transaction, so a failed release leaves no
    // partial change behind.
    QVERIFY(!op_->inTransaction());
}

// The weighing was saved again at another station after the release was asked for (its difference
// may be another now): a conflict, and no list is released.
void TestJustificativaLiberacao::liberacaoDePesagemMudadaEmOutraEstacao()
{
    // Undoes the release written by the earlier slot, so any stamp seen below can only come from
    // this call.
    db_->exec(QStringLiteral("UPDATE valmo_ven.romaneio SET usuario_liberacao_peso = NULL, data_liberacao_peso = NULL,"
                             " justificativa_liberacao_peso = NULL WHERE id_pesagem = 10"));
    const QVariant lida = versao(10);
    // This update gives the row a new xmin, so lida is stale. RETURNING 1 gives scalar a row to
    // read.
    testdb::scalar(*op_, QStringLiteral("UPDATE valmo_pec.pesagem SET observacao = 'outra estação' WHERE id_pesagem = 10 RETURNING 1"));
    QVERIFY_THROWS_EXCEPTION(data::UpdateConflict, gravaLiberacao(*op_, 10, lida, consentimento(), QStringLiteral("0123456789")));
    QVERIFY(!op_->inTransaction());
    // No list of weighing 10 may carry a releasing user after the conflict.
    QCOMPARE(testdb::scalar(*op_, QStringLiteral("SELECT count(*) FROM valmo_ven.romaneio WHERE id_pesagem = 10"
                                                 " AND usuario_liberacao_peso IS NOT NULL")).toInt(),
             0);
}

void TestJustificativaLiberacao::destinatariosDosSuperiores()
{
    // 'PE' addresses of the superiors only, each once (compared without case and blanks) and
    // followed by ";"; the name compared trimmed
    QCOMPARE(destinatarios(*op_, QStringLiteral(" supervisor ")),
             QStringLiteral("gerente@ex.com;logistica@ex.com;diretor@ex.com;"));
    QCOMPARE(destinatarios(*op_, QStringLiteral("outro")), QStringLiteral("sup@ex.com;"));
    // An unknown login has no superiors and gives an empty text.
    QCOMPARE(destinatarios(*op_, QStringLiteral("ninguem")), QString());
    // a rehired supervisor (two employee rows) under the same manager: each address once
    db_->exec(QStringLiteral("INSERT INTO valmo_rh.funcionario (codigo_funcionario, username, nome, id_entidade)"
                             " VALUES (3, 'supervisor', 'Sup de novo', 2003);"
                             "INSERT INTO valmo_rh.funcionario_subordinado (codigo_funcionario, codigo_subordinado) VALUES (4, 3);"));
    // The result matches the first call, so the second employee row under manager 4 adds no
    // address.
    QCOMPARE(destinatarios(*op_, QStringLiteral("supervisor")),
             QStringLiteral("gerente@ex.com;logistica@ex.com;diretor@ex.com;"));
}

void TestJustificativaLiberacao::listaCortadaEm255()
{
    // Employee 8 is the only superior of 'muitos' (7) and has twelve 'PE' addresses, chefe01 to
    // chefe12.
    db_->exec(QStringLiteral("INSERT INTO valmo_rh.funcionario (codigo_funcionario, username, nome, id_entidade) VALUES (7, 'muitos', 'M', 2007);"
                             "INSERT INTO valmo_rh.funcionario (codigo_funcionario, nome, id_entidade) VALUES (8, 'Chefe', 2008);"
                             "INSERT INTO valmo_rh.funcionario_subordinado VALUES (8, 7);"
                             "INSERT INTO valmo_ven.entidade_email (id_entidade, email, tipo_mail)"
                             " SELECT 2008, 'chefe' || lpad(n::text, 2, '0') || '@frigorifico.example', 'PE' FROM generate_series(1, 12) n;"));
    const QString lista = destinatarios(*op_, QStringLiteral("muitos"));
    // The full list would be 12 × 28 = 336 characters, so it is cut to 255. Nine whole addresses
    // take 9 × 28 = 252 characters, which leaves 3 characters of the tenth.
    QCOMPARE(lista.size(), 255);
    QVERIFY(lista.startsWith(QStringLiteral("chefe01@frigorifico.example;chefe02@")));
    // 28 characters each: the cut falls inside the tenth; only the nine whole ones are sent
    const QString enviados = argumentosEnviar(ContaEmail(), lista, QString(), QString()).destinatarios;
    QCOMPARE(enviados.count(QLatin1Char(';')), 9);
    QVERIFY(enviados.endsWith(QStringLiteral("chefe09@frigorifico.example;")));
    // A list that ends on a whole address and ';' is passed through unchanged.
    QCOMPARE(argumentosEnviar(ContaEmail(), QStringLiteral("a@b.example;"), QString(), QString()).destinatarios,
             QStringLiteral("a@b.example;"));
}

void TestJustificativaLiberacao::corpoPeso()
{
    TDadosJustificativa d;
    d.tipo = QLatin1Char('P');
    d.usuario = QStringLiteral("supervisor");
    d.romaneio = QStringLiteral("100, 101");
    d.diferenca = -1234.5;
    d.pesagem1 = 25000.4;
    d.pesagem2 = 26234.9;
    d.strJustificativa = QStringLiteral("carga conferida");
    // For type 'P' the subject names the load lists from romaneio.
    QCOMPARE(assunto(d), QString::fromUtf8("Liberação Romaneio 100, 101 com divergência de peso"));
    // the decimal comma of the Brazilian and Spanish windows (a point in English)
    const QString corpo = corpoEmail(*op_, modeloCorpoPeso(), d, QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7)),
                                     QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(corpoEmail(*op_, modeloCorpoPeso(), d, QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7)), QLocale(QLocale::English))
                .contains(QLatin1String("-1234.500 kg")));
    // The expected text shows how each value is formatted: pesagem1 25000.4 comes out as the whole
    // number 25000, while pesagem2 and the difference keep three decimals. The difference is
    // padded on the left ('  -1234,500'), and lines are separated by a bare '\r'.
    const QString esperado = QString::fromUtf8(
        "Em 16/12/2026 09:05:07 o usuário supervisor, liberou para faturamento o romaneio 100, 101 que apresenta uma "
        "diferença de pesagem no Balanção de   -1234,500 kg. \r"
        "\r"
        "Peso Balanção:       25000 kg \r"
        "Peso Carregamento:   26234,900 kg \r"
        "\r"
        "Justificativa da liberação: carga conferida\r"
        "\r"
        "Para maiores detalhes sobre as diferenças apresentadas, utilizar o  \"Relatório de Divergências Balanção X Carregamento\"");
    QCOMPARE(corpo, esperado);
}

void TestJustificativaLiberacao::corpoTara()
{
    TDadosJustificativa d;
    d.tipo = QLatin1Char('T');
    d.usuario = QStringLiteral("operador");
    d.placa = QStringLiteral("ABC 1234");
    d.pesagem1 = 15000;
    d.ultimaPesagem = QDateTime(QDate(2026, 12, 1), QTime(14, 0));
    d.pesagem2 = 15800;
    d.diferenca = 800;
    d.limiteMaior = 500;
    d.limiteMenor = 300;
    d.strJustificativa = QStringLiteral("pneus trocados");
    // For type 'T' the subject names the plate.
    QCOMPARE(assunto(d), QString::fromUtf8("Divergência de Tara do caminhão ABC 1234"));
    // No locale is given, so the default locale applies; the values are whole numbers, so no
    // decimal separator appears.
    const QString corpo = corpoEmail(*op_, modeloCorpoTara(), d, QDateTime(QDate(2026, 12, 16), QTime(18, 30, 0)));
    // The tare values are right-aligned in columns, and ultimaPesagem is shown as a date only (its
    // 14:00 is dropped).
    const QString esperado = QString::fromUtf8(
        "Em 16/12/2026 18:30:00 o usuário operador, pesou o caminhão ABC 1234 com diferença de tara referente a última pesagem.\r"
        "\r"
        "Tara Anterior:   15000 kg \r"
        "Data Pesagem:   01/12/2026\r"
        "Tara Atual:      15800 kg \r"
        "Diferença:         800 kg \r"
        "Limite Maior:      500 kg \r"
        "Limite Menor:      300 kg \r"
        "\r"
        "Justificativa da diferença: pneus trocados\r"
        "\r"
        "Para maiores detalhes sobre as diferenças apresentadas, utilizar o  \"Relatório de Divergências Tara de Caminhões\"");
    QCOMPARE(corpo, esperado);
}

// Short strings are UTF-8 of at most 255 bytes, never ending inside a character.
void TestJustificativaLiberacao::textoCurto()
{
    QCOMPARE(envio::textoCurto(QStringLiteral("abc")), QByteArray("abc"));
    // Each of 'ç' and 'é' takes 2 bytes in UTF-8, so the text is 258 bytes. 'ç' would need bytes
    // 255 and 256, so the result stops after the 254 'a's rather than keep half a character.
    const QString longo = QString(254, QLatin1Char('a')) + QString::fromUtf8("çé");
    const QByteArray curto = envio::textoCurto(longo);
    QCOMPARE(curto.size(), 254);
    QCOMPARE(QString::fromUtf8(curto), QString(254, QLatin1Char('a')));
    const QString exato = QString(253, QLatin1Char('a')) + QString::fromUtf8("ç");
    // 253 + 2 = 255 bytes, so a character that ends exactly at the limit is kept.
    QCOMPARE(envio::textoCurto(exato).size(), 255);
}

// A library that cannot be loaded is an error with its path, for the error window; nothing is sent.
void TestJustificativaLiberacao::bibliotecaAusente()
{
    // The variable stays set for the rest of the process; this is the last slot.
    qputenv("BALANCA_SENDMAIL_LIBRARY", "/nenhuma/pasta/libsendmail.so");
    envio::ArgumentosEnviar a;
    a.destinatarios = QStringLiteral("a@b.example;");
    try {
        envio::enviar(a);
        // Reached only if enviar returns without throwing.
        QFAIL("no error");
    } catch (const std::runtime_error& e) {
        const QString texto = QString::fromUtf8(e.what());
        QVERIFY2(texto.startsWith(QString::fromUtf8("Biblioteca de e-mail /nenhuma/pasta/libsendmail.so não encontrada")),
                 qPrintable(texto));
    }
}

// Builds a QCoreApplication only; none of these slots creates a widget.
QTEST_GUILESS_MAIN(TestJustificativaLiberacao)
#include "tst_justificativaliberacao.moc"
