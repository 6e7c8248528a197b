#pragma once

#include "detail/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"

namespace ui {
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbMemo;
}

// A small list window and its detail window over the fixture table "fixture.cliente": the example of
// how the register and the weighing windows use the templates.
//
//   CREATE TABLE fixture.cliente (id numeric PRIMARY KEY, nome varchar(60) NOT NULL, valor numeric(15,2),
//                         nascimento timestamp(0), obs text)
namespace fixture {

// The fixture table and the operator's rights on it; its three rows (Carlos, Ana, Bruno) anew.
QString sqlTabela();
QString sqlDados();

class TF_ClienteDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_ClienteDetalhe(QWidget* parent = nullptr);
    void bind(data::DataSource* source);

    ui::DbEdit* edtNome;
    ui::DbEdit* edtValor;
    ui::DbDateEdit* edtNascimento;
    ui::DbMemo* memoObs;
};

class TF_Clientes : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_Clientes(QWidget* parent = nullptr);

    ui::DbGrid* cxGridClientes;
    TF_ClienteDetalhe* F_ClienteDetalhe;

    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_LocalizaClick() override;
    void MainTableAfterInsert() override;
};

} // namespace fixture
