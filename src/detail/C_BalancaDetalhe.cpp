/*
 * Builds the detail form of one weighing on top of TF_DetailGrid5: it creates its own datasets on
 * the given connection (the UF list, the weighing items with their update SQL, and a second
 * dataset on the item query) and lays out panels whose controls are bound to the caller's data
 * source ds by field name. Every label made through rotulo is recorded in textos_ with its
 * untranslated text, and retranslateUi, called once at the end of the constructor, fills those
 * labels, the button texts, the item grid's columns and the accessible names. The destructor
 * deletes the data sources before their datasets. setBotaoVisivel and botaoVisivel reach toolbar
 * buttons through the QAction that holds each one.
 */
#include "detail/C_BalancaDetalhe.h"

#include "detail/Controles.h"

#include "detail/ConsultasDetalhe.h"
#include "framework/C_Global_Form5.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/data/UpdateSql.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbControls.h"
#include "platform/widgets/DbLookupCombo.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a named, styled panel; an altura of zero or less leaves the height to the layout, a
// positive one fixes it, e.g. painel(p, "X", 40) is always 40 px tall.
QFrame* painel(QWidget* parent, const char* nome, int altura = 0)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(nome));
    f->setFrameShape(QFrame::StyledPanel);
    if (altura > 0)
        f->setFixedHeight(altura);
    return f;
}

using detalhe::controle;

// A DbEdit bound to campo of ds through detalhe::controle; maiusculas defaults to off, so only the
// callers that pass true get upper-case entry.
ui::DbEdit* edit(QWidget* parent, const char* nome, data::DataSource* ds, const char* campo, bool maiusculas = false)
{
    auto* e = controle<ui::DbEdit>(parent, nome, ds, campo);
    e->setUpperCase(maiusculas);
    return e;
}

// Tool buttons made here show text beside the icon and take focus by Tab as well as by click, so
// they sit in the keyboard path of the form.
QToolButton* botao(QWidget* parent, const char* nome)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nome));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace

// The label starts empty and gets tr(texto) in retranslateUi; only the pointer is kept in textos_,
// so texto must outlive the form, as the QT_TR_NOOP literals passed here do. With a buddy, the
// label's mnemonic moves focus to that control.
QLabel* TCF_BalancaDetalhe::rotulo(QWidget* parent, const char* texto, QWidget* buddy)
{
    auto* l = new QLabel(parent);
    if (buddy)
        l->setBuddy(buddy);
    textos_.push_back({l, texto});
    return l;
}

