#pragma once

// What the weighing windows do with each received text: wait the station's TempoEspera, read
// it with the station's reader, and show the weight green (stable) or yellow. The wait is a
// timer, never a blocking sleep: texts are read TempoEspera ms after they arrived, in arrival
// order, and the window keeps responding meanwhile. No widget code.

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
};

// The copy a weighing window makes of the station parameters into its TBalanca (routine "G").
void configuraBalanca(TBalanca& balanca, const TParametrizacaoPeriferico& parametros);

// TBalanca: processarString; the display shows Peso with thousands separators and
// CasasDecimaisPeso decimals (precision 10) in the regional characters; stable = PesoEstavel.
// leu is StringProcessada (a rejected text keeps the previous weight and stability).
LeituraPeso leituraRotinaG(TBalanca& balanca, const QString& texto);

// lerPesoBalanca: when a weight was read the display shows PesoTela and the reading is stable
// by the indicator's character when UtilizaEstabilizacaoBalancao is 1, by the repetition count
// otherwise. A text without a weight changes nothing on the display and is never stable.
LeituraPeso leituraModelo(TPesagem& pesagem, const TParametrizacaoPeriferico& parametros, const QString& texto);

using Leitor = std::function<LeituraPeso(const QString&)>;
// The reader of the station's serial link: TBalanca for routine "G", the model reader
// otherwise. The TBalanca and TPesagem belong to the window and must outlive the reader.
Leitor leitorSerial(const TParametrizacaoPeriferico& parametros, TBalanca& balanca, TPesagem& pesagem);
// The reader of the TCP link: always TBalanca.
Leitor leitorSocket(TBalanca& balanca);

// The delayed reading queue.
class LeituraBalanca : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaximoPendentes = 1000;

    explicit LeituraBalanca(QObject* parent = nullptr);

    void setTempoEspera(int ms) { tempoEspera_ = ms < 0 ? 0 : ms; }
    int tempoEspera() const { return tempoEspera_; }
    void setLeitor(Leitor leitor) { leitor_ = std::move(leitor); }
    // Beyond this many waiting texts the oldest are dropped (counted in descartados()).
    void setMaximoPendentes(int n) { maximo_ = n < 1 ? 1 : n; }

    // A text that arrived now.
    void recebe(const QString& texto);
    // Drops the texts still waiting.
    void limpa();
    int pendentes() const { return int(fila_.size()); }
    qint64 descartados() const { return descartados_; }

signals:
    // A text was read: its reading, the text, and how long after its arrival it was read (ms).
    void leitura(const scale::LeituraPeso& resultado, const QString& texto, qint64 esperaMs);

private:
    struct Pendente {
        QString texto;
        qint64 chegada;   // ns on relogio_
    };
    qint64 prazo(const Pendente& p) const { return p.chegada + qint64(tempoEspera_) * 1000000; }
    void processa();
    void agenda();

    int tempoEspera_ = 0;
    int maximo_ = kMaximoPendentes;
    Leitor leitor_;
    std::deque<Pendente> fila_;
    QTimer timer_;
    QElapsedTimer relogio_;
    qint64 descartados_ = 0;
    bool processando_ = false;
};

} // namespace scale
