// The shared routines, each on the session database of a test, with the edge cases that matter.
#include "host/U_Datamodule_Library.h"
#include "host/U_VALMO.h"
#include "support/TestDb.h"

#include "platform/data/Dataset.h"
#include "platform/widgets/DateEdit.h"

#include <QBuffer>
#include <QSettings>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QImage>
#include <QtTest>

// Each slot exercises the shared routines on one test database. init rebinds the library's
// Database1 to a new operator connection before every slot, so each slot starts on a fresh server
// session.
class TestValmo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void companyNameForAllWithoutQuery_data();
    void companyNameForAllWithoutQuery();
    void companyName();
    void userCompanyAndServerTime();
    void companyLogo();
    void stationName_data();
    void stationName();
    void sequence();
    void configuration();
    void sessionParameters();
    void roleGrantedDirectly();
    void clockAndUserInsideHostTransactionAndRole();
    void panelSwitchedByKind();
    void recordModified();
    void lockWaitFromSettings_data();
    void lockWaitFromSettings();

private:
    // Close comes first so Database1 never holds two handles at once. The new connection is kept
    // in conn_ because Database1 only gets its raw handle, which must stay alive while attached.
    // Assigning conn_ destroys the previous connection only after Database1 has been closed.
    void bind(const QString& user);
    // Lives for the whole test case. Every connection, seeding or bound, is opened on it.
    std::unique_ptr<testdb::TestDatabase> db_;
    // Owns the session whose handle is attached to Database1. It is replaced on every bind.
    std::unique_ptr<data::Connection> conn_;
};

void TestValmo::initTestCase()
{
    db_ = std::make_unique<testdb::TestDatabase>();
    // A 20x10 red image encoded as PNG in memory. companyLogo later checks that it decodes back to
    // this size.
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    // A connection without a user name is used only to seed data. Company 1 gets the logo and
    // company 2 ('Sem Logo') gets none, which companyLogo relies on.
    auto admin = db_->connect();
    admin->execScript(QStringLiteral(
        "INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');"
        "INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Frigorífico Açu', 1), (2, 'Sem Logo', 1);"));
    // The PNG bytes travel as a bound parameter. RETURNING 1 lets the update run through scalar,
    // which reads back one value.
    testdb::scalar(*admin, "UPDATE valmo_fis.empresa SET logotipo = :logo WHERE codigo_empresa = 1 RETURNING 1", {{"logo", png}});
    // The module object is created only after the data is seeded. cleanupTestCase deletes it.
    DataModule_Library = new TDataModule_Library();
}

void TestValmo::cleanupTestCase()
{
    // The module goes first, while the connection whose handle Database1 holds still exists.
    delete DataModule_Library;
    DataModule_Library = nullptr;
    conn_.reset();
    db_.reset();
}

void TestValmo::init()
{
    bind(testdb::operatorUser());
}

void TestValmo::bind(const QString& user)
{
    DataModule_Library->Database1->Close();
    conn_ = db_->connect(user);
    DataModule_Library->Database1->attachHandle(conn_->handle());
}

void TestValmo::companyNameForAllWithoutQuery_data()
{
    // Both rows are codes that mean "all companies" and must be answered without touching the
    // database.
    QTest::addColumn<double>("codigo");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -3.0;
}

void TestValmo::companyNameForAllWithoutQuery()
{
    QFETCH(double, codigo);
    // an unbound database pointing nowhere: any query would fail
    DataModule_Library->Database1->Close();
    // connect_timeout=1 keeps any attempt against the bogus host short, so a regression shows as a
    // failure rather than a hang.
    DataModule_Library->Database1->setParams({QStringLiteral("host=/nonexistent"), QStringLiteral("connect_timeout=1")});
    QCOMPARE(retornaNomeEmpresa(codigo), QStringLiteral("<Todas>"));
    // Database1 stays disconnected, so the "<Todas>" answer came without any query.
    QVERIFY(!DataModule_Library->Database1->Connected());
    // Empty params again, so no later connection attempt inherits the bogus host.
    DataModule_Library->Database1->setParams({});
}

void TestValmo::companyName()
{
    // letters a-z upper-cased, accented ones as stored
    QCOMPARE(retornaNomeEmpresa(1), QStringLiteral("FRIGORíFICO AçU"));
    // An unknown code gives a null string, not "<Todas>".
    QCOMPARE(retornaNomeEmpresa(99), QString());
}

