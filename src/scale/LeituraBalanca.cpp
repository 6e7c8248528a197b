/*
 * Turns received scale texts into weight readings. Free functions copy station parameters into a
 * TBalanca and wrap either the TBalanca reader or the model reader (lerPesoBalanca) as Leitor
 * callbacks. LeituraBalanca queues each text with its arrival time and reads it once TempoEspera
 * has passed. A single-shot timer aims at the front text's deadline; processa reads every due text
 * in order and emits leitura, then agenda rearms the timer. An overflow halves the queue, and a
 * lost link empties it and resets the readers through the Reinicio callback.
 */
#include "scale/LeituraBalanca.h"

#include "platform/text/FormatFloat.h"
#include "platform/widgets/Guard.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace scale {

void configuraBalanca(TBalanca& b, const TParametrizacaoPeriferico& p)
{
    // Each integer parameter is narrowed to qint16 for the TBalanca setters.
    b.setPosicaoCaracterEstabilizacao(qint16(p.PosicoesInicioEstab));
    b.setCaracterPesoEstavel(p.CaracterEstab);
    b.setPosicaoInicioPeso(qint16(p.PosicoesInicioPeso));
    b.setTamanhoPeso(qint16(p.TamanhoString));
    b.setCasasDecimaisPeso(qint16(p.NumeroDecimais));
    b.setUtilizaEstabilizacaoBalanca(qint16(p.UtilizaEstabilizacaoBalanca));
    b.setQuantidadeVerificacoesPeso(qint16(p.QuantidadeVerificacaoPeso));
}

LeituraPeso leituraRotinaG(TBalanca& balanca, const QString& texto)
{
    balanca.processarString(texto);
    LeituraPeso l;
    l.leu = balanca.StringProcessada();
    l.peso = balanca.Peso();
    // The text uses the TBalanca's own decimal count, not MascaraStringPeso, so the two routines
    // may format the same weight differently.
    l.texto = text::formatFloatF(balanca.Peso(), text::FloatFormat::Number, 10, balanca.CasasDecimaisPeso(), QLocale());
    l.estavel = balanca.PesoEstavel();
    l.rejeitada = balanca.TextoRejeitado();
    return l;
}

LeituraPeso leituraModelo(TPesagem& pesagem, const TParametrizacaoPeriferico& parametros, const QString& texto)
{
    lerPesoBalanca(pesagem, parametros, texto);
    LeituraPeso l;
    l.leu = pesagem.LeuString;
    l.peso = pesagem.Peso;
    // When nothing was read, texto stays empty (the display keeps its text) and estavel stays
    // false.
    l.rejeitada = !l.leu;
    if (l.leu) {
        l.texto = pesagem.PesoTela;
        l.estavel = parametros.UtilizaEstabilizacaoBalancao == 1 ? pesagem.EstabilizadoModulo : pesagem.EstabilizadoSistema;
    }
    return l;
}

Leitor leitorSerial(const TParametrizacaoPeriferico& parametros, TBalanca& balanca, TPesagem& pesagem)
{
    // Any TipoRotinaBalanca other than exactly "G" (case-sensitive) takes the model reader. The
    // model lambda captures a copy of the parameters, so later changes to the caller's struct do
    // not reach it; balanca and pesagem are captured by reference.
    if (parametros.TipoRotinaBalanca == QLatin1String("G"))
        return [&balanca](const QString& texto) { return leituraRotinaG(balanca, texto); };
    return [parametros, &pesagem](const QString& texto) { return leituraModelo(pesagem, parametros, texto); };
}

Leitor leitorSocket(TBalanca& balanca)
{
    return [&balanca](const QString& texto) { return leituraRotinaG(balanca, texto); };
}

Reinicio reinicioLeitores(TBalanca& balanca, TPesagem& pesagem)
{
    return [&balanca, &pesagem] {
        balanca.reiniciaLeitura();
        // Resetting pesagem also clears the partial text buffered in StringLida and the count of
        // identical readings.
        pesagem = TPesagem{};
    };
}

// ---- LeituraBalanca ---------------------------------------------------------------------

