#pragma once

/*
 * libsendmail.so: the mail library of the ERP. One export, Enviar (C linkage), sends one text
 * message over SMTP with libcurl. Callers load the library at run time and resolve "Enviar".
 *
 * String arguments marked SendmailShortString point at a length-prefixed 8-bit string: the first
 * byte is the length (0 to 255), the bytes follow (UTF-8 text; no terminator needed). A null
 * pointer reads as the empty string. The body is a zero-terminated UTF-16 text (host byte order).
 * A flag (autenticacao, ssl, confirmacaoLeitura, verificaCertificado) is off when 0 and on for
 * any other value.
 *
 * Arguments, in order:
 *  1 hostPop, 2 portaPop, 3 usuarioPop, 4 senhaPop: POP-before-SMTP. Only when hostPop is not
 *    empty and portaPop > 0, the library first logs in to POP3 with usuarioPop/senhaPop (then
 *    NOOP and QUIT; no message is read): pop3s:// (TLS from the first byte) when ssl is on and
 *    portaPop is 995, otherwise pop3:// with STARTTLS (STLS) required when ssl is on. A failed
 *    POP login fails the call and nothing is sent.
 *  5 hostSmtp: the SMTP server's name or address (an IPv6 address with or without brackets).
 *  6 portaSmtp: its port; 0 or less means 465 when ssl is on, else 25.
 *  7 usuarioSmtp, 8 senhaSmtp: the SMTP AUTH login, used only when autenticacao is on (libcurl
 *    picks a mechanism the server offers; a server that offers no AUTH gets none).
 *  9 remetente: one address, the envelope sender (MAIL FROM) and the From header address.
 * 10 nomeRemetente: the display name of From; empty gives the address alone.
 * 11 destinatarios: the To addresses, separated by ';' or ','; blanks around an entry are
 *    trimmed and empty entries skipped ("a@x; b@y;" is two addresses). At least one is needed.
 * 12 assunto: the subject (may be empty).
 * 13 copia: the Cc addresses, same form as 11; empty for none. They are envelope recipients too.
 *    Every recipient (To and Cc) must be accepted by the server, or the call fails.
 * 14 corpo: the body. Every line break (CR, LF or CR LF) goes out as CR LF; the text is sent as
 *    UTF-8 in base64.
 * 15 autenticacao: on = SMTP AUTH with 7 and 8; off = no AUTH.
 * 16 ssl: on = TLS: implicit TLS (smtps://) when the SMTP port is 465, otherwise STARTTLS, which
 *    the server must offer or the call fails before anything is sent; off = plain connection.
 *    It also selects TLS for the POP login (1 to 4).
 * 17 tipoConteudo: "text/plain" or "text/html" (case and surrounding blanks ignored), sent as
 *    Content-Type with charset=UTF-8; empty means text/plain; anything else is refused.
 * 18 confirmacaoLeitura: on = ask for a read receipt (Disposition-Notification-To: the sender,
 *    with its display name).
 * 19 verificaCertificado: on = verify the server's certificate chain and host name (POP and
 *    SMTP); off = accept any certificate (the connection is still encrypted, not authenticated).
 *
 * The message carries Date (local time with its offset), From, To, Cc (when any), Subject,
 * Message-ID, MIME-Version 1.0, Content-Type, Content-Transfer-Encoding base64 and, with 18 on,
 * Disposition-Notification-To. A display name or subject that is not plain ASCII words goes as
 * RFC 2047 encoded words ("=?UTF-8?B?...?="); header lines are folded to 78 characters.
 *
 * Refused before any connection, with an error and nothing sent: a CR, LF or NUL, or text that
 * is not UTF-8, in any argument but the body; an address that is empty, has no '@' with text on
 * both sides, or contains blanks, control characters, '<', '>', '"', '(', ')', ',', ';', '\' or
 * characters outside ASCII; no To address; an unknown content type; an empty or malformed SMTP
 * server name (blanks, '/', '?', '#', '@', '\'); a port above 65535.
 *
 * Environment, read at each call:
 *   BALANCA_SMTP_CA_FILE  a PEM file of CA certificates trusted in addition to the system's
 *                         (/etc/ssl/certs), for a company's private CA (libcurl's CAINFO); unset
 *                         or empty: the system's CAs only.
 *   BALANCA_SMTP_TIMEOUT  whole seconds, 1 to 300, that each session (the POP login, the SMTP
 *                         delivery) may last in total; unset or empty: 30. Any other value is
 *                         refused with an error. Establishing a connection (TCP and TLS
 *                         handshake, greeting, login) is limited to 10 s within that.
 * So a call lasts at most about twice the session time when a POP login is asked, once
 * otherwise (the name lookup included).
 *
 * Result: a null pointer when the SMTP server accepted the message; otherwise a zero-terminated
 * UTF-8 error text in Portuguese owned by the library, valid until the next call of Enviar on the
 * same thread, e.g. "Falha ao enviar e-mail por smtp://host:25: <libcurl's message>" or
 * "Nenhum destinatário informado". Error texts never contain a password; nothing is logged or
 * printed. Enviar may be called from any thread, also from several at once; no exception leaves
 * it.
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
