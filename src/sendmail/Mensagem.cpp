/*
 * Checks the fields of a message and composes its raw text for the SMTP upload. compoe writes each
 * header through cabecalho, which folds at 78 characters; a sender name or subject goes as plain
 * words when palavrasSimples accepts it, and otherwise as RFC 2047 encoded words cut on UTF-8
 * boundaries. The body arrives as UTF-16, becomes UTF-8, gets CRLF line breaks and goes
 * base64-encoded in 76-character lines. The checks throw ErroEnvio and run on the fields before
 * compoe, which checks nothing itself.
 */
#include "Mensagem.h"

#include <algorithm>
#include <cstdio>

namespace sendmail {

namespace {

constexpr std::size_t larguraLinha = 78;      // RFC 5322 recommended line length
constexpr std::size_t maxPalavraSimples = 60; // longer ASCII words go encoded, so lines can fold
// 42 is a multiple of 3, so only the last encoded word of a text can carry "=" padding.
constexpr std::size_t bytesPorPalavraCodificada = 42; // "=?UTF-8?B?" + 56 + "?=" = 68 characters

std::string emAspas(std::string_view texto)
{
    return "\"" + std::string(texto) + "\"";
}

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one.
std::size_t sequenciaUtf8(std::string_view s, std::size_t i)
{
    // The caller ensures i < s.size(). Lead bytes C0, C1 and F5 and above are refused at once.
    // After the loop, overlong 3- and 4-byte forms, values past U+10FFFF and surrogates are
    // refused, so E0 80 80 and ED A0 80 both give 0.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80)
        return 1;
    std::size_t n;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// Expects a value up to U+10FFFF. U+00E9 takes the second branch and becomes C3 A9.
void acrescentaUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Standard padded base64: "Ma" gives "TWE=" and "M" gives "TQ==", with one or two "=" completing
// the last group of four.
std::string base64(std::string_view dados)
{
    static constexpr char alfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((dados.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < dados.size(); i += 3) {
        const uint32_t v = (uint32_t(uint8_t(dados[i])) << 16) | (uint32_t(uint8_t(dados[i + 1])) << 8)
                           | uint8_t(dados[i + 2]);
        out += alfabeto[(v >> 18) & 63];
        out += alfabeto[(v >> 12) & 63];
        out += alfabeto[(v >> 6) & 63];
        out += alfabeto[v & 63];
    }
    if (i < dados.size()) {
        uint32_t v = uint32_t(uint8_t(dados[i])) << 16;
        if (i + 1 < dados.size())
            v |= uint32_t(uint8_t(dados[i + 1])) << 8;
        out += alfabeto[(v >> 18) & 63];
        out += alfabeto[(v >> 12) & 63];
        out += i + 1 < dados.size() ? alfabeto[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool atext(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
           || std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

// Words separated by single blanks, none longer than maxPalavraSimples, no "=?" (which a reader
// could take for an encoded word), every character accepted by aceito.
template <typename Aceito>
bool palavrasSimples(std::string_view texto, Aceito aceito)
{
    // Leading, trailing and doubled blanks are refused because separaEmBrancos and cabecalho
    // rejoin the words with single blanks, which would change the text. "Ana  Paula" is therefore
    // encoded.
    if (texto.empty() || texto.front() == ' ' || texto.back() == ' ' || texto.find("  ") != texto.npos
        || texto.find("=?") != texto.npos)
        return false;
    std::size_t palavra = 0;
    for (char c : texto) {
        if (c == ' ') {
            palavra = 0;
            continue;
        }
        if (!aceito(c) || ++palavra > maxPalavraSimples)
            return false;
    }
    return true;
}

std::vector<std::string> separaEmBrancos(std::string_view texto)
{
    std::vector<std::string> palavras;
    std::size_t inicio = 0;
    // The <= test yields the last piece even when it is empty. With the blanks palavrasSimples
    // allows, "a b" gives {"a", "b"}.
    while (inicio <= texto.size()) {
        const std::size_t fim = std::min(texto.find(' ', inicio), texto.size());
        palavras.emplace_back(texto.substr(inicio, fim - inicio));
        inicio = fim + 1;
    }
    return palavras;
}

// RFC 2047 "B" encoded words of at most 68 characters, never splitting a UTF-8 sequence. A
// reader joins adjacent encoded words without the blank between them.
std::vector<std::string> palavrasCodificadas(std::string_view texto)
{
    std::vector<std::string> palavras;
    std::size_t i = 0;
    while (i < texto.size()) {
        std::size_t fim = i;
        while (fim < texto.size()) {
            // An invalid byte counts as one, so the loop always advances. Twenty-five "é" (50
            // bytes) give one word of 21 characters (42 bytes) and one of 4.
            const std::size_t n = std::max<std::size_t>(sequenciaUtf8(texto, fim), 1);
            if (fim + n - i > bytesPorPalavraCodificada)
                break;
            fim += n;
        }
        palavras.push_back("=?UTF-8?B?" + base64(texto.substr(i, fim - i)) + "?=");
        i = fim;
    }
    return palavras;
}

// "Nome: " and the tokens separated by one blank; a token that would carry the line past 78
// characters starts a folded line (CRLF and a blank) instead.
std::string cabecalho(std::string_view nome, const std::vector<std::string>& tokens)
{
    std::string out(nome);
    out += ':';
    std::size_t linha = out.size();
    for (const auto& token : tokens) {
        // Folds only when a token is already on the line, so an overlong token never leaves
        // "Nome:" alone. With "Subject:" (8) and two 68-character tokens, 8+1+68 = 77 fits. The
        // second token would reach 146, so it starts a new line, and the blank added next makes
        // that line a continuation.
        if (linha + 1 + token.size() > larguraLinha && linha > nome.size() + 1) {
            out += "\r\n";
            linha = 0;
        }
        out += ' ';
        out += token;
        linha += 1 + token.size();
    }
    return out + "\r\n";
}

std::vector<std::string> tokensTexto(std::string_view texto)
{
    // Only printable ASCII counts as simple, so one tab or accented letter encodes the whole
    // subject. An empty subject gives no tokens and a bare "Subject:" line.
    auto simples = [](char c) { return c > ' ' && c < 0x7F; };
    if (texto.empty())
        return {};
    return palavrasSimples(texto, simples) ? separaEmBrancos(texto) : palavrasCodificadas(texto);
}

std::vector<std::string> tokensCaixa(std::string_view nome, const std::string& endereco)
{
    // A missing name gives the bare address. "Ana Silva" stays plain, while "José" or "Silva, Ana"
    // is encoded, since the comma is not atext.
    if (nome.empty())
        return {endereco};
    auto tokens = palavrasSimples(nome, atext) ? separaEmBrancos(nome) : palavrasCodificadas(nome);
    tokens.push_back("<" + endereco + ">");
    return tokens;
}

std::vector<std::string> tokensLista(const std::vector<std::string>& enderecos)
{
    std::vector<std::string> tokens;
    // Every address but the last carries the comma: {"a@x", "b@y"} gives "a@x," and "b@y".
    for (std::size_t i = 0; i < enderecos.size(); ++i)
        tokens.push_back(i + 1 < enderecos.size() ? enderecos[i] + "," : enderecos[i]);
    return tokens;
}

} // namespace

void verificaLinha(std::string_view texto, std::string_view campo)
{
    // The three-character view puts NUL in the set, since a CR, LF or NUL could end a header or
    // protocol line early. An empty text passes.
    if (texto.find_first_of(std::string_view("\r\n\0", 3)) != texto.npos)
        throw ErroEnvio("Quebra de linha não permitida em " + std::string(campo));
    for (std::size_t i = 0; i < texto.size();) {
        const std::size_t n = sequenciaUtf8(texto, i);
        if (n == 0)
            throw ErroEnvio("Texto UTF-8 inválido em " + std::string(campo));
        i += n;
    }
}

void verificaEndereco(std::string_view endereco, std::string_view campo)
{
    const std::size_t arroba = endereco.rfind('@');
    // The last "@" needs something on each side, so "a@" and "@b" fail. Blanks, controls,
    // non-ASCII bytes and the listed punctuation are refused anywhere.
    bool valido = arroba != endereco.npos && arroba > 0 && arroba + 1 < endereco.size();
    for (char c : endereco) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || std::string_view("<>\"(),;\\").find(c) != std::string_view::npos)
            valido = false;
    }
    if (!valido)
        throw ErroEnvio("Endereço de e-mail inválido em " + std::string(campo) + ": " + emAspas(endereco));
}

std::vector<std::string> listaEnderecos(std::string_view texto, std::string_view campo)
{
    std::vector<std::string> enderecos;
    std::size_t inicio = 0;
    // Entries split at ";" or ",", the blanks and tabs around them go, and empty ones are skipped.
    // "a@x; ;b@y;" gives two addresses, each checked.
    while (inicio <= texto.size()) {
        std::size_t fim = texto.find_first_of(";,", inicio);
        if (fim == texto.npos)
            fim = texto.size();
        std::string_view entrada = texto.substr(inicio, fim - inicio);
        while (!entrada.empty() && (entrada.front() == ' ' || entrada.front() == '\t'))
            entrada.remove_prefix(1);
        while (!entrada.empty() && (entrada.back() == ' ' || entrada.back() == '\t'))
            entrada.remove_suffix(1);
        if (!entrada.empty()) {
            verificaEndereco(entrada, campo);
            enderecos.emplace_back(entrada);
        }
        inicio = fim + 1;
    }
    return enderecos;
}

std::string tipoConteudo(std::string_view texto)
{
    std::string tipo;
    for (char c : texto)
        tipo += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    const auto inicio = tipo.find_first_not_of(" \t");
    tipo = inicio == tipo.npos ? std::string() : tipo.substr(inicio, tipo.find_last_not_of(" \t") + 1 - inicio);
    if (tipo.empty())
        return "text/plain";
    if (tipo == "text/plain" || tipo == "text/html")
        return tipo;
    throw ErroEnvio("Tipo de conteúdo não suportado: " + emAspas(texto) + " (use text/plain ou text/html)");
}

std::string utf16ParaUtf8(const uint16_t* texto)
{
    std::string out;
    if (!texto)
        return out;
    // Stops at the first zero unit, so p[1] exists whenever *p is not zero. D83D DE00 combines to
    // U+1F600; an unpaired surrogate becomes U+FFFD.
    for (const uint16_t* p = texto; *p; ++p) {
        char32_t cp = *p;
        if (cp >= 0xD800 && cp <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        acrescentaUtf8(out, cp);
    }
    return out;
}

std::string quebrasCrLf(std::string_view texto)
{
    std::string out;
    out.reserve(texto.size() + texto.size() / 16);
    // CRLF, a lone CR and a lone LF all become CRLF: "a\r\r\nb" gives "a\r\n\r\nb".
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\r') {
            out += "\r\n";
            if (i + 1 < texto.size() && texto[i + 1] == '\n')
                ++i;
        } else if (texto[i] == '\n') {
            out += "\r\n";
        } else {
            out += texto[i];
        }
    }
    return out;
}

std::string dataRfc5322(std::time_t instante)
{
    static constexpr const char* dias[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t{};
    localtime_r(&instante, &t);
    // tm_gmtoff is in seconds east of UTC: -10800 becomes -180 minutes and is written "-0300".
    const long desvio = t.tm_gmtoff / 60;
    const long absoluto = desvio < 0 ? -desvio : desvio;
    char texto[64];
    std::snprintf(texto, sizeof texto, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", dias[t.tm_wday % 7],
                  t.tm_mday, meses[t.tm_mon % 12], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec,
                  desvio < 0 ? '-' : '+', absoluto / 60, absoluto % 60);
    return texto;
}

std::string compoe(const Mensagem& m)
{
    std::string out;
    out += cabecalho("Date", {dataRfc5322(m.data)});
    out += cabecalho("From", tokensCaixa(m.nomeRemetente, m.remetente));
    out += cabecalho("To", tokensLista(m.para));
    if (!m.copia.empty())
        out += cabecalho("Cc", tokensLista(m.copia));
    out += cabecalho("Subject", tokensTexto(m.assunto));
    out += cabecalho("Message-ID", {"<" + m.idMensagem + ">"});
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: " + m.tipoConteudo + "; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    // The read-receipt header repeats the From mailbox and is added only when asked.
    if (m.confirmacaoLeitura)
        out += cabecalho("Disposition-Notification-To", tokensCaixa(m.nomeRemetente, m.remetente));
    out += "\r\n";

    // Line breaks become CRLF before encoding, the form mail text uses. The encoded text is then
    // cut into 76-character lines; an empty body adds none.
    const std::string corpo = base64(quebrasCrLf(m.corpo));
    for (std::size_t i = 0; i < corpo.size(); i += 76) {
        out.append(corpo, i, 76);
        out += "\r\n";
    }
    return out;
}

} // namespace sendmail
