// The two justification dialogs on a real database, with a stand-in mail library that records
// Enviar's arguments: the item dialog's 15-character rule and its ways out, the release dialog's
// grid, its 10-character rule, the release written on every load list, the arguments of the
// e-mail, and what happens when the write, the mail account or the delivery fails.
#include "dialogs/U_BalancaDetalheItemJustificativa.h"
#include "dialogs/U_PesagemJustificativaDivergenciaCarregamento.h"
#include "host/U_Datamodule_Library.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/TestHooks.h"
#include "support/RodaModal.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

// Runs TF_BalancaDetalheItemJustificativa and TF_PesagemJustificativaDivergenciaCarregamento
// against a database with two companies, weighings 10, 11 and 20, and load lists 100 and 101 on
// weighing 10 and 200 on weighing 20. dadosPeso fills the data the release dialog reads, including
// a consent taken on the supervisor's connection and the weighing's row version. Each test runs a
// dialog modally through rodaModal, acts inside the callback and checks after it returns. The mail
// library named by BALANCA_SENDMAIL_LIBRARY writes each argument as "n=value" to saida_, and
// argumentosEnviados reads those lines back. liberacao shows a load list's release as
// "user|text|stamped". init resets the file, the failure switch, the collected errors and every
// release, so each test starts alike.
class TestJustificativaDialogos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void itemAceitaQuinze();
    void itemSaidas_data();
    void itemSaidas();
    void gradeDividida();
    void gradePorModo_data();
    void gradePorModo();
    void liberacaoCurtaNaoGrava();
    void liberacaoGravaEEnvia();
    void falhaAoGravarFicaAberto();
    void semContaDeEmail_data();
    void semContaDeEmail();
    void falhaNoEnvioMantemLiberacao();
    void modoTaraNaoGrava();

private:
    justificativa::TDadosJustificativa dadosPeso(double idPesagem) const;
    QStringList argumentosEnviados() const;
    QString liberacao(int romaneio) const;

    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> conn_;
    QTemporaryDir dir_;
    // Path the mail library writes to; init removes it, so a missing file means no e-mail went
    // out.
    QString saida_;
    // Every exception passed to the handler set in initTestCase, in order.
    QStringList erros_;
};

void TestJustificativaDialogos::initTestCase()
{
    // Brazilian number format gives the "25.000" and "26.234,900" seen in gradePorModo.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    saida_ = dir_.filePath(QStringLiteral("enviar.txt"));
    // Points the dialog at the library FAKE_SENDMAIL names and tells that library where to write
    // its arguments.
    qputenv("BALANCA_SENDMAIL_LIBRARY", FAKE_SENDMAIL);
    qputenv("FAKE_SENDMAIL_OUT", saida_.toLocal8Bit());
    db_ = std::make_unique<testdb::TestDatabase>(testdb::Empresas::ComoCadastradas);
    // Company 1 has a full mail account and company 2 another one with no pop3. The operator may
    // work with both. Weighing 11 has no load list. Supervisor employee 2 may release and reports
    // to employee 4, whose entity 2004 holds the two PE addresses that make up argument 11.
    // ':'op'' becomes the quoted operator login.
    db_->exec(QStringLiteral(R"SQL(
        INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
        INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais, smtp, pop3, porta, mail_faturamento_saida,
                                       senha_faturamento, possui_conexao_segura_ssl, utiliza_autenticacao_servidor)
             VALUES (1, 'Frigorífico Um', 1, 'smtp.frigorifico.example', 110, 587, 'balanca@frigorifico.example', 'segredo', 1, 1),
                    (2, 'Dois', 1, 'smtp.dois.example', NULL, 25, 'balanca@dois.example', 'outro', 0, 0);
        INSERT INTO valmo.usuario_empresa VALUES (:'op', 1), (:'op', 2);
        INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao) VALUES (1, 'Expedição');
        INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, id_categoria_pesagem, data_criacao, codigo_empresa)
             VALUES (10, 'ABC 1234', 40000, 15000, 1, localtimestamp(0), 1), (11, 'XYZ 9876', 40000, 15000, 1, localtimestamp(0), 1),
                    (20, 'DEF 5555', 40000, 15000, 1, localtimestamp(0), 2);
        INSERT INTO valmo_ven.romaneio (sequencial_romaneio, id_pesagem, codigo_empresa) VALUES (100, 10, 1), (101, 10, 1), (200, 20, 2);
        INSERT INTO valmo_rh.funcionario (codigo_funcionario, username, nome, id_entidade, libera_carregamento_divergente) VALUES
            (2, 'supervisor', 'Sup', 2002, 1), (4, NULL, 'Gerente', 2004, NULL);
        INSERT INTO valmo_rh.funcionario_subordinado (codigo_funcionario, codigo_subordinado) VALUES (4, 2);
        INSERT INTO valmo_ven.entidade_email (id_entidade, email, tipo_mail) VALUES
            (2004, 'gerente@frigorifico.example', 'PE'), (2004, 'logistica@frigorifico.example', 'PE');
    )SQL").replace(QStringLiteral(":'op'"), QLatin1Char('\'') + testdb::operatorUser() + QLatin1Char('\'')));
    conn_ = db_->connect(testdb::operatorUser());
    conn_->exec(QStringLiteral("SELECT pkg_valmo.set_empresa(1)"));
    DataModule_Library = new TDataModule_Library();
    // The dialogs' writes go through conn_'s session, the one liberacao reads.
    DataModule_Library->Database1->attachHandle(conn_->handle());
    // Errors are collected instead of shown, so tests can assert on them.
    ui::setErrorHandler([this](const std::exception& e) { erros_ << QString::fromUtf8(e.what()); });
}

