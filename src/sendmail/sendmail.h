#pragma once

/*
 * libsendmail.so: the mail library of the ERP. One export, Enviar, sends one text message over
 * SMTP (libcurl). Callers load the library at run time and resolve "Enviar".
 *
 * String arguments marked SendmailShortString point at a length-prefixed 8-bit string: the first
 * byte is the length (0 to 255), the bytes follow (UTF-8 text; no terminator needed). A null
 * pointer reads as the empty string. The body is a zero-terminated UTF-16 text (host byte order).
 *
 * Result: a null pointer when the message was accepted by the SMTP server; otherwise a
 * zero-terminated UTF-8 error text owned by the library, valid until the next call of Enviar on
 * the same thread. The call never lasts longer than the library's connect and overall time-outs.
 */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef const unsigned char* SendmailShortString;

typedef const char* (*EnviarFn)(SendmailShortString hostPop, int32_t portaPop, SendmailShortString usuarioPop,
                                SendmailShortString senhaPop, SendmailShortString hostSmtp, int32_t portaSmtp,
                                SendmailShortString usuarioSmtp, SendmailShortString senhaSmtp,
                                SendmailShortString remetente, SendmailShortString nomeRemetente,
                                SendmailShortString destinatarios, SendmailShortString assunto,
                                SendmailShortString copia, const uint16_t* corpo, int32_t autenticacao,
                                int32_t ssl, SendmailShortString tipoConteudo, int32_t confirmacaoLeitura,
                                int32_t verificaCertificado);

#ifdef __cplusplus
}
#endif
