#pragma once

#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/data/UpdateSql.h"

#include <QDialog>

#include <functional>

class QAction;
class QFrame;
class QMenu;
class QToolBar;
class QToolButton;
class TF_FiltroGlobal2;
namespace ui {
class DbGrid;
class EnterAsTab;
}

// The template of the windows that list the records of one query (MainTable) and offer new,
// change, delete, find, filter and print. The descendant supplies MainTable's SQL and update
// statements, its grid and the commands that hand MainTable to a detail window.
// The window closes by Sair (Alt+F4) or its close box, each running FormClose once; it has no
// Escape command, so Escape does nothing (a reject() from code closes it the ordinary way too).
class TF_EntryGrid5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget* parent = nullptr);
    ~TF_EntryGrid5() override;

    QWidget* Template_Panel1;
    QWidget* Panel_ToolBar;
    QWidget* Panel_TopToolBar;
    QFrame* Bevel_Panel;
    QToolBar* ToolBar1;
    QToolButton* B_Novo;
    QToolButton* B_Altera;
    QToolButton* B_Exclui;
    QToolButton* B_Localiza;
    QToolButton* B_Pesquisa_Principal;
    QToolButton* B_Filtro;
    QToolButton* B_Print;
    QToolButton* B_Sair;
    QAction* Template_Separator1;
    QAction* Template_Separator2;
    QAction* Template_Separator3;
    QMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Altera1;
    QAction* Exclui1;
    QAction* N1;
    QAction* Filtro1;
    QAction* Imprime1;
    QAction* N2;
    QAction* Sair1;

    data::Dataset* MainTable;
    data::DataSource* DS_MainTable;
    data::UpdateSql* UPD_MainTable;
    data::Dataset* Q_Criterio_Filtro2;
    data::UpdateSql* Upd_Criterio;

    // The grid the print command lists (the first one set decides the report's variant).
    ui::DbGrid* Grid = nullptr;
    ui::DbGrid* cxGridTV = nullptr;
    ui::DbGrid* cxGridBandTV = nullptr;
    QString Log_Valmo;

    bool noInsert() const { return NO_Insert; }
    bool noUpdate() const { return NO_Update; }
    bool noDelete() const { return NO_Delete; }

    // Where a descendant puts its controls (below the tool-bar strip).
    QWidget* corpo() const { return corpo_; }

    // A tool-bar button shown or hidden (through its tool-bar action, as a tool bar needs).
    void setBotaoVisivel(QToolButton* botao, bool visivel);
    bool botaoVisivel(QToolButton* botao) const;

    // Key preview: with it, Enter moves to the next control (memos included) and selects a
    // grid's next column. The template leaves it off.
    void setKeyPreview(bool on);

    // Handlers; a descendant's override runs the template's first.
    virtual void FormCreate() {}
    virtual void FormShow();
    virtual void FormClose();
    virtual void FormDestroy();
    virtual void MainTableAfterOpen();
    virtual void MainTableAfterPost();
    virtual void MainTableAfterDelete();
    virtual void MainTableAfterInsert() {}
    virtual void MainTableBeforePost() {}
    virtual void MainTableBeforeDelete() {}
    virtual void MainTableAfterScroll() {}
    virtual void Ativa_Desativa_Botoes();
    virtual void B_NovoClick() {}
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void B_LocalizaClick();
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();
    void Novo1Click() { B_NovoClick(); }
    void Altera1Click() { B_AlteraClick(); }
    void Exclui1Click() { B_ExcluiClick(); }
    void Filtro1Click() { B_FiltroClick(); }
    void Imprime1Click() { B_PrintClick(); }
    void Sair1Click() { B_SairClick(); }
    // Title-click sorts: always ascending, or alternating with the column's current order.
    void CliqueTitulo(ui::DbGrid* grid, int column);
    void CliqueTituloCxGrid(ui::DbGrid* view, int column);
    // Sorts the view's query by the given column, ascending, or descending when the view was last
    // sorted ascending by it.
    void ordenaPelaColuna(ui::DbGrid* view, int column);

    // The list report command (the list report in the preview; tests replace it): the grid variant (0 plain grid,
    // 1 table view, 2 banded view), the grid and the report title.
    using Listagem = std::function<void(QWidget* owner, int variante, ui::DbGrid* grid, const QString& titulo)>;
    static Listagem& listagem();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    virtual void retranslateUi();

private:
    void lerDireitos();
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;
    bool fechando_ = false;   // inside closeEvent
    QWidget* corpo_;
    ui::EnterAsTab* enter_ = nullptr;
};
