// The module as the host drives it: binding, language, clock check, error window, release.
#include "HostSession.h"
#include "host/U_Datamodule_Library.h"
#include "host/U_Erro.h"
#include "host/U_VALMO.h"
#include "module/Module.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/TestHooks.h"
#include "register/U_Balanca.h"
#include "support/TestDb.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Each slot drives the module's entry points (startup, dbSync, exibeBalanca, libExit) in this
// process against one test database. init gives every slot a new host connection.
class TestModule : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void languageFromHostParameters_data();
    void languageFromHostParameters();
    void secondBindReadsRowsWrittenAgain();
    void queriesRunInHostSession();
    void ownConnectionSetsSessionUp_data();
    void ownConnectionSetsSessionUp();
    void clockCheck_data();
    void clockCheck();
    void nonModalSkipsClockCheck();
    void opensUnderHostDateStyles_data();
    void opensUnderHostDateStyles();
    void handlerErrorReachesErrorWindow();
    void rawDatabaseTextsAreOneSentence_data();
    void rawDatabaseTextsAreOneSentence();
    void silentAbortShowsNothing();
    void errorWindowWithoutDatabaseText();
    void libExitFreesInstances();
    void bindRefusesUnconvertibleEncoding();
    void accountingErrorsListedOrShown();
    void errorsWhileTheWindowShowsFollowIt();
    void lostHostSessionResetOnlyWhereAllowed_data();
    void lostHostSessionResetOnlyWhereAllowed();

private:
    // Each name gets the *BDE* prefix, and n_value numbers the rows from 1 in the order given.
    void writeRows(const QList<QPair<QString, QString>>& rows);
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> host_;
};

void TestModule::initTestCase()
{
    // The workstation clock is set to UTC before anything reads it. clockCheck shifts only the
    // server session against it.
    qputenv("TZ", "UTC");
    db_ = std::make_unique<testdb::TestDatabase>();
    // Companies 1 and 2 back the company rows. Category 1 is needed by the pesagem inserts of
    // handlerErrorReachesErrorWindow.
    db_->exec(QStringLiteral("INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');"
                             "INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Um', 1), (2, 'Dois', 1);"
                             "INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao) VALUES (1, 'Geral');"));
    // startup creates the error window and the library module, which every slot uses.
    modulo::startup();
    QVERIFY(F_Erro);
    QVERIFY(DataModule_Library);
}

void TestModule::cleanupTestCase()
{
    // Instances are freed while the host connection is still open.
    modulo::libExit();
    host_.reset();
    db_.reset();
}

void TestModule::init()
{
    // a fresh host session for every test
    if (DataModule_Library)
        DataModule_Library->Database1->Close();
    // The previous host connection is destroyed here, after Database1 has let go of its handle.
    host_ = db_->connect(testdb::operatorUser());
}

void TestModule::writeRows(const QList<QPair<QString, QString>>& rows)
{
    data::Query q(*host_);
    q.setSql(QStringLiteral("insert into valmo.valmo_session (name, c_value, n_value) values (:name, :valor, :ordem)"));
    int ordem = 0;
    for (const auto& [name, valor] : rows) {
        q.setParam("name", QStringLiteral("*BDE*") + name);
        q.setParam("valor", valor);
        // The pre-increment numbers rows 1, 2 and so on, so they are read back in the order
        // written.
        q.setParam("ordem", ++ordem);
        q.exec();
    }
}

void TestModule::languageFromHostParameters_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("active");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("qtCancel");
    // A missing value, a non-number or an out-of-range number (7) all leave language 1,
    // Portuguese.
    QTest::newRow("absent") << QString() << 1 << "Mensagem" << "Cancelar";
    QTest::newRow("not a number") << "abc" << 1 << "Mensagem" << "Cancelar";
    QTest::newRow("Spanish") << "2" << 2 << "Mensaje" << "Cancelar";
    QTest::newRow("English") << "3" << 3 << "Message" << "Cancel";
    QTest::newRow("Portuguese") << "1" << 1 << "Mensagem" << "Cancelar";
    QTest::newRow("out of range") << "7" << 1 << "Mensagem" << "Cancelar";
}

void TestModule::languageFromHostParameters()
{
    QFETCH(QString, language);
    QFETCH(int, active);
    QFETCH(QString, caption);
    QFETCH(QString, qtCancel);
    // A null row writes nothing, which is a different case from a non-number.
    if (!language.isNull())
        writeRows({{"LANGUAGE", language}});
    modulo::dbSync(host_->handle());
    // The active language index follows the row. Index 1 is also the fallback.
    QCOMPARE(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), active);
    // the open window follows, and so do Qt's own dialog texts
    QCOMPARE(F_Erro->windowTitle(), caption);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtCancel);
}

