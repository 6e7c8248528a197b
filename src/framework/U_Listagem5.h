#pragma once

#include "framework/U_Relatorio_Default5.h"

#include <QPointer>

#include <vector>

namespace ui {
class DbGrid;
}

// The list report of a list window: the columns of one of its grids, copied at run time
// (CriaRelatorio), one line per row of the grid's dataset. Columns are laid out left to right in
// the grid's order at the grid's widths; a column that would pass the page's right edge first
// turns the page to landscape, and one that still does not fit is left out (later, narrower
// ones may still fit). No line under the header or at the foot.
class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    // Which kind of grid the columns come from, as the print command chose it.
    enum class Variante { Grade = 0, TabelaDx = 1, BandasDx = 2 };

    TF_Listagem5();

    // One column as laid out: millimetres from the band's left edge.
    struct Coluna {
        QString titulo;
        QString campo;
        int colunaGrade = -1;
        double esquerda = 0;
        double largura = 0;
        Qt::Alignment alinhamento = Qt::AlignLeft;
    };

    // Builds the columns from the grid: every column of a plain grid or a table view, only the
    // visible columns of a banded view. Nothing when the grid has no dataset.
    void CriaRelatorio(ui::DbGrid* grid, Variante variante = Variante::Grade);
    const std::vector<Coluna>& colunas() const { return colunas_; }

    // Pixels of the grid (at the screen's 96 dpi) to millimetres of the page.
    static double pixelsParaMm(double pixels) { return pixels * 25.4 / 96.0; }

protected:
    double alturaCabecalhoColunas(impressao::Pintor&) override;
    void desenhaCabecalhoColunas(impressao::Pintor& p, double y) override;
    int registros() const override;
    double alturaRegistro(impressao::Pintor&, int) override;
    void desenhaRegistro(impressao::Pintor& p, int registro, double y) override;

private:
    QPointer<ui::DbGrid> grid_;
    std::vector<Coluna> colunas_;
};

// The module-wide list report while the print command shows it.
extern TF_Listagem5* F_Listagem5;
