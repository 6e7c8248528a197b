#pragma once

#include "platform/data/UpdateSql.h"
#include "platform/widgets/DbGrid.h"
#include "search/C_Pesquisa.h"

#include <QStringList>

#include <optional>

class QCheckBox;

// The settings of one use of the multi-select search (reset to these defaults after every use).
struct TParametrosPesquisa {
    QString Sql;                           // the caller's SELECT
    QVariant ResultField = 1;              // column returned: from 1 in single mode; in multi-select
                                           // mode the tick column SEL is 0, so 1 is the one after it
    QVariant DefaultField = 2;             // entry of the column list selected at start (from 1,
                                           // counted without SEL and the activity column)
    QVariant DefaultOperator = 3;          // entry of the operator list (3 = "Contendo")
    QString nomeCampoAtivo;                // activity column (1 active, 0 inactive); empty = none
    pgStyle Style = pgWordSearch;          // not read: the word search is always offered
    bool utilizaMultiplasSelecao = false;  // multi-select mode
};

// The search dialog of report filters: the word search of TF_PesquisaGlobal5 over the caller's
// statement, with two additions.
//
// Multi-select mode: the statement's first column is SEL (0 or 1), shown as a tick the user sets
// by a click or the space bar (or all at once with the panel's buttons); the ticks stay in the
// dialog's cache and are never written to the database. OK returns the values of every ticked row;
// a result of exactly one row returns that row's value, ticked or not; a double click ticks the
// row and accepts.
//
// Activity filter: with an activity column (nomeCampoAtivo, or ATIVO when the statement holds
// that text anywhere) the boxes "Ativos" and "Inativos" restrict the rows (inactive rows are
// painted red); the column is never shown nor offered in the column list. Each show ticks
// "Ativos" only and searches with the word as it was left.
//
// Open reads parametrosPesquisa and returns a list owned by the caller (values as text), or no
// list when the user cancels or the dialog cannot be prepared (a statement the database refuses,
// more than nine data columns): then silently. The settings are reset after every use.
class TF_PesquisaGlobal5Report : public TCF_PesquisaPalavra {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    std::optional<QStringList> Open();

    TParametrosPesquisa parametrosPesquisa;

    QToolButton* B_Localiza;
    QFrame* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QFrame* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    QFrame* cxGrid1;
    ui::DbGrid* cxGrid1DBTableView1;
    data::UpdateSql UPD_Query;   // no statements: the ticks stay in the cache

    void B_LocalizaClick();
    void chkAtivosClick() { B_LocalizaClick(); }
    void chkInativosClick() { B_LocalizaClick(); }
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void cxGrid1DBTableView1DblClick();
    ui::CellStyle cxGrid1DBTableView1CustomDrawCell(int linha, int coluna, bool selecionada) const;

    // The grid's data positions (besides the tick and the activity column).
    static constexpr int kColunasDados = 9;

protected:
    QToolButton* botaoPesquisa() const override { return B_Localiza; }
    void localiza() override { B_LocalizaClick(); }
    void FormShow() override;
    void DBGrid1DblClick() override { cxGrid1DBTableView1DblClick(); }
    void retranslateUi() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<QStringList> abre();
    void limpaParametros();
    void montaColunas();
    // Sets the tick of every row (from the first) by the rule, posted in the cache; the cursor
    // goes back to its row.
    void marcaTodos(const std::function<bool(bool)>& regra);
    void inverteMarca(int linha);

    bool multipla_ = false;
    QString sql_;          // the caller's statement of this use
    QString campoAtivo_;   // the activity column of this use (empty: none)
    QString colunaAtivo_;  // the same, as the statement spells it
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