void TestModule::secondBindReadsRowsWrittenAgain()
{
    // The first bind reads the rows, keeps PRIMEIRA as a parameter and empties the table.
    writeRows({{"LANGUAGE", "2"}, {"PRIMEIRA", "sim"}});
    modulo::dbSync(host_->handle());
    QCOMPARE(DataModule_Library->Database1->param("PRIMEIRA"), QStringLiteral("sim"));
    QCOMPARE(testdb::scalar(*host_, "SELECT count(*) FROM valmo.valmo_session").toLongLong(), 0);

    writeRows({{"LANGUAGE", "3"}, {"SEGUNDA", "sim"}});
    modulo::dbSync(host_->handle());
    // After the second bind, the parameters hold only the second set, in write order. Nothing of
    // PRIMEIRA is left.
    QCOMPARE(DataModule_Library->Database1->Params(), (QStringList{"LANGUAGE=3", "SEGUNDA=sim"}));
    QCOMPARE(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 3);
}

void TestModule::queriesRunInHostSession()
{
    // the host's own rows, as balanca-host writes them: company 2 of its session stays
    hostsession::writeSessionRows(host_->handle(), 1, 2);
    modulo::dbSync(host_->handle());
    QVERIFY(DataModule_Library->Database1->hostBound());
    data::Query q(DataModule_Library->Database1->connection());
    q.setSql(QStringLiteral("SELECT pg_backend_pid() pid"));
    q.open();
    // Both sides report the same server backend PID, so the module's queries run on the host's
    // handle, not a second connection.
    QCOMPARE(q.value("pid").toInt(), PQbackendPID(host_->handle()));
    QCOMPARE(retornaUsuario(), testdb::operatorUser());
    QCOMPARE(retornaEmpresa(), QVariant(2));
    QCOMPARE(DataModule_Library->Database1->param("DEFAULT COMPANY"), QStringLiteral("2"));
    // The user comes from the bound session. No password is kept.
    QCOMPARE(DataModule_Library->Database1->param("user"), testdb::operatorUser());
    QVERIFY(DataModule_Library->Database1->param("password").isEmpty());
}

void TestModule::ownConnectionSetsSessionUp_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<double>("expected");
    // A missing or non-numeric DEFAULT COMPANY gives company 1.
    QTest::newRow("absent") << QString() << 1.0;
    QTest::newRow("not a number") << "abc" << 1.0;
    QTest::newRow("two") << "2" << 2.0;
}

void TestModule::ownConnectionSetsSessionUp()
{
    QFETCH(QString, company);
    QFETCH(double, expected);
    TDatabase* db = DataModule_Library->Database1;
    // The module is closed and then given its own connection parameters, with no host handle.
    db->Close();
    QStringList params{QStringLiteral("dbname=") + db_->name(), QStringLiteral("user=") + testdb::operatorUser()};
    if (!company.isNull())
        params << QStringLiteral("DEFAULT COMPANY=") + company;
    db->setParams(params);
    // The company is read through the module's own connection, so hostBound stays false.
    QCOMPARE(retornaEmpresa(), QVariant(int(expected)));
    QVERIFY(!db->hostBound());
    // The module's own connection sets DateStyle to ISO, DMY.
    QCOMPARE(testdb::scalar(db->connection(), "SELECT current_setting('datestyle')").toString(), QStringLiteral("ISO, DMY"));
    db->Close();
}

void TestModule::clockCheck_data()
{
    // The boundary is exact: 3 h off either way still opens, and 3 h 01 is refused.
    QTest::addColumn<QString>("serverAhead");
    QTest::addColumn<bool>("opens");
    QTest::newRow("3 h 00 ahead") << "+03:00" << true;
    QTest::newRow("3 h 00 behind") << "-03:00" << true;
    QTest::newRow("3 h 01 ahead") << "+03:01" << false;
    QTest::newRow("3 h 01 behind") << "-03:01" << false;
}

