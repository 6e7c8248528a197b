/*
 * Sends bytes that are ready for a printer either to a CUPS queue, by running lp, or straight to a
 * path, and also lists the CUPS queues through lpstat and converts a Destino to and from its
 * settings text. enviaBruto is the entry point: it rejects a blank name, then picks enviaFila or
 * gravaCaminho by Destino::tipo. Every failure is thrown by falha as std::runtime_error with a
 * translated message; filasCups returns an empty list instead. When a wait fails, a process that
 * is still running is killed through encerra before the QProcess goes out of scope.
 */
#include "platform/print/SaidaImpressora.h"

#include <QCoreApplication>
#include <QLocale>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace impressao {

namespace {

const QLatin1String kPrefixoFila("cups:");

[[noreturn]] void falha(const QString& mensagem)
{
    throw std::runtime_error(mensagem.toStdString());
}

// QProcess waits take an int count of milliseconds, so the count is clamped to 0..INT_MAX: 3 000
// 000 000 ms becomes INT_MAX instead of wrapping, and a negative limit becomes 0.
int ms(std::chrono::milliseconds limite)
{
    return int(std::clamp<std::chrono::milliseconds::rep>(limite.count(), 0, INT_MAX));
}

// Ends a process that is still running, and waits for it to go.
void encerra(QProcess& p)
{
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        // The wait after kill is bounded to 5 s, so the QProcess is not destroyed while its child
        // is still running, and a stuck child cannot hold the call for long.
        p.waitForFinished(5000);
    }
}

void enviaFila(const QByteArray& bytes, const QString& fila, std::chrono::milliseconds limite)
{
    QProcess lp;
    lp.setProgram(QStringLiteral("lp"));
    // The -o raw option asks CUPS to pass the bytes to the printer unfiltered, so ESC/P control
    // codes arrive as they are.
    lp.setArguments({QStringLiteral("-d"), fila, QStringLiteral("-o"), QStringLiteral("raw")});
    lp.start(QIODevice::ReadWrite);
    if (!lp.waitForStarted(ms(limite))) {
        // The message is read before encerra, so it describes the failure to start.
        const QString erro = lp.errorString();
        encerra(lp);
        falha(QCoreApplication::translate("impressao", "Não foi possível executar o comando lp para imprimir na fila %1: %2")
                  .arg(fila, erro));
    }
    lp.write(bytes);
    // Closing the write channel gives lp the end of its input; without this lp keeps waiting for
    // more and the finish wait below times out.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(ms(limite))) {
        encerra(lp);
        falha(QCoreApplication::translate("impressao", "A impressão na fila %1 não terminou em %2 segundos.")
                  .arg(fila, QLocale().toString(ms(limite) / 1000.0)));
    }
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        // lp's own error output is preferred; if that is empty, a normal exit reports its exit
        // code and a crash reports QProcess's error string.
        QString erro = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        if (erro.isEmpty())
            erro = lp.exitStatus() == QProcess::NormalExit
                       ? QCoreApplication::translate("impressao", "código de saída %1").arg(lp.exitCode())
                       : lp.errorString();
        falha(QCoreApplication::translate("impressao", "A impressão na fila %1 falhou: %2").arg(fila, erro));
    }
}

void gravaCaminho(const QByteArray& bytes, const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        falha(QCoreApplication::translate("impressao", "Não foi possível abrir %1 para impressão: %2").arg(caminho, f.errorString()));
    // A short write and a failed flush are both failures; the reason is captured before close,
    // which can replace it.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        const QString erro = f.errorString();
        f.close();
        falha(QCoreApplication::translate("impressao", "Não foi possível gravar em %1: %2").arg(caminho, erro));
    }
    f.close();
    // Closing can still fail to write buffered data, so the error state is checked again after
    // close.
    if (f.error() != QFileDevice::NoError)
        falha(QCoreApplication::translate("impressao", "Não foi possível gravar em %1: %2").arg(caminho, f.errorString()));
}

} // namespace

QString Destino::paraTexto() const
{
    // deTexto reads this text back into an equal Destino, provided the queue name has no
    // surrounding blanks.
    return tipo == Tipo::Fila ? kPrefixoFila + nome : nome;
}

std::optional<Destino> Destino::deTexto(const QString& texto)
{
    if (texto.startsWith(kPrefixoFila)) {
        // The queue name after the prefix is trimmed, so "cups:   " yields no destination. A path
        // keeps its text untrimmed, and only all-blank text is rejected.
        const QString nome = texto.mid(kPrefixoFila.size()).trimmed();
        if (nome.isEmpty())
            return std::nullopt;
        return fila(nome);
    }
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    return caminho(texto);
}

QStringList filasCups(std::chrono::milliseconds limite)
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-e")}, QIODevice::ReadOnly);
    // Each wait gets the full limit, so with the default 10 s the call can take up to about 20 s
    // before lpstat is given up.
    const bool terminou = lpstat.waitForStarted(ms(limite)) && lpstat.waitForFinished(ms(limite));
    if (!terminou) {
        encerra(lpstat);
        return {};
    }
    if (lpstat.exitStatus() != QProcess::NormalExit || lpstat.exitCode() != 0)
        return {};
    QStringList filas;
    // lpstat prints one queue per line; blank lines and surrounding blanks are dropped.
    const QStringList linhas = QString::fromLocal8Bit(lpstat.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& linha : linhas) {
        const QString nome = linha.trimmed();
        if (!nome.isEmpty())
            filas << nome;
    }
    return filas;
}

void enviaBruto(const QByteArray& bytes, const Destino& destino, std::chrono::milliseconds limite)
{
    // The blank check comes first, so neither lp nor a file open is attempted for an unchosen
    // printer.
    if (destino.nome.trimmed().isEmpty())
        falha(QCoreApplication::translate("impressao", "Nenhuma impressora foi escolhida."));
    if (destino.tipo == Destino::Tipo::Fila)
        enviaFila(bytes, destino.nome, limite);
    else
        gravaCaminho(bytes, destino.nome);
}

} // namespace impressao