void TestValmo::userCompanyAndServerTime()
{
    // The user is the login of the bound operator session.
    QCOMPARE(retornaUsuario(), testdb::operatorUser());
    // No company is known until SetEmpresa runs. The value is a null variant, not zero.
    QVERIFY(retornaEmpresa().isNull());
    DataModule_Library->SetEmpresa(2);
    QCOMPARE(retornaEmpresa(), QVariant(2));
    const QDateTime servidor = retornaDataServidor();
    // Server time comes back truncated to whole seconds. It must still be within 5 s of the local
    // clock.
    QCOMPARE(servidor.time().msec(), 0);
    QVERIFY(qAbs(servidor.secsTo(QDateTime::currentDateTime())) < 5);
}

void TestValmo::companyLogo()
{
    DataModule_Library->SetEmpresa(1);
    const QImage logo = retornaLogotipoEmpresa();
    // Company 1's stored PNG decodes to the seeded 20x10 image.
    QCOMPARE(logo.size(), QSize(20, 10));
    DataModule_Library->SetEmpresa(2);
    // A company with no logo and a company that does not exist (7) both give a null image.
    QVERIFY(retornaLogotipoEmpresa().isNull());
    DataModule_Library->SetEmpresa(7);
    QVERIFY(retornaLogotipoEmpresa().isNull());
}

void TestValmo::stationName_data()
{
    // The computer name hook always returns "pc-balança01". Rows with no ClientName, a blank one,
    // Console (even padded), a font name, three letters, a question mark or ÿ fall back to it.
    // Only "abcd" and "balanca09" are taken as station names. Upper-casing touches only a-z, so ç
    // stays lower-case.
    QTest::addColumn<QString>("clientName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("not set") << QString() << "PC-BALANçA01";
    QTest::newRow("blank") << "   " << "PC-BALANçA01";
    QTest::newRow("Console") << "Console" << "PC-BALANçA01";
    QTest::newRow("Console with blanks") << " Console " << "PC-BALANçA01";
    QTest::newRow("font name") << "MS Sans Serif" << "PC-BALANçA01";
    QTest::newRow("three letters") << "abc" << "PC-BALANçA01";
    QTest::newRow("question mark") << "term?nal" << "PC-BALANçA01";
    QTest::newRow("y with diaeresis") << "termÿnal" << "PC-BALANçA01";
    QTest::newRow("four letters") << "abcd" << "ABCD";
    QTest::newRow("nine letters and digits") << "balanca09" << "BALANCA09";
}

void TestValmo::stationName()
{
    QFETCH(QString, clientName);
    QFETCH(QString, expected);
    // The computer name comes from this hook instead of the machine. It is cleared at the end of
    // the slot.
    setNomeComputador([] { return QStringLiteral("pc-balança01"); });
    // A null row means the variable must be absent, which is a different case from the blank row.
    if (clientName.isNull())
        qunsetenv("ClientName");
    else
        qputenv("ClientName", clientName.toUtf8());
    QCOMPARE(retornaNomeEstacao(), expected);
    // Unset again so the next row and later slots start without it.
    qunsetenv("ClientName");
    setNomeComputador(nullptr);
}

void TestValmo::sequence()
{
    // Leading and trailing blanks are trimmed. b equal to a + 1 shows both calls advanced the same
    // sequence.
    const double a = retornaSequencia(QStringLiteral("  VALMO_PEC.SQ_PESAGEM "));
    const double b = retornaSequencia(QStringLiteral("VALMO_PEC.SQ_PESAGEM"));
    QCOMPARE(b, a + 1);
    try {
        retornaSequencia(QStringLiteral("  VALMO_PEC.SQ_NAO_EXISTE  "));
        QFAIL("a missing sequence gave a number");
    } catch (const std::exception& e) {
        // The error text names the trimmed sequence name.
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Sequence VALMO_PEC.SQ_NAO_EXISTE não existe!"));
    }
    // a name is a name, never SQL
    QVERIFY_THROWS_EXCEPTION(std::exception, retornaSequencia(QStringLiteral("valmo_pec.sq_pesagem'); drop table x; --")));
}

void TestValmo::configuration()
{
    // empty table: not configured
    QVERIFY(retornaConfiguracao(QStringLiteral("LAYOUT_TICKET_BALANCAO")).isNull());
    // One row with three of the known columns. Each read below picks one column of that single
    // row.
    db_->exec(QStringLiteral("INSERT INTO valmo.config_valmo (calculo_faturamento, layout_ticket_balancao, utiliza_validacao_carga_exped)"
                             " VALUES ('METODO_C', 'LAYOUT_B', 1)"));
    QCOMPARE(retornaConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString(), QStringLiteral("METODO_C"));
    QCOMPARE(retornaConfiguracao(QStringLiteral("LAYOUT_TICKET_BALANCAO")).toString(), QStringLiteral("LAYOUT_B"));
    // A lower-case name is accepted. This column exists but was not filled, so it reads as null.
    QVERIFY(retornaConfiguracao(QStringLiteral("arquivo_balancao")).isNull());
    // A numeric column comes back as a number, 1.0.
    QCOMPARE(retornaConfiguracao(QStringLiteral("UTILIZA_VALIDACAO_CARGA_EXPED")).toDouble(), 1.0);
    // anything but the known columns never reaches the SQL text
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, retornaConfiguracao(QStringLiteral("id, pg_sleep(5) AS x")));
    // A bare column name outside the accepted set is refused just like an injected expression.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, retornaConfiguracao(QStringLiteral("ID")));
    // db_ lives across slots, so the table is emptied for the ones that follow.
    db_->exec(QStringLiteral("DELETE FROM valmo.config_valmo"));
}

