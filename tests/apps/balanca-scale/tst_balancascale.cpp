// balanca-scale as technicians run it: arguments and help, parse on captured streams, and
// simulate feeding the TCP and serial links (the tool's monitor and the module's own socket).
#include "Indicador.h"

#include "platform/widgets/MessageBox.h"
#include "scale/Rotinas.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using balancascale::Formato;

namespace {

// Result of one run: the exit code (-1 when the program did not start or did not exit normally)
// and both streams decoded as UTF-8.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// LC_ALL overrides LANG and every LC_* variable, so the tool's messages and number display depend
// on this argument and not on the machine. The default is C.UTF-8.
QProcessEnvironment ambiente(const QString& locale = QStringLiteral("C.UTF-8"))
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), locale);
    return env;
}

// Gives back a default Run (code -1, empty streams) when the program has not started within 5 s.
// Otherwise it waits up to 60 s for the program to end.
Run roda(const QStringList& args, const QByteArray& entrada = {}, const QProcessEnvironment& env = ambiente())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(BALANCA_SCALE_EXE), args);
    if (!p.waitForStarted(5000))
        return {};
    p.write(entrada);
    // Closing standard input gives "parse" without a FILE an end of input. Without it, that
    // command would wait until the 60 s limit.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A simulator process; the TCP port it listens on comes from its first line on stderr.
class Simulador {
public:
    explicit Simulador(const QStringList& args, const QProcessEnvironment& env = ambiente())
    {
        p_.setProcessEnvironment(env);
        // The simulator's own arguments follow the "simulate" command. The constructor does not
        // wait for any output.
        p_.start(QStringLiteral(BALANCA_SCALE_EXE), QStringList{QStringLiteral("simulate")} + args);
        p_.waitForStarted(5000);
    }
    ~Simulador()
    {
        // terminate sends SIGTERM, which gives the simulator the chance to remove its serial link.
        // serialSimulatorAndMonitor checks that the link is gone.
        if (p_.state() != QProcess::NotRunning) {
            p_.terminate();
            p_.waitForFinished(3000);
        }
    }
    // Waits for the first line on stderr.
    QString primeiraLinha()
    {
        // Up to 100 waits of 100 ms each, about 10 s in all, until a newline has arrived. Text is
        // kept in err_, so later calls give back the same first line.
        for (int i = 0; i < 100 && !err_.contains(QLatin1Char('\n')); ++i) {
            p_.waitForReadyRead(100);
            err_ += QString::fromUtf8(p_.readAllStandardError());
        }
        // This is everything before the first newline, or all that has arrived when no newline
        // came in time.
        return err_.section(QLatin1Char('\n'), 0, 0);
    }
    int portaTcp()
    {
        static const QRegularExpression re(QStringLiteral(" 127\\.0\\.0\\.1:(\\d+) "));
        return re.match(primeiraLinha()).captured(1).toInt();
    }
    QProcess& processo() { return p_; }

private:
    QProcess p_;
    QString err_;
};

QStringList linhas(const QString& out)
{
    // SkipEmptyParts drops the empty piece after the final newline as well as any blank line.
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Index of the first line the pattern finds something in, -1 when none.
qsizetype procura(const QStringList& l, const QString& padrao)
{
    // The pattern is unanchored unless it carries ^ or $, so it may match anywhere in a line.
    const QRegularExpression re(padrao);
    for (qsizetype i = 0; i < l.size(); ++i)
        if (re.match(l.at(i)).hasMatch())
            return i;
    return -1;
}

// The read system calls a process has made so far (syscr of /proc/PID/io), -1 when it is gone.
qint64 leiturasDoSistema(qint64 pid)
{
    // Linux only: /proc/PID/io cannot be opened once the process is gone, and syscr counts its
    // read-type system calls.
    QFile f(QStringLiteral("/proc/%1/io").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("syscr:"))
            return l.mid(6).trimmed().toLongLong();
    return -1;
}

// A monitor process whose output the test reads while it runs.
class Monitor {
public:
    Monitor(const QStringList& args, const QProcessEnvironment& env)
    {
        p_.setProcessEnvironment(env);
        // It runs the "monitor" command. Its output stays in QProcess's buffers until le() moves
        // it into out_ and err_.
        p_.start(QStringLiteral(BALANCA_SCALE_EXE), QStringList{QStringLiteral("monitor")} + args);
        p_.waitForStarted(5000);
    }
    ~Monitor()
    {
        if (p_.state() != QProcess::NotRunning) {
            // kill, not terminate: a monitor started without a duration may still be reading when
            // the test ends.
            p_.kill();
            p_.waitForFinished(3000);
        }
    }
    // Output accumulates, so each call gives back every line since the start, not only new ones.
    // This lets QTRY loops poll it repeatedly.
    QStringList leituras()
    {
        le();
        return linhas(out_);
    }
    const QString& erros()
    {
        le();
        return err_;
    }
    QProcess& processo() { return p_; }

private:
    void le()
    {
        out_ += QString::fromUtf8(p_.readAllStandardOutput());
        err_ += QString::fromUtf8(p_.readAllStandardError());
    }
    QProcess p_;
    QString out_, err_;
};

} // namespace

// Drives the balanca-scale executable through its commands as child processes. It also runs the
// scale module's own TCP reading in this process against a simulator.
class TestBalancaScale : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void badArguments_data();
    void badArguments();
    void helpOfEachCommand_data();
    void helpOfEachCommand();
    void invocations_data();
    void invocations();
    void parseCapturedStream_data();
    void parseCapturedStream();
    void parseReadsBackEveryFormat_data();
    void parseReadsBackEveryFormat();
    void parseLinesWithoutDelimiters();
    void monitorOverTcpSettlesToStable();
    void monitorWithTheDemoArguments();
    void moduleSocketAgainstSimulate();
    void serialSimulatorAndMonitor();
    void monitorSurvivesAHangUp_data();
    void monitorSurvivesAHangUp();
    void monitorFailsWhenTheIndicatorCloses_data();
    void monitorFailsWhenTheIndicatorCloses();
    void simulatorIsRealistic();
    void oneLanguagePerRun_data();
    void oneLanguagePerRun();

