// A stand-in for the mail library: Enviar writes its 19 arguments, one per line as
// "n=value" (the body's line breaks as \r and \n), to the file named by FAKE_SENDMAIL_OUT, and
// fails with the text of FAKE_SENDMAIL_ERRO when that is set.
#include "sendmail/sendmail.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Reads a length-prefixed string: byte 0 is the length and the text follows. The bytes
// {3,'a','b','c'} give "abc", and a null pointer gives an empty string.
std::string curta(SendmailShortString s)
{
    return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : std::string();
}

// Converts null-terminated UTF-16 to UTF-8. The pair 0xD83D 0xDE00 becomes 0x10000 + (0x3D << 10)
// + 0x200 = 0x1F600 and is written as four bytes.
std::string utf8(const uint16_t* t)
{
    std::string r;
    for (; t && *t; ++t) {
        uint32_t c = *t;
        // t[1] is read only after *t was non-zero. A high surrogate just before the terminator
        // sees 0 there and is encoded alone as three bytes.
        if (c >= 0xD800 && c < 0xDC00 && t[1] >= 0xDC00 && t[1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (t[1] - 0xDC00);
            ++t;
        }
        // CR and LF are written as backslash escapes, so a multi-line body still takes one
        // "n=value" line.
        if (c == '\r') { r += "\\r"; continue; }
        if (c == '\n') { r += "\\n"; continue; }
        if (c < 0x80) r += char(c);
        else if (c < 0x800) { r += char(0xC0 | (c >> 6)); r += char(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) { r += char(0xE0 | (c >> 12)); r += char(0x80 | ((c >> 6) & 0x3F)); r += char(0x80 | (c & 0x3F)); }
        else { r += char(0xF0 | (c >> 18)); r += char(0x80 | ((c >> 12) & 0x3F)); r += char(0x80 | ((c >> 6) & 0x3F)); r += char(0x80 | (c & 0x3F)); }
    }
    return r;
}

} // namespace

// C linkage and default visibility keep the symbol's plain name exported, so it can be found as
// Enviar when the library is loaded.
extern "C" __attribute__((visibility("default"))) const char*
Enviar(SendmailShortString a1, int32_t a2, SendmailShortString a3, SendmailShortString a4, SendmailShortString a5, int32_t a6,
       SendmailShortString a7, SendmailShortString a8, SendmailShortString a9, SendmailShortString a10, SendmailShortString a11,
       SendmailShortString a12, SendmailShortString a13, const uint16_t* a14, int32_t a15, int32_t a16, SendmailShortString a17,
       int32_t a18, int32_t a19)
{
    const char* saida = std::getenv("FAKE_SENDMAIL_OUT");
    if (saida) {
        // Append mode lets several sends pile up in one file. If the file cannot be opened,
        // nothing is written and the call goes on to the error check.
        if (FILE* f = std::fopen(saida, "a")) {
            const std::string linhas[] = {curta(a1), std::to_string(a2), curta(a3), curta(a4), curta(a5), std::to_string(a6),
                                          curta(a7), curta(a8), curta(a9), curta(a10), curta(a11), curta(a12), curta(a13),
                                          utf8(a14), std::to_string(a15), std::to_string(a16), curta(a17), std::to_string(a18),
                                          std::to_string(a19)};
            for (int i = 0; i < 19; ++i)
                std::fprintf(f, "%d=%s\n", i + 1, linhas[i].c_str());
            std::fclose(f);
        }
    }
    const char* erro = std::getenv("FAKE_SENDMAIL_ERRO");
    // An empty FAKE_SENDMAIL_ERRO counts as unset; only a non-empty text is returned, otherwise
    // nullptr.
    return erro && *erro ? erro : nullptr;
}
