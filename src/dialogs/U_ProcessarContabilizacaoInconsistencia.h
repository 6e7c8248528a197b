#pragma once

#include "framework/C_Form5.h"
#include "framework/U_Relatorio_Default5.h"

class QToolButton;
namespace data {
class Dataset;
class DataSource;
}
namespace ui {
class DbGrid;
}

// The accounting inconsistencies of a posting that just failed: the rows the error window had
// recorded in valmo_fis.inconsistencia_contabilizacao (this database session's only), listed by
// date and kind with the description cut at 250 characters, and printed whole ("&Imprime",
// Ctrl+P). The error window runs listaInconsistencias() between recording and clearing them.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QToolButton* B_Imprime;
    ui::DbGrid* cxGrid1DBTableView1;
    data::Dataset* Q_Inconsistencia;
    data::DataSource* DS_Inconsistencia;

    QString sEmpresaContabil;   // the company of the report's header
    QString sPeriodoContabil;   // the period of the report's header

    void FormCreate();
    void B_ImprimeClick();

    // Creates the window, reopens its query and shows it modally when it has rows; the window is
    // released on every path.
    static void listaInconsistencias(QWidget* parent = nullptr);

protected:
    void retranslateUi() override;
};

// The printed list: the header's company and period, one line per inconsistency with its whole
// description growing downwards.
class RelatorioInconsistencias : public TF_Relatorio_Default5 {
public:
    explicit RelatorioInconsistencias(const data::Dataset& dados);
    QString pplbEmpresa;
    QString pplbPeriodo;
    // RelatorioBeforePrint: the header labels from the window's fields.
    void RelatorioBeforePrint(const TF_ProcessarContabilizacaoInconsistencia& janela);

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
