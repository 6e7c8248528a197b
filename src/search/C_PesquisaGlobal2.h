#pragma once

#include "search/C_Pesquisa.h"

// The search dialog before TF_PesquisaGlobal5, kept for its callers: the same statement, word
// search and title-click sort, with the operator list starting at "Contendo", the search button
// B_Pesquisa in the word panel, no automatic accept (a search only filters the rows) and a ROWID
// column left in the column list (it is still hidden in the grid).
class TF_PesquisaGlobal2 : public TCF_PesquisaPalavra {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    // ResultField, DefaultField: 1-based columns of the statement; DefaultOperator: 1-based
    // entry of the operator list.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    QToolButton* B_Pesquisa;
    ui::DbGrid* DBGrid1;

    void B_PesquisaClick();
    void DBGrid1TitleClick(int coluna) { ordenaPelaGrade(coluna); }

protected:
    QToolButton* botaoPesquisa() const override { return B_Pesquisa; }
    void localiza() override { B_PesquisaClick(); }
    void FormShow() override;
    void QueryAfterOpen() override;
    void retranslateUi() override;

private:
    bool modoPalavra_ = false;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
