#pragma once

#include "detail/RegrasLocalEmbarque.h"
#include "detail/U_BalancaDetalhe.h"

class QLabel;
class QToolButton;
namespace ui {
class DbDateEdit;
class DbEdit;
class DbLookupCombo;
class DbText;
}

// The weighing window of the loading-site categories. The truck is weighed empty (tare), after the
// first loading site (partial gross, "1ª Pesagem") and after the second (final gross, "2ª
// Pesagem"), each loaded weight with its site; a weighing may be closed by hand after the first
// site. It is the weighing detail window with these differences: the partial gross row and the two
// site pickers, the manual closing command, no conference and no trip panel (the trips' query and
// release still work on the newest trip). Every save checks the sites (validaGravacao).
class TF_BalancaDetalheLocalEmbarque : public TF_BalancaDetalhe {
    Q_OBJECT
public:
    explicit TF_BalancaDetalheLocalEmbarque(TF_Balanca& registro);
    ~TF_BalancaDetalheLocalEmbarque() override;

    QToolButton* btnBrutoParcial;        // "Bruto &Parcial"
    ui::DbEdit* DBEdit8;                 // "Peso Bruto Parcial (Kg)"
    ui::DbDateEdit* adrock_bruto_parcial;// "Data Peso Bruto Parcial"
    ui::DbText* DBTextParcial;           // "Data Peso Bruto Parcial" as text
    QLabel* lb1p;                        // "1ª Pesagem"
    ui::DbLookupCombo* cbmPesagem1;      // LOCAL_PESAGEM_PARCIAL
    QLabel* lb2p;                        // "2ª Pesagem"
    ui::DbLookupCombo* cbmPesagem2;      // LOCAL_PESAGEM_FINAL
    QToolButton* btnFecharPesagem;       // "&Fechar Pesagem" / "&Reabrir Pesagem"
    QLabel* lblTituloPesagem;            // Panel1's titles: "Pesagem" and "Local Carregamento"
    QLabel* lblTituloLocal;

    data::Dataset* Q_Pesagem1;
    data::DataSource* DS_Pesagem1;
    data::Dataset* Q_Pesagem2;
    data::DataSource* DS_Pesagem2;

    void FormShow() override;
    void FormActivate() override;
    void validaGravacao() override;
    void SpeedButton1Click() override;   // final gross
    void SpeedButton2Click() override;   // tare
    void btnBrutoParcialClick();
    void DBEdit2Exit() override;
    void DBEdit8Exit();
    // 0 final gross, 1 partial gross, 2 tare, 3 all three
    void atualizaBotoesPesoLocal(int qual);
    void AfterScrollMainTable();
    void linhaDoRegistroMudou() override { AfterScrollMainTable(); }
    void btnFecharPesagemClick();
    void cbmPesagem1PropertiesCloseUp();
    void cbmPesagem2PropertiesCloseUp();

protected:
    void retranslateUi() override;

private:
    embarque::Pesos pesos() const;
    void aplicaEdicaoPesos() override;
    double liquidoAtual() const override;
    // The final (parcial false) or partial gross capture.
    void capturaCarga(bool parcial);
    void validaLocaisCarregamento();
};
