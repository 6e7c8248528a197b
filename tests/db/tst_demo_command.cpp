// The demo command and the cluster script as a newcomer meets them: their usage texts, a taken
// port told in one line, the demo's serial folder in the exported environment, and a second demo
// in the same state folder that refuses instead of breaking the first one. Each case runs the
// real scripts in a state folder of its own (BALANCA_STATE_DIR).
#include "support/TestDb.h"

#include <QtNetwork>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Joins the source tree's scripts folder with a bare file name, so script("pg.sh") gives
// sourceDir() + "/scripts/pg.sh".
QString script(const char* name)
{
    return testdb::sourceDir() + QStringLiteral("/scripts/") + QLatin1String(name);
}

QString buildDir()
{
    // BALANCA_BUILD_DIR is a string macro set at compile time; it is handed to the scripts through
    // env() and used to find the scale tool.
    return QStringLiteral(BALANCA_BUILD_DIR);
}

// A state folder the cluster's owner ("postgres" when we are root) can reach.
struct StateDir {
    // tmp is declared before path because path's initializer reads tmp.path(); the "state"
    // subfolder itself is not created here, so the scripts or the case create it.
    QTemporaryDir tmp;
    QString path;
    StateDir() : path(tmp.path() + QStringLiteral("/state"))
    {
        // A QTemporaryDir is owner-only, so the folder is opened to read and traverse for
        // everyone; otherwise another user could not reach the state folder under it.
        QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                              | QFileDevice::ExeOther);
    }
    // Starts from the whole system environment and adds only the state folder, the build folder
    // and the offscreen platform, so the demo's window needs no display.
    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("BALANCA_STATE_DIR"), path);
        e.insert(QStringLiteral("BALANCA_BUILD_DIR"), buildDir());
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return e;
    }
    // The destructor body runs before tmp is destroyed, so the folder still exists while pg.sh
    // stop runs; a cluster left running would otherwise keep its port after its data folder is
    // gone.
    ~StateDir()
    {
        // whatever a case left running in the folder
        if (QFileInfo::exists(path + QStringLiteral("/pg/data"))) {
            QProcess stop;
            stop.setProcessEnvironment(env());
            stop.start(script("pg.sh"), {QStringLiteral("stop")});
            // The stop is given up to a minute, and its result is not checked.
            stop.waitForFinished(60000);
        }
    }
};

// code stays -1 unless the program ended normally within its time.
struct Run {
    int code = -1;
    QString output;
};

// Standard output and error are merged so that the output keeps the order in which the script
// wrote it; the default timeout is five minutes.
Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env, int timeoutMs = 300000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    // On timeout the program is killed and the output is prefixed with "DID NOT FINISH: ", so a
    // failing check prints why.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.output = QStringLiteral("DID NOT FINISH: ");
    }
    r.output += QString::fromUtf8(p.readAll());
    // A crash or a timeout leaves code at -1, which no case expects.
    if (p.exitStatus() == QProcess::NormalExit && !r.output.startsWith(QLatin1String("DID NOT FINISH")))
        r.code = p.exitCode();
    return r;
}

