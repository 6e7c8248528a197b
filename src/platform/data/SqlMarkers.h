#pragma once

#include <QStringList>

// The marker lines of the list and search statements, where a filter and a title-click sort
// write, and the SQL text work around them. No widgets and no database here.
namespace data::sql {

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

} // namespace data::sql
