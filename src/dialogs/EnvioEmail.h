#pragma once

#include <QString>

// The call of the mail library's Enviar (libsendmail.so, loaded at run time on first use).
namespace envio {

// Enviar's 19 arguments, in order.
struct ArgumentosEnviar {
    QString hostPop;            // 1
    int portaPop = 0;           // 2
    QString usuarioPop;         // 3
    QString senhaPop;           // 4
    QString hostSmtp;           // 5
    int portaSmtp = 0;          // 6
    QString usuarioSmtp;        // 7
    QString senhaSmtp;          // 8
    QString remetente;          // 9
    QString nomeRemetente;      // 10
    QString destinatarios;      // 11
    QString assunto;            // 12
    QString copia;              // 13
    QString corpo;              // 14
    int autenticacao = 0;       // 15
    int ssl = 0;                // 16
    QString tipoConteudo;       // 17
    int confirmacaoLeitura = 0; // 18
    int verificaCertificado = 1;// 19
};

// The library's file: the setting BALANCA_SENDMAIL_LIBRARY (a path) when set, else libsendmail.so
// beside the module's own library (or program), else the system's library search.
QString caminhoBiblioteca();

// Calls Enviar. Raises std::runtime_error with the library's text when it fails, or when the
// library cannot be loaded or lacks Enviar. The call is bounded by the library's time-outs; it
// may run on a worker thread.
void enviar(const ArgumentosEnviar& a);

// A short string argument: UTF-8, at most 255 bytes, cut on a character boundary.
QByteArray textoCurto(const QString& texto);

} // namespace envio
