/*
 * Turns text placed at row and column positions into bytes for an ESC/P dot-matrix printer.
 * translitera maps each character to one ASCII byte. Documento keeps, for each page, rows of cells
 * that each hold a byte and a style. bytes() then serialises the pages, sending each run of
 * equal-style cells with its escape sequences. The page-header callback runs from imprime() the
 * first time a page is written, so headers appear only on pages that get text.
 */
#include "platform/print/EscP.h"

#include <stdexcept>
#include <string>

namespace escp {

QByteArray seq::comprimentoPagina(int linhas)
{
    // ESC C is followed by the count as a raw byte. The constructor keeps the count between 1 and
    // 127, so it fits in one char.
    QByteArray b("\x1b" "C", 2);
    b.append(char(linhas));
    return b;
}

namespace {

// The ASCII letter a letter with accents is made of (ǖ → ü → u), or nothing.
char letraBase(QChar c)
{
    // The loop follows at most four canonical decompositions, keeping the first character each
    // time. For example, ǖ gives ü plus a macron, then u plus a diaeresis, so the result is 'u'.
    for (int i = 0; i < 4 && c.decompositionTag() == QChar::Canonical; ++i) {
        const QString d = c.decomposition();
        if (d.isEmpty())
            break;
        c = d.at(0);
    }
    // A base that is not an ASCII letter returns 0, which the caller turns into '?'.
    if (c.unicode() < 128 && c.isLetter())
        return char(c.unicode());
    return 0;
}

char umCaractere(char32_t u)
{
    // Control characters become a blank so that each character still fills exactly one column.
    if (u < 32 || u == 127)
        return ' ';
    if (u < 128)
        return char(u);
    if (u == 0x00BA) // º
        return 'o';
    if (u == 0x00AA) // ª
        return 'a';
    // A code point beyond the basic plane cannot be held in one QChar, so it is printed as '?'.
    if (u > 0xFFFF)
        return '?';
    const QChar c{char16_t(u)};
    if (c.category() == QChar::Separator_Space)
        return ' ';
    if (c.category() == QChar::Other_Control)
        return ' ';
    // For example, 'Ç' decomposes to 'C' plus a cedilla, so it prints as 'C'.
    if (const char b = letraBase(c))
        return b;
    return '?';
}

QByteArray sequenciasDe(const Estilo& e)
{
    QByteArray b;
    switch (e.fonte) {
    // padrao adds no sequence because bytes() has already set 17 cpi and sets it again after every
    // styled run.
    case Fonte::padrao: break;
    case Fonte::cpi10: b += seq::cpi10; break;
    case Fonte::cpi12: b += seq::cpi12; break;
    case Fonte::cpi17: b += seq::cpi17; break;
    case Fonte::cpi20: b += seq::cpi20; break;
    }
    if (e.negrito)
        b += seq::negrito;
    if (e.italico)
        b += seq::italico;
    if (e.sublinhado)
        b += seq::sublinhado;
    if (e.expandido)
        b += seq::expandido;
    return b;
}

} // namespace

QByteArray translitera(const QString& entrada)
{
    // letters written as a base letter and combining accents become one character first
    const QString texto = entrada.normalized(QString::NormalizationForm_C);
    QByteArray out;
    out.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // A valid surrogate pair takes one cell and advances i past both halves; a lone surrogate
        // of either kind prints '?'.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            out.append(umCaractere(QChar::surrogateToUcs4(c, texto.at(i + 1))));
            ++i;
            continue;
        }
        out.append(c.isSurrogate() ? '?' : umCaractere(c.unicode()));
    }
    return out;
}

Documento::Documento(int linhasPorPagina, int colunas)
    : linhas_(linhasPorPagina)
    , colunas_(colunas)
{
    // ESC C takes 1 to 127 lines
    if (linhasPorPagina < 1 || linhasPorPagina > 127)
        throw std::invalid_argument("Linhas por página fora do intervalo de 1 a 127: " + std::to_string(linhasPorPagina));
    if (colunas < 1)
        throw std::invalid_argument("Número de colunas inválido: " + std::to_string(colunas));
    // The first page exists from the start, so pagina() returns 1 before novaPagina() is ever
    // called.
    paginas_.emplace_back();
}

void Documento::novaPagina()
{
    paginas_.emplace_back();
}

void Documento::imprime(int linha, int coluna, const QString& texto, Estilo estilo)
{
    if (linha < 1 || linha > linhas_)
        throw std::out_of_range("Linha " + std::to_string(linha) + " fora da página de " + std::to_string(linhas_) + " linhas");
    const int numero = pagina();
    // iniciada is set before the callback runs, so an imprime() call inside the header sees the
    // page as started and does not run the header again.
    if (!paginas_.back().iniciada) {
        paginas_.back().iniciada = true;
        if (aoNovaPagina)
            aoNovaPagina(*this, numero);
    }
    // the header may have moved on to another page; the text goes where it was asked for
    Pagina& p = paginas_[size_t(numero - 1)];
    // Rows between the last one written and this one are added empty, so they print as blank
    // lines.
    if (int(p.linhas.size()) < linha)
        p.linhas.resize(size_t(linha));
    Linha& l = p.linhas[size_t(linha - 1)];
    const QByteArray bytes = translitera(texto);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A column below 1 skips the leading characters. For example, coluna -1 with "abcd" puts
        // 'c' in column 1 and 'd' in column 2.
        const qsizetype col = coluna + i; // from 1
        if (col < 1)
            continue;
        if (col > colunas_)
            break;
        // Cells added by the resize before col stay as default blanks with the plain style.
        if (qsizetype(l.celulas.size()) < col)
            l.celulas.resize(size_t(col));
        l.celulas[size_t(col - 1)] = Celula{bytes.at(i), estilo};
    }
}

QByteArray Documento::bytes() const
{
    QByteArray b;
    b += seq::inicializa;
    b += seq::espaco6lpi;
    b += seq::comprimentoPagina(linhas_);
    b += seq::cpi17;
    // the last page counts when something was written on it
    size_t total = paginas_.size();
    // Trailing pages never written are dropped. Unwritten pages between written ones stay and
    // print as a lone FF.
    while (total > 0 && !paginas_[total - 1].iniciada)
        --total;
    for (size_t pg = 0; pg < total; ++pg) {
        for (const Linha& l : paginas_[pg].linhas) {
            size_t i = 0;
            while (i < l.celulas.size()) {
                const Estilo& e = l.celulas[i].estilo;
                size_t fim = i;
                QByteArray texto;
                // The run extends while the style stays equal, so adjacent cells with the same
                // style go out under one set of sequences.
                while (fim < l.celulas.size() && l.celulas[fim].estilo == e)
                    texto.append(l.celulas[fim++].c);
                if (e.simples()) {
                    b += texto;
                } else {
                    b += sequenciasDe(e);
                    b += texto;
                    b += seq::restaura;
                    // After the reset, 17 cpi is sent again so the next run, styled or plain,
                    // starts from the document's default pitch.
                    b += seq::cpi17;
                }
                i = fim;
            }
            b += seq::fimLinha;
        }
        b += seq::saltoPagina;
    }
    return b;
}

} // namespace escp
