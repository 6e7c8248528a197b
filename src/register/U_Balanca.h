#pragma once

#include "register/C_Balanca.h"
#include "register/RegrasBalanca.h"
#include "register/TicketMatricial.h"
#include "scale/Parametros.h"

#include <functional>

class QDialog;
namespace registro {
class AvisoOutrasEstacoes;
}
class TF_Balanca;

// What the register asks of the detail window that serves its categories: the template's entry
// operations on the register's MainTable, and the two states its record rules read.
class JanelaDetalhePesagem {
public:
    virtual ~JanelaDetalhePesagem() = default;
    virtual QDialog* janela() = 0;
    virtual void NovoRegistro(data::Dataset& MTable) = 0;
    virtual void AlteraRegistro(data::Dataset& MTable) = 0;
    virtual void ExcluiRegistro(data::Dataset& MTable, bool Pergunta, int Retorno) = 0;
    // The tare justification memo is editable (the weighed tare is off the vehicle's).
    virtual bool justificativaEditavel() const = 0;
    // The state selector of the plate is shown.
    virtual bool ufVisivel() const = 0;
    // Puts the focus in the tare justification memo.
    virtual void focaJustificativa() = 0;
    // The shipped weight of the weighing's load lists (PESO_TOTAL_EXPEDIDO of the window's
    // shipped-weight query reopened for it); 0 when it has none.
    virtual double pesoTotalExpedido(const QVariant& idPesagem) = 0;
    // The register's row changed or was posted while the window shows it.
    virtual void linhaDoRegistroMudou() {}
};
// Makes the detail window of a register (parented to it). The module installs it; without one the
// register's new, change and delete commands have no window to open.
using FabricaDetalhe = std::function<JanelaDetalhePesagem*(TF_Balanca&)>;

// The weighing register, the window the host opens (Ex_F_Balancao): the weighings of one company,
// category and range of creation dates, on three tabs (pending, closed, cancelled). It is the
// starting point of every weighing command; the detail windows work on its MainTable and read its
// parameter queries and parametroPeriferico through F_Balanca.
//
// Search (B_LocalizaClick) reads the filter bar into MainTable's parameters and reopens it and the
// company's parameter queries; the category takes effect at the next search only. Opening lists
// nothing until a category is chosen (category 0 selects nothing). The station parameters are
// those of the session's company and this workstation, reloaded when the company changes.
class TF_Balanca : public TCF_Balanca {
    Q_OBJECT
public:
    explicit TF_Balanca(QWidget* parent = nullptr);
    ~TF_Balanca() override;

    int pesagem_local_Embarque = 0;
    scale::TParametrizacaoPeriferico parametroPeriferico;

    regras::Aba abaAtiva() const;
    static void setFabricaDetalhe(FabricaDetalhe fabrica);
    static void setFabricaDetalheLocalEmbarque(FabricaDetalhe fabrica);
    // The detail windows (created with the register): of the non-loading-site categories, and of
    // the loading-site ones.
    JanelaDetalhePesagem* F_BalancaDetalhe() const { return detalhe_; }
    JanelaDetalhePesagem* F_BalancaDetalheLocalEmbarque() const { return detalheLocal_; }
    registro::AvisoOutrasEstacoes* avisoOutrasEstacoes() const { return aviso_; }

    // Handlers.
    void FormShow() override;
    void FormClose() override;
    void B_LocalizaClick() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void MainTableAfterOpen() override;
    void MainTableAfterScroll() override;
    void DBLookupComboBox1CloseUp();
    void Q_CategoriaAfterScroll();
    void Q_ParametrosVendaAfterOpen();
    void Q_PesoTipoFrotaAfterOpen();
    void PageControl1Change();
    // Shows a tab without searching (a detail window asks for it as it closes; the register
    // searches when the window has returned).
    void mostraAba(QWidget* aba);
    void Ativa_Desativa_Botoes() override;
    void MainTableAfterInsert() override;
    void MainTableBeforePost() override;
    void MainTableAfterPost() override;
    void MainTableBeforeDelete() override;
    void gerarNotify(double p_pesoVeiculo, double p_pesagemTara, double p_diferenca, const QString& p_motivo_liberacao);
    void btnCancelaClick();
    void btnLiberarDivergenciaClick();
    // The employee's right to release a divergent loading (Q_Funcionario for the user name); a
    // warning when there is none.
    bool funcionarioLiberaDivergencia(const QString& usuario);
    // The ticket of the current row, in the layout of LAYOUT_TICKET_BALANCAO: a page report in
    // the preview, or the dot-matrix ticket sent raw to the printer the user picks.
    void SpeedButton11Click();
    // The weighing list report of the rows shown, in the preview.
    void B_PrintClick() override;
    // The rows shown to a spreadsheet file, through the pending tab's grid or the closed tab's
    // (which also shows the cancelled rows).
    void b_excelClick();

protected:
    void retranslateUi() override;

private:
    bool categoriaMostrada() const;   // the selector shows a category of the list
    bool detalheAberto() const;       // a detail window is open on the current row
    regras::Categoria categoriaAtual() const;
    int empresaSelecionada() const;
    void carregaParametrosEstacao(const QVariant& empresaDasEstacoes);
    void validaPeriodo();
    void aplicaColunas();
    void aplicaCores();
    void aplicaBotoesDaAba();
    void mostraAviso(int alteracoes);
    // The detail window serving the current category (pesagem_local_Embarque); aborts when it was
    // not made.
    JanelaDetalhePesagem* detalheServindo();
    double pesoExpedidoDaLinha(const QVariant& idPesagem);
    void imprimeTicketPagina(const QString& layout);
    void imprimeTicketMatricial();
    // The dot-matrix ticket's data: the current row, the register's company and the settings.
    ticket::Matricial matricialDaLinha() const;
    void liberaDivergencia();
    JanelaDetalhePesagem* detalhe_ = nullptr;
    JanelaDetalhePesagem* detalheLocal_ = nullptr;
    // The window of the current row's kind (its loading-site flag), none when it was not made.
    JanelaDetalhePesagem* detalheDaLinha() const;
    QAction* Localiza1 = nullptr;   // F5: search again
    QAction* Capturas1 = nullptr;   // Ctrl+H: the current row's capture trail
    // changes of the listed company's weighings at other stations, for the status area
    registro::AvisoOutrasEstacoes* aviso_ = nullptr;
};

extern TF_Balanca* F_Balanca;