private:
    // Builds the environment for one run of oneLanguagePerRun from LANG alone.
    QProcessEnvironment idioma(const QString& lang) const;

    // Built with the test object, before initTestCase changes the default, so it holds the earlier
    // default locale that cleanupTestCase puts back.
    QLocale saved_;
    // Holds the compiled pt_BR.UTF-8 locale for the whole test. It is removed with the object.
    QTemporaryDir locales_;
};

void TestBalancaScale::initTestCase()
{
    // This only changes QLocale in this test process. The children take their language from the
    // environment they are given.
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    // a pt_BR locale of our own (glibc reads it through LOCPATH), whatever the machine has
    QVERIFY(locales_.isValid());
    QProcess localedef;
    // localedef compiles pt_BR with the UTF-8 charmap into the folder pt_BR.UTF-8. That is the
    // layout glibc looks for under LOCPATH.
    localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("pt_BR"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                                  locales_.filePath(QStringLiteral("pt_BR.UTF-8"))});
    QVERIFY2(localedef.waitForFinished(60000), "localedef did not finish");
    // Success is judged by the compiled LC_MESSAGES folder, not by localedef's exit code. The
    // message names the package that supplies the locale sources.
    QVERIFY2(QFileInfo::exists(locales_.filePath(QStringLiteral("pt_BR.UTF-8/LC_MESSAGES"))),
             qPrintable(QStringLiteral("localedef could not make pt_BR.UTF-8 (the locales package): ") + localedef.readAllStandardError()));
}

// The language of a run as a workstation sets it: LANG alone (no LC_* or LANGUAGE from above).
QProcessEnvironment TestBalancaScale::idioma(const QString& lang) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL, any other LC_* and LANGUAGE would override LANG, so every one inherited from the
    // test's environment is removed.
    for (const QString& nome : env.keys())
        if (nome.startsWith(QLatin1String("LC_")) || nome == QLatin1String("LANGUAGE"))
            env.remove(nome);
    env.insert(QStringLiteral("LANG"), lang);
    // C.UTF-8 is built into glibc; only pt_BR needs the locale compiled in initTestCase.
    if (lang.startsWith(QLatin1String("pt_BR")))
        env.insert(QStringLiteral("LOCPATH"), locales_.path());
    return env;
}

void TestBalancaScale::cleanupTestCase()
{
    QLocale::setDefault(saved_);
}

// Every row must end with exit 2, an empty standard output and the row's text somewhere in
// standard error.
void TestBalancaScale::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");

    QTest::newRow("no command") << QStringList{} << "Usage: balanca-scale COMMAND";
    QTest::newRow("unknown command") << QStringList{"weigh"} << "unknown command \"weigh\"";
    QTest::newRow("unknown option") << QStringList{"parse", "--bogus"} << "Unknown option 'bogus'";
    QTest::newRow("unknown field") << QStringList{"parse", "--set", "Nada=1"} << "unknown field Nada";
    QTest::newRow("bad value") << QStringList{"parse", "--set", "CaracterInicio=STX"} << "invalid value for CaracterInicio";
    QTest::newRow("set without equals") << QStringList{"parse", "--set", "Balanca"} << "--set needs FIELD=VALUE";
    QTest::newRow("station without company") << QStringList{"parse", "--station", "X"} << "--station and --company go together";
    QTest::newRow("two files") << QStringList{"parse", "a", "b"} << "one FILE at most";
    QTest::newRow("unknown preset") << QStringList{"parse", "--preset", "filizola"} << "unknown preset \"filizola\"";
    QTest::newRow("unknown locale") << QStringList{"parse", "--locale", "xx_YY"} << "unknown locale";
    QTest::newRow("simulate without link") << QStringList{"simulate"} << "give one of --serial PATH or --tcp PORT";
    // Giving both links is refused with the same message as giving neither.
    QTest::newRow("simulate with both links") << QStringList{"simulate", "--tcp", "1", "--serial", "/tmp/x"}
                                              << "give one of --serial PATH or --tcp PORT";
    QTest::newRow("simulate bad format") << QStringList{"simulate", "--tcp", "0", "--format", "ascii"} << "unknown format \"ascii\"";
    QTest::newRow("simulate bad rate") << QStringList{"simulate", "--tcp", "0", "--rate", "0"} << "--rate needs";
    QTest::newRow("simulate bad duration") << QStringList{"simulate", "--tcp", "0", "--duration", "-1"} << "--duration needs";
    QTest::newRow("simulate bad port") << QStringList{"simulate", "--tcp", "70000"} << "--tcp needs a port number";
    QTest::newRow("monitor without link") << QStringList{"monitor"} << "give --station NAME --company N, --port PATH or --tcp";
    QTest::newRow("monitor bad tcp") << QStringList{"monitor", "--tcp", "localhost"} << "--tcp needs HOST:PORT";
    QTest::newRow("monitor both links") << QStringList{"monitor", "--tcp", "h:1", "--port", "/dev/x"} << "exclude each other";
    QTest::newRow("monitor detection without station")
        << QStringList{"monitor", "--port", "COM1", "--set", "detectar_porta_serial=1"} << "it needs --station";
}

void TestBalancaScale::badArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run r = roda(args);
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    // the message names the command it is about
    if (!args.isEmpty() && QStringList{"parse", "simulate", "monitor"}.contains(args.first()))
        QVERIFY2(r.err.startsWith(QStringLiteral("balanca-scale %1: ").arg(args.first())), qPrintable(r.err));
}