void TestJustificativaDialogos::cleanupTestCase()
{
    delete DataModule_Library;
    DataModule_Library = nullptr;
    conn_.reset();
    db_.reset();
}

void TestJustificativaDialogos::init()
{
    QFile::remove(saida_);
    qunsetenv("FAKE_SENDMAIL_ERRO");
    erros_.clear();
    // Clears every load list's release so each test starts with "-|-|false" everywhere.
    db_->exec(QStringLiteral("UPDATE valmo_ven.romaneio SET data_liberacao_peso = NULL, usuario_liberacao_peso = NULL,"
                             " justificativa_liberacao_peso = NULL"));
}

justificativa::TDadosJustificativa TestJustificativaDialogos::dadosPeso(double idPesagem) const
{
    justificativa::TDadosJustificativa d;
    // Weighing 20 belongs to company 2; any other id is taken as company 1.
    d.codigoEmpresa = idPesagem == 20 ? 2 : 1;
    d.tipo = QLatin1Char('P');
    d.idPesagem = idPesagem;
    d.placa = QStringLiteral("ABC 1234 / MS");
    d.romaneio = QStringLiteral("100, 101");
    // Mode P figures: 25000.4 and 26234.9 with a difference of −1234.5, against limits 500 and
    // 300.
    d.pesagem1 = 25000.4;
    d.pesagem2 = 26234.9;
    d.diferenca = -1234.5;
    d.limiteMaior = 500;
    d.limiteMenor = 300;
    d.usuario = QStringLiteral("supervisor");
    // the supervisor's consent, made on the supervisor's own connection as the login dialog does
    auto sup = db_->connect(testdb::supervisorUser());
    d.consentimento = testdb::scalar(*sup, QStringLiteral("SELECT pkg_pesagem.consente_liberacao()::text")).toString();
    // The weighing's current xmin as a number, read on conn_ at each call so it matches the row as
    // it stands.
    d.versaoPesagem = testdb::scalar(*conn_, QStringLiteral("SELECT xmin::text::bigint FROM valmo_pec.pesagem WHERE id_pesagem = :i"),
                                     {{QStringLiteral("i"), idPesagem}});
    d.strMensagem = QStringLiteral("\"Diferença de peso maior que o limite permitido\"");
    return d;
}

