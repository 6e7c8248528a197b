#pragma once

#include "framework/C_EntryGrid5.h"

class QCheckBox;
class QLabel;
class QTabWidget;
class QToolBar;
class QToolButton;
namespace ui {
class DateEdit;
class DbGrid;
class DbLookupCombo;
}

// The register's layout: the filter bar (company, creation dates, category, ticket header box),
// the extra commands of the tool bars, the three tabs with their banded views, and the queries
// the register and its detail windows read. No behaviour here: TF_Balanca wires it.
class TCF_Balanca : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TCF_Balanca(QWidget* parent = nullptr);
    ~TCF_Balanca() override;

    // filter bar
    QWidget* Panel1;
    QLabel* Label1;    // "Empresa"
    QLabel* Label2;    // "Data"
    QLabel* Label3;    // "Categoria"
    QLabel* Label4;    // "a", between the dates
    ui::DbLookupCombo* DBLookupComboBox1;
    ui::DbLookupCombo* DBLookupComboBox2;
    ui::DateEdit* AdrockDateTimeEdit1;
    ui::DateEdit* AdrockDateTimeEdit2;
    QCheckBox* CheckBox3;

    // commands
    QToolButton* btnCancela;
    QToolButton* btnLiberarDivergencia;
    QToolBar* ToolBar2;
    QToolButton* SpeedButton11;
    QAction* ToolButton1;
    QToolButton* b_excel;

    // tabs and views
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    ui::DbGrid* cxGridPendentesDBPendentes;
    ui::DbGrid* cxGridDBFechadas;
    ui::DbGrid* cxGridDBTableView1;

    // status area (notices that need no answer)
    QLabel* lblAviso;

    // queries
    data::Dataset* Q_Empresa;
    data::DataSource* DS_Empresa;
    data::Dataset* Q_Categoria;
    data::DataSource* DS_Categoria;
    data::Dataset* Q_BalancaPec;
    data::Dataset* Q_ParametrosVenda;
    data::Dataset* Q_Parametros;
    data::Dataset* Q_PesoTipoFrota;
    data::Dataset* Q_PesoRomaneio;
    data::Dataset* Q_Romaneio;
    data::Dataset* Q_Funcionario;
    data::Dataset* Q_Ticket;
    data::DataSource* DS_Ticket;
    data::Dataset* Q_RecepcaoProduto;
    data::Dataset* Q_NotaSaida;

protected:
    void retranslateUi() override;

private:
    void montaVisoes();
};
