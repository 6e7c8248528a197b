#pragma once

// Text pages for a dot-matrix printer (Epson ESC/P): a grid of rows by columns written at row
// and column positions, turned into the printer's bytes. No widget and no device here: the bytes
// go to a printer through impressao::enviaBruto (SaidaImpressora.h).

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace escp {

// Character pitch of a run of text. `padrao` is the document's default font (17 cpi, condensed),
// which the printer is set to at the start and after every styled run.
enum class Fonte { padrao, cpi10, cpi12, cpi17, cpi20 };

struct Estilo {
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    bool expandido = false; // double width, for the rest of that row only (ESC SO)
    Fonte fonte = Fonte::padrao;

    bool simples() const { return *this == Estilo{}; }
    bool operator==(const Estilo&) const = default;
};

// Control sequences of the printer model (Epson, ESC/P). Each is the sequence of bytes named.
namespace seq {
inline const QByteArray inicializa("\x1b@", 2);          // 27 64      ESC @
inline const QByteArray espaco6lpi("\x1b" "2", 2);       // 27 50      ESC 2: 1/6 inch line spacing
inline const QByteArray negrito("\x1b" "E", 2);          // 27 69      ESC E
inline const QByteArray italico("\x1b" "4", 2);          // 27 52      ESC 4
inline const QByteArray sublinhado("\x1b-1", 3);         // 27 45 49   ESC - 1
inline const QByteArray expandido("\x1b\x0e", 2);        // 27 14      ESC SO
inline const QByteArray cpi10("\x12\x1bP", 3);           // 18 27 80   DC2 ESC P
inline const QByteArray cpi12("\x12\x1bM", 3);           // 18 27 77   DC2 ESC M
inline const QByteArray cpi17("\x1bP\x1b\x0f", 4);       // 27 80 27 15  ESC P ESC SI: 10 cpi condensed
inline const QByteArray cpi20("\x1bM\x1b\x0f", 4);       // 27 77 27 15  ESC M ESC SI: 12 cpi condensed
inline const QByteArray saltoPagina("\x0c", 1);          // 12         FF
inline const QByteArray fimLinha("\r\n", 2);             // 13 10      CR LF
inline const QByteArray restaura("\x1bP\x12\x14\x1b" "5\x1b" "F\x1b-0", 11); // 27 80 18 20 27 53 27 70 27 45 48
// ESC C n: page length of n lines (1 to 127).
QByteArray comprimentoPagina(int linhas);
} // namespace seq

// Plain ASCII for the printer's character table, one byte per character so columns stay where
// they were counted: letters with accents lose them (á→a, Ç→C, ñ→n), º→o and ª→a, blanks of
// other scripts become a blank, control characters a blank, anything else "?" (a character outside
// the basic plane counts once).
QByteArray translitera(const QString& texto);

// A document of text pages.
//
// Rows (1..linhasPorPagina) and columns (1..colunas) count from 1. imprime() writes a text into
// the cells of the current page starting at a row and column: characters that fall outside the
// columns are cut, and a later text replaces the cells of an earlier one where they overlap, style
// and all. The text is transliterated first (translitera), one cell per character.
//
// Pages: the document starts on page 1; novaPagina() moves to the next page. aoNovaPagina runs
// when a page is first written to (with the page number, from 1), before that text, so it prints
// the page header and the text written next may replace parts of it.
//
// Bytes (bytes()):
//   ESC @ | ESC 2 | ESC C n | ESC P ESC SI                initialise, 1/6 inch lines, page of
//                                                         n = linhasPorPagina lines, 17 cpi
//   for each page up to the last one written to:
//     for each row from 1 to the last row written on the page (rows in between are empty):
//       the row's cells from column 1 to the last cell written, unwritten cells as blanks;
//       a run of cells with a style other than the plain one is sent as
//         <font> <bold> <italic> <underline> <expanded>  text  <reset> <17 cpi>
//       (only the sequences the style asks for, in that order; reset = 27 80 18 20 27 53 27 70
//       27 45 48; then the default font again, ESC P ESC SI), so every run after it starts
//       from the plain 17 cpi default;
//       then CR LF
//     FF
// A page nothing was written to between written ones is a blank sheet (FF alone); a last page
// nothing was written to (novaPagina() after the last text) is not sent. A row written with an
// empty text still counts as written (it is sent as an empty line).
//
// ESC C takes the page length itself: the printer model's own sequence sets 66 lines (27 67 66);
// a ticket document of 36 lines per page sends 27 67 36.
class Documento {
public:
    explicit Documento(int linhasPorPagina = 36, int colunas = 80);

    // The page header: called once per page, when the page is first written to.
    std::function<void(Documento&, int pagina)> aoNovaPagina;

    void imprime(int linha, int coluna, const QString& texto, Estilo estilo = {});
    void novaPagina();

    int linhasPorPagina() const { return linhas_; }
    int colunas() const { return colunas_; }
    // The current page (from 1).
    int pagina() const { return int(paginas_.size()); }

    QByteArray bytes() const;

private:
    struct Celula {
        char c = ' ';
        Estilo estilo;
    };
    struct Linha {
        std::vector<Celula> celulas; // up to the last cell written
    };
    struct Pagina {
        bool iniciada = false;
        std::vector<Linha> linhas; // up to the last row written
    };

    int linhas_;
    int colunas_;
    std::vector<Pagina> paginas_;
};

} // namespace escp
