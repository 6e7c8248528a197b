#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;
namespace data {
class Dataset;
}

// Small questions the windows ask the database or the workstation. Each runs its own query on
// the session's database (DataModule_Library->Database1) and keeps no state.

QDateTime retornaDataServidor();            // server date and time, whole seconds
QString retornaUsuario();                   // the database user
QVariant retornaEmpresa();                  // the session's current company (int; Null when none is set)
QString retornaNomeEmpresa(double codigo);  // company name in upper case, "<Todas>" for codes <= 0
QImage retornaLogotipoEmpresa();            // the current company's logo; a null image when there is none
QVariant retornaConfiguracao(const QString& coluna);  // one installation setting; Null when not configured
double retornaSequencia(const QString& nome);         // next value of a sequence
bool verificaRoleUsuario(const QString& role);        // the user holds the role by a direct grant
QString retornaNomeEstacao();               // the workstation's name for its scale parameters
QString lerParametrosSessao();              // the host's "NAME=VALUE" session lines, consumed
QVariant iif(const QVariant& condicao, const QVariant& seVerdadeiro, const QVariant& seFalso);

// The session's rights switches (1 = may not insert / update / delete; NULL reads 0).
struct DireitosSessao {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};
DireitosSessao lerDireitosSessao();

// Whether the record of a dataset shows a change: a blob written during the edit; in Edit a
// field whose new and old values differ as text; in Insert a field that is not null. False for
// no dataset, a closed or an empty one.
bool registroModificado(const data::Dataset* query);

// Switches a panel between editable and not, recursively: edit boxes become read-only (or
// writable); buttons, check boxes, memos, combos, date edits and grids are disabled (or
// enabled); panels, labels and group boxes are left as they are.
void habilitaComponentes(QWidget* container, bool habilita);

// The configuration columns the module reads (the only ones retornaConfiguracao accepts).
const QStringList& colunasConfiguracao();

// The workstation's clock. Tests replace it; an empty function restores the real clock.
QDateTime dataHoraLocal();
void setRelogioLocal(std::function<QDateTime()> relogio);

// The computer's own name as the workstation name rules read it (first 15 characters); tests
// replace it.
QString nomeComputador();
void setNomeComputador(std::function<QString()> nome);

// Upper case of the letters a-z only; accented letters stay as they are.
QString maiusculasAscii(const QString& texto);

// The spreadsheet export of a grid (.xlsx or .xls, by the extension of the file the user picks):
// the grid's shown columns in their order, every row of its dataset in the dataset's order,
// numbers as numbers and dates as dates. The user cancelling the file question ends it silently;
// any other extension is the error "Extensão de arquivo não suportada!"; success shows
// "Exportação do grid concluída.".
namespace ui {
class DbGrid;
}
void exportaGridExcel(ui::DbGrid* grid);
// The save question of the export ("Exportar dados do grid"); empty when cancelled or when the
// user does not want an existing file replaced.
QString selecionaArquivoExportacao(QWidget* parent = nullptr);
