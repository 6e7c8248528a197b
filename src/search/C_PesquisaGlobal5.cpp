/*
 * Runs the caller's SELECT in a grid dialog and returns one column of the accepted row, or a null
 * QVariant on cancel. pesquisa::montaComando wraps the statement with a first sort, and its :NAME
 * values are bound by name. In word-search style, Open prepares the column and operator lists.
 * B_Localiza then adds the filter through insereFiltro and reopens the query, accepting at once
 * when exactly one row is left.
 */
#include "search/C_PesquisaGlobal5.h"

#include "platform/widgets/DbGrid.h"
#include "platform/widgets/Guard.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : TCF_PesquisaPalavra(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    DBGrid1 = grade();
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    B_Localiza = criaBotaoBarra(QStringLiteral("B_Localiza"), style()->standardIcon(QStyle::SP_FileDialogContentsView));
    B_Localiza->setEnabled(false);
    ui::onSignal(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    defineOperadores(pesquisa::operadores5());
    montaPainel();
    retranslateUi();
}

void TF_PesquisaGlobal5::retranslateUi()
{
    TCF_PesquisaPalavra::retranslateUi();
    traduzLocalizar(B_Localiza);
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField, const QVariantMap& Parametros)
{
    data::Dataset& q = Query();
    q.close();
    auto fecha = qScopeGuard([&q] { q.close(); });
    q.setLines(pesquisa::montaComando(SQL, OrderField));
    for (auto it = Parametros.begin(); it != Parametros.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();

    modoPalavra_ = Style == pgWordSearch;
    setBotaoVisivel(B_Localiza, modoPalavra_);
    Panel1->setVisible(modoPalavra_);
    Localizar1->setEnabled(modoPalavra_);
    if (modoPalavra_) {
        preencheColunas();
        ComboBox1->setCurrentIndex(DefaultField - 1);
        // The index is set before the removal, so DefaultField counts a ROWID column. The match
        // ignores case.
        const int rowid = ComboBox1->findText(QStringLiteral("ROWID"), Qt::MatchFixedString);
        if (rowid >= 0)
            ComboBox1->removeItem(rowid);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        Word_SearchChange();
    }

    if (exec() != QDialog::Accepted || !q.isActive() || q.isEmpty())
        return QVariant();
    return q.value(ResultField - 1);
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    colunasDaQuery();
}

void TF_PesquisaGlobal5::FormShow()
{
    // Focus follows the style Open last set, not the current visibility of the word box.
    if (modoPalavra_)
        focaPalavra();
    else
        DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    data::Dataset& q = Query();
    {
        ui::Ampulheta ampulheta;
        insereFiltro();
        q.open();
    }
    if (q.recordCount() == 1) {
        B_OKClick();
    } else if (q.recordCount() > 1) {
        q.first();
        ui::abort();
    }
}