void TestValmo::sessionParameters()
{
    // Two rows carry the *BDE* prefix and one lacks its leading asterisk, so it must be left
    // alone.
    conn_->execScript(QStringLiteral(
        "INSERT INTO valmo.valmo_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 2);"
        "INSERT INTO valmo.valmo_session (name, c_value, n_value) VALUES ('*BDE*DEFAULT COMPANY', '2', 1);"
        "INSERT INTO valmo.valmo_session (name, c_value, n_value) VALUES ('BDE*OUTRO', 'x', 0);"));
    // The prefix is stripped. Rows come in n_value order (DEFAULT COMPANY is 1, LANGUAGE is 2) as
    // name=value lines joined by newlines.
    QCOMPARE(lerParametrosSessao(), QStringLiteral("DEFAULT COMPANY=2\nLANGUAGE=3"));
    // Reading consumes the prefixed rows. Only the unprefixed row remains.
    QCOMPARE(testdb::scalar(*conn_, "SELECT count(*) FROM valmo.valmo_session WHERE name LIKE '*BDE*%'").toLongLong(), 0);
    QCOMPARE(testdb::scalar(*conn_, "SELECT count(*) FROM valmo.valmo_session").toLongLong(), 1);
    // A second read finds nothing left and returns an empty string.
    QCOMPARE(lerParametrosSessao(), QString());
}

void TestValmo::roleGrantedDirectly()
{
    // The operator holds VALMO_USER by a direct grant but not VALMO_ADMIN.
    QVERIFY(verificaRoleUsuario(QStringLiteral("VALMO_USER")));
    QVERIFY(!verificaRoleUsuario(QStringLiteral("VALMO_ADMIN")));
    // Rebinding as the admin user changes which grants are checked.
    bind(testdb::adminUser());
    QVERIFY(verificaRoleUsuario(QStringLiteral("VALMO_ADMIN")));
    // held only through valmo_admin, not granted directly
    QVERIFY(!verificaRoleUsuario(QStringLiteral("VALMO_USER")));
}

void TestValmo::clockAndUserInsideHostTransactionAndRole()
{
    // the host keeps a transaction open and sets a role of its own
    conn_->execScript(QStringLiteral("BEGIN; SET LOCAL ROLE valmo_user;"));
    // Even under SET LOCAL ROLE, the user reported is still the operator's login, not the role.
    QCOMPARE(retornaUsuario(), testdb::operatorUser());
    QVERIFY(verificaRoleUsuario(QStringLiteral("VALMO_USER")));
    // Inside one transaction the server's transaction timestamp would not move. After a 1.1 s
    // sleep the second reading must still be later, so the routine reads the current clock.
    const QDateTime antes = retornaDataServidor();
    testdb::scalar(*conn_, QStringLiteral("SELECT pg_sleep(1.1)::text"));
    const QDateTime depois = retornaDataServidor();
    QVERIFY2(depois > antes, qPrintable(antes.toString(Qt::ISODate) + QLatin1Char(' ') + depois.toString(Qt::ISODate)));
    QCOMPARE(depois.time().msec(), 0);
    // Ends the host's transaction, which also drops the local role.
    conn_->rollback();
}

