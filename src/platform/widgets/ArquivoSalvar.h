#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace ui {

// Asks where to save a file: a save dialog (object name given, so tests can answer it) with the
// title, the name filters ("Excel XLSX (*.xlsx *.XLSX)", ...) and the suffix added to a name typed
// without one. When the chosen file exists, asks "Arquivo já existe. Deseja substituí-lo?" (Yes,
// No). Returns the path, or empty when the user cancels or answers No. The dialog opens in the
// folder of the last file chosen (the documents folder the first time).
QString arquivoParaSalvar(QWidget* parent, const QString& objectName, const QString& titulo, const QStringList& filtros,
                          const QString& sufixoPadrao, const QString& nomeSugerido = QString());

} // namespace ui
