#pragma once

#include "scale/LeituraBalanca.h"
#include "scale/LeituraPeso.h"
#include "scale/Parametros.h"
#include "scale/PortaSerial.h"
#include "scale/SocketCliente.h"
#include "scale/U_RotinaBalanca.h"

#include <QObject>
#include <QTimer>

#include <optional>

namespace data {
class Connection;
}

namespace scale {

// The scale link of a weighing window, from the window's show to its close: the serial port or
// the TCP socket the station names, its reader, the delayed reading queue, and the last stable
// weight (`numero`, what a capture takes). No widget code: the window shows what the signals say.
//
// The last stable weight belongs to this link and to the weighing it serves. It goes back to 0
// when the link opens, when a capture takes it (zeraNumero), when the indicator falls silent (no
// text for silencioMs) and when the link is lost, so a truck that drove off is never captured for
// the next one. A lost link (cable pulled, indicator switched off, TCP connection closed) and an
// indicator that could not be reached at the opening are tried again every second, quietly,
// until the indicator is back (ligacaoRestabelecida); closing the link ends the tries.
class LigacaoBalanca : public QObject {
    Q_OBJECT
public:
    static constexpr int kSilencioMinimoMs = 2000;
    static constexpr int kIntervaloReabertura = 1000;

    explicit LigacaoBalanca(QObject* parent = nullptr);
    ~LigacaoBalanca() override;

    // abreComunicacaoBalanca and configuraObjBalanca: 'S' opens the serial port (with the
    // station's automatic port search, which may write the port it finds through db), 'I' the TCP
    // socket (and judges the connection, with its warning); any other link does nothing. The
    // packet splitter's start and stop strings are the station's start and end characters.
    void abre(const TParametrizacaoPeriferico& parametros, data::Connection& db);
    // Closes the port or socket and stops every timer. Never throws.
    void fecha();
    bool aberta() const { return aberta_; }
    // The port or socket is connected now.
    bool conectada() const;

    double numero() const { return numero_; }
    void zeraNumero() { numero_ = 0; }
    // Whether the indicator's last reading was stable; nothing when there is no reading now.
    std::optional<bool> ultimaEstavel() const { return ultimaEstavel_; }
    // No text for this long: no reading (the longer of 2 s and ten times TempoEspera).
    int silencioMs() const;

    ComPort& comPort() { return comPort_; }
    ClientSocket& socket() { return socket_; }
    TBalanca& objBalanca() { return balanca_; }
    TPesagem& pesagem() { return pesagem_; }
    LeituraBalanca& fila() { return fila_; }

signals:
    // A text was read: the display shows it (green when stable, yellow otherwise).
    void leitura(const scale::LeituraPeso& leitura);
    // There is no reading now (silent indicator or lost link): the display shows so.
    void semLeitura();
    void ligacaoPerdida(const QString& mensagem);
    void ligacaoRestabelecida();

private:
    void recebe(const QString& texto);
    void lida(const LeituraPeso& l);
    void silencio();
    void perdida(const QString& mensagem);
    void tentaReabrir();
    void reabertaTcp();

    TParametrizacaoPeriferico parametros_;
    ComPort comPort_;
    ComDataPacket pacotes_;
    ClientSocket socket_;
    TBalanca balanca_;
    TPesagem pesagem_;
    LeituraBalanca fila_;
    QTimer silencio_;
    QTimer reabertura_;
    double numero_ = 0;
    std::optional<bool> ultimaEstavel_;
    bool aberta_ = false;
    bool serial_ = false;
};

} // namespace scale