// A folder of wrappers that note every call of the programs that install, build or run a cluster.
QString wrapPrograms(const QTemporaryDir& tmp, const QString& log)
{
    // Each wrapper goes into a bin folder inside tmp; the caller puts that folder first on PATH.
    const QString bin = tmp.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    for (const char* name : {"apt-get", "dpkg-query", "sudo", "cmake", "ninja", "runuser", "initdb", "pg_ctl", "psql",
                             "createdb"}) {
        // The real program is looked up before the wrapper folder is on PATH, so each wrapper runs
        // the real program rather than calling itself.
        const QString real = QStandardPaths::findExecutable(QLatin1String(name));
        QFile f(bin + QLatin1Char('/') + QLatin1String(name));
        // An empty return tells the caller that the wrappers could not be written.
        if (!f.open(QIODevice::WriteOnly))
            return {};
        // Each wrapper is a sh script that appends its name and arguments to the log and then runs
        // the real program, or exits 127 when there is none. For example, "cmake --build x"
        // appends the line "cmake --build x".
        f.write(QStringLiteral("#!/bin/sh\necho '%1' \"$@\" >> '%2'\n%3\n")
                    .arg(QLatin1String(name), log, real.isEmpty() ? QStringLiteral("exit 127") : QStringLiteral("exec '%1' \"$@\"").arg(real))
                    .toUtf8());
        f.close();
        // Owner read, write and execute permissions are needed so that PATH lookup runs the
        // wrapper.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return bin;
}

// A missing or unreadable file gives an empty string, and the cases rely on that: an absent call
// log compares equal to "".
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Returns the value of the first NAME=value line whose name matches, as an int.
// "BALANCA_SCALE_TCP_PORT= 5021 " gives 5021; an absent name or a value that is not a number gives
// 0.
int settingsPort(const QString& settings, const QString& name)
{
    // With MultilineOption, ^ and $ match at each line of the file, so globalMatch yields one
    // match per setting line.
    static const QRegularExpression line(QStringLiteral("^(\\w+)=(.*)$"), QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(readAll(settings)); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1) == name)
            return m.captured(2).trimmed().toInt();
    }
    return 0;
}

// True only when the connection succeeds within 3 s and the server sends something within 5 s
// more, so a listener that accepts but stays silent does not count.
bool answers(int port)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(port));
    return s.waitForConnected(3000) && (s.bytesAvailable() > 0 || s.waitForReadyRead(5000));
}

// A demo that keeps its window open, in a process group of its own so that the end of the case
// stops the demo, its simulators and its window together.
struct RunningDemo {
    QProcess p;
    QString output;
    // bash is started through setsid so that it leads a process group of its own; the destructor
    // and the last case signal the group whose id is the process's pid.
    explicit RunningDemo(const QProcessEnvironment& env)
    {
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("setsid"), {QStringLiteral("bash"), script("demo.sh"), QStringLiteral("--non-modal")});
    }
    // Each poll waits at most 100 ms for output and appends it. The poll stops early when the demo
    // exits, and the result is true only when the text was seen, so an early exit gives false.
    bool waitFor(const QString& text, int timeoutMs)
    {
        return QTest::qWaitFor([&] {
            p.waitForReadyRead(100);
            output += QString::fromUtf8(p.readAll());
            return output.contains(text) || p.state() == QProcess::NotRunning;
        }, timeoutMs) && output.contains(text);
    }
    // SIGTERM goes to the whole group (negative pid), with 20 s to end, then SIGKILL; a demo that
    // has already ended is left alone.
    ~RunningDemo()
    {
        if (p.state() != QProcess::NotRunning) {
            ::kill(-pid_t(p.processId()), SIGTERM);
            if (!p.waitForFinished(20000)) {
                ::kill(-pid_t(p.processId()), SIGKILL);
                p.waitForFinished();
            }
        }
    }
};

} // namespace

class TestDemoCommand : public QObject {
    Q_OBJECT
private slots:
    void demoHelpDoesNothingElse_data();
    void demoHelpDoesNothingElse();
    void clusterScriptUsage_data();
    void clusterScriptUsage();
    void envFindsTheDemoSerialLink();
    void takenPortToldInOneLine_data();
    void takenPortToldInOneLine();
    void secondDemoLeavesTheFirstAlone();
};

// --help and -h also count when they come after --reload or a host option such as --non-modal.
void TestDemoCommand::demoHelpDoesNothingElse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")};
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")};
    QTest::newRow("after --reload") << QStringList{QStringLiteral("--reload"), QStringLiteral("--help")};
    QTest::newRow("after a host option") << QStringList{QStringLiteral("--non-modal"), QStringLiteral("--help")};
}

