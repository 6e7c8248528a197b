/*
 * Opens, closes, tests and searches the scale's serial port or TCP socket from the station's
 * peripheral parameters, and shows the operator's warnings. abrePortaBalanca applies the
 * parameters, or the saved PORT.INI when the station is not parametrized, and opens the port;
 * fechaPortaBalanca ends any probe, saves an open port's settings and closes it. TestePorta
 * borrows a ComPort by holding delivery and polling read() on a timer, then reports the first
 * chunk read or an empty string. DeteccaoPorta chains one TestePorta per candidate name and, on a
 * hit, stores the port found through a database function. Both probe classes delete themselves
 * with deleteLater and hand their result to a callback.
 */
#include "scale/Rotinas.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QSerialPort>
#include <QSettings>
#include <QTimer>

#include <memory>
#include <vector>

namespace scale {

namespace {

constexpr int kEsperaReaberturaSocket = 250;     // ms between closing and opening a socket
constexpr int kEsperaJulgamentoSocket = 300;     // ms, twice, before a connection is judged
constexpr int kTentativasTeste = 31;             // reads of a port probe
constexpr int kIntervaloTeste = 4;               // ms before each read of a probe
constexpr qint64 kTamanhoLeituraTeste = 1024;    // characters per read of a probe
constexpr int kUltimaPortaDetectada = 20;        // COM1 to COM20

// All warnings share the caption from captionAdvertencia and a single Ok button.
void advertencia(const QString& texto)
{
    ui::message(texto, ui::Icon::Warning, ui::Button::Ok, captionAdvertencia());
}

// One port probe: reads the port itself for up to 31 x 4 ms.
class TestePorta : public QObject {
public:
    // The owner is the QObject parent, so the probe is deleted along with it. The callback is
    // moved in and called at most once.
    TestePorta(ComPort& porta, const QString& nome, std::function<void(const QString&)> resultado, QObject* dono)
        : QObject(dono)
        , porta_(porta)
        , nome_(nome)
        , resultado_(std::move(resultado))
    {
        timer_.setInterval(kIntervaloTeste);
        timer_.setTimerType(Qt::PreciseTimer);
        ui::onSignal(&timer_, &QTimer::timeout, this, [this] { le(); });
    }

    // A probe destroyed while running, by cancelProbe or by its owner's deletion, still releases
    // the hold. Otherwise the port would stop emitting rxChar.
    ~TestePorta() override
    {
        if (ativo_)
            porta_.setDeliveryHeld(false);
    }

    // The port's settings are kept and only its name changes; closing first makes open() use the
    // new name. A port that fails to open ends the probe at once with an empty result, which
    // callers read as nothing found.
    void inicia()
    {
        porta_.close();
        porta_.setPort(nome_);
        try {
            porta_.open();
        } catch (const SerialError&) {
            termina(QString());
            return;
        }
        ativo_ = true;
        // Holding delivery before the timer starts keeps rxChar from taking the bytes the probe is
        // waiting for.
        porta_.setDeliveryHeld(true);
        timer_.start();
    }

private:
    // The timer polls every 4 ms, up to 31 times, about 124 ms in all. The first non-empty read
    // wins, and the 31st attempt ends the probe with whatever it read, empty or not.
    void le()
    {
        ++tentativas_;
        const QByteArray lido = porta_.read(kTamanhoLeituraTeste);
        if (!lido.isEmpty() || tentativas_ >= kTentativasTeste)
            termina(QString::fromLatin1(lido));
    }

    // The callback is moved out and the member nulled before the call, so a second termina finds
    // nothing to call. deleteLater defers the deletion, so this object stays valid while the
    // callback runs, even if that callback starts another probe. The port stays open under the
    // probed name.
    void termina(const QString& leitura)
    {
        timer_.stop();
        if (ativo_) {
            ativo_ = false;
            porta_.setDeliveryHeld(false);
        }
        auto resultado = std::move(resultado_);
        resultado_ = nullptr;
        deleteLater();
        if (resultado)
            resultado(leitura);
    }

