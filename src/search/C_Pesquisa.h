#pragma once

#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "search/PesquisaSql.h"

#include <QDialog>
#include <QHash>
#include <QVariant>

#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolBar;
class QToolButton;
namespace ui {
class DbGrid;
}

// The name of the Enter key as the menus show it.
QString teclaEnter();

// Display style of the search dialogs: the grid only, or the grid with the word-search panel.
enum pgStyle { pgSingle, pgWordSearch };

// What the search dialogs share: a modal picker over the rows of one query (Query, on the
// session database "Data_Base"), shown in a read-only grid, with "&OK" and "&Cancela" on the tool
// bar and a word-search panel (Panel1 with Word_Search) that each variant fills.
//
// One instance per variant lives as long as the module and serves one caller at a time. The
// instances are made before the session data module exists, so Query is made on the session the
// first time it is used; it goes when the session database goes (and closes when the session is
// bound again). The query is open only while the dialog is shown.
//
// Keys: F3 runs the search (the first item of PopupMenu1, when it is enabled); Enter in
// Word_Search searches and moves the focus to the grid; Enter elsewhere is OK; Escape is Cancel;
// a double click on the grid is OK. Every handler runs through the error guard.
class TCF_Pesquisa : public QDialog {
    Q_OBJECT
public:
    explicit TCF_Pesquisa(QWidget* parent = nullptr);
    ~TCF_Pesquisa() override;

    // 1-based column of the value returned (TF_PesquisaGlobal; the Open arguments of the others
    // carry it), the word-search panel switch (TF_PesquisaGlobal), and a form reference with no
    // behaviour here.
    int ResultField = 1;
    bool WordSearch = false;
    QWidget* TableForm = nullptr;

    // The rows, on the session database.
    data::Dataset& Query();
    data::DataSource* DS_Query;

    QToolBar* ToolBar1;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Tabela;   // hidden
    QFrame* Panel1;
    QLineEdit* Word_Search;
    QMenu* PopupMenu1;
    QAction* Localizar1;   // F3: the search ("&Localizar" or "&Pesquisar")
    QAction* OK1;          // Enter
    QAction* Cancela1;     // Escape
    QMenu* PopupMenu2;     // Word_Search's menu
    QAction* Localizar2;   // Enter: the search, then the focus to the grid

    virtual void B_OKClick();
    virtual void B_CancelaClick();
    // A double click on a row of the grid: OK.
    virtual void DBGrid1DblClick() { B_OKClick(); }
    // Enter in the word (and PopupMenu2's item): the search, then the focus goes to the grid
    // (also when the search ends with the silent abort and the dialog stays open).
    void Localizar2Click();

    // A tool-bar button shown or hidden (through its tool-bar action, as a tool bar needs).
    void setBotaoVisivel(QToolButton* botao, bool visivel);
    bool botaoVisivel(QToolButton* botao) const;

    // Word_Search's change: the search button is enabled exactly when the word is not empty.
    void Word_SearchChange();

protected:
    // The button that runs the search (B_Localiza or B_Pesquisa).
    virtual QToolButton* botaoPesquisa() const = 0;
    // The grid's columns: every field of Query, in order; a ROWID column is hidden.
    void colunasDaQuery();
    // The grid of the rows (each variant names it).
    ui::DbGrid* grade() const { return grade_; }
    // The search of the variant (B_LocalizaClick or B_PesquisaClick).
    virtual void localiza() = 0;
    virtual void FormShow() {}
    virtual void QueryAfterOpen() {}
    virtual void retranslateUi();

    // The focus to Word_Search with its whole text selected (also once the window becomes
    // active: the focus that comes back with the activation leaves no selection).
    void focaPalavra();

    // Accepts the dialog; asked while the dialog is being shown (a search of the show handler),
    // the accept waits until the modal loop runs.
    void aceita();

    // A tool-bar button with its icon.
    QToolButton* criaBotaoBarra(const QString& objectName, const QIcon& icone);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void liberaQuery();

    ui::DbGrid* grade_;
    std::unique_ptr<data::Dataset> query_;
    QMetaObject::Connection sessaoFechando_, sessaoDestruida_;
    bool exibindo_ = false;
    bool selecionaAoAtivar_ = false;
};

// The word search with a column list, an operator list and a case mode (TF_PesquisaGlobal2,
// TF_PesquisaGlobal5 and TF_PesquisaGlobal5Report): the search writes one filter line into
// Query's statement at its WHERE marker, the word bound as a parameter.
class TCF_PesquisaPalavra : public TCF_Pesquisa {
    Q_OBJECT
public:
    explicit TCF_PesquisaPalavra(QWidget* parent = nullptr);

    QComboBox* ComboBox1;   // the column
    QComboBox* ComboBox2;   // the operator (its Portuguese name in the item's data)
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;

    // The comparison part of the filter for the operator; the trimmed value (with the percent
    // signs of a LIKE) goes to Query as a bound parameter.
    QString Predicado(const QString& operador, const QString& valor);

protected:
    // Fills ComboBox2 with the operators, in that order.
    void defineOperadores(const QStringList& operadores);
    // The captions of the "&Localizar" search: its button and both menu items.
    void traduzLocalizar(QToolButton* botao);
    // The operator chosen, by its Portuguese name.
    QString operador() const;
    pesquisa::ModoCaixa modoCaixa() const;
    // The filter of the search written into Query's statement (not opened): the previous filter
    // goes, the sort stays.
    void insereFiltro();
    // Fills ComboBox1 with Query's column names (Query open), and notes which are text.
    void preencheColunas();
    // The title click: ascending by the clicked column, the filter kept.
    void ordenaPelaGrade(int coluna);
    void retranslateUi() override;
    // The panel's controls in a row: the word, the column, the operator, the case modes
    // (Maiúsculas first, or Minúsculas first), and a last control when given.
    void montaPainel(QWidget* ultimo = nullptr, bool minusculaPrimeiro = false);

private:
    QHash<QString, bool> colunaTexto_;   // upper-cased column name -> the column is text
};
