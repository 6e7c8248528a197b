#pragma once

// The filter of a list window as SQL text: criteria rows (connector, field, operator, values)
// become WHERE lines written into the list statement at its marker, every value a literal of
// its field's type. No widgets and no database here: the rules are tested on their own.

#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "framework/SqlMarcadores.h"

namespace filtro {

// Markers in the list statements: where the filter goes, and where the sort lines start.
inline const QString& kMarcaWhere = framework::kMarcadorWhere;
inline const QString& kMarcaOrderBy = framework::kMarcadorOrderBy;

// Connectors ("E", "OU") and operators (sorted) as the user picks them.
QStringList conectores();
QStringList operadores();

// How a field's values are written: quoted text, number, date (compared as a date), date and
// time (compared by its date: the user types days).
enum class Classe { Texto, Numero, Data, DataHora };
Classe classeDoTipo(QMetaType type);

// A field of the list statement: its name as the statement spells it, and its class.
struct Campo {
    QString nome;
    Classe classe = Classe::Texto;
};
// Finds a field of the list by the name the criterion holds; nothing when there is no such field.
using BuscaCampo = std::function<std::optional<Campo>(const QString& nome)>;

// One criteria row, texts as the user left them.
struct Criterio {
    QString conector;
    QString campo;
    QString operador;
    QString valor1;
    QString valor2;
};

// Criteria that cannot become a statement: a date that does not read or a list of numbers that
// reads two ways (the filter stops with that message), or a criterion that would not run (a
// number that does not read, an unknown field, operator or connector; the filter stops with the
// criteria error). what() is the Portuguese message.
class FiltroInvalido : public std::runtime_error {
public:
    enum class Motivo { DataInvalida, CriterioInvalido, ListaAmbigua };
    FiltroInvalido(Motivo motivo, int criterio);
    Motivo motivo() const { return motivo_; }
    // The criteria row (from 0) that failed; -1 for a literal converted on its own.
    int criterio() const { return criterio_; }

private:
    Motivo motivo_;
    int criterio_;
};

// The messages: "Data Inválida!" + line feed, carriage return + "Formato válido : DD/MM/AAAA",
// "Erro no Critério de Seleção!", and the one of a list of numbers that reads two ways.
QString mensagemDataInvalida();
QString mensagemCriterioInvalido();
QString mensagemListaAmbigua();

// The separator of the values of a "DENTRO" list of a field of that class: ";" between numbers
// where the decimal separator is a comma, "," otherwise.
QString separadorLista(Classe classe, const QLocale& locale = QLocale());

// Index of the last line that contains the marker; -1 when there is none, and also when the
// only such line is the first one (a marker on line 0 counts as not found).
int ultimaLinhaCom(const QStringList& linhas, const QString& marca);

// Literals. Nothing typed by the user reaches a statement except through these.
// Text in single quotes, quotes doubled; with a backslash, the E'' form with backslashes doubled
// (the same text whatever standard_conforming_strings says). NUL characters are dropped.
QString literalTexto(const QString& texto);
// A number typed with the regional decimal character, written with a dot; throws
// FiltroInvalido(CriterioInvalido) when the text does not read as a number.
QString literalNumero(const QString& texto, const QLocale& locale = QLocale());
// A date typed as dd/mm/yyyy (d/m/yyyy too), written DATE 'yyyy-mm-dd'; throws
// FiltroInvalido(DataInvalida) when the text is no valid date.
QString literalData(const QString& texto);
// A value of a field of that class, by the rules above.
QString literal(Classe classe, const QString& texto, const QLocale& locale = QLocale());
// A field name in double quotes, inner double quotes doubled.
QString nomeCampo(const QString& nome);

// The list statement with the filter written in.
struct ComandoFiltrado {
    QStringList linhas;    // the statement up to the filter lines (included)
    QStringList cauda;     // the sort lines that follow the filter
    int criterios = 0;     // criteria rows written
    // The validation run: the lines and "AND 1 = 0" (with criteria) or "WHERE 1 = 0" (without).
    QStringList sqlTeste() const;
    // The new statement of the list: the lines and the sort lines.
    QStringList sqlFinal() const { return linhas + cauda; }
};

// Writes the criteria into the list statement: the sort lines from the last "ORDER BY" marker
// on are kept aside, the previous filter (from the last "WHERE" marker on) goes, and, with
// criteria, the lines "/* Clausula WHERE */", "WHERE " and one line per criterion follow:
// connector (AND, OR; none on the first row), two blanks, the quoted field, a blank, the SQL
// operator, a blank, the value. A "DENTRO" list is split at separadorLista; where that is ";",
// an element that is numbers separated by commas is refused as ambiguous. Throws FiltroInvalido:
// a bad date or an ambiguous list at once, any other bad criterion after every row was read.
ComandoFiltrado montaFiltro(const QStringList& sql, const std::vector<Criterio>& criterios, const BuscaCampo& busca,
                            const QLocale& locale = QLocale());

} // namespace filtro