    ComPort& porta_;
    QString nome_;
    std::function<void(const QString&)> resultado_;
    QTimer timer_;
    int tentativas_ = 0;
    bool ativo_ = false;
};

// The automatic port search over the configured port and COM1 to COM20.
class DeteccaoPorta : public QObject {
public:
    // The parent is the port, so deleting the port deletes the search. The candidates are the
    // port's current name, then COM1 to COM20, and the first may repeat one of the others.
    DeteccaoPorta(data::Connection& db, const TParametrizacaoPeriferico& parametros, ComPort& porta,
                  std::function<void()> concluido)
        : QObject(&porta)
        , db_(db)
        , parametros_(parametros)
        , porta_(porta)
        , concluido_(std::move(concluido))
    {
        nomes_ << porta.port();
        for (int i = 1; i <= kUltimaPortaDetectada; ++i)
            nomes_ << QStringLiteral("COM%1").arg(i);
    }

    // The search claims the port as its probe first. ComPort::lose then raises no linkLost during
    // the search, and cancelProbe can end it.
    void inicia()
    {
        porta_.setProbe(this);
        testa(0);
    }

private:
    void testa(int i)
    {
        // Each test is a child of this object, so ending the search also deletes a test in
        // progress. The result runs under ui::guarded, so an exception from the next step does not
        // escape the timer slot.
        auto* teste = new TestePorta(
            porta_, nomes_.at(i),
            [this, i](const QString& leitura) { ui::guarded([&] { resultado(i, leitura); }); }, this);
        teste->inicia();
    }

    // A non-empty read is the only success test. The candidates are tried in order, and the search
    // stops at the first port that sends anything.
    void resultado(int i, const QString& leitura)
    {
        if (!leitura.isEmpty())
            encontrado(i);
        else if (i + 1 < nomes_.size())
            testa(i + 1);
        else
            naoEncontrado();
    }

    // Everything needed after encerra is copied to locals, because encerra schedules this object's
    // deletion. Index 0 is the port's name at the start, so a hit there is never written, and
    // neither is a hit equal to PortaComunicacao.
    void encontrado(int i)
    {
        const QString nome = nomes_.at(i);
        auto concluido = std::move(concluido_);
        data::Connection& db = db_;
        const TParametrizacaoPeriferico parametros = parametros_;
        encerra();
        if (i > 0 && nome != parametros.PortaComunicacao)
            gravaPortaSerialParametro(db, parametros, nome);
        if (concluido)
            concluido();
    }

    // The port is watched through a QPointer because the modal message box runs an event loop,
    // during which the port may be deleted. concluido runs only if the port survives.
    void naoEncontrado()
    {
        auto concluido = std::move(concluido_);
        QPointer<ComPort> porta(&porta_);
        encerra();
        ui::message(mensagemBalancaNaoLocalizada(), ui::Icon::Warning, ui::Button::Ok);
        if (porta && concluido)
            concluido();
    }

    // Hands the port back and goes; nothing of this object is used after it.
    void encerra()
    {
        // The port is left as the last test left it, either open under the last name tried or
        // closed.
        porta_.releaseProbe(this);
        deleteLater();
    }

