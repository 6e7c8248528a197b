#include "register/AvisoOutrasEstacoes.h"

#include "platform/widgets/Guard.h"

#include <QSocketNotifier>

#include <cstring>

namespace registro {

namespace {

// The server's messages on the listening connection (the notice of its own termination among
// them) are nobody's business: no text on stderr.
void ignoraMensagem(void*, const char*) {}

constexpr const char* kListen = "LISTEN \"valmo_pesagem\"";
constexpr const char* kNomeAplicacao = "balanca-aviso";

} // namespace

AvisoOutrasEstacoes::AvisoOutrasEstacoes(QObject* parent)
    : QObject(parent)
{
    reconexao_.setSingleShot(true);
    connect(&reconexao_, &QTimer::timeout, this, [this] { ui::guarded([this] { conecta(); }); });
}

AvisoOutrasEstacoes::~AvisoOutrasEstacoes()
{
    if (vigia_)
        vigia_->setEnabled(false);
    if (conn_)
        PQfinish(conn_);
}

void AvisoOutrasEstacoes::liga(PGconn* sessao)
{
    desliga();
    pidsProprios_.clear();
    if (!sessao)
        return;
    if (const int pid = PQbackendPID(sessao); pid > 0)
        pidsProprios_.insert(pid);
    // every parameter the session was made with (the password too, when it was given one), under
    // a name of its own in the server's activity list
    PQconninfoOption* opcoes = PQconninfo(sessao);
    if (!opcoes)
        return;
    for (const PQconninfoOption* o = opcoes; o->keyword; ++o) {
        if (!o->val || !*o->val || std::strcmp(o->keyword, "application_name") == 0
            || std::strcmp(o->keyword, "fallback_application_name") == 0)
            continue;
        chaves_.emplace_back(o->keyword);
        valores_.emplace_back(o->val);
    }
    PQconninfoFree(opcoes);
    chaves_.emplace_back("application_name");
    valores_.emplace_back(kNomeAplicacao);
    conecta();
}

void AvisoOutrasEstacoes::liga(data::Connection& sessao)
{
    liga(sessao.isBound() ? sessao.handle() : nullptr);
}

void AvisoOutrasEstacoes::desliga()
{
    reconexao_.stop();
    fecha();
    // the parameters may hold the password: not kept longer than needed
    for (QByteArray& v : valores_)
        v.fill('\0');
    chaves_.clear();
    valores_.clear();
    setEstado(Estado::Desligado);
}

void AvisoOutrasEstacoes::setEmpresa(int codigoEmpresa)
{
    if (empresa_ == codigoEmpresa)
        return;
    empresa_ = codigoEmpresa;
    zeraContagem();
}

void AvisoOutrasEstacoes::adicionaPidProprio(int pid)
{
    if (pid > 0)
        pidsProprios_.insert(pid);
}

void AvisoOutrasEstacoes::setPidsProprios(const QSet<int>& pids)
{
    pidsProprios_.clear();
    for (int pid : pids)
        adicionaPidProprio(pid);
}

void AvisoOutrasEstacoes::setIntervaloReconexao(int ms)
{
    intervaloReconexao_ = qMax(0, ms);
    if (intervaloReconexao_ == 0)
        reconexao_.stop();
}

void AvisoOutrasEstacoes::zera()
{
    // what has arrived so far was committed before the list is read again: the list shows it
    if (fase_ == Fase::Ativa)
        le(true);
    zeraContagem();
}

void AvisoOutrasEstacoes::zeraContagem()
{
    const bool havia = !alteradas_.isEmpty();
    alteradas_.clear();
    if (havia)
        emit alteracoes(0);
}

int AvisoOutrasEstacoes::pidEscuta() const
{
    return conn_ && fase_ != Fase::Conectando ? PQbackendPID(conn_) : 0;
}

QString AvisoOutrasEstacoes::textoAviso(int n)
{
    return tr("%n pesagem(ns) alterada(s) em outras estações: pesquise novamente (F5)", nullptr, n);
}

void AvisoOutrasEstacoes::conecta()
{
    fecha();
    if (chaves_.empty())
        return;
    // every attempt says Conectando first, then Ativo or Desligado
    setEstado(Estado::Conectando);
    if (chaves_.empty())
        return;   // switched off by a receiver of the signal
    std::vector<const char*> k, v;
    for (size_t i = 0; i < chaves_.size(); ++i) {
        k.push_back(chaves_[i].constData());
        v.push_back(valores_[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    conn_ = PQconnectStartParams(k.data(), v.data(), 0);
    if (!conn_) {
        perde();
        return;
    }
    PQsetNoticeProcessor(conn_, ignoraMensagem, nullptr);
    if (PQstatus(conn_) == CONNECTION_BAD) {
        perde();
        return;
    }
    fase_ = Fase::Conectando;
    // libpq's rule: a connection just started waits for the socket to be writable
    vigia(true);
}

void AvisoOutrasEstacoes::vigia(bool escrita)
{
    const int socket = PQsocket(conn_);
    if (socket < 0) {
        perde();
        return;
    }
    const QSocketNotifier::Type tipo = escrita ? QSocketNotifier::Write : QSocketNotifier::Read;
    if (vigia_ && vigia_->socket() == socket && vigia_->type() == tipo) {
        vigia_->setEnabled(true);
        return;
    }
    if (vigia_) {
        // this may run inside the old notifier's own signal: it goes once control is back
        vigia_->setEnabled(false);
        vigia_->deleteLater();
    }
    vigia_ = new QSocketNotifier(socket, tipo, this);
    connect(vigia_, &QSocketNotifier::activated, this, [this] { ui::guarded([this] { passo(); }); });
}

void AvisoOutrasEstacoes::passo()
{
    if (!conn_)
        return;
    switch (fase_) {
    case Fase::Nenhuma:
        return;
    case Fase::Conectando:
        avancaConexao();
        return;
    case Fase::Enviando:
        envia();
        return;
    case Fase::Escutando:
    case Fase::Ativa:
        le(false);
        return;
    }
}

void AvisoOutrasEstacoes::avancaConexao()
{
    switch (PQconnectPoll(conn_)) {
    case PGRES_POLLING_OK:
        if (PQsetnonblocking(conn_, 1) != 0 || !PQsendQuery(conn_, kListen)) {
            perde();
            return;
        }
        fase_ = Fase::Enviando;
        envia();
        return;
    case PGRES_POLLING_READING:
        vigia(false);
        return;
    case PGRES_POLLING_WRITING:
        vigia(true);
        return;
    default:
        perde();
        return;
    }
}

void AvisoOutrasEstacoes::envia()
{
    const int resto = PQflush(conn_);
    if (resto < 0) {
        perde();
        return;
    }
    if (resto > 0) {
        vigia(true);
        return;
    }
    fase_ = Fase::Escutando;
    vigia(false);
}

void AvisoOutrasEstacoes::le(bool descarta)
{
    if (!PQconsumeInput(conn_)) {
        perde();
        return;
    }
    bool escutando = false;
    while (!PQisBusy(conn_)) {
        PGresult* r = PQgetResult(conn_);
        if (!r) {
            // every result of LISTEN read: the server listens for this connection now
            escutando = fase_ == Fase::Escutando;
            break;
        }
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok) {
            perde();
            return;
        }
    }
    if (PQstatus(conn_) != CONNECTION_OK) {
        perde();
        return;
    }
    bool contou = false;
    while (PGnotify* aviso = PQnotifies(conn_)) {
        if (!descarta && conta(*aviso))
            contou = true;
        PQfreemem(aviso);
    }
    // the signals last: a receiver may switch the notice off
    if (escutando) {
        fase_ = Fase::Ativa;
        setEstado(Estado::Ativo);
    }
    if (contou)
        emit alteracoes(contagem());
}

bool AvisoOutrasEstacoes::conta(const PGnotify& aviso)
{
    // payload: "<codigo_empresa> <id_pesagem>"
    if (!empresa_ || std::strcmp(aviso.relname, kCanal) != 0 || pidsProprios_.contains(aviso.be_pid) || !aviso.extra)
        return false;
    const QList<QByteArray> partes = QByteArray(aviso.extra).split(' ');
    if (partes.size() != 2 || partes[1].isEmpty())
        return false;
    bool ok = false;
    const double empresa = partes[0].toDouble(&ok);
    if (!ok || empresa != *empresa_)
        return false;
    const qsizetype antes = alteradas_.size();
    alteradas_.insert(QString::fromLatin1(partes[1]));
    return alteradas_.size() != antes;
}

void AvisoOutrasEstacoes::perde()
{
    fecha();
    if (intervaloReconexao_ > 0 && !chaves_.empty())
        reconexao_.start(intervaloReconexao_);
    setEstado(Estado::Desligado);
}

void AvisoOutrasEstacoes::fecha()
{
    if (vigia_) {
        // before libpq closes the socket: a notifier never watches a closed descriptor
        vigia_->setEnabled(false);
        vigia_->deleteLater();
        vigia_ = nullptr;
    }
    if (conn_)
        PQfinish(conn_);
    conn_ = nullptr;
    fase_ = Fase::Nenhuma;
}

void AvisoOutrasEstacoes::setEstado(Estado estado)
{
    if (estado_ == estado)
        return;
    estado_ = estado;
    emit estadoMudou(estado);
}

} // namespace registro
