// The loading script (scripts/db-load.sh) drops and creates the module's schemas: it refuses a
// database that holds weighings unless told --replace, and says what it drops.
#include "support/TestDb.h"

#include <QtTest>

class TestDbLoad : public QObject {
    Q_OBJECT
private slots:
    void refusesADatabaseWithWeighings();

private:
    struct Run {
        int exitCode;
        QString output;
    };
    static Run load(const QString& database, const QStringList& options);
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

void TestDbLoad::refusesADatabaseWithWeighings()
{
    testdb::TestDatabase db;
    auto count = [&] {
        auto admin = db.connect();
        return testdb::scalar(*admin, "SELECT count(*) FROM valmo_pec.pesagem").toLongLong();
    };

    // schemas without weighings (as the template leaves them): replaced, and said so
    Run run = load(db.name(), {});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY2(run.output.contains(QLatin1String("valmo_pec")), qPrintable(run.output));

    db.exec(QStringLiteral(R"SQL(
        INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
        INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Frigorífico Um', 1);
        INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao) VALUES (1, 'Geral');
        INSERT INTO valmo_pec.pesagem (id_pesagem, placa, id_categoria_pesagem, data_criacao, codigo_empresa)
             VALUES (1, 'ABC 1234', 1, localtimestamp(0), 1), (2, 'ABC 1D23', 1, localtimestamp(0), 1);
    )SQL"));

    // weighings: refused, nothing dropped, and the message names the database, the weighings and the way out
    run = load(db.name(), {});
    QVERIFY2(run.exitCode != 0, qPrintable(run.output));
    QCOMPARE(count(), 2);
    for (const QString& word : {db.name(), QStringLiteral("2 weighing"), QStringLiteral("--replace"), QStringLiteral("valmo_pec")})
        QVERIFY2(run.output.contains(word), qPrintable(word + QStringLiteral(" missing in: ") + run.output));

    // told to replace: the schemas are new and empty
    run = load(db.name(), {QStringLiteral("--replace")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY2(run.output.contains(QLatin1String("2 weighing")), qPrintable(run.output));
    QCOMPARE(count(), 0);
}

QTEST_GUILESS_MAIN(TestDbLoad)
#include "tst_db_load.moc"
