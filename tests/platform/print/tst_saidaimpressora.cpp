// Raw printer output: the bytes reach a file or device path exactly; a CUPS queue gets them
// through `lp -o raw`, checked against stand-ins for lp and lpstat placed first on PATH (their
// arguments, standard input, failures and a hang) and against a private cupsd whose socket queue
// delivers the job to a listener here.
#include "platform/print/SaidaImpressora.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <memory>
#include <optional>
#include <stdexcept>

using impressao::Destino;
using namespace std::chrono_literals;

// Registers std::optional<Destino> with the meta-type system so QTest::addColumn and QFETCH can
// carry it in the destinoComoTexto rows, where an empty optional marks text that must not parse.
Q_DECLARE_METATYPE(std::optional<Destino>)

namespace {

// Every byte value from 0 to 255 once, in order, followed by a few control bytes and text, so any
// dropped null, changed line ending or altered high byte makes the received bytes differ.
QByteArray todosOsBytes()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    return b + "\x1b@ticket\r\n\x0c";
}

// Writes conteudo over whatever the file held, since WriteOnly truncates; a failed open is
// recorded as a test failure with the path in the message and returns from this helper only.
void escreve(const QString& caminho, const QByteArray& conteudo, bool executavel = false)
{
    QFile f(caminho);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(caminho));
    f.write(conteudo);
    f.close();
    // Execute bits are added after closing so the fake lp and lpstat scripts can be run through
    // their #!/bin/sh line.
    if (executavel)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

// Returns the text "<missing>" instead of an empty array when the file cannot be opened, so an
// absent file never compares equal to empty expected content; lpTravadoEEncerrado checks for it
// explicitly.
QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// The error text of what f throws, or nothing when it does not throw.
template <typename F>
std::optional<QString> erroDe(F&& f)
{
    // Only std::runtime_error and its subclasses are caught; any other exception leaves this
    // helper and ends the test function.
    try {
        f();
    } catch (const std::runtime_error& e) {
        return QString::fromStdString(e.what());
    }
    return std::nullopt;
}

// Listening on port 0 makes the system pick a free port; the server is destroyed on return,
// releasing the port so cupsd can take it next.
int portaLivre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// A cupsd of our own, on a free port, with its files in a temporary folder.
class CupsPrivado {
public:
    // Returns true only once cupsd accepts a TCP connection on its port; on any failure it fills
    // erro, and the exact text "cupsd is not installed" is what cupsPrivado compares against to
    // skip instead of failing.
    bool inicia(QString& erro)
    {
        // lpadmin usually lives in /usr/sbin, which may be missing from PATH, so that folder is
        // searched second.
        lpadmin_ = QStandardPaths::findExecutable(QStringLiteral("lpadmin"));
        if (lpadmin_.isEmpty())
            lpadmin_ = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin")});
        if (!QFile::exists(QStringLiteral("/usr/sbin/cupsd")) || lpadmin_.isEmpty()) {
            erro = QStringLiteral("cupsd is not installed");
            return false;
        }
        const QString d = dir_.path();
        // QTemporaryDir creates its folder readable only by its owner; opening it to group and
        // others lets cupsd reach its files when it runs as the lp user set below.
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                     | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        for (const char* sub : {"spool", "tmp", "cache", "state", "log"})
            QDir(d).mkpath(QString::fromLatin1(sub));
        porta_ = portaLivre();
        // The server listens only on loopback at the chosen port, asks for no authentication and
        // leaves every location open, so lp, lpstat and lpadmin work without credentials.
        escreve(d + "/cupsd.conf", QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nDefaultAuthType None\nBrowsing Off\nWebInterface No\n"
                                                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                                       .arg(porta_)
                                       .toUtf8());
        // Every root, spool, temp, cache, state and log path points into the temporary folder,
        // while ServerBin and DataDir use the system's installed CUPS programs and data.
        QString arquivos = QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
                                          "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                                          "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                               .arg(d);
        // Only when the test runs as root does cupsd get the lp user and group with root as system
        // group; for a normal user these lines are left out.
        if (geteuid() == 0)
            arquivos += QStringLiteral("User lp\nGroup lp\nSystemGroup root\n");
        escreve(d + "/cups-files.conf", arquivos.toUtf8());
        // Merging stdout and stderr lets the single readAll() in the failure message collect
        // everything cupsd printed.
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps cupsd in the foreground, so this QProcess owns it and the destructor can stop
        // it; -c and -s select the two files just written.
        cupsd_.start(QStringLiteral("/usr/sbin/cupsd"), {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
        if (!cupsd_.waitForStarted(5000)) {
            erro = cupsd_.errorString();
            return false;
        }
        // At most 100 tries, each waiting up to 100 ms for a connection and then 50 ms, so about
        // 15 seconds in all; the loop stops early if cupsd has already exited.
        for (int i = 0; i < 100; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, quint16(porta_));
            if (s.waitForConnected(100))
                return true;
            if (cupsd_.state() == QProcess::NotRunning)
                break;
            QTest::qWait(50);
        }
        erro = QStringLiteral("cupsd did not answer: ") + QString::fromLocal8Bit(cupsd_.readAll()) + le(d + "/log/error_log");
        return false;
    }

    QString lpadmin() const { return lpadmin_; }
    // The host:port form that CUPS_SERVER takes, so CUPS client commands started from this process
    // reach the private server.
    QByteArray servidor() const { return "127.0.0.1:" + QByteArray::number(porta_); }
    QString log() const { return QString::fromLocal8Bit(le(dir_.path() + "/log/error_log")); }

    // Sends SIGTERM first and waits up to 5 seconds, then kills and waits again, so the server is
    // gone before the temporary folder is removed.
    ~CupsPrivado()
    {
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(5000)) {
                cupsd_.kill();
                cupsd_.waitForFinished(5000);
            }
        }
    }

