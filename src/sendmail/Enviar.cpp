// The export of libsendmail.so: Enviar reads its arguments, checks them and composes the message
// (Mensagem.h) before any connection, then logs in to POP when asked and sends over SMTP with
// libcurl. Errors come back as text (sendmail.h); no exception leaves the library and nothing is
// logged or printed.

#include "sendmail.h"

#include "Mensagem.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <type_traits>

using namespace sendmail;

namespace {

constexpr long tempoConexao = 10;     // seconds to establish a connection (TCP and TLS)
constexpr long tempoSessaoPadrao = 30; // seconds for a whole POP or SMTP session

// Holds the text Enviar hands back on failure. Because it is per thread, concurrent callers never
// overwrite each other's message, and a returned pointer stays valid until the next failure on the
// same thread.
thread_local std::string ultimoErro;

// Reads a length-prefixed string: byte 0 is the count and the text follows it, so {3,'a','b','c'}
// gives "abc". A null pointer gives an empty string, which the callers treat as not informed.
std::string texto(SendmailShortString s)
{
    return s ? std::string(reinterpret_cast<const char*>(s) + 1, s[0]) : std::string();
}

// Settings read from the environment at the start of each envia call and shared by the POP and
// SMTP sessions.
struct Ambiente {
    long tempoSessao = tempoSessaoPadrao;
    std::string arquivoCa;
};

// BALANCA_SMTP_TIMEOUT: whole seconds 1 to 300 for each session; BALANCA_SMTP_CA_FILE: a PEM file
// of CA certificates trusted besides the system's.
Ambiente leAmbiente()
{
    // Unset or empty variables keep the defaults. The time-out must be one to three digits, so
    // "120" gives 120, while "0", "301", "-5", "0300" and "45s" all throw before any connection.
    Ambiente a;
    if (const char* t = std::getenv("BALANCA_SMTP_TIMEOUT"); t && *t) {
        const std::string valor(t);
        const bool digitos = valor.size() <= 3 && valor.find_first_not_of("0123456789") == valor.npos;
        const long segundos = digitos ? std::strtol(t, nullptr, 10) : 0;
        if (segundos < 1 || segundos > 300)
            throw ErroEnvio("BALANCA_SMTP_TIMEOUT inválido: \"" + valor + "\" (use segundos inteiros de 1 a 300)");
        a.tempoSessao = segundos;
    }
    if (const char* ca = std::getenv("BALANCA_SMTP_CA_FILE"); ca && *ca)
        a.arquivoCa = ca;
    return a;
}

// The host part of a URL: a name or address as typed, an IPv6 address in brackets.
std::string hostUrl(const std::string& host, const char* servico)
{
    // verificaLinha first refuses line breaks and bad UTF-8. The loop then refuses blanks, DEL and
    // the characters that would start a path, query, fragment or user part of the URL.
    verificaLinha(host, std::string("servidor ") + servico);
    if (host.empty())
        throw ErroEnvio(std::string("Servidor ") + servico + " não informado");
    for (char c : host) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || std::strchr("/?#@\\", c))
            throw ErroEnvio(std::string("Nome de servidor ") + servico + " inválido: \"" + host + "\"");
    }
    // A colon marks an IPv6 literal, which a URL needs in brackets: "::1" becomes "[::1]", while
    // "[::1]" is kept as typed.
    if (host.find(':') != host.npos && host.front() != '[')
        return "[" + host + "]";
    return host;
}

// Zero or a negative value selects the default, as with SMTP over SSL, where 0 becomes 465. Values
// above 65535 throw.
int porta(int32_t valor, int padrao, const char* servico)
{
    if (valor <= 0)
        return padrao;
    if (valor > 65535)
        throw ErroEnvio(std::string("Porta ") + servico + " inválida: " + std::to_string(valor));
    return valor;
}