// An out or err pattern of "^$" requires that stream to be empty.
void TestBalancaScale::invocations_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");   // a pattern for standard output
    QTest::addColumn<QString>("err");   // a pattern for standard error

    const QByteArray quadro("\x02" "E018420000000\r");
    QTest::newRow("version") << QStringList{"--version"} << QByteArray() << 0 << "^balanca-scale \\d+\\.\\d+" << "^$";
    QTest::newRow("help") << QStringList{"--help"} << QByteArray() << 0 << "^Usage: balanca-scale COMMAND" << "^$";
    QTest::newRow("unknown command") << QStringList{"weigh"} << QByteArray() << 2 << "^$" << "^balanca-scale: unknown command \"weigh\"";
    // The frame comes on standard input, and the first output line must start with reading number
    // 1 and weight 18420.
    QTest::newRow("parse: a frame") << QStringList{"parse"} << quadro << 0 << "^1\\t18420\\t" << "^$";
    // A file that cannot be read ends with exit 1, apart from usage errors, which give 2.
    QTest::newRow("parse: missing file is a file failure")
        << QStringList{"parse", "/nonexistent/capture.bin"} << QByteArray() << 1 << "^$"
        << "^balanca-scale parse: cannot read /nonexistent/capture.bin";
    QTest::newRow("parse: a folder is a file failure") << QStringList{"parse", "/"} << QByteArray() << 1 << "^$" << "^balanca-scale parse: ";
    // Empty input is not a failure: exit 0, nothing on standard output and one note on standard
    // error.
    QTest::newRow("parse: empty input") << QStringList{"parse"} << QByteArray() << 0 << "^$" << "^balanca-scale parse: the input is empty\n$";
    // The count in the message is the input's length: the start byte plus five characters makes 6.
    QTest::newRow("parse: no complete frame")
        << QStringList{"parse"} << QByteArray("\x02" "E0184") << 0 << "^$" << "^balanca-scale parse: no complete frame in 6 bytes";
    QTest::newRow("simulate: missing script is a file failure")
        << QStringList{"simulate", "--tcp", "0", "--script", "/nonexistent"} << QByteArray() << 1 << "^$"
        << "^balanca-scale simulate: cannot read /nonexistent";
    QTest::newRow("monitor: nobody listening")
        << QStringList{"monitor", "--tcp", "127.0.0.1:1", "--duration", "3"} << QByteArray() << 1 << "^$" << "^balanca-scale monitor: ";
}

void TestBalancaScale::invocations()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run r = roda(args, input);
    QCOMPARE(r.code, code);
    // Both patterns are unanchored unless they carry ^ or $.
    QVERIFY2(QRegularExpression(out).match(r.out).hasMatch(), qPrintable(r.out));
    QVERIFY2(QRegularExpression(err).match(r.err).hasMatch(), qPrintable(r.err));
}

void TestBalancaScale::helpOfEachCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("parse") << "parse";
    QTest::newRow("simulate") << "simulate";
    QTest::newRow("monitor") << "monitor";
}

void TestBalancaScale::helpOfEachCommand()
{
    QFETCH(QString, command);
    // Each command's help must exit 0 and start with its own usage line. It must also list --help
    // and explain the exit codes.
    const Run r = roda({command, QStringLiteral("--help")});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.startsWith(QStringLiteral("Usage: balanca-scale %1 ").arg(command)), qPrintable(r.out));
    QVERIFY(r.out.contains(QLatin1String("--help")));
    QVERIFY(r.out.contains(QLatin1String("Exit codes")));
    // every option of the list is in the usage line
    // (the usage line goes on in lines indented under its first word)
    QString uso;
    // The first line is always taken, since uso is still empty. After it, lines indented by seven
    // spaces are added until the first line that is not indented that way.
    for (const QString& l : r.out.split(QLatin1Char('\n'))) {
        if (!uso.isEmpty() && !l.startsWith(QLatin1String("       ")))
            break;
        uso += l;
    }
    // Matches an option line: leading blanks, an optional short form such as "-s, ", then the long
    // name, which is captured. The multiline mode makes ^ match at every line start.
    static const QRegularExpression opcao(QStringLiteral("^\\s+(?:-\\w, )?(--[\\w-]+)"), QRegularExpression::MultilineOption);
    int opcoes = 0;
    for (auto it = opcao.globalMatch(r.out); it.hasNext();) {
        const QString nome = it.next().captured(1);
        ++opcoes;
        // --help is the one option that need not appear in the usage line.
        if (nome != QLatin1String("--help"))
            QVERIFY2(uso.contains(nome), qPrintable(nome + QLatin1String(" not in: ") + uso));
    }
    // More than one option must be listed, so a help text showing only --help fails.
    QVERIFY(opcoes > 1);
    // the parameters the help explains are --set keys, each named once
    if (command != QLatin1String("simulate")) {
        // This takes the text after the heading. It is empty when the heading is missing, which
        // the next check catches.
        const QString lista = r.out.section(QStringLiteral("Parameters that decide the reading"), 1);
        QVERIFY(!lista.isEmpty());
        // A parameter line is two spaces, one or more keys joined by ", ", then two spaces before
        // the explanation. "  CaracterInicio, CaracterFim  ..." yields two keys.
        static const QRegularExpression chaves(QStringLiteral("^  ([A-Za-z_]+(?:, [A-Za-z_]+)*)  "), QRegularExpression::MultilineOption);
        QStringList vistas;
        for (auto it = chaves.globalMatch(lista); it.hasNext();)
            vistas += it.next().captured(1).split(QStringLiteral(", "));
        // At least 20 keys. Each must be a field that --set accepts and must be explained only
        // once.
        QVERIFY(vistas.size() >= 20);
        for (const QString& c : vistas) {
            QVERIFY2(scale::camposParametros().contains(c), qPrintable(c));
            QCOMPARE(vistas.count(c), 1);
        }
    }
}

