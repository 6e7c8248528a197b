// Throughput of the two weight readers: frames per second and instructions per frame.
//
//   bench_readers [--frames N] [--only tbalanca|modelo|link]
//
// Instructions come from the CPU's counter (perf_event_open) when the kernel offers it; where it
// does not (containers, most VMs), bench/run.sh counts them under callgrind, which brackets
// each measured loop with its client requests.

#include "Indicador.h"

#include "scale/LeituraBalanca.h"
#include "scale/LeituraPeso.h"
#include "scale/PacketSplitter.h"
#include "scale/U_RotinaBalanca.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QStringList>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

namespace {

volatile double gSumidouro = 0;   // keeps the readings from being optimised away

class ContadorInstrucoes {
public:
    ContadorInstrucoes()
    {
        perf_event_attr pe;
        std::memset(&pe, 0, sizeof pe);
        pe.type = PERF_TYPE_HARDWARE;
        pe.size = sizeof pe;
        pe.config = PERF_COUNT_HW_INSTRUCTIONS;
        pe.disabled = 1;
        pe.exclude_kernel = 1;
        pe.exclude_hv = 1;
        // pid 0 with cpu -1 counts this process on any CPU, with no group and no flags; the event
        // starts disabled, so nothing is counted until inicia. On failure the syscall gives -1,
        // fd_ stays negative and every method below does nothing.
        fd_ = int(::syscall(__NR_perf_event_open, &pe, 0, -1, -1, 0));
    }
    ~ContadorInstrucoes()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool disponivel() const { return fd_ >= 0; }
    // Resets before enabling, so each count covers only the span between inicia and para.
    void inicia()
    {
        if (fd_ >= 0) {
            ::ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
            ::ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
        }
    }
    // Stops the counter and reads its 8-byte total; no counter or a short read gives nullopt,
    // which the table shows as n/a.
    std::optional<long long> para()
    {
        if (fd_ < 0)
            return std::nullopt;
        ::ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
        long long n = 0;
        if (::read(fd_, &n, sizeof n) != sizeof n)
            return std::nullopt;
        return n;
    }

private:
    int fd_ = -1;
};

// Reader parameters come from the same format preset as the frames fed to it, so reader and frames
// agree on the format.
scale::TParametrizacaoPeriferico parametros(balancascale::Formato f)
{
    scale::TParametrizacaoPeriferico p;
    balancascale::aplicaPreset(f, p);
    return p;
}

// TBalanca over the demo's generic frames.
__attribute__((noinline)) void medeTBalanca(const QStringList& quadros)
{
    scale::TBalanca b;
    // Configuring before the instrumented loop keeps setup out of the callgrind count.
    scale::configuraBalanca(b, parametros(balancascale::Formato::Generico));
    CALLGRIND_START_INSTRUMENTATION;
    for (const QString& q : quadros) {
        b.processarString(q);
        gSumidouro = gSumidouro + b.Peso();
    }
    CALLGRIND_STOP_INSTRUMENTATION;
}

// The model reader (TOLEDO) over Toledo frames, with its display mask.
__attribute__((noinline)) void medeModelo(const QStringList& quadros)
{
    const scale::TParametrizacaoPeriferico p = parametros(balancascale::Formato::Toledo);
    scale::TPesagem pesagem;
    CALLGRIND_START_INSTRUMENTATION;
    for (const QString& q : quadros) {
        // lerPesoBalanca refills the one pesagem in place for each frame; its parameters were
        // built once, outside the loop.
        scale::lerPesoBalanca(pesagem, p, q);
        gSumidouro = gSumidouro + pesagem.Peso;
    }
    CALLGRIND_STOP_INSTRUMENTATION;
}

// What a window does per frame of its serial link: the packet splitter over 64-byte reads, then
// TBalanca and the display text.
__attribute__((noinline)) void medeLigacao(const QStringList& blocos)
{
    scale::PacketSplitter divisor;
    divisor.setStartString(QStringLiteral("\x02"));
    divisor.setStopString(QStringLiteral("\r"));
    scale::TBalanca b;
    scale::configuraBalanca(b, parametros(balancascale::Formato::Generico));
    CALLGRIND_START_INSTRUMENTATION;
    for (const QString& bloco : blocos)
        for (const QString& pacote : divisor.push(bloco)) {
            const scale::LeituraPeso l = scale::leituraRotinaG(b, pacote);
            // Adding the text's length keeps the display text in use as well as the weight.
            gSumidouro = gSumidouro + l.peso + double(l.texto.size());
        }
    CALLGRIND_STOP_INSTRUMENTATION;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    qint64 n = 200000;
    QString so;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        // A flag without its value, or any other argument, ends with the usage text and exit code
        // 2; text that is not a number gives 0 frames.
        if (args.at(i) == QLatin1String("--frames") && i + 1 < args.size())
            n = args.at(++i).toLongLong();
        else if (args.at(i) == QLatin1String("--only") && i + 1 < args.size())
            so = args.at(++i);
        else {
            std::fprintf(stderr, "usage: bench_readers [--frames N] [--only tbalanca|modelo|link]\n");
            return 2;
        }
    }
    // At least one frame, so the per-frame figures never divide by zero.
    if (n <= 0)
        n = 1;

