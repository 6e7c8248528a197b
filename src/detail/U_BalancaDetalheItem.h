#pragma once

#include "detail/C_DetailGrid5.h"
#include "dialogs/TrilhaCaptura.h"
#include "detail/RegrasItem.h"
#include "scale/Parametros.h"

#include <QVariant>

#include <vector>

class QFrame;
class QGroupBox;
class QHideEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
namespace data {
class DataSource;
}
namespace scale {
class LigacaoBalanca;
struct LeituraPeso;
}
namespace detalhe {
class VisorBalanca;
}
namespace ui {
class DbDateEdit;
class DbEdit;
class DbMemo;
class DbText;
}

// What the window that opens the item dialog lends it for one use (set before NovoRegistro or
// AlteraRegistro): its settings and the weighing the item belongs to.
struct OrigemItem {
    QVariant arquivoBalancao;                   // the weight file; Null: the scale link
    int permiteAlterarPeso = 0;                 // PERMITE_ALTERAR_PESO_BALANCAO: 1 = may type weights and dates
    scale::TParametrizacaoPeriferico parametros;// the station's scale link
    data::Dataset* pesagem = nullptr;           // the weighing's row ("Número Pesagem", "Placa")
};

// One trip of a partial weighing (a row of the item query handed in by NovoRegistro or
// AlteraRegistro): the exit and the entry gross weights with their dates and users, and their
// difference. The dialog holds the scale link from its show to its close (the opening window
// closes its own first); a capture takes only a stable weight read while this dialog is open for
// this row. It runs no SQL of its own: the template's save posts the row and applies the cache
// (the opening window's BeforePost and AfterPost rules run inside that save).
class TF_BalancaDetalheItem : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_BalancaDetalheItem(QWidget* parent = nullptr);
    ~TF_BalancaDetalheItem() override;

    void setOrigem(const OrigemItem& origem) { origem_ = origem; }
    const OrigemItem& origem() const { return origem_; }

    // Components (objectName = member name).
    QLabel* lblPesoBruto;             // live weight display, yellow moving / green stable
    ui::DbText* txtPesagem;           // "Número Pesagem" of the weighing
    ui::DbText* txtPlaca;             // "Placa" of the weighing
    QToolButton* btnPesoBrutoSaida;   // "Peso &Bruto": capture the exit weight
    ui::DbEdit* edtPesoBrutoSaida;    // PESO_SAIDA
    ui::DbDateEdit* edtDataSaida;         // DATA_SAIDA
    QToolButton* btnPesoBrutoEntrada; // capture the entry weight
    ui::DbEdit* edtPesoBrutoEntrada;  // PESO_ENTRADA
    ui::DbDateEdit* edtDataEntrada;     // DATA_ENTRADA
    ui::DbText* txtDiferenca;         // DIFERENCA: red below 0, navy otherwise
    ui::DbMemo* edtJustificativa;     // JUSTIFICATIVA, read-only
    ui::DbText* txtUsuario;           // USUARIO_JUSTIFICATIVA

    // The last stable weight read by this dialog's link since it was shown (0: none).
    double Numero() const;
    scale::LigacaoBalanca* ligacao() const { return ligacao_; }

    // Handlers.
    void FormShow() override;
    bool FormClose() override;
    void btnPesoBrutoSaidaClick();
    void btnPesoBrutoEntradaClick();
    void edtPesoBrutoSaidaExit();
    void edtPesoBrutoEntradaExit();
    void calculaDiferenca();

protected:
    void retranslateUi() override;

protected:
    // The trail of this edit of the trip, written by the save (see TF_BalancaDetalhe).
    void gravado() override { trilha_.limpa(); }

private:
    // The window's link closes with it, also when it ends without its close (done, reject).
    void hideEvent(QHideEvent* event) override;
    // One capture of the exit (saida) or the entry weight, from the weight file or the link.
    void captura(bool saida);
    double peso(const QString& campo) const;   // a weight of the row, null = 0
    void grava(const QString& campo, const QVariant& valor);
    QLabel* rotulo(QWidget* parent, const char* texto, QWidget* buddy = nullptr);

    struct Rotulo {
        QLabel* label;
        const char* texto;
    };
    struct Titulo {
        QGroupBox* grupo;
        const char* texto;
    };
    std::vector<Rotulo> textos_;
    std::vector<Titulo> titulos_;
    QFrame* pnlVisorPesagem = nullptr;   // the dark display panel ("Peso Bruto", lblPesoBruto)
    detalhe::VisorBalanca* visor_ = nullptr;
    OrigemItem origem_;
    scale::LigacaoBalanca* ligacao_ = nullptr;
    trilha::Trilha trilha_;
    void gravaTrilha();
    data::DataSource* dsItem_ = nullptr;
    data::DataSource* dsPesagem_ = nullptr;
};
