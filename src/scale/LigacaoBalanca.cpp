/*
 * Owns one scale link, serial or TCP, and turns its texts into readings. Packets from the
 * ComDataPacket framer or the client socket go through recebe into the LeituraBalanca queue, and
 * its readings come back to lida, which keeps the last stable weight in numero_. A silence timer,
 * restarted on every text, signals when no text arrives. A periodic reopen timer retries after a
 * lost link or a failed open until the port or socket is up. abre starts the link; fecha, also run
 * by the destructor, stops the timers and drops waiting texts, and aberta_ makes every handler
 * ignore callbacks that arrive after closing.
 */
#include "scale/LigacaoBalanca.h"

#include "platform/widgets/Guard.h"
#include "scale/Rotinas.h"

#include <QTcpSocket>

#include <algorithm>

namespace scale {

LigacaoBalanca::LigacaoBalanca(QObject* parent)
    : QObject(parent)
{
    // The framer reads from comPort_ and cuts packets between the start and end strings set in
    // abre.
    pacotes_.setComPort(&comPort_);
    silencio_.setSingleShot(true);
    reabertura_.setInterval(kIntervaloReabertura);

    ui::onSignal(&pacotes_, &ComDataPacket::packet, this, [this](const QString& t) { recebe(t); });
    ui::onSignal(&socket_, &ClientSocket::read, this, [this](const QString& t) { recebe(t); });
    // socket errors are swallowed: a failed connection is told by the connection check, a closed
    // one by the lost link
    ui::onSignal(&comPort_, &ComPort::linkLost, this, [this](const QString& m) { fila_.perdeLigacao(m); });
    ui::onSignal(&socket_, &ClientSocket::linkLost, this, [this](const QString& m) { fila_.perdeLigacao(m); });
    ui::onSignal(&fila_, &LeituraBalanca::ligacaoPerdida, this, [this](const QString& m) { perdida(m); });
    ui::onSignal(&fila_, &LeituraBalanca::leitura, this,
                 [this](const LeituraPeso& l, const QString&, qint64) { lida(l); });
    ui::onSignal(&silencio_, &QTimer::timeout, this, [this] { silencio(); });
    ui::onSignal(&reabertura_, &QTimer::timeout, this, [this] { tentaReabrir(); });
    // Any TCP connection, including one started by tentaReabrir, ends up in reabertaTcp.
    ui::onSignal(&socket_.socket(), &QTcpSocket::connected, this, [this] { reabertaTcp(); });
}

LigacaoBalanca::~LigacaoBalanca()
{
    fecha();
}

int LigacaoBalanca::silencioMs() const
{
    // The silence limit is ten reading delays, never below kSilencioMinimoMs; a negative
    // TempoEspera counts as 0.
    return std::max(kSilencioMinimoMs, 10 * std::max(0, parametros_.TempoEspera));
}

bool LigacaoBalanca::conectada() const
{
    return serial_ ? comPort_.connected() : socket_.active();
}

void LigacaoBalanca::abre(const TParametrizacaoPeriferico& parametros, data::Connection& db)
{
    // Closing first drops the queued texts and stops the timers left from a previous opening.
    fecha();
    parametros_ = parametros;
    numero_ = 0;
    ultimaEstavel_.reset();
    configuraBalanca(balanca_, parametros_);
    // the readers start from nothing: a weight repeated before this opening never counts
    balanca_.reiniciaLeitura();
    pesagem_ = TPesagem{};
    fila_.setTempoEspera(parametros_.TempoEspera);
    // A character code of 0 means no delimiter, given as an empty string.
    const auto caractere = [](qint32 c) { return c == 0 ? QString() : QString(QChar(c)); };
    if (parametros_.balancaComunicacao == QLatin1String("S")) {
        serial_ = true;
        aberta_ = true;
        pacotes_.setStartString(caractere(parametros_.CaracterInicio));
        pacotes_.setStopString(caractere(parametros_.CaracterFim));
        fila_.setLeitor(leitorSerial(parametros_, balanca_, pesagem_), reinicioLeitores(balanca_, pesagem_));
        abrePortaBalanca(comPort_, parametros_);
        detectaPortaSerialBalanca(db, parametros_, comPort_, [this] {
            if (aberta_ && !comPort_.connected())
                reabertura_.start();
        });
    } else if (parametros_.balancaComunicacao == QLatin1String("I")) {
        serial_ = false;
        aberta_ = true;
        fila_.setLeitor(leitorSocket(balanca_), reinicioLeitores(balanca_, pesagem_));
        abrePortaBalanca(socket_, parametros_);
        verificaConexaoBalanca(socket_, [this](bool ativo) {
            if (aberta_ && !ativo)
                reabertura_.start();
        });
    } else {
        // A communication type other than "S" or "I" leaves the link closed and the silence timer
        // off.
        return;
    }
    silencio_.start(silencioMs());
}

void LigacaoBalanca::fecha()
{
    // The queue and reading state are reset even when the link was already closed; only the port
    // close calls are skipped.
    const bool estava = aberta_;
    aberta_ = false;
    silencio_.stop();
    reabertura_.stop();
    fila_.limpa();
    numero_ = 0;
    ultimaEstavel_.reset();
    if (!estava)
        return;
    fechaPortaBalanca(&comPort_);
    fechaPortaBalanca(&socket_);
}

void LigacaoBalanca::recebe(const QString& texto)
{
    if (!aberta_)
        return;
    silencio_.start(silencioMs());
    fila_.recebe(texto);
}

void LigacaoBalanca::lida(const LeituraPeso& l)
{
    if (!aberta_)
        return;
    ultimaEstavel_ = l.estavel;
    if (l.estavel) {
        numero_ = l.peso;
        // After each stable reading the serial port's buffers are cleared; the TCP link has no
        // such step.
        if (comPort_.connected())
            comPort_.clearBuffers();
    } else {
        numero_ = 0;   // the scale moved: the last stable weight is no longer what stands on it
    }
    emit leitura(l);
}

void LigacaoBalanca::silencio()
{
    if (!aberta_)
        return;
    // After silencioMs without text, the stable value and the queue are dropped. The timer is not
    // rearmed here; the next text rearms it.
    numero_ = 0;
    ultimaEstavel_.reset();
    fila_.limpa();
    emit semLeitura();
}

void LigacaoBalanca::perdida(const QString& mensagem)
{
    if (!aberta_)
        return;
    numero_ = 0;
    ultimaEstavel_.reset();
    silencio_.stop();
    emit ligacaoPerdida(mensagem);
    emit semLeitura();
    // The reopen timer ticks every kIntervaloReabertura until tentaReabrir or reabertaTcp stops
    // it.
    reabertura_.start();
}

void LigacaoBalanca::tentaReabrir()
{
    if (!aberta_) {
        reabertura_.stop();
        return;
    }
    if (serial_) {
        if (comPort_.connected() && !comPort_.lost()) {
            reabertura_.stop();
            return;
        }
        bool reaberta = false;
        if (comPort_.lost()) {
            reaberta = reabrePortaBalanca(comPort_);
        } else if (portaSerialExiste(comPort_.port())) {
            // a port that was absent at the opening: its warning was shown then, not again
            try {
                comPort_.open();
                // An exception from open counts as a failed attempt, and the next tick tries
                // again.
                reaberta = comPort_.connected();
            } catch (const std::exception&) {
            }
        }
        if (!reaberta)
            return;
        reabertura_.stop();
        silencio_.start(silencioMs());
        emit ligacaoRestabelecida();
        return;
    }
    if (socket_.active()) {
        reabertura_.stop();
        return;
    }
    // A connection attempt starts only when none is in progress, so ticks shorter than the connect
    // time do not stack attempts.
    if (socket_.socket().state() == QAbstractSocket::UnconnectedState && !socket_.openPending())
        socket_.open();   // quietly: errors are swallowed, the next tick tries again
}

void LigacaoBalanca::reabertaTcp()
{
    // Only a connection made while the reopen timer runs counts as restored, so the first
    // connection after abre is not reported.
    if (!aberta_ || serial_ || !reabertura_.isActive())
        return;
    reabertura_.stop();
    silencio_.start(silencioMs());
    emit ligacaoRestabelecida();
}

} // namespace scale
