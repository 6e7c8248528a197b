#pragma once

#include "detail/RegrasPainelItens.h"
#include "detail/U_BalancaDetalheItem.h"

#include "detail/C_BalancaDetalhe.h"
#include "dialogs/TrilhaCaptura.h"
#include "register/U_Balanca.h"

#include <QVariant>

#include <optional>

namespace scale {
class LigacaoBalanca;
struct LeituraPeso;
}

// The window in which the operator fills in one weighing of a category weighed at one place:
// plate and state, gate entry, carrier and driver, the gross weight and the tare from the live
// scale (or the weight file, or typed by hand where the category allows it), the conference
// weights, and the checks of the net weight against the load lists and of the tare against the
// vehicle's. It has no query of the weighing: every control is bound to the register's
// DS_MainTable, and the register's record rules run when Grava posts the row (the register's
// MainTable events). One instance per register, reused for every weighing.
//
// The scale link (scale::LigacaoBalanca) is opened when the window is shown and closed when it
// closes; its last stable weight is what the weight buttons capture. The rules live in widget-free
// units (captura::, detalhe::, regras::); the handlers here wire them to the controls.
namespace detalhe {
class VisorBalanca;
}

class TF_BalancaDetalhe : public TCF_BalancaDetalhe, public JanelaDetalhePesagem {
    Q_OBJECT
public:
    explicit TF_BalancaDetalhe(TF_Balanca& registro);
    ~TF_BalancaDetalhe() override;

    // JanelaDetalhePesagem
    QDialog* janela() override { return this; }
    void NovoRegistro(data::Dataset& MTable) override { TF_DetailGrid5::NovoRegistro(MTable); }
    void AlteraRegistro(data::Dataset& MTable) override { TF_DetailGrid5::AlteraRegistro(MTable); }
    void ExcluiRegistro(data::Dataset& MTable, bool Pergunta, int Retorno) override
    {
        TF_DetailGrid5::ExcluiRegistro(MTable, Pergunta, Retorno);
    }
    bool justificativaEditavel() const override;
    bool ufVisivel() const override;
    void focaJustificativa() override;
    double pesoTotalExpedido(const QVariant& idPesagem) override;

    // Fields of the window.
    QVariant arquivo_balancao;               // the weight file; Null: the scale link
    int PERMITE_ALTERAR_PESO_BALANCAO = 0;   // the user may type weights in this category
    int PERMITE_CONFERIR_PESAGEM = 0;
    double taraVeiculoOld = 0;
    double taraVeiculoNew = 0;
    double vValidaVeiculo = 0;
    double Numero() const;                   // the last stable weight of the link (kg)
    scale::LigacaoBalanca& ligacao() { return *ligacao_; }
    data::Dataset* Q_PesoRomaneio = nullptr;
    TF_BalancaDetalheItem* F_BalancaDetalheItem = nullptr;   // the trip dialog, made with the window

    // Handlers.
    void FormShow() override;
    void FormActivate() override;
    bool FormClose() override;
    void B_GravaClick() override;
    void B_NovoClick() override;
    void DBEdit1Exit();
    void cmbUFExit();
    void btnControleVeiculoClick();
    void edtControleVeiculoExit();
    void SpeedButton3Click();
    virtual void SpeedButton1Click();
    virtual void SpeedButton2Click();
    void Spd_BrutoClick();
    void Spd_TaraClick();
    virtual void DBEdit2Exit();
    void DBEdit3Enter();
    virtual void DBEdit3Exit();
    // The trip panel (partial weighings).
    void btnInserirPesagensClick();
    void btnAlterarPesagensClick();
    void btnLiberarDivergenciaClick();
    void Q_PesagemItemAfterOpen();
    void Q_PesagemItemAfterInsert();
    void Q_PesagemItemBeforePost();
    void Q_PesagemItemAfterPost();
    virtual void Q_PesagemItemAfterScroll();
    // What the trip dialog borrows from this window for one use.
    OrigemItem origemItem() const;

    // Routines.
    bool permiteEstornarPeso();
    bool romaneioFaturado(const QVariant& idPesagem);
    // The reversal right, and an invoiced load list: each stops a capture with its message.
    void exigePermissaoEstorno();
    void recusaSeFaturada(const QVariant& idPesagem);
    void diferenca_peso(double liquido, const QVariant& idPesagem);
    void atualizaBotoesPeso(int qual);   // 0 gross, 1 tare, 2 both
    void validaTaraVeiculo();
    void abreComunicacaoBalanca();

    // The display's texts when there is no reading, in the current language.
    static QString textoSemLeitura();
    static QString textoSemLigacao();

protected:
    void retranslateUi() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // A window ended without its close (done, reject) lets the scale link go too.
    void hideEvent(QHideEvent* event) override;

    // For the loading-site window, which shares this window's code.
    data::Dataset& tabela() const;
    QVariant valor(const char* campo) const;
    double peso(const char* campo) const;
    void grava(const char* campo, const QVariant& v);
    void editando();
    void mostraSemLeitura();
    void aplicaMascaraPlaca(const QString& mascara);
    // One capture of the gross weight (bruto) or the tare from the file or the link.
    void capturaPeso(bool bruto);
    std::optional<double> pesoCapturado();
    bool registraCaptura(const char* campoPeso, const char* campoData, const char* campoHora);
    void conferencia(bool bruto);
    // The capture trail of this edit: what the link or the weight file gave (with the stability
    // of the indicator's last reading), written by the save (gravaTrilha, inside its transaction)
    // with the weights typed by hand; forgotten when the save is committed or the window opens.
    trilha::Trilha trilha_;
    QToolButton* btnCapturas = nullptr;   // the saved trail of the weighing (Ctrl+H)
    void anotaCaptura(trilha::Peso peso, double valor);
    // The net weight of the row's weights (gross less tare), and its writing with the load
    // difference (diferenca_peso), after any weight changed.
    virtual double liquidoAtual() const;
    void recalculaLiquido();
    void gravaTrilha();
    void gravado() override { trilha_.limpa(); }
    void ajustaAltura();
    void corDiferenca(bool foraDosLimites);
    // The controls that rights and the weighing's state govern, applied after anything that turns
    // panels on (habilitaComponentes) or follows the weights.
    void aplicaConferencia();
    virtual void aplicaEdicaoPesos();
    static void editavel(ui::DbEdit* e, bool sim);
    void abreJustificativa(bool sim);   // the tare justification memo writable or not
    bool bloqueada_ = false;   // cancelled, or the vehicle left the gate: nothing to change
    bool estorna_ = false;     // the user may reverse weights in the category (read at each showing)
    bool conferirBruto_ = false, conferirTara_ = false;
    std::optional<itens::Trip> viagemMaisNova_;   // the newest trip of a partial weighing

private:
    // Saves a weighing being edited and goes on editing it (before a trip dialog).
    void gravaPesagemAntesDoItem();
    // The trip dialog on the trip query, the window's link closed meanwhile.
    void abreItem(bool novo);
    void reabreItens();
    std::vector<itens::Trip> viagensValidadas();

protected:
    TF_Balanca& registro_;

private:
    scale::LigacaoBalanca* ligacao_;
    QAction* F3_ = nullptr;
    detalhe::VisorBalanca* visor_ = nullptr;
};