void TestBalancaScale::parseCapturedStream_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("expected");

    // a capture with noise, a torn frame and frames cut across reads
    const QByteArray captura = QByteArray("0000\r") + "noise\x02M004210000000\r" + "\x02M0184"
        + "\x02M018380000000\r\x02" "E018420000000\r\x02" "E018420000000\r\x02M-00100000000\r";
    const QStringList generic{"--preset", "generic"};
    // Only the display column follows the locale: pt_BR groups thousands with '.', so 4210 shows
    // as "4.210", while C.UTF-8 shows "4,210".
    QTest::newRow("generic reader, Brazilian display")
        << generic << "pt_BR.UTF-8" << captura
        << QStringList{"1\t4210\t4.210\tunstable", "2\t18380\t18.380\tunstable", "3\t18420\t18.420\tstable",
                       "4\t18420\t18.420\tstable", "5\t18420\t18.420\tunstable\trejected"};
    QTest::newRow("generic reader, C display")
        << generic << "C.UTF-8" << captura
        << QStringList{"1\t4210\t4,210\tunstable", "2\t18380\t18,380\tunstable", "3\t18420\t18,420\tstable",
                       "4\t18420\t18,420\tstable", "5\t18420\t18,420\tunstable\trejected"};
    // Each frame of the capture is 15 bytes, so right(30) keeps the last two. --locale pt_BR
    // overrides the C.UTF-8 environment for the display.
    QTest::newRow("--locale pins the display")
        << QStringList{"--preset", "generic", "--locale", "pt_BR"} << "C.UTF-8" << captura.right(30)
        << QStringList{"1\t18420\t18.420\tstable", "2\t18420\t18.420\tunstable\trejected"};
    // (the last frame's weight is not a number: it keeps the weight, neither repeats nor confirms it)
    QTest::newRow("repetition mode, two decimals")
        << QStringList{"--preset", "generic", "--set", "UtilizaEstabilizacaoBalanca=0", "--set", "QuantidadeVerificacaoPeso=1",
                       "--set", "NumeroDecimais=2"}
        << "pt_BR.UTF-8" << captura.right(45)
        << QStringList{"1\t184.2\t184,20\tunstable", "2\t184.2\t184,20\tstable", "3\t184.2\t184,20\tunstable\trejected"};
    // right(60) keeps the last four frames, which give the four readings below.
    QTest::newRow("TOLEDO model reader, system stability")
        << QStringList{"--preset", "generic", "--set", "TipoRotinaBalanca=T", "--set", "Balanca=TOLEDO", "--set",
                       "PosicoesInicioPeso=2", "--set", "PosicoesInicioEstab=1", "--set", "UtilizaEstabilizacaoBalancao=0",
                       "--set", "QuantidadeVerificacaoPeso=1"}
        << "pt_BR.UTF-8" << captura.right(60)
        << QStringList{"1\t18380\t18.380\tunstable", "2\t18420\t18.420\tunstable", "3\t18420\t18.420\tstable",
                       "4\t100\t100\tunstable"};
    // The second frame's weight field holds no digits. The weight column shows "-", the display
    // keeps 18.420 and the reading is rejected.
    QTest::newRow("model reader: a packet without a weight keeps the display")
        << QStringList{"--preset", "toledo"} << "pt_BR.UTF-8"
        << QByteArray("\x02" "100018420000000\r\x02" "10?ABCDEF000000\r")
        << QStringList{"1\t18420\t18.420\tstable", "2\t-\t18.420\tunstable\trejected"};
}

void TestBalancaScale::parseCapturedStream()
{
    QFETCH(QStringList, args);
    QFETCH(QString, locale);
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, expected);

    // from standard input, and from a file
    const Run r = roda(QStringList{"parse"} + args, stream, ambiente(locale));
    QCOMPARE(r.code, 0);
    QCOMPARE(linhas(r.out), expected);
    QTemporaryDir dir;
    QFile f(dir.filePath("capture.bin"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(stream);
    f.close();
    const Run r2 = roda(QStringList{"parse"} + args + QStringList{f.fileName()}, {}, ambiente(locale));
    QCOMPARE(r2.code, 0);
    QCOMPARE(r2.out, r.out);
}

void TestBalancaScale::parseReadsBackEveryFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("generic") << int(Formato::Generico);
    QTest::newRow("toledo") << int(Formato::Toledo);
    QTest::newRow("lider") << int(Formato::Lider);
}

void TestBalancaScale::parseReadsBackEveryFormat()
{
    // what the simulator sends, its preset reads back: the weight and the stability
    QFETCH(int, format);
    // 96 samples, one every 0.25 s over 24 s of the built-in weighing. Each is encoded by quadro
    // in format f and parsed with that format's preset.
    const Formato f = Formato(format);
    const balancascale::Pesagem pesagem(7);
    QByteArray stream;
    QStringList expected;
    for (int i = 0; i < 24 * 4; ++i) {
        const balancascale::Estado e = pesagem.em(i * 0.25);
        stream += balancascale::quadro(f, e.peso, e.estavel);
        // Weights are written with QString::arg's default form, so a whole weight such as 18420
        // appears without decimals, as parse prints it.
        expected << QStringLiteral("%1\t%2\t%3").arg(i + 1).arg(e.peso).arg(e.estavel ? "stable" : "unstable");
    }
    const Run r = roda({"parse", "--preset", balancascale::nomeDoFormato(f)}, stream);
    QCOMPARE(r.code, 0);
    QStringList got;
    for (const QString& l : linhas(r.out))
        got << l.section(QLatin1Char('\t'), 0, 1) + QLatin1Char('\t') + l.section(QLatin1Char('\t'), 3, 3);
    QCOMPARE(got, expected);
}

void TestBalancaScale::parseLinesWithoutDelimiters()
{
    // no start and stop characters: each line is one chunk (its line end counts for the
    // stability position, not for the weight position); a line with the stable character and no
    // weight keeps the weight but does not confirm it: the reader rejects it
    const QByteArray stream("E 001500\nM 001600\nE 001600\nE\n");
    // Traced on the first line: position 1 is 'E', so it is stable, and the six characters from
    // position 3 are "001500", so the weight is 1500. "M 001600" has no 'E', so it is unstable,
    // and the bare "E" keeps 1600.
    const Run r = roda({"parse", "--set", "CaracterInicio=0", "--set", "CaracterFim=0", "--set", "TipoRotinaBalanca=G", "--set", "PosicoesInicioPeso=3", "--set", "TamanhoString=6",
                        "--set", "PosicoesInicioEstab=1", "--set", "CaracterEstab=E"},
                       stream, ambiente(QStringLiteral("pt_BR.UTF-8")));
    QCOMPARE(r.code, 0);
    QCOMPARE(linhas(r.out), (QStringList{"1\t1500\t1.500\tstable", "2\t1600\t1.600\tunstable", "3\t1600\t1.600\tstable",
                                         "4\t1600\t1.600\tunstable\trejected"}));
}