void TestValmo::panelSwitchedByKind()
{
    // The panel holds one widget of each handled kind. A group box nests a second line edit and a
    // tool button, to show that the switch reaches nested children.
    QWidget panel;
    auto* edit = new QLineEdit(&panel);
    auto* date = new ui::DateEdit(&panel);
    auto* memo = new QPlainTextEdit(&panel);
    auto* button = new QPushButton(&panel);
    auto* check = new QCheckBox(&panel);
    auto* combo = new QComboBox(&panel);
    auto* label = new QLabel(&panel);
    auto* group = new QGroupBox(&panel);
    auto* inner = new QLineEdit(group);
    auto* innerButton = new QToolButton(group);
    // With false, line edits become read-only but stay enabled, and the DateEdit is disabled
    // instead. Memos, buttons, check boxes and combos are disabled, nested ones included. Labels
    // and group boxes are left as they were.
    habilitaComponentes(&panel, false);
    QVERIFY(edit->isReadOnly() && edit->isEnabled());
    QVERIFY(inner->isReadOnly() && inner->isEnabled());
    QVERIFY(!date->isEnabled() && !date->isReadOnly());
    for (QWidget* w : {static_cast<QWidget*>(memo), static_cast<QWidget*>(button), static_cast<QWidget*>(check),
                       static_cast<QWidget*>(combo), static_cast<QWidget*>(innerButton)})
        QVERIFY2(!w->isEnabled(), w->metaObject()->className());
    QVERIFY(label->isEnabled() && group->isEnabled());
    // true undoes each of those changes.
    habilitaComponentes(&panel, true);
    QVERIFY(!edit->isReadOnly() && !inner->isReadOnly() && date->isEnabled() && memo->isEnabled() && innerButton->isEnabled());
}

void TestValmo::recordModified()
{
    // The dataset runs on the bound test session.
    data::Dataset ds(*conn_);
    // A null dataset and a dataset that was never opened both count as not modified.
    QVERIFY(!registroModificado(nullptr));
    QVERIFY(!registroModificado(&ds));
    ds.setSql(QStringLiteral("SELECT 1::numeric id, 'a'::text nome, NULL::text obs"));
    ds.open();
    QVERIFY(!registroModificado(&ds));
    ds.edit();
    // Writing back the value a field already holds is not a modification.
    ds.setValue("nome", "a");
    QVERIFY(!registroModificado(&ds));
    // NULL to "x" is one.
    ds.setValue("obs", "x");
    QVERIFY(registroModificado(&ds));
    ds.cancel();
    // A freshly inserted row with no values set counts as unmodified until a field is written.
    ds.insert();
    QVERIFY(!registroModificado(&ds));
    ds.setValue("nome", "b");
    QVERIFY(registroModificado(&ds));
    ds.cancel();
}

// A save waits [Gravacao] espera_bloqueio seconds for a record another station holds (5 without
// the setting or with a value that is no number of seconds, 600 at most).
void TestValmo::lockWaitFromSettings_data()
{
    // An invalid variant means no settings file is written at all. An empty string means the file
    // exists without the key.
    QTest::addColumn<QVariant>("valor");   // invalid: no settings file
    QTest::addColumn<int>("segundos");
    QTest::newRow("no settings file") << QVariant() << 5;
    QTest::newRow("setting absent") << QVariant(QString()) << 5;
    QTest::newRow("7 seconds") << QVariant(7) << 7;
    // Zero is not a usable wait and falls back to 5. 9999 is capped at 600.
    QTest::newRow("zero") << QVariant(0) << 5;
    QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << 5;
    QTest::newRow("too long") << QVariant(9999) << 600;
}

void TestValmo::lockWaitFromSettings()
{
    QFETCH(QVariant, valor);
    QFETCH(int, segundos);
    QTemporaryDir dir;
    // The path is always set in the variable, even in the row where no file is ever written.
    const QString arquivo = dir.filePath(QStringLiteral("balanca.ini"));
    if (valor.isValid()) {
        QSettings ini(arquivo, QSettings::IniFormat);
        // dbname is written so the file exists even in the row that leaves espera_bloqueio out.
        ini.setValue(QStringLiteral("Data_Base/dbname"), QStringLiteral("x"));
        if (!valor.toString().isEmpty())
            ini.setValue(QStringLiteral("Gravacao/espera_bloqueio"), valor);
    }
    // The caller's value is saved and restored once the row ends.
    const QByteArray antes = qgetenv("BALANCA_SETTINGS");
    qputenv("BALANCA_SETTINGS", arquivo.toUtf8());
    QCOMPARE(TDataModule_Library::esperaBloqueio(), segundos);
    TDataModule_Library modulo;
    // A new module applies the same setting as its session lock timeout in milliseconds, for
    // example 7 s gives 7000.
    QCOMPARE(modulo.Database1->session().lockTimeout(), segundos * 1000);
    qputenv("BALANCA_SETTINGS", antes);
}

QTEST_MAIN(TestValmo)
#include "tst_valmo.moc"
