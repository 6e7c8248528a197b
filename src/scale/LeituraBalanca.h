#pragma once

// What the weighing windows do with each received text: wait the station's TempoEspera, read
// it with the station's reader, and show the weight green (stable) or yellow. The wait is a
// timer, never a blocking sleep: texts are read TempoEspera ms after they arrived, in arrival
// order, and the window keeps responding meanwhile. No widget code.
//
// Faults of the link reach the window here too: a lost link (perdeLigacao, fed by the port's or
// the socket's linkLost) drops the texts still waiting and the reader's memory and tells the
// window to drop its last reading; a flood (more texts within one TempoEspera than the queue
// holds) thins the queue and is reported once per flood.

#include "scale/LeituraPeso.h"
#include "scale/Parametros.h"
#include "scale/U_RotinaBalanca.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

namespace scale {

// One reading as a weighing window shows it.
struct LeituraPeso {
    bool leu = false;      // the reader took a weight from this text
    double peso = 0;       // the reader's weight now (kg)
    QString texto;         // the weight display's text (empty: the display keeps its text)
    bool estavel = false;  // stable as the window judges it: the weight it would capture
    bool rejeitada = false; // the reader refused the text: the weight is still the previous one
};

// The copy a weighing window makes of the station parameters into its TBalanca (routine "G").
void configuraBalanca(TBalanca& balanca, const TParametrizacaoPeriferico& parametros);

// TBalanca: processarString; the display shows Peso with thousands separators and
// CasasDecimaisPeso decimals (precision 10) in the regional characters; stable = PesoEstavel.
// leu is StringProcessada (a text the reader does not take keeps the previous weight, never stable).
LeituraPeso leituraRotinaG(TBalanca& balanca, const QString& texto);

// lerPesoBalanca: when a weight was read the display shows PesoTela and the reading is stable
// by the indicator's character when UtilizaEstabilizacaoBalancao is 1, by the repetition count
// otherwise. A text without a weight changes nothing on the display and is never stable.
LeituraPeso leituraModelo(TPesagem& pesagem, const TParametrizacaoPeriferico& parametros, const QString& texto);

using Leitor = std::function<LeituraPeso(const QString&)>;
using Reinicio = std::function<void()>;
// The reader of the station's serial link: TBalanca for routine "G", the model reader
// otherwise. The TBalanca and TPesagem belong to the window and must outlive the reader.
Leitor leitorSerial(const TParametrizacaoPeriferico& parametros, TBalanca& balanca, TPesagem& pesagem);
// The reader of the TCP link: always TBalanca.
Leitor leitorSocket(TBalanca& balanca);
// Puts the window's readers back to their first state (TBalanca::reiniciaLeitura, an empty
// TPesagem). Both must outlive the result.
Reinicio reinicioLeitores(TBalanca& balanca, TPesagem& pesagem);

// The delayed reading queue.
class LeituraBalanca : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaximoPendentes = 1000;

    explicit LeituraBalanca(QObject* parent = nullptr);

    void setTempoEspera(int ms) { tempoEspera_ = ms < 0 ? 0 : ms; }
    int tempoEspera() const { return tempoEspera_; }
    // The reader, and what puts it back to its first state after a lost link (may be empty).
    void setLeitor(Leitor leitor, Reinicio reinicio = {})
    {
        leitor_ = std::move(leitor);
        reinicio_ = std::move(reinicio);
    }
    // At most this many texts wait. When one more arrives, every second waiting text is dropped
    // (counted in descartados()), the oldest always kept: what is left still spans the whole
    // delay, the oldest text still comes due, and readings go on at any rate. (Dropping the
    // oldest instead would keep the queue's front forever younger than TempoEspera, and nothing
    // would be read while the flood lasts.)
    void setMaximoPendentes(int n) { maximo_ = n < 1 ? 1 : n; }

    // A text that arrived now.
    void recebe(const QString& texto);
    // Drops the texts still waiting.
    void limpa();
    int pendentes() const { return int(fila_.size()); }
    qint64 descartados() const { return descartados_; }

    // The link was lost (the port's or socket's linkLost): the texts still waiting are dropped,
    // the reader starts afresh and ligacaoPerdida passes the message on.
    void perdeLigacao(const QString& mensagem);

    // The operator's text of a flood (Portuguese, translated by the session's language).
    static QString mensagemExcesso(int tempoEspera);

signals:
    // A text was read: its reading, the text, and how long after its arrival it was read (ms).
    void leitura(const scale::LeituraPeso& resultado, const QString& texto, qint64 esperaMs);
    // The link was lost: the window drops its last reading (it cannot be captured any more),
    // shows the message and may reopen the link (ComPort::lost, ClientSocket::lost).
    void ligacaoPerdida(const QString& mensagem);
    // Texts were dropped because they came faster than TempoEspera lets them be read: once when
    // the flood begins; again only after the queue has run empty.
    void excessoLeituras(const QString& mensagem);

private:
    struct Pendente {
        QString texto;
        qint64 chegada;   // ns on relogio_
    };
    qint64 prazo(const Pendente& p) const { return p.chegada + qint64(tempoEspera_) * 1000000; }
    void processa();
    void agenda();
    void desbasta();

    int tempoEspera_ = 0;
    int maximo_ = kMaximoPendentes;
    Leitor leitor_;
    Reinicio reinicio_;
    std::deque<Pendente> fila_;
    QTimer timer_;
    QElapsedTimer relogio_;
    qint64 descartados_ = 0;
    bool processando_ = false;
    bool excesso_ = false;   // a flood was reported and the queue has not run empty since
};

} // namespace scale