QStringList TestJustificativaDialogos::argumentosEnviados() const
{
    QFile f(saida_);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // One "n=value" per line, empty lines skipped; no file gives an empty list.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString TestJustificativaDialogos::liberacao(int romaneio) const
{
    // Null fields show as '-': an untouched list reads "-|-|false", a released one for example
    // "supervisor| 0123456789 |true".
    return testdb::scalar(*conn_, QStringLiteral("SELECT coalesce(usuario_liberacao_peso, '-') || '|' || coalesce(justificativa_liberacao_peso, '-')"
                                                 " || '|' || (data_liberacao_peso IS NOT NULL) FROM valmo_ven.romaneio"
                                                 " WHERE sequencial_romaneio = :r"),
                          {{QStringLiteral("r"), romaneio}})
        .toString();
}

void TestJustificativaDialogos::itemAceitaQuinze()
{
    ui::ScriptedMessages mensagens;
    TF_BalancaDetalheItemJustificativa d;
    // "Ok" first on the tool bar, "Sair" right behind it
    QList<QAction*> acoes = d.ToolBar1->actions();
    // Keeps only actions shown as tool buttons, so spacers and separators do not count among the
    // two.
    acoes.removeIf([&](QAction* a) { return !qobject_cast<QToolButton*>(d.ToolBar1->widgetForAction(a)); });
    QCOMPARE(acoes.size(), 2);
    QCOMPARE(d.ToolBar1->widgetForAction(acoes.at(0)), d.btnOk);
    QCOMPARE(d.ToolBar1->widgetForAction(acoes.at(1)), d.B_Sair);
    testui::rodaModal<TF_BalancaDetalheItemJustificativa>(d, [&](TF_BalancaDetalheItemJustificativa& d) {
        // The text box has focus as soon as the dialog is shown.
        QVERIFY(d.edtJustificativa->hasFocus());
        QTest::keyClicks(d.edtJustificativa, QStringLiteral("   balanca parou   "));   // 14 between blanks
        d.btnOk->click();
        // The refused Ok shows exactly this one message and leaves the dialog open with vConfirma
        // false.
        QCOMPARE(mensagens.texts(), QStringList{QString::fromUtf8("É necessário informar uma justificativa maior que quinze caracteres!")});
        QVERIFY(d.isVisible());
        QVERIFY(!d.vConfirma);
        QTest::keyClicks(d.edtJustificativa, QStringLiteral("x"));   // 15 now
        d.btnOk->click();
        // One more character and the same button closes the dialog.
        QVERIFY(!d.isVisible());
    });
    QVERIFY(d.vConfirma);
    QCOMPARE(d.edtJustificativa->toPlainText(), QStringLiteral("   balanca parou   x"));   // the caller takes it as typed
}

void TestJustificativaDialogos::itemSaidas_data()
{
    QTest::addColumn<QString>("saida");
    // Sair button, Escape in the text box, and close() as the title-bar box does.
    QTest::newRow("Sair") << "sair";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "fechar";
}

// Every way out but "Ok" leaves vConfirma false, also after a refused "Ok".
void TestJustificativaDialogos::itemSaidas()
{
    QFETCH(QString, saida);
    ui::ScriptedMessages mensagens;
    TF_BalancaDetalheItemJustificativa d;
    testui::rodaModal<TF_BalancaDetalheItemJustificativa>(d, [&](TF_BalancaDetalheItemJustificativa& d) {
        QTest::keyClicks(d.edtJustificativa, QStringLiteral("um texto mais que longo o bastante"));
        if (saida == QLatin1String("sair"))
            d.B_Sair->click();
        else if (saida == QLatin1String("escape"))
            QTest::keyClick(d.edtJustificativa, Qt::Key_Escape);
        else
            d.close();
        QVERIFY(!d.isVisible());
    });
    QVERIFY(!d.vConfirma);
    // None of the three exits shows any message.
    QVERIFY(mensagens.shown().empty());
}

// Cells 1 to 4 a rounded fifth of the row, cell 5 the rest, header and value rows alike.
void TestJustificativaDialogos::gradeDividida()
{
    TF_PesagemJustificativaDivergenciaCarregamento d;
    d.dadosJustificativa = dadosPeso(10);
    d.show();
    for (int largura : {640, 643, 702}) {
        d.resize(largura, 360);
        // Waits until the layout has given both rows the same width.
        QTRY_COMPARE(d.pnlColunas->width(), d.pnlLinhas->width());
        const int w = d.pnlColunas->width();
        // For a row 643 wide: 643 / 5 = 128.6 rounds to 129, cells 1 to 4 sit at x 0, 129, 258 and
        // 387, and cell 5 gets 643 − 516 = 127.
        const int quinto = qRound(w / 5.0);
        for (const auto* celulas : {&d.pnlCol, &d.pnlLin}) {
            for (int i = 0; i < 4; ++i) {
                QCOMPARE((*celulas)[size_t(i)]->x(), i * quinto);
                QCOMPARE((*celulas)[size_t(i)]->width(), quinto);
            }
            QCOMPARE((*celulas)[4]->width(), w - 4 * quinto);
            // Cell 5 also fills the row's full height.
            QCOMPARE((*celulas)[4]->height(), d.pnlColunas->height());
        }
    }
    d.close();
}

void TestJustificativaDialogos::gradePorModo_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<QStringList>("valores");
    // Mode P shows the truck weighing with no decimals and the load weight and difference with
    // three; mode T rounds all of them, so 26234.9 becomes "26.235" and −1234.5 becomes "-1.235".
    QTest::newRow("P") << "P"
                       << QStringList{QString::fromUtf8("Pesagem Caminhão"), QStringLiteral("Peso Carregamento"),
                                      QString::fromUtf8("Diferença"), QStringLiteral("Limite Maior"), QStringLiteral("Limite Menor")}
                       << QStringList{QStringLiteral("25.000 Kg"), QStringLiteral("26.234,900 Kg"), QStringLiteral("-1.234,500 Kg"),
                                      QStringLiteral("500 Kg"), QStringLiteral("300 Kg")};
    QTest::newRow("T") << "T"
                       << QStringList{QStringLiteral("Pesagem Anterior"), QStringLiteral("Pesagem Atual"),
                                      QString::fromUtf8("Diferença"), QStringLiteral("Limite Maior"), QStringLiteral("Limite Menor")}
                       << QStringList{QStringLiteral("25.000 Kg"), QStringLiteral("26.235 Kg"), QStringLiteral("-1.235 Kg"),
                                      QStringLiteral("500 Kg"), QStringLiteral("300 Kg")};
}

