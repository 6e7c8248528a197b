// How far the displayed weight lags behind the scale: an indicator sends 20 frames a second over
// TCP, the module's socket and delayed reading queue (TempoEspera 100 ms) read them, and each
// reading is timed from the moment its frame was sent to the moment the display would show it.
//
//   bench_lag [--seconds S] [--rate HZ] [--delay MS]     (defaults: 180 s, 20 Hz, 100 ms)
//
// The lag should stay at the delay plus a few milliseconds for the whole run, and never grow.

#include "Indicador.h"

#include "platform/widgets/MessageBox.h"
#include "scale/Rotinas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>

namespace {

// Summary of one series of delays, in milliseconds.
struct Resumo {
    double media = 0, minimo = 0, p50 = 0, p99 = 0, maximo = 0;
};

// Takes its own copy and sorts it, so the caller's vector keeps its order; an empty series gives
// all zeros. p50 is the upper middle value on an even count, and p99 is the value at floor(n ×
// 0.99), capped at the last one: with 1000 readings, index 990.
Resumo resume(std::vector<double> v)
{
    Resumo r;
    if (v.empty())
        return r;
    std::sort(v.begin(), v.end());
    double soma = 0;
    for (double x : v)
        soma += x;
    r.media = soma / double(v.size());
    r.minimo = v.front();
    r.maximo = v.back();
    r.p50 = v[v.size() / 2];
    r.p99 = v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))];
    return r;
}