// Help must touch nothing: every call through the wrapped programs is logged, so an empty log, an
// empty state folder and no build folder show that only the usage text was printed.
void TestDemoCommand::demoHelpDoesNothingElse()
{
    QFETCH(QStringList, args);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString log = tmp.filePath(QStringLiteral("calls.log"));
    const QString bin = wrapPrograms(tmp, log);
    QVERIFY(!bin.isEmpty());
    const QString state = tmp.filePath(QStringLiteral("state"));
    QVERIFY(QDir().mkpath(state));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("BALANCA_STATE_DIR"), state);
    // The build folder points to a path that does not exist inside tmp, so the folder appearing
    // would show that a build started.
    env.insert(QStringLiteral("BALANCA_BUILD_DIR"), tmp.filePath(QStringLiteral("build")));

    const Run r = run(script("demo.sh"), args, env, 120000);
    QVERIFY2(r.code == 0, qPrintable(r.output));
    QVERIFY2(r.output.startsWith(QLatin1String("usage: scripts/demo.sh")), qPrintable(r.output));
    QVERIFY2(r.output.contains(QLatin1String("--reload")), qPrintable(r.output));
    QCOMPARE(readAll(log), QString());
    // Hidden is included so that a dot-file, such as a lock, would also show.
    QCOMPARE(QDir(state).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("build"))));
}

// Expected exit codes: 2 for usage errors, 0 for --help and for a stop with nothing running, and 1
// for env when there is no cluster.
void TestDemoCommand::clusterScriptUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");
    const QString usage = QStringLiteral("usage: scripts/pg.sh");
    QTest::newRow("no command") << QStringList{} << 2 << usage;
    QTest::newRow("unknown command") << QStringList{QStringLiteral("begin")} << 2 << QStringLiteral("unknown command 'begin'");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << usage;
    QTest::newRow("--dir without folder") << QStringList{QStringLiteral("start"), QStringLiteral("--dir")} << 2 << usage;
    QTest::newRow("stop, nothing running") << QStringList{QStringLiteral("stop")} << 0 << QStringLiteral("no cluster was running");
    QTest::newRow("env, no cluster") << QStringList{QStringLiteral("env")} << 1 << QStringLiteral("no cluster in");
}

void TestDemoCommand::clusterScriptUsage()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, says);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BALANCA_STATE_DIR"), tmp.path());
    // The state folder is the empty temporary folder itself, so there is never a cluster to find.
    const Run r = run(script("pg.sh"), args, env, 60000);
    QVERIFY2(r.code == code, qPrintable(r.output));
    QVERIFY2(r.output.contains(says), qPrintable(r.output));
    // the script's own lines never show
    for (const char* code : {"set -euo", "\"$here", "esac", ";;", "pg_env"})
        QVERIFY2(!r.output.contains(QLatin1String(code)), qPrintable(r.output));
}

// eval "$(scripts/pg.sh env)" and the scale tool reads the demo simulator's COM3 by that name.
void TestDemoCommand::envFindsTheDemoSerialLink()
{
    // Only a pg folder with a port file is made and no cluster is started; the case relies on that
    // being enough for pg.sh env.
    StateDir state;
    QVERIFY(QDir().mkpath(state.path + QStringLiteral("/pg")) && QDir().mkpath(state.path + QStringLiteral("/serial")));
    {
        QFile port(state.path + QStringLiteral("/pg/port"));
        // "5999\n" is five bytes, so the comparison checks that the whole line was written.
        QVERIFY(port.open(QIODevice::WriteOnly) && port.write("5999\n") == 5);
    }
    const QString tool = buildDir() + QStringLiteral("/apps/balanca-scale/balanca-scale");
    QProcess sim;
    sim.setProcessChannelMode(QProcess::MergedChannels);
    // The simulator makes the serial/COM3 link for 30 s, which is long enough for the monitor run
    // below.
    sim.start(tool, {QStringLiteral("simulate"), QStringLiteral("--serial"), state.path + QStringLiteral("/serial/COM3"),
                     QStringLiteral("--duration"), QStringLiteral("30")});
    QVERIFY(sim.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(state.path + QStringLiteral("/serial/COM3")); }, 10000));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // BALANCA_SERIAL_DIR is removed so that the monitor can find COM3 only through what pg.sh env
    // exports.
    env.remove(QStringLiteral("BALANCA_SERIAL_DIR"));
    env.insert(QStringLiteral("BALANCA_STATE_DIR"), state.path);
    // "bash" fills $0, so $1 is pg.sh and $2 is the tool; set -e makes a failing env stop the run
    // before the monitor starts.
    const Run r = run(QStringLiteral("bash"),
                      {QStringLiteral("-c"), QStringLiteral("set -e; eval \"$(\"$1\" env)\"; exec \"$2\" monitor --port COM3 --duration 2"),
                       QStringLiteral("bash"), script("pg.sh"), tool},
                      env, 60000);
    // The simulator is stopped before the checks, because a failing QVERIFY returns early.
    sim.kill();
    sim.waitForFinished();
    QVERIFY2(r.code == 0, qPrintable(r.output));
    // Any non-blank output from the monitor is taken as a reading.
    QVERIFY2(!r.output.trimmed().isEmpty(), "no reading");
}