void TestJustificativaDialogos::gradePorModo()
{
    QFETCH(QString, modo);
    QFETCH(QStringList, titulos);
    QFETCH(QStringList, valores);
    TF_PesagemJustificativaDivergenciaCarregamento d;
    d.dadosJustificativa = dadosPeso(10);
    // Replaces the P that dadosPeso sets.
    d.dadosJustificativa.tipo = modo.at(0);
    testui::rodaModal<TF_PesagemJustificativaDivergenciaCarregamento>(d, [&](TF_PesagemJustificativaDivergenciaCarregamento& d) {
        QCOMPARE(d.pnlMensagemSuperior->text(), QString::fromUtf8("\"Diferença de peso maior que o limite permitido\""));
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(d.pnlCol[size_t(i)]->text(), titulos.at(i));
            QCOMPARE(d.pnlLin[size_t(i)]->text(), valores.at(i));
        }
        QVERIFY(d.memoJustificativa->hasFocus());
        QCOMPARE(d.lblMensagemJustificativa->text(), QStringLiteral("Justifique a diferença para continuar!"));
        // Neither e-mail body panel is shown in either mode.
        QVERIFY(!d.pnlCorpoEmailPeso->isVisible() && !d.pnlCorpoEmailTara->isVisible());
        QTest::keyClick(d.memoJustificativa, Qt::Key_Escape);
    });
    // closing empties the message, the grid and the memo
    QVERIFY(d.pnlMensagemSuperior->text().isEmpty());
    for (int i = 0; i < 5; ++i)
        QVERIFY(d.pnlCol[size_t(i)]->text().isEmpty() && d.pnlLin[size_t(i)]->text().isEmpty());
}

