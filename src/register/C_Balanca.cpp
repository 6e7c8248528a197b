/*
 * Builds the weighing register's form: the lookup and detail queries on the library session, two
 * extra commands on the template tool bar, the filter bar with its ticket tool bar, and three tabs
 * whose grids all show DS_MainTable. The texts and the grids' banded columns are set in
 * retranslateUi, which the constructor runs last and which rebuilds the columns through
 * montaVisoes on each call. The destructor frees the widgets before the data sources and the
 * queries they read. The same twelve queries are listed in the session's close handler and in the
 * destructor.
 */
#include "register/C_Balanca.h"

#include "framework/C_Global_Form5.h"
#include "host/U_Datamodule_Library.h"
#include "register/ConsultasBalanca.h"
#include "register/RegrasBalanca.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupCombo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a query on the given session with the statement's lines. It has no parent, so the form
// owns it and the destructor deletes it.
data::Dataset* consulta(data::Connection& db, const QStringList& sql)
{
    auto* q = new data::Dataset(db);
    q->setLines(sql);
    return q;
}

// Column helpers of the views: the field, its caption where it differs, its band.
ui::GridColumn coluna(const QString& field, const QString& caption, int band, const QString& nome)
{
    ui::GridColumn c;
    c.field = field;
    c.caption = caption;
    c.band = band;
    c.objectName = nome;
    if (field == QLatin1String("STATUS_VEICULO"))
        c.width = 190;   // its longest text, "Liberado para Carregamento"
    return c;
}

// Same as coluna with no caption and visible false: the field stays among the view's columns
// without being shown.
ui::GridColumn oculta(const QString& field, int band, const QString& nome)
{
    ui::GridColumn c = coluna(field, QString(), band, nome);
    c.visible = false;
    return c;
}

// Takes and returns the column by value so it wraps a coluna call. The text is forced to black so
// it reads on the band colour from regras.
ui::GridColumn bruto(ui::GridColumn c)
{
    c.background = regras::kFundoBruto;
    c.foreground = Qt::black;
    return c;
}

ui::GridColumn tara(ui::GridColumn c)
{
    c.background = regras::kFundoTara;
    c.foreground = Qt::black;
    return c;
}

// Marks the column bold; used for the net weight.
ui::GridColumn negrito(ui::GridColumn c)
{
    c.bold = true;
    return c;
}

// Gives the tab a zero-margin layout holding one read-only grid. The view's name becomes the
// object name, and the grid's name is kept in the "grade" property.
ui::DbGrid* criaVisao(QWidget* aba, const QString& nomeGrade, const QString& nomeVisao)
{
    auto* layout = new QVBoxLayout(aba);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grade = new ui::DbGrid(aba);
    grade->setObjectName(nomeVisao);
    grade->setProperty("grade", nomeGrade);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grade);
    return grade;
}

} // namespace

