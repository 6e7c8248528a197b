// The loading script (scripts/db-load.sh) installs or upgrades the module's objects in place: on a
// database that already holds the ERP's schemas and the module's data it drops nothing and loses
// no row, applies each versioned change once, and a second run changes nothing. The demo data
// goes only into a database without weighings (or a demo database, which it replaces).
#include "support/TestDb.h"

#include <QCryptographicHash>
#include <QtTest>

class TestDbLoad : public QObject {
    Q_OBJECT
private slots:
    void upgradesInPlaceKeepingEveryRow();
    void demoDataOnlyIntoAnEmptyDatabase();

private:
    struct Run {
        int exitCode;
        QString output;
    };
    static Run load(const QString& database, const QStringList& options = {});
    // The database's objects as pg_dump writes them, and a digest of every table's rows.
    static QString esquema(const QString& database);
    static QString dados(testdb::TestDatabase& db);
};

TestDbLoad::Run TestDbLoad::load(const QString& database, const QStringList& options)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(testdb::sourceDir() + QStringLiteral("/scripts/db-load.sh"),
            options + QStringList{QStringLiteral("--settings"), qEnvironmentVariable("BALANCA_TEST_SETTINGS"), database});
    if (!p.waitForFinished(120000))
        return {-1, QStringLiteral("db-load did not finish")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

QString TestDbLoad::esquema(const QString& database)
{
    QProcess p;
    p.start(QStringLiteral("pg_dump"), {QStringLiteral("--schema-only"), QStringLiteral("--no-owner"), database});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("pg_dump failed: ") + QString::fromUtf8(p.readAllStandardError());
    // without the random key newer pg_dump versions put around the dump
    QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    linhas.removeIf([](const QString& l) { return l.startsWith(QLatin1String("\\restrict")) || l.startsWith(QLatin1String("\\unrestrict")); });
    return linhas.join(QLatin1Char('\n'));
}

QString TestDbLoad::dados(testdb::TestDatabase& db)
{
    auto admin = db.connect();
    const QStringList tabelas = testdb::scalar(*admin, QStringLiteral(
        "SELECT string_agg(format('%I.%I', n.nspname, c.relname), ' ' ORDER BY n.nspname, c.relname)"
        "  FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
        " WHERE c.relkind = 'r' AND n.nspname NOT IN ('pg_catalog', 'information_schema')"
        "   AND c.relname NOT IN ('balanca_migracao')")).toString().split(QLatin1Char(' '));
    QString todos;
    for (const QString& t : tabelas)
        todos += t + QLatin1Char('=')
                 + testdb::scalar(*admin, QStringLiteral("SELECT count(*) || ':' || coalesce(md5(string_agg(x::text, '|' ORDER BY x::text)), '')"
                                                         "  FROM %1 x").arg(t)).toString()
                 + QLatin1Char('\n');
    return todos;
}

void TestDbLoad::upgradesInPlaceKeepingEveryRow()
{
    testdb::TestDatabase db(testdb::Empresas::ComoCadastradas);
    // An installation of the module's first version (no versioned change applied yet), holding
    // weighings, a trip, load lists and the capture trail, and a table of the ERP the module does
    // not know, in one of the schemas the module shares.
    db.exec(QStringLiteral(R"SQL(
        DROP TABLE valmo_pec.consentimento_liberacao, valmo_pec.captura_declarada, valmo_pec.trilha_escrita,
                   valmo_pcp.parametro_balanca_porta;
        DROP INDEX valmo_pec.pesagem_placa_aberta;
        ALTER TABLE valmo_pec.pesagem_captura DROP CONSTRAINT pesagem_captura_origem_check;
        ALTER TABLE valmo_pec.pesagem_captura ADD CONSTRAINT pesagem_captura_origem_check
            CHECK (origem IN ('BALANCA', 'ARQUIVO', 'DIGITADO', 'FECHAMENTO_MANUAL', 'REABERTURA_MANUAL'));
        DELETE FROM valmo.balanca_migracao;
        CREATE TABLE valmo_pec.tabela_do_erp (id int PRIMARY KEY, texto text);
        INSERT INTO valmo_pec.tabela_do_erp VALUES (1, 'do ERP');
        INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
        INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Frigorífico Um', 1);
        INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao) VALUES (1, 'Geral');
        INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, peso_liquido, id_categoria_pesagem, data_criacao,
                                       codigo_empresa, cancelado, usuario_cancelamento)
             VALUES (1, 'ABC 1234', 40000, 15000, 25000, 1, localtimestamp(0), 1, 0, NULL),
                    (2, 'DEF 5678', 0, 14000, 0, 1, localtimestamp(0), 1, 1, 'operador');
        INSERT INTO valmo_pec.pesagem_item (id_pesagem_item, id_pesagem, peso_saida, peso_entrada, justificativa)
             VALUES (1, 1, 20000, 19000, 'balança parada');
        INSERT INTO valmo_ven.romaneio (sequencial_romaneio, id_pesagem, codigo_empresa, diferenca_peso, usuario_liberacao_peso)
             VALUES (10, 1, 1, 120, 'supervisor');
        INSERT INTO valmo_pec.pesagem_captura (id_pesagem, peso, valor, origem, estavel, estacao, usuario, momento)
             VALUES (1, 'BRUTO', 40000, 'BALANCA', 1, 'B1', 'operador', localtimestamp(0)),
                    (1, 'TARA', 15000, 'DIGITADO', NULL, 'B1', 'operador', localtimestamp(0));
    )SQL"));
    const QString antes = dados(db);
    QVERIFY(antes.contains(QLatin1String("valmo_pec.pesagem_captura=2:")));

    // the upgrade: the versioned changes applied, nothing dropped, every row kept
    Run run = load(db.name());
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY2(run.output.contains(QLatin1String("001_regras_do_banco")), qPrintable(run.output));
    const QString depois = dados(db);
    for (const QString& tabela : antes.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(depois.contains(tabela + QLatin1Char('\n')), qPrintable(tabela));
    auto admin = db.connect();
    QCOMPARE(testdb::scalar(*admin, "SELECT string_agg(versao || ' ' || nome, ',' ORDER BY versao) FROM valmo.balanca_migracao").toString(),
             QStringLiteral("1 001_regras_do_banco,2 002_pesagem_sem_paralelismo"));
    QVERIFY(testdb::scalar(*admin, "SELECT to_regclass('valmo_pec.consentimento_liberacao') IS NOT NULL").toBool());
    // the rules work on the upgraded rows: a weight typed outside the module enters the trail
    db.exec(QStringLiteral("INSERT INTO valmo.usuario_empresa VALUES ('%1', 1);"
                           "INSERT INTO valmo_pec.categoria_pesagem_usuario (id_categoria_pesagem, usuario, permite_alterar_peso_balancao)"
                           " VALUES (1, '%1', 1)").arg(testdb::supervisorUser()));
    auto sup = db.connect(testdb::supervisorUser());
    sup->exec(QStringLiteral("UPDATE valmo_pec.pesagem SET tara = 15100 WHERE id_pesagem = 1"));
    QCOMPARE(testdb::scalar(*admin, "SELECT origem FROM valmo_pec.pesagem_captura WHERE id_pesagem = 1 ORDER BY id_pesagem_captura DESC LIMIT 1")
                 .toString(),
             QStringLiteral("DIGITADO_FORA"));

    // a second run changes nothing: the same objects, the same rows
    const QString objetos = esquema(db.name());
    const QString linhas = dados(db);
    run = load(db.name());
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY2(run.output.contains(QLatin1String("all applied")), qPrintable(run.output));
    QCOMPARE(esquema(db.name()), objetos);
    QCOMPARE(dados(db), linhas);

    // the old option that dropped the schemas is refused, and changes nothing
    run = load(db.name(), {QStringLiteral("--replace")});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(dados(db), linhas);
}

void TestDbLoad::demoDataOnlyIntoAnEmptyDatabase()
{
    testdb::TestDatabase db(testdb::Empresas::ComoCadastradas);
    db.exec(QStringLiteral(R"SQL(
        INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
        INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Frigorífico Um', 1);
        INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao) VALUES (1, 'Geral');
        INSERT INTO valmo_pec.pesagem (id_pesagem, placa, id_categoria_pesagem, data_criacao, codigo_empresa)
             VALUES (1, 'ABC 1234', 1, localtimestamp(0), 1), (2, 'ABC 1D23', 1, localtimestamp(0), 1);
    )SQL"));
    const QString antes = dados(db);
    const Run run = load(db.name(), {QStringLiteral("--demo")});
    QVERIFY2(run.exitCode == 1, qPrintable(run.output));
    for (const QString& word : {db.name(), QStringLiteral("2 weighing"), QStringLiteral("not a demo database")})
        QVERIFY2(run.output.contains(word), qPrintable(word + QStringLiteral(" missing in: ") + run.output));
    QCOMPARE(dados(db), antes);
}

QTEST_GUILESS_MAIN(TestDbLoad)
#include "tst_db_load.moc"