private:
    // Declared before cupsd_ so it is destroyed after it: the process ends before its folder and
    // logs are deleted.
    QTemporaryDir dir_;
    QProcess cupsd_;
    QString lpadmin_;
    int porta_ = 0;
};

} // namespace

// Each test function, and each data row, gets a fresh temporary folder from init; cleanup restores
// PATH and drops CUPS_SERVER so fake commands and the private server do not leak into later tests.
class TestSaidaImpressora : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void destinoComoTexto_data();
    void destinoComoTexto();
    void arquivoRecebeOsBytes();
    void caminhoSemGravacao_data();
    void caminhoSemGravacao();
    void semDestino();
    void lpRecebeArgumentosEBytes();
    void lpFalha_data();
    void lpFalha();
    void lpTravadoEEncerrado();
    void lpAusente();
    void filas_data();
    void filas();
    void filasSemLpstat();
    void cupsPrivado();

private:
    // lp and lpstat stand-ins in bin_, first on PATH; what they saw goes to files in the same folder
    void instalaFalsos();
    // Path inside the current test's folder, where the fake commands write args, stdin and pid and
    // look for the falha, trava and lpstat_* flag files.
    QString arquivo(const char* nome) const { return tmp_->filePath(QString::fromLatin1(nome)); }

    std::unique_ptr<QTemporaryDir> tmp_;
    QByteArray pathOriginal_;
};

void TestSaidaImpressora::init()
{
    tmp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp_->isValid());
    // Saved before any test changes PATH, so cleanup and instalaFalsos build on the real value.
    pathOriginal_ = qgetenv("PATH");
}

void TestSaidaImpressora::cleanup()
{
    qputenv("PATH", pathOriginal_);
    qunsetenv("CUPS_SERVER");
    tmp_.reset();
}