void TestBalancaScale::monitorOverTcpSettlesToStable()
{
    QTemporaryDir dir;
    QFile script(dir.filePath("script.txt"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Each line is a weight, a state and a number of seconds, the form the Roteiro checks in
    // simulatorIsRealistic confirm. That puts 4 s before the stable 18420, which then lasts well
    // past the monitor's 5.5 s.
    script.write("# empty, a truck climbing, settling, stable\n0 stable 1.5\n6000 motion 1\n15000 motion 1\n"
                 "18420 motion 0.5\n18420 stable 30\n");
    script.close();
    // With --tcp 0, the simulator reports its listening port on its first stderr line. Its 30 s
    // outlast the monitor's run.
    Simulador sim({"--tcp", "0", "--script", script.fileName(), "--rate", "20", "--duration", "30"});
    const int port = sim.portaTcp();
    QVERIFY2(port > 0, qPrintable(sim.primeiraLinha()));

    const Run r = roda({"monitor", "--tcp", QStringLiteral("127.0.0.1:%1").arg(port), "--preset", "generic", "--duration", "5.5"},
                       {}, ambiente(QStringLiteral("pt_BR.UTF-8")));
    QCOMPARE(r.code, 0);
    // The connection message is in Portuguese because LC_ALL is pt_BR.UTF-8 for this run.
    QVERIFY2(r.err.contains(QStringLiteral("conectado a 127.0.0.1:%1").arg(port)), qPrintable(r.err));
    const QStringList l = linhas(r.out);
    QVERIFY2(l.size() >= 30, qPrintable(r.out));
    // Depending on when the connection starts, the first reading is either the stable empty scale
    // or already unstable.
    QVERIFY(l.first().endsWith(QLatin1String("\t0\t0\tstable")) || l.first().contains(QLatin1String("unstable")));
    QVERIFY(l.last().endsWith(QLatin1String("\t18420\t18.420\tstable")));
    // it climbed in motion before it settled
    const qsizetype moving = procura(l, QStringLiteral("\\t(6000|15000)\\t.*\\tunstable$"));
    const qsizetype settled = procura(l, QStringLiteral("\\t18420\\t18\\.420\\tstable$"));
    QVERIFY(moving >= 0);
    QVERIFY(settled > moving);
    // Readings are numbered from 1 with no gap.
    for (qsizetype i = 0; i < l.size(); ++i)
        QCOMPARE(l.at(i).section(QLatin1Char('\t'), 0, 0).toInt(), i + 1);
}

void TestBalancaScale::monitorWithTheDemoArguments()
{
    // the simulator as the demo starts it, the monitor as the README shows it: nothing but the
    // link, and the built-in weighing settles on a truck's gross weight
    Simulador sim({"--tcp", "0", "--format", "generic", "--duration", "0"});
    const int port = sim.portaTcp();
    QVERIFY2(port > 0, qPrintable(sim.primeiraLinha()));
    Monitor monitor({"--tcp", QStringLiteral("127.0.0.1:%1").arg(port)}, ambiente(QStringLiteral("pt_BR.UTF-8")));
    // A reading number, a nonzero weight, any display and "stable", at the start of a line.
    const QString pesoEstavel = QStringLiteral("^\\d+\\t[1-9]\\d*\\t[\\d.]+\\tstable");
    // Polls the accumulated output for up to 25 s. On failure it prints the last 400 characters
    // read.
    QTRY_VERIFY2_WITH_TIMEOUT(procura(monitor.leituras(), pesoEstavel) >= 0, qPrintable(monitor.leituras().join('\n').right(400)),
                              25000);
    const QStringList l = monitor.leituras();
    const qsizetype estavel = procura(l, pesoEstavel);
    // it climbed in motion before it settled
    QVERIFY(procura(l.mid(0, estavel), QStringLiteral("\\t[1-9]\\d*\\t[\\d.]+\\tunstable")) >= 0);
    // Without --duration, the monitor is still running after the stable weight was seen.
    QCOMPARE(monitor.processo().state(), QProcess::Running);
}

void TestBalancaScale::moduleSocketAgainstSimulate()
{
    // the module's own TCP link, as a weighing window drives it, against the simulator
    Simulador sim({"--tcp", "0", "--format", "generic", "--rate", "20", "--duration", "30"});
    const int port = sim.portaTcp();
    QVERIFY(port > 0);
    scale::TParametrizacaoPeriferico p;
    // Starts from the generic preset's parameters, then switches the communication to "I" with the
    // simulator's address and port.
    balancascale::aplicaPreset(Formato::Generico, p);
    p.balancaComunicacao = QStringLiteral("I");
    p.balancaIP = QStringLiteral("127.0.0.1");
    p.balancaIpPorta = port;

    ui::ScriptedMessages messages;
    scale::ClientSocket socket;
    scale::TBalanca balanca;
    scale::configuraBalanca(balanca, p);
    scale::LeituraBalanca leitura;
    leitura.setTempoEspera(p.TempoEspera);
    leitura.setLeitor(scale::leitorSocket(balanca));
    // Each read signal of the socket is passed on to recebe. Every reading it emits is collected
    // in lidas.
    connect(&socket, &scale::ClientSocket::read, &leitura, &scale::LeituraBalanca::recebe);
    QList<scale::LeituraPeso> lidas;
    connect(&leitura, &scale::LeituraBalanca::leitura, this, [&](const scale::LeituraPeso& l) { lidas << l; });

    // The test expects a false result from opening the port against a live simulator.
    QVERIFY(!scale::abrePortaBalanca(socket, p));
    int judged = -1;
    // The connection check answers through the callback. judged starts at -1, so the wait below
    // ends only once the callback reported true.
    scale::verificaConexaoBalanca(socket, [&](bool ativo) { judged = ativo; });
    QTRY_COMPARE_WITH_TIMEOUT(judged, 1, 5000);
    // Nothing may have been recorded in messages while opening and checking the connection.
    QVERIFY(messages.shown().empty());
    QTRY_VERIFY_WITH_TIMEOUT(lidas.size() >= 10, 5000);
    // the simulator starts with the empty scale, stable
    QCOMPARE(lidas.first().peso, 0.0);
    QVERIFY(lidas.first().estavel);
    QCOMPARE(lidas.first().texto, QStringLiteral("0"));
    scale::fechaPortaBalanca(&socket);
}

void TestBalancaScale::serialSimulatorAndMonitor()
{
    QTemporaryDir dir;
    QProcessEnvironment env = ambiente(QStringLiteral("pt_BR.UTF-8"));
    // The serial link and the monitor's port file are created in the temporary folder, so nothing
    // outside the test is touched.
    env.insert(QStringLiteral("BALANCA_SERIAL_DIR"), dir.path());
    env.insert(QStringLiteral("TMPDIR"), dir.path());
    const QString link = dir.filePath(QStringLiteral("COM3"));
    QFile script(dir.filePath("script.txt"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("1000 motion\n1000 motion\n2000 stable\n");
    script.close();
    {
        Simulador sim({"--serial", link, "--format", "toledo", "--script", script.fileName(), "--rate", "20", "--duration", "30"},
                      env);
        // The simulator links COM3 in BALANCA_SERIAL_DIR to a pseudo-terminal and says so on its
        // first line.
        QVERIFY2(sim.primeiraLinha().contains(QLatin1String("COM3 -> /dev/pts/")), qPrintable(sim.primeiraLinha()));
        QVERIFY(QFileInfo(link).isSymLink());

        // The monitor is given just "COM3"; standard error must show the link it found for that
        // name.
        const Run r = roda({"monitor", "--port", "COM3", "--preset", "toledo", "--duration", "2"}, {}, env);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(QStringLiteral("lendo COM3 (%1)").arg(link)), qPrintable(r.err));
        const QStringList l = linhas(r.out);
        QVERIFY2(l.size() >= 10, qPrintable(r.out));
        QVERIFY(procura(l, QStringLiteral("\\t1000\\t1\\.000\\tunstable$")) >= 0);
        QVERIFY(procura(l, QStringLiteral("\\t2000\\t2\\.000\\tstable$")) >= 0);
        // the port file is written when the monitor closes the port, in the temporary folder
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("NORVALIA/PORT.INI"))));

        // a terminated simulator removes its link
        sim.processo().terminate();
        // A terminated simulator must exit normally with code 0.
        QVERIFY(sim.processo().waitForFinished(3000));
        QCOMPARE(sim.processo().exitCode(), 0);
    }
    // exists follows the link and isSymLink does not, so together they also rule out a link left
    // dangling.
    QVERIFY(!QFileInfo::exists(link) && !QFileInfo(link).isSymLink());

    // nothing at the port: the module's message, exit 1
    const Run r = roda({"monitor", "--port", "COM3", "--preset", "toledo", "--duration", "2"}, {}, env);
    // With no link at COM3, the monitor exits with 1 and prints the module's warning.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("[.:: Advertência ::.] Porta de Comunicação parametrizada \"COM3\" não existe ou "
                                           "está indisponível.")),
             qPrintable(r.err));
}

