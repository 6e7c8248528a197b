/*
 * Extends the weighing detail window with a partial gross row and its date, two loading-site
 * pickers fed by a fixed list, and a manual close and reopen command, moving the inherited widgets
 * one grid row down. pesos() gathers the row's weights, dates, sites and closing data into one
 * embarque::Pesos, and embarque::comandos, validaLocaisCarregamento, fechaPesagem and
 * reabrePesagem turn it into enabled states, a refusal, or new values written back with grava.
 * Captures first check their order (tare before loads, reversals in date order) and the reversal
 * right, then register the weight, reset the link's number and recalculate the net weight. After
 * any change AfterScrollMainTable must run so the commands follow the row; it ends in
 * aplicaEdicaoPesos.
 */
#include "detail/U_BalancaDetalheLocalEmbarque.h"

#include "detail/ConsultasDetalhe.h"
#include "detail/Controles.h"
#include "detail/RegrasCaptura.h"
#include "register/RegrasRegistro.h"
#include "scale/LigacaoBalanca.h"

#include "framework/C_Global_Form5.h"
#include "host/U_Datamodule_Library.h"
#include "host/U_VALMO.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Cores.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbControls.h"
#include "platform/widgets/DbLookupCombo.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <algorithm>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

using detalhe::controle;

// The sites as a list: an empty choice, then 1 "Caixaria" and 2 "Tendal", under the column name
// of the site they choose.
data::Dataset* listaDeLocais(data::Connection& db, const char* coluna)
{
    // The dataset is returned to the caller, which keeps it and deletes it in the destructor.
    auto* q = new data::Dataset(db);
    // The first VALUES row is all null, so the picker offers an empty choice; the key column takes
    // the name passed in (for example LOCAL_PESAGEM_PARCIAL), so it matches the field the picker
    // edits, and the casts give each column one type.
    q->setSql(QStringLiteral("SELECT * FROM (VALUES (CAST(NULL AS numeric), CAST(NULL AS text)),"
                             " (CAST(:c1 AS numeric), CAST(:d1 AS text)), (CAST(:c2 AS numeric), CAST(:d2 AS text)))"
                             " AS v(%1, DESCRICAO)")
                  .arg(QLatin1String(coluna)));
    // Only the first two sites are listed; each one's code and description are bound as
    // parameters.
    const auto locais = embarque::locais();
    q->setParam(QStringLiteral("c1"), locais[0].first);
    q->setParam(QStringLiteral("d1"), locais[0].second);
    q->setParam(QStringLiteral("c2"), locais[1].first);
    q->setParam(QStringLiteral("d2"), locais[1].second);
    return q;
}

} // namespace

