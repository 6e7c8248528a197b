/*
 * Builds the search dialog whose caller writes Query's statement itself. The dialog binds the
 * word, shaped by the chosen radio mode, to the :WordSearch parameter, and each search closes and
 * reopens the query; every open rebuilds the grid's columns. FormShow either shows the panel with
 * an empty word or hides it and focuses the grid, then reopens the query. Open runs the modal
 * loop, returns the chosen column of the current row and keeps all of its values. A title click
 * rewrites the statement's order, and if the reopen fails it restores the former lines and
 * parameter values.
 */
#include "search/C_PesquisaGlobal.h"

#include "platform/widgets/DbGrid.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>

// Global instance pointer; it stays null until something assigns it.
TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {
const QString kWordSearch = QStringLiteral("WordSearch");
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : TCF_Pesquisa(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    // DBGrid1 names the base class's grid; it is not a second grid.
    DBGrid1 = grade();
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));

    lblModoPesquisa = new QLabel(Panel1);
    lblModoPesquisa->setObjectName(QStringLiteral("lblModoPesquisa"));
    RadioConteudo = new QRadioButton(Panel1);
    RadioConteudo->setObjectName(QStringLiteral("RadioConteudo"));
    RadioConteudo->setChecked(true);
    RadioIniciado = new QRadioButton(Panel1);
    RadioIniciado->setObjectName(QStringLiteral("RadioIniciado"));
    RadioFinalizado = new QRadioButton(Panel1);
    RadioFinalizado->setObjectName(QStringLiteral("RadioFinalizado"));
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_Pesquisa->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // The button starts disabled, and Word_SearchChange enables it once the word is not empty.
    B_Pesquisa->setEnabled(false);

    auto* painel = new QHBoxLayout(Panel1);
    painel->setContentsMargins(6, 4, 6, 4);
    painel->addWidget(Word_Search, 2);
    painel->addWidget(lblModoPesquisa);
    painel->addWidget(RadioConteudo);
    painel->addWidget(RadioIniciado);
    painel->addWidget(RadioFinalizado);
    painel->addWidget(B_Pesquisa);
    // This is the only explicit tab link; the other panel controls keep the default order.
    setTabOrder(Word_Search, RadioConteudo);

    // the word panel's menu, for the panel too
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::onSignal(Panel1, &QWidget::customContextMenuRequested, this,
                 [this](const QPoint& p) { PopupMenu2->popup(Panel1->mapToGlobal(p)); });
    ui::onSignal(B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(); });
    ui::onSignal(DBGrid1, &ui::DbGrid::titleClicked, this, [this](int coluna) { DBGrid1TitleClick(coluna); });
    // Captions are set once here so they exist before the first show; later languages arrive
    // through changeEvent.
    retranslateUi();
}

void TF_PesquisaGlobal::retranslateUi()
{
    TCF_Pesquisa::retranslateUi();
    B_Pesquisa->setText(tr("&Pesquisar"));
    B_Pesquisa->setAccessibleName(tr("Pesquisar"));
    Localizar1->setText(tr("&Pesquisar"));
    Localizar2->setText(tr("&Localizar") + QLatin1Char('\t') + teclaEnter());
    lblModoPesquisa->setText(tr("Modo de Pesquisa:"));
    RadioConteudo->setText(tr("Conteúdo"));
    RadioConteudo->setToolTip(tr("Considera o conteúdo do campo para executar a pesquisa"));
    RadioIniciado->setText(tr("Iniciado por"));
    RadioIniciado->setToolTip(tr("Considera o início do campo para executar a pesquisa"));
    RadioFinalizado->setText(tr("Finalizado por"));
    RadioFinalizado->setToolTip(tr("Considera o final do campo para executar a pesquisa"));
    for (QRadioButton* r : {RadioConteudo, RadioIniciado, RadioFinalizado})
        r->setAccessibleName(r->text());
    lblModoPesquisa->setAccessibleName(lblModoPesquisa->text());
}

QVariant TF_PesquisaGlobal::Open()
{
    data::Dataset& q = Query();
    // The guard closes the query on every return path, including after Cancel.
    auto fecha = qScopeGuard([&q] { q.close(); });
    // Cancel, a closed query or an empty result returns a null QVariant and leaves Results
    // unchanged.
    if (exec() != QDialog::Accepted || !q.isActive() || q.isEmpty())
        return QVariant();
    QVariantList valores;
    for (int i = 0; i < q.fieldCount(); ++i)
        valores << q.value(i);
    // ResultField is 1-based, so ResultField 1 reads q.value(0) of the current row.
    const QVariant resultado = q.value(ResultField - 1);
    Results = valores;
    return resultado;
}

pesquisa::ModoPesquisa TF_PesquisaGlobal::modo() const
{
    if (RadioIniciado->isChecked())
        return pesquisa::ModoPesquisa::IniciadoPor;
    if (RadioFinalizado->isChecked())
        return pesquisa::ModoPesquisa::FinalizadoPor;
    // Conteúdo is the fallback whenever neither of the other radios is checked.
    return pesquisa::ModoPesquisa::Conteudo;
}

void TF_PesquisaGlobal::defineWordSearch()
{
    Query().setParam(kWordSearch, pesquisa::valorWordSearch(Word_Search->text(), modo()));
}

void TF_PesquisaGlobal::QueryAfterOpen()
{
    colunasDaQuery();
}

void TF_PesquisaGlobal::FormShow()
{
    Localizar1->setEnabled(WordSearch);
    Word_Search->clear();
    if (WordSearch) {
        Panel1->show();
        Word_Search->setFocus();
        // The empty word is bound so the statement's parameter has a value on the first open.
        defineWordSearch();
    } else {
        Panel1->hide();
        DBGrid1->setFocus();
    }
    data::Dataset& q = Query();
    // Closing before opening makes the query run again with the newly bound parameter.
    q.close();
    q.open();
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    ui::Ampulheta ampulheta;
    defineWordSearch();
    data::Dataset& q = Query();
    q.close();
    q.open();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int coluna)
{
    ordenaPelaColuna(DBGrid1, coluna);
}

void TF_PesquisaGlobal::ordenaPelaColuna(ui::DbGrid* grade, int coluna)
{
    ui::Ampulheta ampulheta;
    data::Dataset* ds = grade && grade->dataSource() ? grade->dataSource()->dataset() : nullptr;
    // A null grid, a grid without a dataset, or an index outside its columns returns with nothing
    // changed.
    if (!ds || coluna < 0 || coluna >= int(grade->columns().size()))
        return;
    const QStringList anterior = ds->lines();
    // the statement's parameters go back with the new text
    const QStringList nomes = ds->paramNames();
    QVariantList valores;
    for (const QString& nome : nomes)
        valores << ds->param(nome);
    auto devolveParametros = [&] {
        for (qsizetype i = 0; i < nomes.size(); ++i)
            ds->setParam(nomes[i], valores[i]);
    };

    ds->setSql(pesquisa::ordenaPelaColuna(ds->sql(), grade->columns()[size_t(coluna)].field));
    // The values captured above are written back under the same names after the text changes; for
    // example a :WordSearch value survives the re-sort.
    devolveParametros();
    try {
        ds->close();
        ds->open();
    } catch (const std::exception&) {
        // On failure the message is shown, the former lines and parameter values are restored and
        // the query is reopened before ui::abort is called.
        ui::error(tr("Erro no filtro!"));
        ds->setLines(anterior);
        devolveParametros();
        ds->open();
        ui::abort();
    }
}
