/*
 * Reads weights for specific scale models. lerPesoBalanca appends the received text to the
 * TPesagem buffer or replaces it, then finds a frame between the start and end characters: the
 * whole buffer for TOLEDO, the last delimited frame for LIDER. It cuts the weight field by
 * position, keeps only its digits and scales the number by NumeroDecimais. It then updates the
 * repetition-based stability against the previous weight and checks the indicator's stability
 * character. somenteNumeros and extraiStringDelimitada are the text helpers it relies on.
 */
#include "scale/LeituraPeso.h"

#include "platform/text/FormatFloat.h"
#include "platform/text/ParseNumber.h"
#include "scale/TextoPosicional.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace scale {

namespace {

// Trim of the old platform: characters up to the blank removed at both ends.
QString apara(const QString& s)
{
    qsizetype i = 0, n = s.size();
    // Every character at or below the blank, control characters included, counts as space.
    while (i < n && s.at(i) <= QLatin1Char(' '))
        ++i;
    while (n > i && s.at(n - 1) <= QLatin1Char(' '))
        --n;
    return s.mid(i, n - i);
}

} // namespace

QString somenteNumeros(const QString& texto)
{
    QString out;
    out.reserve(texto.size());
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

QString extraiStringDelimitada(const QString& caracterInicio, const QString& caracterFim, const QString& texto)
{
    QString resultado;
    if (caracterInicio.isEmpty() || caracterFim.isEmpty())
        return resultado;
    qsizetype inicio = 0;   // what comes before was consumed
    for (;;) {
        const qsizetype i = texto.indexOf(caracterInicio, inicio);
        const qsizetype f = texto.indexOf(caracterFim, inicio);
        // With "[" and "]", the text "[1]x[2]" first yields "[1]"; inicio then moves past it and
        // "[2]" replaces it, so the last complete frame wins.
        if (i >= 0 && f >= 0 && f >= i) {
            resultado = texto.mid(i, f - i + 1);
            inicio = f + 1;
        } else if (f >= 0 && i >= 0 && f < i) {
            inicio = f + 1;   // an end before the next start: drop it
        } else {
            break;
        }
    }
    return resultado;
}

void lerPesoBalanca(TPesagem& pesagem, const TParametrizacaoPeriferico& parametros, const QString& texto)
{
    pesagem.EstabilizadoModulo = false;
    pesagem.EstabilizadoSistema = false;
    pesagem.LeuString = false;

    if (parametros.ArmazenaBuffer)
        pesagem.StringLida += texto;
    else
        pesagem.StringLida = texto;
    if (pesagem.StringLida.size() > kMaximoStringLida)
        pesagem.StringLida = pesagem.StringLida.right(kMaximoStringLida);

    const QString ci(caracterDoCodigo(parametros.CaracterInicio));
    const QString cf(caracterDoCodigo(parametros.CaracterFim));
    const QString modelo = parametros.Balanca.toUpper();
    QString fonte;
    if (modelo == QLatin1String("TOLEDO"))
        fonte = pesagem.StringLida;
    else if (modelo == QLatin1String("LIDER"))
        fonte = extraiStringDelimitada(ci, cf, pesagem.StringLida);
    else
        return;
    const qint64 i = posicao(ci, fonte);
    const qint64 f = posicao(cf, fonte);
    // An incomplete frame leaves Peso, PesoTela and StringLida as they were. The buffered text
    // stays until a frame completes, and the flags stay false.
    if (i >= f)
        return;   // incomplete frame

    const QString campo = apara(copia(fonte, i + parametros.PosicoesInicioPeso, parametros.TamanhoString));
    const QString digitos = apara(somenteNumeros(campo));
    double novo = 0;
    if (!digitos.isEmpty()) {
        const auto numero = text::parseNumber(digitos, QLocale::c());
        // Example: the digits "001250" with NumeroDecimais 2 give 12.5. Signs and decimal points
        // are dropped by somenteNumeros, so the weight is never negative.
        const double valor = numero ? *numero / std::pow(10.0, parametros.NumeroDecimais) : 0;
        if (numero && std::isfinite(valor)) {
            novo = valor;
            pesagem.LeuString = true;
        }
    }

    const double anterior = pesagem.Peso;
    const double variacao = parametros.VariacaoVerificacaoPeso;
    // Counts readings within ±VariacaoVerificacaoPeso of the previous weight, and a zero or
    // unreadable weight resets the count. With a variation of 0.1, 10.0 followed by 10.05 adds
    // one.
    if (anterior - variacao <= novo && novo <= anterior + variacao && novo > 0) {
        if (pesagem.LeiturasIdenticas < std::numeric_limits<qint32>::max())
            ++pesagem.LeiturasIdenticas;
    } else {
        pesagem.LeiturasIdenticas = 0;
    }
    pesagem.EstabilizadoSistema = pesagem.LeiturasIdenticas >= parametros.QuantidadeVerificacaoPeso;
    pesagem.EstabilizadoModulo = copia(texto, i + parametros.PosicoesInicioEstab, 1) == parametros.CaracterEstab;

    pesagem.Peso = novo;
    pesagem.PesoTela = text::formatFloat(novo, parametros.MascaraStringPeso);
    // A completed frame empties the buffer, so ArmazenaBuffer only joins pieces until the next
    // full frame.
    pesagem.StringLida.clear();
}

} // namespace scale
