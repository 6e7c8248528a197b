/*
 * Holds the numeric edit's rules that need no widget. textoParaValor reduces text to digits and
 * one separator and parses the result, valorParaTexto formats through formatFloatF, and
 * aplicaTecla maps an Edicao and a typed character to a Tecla holding the resulting Edicao.
 * aplicaTecla calls textoParaValor to learn the sign of the current text. The helpers insere,
 * recusa and descarta build its three kinds of result. Every function works on copies, and the
 * caller applies the returned Edicao to the widget.
 */
#include "platform/text/NumEditRegras.h"

#include "platform/text/FormatFloat.h"
#include "platform/text/ParseNumber.h"

#include <algorithm>

namespace numedit {

namespace {

QChar separadorDe(const QLocale& locale)
{
    // Only the first character of the locale's decimal point is used; "." when the locale gives
    // none.
    const QString s = locale.decimalPoint();
    return s.isEmpty() ? QLatin1Char('.') : s.at(0);
}

bool digito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// k replaces the selection, or goes in at the caret.
Tecla insere(Edicao e, QChar k)
{
    // The text before the caret, then k, then whatever follows the selection.
    e.texto = e.texto.left(e.cursor) + k + e.texto.mid(e.cursor + e.selecao);
    e.cursor += 1;
    e.selecao = 0;
    return Tecla{false, false, e};
}

Tecla recusa(const Edicao& e)
{
    return Tecla{true, false, e};
}

Tecla descarta(const Edicao& e)
{
    return Tecla{false, false, e};
}

} // namespace

double textoParaValor(QStringView texto, const QLocale& locale)
{
    const QChar separador = separadorDe(locale);
    // When s stays "0", nothing was kept, which stops a lone "-" from being negated.
    QString s = QStringLiteral("0");
    bool temSeparador = false;
    for (const QChar c : texto) {
        if (digito(c)) {
            s += c;
        } else if (c == separador && !temSeparador) {
            s += c;
            temSeparador = true;
        }
    }
    // only digits and one separator: unreadable only past the range of a double
    double v = text::parseNumberOr(s, 0.0, locale);
    // In pt_BR, "-1,5" builds "01,5", which reads 1.5 and is then negated to -1.5.
    if (s != QLatin1String("0") && texto.startsWith(QLatin1Char('-')))
        v = -v;
    return v;
}

QString valorParaTexto(double valor, int decimais, bool separadorMilhar, const QLocale& locale)
{
    return text::formatFloatF(valor, separadorMilhar ? text::FloatFormat::Number : text::FloatFormat::Fixed, 15,
                              std::clamp(decimais, 0, 18), locale);
}

Tecla aplicaTecla(const Edicao& antes, QChar k, int decimais, const QLocale& locale)
{
    Edicao e = antes;
    // The caret and selection are clamped into the text so the later left, mid and truncate calls
    // stay in range.
    e.cursor = std::clamp(e.cursor, 0, int(e.texto.size()));
    e.selecao = std::clamp(e.selecao, 0, int(e.texto.size()) - e.cursor);
    if (k.isNull())
        return Tecla{false, true, e};
    const QChar separador = separadorDe(locale);
    // An empty text counts as all selected, since 0 == 0.
    const bool tudoSelecionado = e.selecao == e.texto.size();

    // 1. filter
    if (k == QLatin1Char(',') || k == QLatin1Char('.'))
        k = separador;
    const bool controle = k == QChar(kBackspace) || k == QChar(kCopiar) || k == QChar(kColar) || k == QChar(kRecortar);
    if (!digito(k) && k != QLatin1Char('-') && k != separador && !controle)
        return recusa(e);
    // Typing before the leading "-" is refused. Because this check comes before the control keys,
    // even Backspace is refused at position 0 of a negative value.
    if (k != QLatin1Char('-') && e.cursor == 0 && e.selecao == 0 && textoParaValor(e.texto, locale) < 0)
        return recusa(e);
    if (k == separador && decimais == 0)
        return recusa(e);
    if (controle)
        return Tecla{false, true, e};

    // 2. sign
    if (k == QLatin1Char('-')) {
        if (tudoSelecionado)
            return insere(e, k);
        const double v = textoParaValor(e.texto, locale);
        if (v > 0) {
            e.texto.prepend(QLatin1Char('-'));
            // The caret moves with the text, so it stays on the same digit.
            e.cursor += 1;
        } else if (v < 0) {
            // A negative value always starts with "-", because textoParaValor negates only then.
            e.texto.remove(0, 1);
            e.cursor = std::max(0, e.cursor - 1);
        }
        e.selecao = 0;
        return descarta(e);
    }

    // 3. decimal separator
    if (k == separador) {
        const qsizetype existente = e.texto.indexOf(separador);
        if (existente >= 0 && !tudoSelecionado) {
            e.cursor = int(existente) + 1;
            e.selecao = 0;
            return descarta(e);
        }
        // With decimais 2, text "12345" and caret 2, three characters follow the caret, so the
        // text is cut to "1234" and becomes "12,34".
        if (!tudoSelecionado && e.texto.size() - e.cursor > decimais) {
            e.texto.truncate(e.cursor + decimais);
            e.selecao = 0;
        }
        return insere(e, k);
    }

    // 4. decimal limit (k is a digit)
    const qsizetype sep = e.texto.indexOf(separador);
    // With decimais 2, text "1,23", caret 2 and key "5", the last character is dropped and the
    // text becomes "1,52".
    if (sep >= 0 && e.cursor > sep && e.selecao == 0 && e.texto.size() - sep - 1 >= decimais) {
        if (e.cursor == e.texto.size())
            return recusa(e);
        e.texto.chop(1);
    }
    return insere(e, k);
}

} // namespace numedit