void TestDemoCommand::takenPortToldInOneLine_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("which");  // the taken port: database or scale
    QTest::newRow("pg.sh start, database port") << QStringLiteral("pg.sh") << QStringLiteral("database");
    QTest::newRow("demo, database port") << QStringLiteral("demo.sh") << QStringLiteral("database");
    QTest::newRow("demo, scale simulator port") << QStringLiteral("demo.sh") << QStringLiteral("scale");
}

void TestDemoCommand::takenPortToldInOneLine()
{
    QFETCH(QString, command);
    QFETCH(QString, which);
    // pg.sh init is run first so that the cluster's port file exists to read.
    StateDir state;
    QVERIFY(state.tmp.isValid());
    const QProcessEnvironment env = state.env();
    const Run init = run(script("pg.sh"), {QStringLiteral("init")}, env);
    QVERIFY2(init.code == 0, qPrintable(init.output));

    // another server on the port: the cluster's own one, or any for the simulator
    QTcpServer other;
    // For the database rows the listener takes the cluster's own port; for the scale row, 0 lets
    // the system choose a free port, and serverPort() gives the port it chose.
    const quint16 wanted = which == QLatin1String("database") ? quint16(readAll(state.path + QStringLiteral("/pg/port")).trimmed().toUInt()) : 0;
    QVERIFY(other.listen(QHostAddress::LocalHost, wanted));
    const QString port = QString::number(other.serverPort());
    const QString settings = state.path + QStringLiteral("/demo.conf");
    QFile conf(settings);
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // Only the scale row puts the taken port into the settings; the database rows write 0 there.
    conf.write(QStringLiteral("BALANCA_OPERATOR_USER=operador\nBALANCA_OPERATOR_PASSWORD=op-1\n"
                              "BALANCA_SUPERVISOR_USER=supervisor\nBALANCA_SUPERVISOR_PASSWORD=sup-1\n"
                              "BALANCA_ADMIN_USER=tecnico\nBALANCA_ADMIN_PASSWORD=adm-1\nBALANCA_STATION=TESTE\n"
                              "BALANCA_SCALE_TCP_PORT=%1\nBALANCA_SCALE_SERIAL=COM3\n")
                   .arg(which == QLatin1String("scale") ? port : QStringLiteral("0"))
                   .toUtf8());
    conf.close();
    // where is the file the message must name: the port file for the database, the settings file
    // for the scale.
    const QString where = which == QLatin1String("database") ? state.path + QStringLiteral("/pg/port") : settings;

    // The temporary from qPrintable lives until the end of the full expression, and script() has
    // copied the name by then. pg.sh gets "start", and demo.sh gets no arguments.
    const Run r = run(script(qPrintable(command)),
                      command == QLatin1String("pg.sh") ? QStringList{QStringLiteral("start")} : QStringList{}, env);
    QVERIFY2(r.code != 0, qPrintable(r.output));
    // The lines are matched by substring, so a line with a longer number that contains the port
    // would also count toward the one line allowed.
    const QStringList lines = r.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(port);
    QVERIFY2(lines.size() == 1, qPrintable(r.output));
    QVERIFY2(lines.first().contains(QLatin1String("taken")) && lines.first().contains(where), qPrintable(r.output));
    QVERIFY2(lines.first().contains(which == QLatin1String("scale") ? QStringLiteral("BALANCA_SCALE_TCP_PORT")
                                                                   : QStringLiteral("scripts/pg.sh port")),
             qPrintable(r.output));
    // These are markers of the server's own log; the user must see the one line only.
    for (const char* serverLog : {"LOG:", "FATAL:", "HINT:", "could not bind"})
        QVERIFY2(!r.output.contains(QLatin1String(serverLog)), qPrintable(r.output));
}

