/*
 * Prints a grid's rows as a list report. CriaRelatorio copies the grid's columns into colunas_
 * with millimetre positions, and the overrides serve the column header and each row from colunas_.
 * Row texts are read from the grid's model.
 */
#include "framework/U_Listagem5.h"

#include "platform/data/Dataset.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/FieldText.h"

using impressao::Pintor;

TF_Listagem5* F_Listagem5 = nullptr;

namespace {

// Millimetres per printed line; the column header takes one more.
constexpr double kAlturaLinha = 4.5;
constexpr double kEspaco = 1.0;   // between two columns

} // namespace

TF_Listagem5::TF_Listagem5()
{
    QRShape2Enabled = false;
    ShapeRodapeEnabled = false;
}

void TF_Listagem5::CriaRelatorio(ui::DbGrid* grid, Variante variante)
{
    // Each build starts fresh and in portrait, so an earlier build's landscape turn does not carry
    // over.
    colunas_.clear();
    setPaisagem(false);
    grid_ = grid;
    if (!grid || !grid->dataSource() || !grid->dataSource()->dataset())
        return;
    const data::Dataset& ds = *grid->dataSource()->dataset();
    const std::vector<ui::GridColumn>& cols = grid->columns();
    QHeaderView* header = grid->horizontalHeader();
    double direita = 0;   // right edge of the last column kept
    for (int visual = 0; visual < int(cols.size()); ++visual) {
        // Walking by visual index keeps the order the user dragged the columns into.
        const int i = header->logicalIndex(visual);
        if (i < 0 || i >= int(cols.size()))
            continue;
        const ui::GridColumn& c = cols[size_t(i)];
        const bool visivel = c.visible && !grid->isColumnHidden(i);
        if (variante == Variante::BandasDx && !visivel)
            continue;
        Coluna col;
        col.titulo = c.caption.isEmpty() ? c.field : c.caption;
        col.campo = c.field;
        col.colunaGrade = i;
        // A hidden column kept for Grade or TabelaDx uses its stored width, and a width of 0 or
        // less falls back to the header hint, at least 64 px. Example: 96 px gives 25.4 mm.
        int px = visivel ? grid->columnWidth(i) : c.width;
        if (px <= 0)
            px = std::max(header->sectionSizeHint(i), 64);
        col.largura = pixelsParaMm(px);
        const int campo = ds.fieldIndex(c.field);
        const QMetaType tipo = campo >= 0 ? ds.fieldType(campo) : QMetaType();
        // Numbers are right-aligned. The other variants also right-align text and date-and-time
        // types.
        bool direitaAlinhado = ui::tipoNumerico(tipo);
        if (variante != Variante::Grade)
            direitaAlinhado = direitaAlinhado || tipo.id() == QMetaType::QString || tipo.id() == QMetaType::QDateTime;
        col.alinhamento = direitaAlinhado ? Qt::AlignRight : Qt::AlignLeft;
        col.esquerda = colunas_.empty() ? 0 : direita + kEspaco;
        // The page turns at most once. The width is tested again after the turn, and a column left
        // out does not move direita, so later, narrower columns may still fit.
        if (col.esquerda + col.largura > larguraBanda() && !paisagem())
            setPaisagem(true);
        if (col.esquerda + col.largura > larguraBanda())
            continue;   // does not fit even on a landscape page
        direita = col.esquerda + col.largura;
        colunas_.push_back(col);
    }
}

double TF_Listagem5::alturaCabecalhoColunas(Pintor&)
{
    return colunas_.empty() ? 0 : kAlturaLinha + 1;
}

void TF_Listagem5::desenhaCabecalhoColunas(Pintor& p, double y)
{
    const QFont f = Pintor::fonte(8, true);
    for (const Coluna& c : colunas_)
        p.texto(margem + c.esquerda, y, c.largura, kAlturaLinha, c.titulo, f, int(c.alinhamento | Qt::AlignVCenter));
}

int TF_Listagem5::registros() const
{
    if (!grid_ || colunas_.empty())
        return 0;
    // grid_ is a QPointer, so a destroyed grid reads as null here and the report has no rows.
    return grid_->gridModel()->rowCount();
}

double TF_Listagem5::alturaRegistro(Pintor&, int)
{
    return kAlturaLinha;
}

void TF_Listagem5::desenhaRegistro(Pintor& p, int registro, double y)
{
    const QFont f = Pintor::fonte(8);
    ui::DatasetModel* m = grid_->gridModel();
    for (const Coluna& c : colunas_) {
        // The display role prints each value as the grid formats it; colunaGrade is the logical
        // column index.
        const QString texto = m->data(m->index(registro, c.colunaGrade), Qt::DisplayRole).toString();
        p.texto(margem + c.esquerda, y, c.largura, kAlturaLinha, texto, f, int(c.alinhamento | Qt::AlignVCenter));
    }
}
