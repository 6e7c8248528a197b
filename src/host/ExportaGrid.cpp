// The grid export of the shared routines (exportaGridExcel, selecionaArquivoExportacao).

#include "host/U_VALMO.h"

#include "platform/data/Dataset.h"
#include "platform/print/Planilha.h"
#include "platform/widgets/ArquivoSalvar.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/FieldText.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/SemTravar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>

#include <stdexcept>

namespace {

// The grid's shown columns in their screen order, over its dataset's rows.
class FonteGrade : public planilha::Fonte {
public:
    // The loop walks the header's visual positions, so the sheet follows the order the user
    // dragged the columns into. Columns hidden in the column list or in the view are skipped, as
    // are columns bound to a field the dataset lacks. campos_ and colunas_ grow together, so sheet
    // column k reads dataset field campos_[k].
    FonteGrade(const ui::DbGrid& grid, const data::Dataset& ds)
        : ds_(ds)
    {
        const auto& cols = grid.columns();
        const QHeaderView* header = grid.horizontalHeader();
        for (int visual = 0; visual < int(cols.size()); ++visual) {
            const int i = header->logicalIndex(visual);
            if (i < 0 || i >= int(cols.size()) || !cols[size_t(i)].visible || grid.isColumnHidden(i))
                continue;
            const int campo = ds.fieldIndex(cols[size_t(i)].field);
            if (campo < 0)
                continue;
            campos_.push_back(campo);
            colunas_.push_back(coluna(grid.fullCaption(i), ds.fieldType(campo), ds.displayFormat(campo)));
        }
    }
    const std::vector<planilha::Coluna>& colunas() const { return colunas_; }
    int linhas() const override { return ds_.recordCount(); }
    // Nothing checks coluna here; it must be below colunas().size(), the same list the writers are
    // given.
    QVariant valor(int linha, int coluna) const override { return ds_.value(linha, campos_[size_t(coluna)]); }

private:
    static planilha::Coluna coluna(const QString& titulo, QMetaType tipo, const QString& formato)
    {
        planilha::Coluna c;
        c.titulo = titulo;
        if (ui::tipoNumerico(tipo)) {
            c.tipo = planilha::Tipo::Numero;
            // decimals and grouping from the field's display mask (its first section)
            const QString mascara = formato.section(QLatin1Char(';'), 0, 0);
            if (!mascara.isEmpty()) {
                const int ponto = mascara.indexOf(QLatin1Char('.'));
                // Example: in the mask "#,##0.00" the point is at index 5 and "#,##0" holds a ',',
                // so milhar is true; the two '0' after the point then give decimais = 2. The mask
                // "0" gives no grouping and 0 decimals.
                c.milhar = mascara.left(ponto < 0 ? mascara.size() : ponto).contains(QLatin1Char(','));
                int decimais = 0;
                if (ponto >= 0)
                    for (int k = ponto + 1; k < mascara.size() && (mascara[k] == QLatin1Char('0') || mascara[k] == QLatin1Char('#')); ++k)
                        ++decimais;
                // This is set only when a mask exists; without one, the Coluna's own defaults
                // stay.
                c.decimais = decimais;
            }
        } else if (tipo.id() == QMetaType::QDate) {
            c.tipo = planilha::Tipo::Data;
        } else if (tipo.id() == QMetaType::QDateTime) {
            c.tipo = planilha::Tipo::DataHora;
        } else {
            c.tipo = planilha::Tipo::Texto;
        }
        return c;
    }
    const data::Dataset& ds_;
    std::vector<int> campos_;
    std::vector<planilha::Coluna> colunas_;
};

} // namespace

QString selecionaArquivoExportacao(QWidget* parent)
{
    // The returned path is empty when the user cancels, and exportaGridExcel then stops without a
    // message.
    return ui::arquivoParaSalvar(parent, QStringLiteral("dlgExportacao"), QCoreApplication::translate("exportaGridExcel", "Exportar dados do grid"),
                                 {QStringLiteral("Excel XLSX (*.xlsx *.XLSX)"), QStringLiteral("Excel XLS (*.xls *.XLS)")},
                                 QStringLiteral("Null"));
}

void exportaGridExcel(ui::DbGrid* grid)
{
    if (!grid)
        return;
    const QString arquivo = selecionaArquivoExportacao(grid->window());
    if (arquivo.isEmpty())
        return;
    // toUpper makes the check case-insensitive: "dados.XlSx" is written as XLSX. Any other suffix,
    // or none, throws after the file is chosen and before anything is written.
    const QString extensao = QStringLiteral(".") + QFileInfo(arquivo).suffix().toUpper();
    const bool xls = extensao == QLatin1String(".XLS");
    if (!xls && extensao != QLatin1String(".XLSX"))
        throw std::runtime_error(QCoreApplication::translate("exportaGridExcel", "Extensão de arquivo não suportada!").toStdString());
    const data::Dataset* ds = grid->dataSource() ? grid->dataSource()->dataset() : nullptr;
    // An unbound grid or an inactive dataset returns silently, without the completion message.
    if (!ds || !ds->isActive())
        return;
    const FonteGrade fonte(*grid, *ds);
    // The sheet takes the window's title as its name, or "Grid" when the title is empty.
    const QString nome = grid->window()->windowTitle().isEmpty() ? QStringLiteral("Grid") : grid->window()->windowTitle();
    // written off the window's thread: the windows keep painting (they only read the rows too)
    ui::semTravar(grid->window(), QCoreApplication::translate("exportaGridExcel", "Exportando..."), [&] {
        if (xls)
            planilha::gravaXls(arquivo, nome, fonte.colunas(), fonte);
        else
            planilha::gravaXlsx(arquivo, nome, fonte.colunas(), fonte);
    });
    // This line is reached only when the writer did not throw.
    ui::message(QCoreApplication::translate("exportaGridExcel", "Exportação do grid concluída."), ui::Icon::Information, ui::Button::Ok);
}