TF_BalancaDetalheLocalEmbarque::TF_BalancaDetalheLocalEmbarque(TF_Balanca& registro)
    : TF_BalancaDetalhe(registro)
{
    setObjectName(QStringLiteral("F_BalancaDetalheLocalEmbarque"));
    data::Connection& db = DataModule_Library->Database1->connection();
    data::DataSource* ds = registro.DS_MainTable;
    // Each picker gets its own list, because the list's key column must carry that picker's own
    // field name.
    Q_Pesagem1 = listaDeLocais(db, "LOCAL_PESAGEM_PARCIAL");
    DS_Pesagem1 = new data::DataSource(Q_Pesagem1, this);
    Q_Pesagem2 = listaDeLocais(db, "LOCAL_PESAGEM_FINAL");
    DS_Pesagem2 = new data::DataSource(Q_Pesagem2, this);

    // The closing command goes on the toolbar with the apply icon and no text;
    // AfterScrollMainTable sets its text and enabled state from the row.
    btnFecharPesagem = criaBotaoBarra(ToolBar1, QStringLiteral("btnFecharPesagem"), QString(),
                                      style()->standardIcon(QStyle::SP_DialogApplyButton), acaoDe(ToolBar1, B_Sair));

    // the weighing rows: partial gross and site 1, final gross and site 2, tare
    auto* g = static_cast<QGridLayout*>(Pnl_Pesagem->layout());
    btnBrutoParcial = new QToolButton(Pnl_Pesagem);
    btnBrutoParcial->setObjectName(QStringLiteral("btnBrutoParcial"));
    btnBrutoParcial->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnBrutoParcial->setFocusPolicy(Qt::StrongFocus);
    DBEdit8 = controle<ui::DbEdit>(Pnl_Pesagem, "DBEdit8", ds, "Peso Bruto Parcial (Kg)");
    DBEdit8->setAlignment(Qt::AlignRight);
    detalhe::editaPeso(DBEdit8);
    // The date as text and the date editor share one grid cell; FormShow shows only one of them,
    // by PERMITE_ALTERAR_PESO_BALANCAO.
    DBTextParcial = controle<ui::DbText>(Pnl_Pesagem, "DBTextParcial", ds, "Data Peso Bruto Parcial");
    adrock_bruto_parcial = controle<ui::DbDateEdit>(Pnl_Pesagem, "adrock_bruto_parcial", ds, "Data Peso Bruto Parcial");
    adrock_bruto_parcial->setWithTime(true);
    lb1p = new QLabel(Pnl_Pesagem);
    lb1p->setObjectName(QStringLiteral("lb1p"));
    cbmPesagem1 = controle<ui::DbLookupCombo>(Pnl_Pesagem, "cbmPesagem1", ds, "LOCAL_PESAGEM_PARCIAL");
    cbmPesagem1->setListSource(DS_Pesagem1);
    cbmPesagem1->setKeyField(QStringLiteral("LOCAL_PESAGEM_PARCIAL"));
    cbmPesagem1->setListField(QStringLiteral("DESCRICAO"));
    lb1p->setBuddy(cbmPesagem1);
    lb2p = new QLabel(Pnl_Pesagem);
    lb2p->setObjectName(QStringLiteral("lb2p"));
    cbmPesagem2 = controle<ui::DbLookupCombo>(Pnl_Pesagem, "cbmPesagem2", ds, "LOCAL_PESAGEM_FINAL");
    cbmPesagem2->setListSource(DS_Pesagem2);
    cbmPesagem2->setKeyField(QStringLiteral("LOCAL_PESAGEM_FINAL"));
    cbmPesagem2->setListField(QStringLiteral("DESCRICAO"));
    lb2p->setBuddy(cbmPesagem2);
    for (ui::DbLookupCombo* c : {cbmPesagem1, cbmPesagem2})
        c->setMinimumWidth(120);   // "Caixaria" whole
    // The inherited widgets are taken out of the grid and added again one row lower, under the
    // titles and the partial row; removeWidget leaves them alive with their parent.
    for (QWidget* w : {static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(DBEdit2), static_cast<QWidget*>(DBText4),
                       static_cast<QWidget*>(adrock_peso_bruto), static_cast<QWidget*>(SpeedButton2), static_cast<QWidget*>(DBEdit3),
                       static_cast<QWidget*>(DBText3), static_cast<QWidget*>(adrock_tara)})
        g->removeWidget(w);
    for (QWidget* w : {static_cast<QWidget*>(lblObservacao), static_cast<QWidget*>(DBMemo1), static_cast<QWidget*>(lblLiquido),
                       static_cast<QWidget*>(DBText2)})
        g->removeWidget(w);
    // Panel1: the column titles
    lblTituloPesagem = new QLabel(Pnl_Pesagem);
    lblTituloPesagem->setObjectName(QStringLiteral("lblTituloPesagem"));
    lblTituloLocal = new QLabel(Pnl_Pesagem);
    lblTituloLocal->setObjectName(QStringLiteral("lblTituloLocal"));
    for (QLabel* l : {lblTituloPesagem, lblTituloLocal}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // Resulting grid: row 0 the titles, row 1 the partial gross with site 1, row 2 the final gross
    // with site 2, row 3 the tare, row 4 the observation spanning columns 1 to 4.
    g->addWidget(lblTituloPesagem, 0, 1);
    g->addWidget(lblTituloLocal, 0, 3, 1, 2);
    g->addWidget(btnBrutoParcial, 1, 0);
    g->addWidget(DBEdit8, 1, 1);
    g->addWidget(DBTextParcial, 1, 2);
    g->addWidget(adrock_bruto_parcial, 1, 2);
    g->addWidget(lb1p, 1, 3);
    g->addWidget(cbmPesagem1, 1, 4);
    g->addWidget(SpeedButton1, 2, 0);
    g->addWidget(DBEdit2, 2, 1);
    g->addWidget(DBText4, 2, 2);
    g->addWidget(adrock_peso_bruto, 2, 2);
    g->addWidget(lb2p, 2, 3);
    g->addWidget(cbmPesagem2, 2, 4);
    g->addWidget(SpeedButton2, 3, 0);
    g->addWidget(DBEdit3, 3, 1);
    g->addWidget(DBText3, 3, 2);
    g->addWidget(adrock_tara, 3, 2);
    g->addWidget(lblObservacao, 4, 0);
    g->addWidget(DBMemo1, 4, 1, 1, 4);
    // the gate entry has no search key here
    for (QAction* a : edtControleVeiculo->actions())
        if (a->shortcut() == QKeySequence(Qt::Key_F3))
            a->setEnabled(false);
    // no net weight here, and no conference
    for (QWidget* w : {static_cast<QWidget*>(DBText2), static_cast<QWidget*>(lblLiquido), static_cast<QWidget*>(Pnl_Conferencia)})
        w->hide();
    // the tare panel below the weighing panels, outside the details area
    PnlDetalhes->layout()->removeWidget(PnlTaraVeiculo);
    // Inserting at PnlDetalhes' index places the tare panel just above the details panel in the
    // body.
    auto* corpoLayout = static_cast<QBoxLayout*>(corpo()->layout());
    corpoLayout->insertWidget(corpoLayout->indexOf(PnlDetalhes), PnlTaraVeiculo);

    ui::onSignal(btnFecharPesagem, &QToolButton::clicked, this, [this] { btnFecharPesagemClick(); });
    ui::onSignal(btnBrutoParcial, &QToolButton::clicked, this, [this] { btnBrutoParcialClick(); });
    // DBEdit8 takes its exit handler through OnExit rather than a signal, like the other database
    // edits.
    DBEdit8->OnExit = [this] { DBEdit8Exit(); };
    ui::onSignal(cbmPesagem1, &ui::DbLookupCombo::closeUp, this, [this] { cbmPesagem1PropertiesCloseUp(); });
    ui::onSignal(cbmPesagem2, &ui::DbLookupCombo::closeUp, this, [this] { cbmPesagem2PropertiesCloseUp(); });
    // Sets the texts now; since retranslateUi ends in AfterScrollMainTable, the commands also
    // start in the row's state.
    TF_BalancaDetalheLocalEmbarque::retranslateUi();
}

TF_BalancaDetalheLocalEmbarque::~TF_BalancaDetalheLocalEmbarque()
{
    // The sources are deleted before the datasets they read from.
    delete DS_Pesagem1;
    delete DS_Pesagem2;
    delete Q_Pesagem1;
    delete Q_Pesagem2;
}

void TF_BalancaDetalheLocalEmbarque::retranslateUi()
{
    TF_BalancaDetalhe::retranslateUi();
    SpeedButton1->setText(tr("   &Bruto Final"));
    SpeedButton2->setText(tr("            &Tara"));
    btnBrutoParcial->setText(tr("Bruto &Parcial"));
    btnBrutoParcial->setToolTip(tr("Ler o peso bruto \"Parcial\""));
    btnBrutoParcial->setAccessibleName(tr("Bruto Parcial"));
    DBEdit8->setAccessibleName(tr("Peso Bruto Parcial (Kg)"));
    adrock_bruto_parcial->setAccessibleName(tr("Data Peso Bruto Parcial"));
    DBTextParcial->setAccessibleName(tr("Data Peso Bruto Parcial"));
    lblTituloPesagem->setText(tr("Pesagem"));
    lblTituloLocal->setText(tr("Local Carregamento"));
    lb1p->setText(tr("1ª Pesagem"));
    lb2p->setText(tr("2ª Pesagem"));
    cbmPesagem1->setAccessibleName(tr("Local de carregamento da 1ª Pesagem"));
    cbmPesagem2->setAccessibleName(tr("Local de carregamento da 2ª Pesagem"));
    btnLiberarDivergencia->setText(tr("&Liberar Divergência"));
    // The closing command's text is chosen in AfterScrollMainTable, so it runs again to
    // re-translate that text.
    AfterScrollMainTable();
}

embarque::Pesos TF_BalancaDetalheLocalEmbarque::pesos() const
{
    embarque::Pesos p;
    // With no table, an inactive one or no row, an empty Pesos is returned, so comandos and the
    // checks see nothing weighed.
    if (!registro_.MainTable || !tabela().isActive() || tabela().isEmpty())
        return p;
    // Final gross and tare come through peso as numbers, while the partial gross keeps the raw
    // field value, so a null partial stays apart from a zero one.
    p.bruto = peso("Peso Bruto (Kg)");
    p.dataBruto = valor("Data Peso Bruto");
    p.parcial = valor("Peso Bruto Parcial (Kg)");
    p.dataParcial = valor("Data Peso Bruto Parcial");
    p.tara = peso("Tara (Kg)");
    p.localParcial = valor("LOCAL_PESAGEM_PARCIAL");
    p.localFinal = valor("LOCAL_PESAGEM_FINAL");
    p.dataEncerramento = valor("DATA_ENCERRAMENTO_MANUAL");
    p.usuarioEncerramento = valor("USUARIO_ENCERRAMENTO_MANUAL");
    return p;
}

void TF_BalancaDetalheLocalEmbarque::FormShow()
{
    // The site lists are run again on each show.
    Q_Pesagem1->reopen();
    Q_Pesagem2->reopen();
    // The current visibility of the details and additional data is taken before the base show,
    // which may change it, and restored right after it.
    const bool detalhes = !PnlDetalhes->isHidden(), adicionais = !pnlDadosAdicionais->isHidden();
    // (the load difference starts from 0 as in the weighing window: the last truck's figures
    // never show on another weighing)
    TF_BalancaDetalhe::FormShow();
    // the details area holds only the additional data here, by a layout rule of its own; the tare
    // panel stays as it is; no trip panel and no conference
    for (QWidget* w : {static_cast<QWidget*>(pnlItemPesagem), static_cast<QWidget*>(Pnl_Conferencia),
                       static_cast<QWidget*>(pnlDocumentoControle), static_cast<QWidget*>(pnlDadosClassificacaoGraos)})
        w->hide();
    PnlTaraVeiculo->show();
    PnlDetalhes->setVisible(detalhes);
    pnlDadosAdicionais->setVisible(adicionais);
    const detalhe::FlagsCategoria flags = detalhe::flagsCategoria(tabela().connection(), valor("ID_CATEGORIA_PESAGEM"));
    // paineisDoLayout gives each panel an optional visibility; only the ones it sets override the
    // restored state.
    const embarque::Paineis p = embarque::paineisDoLayout(retornaConfiguracao(QStringLiteral("LAYOUT_TICKET_BALANCAO")).toString(),
                                                          flags.graos, flags.docControle, regras::flag(valor("CONFERE_FATURAMENTO")));
    if (p.detalhes)
        PnlDetalhes->setVisible(*p.detalhes);
    if (p.adicionais)
        pnlDadosAdicionais->setVisible(*p.adicionais);
    // With typing allowed the partial date is an editor, otherwise read-only text.
    const bool digita = PERMITE_ALTERAR_PESO_BALANCAO == 1;
    adrock_bruto_parcial->setVisible(digita);
    DBTextParcial->setVisible(!digita);
    // The height is adjusted only after every panel's visibility is final.
    ajustaAltura();
    AfterScrollMainTable();
}

// The closing command and the partial gross follow the row.
void TF_BalancaDetalheLocalEmbarque::AfterScrollMainTable()
{
    const embarque::Comandos c = embarque::comandos(pesos());
    // bloqueada_ overrides the rule from the weights, keeping the command disabled.
    btnFecharPesagem->setEnabled(c.fecharHabilitado && !bloqueada_);   // a cancelled weighing stays as it is
    btnFecharPesagem->setText(c.reabrir ? tr("&Reabrir Pesagem") : tr("&Fechar Pesagem"));
    // The accessible name is the text without its mnemonic marker, e.g. "&Fechar Pesagem" becomes
    // "Fechar Pesagem".
    btnFecharPesagem->setAccessibleName(btnFecharPesagem->text().remove(QLatin1Char('&')));
    // The partial capture, its date editor and the site 1 picker follow the same rule; the site 2
    // picker is not touched here.
    btnBrutoParcial->setEnabled(c.parcialHabilitado && !bloqueada_);
    adrock_bruto_parcial->setEnabled(c.parcialHabilitado && !bloqueada_);
    cbmPesagem1->setEnabled(c.parcialHabilitado && !bloqueada_);
    aplicaEdicaoPesos();
}

// The three weight edits by the same rule (typing right, the weighing's state, the reversal right
// for replacing a weight); the partial gross also only while its capture is open, and under trips
// as the final gross.
void TF_BalancaDetalheLocalEmbarque::aplicaEdicaoPesos()
{
    // Without a current row no edit is changed.
    if (!registro_.MainTable || !tabela().isActive() || tabela().isEmpty())
        return;
    // The base sets the inherited weight edits first; this then sets only DBEdit8.
    TF_BalancaDetalhe::aplicaEdicaoPesos();
    const bool digita = PERMITE_ALTERAR_PESO_BALANCAO == 1;
    const itens::EdicaoPesos viagens = itens::edicaoPesos(viagemMaisNova_, PERMITE_ALTERAR_PESO_BALANCAO);
    // DBEdit8 is editable only when all three hold: the typing and reversal rule for its current
    // value, the partial capture being open, and the newest trip allowing the gross weight.
    editavel(DBEdit8, captura::pesoDigitavel(digita, bloqueada_, peso("Peso Bruto Parcial (Kg)"), estorna_)
                          && embarque::comandos(pesos()).parcialHabilitado && viagens.bruto);
}

void TF_BalancaDetalheLocalEmbarque::validaLocaisCarregamento()
{
    const std::optional<embarque::Falha> f = embarque::validaLocaisCarregamento(pesos());
    if (!f)
        return;
    ui::warning(f->mensagem);
    QWidget* foco = nullptr;
    // Each failure names the control to blame: the final gross edit, the tare edit or one of the
    // site pickers.
    switch (f->foco) {
    case embarque::Foco::PesoBruto: foco = DBEdit2; break;
    case embarque::Foco::Tara: foco = DBEdit3; break;
    case embarque::Foco::Local1: foco = cbmPesagem1; break;
    case embarque::Foco::Local2: foco = cbmPesagem2; break;
    }
    // Focus moves only to a control that can take it; the warning has been shown either way.
    if (foco && foco->isEnabled() && foco->isVisible())
        foco->setFocus(Qt::OtherFocusReason);
    // Called only on a failure; it stops the save or command that asked for the check.
    ui::abort();
}

// Every save (Grava, "Sim" in the close question, Novo, before a trip) checks the sites first.
void TF_BalancaDetalheLocalEmbarque::validaGravacao()
{
    // The base save checks run first, then the sites.
    TF_BalancaDetalhe::validaGravacao();
    validaLocaisCarregamento();
}

void TF_BalancaDetalheLocalEmbarque::cbmPesagem1PropertiesCloseUp()
{
    // The row is put into editing before the chosen key is written; the empty choice writes a null
    // site.
    editando();
    grava("LOCAL_PESAGEM_PARCIAL", cbmPesagem1->keyValue());
}

void TF_BalancaDetalheLocalEmbarque::cbmPesagem2PropertiesCloseUp()
{
    editando();
    grava("LOCAL_PESAGEM_FINAL", cbmPesagem2->keyValue());
}

// Closing by hand moves the partial weight to the final one (reopening moves it back).
void TF_BalancaDetalheLocalEmbarque::btnFecharPesagemClick()
{
    // The sites are checked before anything is edited, so a refusal leaves the row untouched.
    validaLocaisCarregamento();
    editando();
    const embarque::Pesos atual = pesos();
    // A closing date on the row means the weighing is closed, so the command reopens it.
    const bool reabrir = !atual.dataEncerramento.isNull();
    // Closing stamps the server's date and the current user.
    const embarque::Pesos novo =
        reabrir ? embarque::reabrePesagem(atual) : embarque::fechaPesagem(atual, retornaDataServidor(), retornaUsuario());
    // The trail records the restored partial gross on a reopen and the final gross on a close.
    if (reabrir)
        trilha_.registra({trilha::Peso::BrutoParcial, novo.parcial.toDouble(), trilha::Origem::ReaberturaManual, std::nullopt});
    else
        trilha_.registra({trilha::Peso::Bruto, novo.bruto, trilha::Origem::FechamentoManual, std::nullopt});
    // All eight fields are written from the new values, even those that did not change.
    grava("Peso Bruto (Kg)", novo.bruto);
    grava("Data Peso Bruto", novo.dataBruto);
    grava("Peso Bruto Parcial (Kg)", novo.parcial);
    grava("Data Peso Bruto Parcial", novo.dataParcial);
    grava("LOCAL_PESAGEM_PARCIAL", novo.localParcial);
    grava("LOCAL_PESAGEM_FINAL", novo.localFinal);
    grava("DATA_ENCERRAMENTO_MANUAL", novo.dataEncerramento);
    grava("USUARIO_ENCERRAMENTO_MANUAL", novo.usuarioEncerramento);
    // After a reopen the partial gross is checked and the net weight follows it; after a close the
    // final gross is checked against the tare.
    if (reabrir)
        DBEdit8Exit();
    else
        DBEdit2Exit();
    AfterScrollMainTable();
}

void TF_BalancaDetalheLocalEmbarque::FormActivate()
{
    // the template's; the weight edits are not tied to the reversal right here
    TCF_BalancaDetalhe::FormActivate();
    if (registro_.MainTable && tabela().isActive() && !tabela().isEmpty())
        atualizaBotoesPesoLocal(3);
}

void TF_BalancaDetalheLocalEmbarque::atualizaBotoesPesoLocal(int qual)
{
    QStyle* st = style();
    // Glyph indices: 0 down arrow, 1 up arrow, 2 reload.
    const QIcon glifos[3] = {st->standardIcon(QStyle::SP_ArrowDown), st->standardIcon(QStyle::SP_ArrowUp),
                             st->standardIcon(QStyle::SP_BrowserReload)};
    auto aplica = [&](QToolButton* botao, double valor, bool tara, const QString& estorna, const QString& le) {
        // The icon is cleared before the new one is set.
        botao->setIcon(QIcon());
        const captura::BotaoPeso b = captura::botaoPeso(tara, valor, false, false);
        // For a load, glyph 2 marks a reversal, so the reversal hint is shown; the tare uses the
        // hint botaoPeso gives.
        botao->setToolTip(tara ? b.dica : (b.glifo == 2 ? estorna : le));
        // The clamp keeps the index in the table, e.g. a glyph of 5 shows the reload icon and -1
        // the down arrow.
        botao->setIcon(glifos[std::clamp(b.glifo, 0, 2)]);
    };
    // the hints and images say what a click does; the edits follow the rights (aplicaEdicaoPesos)
    if (qual == 0 || qual == 3)
        aplica(SpeedButton1, peso("Peso Bruto (Kg)"), false, tr("Estornar Peso Bruto Final"), tr("Ler o Peso Bruto Final"));
    if (qual == 1 || qual == 3)
        aplica(btnBrutoParcial, peso("Peso Bruto Parcial (Kg)"), false, tr("Estornar Peso Bruto Parcial"),
               tr("Ler o Peso Bruto Parcial"));
    if (qual == 2 || qual == 3)
        aplica(SpeedButton2, peso("Tara (Kg)"), true, QString(), QString());
    aplicaEdicaoPesos();
}

// The final or partial gross: an invoiced load list first, then the order of the captures (the
// tare is reversed first), the reversal right, a tare before any load; then the weight, the net
// weight and the load difference.
void TF_BalancaDetalheLocalEmbarque::capturaCarga(bool parcial)
{
    const QVariant id = valor("Número Pesagem");
    // An invoiced load list refuses the capture before anything else.
    recusaSeFaturada(id);
    // The focused database editor's pending text is pushed into its field, so the checks below
    // read what was typed.
    if (auto* link = dynamic_cast<data::DataLink*>(focusWidget()))
        link->updateData();
    const char* campoPeso = parcial ? "Peso Bruto Parcial (Kg)" : "Peso Bruto (Kg)";
    const char* campoData = parcial ? "Data Peso Bruto Parcial" : "Data Peso Bruto";
    // a first capture is never refused (its date editor is still empty)
    if (peso(campoPeso) != 0 && !captura::podeCapturarBruto(valor("Data Tara").toDateTime(), valor(campoData).toDateTime())) {
        ui::information(parcial ? tr("Atenção! Antes de estornar o Peso Bruto Parcial é necessário estornar a Tara")
                                : tr("Atenção! Antes de estornar o Peso Bruto Final é necessário estornar a Tara"));
        ui::abort();
    }
    exigePermissaoEstorno();
    // Only the button of the load being captured is refreshed.
    atualizaBotoesPesoLocal(parcial ? 1 : 0);
    // A load cannot be weighed before the tare; focus goes to the tare edit.
    if (peso("Tara (Kg)") == 0) {
        ui::warning(embarque::mensagemTaraPrimeiro());
        DBEdit3->setFocus(Qt::OtherFocusReason);
        ui::abort();
    }
    editando();
    // Without a weight file the weight comes from the scale link.
    const bool doLink = arquivo_balancao.isNull();
    registraCaptura(campoPeso, campoData, parcial ? "Horário Peso Parcial" : "Horário Peso");
    if (doLink) {
        // A weight read from the link clears this load's site, and the commands are refreshed for
        // it.
        grava(parcial ? "LOCAL_PESAGEM_PARCIAL" : "LOCAL_PESAGEM_FINAL", QVariant());
        AfterScrollMainTable();
    }
    // The user is stamped only for the final gross, not the partial one.
    if (!parcial)
        grava("Usuário", retornaUsuario());
    // The link's last stable weight is reset, so this read is not taken again by the next capture.
    ligacao().zeraNumero();
    recalculaLiquido();
}

void TF_BalancaDetalheLocalEmbarque::SpeedButton1Click()
{
    capturaCarga(false);
}

void TF_BalancaDetalheLocalEmbarque::btnBrutoParcialClick()
{
    capturaCarga(true);
}

// The tare: an invoiced load list first, then the loads weighed after it are reversed first.
void TF_BalancaDetalheLocalEmbarque::SpeedButton2Click()
{
    const QVariant id = valor("Número Pesagem");
    recusaSeFaturada(id);
    if (auto* link = dynamic_cast<data::DataLink*>(focusWidget()))
        link->updateData();
    // The tare date is read once for both order checks below.
    const QDateTime dataTara = valor("Data Tara").toDateTime();
    // a first tare is never refused (its date editor is still empty)
    if (peso("Tara (Kg)") != 0) {
        // The partial gross is checked only while its capture is enabled; the final gross is
        // always checked.
        if (btnBrutoParcial->isEnabled() && !captura::podeCapturarTara(dataTara, valor("Data Peso Bruto Parcial").toDateTime())) {
            ui::information(tr("Atenção! Antes de estornar a Tara é necessário estornar o Peso Bruto Parcial"));
            ui::abort();
        }
        if (!captura::podeCapturarTara(dataTara, valor("Data Peso Bruto").toDateTime())) {
            ui::information(tr("Atenção! Antes de estornar a Tara é necessário estornar o Peso Bruto Final"));
            ui::abort();
        }
    }
    exigePermissaoEstorno();
    atualizaBotoesPesoLocal(2);
    editando();
    registraCaptura("Tara (Kg)", "Data Tara", "Horário Tara");
    grava("Usuário", retornaUsuario());
    ligacao().zeraNumero();
    recalculaLiquido();
    // The tare just taken is checked against the vehicle's tare.
    validaTaraVeiculo();
}

// The load weighed last: the final gross, else the partial one.
double TF_BalancaDetalheLocalEmbarque::liquidoAtual() const
{
    // Example: final 30000, partial 18000, tare 12000 gives 18000; with no final gross it gives
    // 18000 - 12000 = 6000.
    const double carga = peso("Peso Bruto (Kg)") != 0 ? peso("Peso Bruto (Kg)") : peso("Peso Bruto Parcial (Kg)");
    return carga - peso("Tara (Kg)");
}

// A final gross typed by hand needs a tare first.
void TF_BalancaDetalheLocalEmbarque::DBEdit2Exit()
{
    // A gross typed without a tare is set back to 0 before the abort, so it is not kept.
    if (peso("Peso Bruto (Kg)") > 0 && peso("Tara (Kg)") == 0) {
        ui::warning(embarque::mensagemTaraPrimeiro());
        DBEdit3->setFocus(Qt::OtherFocusReason);
        grava("Peso Bruto (Kg)", 0.0);
        ui::abort();
    }
    recalculaLiquido();
    AfterScrollMainTable();
    // Only the final gross button is refreshed.
    atualizaBotoesPesoLocal(0);
}

// A partial gross typed by hand needs a tare first; the net weight follows the load weighed.
void TF_BalancaDetalheLocalEmbarque::DBEdit8Exit()
{
    if (peso("Peso Bruto Parcial (Kg)") > 0 && peso("Tara (Kg)") == 0) {
        ui::warning(embarque::mensagemTaraPrimeiro());
        DBEdit3->setFocus(Qt::OtherFocusReason);
        // Reset to 0 for the same reason as the final gross.
        grava("Peso Bruto Parcial (Kg)", 0.0);
        ui::abort();
    }
    recalculaLiquido();
    AfterScrollMainTable();
    // Only the partial gross button is refreshed.
    atualizaBotoesPesoLocal(1);
}