    data::Connection& db_;
    const TParametrizacaoPeriferico parametros_;
    ComPort& porta_;
    std::function<void()> concluido_;
    QStringList nomes_;
};

} // namespace

// ---- texts ------------------------------------------------------------------------------

QString captionAdvertencia()
{
    return QCoreApplication::translate("scale::Rotinas", ".:: Advertência ::.");
}

QString mensagemPortaIndisponivel(const QString& porta)
{
    return QCoreApplication::translate("scale::Rotinas", "Porta de Comunicação parametrizada \"%1\" não existe ou está indisponível.")
        .arg(porta);
}

QString mensagemSocketIndisponivel(const QString& host, int porta)
{
    return mensagemPortaIndisponivel(host + QLatin1Char(':') + QString::number(porta));
}

// The quotation stays open, as the message has always been shown.
QString mensagemFalhaAbertura(const QString& host, int porta, const QString& erro)
{
    return QCoreApplication::translate("scale::Rotinas", "Não foi possível abrir a porta de comunicação \"%1:%2\n%3")
        .arg(host, QString::number(porta), erro);
}

QString mensagemDispositivoDesconhecido()
{
    return QStringLiteral("Dispositivo desconhecido.") + QLatin1Char('\n') + QStringLiteral("Entre em contato com o suporte técnico!");
}

QString mensagemBalancaNaoLocalizada()
{
    return QCoreApplication::translate(
        "scale::Rotinas", "Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!");
}

// ---- port file --------------------------------------------------------------------------

QString pastaTemporariaModulo()
{
    // With no temp path, a fixed folder under /tmp is used; otherwise a subfolder of the temp
    // path. Both forms end with a slash, and mkpath creates the folder when it is missing.
    QString pasta = QDir::tempPath();
    if (pasta.isEmpty())
        pasta = QStringLiteral("/tmp/VALMO/");
    else
        pasta = QDir::cleanPath(pasta) + QStringLiteral("/NORVALIA/");
    QDir().mkpath(pasta);
    return pasta;
}

namespace {
QString arquivoPorta(const QString& pasta, const QString& arquivo)
{
    // A blank folder means the module's temp folder. A slash is added when missing, so /x and /x/
    // give the same file.
    QString dir = pasta.trimmed().isEmpty() ? pastaTemporariaModulo() : pasta;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + arquivo;
}
} // namespace

void salvaConfiguracaoPorta(const ComPort& porta, const QString& pasta, const QString& arquivo)
{
    try {
        // QSettings writes the file on sync(), and problems there show in status(), which is not
        // read here.
        QSettings ini(arquivoPorta(pasta, arquivo), QSettings::IniFormat);
        porta.storeSettings(ini);
        ini.sync();
    } catch (...) {
        // writing errors are ignored
    }
}

void carregaConfiguracaoPorta(ComPort& porta, const QString& pasta, const QString& arquivo)
{
    // A missing file gives empty settings, so loadSettings keeps every current value.
    QSettings ini(arquivoPorta(pasta, arquivo), QSettings::IniFormat);
    porta.loadSettings(ini);
}

// ---- opening and closing ----------------------------------------------------------------

bool abrePortaBalanca(ComPort& porta, const TParametrizacaoPeriferico& p)
{
    // This returns true only when the serial port actually opened. A parametrized station
    // overrides the settings field by field and ignores out-of-range baud rates and data bits. Any
    // other station reloads the PORT.INI that fechaPortaBalanca saved in this same folder.
    const QString pasta = pastaTemporariaModulo();
    // Closing first saves the settings of a port that was open, before the code below overwrites
    // them.
    fechaPortaBalanca(&porta);
    if (p.Parametrizado) {
        porta.setPort(p.PortaComunicacao);
        if (baudRatePadrao(p.BitsSegundos))
            porta.setBaudRate(p.BitsSegundos);
        if (p.BitsDados >= 5 && p.BitsDados <= 8)
            porta.setDataBits(p.BitsDados);
        // For example, 1 gives One, 1.5 gives OnePointFive, and any other value, 2 included, gives
        // Two.
        porta.setStopBits(p.BitsParada == 1 ? StopBits::One : p.BitsParada == 1.5 ? StopBits::OnePointFive : StopBits::Two);
        switch (p.Paridade) {
        case ppNenhum: porta.setParity(Parity::None); break;
        case ppPar: porta.setParity(Parity::Even); break;
        case ppImpar: porta.setParity(Parity::Odd); break;
        case ppMarca: porta.setParity(Parity::Mark); break;
        case ppEspaco: porta.setParity(Parity::Space); break;
        }
        switch (p.ControleFluxo) {
        case cfNenhum: porta.setFlowControl(FlowControl::None); break;
        case cfHardware: porta.setFlowControl(FlowControl::Hardware); break;
        case cfSoftware: porta.setFlowControl(FlowControl::Software); break;
        }
    } else {
        carregaConfiguracaoPorta(porta, pasta, QStringLiteral("PORT.INI"));
    }
    // The check uses the parameter's name even when the settings came from PORT.INI. An empty
    // PortaComunicacao therefore means no open.
    if (p.PortaComunicacao.isEmpty())
        return false;
    try {
        // portaSerialExiste first opens and closes a separate QSerialPort, and only on success is
        // the ComPort opened. A missing port gets a warning rather than a SerialError.
        if (portaSerialExiste(p.PortaComunicacao)) {
            porta.open();
            // Clearing after the open drops pending input and, through buffersCleared, resets the
            // packet splitter.
            porta.clearBuffers();
            return true;
        }
        advertencia(mensagemPortaIndisponivel(p.PortaComunicacao));
    } catch (...) {
        // serial errors while opening are swallowed
    }
    return false;
}

// This always returns false. The socket opens after a 250 ms delay, and its outcome is known
// later, through the error callback or through verificaConexaoBalanca.
bool abrePortaBalanca(ClientSocket& socket, const TParametrizacaoPeriferico& p)
{
    // The call is made only to create the folder.
    pastaTemporariaModulo();
    fechaPortaBalanca(&socket);
    const QString host = p.balancaIP;
    const int porta = p.balancaIpPorta;
    try {
        socket.setHost(host);
        socket.setPort(porta);
        socket.setDelimitadores(p.CaracterInicio, p.CaracterFim);
        socket.openAfter(kEsperaReaberturaSocket,
                         [host, porta](const QString& erro) { advertencia(mensagemFalhaAbertura(host, porta, erro)); });
    } catch (const std::exception& e) {
        advertencia(mensagemFalhaAbertura(host, porta, QString::fromUtf8(e.what())));
    }
    return false;
}

bool abrePortaBalanca(QObject* componente, const TParametrizacaoPeriferico& parametros)
{
    // Dispatch depends on the component's runtime type. Anything else, null included, gets the
    // unknown-device warning.
    if (auto* porta = qobject_cast<ComPort*>(componente))
        return abrePortaBalanca(*porta, parametros);
    if (auto* socket = qobject_cast<ClientSocket*>(componente))
        return abrePortaBalanca(*socket, parametros);
    advertencia(mensagemDispositivoDesconhecido());
    return false;
}

void fechaPortaBalanca(QObject* componente)
{
    // cancelProbe comes first, so a probe in progress stops reading. Settings are saved only for
    // an open port, so closing a closed port leaves PORT.INI unchanged. Other component types are
    // ignored.
    if (auto* porta = qobject_cast<ComPort*>(componente)) {
        porta->cancelProbe();
        if (porta->connected()) {
            salvaConfiguracaoPorta(*porta, QString(), QStringLiteral("PORT.INI"));
            porta->clearBuffers();
        }
        porta->close();
    } else if (auto* socket = qobject_cast<ClientSocket*>(componente)) {
        try {
            socket->close();
        } catch (...) {
            // errors while closing are swallowed
        }
    }
}

bool reabrePortaBalanca(ComPort& porta)
{
    // An open port counts as reopened without being touched. Otherwise the same existence test as
    // abrePortaBalanca precedes the open, and any failure becomes false without a warning.
    if (porta.connected())
        return true;
    if (!portaSerialExiste(porta.port()))
        return false;
    try {
        porta.open();
        porta.clearBuffers();
    } catch (const SerialError&) {
        return false;
    }
    return true;
}

bool portaSerialExiste(const QString& nome)
{
    // "\\.\COMn" resolves to the same device as "COMn", so one attempt serves both forms
    const QString device = dispositivoSerial(nome);
    if (device.isEmpty())
        return false;
    // The device is opened read-write and closed at once, so any device that cannot be opened at
    // this moment counts as absent.
    QSerialPort teste;
    teste.setPortName(device);
    if (!teste.open(QIODevice::ReadWrite))
        return false;
    teste.close();
    return true;
}

// ---- judging and searching --------------------------------------------------------------

void verificaConexaoBalanca(ClientSocket& socket, std::function<void(bool)> concluido)
{
    // The judgement runs 600 ms after the open starts, in two 300 ms steps. closes() counts
    // closes, so a socket closed in between, even if reopened, is left unjudged.
    QPointer<ClientSocket> s(&socket);
    // a socket closed meanwhile (the window closed before the judgement) is judged no more
    const quint64 fechamentos = socket.closes();
    auto julga = [s, concluido, fechamentos] {
        if (!s || s->closes() != fechamentos)
            return;
        if (s->active()) {
            if (concluido)
                concluido(true);
            return;
        }
        // The socket is inactive after the wait, so the operator is warned before
        // concluido(false). The message box runs an event loop, which is why s is checked again.
        advertencia(mensagemSocketIndisponivel(s->host(), s->port()));
        if (s && concluido)
            concluido(false);
    };
    auto espera = [s, julga] {
        if (!s)
            return;
        // The socket is each timer's context object, so deleting the socket cancels the pending
        // steps.
        QTimer::singleShot(kEsperaJulgamentoSocket, Qt::PreciseTimer, s, [s, julga] {
            ui::guarded([&] {
                if (s)
                    QTimer::singleShot(kEsperaJulgamentoSocket, Qt::PreciseTimer, s, [julga] { ui::guarded(julga); });
            });
        });
    };
    // While the open is still pending in openAfter's delay, the wait starts from openStarted
    // rather than now. The shared connection handle lets the lambda disconnect itself after the
    // first emission.
    if (socket.openPending()) {
        auto ligacao = std::make_shared<QMetaObject::Connection>();
        *ligacao = QObject::connect(&socket, &ClientSocket::openStarted, &socket, [ligacao, espera] {
            QObject::disconnect(*ligacao);
            ui::guarded(espera);
        });
    } else {
        espera();
    }
}

void testaPortaSerial(ComPort& porta, const QString& nome, std::function<void(const QString&)> resultado)
{
    QPointer<ComPort> p(&porta);
    // The test is both the port's probe and its child. Through the QPointer, the result is skipped
    // when the port has been deleted, and setProbe deletes any earlier, different probe.
    auto* teste = new TestePorta(
        porta, nome,
        [p, resultado = std::move(resultado)](const QString& leitura) {
            ui::guarded([&] {
                if (p && resultado)
                    resultado(leitura);
            });
        },
        &porta);
    porta.setProbe(teste);
    teste->inicia();
}

void detectaPortaSerialBalanca(data::Connection& db, const TParametrizacaoPeriferico& parametros, ComPort& porta,
                               std::function<void()> concluido)
{
    // Only detectar_porta_serial equal to 1 runs the search; any other value calls concluido at
    // once. The search object owns itself and reports through concluido.
    if (parametros.detectar_porta_serial != 1) {
        if (concluido)
            concluido();
        return;
    }
    auto* deteccao = new DeteccaoPorta(db, parametros, porta, std::move(concluido));
    deteccao->inicia();
}

// A blank name returns false without touching the database. The stored function takes the
// parameter item id and the port name. SQL state BL000 is logged and turned into false, and any
// other DbError propagates.
bool gravaPortaSerialParametro(data::Connection& db, const TParametrizacaoPeriferico& parametros, const QString& porta)
{
    if (porta.trimmed().isEmpty())
        return false;
    data::Query q(db);
    q.setSql(QStringLiteral(
        "select pkg_parametro_balanca_item.setar_porta_serial_balanca(:p_id_parametro_balanca_item, :p_porta)"));
    q.setParam(QStringLiteral("p_id_parametro_balanca_item"), parametros.id_parametro_balanca_item);
    q.setParam(QStringLiteral("p_porta"), porta);
    try {
        q.exec();
    } catch (const data::DbError& e) {
        if (e.sqlState() != QLatin1String("BL000"))
            throw;
        qInfo("scale: the port found (%s) is used at this station but not stored: %s", qPrintable(porta), qPrintable(e.message()));
        return false;
    }
    return true;
}

} // namespace scale