void TestBalancaScale::monitorSurvivesAHangUp_data()
{
    // The same hang-up is tried with TempoEspera 0 and 100.
    QTest::addColumn<int>("delay");
    QTest::newRow("TempoEspera 0") << 0;
    QTest::newRow("TempoEspera 100") << 100;
}

void TestBalancaScale::monitorSurvivesAHangUp()
{
    // the indicator is switched off under the monitor (its pty hangs up), and comes back
    QFETCH(int, delay);
    QTemporaryDir dir;
    QProcessEnvironment env = ambiente(QStringLiteral("pt_BR.UTF-8"));
    env.insert(QStringLiteral("BALANCA_SERIAL_DIR"), dir.path());
    env.insert(QStringLiteral("TMPDIR"), dir.path());
    const QString link = dir.filePath(QStringLiteral("COM5"));
    const QStringList indicador{"--serial", link, "--format", "toledo", "--rate", "20"};
    // Held by pointer so the indicator can be switched off and on again on the same link in
    // mid-test.
    auto sim = std::make_unique<Simulador>(indicador, env);
    QVERIFY2(sim->primeiraLinha().contains(QLatin1String("COM5 -> /dev/pts/")), qPrintable(sim->primeiraLinha()));

    Monitor monitor({"--port", "COM5", "--preset", "toledo", "--set", QStringLiteral("TempoEspera=%1").arg(delay), "--duration", "10"},
                    env);
    QTRY_VERIFY_WITH_TIMEOUT(monitor.leituras().size() >= 3, 5000);

    sim.reset();   // the pty's other end closes: a hang-up
    QTest::qWait(300);
    // it does not spin on the dead line, and goes on running to reopen it
    const qint64 antes = leiturasDoSistema(monitor.processo().processId());
    QTest::qWait(1000);
    const qint64 depois = leiturasDoSistema(monitor.processo().processId());
    QVERIFY2(monitor.processo().state() == QProcess::Running, qPrintable(monitor.erros()));
    QVERIFY(antes >= 0 && depois >= 0);
    QVERIFY2(depois - antes < 200, qPrintable(QStringLiteral("%1 reads in a second").arg(depois - antes)));
    const QString perda = QStringLiteral("A comunicação com a balança na porta \"COM5\" foi interrompida.");
    QVERIFY2(monitor.erros().contains(perda), qPrintable(monitor.erros()));

    // the indicator is back on the same port: readings again
    const qsizetype lidas = monitor.leituras().size();
    sim = std::make_unique<Simulador>(indicador, env);
    QVERIFY(sim->primeiraLinha().contains(QLatin1String("COM5 -> /dev/pts/")));
    QTRY_VERIFY_WITH_TIMEOUT(monitor.leituras().size() >= lidas + 3, 5000);
    QVERIFY2(monitor.erros().contains(QStringLiteral("lendo COM5 (%1) de novo").arg(link)), qPrintable(monitor.erros()));
    const QStringList l = monitor.leituras();
    // Numbering goes on across the loss without restarting or skipping.
    for (qsizetype i = 0; i < l.size(); ++i)
        QCOMPARE(l.at(i).section(QLatin1Char('\t'), 0, 0).toInt(), i + 1);

    // lost again and not back when the time is up: a failure
    sim.reset();
    QVERIFY(monitor.processo().waitForFinished(15000));
    QCOMPARE(monitor.processo().exitCode(), 1);
    QCOMPARE(monitor.erros().count(perda), 2);
}