void TestJustificativaDialogos::liberacaoCurtaNaoGrava()
{
    ui::ScriptedMessages mensagens;
    TF_PesagemJustificativaDivergenciaCarregamento d;
    d.dadosJustificativa = dadosPeso(10);
    testui::rodaModal<TF_PesagemJustificativaDivergenciaCarregamento>(d, [&](TF_PesagemJustificativaDivergenciaCarregamento& d) {
        // Trims to "123456789", 9 characters, one short of the 10 the rule asks for.
        QTest::keyClicks(d.memoJustificativa, QStringLiteral("  123456789  "));
        d.btnGravar->click();
        QVERIFY(d.isVisible());
        QVERIFY(d.memoJustificativa->hasFocus());
    });
    QCOMPARE(mensagens.texts(), QStringList{QString::fromUtf8("A justificativa deverá conter pelo menos 10 (Dez) caracteres!")});
    QCOMPARE(d.result(), int(QDialog::Rejected));
    // Nothing written and nothing mailed.
    QCOMPARE(liberacao(100), QStringLiteral("-|-|false"));
    QVERIFY(argumentosEnviados().isEmpty());
}

// Ten characters: every load list of the weighing stamped with the text as typed, the window
// closed, and Enviar called once with its 19 arguments in order. Saved by keyboard (Alt+G).
void TestJustificativaDialogos::liberacaoGravaEEnvia()
{
    ui::ScriptedMessages mensagens;
    TF_PesagemJustificativaDivergenciaCarregamento d;
    d.dadosJustificativa = dadosPeso(10);
    testui::rodaModal<TF_PesagemJustificativaDivergenciaCarregamento>(d, [&](TF_PesagemJustificativaDivergenciaCarregamento& d) {
        // Trims to exactly 10 characters and is accepted. The load lists get the text with its
        // blanks, strJustificativa gets it trimmed.
        QTest::keyClicks(d.memoJustificativa, QStringLiteral(" 0123456789 "));
        // Alt+G triggers Gravar from the keyboard.
        QTest::keyClick(&d, Qt::Key_G, Qt::AltModifier);
        QTRY_VERIFY(!d.isVisible());
    });
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
    QVERIFY2(erros_.isEmpty(), qPrintable(erros_.join(QLatin1Char('\n'))));
    // Both load lists of weighing 10 are stamped by the supervisor; load list 200 of weighing 20
    // is left alone.
    QCOMPARE(liberacao(100), QStringLiteral("supervisor| 0123456789 |true"));
    QCOMPARE(liberacao(101), QStringLiteral("supervisor| 0123456789 |true"));
    QCOMPARE(liberacao(200), QStringLiteral("-|-|false"));
    QCOMPARE(d.dadosJustificativa.strJustificativa, QStringLiteral("0123456789"));

    const QStringList a = argumentosEnviados();
    QCOMPARE(a.size(), 19);
    // Arguments 1 to 9 come from company 1's row: host, pop3 110, account and password, then host,
    // port 587, account, password and sender. Argument 11 holds both PE addresses, each followed
    // by ';'. Argument 12 is the subject with the load list numbers as given in romaneio.
    const QStringList esperado = {
        QStringLiteral("1=smtp.frigorifico.example"), QStringLiteral("2=110"), QStringLiteral("3=balanca@frigorifico.example"),
        QStringLiteral("4=segredo"), QStringLiteral("5=smtp.frigorifico.example"), QStringLiteral("6=587"),
        QStringLiteral("7=balanca@frigorifico.example"), QStringLiteral("8=segredo"), QStringLiteral("9=balanca@frigorifico.example"),
        QStringLiteral("10="), QStringLiteral("11=gerente@frigorifico.example;logistica@frigorifico.example;"),
        QString::fromUtf8("12=Liberação Romaneio 100, 101 com divergência de peso"), QStringLiteral("13=")};
    QCOMPARE(a.mid(0, 13), esperado);
    // The body is checked in pieces because it opens with the release time. The test looks for the
    // user, the break before the scale weight as written to the file, and the text after
    // "liberação:".
    QVERIFY2(a.at(13).startsWith(QString::fromUtf8("14=Em ")) && a.at(13).contains(QString::fromUtf8(" o usuário supervisor, liberou"))
                 && a.at(13).contains(QStringLiteral("\\r\\rPeso Balan")) && a.at(13).contains(QStringLiteral("liberação: 0123456789\\r")),
             qPrintable(a.at(13)));
    // Arguments 15 and 16 match company 1's ssl and authentication flags; the last three are
    // checked as given.
    QCOMPARE(a.mid(14), (QStringList{QStringLiteral("15=1"), QStringLiteral("16=1"), QStringLiteral("17=text/plain"),
                                     QStringLiteral("18=0"), QStringLiteral("19=1")}));
    // closing emptied the memo
    QVERIFY(d.memoJustificativa->toPlainText().isEmpty());
}

