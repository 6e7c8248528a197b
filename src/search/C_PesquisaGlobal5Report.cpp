/*
 * Runs the report filter dialog. Open takes the settings in parametrosPesquisa, and abre opens the
 * caller's statement through pesquisa::montaComandoRelatorio. abre then builds the grid columns in
 * montaColunas and the column list, and after exec turns the rows into text through
 * pesquisa::listaResultado. Every search, whether from FormShow, a box click or B_Localiza,
 * rebuilds the lines from sql_, adds the word filter and the activity line, and reopens the query.
 * In multi-select mode the ticks are field 0 of the query, changed only by edit and post on the
 * cached rows; MarcaDelegate paints them, and cell colours follow the activity value.
 */
#include "search/C_PesquisaGlobal5Report.h"

#include "platform/widgets/DbGrid.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// The tick column: a check box, ticked when the value is 1.
class MarcaDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the cell's normal background and selection with its text removed, then a check box
    // indicator in the cell's centre. The box is ticked for a value pesquisa::marcado reads as 1.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem fundo = option;
        initStyleOption(&fundo, index);
        fundo.text.clear();
        QStyle* st = fundo.widget ? fundo.widget->style() : QApplication::style();
        st->drawControl(QStyle::CE_ItemViewItem, &fundo, painter, fundo.widget);

        QStyleOptionButton caixa;
        caixa.state = QStyle::State_Enabled
            | (pesquisa::marcado(index.data(Qt::DisplayRole)) ? QStyle::State_On : QStyle::State_Off);
        const QRect r = st->subElementRect(QStyle::SE_CheckBoxIndicator, &caixa, fundo.widget);
        caixa.rect = QRect(option.rect.center().x() - r.width() / 2, option.rect.center().y() - r.height() / 2, r.width(),
                           r.height());
        st->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, painter, fundo.widget);
    }
};