void TestModule::clockCheck()
{
    QFETCH(QString, serverAhead);
    QFETCH(bool, opens);
    modulo::dbSync(host_->handle());
    // the workstation runs on UTC; the server session's clock is shifted by its time zone
    host_->exec(QStringLiteral("SET TIME ZONE INTERVAL '%1' HOUR TO MINUTE").arg(serverAhead));
    // Message boxes are captured instead of shown.
    ui::ScriptedMessages messages;
    // The register is closed as soon as it appears, so the modal call returns.
    ui::WhenShown closeRegister(QStringLiteral("F_Balanca"), [](QWidget* w) { w->close(); });
    modulo::exibeBalanca(true);
    QCOMPARE(closeRegister.fired(), opens);
    // A refused opening shows only the clock message, as a warning.
    QCOMPARE(messages.texts(), opens ? QStringList() : QStringList{QString::fromUtf8(modulo::kMensagemRelogio)});
    if (!opens)
        QCOMPARE(messages.shown().front().icon, ui::Icon::Warning);
    QVERIFY(!F_Balanca);
}

void TestModule::opensUnderHostDateStyles_data()
{
    QTest::addColumn<QString>("style");
    // Each row is a host DateStyle other than ISO, set before binding.
    QTest::newRow("SQL, DMY") << "SQL, DMY";
    QTest::newRow("German") << "German, DMY";
    QTest::newRow("Postgres, DMY") << "Postgres, DMY";
}

