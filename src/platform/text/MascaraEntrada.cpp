/*
 * Parses a Qt-style input mask into a list of positions, each either a literal or an input
 * character carrying the case rule in force where it appeared, and uses that list to lay a stored
 * value into masked text or to find where typing ends. Both public functions call le afresh on
 * every call, and nothing is kept between calls. encaixaNaMascara walks the positions and the
 * value together, copying literals and checking each value character through aceita and
 * mesmaCaixa. aposUltimoDigitado compares the shown text with the positions index by index.
 */
#include "platform/text/MascaraEntrada.h"

#include <vector>

namespace text {

namespace {

// The case rule set by ">", "<" and "!"; Livre takes either case.
enum class Caixa { Livre, Alta, Baixa };

struct Posicao {
    QChar c;           // the mask character, or the literal
    bool literal = false;
    Caixa caixa = Caixa::Livre;
};

struct Mascara {
    // One entry per mask character that takes a place in the text, in order; escapes, case
    // switches and the reserved brackets add none, so entry i matches character i of the shown
    // text.
    std::vector<Posicao> posicoes;
    QChar branco = QLatin1Char(' ');
};

bool caractereDeEntrada(QChar c)
{
    switch (c.unicode()) {
    case 'A': case 'a': case 'N': case 'n': case 'X': case 'x': case '9': case '0':
    case 'D': case 'd': case '#': case 'H': case 'h': case 'B': case 'b':
        return true;
    default:
        return false;
    }
}

// Empty positions: no mask.
Mascara le(const QString& texto)
{
    Mascara m;
    // Only the first ";" splits the mask from its blank; a mask starting with ";" has no body and
    // counts as no mask. "AAA;_" gives three positions and the blank "_", while "AAA;" keeps the
    // space because nothing follows.
    const qsizetype ponto = texto.indexOf(QLatin1Char(';'));
    if (texto.isEmpty() || ponto == 0)
        return m;
    QString corpo = texto;
    if (ponto > 0) {
        corpo = texto.left(ponto);
        if (ponto + 1 < texto.size())
            m.branco = texto.at(ponto + 1);
    }
    Caixa caixa = Caixa::Livre;
    bool escapado = false;
    for (QChar c : corpo) {
        if (escapado) {
            // An escaped character is a literal even when it is an input letter: "\9" shows a 9.
            m.posicoes.push_back({c, true, caixa});
            escapado = false;
        } else if (c == QLatin1Char('\\')) {
            escapado = true;
        } else if (c == QLatin1Char('>')) {
            caixa = Caixa::Alta;
        } else if (c == QLatin1Char('<')) {
            caixa = Caixa::Baixa;
        } else if (c == QLatin1Char('!')) {
            caixa = Caixa::Livre;
        } else if (c != QLatin1Char('{') && c != QLatin1Char('}') && c != QLatin1Char('[') && c != QLatin1Char(']')) {
            // Any character that is not an input letter becomes a literal.
            m.posicoes.push_back({c, !caractereDeEntrada(c), caixa});
        }
    }
    return m;
}

bool hexadecimal(QChar k)
{
    // isDigit also takes non-ASCII decimal digits.
    return k.isDigit() || (k >= QLatin1Char('a') && k <= QLatin1Char('f')) || (k >= QLatin1Char('A') && k <= QLatin1Char('F'));
}

// The character k, not the blank, in an input position (optional positions take the blank too,
// which a stored value never holds).
bool aceita(QChar posicao, QChar k)
{
    switch (posicao.unicode()) {
    case 'A': case 'a': return k.isLetter();
    case 'N': case 'n': return k.isLetterOrNumber();
    case 'X': case 'x': return k.isPrint();
    case '9': case '0': return k.isNumber();
    case 'D': case 'd': return k.isNumber() && k.digitValue() > 0;
    case '#': return k.isNumber() || k == QLatin1Char('+') || k == QLatin1Char('-');
    case 'H': case 'h': return hexadecimal(k);
    case 'B': case 'b': return k == QLatin1Char('0') || k == QLatin1Char('1');
    default: return false;
    }
}

bool mesmaCaixa(Caixa caixa, QChar k)
{
    switch (caixa) {
    // A character that toUpper leaves unchanged passes, so digits and signs are accepted under ">"
    // too.
    case Caixa::Alta: return k.toUpper() == k;
    case Caixa::Baixa: return k.toLower() == k;
    case Caixa::Livre: return true;
    }
    return true;
}

} // namespace

std::optional<QString> encaixaNaMascara(const QString& mascara, const QString& valor)
{
    const Mascara m = le(mascara);
    if (m.posicoes.empty() || valor.isEmpty())
        return valor;
    const QString& resto = valor;
    QString texto;
    qsizetype i = 0;
    for (const Posicao& p : m.posicoes) {
        // A short value stops the walk here, so the later positions, literals included, are left
        // out: "QAB" under "AAA 9N99" gives "QAB".
        if (i == resto.size())
            break;
        const QChar k = resto.at(i);
        // The literal is always written, but it consumes the value's character only when they
        // match, so "QAB1C23" and "QAB 1C23" both give "QAB 1C23".
        if (p.literal) {
            texto += p.c;
            if (k == p.c)
                ++i;
            continue;
        }
        if (k == m.branco || !aceita(p.c, k) || !mesmaCaixa(p.caixa, k))
            return std::nullopt;
        texto += k;
        ++i;
    }
    // Characters left after the last position mean the mask cannot hold the value.
    if (i < resto.size())
        return std::nullopt;
    return texto;
}

int aposUltimoDigitado(const QString& mascara, const QString& exibido)
{
    const Mascara m = le(mascara);
    int fim = 0;
    // Only input positions holding a non-blank count. Under "99-99;_", "12-__" gives 2 and "12-3_"
    // gives 4.
    for (qsizetype i = 0; i < qsizetype(m.posicoes.size()) && i < exibido.size(); ++i)
        if (!m.posicoes[i].literal && exibido.at(i) != m.branco)
            fim = int(i + 1);
    return fim;
}

} // namespace text