// The fake lp writes each argument on its own line to args and copies its standard input to stdin;
// then, if falha exists, prints its content to stderr and exits 3; if trava exists, records its
// pid and execs sleep 30, which keeps the same pid; otherwise it prints a request id and exits 0.
void TestSaidaImpressora::instalaFalsos()
{
    const QString d = tmp_->path();
    QDir(d).mkpath("bin");
    escreve(d + "/bin/lp",
            QStringLiteral("#!/bin/sh\n"
                           "printf '%s\\n' \"$@\" > '%1/args'\n"
                           "cat > '%1/stdin'\n"
                           "if [ -f '%1/falha' ]; then cat '%1/falha' >&2; exit 3; fi\n"
                           "if [ -f '%1/trava' ]; then echo $$ > '%1/pid'; exec sleep 30; fi\n"
                           "echo 'request id is fila-1 (1 file(s))'\n")
                .arg(d)
                .toUtf8(),
            true);
    // The fake lpstat exits 9 unless called with exactly "-e", so a call with any other arguments
    // yields no queues; trava and falha work as for lp, and otherwise it prints lpstat_saida.
    escreve(d + "/bin/lpstat",
            QStringLiteral("#!/bin/sh\n"
                           "[ \"$*\" = '-e' ] || exit 9\n"
                           "if [ -f '%1/lpstat_trava' ]; then echo $$ > '%1/pid'; exec sleep 30; fi\n"
                           "if [ -f '%1/lpstat_falha' ]; then echo 'lpstat: falhou' >&2; exit 1; fi\n"
                           "cat '%1/lpstat_saida'\n")
                .arg(d)
                .toUtf8(),
            true);
    // Putting the fake bin folder first makes these scripts shadow any real lp and lpstat.
    qputenv("PATH", QFile::encodeName(d + "/bin") + ":" + pathOriginal_);
}

void TestSaidaImpressora::destinoComoTexto_data()
{
    // Each row gives the text, the destination it must parse to or none, and the text paraTexto
    // must give back; a "cups:" prefix means a queue whose name is trimmed, anything else a path
    // kept as written.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<std::optional<Destino>>("destino");
    QTest::addColumn<QString>("deVolta");

    QTest::newRow("queue") << "cups:Epson_LX300" << std::optional(Destino::fila("Epson_LX300")) << "cups:Epson_LX300";
    QTest::newRow("queue with blanks around the name") << "cups: Epson " << std::optional(Destino::fila("Epson")) << "cups:Epson";
    QTest::newRow("device") << "/dev/usb/lp0" << std::optional(Destino::caminho("/dev/usb/lp0")) << "/dev/usb/lp0";
    QTest::newRow("file with blanks") << "/tmp/meus tickets/t.prn" << std::optional(Destino::caminho("/tmp/meus tickets/t.prn"))
                                      << "/tmp/meus tickets/t.prn";
    QTest::newRow("empty") << "" << std::optional<Destino>() << "";
    QTest::newRow("blank") << "   " << std::optional<Destino>() << "";
    QTest::newRow("queue without a name") << "cups:" << std::optional<Destino>() << "";
}

void TestSaidaImpressora::destinoComoTexto()
{
    QFETCH(QString, texto);
    QFETCH(std::optional<Destino>, destino);
    QFETCH(QString, deVolta);
    const std::optional<Destino> lido = Destino::deTexto(texto);
    QCOMPARE(lido.has_value(), destino.has_value());
    if (lido) {
        // Reached only when both sides have a value, since has_value was compared first.
        QVERIFY(*lido == *destino);
        QCOMPARE(lido->paraTexto(), deVolta);
    }
}

void TestSaidaImpressora::arquivoRecebeOsBytes()
{
    const QString caminho = arquivo("ticket.prn");
    // The old content is longer than the new bytes, so if the old file were not truncated a tail
    // of 'x' would remain and the comparison below would fail.
    escreve(caminho, QByteArray(1000, 'x')); // an older, longer file is replaced
    const QByteArray bytes = todosOsBytes();
    impressao::enviaBruto(bytes, Destino::caminho(caminho));
    QCOMPARE(le(caminho), bytes);
}

void TestSaidaImpressora::caminhoSemGravacao_data()
{
    QTest::addColumn<QString>("relativo");
    QTest::newRow("folder that does not exist") << "nao/existe/ticket.prn";
    QTest::newRow("a folder, not a file") << ".";
}

void TestSaidaImpressora::caminhoSemGravacao()
{
    QFETCH(QString, relativo);
    // cleanPath turns "<folder>/." into the folder path itself, which is the form the error
    // message must contain.
    const QString caminho = QDir::cleanPath(tmp_->filePath(relativo));
    const auto erro = erroDe([&] { impressao::enviaBruto("abc", Destino::caminho(caminho)); });
    QVERIFY(erro);
    QVERIFY2(erro->contains(caminho), qPrintable(*erro));
}