// Two demos in one state folder: the second says in one line that the first runs and fails; the
// first keeps its simulator, its serial link and its logs; once it ends, nothing holds the lock.
void TestDemoCommand::secondDemoLeavesTheFirstAlone()
{
    // The first demo must reach the register within ten minutes, which allows time for setup on a
    // fresh state folder.
    StateDir state;
    QVERIFY(state.tmp.isValid());
    const QProcessEnvironment env = state.env();
    RunningDemo first(env);
    QVERIFY2(first.waitFor(QStringLiteral("demo: opening the weighing register"), 600000), qPrintable(first.output));
    const QString link = state.path + QStringLiteral("/serial/COM3");
    // The port is read from demo.conf, which the case relies on the demo writing.
    const int port = settingsPort(state.path + QStringLiteral("/demo.conf"), QStringLiteral("BALANCA_SCALE_TCP_PORT"));
    QVERIFY(port > 0);
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(link).isSymLink() && QFileInfo::exists(link); }, 20000));
    QVERIFY(QTest::qWaitFor([&] { return answers(port); }, 20000));
    // The link target and the two simulator logs are captured so that they can be compared after
    // the second demo.
    const QString linkTarget = QFileInfo(link).symLinkTarget();
    const QString tcpLog = readAll(state.path + QStringLiteral("/simulate-tcp.log"));
    const QString serialLog = readAll(state.path + QStringLiteral("/simulate-serial.log"));

    RunningDemo second(env);
    // The remaining output is read after the exit, because RunningDemo only reads inside waitFor.
    const bool ended = QTest::qWaitFor([&] { return second.p.state() == QProcess::NotRunning; }, 120000);
    second.output += QString::fromUtf8(second.p.readAll());
    QVERIFY2(ended, qPrintable(second.output));
    QVERIFY2(second.p.exitCode() != 0, qPrintable(second.output));
    const QStringList said = second.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The refusal must be exactly one non-empty line, naming the state folder.
    QVERIFY2(said.size() == 1 && said.first().contains(QLatin1String("already running")) && said.first().contains(state.path),
             qPrintable(second.output));

    QCOMPARE(first.p.state(), QProcess::Running);
    QVERIFY(answers(port));
    QVERIFY(QFileInfo(link).isSymLink() && QFileInfo::exists(link));
    QCOMPARE(QFileInfo(link).symLinkTarget(), linkTarget);
    // The logs may grow but must begin with what they held before, so the second demo neither
    // truncated nor replaced them.
    QVERIFY(readAll(state.path + QStringLiteral("/simulate-tcp.log")).startsWith(tcpLog));
    QVERIFY(readAll(state.path + QStringLiteral("/simulate-serial.log")).startsWith(serialLog));

    // the first demo ends (its window closes): the cluster it started runs on, the lock is free
    ::kill(-pid_t(first.p.processId()), SIGTERM);
    // After this the process is NotRunning, so first's destructor sends no more signals.
    QVERIFY(first.p.waitForFinished(30000));
    // flock -n fails at once if another process holds demo.lock; exit 0 shows that nothing holds
    // it.
    const Run lock = run(QStringLiteral("flock"), {QStringLiteral("-n"), state.path + QStringLiteral("/demo.lock"), QStringLiteral("true")},
                         env, 30000);
    QVERIFY2(lock.code == 0, qPrintable(lock.output));
}

QTEST_GUILESS_MAIN(TestDemoCommand)
#include "tst_demo_command.moc"