// A write that fails: the one message with the database's text; the window stays; no e-mail.
void TestJustificativaDialogos::falhaAoGravarFicaAberto()
{
    ui::ScriptedMessages mensagens;
    TF_PesagemJustificativaDivergenciaCarregamento d;
    d.dadosJustificativa = dadosPeso(11);   // its load list is gone
    testui::rodaModal<TF_PesagemJustificativaDivergenciaCarregamento>(d, [&](TF_PesagemJustificativaDivergenciaCarregamento& d) {
        QTest::keyClicks(d.memoJustificativa, QStringLiteral("conferido na doca"));
        d.btnGravar->click();
        QVERIFY(d.isVisible());
        // The typed text is kept, so the user can try again.
        QCOMPARE(d.memoJustificativa->toPlainText(), QStringLiteral("conferido na doca"));
    });
    // Exactly one error message, with the fixed prefix and the database's text naming weighing 11.
    QCOMPARE(mensagens.shown().size(), size_t(1));
    QCOMPARE(mensagens.shown().front().icon, ui::Icon::Error);
    QVERIFY2(mensagens.texts().front().startsWith(QString::fromUtf8("Operação Cancelada! Erro ao gravar justificativa. \n"))
                 && mensagens.texts().front().contains(QStringLiteral("11")),
             qPrintable(mensagens.texts().front()));
    // A failed write sends no e-mail.
    QVERIFY(argumentosEnviados().isEmpty());
}

// A weighing of another company than the session's current one, which the login may work with:
// the e-mail goes out from that company's account. Without the right to the company there is no
// account for it: the release is written and the user is told that no e-mail went out.
void TestJustificativaDialogos::semContaDeEmail_data()
{
    QTest::addColumn<bool>("permitida");
    QTest::newRow("outra empresa permitida") << true;
    QTest::newRow("empresa sem permissão") << false;
}

void TestJustificativaDialogos::semContaDeEmail()
{
    QFETCH(bool, permitida);
    // Takes away the operator's right to company 2 for this row only.
    if (!permitida)
        db_->exec(QStringLiteral("DELETE FROM valmo.usuario_empresa WHERE usuario = '%1' AND codigo_empresa = 2").arg(testdb::operatorUser()));
    // Gives the right back and clears load list 200 whatever the outcome, so later tests and the
    // next data row start alike.
    auto restaura = qScopeGuard([this] {
        db_->exec(QStringLiteral("INSERT INTO valmo.usuario_empresa VALUES ('%1', 2) ON CONFLICT DO NOTHING;"
                                 "UPDATE valmo_ven.romaneio SET usuario_liberacao_peso = NULL, data_liberacao_peso = NULL,"
                                 " justificativa_liberacao_peso = NULL WHERE sequencial_romaneio = 200")
                      .arg(testdb::operatorUser()));
    });
    ui::ScriptedMessages mensagens;
    TF_PesagemJustificativaDivergenciaCarregamento d;
    d.dadosJustificativa = dadosPeso(20);
    testui::rodaModal<TF_PesagemJustificativaDivergenciaCarregamento>(d, [&](TF_PesagemJustificativaDivergenciaCarregamento& d) {
        QTest::keyClicks(d.memoJustificativa, QStringLiteral("conferido na doca"));
        d.btnGravar->click();
        if (permitida) {
            // With the right, the save closes the dialog.
            QTRY_VERIFY(!d.isVisible());
        } else {
            // Without it, the test waits for the dialog's message, then rejects to end the modal
            // run.
            QTRY_VERIFY(!mensagens.shown().empty());
            d.reject();
        }
    });
    QVERIFY(erros_.isEmpty());
    if (permitida) {
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(liberacao(200), QStringLiteral("supervisor|conferido na doca|true"));
        QVERIFY(mensagens.shown().empty());
        // The mail went out from company 2's own account.
        QVERIFY2(argumentosEnviados().contains(QStringLiteral("3=balanca@dois.example")), qPrintable(argumentosEnviados().join(QLatin1Char(' '))));
    } else {
        // the database refuses a release of a company the login may not work with: nothing is
        // written, nothing is mailed, and the dialog says why
        QCOMPARE(liberacao(200), QStringLiteral("-|-|false"));
        QCOMPARE(mensagens.texts().size(), 1);
        QVERIFY2(mensagens.texts().first().contains(QString::fromUtf8("Usuário sem permissão para a empresa desta pesagem.")),
                 qPrintable(mensagens.texts().first()));
        QVERIFY(argumentosEnviados().isEmpty());
    }
}

