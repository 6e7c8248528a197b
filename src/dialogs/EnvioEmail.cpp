/*
 * Loads the mail library on first use and calls its Enviar. caminhoBiblioteca picks the file, and
 * biblioteca opens it once under a once_flag, keeping either the function or the error text.
 * enviar turns each text argument into a length-prefixed UTF-8 buffer capped by textoCurto before
 * the call. A load failure is remembered, so every later enviar raises the same error without
 * trying to load again.
 */
#include "dialogs/EnvioEmail.h"

#include "sendmail/sendmail.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <mutex>
#include <stdexcept>

namespace envio {

namespace {

QString texto(const char* fonte)
{
    return QCoreApplication::translate("envio", fonte);
}

// The folder of the binary holding this code: libbalanca.so in a host, the program in a test.
QString pastaDoModulo()
{
    Dl_info info{};
    // dladdr on the address of this function names the shared object that contains it. On failure
    // the folder is empty and caminhoBiblioteca falls back to the bare library name.
    if (dladdr(reinterpret_cast<const void*>(&pastaDoModulo), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

struct Biblioteca {
    EnviarFn enviar = nullptr;
    QString erro;
};

// Loaded once and kept for the life of the process (the library keeps libcurl's global state).
const Biblioteca& biblioteca()
{
    static Biblioteca b;
    static std::once_flag uma;
    std::call_once(uma, [] {
        const QString caminho = caminhoBiblioteca();
        // RTLD_NOW resolves every symbol at load, so an incomplete library fails here rather than
        // during a send. RTLD_LOCAL keeps its symbols out of later lookups, and the handle is
        // never closed.
        void* h = dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* e = dlerror();
            b.erro = texto(QT_TRANSLATE_NOOP("envio", "Biblioteca de e-mail %1 não encontrada ou inválida: %2"))
                         .arg(caminho, e ? QString::fromLocal8Bit(e) : QString());
            return;
        }
        b.enviar = reinterpret_cast<EnviarFn>(dlsym(h, "Enviar"));
        if (!b.enviar)
            b.erro = texto(QT_TRANSLATE_NOOP("envio", "A biblioteca de e-mail %1 não tem a função Enviar.")).arg(caminho);
    });
    return b;
}

} // namespace

QString caminhoBiblioteca()
{
    const QString configurada = qEnvironmentVariable("BALANCA_SENDMAIL_LIBRARY");
    if (!configurada.isEmpty())
        return configurada;
    const QString pasta = pastaDoModulo();
    const QString beside = pasta + QStringLiteral("/libsendmail.so");
    if (!pasta.isEmpty() && QFileInfo::exists(beside))
        return beside;
    return QStringLiteral("libsendmail.so");
}

QByteArray textoCurto(const QString& texto)
{
    QByteArray utf8 = texto.toUtf8();
    if (utf8.size() <= 255)
        return utf8;
    qsizetype n = 255;
    // never end inside a multi-byte character: back up over its continuation bytes and its lead byte
    while (n > 0 && (uchar(utf8[n]) & 0xC0) == 0x80)
        --n;
    // Example: with 'ã' in bytes 254 and 255, byte 255 is a continuation byte, so n backs up to
    // 254, the lead byte. The cut then keeps 254 bytes.
    utf8.truncate(n);
    return utf8;
}

void enviar(const ArgumentosEnviar& a)
{
    const Biblioteca& b = biblioteca();
    if (!b.enviar)
        throw std::runtime_error(b.erro.toStdString());

    // length-prefixed copies that live until the call returns
    auto curto = [](const QString& s) {
        const QByteArray t = textoCurto(s);
        // The first byte holds the length, which textoCurto keeps at 255 or less, so it fits in
        // one byte.
        QByteArray r(1, char(uchar(t.size())));
        r += t;
        return r;
    };
    const QByteArray s1 = curto(a.hostPop), s3 = curto(a.usuarioPop), s4 = curto(a.senhaPop), s5 = curto(a.hostSmtp),
                     s7 = curto(a.usuarioSmtp), s8 = curto(a.senhaSmtp), s9 = curto(a.remetente),
                     s10 = curto(a.nomeRemetente), s11 = curto(a.destinatarios), s12 = curto(a.assunto),
                     s13 = curto(a.copia), s17 = curto(a.tipoConteudo);
    auto p = [](const QByteArray& s) { return reinterpret_cast<SendmailShortString>(s.constData()); };
    const QString corpo = a.corpo;   // zero-terminated UTF-16
    const char* erro = b.enviar(p(s1), a.portaPop, p(s3), p(s4), p(s5), a.portaSmtp, p(s7), p(s8), p(s9), p(s10), p(s11),
                                p(s12), p(s13), reinterpret_cast<const uint16_t*>(corpo.utf16()), a.autenticacao, a.ssl,
                                p(s17), a.confirmacaoLeitura, a.verificaCertificado);
    // A non-null result is the library's failure text; null is success.
    if (erro)
        throw std::runtime_error(erro);
}

} // namespace envio
