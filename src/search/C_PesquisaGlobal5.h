#pragma once

#include "search/C_Pesquisa.h"

// The search dialog of the module's windows: Open wraps the caller's SELECT as a subquery with
// the marker lines, shows its rows and returns the value of one column of the row the user
// accepts (Null when cancelled). In word-search style the user narrows the rows by a word on a
// chosen column, operator and case mode: a search that finds exactly one row accepts it at once,
// two or more put the cursor on the first one and end with the silent abort. A title click
// sorts ascending by that column and keeps the filter; a sort set before a search stays.
//
// The weighing detail windows open F_PesquisaGlobal5 to pick a vehicle entry. The typed word and
// the case mode survive between uses; Open sets the column and the operator from its arguments.
// A statement the database refuses raises its error out of Open.
class TF_PesquisaGlobal5 : public TCF_PesquisaPalavra {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // ResultField, DefaultField: 1-based columns of the statement (a ROWID column counted);
    // DefaultOperator: 1-based entry of the operator list; OrderField: the first sort (empty for
    // none).
    // Parametros: values of the statement's :NAME markers (bound, never written into the text).
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField, const QVariantMap& Parametros = {});

    QToolButton* B_Localiza;
    ui::DbGrid* DBGrid1;

    void B_LocalizaClick();
    void DBGrid1TitleClick(int coluna) { ordenaPelaGrade(coluna); }

protected:
    QToolButton* botaoPesquisa() const override { return B_Localiza; }
    void localiza() override { B_LocalizaClick(); }
    void FormShow() override;
    void QueryAfterOpen() override;
    void retranslateUi() override;

private:
    bool modoPalavra_ = false;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
