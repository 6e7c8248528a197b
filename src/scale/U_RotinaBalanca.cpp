/*
 * Implements TBalanca. processarString sends each text through the length filter, then the
 * weighing-sequence mode, then either protocol 2 or the fixed-position weight field, updating
 * Peso, PesoEstavel, StringProcessada and the repetition counters. geraStringLeitura separately
 * assembles fixed-length frames from received chunks. reiniciaLeitura clears the reading state
 * between links. The extraction helpers share the numeric field cleaning and the decimal factor.
 */
#include "scale/U_RotinaBalanca.h"

#include "platform/text/ParseNumber.h"
#include "scale/LeituraPeso.h"
#include "scale/TextoPosicional.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace scale {

namespace {

// Frames the assembler keeps while waiting for a start character (the original's 200; a frame
// longer than that could never complete, so the tail then keeps two frames and a start).
qsizetype limiteStringSerial(qsizetype tamanhoQuadro)
{
    // Frame length 25 or 150 gives 200; frame length 300 gives 601.
    return tamanhoQuadro < 200 ? 200 : 2 * tamanhoQuadro + 1;
}

void incrementa(qint32& contador)
{
    // Saturates at the maximum, so a weight repeated for a very long time never wraps the count to
    // a negative value and loses stability.
    if (contador < std::numeric_limits<qint32>::max())
        ++contador;
}

// Cleans a weight or sequence field in place (its first "," and then its first "." go) and
// tells whether what is left is digits, blanks and at most one more ".".
bool limpaCampoNumerico(QString& t)
{
    // For example "1.234,50" loses its comma and then its first dot, leaving "123450".
    removePrimeiro(t, QLatin1Char(','));
    removePrimeiro(t, QLatin1Char('.'));
    QString u = t;
    removePrimeiro(u, QLatin1Char('.'));
    u.remove(QLatin1Char(' '));
    return somenteNumeros(t) == u;
}

} // namespace

TBalanca::TBalanca() = default;

QString TBalanca::lerCaracterEstabilizacao(const QString& s) const
{
    return copia(s, FPosicaoCaracterEstabilizacao, 1);
}

double TBalanca::fatorDecimais() const
{
    // With 2 decimal places the factor is 100, so a field "012345" reads as 123.45.
    return std::pow(10.0, FCasasDecimaisPeso);
}

std::optional<double> TBalanca::extrairPeso(const QString& s) const
{
    // Positions are counted after CR and LF are removed.
    QString t = copia(semQuebras(s), FPosicaoInicioPeso, FTamanhoPeso);
    if (!limpaCampoNumerico(t))
        return std::nullopt;
    const auto numero = text::parseNumber(t, QLocale());
    if (!numero)
        return std::nullopt;
    const double peso = *numero / fatorDecimais();
    // A result that is not finite is treated like a field that is not a number.
    if (!std::isfinite(peso))
        return std::nullopt;
    return peso;
}

double TBalanca::extrairSequenciaPesagem(const QString& s)
{
    const QString r = semQuebras(s);
    // The sequence field runs from its start up to its first blank, and the weight is moved to
    // start just after it. With start 1 and text "12 000345", a is 3, the field is "12 " and the
    // weight starts at position 4. This call rewrites FPosicaoInicioPeso each time.
    const qint64 a = posicao(QStringLiteral(" "), copia(r, FPosicaoInicioIndicadorPesagem, r.size()));
    FTamanhoIndicadorPesagem = qint16(a);
    FPosicaoInicioPeso = qint16(FPosicaoInicioIndicadorPesagem + a);
    QString t = copia(r, FPosicaoInicioIndicadorPesagem, a);
    if (!limpaCampoNumerico(t))
        return vSeqPesagemAnterior;
    const auto numero = text::parseNumber(t, QLocale());
    return numero ? *numero : vSeqPesagemAnterior;
}

double TBalanca::extrairPesoProtocolo2(const QString& s)
{
    QString t = semQuebras(s);
    removePrimeiro(t, QLatin1Char('['));
    removePrimeiro(t, QLatin1Char(']'));
    // The dot becomes the locale's decimal point so the locale-based parse reads it as decimals.
    t.replace(QLatin1Char('.'), QLocale().decimalPoint());
    if (t.isEmpty()) {
        FPesoEstavel = false;
    } else {
        const QChar c = t.at(0);
        // Stable when the value starts with a digit or '-'; a leading 'U' leaves it unstable and
        // is stripped before parsing.
        FPesoEstavel = c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (c == QLatin1Char('U'))
            t.remove(0, 1);
    }
    const auto numero = text::parseNumber(t, QLocale());
    if (!numero) {
        FPesoEstavel = false;   // no value: nothing to call stable
        return FPesoAnterior;
    }
    const double x = *numero;
    if (x != FPesoAnterior)
        QuantidadeVezesPesoVerificado = 0;
    else
        incrementa(QuantidadeVezesPesoVerificado);
    if (FUtilizaEstabilizacaoBalanca == 0 && QuantidadeVezesPesoVerificado < FQuantidadeVerificacoesPeso)
        FPesoEstavel = false;
    if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0)
        FPesoEstavel = false;
    FPesoAnterior = FPeso;
    return x;
}

void TBalanca::reiniciaLeitura()
{
    FPesoAnterior = 0;
    FPesoAnteriorChecagem = 0;
    FPeso = 0;
    FPesoEstavel = false;
    FStringProcessada = false;
    FTextoRejeitado = false;
    FPesoEstavelAnterior = false;
    FStringSerial.clear();
    QuantidadeVezesPesoVerificado = 0;
    QuantidadeChecagemPeso = 0;
    vSeqPesagemAnterior = 0;
}

