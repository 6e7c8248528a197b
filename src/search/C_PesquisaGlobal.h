#pragma once

#include "search/C_Pesquisa.h"

#include <QVariantList>

class QLabel;

// The oldest search dialog: the caller writes the statement of Query itself (using the
// parameter :WordSearch when WordSearch is on), sets WordSearch and ResultField, and calls Open.
// The statement is not wrapped and carries no markers. The word is searched through :WordSearch
// (upper-cased, with the percent signs of the mode); the statement compares it with an
// upper-cased column. Shown with an empty word, so every row whose column is not null is listed.
//
// A title click rewrites the statement's own order (ordenaPelaColuna): repeated clicks on one
// title alternate ascending and descending. A statement that then fails is put back as it was,
// with the message "Erro no filtro!".
//
// On OK, Open returns column ResultField of the accepted row and Results holds all its values
// (GetResults reads them, from 1); on Cancel, Null and Results keeps what it had.
class TF_PesquisaGlobal : public TCF_Pesquisa {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    QVariant Open();
    QVariant GetResults(int index) const { return Results.value(index - 1); }

    QVariantList Results;

    QToolButton* B_Pesquisa;
    QLabel* lblModoPesquisa;
    QRadioButton* RadioConteudo;
    QRadioButton* RadioIniciado;
    QRadioButton* RadioFinalizado;
    ui::DbGrid* DBGrid1;

    void B_PesquisaClick();
    void DBGrid1TitleClick(int coluna);
    // The sort of a title click over the grid's query (see the class head).
    void ordenaPelaColuna(ui::DbGrid* grade, int coluna);

protected:
    QToolButton* botaoPesquisa() const override { return B_Pesquisa; }
    void localiza() override { B_PesquisaClick(); }
    void FormShow() override;
    void QueryAfterOpen() override;
    void retranslateUi() override;

private:
    pesquisa::ModoPesquisa modo() const;
    void defineWordSearch();
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