TCF_Balanca::TCF_Balanca(QWidget* parent)
    : TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_Balanca"));
    // Every query below runs on this session, the one whose closingDataSets signal is handled
    // further down.
    data::Connection& db = DataModule_Library->Database1->session();
    resize(972, 490);

    // queries
    MainTable->setLines(consultas::mainTable());
    // The list's insert, modify and delete statements, which check and return the row version
    // described in consultas.
    UPD_MainTable->setInsertSql(consultas::updMainTableInsert());
    UPD_MainTable->setModifySql(consultas::updMainTableModify());
    UPD_MainTable->setDeleteSql(consultas::updMainTableDelete());
    Q_Empresa = consulta(db, consultas::qEmpresa());
    // Only the company, category and ticket queries get data sources: the first two feed the
    // filter combos. These have the form as parent, but the destructor frees them explicitly.
    DS_Empresa = new data::DataSource(Q_Empresa, this);
    Q_Categoria = consulta(db, consultas::qCategoria());
    DS_Categoria = new data::DataSource(Q_Categoria, this);
    Q_BalancaPec = consulta(db, consultas::qBalancaPec());
    Q_ParametrosVenda = consulta(db, consultas::qParametrosVenda());
    Q_Parametros = consulta(db, consultas::qParametros());
    Q_PesoTipoFrota = consulta(db, consultas::qPesoTipoFrota());
    Q_PesoRomaneio = consulta(db, consultas::qPesoRomaneio());
    Q_Romaneio = consulta(db, consultas::qRomaneio());
    Q_Funcionario = consulta(db, consultas::qFuncionario());
    Q_Ticket = consulta(db, consultas::qTicket());
    DS_Ticket = new data::DataSource(Q_Ticket, this);
    Q_RecepcaoProduto = consulta(db, consultas::qRecepcaoProduto());
    Q_NotaSaida = consulta(db, consultas::qNotaSaida());
    // a new binding of the session closes what was opened on the former one
    ui::onSignal(DataModule_Library->Database1, &TDatabase::closingDataSets, this, [this] {
        // Keep this list in step with the destructor's when a query is added.
        for (data::Dataset* q : {Q_Empresa, Q_Categoria, Q_BalancaPec, Q_ParametrosVenda, Q_Parametros, Q_PesoTipoFrota,
                                 Q_PesoRomaneio, Q_Romaneio, Q_Funcionario, Q_Ticket, Q_RecepcaoProduto, Q_NotaSaida})
            q->close();
    });

    // commands of the template's tool bar, before Sair
    QStyle* st = style();
    // The new buttons are moved in front of this separator. Example: btnCancela goes in first,
    // then btnLiberarDivergencia also goes just before the separator, so the bar ends with
    // Cancela, Liberar Divergência, separator, Sair.
    QAction* antesDeSair = Template_Separator3;
    btnCancela = criaBotaoBarra(ToolBar1, QStringLiteral("btnCancela"), QString(), st->standardIcon(QStyle::SP_DialogCancelButton));
    btnLiberarDivergencia = criaBotaoBarra(ToolBar1, QStringLiteral("btnLiberarDivergencia"), QString(),
                                           st->standardIcon(QStyle::SP_DialogApplyButton));
    for (QToolButton* b : {btnCancela, btnLiberarDivergencia}) {
        // actions() returns a list copy, so removing and reinserting the matching action during
        // the loop does not disturb the iteration.
        for (QAction* a : ToolBar1->actions()) {
            if (ToolBar1->widgetForAction(a) == b) {
                ToolBar1->removeAction(a);
                ToolBar1->insertAction(antesDeSair, a);
            }
        }
    }

    auto* layout = new QVBoxLayout(corpo());
    // Margins are 4 px except at the bottom, where the notice label sits.
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(4);

    // filter bar, with the ticket tool bar on its right
    Panel1 = new QWidget(corpo());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* filtro = new QHBoxLayout(Panel1);
    filtro->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    DBLookupComboBox1 = new ui::DbLookupCombo(Panel1);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    // The combo lists companies by RAZAO_SOCIAL and keeps CODIGO_EMPRESA as its value.
    DBLookupComboBox1->setListSource(DS_Empresa);
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->setListField(QStringLiteral("RAZAO_SOCIAL"));
    DBLookupComboBox1->setMinimumWidth(200);
    Label1->setBuddy(DBLookupComboBox1);
    Label2 = new QLabel(Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    AdrockDateTimeEdit1 = new ui::DateEdit(Panel1);
    AdrockDateTimeEdit1->setObjectName(QStringLiteral("AdrockDateTimeEdit1"));
    Label2->setBuddy(AdrockDateTimeEdit1);
    Label4 = new QLabel(Panel1);
    Label4->setObjectName(QStringLiteral("Label4"));
    AdrockDateTimeEdit2 = new ui::DateEdit(Panel1);
    AdrockDateTimeEdit2->setObjectName(QStringLiteral("AdrockDateTimeEdit2"));
    Label4->setBuddy(AdrockDateTimeEdit2);
    for (ui::DateEdit* d : {AdrockDateTimeEdit1, AdrockDateTimeEdit2})
        d->setFixedWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    Label3 = new QLabel(Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    DBLookupComboBox2 = new ui::DbLookupCombo(Panel1);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox2->setListSource(DS_Categoria);
    DBLookupComboBox2->setKeyField(QStringLiteral("ID_CATEGORIA_PESAGEM"));
    DBLookupComboBox2->setListField(QStringLiteral("DESCRICAO"));
    DBLookupComboBox2->setMinimumWidth(160);
    Label3->setBuddy(DBLookupComboBox2);
    CheckBox3 = new QCheckBox(Panel1);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    // Hidden, yet it still receives its text and accessible name in retranslateUi.
    CheckBox3->setVisible(false);
    ToolBar2 = new QToolBar(Panel1);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton11 = new QToolButton(ToolBar2);
    SpeedButton11->setObjectName(QStringLiteral("SpeedButton11"));
    SpeedButton11->setIcon(st->standardIcon(QStyle::SP_FileDialogInfoView));
    SpeedButton11->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar2->addWidget(SpeedButton11);
    // The separator action between the ticket print button and the export button.
    ToolButton1 = ToolBar2->addSeparator();
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    b_excel = new QToolButton(ToolBar2);
    b_excel->setObjectName(QStringLiteral("b_excel"));
    b_excel->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    ToolBar2->addWidget(b_excel);

    filtro->addWidget(Label1);
    // Both combos stretch with factor 2. The trailing stretch keeps ToolBar2 against the right
    // edge.
    filtro->addWidget(DBLookupComboBox1, 2);
    filtro->addSpacing(8);
    filtro->addWidget(Label2);
    filtro->addWidget(AdrockDateTimeEdit1);
    filtro->addWidget(Label4);
    filtro->addWidget(AdrockDateTimeEdit2);
    filtro->addSpacing(8);
    filtro->addWidget(Label3);
    filtro->addWidget(DBLookupComboBox2, 2);
    filtro->addWidget(CheckBox3);
    filtro->addStretch(1);
    filtro->addWidget(ToolBar2);
    layout->addWidget(Panel1);

    PageControl1 = new QTabWidget(corpo());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tab pages have no parent until addTab reparents them, so deleting PageControl1 also
    // deletes them and their grids.
    TabSheet1 = new QWidget();
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget();
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet3 = new QWidget();
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(TabSheet1, QString());
    PageControl1->addTab(TabSheet2, QString());
    PageControl1->addTab(TabSheet3, QString());
    // Tab order: 0 pending, 1 closed, 2 cancelled. retranslateUi names the tabs by these indexes.
    cxGridPendentesDBPendentes = criaVisao(TabSheet1, QStringLiteral("cxGridPendentes"), QStringLiteral("cxGridPendentesDBPendentes"));
    cxGridDBFechadas = criaVisao(TabSheet2, QStringLiteral("cxGridFechadas"), QStringLiteral("cxGridDBFechadas"));
    cxGridDBTableView1 = criaVisao(TabSheet3, QStringLiteral("cxGrid1"), QStringLiteral("cxGridDBTableView1"));
    // All three grids show the same list. Which weighings it holds follows MainTable's SITUACAO
    // parameter, not the grid.
    for (ui::DbGrid* g : {cxGridPendentesDBPendentes, cxGridDBFechadas, cxGridDBTableView1})
        g->setDataSource(DS_MainTable);
    // Stretch 1 gives the tabs all height left by the filter bar and the notice label.
    layout->addWidget(PageControl1, 1);

    lblAviso = new QLabel(corpo());
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    // Starts hidden; it holds notices that need no answer.
    lblAviso->setVisible(false);
    lblAviso->setStyleSheet(QStringLiteral("QLabel { color: #0a246a; padding: 2px 4px; }"));
    layout->addWidget(lblAviso);

    // Sets every text and builds the grid columns, so the views have their columns as soon as the
    // form exists.
    TCF_Balanca::retranslateUi();
}

TCF_Balanca::~TCF_Balanca()
{
    // the views and combos leave their sources before the queries go
    delete PageControl1;
    delete Panel1;
    // Cleared so nothing later in the destruction reaches the freed widgets through these members.
    PageControl1 = nullptr;
    Panel1 = nullptr;
    // Freed before their queries, which they point at. Deleting a child also removes it from the
    // form's child list, so it is not freed twice.
    delete DS_Empresa;
    delete DS_Categoria;
    delete DS_Ticket;
    // The queries have no parent, so this is their only release.
    for (data::Dataset* q : {Q_Empresa, Q_Categoria, Q_BalancaPec, Q_ParametrosVenda, Q_Parametros, Q_PesoTipoFrota,
                             Q_PesoRomaneio, Q_Romaneio, Q_Funcionario, Q_Ticket, Q_RecepcaoProduto, Q_NotaSaida})
        delete q;
}

void TCF_Balanca::montaVisoes()
{
    // Field names of the list, several holding spaces and accents, shared by the three views.
    const QString nPesagem = QStringLiteral("Número Pesagem");
    const QString placa = QStringLiteral("Placa");
    const QString pBruto = QStringLiteral("Peso Bruto (Kg)");
    const QString hPeso = QStringLiteral("Horário Peso");
    const QString pTara = QStringLiteral("Tara (Kg)");
    const QString hTara = QStringLiteral("Horário Tara");
    const QString liquido = QStringLiteral("Líquido (Kg)");
    const QString usuario = QStringLiteral("Usuário");
    const QString data = tr("Data");

    // the first band, then "Criação" and the change band
    auto criacao = [&](const QString& prefixo) {
        return std::vector<ui::GridColumn>{
            coluna(QStringLiteral("DATA_CRIACAO"), data, 1, prefixo + QStringLiteral("DATA_CRIACAO")),
            coluna(usuario, tr("Usuário"), 1, prefixo + QStringLiteral("Usuario")),
            coluna(QStringLiteral("DATA_ALTERACAO"), data, 2, prefixo + QStringLiteral("DATA_ALTERACAO")),
            coluna(QStringLiteral("USUARIO_ALTERACAO"), tr("Usuário"), 2, prefixo + QStringLiteral("USUARIO_ALTERACAO"))};
    };

    // Every column here sits in band 0, the band without a caption.
    std::vector<ui::GridColumn> pendentes{
        coluna(nPesagem, tr("Nº Pesagem"), 0, QStringLiteral("cxGridPendentesDBPendentesNumeroPesagem")),
        coluna(placa, tr("Placa"), 0, QStringLiteral("cxGridPendentesDBPendentesPlaca")),
        bruto(coluna(pBruto, tr("Peso Bruto (Kg)"), 0, QStringLiteral("cxGridPendentesDBPendentesPesoBruto"))),
        bruto(coluna(hPeso, tr("Horário Peso"), 0, QStringLiteral("cxGridPendentesDBPendentesHorarioPeso"))),
        tara(coluna(pTara, tr("Tara (Kg)"), 0, QStringLiteral("cxGridPendentesDBPendentesTara"))),
        tara(coluna(hTara, tr("Horário"), 0, QStringLiteral("cxGridPendentesDBPendentesHorarioTara"))),
        negrito(coluna(liquido, tr("Líquido (Kg)"), 0, QStringLiteral("cxGridPendentesDBPendentesLiquido"))),
        coluna(QStringLiteral("PENDENTE_SAIDA"), tr("Saída Pendente"), 0, QStringLiteral("cxGridPendentesDBPendentesPENDENTE_SAIDA")),
        coluna(QStringLiteral("STATUS_VEICULO"), tr("Status Veículo"), 0, QStringLiteral("cxGridPendentesDBPendentesSTATUS_VEICULO")),
        oculta(QStringLiteral("CONFERE_FATURAMENTO"), 0, QStringLiteral("cxGridPendentesDBPendentesCONFERE_FATURAMENTO")),
        oculta(QStringLiteral("EXISTE_DIVERGENCIA"), 0, QStringLiteral("cxGridPendentesDBPendentesEXISTE_DIVERGENCIA"))};
    for (ui::GridColumn& c : criacao(QStringLiteral("cxGridPendentesDBPendentes")))
        pendentes.push_back(c);
    // Band captions by index: a column's band number selects its entry here, so band 0 is
    // untitled.
    cxGridPendentesDBPendentes->setColumns(pendentes, {{QString()}, {tr("Criação")}, {tr("Ultima Alteração")}});

    std::vector<ui::GridColumn> fechadas{
        coluna(nPesagem, tr("Nº Pesagem"), 0, QStringLiteral("cxGridDBFechadasNumeroPesagem")),
        coluna(placa, tr("Placa"), 0, QStringLiteral("cxGridDBFechadasPlaca")),
        bruto(coluna(pBruto, tr("Peso Bruto (Kg)"), 0, QStringLiteral("cxGridDBFechadasPesoBruto"))),
        bruto(coluna(hPeso, tr("Horário Peso"), 0, QStringLiteral("cxGridDBFechadasHorarioPeso"))),
        tara(coluna(pTara, tr("Tara (Kg)"), 0, QStringLiteral("cxGridDBFechadasTara"))),
        tara(coluna(hTara, tr("Horário"), 0, QStringLiteral("cxGridDBFechadasHorarioTara"))),
        negrito(coluna(liquido, tr("Líquido (Kg)"), 0, QStringLiteral("cxGridDBFechadasLiquido"))),
        coluna(QStringLiteral("PESO_CARREGADO"), tr("Peso Carregado"), 0, QStringLiteral("cxGridDBFechadasPESO_CARREGADO")),
        coluna(QStringLiteral("DIFERENCA_CARGA"), tr("Diferença Carga"), 0, QStringLiteral("cxGridDBFechadasDIFERENCA_CARGA")),
        oculta(QStringLiteral("CONFERE_FATURAMENTO"), 0, QStringLiteral("cxGridDBFechadasCONFERE_FATURAMENTO")),
        oculta(QStringLiteral("EXISTE_DIVERGENCIA"), 0, QStringLiteral("cxGridDBFechadasEXISTE_DIVERGENCIA"))};
    for (ui::GridColumn& c : criacao(QStringLiteral("cxGridDBFechadas")))
        fechadas.push_back(c);
    cxGridDBFechadas->setColumns(fechadas, {{QString()}, {tr("Criação")}, {tr("Última Alteração")}});

    // The cancelled view has its own column order, with the weights first.
    std::vector<ui::GridColumn> canceladas{
        bruto(coluna(pBruto, tr("Peso Bruto (Kg)"), 0, QStringLiteral("cxGridDBTableView1PesoBruto"))),
        bruto(coluna(hPeso, tr("Horário Peso"), 0, QStringLiteral("cxGridDBTableView1HorarioPeso"))),
        tara(coluna(pTara, tr("Tara (Kg)"), 0, QStringLiteral("cxGridDBTableView1Tara"))),
        coluna(nPesagem, tr("Nº Pesagem"), 0, QStringLiteral("cxGridDBTableView1NumeroPesagem")),
        coluna(placa, tr("Placa"), 0, QStringLiteral("cxGridDBTableView1Placa")),
        tara(coluna(hTara, tr("Horário"), 0, QStringLiteral("cxGridDBTableView1HorarioTara"))),
        coluna(QStringLiteral("STATUS_VEICULO"), tr("Status Veículo"), 0, QStringLiteral("cxGridDBTableView1STATUS_VEICULO")),
        oculta(QStringLiteral("CONFERE_FATURAMENTO"), 0, QStringLiteral("cxGridDBTableView1CONFERE_FATURAMENTO")),
        oculta(QStringLiteral("EXISTE_DIVERGENCIA"), 0, QStringLiteral("cxGridDBTableView1EXISTE_DIVERGENCIA")),
        negrito(coluna(liquido, tr("Líquido (Kg)"), 0, QStringLiteral("cxGridDBTableView1Liquido"))),
        coluna(QStringLiteral("PENDENTE_SAIDA"), tr("Saída Pendente"), 0, QStringLiteral("cxGridDBTableView1PENDENTE_SAIDA"))};
    for (ui::GridColumn& c : criacao(QStringLiteral("cxGridDBTableView1")))
        canceladas.push_back(c);
    // Band 3, present only in this view, holds the cancellation date and user.
    canceladas.push_back(coluna(QStringLiteral("DATA_CANCELAMENTO"), data, 3, QStringLiteral("cxGridDBTableView1DATA_CANCELAMENTO")));
    canceladas.push_back(coluna(QStringLiteral("USUARIO_CANCELAMENTO"), tr("Usuário"), 3,
                                QStringLiteral("cxGridDBTableView1USUARIO_CANCELAMENTO")));
    cxGridDBTableView1->setColumns(canceladas, {{QString()}, {tr("Criação")}, {tr("Alteração")}, {tr("Cancelamento")}});
}

void TCF_Balanca::retranslateUi()
{
    // The template's texts are set first, then this form's.
    TF_EntryGrid5::retranslateUi();
    setWindowTitle(tr("Balança"));
    Label1->setText(tr("Empresa"));
    Label2->setText(tr("Data"));
    Label4->setText(tr("a"));
    Label3->setText(tr("Categoria"));
    CheckBox3->setText(tr("Cabeçalho"));
    btnCancela->setText(tr("Cancela"));
    btnCancela->setToolTip(tr("Cancela a pesagem"));
    btnLiberarDivergencia->setText(tr("Liberar Divergência"));
    btnLiberarDivergencia->setToolTip(tr("Liberar Divergência"));
    SpeedButton11->setText(tr("Imprimir &Ticket"));
    SpeedButton11->setToolTip(tr("Imprimir Ticket da Pesagem"));
    b_excel->setToolTip(tr("Exportar"));
    // Indexes follow the addTab order in the constructor.
    PageControl1->setTabText(0, tr("Pendentes"));
    PageControl1->setTabText(1, tr("Fechadas"));
    PageControl1->setTabText(2, tr("Canceladas"));

    // accessible names: the caption, or a short description where there is none
    DBLookupComboBox1->setAccessibleName(tr("Empresa"));
    AdrockDateTimeEdit1->setAccessibleName(tr("Data inicial"));
    AdrockDateTimeEdit2->setAccessibleName(tr("Data final"));
    DBLookupComboBox2->setAccessibleName(tr("Categoria"));
    CheckBox3->setAccessibleName(tr("Cabeçalho"));
    btnCancela->setAccessibleName(tr("Cancela"));
    btnLiberarDivergencia->setAccessibleName(tr("Liberar Divergência"));
    SpeedButton11->setAccessibleName(tr("Imprimir Ticket"));
    b_excel->setAccessibleName(tr("Exportar"));
    PageControl1->setAccessibleName(tr("Situação das pesagens"));
    cxGridPendentesDBPendentes->setAccessibleName(tr("Pesagens pendentes"));
    cxGridDBFechadas->setAccessibleName(tr("Pesagens fechadas"));
    cxGridDBTableView1->setAccessibleName(tr("Pesagens canceladas"));
    lblAviso->setAccessibleName(tr("Avisos"));

    // the views keep their columns; only the captions change
    const int atual = PageControl1->currentIndex();
    montaVisoes();
    PageControl1->setCurrentIndex(atual);
}