void imprime(const char* nome, const Resumo& r)
{
    std::printf("  %-34s mean %7.1f  min %7.1f  p50 %7.1f  p99 %7.1f  max %7.1f ms\n", nome, r.media, r.minimo, r.p50, r.p99,
                r.maximo);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    double segundos = 180, taxa = 20;
    int espera = 100;
    const QStringList args = QCoreApplication::arguments();
    // Options are read in pairs, and an unknown name is skipped along with its value.
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--seconds"))
            segundos = args.at(i + 1).toDouble();
        else if (args.at(i) == QLatin1String("--rate"))
            taxa = args.at(i + 1).toDouble();
        else if (args.at(i) == QLatin1String("--delay"))
            espera = args.at(i + 1).toInt();
    }
    // An even argument count means some option has no value: "bench_lag --seconds" has two
    // arguments and gets the usage text.
    if (args.size() % 2 == 0 || segundos <= 0 || taxa <= 0 || espera < 0) {
        std::fprintf(stderr, "usage: bench_lag [--seconds S] [--rate HZ] [--delay MS]\n");
        return 2;
    }

    // the indicator
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost);
    QTcpSocket* indicador = nullptr;
    // Only the latest connection is kept, and no frame is sent until one exists.
    QObject::connect(&servidor, &QTcpServer::newConnection, [&] { indicador = servidor.nextPendingConnection(); });
    const balancascale::Pesagem pesagem(5);
    QElapsedTimer relogio;
    relogio.start();
    // enviados and pesosEnviados are parallel FIFO queues with one entry per frame. Each reading
    // pops the oldest entry, so readings are paired with frames in order, and pesosErrados counts
    // the pairs whose weights differ.
    std::deque<qint64> enviados;   // ns at which each frame was sent, in order
    std::deque<double> pesosEnviados;
    qint64 quadros = 0;
    QTimer envio;
    envio.setTimerType(Qt::PreciseTimer);
    QObject::connect(&envio, &QTimer::timeout, [&] {
        if (!indicador)
            return;
        // The simulated time comes from the frame count, not the clock: frame 40 at 20 Hz is 2.0
        // s.
        const balancascale::Estado e = pesagem.em(double(quadros) / taxa);
        enviados.push_back(relogio.nsecsElapsed());
        pesosEnviados.push_back(e.peso);
        indicador->write(balancascale::quadro(balancascale::Formato::Generico, e.peso, e.estavel));
        indicador->flush();
        ++quadros;
    });

    // the module, as a weighing window sets it up
    scale::TParametrizacaoPeriferico p;
    balancascale::aplicaPreset(balancascale::Formato::Generico, p);
    p.balancaComunicacao = QStringLiteral("I");
    p.balancaIP = QStringLiteral("127.0.0.1");
    p.balancaIpPorta = servidor.serverPort();
    p.TempoEspera = espera;
    ui::ScriptedMessages mensagens;
    scale::ClientSocket socket;
    scale::TBalanca balanca;
    scale::configuraBalanca(balanca, p);
    scale::LeituraBalanca leitura;
    leitura.setTempoEspera(p.TempoEspera);
    leitura.setLeitor(scale::leitorSocket(balanca));
    // Socket text goes into the delayed reading queue, and the queue emits leitura once the delay
    // has passed.
    QObject::connect(&socket, &scale::ClientSocket::read, &leitura, &scale::LeituraBalanca::recebe);

    std::vector<double> atrasos, esperas, primeiroMinuto, ultimoMinuto;
    qint64 lidas = 0, pesosErrados = 0;
    const qint64 inicio = relogio.nsecsElapsed();
    // esperaMs is the queue's own time from receipt to emission, which is kept apart from the
    // delay measured from sending.
    QObject::connect(&leitura, &scale::LeituraBalanca::leitura, [&](const scale::LeituraPeso& l, const QString&, qint64 esperaMs) {
        const qint64 agora = relogio.nsecsElapsed();
        // A reading that has no frame left to match is ignored.
        if (enviados.empty())
            return;
        const double atraso = double(agora - enviados.front()) / 1e6;
        if (l.peso != pesosEnviados.front())
            ++pesosErrados;
        enviados.pop_front();
        pesosEnviados.pop_front();
        ++lidas;
        atrasos.push_back(atraso);
        esperas.push_back(double(esperaMs));
        // Time is counted from before the connection. On a run shorter than 120 s the first and
        // last minutes overlap.
        const double t = double(agora - inicio) / 1e9;
        if (t < 60)
            primeiroMinuto.push_back(atraso);
        if (t > segundos - 60)
            ultimoMinuto.push_back(atraso);
    });

    scale::abrePortaBalanca(socket, p);
    scale::verificaConexaoBalanca(socket, [&](bool ativo) {
        if (!ativo) {
            std::fprintf(stderr, "bench_lag: the socket did not connect\n");
            QCoreApplication::exit(1);
            return;
        }
        // Sending starts only after the connection is confirmed. The interval is floored to whole
        // ms and is at least 1: 20 Hz gives 50 ms, and 3 Hz gives 333 ms.
        envio.start(std::max(1, int(1000.0 / taxa)));
        QTimer::singleShot(qint64(segundos * 1000), [&] {
            envio.stop();
            // Quitting waits the delay plus 500 ms, so the readings still queued are counted.
            QTimer::singleShot(espera + 500, [] { QCoreApplication::quit(); });
        });
    });
    // A nonzero result means the socket never connected.
    const int rc = QCoreApplication::exec();
    if (rc != 0)
        return rc;

    std::printf("bench_lag: %.0f s at %.0f frames/s over TCP, TempoEspera %d ms\n", segundos, taxa, espera);
    std::printf("  frames sent %lld, readings shown %lld, readings with another frame's weight %lld, dropped %lld\n",
                static_cast<long long>(quadros), static_cast<long long>(lidas), static_cast<long long>(pesosErrados),
                static_cast<long long>(leitura.descartados()));
    imprime("frame sent -> weight shown", resume(atrasos));
    imprime("frame received -> weight shown", resume(esperas));
    imprime("first minute, sent -> shown", resume(primeiroMinuto));
    imprime("last minute, sent -> shown", resume(ultimoMinuto));
    // the old blocking wait: each text waits the delay before the next one is even looked at
    const double intervalo = 1000.0 / taxa;
    // Under a blocking wait, each frame adds the delay minus the send interval, plus one final
    // delay. With the defaults that is 3600 × (100 − 50) + 100 = 180 100 ms, or 180.1 s.
    const double atrasoBloqueante = double(quadros) * std::max(0.0, double(espera) - intervalo) + espera;
    std::printf("  (a blocking %d ms wait per text would leave the last reading %.1f s behind the scale)\n", espera,
                atrasoBloqueante / 1000.0);
    return 0;
}
