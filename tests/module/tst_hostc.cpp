// libbalanca.so inside a plain C host process: the host's C locale is its own, and a process
// without any display loads the library and goes on.
#include "support/TestDb.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// Each slot runs the host_c program in a child process with a chosen environment and judges it by
// its exit code and output.
class TestHostC : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void hostNumbersKeepTheirLocale();
    void noDisplay_data();
    void noDisplay();

private:
    // exitCode stays -1 and the strings stay empty until run fills them from the finished child.
    struct Run {
        int exitCode = -1;
        bool crashed = false;
        QString out, err;
    };
    Run run(const QProcessEnvironment& env, const QString& conninfo);

    std::unique_ptr<testdb::TestDatabase> db_;
    // Holds the compiled pt_BR locale for the whole test case, so every child can read it through
    // LOCPATH.
    QTemporaryDir locales_;
};

void TestHostC::initTestCase()
{
    db_ = std::make_unique<testdb::TestDatabase>();
    // a pt_BR locale of our own (glibc reads it through LOCPATH), whatever the machine has
    QVERIFY(locales_.isValid());
    QProcess localedef;
    // localedef compiles pt_BR in UTF-8, whose decimal separator is a comma, into the temporary
    // directory. No system locale package is needed at run time.
    localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("pt_BR"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                                  locales_.filePath(QStringLiteral("pt_BR.UTF-8"))});
    QVERIFY2(localedef.waitForFinished(60000), "localedef did not finish");
    // If the LC_NUMERIC file is there, the locale was built. Otherwise localedef's stderr explains
    // the failure.
    QVERIFY2(QFileInfo::exists(locales_.filePath(QStringLiteral("pt_BR.UTF-8/LC_NUMERIC"))),
             qPrintable(QStringLiteral("localedef could not make pt_BR.UTF-8 (the locales package): ") + localedef.readAllStandardError()));
}

TestHostC::Run TestHostC::run(const QProcessEnvironment& env, const QString& conninfo)
{
    QProcess p;
    p.setProcessEnvironment(env);
    // HOST_C and BALANCA_LIBRARY are paths fixed at compile time. The connection string is
    // host_c's second argument.
    p.start(QStringLiteral(HOST_C), {QStringLiteral(BALANCA_LIBRARY), conninfo});
    Run r;
    // the event loop turns meanwhile (a test's own server may have to answer the host)
    QElapsedTimer relogio;
    relogio.start();
    // The child is polled with qWait for up to 120 s, not with waitForFinished, so this process
    // keeps serving the fake X server of noDisplay.
    while (p.state() != QProcess::NotRunning && relogio.elapsed() < 120000)
        QTest::qWait(20);
    // A child still running at the deadline is killed, so the result reflects the kill rather than
    // a hang.
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

void TestHostC::hostNumbersKeepTheirLocale()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child starts with pt_BR numbers. Offscreen lets it make windows without a display.
    env.insert(QStringLiteral("LOCPATH"), locales_.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const Run r = run(env, db_->conninfo(testdb::operatorUser()));
    QVERIFY2(!r.crashed && r.exitCode == 0, qPrintable(r.out + r.err));
    // host_c prints "numbers ok" only when every printf and strtod check matched before and after
    // each library call.
    QVERIFY2(r.out.contains(QLatin1String("numbers ok")), qPrintable(r.out));
}

void TestHostC::noDisplay_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("reason");
    // reason is a text the child's stderr must contain, next to the general "cannot open windows"
    // message.
    QTest::newRow("no DISPLAY") << QString() << "DISPLAY";
    QTest::newRow("DISPLAY nobody answers") << ":87" << ":87";
    // something listens on the display's port, but it is no X server (it hangs up at once)
    QTest::newRow("DISPLAY whose port answers, no X server") << "@PORT" << "não responde";
}

void TestHostC::noDisplay()
{
    QFETCH(QString, display);
    QFETCH(QString, reason);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Every display and platform variable is dropped, so only the row's DISPLAY decides what the
    // child finds.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    QTcpServer naoX;
    if (display == QLatin1String("@PORT")) {
        // X display N listens on TCP port 6000 + N
        for (quint16 porta = 6050; porta < 6100 && !naoX.isListening(); ++porta)
            naoX.listen(QHostAddress::LocalHost, porta);
        QVERIFY(naoX.isListening());
        // Every connection gets a line that is not X protocol and is then closed.
        connect(&naoX, &QTcpServer::newConnection, &naoX, [&naoX] {
            while (QTcpSocket* s = naoX.nextPendingConnection()) {
                s->write("not X\n");
                s->disconnectFromHost();
            }
        });
        display = QStringLiteral("127.0.0.1:%1").arg(naoX.serverPort() - 6000);
    }
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    const Run r = run(env, db_->conninfo(testdb::operatorUser()));
    // Exit 0 means the library loaded and the C host's numbers never changed.
    QVERIFY2(!r.crashed && r.exitCode == 0, qPrintable(QStringLiteral("exit %1\n").arg(r.exitCode) + r.out + r.err));
    QVERIFY(r.out.contains(QLatin1String("loaded")));
    QVERIFY2(r.err.contains(QStringLiteral("não pode abrir janelas")) && r.err.contains(reason), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TestHostC)
#include "tst_hostc.moc"
