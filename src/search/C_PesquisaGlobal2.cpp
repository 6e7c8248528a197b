/*
 * Shows the caller's SELECT, wrapped by pesquisa::montaComando, in a grid dialog and returns one
 * column of the accepted row, or a null QVariant on cancel. The constructor puts B_Pesquisa in the
 * word panel and fills the operator list from pesquisa::operadores2. Open fills the query and, in
 * word-search style, the column and operator lists before exec. A click on B_Pesquisa only adds
 * the filter through insereFiltro and reopens the query; it never accepts a row.
 */
#include "search/C_PesquisaGlobal2.h"

#include "platform/widgets/DbGrid.h"
#include "platform/widgets/Guard.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : TCF_PesquisaPalavra(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    DBGrid1 = grade();
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_Pesquisa->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    B_Pesquisa->setEnabled(false);
    ui::onSignal(B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(); });
    defineOperadores(pesquisa::operadores2());
    // this variant lists the lower-case mode first
    montaPainel(B_Pesquisa, true);
    retranslateUi();
}

void TF_PesquisaGlobal2::retranslateUi()
{
    TCF_PesquisaPalavra::retranslateUi();
    B_Pesquisa->setText(tr("&Pesquisar"));
    B_Pesquisa->setAccessibleName(tr("Pesquisar"));
    Localizar1->setText(tr("&Pesquisar"));
    Localizar2->setText(tr("&Localizar") + QLatin1Char('\t') + teclaEnter());
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    data::Dataset& q = Query();
    q.close();
    // The guard closes the query on every way out of Open, exceptions included. It runs only after
    // the return value has been read from the query.
    auto fecha = qScopeGuard([&q] { q.close(); });
    q.setLines(pesquisa::montaComando(SQL));
    q.open();

    modoPalavra_ = Style == pgWordSearch;
    B_Pesquisa->setVisible(modoPalavra_);
    Panel1->setVisible(modoPalavra_);
    Localizar1->setEnabled(modoPalavra_);
    if (modoPalavra_) {
        preencheColunas();
        // The 1-based arguments become combo indexes, so an argument of 0 gives index -1 and no
        // selection. With operadores2, an operator of 1 selects "Contendo".
        ComboBox1->setCurrentIndex(DefaultField - 1);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        Word_SearchChange();
    }

    if (exec() != QDialog::Accepted || !q.isActive() || q.isEmpty())
        return QVariant();
    return q.value(ResultField - 1);
}

void TF_PesquisaGlobal2::QueryAfterOpen()
{
    colunasDaQuery();
}

void TF_PesquisaGlobal2::FormShow()
{
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    ui::Ampulheta ampulheta;
    insereFiltro();
    Query().open();
}