void TestBalancaScale::monitorFailsWhenTheIndicatorCloses_data()
{
    QTest::addColumn<bool>("readings");
    QTest::newRow("before any reading") << false;
    QTest::newRow("after readings") << true;
}

void TestBalancaScale::monitorFailsWhenTheIndicatorCloses()
{
    // the indicator closes the connection it had accepted: a lost link, whatever came before
    QFETCH(bool, readings);
    // Used only in the "before any reading" row.
    QTcpServer mudo;   // accepts, says nothing, and hangs up a second later
    std::unique_ptr<Simulador> sim;
    int port = 0;
    if (readings) {
        // The simulator's own 2 s duration ends the connection from the indicator's side, after
        // some readings.
        sim = std::make_unique<Simulador>(QStringList{"--tcp", "0", "--format", "generic", "--rate", "20", "--duration", "2"});
        port = sim->portaTcp();
    } else {
        QVERIFY(mudo.listen(QHostAddress::LocalHost));
        port = mudo.serverPort();
        connect(&mudo, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket* c = mudo.nextPendingConnection())
                QTimer::singleShot(1000, c, [c] {
                    c->close();
                    c->deleteLater();
                });
        });
    }
    QVERIFY(port > 0);
    Monitor monitor({"--tcp", QStringLiteral("127.0.0.1:%1").arg(port), "--preset", "generic", "--duration", "20"},
                    ambiente(QStringLiteral("pt_BR.UTF-8")));
    // The monitor must end on the lost link within 10 s, well before its own 20 s.
    QTRY_VERIFY_WITH_TIMEOUT(monitor.processo().state() == QProcess::NotRunning, 10000);
    QVERIFY2(monitor.processo().exitStatus() == QProcess::NormalExit, qPrintable(monitor.erros()));
    QCOMPARE(monitor.processo().exitCode(), 1);
    QVERIFY2(monitor.erros().contains(QStringLiteral("conectado a 127.0.0.1:%1").arg(port)), qPrintable(monitor.erros()));
    QVERIFY2(monitor.erros().contains(QStringLiteral("A comunicação com a balança em \"127.0.0.1:%1\" foi interrompida.").arg(port)),
             qPrintable(monitor.erros()));
    // Readings appear only when the simulator sent frames, and never from the silent server.
    QCOMPARE(monitor.leituras().isEmpty(), !readings);
    // the loss is told once, in the language of the run: the connection line and the loss
    QCOMPARE(linhas(monitor.erros()).size(), 2);
}

void TestBalancaScale::simulatorIsRealistic()
{
    // a truck drives on in motion, settles stable on its gross weight, drives off, and the next
    // one comes with another weight
    const balancascale::Pesagem pesagem(3);
    QVERIFY(pesagem.em(1).estavel);
    QCOMPARE(pesagem.em(1).peso, 0.0);
    QVERIFY(!pesagem.em(5).estavel);
    QVERIFY(pesagem.em(5).peso > 0 && pesagem.em(5).peso < pesagem.pesoBruto(0));
    QVERIFY(!pesagem.em(9).estavel);
    QVERIFY(pesagem.em(12).estavel);
    QCOMPARE(pesagem.em(12).peso, pesagem.pesoBruto(0));
    QVERIFY(!pesagem.em(21).estavel);
    QVERIFY(pesagem.pesoBruto(0) != pesagem.pesoBruto(1));
    // The first 50 gross weights lie between 15000 and 45000 and are multiples of 10.
    for (int k = 0; k < 50; ++k) {
        QVERIFY(pesagem.pesoBruto(k) >= 15000 && pesagem.pesoBruto(k) <= 45000);
        QCOMPARE(std::fmod(pesagem.pesoBruto(k), 10.0), 0.0);
    }
    double anterior = 0;
    // Sampled every 0.5 s from 3 s to 8 s, the climb may fall back by at most 100 between samples.
    for (double t = 3; t < 8; t += 0.5) {   // climbing
        QVERIFY(pesagem.em(t).peso >= anterior - 100);
        anterior = pesagem.em(t).peso;
    }
    QString erro;
    QVERIFY(!balancascale::Roteiro::le(QStringLiteral("100 heavy"), &erro));
    QVERIFY(erro.contains(QLatin1String("line 1")));
    QVERIFY(!balancascale::Roteiro::le(QStringLiteral("# nothing\n"), &erro));
    const auto r = balancascale::Roteiro::le(QStringLiteral("10 stable 1\n20 motion 2\n"), &erro);
    QVERIFY(r);
    // Traced: the first line lasts 1 s, so 0.5 s gives 10 and 1.5 s gives 20. The script ends at 3
    // s and starts again, so 3.5 s gives 10.
    QCOMPARE(r->em(0.5, 0, 0.1).peso, 10.0);
    QCOMPARE(r->em(1.5, 0, 0.1).peso, 20.0);
    QCOMPARE(r->em(3.5, 0, 0.1).peso, 10.0);   // it repeats
    // These fix the exact bytes of one frame per format; parseReadsBackEveryFormat reads them back
    // with each format's preset.
    QCOMPARE(balancascale::quadro(Formato::Toledo, 18420, false), QByteArray("\x02" "180" "018420" "000000" "\r"));
    QCOMPARE(balancascale::quadro(Formato::Lider, 18420, true), QByteArray("\x02" "E018420\x03"));
    QCOMPARE(balancascale::quadro(Formato::Generico, 18420, true), QByteArray("\x02" "E018420000000\r"));
}