void TestSaidaImpressora::semDestino()
{
    // An empty path and a queue name made only of blanks must both throw instead of printing.
    QVERIFY(erroDe([] { impressao::enviaBruto("abc", Destino::caminho("")); }));
    QVERIFY(erroDe([] { impressao::enviaBruto("abc", Destino::fila(" ")); }));
}

void TestSaidaImpressora::lpRecebeArgumentosEBytes()
{
    instalaFalsos();
    const QByteArray bytes = todosOsBytes();
    // the queue's name is one argument, never read by a shell
    impressao::enviaBruto(bytes, Destino::fila("fila $(x); y"));
    // The fake lp prints one argument per line, so the queue name showing up as one line proves it
    // arrived as a single argument next to -d, -o and raw.
    QCOMPARE(le(arquivo("args")), QByteArray("-d\nfila $(x); y\n-o\nraw\n"));
    QCOMPARE(le(arquivo("stdin")), bytes);
}

void TestSaidaImpressora::lpFalha_data()
{
    QTest::addColumn<QByteArray>("saidaDeErro");
    QTest::addColumn<QString>("trecho");
    // With error output, lp's own text must appear in the message; with none, the message must
    // give the fake lp's exit status 3 instead.
    QTest::newRow("its error output") << QByteArray("lp: The printer or class does not exist.\n") << "lp: The printer or class does not exist.";
    QTest::newRow("silent: the exit code") << QByteArray() << QStringLiteral("código de saída 3");
}

void TestSaidaImpressora::lpFalha()
{
    QFETCH(QByteArray, saidaDeErro);
    QFETCH(QString, trecho);
    instalaFalsos();
    // Even an empty falha file switches the fake lp to failure, since the script only tests that
    // the file exists.
    escreve(arquivo("falha"), saidaDeErro);
    const auto erro = erroDe([] { impressao::enviaBruto("abc", Destino::fila("Epson")); });
    QVERIFY(erro);
    QVERIFY2(erro->contains(trecho), qPrintable(*erro));
    QVERIFY2(erro->contains("Epson"), qPrintable(*erro));
}

void TestSaidaImpressora::lpTravadoEEncerrado()
{
    instalaFalsos();
    escreve(arquivo("trava"), "");
    // A 500 ms limit against a script that sleeps 30 seconds: the call must throw, and the pid
    // check below requires the hung process to have ended.
    const auto erro = erroDe([] { impressao::enviaBruto("abc", Destino::fila("Epson"), 500ms); });
    QVERIFY(erro);
    QVERIFY2(erro->contains(QStringLiteral("não terminou")), qPrintable(*erro));
    const QByteArray pid = le(arquivo("pid")).trimmed();
    // The pid must have been written, so the /proc check below tests a real process id.
    QVERIFY(!pid.isEmpty() && pid != "<missing>");
    QVERIFY2(!QFile::exists("/proc/" + pid), "lp is still running");
}

void TestSaidaImpressora::lpAusente()
{
    QDir(tmp_->path()).mkpath("vazio");
    // PATH holds only an empty folder, so no lp can be found and starting it fails.
    qputenv("PATH", QFile::encodeName(arquivo("vazio")));
    const auto erro = erroDe([] { impressao::enviaBruto("abc", Destino::fila("Epson")); });
    QVERIFY(erro);
    QVERIFY2(erro->contains(QStringLiteral("Não foi possível executar o comando lp")), qPrintable(*erro));
}

void TestSaidaImpressora::filas_data()
{
    // Rows give lpstat's output, which flag file to create, and the expected queues; failing and
    // hanging lpstat must yield an empty list rather than throw, even with Epson in the output.
    QTest::addColumn<QByteArray>("saida");
    QTest::addColumn<QString>("situacao"); // "", "falha" or "trava"
    QTest::addColumn<QStringList>("filas");

    QTest::newRow("two queues") << QByteArray("Epson\nfila_2\n") << "" << QStringList{"Epson", "fila_2"};
    QTest::newRow("blank lines and blanks around") << QByteArray("\n  Epson \n\nHP\n") << "" << QStringList{"Epson", "HP"};
    QTest::newRow("no queue") << QByteArray() << "" << QStringList{};
    QTest::newRow("lpstat fails") << QByteArray("Epson\n") << "falha" << QStringList{};
    QTest::newRow("lpstat hangs") << QByteArray("Epson\n") << "trava" << QStringList{};
}