TCF_BalancaDetalhe::TCF_BalancaDetalhe(data::DataSource* ds, data::Connection& db, QWidget* parent)
    : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("CF_BalancaDetalhe"));
    Q_UF = new data::Dataset(db);
    DS_UF = new data::DataSource(Q_UF, this);
    // The item dataset posts its edits through updPesagemItem, which carries the modify, insert
    // and delete statements for the same rows the select reads.
    Q_PesagemItem = new data::Dataset(db);
    Q_PesagemItem->setLines(detalhe::sqlPesagemItem());
    updPesagemItem = new data::UpdateSql(detalhe::sqlPesagemItemModify(), detalhe::sqlPesagemItemInsert(),
                                         detalhe::sqlPesagemItemDelete());
    Q_PesagemItem->setUpdateObject(updPesagemItem);
    dsPesagemItem = new data::DataSource(Q_PesagemItem, this);
    // A second dataset on the same item query, apart from Q_PesagemItem, which is the one the item
    // grid shows.
    Q_ValidaItem = new data::Dataset(db);
    Q_ValidaItem->setLines(detalhe::sqlPesagemItem());

    QStyle* st = style();
    SpeedButton3 = criaBotaoBarra(ToolBar1, QStringLiteral("SpeedButton3"), QString(), st->standardIcon(QStyle::SP_FileDialogDetailedView));
    btnLiberarDivergencia = criaBotaoBarra(ToolBar1, QStringLiteral("btnLiberarDivergencia"), QString(),
                                           st->standardIcon(QStyle::SP_DialogApplyButton));
    // before Sair, as the register's bar has them
    const QList<QAction*> acoes = ToolBar1->actions();
    // The loop runs over a copy of the action list, because removing and re-adding the Sair action
    // changes the bar while it is walked; re-adding puts Sair last, after the two buttons just
    // created.
    for (QAction* a : acoes)
        if (ToolBar1->widgetForAction(a) == B_Sair) {
            ToolBar1->removeAction(a);
            ToolBar1->addAction(a);
        }

    // corpo() is the body area of the base form; every panel below goes into this vertical layout,
    // in the order set at the end of the constructor.
    auto* corpoLayout = new QVBoxLayout(corpo());
    corpoLayout->setContentsMargins(4, 4, 4, 4);
    corpoLayout->setSpacing(2);

    // number, state and plate, gate entry
    Panel10 = painel(corpo(), "Panel10", kAlturaPanel10);
    {
        auto* g = new QGridLayout(Panel10);
        // The weighing number shows in bold at 1.3 times the control's font size, e.g. a 9 pt font
        // becomes 11.7 pt.
        DBText1 = controle<ui::DbText>(Panel10, "DBText1", ds, "Número Pesagem");
        QFont negrito = DBText1->font();
        negrito.setBold(true);
        negrito.setPointSizeF(negrito.pointSizeF() * 1.3);
        DBText1->setFont(negrito);
        // The combo lists the rows of DS_UF and uses the UF column as both key and shown text, so
        // the value stored in "UF Placa" is exactly what the user picks.
        cmbUF = controle<ui::DbLookupCombo>(Panel10, "cmbUF", ds, "UF Placa");
        cmbUF->setListSource(DS_UF);
        cmbUF->setKeyField(QStringLiteral("UF"));
        cmbUF->setListField(QStringLiteral("UF"));
        cmbUF->setMinimumWidth(64);
        DBEdit1 = edit(Panel10, "DBEdit1", ds, "Placa", true);
        edtControleVeiculo = edit(Panel10, "edtControleVeiculo", ds, "SEQUENCIAL_CONTROLE_VEICULO");
        btnControleVeiculo = botao(Panel10, "btnControleVeiculo");
        btnControleVeiculo->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
        // The entry button shows only its icon; its meaning reaches the user through the tooltip
        // and accessible name set in retranslateUi.
        btnControleVeiculo->setToolButtonStyle(Qt::ToolButtonIconOnly);
        DBText6 = controle<ui::DbText>(Panel10, "DBText6", ds, "DESCRICAO_CONTROLE");
        lblPesagem = rotulo(Panel10, QT_TR_NOOP("Pesagem"));
        lblUFPlaca = rotulo(Panel10, QT_TR_NOOP("UF/ Placa"), cmbUF);
        lblEntradaVeiculo = rotulo(Panel10, QT_TR_NOOP("Entrada Veículo"), edtControleVeiculo);
        // Row 0 holds the labels and row 1 the controls under them; plate and entry labels span
        // two columns, over the combo and edit, and over the edit and button.
        g->addWidget(lblPesagem, 0, 0);
        g->addWidget(lblUFPlaca, 0, 1, 1, 2);
        g->addWidget(lblEntradaVeiculo, 0, 3, 1, 2);
        g->addWidget(DBText1, 1, 0);
        g->addWidget(cmbUF, 1, 1);
        g->addWidget(DBEdit1, 1, 2);
        g->addWidget(edtControleVeiculo, 1, 3);
        g->addWidget(btnControleVeiculo, 1, 4);
        g->addWidget(DBText6, 1, 5);
        // Only column 5 stretches, so the entry's description takes all spare width and the other
        // controls keep their natural size.
        g->setColumnStretch(5, 1);
    }

    // the live weight display
    pnlVisorPesagem = painel(corpo(), "pnlVisorPesagem", kAlturaVisor);
    // Without auto-fill the panel would not paint the dark Window colour set on its palette below.
    pnlVisorPesagem->setAutoFillBackground(true);
    {
        QPalette p = pnlVisorPesagem->palette();
        p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        pnlVisorPesagem->setPalette(p);
        auto* h = new QHBoxLayout(pnlVisorPesagem);
        Label21 = rotulo(pnlVisorPesagem, QT_TR_NOOP("Peso Bruto"));
        Label21->setObjectName(QStringLiteral("Label21"));
        QPalette pl = Label21->palette();
        pl.setColor(QPalette::WindowText, Qt::white);
        Label21->setPalette(pl);
        // lblPesoBruto is not made by rotulo, so retranslateUi never sets its text; it shows
        // whatever the weight display code writes, right-aligned in 36 px bold.
        lblPesoBruto = new QLabel(pnlVisorPesagem);
        lblPesoBruto->setObjectName(QStringLiteral("lblPesoBruto"));
        lblPesoBruto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont visor(QStringLiteral("Verdana"));
        visor.setBold(true);
        visor.setPixelSize(36);
        lblPesoBruto->setFont(visor);
        lblPesoBruto->setMinimumWidth(1);   // a long text is cut, the window keeps its width
        h->addWidget(Label21);
        h->addWidget(lblPesoBruto, 1);
    }

    // weighing and conference
    pnlPesagens = painel(corpo(), "pnlPesagens", kAlturaPesagens);
    // The outer weighing panel drops the frame painel gives it, so only the two inner panels show
    // borders.
    pnlPesagens->setFrameShape(QFrame::NoFrame);
    {
        auto* h = new QHBoxLayout(pnlPesagens);
        h->setContentsMargins(0, 0, 0, 0);
        Pnl_Pesagem = painel(pnlPesagens, "Pnl_Pesagem");
        auto* g = new QGridLayout(Pnl_Pesagem);
        SpeedButton1 = botao(Pnl_Pesagem, "SpeedButton1");
        DBEdit2 = edit(Pnl_Pesagem, "DBEdit2", ds, "Peso Bruto (Kg)");
        detalhe::editaPeso(DBEdit2);
        DBEdit2->setAlignment(Qt::AlignRight);
        DBText4 = controle<ui::DbText>(Pnl_Pesagem, "DBText4", ds, "Data Peso Bruto");
        adrock_peso_bruto = controle<ui::DbDateEdit>(Pnl_Pesagem, "adrock_peso_bruto", ds, "Data Peso Bruto");
        adrock_peso_bruto->setWithTime(true);
        SpeedButton2 = botao(Pnl_Pesagem, "SpeedButton2");
        DBEdit3 = edit(Pnl_Pesagem, "DBEdit3", ds, "Tara (Kg)");
        detalhe::editaPeso(DBEdit3);
        DBEdit3->setAlignment(Qt::AlignRight);
        DBText3 = controle<ui::DbText>(Pnl_Pesagem, "DBText3", ds, "Data Tara");
        adrock_tara = controle<ui::DbDateEdit>(Pnl_Pesagem, "adrock_tara", ds, "Data Tara");
        adrock_tara->setWithTime(true);
        DBText2 = controle<ui::DbText>(Pnl_Pesagem, "DBText2", ds, "Líquido (Kg)");
        DBText2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont liquido = DBText2->font();
        liquido.setBold(true);
        DBText2->setFont(liquido);
        QPalette vermelho = DBText2->palette();
        vermelho.setColor(QPalette::WindowText, Qt::red);
        DBText2->setPalette(vermelho);
        DBMemo1 = controle<ui::DbMemo>(Pnl_Pesagem, "DBMemo1", ds, "OBSERVACAO");
        lblLiquido = rotulo(Pnl_Pesagem, QT_TR_NOOP("Líquido"));
        lblObservacao = rotulo(Pnl_Pesagem, QT_TR_NOOP("Observação"), DBMemo1);
        g->addWidget(SpeedButton1, 0, 0);
        g->addWidget(DBEdit2, 0, 1);
        g->addWidget(DBText4, 0, 2);
        // DBText4 and adrock_peso_bruto share cell (0,2) and the same field; the tare pair does
        // the same in (1,2).
        g->addWidget(adrock_peso_bruto, 0, 2);
        g->addWidget(SpeedButton2, 1, 0);
        g->addWidget(DBEdit3, 1, 1);
        g->addWidget(DBText3, 1, 2);
        g->addWidget(adrock_tara, 1, 2);
        g->addWidget(lblLiquido, 2, 0);
        g->addWidget(DBText2, 2, 1);
        g->addWidget(lblObservacao, 3, 0);
        g->addWidget(DBMemo1, 3, 1, 1, 2);

        Pnl_Conferencia = painel(pnlPesagens, "Pnl_Conferencia");
        auto* c = new QGridLayout(Pnl_Conferencia);
        Spd_Bruto = botao(Pnl_Conferencia, "Spd_Bruto");
        EdtBrutoConferencia = edit(Pnl_Conferencia, "EdtBrutoConferencia", ds, "PESO_BRUTO_CONFERENCIA");
        detalhe::editaPeso(EdtBrutoConferencia);
        // The conference weights can be seen here but not typed into.
        EdtBrutoConferencia->setReadOnly(true);
        DBTDataBruto = controle<ui::DbText>(Pnl_Conferencia, "DBTDataBruto", ds, "DATA_CONFERENCIA_BRUTO");
        DBTUserBruto = controle<ui::DbText>(Pnl_Conferencia, "DBTUserBruto", ds, "USUARIO_CONFERENCIA_BRUTO");
        Spd_Tara = botao(Pnl_Conferencia, "Spd_Tara");
        EdtTaraConferencia = edit(Pnl_Conferencia, "EdtTaraConferencia", ds, "PESO_TARA_CONFERENCIA");
        detalhe::editaPeso(EdtTaraConferencia);
        EdtTaraConferencia->setReadOnly(true);
        DBTDataTara = controle<ui::DbText>(Pnl_Conferencia, "DBTDataTara", ds, "DATA_CONFERENCIA_TARA");
        DBTUserTara = controle<ui::DbText>(Pnl_Conferencia, "DBTUserTara", ds, "USUARIO_CONFERENCIA_TARA");
        MemoObsConferencia = controle<ui::DbMemo>(Pnl_Conferencia, "MemoObsConferencia", ds, "OBSERVACAO_CONFERENCIA");
        auto* titulo = rotulo(Pnl_Conferencia, QT_TR_NOOP("Conferência"));
        c->addWidget(titulo, 0, 0, 1, 4);
        c->addWidget(Spd_Bruto, 1, 0);
        c->addWidget(EdtBrutoConferencia, 1, 1);
        c->addWidget(DBTDataBruto, 1, 2);
        c->addWidget(DBTUserBruto, 1, 3);
        c->addWidget(Spd_Tara, 2, 0);
        c->addWidget(EdtTaraConferencia, 2, 1);
        c->addWidget(DBTDataTara, 2, 2);
        c->addWidget(DBTUserTara, 2, 3);
        c->addWidget(MemoObsConferencia, 3, 0, 1, 4);
        // Stretch factors 3 and 2 split the spare width 3:2, e.g. 500 px of row gives 300 px to
        // weighing and 200 px to conference.
        h->addWidget(Pnl_Pesagem, 3);
        h->addWidget(Pnl_Conferencia, 2);
    }

    // details
    PnlDetalhes = painel(corpo(), "PnlDetalhes");
    PnlDetalhes->setFrameShape(QFrame::NoFrame);
    // The detail panels stack with no margin; the stretch added after them keeps them at the top
    // when the form grows.
    auto* detalhes = new QVBoxLayout(PnlDetalhes);
    detalhes->setContentsMargins(0, 0, 0, 0);
    detalhes->setSpacing(2);

    pnlDocumentoControle = painel(PnlDetalhes, "pnlDocumentoControle", kAlturaDocumento);
    {
        auto* h = new QHBoxLayout(pnlDocumentoControle);
        dbeDocumentoControle = edit(pnlDocumentoControle, "dbeDocumentoControle", ds, "DOCUMENTO_CONTROLE", true);
        h->addWidget(rotulo(pnlDocumentoControle, QT_TR_NOOP("Doc. de Controle"), dbeDocumentoControle));
        h->addWidget(dbeDocumentoControle, 1);
    }
    pnlDadosClassificacaoGraos = painel(PnlDetalhes, "pnlDadosClassificacaoGraos", kAlturaGraos);
    {
        auto* h = new QHBoxLayout(pnlDadosClassificacaoGraos);
        // For each grain percentage: a right-aligned edit bound to coluna, a label whose buddy is
        // that edit, the edit, then a fixed "%" label; e is a reference so the member pointer
        // passed in is the one assigned.
        auto campo = [&](ui::DbEdit*& e, const char* nome, const char* coluna, const char* texto) {
            e = edit(pnlDadosClassificacaoGraos, nome, ds, coluna);
            e->setAlignment(Qt::AlignRight);
            h->addWidget(rotulo(pnlDadosClassificacaoGraos, texto, e));
            h->addWidget(e);
            h->addWidget(new QLabel(QStringLiteral("%"), pnlDadosClassificacaoGraos));
        };
        campo(dbeUmidade, "dbeUmidade", "UMIDADE", QT_TR_NOOP("Umidade"));
        campo(dbeARDAVAR, "dbeARDAVAR", "ARD_AVAR", QT_TR_NOOP("Ard./Avar."));
        campo(dbeImpureza, "dbeImpureza", "IMPUREZA", QT_TR_NOOP("Impureza"));
        campo(dbeEsverdeado, "dbeEsverdeado", "ESVERDEADO", QT_TR_NOOP("Esverdeado"));
    }
    pnlDadosAdicionais = painel(PnlDetalhes, "pnlDadosAdicionais", kAlturaAdicionais);
    {
        auto* g = new QGridLayout(pnlDadosAdicionais);
        DBEdit4 = edit(pnlDadosAdicionais, "DBEdit4", ds, "TRANSPORTADORA", true);
        DBEdit5 = edit(pnlDadosAdicionais, "DBEdit5", ds, "MARCA_CAMINHAO", true);
        DBEdit6 = edit(pnlDadosAdicionais, "DBEdit6", ds, "MOTORISTA", true);
        DBEdit7 = edit(pnlDadosAdicionais, "DBEdit7", ds, "IDENTIDADE");
        edtNumeroContainer = edit(pnlDadosAdicionais, "edtNumeroContainer", ds, "NUMERO_CONTAINER", true);
        edtUFContainer = edit(pnlDadosAdicionais, "edtUFContainer", ds, "UF_PLACA_CONTAINER", true);
        edtPlacaContainer = edit(pnlDadosAdicionais, "edtPlacaContainer", ds, "PLACA_CONTAINER", true);
        g->addWidget(rotulo(pnlDadosAdicionais, QT_TR_NOOP("Transportadora"), DBEdit4), 0, 0);
        g->addWidget(DBEdit4, 0, 1);
        g->addWidget(rotulo(pnlDadosAdicionais, QT_TR_NOOP("Marca Caminhão"), DBEdit5), 0, 2);
        g->addWidget(DBEdit5, 0, 3);
        g->addWidget(rotulo(pnlDadosAdicionais, QT_TR_NOOP("Motorista"), DBEdit6), 1, 0);
        g->addWidget(DBEdit6, 1, 1);
        g->addWidget(rotulo(pnlDadosAdicionais, QT_TR_NOOP("Identidade"), DBEdit7), 1, 2);
        g->addWidget(DBEdit7, 1, 3);
        g->addWidget(rotulo(pnlDadosAdicionais, QT_TR_NOOP("Container"), edtNumeroContainer), 2, 0);
        g->addWidget(edtNumeroContainer, 2, 1);
        auto* placa = new QHBoxLayout;
        placa->addWidget(edtUFContainer);
        placa->addWidget(edtPlacaContainer, 1);
        // The container's UF edit is at most 48 px wide, and the plate edit takes the rest through
        // its stretch of 1.
        edtUFContainer->setMaximumWidth(48);
        g->addWidget(rotulo(pnlDadosAdicionais, QT_TR_NOOP("UF/ Placa Container"), edtUFContainer), 2, 2);
        g->addLayout(placa, 2, 3);
    }
    PnlTaraVeiculo = painel(PnlDetalhes, "PnlTaraVeiculo", kAlturaTaraVeiculo);
    {
        auto* h = new QHBoxLayout(PnlTaraVeiculo);
        pnlDiferencaPeso = painel(PnlTaraVeiculo, "pnlDiferencaPeso");
        auto* d = new QGridLayout(pnlDiferencaPeso);
        Label10 = new QLabel(pnlDiferencaPeso);
        Label10->setObjectName(QStringLiteral("Label10"));
        Label11 = new QLabel(pnlDiferencaPeso);
        Label11->setObjectName(QStringLiteral("Label11"));
        Panel3 = painel(pnlDiferencaPeso, "Panel3");
        // Panel3 and its two labels fill their backgrounds, so colours set on their palettes show
        // behind the text.
        Panel3->setAutoFillBackground(true);
        auto* p3 = new QVBoxLayout(Panel3);
        p3->setContentsMargins(2, 0, 2, 0);
        LlbDiferenca = rotulo(Panel3, QT_TR_NOOP("Diferença"));
        LlbDiferenca->setObjectName(QStringLiteral("LlbDiferenca"));
        LblCarga = rotulo(Panel3, QT_TR_NOOP("Carga"));
        LblCarga->setObjectName(QStringLiteral("LblCarga"));
        for (QLabel* l : {LlbDiferenca, LblCarga})
            l->setAutoFillBackground(true);
        p3->addWidget(LlbDiferenca);
        p3->addWidget(LblCarga);
        d->addWidget(rotulo(pnlDiferencaPeso, QT_TR_NOOP("Peso Carregado")), 0, 0);
        d->addWidget(rotulo(pnlDiferencaPeso, QT_TR_NOOP("(Romaneio)")), 1, 0);
        d->addWidget(Label10, 2, 0);
        // Panel3 spans rows 0 and 1 of column 1, beside the two label lines, and Label11 sits
        // under it in row 2.
        d->addWidget(Panel3, 0, 1, 2, 1);
        d->addWidget(Label11, 2, 1);
        for (QLabel* l : {Label10, Label11}) {
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        PnlVeiculo = painel(PnlTaraVeiculo, "PnlVeiculo");
        auto* v = new QGridLayout(PnlVeiculo);
        DBText5 = controle<ui::DbText>(PnlVeiculo, "DBText5", ds, "TARA_VEICULO");
        TxtDiferenca_Tara = controle<ui::DbText>(PnlVeiculo, "TxtDiferenca_Tara", ds, "DIFERENCA_TARA");
        v->addWidget(rotulo(PnlVeiculo, QT_TR_NOOP("Tara")), 0, 0);
        v->addWidget(rotulo(PnlVeiculo, QT_TR_NOOP("Veículo")), 1, 0);
        v->addWidget(DBText5, 2, 0);
        v->addWidget(rotulo(PnlVeiculo, QT_TR_NOOP("Diferença")), 0, 1, 2, 1);
        v->addWidget(TxtDiferenca_Tara, 2, 1);
        edtJustificativa = controle<ui::DbMemo>(PnlTaraVeiculo, "edtJustificativa", ds, "JUSTIFICATIVA_TARA");
        // The tare justification can be seen here but not typed into.
        edtJustificativa->setReadOnly(true);
        auto* j = new QVBoxLayout;
        j->addWidget(rotulo(PnlTaraVeiculo, QT_TR_NOOP("Justificativa Tara"), edtJustificativa));
        j->addWidget(edtJustificativa, 1);
        h->addWidget(pnlDiferencaPeso);
        h->addWidget(PnlVeiculo);
        h->addLayout(j, 1);
    }
    pnlItemPesagem = painel(PnlDetalhes, "pnlItemPesagem", kAlturaItens);
    {
        auto* l = new QVBoxLayout(pnlItemPesagem);
        l->setContentsMargins(2, 2, 2, 2);
        grbPesagens = new QGroupBox(pnlItemPesagem);
        grbPesagens->setObjectName(QStringLiteral("grbPesagens"));
        l->addWidget(grbPesagens);
        auto* h = new QHBoxLayout(grbPesagens);
        h->setContentsMargins(4, 4, 4, 4);
        pnlItens = new QWidget(grbPesagens);
        pnlItens->setObjectName(QStringLiteral("pnlItens"));
        auto* botoes = new QVBoxLayout(pnlItens);
        botoes->setContentsMargins(0, 0, 0, 0);
        btnInserirPesagens = botao(pnlItens, "btnInserirPesagens");
        btnInserirPesagens->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
        btnAlterarPesagens = botao(pnlItens, "btnAlterarPesagens");
        btnAlterarPesagens->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        // Both item buttons expand across the width of pnlItens, and the stretch below keeps them
        // at its top.
        for (QToolButton* b : {btnInserirPesagens, btnAlterarPesagens}) {
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            botoes->addWidget(b);
        }
        botoes->addStretch(1);
        h->addWidget(pnlItens);
        grdPesagens = new ui::DbGrid(grbPesagens);
        grdPesagens->setObjectName(QStringLiteral("grdPesagensDBBandedTableView1"));
        grdPesagens->setProperty("grade", QStringLiteral("grdPesagens"));
        // The item grid never edits in place; it only shows the rows of Q_PesagemItem through
        // dsPesagemItem.
        grdPesagens->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grdPesagens->setDataSource(dsPesagemItem);
        h->addWidget(grdPesagens, 1);
    }

    detalhes->addWidget(pnlDocumentoControle);
    detalhes->addWidget(pnlDadosClassificacaoGraos);
    detalhes->addWidget(pnlDadosAdicionais);
    detalhes->addWidget(PnlTaraVeiculo);
    detalhes->addWidget(pnlItemPesagem);
    detalhes->addStretch(1);
    // The document and grain classification panels start hidden; the layout keeps their slots for
    // when they are shown.
    pnlDocumentoControle->hide();
    pnlDadosClassificacaoGraos->hide();

    corpoLayout->addWidget(Panel10);
    corpoLayout->addWidget(pnlVisorPesagem);
    corpoLayout->addWidget(pnlPesagens);
    corpoLayout->addWidget(PnlDetalhes, 1);

    // Keyboard order runs combo, plate, entry, gross weight, tare, observation; FirstTabField
    // names where it starts.
    setTabOrder(cmbUF, DBEdit1);
    setTabOrder(DBEdit1, edtControleVeiculo);
    setTabOrder(edtControleVeiculo, DBEdit2);
    setTabOrder(DBEdit2, DBEdit3);
    setTabOrder(DBEdit3, DBMemo1);
    FirstTabField = cmbUF;
    resize(760, 560);
    // Called qualified, so this class's version runs: it fills the labels recorded in textos_ and
    // builds the grid columns, and the controls have their texts as soon as the constructor
    // returns.
    TCF_BalancaDetalhe::retranslateUi();
}

