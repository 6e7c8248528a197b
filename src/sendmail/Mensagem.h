#pragma once

/*
 * The message of libsendmail: checks of the caller's texts and the message as it goes on the
 * wire. Pure functions (no network, no clock, no global state); Enviar.cpp calls them and sends
 * the result with libcurl. A refused argument throws ErroEnvio with the Portuguese text that
 * Enviar returns to its caller.
 *
 * What goes out: headers Date, From, To, Cc (when any), Subject, Message-ID, MIME-Version,
 * Content-Type (text/plain or text/html, charset=UTF-8), Content-Transfer-Encoding base64 and,
 * on request, Disposition-Notification-To; every line ends with CRLF and is at most 78
 * characters long (an address longer than that stays whole on its own line). Texts that are
 * not plain ASCII words (display name, subject) become RFC 2047 encoded words.
 */

#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sendmail {

// A refused argument or a failed delivery: what() is the text for the caller.
struct ErroEnvio : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Refuses a text of one header or command line (campo names it in the error): CR, LF or NUL
// (they would start a new header or protocol command), or bytes that are not UTF-8.
void verificaLinha(std::string_view texto, std::string_view campo);

// Refuses an e-mail address that cannot go into MAIL FROM / RCPT TO and a header unchanged:
// empty, no '@' with text on both sides, blanks or control characters, '<', '>', '"', '(',
// ')', ',', ';', '\', or characters outside ASCII.
void verificaEndereco(std::string_view endereco, std::string_view campo);

// A list of addresses separated by ';' or ',': blanks around an entry are trimmed, empty
// entries are skipped, every entry is checked by verificaEndereco. May return an empty list.
std::vector<std::string> listaEnderecos(std::string_view texto, std::string_view campo);

// "text/plain" or "text/html" (case and surrounding blanks ignored); empty gives "text/plain";
// anything else is refused.
std::string tipoConteudo(std::string_view texto);

// A zero-terminated UTF-16 text (host byte order) as UTF-8; a lone surrogate becomes U+FFFD.
// A null pointer gives the empty text.
std::string utf16ParaUtf8(const uint16_t* texto);

// Every line break (CR alone, LF alone, CR LF) becomes CR LF.
std::string quebrasCrLf(std::string_view texto);

// Date and time in RFC 5322 form with the local offset, English names whatever the locale:
// "Tue, 04 Jun 2024 14:05:09 -0300".
std::string dataRfc5322(std::time_t instante);

struct Mensagem {
    std::string remetente;             // checked address
    std::string nomeRemetente;         // UTF-8, may be empty
    std::vector<std::string> para;     // checked addresses, at least one
    std::vector<std::string> copia;    // checked addresses, may be empty
    std::string assunto;               // UTF-8 without line breaks
    std::string corpo;                 // UTF-8, any line breaks
    std::string tipoConteudo;          // result of tipoConteudo()
    bool confirmacaoLeitura = false;   // Disposition-Notification-To: the sender
    std::time_t data = 0;
    std::string idMensagem;            // Message-ID without the angle brackets
};

// The whole message, headers and base64 body, CRLF line ends, ready for SMTP DATA.
std::string compoe(const Mensagem& m);

} // namespace sendmail