void TestSaidaImpressora::filas()
{
    QFETCH(QByteArray, saida);
    QFETCH(QString, situacao);
    QFETCH(QStringList, filas);
    instalaFalsos();
    escreve(arquivo("lpstat_saida"), saida);
    if (situacao == "falha")
        escreve(arquivo("lpstat_falha"), "");
    if (situacao == "trava")
        escreve(arquivo("lpstat_trava"), "");
    // The 500 ms limit is what lets the hanging row return before the fake lpstat's 30-second
    // sleep ends.
    QCOMPARE(impressao::filasCups(500ms), filas);
    if (situacao == "trava") {
        const QByteArray pid = le(arquivo("pid")).trimmed();
        QVERIFY2(!QFile::exists("/proc/" + pid), "lpstat is still running");
    }
}

void TestSaidaImpressora::filasSemLpstat()
{
    QDir(tmp_->path()).mkpath("vazio");
    qputenv("PATH", QFile::encodeName(arquivo("vazio")));
    // With no lpstat on PATH, filasCups must return an empty list instead of throwing.
    QCOMPARE(impressao::filasCups(), QStringList{});
}

// The real thing: a private cupsd with a raw queue on a socket device that is a listener here.
void TestSaidaImpressora::cupsPrivado()
{
    // This listener plays the printer: the queue's socket device points at its port, and every
    // connection's data is appended to recebido.
    QTcpServer impressora;
    QVERIFY(impressora.listen(QHostAddress::LocalHost, 0));
    QByteArray recebido;
    // nextPendingConnection returns sockets owned by the server, so they stay alive while
    // impressora exists; the loop takes every connection that is waiting.
    connect(&impressora, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket* s = impressora.nextPendingConnection())
            connect(s, &QTcpSocket::readyRead, this, [&recebido, s] { recebido += s->readAll(); });
    });

    CupsPrivado cups;
    QString erro;
    // Only the exact not-installed message skips; any other startup failure fails the test with
    // cupsd's output and log.
    if (!cups.inicia(erro)) {
        if (erro == QLatin1String("cupsd is not installed"))
            QSKIP("cupsd is not installed");
        QFAIL(qPrintable(erro));
    }
    // The variable is inherited by child processes, so lp, lpstat and lpadmin started from here
    // talk to the private server.
    qputenv("CUPS_SERVER", cups.servidor());
    QCOMPARE(impressao::filasCups(), QStringList{});
    // lpadmin -p names the queue, -v gives its device address and -E enables it so it accepts
    // jobs; a nonzero result fails the test with cupsd's error log.
    const int rc = QProcess::execute(cups.lpadmin(),
                                     {"-p", "ticket", "-v", QStringLiteral("socket://127.0.0.1:%1").arg(impressora.serverPort()), "-E"});
    QVERIFY2(rc == 0, qPrintable(cups.log()));
    QCOMPARE(impressao::filasCups(), QStringList{"ticket"});

    const QByteArray bytes = todosOsBytes();
    impressao::enviaBruto(bytes, Destino::fila("ticket"));
    // QTRY waits up to 20 seconds while processing events, which is what lets the readyRead slots
    // run and fill recebido.
    QTRY_VERIFY2_WITH_TIMEOUT(recebido.size() >= bytes.size(), qPrintable(cups.log()), 20000);
    // Comparing hex dumps makes a failure show which byte changed.
    QCOMPARE(recebido.toHex(' '), bytes.toHex(' '));

    // a queue the server does not know: lp's own message
    const auto falha = erroDe([] { impressao::enviaBruto("abc", Destino::fila("nao_existe")); });
    QVERIFY(falha);
    // The message must name the queue and be longer than the bare prefix, so lp's own explanation
    // was appended after it.
    QVERIFY2(falha->contains("nao_existe") && falha->size() > QStringLiteral("A impressão na fila nao_existe falhou: ").size(),
             qPrintable(*falha));
}

// A QCoreApplication without GUI is enough for the event loop that QProcess, QTcpServer and qWait
// need.
QTEST_GUILESS_MAIN(TestSaidaImpressora)
#include "tst_saidaimpressora.moc"
