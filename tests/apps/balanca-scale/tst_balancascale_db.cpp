// balanca-scale with a station's parameters from the database: parse and monitor as the
// operator, the station's TCP item against the simulator.
#include "support/TestDb.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Result of one run of the executable. code stays -1 when the process never starts, because roda
// then returns {}, so a start failure also fails the exit-code comparisons.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

} // namespace

// Each test runs the executable as a child process against a throwaway database. A simulator child
// process, started once in initTestCase, serves every test.
class TestBalancaScaleDb : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void parseWithTheStationsSerialItem();
    void monitorTheStationsTcpItem();
    void stationWithoutParameters_data();
    void stationWithoutParameters();

private:
    QProcessEnvironment ambiente() const;
    Run roda(const QStringList& args, const QByteArray& entrada = {}) const;

    std::unique_ptr<testdb::TestDatabase> db_;
    QProcess simulador_;
    // The simulator's listening port, read from its standard error. It stays 0 until initTestCase
    // finds it.
    int porta_ = 0;
};

void TestBalancaScaleDb::initTestCase()
{
    // the simulator first: the station's TCP item points at its port
    simulador_.start(QStringLiteral(BALANCA_SCALE_EXE),
                     {"simulate", "--tcp", "0", "--format", "generic", "--rate", "20", "--duration", "60"});
    QVERIFY(simulador_.waitForStarted(5000));
    QString err;
    for (int i = 0; i < 100 && !err.contains(QLatin1Char('\n')); ++i) {
        simulador_.waitForReadyRead(100);
        err += QString::fromUtf8(simulador_.readAllStandardError());
    }
    // With no match, captured(1) is empty and toInt gives 0, which the next check reports together
    // with the collected standard error.
    porta_ = QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)")).match(err).captured(1).toInt();
    QVERIFY2(porta_ > 0, qPrintable(err));

    // The database is filled only after the port is known. The text ":porta" is replaced by the
    // port, so item 11 (default, TCP) points at the simulator, while item 12 is a serial TOLEDO
    // item with status at 1 and weight at 2.
    db_ = std::make_unique<testdb::TestDatabase>();
    db_->exec(QStringLiteral(R"SQL(
        INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
        INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Um', 1);
        INSERT INTO valmo_pcp.balanca (id_balanca, nome_modelo_balanca, rotina) VALUES (1, 'TOLEDO', 'T'), (2, 'GENERICO', 'G');
        INSERT INTO valmo_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa, balanca, caracter_estab,
                fim_string, inicio_string, mascara_string_peso, numero_decimais, posicoes_estab, posicoes_peso,
                quantidade_verificacao_peso, sleep, tamanho_string, utiliza_estabilizacao_balanca,
                variacao_verificacao_peso, utiliza_estabilizacao_balancao)
             VALUES (1, 'BALANCA01', 1, 'TOLEDO', 'E', 13, 2, '###,###,##0', 0, 2, 3, 3, 100, 6, 1, 10, 1);
        INSERT INTO valmo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca, padrao,
                posicoes_estab, posicoes_peso, comunicacao, ip, ip_porta, porta)
             VALUES (11, 1, 2, 1, NULL, NULL, 'I', '127.0.0.1', :porta, NULL),
                    (12, 1, 1, 0, 1, 2, 'S', NULL, NULL, 'COM3');
    )SQL").replace(QLatin1String(":porta"), QString::number(porta_)));
}

void TestBalancaScaleDb::cleanupTestCase()
{
    // The simulator is stopped and given up to 3 s to exit before the database is dropped.
    simulador_.terminate();
    simulador_.waitForFinished(3000);
    db_.reset();
}

QProcessEnvironment TestBalancaScaleDb::ambiente() const
{
    // PGDATABASE and PGUSER make the child connect to the test database as the operator. LC_ALL
    // pins the Portuguese messages that stationWithoutParameters compares.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGDATABASE"), db_->name());
    env.insert(QStringLiteral("PGUSER"), testdb::operatorUser());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
    return env;
}

Run TestBalancaScaleDb::roda(const QStringList& args, const QByteArray& entrada) const
{
    QProcess p;
    p.setProcessEnvironment(ambiente());
    p.start(QStringLiteral(BALANCA_SCALE_EXE), args);
    if (!p.waitForStarted(5000))
        return {};
    // Closing the write channel after the input lets a child that reads standard input see its
    // end.
    p.write(entrada);
    p.closeWriteChannel();
    // The wait result is not checked; the exit code and output are read whatever happened.
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

void TestBalancaScaleDb::parseWithTheStationsSerialItem()
{
    // item 12: the TOLEDO model reader counting from the STX (weight at +2, status at +1)
    const QByteArray stream = QByteArray("\x02M018380000000\r\x02") + "E018420000000\r";
    // Both frames start with STX. The status character of the second frame is E, which matches
    // caracter_estab 'E', so only that frame is reported as stable.
    const Run r = roda({"parse", "--station", "BALANCA01", "--company", "1", "--item", "12"}, stream);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("1\t18380\t18.380\tunstable\n2\t18420\t18.420\tstable\n"));
    // the default item reads with TBalanca (positions from the start of the text)
    const Run g = roda({"parse", "--station", "BALANCA01", "--company", "1", "--show-parameters"}, stream);
    QCOMPARE(g.code, 0);
    QCOMPARE(g.out, QStringLiteral("1\t18380\t18.380\tunstable\n2\t18420\t18.420\tstable\n"));
    QVERIFY(g.err.contains(QLatin1String("TipoRotinaBalanca=G")));
    QVERIFY(g.err.contains(QStringLiteral("balancaIpPorta=%1").arg(porta_)));
}

void TestBalancaScaleDb::monitorTheStationsTcpItem()
{
    // Monitor reaches item 11 over TCP. The simulator sends 20 readings a second, so 2.5 s must
    // yield at least 10 lines.
    const Run r = roda({"monitor", "--station", "BALANCA01", "--company", "1", "--duration", "2.5"});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.contains(QStringLiteral("conectado a 127.0.0.1:%1").arg(porta_)), qPrintable(r.err));
    const QStringList l = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(l.size() >= 10, qPrintable(r.out));
    // Each line holds a counter, the raw weight, the formatted weight and the stability.
    static const QRegularExpression linha(QStringLiteral("^\\d+\\t\\d+\\t[0-9.]+\\t(stable|unstable)$"));
    for (const QString& s : l)
        QVERIFY2(linha.match(s).hasMatch(), qPrintable(s));
}

void TestBalancaScaleDb::stationWithoutParameters_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown station") << QStringList{"monitor", "--station", "OUTRA", "--company", "1"}
                                     << "a estação de trabalho OUTRA não tem parâmetros de balança na empresa 1";
    QTest::newRow("other company") << QStringList{"parse", "--station", "BALANCA01", "--company", "2", "--item", "12"}
                                   << "a estação de trabalho BALANCA01 não tem parâmetros de balança na empresa 2";
    // the station has parameters, only not this item
    QTest::newRow("unknown item") << QStringList{"parse", "--station", "BALANCA01", "--company", "1", "--item", "99"}
                                  << "a estação de trabalho BALANCA01 não tem o item de parâmetros 99 na empresa 1";
}

void TestBalancaScaleDb::stationWithoutParameters()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run r = roda(args);
    // A station or item without parameters must end with code 1, give the message on standard
    // error and write nothing to standard output.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestBalancaScaleDb)
#include "tst_balancascale_db.moc"