// Name of the tick column that abre removes from the column list in multi-select mode; the match
// ignores case.
const QString kSel = QStringLiteral("SEL");

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : TCF_PesquisaPalavra(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    B_Localiza = criaBotaoBarra(QStringLiteral("B_Localiza"), style()->standardIcon(QStyle::SP_FileDialogContentsView));
    B_Localiza->setEnabled(false);
    defineOperadores(pesquisa::operadores5());

    pnlAtivo = new QFrame(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto* ativos = new QHBoxLayout(pnlAtivo);
    ativos->setContentsMargins(0, 0, 0, 0);
    ativos->addWidget(chkAtivos);
    ativos->addWidget(chkInativos);

    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto botao = [this](const char* nome, QStyle::StandardPixmap icone) {
        auto* b = new QToolButton(pnlMultiplasSelecao);
        b->setObjectName(QLatin1String(nome));
        b->setIcon(style()->standardIcon(icone));
        b->setAutoRaise(true);
        return b;
    };
    b_SelecionarTodos = botao("b_SelecionarTodos", QStyle::SP_DialogApplyButton);
    b_DesmarcarTodos = botao("b_DesmarcarTodos", QStyle::SP_DialogDiscardButton);
    b_InverterSelecao = botao("b_InverterSelecao", QStyle::SP_BrowserReload);
    auto* multipla = new QHBoxLayout(pnlMultiplasSelecao);
    multipla->setContentsMargins(6, 2, 6, 2);
    multipla->addWidget(b_SelecionarTodos);
    multipla->addWidget(b_DesmarcarTodos);
    multipla->addWidget(b_InverterSelecao);
    multipla->addStretch(1);

    montaPainel(pnlAtivo);

    // the grid inside its frame, below the multi-select buttons
    cxGrid1DBTableView1 = grade();
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1 = new QFrame(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // The grid is taken out of the dialog's vertical layout and put into the cxGrid1 frame. The
    // multi-select panel then takes the grid's old position, and the frame takes the next one with
    // stretch factor 1.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    const int posicaoGrade = layout->indexOf(cxGrid1DBTableView1);
    layout->removeWidget(cxGrid1DBTableView1);
    auto* moldura = new QVBoxLayout(cxGrid1);
    moldura->setContentsMargins(0, 0, 0, 0);
    moldura->addWidget(cxGrid1DBTableView1);
    layout->insertWidget(posicaoGrade, pnlMultiplasSelecao);
    layout->insertWidget(posicaoGrade + 1, cxGrid1, 1);
    // Column 0 is the tick column in both modes. In single mode it is hidden, so the delegate
    // draws nothing visible.
    cxGrid1DBTableView1->setItemDelegateForColumn(0, new MarcaDelegate(cxGrid1DBTableView1));
    cxGrid1DBTableView1->gridModel()->setCellStyle(
        [this](int linha, int coluna, bool selecionada) { return cxGrid1DBTableView1CustomDrawCell(linha, coluna, selecionada); });
    // The filter routes the grid's key presses through eventFilter, where the space bar toggles
    // ticks.
    cxGrid1DBTableView1->installEventFilter(this);

    ui::onSignal(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    ui::onSignal(chkAtivos, &QCheckBox::clicked, this, [this] { chkAtivosClick(); });
    ui::onSignal(chkInativos, &QCheckBox::clicked, this, [this] { chkInativosClick(); });
    ui::onSignal(b_SelecionarTodos, &QToolButton::clicked, this, [this] { b_SelecionarTodosClick(); });
    ui::onSignal(b_DesmarcarTodos, &QToolButton::clicked, this, [this] { b_DesmarcarTodosClick(); });
    ui::onSignal(b_InverterSelecao, &QToolButton::clicked, this, [this] { b_InverterSelecaoClick(); });
    // a click on the tick column ticks or unticks the row
    ui::onSignal(cxGrid1DBTableView1, &QAbstractItemView::clicked, this, [this](const QModelIndex& indice) {
        if (multipla_ && indice.isValid() && indice.column() == 0)
            inverteMarca(indice.row());
    });

    limpaParametros();
    retranslateUi();
}

void TF_PesquisaGlobal5Report::retranslateUi()
{
    TCF_PesquisaPalavra::retranslateUi();
    traduzLocalizar(B_Localiza);
    chkAtivos->setText(tr("Ativos"));
    chkInativos->setText(tr("Inativos"));
    chkAtivos->setAccessibleName(chkAtivos->text());
    chkInativos->setAccessibleName(chkInativos->text());
    pnlAtivo->setAccessibleName(tr("Situação"));
    b_SelecionarTodos->setToolTip(tr("Selecionar Todos"));
    b_DesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    b_InverterSelecao->setToolTip(tr("Inverter Seleção"));
    for (QToolButton* b : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
        b->setAccessibleName(b->toolTip());
    pnlMultiplasSelecao->setAccessibleName(tr("Seleção múltipla"));
    cxGrid1->setAccessibleName(tr("Registros encontrados"));
}

void TF_PesquisaGlobal5Report::limpaParametros()
{
    parametrosPesquisa = TParametrosPesquisa();
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    // Any std::exception out of abre ends here and gives no list. This includes the
    // std::length_error of montaColunas and the std::out_of_range of pesquisa::listaResultado,
    // which is thrown after exec. The settings are reset as on the other paths.
    try {
        return abre();
    } catch (const std::exception&) {
        // a dialog that cannot be prepared gives no list, and says nothing
        limpaParametros();
        return std::nullopt;
    }
}

std::optional<QStringList> TF_PesquisaGlobal5Report::abre()
{
    // The mode, the statement and the activity column are fixed here for this use; later searches
    // and cell painting read multipla_, sql_ and campoAtivo_.
    multipla_ = parametrosPesquisa.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(multipla_);
    campoAtivo_ = pesquisa::campoAtivo(parametrosPesquisa.Sql, parametrosPesquisa.nomeCampoAtivo);
    parametrosPesquisa.nomeCampoAtivo = campoAtivo_;
    pnlAtivo->setVisible(!campoAtivo_.isEmpty());
    sql_ = parametrosPesquisa.Sql;

    data::Dataset& q = Query();
    // Edits are posted through UPD_Query, so the tick changes of inverteMarca and marcaTodos stay
    // in the cached rows.
    q.setUpdateObject(&UPD_Query);
    q.close();
    auto fecha = qScopeGuard([&q] { q.close(); });
    q.setLines(pesquisa::montaComandoRelatorio(sql_));
    q.open();

    setBotaoVisivel(B_Localiza, true);
    Panel1->show();
    Localizar1->setEnabled(true);
    preencheColunas();
    // the activity column as the statement names it
    const int ativo = campoAtivo_.isEmpty() ? -1 : q.fieldIndex(campoAtivo_);
    colunaAtivo_ = ativo >= 0 ? q.fieldName(ativo) : campoAtivo_;
    montaColunas();
    // the activity column is never offered; in multi-select mode neither is the tick
    auto remove = [this](const QString& nome) {
        if (nome.isEmpty())
            return;
        const int i = ComboBox1->findText(nome, Qt::MatchFixedString);
        if (i >= 0)
            ComboBox1->removeItem(i);
    };
    remove(campoAtivo_);
    // with more than three columns each takes the width its contents need; fewer share the width
    QHeaderView* cabecalho = cxGrid1DBTableView1->horizontalHeader();
    // The count is taken after the activity column leaves the list and before SEL is removed
    // below.
    if (ComboBox1->count() > 3) {
        cabecalho->setSectionResizeMode(QHeaderView::Interactive);
        cxGrid1DBTableView1->resizeColumnsToContents();
    } else {
        cabecalho->setSectionResizeMode(QHeaderView::Stretch);
    }
    if (multipla_)
        remove(kSel);
    // Both indexes are set after the removals. A stored value of 0 or one that is not a number
    // gives index -1, which means no selection.
    ComboBox1->setCurrentIndex(parametrosPesquisa.DefaultField.toInt() - 1);
    ComboBox2->setCurrentIndex(parametrosPesquisa.DefaultOperator.toInt() - 1);
    Word_SearchChange();

    // The query is still open here; the scope guard closes it only after the list has been built.
    if (exec() != QDialog::Accepted) {
        limpaParametros();
        return std::nullopt;
    }
    const QStringList lista = pesquisa::listaResultado(q, multipla_, parametrosPesquisa.ResultField.toInt());
    limpaParametros();
    return lista;
}

void TF_PesquisaGlobal5Report::montaColunas()
{
    data::Dataset& q = Query();
    std::vector<ui::GridColumn> colunas;
    // The tick column is always pushed first, because the delegate on column 0 and the tick
    // handlers depend on that position. In single mode it has no field and stays hidden.
    ui::GridColumn marca;
    marca.objectName = QStringLiteral("grdColunSelecionado");
    marca.visible = multipla_;
    if (multipla_) {
        marca.field = q.fieldName(0);
        marca.caption = QStringLiteral(" ");   // no caption over the ticks
        marca.width = 30;
    }
    colunas.push_back(marca);
    int dados = 0;
    // In multi-select mode field 0 is SEL, already bound to the tick column, so the data columns
    // start at field 1.
    for (int i = multipla_ ? 1 : 0; i < q.fieldCount(); ++i) {
        if (!campoAtivo_.isEmpty() && q.fieldName(i).compare(campoAtivo_, Qt::CaseInsensitive) == 0)
            continue;
        // Counting starts at 1, so the tenth data column throws std::length_error, which Open
        // turns into no list. The object names run from Column2 upward.
        if (++dados > kColunasDados)
            throw std::length_error("mais colunas do que a grade de pesquisa mostra");
        ui::GridColumn c;
        c.field = q.fieldName(i);
        c.objectName = QStringLiteral("cxGrid1DBTableView1Column%1").arg(dados + 1);
        colunas.push_back(c);
    }
    // The activity column is bound last and hidden, so the grid's rows carry it without showing
    // it.
    if (!campoAtivo_.isEmpty()) {
        ui::GridColumn ativo;
        ativo.field = campoAtivo_;
        ativo.objectName = QStringLiteral("grdAtivo");
        ativo.visible = false;
        colunas.push_back(ativo);
    }
    cxGrid1DBTableView1->setColumns(std::move(colunas));
}

void TF_PesquisaGlobal5Report::FormShow()
{
    // Every show resets the boxes to "Ativos" only and searches at once. If the word left from the
    // last use now matches exactly one row, that row is accepted without waiting for the user.
    focaPalavra();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    // With an activity column and neither box ticked, the search is refused and the rows stay as
    // they were.
    if (!campoAtivo_.isEmpty() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::information(tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    data::Dataset& q = Query();
    {
        ui::Ampulheta ampulheta;
        // the activity column as the statement names it
        q.setLines(pesquisa::montaComandoRelatorio(sql_));
        insereFiltro();
        if (!campoAtivo_.isEmpty())
            q.addLine(pesquisa::linhaAtivo(colunaAtivo_, chkAtivos->isChecked(), chkInativos->isChecked()));
        q.open();
    }
    if (q.recordCount() == 1) {
        B_OKClick();
    } else if (q.recordCount() > 1) {
        q.first();
        ui::abort();
    }
}

void TF_PesquisaGlobal5Report::inverteMarca(int linha)
{
    data::Dataset& q = Query();
    // A closed query and rows outside the cached result are ignored. The click handler passes the
    // model row, and the space bar passes the current record.
    if (!q.isActive() || linha < 0 || linha >= q.recordCount())
        return;
    q.moveTo(linha);
    q.edit();
    // Any value other than 1, null included, becomes 1; a 1 becomes 0.
    q.setValue(0, pesquisa::marcado(q.value(0)) ? 0 : 1);
    q.post();
}

void TF_PesquisaGlobal5Report::marcaTodos(const std::function<bool(bool)>& regra)
{
    data::Dataset& q = Query();
    if (!q.isActive() || q.isEmpty())
        return;
    // Example for the invert rule: ticks 1, 0 and null become 0, 1 and 1, since null does not read
    // as ticked. The cursor then returns to the row it had.
    const int atual = q.recNo();
    for (int linha = 0; linha < q.recordCount(); ++linha) {
        q.moveTo(linha);
        q.edit();
        q.setValue(0, regra(pesquisa::marcado(q.value(0))) ? 1 : 0);
        q.post();
    }
    q.moveTo(atual);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    marcaTodos([](bool) { return true; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    marcaTodos([](bool) { return false; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    marcaTodos([](bool marcada) { return !marcada; });
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    data::Dataset& q = Query();
    if (!q.isActive() || q.isEmpty())
        return;
    // In multi-select mode the double-clicked row is ticked before accepting, so it joins the rows
    // ticked earlier in the returned list. In single mode the current row is returned.
    if (multipla_) {
        q.edit();
        q.setValue(0, 1);
        q.post();
    }
    B_OKClick();
}

ui::CellStyle TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(int linha, int, bool selecionada) const
{
    ui::CellStyle s;
    if (selecionada) {
        s.foreground = QColor(Qt::white);
        s.background = QColor(10, 36, 106);
        return s;
    }
    bool ativa = true;
    const data::Dataset* ds = cxGrid1DBTableView1->dataSource() ? cxGrid1DBTableView1->dataSource()->dataset() : nullptr;
    // A row counts as active only when its activity value reads as 1 through pesquisa::marcado.
    // Without an activity column, or while no dataset is open, every unselected row is black.
    if (!campoAtivo_.isEmpty() && ds && ds->isActive()) {
        const int coluna = ds->fieldIndex(campoAtivo_);
        ativa = coluna >= 0 && linha < ds->recordCount() && pesquisa::marcado(ds->value(linha, coluna));
    }
    s.foreground = ativa ? QColor(Qt::black) : QColor(Qt::red);
    return s;
}

bool TF_PesquisaGlobal5Report::eventFilter(QObject* watched, QEvent* event)
{
    // the space bar ticks or unticks the row under the cursor
    if (watched == cxGrid1DBTableView1 && event->type() == QEvent::KeyPress && multipla_) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // Only a space with no modifier toggles. Returning true keeps the view from handling the
        // key itself, and ui::guarded wraps the toggle.
        if (tecla->key() == Qt::Key_Space && tecla->modifiers() == Qt::NoModifier) {
            ui::guarded([this] { inverteMarca(Query().recNo()); });
            return true;
        }
    }
    return TCF_PesquisaPalavra::eventFilter(watched, event);
}