// The delivery fails: the release stays, the window closes, the library's text reaches the error window.
void TestJustificativaDialogos::falhaNoEnvioMantemLiberacao()
{
    // Makes the library fail with this text; init unsets it again for the next test.
    qputenv("FAKE_SENDMAIL_ERRO", "Falha ao enviar e-mail: servidor recusou");
    ui::ScriptedMessages mensagens;
    TF_PesagemJustificativaDivergenciaCarregamento d;
    d.dadosJustificativa = dadosPeso(10);
    testui::rodaModal<TF_PesagemJustificativaDivergenciaCarregamento>(d, [&](TF_PesagemJustificativaDivergenciaCarregamento& d) {
        QTest::keyClicks(d.memoJustificativa, QStringLiteral("conferido na doca"));
        d.btnGravar->click();
        QTRY_VERIFY(!d.isVisible());
    });
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(liberacao(100), QStringLiteral("supervisor|conferido na doca|true"));
    // The delivery error reaches the error handler only, and the release above stays.
    QCOMPARE(erros_, QStringList{QStringLiteral("Falha ao enviar e-mail: servidor recusou")});
    // The library was still called with all 19 arguments before it failed.
    QCOMPARE(argumentosEnviados().size(), 19);
}

// Mode T only hands the trimmed text back and mails the tare notice; no load list is touched.
void TestJustificativaDialogos::modoTaraNaoGrava()
{
    ui::ScriptedMessages mensagens;
    TF_PesagemJustificativaDivergenciaCarregamento d;
    d.dadosJustificativa = dadosPeso(10);
    // Tare mode, with a plate without the state suffix and a last weighing time for the body.
    d.dadosJustificativa.tipo = QLatin1Char('T');
    d.dadosJustificativa.placa = QStringLiteral("ABC 1234");
    d.dadosJustificativa.ultimaPesagem = QDateTime(QDate(2026, 12, 1), QTime(8, 0));
    testui::rodaModal<TF_PesagemJustificativaDivergenciaCarregamento>(d, [&](TF_PesagemJustificativaDivergenciaCarregamento& d) {
        QTest::keyClicks(d.memoJustificativa, QStringLiteral("  pneus trocados  "));
        d.btnGravar->click();
        QTRY_VERIFY(!d.isVisible());
    });
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // Mode T hands the text back trimmed of its outer blanks.
    QCOMPARE(d.dadosJustificativa.strJustificativa, QStringLiteral("pneus trocados"));
    // No load list is stamped in tare mode.
    QCOMPARE(liberacao(100), QStringLiteral("-|-|false"));
    const QStringList a = argumentosEnviados();
    // value() is zero-based, so index 11 is argument 12, and a missing line makes the check fail
    // instead of crashing.
    QCOMPARE(a.value(11), QString::fromUtf8("12=Divergência de Tara do caminhão ABC 1234"));
    QVERIFY2(a.value(13).contains(QStringLiteral("Data Pesagem:   01/12/2026")), qPrintable(a.value(13)));
}

// Slots run in declared order, and each data function's rows run as separate cases.
QTEST_MAIN(TestJustificativaDialogos)
#include "tst_justificativadialogos.moc"
