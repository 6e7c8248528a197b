// balanca-scale simulate: an indicator on a pty (with a link at a path) or on a local TCP port.

#include "Comum.h"
#include "Indicador.h"

#include "platform/widgets/Guard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <optional>

namespace balancascale {

namespace {

// Signals reach the event loop through a pipe: the handler writes one byte to [1], and the loop
// reads [0]. Both ends are non-blocking and close on exec.
int gPipeSinal[2] = {-1, -1};

void aoSinal(int)
{
    // The handler calls only write(2), which is async-signal-safe. If the pipe is full the byte is
    // dropped, and a byte already waiting still ends the loop.
    const char c = 1;
    [[maybe_unused]] auto n = ::write(gPipeSinal[1], &c, 1);
}

// SIGINT, SIGTERM and SIGHUP end the event loop (so the pty link is removed on the way out).
void instalaSinais()
{
    // If the pipe cannot be made, the signals keep their default action: the process ends without
    // running the pty's destructor, and the link stays behind.
    if (::pipe2(gPipeSinal, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notificador = new QSocketNotifier(gPipeSinal[0], QSocketNotifier::Read, QCoreApplication::instance());
    // The handler drains every waiting byte, so several signals cause a single quit, and then it
    // leaves the event loop so comandoSimulate's cleanup runs.
    ui::onSignal(notificador, &QSocketNotifier::activated, QCoreApplication::instance(), [] {
        char c;
        while (::read(gPipeSinal[0], &c, 1) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction sa {};
    sa.sa_handler = aoSinal;
    sigemptyset(&sa.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(s, &sa, nullptr);
}

// A pty whose slave is reached through a link at a path. The slave stays open here (raw), so
// the line is alive whether or not a reader has it open; a full line drops frames.
class SaidaPty {
public:
    // The link is removed only if it is still a symlink to this pty's slave, so a path replaced in
    // the meantime is left alone. link_ is set only after the link was made, so a failed abre
    // removes nothing.
    ~SaidaPty()
    {
        if (!link_.isEmpty() && QFileInfo(link_).isSymLink() && QFile::symLinkTarget(link_) == escravo_)
            QFile::remove(link_);
        if (fdEscravo_ >= 0)
            ::close(fdEscravo_);
        if (fdMestre_ >= 0)
            ::close(fdMestre_);
    }

    // Empty on success, otherwise the reason.
    QString abre(const QString& link)
    {
        // Creates the master, grants and unlocks it, names and opens the slave, sets it raw at
        // 9600 baud, makes the master non-blocking, then puts the link in place. On a failure, the
        // descriptors opened so far stay in the members and the destructor closes them.
        fdMestre_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fdMestre_ < 0 || ::grantpt(fdMestre_) != 0 || ::unlockpt(fdMestre_) != 0)
            return Texto::tr("cannot create a pty: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        char nome[256];
        if (::ptsname_r(fdMestre_, nome, sizeof nome) != 0)
            return Texto::tr("cannot name the pty: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        escravo_ = QString::fromLocal8Bit(nome);
        fdEscravo_ = ::open(nome, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fdEscravo_ < 0)
            return Texto::tr("cannot open %1: %2").arg(escravo_, QString::fromLocal8Bit(std::strerror(errno)));
        termios t {};
        if (::tcgetattr(fdEscravo_, &t) == 0) {
            ::cfmakeraw(&t);
            ::cfsetispeed(&t, B9600);
            ::cfsetospeed(&t, B9600);
            ::tcsetattr(fdEscravo_, TCSANOW, &t);
        }
        ::fcntl(fdMestre_, F_SETFL, ::fcntl(fdMestre_, F_GETFL) | O_NONBLOCK);
        const QFileInfo info(link);
        // An existing symlink at the path is replaced; a regular file or a directory there is kept
        // and reported.
        if (info.isSymLink())
            QFile::remove(link);
        else if (info.exists())
            return Texto::tr("%1 exists and is not a link").arg(link);
        // The link points at the slave's device path as ptsname_r gave it, not at the master.
        if (::symlink(nome, link.toLocal8Bit().constData()) != 0)
            return Texto::tr("cannot link %1: %2").arg(link, QString::fromLocal8Bit(std::strerror(errno)));
        link_ = link;
        // what a reader writes towards the indicator is read and dropped
        auto* leitura = new QSocketNotifier(fdMestre_, QSocketNotifier::Read, QCoreApplication::instance());
        // The master is non-blocking, so this loop stops when nothing is left. Draining everything
        // keeps the notifier from firing again for the same bytes.
        ui::onSignal(leitura, &QSocketNotifier::activated, leitura, [this] {
            char lixo[512];
            while (::read(fdMestre_, lixo, sizeof lixo) > 0) {
            }
        });
        return QString();
    }

    void envia(const QByteArray& quadro)
    {
        // a line nobody reads fills up: the frame is dropped, as on a real line
        [[maybe_unused]] auto n = ::write(fdMestre_, quadro.constData(), size_t(quadro.size()));
    }

    const QString& escravo() const { return escravo_; }

private:
    int fdMestre_ = -1;
    int fdEscravo_ = -1;
    QString escravo_;
    QString link_;
};

} // namespace

// Checks all arguments before opening anything, so a usage error leaves no pty or socket behind.
// It then opens one output and sends one frame per timer tick until the duration or a signal ends
// the loop, and cleans up.
int comandoSimulate(const QStringList& argumentos)
{
    const QString comando = QStringLiteral("simulate");
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("serial"), Texto::tr("Create a pty and a link to it at PATH (e.g. DIR/COM3); the link goes on exit."), Texto::tr("PATH")});
    parser.addOption({QStringLiteral("tcp"), Texto::tr("Listen on 127.0.0.1:PORT (0 picks a free port, printed on standard error)."), Texto::tr("PORT")});
    parser.addOption({QStringLiteral("format"), Texto::tr("Frame layout: generic (default), toledo or lider."), Texto::tr("FORMAT"), QStringLiteral("generic")});
    parser.addOption({QStringLiteral("rate"), Texto::tr("Frames per second (default 10)."), QStringLiteral("HZ"), QStringLiteral("10")});
    parser.addOption({QStringLiteral("duration"), Texto::tr("Stop after S seconds (default 60; 0 runs until interrupted)."), QStringLiteral("S"), QStringLiteral("60")});
    parser.addOption({QStringLiteral("script"), Texto::tr("Play the weights of FILE instead of the built-in weighing."), Texto::tr("FILE")});
    parser.addOption({QStringLiteral("seed"), Texto::tr("Seed of the trucks' gross weights (default 1)."), QStringLiteral("N"), QStringLiteral("1")});
    analisaArgumentos(
        parser, comando, argumentos,
        Texto::tr("(--serial PATH | --tcp PORT) [--format generic|toledo|lider] [--rate HZ] [--duration S]\n"
                  "[--script FILE] [--seed N]"),
        Texto::tr(
            "A scale indicator that sends its weight continuously.\n"
            "Built-in weighing, every 24 s: the empty scale (stable), a truck drives on (the weight climbs in\n"
            "motion), settles, stays stable on its gross weight (15 000 to 45 000 kg, 10 kg steps), drives off.\n"
            "Script: lines \"WEIGHT STATE [SECONDS]\" (STATE stable or motion; a line without SECONDS is one frame),\n"
            "\"#\" comments; the script repeats until the end.\n"
            "Frames (STX = 0x02, ETX = 0x03, CR = 0x0D):\n"
            "  generic  STX, 'E' stable / 'M' motion, weight 6 digits, tare \"000000\", CR\n"
            "           read by: TipoRotinaBalanca=G CaracterInicio=2 CaracterFim=13 PosicoesInicioPeso=3\n"
            "           PosicoesInicioEstab=2 TamanhoString=6 CaracterEstab=E (or a TOLEDO model reader with\n"
            "           PosicoesInicioPeso=2 PosicoesInicioEstab=1)\n"
            "  toledo   STX, '1', '0' stable / '8' motion, '0', weight 6 digits, tare 6 digits, CR\n"
            "           read by: Balanca=TOLEDO TipoRotinaBalanca=T CaracterInicio=2 CaracterFim=13\n"
            "           PosicoesInicioPeso=4 PosicoesInicioEstab=2 TamanhoString=6 CaracterEstab=0\n"
            "  lider    STX, 'E' stable / 'I' unstable, weight 6 digits, ETX\n"
            "           read by: Balanca=LIDER TipoRotinaBalanca=L CaracterInicio=2 CaracterFim=3\n"
            "           PosicoesInicioPeso=2 PosicoesInicioEstab=1 TamanhoString=6 CaracterEstab=E\n"
            "('parse' and 'monitor' take these with --preset FORMAT.)\n"
            "Exit codes: 0 done, 1 the pty or the port could not be set up or the script could not be read,\n"
            "2 bad arguments (a script with a bad line among them)."));
    if (!parser.positionalArguments().isEmpty())
        erroUso(comando, Texto::tr("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
    const bool serial = parser.isSet(QStringLiteral("serial"));
    const bool tcp = parser.isSet(QStringLiteral("tcp"));
    // serial == tcp is true both when neither option is given and when both are.
    if (serial == tcp)
        erroUso(comando, Texto::tr("give one of --serial PATH or --tcp PORT"));
    const auto formato = formatoDoNome(parser.value(QStringLiteral("format")));
    if (!formato)
        erroUso(comando, Texto::tr("unknown format \"%1\" (generic, toledo, lider)").arg(parser.value(QStringLiteral("format"))));
    bool ok = false;
    const double taxa = QLocale::c().toDouble(parser.value(QStringLiteral("rate")), &ok);
    // !(taxa > 0) refuses 0, negatives and NaN. At the upper limit of 1000 frames per second, the
    // tick below is its smallest, 1 ms.
    if (!ok || !(taxa > 0) || taxa > 1000)
        erroUso(comando, Texto::tr("--rate needs a number of frames per second above 0 and up to 1000"));
    const double duracao = QLocale::c().toDouble(parser.value(QStringLiteral("duration")), &ok);
    if (!ok || !(duracao >= 0) || duracao > 1e7)
        erroUso(comando, Texto::tr("--duration needs a number of seconds (0: until interrupted)"));
    // toUInt refuses negative numbers and values beyond the quint32 range.
    const quint32 semente = parser.value(QStringLiteral("seed")).toUInt(&ok);
    if (!ok)
        erroUso(comando, Texto::tr("--seed needs a whole number"));
    int portaTcp = 0;
    if (tcp) {
        portaTcp = parser.value(QStringLiteral("tcp")).toInt(&ok);
        // 0 is allowed: the system picks a free port, and serverPort() below prints the one
        // chosen.
        if (!ok || portaTcp < 0 || portaTcp > 65535)
            erroUso(comando, Texto::tr("--tcp needs a port number (0 to 65535)"));
    }
    std::optional<Roteiro> roteiro;
    if (parser.isSet(QStringLiteral("script"))) {
        QFile arquivo(parser.value(QStringLiteral("script")));
        // An unreadable file is a run failure with exit code 1, while a script with a bad line is
        // a usage error with exit code 2.
        if (!arquivo.open(QIODevice::ReadOnly))
            falha(comando, Texto::tr("cannot read %1: %2").arg(arquivo.fileName(), motivoArquivo(arquivo)));
        QString erro;
        roteiro = Roteiro::le(QString::fromUtf8(arquivo.readAll()), &erro);
        if (!roteiro)
            erroUso(comando, Texto::tr("script %1: %2").arg(arquivo.fileName(), erro));
    }

    // Signals are caught before the pty exists, so a signal at any later point ends the loop, and
    // the cleanup after the loop removes the link.
    instalaSinais();
    std::function<void(const QByteArray&)> envia;
    std::unique_ptr<SaidaPty> pty;
    QTcpServer servidor;
    QList<QTcpSocket*> clientes;
    if (serial) {
        pty = std::make_unique<SaidaPty>();
        const QString erro = pty->abre(parser.value(QStringLiteral("serial")));
        if (!erro.isEmpty()) {
            // falha does not return, so the pty is reset first: its destructor closes what abre
            // opened and removes any link it made.
            pty.reset();
            falha(comando, erro);
        }
        escreveErro(QStringLiteral("balanca-scale simulate: %1 -> %2 (%3)")
                        .arg(parser.value(QStringLiteral("serial")), pty->escravo(), nomeDoFormato(*formato)));
        // envia captures pty by reference; pty stays set until after the loop.
        envia = [&pty](const QByteArray& q) { pty->envia(q); };
    } else {
        if (!servidor.listen(QHostAddress::LocalHost, quint16(portaTcp)))
            falha(comando, Texto::tr("cannot listen on 127.0.0.1:%1: %2").arg(portaTcp).arg(servidor.errorString()));
        escreveErro(QStringLiteral("balanca-scale simulate: ")
                    + Texto::tr("listening on 127.0.0.1:%1 (%2)").arg(servidor.serverPort()).arg(nomeDoFormato(*formato)));
        ui::onSignal(&servidor, &QTcpServer::newConnection, &servidor, [&] {
            // Each accepted client is kept until it disconnects, then removed from the list and
            // deleted later; anything a client sends is read and dropped.
            while (QTcpSocket* c = servidor.nextPendingConnection()) {
                clientes << c;
                ui::onSignal(c, &QTcpSocket::disconnected, c, [&clientes, c] {
                    clientes.removeAll(c);
                    c->deleteLater();
                });
                ui::onSignal(c, &QTcpSocket::readyRead, c, [c] { c->readAll(); });
            }
        });
        envia = [&clientes](const QByteArray& q) {
            // A client with 64 KiB or more still queued skips frames until it drains, which keeps
            // its queue near that size.
            for (QTcpSocket* c : clientes)
                if (c->bytesToWrite() < 65536)   // a client that does not read loses frames
                    c->write(q);
        };
    }

    const Pesagem pesagem(semente);
    const double intervalo = 1.0 / taxa;
    QElapsedTimer relogio;
    relogio.start();
    qint64 numero = 0;
    QTimer quadros;
    quadros.setTimerType(Qt::PreciseTimer);
    ui::onSignal(&quadros, &QTimer::timeout, &quadros, [&] {
        // The state comes from the elapsed time, not from a count of ticks, so a late timer shifts
        // no weight; numero only drives scripts without seconds.
        const double t = double(relogio.nsecsElapsed()) / 1e9;
        const Estado e = roteiro ? roteiro->em(t, numero, intervalo) : pesagem.em(t);
        envia(quadro(*formato, e.peso, e.estavel));
        ++numero;
    });
    // The tick is 1000 / rate ms, rounded, and at least 1 ms: 10 Hz gives 100 ms, 3 Hz gives 333
    // ms (about 3.003 frames a second) and 1000 Hz gives 1 ms.
    quadros.start(std::max(1, int(std::lround(1000.0 / taxa))));
    // A duration of 0 sets no timer, so only a signal ends the loop.
    if (duracao > 0)
        QTimer::singleShot(qint64(duracao * 1000), Qt::PreciseTimer, QCoreApplication::instance(),
                           [] { ui::guarded([] { QCoreApplication::quit(); }); });
    QCoreApplication::exec();
    quadros.stop();
    // After the loop, the clients' queued frames are flushed and the pty is reset, which removes
    // the link. The exit code is 0 whichever way the loop ended.
    for (QTcpSocket* c : clientes)
        c->flush();
    pty.reset();
    return 0;
}

} // namespace balancascale
