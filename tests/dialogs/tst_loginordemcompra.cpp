// The supervisor's confirmation on a real cluster (passwords checked by scram over TCP): what the
// dialog shows, a confirmed supervisor, a wrong password (the one message, the dialog stays), a
// password typed with capitals, and cancelling after a failure.
#include "dialogs/ConfirmacaoLogin.h"
#include "dialogs/U_LoginOrdemCompra.h"
#include "host/U_Datamodule_Library.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/TestHooks.h"
#include "support/RodaModal.h"
#include "support/TestDb.h"

#include <QLineEdit>
#include <QtTest>

// The slots share one database, the operator's connection and the global DataModule_Library, all
// made in initTestCase.
class TestLoginOrdemCompra : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void confirmaSupervisor();
    void senhaErradaFicaAberto();
    void senhaComMaiusculas();
    void credenciaisSemSenhaOuVazias_data();
    void credenciaisSemSenhaOuVazias();

private:
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> conn_;
};

void TestLoginOrdemCompra::initTestCase()
{
    db_ = std::make_unique<testdb::TestDatabase>();
    conn_ = db_->connect(testdb::operatorUser());
    // The global data module takes the handle of conn_, so the dialogs run in the operator's
    // session and see its user.
    DataModule_Library = new TDataModule_Library();
    DataModule_Library->Database1->attachHandle(conn_->handle());
    // Errors are logged instead of opening a window, which would block a test run.
    ui::setErrorHandler([](const std::exception& e) { qWarning("error window: %s", e.what()); });
}

void TestLoginOrdemCompra::cleanupTestCase()
{
    // The module holds conn_'s handle, so it is deleted before the connection is closed.
    delete DataModule_Library;
    DataModule_Library = nullptr;
    conn_.reset();
    db_.reset();
}

void TestLoginOrdemCompra::confirmaSupervisor()
{
    // Collects the message boxes raised while it lives, so the test can assert on them instead of
    // blocking on them.
    ui::ScriptedMessages mensagens;
    TF_LoginOrdemCompra d;
    QVERIFY(!d.conectou);
    // The dialog is run modally while the lambda drives it; rodaModal returns once the dialog has
    // closed.
    testui::rodaModal<TF_LoginOrdemCompra>(d, [](TF_LoginOrdemCompra& d) {
        // the session's own user, the caret in the password
        QCOMPARE(d.Edit1->text(), testdb::operatorUser());
        QVERIFY(d.Edit2->hasFocus());
        d.Edit1->setText(testdb::supervisorUser());
        d.Edit2->setFocus();
        QTest::keyClicks(d.Edit2, testdb::supervisorPassword());
        QTest::keyClick(d.Edit2, Qt::Key_Return);
    });
    QVERIFY(d.conectou);
    QCOMPARE(d.current_user, testdb::supervisorUser());
    // codigo_user must be the supervisor role's oid in pg_roles, and 331 requires it to be
    // positive.
    QCOMPARE(d.codigo_user, testdb::scalar(*conn_, QStringLiteral("SELECT oid::int8 FROM pg_roles WHERE rolname = :n"),
                                           {{QStringLiteral("n"), testdb::supervisorUser()}}).toLongLong());
    QVERIFY(d.codigo_user > 0);
    QVERIFY(d.Edit2->text().isEmpty());   // nothing of the password stays
    QVERIFY(mensagens.shown().empty());
}

void TestLoginOrdemCompra::senhaErradaFicaAberto()
{
    ui::ScriptedMessages mensagens;
    TF_LoginOrdemCompra d;
    // A wrong password shows exactly one message and leaves the dialog open, with the caret back
    // in the password field; only Escape closes it.
    testui::rodaModal<TF_LoginOrdemCompra>(d, [&](TF_LoginOrdemCompra& d) {
        d.Edit1->setText(testdb::supervisorUser());
        QTest::keyClicks(d.Edit2, QStringLiteral("errada"));
        QTest::keyClick(d.Edit2, Qt::Key_Return);
        QVERIFY(d.isVisible());
        QVERIFY(!d.conectou);
        QVERIFY(d.current_user.isEmpty());
        QCOMPARE(mensagens.texts(), QStringList{QString::fromUtf8("Senha e usuário não combinam !")});
        QVERIFY(d.Edit2->hasFocus());
        QTest::keyClick(d.Edit2, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    });
    QVERIFY(!d.conectou);
    // Closing with Escape counts as a rejection.
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

// A password typed with capitals reaches the database in lower case when as typed it fails.
void TestLoginOrdemCompra::senhaComMaiusculas()
{
    // The process id makes the role name unique, so concurrent runs on the same cluster do not
    // collide.
    const QString papel = QStringLiteral("confirmacao_%1").arg(QCoreApplication::applicationPid());
    db_->exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'segredo42'; GRANT CONNECT ON DATABASE \"%2\" TO %1")
                  .arg(papel, db_->name()));
    // The guard drops the role even when a QVERIFY returns early. The exception is caught because
    // it is raised during the guard's destruction.
    auto remove = qScopeGuard([&] {
        try {
            db_->exec(QStringLiteral("REVOKE CONNECT ON DATABASE \"%2\" FROM %1; DROP ROLE %1").arg(papel, db_->name()));
        } catch (const std::exception& e) {
            qWarning("the test role stays: %s", e.what());
        }
    });
    data::Connection& sessao = *conn_;
    // The stored password is lower case, so the capitalised try is accepted only through a second,
    // lower-cased attempt, and a different password still fails.
    QVERIFY(confirmacao::credenciaisValidas(sessao, papel, QStringLiteral("segredo42")));
    QVERIFY(confirmacao::credenciaisValidas(sessao, papel, QStringLiteral("SeGreDo42")));
    QVERIFY(!confirmacao::credenciaisValidas(sessao, papel, QStringLiteral("segredo43")));
}

void TestLoginOrdemCompra::credenciaisSemSenhaOuVazias_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    QTest::newRow("senha vazia") << testdb::supervisorUser() << QString();
    QTest::newRow("usuário vazio") << QString() << testdb::supervisorPassword();
    QTest::newRow("usuário inexistente") << QStringLiteral("ninguem") << testdb::supervisorPassword();
    // Role names are compared case-sensitively, so the upper-cased supervisor name is refused.
    QTest::newRow("nome em outra caixa") << testdb::supervisorUser().toUpper() << testdb::supervisorPassword();
}

// Nothing but the typed user and password proves anything: an empty password is not looked up
// in a password file or the environment.
void TestLoginOrdemCompra::credenciaisSemSenhaOuVazias()
{
    QFETCH(QString, usuario);
    QFETCH(QString, senha);
    QVERIFY(!confirmacao::credenciaisValidas(*conn_, usuario, senha));
    // An unknown login gives code 0.
    QCOMPARE(confirmacao::codigoUsuario(*conn_, QStringLiteral("ninguem")), 0);
}

QTEST_MAIN(TestLoginOrdemCompra)
#include "tst_loginordemcompra.moc"
