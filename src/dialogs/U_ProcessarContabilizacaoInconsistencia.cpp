/*
 * Lists the rows of valmo_fis.inconsistencia_contabilizacao in a grid and prints them through the
 * preview. The constructor builds the query, its data source and the grid. It then runs
 * FormCreate, which fills the company name and a one-day period for the report header, and only
 * then opens the query. B_ImprimeClick builds a RelatorioInconsistencias over the same dataset,
 * copies the header texts into it with RelatorioBeforePrint and hands it to TF_Preview. The
 * report's overrides supply the heights and drawing of its headers and of each record. The grid
 * shows a 250-character cut of the description, while the report prints the whole descricao_erro
 * with word wrap.
 */
#include "dialogs/U_ProcessarContabilizacaoInconsistencia.h"

#include "framework/C_Global_Form5.h"
#include "framework/U_Preview.h"
#include "host/U_Datamodule_Library.h"
#include "host/U_VALMO.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/FieldText.h"
#include "platform/widgets/Guard.h"

#include <QCoreApplication>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using impressao::Pintor;

namespace {

// the texts of the window and of its report share the window's translation context
QString traduz(const char* s)
{
    return QCoreApplication::translate("TF_ProcessarContabilizacaoInconsistencia", s);
}

struct ColunaRelatorio {
    const char* titulo;
    const char* campo;
    // Each cell's text starts 0.5 inside the column and is 1.5 narrower than the column, which
    // leaves a gap before the next column.
    double largura;
    Qt::Alignment alinhamento;
};

// QT_TRANSLATE_NOOP only marks the titles for translation; traduz looks them up when the header is
// drawn, so the report follows the current language. The widths add up to 190, in the same units
// as kLinha and larguraBanda(). Columns are laid out left to right from margem by adding the
// widths in this order.
const ColunaRelatorio kColunas[] = {
    {QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Empresa"), "codigo_empresa", 14, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Data"), "data", 34, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Chave"), "chave", 15, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Espécie"), "especie", 22, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Documento"), "documento", 28, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Descrição"), "descricao_erro", 77, Qt::AlignLeft},
};
// Height of one text line. It is used for the column header and for every cell except the
// description, and it is also the least height of a record.
constexpr double kLinha = 4.5;

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 420);
    // The print button takes the same tool-button style as B_Sair, so both show their text and
    // icon the same way.
    B_Imprime = criaBotaoBarra(ToolBar1, QStringLiteral("B_Imprime"), QString(), style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                               acaoDe(ToolBar1, B_Sair));
    B_Imprime->setToolButtonStyle(B_Sair->toolButtonStyle());
    atalhoBotao(this, ToolBar1, B_Imprime, QKeySequence(Qt::CTRL | Qt::Key_P), QStringLiteral("Imprime1"));

    Q_Inconsistencia = new data::Dataset(DataModule_Library->Database1->connection());
    // The descricao column is only for the grid; the report reads the full descricao_erro from the
    // same rows.
    Q_Inconsistencia->setSql(QStringLiteral(
        "SELECT i.*, substr(i.descricao_erro, 1, 250) AS descricao\n"
        "  FROM valmo_fis.inconsistencia_contabilizacao i\n"
        " ORDER BY i.data, i.especie"));
    // The data source has the window as parent, but the destructor deletes it explicitly, before
    // the dataset it wraps.
    DS_Inconsistencia = new data::DataSource(Q_Inconsistencia, this);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(4, 4, 4, 4);
    cxGrid1DBTableView1 = new ui::DbGrid(corpo());
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSource(DS_Inconsistencia);
    layout->addWidget(cxGrid1DBTableView1);

    ui::onSignal(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });
    // Called by class name to run this class's version. It sets the grid columns, so it must come
    // after the grid is created.
    TF_ProcessarContabilizacaoInconsistencia::retranslateUi();
    FormCreate();
    // FormCreate runs before the query opens, so the header fields are ready whatever the query
    // returns.
    Q_Inconsistencia->open();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // Deleting a child QObject removes it from its parent, so Qt does not delete it a second time
    // when the window goes.
    delete DS_Inconsistencia;
    DS_Inconsistencia = nullptr;
    delete Q_Inconsistencia;
}

void TF_ProcessarContabilizacaoInconsistencia::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    B_Imprime->setAccessibleName(tr("Imprime"));
    cxGrid1DBTableView1->setAccessibleName(tr("Inconsistências"));
    auto coluna = [](const char* campo, const QString& titulo, int largura) {
        ui::GridColumn c;
        c.field = QString::fromLatin1(campo);
        c.caption = titulo;
        c.width = largura;
        c.objectName = QStringLiteral("cxGrid1DBTableView1") + QString::fromLatin1(campo);
        return c;
    };
    // Widths here are grid widths. The description column is bound to the 250-character descricao
    // field, not to descricao_erro.
    cxGrid1DBTableView1->setColumns({coluna("codigo_empresa", tr("Empresa"), 60), coluna("data", tr("Data"), 150),
                                     coluna("chave", tr("Chave"), 80), coluna("especie", tr("Espécie"), 90),
                                     coluna("documento", tr("Documento"), 110), coluna("descricao", tr("Descrição"), 420)});
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    // The company comes back as text and is converted to a number for the name lookup.
    sEmpresaContabil = retornaNomeEmpresa(retornaEmpresa().toDouble());
    const QString hoje = retornaDataServidor().date().toString(ui::kFormatoData);
    // Both ends of the period are the server's current date, so the header reads that date twice,
    // joined by " a ".
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // The report holds a reference to Q_Inconsistencia. It lives on the stack and is gone once the
    // preview returns, so the dataset outlives it.
    RelatorioInconsistencias Relatorio(*Q_Inconsistencia);
    Relatorio.RelatorioBeforePrint(*this);
    TF_Preview preview(this);
    preview.Execute(Relatorio);
}