    // a realistic stream: trucks driving on, settling, standing and driving off, 20 frames/s
    const balancascale::Pesagem pesagem(1);
    QStringList generico, toledo;
    QString fluxo;
    for (qint64 i = 0; i < n; ++i) {
        // Frame i is taken i/20 s into the weighing, e.g. frame 30 at 1.5 s.
        const balancascale::Estado e = pesagem.em(double(i) / 20.0);
        generico << QString::fromLatin1(balancascale::quadro(balancascale::Formato::Generico, e.peso, e.estavel));
        toledo << QString::fromLatin1(balancascale::quadro(balancascale::Formato::Toledo, e.peso, e.estavel));
        // The stream is every generic frame end to end; below it is cut into 64-character blocks,
        // the last one shorter, e.g. 150 characters give 64, 64 and 22.
        fluxo += generico.last();
    }
    QStringList blocos;
    for (qsizetype i = 0; i < fluxo.size(); i += 64)
        blocos << fluxo.mid(i, 64);

    struct Caso {
        const char* nome;
        std::function<void()> roda;
    };
    // Cases run in this order; --only keeps the one whose name matches, and an unknown name runs
    // none but still prints the header.
    const Caso casos[] = {
        {"tbalanca", [&] { medeTBalanca(generico); }},
        {"modelo", [&] { medeModelo(toledo); }},
        {"link", [&] { medeLigacao(blocos); }},
    };
    ContadorInstrucoes contador;
    std::printf("%-10s %10s %10s %14s %20s\n", "reader", "frames", "seconds", "frames/s", "instructions/frame");
    for (const Caso& c : casos) {
        if (!so.isEmpty() && so != QLatin1String(c.nome))
            continue;
        // The untimed first run keeps first-run costs out of the measured run.
        c.roda();   // warm-up
        QElapsedTimer relogio;
        contador.inicia();
        relogio.start();
        c.roda();
        const qint64 ns = relogio.nsecsElapsed();
        const auto instrucoes = contador.para();
        const double s = double(ns) / 1e9;
        char porQuadro[32] = "n/a";
        if (instrucoes)
            std::snprintf(porQuadro, sizeof porQuadro, "%.0f", double(*instrucoes) / double(n));
        std::printf("%-10s %10lld %10.3f %14.0f %20s\n", c.nome, static_cast<long long>(n), s, double(n) / s, porQuadro);
    }
    if (!contador.disponivel())
        std::printf("(no hardware instruction counter here: bench/run.sh counts instructions under callgrind)\n");
    return 0;
}