// Beyond the data sources going first, Q_PesagemItem goes before updPesagemItem, the update object
// it holds, and Q_UF goes after DS_UF, which lists it.
TCF_BalancaDetalhe::~TCF_BalancaDetalhe()
{
    // the data sources first: they let go of their datasets and controls
    delete dsPesagemItem;
    delete DS_UF;
    delete Q_PesagemItem;
    delete updPesagemItem;
    delete Q_ValidaItem;
    delete Q_UF;
}

// A widget on a QToolBar is shown or hidden through the action that holds it, so the button's
// action is found and set; a button that is not on the bar leaves nothing changed.
void TCF_BalancaDetalhe::setBotaoVisivel(QToolButton* botao, bool visivel)
{
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == botao)
            a->setVisible(visivel);
}

// Reads the visibility of the action holding the button on the bar; a button that is not on the
// bar gives false.
bool TCF_BalancaDetalhe::botaoVisivel(QToolButton* botao) const
{
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == botao)
            return a->isVisible();
    return false;
}

void TCF_BalancaDetalhe::retranslateUi()
{
    // The base form translates its own controls first, then the texts of this form follow.
    TF_DetailGrid5::retranslateUi();
    setWindowTitle(tr("Detalhes da Balança"));
    // Each label made by rotulo gets the translation of the text it was recorded with, so a change
    // of language redoes all of them.
    for (const Rotulo& r : textos_)
        r.label->setText(tr(r.texto));
    SpeedButton3->setText(tr("&Configurar"));
    SpeedButton3->setToolTip(tr("Configurar a porta serial da balança"));
    btnLiberarDivergencia->setText(tr("Liberar Divergência"));
    btnLiberarDivergencia->setToolTip(tr("Liberar divergências dos itens da pesagem"));
    grbPesagens->setTitle(tr("Pesagens Controle Saída/Entrada"));
    btnInserirPesagens->setText(tr("&Inclui"));
    btnInserirPesagens->setToolTip(tr("Inclui Item da Pesagem"));
    btnAlterarPesagens->setText(tr("Alte&ra"));
    btnAlterarPesagens->setToolTip(tr("Altera Item da Pesagem"));
    {
        // Band numbers index the list of band headers passed last to setColumns: 0 is the exit
        // weighing, 1 the entry weighing, 2 the band with no title.
        const int saida = 0, entrada = 1, outros = 2;
        // Builds one grid column from field, caption, band and object name; columns are visible
        // unless visivel is false.
        auto col = [](const char* campo, const QString& titulo, int banda, const char* nome, bool visivel = true) {
            ui::GridColumn c;
            c.field = QLatin1String(campo);
            c.caption = titulo;
            c.band = banda;
            c.objectName = QLatin1String(nome);
            c.visible = visivel;
            return c;
        };
        // Ten columns, three per weighing band and four in the last one; DIVERGENTE is bound but
        // hidden, so its value is in the grid's rows without a column on screen.
        grdPesagens->setColumns(
            {col("DATA_SAIDA", tr("Data"), saida, "grdPesagensDBBandedTableView1DataSaida"),
             col("PESO_SAIDA", tr("Peso"), saida, "grdPesagensDBBandedTableView1PesoSaida"),
             col("USUARIO_SAIDA", tr("Usuário"), saida, "grdPesagensDBBandedTableView1UsuarioSaida"),
             col("DATA_ENTRADA", tr("Data"), entrada, "grdPesagensDBBandedTableView1DataEntrada"),
             col("PESO_ENTRADA", tr("Peso"), entrada, "grdPesagensDBBandedTableView1PesoEntrada"),
             col("USUARIO_ENTRADA", tr("Usuário"), entrada, "grdPesagensDBBandedTableView1UsuarioEntrada"),
             col("DIFERENCA", tr("Diferença"), outros, "grdPesagensDBBandedTableView1Diferenca"),
             col("JUSTIFICATIVA", tr("Justificativa"), outros, "grdPesagensDBBandedTableView1Justificativa"),
             col("USUARIO_JUSTIFICATIVA", tr("Usuário"), outros, "grdPesagensDBBandedTableView1UsuarioJustificativa"),
             col("DIVERGENTE", QString(), outros, "grdPesagensDBBandedTableView1Divergente", false)},
            {{tr("Pesagem Saída")}, {tr("Pesagem Entrada")}, {QString()}});
    }
    SpeedButton1->setText(tr("Peso &Bruto"));
    SpeedButton2->setText(tr("   &Tara"));
    Spd_Bruto->setText(tr("&Peso Bruto"));
    Spd_Tara->setText(tr("T&ara"));
    // The tooltip names F3 as the key for this button's search of the plate's open vehicle
    // entries.
    btnControleVeiculo->setToolTip(tr("Entradas de veículo abertas desta placa (F3)"));
    // names for screen readers and tests
    DBText1->setAccessibleName(tr("Pesagem"));
    cmbUF->setAccessibleName(tr("UF"));
    DBEdit1->setAccessibleName(tr("Placa"));
    edtControleVeiculo->setAccessibleName(tr("Entrada Veículo"));
    btnControleVeiculo->setAccessibleName(tr("Pesquisar entrada de veículo"));
    DBText6->setAccessibleName(tr("Descrição da entrada"));
    lblPesoBruto->setAccessibleName(tr("Peso na balança"));
    SpeedButton1->setAccessibleName(tr("Peso Bruto"));
    SpeedButton2->setAccessibleName(tr("Tara"));
    DBEdit2->setAccessibleName(tr("Peso Bruto (Kg)"));
    DBEdit3->setAccessibleName(tr("Tara (Kg)"));
    DBText4->setAccessibleName(tr("Data Peso Bruto"));
    adrock_peso_bruto->setAccessibleName(tr("Data Peso Bruto"));
    DBText3->setAccessibleName(tr("Data Tara"));
    adrock_tara->setAccessibleName(tr("Data Tara"));
    DBText2->setAccessibleName(tr("Líquido (Kg)"));
    DBMemo1->setAccessibleName(tr("Observação"));
    Spd_Bruto->setAccessibleName(tr("Conferir Peso Bruto"));
    Spd_Tara->setAccessibleName(tr("Conferir Tara"));
    EdtBrutoConferencia->setAccessibleName(tr("Peso Bruto conferido"));
    EdtTaraConferencia->setAccessibleName(tr("Tara conferida"));
    DBTDataBruto->setAccessibleName(tr("Data da conferência do peso bruto"));
    DBTUserBruto->setAccessibleName(tr("Usuário da conferência do peso bruto"));
    DBTDataTara->setAccessibleName(tr("Data da conferência da tara"));
    DBTUserTara->setAccessibleName(tr("Usuário da conferência da tara"));
    MemoObsConferencia->setAccessibleName(tr("Observação da conferência"));
    dbeDocumentoControle->setAccessibleName(tr("Doc. de Controle"));
    dbeUmidade->setAccessibleName(tr("Umidade"));
    dbeARDAVAR->setAccessibleName(tr("Ard./Avar."));
    dbeImpureza->setAccessibleName(tr("Impureza"));
    dbeEsverdeado->setAccessibleName(tr("Esverdeado"));
    DBEdit4->setAccessibleName(tr("Transportadora"));
    DBEdit5->setAccessibleName(tr("Marca Caminhão"));
    DBEdit6->setAccessibleName(tr("Motorista"));
    DBEdit7->setAccessibleName(tr("Identidade"));
    edtNumeroContainer->setAccessibleName(tr("Container"));
    edtUFContainer->setAccessibleName(tr("UF Container"));
    edtPlacaContainer->setAccessibleName(tr("Placa Container"));
    Label10->setAccessibleName(tr("Peso Carregado (Romaneio)"));
    Label11->setAccessibleName(tr("Diferença de Carga"));
    DBText5->setAccessibleName(tr("Tara Veículo"));
    TxtDiferenca_Tara->setAccessibleName(tr("Diferença de Tara"));
    edtJustificativa->setAccessibleName(tr("Justificativa Tara"));
    SpeedButton3->setAccessibleName(tr("Configurar"));
    btnLiberarDivergencia->setAccessibleName(tr("Liberar Divergência"));
    btnInserirPesagens->setAccessibleName(tr("Inclui Item da Pesagem"));
    btnAlterarPesagens->setAccessibleName(tr("Altera Item da Pesagem"));
    grdPesagens->setAccessibleName(tr("Pesagens Controle Saída/Entrada"));
}
