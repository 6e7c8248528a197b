#pragma once

#include "platform/data/SqlMarkers.h"

#include <QStringList>

// The marker lines of the list queries, where the filter and the title-click sorts write.
namespace framework {

// The markers and their text work live with the data layer (the search dialogs use them too).
using data::sql::identificador;
using data::sql::kMarcadorOrderBy;
using data::sql::kMarcadorWhere;
using data::sql::linhasComMarcador;
using data::sql::temMarcador;
using data::sql::ultimaLinhaCom;

// The list window's sort: a sort marker line found at an index other than 0 goes with every
// line after it; the WHERE marker is appended when the text has none; then the sort marker and
// "ORDER BY <field>" (with " ASC"/" DESC" when a direction is given).
void ordenaLista(QStringList& linhas, const QString& campo, const QString& direcao = QString());

// The detail window's sort: a sort marker line (any index) goes with every line after it;
// without one, the WHERE marker is appended; then the sort marker and the ORDER BY line.
void ordenaDetalhe(QStringList& linhas, const QString& campo);

} // namespace framework