void TestModule::opensUnderHostDateStyles()
{
    QFETCH(QString, style);
    host_->exec(QStringLiteral("SET DateStyle = '%1'").arg(style));
    modulo::dbSync(host_->handle());
    ui::ScriptedMessages messages;
    ui::WhenShown closeRegister(QStringLiteral("F_Balanca"), [](QWidget* w) { w->close(); });
    QStringList errors;
    // Any exception passed through ui::guarded lands in errors instead of a window.
    ui::setErrorHandler([&](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    ui::guarded([] { modulo::exibeBalanca(true); });
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QVERIFY(closeRegister.fired());
    QVERIFY(messages.shown().empty());
    // the host's setting is its own
    QCOMPARE(testdb::scalar(*host_, QStringLiteral("SELECT current_setting('DateStyle')")).toString(), style);
}

void TestModule::nonModalSkipsClockCheck()
{
    modulo::dbSync(host_->handle());
    QStringList errors;
    ui::setErrorHandler([&](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    // a server clock far from the workstation's stops only a modal opening
    host_->exec(QStringLiteral("SET TIME ZONE INTERVAL '+05:00' HOUR TO MINUTE"));
    ui::ScriptedMessages messages;
    // false is the non-modal opening. It goes ahead even with the server clock 5 h off.
    ui::guarded([] { modulo::exibeBalanca(false); });
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QVERIFY(messages.shown().empty());
    QVERIFY(F_Balanca && F_Balanca->isVisible());
    // The title is the Portuguese one, since no language row was written.
    QCOMPARE(F_Balanca->windowTitle(), QStringLiteral("Balança"));
    F_Balanca->close();
    host_->exec(QStringLiteral("RESET TIME ZONE"));
}

void TestModule::handlerErrorReachesErrorWindow()
{
    modulo::dbSync(host_->handle());
    QPushButton button;
    // The handler inserts the same primary key twice, so the second insert violates pesagem_pkey
    // inside a click.
    ui::onSignal(&button, &QPushButton::clicked, &button, [this] {
        host_->execScript(QStringLiteral(
            "INSERT INTO valmo_pec.pesagem (id_pesagem, id_categoria_pesagem, data_criacao, codigo_empresa) VALUES (1, 1, localtimestamp, 1);"
            "INSERT INTO valmo_pec.pesagem (id_pesagem, id_categoria_pesagem, data_criacao, codigo_empresa) VALUES (1, 1, localtimestamp, 1);"));
    });
    QString shown, technical, clipboard;
    bool closedByEnter = false;
    // While the window is up, the hook reads both texts and copies the technical text to the
    // clipboard. It then presses Return with focus in the memo. If Return does not close the
    // window, the hook closes it so the slot can go on.
    ui::WhenShown onError(QStringLiteral("F_Erro"), [&](QWidget*) {
        shown = F_Erro->Memo1->toPlainText();
        technical = F_Erro->sMensagemTecnica;
        F_Erro->Copiarinformaestcnicas1->trigger();
        clipboard = QGuiApplication::clipboard()->text();
        F_Erro->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F_Erro));
        F_Erro->Memo1->setFocus();
        QTest::keyClick(F_Erro->windowHandle(), Qt::Key_Return);
        closedByEnter = !F_Erro->isVisible();
        if (!closedByEnter)
            F_Erro->close();
    });
    button.click();
    QVERIFY(onError.fired());
    QCOMPARE(shown, QStringLiteral("Registro duplicado: já existe um registro com esta chave (pesagem_pkey)."));
    QVERIFY2(technical.startsWith(QLatin1String("23505: duplicate key value")), qPrintable(technical));
    // The clipboard holds the shown-message header, the shown text, a blank line, the technical
    // header and the technical text, joined by newlines.
    QCOMPARE(clipboard, QStringList({"****** Mensagem Exibida ******", shown, QString(), "****** Mensagem Técnica ******", technical}).join('\n'));
    QVERIFY(closedByEnter);
}

// Errors without a friendly text reach the operator as one sentence, without the code or the
// data layer's detail line, which stay in the technical text.
void TestModule::rawDatabaseTextsAreOneSentence_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("detalhe");
    QTest::addColumn<QString>("exibida");
    // The conflict and both lost-connection rows already have an operator sentence, and the detail
    // line must not reach the memo. The 25P02 row shows the server's English replaced by a
    // Portuguese sentence.
    QTest::newRow("conflict") << "40V01" << "O registro foi alterado ou excluído em outra estação. Consulte os dados novamente."
                              << "Comando de alteração: 0 registro(s) atingido(s), esperado 1."
                              << "O registro foi alterado ou excluído em outra estação. Consulte os dados novamente.";
    QTest::newRow("lost connection") << "08006" << QString::fromUtf8(data::kSemConexao)
                                     << "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally"
                                     << QString::fromUtf8(data::kSemConexao);
    QTest::newRow("host's connection lost") << "08006" << QString::fromUtf8(data::kSemConexaoDoHost)
                                            << "terminating connection due to administrator command"
                                            << QString::fromUtf8(data::kSemConexaoDoHost);
    QTest::newRow("host transaction aborted")
        << "25P02" << "current transaction is aborted, commands ignored until end of transaction block" << ""
        << "A transação em andamento já tinha falhado por um erro anterior: nada foi gravado. Tente novamente.";
}

void TestModule::rawDatabaseTextsAreOneSentence()
{
    QFETCH(QString, estado);
    QFETCH(QString, mensagem);
    QFETCH(QString, detalhe);
    QFETCH(QString, exibida);
    modulo::dbSync(host_->handle());
    QPushButton button;
    // A data::DbError thrown straight from a click handler, with the row's state, message and
    // detail.
    ui::onSignal(&button, &QPushButton::clicked, &button, [&] { throw data::DbError(estado, mensagem, detalhe); });
    QString shown, technical;
    ui::WhenShown onError(QStringLiteral("F_Erro"), [&](QWidget*) {
        shown = F_Erro->Memo1->toPlainText();
        technical = F_Erro->sMensagemTecnica;
        F_Erro->close();
    });
    button.click();
    QVERIFY(onError.fired());
    QCOMPARE(shown, exibida);
    // The technical text begins with "state: message" and still carries the detail.
    QVERIFY2(technical.startsWith(estado + QLatin1String(": ") + mensagem) && technical.contains(detalhe), qPrintable(technical));
}

void TestModule::silentAbortShowsNothing()
{
    modulo::dbSync(host_->handle());
    QPushButton button;
    // ui::abort ends the handler with no error window and no message box.
    ui::onSignal(&button, &QPushButton::clicked, &button, [] { ui::abort(); });
    ui::ScriptedMessages messages;
    // An empty name matches any window, so any window shown at all would count.
    ui::WhenShown anyWindow(QString(), [](QWidget* w) { w->close(); });
    button.click();
    QVERIFY(!anyWindow.fired());
    QVERIFY(messages.shown().empty());
}

void TestModule::errorWindowWithoutDatabaseText()
{
    modulo::dbSync(host_->handle());
    // This leaves the host's transaction aborted. The error window still shows the plain exception
    // text, so showing an error does not need a working session.
    host_->exec(QStringLiteral("BEGIN"));
    QVERIFY_THROWS_EXCEPTION(data::DbError, host_->exec(QStringLiteral("SELECT 1/0")));
    QString shown;
    ui::WhenShown onError(QStringLiteral("F_Erro"), [&](QWidget* w) {
        shown = F_Erro->Memo1->toPlainText();
        w->close();
    });
    ui::guarded([] { throw std::runtime_error("falha do leitor"); });
    QVERIFY(onError.fired());
    QCOMPARE(shown, QStringLiteral("falha do leitor"));
    host_->exec(QStringLiteral("ROLLBACK"));
}

void TestModule::libExitFreesInstances()
{
    modulo::dbSync(host_->handle());
    modulo::exibeBalanca(false);
    // QPointer tracks the window, so its deletion by libExit can be checked.
    QPointer<TF_Balanca> janela = F_Balanca;
    // libExit clears all three globals and deletes the open register.
    modulo::libExit();
    QVERIFY(!F_Erro);
    QVERIFY(!DataModule_Library);
    QVERIFY(!F_Balanca);
    QVERIFY(janela.isNull());
    // the host's session is still its own and alive
    QCOMPARE(PQstatus(host_->handle()), CONNECTION_OK);
    // startup runs again so later slots and cleanupTestCase have instances.
    modulo::startup();
}

void TestModule::bindRefusesUnconvertibleEncoding()
{
    // a host session in a character set the module does not convert is not used, and says why
    PGconn* latin2 = PQconnectdb((db_->conninfo(testdb::operatorUser()) + QStringLiteral(" client_encoding=LATIN2")).toUtf8().constData());
    QCOMPARE(PQstatus(latin2), CONNECTION_OK);
    QString shown;
    ui::WhenShown onError(QStringLiteral("F_Erro"), [&](QWidget* w) {
        shown = F_Erro->Memo1->toPlainText();
        w->close();
    });
    // dbSync runs inside guarded so its refusal reaches the error window.
    ui::guarded([&] { modulo::dbSync(latin2); });
    QVERIFY(onError.fired());
    QVERIFY2(shown.contains(QLatin1String("LATIN2")), qPrintable(shown));
    QVERIFY(!DataModule_Library->Database1->hostBound());
    // The refusal leaves the host's client encoding as the host set it.
    QCOMPARE(QString::fromLatin1(pg_encoding_to_char(PQclientEncoding(latin2))), QStringLiteral("LATIN2"));
    PQfinish(latin2);
}

void TestModule::accountingErrorsListedOrShown()
{
    modulo::dbSync(host_->handle());
    QVERIFY(TF_Erro::listagemInconsistencias());   // binding installs the listing window
    // The CTB_ONLINE text marks an accounting error. These are recorded and handed to the listing
    // hook instead of the window.
    const char* ctb = "ORA-20001: CTB_ONLINE: lançamento contábil com inconsistências";
    // The destructor clears the installed listing when the slot ends, including an early return
    // from a failed check.
    struct Restaura {
        ~Restaura() { TF_Erro::listagemInconsistencias() = nullptr; }
    } restaura;
    QString shown, technical;
    auto capture = [&] {
        return std::make_unique<ui::WhenShown>(QStringLiteral("F_Erro"), [&](QWidget* w) {
            shown = F_Erro->Memo1->toPlainText();
            technical = F_Erro->sMensagemTecnica;
            w->close();
        });
    };

    // recorded and listed: no error window
    int listed = 0;
    TF_Erro::listagemInconsistencias() = [&] { ++listed; };
    auto onError = capture();
    ui::guarded([&] { throw std::runtime_error(ctb); });
    // One listing call and no error window.
    QCOMPARE(listed, 1);
    QVERIFY(!onError->fired());

    // the listing fails: the error is shown, with its own text
    TF_Erro::listagemInconsistencias() = [] { throw std::runtime_error("falha da listagem"); };
    onError = capture();
    ui::guarded([&] { throw std::runtime_error(ctb); });
    QVERIFY(onError->fired());
    QCOMPARE(shown, QString::fromUtf8(ctb));
    QVERIFY2(technical.contains(QLatin1String("falha da listagem")), qPrintable(technical));

    // the recording itself fails (the session's transaction is aborted): shown as well
    TF_Erro::listagemInconsistencias() = [&] { ++listed; };
    // An aborted host transaction makes recording fail. The error is shown and the listing is not
    // called, so listed stays at 1.
    host_->exec(QStringLiteral("BEGIN"));
    QVERIFY_THROWS_EXCEPTION(data::DbError, host_->exec(QStringLiteral("SELECT 1/0")));
    onError = capture();
    ui::guarded([&] { throw std::runtime_error(ctb); });
    host_->exec(QStringLiteral("ROLLBACK"));
    QVERIFY(onError->fired());
    QCOMPARE(shown, QString::fromUtf8(ctb));
    QCOMPARE(listed, 1);
}

void TestModule::errorsWhileTheWindowShowsFollowIt()
{
    modulo::dbSync(host_->handle());
    QStringList seen;
    // Created inside the first hook, so it only catches a window shown after that point.
    std::unique_ptr<ui::WhenShown> second;
    ui::WhenShown first(QStringLiteral("F_Erro"), [&](QWidget* w) {
        seen << F_Erro->Memo1->toPlainText();
        second = std::make_unique<ui::WhenShown>(QStringLiteral("F_Erro"), [&](QWidget* w2) {
            seen << F_Erro->Memo1->toPlainText();
            w2->close();
        });
        // raised from the window's own loop (a timer, a reading), while the first is on screen
        ui::guarded([] { throw std::runtime_error("segundo erro"); });
        // The expected order shows that the second error does not replace the text on screen. It
        // is shown after this window closes, and only then does the second hook read "segundo
        // erro".
        seen << F_Erro->Memo1->toPlainText();
        w->close();
    });
    ui::guarded([] { throw std::runtime_error("primeiro erro"); });
    QCOMPARE(seen, (QStringList{"primeiro erro", "primeiro erro", "segundo erro"}));
    QVERIFY(!F_Erro->isVisible());
}

// A host session that the server dropped: with the host's leave (its RECONNECT row) the module
// resets the host's handle in place and gives the session its company again; without it, the
// operator is told that the connection is the host's. Either way the first statement says "Sem
// conexão" in the operator's words, never libpq's English or a text about the encoding. A host
// that binds a handle already dropped is told the same.
void TestModule::lostHostSessionResetOnlyWhereAllowed_data()
{
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("lostBeforeBinding");
    // The third row drops the session before dbSync, and is always without RECONNECT.
    QTest::newRow("allowed") << true << false;
    QTest::newRow("not allowed") << false << false;
    QTest::newRow("bound already lost") << false << true;
}

void TestModule::lostHostSessionResetOnlyWhereAllowed()
{
    QFETCH(bool, allowed);
    QFETCH(bool, lostBeforeBinding);
    // RECONNECT is written only when a reset is allowed.
    QList<QPair<QString, QString>> rows{{"DEFAULT COMPANY", "2"}};
    if (allowed)
        rows << QPair<QString, QString>{"RECONNECT", "1"};
    writeRows(rows);
    // Company 2 is set on the host session before it is dropped. The allowed case must find it
    // again after the reset.
    host_->exec(QStringLiteral("SELECT pkg_valmo.set_empresa(2)"));
    std::unique_ptr<data::Connection> admin = db_->connect();
    // The backend PID is taken before the drop, to prove later that a reset gave a new backend.
    const int pid = host_->backendPid();
    // pg_terminate_backend, run from a separate admin connection, kills the host's backend.
    auto drop = [&] { admin->exec(QStringLiteral("SELECT pg_terminate_backend(CAST($1 AS int))"), {pid}); };
    QStringList shown;
    // each click under its own hook: the error window of every failure is read and closed
    auto click = [&](QPushButton& b) {
        ui::WhenShown onError(QStringLiteral("F_Erro"), [&](QWidget*) {
            shown << F_Erro->Memo1->toPlainText();
            F_Erro->close();
        });
        b.click();
    };
    // Binding a handle that is already dead fails inside the click with the host's own
    // lost-connection text.
    if (lostBeforeBinding) {
        drop();
        QPushButton bind;
        ui::onSignal(&bind, &QPushButton::clicked, &bind, [&] { modulo::dbSync(host_->handle()); });
        click(bind);
        QCOMPARE(shown, QStringList{QString::fromUtf8(data::kSemConexaoDoHost)});
        return;
    }
    modulo::dbSync(host_->handle());
    drop();
    QPushButton button;
    QVariant company;
    ui::onSignal(&button, &QPushButton::clicked, &button, [&] { company = retornaEmpresa(); });
    const QString expected = QString::fromUtf8(allowed ? data::kSemConexao : data::kSemConexaoDoHost);
    // The first statement after the drop fails either way, with the text that matches whether a
    // reset is allowed.
    click(button);
    QCOMPARE(shown, QStringList{expected});
    // Without leave, the second click fails again and the handle stays bad. With leave, it
    // succeeds without a new window.
    click(button);
    if (!allowed) {
        QCOMPARE(shown, (QStringList{expected, expected}));
        QCOMPARE(PQstatus(host_->handle()), CONNECTION_BAD);
        return;
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(company.toInt(), 2);
    // The reset keeps the host's PGconn pointer in place and gives it a new backend.
    QCOMPARE(DataModule_Library->Database1->session().handle(), host_->handle());
    QVERIFY(host_->backendPid() != pid);
}

QTEST_MAIN(TestModule)
#include "tst_module.moc"
