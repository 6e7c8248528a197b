#pragma once

// The SQL text of the search dialogs: the statement wrapped around the caller's SELECT with its
// marker lines, the filter line of a word search (the word always a bound parameter), the title
// click sorts, and the values a multi-select search hands back. No widgets here: the rules are
// tested on their own.

#include "platform/data/Dataset.h"
#include "platform/data/SqlMarkers.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace pesquisa {

using data::sql::identificador;
using data::sql::kMarcadorOrderBy;
using data::sql::kMarcadorWhere;

// The parameter that carries the typed word in the filter line.
inline const QString kParametroPalavra = QStringLiteral("PESQUISA_PALAVRA");

// The statement of TF_PesquisaGlobal2 and TF_PesquisaGlobal5: "SELECT * FROM (", the caller's
// statement as one line, ") T" (PostgreSQL wants a name for the subquery), the WHERE marker, the
// ORDER BY marker and, when a field is given, "ORDER BY" + that field (trimmed) as an identifier.
QStringList montaComando(const QString& sql, const QString& campoOrdem = QString());

// The statement of TF_PesquisaGlobal5Report: "SELECT T.*  FROM (", the caller's statement,
// ") T ", the WHERE marker and the ORDER BY marker.
QStringList montaComandoRelatorio(const QString& sql);

// The operator lists as the dialogs offer them: TF_PesquisaGlobal5 (and the multi-select
// dialog) start with "Iniciado", TF_PesquisaGlobal2 with "Contendo".
QStringList operadores5();
QStringList operadores2();

// The comparison part of a filter: its text with the word as the parameter kParametroPalavra,
// and the value to bind. The word is trimmed; "Contendo" is LIKE %word%, "Iniciado" LIKE word%,
// "Finalizado" LIKE %word, the others compare with their own operator. Throws
// std::invalid_argument for any other operator.
struct Comparacao {
    QString texto;   // e.g. "LIKE :PESQUISA_PALAVRA"
    QString valor;   // e.g. "%ABC%"
};
Comparacao predicado(const QString& operador, const QString& valor);

// Whether the operator compares text (LIKE).
bool comparaTexto(const QString& operador);

// Case modes of the word search: the column inside Upper( ) and the word upper-cased, inside
// Lower( ) and lower-cased, or both as they are.
enum class ModoCaixa { Maiusculas, Minusculas, Identico };

// Changes the case of the letters a to z only; every other character (accented letters too)
// stays as it is.
QString maiusculasAZ(const QString& texto);
QString minusculasAZ(const QString& texto);
QString palavraNoModo(const QString& palavra, ModoCaixa modo);

// The column as the filter compares it: a quoted identifier, inside Upper( ) or Lower( ) by
// the mode. A column that is not text is cast to text where the comparison is one of text
// (Upper, Lower, LIKE), as the server has no implicit conversion for it.
QString expressaoColuna(const QString& coluna, ModoCaixa modo, bool colunaTexto, const QString& operador);

// The filter line of a word search ("WHERE " + column + " " + comparison) and its value.
struct Filtro {
    QString linha;
    QString valor;
};
Filtro montaFiltro(const QString& coluna, bool colunaTexto, const QString& operador, const QString& palavra,
                   ModoCaixa modo);

// Writes a filter line into the statement: the lines from the last WHERE marker up to the last
// ORDER BY marker go (the previous filter), and the WHERE marker and the new line take their
// place; the sort lines after the ORDER BY marker stay. Without a WHERE marker the two lines go
// before the ORDER BY marker (at the end without either).
void aplicaFiltro(QStringList& linhas, const QString& linhaFiltro);

// The title-click sort of TF_PesquisaGlobal2 and TF_PesquisaGlobal5: every line from the last
// ORDER BY marker on goes, then the marker and "ORDER BY" + the field as an identifier (always
// ascending). The filter stays.
void ordenaPor(QStringList& linhas, const QString& campo);

// The title-click sort of TF_PesquisaGlobal over a caller's own statement (no markers): the
// text before the first "where" or "order by" (found without regard to case), the filter after
// "where" kept, then " order by" + the quoted column, ascending unless the statement is already
// ascending on that column (then descending). When the statement's own order text is exactly the
// quoted column, no order is written.
QString ordenaPelaColuna(const QString& sql, const QString& campo);

// TF_PesquisaGlobal's :WordSearch value: the word upper-cased (a to z) and trimmed, with the
// percent signs of the mode.
enum class ModoPesquisa { Conteudo, IniciadoPor, FinalizadoPor };
QString valorWordSearch(const QString& palavra, ModoPesquisa modo);

// The activity column of the multi-select dialog: the one given, or ATIVO when none is given and
// the statement holds that text anywhere (upper-cased); empty when there is none.
QString campoAtivo(const QString& sql, const QString& nomeCampoAtivo);

// The line appended to the multi-select dialog's statement for the activity boxes: " AND " +
// the column as an identifier + " = 1 " (only active ticked), " = 0 " (only inactive), empty when
// both are ticked (or neither).
QString linhaAtivo(const QString& coluna, bool ativos, bool inativos);

// Whether a tick column value is ticked (1).
bool marcado(const QVariant& valor);

// The values a multi-select dialog hands back, each as text (dd/mm/yyyy dates, numbers in the
// general format). Multi-select: with exactly one row, that row's value, ticked or not; else
// the value of every row whose tick (column 0) is 1, in row order (an empty list when none is).
// The column is resultField counted from the tick column (0). Single: the resultField-th
// column (from 1) of the current row. Throws when the column or the row does not exist.
QStringList listaResultado(const data::Dataset& ds, bool multipla, int resultField);

} // namespace pesquisa
