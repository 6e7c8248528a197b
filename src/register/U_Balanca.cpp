#include "register/U_Balanca.h"

#include "dialogs/U_LoginOrdemCompra.h"
#include "dialogs/U_PesagemJustificativaDivergenciaCarregamento.h"
#include "framework/C_Global_Form5.h"
#include "host/U_Datamodule_Library.h"
#include "host/U_VALMO.h"
#include "register/AvisoOutrasEstacoes.h"
#include "register/NotificacaoTara.h"
#include "register/RegrasRegistro.h"
#include "dialogs/EscolhaImpressora.h"
#include "dialogs/TrilhaCaptura.h"
#include "dialogs/U_TrilhaCaptura.h"
#include "platform/text/DataHora.h"
#include "platform/print/SaidaImpressora.h"
#include "platform/widgets/SemTravar.h"
#include "register/TicketMatricial.h"
#include "register/TicketsBalanca.h"
#include "register/U_BalancaRelatorio.h"
#include "framework/U_Preview.h"
#include "platform/widgets/MessageBox.h"
#include "platform/text/FormatFloat.h"
#include "platform/data/Connection.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupCombo.h"
#include "platform/widgets/Guard.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QCoreApplication>
#include <QDialog>
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

TF_Balanca* F_Balanca = nullptr;