LeituraBalanca::LeituraBalanca(QObject* parent)
    : QObject(parent)
{
    relogio_.start();
    timer_.setSingleShot(true);
    // A precise timer keeps the millisecond deadlines computed by agenda from being coarsened.
    timer_.setTimerType(Qt::PreciseTimer);
    ui::onSignal(&timer_, &QTimer::timeout, this, [this] { processa(); });
}

QString LeituraBalanca::mensagemExcesso(int tempoEspera)
{
    return QCoreApplication::translate("scale::LeituraBalanca",
                                       "A balança envia leituras mais depressa do que podem ser lidas com o tempo de "
                                       "espera de %1 ms; leituras foram descartadas. Verifique a configuração da balança.")
        .arg(tempoEspera);
}

void LeituraBalanca::recebe(const QString& texto)
{
    // The arrival time is stamped here, so the delay is measured from reception even if the timer
    // fires late.
    fila_.push_back({texto, relogio_.nsecsElapsed()});
    if (int(fila_.size()) > maximo_)
        desbasta();
    // While processa runs, its Fim guard reschedules the timer. Otherwise the timer is started
    // only when idle, so a deadline that is already armed, which is earlier, is not pushed back.
    if (!processando_ && !timer_.isActive())
        agenda();
}

void LeituraBalanca::desbasta()
{
    // keep the texts at even places: the oldest stays (it is the next one due), the rest
    // thins out evenly over the delay; half the queue is free again for the next arrivals
    std::deque<Pendente> mantidos;
    // Example: 1001 texts at indexes 0 to 1000 keep 0, 2, …, 1000, which is 501 texts, and drop
    // 500.
    for (size_t i = 0; i < fila_.size(); i += 2)
        mantidos.push_back(std::move(fila_[i]));
    descartados_ += qint64(fila_.size() - mantidos.size());
    fila_ = std::move(mantidos);
    if (!excesso_) {
        excesso_ = true;
        emit excessoLeituras(mensagemExcesso(tempoEspera_));
    }
}

void LeituraBalanca::limpa()
{
    fila_.clear();
    timer_.stop();
    excesso_ = false;
}

void LeituraBalanca::perdeLigacao(const QString& mensagem)
{
    limpa();
    if (reinicio_)
        reinicio_();
    emit ligacaoPerdida(mensagem);
}

void LeituraBalanca::agenda()
{
    if (fila_.empty()) {
        timer_.stop();
        return;
    }
    // whole milliseconds, rounded up: a text is never read before its time
    const qint64 faltaNs = prazo(fila_.front()) - relogio_.nsecsElapsed();
    // Example: 1.2 ms left gives 2 ms, and a deadline already past gives 0, so the timer fires on
    // the next turn of the event loop. The 24 h cap keeps the int conversion in range.
    const qint64 faltaMs = faltaNs <= 0 ? 0 : (faltaNs + 999999) / 1000000;
    timer_.start(int(std::min<qint64>(faltaMs, 24 * 3600 * 1000)));
}

void LeituraBalanca::processa()
{
    if (processando_)
        return;   // a handler below opened a nested event loop; the outer loop carries on
    processando_ = true;
    // Runs on every exit from processa, including an exception from the reader or from a slot: it
    // clears the flag and rearms the timer for the next text.
    struct Fim {
        LeituraBalanca* self;
        ~Fim()
        {
            self->processando_ = false;
            self->agenda();
        }
    } fim{this};
    while (!fila_.empty()) {
        const qint64 agora = relogio_.nsecsElapsed();
        if (prazo(fila_.front()) > agora)
            break;
        const Pendente p = std::move(fila_.front());
        fila_.pop_front();
        const LeituraPeso l = leitor_ ? leitor_(p.texto) : LeituraPeso{};
        // Because only due texts get here, the reported wait is at least TempoEspera: with 200 ms,
        // never less than 200.
        emit leitura(l, p.texto, (agora - p.chegada) / 1000000);
    }
    if (fila_.empty())
        excesso_ = false;   // the flood is over
}

} // namespace scale
