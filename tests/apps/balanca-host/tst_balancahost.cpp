// balanca-host as a user starts it: what it refuses before opening any window, and that --help
// needs no display.
#include "support/TestDb.h"

#include <QProcess>
#include <QtTest>

// Each row runs the balanca-host executable as a child process, with every display variable
// removed, and checks its exit code and what it printed; no test here opens a window itself.
class TestBalancaHost : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void refusesBeforeAnyWindow_data();
    void refusesBeforeAnyWindow();

private:
    std::unique_ptr<testdb::TestDatabase> db_;
};

// Company 1 exists and company 9 does not, which the "company that does not exist" row relies on.
void TestBalancaHost::initTestCase()
{
    db_ = std::make_unique<testdb::TestDatabase>();
    db_->exec(QStringLiteral("INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');"
                             "INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Um', 1);"));
}

void TestBalancaHost::refusesBeforeAnyWindow_data()
{
    QTest::addColumn<QStringList>("arguments");   // "@DB": the test database's name; "@OFFSCREEN": windows offscreen
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");          // expected in standard output or error
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: balanca-host [options]";
    QTest::newRow("language that does not exist") << QStringList{"--language", "7"} << 2 << "--language is 1 (Portuguese)";
    QTest::newRow("language that is no number") << QStringList{"--language", "pt"} << 2 << "not pt";
    QTest::newRow("company that is no number") << QStringList{"--company", "x"} << 2 << "--company takes a company code";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "bogus";
    // (a window could open here: offscreen)
    QTest::newRow("company that does not exist") << QStringList{"--company", "9", "dbname=@DB", "@OFFSCREEN"} << 2 << "company 9 does not exist";
    QTest::newRow("no display for the window") << QStringList{"dbname=@DB"} << 1 << "no display";
}

void TestBalancaHost::refusesBeforeAnyWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    // The "@DB" marker becomes the real test database name before the arguments reach the program.
    arguments.replaceInStrings(QStringLiteral("@DB"), db_->name());
    // no display at all: whatever is refused must be refused before Qt looks for one
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With all four variables gone, Qt has no display to find, so any row expecting exit 2 shows
    // that the refusal happens before Qt's platform is set up.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        env.remove(QString::fromLatin1(name));
    // removeAll returns how many markers it dropped, so a nonzero count turns on the offscreen
    // platform and keeps "@OFFSCREEN" out of the program's arguments.
    if (arguments.removeAll(QStringLiteral("@OFFSCREEN")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(BALANCA_HOST_EXE), arguments);
    QVERIFY(p.waitForFinished(60000));
    // Both streams are joined, so a row's expected text may appear in either one.
    const QString all = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == exitCode, qPrintable(QStringLiteral("exit %1: ").arg(p.exitCode()) + all));
    QVERIFY2(all.contains(output), qPrintable(all));
    // Not even a Qt warning about the removed runtime folder may appear.
    QVERIFY2(!all.contains(QLatin1String("XDG_RUNTIME_DIR")), qPrintable(all));
}

// A GUI-less main, so the test process itself needs no display.
QTEST_GUILESS_MAIN(TestBalancaHost)
#include "tst_balancahost.moc"
