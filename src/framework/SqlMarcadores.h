#pragma once

#include <QStringList>

// The marker lines of the list queries, where the filter and the title-click sorts write.
namespace framework {

inline const QString kMarcadorWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kMarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// A field name as a double-quoted identifier (inner double quotes doubled).
QString identificador(const QString& campo);

// The lines on which the marker stands, in order, each once. A marker is a /* */ comment whose
// whole text is the marker, outside string literals (E'' with its backslash escapes), quoted
// identifiers, dollar-quoted bodies and other comments (block comments nest): the same text
// inside a filter's value, or in a comment about the markers, is none. The lines are read as one
// statement, so a literal or comment may run over several of them; one left open hides the rest.
QList<int> linhasComMarcador(const QStringList& linhas, const QString& marcador);

// Index of the last line on which the marker stands; -1 when none.
int ultimaLinhaCom(const QStringList& linhas, const QString& marcador);

// Whether the marker stands anywhere in the statement.
bool temMarcador(const QStringList& linhas, const QString& marcador);

// The list window's sort: a sort marker line found at an index other than 0 goes with every
// line after it; the WHERE marker is appended when the text has none; then the sort marker and
// "ORDER BY <field>" (with " ASC"/" DESC" when a direction is given).
void ordenaLista(QStringList& linhas, const QString& campo, const QString& direcao = QString());

// The detail window's sort: a sort marker line (any index) goes with every line after it;
// without one, the WHERE marker is appended; then the sort marker and the ORDER BY line.
void ordenaDetalhe(QStringList& linhas, const QString& campo);

} // namespace framework