namespace {

FabricaDetalhe& fabricaDetalhe()
{
    static FabricaDetalhe fabrica;
    return fabrica;
}

FabricaDetalhe& fabricaDetalheLocalEmbarque()
{
    static FabricaDetalhe fabrica;
    return fabrica;
}

ui::Icon icone(regras::TipoMensagem tipo)
{
    switch (tipo) {
    case regras::TipoMensagem::Erro: return ui::Icon::Error;
    case regras::TipoMensagem::Informacao: return ui::Icon::Information;
    case regras::TipoMensagem::Advertencia: return ui::Icon::Warning;
    default: return ui::Icon::None;
    }
}

double numero(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

ui::CellStyle estilo(const regras::CoresCelula& cores)
{
    ui::CellStyle s;
    s.background = cores.fundo;
    s.foreground = cores.texto;
    return s;
}

} // namespace

TF_Balanca::TF_Balanca(QWidget* parent)
    : TCF_Balanca(parent)
{
    setKeyPreview(true);

    Localiza1 = new QAction(this);
    Localiza1->setObjectName(QStringLiteral("Localiza1"));
    Localiza1->setShortcut(QKeySequence(Qt::Key_F5));
    Localiza1->setShortcutContext(Qt::WindowShortcut);
    addAction(Localiza1);
    ui::onSignal(Localiza1, &QAction::triggered, this, [this] { B_LocalizaClick(); });
    // Ctrl+H: the capture trail of the current row (also in the pop-up menu)
    Capturas1 = PopupMenu1->addAction(QString());
    Capturas1->setObjectName(QStringLiteral("Capturas1"));
    Capturas1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    Capturas1->setShortcutContext(Qt::WindowShortcut);
    Capturas1->setText(tr("Capturas da Pesagem"));
    addAction(Capturas1);
    ui::onSignal(Capturas1, &QAction::triggered, this, [this] {
        if (MainTable->isActive() && !MainTable->isEmpty())
            TF_TrilhaCaptura::mostra(this, MainTable->connection(), MainTable->value(QString::fromUtf8("Número Pesagem")));
    });
    // the tabs from anywhere in the window (the tab control's own keys work only inside it)
    auto* proxima = new QAction(this);
    proxima->setObjectName(QStringLiteral("ProximaAba"));
    proxima->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
    addAction(proxima);
    ui::onSignal(proxima, &QAction::triggered, this,
                 [this] { PageControl1->setCurrentIndex((PageControl1->currentIndex() + 1) % PageControl1->count()); });
    auto* anterior = new QAction(this);
    anterior->setObjectName(QStringLiteral("AbaAnterior"));
    anterior->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
    addAction(anterior);
    ui::onSignal(anterior, &QAction::triggered, this, [this] {
        PageControl1->setCurrentIndex((PageControl1->currentIndex() + PageControl1->count() - 1) % PageControl1->count());
    });

    ui::onSignal(DBLookupComboBox1, &ui::DbLookupCombo::closeUp, this, [this] { DBLookupComboBox1CloseUp(); });
    ui::onSignal(PageControl1, &QTabWidget::currentChanged, this, [this](int) { PageControl1Change(); });
    ui::onSignal(btnCancela, &QToolButton::clicked, this, [this] { btnCancelaClick(); });
    ui::onSignal(btnLiberarDivergencia, &QToolButton::clicked, this, [this] { btnLiberarDivergenciaClick(); });
    // Ctrl+L: the release by keyboard (the button has no mnemonic of its own)
    atalhoBotao(this, ToolBar1, btnLiberarDivergencia, QKeySequence(Qt::CTRL | Qt::Key_L), QStringLiteral("LiberarDivergencia1"));
    ui::onSignal(SpeedButton11, &QToolButton::clicked, this, [this] { SpeedButton11Click(); });
    ui::onSignal(b_excel, &QToolButton::clicked, this, [this] { b_excelClick(); });
    for (ui::DbGrid* g : {cxGridPendentesDBPendentes, cxGridDBFechadas, cxGridDBTableView1}) {
        ui::onSignal(g, &ui::DbGrid::rowDoubleClicked, this, [this] { B_AlteraClick(); });
        ui::onSignal(g, &ui::DbGrid::titleClicked, this, [this, g](int column) { ordenaPelaColuna(g, column); });
    }
    aplicaCores();
    setFocusProxy(DBLookupComboBox1);

    Q_Categoria->afterScroll = [this](data::Dataset&) { Q_CategoriaAfterScroll(); };
    Q_ParametrosVenda->afterOpen = [this](data::Dataset&) { Q_ParametrosVendaAfterOpen(); };
    Q_PesoTipoFrota->afterOpen = [this](data::Dataset&) { Q_PesoTipoFrotaAfterOpen(); };

    aviso_ = new registro::AvisoOutrasEstacoes(this);
    ui::onSignal(aviso_, &registro::AvisoOutrasEstacoes::alteracoes, this, [this](int n) { mostraAviso(n); });

    if (fabricaDetalhe())
        detalhe_ = fabricaDetalhe()(*this);
    if (fabricaDetalheLocalEmbarque())
        detalheLocal_ = fabricaDetalheLocalEmbarque()(*this);
}

void TF_Balanca::setFabricaDetalhe(FabricaDetalhe fabrica)
{
    fabricaDetalhe() = std::move(fabrica);
}

void TF_Balanca::setFabricaDetalheLocalEmbarque(FabricaDetalhe fabrica)
{
    fabricaDetalheLocalEmbarque() = std::move(fabrica);
}

TF_Balanca::~TF_Balanca()
{
    if (F_Balanca == this)
        F_Balanca = nullptr;
}

void TF_Balanca::retranslateUi()
{
    TCF_Balanca::retranslateUi();
    if (Capturas1)
        Capturas1->setText(tr("Capturas da Pesagem"));
    // the views were built again with the new captions
    if (MainTable && MainTable->isActive())
        aplicaColunas();
}

// Closed tab: red for a divergence; cancelled tab (the pending tab's handler): red for a
// divergence, blue for a pending exit. The focused row is white on dark blue in both.
void TF_Balanca::aplicaCores()
{
    auto valor = [this](int row, const char* campo) {
        const int c = MainTable->fieldIndex(QLatin1String(campo));
        return c >= 0 ? MainTable->value(row, c) : QVariant();
    };
    cxGridDBFechadas->gridModel()->setCellStyle([valor](int row, int, bool focused) {
        return estilo(regras::corFechadas(focused, valor(row, "CONFERE_FATURAMENTO"), valor(row, "EXISTE_DIVERGENCIA")));
    });
    cxGridDBTableView1->gridModel()->setCellStyle([valor](int row, int, bool focused) {
        return estilo(regras::corCanceladas(focused, valor(row, "CONFERE_FATURAMENTO"), valor(row, "EXISTE_DIVERGENCIA"),
                                            valor(row, "PENDENTE_SAIDA")));
    });
}

regras::Aba TF_Balanca::abaAtiva() const
{
    switch (PageControl1->currentIndex()) {
    case 0: return regras::Aba::Pendentes;
    case 1: return regras::Aba::Fechadas;
    default: return regras::Aba::Canceladas;
    }
}

// The flags of the category the selector shows (none while it shows nothing).
bool TF_Balanca::categoriaMostrada() const
{
    return !DBLookupComboBox2->text().isEmpty() && Q_Categoria->isActive() && !Q_Categoria->isEmpty();
}

regras::Categoria TF_Balanca::categoriaAtual() const
{
    regras::Categoria c;
    if (!categoriaMostrada())
        return c;
    c.confereFaturamento = regras::flag(Q_Categoria->value(QStringLiteral("CONFERE_FATURAMENTO")));
    c.controlePesagemParcial = regras::flag(Q_Categoria->value(QStringLiteral("UTILIZA_CTRL_PESAGEM_PARCIAL")));
    c.pesagemLocalEmbarque = regras::flag(Q_Categoria->value(QStringLiteral("PESAGEM_LOCAL_EMBARQUE")));
    return c;
}

int TF_Balanca::empresaSelecionada() const
{
    if (!Q_Empresa->isActive() || Q_Empresa->isEmpty() || DBLookupComboBox1->text().isEmpty())
        return 0;
    return Q_Empresa->value(QStringLiteral("CODIGO_EMPRESA")).toInt();
}

void TF_Balanca::FormShow()
{
    TCF_Balanca::FormShow();
    Q_Empresa->reopen();
    Q_Categoria->reopen();
    DBLookupComboBox1->setKeyValue(retornaEmpresa());
    DBLookupComboBox2->setKeyValue(0);
    const QDate hoje = retornaDataServidor().date();
    AdrockDateTimeEdit1->setValue(hoje.addDays(-7));
    AdrockDateTimeEdit2->setValue(hoje);
    {
        const QSignalBlocker semTroca(PageControl1);
        PageControl1->setCurrentIndex(int(regras::Aba::Pendentes));
    }
    carregaParametrosEstacao(empresaSelecionada());
    // listens on a connection of its own; none can be made: simply no notice
    aviso_->liga(DataModule_Library->Database1->session());
    B_LocalizaClick();
    CheckBox3->setVisible(retornaConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString() == QLatin1String("METODO_C"));
    btnCancela->setEnabled(abaAtiva() == regras::Aba::Fechadas);
    DBLookupComboBox1->setFocus();
}

// The station's parameters for this workstation and the given company; without a parameter
// record, the scale model of the selected company.
void TF_Balanca::carregaParametrosEstacao(const QVariant& empresaDasEstacoes)
{
    data::Connection& db = DataModule_Library->Database1->connection();
    scale::carregaParametrosBalanca(db, empresaDasEstacoes.toInt(), retornaNomeEstacao(), parametroPeriferico);
    if (parametroPeriferico.Parametrizado)
        return;
    Q_BalancaPec->close();
    Q_BalancaPec->setParam(QStringLiteral("codigo_empresa"), empresaSelecionada());
    Q_BalancaPec->open();
    if (!Q_BalancaPec->isEmpty())
        parametroPeriferico.Balanca = Q_BalancaPec->value(QStringLiteral("balanca")).toString().toUpper();
    Q_BalancaPec->close();
}

void TF_Balanca::FormClose()
{
    TCF_Balanca::FormClose();
    aviso_->desliga();
    for (JanelaDetalhePesagem** j : {&detalhe_, &detalheLocal_})
        if (*j) {
            delete (*j)->janela();
            *j = nullptr;
        }
    MainTable->close();
    Q_Empresa->close();
    Q_Categoria->close();
}

void TF_Balanca::B_LocalizaClick()
{
    TCF_Balanca::B_LocalizaClick();
    validaPeriodo();
    // what other stations change from now on is news to this list
    aviso_->setEmpresa(empresaSelecionada());
    aviso_->zera();
    MainTable->close();
    MainTable->setParam(QStringLiteral("CODIGO_EMPRESA"), empresaSelecionada());
    MainTable->setParam(QStringLiteral("DATA_INICIAL"), AdrockDateTimeEdit1->isEmpty() ? QVariant() : QVariant(AdrockDateTimeEdit1->date()));
    MainTable->setParam(QStringLiteral("DATA_FINAL"), AdrockDateTimeEdit2->isEmpty() ? QVariant() : QVariant(AdrockDateTimeEdit2->date()));
    MainTable->setParam(QStringLiteral("CATEGORIA_PESAGEM"),
                        categoriaMostrada() ? Q_Categoria->value(QStringLiteral("ID_CATEGORIA_PESAGEM")) : QVariant(0));
    MainTable->setParam(QStringLiteral("SITUACAO"), regras::situacao(abaAtiva()));
    MainTable->open();
    // a session made again after a lost connection has another server process: what it writes is
    // still this station's own
    aviso_->adicionaPidProprio(MainTable->connection().backendPid());

    const QVariant empresa = DBLookupComboBox1->keyValue();
    for (data::Dataset* q : {Q_ParametrosVenda, Q_Parametros}) {
        q->close();
        q->setParam(QStringLiteral("CODIGO_EMPRESA"), empresa);
        q->open();
    }

    const regras::Categoria categoria = categoriaAtual();
    setBotaoVisivel(btnLiberarDivergencia, regras::liberaDivergenciaVisivel(categoria));
    btnLiberarDivergencia->setEnabled(!MainTable->isEmpty()
                                      && regras::liberaDivergenciaHabilitadoNaBusca(MainTable->value(QStringLiteral("EXISTE_DIVERGENCIA"))));
    aplicaColunas();
    aplicaBotoesDaAba();
    b_excel->setEnabled(!MainTable->isEmpty());
}

// A date of the range that is empty or no date would list nothing without a word: it is refused,
// with the focus on it (the list is left as it was).
void TF_Balanca::validaPeriodo()
{
    const std::pair<ui::DateEdit*, bool> datas[] = {{AdrockDateTimeEdit1, true}, {AdrockDateTimeEdit2, false}};
    for (const auto& [editor, inicial] : datas) {
        QString mensagem;
        if (editor->isEmpty())
            mensagem = inicial ? tr("Informe a data inicial da pesquisa.") : tr("Informe a data final da pesquisa.");
        else if (!editor->date().isValid())
            mensagem = (inicial ? tr("A data inicial \"%1\" não é uma data válida.") : tr("A data final \"%1\" não é uma data válida."))
                           .arg(editor->text().trimmed());
        if (mensagem.isEmpty())
            continue;
        ui::warning(mensagem);
        editor->setFocus(Qt::OtherFocusReason);
        editor->selectAll();
        ui::abort();
    }
}

void TF_Balanca::aplicaColunas()
{
    const regras::ColunasVisiveis v = regras::colunasVisiveis(categoriaAtual());
    cxGridPendentesDBPendentes->setColumnVisible(QStringLiteral("PENDENTE_SAIDA"), v.saidaPendente);
    cxGridPendentesDBPendentes->setColumnVisible(QStringLiteral("STATUS_VEICULO"), v.statusVeiculo);
    cxGridDBFechadas->setColumnVisible(QStringLiteral("PESO_CARREGADO"), v.pesoCarregado);
    cxGridDBFechadas->setColumnVisible(QStringLiteral("DIFERENCA_CARGA"), v.pesoCarregado);
}

// The tab's commands: Exclui on the pending tab only (with a row and the delete right, as the
// template says), Cancela on the closed tab only; each menu item and key follows its button.
void TF_Balanca::aplicaBotoesDaAba()
{
    const regras::BotoesDaAba b = regras::botoesDaAba(abaAtiva());
    const bool vazio = !MainTable->isActive() || MainTable->isEmpty();
    B_Exclui->setEnabled(b.exclui && !vazio && !noDelete());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    btnCancela->setEnabled(b.cancela);
}

void TF_Balanca::Ativa_Desativa_Botoes()
{
    TCF_Balanca::Ativa_Desativa_Botoes();
    aplicaBotoesDaAba();
}

// A tab change searches again, unless a detail window is editing the current row: the search would
// reopen MainTable under it. The tab then takes effect when the window has returned (B_NovoClick,
// B_AlteraClick).
void TF_Balanca::PageControl1Change()
{
    if (detalheAberto())
        return;
    B_LocalizaClick();
    aplicaBotoesDaAba();
}

bool TF_Balanca::detalheAberto() const
{
    for (JanelaDetalhePesagem* j : {detalhe_, detalheLocal_})
        if (j && j->janela()->isVisible())
            return true;
    return false;
}

void TF_Balanca::mostraAba(QWidget* aba)
{
    const QSignalBlocker semBusca(PageControl1);
    PageControl1->setCurrentWidget(aba);
}

void TF_Balanca::DBLookupComboBox1CloseUp()
{
    B_LocalizaClick();
    // the station's parameters stay those of the session's company
    carregaParametrosEstacao(retornaEmpresa());
}

void TF_Balanca::MainTableAfterOpen()
{
    TCF_Balanca::MainTableAfterOpen();
    const QString milhar = QStringLiteral(",0");
    for (const char* campo : {"Peso Bruto (Kg)", "Peso Bruto Parcial (Kg)", "Tara (Kg)", "Líquido (Kg)"})
        MainTable->setDisplayFormat(QString::fromUtf8(campo), milhar);
    for (const char* campo : {"UMIDADE", "ARD_AVAR", "IMPUREZA", "ESVERDEADO"})
        MainTable->setDisplayFormat(QLatin1String(campo), QStringLiteral("##,###,##0.00"));
    for (const char* campo : {"TARA_VEICULO", "DIFERENCA_TARA"})
        MainTable->setDisplayFormat(QLatin1String(campo), QStringLiteral("###,##0.0"));
    for (const char* campo : {"PESO_CARREGADO", "DIFERENCA_CARGA"})
        MainTable->setDisplayFormat(QLatin1String(campo), QStringLiteral("##,###,##0.0"));
}

void TF_Balanca::MainTableAfterScroll()
{
    TCF_Balanca::MainTableAfterScroll();
    if (MainTable->isEmpty())
        return;
    SpeedButton11->setEnabled(regras::ticketHabilitado(MainTable->value(QStringLiteral("Líquido (Kg)"))));
    btnLiberarDivergencia->setEnabled(regras::liberaDivergenciaHabilitado(MainTable->value(QStringLiteral("CONFERE_FATURAMENTO")),
                                                                          MainTable->value(QStringLiteral("EXISTE_DIVERGENCIA"))));
    if (detalheLocal_ && detalheLocal_->janela()->isVisible())
        detalheLocal_->linhaDoRegistroMudou();
}

// The loading-site flag follows the category shown, or the listed row when none is.
void TF_Balanca::Q_CategoriaAfterScroll()
{
    if (categoriaMostrada())
        pesagem_local_Embarque = regras::flag(Q_Categoria->value(QStringLiteral("PESAGEM_LOCAL_EMBARQUE")));
    else if (MainTable->isActive() && !MainTable->isEmpty())
        pesagem_local_Embarque = regras::flag(MainTable->value(QStringLiteral("PESAGEM_LOCAL_EMBARQUE")));
}

void TF_Balanca::Q_ParametrosVendaAfterOpen()
{
    for (const char* campo : {"PESO_MINIMO_BALANCAO", "PESO_MAXIMO_BALANCAO", "TARA_MINIMA_BALANCAO", "TARA_MAXIMA_BALANCAO"})
        Q_ParametrosVenda->setDisplayFormat(QLatin1String(campo), QStringLiteral("##,##0"));
}

void TF_Balanca::Q_PesoTipoFrotaAfterOpen()
{
    for (const char* campo : {"PESO_MAXIMO_FROTA_BALANCAO", "PESO_MINIMO_FROTA_BALANCAO"})
        Q_PesoTipoFrota->setDisplayFormat(QLatin1String(campo), QStringLiteral("##,##0"));
}

// The detail window serving pesagem_local_Embarque's kind of category.
JanelaDetalhePesagem* TF_Balanca::detalheServindo()
{
    JanelaDetalhePesagem* j = pesagem_local_Embarque == 1 ? detalheLocal_ : detalhe_;
    if (!j)
        ui::abort();
    return j;
}

JanelaDetalhePesagem* TF_Balanca::detalheDaLinha() const
{
    const bool local = MainTable->isActive() && !MainTable->isEmpty()
                       && regras::flag(MainTable->value(QStringLiteral("PESAGEM_LOCAL_EMBARQUE"))) == 1;
    return local ? detalheLocal_ : detalhe_;
}

void TF_Balanca::B_NovoClick()
{
    if (!categoriaMostrada()) {
        ui::error(tr("É necessário selecionar a Categoria !"));
        return;
    }
    Q_CategoriaAfterScroll();
    detalheServindo()->NovoRegistro(*MainTable);
    PageControl1Change();   // the tab the window asked for, searched
}

void TF_Balanca::B_AlteraClick()
{
    TCF_Balanca::B_AlteraClick();
    if (!MainTable->isActive() || MainTable->isEmpty())
        return;
    Q_CategoriaAfterScroll();   // the category shown, or the row's
    detalheServindo()->AlteraRegistro(*MainTable);
    PageControl1Change();   // the tab the window asked for, searched
}

void TF_Balanca::B_ExcluiClick()
{
    TCF_Balanca::B_ExcluiClick();
    // only a pending weighing is deleted, whichever way the command came (button, Ctrl+Delete)
    if (!regras::botoesDaAba(abaAtiva()).exclui || !MainTable->isActive() || MainTable->isEmpty())
        return;
    Q_CategoriaAfterScroll();   // the category shown, or the row's
    detalheServindo()->ExcluiRegistro(*MainTable, true, 0);
}

// --- tickets, list report and export ------------------------------------------------------------

void TF_Balanca::SpeedButton11Click()
{
    if (!MainTable->isActive() || MainTable->isEmpty())
        return;
    const QString layout = retornaConfiguracao(QStringLiteral("LAYOUT_TICKET_BALANCAO")).toString();
    if (layout == QLatin1String("LAYOUT_D") || layout == QLatin1String("LAYOUT_B") || layout == QLatin1String("LAYOUT_C"))
        imprimeTicketPagina(layout);
    else
        imprimeTicketMatricial();
}

void TF_Balanca::imprimeTicketPagina(const QString& layout)
{
    Q_Ticket->close();
    Q_Ticket->setParam(QStringLiteral("ID_PESAGEM"), MainTable->value(QString::fromUtf8("Número Pesagem")));
    Q_Ticket->open();
    ticket::Dados dados = ticket::lerDados(*Q_Ticket, Q_Empresa);
    dados.dataPesoBrutoLista = MainTable->value(QStringLiteral("Data Peso Bruto"));
    dados.dataTaraLista = MainTable->value(QStringLiteral("Data Tara"));
    dados.usuario = retornaUsuario();
    const trilha::Digitados digitados = trilha::digitados(MainTable->connection(), MainTable->value(QString::fromUtf8("Número Pesagem")));
    dados.brutoDigitado = digitados.bruto;
    dados.taraDigitado = digitados.tara;
    std::unique_ptr<impressao::Relatorio> relatorio;
    if (layout == QLatin1String("LAYOUT_D"))
        relatorio = std::make_unique<ticket::ppRLayout_D>(std::move(dados));
    else if (layout == QLatin1String("LAYOUT_B"))
        relatorio = std::make_unique<ticket::ppReport1>(std::move(dados));
    else
        relatorio = std::make_unique<ticket::ppReport2>(std::move(dados));
    TF_Preview preview(this);
    preview.Execute(*relatorio);
}

ticket::Matricial TF_Balanca::matricialDaLinha() const
{
    ticket::Matricial m;
    m.linha = ticket::linhaDe(*MainTable, MainTable->recNo());
    if (Q_Empresa->isActive() && !Q_Empresa->isEmpty())
        for (const char* campo : {"razao_empresa", "endereco", "cidade"})
            m.empresa.insert(QString::fromLatin1(campo), Q_Empresa->value(QString::fromLatin1(campo)));
    m.metodoC = retornaConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString() == QLatin1String("METODO_C");
    m.cabecalhoEmpresa = CheckBox3->isChecked();
    const trilha::Digitados digitados = trilha::digitados(MainTable->connection(), MainTable->value(QString::fromUtf8("Número Pesagem")));
    m.brutoDigitado = digitados.bruto;
    m.taraDigitado = digitados.tara;
    return m;
}

// The dot-matrix ticket: the printer is asked first (cancelling prints nothing); the job, with
// the header on each page, goes raw to it without freezing the window; the printer chosen is kept
// in the workstation's settings for the next ticket.
void TF_Balanca::imprimeTicketMatricial()
{
    QSettings ini(TDataModule_Library::arquivoConfiguracao(), QSettings::IniFormat);
    const QString chave = QStringLiteral("Ticket/impressora");
    const std::optional<impressao::Destino> destino = escolheImpressora(this, impressao::Destino::deTexto(ini.value(chave).toString()));
    if (!destino)
        return;
    const QByteArray job = ticket::ticketMatricial(matricialDaLinha());
    ui::semTravar(this, tr("Imprimindo o ticket..."), [&] { impressao::enviaBruto(job, *destino); });
    ini.setValue(chave, destino->paraTexto());
}

void TF_Balanca::B_PrintClick()
{
    TCF_Balanca::B_PrintClick();   // the template's list report: the register sets no grid for it
    TF_BalancaRelatorio relatorio(*this);
    TF_Preview preview(this);
    preview.Execute(relatorio);
}

void TF_Balanca::b_excelClick()
{
    if (!MainTable->isActive() || MainTable->isEmpty() || MainTable->recordCount() <= 0)
        return;
    exportaGridExcel(abaAtiva() == regras::Aba::Pendentes ? cxGridPendentesDBPendentes : cxGridDBFechadas);
}

// Cancels the current (closed) weighing when nothing downstream uses it: one transaction, only
// if the row is as it was listed and not cancelled yet; then the cancelled tab lists it.
void TF_Balanca::btnCancelaClick()
{
    if (!MainTable->isActive() || MainTable->isEmpty())
        return;
    const QVariant id = MainTable->value(QString::fromUtf8("Número Pesagem"));
    if (ui::message(tr("Confirma o cancelamento da Pesagem %1?").arg(text::formatGeneral(id.toDouble())), ui::Icon::Confirmation,
                    ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return;
    data::Connection& db = MainTable->connection();
    if (const std::optional<QString> recusa = regras::recusaCancelamento(db, id)) {
        ui::warning(*recusa);
        ui::abort();
    }
    {
        data::Transaction transacao(db);
        regras::cancelaPesagem(db, id, MainTable->value(QStringLiteral("VERSAO_LINHA")));
        transacao.commit();
    }
    {
        const QSignalBlocker semBusca(PageControl1);
        PageControl1->setCurrentIndex(int(regras::Aba::Canceladas));
    }
    aplicaBotoesDaAba();
    B_LocalizaClick();
}

// Releases the current row's loading divergence: a supervisor confirms with their own login and
// must hold the release right; the justification dialog writes the release and mails their
// superiors. The list is read again at the end, so the row loses its divergence mark.
void TF_Balanca::btnLiberarDivergenciaClick()
{
    if (btnLiberarDivergencia->isEnabled() && MainTable->isActive() && !MainTable->isEmpty())
        liberaDivergencia();
    B_LocalizaClick();
}

bool TF_Balanca::funcionarioLiberaDivergencia(const QString& usuario)
{
    Q_Funcionario->close();
    Q_Funcionario->setParam(QStringLiteral("USERNAME"), usuario);
    Q_Funcionario->open();
    if (regras::liberaCarregamentoDivergente(Q_Funcionario->isEmpty() ? QVariant()
                                                                      : Q_Funcionario->value(QStringLiteral("LIBERA_CARREGAMENTO_DIVERGENTE"))))
        return true;
    ui::warning(tr("Usuário sem permissão para Liberar Divergência de Peso!"));
    return false;
}

// The supervisor's login and right, the row's figures, and the justification dialog, which
// writes the release. Both dialogs are released when it ends, also when it fails.
void TF_Balanca::liberaDivergencia()
{
    std::unique_ptr<TF_LoginOrdemCompra> login(new TF_LoginOrdemCompra(this));
    login->exec();
    if (!login->conectou)
        return;
    const QString usuario = login->Edit1->text();
    if (!funcionarioLiberaDivergencia(usuario))
        return;
    const QVariant id = MainTable->value(QString::fromUtf8("Número Pesagem"));
    for (data::Dataset* q : {Q_Romaneio, Q_PesoTipoFrota}) {
        q->close();
        q->setParam(QStringLiteral("ID_PESAGEM"), id);
        q->open();
    }
    std::unique_ptr<TF_PesagemJustificativaDivergenciaCarregamento> dialogo(new TF_PesagemJustificativaDivergenciaCarregamento(this));
    justificativa::TDadosJustificativa& d = dialogo->dadosJustificativa;
    d.codigoEmpresa = numero(MainTable->value(QStringLiteral("CODIGO_EMPRESA")));
    d.tipo = QLatin1Char('P');
    d.placa = MainTable->value(QStringLiteral("Placa")).toString() + QStringLiteral(" / ")
              + MainTable->value(QStringLiteral("UF Placa")).toString();
    d.romaneio = Q_Romaneio->isEmpty() ? QString() : Q_Romaneio->value(QStringLiteral("ROMANEIO")).toString();
    d.idPesagem = numero(id);
    d.versaoPesagem = MainTable->value(QStringLiteral("VERSAO_LINHA"));
    // the weighing's difference once, by the rule the save wrote it with: net weight less the
    // shipped weight (the lists' stored differences summed counted it once per list)
    const double liquido = numero(MainTable->value(QString::fromUtf8("Líquido (Kg)")));
    const double expedido = pesoExpedidoDaLinha(id);
    d.pesagem1 = liquido;
    d.pesagem2 = expedido;
    d.diferenca = liquido - expedido;
    const bool parametros = Q_ParametrosVenda->isActive() && !Q_ParametrosVenda->isEmpty();
    if (!Q_PesoTipoFrota->isEmpty()) {
        d.limiteMaior = numero(Q_PesoTipoFrota->value(QStringLiteral("PESO_MAXIMO_FROTA_BALANCAO")));
        d.limiteMenor = numero(Q_PesoTipoFrota->value(QStringLiteral("PESO_MINIMO_FROTA_BALANCAO")));
    } else if (parametros) {
        d.limiteMaior = numero(Q_ParametrosVenda->value(QStringLiteral("PESO_MAXIMO_BALANCAO")));
        d.limiteMenor = numero(Q_ParametrosVenda->value(QStringLiteral("PESO_MINIMO_BALANCAO")));
    }
    d.usuario = usuario;
    d.consentimento = login->consentimento;
    d.strMensagem = QLatin1Char('"') + tr("Diferença de peso maior que o limite permitido") + QLatin1Char('"');
    dialogo->exec();
}

// The shipped weight by the detail window that serves the row (its own shipped-weight query);
// the register's query when there is no such window.
double TF_Balanca::pesoExpedidoDaLinha(const QVariant& idPesagem)
{
    if (JanelaDetalhePesagem* j = detalheDaLinha())
        return j->pesoTotalExpedido(idPesagem);
    Q_PesoRomaneio->close();
    Q_PesoRomaneio->setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    Q_PesoRomaneio->open();
    return Q_PesoRomaneio->isEmpty() ? 0.0 : numero(Q_PesoRomaneio->value(QStringLiteral("PESO_TOTAL_EXPEDIDO")));
}

// Defaults of a new weighing.
void TF_Balanca::MainTableAfterInsert()
{
    TCF_Balanca::MainTableAfterInsert();
    MainTable->setValue(QString::fromUtf8("Número Pesagem"), retornaSequencia(QStringLiteral("VALMO_PEC.SQ_PESAGEM")));
    MainTable->setValue(QStringLiteral("ID_CATEGORIA_PESAGEM"), Q_Categoria->value(QStringLiteral("ID_CATEGORIA_PESAGEM")));
    MainTable->setValue(QStringLiteral("CONFERE_FATURAMENTO"), Q_Categoria->value(QStringLiteral("CONFERE_FATURAMENTO")));
    MainTable->setValue(QStringLiteral("CODIGO_EMPRESA"), Q_Empresa->value(QStringLiteral("CODIGO_EMPRESA")));
    MainTable->setValue(QStringLiteral("DATA_CRIACAO"), text::dataHora(dataHoraLocal().date()));
    for (const char* campo : {"Peso Bruto (Kg)", "Peso Bruto Parcial (Kg)", "Tara (Kg)", "Líquido (Kg)"})
        MainTable->setValue(QString::fromUtf8(campo), 0.0);
    MainTable->setValue(QString::fromUtf8("Usuário"), retornaUsuario());
    for (const char* campo : {"UMIDADE", "ARD_AVAR", "IMPUREZA", "ESVERDEADO", "DIFERENCA_TARA", "TARA_VEICULO"})
        MainTable->setValue(QLatin1String(campo), 0.0);
}

// The checks before a post, in their order; the first that fails shows its message and stops it.
void TF_Balanca::MainTableBeforePost()
{
    TCF_Balanca::MainTableBeforePost();
    JanelaDetalhePesagem* detalhe = pesagem_local_Embarque == 1 ? detalheLocal_ : detalhe_;
    regras::DadosValidacao d;
    d.idPesagem = MainTable->value(QString::fromUtf8("Número Pesagem"));
    d.pesoBruto = MainTable->value(QStringLiteral("Peso Bruto (Kg)"));
    d.tara = MainTable->value(QStringLiteral("Tara (Kg)"));
    d.pesoBrutoAntigo = MainTable->oldValue(QStringLiteral("Peso Bruto (Kg)"));
    d.taraAntiga = MainTable->oldValue(QStringLiteral("Tara (Kg)"));
    d.justificativaEditavel = detalhe && detalhe->justificativaEditavel();
    d.justificativaTara = MainTable->value(QStringLiteral("JUSTIFICATIVA_TARA"));
    d.informaClassificacaoGraos = Q_Categoria->isActive() && !Q_Categoria->isEmpty()
                                  && regras::flag(Q_Categoria->value(QStringLiteral("INFORMA_CLASSIFICACAO_GRAOS"))) == 1;
    d.umidade = MainTable->value(QStringLiteral("UMIDADE"));
    d.ardAvar = MainTable->value(QStringLiteral("ARD_AVAR"));
    d.impureza = MainTable->value(QStringLiteral("IMPUREZA"));
    d.esverdeado = MainTable->value(QStringLiteral("ESVERDEADO"));
    d.confereFaturamento = MainTable->value(QStringLiteral("CONFERE_FATURAMENTO"));
    d.placa = MainTable->value(QStringLiteral("Placa")).toString();
    d.ufVisivel = detalhe && detalhe->ufVisivel();
    d.obrigatorioEntradaVeiculo = Q_Parametros->isActive() && !Q_Parametros->isEmpty()
                                      ? Q_Parametros->value(QStringLiteral("OBRIGATORIO_ENTRADA_VEICULO"))
                                      : QVariant();
    d.entradaVeiculo = MainTable->value(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"));
    d.codigoEmpresa = MainTable->value(QStringLiteral("CODIGO_EMPRESA"));
    const regras::ResultadoValidacao r = regras::validaPesagem(MainTable->connection(), d);
    if (r.ok())
        return;
    if (!r.mensagem.isEmpty())
        ui::message(r.mensagem, icone(r.tipo));
    if (r.falha == regras::Falha::JustificativaTara && detalhe)
        detalhe->focaJustificativa();
    ui::abort();
}

// After a post, inside the save's transaction: the load-list divergence, the release button and
// the tare notice.
void TF_Balanca::MainTableAfterPost()
{
    TCF_Balanca::MainTableAfterPost();
    // the load lists take the difference from the database whenever the net weight is written
    // changed, whichever weight changed it (a tare after the gross too): a trigger of the weighing
    // table computes it (pkg_pesagem.diferenca_carga, the figure the window shows) in the save
    btnLiberarDivergencia->setEnabled(regras::liberaDivergenciaHabilitado(MainTable->value(QStringLiteral("CONFERE_FATURAMENTO")),
                                                                          MainTable->value(QStringLiteral("EXISTE_DIVERGENCIA"))));
    JanelaDetalhePesagem* detalhe = pesagem_local_Embarque == 1 ? detalheLocal_ : detalhe_;
    if (detalheLocal_ && detalheLocal_->janela()->isVisible())
        detalheLocal_->linhaDoRegistroMudou();
    if (numero(MainTable->value(QStringLiteral("DIFERENCA_TARA"))) != 0 && detalhe && detalhe->justificativaEditavel())
        gerarNotify(numero(MainTable->value(QStringLiteral("TARA_VEICULO"))), numero(MainTable->value(QStringLiteral("Tara (Kg)"))),
                    numero(MainTable->value(QStringLiteral("DIFERENCA_TARA"))), QString());
}

// The weighing's items go first, in the delete's transaction.
void TF_Balanca::MainTableBeforeDelete()
{
    TCF_Balanca::MainTableBeforeDelete();
    regras::excluiItensPesagem(MainTable->connection(), MainTable->value(QString::fromUtf8("Número Pesagem")));
}

// The tare divergence notice, queued in the save's transaction.
void TF_Balanca::gerarNotify(double p_pesoVeiculo, double p_pesagemTara, double p_diferenca, const QString&)
{
    notificacao::Dados d;
    if (Q_ParametrosVenda->isActive() && !Q_ParametrosVenda->isEmpty()) {
        d.idAutoTexto = Q_ParametrosVenda->value(QStringLiteral("ID_AUTO_TEXTO_TARA_LOGISTICA"));
        d.destinatario = Q_ParametrosVenda->value(QStringLiteral("EMAIL_DEST_TARA_LOGISTICA"));
        d.assunto = Q_ParametrosVenda->value(QStringLiteral("ASSUNTO"));
        d.modelo = Q_ParametrosVenda->value(QStringLiteral("MENSAGEM"));
    }
    d.idPesagem = MainTable->value(QString::fromUtf8("Número Pesagem"));
    d.codigoEmpresa = MainTable->value(QStringLiteral("CODIGO_EMPRESA"));
    d.placa = MainTable->value(QStringLiteral("Placa")).toString();
    d.justificativa = MainTable->value(QStringLiteral("JUSTIFICATIVA_TARA"));
    d.taraVeiculo = p_pesoVeiculo;
    d.taraPesagem = p_pesagemTara;
    d.diferenca = p_diferenca;
    switch (notificacao::gerarNotify(MainTable->connection(), d, retornaUsuario().trimmed())) {
    case notificacao::Resultado::SemRemetente:
        ui::warning(notificacao::mensagemSemRemetente());
        ui::abort();
    case notificacao::Resultado::FalhaEnvio:
        ui::warning(notificacao::mensagemFalhaEnvio());
        break;
    default:
        break;
    }
}

void TF_Balanca::mostraAviso(int alteracoes)
{
    lblAviso->setVisible(alteracoes > 0);
    if (alteracoes > 0)
        lblAviso->setText(registro::AvisoOutrasEstacoes::textoAviso(alteracoes));
}
