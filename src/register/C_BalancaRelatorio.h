#pragma once

#include "framework/U_Relatorio_Default5.h"

namespace data {
class Dataset;
}

// The weighing list report's layout: the title "Balança", four filter lines under it, the
// column header with the "Peso" and "Data" group captions, and one framed line per weighing of
// the dataset (the remark grows with its text), 8 pt throughout. TF_BalancaRelatorio fills the
// filter lines.
class TCF_BalancaRelatorio : public TF_Relatorio_Default5 {
public:
    explicit TCF_BalancaRelatorio(const data::Dataset& dados);

    QString lbEmpresa;
    QString lbData;
    QString lbCategoria;
    QString lbSituacao;

    // One column of the detail band: its caption, field, width in millimetres and alignment.
    struct Coluna {
        const char* titulo;   // untranslated caption
        QString campo;
        double largura;
        Qt::Alignment alinhamento;
    };
    static const std::vector<Coluna>& colunas();

protected:
    double alturaCabecalhoExtra(impressao::Pintor&) override;
    void desenhaCabecalhoExtra(impressao::Pintor& p, double y) override;
    double alturaCabecalhoColunas(impressao::Pintor&) override;
    void desenhaCabecalhoColunas(impressao::Pintor& p, double y) override;
    int registros() const override;
    double alturaRegistro(impressao::Pintor& p, int registro) override;
    void desenhaRegistro(impressao::Pintor& p, int registro, double y) override;

private:
    const data::Dataset& dados_;
};
