#pragma once

#include "detail/C_DetailGrid5.h"

class QFrame;
class QGroupBox;
class QLabel;
class QToolButton;
namespace data {
class DataSource;
class Dataset;
class UpdateSql;
}
namespace ui {
class DbDateEdit;
class DbGrid;
class DbEdit;
class DbLookupCombo;
class DbMemo;
class DbText;
}

// The layout shared by the weighing detail windows: number, state and plate, gate entry, the
// live weight display, the weighing and conference panels, and the details area (control
// document, grain classification, additional data, vehicle tare, items). The data-aware controls
// are bound to the register's DS_MainTable (given at creation); the window holds no query of the
// weighing itself. No behaviour here: the descendants wire the handlers.
class TCF_BalancaDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    TCF_BalancaDetalhe(data::DataSource* dsMainTable, data::Connection& db, QWidget* parent = nullptr);
    ~TCF_BalancaDetalhe() override;

    // Fixed heights of the panels, from which the window's height is computed when it is shown.
    static constexpr int kAlturaVisor = 64, kAlturaPesagens = 176, kAlturaPanel10 = 64, kAlturaTaraVeiculo = 96,
                         kAlturaAdicionais = 92, kAlturaGraos = 40, kAlturaDocumento = 40, kAlturaItens = 162;

    QToolButton* SpeedButton3;           // "&Configurar"
    QToolButton* btnLiberarDivergencia;  // "Liberar Divergência"

    QFrame* Panel10;   // number, state and plate, gate entry
    QLabel* lblPesagem;
    ui::DbText* DBText1;
    QLabel* lblUFPlaca;
    ui::DbLookupCombo* cmbUF;
    ui::DbEdit* DBEdit1;
    QLabel* lblEntradaVeiculo;
    ui::DbEdit* edtControleVeiculo;
    QToolButton* btnControleVeiculo;
    ui::DbText* DBText6;

    QFrame* pnlVisorPesagem;
    QLabel* Label21;
    QLabel* lblPesoBruto;

    QFrame* pnlPesagens;
    QFrame* Pnl_Pesagem;
    QToolButton* SpeedButton1;   // gross
    ui::DbEdit* DBEdit2;
    ui::DbText* DBText4;
    ui::DbDateEdit* adrock_peso_bruto;
    QToolButton* SpeedButton2;   // tare
    ui::DbEdit* DBEdit3;
    ui::DbText* DBText3;
    ui::DbDateEdit* adrock_tara;
    QLabel* lblLiquido;
    ui::DbText* DBText2;
    QLabel* lblObservacao;
    ui::DbMemo* DBMemo1;

    QFrame* Pnl_Conferencia;
    QToolButton* Spd_Bruto;
    ui::DbEdit* EdtBrutoConferencia;
    ui::DbText* DBTDataBruto;
    ui::DbText* DBTUserBruto;
    QToolButton* Spd_Tara;
    ui::DbEdit* EdtTaraConferencia;
    ui::DbText* DBTDataTara;
    ui::DbText* DBTUserTara;
    ui::DbMemo* MemoObsConferencia;

    QFrame* PnlDetalhes;
    QFrame* pnlDocumentoControle;
    ui::DbEdit* dbeDocumentoControle;
    QFrame* pnlDadosClassificacaoGraos;
    ui::DbEdit* dbeUmidade;
    ui::DbEdit* dbeARDAVAR;
    ui::DbEdit* dbeImpureza;
    ui::DbEdit* dbeEsverdeado;
    QFrame* pnlDadosAdicionais;
    ui::DbEdit* DBEdit4;   // carrier
    ui::DbEdit* DBEdit5;   // truck make
    ui::DbEdit* DBEdit6;   // driver
    ui::DbEdit* DBEdit7;   // identity
    ui::DbEdit* edtNumeroContainer;
    ui::DbEdit* edtUFContainer;
    ui::DbEdit* edtPlacaContainer;
    QFrame* PnlTaraVeiculo;
    QFrame* pnlDiferencaPeso;
    QLabel* Label10;   // expected load
    QLabel* Label11;   // load difference
    QFrame* Panel3;
    QLabel* LlbDiferenca;
    QLabel* LblCarga;
    QFrame* PnlVeiculo;
    ui::DbText* DBText5;             // TARA_VEICULO
    ui::DbText* TxtDiferenca_Tara;   // DIFERENCA_TARA
    ui::DbMemo* edtJustificativa;    // JUSTIFICATIVA_TARA
    QFrame* pnlItemPesagem;
    QGroupBox* grbPesagens;            // "Pesagens Controle Saída/Entrada"
    QWidget* pnlItens;
    QToolButton* btnInserirPesagens;   // a new trip
    QToolButton* btnAlterarPesagens;   // change the current trip
    ui::DbGrid* grdPesagens;           // the trips, read-only (view grdPesagensDBBandedTableView1)

    // The trips of the weighing (cached updates, applied at once after each post) and the same
    // list for the checks.
    data::Dataset* Q_PesagemItem;
    data::UpdateSql* updPesagemItem;
    data::DataSource* dsPesagemItem;
    data::Dataset* Q_ValidaItem;

    // A button of the tool bar shown or hidden (its place in the bar goes with it).
    void setBotaoVisivel(QToolButton* botao, bool visivel);
    bool botaoVisivel(QToolButton* botao) const;

    data::Dataset* Q_UF;
    data::DataSource* DS_UF;

protected:
    void retranslateUi() override;

private:
    struct Rotulo {
        QLabel* label;
        const char* texto;
    };
    std::vector<Rotulo> textos_;
    QLabel* rotulo(QWidget* parent, const char* texto, QWidget* buddy = nullptr);
};
