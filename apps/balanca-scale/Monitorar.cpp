// balanca-scale monitor: opens the station's link as a weighing window does and prints each
// reading, live.

#include "Comum.h"

#include "platform/data/Connection.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "scale/Rotinas.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace balancascale {

namespace {

// While the serial port is lost, the reopen timer tries reabrePortaBalanca at this interval and
// stops itself at the first success.
constexpr int kIntervaloReabertura = 250;   // ms between looks for a lost port's device

// Each reading is flushed at once, so a program reading the pipe sees it live and not when the
// buffer fills.
void escreve(const QString& linha)
{
    const QByteArray bytes = linha.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Every message box of the link routines goes to standard error.
void mostraMensagens(ui::ScriptedMessages& mensagens)
{
    // The handler prints the message and then calls mostraMensagens again, which registers a
    // handler for the message after this one. It captures mensagens by reference, so mensagens
    // must outlive the link; comandoMonitor keeps it until it returns.
    mensagens.onNext([&mensagens](const ui::ShownMessage& m) {
        escreveErro(QStringLiteral("balanca-scale monitor: ") + textoMensagem(m.caption, m.text));
        mostraMensagens(mensagens);
    });
}

} // namespace

// Runs in this order: arguments and locale, then the parameters (database row, --preset, --set),
// then the --port/--tcp overrides, then the reader and signal wiring, and last the event loop, in
// which the link is opened. It returns the code termina last recorded, or 0 when nothing called
// termina.
int comandoMonitor(const QStringList& argumentos)
{
    const QString comando = QStringLiteral("monitor");
    QCommandLineParser parser;
    adicionaOpcoesEstacao(parser);
    parser.addOption({QStringLiteral("port"), Texto::tr("Read the serial port PATH (or COMn) instead of the station's link."), Texto::tr("PATH")});
    parser.addOption({QStringLiteral("tcp"), Texto::tr("Read the indicator at HOST:PORT instead of the station's link."), Texto::tr("HOST:PORT")});
    parser.addOption({QStringLiteral("duration"), Texto::tr("Stop after S seconds (default 0: until interrupted or the link closes)."), QStringLiteral("S"), QStringLiteral("0")});
    analisaArgumentos(
        parser, comando, argumentos,
        Texto::tr("(--station NAME --company N [--item N] | --port PATH | --tcp HOST:PORT) [--preset FORMAT]\n"
                  "[--set FIELD=VALUE ...] [--locale NAME] [--show-parameters] [--duration S]"),
        Texto::tr(
            "Connects to the indicator as the weighing window does (the serial port, looking for the indicator\n"
            "on every port when detectar_porta_serial is 1, or TCP), reads each frame TempoEspera ms after it\n"
            "arrived and prints one line per frame, as 'parse' does:\n"
            "  frame number, weight with a decimal point (\"-\" when the frame had none), the weight as the\n"
            "  window shows it, \"stable\" or \"unstable\", and \"rejected\" when the reader refused the frame.\n"
            "Parameters: without --station, those of the simulator's generic format (what 'simulate' sends\n"
            "by default); then --preset, then each --set in order.\n"
            "The link's messages go to standard error, the operator's messages among them: a lost link (the\n"
            "serial line hung up, the indicator closed the connection) and a flood of texts faster than\n"
            "TempoEspera lets them be read.\n"
            "A serial port that is lost is opened again as soon as its device is back; a TCP connection that\n"
            "the indicator closes ends the monitor.\n"
            "Exit codes: 0 done (duration over with the link up), 1 the database failed, the link could not be\n"
            "opened, the indicator closed the connection, or the serial port was lost when the duration ended;\n"
            "2 bad arguments."));
    aplicaLocale(parser, comando);
    if (!parser.positionalArguments().isEmpty())
        erroUso(comando, Texto::tr("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
    const bool porta = parser.isSet(QStringLiteral("port"));
    const bool tcp = parser.isSet(QStringLiteral("tcp"));
    if (porta && tcp)
        erroUso(comando, Texto::tr("--port and --tcp exclude each other"));
    // One of the three link sources must be given; this check looks at no --set value.
    if (!porta && !tcp && !parser.isSet(QStringLiteral("station")))
        erroUso(comando, Texto::tr("give --station NAME --company N, --port PATH or --tcp HOST:PORT"));
    bool ok = false;
    const double duracao = QLocale::c().toDouble(parser.value(QStringLiteral("duration")), &ok);
    // !(duracao >= 0) also rejects NaN, because every comparison with NaN is false.
    if (!ok || !(duracao >= 0) || duracao > 1e7)
        erroUso(comando, Texto::tr("--duration needs a number of seconds (0: until interrupted)"));
    QString hostTcp;
    int portaTcp = 0;
    if (tcp) {
        const QString v = parser.value(QStringLiteral("tcp"));
        // The last colon splits host from port: "::1:4001" gives host "::1" and port 4001. ":4001"
        // (empty host, dois = 0) and "host:" (no number) are refused.
        const qsizetype dois = v.lastIndexOf(QLatin1Char(':'));
        portaTcp = dois > 0 ? v.mid(dois + 1).toInt(&ok) : 0;
        if (dois <= 0 || !ok || portaTcp < 1 || portaTcp > 65535)
            erroUso(comando, Texto::tr("--tcp needs HOST:PORT with a port from 1 to 65535"));
        hostTcp = v.left(dois);
    }

    std::unique_ptr<data::Connection> db;
    scale::TParametrizacaoPeriferico p = parametrosDasOpcoes(parser, comando, db);
    // These overrides come after parametrosDasOpcoes, so for the link fields --port and --tcp win
    // over the station's row, --preset and --set.
    if (porta) {
        p.Parametrizado = true;
        p.balancaComunicacao = QStringLiteral("S");
        p.PortaComunicacao = parser.value(QStringLiteral("port"));
    } else if (tcp) {
        p.Parametrizado = true;
        p.balancaComunicacao = QStringLiteral("I");
        p.balancaIP = hostTcp;
        p.balancaIpPorta = portaTcp;
    }
    // Detection writes the port it finds through the database connection. Without --station db
    // stays empty, so this combination is a usage error before anything is opened.
    if (p.balancaComunicacao == QLatin1String("S") && p.detectar_porta_serial == 1 && !db)
        erroUso(comando, Texto::tr("automatic port detection writes the port it finds to the station: it needs --station"));

    ui::ScriptedMessages mensagens;
    mostraMensagens(mensagens);
    // comandoMonitor returns saida, not the return of exec; termina stores the code and asks the
    // loop to end.
    int saida = 0;
    auto termina = [&saida](int codigo) {
        saida = codigo;
        QCoreApplication::exit(codigo);
    };
    // The error handler prints the exception's text and ends the run with code 1. It captures
    // termina by reference, so it is cleared after the loop, before termina goes out of scope.
    ui::setErrorHandler([&termina](const std::exception& e) {
        escreveErro(QStringLiteral("balanca-scale monitor: %1").arg(QString::fromUtf8(e.what())));
        termina(kSaidaFalha);
    });

    scale::TBalanca balanca;
    scale::configuraBalanca(balanca, p);
    scale::TPesagem pesagem;
    scale::LeituraBalanca leitura;
    leitura.setTempoEspera(p.TempoEspera);
    Tela tela;
    qint64 numero = 0;

    scale::ComPort comPort;
    scale::ComDataPacket pacotes;
    scale::ClientSocket socket;
    data::Connection semBanco;   // detection only writes when it is switched on, and then --station is given
    QTimer reabertura;           // while the serial port is lost: is its device back?
    reabertura.setInterval(kIntervaloReabertura);

    ui::onSignal(&leitura, &scale::LeituraBalanca::leitura, &leitura,
                 [&](const scale::LeituraPeso& l, const QString&, qint64) {
                     // Lines are numbered from 1. tela keeps the last display text, so a reading
                     // without text repeats the previous display.
                     escreve(linhaLeitura(++numero, l, tela.aplica(l)));
                     if (l.estavel && comPort.connected())
                         comPort.clearBuffers();   // as the window does after a stable reading
                 });
    ui::onSignal(&leitura, &scale::LeituraBalanca::excessoLeituras, &leitura,
                 [](const QString& m) { escreveErro(QStringLiteral("balanca-scale monitor: %1").arg(m)); });

    if (p.balancaComunicacao == QLatin1String("S")) {
        // Serial path: bytes from ComPort go to ComDataPacket, which is given CaracterInicio and
        // CaracterFim as delimiters, and each packet goes to leitura.recebe. The reader set here
        // turns each frame into a leitura signal, and a lost port reaches ligacaoPerdida through
        // perdeLigacao.
        pacotes.setComPort(&comPort);
        pacotes.setDelimitadores(p.CaracterInicio, p.CaracterFim);
        leitura.setLeitor(scale::leitorSerial(p, balanca, pesagem), scale::reinicioLeitores(balanca, pesagem));
        ui::onSignal(&pacotes, &scale::ComDataPacket::packet, &leitura, [&](const QString& t) { leitura.recebe(t); });
        ui::onSignal(&comPort, &scale::ComPort::linkLost, &leitura, [&](const QString& m) { leitura.perdeLigacao(m); });
        // A lost serial link does not end the monitor: the display is cleared and the reopen timer
        // starts.
        ui::onSignal(&leitura, &scale::LeituraBalanca::ligacaoPerdida, &leitura, [&](const QString& m) {
            escreveErro(QStringLiteral("balanca-scale monitor: %1").arg(m));
            tela.limpa();
            reabertura.start();
        });
        ui::onSignal(&reabertura, &QTimer::timeout, &reabertura, [&] {
            if (!scale::reabrePortaBalanca(comPort))
                return;
            reabertura.stop();
            escreveErro(QStringLiteral("balanca-scale monitor: ") + Texto::tr("reading %1 (%2) again").arg(comPort.port(), comPort.device()));
        });
        // The port is opened from a zero-delay timer once the event loop runs, so termina's
        // QCoreApplication::exit has a loop to end; exit called before exec does nothing.
        QTimer::singleShot(0, &comPort, [&] {
            ui::guarded([&] {
                scale::abrePortaBalanca(comPort, p);
                // Detection gets the station's connection when there is one, else semBanco. The
                // callback ends the run with 1 when the port is still not connected; otherwise it
                // reports the port and device being read.
                scale::detectaPortaSerialBalanca(db ? *db : semBanco, p, comPort, [&] {
                    if (!comPort.connected()) {
                        escreveErro(QStringLiteral("balanca-scale monitor: ") + Texto::tr("the serial port is not open"));
                        termina(kSaidaFalha);
                        return;
                    }
                    escreveErro(QStringLiteral("balanca-scale monitor: ") + Texto::tr("reading %1 (%2)").arg(comPort.port(), comPort.device()));
                });
            });
        });
    } else if (p.balancaComunicacao == QLatin1String("I")) {
        leitura.setLeitor(scale::leitorSocket(balanca), scale::reinicioLeitores(balanca, pesagem));
        ui::onSignal(&socket, &scale::ClientSocket::read, &leitura, [&](const QString& t) { leitura.recebe(t); });
        // socket errors are swallowed as the weighing window does: a failed connection is told by
        // the connection check, a closed one by the lost link's message (Qt's own text would
        // repeat it in another language)
        ui::onSignal(&socket, &scale::ClientSocket::linkLost, &leitura, [&](const QString& m) { leitura.perdeLigacao(m); });
        // Unlike the serial link, a TCP link that the indicator closes is final: the monitor exits
        // with 1.
        ui::onSignal(&leitura, &scale::LeituraBalanca::ligacaoPerdida, &leitura, [&](const QString& m) {
            // the link's own message says the indicator closed the connection
            escreveErro(QStringLiteral("balanca-scale monitor: %1").arg(m));
            termina(kSaidaFalha);
        });
        QTimer::singleShot(0, &socket, [&] {
            ui::guarded([&] {
                scale::abrePortaBalanca(socket, p);
                // When the connection is not active the run ends with 1, and this code prints no
                // message of its own.
                scale::verificaConexaoBalanca(socket, [&](bool ativo) {
                    if (!ativo) {
                        termina(kSaidaFalha);
                        return;
                    }
                    escreveErro(QStringLiteral("balanca-scale monitor: ") + Texto::tr("connected to %1:%2").arg(socket.host()).arg(socket.port()));
                });
            });
        });
    } else {
        // Any other balancaComunicacao value, from the station's row or from --set, stops here
        // before the loop; falha does not return.
        falha(comando, Texto::tr("no scale link: balancaComunicacao is \"%1\" (S serial, I TCP)").arg(p.balancaComunicacao));
    }

    // When the duration ends, the exit code is 1 if either link is lost at that moment, so a
    // serial port still gone counts as a failure.
    if (duracao > 0)
        QTimer::singleShot(qint64(duracao * 1000), Qt::PreciseTimer, QCoreApplication::instance(), [&] {
            ui::guarded([&] { termina(comPort.lost() || socket.lost() ? kSaidaFalha : 0); });
        });
    QCoreApplication::exec();
    // After the loop both links are closed, including the one never opened. The error handler is
    // removed because it refers to termina, a local of this function.
    reabertura.stop();
    scale::fechaPortaBalanca(&comPort);
    scale::fechaPortaBalanca(&socket);
    ui::setErrorHandler(nullptr);
    std::fflush(stdout);
    // The note goes out only when the run ended with 0, and it leaves the exit code at 0.
    if (numero == 0 && saida == 0)
        escreveErro(QStringLiteral("balanca-scale monitor: ") + Texto::tr("no frame arrived"));
    return saida;
}

} // namespace balancascale