void TF_ProcessarContabilizacaoInconsistencia::listaInconsistencias(QWidget* parent)
{
    // The unique_ptr deletes the window when the function returns, whether or not it was shown.
    // Reopening reads the table afresh; an empty result shows nothing at all.
    auto janela = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>(parent);
    janela->Q_Inconsistencia->close();
    janela->Q_Inconsistencia->open();
    if (!janela->Q_Inconsistencia->isEmpty())
        janela->exec();
}

// --- the printed list ------------------------------------------------------------------------------

RelatorioInconsistencias::RelatorioInconsistencias(const data::Dataset& dados)
    : dados_(dados)
{
    QRLabel1 = QCoreApplication::translate("TF_ProcessarContabilizacaoInconsistencia", "Relação Inconsistências Contabilização");
    QRLabel6 = QCoreApplication::translate("TF_ProcessarContabilizacaoInconsistencia", "Pag.:");
}

void RelatorioInconsistencias::RelatorioBeforePrint(const TF_ProcessarContabilizacaoInconsistencia& janela)
{
    pplbEmpresa = janela.sEmpresaContabil;
    pplbPeriodo = janela.sPeriodoContabil;
}

double RelatorioInconsistencias::alturaCabecalhoExtra(Pintor&)
{
    return 2 * 5.0 + 2;
}

void RelatorioInconsistencias::desenhaCabecalhoExtra(Pintor& p, double y)
{
    const QFont rotulo = Pintor::fonte(9, true);
    const QFont valor = Pintor::fonte(9);
    p.texto(margem, y, 20, 5, QCoreApplication::translate("TF_ProcessarContabilizacaoInconsistencia", "Empresa:"), rotulo);
    // The value starts 21 past the margin: the label box is 20 wide, which leaves a gap of 1.
    p.texto(margem + 21, y, larguraBanda() - 21, 5, pplbEmpresa, valor);
    p.texto(margem, y + 5, 20, 5, QCoreApplication::translate("TF_ProcessarContabilizacaoInconsistencia", "Período:"), rotulo);
    p.texto(margem + 21, y + 5, larguraBanda() - 21, 5, pplbPeriodo, valor);
}

double RelatorioInconsistencias::alturaCabecalhoColunas(Pintor&)
{
    // One line (4.5) plus 1.5 of room for the rule drawn 0.5 below it, which gives 6.
    return kLinha + 1.5;
}

void RelatorioInconsistencias::desenhaCabecalhoColunas(Pintor& p, double y)
{
    const QFont f = Pintor::fonte(8, true);
    double x = margem;
    for (const ColunaRelatorio& c : kColunas) {
        // Titles keep the alignment of their column's data and are centred vertically.
        p.texto(x + 0.5, y, c.largura - 1.5, kLinha, traduz(c.titulo), f, int(c.alinhamento | Qt::AlignVCenter));
        x += c.largura;
    }
    p.linha(margem, y + kLinha + 0.5, margem + larguraBanda(), y + kLinha + 0.5);
}

int RelatorioInconsistencias::registros() const
{
    // An inactive dataset counts as no records, so only the headers print.
    return dados_.isActive() ? dados_.recordCount() : 0;
}

double RelatorioInconsistencias::alturaRegistro(Pintor& p, int registro)
{
    // Only the description wraps, in a box 77 - 1.5 = 75.5 wide. The record's height is the
    // wrapped height plus 1, and never less than kLinha: a text measuring 12 gives 13, and one
    // measuring 3 gives 4.5.
    const double larguraMemo = kColunas[5].largura - 1.5;
    return std::max(kLinha, p.alturaTexto(larguraMemo, textoDoCampo(dados_, registro, QStringLiteral("descricao_erro")), Pintor::fonte(8)) + 1);
}

void RelatorioInconsistencias::desenhaRegistro(Pintor& p, int registro, double y)
{
    const QFont f = Pintor::fonte(8);
    // The height is worked out again so the description box fills the record; the 0.5 offsets keep
    // the text inside it.
    const double h = alturaRegistro(p, registro);
    double x = margem;
    for (const ColunaRelatorio& c : kColunas) {
        const QString t = textoDoCampo(dados_, registro, QString::fromLatin1(c.campo));
        // The description column is recognised by its field name, so reordering kColumns keeps its
        // wrapping.
        if (QLatin1String(c.campo) == QLatin1String("descricao_erro"))
            p.texto(x + 0.5, y + 0.5, c.largura - 1.5, h - 0.5, t, f, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        else
            p.texto(x + 0.5, y, c.largura - 1.5, kLinha, t, f, int(c.alinhamento | Qt::AlignVCenter));
        x += c.largura;
    }
}
