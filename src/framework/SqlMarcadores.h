#pragma once

#include <QStringList>

// The marker lines of the list queries, where the filter and the title-click sorts write.
namespace framework {

inline const QString kMarcadorWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kMarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// A field name as a double-quoted identifier (inner double quotes doubled).
QString identificador(const QString& campo);

// Index of the last line containing marker; -1 when none.
int ultimaLinhaCom(const QStringList& linhas, const QString& marcador);

// The list window's sort: a sort marker line found at an index other than 0 goes with every
// line after it; the WHERE marker is appended when the text has none; then the sort marker and
// "ORDER BY <field>" (with " ASC"/" DESC" when a direction is given).
void ordenaLista(QStringList& linhas, const QString& campo, const QString& direcao = QString());

// The detail window's sort: a sort marker line (any index) goes with every line after it;
// without one, the WHERE marker is appended; then the sort marker and the ORDER BY line.
void ordenaDetalhe(QStringList& linhas, const QString& campo);

} // namespace framework