void TestBalancaScale::oneLanguagePerRun_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("english");      // what an English run says, each somewhere
    QTest::addColumn<QStringList>("portuguese");   // what a Portuguese run says
    QTest::addColumn<bool>("data");                // standard output is data: the same in both

    const QByteArray rejeitado("\x02" "100018420000000\r\x02" "10?ABCDEF000000\r");
    QTest::newRow("help") << QStringList{"--help"} << QByteArray() << 0
                          << QStringList{"Usage: balanca-scale COMMAND", "Commands:"}
                          << QStringList{"Uso: balanca-scale COMANDO", "Comandos:"} << false;
    QTest::newRow("help of a command") << QStringList{"parse", "--help"} << QByteArray() << 0
                                       << QStringList{"Usage: balanca-scale parse", "Options:", "Arguments:", "Exit codes"}
                                       << QStringList{"Uso: balanca-scale parse", "Opções:", "Argumentos:", "Códigos de saída"} << false;
    QTest::newRow("usage error") << QStringList{"parse", "--preset", "filizola"} << QByteArray() << 2
                                 << QStringList{"unknown preset \"filizola\"", "Try 'balanca-scale parse --help'."}
                                 << QStringList{"formato desconhecido \"filizola\"", "Tente 'balanca-scale parse --help'."} << false;
    QTest::newRow("usage error of the option parser") << QStringList{"monitor", "--bogus"} << QByteArray() << 2
                                                      << QStringList{"Unknown option 'bogus'."}
                                                      << QStringList{"Opção desconhecida 'bogus'."} << false;
    QTest::newRow("parse: missing FILE") << QStringList{"parse", "/nonexistent/capture.bin"} << QByteArray() << 1
                                         << QStringList{"cannot read /nonexistent/capture.bin"}
                                         << QStringList{"não foi possível ler /nonexistent/capture.bin"} << false;
    // (the data columns are no language: stable, unstable, rejected in both)
    QTest::newRow("parse: a rejected frame") << QStringList{"parse", "--preset", "toledo", "--locale", "pt_BR"} << rejeitado << 0
                                             << QStringList{"2\t-\t18.420\tunstable\trejected"}
                                             << QStringList{"2\t-\t18.420\tunstable\trejected"} << true;
    QTest::newRow("parse: no complete frame") << QStringList{"parse"} << QByteArray("\x02" "E0184") << 0
                                              << QStringList{"no complete frame in 6 bytes"}
                                              << QStringList{"nenhum quadro completo em 6 bytes"} << false;
    // the link's own messages: nobody at the port, and a host name that cannot be looked up
    QTest::newRow("monitor: nobody listening") << QStringList{"monitor", "--tcp", "127.0.0.1:1", "--duration", "3"} << QByteArray() << 1
                                               << QStringList{"[.:: Warning ::.] Configured communication port \"127.0.0.1:1\" does not "
                                                              "exist or is unavailable."}
                                               << QStringList{"[.:: Advertência ::.] Porta de Comunicação parametrizada \"127.0.0.1:1\" não "
                                                              "existe ou está indisponível."}
                                               << false;
    QTest::newRow("monitor: bad host name") << QStringList{"monitor", "--tcp", "a..b:5000", "--duration", "3"} << QByteArray() << 1
                                            << QStringList{"Could not open the communication port \"a..b:5000\": Host not found"}
                                            << QStringList{"Não foi possível abrir a porta de comunicação \"a..b:5000\": "} << false;
}

void TestBalancaScale::oneLanguagePerRun()
{
    // the same run under an English and a Portuguese locale: every line, the tool's own and the
    // link's, in the run's language only, once, with its quotes closed
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, code);
    QFETCH(QStringList, english);
    QFETCH(QStringList, portuguese);
    QFETCH(bool, data);

    // Words typical of each language. A run must contain none of the other language's words. The
    // Unicode option lets \b work around accented letters such as in "não".
    static const QRegularExpression ingles(
        QStringLiteral("\\b(the|cannot|Usage|Options|Arguments|Commands|Try|unknown|Unknown|needs|Could|Configured|Warning|not|found)\\b"));
    static const QRegularExpression portugues(
        QStringLiteral("\\b(não|de|da|do|em|Uso|Opções|Argumentos|Comandos|Tente|desconhecid[oa]|Porta|Advertência|arquivo|nenhum)\\b"),
        QRegularExpression::UseUnicodePropertiesOption);
    struct Idioma {
        QString lang;
        QStringList esperado;
        // A reference to the other language's pattern, which must not match the run's output.
        const QRegularExpression& outro;
    };
    QStringList saidas;
    // The C.UTF-8 run must show the English texts and no Portuguese word; the pt_BR.UTF-8 run the
    // reverse.
    for (const Idioma& i : {Idioma{"C.UTF-8", english, portugues}, Idioma{"pt_BR.UTF-8", portuguese, ingles}}) {
        const Run r = roda(args, input, idioma(i.lang));
        const QString tudo = r.out + QLatin1Char('\n') + r.err;
        // Kept in a named QByteArray so the constData pointers handed to the failure messages stay
        // valid.
        const QByteArray onde = (i.lang + QLatin1String(":\n") + tudo).toUtf8();
        QVERIFY2(r.code == code, onde.constData());
        for (const QString& e : i.esperado)
            QVERIFY2(tudo.contains(e), (QStringLiteral("no \"%1\" in ").arg(e).toUtf8() + onde).constData());
        const QRegularExpressionMatch m = i.outro.match(tudo);
        QVERIFY2(!m.hasMatch(), (QStringLiteral("\"%1\" of the other language in ").arg(m.captured()).toUtf8() + onde).constData());
        QStringList vistas;
        // Each non-empty line, from either stream, may appear only once and must hold an even
        // number of double quotes.
        for (const QString& l : tudo.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QVERIFY2(!vistas.contains(l), (QStringLiteral("twice: %1\n").arg(l).toUtf8() + onde).constData());
            vistas << l;
            QVERIFY2(l.count(QLatin1Char('"')) % 2 == 0, (QStringLiteral("a quote left open: %1\n").arg(l).toUtf8() + onde).constData());
        }
        saidas << r.out;
    }
    // Rows whose standard output is data must print exactly the same output under both languages.
    if (data)
        QCOMPARE(saidas.at(1), saidas.at(0));
}

QTEST_GUILESS_MAIN(TestBalancaScale)
#include "tst_balancascale.moc"