// call_once runs curl_global_init once per process even under concurrent calls. Its result is
// kept, so after a failed start every later call throws the same error without retrying.
void iniciaCurl()
{
    // libcurl's global state lives until the process ends: the library may be unloaded and
    // loaded again, and a cleanup at exit would run after OpenSSL's own.
    static std::once_flag vez;
    static CURLcode resultado = CURLE_OK;
    std::call_once(vez, [] { resultado = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (resultado != CURLE_OK)
        throw ErroEnvio(std::string("Falha ao iniciar a libcurl: ") + curl_easy_strerror(resultado));
}

// Write callback that takes every byte and drops it, so the POP replies never reach libcurl's
// default output to stdout. A shorter return would abort the transfer.
std::size_t descarta(char*, std::size_t tamanho, std::size_t n, void*)
{
    return tamanho * n;
}

struct Leitura {
    const std::string* dados;
    std::size_t posicao = 0;
};

// Copies as much of the rest as fits, then advances; a return of 0 ends the upload. A 100000-byte
// message read 65536 bytes at a time goes as 65536, then 34464, then 0.
std::size_t le(char* destino, std::size_t tamanho, std::size_t n, void* usuario)
{
    auto* leitura = static_cast<Leitura*>(usuario);
    const std::size_t quantos = std::min(tamanho * n, leitura->dados->size() - leitura->posicao);
    std::memcpy(destino, leitura->dados->data() + leitura->posicao, quantos);
    leitura->posicao += quantos;
    return quantos;
}

// Owns a curl_slist for the whole transfer, because libcurl keeps the pointer rather than a copy.
// Copying is deleted so the list is freed only once.
struct ListaCurl {
    curl_slist* itens = nullptr;
    ListaCurl() = default;
    ListaCurl(const ListaCurl&) = delete;
    ListaCurl& operator=(const ListaCurl&) = delete;
    ~ListaCurl() { curl_slist_free_all(itens); }
    void acrescenta(const std::string& item)
    {
        // curl_slist_append returns null on failure without freeing the old list. itens is
        // therefore replaced only on success, and the destructor still frees it.
        curl_slist* nova = curl_slist_append(itens, item.c_str());
        if (!nova)
            throw std::bad_alloc();
        itens = nova;
    }
};

// One libcurl session with the options POP and SMTP share: time-outs, certificate checks, the
// extra CA file, only the given protocols, no signals (safe in a worker thread).
class Sessao {
public:
    Sessao(const Ambiente& ambiente, bool verificaCertificado, const char* protocolos)
        : h_(curl_easy_init())
    {
        if (!h_)
            throw ErroEnvio("Falha ao iniciar uma sessão da libcurl");
        erro_[0] = '\0';
        opcao(CURLOPT_ERRORBUFFER, erro_);
        opcao(CURLOPT_NOSIGNAL, 1L);
        opcao(CURLOPT_PROTOCOLS_STR, protocolos);
        opcao(CURLOPT_CONNECTTIMEOUT, tempoConexao);
        opcao(CURLOPT_TIMEOUT, ambiente.tempoSessao);
        opcao(CURLOPT_SSL_VERIFYPEER, verificaCertificado ? 1L : 0L);
        // The value 2 makes libcurl check that the certificate matches the host name. With
        // verificaCertificado off, neither the chain nor the name is checked.
        opcao(CURLOPT_SSL_VERIFYHOST, verificaCertificado ? 2L : 0L);
        if (!ambiente.arquivoCa.empty())
            opcao(CURLOPT_CAINFO, ambiente.arquivoCa.c_str());
    }
    Sessao(const Sessao&) = delete;
    Sessao& operator=(const Sessao&) = delete;
    ~Sessao() { curl_easy_cleanup(h_); }

    // Every setopt result is checked, so an option the linked libcurl rejects stops the send with
    // ErroEnvio instead of being left out.
    template <typename T>
    void opcao(CURLoption o, T valor)
    {
        if (const CURLcode r = curl_easy_setopt(h_, o, valor); r != CURLE_OK)
            throw ErroEnvio(std::string("Falha ao configurar a libcurl: ") + curl_easy_strerror(r));
    }

    // Runs the session; on failure throws "<prefixo>: <libcurl's message>".
    void executa(const std::string& prefixo)
    {
        // Prefers the detailed text libcurl wrote into erro_ and falls back to the generic text
        // for the code.
        const CURLcode r = curl_easy_perform(h_);
        if (r != CURLE_OK)
            throw ErroEnvio(prefixo + ": " + (erro_[0] ? erro_ : curl_easy_strerror(r)));
    }

private:
    CURL* h_;
    char erro_[CURL_ERROR_SIZE];
};

void loginPop(const std::string& host, int portaPop, const std::string& usuario, const std::string& senha,
              bool ssl, bool verificaCertificado, const Ambiente& ambiente)
{
    // Only ssl on port 995 uses TLS from the start (pop3s). With ssl on any other port the URL is
    // plain pop3, and CURLUSESSL_ALL then requires STARTTLS. Without ssl, port 995 is still plain
    // pop3.
    const bool tlsImplicito = ssl && portaPop == 995;
    const std::string url = std::string(tlsImplicito ? "pop3s://" : "pop3://") + host + ":" + std::to_string(portaPop);
    Sessao s(ambiente, verificaCertificado, "pop3,pop3s");
    s.opcao(CURLOPT_URL, (url + "/").c_str());
    s.opcao(CURLOPT_USERNAME, usuario.c_str());
    s.opcao(CURLOPT_PASSWORD, senha.c_str());
    // log in, NOOP, QUIT: no message is listed or fetched
    s.opcao(CURLOPT_CUSTOMREQUEST, "NOOP");
    s.opcao(CURLOPT_NOBODY, 1L);
    s.opcao(CURLOPT_WRITEFUNCTION, descarta);
    if (ssl && !tlsImplicito)
        s.opcao(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    s.executa("Falha no login POP em " + url);
}

std::string idMensagem(const std::string& remetente)
{
    // Seeded once per thread from two random_device draws and the steady clock.
    thread_local std::mt19937_64 gerador([] {
        std::random_device aleatorio;
        return (uint64_t(aleatorio()) << 32) ^ aleatorio()
               ^ uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    }());
    const auto agora = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    char id[64];
    std::snprintf(id, sizeof id, "%016llx.%llx@", static_cast<unsigned long long>(gerador()),
                  static_cast<unsigned long long>(agora.count()));
    return id + remetente.substr(remetente.rfind('@') + 1);
}

void envia(SendmailShortString hostPop, int32_t portaPop, SendmailShortString usuarioPop,
           SendmailShortString senhaPop, SendmailShortString hostSmtp, int32_t portaSmtp,
           SendmailShortString usuarioSmtp, SendmailShortString senhaSmtp, SendmailShortString remetente,
           SendmailShortString nomeRemetente, SendmailShortString destinatarios, SendmailShortString assunto,
           SendmailShortString copia, const uint16_t* corpo, int32_t autenticacao, int32_t ssl,
           SendmailShortString tipoConteudo, int32_t confirmacaoLeitura, int32_t verificaCertificado)
{
    // Everything is checked and composed before any connection: a refused argument sends nothing.
    const Ambiente ambiente = leAmbiente();
    const bool usaSsl = ssl != 0;
    const bool verifica = verificaCertificado != 0;
    const bool autentica = autenticacao != 0;

    const std::string popHost = texto(hostPop);
    // POP is used only with a host and a positive port; otherwise its user and password are
    // neither read nor checked.
    const bool usaPop = !popHost.empty() && portaPop > 0;
    std::string popUrlHost, popUsuario, popSenha;
    int popPorta = 0;
    if (usaPop) {
        popUrlHost = hostUrl(popHost, "POP");
        popPorta = porta(portaPop, 0, "POP");
        popUsuario = texto(usuarioPop);
        popSenha = texto(senhaPop);
        verificaLinha(popUsuario, "usuário POP");
        verificaLinha(popSenha, "senha POP");
    }

    const std::string smtpHost = hostUrl(texto(hostSmtp), "SMTP");
    const int smtpPorta = porta(portaSmtp, usaSsl ? 465 : 25, "SMTP");
    // Without autenticacao the SMTP user and password are ignored and no login is set.
    const std::string smtpUsuario = autentica ? texto(usuarioSmtp) : std::string();
    const std::string smtpSenha = autentica ? texto(senhaSmtp) : std::string();
    verificaLinha(smtpUsuario, "usuário SMTP");
    verificaLinha(smtpSenha, "senha SMTP");

    Mensagem m;
    m.remetente = texto(remetente);
    verificaLinha(m.remetente, "remetente");
    if (m.remetente.empty())
        throw ErroEnvio("Remetente não informado");
    verificaEndereco(m.remetente, "remetente");
    m.nomeRemetente = texto(nomeRemetente);
    verificaLinha(m.nomeRemetente, "nome do remetente");
    const std::string para = texto(destinatarios);
    verificaLinha(para, "destinatários");
    // listaEnderecos skips empty entries, so an empty field, or one holding only ";", leaves no
    // recipients and throws below.
    m.para = listaEnderecos(para, "destinatários");
    if (m.para.empty())
        throw ErroEnvio("Nenhum destinatário informado");
    const std::string cc = texto(copia);
    verificaLinha(cc, "cópia");
    m.copia = listaEnderecos(cc, "cópia");
    m.assunto = texto(assunto);
    verificaLinha(m.assunto, "assunto");
    const std::string tipo = texto(tipoConteudo);
    verificaLinha(tipo, "tipo de conteúdo");
    m.tipoConteudo = sendmail::tipoConteudo(tipo);
    m.confirmacaoLeitura = confirmacaoLeitura != 0;
    m.corpo = utf16ParaUtf8(corpo);
    m.data = std::time(nullptr);
    m.idMensagem = idMensagem(m.remetente);
    const std::string dados = compoe(m);

    // libcurl starts only after the message is composed, so a refused argument never touches it.
    iniciaCurl();
    if (usaPop)
        loginPop(popUrlHost, popPorta, popUsuario, popSenha, usaSsl, verifica, ambiente);

    // Same rule as POP: ssl on 465 means smtps. With ssl on any other port, such as 587, the URL
    // is smtp and STARTTLS is required.
    const bool tlsImplicito = usaSsl && smtpPorta == 465;
    const std::string url = std::string(tlsImplicito ? "smtps://" : "smtp://") + smtpHost + ":" + std::to_string(smtpPorta);
    Sessao s(ambiente, verifica, "smtp,smtps");
    s.opcao(CURLOPT_URL, url.c_str());
    if (usaSsl && !tlsImplicito)
        s.opcao(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    if (autentica) {
        s.opcao(CURLOPT_USERNAME, smtpUsuario.c_str());
        s.opcao(CURLOPT_PASSWORD, smtpSenha.c_str());
    }
    s.opcao(CURLOPT_MAIL_FROM, ("<" + m.remetente + ">").c_str());
    ListaCurl rcpt;
    // The envelope gets one RCPT for each To and Cc address, in angle brackets.
    for (const auto& e : m.para)
        rcpt.acrescenta("<" + e + ">");
    for (const auto& e : m.copia)
        rcpt.acrescenta("<" + e + ">");
    s.opcao(CURLOPT_MAIL_RCPT, rcpt.itens);
    Leitura leitura{&dados};
    s.opcao(CURLOPT_UPLOAD, 1L);
    s.opcao(CURLOPT_READFUNCTION, le);
    s.opcao(CURLOPT_READDATA, &leitura);
    s.opcao(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(dados.size()));
    s.executa("Falha ao enviar e-mail por " + url);
}

// Assigning the text can throw bad_alloc. In that case a fixed literal, whose storage lasts for
// the whole run, is returned instead.
const char* guardaErro(const char* mensagem, const char* detalhe = nullptr) noexcept
{
    try {
        ultimoErro = mensagem;
        if (detalhe)
            ultimoErro.append(": ").append(detalhe);
        return ultimoErro.c_str();
    } catch (...) {
        return "Falha ao enviar e-mail (memória insuficiente)";
    }
}

} // namespace

// Returns null on success and the error text otherwise. ErroEnvio is caught first so its message
// goes back without a prefix; any other exception gets a generic one.
extern "C" __attribute__((visibility("default"))) const char*
Enviar(SendmailShortString hostPop, int32_t portaPop, SendmailShortString usuarioPop, SendmailShortString senhaPop,
       SendmailShortString hostSmtp, int32_t portaSmtp, SendmailShortString usuarioSmtp, SendmailShortString senhaSmtp,
       SendmailShortString remetente, SendmailShortString nomeRemetente, SendmailShortString destinatarios,
       SendmailShortString assunto, SendmailShortString copia, const uint16_t* corpo, int32_t autenticacao,
       int32_t ssl, SendmailShortString tipoConteudo, int32_t confirmacaoLeitura, int32_t verificaCertificado)
{
    try {
        envia(hostPop, portaPop, usuarioPop, senhaPop, hostSmtp, portaSmtp, usuarioSmtp, senhaSmtp, remetente,
              nomeRemetente, destinatarios, assunto, copia, corpo, autenticacao, ssl, tipoConteudo,
              confirmacaoLeitura, verificaCertificado);
        return nullptr;
    } catch (const ErroEnvio& e) {
        return guardaErro(e.what());
    } catch (const std::exception& e) {
        return guardaErro("Erro inesperado ao enviar e-mail", e.what());
    } catch (...) {
        return guardaErro("Erro inesperado ao enviar e-mail");
    }
}

// Compilation fails if this signature differs from the EnviarFn pointer type given to callers.
static_assert(std::is_same_v<decltype(&Enviar), EnviarFn>, "Enviar must match EnviarFn of sendmail.h");