void TBalanca::processarString(const QString& s)
{
    // Both flags are cleared on entry, so every return reports only this text.
    FStringProcessada = false;
    FTextoRejeitado = false;
    // a text that is not taken keeps the previous weight on display, never as stable
    auto rejeita = [this] {
        FTextoRejeitado = true;
        FPeso = FPesoAnterior;
        FPesoEstavel = false;
    };

    // With TamanhoBuffer 20, a text of 21 characters is refused; 0 turns the filter off.
    if (FTamanhoBuffer > 0 && s.size() != FTamanhoBuffer) {
        rejeita();
        return;
    }

    if (FFormaEnvioPeso == 1) {
        const double q = extrairSequenciaPesagem(s);
        // A changed sequence number reports weight 0 as stable, moves the last weight into
        // FPesoAnterior and ignores this text's weight. The same number falls through to the
        // normal reading.
        if (q != vSeqPesagemAnterior) {   // a new weighing sequence begins
            FPesoAnterior = FPeso;
            FPesoEstavel = true;
            FPeso = 0;
            QuantidadeVezesPesoVerificado = 0;
            FStringProcessada = true;
            vSeqPesagemAnterior = q;
            return;
        }
    }

    // Protocol 2 takes at most one '[', one ']' and one '.', and a 'U' only as the first character
    // after the brackets.
    if (FProtocoloCapturaPeso == 2) {
        QString t = s;
        removePrimeiro(t, QLatin1Char('['));
        removePrimeiro(t, QLatin1Char(']'));
        if (t.contains(QLatin1Char('[')) || t.contains(QLatin1Char(']'))) {
            rejeita();
            return;
        }
        removePrimeiro(t, QLatin1Char('.'));
        if (t.contains(QLatin1Char('.')) || t.indexOf(QLatin1Char('U'), 1) >= 0) {
            rejeita();
            return;
        }
        removePrimeiro(t, QLatin1Char('U'));
        if (t.contains(QLatin1Char('U'))) {
            rejeita();
            return;
        }
        FStringProcessada = true;
        FPeso = extrairPesoProtocolo2(s);

        // A value is taken only on its third consecutive identical reading: 10, 10, 10 counts 0,
        // 1, 2. Until then the previous weight is shown as unstable.
        if (FPeso == FPesoAnteriorChecagem)
            incrementa(QuantidadeChecagemPeso);
        else
            QuantidadeChecagemPeso = 0;
        FPesoAnteriorChecagem = FPeso;
        if (QuantidadeChecagemPeso >= 2) {   // the same value three times running
            FStringProcessada = true;
        } else {
            FPeso = FPesoAnterior;
            FPesoEstavel = false;
            FPesoEstavelAnterior = false;
            FStringProcessada = false;
        }
        return;
    }

    const std::optional<double> peso = extrairPeso(s);
    if (!peso) {
        // not a number: the previous weight stays, but this text neither repeats it nor says
        // anything about stability, whatever its stability position holds
        rejeita();
        FPesoEstavelAnterior = false;
        FStringProcessada = true;
        return;
    }
    FPeso = *peso;
    // Repetitions are counted only against the last accepted weight.
    if (FPeso == FPesoAnterior)
        incrementa(QuantidadeVezesPesoVerificado);
    else
        QuantidadeVezesPesoVerificado = 0;

    // Precedence runs sequence mode, then the indicator's stability character, then repetitions.
    // With 3 checks, a weight becomes stable on its fourth identical reading in a row, when the
    // count reaches 3.
    if (FFormaEnvioPeso == 1)
        FPesoEstavel = true;
    else if (FUtilizaEstabilizacaoBalanca == 1 && lerCaracterEstabilizacao(s) == FCaracterPesoEstavel)
        FPesoEstavel = true;
    else if (FUtilizaEstabilizacaoBalanca == 0 && QuantidadeVezesPesoVerificado >= FQuantidadeVerificacoesPeso)
        FPesoEstavel = true;
    else
        FPesoEstavel = false;

    if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0)
        FPesoEstavel = false;   // counting repetitions with a count of zero never stabilises
    // Prt1 overrides every rule above, including the zero-count rule.
    if (FUtilizaProtocoloPrt1)
        FPesoEstavel = true;

    // Only accepted texts reach this point, so refused texts never join the chain of repetitions.
    FPesoAnterior = FPeso;
    FPesoEstavelAnterior = FPesoEstavel;
    FStringProcessada = true;
}

QString TBalanca::geraStringLeitura(const QString& str)
{
    FStringSerial += str;
    // With TamanhoBuffer 0 a frame is 25 characters; nothing is searched until that many have been
    // collected.
    const qsizetype n = FTamanhoBuffer != 0 ? FTamanhoBuffer : 25;
    if (FStringSerial.size() < n)
        return QString();

    QString resultado;
    // The frame is the n characters after the start character, which is itself left out of the
    // frame.
    const qsizetype p = FStringSerial.indexOf(caracterDoCodigo(FCaracterInicioString));
    if (p >= 0) {
        const QString quadro = FStringSerial.mid(p + 1, n);
        if (n > 0 && quadro.size() == n) {
            resultado = quadro;
            FStringSerial.remove(0, p + 1 + n);
        } else {
            // A start character whose frame is not yet complete stays at the head while more
            // chunks arrive. With no start character at all, the whole text is kept, subject only
            // to the cap below.
            FStringSerial.remove(0, p);   // keep the start character and what follows it
        }
    }
    const qsizetype limite = limiteStringSerial(n);
    // Keeps the newest characters, so a stream that never sends the start character cannot grow
    // without bound.
    if (FStringSerial.size() > limite)
        FStringSerial = FStringSerial.right(limite);
    return resultado;
}

} // namespace scale
