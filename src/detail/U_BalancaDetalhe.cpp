#include "detail/U_BalancaDetalhe.h"

#include "detail/ConsultasDetalhe.h"
#include "detail/DialogoPorta.h"
#include "detail/RegrasCaptura.h"
#include "detail/VisorBalanca.h"
#include "dialogs/JustificativaLiberacao.h"
#include "dialogs/U_BalancaDetalheItemJustificativa.h"
#include "dialogs/U_LoginOrdemCompra.h"
#include "dialogs/U_TrilhaCaptura.h"
#include "framework/C_Global_Form5.h"
#include "host/U_Datamodule_Library.h"
#include "host/U_VALMO.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/text/FormatFloat.h"
#include "platform/widgets/Cores.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbControls.h"
#include "platform/widgets/DbLookupCombo.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "register/RegrasRegistro.h"
#include "scale/LigacaoBalanca.h"
#include "scale/Rotinas.h"
#include "scale/Texto.h"
#include "search/C_PesquisaGlobal5.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QLayout>
#include <QSerialPort>
#include <QStyle>
#include <QToolButton>

namespace {

using text::formatFloat;

const QString kMascaraPeso = QStringLiteral("###,###,##0.0");

using ui::corFundo;
using ui::corTexto;

} // namespace

TF_BalancaDetalhe::TF_BalancaDetalhe(TF_Balanca& registro)
    : TCF_BalancaDetalhe(registro.DS_MainTable, DataModule_Library->Database1->connection(), &registro)
    , registro_(registro)
{
    setObjectName(QStringLiteral("F_BalancaDetalhe"));
    ligacao_ = new scale::LigacaoBalanca(this);
    OnCommit = [this](bool exclusao) {
        if (!exclusao)
            gravaTrilha();
    };
    btnCapturas = criaBotaoBarra(ToolBar1, QStringLiteral("btnCapturas"), QString(), style()->standardIcon(QStyle::SP_FileDialogInfoView),
                                 acaoDe(ToolBar1, B_Sair));
    btnCapturas->setToolButtonStyle(B_Sair->toolButtonStyle());
    atalhoBotao(this, ToolBar1, btnCapturas, QKeySequence(Qt::CTRL | Qt::Key_H), QStringLiteral("Capturas1"));
    ui::onSignal(btnCapturas, &QToolButton::clicked, this,
                 [this] { TF_TrilhaCaptura::mostra(this, tabela().connection(), valor("Número Pesagem")); });
    btnCapturas->setText(tr("Capturas"));
    btnCapturas->setToolTip(tr("Capturas de peso registradas da pesagem (Ctrl+H)"));
    btnCapturas->setAccessibleName(tr("Capturas"));
    Q_UF->setLines(detalhe::sqlUf());
    Q_PesoRomaneio = new data::Dataset(DataModule_Library->Database1->connection());

    visor_ = new detalhe::VisorBalanca(ligacao_, lblPesoBruto, this);

    ui::onSignal(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    ui::onSignal(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    ui::onSignal(Spd_Bruto, &QToolButton::clicked, this, [this] { Spd_BrutoClick(); });
    ui::onSignal(Spd_Tara, &QToolButton::clicked, this, [this] { Spd_TaraClick(); });
    ui::onSignal(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    ui::onSignal(btnControleVeiculo, &QToolButton::clicked, this, [this] { btnControleVeiculoClick(); });
    DBEdit1->OnExit = [this] { DBEdit1Exit(); };
    edtControleVeiculo->OnExit = [this] { edtControleVeiculoExit(); };
    DBEdit2->OnExit = [this] { DBEdit2Exit(); };
    DBEdit3->OnEnter = [this] { DBEdit3Enter(); };
    DBEdit3->OnExit = [this] { DBEdit3Exit(); };
    cmbUF->installEventFilter(this);
    ui::onSignal(cmbUF, &ui::DbLookupCombo::closeUp, this, [this] { cmbUFExit(); });

    // F3 in the gate entry: its search
    F3_ = new QAction(edtControleVeiculo);
    F3_->setShortcut(QKeySequence(Qt::Key_F3));
    F3_->setShortcutContext(Qt::WidgetShortcut);
    edtControleVeiculo->addAction(F3_);
    ui::onSignal(F3_, &QAction::triggered, this, [this] {
        if (btnControleVeiculo->isEnabled())
            btnControleVeiculoClick();
    });
    // the trip panel
    F_BalancaDetalheItem = new TF_BalancaDetalheItem(this);
    Q_PesagemItem->afterOpen = [this](data::Dataset&) { Q_PesagemItemAfterOpen(); };
    Q_PesagemItem->afterInsert = [this](data::Dataset&) { Q_PesagemItemAfterInsert(); };
    Q_PesagemItem->beforePost = [this](data::Dataset&) { Q_PesagemItemBeforePost(); };
    Q_PesagemItem->afterPost = [this](data::Dataset&) { Q_PesagemItemAfterPost(); };
    Q_PesagemItem->afterScroll = [this](data::Dataset&) { Q_PesagemItemAfterScroll(); };
    ui::onSignal(btnInserirPesagens, &QToolButton::clicked, this, [this] { btnInserirPesagensClick(); });
    ui::onSignal(btnAlterarPesagens, &QToolButton::clicked, this, [this] { btnAlterarPesagensClick(); });
    ui::onSignal(btnLiberarDivergencia, &QToolButton::clicked, this, [this] { btnLiberarDivergenciaClick(); });
    // Ctrl+L: the release by keyboard (the button has no mnemonic of its own)
    atalhoBotao(this, ToolBar1, btnLiberarDivergencia, QKeySequence(Qt::CTRL | Qt::Key_L), QStringLiteral("LiberarDivergencia1"));
    ui::onSignal(grdPesagens, &ui::DbGrid::rowDoubleClicked, this, [this] {
        if (pnlItens->isEnabled() && btnAlterarPesagens->isEnabled())
            btnAlterarPesagensClick();
    });
    // grdPesagensDBBandedTableView1CustomDrawCell: the selected row white on dark blue, a divergent
    // trip in red, the others black
    grdPesagens->gridModel()->setCellStyle([this](int row, int, bool focused) {
        ui::CellStyle c;
        if (focused) {
            c.background = QColor(10, 36, 106);
            c.foreground = QColor(Qt::white);
            return c;
        }
        const int col = Q_PesagemItem->fieldIndex(QStringLiteral("DIVERGENTE"));
        const bool divergente = col >= 0 && Q_PesagemItem->value(row, col).toDouble() != 0;
        c.foreground = divergente ? QColor(Qt::red) : QColor(Qt::black);
        return c;
    });

    TF_BalancaDetalhe::retranslateUi();
    mostraSemLeitura();
}

TF_BalancaDetalhe::~TF_BalancaDetalhe()
{
    delete Q_PesoRomaneio;
}

QString TF_BalancaDetalhe::textoSemLeitura()
{
    return tr("Sem leitura");
}

QString TF_BalancaDetalhe::textoSemLigacao()
{
    return tr("Sem ligação com a balança");
}

void TF_BalancaDetalhe::retranslateUi()
{
    TCF_BalancaDetalhe::retranslateUi();
    if (visor_)
        visor_->retraduz();
}

data::Dataset& TF_BalancaDetalhe::tabela() const
{
    return *registro_.MainTable;
}

QVariant TF_BalancaDetalhe::valor(const char* campo) const
{
    return tabela().value(QString::fromUtf8(campo));
}

double TF_BalancaDetalhe::peso(const char* campo) const
{
    const QVariant v = valor(campo);
    return v.isNull() ? 0.0 : v.toDouble();
}

void TF_BalancaDetalhe::editando()
{
    if (!tabela().isEditing())
        tabela().edit();
}

void TF_BalancaDetalhe::grava(const char* campo, const QVariant& v)
{
    editando();
    tabela().setValue(QString::fromUtf8(campo), v);
}

double TF_BalancaDetalhe::Numero() const
{
    return ligacao_->numero();
}

bool TF_BalancaDetalhe::justificativaEditavel() const
{
    return !edtJustificativa->isReadOnly();
}

bool TF_BalancaDetalhe::ufVisivel() const
{
    return !cmbUF->isHidden();
}

void TF_BalancaDetalhe::focaJustificativa()
{
    if (edtJustificativa->isEnabled() && !edtJustificativa->isHidden())
        edtJustificativa->setFocus(Qt::OtherFocusReason);
}

// ---- the live display -----------------------------------------------------------------------

void TF_BalancaDetalhe::mostraSemLeitura()
{
    visor_->semLeitura();
}

// ---- show, activate, close ------------------------------------------------------------------

void TF_BalancaDetalhe::FormShow()
{
    TCF_BalancaDetalhe::FormShow();
    trilha_.limpa();
    data::Connection& db = tabela().connection();
    Q_UF->reopen();
    Label11->setText(formatFloat(0, kMascaraPeso));
    Label10->setText(formatFloat(0, kMascaraPeso));
    Q_PesoRomaneio->close();
    Q_PesoRomaneio->setLines(registro_.Q_PesoRomaneio->lines());
    arquivo_balancao = retornaConfiguracao(QStringLiteral("arquivo_balancao"));
    setBotaoVisivel(SpeedButton3, verificaRoleUsuario(QStringLiteral("VALMO_ADMIN"))
                                      || maiusculasAscii(retornaUsuario()) == QLatin1String("VALMO"));

    const QVariant categoria = valor("ID_CATEGORIA_PESAGEM");
    const detalhe::FlagsCategoria flags = detalhe::flagsCategoria(db, categoria);
    const captura::Paineis p = captura::paineisDoLayout(retornaConfiguracao(QStringLiteral("LAYOUT_TICKET_BALANCAO")).toString(),
                                                        flags.graos, flags.docControle,
                                                        regras::flag(valor("CONFERE_FATURAMENTO")));
    auto aplica = [](QWidget* w, const std::optional<bool>& v) {
        if (v)
            w->setVisible(*v);
    };
    aplica(PnlDetalhes, p.detalhes);
    aplica(pnlDadosAdicionais, p.adicionais);
    aplica(pnlDadosClassificacaoGraos, p.graos);
    aplica(pnlDocumentoControle, p.documento);
    aplica(PnlTaraVeiculo, p.taraVeiculo);

    const detalhe::Permissoes permissoes = detalhe::permissoesUsuario(db, categoria);
    PERMITE_ALTERAR_PESO_BALANCAO = permissoes.encontrada ? permissoes.alterarPeso : 0;
    PERMITE_CONFERIR_PESAGEM = permissoes.encontrada ? permissoes.conferir : 0;
    const bool digita = PERMITE_ALTERAR_PESO_BALANCAO == 1;
    // read once a showing: the weight edits follow it at every activation and weight change
    estorna_ = permiteEstornarPeso();
    adrock_peso_bruto->setVisible(digita);
    adrock_tara->setVisible(digita);
    DBText4->setVisible(!digita);
    DBText3->setVisible(!digita);
    conferirBruto_ = flags.conferirBruto == 1;
    conferirTara_ = flags.conferirTara == 1;

    const bool link = arquivo_balancao.isNull();
    for (QWidget* w : std::initializer_list<QWidget*>{pnlVisorPesagem, Label21, lblPesoBruto})
        w->setEnabled(link);
    visor_->reinicia();
    if (link)
        abreComunicacaoBalanca();
    ligacao_->zeraNumero();

    // a closed weighing opened for change takes no new weight
    const bool fechada = tabela().state() == data::Dataset::State::Edit && peso("Peso Bruto (Kg)") != 0 && peso("Tara (Kg)") != 0;
    SpeedButton1->setEnabled(!fechada);
    SpeedButton2->setEnabled(!fechada);
    diferenca_peso(peso("Líquido (Kg)"), valor("Número Pesagem"));

    if (detalhe::codigoPais(db, valor("CODIGO_EMPRESA")).toInt() == 55)
        aplicaMascaraPlaca(QStringLiteral("AAA 9N99"));   // "LLL 0A00"
    if (cmbUF->isEnabled() && !cmbUF->isHidden())
        cmbUF->setFocus(Qt::OtherFocusReason);
    taraVeiculoOld = peso("Tara (Kg)");
    vValidaVeiculo = retornaConfiguracao(QStringLiteral("UTILIZA_VALIDACAO_CARGA_EXPED")).toDouble();
    // no tare of this edit has been checked yet: the memo asks for nothing until one is (a memo
    // left writable by the last truck would refuse this one's save, or queue a notice for it)
    abreJustificativa(false);

    bloqueada_ = regras::flag(valor("CANCELADO")) == 1 || !valor("DATA_SAIDA_CONTROLE").toString().trimmed().isEmpty();
    viagemMaisNova_.reset();
    const bool parcial = registro_.Q_Categoria->isActive() && !registro_.Q_Categoria->isEmpty()
                         && regras::flag(registro_.Q_Categoria->value(QStringLiteral("UTILIZA_CTRL_PESAGEM_PARCIAL"))) == 1;
    setBotaoVisivel(btnLiberarDivergencia, parcial);
    pnlItemPesagem->setVisible(parcial);
    if (parcial)
        reabreItens();
    else
        Q_PesagemItem->close();

    ajustaAltura();

    for (QWidget* w : std::initializer_list<QWidget*>{Panel10, pnlPesagens, pnlDadosAdicionais, pnlDocumentoControle, pnlItemPesagem})
        habilitaComponentes(w, !bloqueada_);
    // new trips only while the weighing lacks its gross weight or its tare
    pnlItens->setEnabled(!bloqueada_ && !(peso("Peso Bruto (Kg)") != 0 && peso("Tara (Kg)") != 0));
    // switching the panels on turns every control in them on: the rights and the weighing's state
    // decide again (a closed weighing keeps its weight buttons off)
    if (fechada) {
        SpeedButton1->setEnabled(false);
        SpeedButton2->setEnabled(false);
    }
    aplicaConferencia();
    aplicaEdicaoPesos();

    aplicaMascaraPlaca(scale::mascaraPlacaQt(valor("UF Placa").toString(), QString()));
}

// The conference panel by the user's right and the category's flags, on a weighing open to changes.
void TF_BalancaDetalhe::aplicaConferencia()
{
    const std::initializer_list<QWidget*> conferencia{Pnl_Conferencia, Spd_Bruto, Spd_Tara, EdtBrutoConferencia,
                                                      EdtTaraConferencia, MemoObsConferencia};
    if (!bloqueada_ && PERMITE_CONFERIR_PESAGEM != 0 && (conferirBruto_ || conferirTara_)) {
        Pnl_Conferencia->setEnabled(true);
        Spd_Bruto->setEnabled(conferirBruto_);
        EdtBrutoConferencia->setEnabled(conferirBruto_);
        Spd_Tara->setEnabled(conferirTara_);
        EdtTaraConferencia->setEnabled(conferirTara_);
    } else {
        for (QWidget* w : conferencia)
            w->setEnabled(false);
    }
}

// The weight edits: the typing right, the weighing's state and, for replacing a weight, the
// reversal right (captura::pesoDigitavel); under trips, also what the newest trip leaves open.
void TF_BalancaDetalhe::aplicaEdicaoPesos()
{
    if (!registro_.MainTable || !tabela().isActive() || tabela().isEmpty())
        return;
    const bool digita = PERMITE_ALTERAR_PESO_BALANCAO == 1;
    const itens::EdicaoPesos viagens = pnlItemPesagem->isHidden() ? itens::EdicaoPesos{}
                                                                   : itens::edicaoPesos(viagemMaisNova_, PERMITE_ALTERAR_PESO_BALANCAO);
    editavel(DBEdit2, captura::pesoDigitavel(digita, bloqueada_, peso("Peso Bruto (Kg)"), estorna_) && viagens.bruto);
    editavel(DBEdit3, captura::pesoDigitavel(digita, bloqueada_, peso("Tara (Kg)"), estorna_) && viagens.tara);
}

// An edit of a weight: writable with the window colour, or read-only with the menu colour.
void TF_BalancaDetalhe::editavel(ui::DbEdit* e, bool sim)
{
    e->setReadOnly(!sim);
    e->setEnabled(sim);
    corFundo(e, QApplication::palette().color(sim ? QPalette::Base : QPalette::Button));
}

// A memo that asks for a justification is always on screen: a layout that left the tare panel
// hidden shows it now, or the save could never be made.
void TF_BalancaDetalhe::abreJustificativa(bool sim)
{
    if (sim && !edtJustificativa->isVisibleTo(this)) {
        for (QWidget* w = edtJustificativa->parentWidget(); w && w != this; w = w->parentWidget())
            if (w->isHidden())
                w->show();
        ajustaAltura();
    }
    edtJustificativa->setReadOnly(!sim);
    corFundo(edtJustificativa, QApplication::palette().color(sim ? QPalette::Base : QPalette::Button));
}

void TF_BalancaDetalhe::ajustaAltura()
{
    int altura = kAlturaVisor + kAlturaPesagens + kAlturaPanel10 + 67;
    if (!PnlTaraVeiculo->isHidden())
        altura += kAlturaTaraVeiculo;
    if (!pnlDadosAdicionais->isHidden())
        altura += kAlturaAdicionais;
    if (!pnlDadosClassificacaoGraos->isHidden())
        altura += kAlturaGraos;
    if (!pnlDocumentoControle->isHidden())
        altura += kAlturaDocumento;
    if (!pnlItemPesagem->isHidden())
        altura += kAlturaItens;
    // the layouts take in the panels shown and hidden just now before the window shrinks to them
    PnlDetalhes->layout()->activate();
    corpo()->layout()->activate();
    layout()->activate();
    resize(width(), altura);
}

void TF_BalancaDetalhe::aplicaMascaraPlaca(const QString& mascara)
{
    DBEdit1->setMascara(mascara);
}

void TF_BalancaDetalhe::FormActivate()
{
    TCF_BalancaDetalhe::FormActivate();
    if (!registro_.MainTable || !tabela().isActive() || tabela().isEmpty())
        return;
    atualizaBotoesPeso(2);
}

// Cancel in the close question keeps the window as it was: the same row still being edited, the
// scale link open, the register untouched. Only a window that really closes lets go of the link
// and tells the register which tab to show; the register searches once the window is gone.
bool TF_BalancaDetalhe::FormClose()
{
    if (!TCF_BalancaDetalhe::FormClose())
        return false;
    if (arquivo_balancao.isNull())
        ligacao_->fecha();
    mostraSemLeitura();
    // the tab where the weighing now is: closed with both weights, else pending
    if (tabela().isActive() && !tabela().isEmpty())
        registro_.mostraAba(peso("Peso Bruto (Kg)") != 0 && peso("Tara (Kg)") != 0 ? registro_.TabSheet2 : registro_.TabSheet1);
    DBEdit1->setMascara(QString());
    return true;
}

void TF_BalancaDetalhe::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous()) {
        ligacao_->fecha();
        mostraSemLeitura();
    }
    TCF_BalancaDetalhe::hideEvent(event);
}

void TF_BalancaDetalhe::B_GravaClick()
{
    TCF_BalancaDetalhe::B_GravaClick();
    if (tabela().isActive() && !tabela().isEmpty() && peso("Peso Bruto (Kg)") > 0 && peso("Tara (Kg)") > 0)
        atualizaBotoesPeso(2);
}

void TF_BalancaDetalhe::B_NovoClick()
{
    TCF_BalancaDetalhe::B_NovoClick();
    SpeedButton1->setEnabled(true);
    SpeedButton2->setEnabled(true);
}

void TF_BalancaDetalhe::SpeedButton3Click()
{
    if (registro_.parametroPeriferico.balancaComunicacao != QLatin1String("S"))
        return;
    scale::ComPort& porta = ligacao_->comPort();
    scale::fechaPortaBalanca(&porta);
    if (!DialogoPorta::configura(porta, this))
        return;
    if (!registro_.parametroPeriferico.Parametrizado)
        scale::salvaConfiguracaoPorta(porta, QString(), QStringLiteral("PORT.INI"));
    scale::abrePortaBalanca(porta, registro_.parametroPeriferico);
}

void TF_BalancaDetalhe::abreComunicacaoBalanca()
{
    ligacao_->abre(registro_.parametroPeriferico, tabela().connection());
}

// ---- permissions and invoices ---------------------------------------------------------------

// The reversal right of the user at the station (not of the user recorded on the weighing, who
// may be someone else with more rights).
bool TF_BalancaDetalhe::permiteEstornarPeso()
{
    return detalhe::permiteEstornarPeso(tabela().connection(), valor("ID_CATEGORIA_PESAGEM"), retornaUsuario());
}

void TF_BalancaDetalhe::exigePermissaoEstorno()
{
    if (permiteEstornarPeso())
        return;
    ui::warning(captura::mensagemSemPermissaoEstorno(valor("ID_CATEGORIA_PESAGEM"), valor("Categoria Pesagem").toString()));
    ui::abort();
}

void TF_BalancaDetalhe::recusaSeFaturada(const QVariant& idPesagem)
{
    if (!romaneioFaturado(idPesagem))
        return;
    ui::information(regras::mensagemPesagemFaturada(idPesagem));
    ui::abort();
}

bool TF_BalancaDetalhe::romaneioFaturado(const QVariant& idPesagem)
{
    return regras::romaneioFaturado(tabela().connection(), idPesagem);
}

// ---- plate and gate entry -------------------------------------------------------------------

void TF_BalancaDetalhe::DBEdit1Exit()
{
    const QVariant placa = valor("Placa");
    if (placa.isNull())
        return;
    const detalhe::Veiculo v = detalhe::consultaPlaca(tabela().connection(), placa.toString(), valor("UF Placa").toString());
    // a value the user changed in this edit is kept; an empty one, or one still as loaded, is replaced
    auto preenche = [this](const char* campo, const QVariant& novo) {
        const QString nome = QString::fromUtf8(campo);
        const QVariant atual = tabela().value(nome);
        if (atual.toString().isEmpty() || atual == tabela().oldValue(nome))
            grava(campo, novo);
    };
    if (!v.encontrado) {
        grava("TARA_VEICULO", 0.0);
        grava("MARCA_CAMINHAO", QVariant());
        grava("TRANSPORTADORA", QVariant());
        grava("MOTORISTA", QVariant());
        return;
    }
    if (!v.ativo) {
        ui::information(tr("Veículo encontra-se Inativo no sistema. Verifique!"));
        grava("Placa", QVariant());
        grava("TARA_VEICULO", 0.0);
        cmbUF->setFocus(Qt::OtherFocusReason);
        return;
    }
    grava("TARA_VEICULO", v.tara.isNull() ? QVariant(0.0) : v.tara);
    preenche("MARCA_CAMINHAO", v.marca);
    preenche("TRANSPORTADORA", v.proprietario);
    preenche("MOTORISTA", v.motorista);
}

void TF_BalancaDetalhe::cmbUFExit()
{
    aplicaMascaraPlaca(scale::mascaraPlacaQt(valor("UF Placa").toString(), QString()));
}

bool TF_BalancaDetalhe::eventFilter(QObject* o, QEvent* e)
{
    if (o == cmbUF && e->type() == QEvent::FocusOut)
        ui::guarded([this] { cmbUFExit(); });
    return TCF_BalancaDetalhe::eventFilter(o, e);
}

void TF_BalancaDetalhe::btnControleVeiculoClick()
{
    if (valor("Placa").toString().trimmed().isEmpty()) {
        ui::warning(tr("Informe a placa!"));
        ui::abort();
    }
    edtControleVeiculo->setFocus(Qt::OtherFocusReason);
    QVariantMap parametros;
    parametros.insert(QStringLiteral("PLACA"), valor("Placa").toString());
    parametros.insert(QStringLiteral("CODIGO_EMPRESA"), valor("CODIGO_EMPRESA"));
    parametros.insert(QStringLiteral("ID_PESAGEM"), valor("Número Pesagem"));
    const QVariant escolhido = F_PesquisaGlobal5->Open(detalhe::sqlPesquisaControle().join(QLatin1Char('\n')), 1, 2, 3,
                                                       pgWordSearch, QString(), parametros);
    if (escolhido.isNull())
        return;
    grava("SEQUENCIAL_CONTROLE_VEICULO", escolhido);
    edtControleVeiculoExit();
}

void TF_BalancaDetalhe::edtControleVeiculoExit()
{
    const QString texto = edtControleVeiculo->text().trimmed();
    if (texto.isEmpty() || texto == QLatin1String("0")) {
        if (tabela().isEditing())
            grava("DESCRICAO_CONTROLE", QVariant());
        return;
    }
    const std::optional<QString> descricao =
        detalhe::descricaoControle(tabela().connection(), valor("SEQUENCIAL_CONTROLE_VEICULO"), valor("Número Pesagem"));
    if (!descricao) {
        ui::warning(tr("Controle de Veículo não cadastrado no Sistema!"));
        grava("DESCRICAO_CONTROLE", QVariant());
        ui::abort();
    }
    grava("DESCRICAO_CONTROLE", *descricao);
}

// ---- weights --------------------------------------------------------------------------------

// The weight a capture or a conference takes: the link's last stable weight, or the weight
// file's. A missing file is refused with its message; a file that could not be read is gone and
// gives nothing (the field keeps what it had).
std::optional<double> TF_BalancaDetalhe::pesoCapturado()
{
    if (arquivo_balancao.isNull()) {
        // never a weight older than the one on display: a moving scale is waited for
        if (ligacao_->ultimaEstavel() == false) {
            ui::warning(captura::mensagemPesoInstavel());
            ui::abort();
        }
        return Numero();
    }
    const QString arquivo = arquivo_balancao.toString();
    const captura::PesoArquivo lido = captura::lePesoArquivo(arquivo);
    if (lido.situacao == captura::Arquivo::NaoEncontrado) {
        ui::warning(captura::mensagemArquivoNaoEncontrado(arquivo));
        ui::abort();
    }
    if (lido.situacao == captura::Arquivo::Lido)
        return lido.peso;
    return std::nullopt;
}

// The weight from the file or the link into campoPeso, with the capture's date and time: the one
// typed in the date editor when the user may type weights and did, else the server's clock. A
// weight file that could not be read changes nothing (false).
bool TF_BalancaDetalhe::registraCaptura(const char* campoPeso, const char* campoData, const char* campoHora)
{
    const std::optional<double> lido = pesoCapturado();
    if (!lido)
        return false;
    grava(campoPeso, *lido);
    const QString nome = QString::fromUtf8(campoPeso);
    anotaCaptura(nome == QLatin1String("Tara (Kg)")                  ? trilha::Peso::Tara
                 : nome == QLatin1String("Peso Bruto Parcial (Kg)") ? trilha::Peso::BrutoParcial
                                                                    : trilha::Peso::Bruto,
                 *lido);
    const QDateTime servidor = retornaDataServidor();
    const QVariant digitada = valor(campoData);
    const bool usaDigitada = PERMITE_ALTERAR_PESO_BALANCAO == 1 && !digitada.isNull()
                             && tabela().isFieldModified(QString::fromUtf8(campoData));
    grava(campoData, usaDigitada ? digitada : QVariant(servidor));
    grava(campoHora, servidor.toString(QStringLiteral("HH:mm")));
    return true;
}

void TF_BalancaDetalhe::capturaPeso(bool bruto)
{
    exigePermissaoEstorno();
    atualizaBotoesPeso(bruto ? 0 : 1);
    const QVariant id = valor("Número Pesagem");
    recusaSeFaturada(id);
    // the date editors write what is typed in them before they are compared
    if (auto* link = dynamic_cast<data::DataLink*>(focusWidget()))
        link->updateData();
    // The order of the capture dates guards a reversal (a weight captured again): the weight
    // taken later goes first. A first capture of either weight is never refused, since its date
    // editor is still empty and would read as earlier than the other weight's capture.
    const QDateTime dataTara = valor("Data Tara").toDateTime();
    const QDateTime dataBruto = valor("Data Peso Bruto").toDateTime();
    const bool estorno = peso(bruto ? "Peso Bruto (Kg)" : "Tara (Kg)") != 0;
    if (estorno && bruto && !captura::podeCapturarBruto(dataTara, dataBruto)) {
        ui::information(captura::mensagemEstornarTaraAntes());
        ui::abort();
    }
    if (estorno && !bruto && !captura::podeCapturarTara(dataTara, dataBruto)) {
        ui::information(captura::mensagemEstornarBrutoAntes());
        ui::abort();
    }
    if (bruto)
        registraCaptura("Peso Bruto (Kg)", "Data Peso Bruto", "Horário Peso");
    else
        registraCaptura("Tara (Kg)", "Data Tara", "Horário Tara");
    grava("Usuário", retornaUsuario());
    ligacao_->zeraNumero();
    recalculaLiquido();
    if (!bruto)
        validaTaraVeiculo();
}

double TF_BalancaDetalhe::liquidoAtual() const
{
    return peso("Peso Bruto (Kg)") - peso("Tara (Kg)");
}

// The net weight, and with it the load difference that the save writes on the load lists: every
// change of a weight runs this, the tare's as much as the gross weight's (a tare that came after
// the gross left the difference of the gross alone on the lists).
void TF_BalancaDetalhe::recalculaLiquido()
{
    grava("Líquido (Kg)", liquidoAtual());
    diferenca_peso(peso("Líquido (Kg)"), valor("Número Pesagem"));
}

void TF_BalancaDetalhe::anotaCaptura(trilha::Peso peso, double valor)
{
    if (arquivo_balancao.isNull())
        trilha_.registra({peso, valor, trilha::Origem::Balanca, ligacao_->ultimaEstavel()});
    else
        trilha_.registra({peso, valor, trilha::Origem::Arquivo, std::nullopt});
}

// Inside the save's transaction: the weights typed by hand join what was captured, and the whole
// trail of the edit is written.
void TF_BalancaDetalhe::gravaTrilha()
{
    data::Dataset& t = tabela();
    static const std::pair<const char*, trilha::Peso> pesos[] = {
        {"Peso Bruto (Kg)", trilha::Peso::Bruto},
        {"Peso Bruto Parcial (Kg)", trilha::Peso::BrutoParcial},
        {"Tara (Kg)", trilha::Peso::Tara},
        {"PESO_BRUTO_CONFERENCIA", trilha::Peso::ConferenciaBruto},
        {"PESO_TARA_CONFERENCIA", trilha::Peso::ConferenciaTara},
    };
    for (const auto& [campo, p] : pesos) {
        const QString nome = QString::fromUtf8(campo);
        if (!t.hasField(nome))
            continue;
        const double atual = t.value(nome).toDouble();
        trilha_.completaDigitado(p, atual, atual != t.oldValue(nome).toDouble());
    }
    trilha_.grava(t.connection(), valor("Número Pesagem"), QVariant(), retornaNomeEstacao());
}

void TF_BalancaDetalhe::SpeedButton1Click()
{
    capturaPeso(true);
}

void TF_BalancaDetalhe::SpeedButton2Click()
{
    capturaPeso(false);
}

void TF_BalancaDetalhe::conferencia(bool bruto)
{
    const std::optional<QString> recusa = bruto ? captura::recusaConferenciaBruto(peso("Peso Bruto (Kg)"))
                                                : captura::recusaConferenciaTara(peso("Peso Bruto (Kg)"), peso("Tara (Kg)"));
    if (recusa) {
        ui::warning(*recusa);
        ui::abort();
    }
    const char* campo = bruto ? "PESO_BRUTO_CONFERENCIA" : "PESO_TARA_CONFERENCIA";
    if (const std::optional<double> lido = pesoCapturado()) {
        grava(campo, *lido);
        anotaCaptura(bruto ? trilha::Peso::ConferenciaBruto : trilha::Peso::ConferenciaTara, *lido);
    }
    grava(bruto ? "DATA_CONFERENCIA_BRUTO" : "DATA_CONFERENCIA_TARA", retornaDataServidor());
    grava(bruto ? "USUARIO_CONFERENCIA_BRUTO" : "USUARIO_CONFERENCIA_TARA", retornaUsuario());
    ligacao_->zeraNumero();
}

void TF_BalancaDetalhe::Spd_BrutoClick()
{
    conferencia(true);
}

void TF_BalancaDetalhe::Spd_TaraClick()
{
    conferencia(false);
}

void TF_BalancaDetalhe::DBEdit2Exit()
{
    recalculaLiquido();
    atualizaBotoesPeso(0);
}

void TF_BalancaDetalhe::DBEdit3Enter()
{
    taraVeiculoOld = peso("Tara (Kg)");
}

void TF_BalancaDetalhe::DBEdit3Exit()
{
    taraVeiculoNew = peso("Tara (Kg)");
    recalculaLiquido();
    if (taraVeiculoNew != taraVeiculoOld)
        validaTaraVeiculo();
    atualizaBotoesPeso(1);
}

void TF_BalancaDetalhe::atualizaBotoesPeso(int qual)
{
    QStyle* st = style();
    const QIcon glifos[3] = {st->standardIcon(QStyle::SP_ArrowDown), st->standardIcon(QStyle::SP_ArrowUp),
                             st->standardIcon(QStyle::SP_BrowserReload)};
    // the hint and the image say what a click does: read a weight, or reverse the one there; the
    // edits follow the rights (aplicaEdicaoPesos), not the buttons
    auto aplica = [&](QToolButton* botao, bool tara) {
        botao->setIcon(QIcon());
        const captura::BotaoPeso b = captura::botaoPeso(tara, peso(tara ? "Tara (Kg)" : "Peso Bruto (Kg)"), false, false);
        botao->setToolTip(b.dica);
        botao->setIcon(glifos[std::clamp(b.glifo, 0, 2)]);
    };
    if (qual == 0 || qual == 2)
        aplica(SpeedButton1, false);
    if (qual == 1 || qual == 2)
        aplica(SpeedButton2, true);
    aplicaEdicaoPesos();
}

void TF_BalancaDetalhe::corDiferenca(bool fora)
{
    corTexto(Label11, fora ? QColor(Qt::red) : QColor(Qt::darkBlue));
    const QColor fundo = fora ? QColor(Qt::red) : QApplication::palette().color(QPalette::Highlight);
    for (QWidget* w : std::initializer_list<QWidget*>{Panel3, LlbDiferenca, LblCarga})
        corFundo(w, fundo);
}

double TF_BalancaDetalhe::pesoTotalExpedido(const QVariant& idPesagem)
{
    Q_PesoRomaneio->close();
    Q_PesoRomaneio->setLines(registro_.Q_PesoRomaneio->lines());
    Q_PesoRomaneio->setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    Q_PesoRomaneio->open();
    return Q_PesoRomaneio->isEmpty() ? 0.0 : Q_PesoRomaneio->value(QStringLiteral("PESO_TOTAL_EXPEDIDO")).toDouble();
}

void TF_BalancaDetalhe::diferenca_peso(double liquido, const QVariant& idPesagem)
{
    Q_PesoRomaneio->close();
    Q_PesoRomaneio->setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    Q_PesoRomaneio->open();
    if (Q_PesoRomaneio->isEmpty())
        return;
    captura::Limites empresa;
    if (registro_.Q_ParametrosVenda->isActive() && !registro_.Q_ParametrosVenda->isEmpty()) {
        empresa.maximo = registro_.Q_ParametrosVenda->value(QStringLiteral("PESO_MAXIMO_BALANCAO")).toDouble();
        empresa.minimo = registro_.Q_ParametrosVenda->value(QStringLiteral("PESO_MINIMO_BALANCAO")).toDouble();
    }
    data::Dataset& frotaQ = *registro_.Q_PesoTipoFrota;
    frotaQ.close();
    frotaQ.setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    frotaQ.open();
    std::optional<captura::Limites> frota;
    if (!frotaQ.isEmpty())
        frota = captura::Limites{frotaQ.value(QStringLiteral("PESO_MAXIMO_FROTA_BALANCAO")).toDouble(),
                                 frotaQ.value(QStringLiteral("PESO_MINIMO_FROTA_BALANCAO")).toDouble()};
    const captura::DiferencaCarga d =
        captura::diferencaCarga(liquido, Q_PesoRomaneio->value(QStringLiteral("PESO_TOTAL_EXPEDIDO")).toDouble(), empresa, frota);
    Label10->setText(formatFloat(d.esperado, kMascaraPeso));
    Label11->setText(formatFloat(d.diferenca, kMascaraPeso));
    corDiferenca(d.foraDosLimites);
}

void TF_BalancaDetalhe::validaTaraVeiculo()
{
    if (regras::flag(valor("CONFERE_FATURAMENTO")) != 1 || vValidaVeiculo != 1)
        return;
    double percentual = 0;
    if (registro_.Q_ParametrosVenda->isActive() && !registro_.Q_ParametrosVenda->isEmpty())
        percentual = registro_.Q_ParametrosVenda->value(QStringLiteral("PERCENTUAL_TOLERANCIA_TARA")).toDouble();
    const captura::ChecagemTara c = captura::checaTara(peso("TARA_VEICULO"), peso("Tara (Kg)"), percentual);
    if (c.resultado != captura::ChecagemTara::Resultado::Dentro) {
        ui::information(c.mensagem);
        abreJustificativa(true);
        focaJustificativa();
    } else {
        abreJustificativa(false);
    }
    grava("DIFERENCA_TARA", c.diferenca);
}

// ---- trips of a partial weighing -------------------------------------------------------------

OrigemItem TF_BalancaDetalhe::origemItem() const
{
    OrigemItem o;
    o.arquivoBalancao = arquivo_balancao;
    o.permiteAlterarPeso = PERMITE_ALTERAR_PESO_BALANCAO;
    o.parametros = registro_.parametroPeriferico;
    o.pesagem = registro_.MainTable;
    return o;
}

void TF_BalancaDetalhe::reabreItens()
{
    Q_PesagemItem->close();
    Q_PesagemItem->setParam(QStringLiteral("id_pesagem"), valor("Número Pesagem"));
    Q_PesagemItem->open();
}

std::vector<itens::Trip> TF_BalancaDetalhe::viagensValidadas()
{
    Q_ValidaItem->close();
    Q_ValidaItem->setParam(QStringLiteral("id_pesagem"), valor("Número Pesagem"));
    Q_ValidaItem->open();
    std::vector<itens::Trip> v;
    for (int r = 0; r < Q_ValidaItem->recordCount(); ++r) {
        auto campo = [&](const char* nome) { return Q_ValidaItem->value(r, Q_ValidaItem->fieldIndex(QLatin1String(nome))); };
        v.push_back({campo("PESO_SAIDA").toDouble(), campo("PESO_ENTRADA").toDouble(), campo("DIVERGENTE").toDouble() != 0,
                     campo("JUSTIFICATIVA").toString()});
    }
    return v;
}

void TF_BalancaDetalhe::gravaPesagemAntesDoItem()
{
    if (!tabela().isEditing())
        return;
    Grava();
    Altera();
}

// The dialog holds the scale link while it is open: this window lets go of it first and takes
// it back afterwards, whatever happens in the dialog; the trips are then read again.
void TF_BalancaDetalhe::abreItem(bool novo)
{
    ligacao_->fecha();
    mostraSemLeitura();
    struct Retoma {
        TF_BalancaDetalhe* w;
        ~Retoma()
        {
            ui::guarded([this] {
                if (w->arquivo_balancao.isNull())
                    w->abreComunicacaoBalanca();
                w->reabreItens();
            });
        }
    } retoma{this};
    F_BalancaDetalheItem->setOrigem(origemItem());
    if (novo)
        F_BalancaDetalheItem->NovoRegistro(*Q_PesagemItem);
    else
        F_BalancaDetalheItem->AlteraRegistro(*Q_PesagemItem);
}

void TF_BalancaDetalhe::btnInserirPesagensClick()
{
    gravaPesagemAntesDoItem();
    if (const std::optional<QString> recusa = itens::recusaNovaViagem(peso("Tara (Kg)"), viagensValidadas())) {
        ui::warning(*recusa);
        ui::abort();
    }
    abreItem(true);
}

void TF_BalancaDetalhe::btnAlterarPesagensClick()
{
    gravaPesagemAntesDoItem();
    if (!Q_PesagemItem->isActive() || Q_PesagemItem->isEmpty())
        return;
    abreItem(false);
}

void TF_BalancaDetalhe::Q_PesagemItemAfterOpen()
{
    for (const char* campo : {"peso_saida", "peso_entrada", "diferenca"})
        Q_PesagemItem->setDisplayFormat(QLatin1String(campo), QStringLiteral(",0"));
    // the weighing's weight edits follow the trips also when there is none
    if (Q_PesagemItem->isEmpty())
        Q_PesagemItemAfterScroll();
}

void TF_BalancaDetalhe::Q_PesagemItemAfterInsert()
{
    Q_PesagemItem->setValue(QStringLiteral("ID_PESAGEM_ITEM"), retornaSequencia(QStringLiteral("VALMO_PEC.SQ_PESAGEM_ITEM")));
    Q_PesagemItem->setValue(QStringLiteral("ID_PESAGEM"), valor("Número Pesagem"));
    Q_PesagemItem->setValue(QStringLiteral("DATA_SAIDA"), retornaDataServidor());
    Q_PesagemItem->setValue(QStringLiteral("USUARIO_SAIDA"), retornaUsuario());
}

void TF_BalancaDetalhe::Q_PesagemItemBeforePost()
{
    auto num = [this](const char* campo) { return Q_PesagemItem->value(QLatin1String(campo)).toDouble(); };
    if (const std::optional<QString> r = itens::recusaTaraMaiorQueSaida(peso("Tara (Kg)"), num("PESO_SAIDA"))) {
        ui::warning(*r);
        ui::abort();
    }
    if (num("PESO_ENTRADA") != 0 && Q_PesagemItem->value(QStringLiteral("USUARIO_ENTRADA")).isNull())
        Q_PesagemItem->setValue(QStringLiteral("USUARIO_ENTRADA"), retornaUsuario());
    if (const std::optional<QString> r =
            itens::recusaDatas(num("PESO_SAIDA"), Q_PesagemItem->value(QStringLiteral("DATA_SAIDA")).toDateTime(),
                               num("PESO_ENTRADA"), Q_PesagemItem->value(QStringLiteral("DATA_ENTRADA")).toDateTime())) {
        ui::warning(*r);
        ui::abort();
    }
}

// The trip is written at once: inside the save's transaction when one is open (the dialog's),
// else in a transaction of its own.
void TF_BalancaDetalhe::Q_PesagemItemAfterPost()
{
    data::Connection& db = Q_PesagemItem->connection();
    if (db.inTransaction()) {
        Q_PesagemItem->applyUpdates();
        return;
    }
    data::Transaction transacao(db);
    Q_PesagemItem->applyUpdates();
    transacao.commit();
    Q_PesagemItem->commitUpdates();
}

void TF_BalancaDetalhe::Q_PesagemItemAfterScroll()
{
    const std::vector<itens::Trip> v = viagensValidadas();
    viagemMaisNova_ = v.empty() ? std::nullopt : std::optional<itens::Trip>(v.front());
    aplicaEdicaoPesos();
}

// Justifies the current trip: a supervisor with the release right confirms with their own login;
// the justification is stamped with the session's user, who asked for it.
void TF_BalancaDetalhe::btnLiberarDivergenciaClick()
{
    std::unique_ptr<TF_LoginOrdemCompra> login(new TF_LoginOrdemCompra(this));
    login->exec();
    if (!login->conectou)
        return;
    if (!registro_.funcionarioLiberaDivergencia(login->Edit1->text().trimmed()))
        ui::abort();
    if (!Q_PesagemItem->isActive() || Q_PesagemItem->isEmpty())
        return;
    const itens::Trip atual{Q_PesagemItem->value(QStringLiteral("PESO_SAIDA")).toDouble(),
                            Q_PesagemItem->value(QStringLiteral("PESO_ENTRADA")).toDouble(),
                            Q_PesagemItem->value(QStringLiteral("DIVERGENTE")).toDouble() != 0,
                            Q_PesagemItem->value(QStringLiteral("JUSTIFICATIVA")).toString()};
    if (const std::optional<QString> r = itens::recusaJustificativa(atual)) {
        ui::warning(*r);
        ui::abort();
    }
    std::unique_ptr<TF_BalancaDetalheItemJustificativa> justificativa(new TF_BalancaDetalheItemJustificativa(this));
    if (!Q_PesagemItem->isEditing())
        Q_PesagemItem->edit();
    justificativa->exec();
    if (!justificativa->vConfirma) {
        Q_PesagemItem->cancel();
        return;
    }
    try {
        // the database takes the justification only with the supervisor's consent, and stamps
        // the session's user and its own time itself
        justificativa::apresentaConsentimento(Q_PesagemItem->connection(), login->consentimento);
        Q_PesagemItem->setValue(QStringLiteral("USUARIO_JUSTIFICATIVA"), retornaUsuario());
        Q_PesagemItem->setValue(QStringLiteral("DATA_JUSTIFICATIVA"), retornaDataServidor());
        Q_PesagemItem->setValue(QStringLiteral("JUSTIFICATIVA"), justificativa->edtJustificativa->toPlainText());
        Q_PesagemItem->post();
    } catch (...) {
        // a refused or failed save leaves nothing half done on the trip
        if (Q_PesagemItem->isEditing())
            Q_PesagemItem->cancel();
        Q_PesagemItem->cancelUpdates();
        throw;
    }
}
