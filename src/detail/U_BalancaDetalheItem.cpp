/*
 * Runs the trip dialog of a partial weighing: one side for the exit weight and one for the entry
 * weight, each with a capture button, a weight edit and a date, plus the live scale display, the
 * difference between the two sides and its justification. The constructor builds every control and
 * binds it to two data sources. FormShow points those sources at the weighing and at the trip row
 * (MainTable), applies the side states from item::estadoLados and opens the scale link unless a
 * weight file is set. A capture writes weight, date and user into the row and notes it in the
 * capture trail. The trail is written by OnCommit when the save commits, and the link is closed on
 * close, on a non-spontaneous hide and on destruction.
 */
#include "detail/U_BalancaDetalheItem.h"

#include "detail/VisorBalanca.h"
#include "detail/Controles.h"

#include "detail/RegrasCaptura.h"
#include "detail/RegrasItem.h"
#include "detail/U_BalancaDetalhe.h"
#include "framework/C_Global_Form5.h"
#include "host/U_VALMO.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Cores.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbControls.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "scale/LigacaoBalanca.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The trip query's column names, shared by the control bindings, the captures, the trail and the
// difference, so each side reads and writes the same field.
const QString kPesoSaida = QStringLiteral("PESO_SAIDA");
const QString kPesoEntrada = QStringLiteral("PESO_ENTRADA");
const QString kDiferenca = QStringLiteral("DIFERENCA");
const QString kJustificativa = QStringLiteral("JUSTIFICATIVA");

using ui::corFundo;
using ui::corTexto;

// Makes a widget of type W owned by parent and bound to one field of ds. W must offer
// setDataSource and setDataField.
template <typename W>
W* controle(QWidget* parent, const char* nome, data::DataSource* ds, const QString& campo)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(nome));
    w->setDataSource(ds);
    w->setDataField(campo);
    return w;
}

// A capture button with its text beside a down arrow. StrongFocus lets Tab reach it and lets
// FormShow put the caret on it.
QToolButton* botaoCaptura(QWidget* parent, const char* nome)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nome));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIcon(b->style()->standardIcon(QStyle::SP_ArrowDown));
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// A right-aligned, bold, dark-blue weight edit, with the weight editing that detalhe::editaPeso
// sets up.
ui::DbEdit* editPeso(QWidget* parent, const char* nome, data::DataSource* ds, const QString& campo)
{
    auto* e = controle<ui::DbEdit>(parent, nome, ds, campo);
    e->setAlignment(Qt::AlignRight);
    detalhe::editaPeso(e);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    corTexto(e, QColor(Qt::darkBlue));
    return e;
}

// One side as the rules say: a closed or typed-in-by-capture-only weight edit is read-only with
// the button-face colour.
void aplicaLado(const item::Lado& lado, QToolButton* botao, ui::DbEdit* peso, ui::DbDateEdit* data)
{
    botao->setEnabled(lado.botao);
    peso->setReadOnly(!lado.editavel);
    // The background comes from the application palette: Base when the weight may be typed, the
    // button face when it is read-only.
    corFundo(peso, QApplication::palette().color(lado.editavel ? QPalette::Base : QPalette::Button));
    data->setEnabled(lado.data);
}

} // namespace

TF_BalancaDetalheItem::TF_BalancaDetalheItem(QWidget* parent)
    : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_BalancaDetalheItem"));
    // The dialog has its own link, owned by the dialog, apart from the opening window's link.
    ligacao_ = new scale::LigacaoBalanca(this);
    // Only a save writes the trail; a deletion (exclusao true) writes none.
    OnCommit = [this](bool exclusao) {
        if (!exclusao)
            gravaTrilha();
    };
    // dsPesagem_ shows the weighing the trip belongs to, and dsItem_ shows the trip row. Their
    // datasets are set at each FormShow, not here.
    dsItem_ = new data::DataSource(this);
    dsPesagem_ = new data::DataSource(this);

    // no "Novo" here: a new trip goes through the opening window's checks
    if (QAction* a = acaoDe(ToolBar1, B_Novo))
        a->setVisible(false);
    // Disabling the button as well as hiding its toolbar action and menu item leaves no way to
    // start a new trip from inside this dialog.
    B_Novo->setEnabled(false);
    Novo1->setEnabled(false);
    Novo1->setVisible(false);

    auto* corpoLayout = new QVBoxLayout(corpo());
    corpoLayout->setContentsMargins(6, 6, 6, 6);
    corpoLayout->setSpacing(6);

    // the weighing the trip belongs to
    auto* topo = new QHBoxLayout;
    // Display-only texts bound to the weighing's data source, with column names as that query
    // spells them.
    txtPesagem = controle<ui::DbText>(corpo(), "txtPesagem", dsPesagem_, QStringLiteral("Número Pesagem"));
    txtPlaca = controle<ui::DbText>(corpo(), "txtPlaca", dsPesagem_, QStringLiteral("Placa"));
    for (ui::DbText* t : {txtPesagem, txtPlaca}) {
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        t->setMinimumWidth(90);
    }
    // rotulo keeps each label with its untranslated text so that retranslateUi can set it.
    // QT_TR_NOOP only marks the text for translation.
    topo->addWidget(rotulo(corpo(), QT_TR_NOOP("Pesagem")));
    topo->addWidget(txtPesagem);
    topo->addSpacing(16);
    topo->addWidget(rotulo(corpo(), QT_TR_NOOP("UF/ Placa")));
    topo->addWidget(txtPlaca);
    topo->addStretch(1);

    // the live weight display
    pnlVisorPesagem = new QFrame(corpo());
    pnlVisorPesagem->setObjectName(QStringLiteral("pnlVisorPesagem"));
    pnlVisorPesagem->setFrameShape(QFrame::StyledPanel);
    pnlVisorPesagem->setAutoFillBackground(true);
    // A fixed height and a dark window colour make a panel of constant size for the large weight
    // label.
    pnlVisorPesagem->setFixedHeight(52);
    {
        QPalette p = pnlVisorPesagem->palette();
        p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        pnlVisorPesagem->setPalette(p);
        auto* h = new QHBoxLayout(pnlVisorPesagem);
        QLabel* titulo = rotulo(pnlVisorPesagem, QT_TR_NOOP("Peso Bruto"));
        corTexto(titulo, Qt::white);
        lblPesoBruto = new QLabel(pnlVisorPesagem);
        lblPesoBruto->setObjectName(QStringLiteral("lblPesoBruto"));
        lblPesoBruto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont visor(QStringLiteral("Verdana"));
        visor.setBold(true);
        visor.setPixelSize(27);
        lblPesoBruto->setFont(visor);
        lblPesoBruto->setMinimumWidth(1);   // a long text is cut, the window keeps its width
        h->addWidget(titulo);
        h->addWidget(lblPesoBruto, 1);
    }

    // the two sides
    auto lado = [this](const char* nome, const char* titulo, QToolButton*& botao, const char* nomeBotao, ui::DbEdit*& peso,
                       const char* nomePeso, const QString& campoPeso, ui::DbDateEdit*& data, const char* nomeData,
                       const QString& campoData) {
        auto* g = new QGroupBox(corpo());
        g->setObjectName(QLatin1String(nome));
        titulos_.push_back({g, titulo});
        auto* grade = new QGridLayout(g);
        botao = botaoCaptura(g, nomeBotao);
        peso = editPeso(g, nomePeso, dsItem_, campoPeso);
        data = controle<ui::DbDateEdit>(g, nomeData, dsItem_, campoData);
        data->setWithTime(true);
        grade->addWidget(botao, 0, 0);
        grade->addWidget(peso, 0, 1);
        grade->addWidget(rotulo(g, QT_TR_NOOP("Kg")), 0, 2);
        grade->addWidget(rotulo(g, QT_TR_NOOP("Data"), data), 1, 0);
        grade->addWidget(data, 1, 1, 1, 2);
        grade->setColumnStretch(1, 1);
        return g;
    };
    auto* lados = new QHBoxLayout;
    // The exit side is bound to PESO_SAIDA and DATA_SAIDA, the entry side to PESO_ENTRADA and
    // DATA_ENTRADA.
    lados->addWidget(lado("pnlPesagemSaida", QT_TR_NOOP("Pesagem Saída"), btnPesoBrutoSaida, "btnPesoBrutoSaida",
                          edtPesoBrutoSaida, "edtPesoBrutoSaida", kPesoSaida, edtDataSaida, "edtDataSaida",
                          QStringLiteral("DATA_SAIDA")));
    lados->addWidget(lado("pnlPesagemEntrada", QT_TR_NOOP("Pesagem Entrada"), btnPesoBrutoEntrada, "btnPesoBrutoEntrada",
                          edtPesoBrutoEntrada, "edtPesoBrutoEntrada", kPesoEntrada, edtDataEntrada, "edtDataEntrada",
                          QStringLiteral("DATA_ENTRADA")));

    // the difference and the justification
    auto* baixo = new QGridLayout;
    // Shows DIFERENCA, which calculaDiferenca fills while the row is being edited and colours.
    txtDiferenca = controle<ui::DbText>(corpo(), "txtDiferenca", dsItem_, kDiferenca);
    txtDiferenca->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    {
        QFont f = txtDiferenca->font();
        f.setBold(true);
        txtDiferenca->setFont(f);
    }
    txtDiferenca->setMinimumWidth(90);
    edtJustificativa = controle<ui::DbMemo>(corpo(), "edtJustificativa", dsItem_, kJustificativa);
    // The justification memo is read-only in this dialog, and nothing here makes it writable.
    edtJustificativa->setReadOnly(true);
    edtJustificativa->setFixedHeight(64);
    txtUsuario = controle<ui::DbText>(corpo(), "txtUsuario", dsItem_, QStringLiteral("USUARIO_JUSTIFICATIVA"));
    auto* diferenca = new QHBoxLayout;
    diferenca->addWidget(txtDiferenca);
    diferenca->addWidget(rotulo(corpo(), QT_TR_NOOP("Kg")));
    diferenca->addStretch(1);
    baixo->addWidget(rotulo(corpo(), QT_TR_NOOP("Diferença")), 0, 0);
    baixo->addLayout(diferenca, 0, 1);
    baixo->addWidget(rotulo(corpo(), QT_TR_NOOP("Justificativa"), edtJustificativa), 1, 0, Qt::AlignTop);
    baixo->addWidget(edtJustificativa, 1, 1);
    baixo->addWidget(rotulo(corpo(), QT_TR_NOOP("Usuário")), 2, 0);
    baixo->addWidget(txtUsuario, 2, 1);
    baixo->setColumnStretch(1, 1);

    corpoLayout->addLayout(topo);
    corpoLayout->addWidget(pnlVisorPesagem);
    corpoLayout->addLayout(lados);
    corpoLayout->addLayout(baixo);
    corpoLayout->addStretch(1);

    // Tab goes through the exit side, then the entry side, then the justification. FirstTabField
    // starts it on the exit capture button.
    setTabOrder(btnPesoBrutoSaida, edtPesoBrutoSaida);
    setTabOrder(edtPesoBrutoSaida, edtDataSaida);
    setTabOrder(edtDataSaida, btnPesoBrutoEntrada);
    setTabOrder(btnPesoBrutoEntrada, edtPesoBrutoEntrada);
    setTabOrder(edtPesoBrutoEntrada, edtDataEntrada);
    setTabOrder(edtDataEntrada, edtJustificativa);
    FirstTabField = btnPesoBrutoSaida;

    // A click captures the side's weight. Leaving a weight edit recomputes the difference, so a
    // weight typed by hand updates it as soon as the caret moves on.
    ui::onSignal(btnPesoBrutoSaida, &QToolButton::clicked, this, [this] { btnPesoBrutoSaidaClick(); });
    ui::onSignal(btnPesoBrutoEntrada, &QToolButton::clicked, this, [this] { btnPesoBrutoEntradaClick(); });
    edtPesoBrutoSaida->OnExit = [this] { edtPesoBrutoSaidaExit(); };
    edtPesoBrutoEntrada->OnExit = [this] { edtPesoBrutoEntradaExit(); };

    // Created after the link and the label it drives exist. retranslateUi checks for it because it
    // may not have been created yet when retranslateUi runs.
    visor_ = new detalhe::VisorBalanca(ligacao_, lblPesoBruto, this);

    resize(560, 380);
    // Sets every text once, after every labelled widget exists.
    TF_BalancaDetalheItem::retranslateUi();
}

TF_BalancaDetalheItem::~TF_BalancaDetalheItem()
{
    // The link is closed again at destruction, which covers a dialog destroyed while still open.
    ligacao_->fecha();
}

QLabel* TF_BalancaDetalheItem::rotulo(QWidget* parent, const char* texto, QWidget* buddy)
{
    auto* l = new QLabel(parent);
    // A buddy lets the label's mnemonic move the caret to the control.
    if (buddy)
        l->setBuddy(buddy);
    textos_.push_back({l, texto});
    return l;
}

void TF_BalancaDetalheItem::retranslateUi()
{
    TF_DetailGrid5::retranslateUi();
    setWindowTitle(tr("Pesagem Controle Saída/Entrada"));
    // Translates the stored source texts at each call, so a change of language redoes every label
    // and group title.
    for (const Rotulo& r : textos_)
        r.label->setText(tr(r.texto));
    for (const Titulo& t : titulos_)
        t.grupo->setTitle(tr(t.texto));
    // each capture button its own mnemonic: Alt+B the exit, Alt+E the entry
    btnPesoBrutoSaida->setText(tr("Peso &Bruto"));
    btnPesoBrutoEntrada->setText(tr("Peso &Entrada"));
    btnPesoBrutoSaida->setToolTip(tr("Ler o peso bruto"));
    btnPesoBrutoEntrada->setToolTip(tr("Ler o peso bruto"));
    // names for screen readers and tests
    txtPesagem->setAccessibleName(tr("Pesagem"));
    txtPlaca->setAccessibleName(tr("Placa"));
    lblPesoBruto->setAccessibleName(tr("Peso na balança"));
    btnPesoBrutoSaida->setAccessibleName(tr("Capturar peso de saída"));
    edtPesoBrutoSaida->setAccessibleName(tr("Peso Saída (Kg)"));
    edtDataSaida->setAccessibleName(tr("Data Saída"));
    btnPesoBrutoEntrada->setAccessibleName(tr("Capturar peso de entrada"));
    edtPesoBrutoEntrada->setAccessibleName(tr("Peso Entrada (Kg)"));
    edtDataEntrada->setAccessibleName(tr("Data Entrada"));
    txtDiferenca->setAccessibleName(tr("Diferença (Kg)"));
    edtJustificativa->setAccessibleName(tr("Justificativa"));
    txtUsuario->setAccessibleName(tr("Usuário da justificativa"));
    if (visor_)
        visor_->retraduz();
}

double TF_BalancaDetalheItem::Numero() const
{
    // The link's current number, returned without any check of stability.
    return ligacao_->numero();
}

// ---- show and close -------------------------------------------------------------------------

void TF_BalancaDetalheItem::FormShow()
{
    TF_DetailGrid5::FormShow();
    // The trail of an earlier use is dropped, so only this showing's captures are written.
    trilha_.limpa();
    // Nothing read at an earlier showing, or by another window, is there to capture: the link
    // starts with no stable weight, and opening it starts its reader from nothing (a weight
    // repeated before does not count towards stability by repetition).
    ligacao_->fecha();
    // The display is reset together with the closed link, so it does not show an earlier reading.
    visor_->reinicia();
    dsPesagem_->setDataset(origem_.pesagem);
    dsItem_->setDataset(MainTable);
    // With no trip row, the controls keep their last state and the link stays closed.
    if (!MainTable || !MainTable->isActive() || MainTable->isEmpty())
        return;

    // The rules take the edit state, the justification, both weights (Null read as 0) and the
    // category's right to type weights. They return, for each side, whether its button, weight
    // edit and date are open.
    const item::Lados lados = item::estadoLados(MainTable->state() == data::Dataset::State::Edit,
                                                MainTable->value(kJustificativa).toString(), peso(kPesoSaida),
                                                peso(kPesoEntrada), origem_.permiteAlterarPeso);
    aplicaLado(lados.saida, btnPesoBrutoSaida, edtPesoBrutoSaida, edtDataSaida);
    aplicaLado(lados.entrada, btnPesoBrutoEntrada, edtPesoBrutoEntrada, edtDataEntrada);
    // the caret on the capture of the open side; on the justification when nothing is open
    if (btnPesoBrutoSaida->isEnabled())
        btnPesoBrutoSaida->setFocus(Qt::OtherFocusReason);
    else if (btnPesoBrutoEntrada->isEnabled())
        btnPesoBrutoEntrada->setFocus(Qt::OtherFocusReason);
    else
        edtJustificativa->setFocus(Qt::OtherFocusReason);
    // A reopened row shows its difference in its colour from the start.
    calculaDiferenca();

    // The link: the station's serial port or TCP socket, read without blocking the window (each
    // text is parsed TempoEspera ms after it arrived, by a timer). It starts with no stable weight.
    const bool link = origem_.arquivoBalancao.isNull();
    // With a weight file, the display is disabled and no port or socket is opened; captures read
    // the file instead.
    pnlVisorPesagem->setEnabled(link);
    if (link)
        ligacao_->abre(origem_.parametros, MainTable->connection());
}

bool TF_BalancaDetalheItem::FormClose()
{
    // The link is closed only after the base close has agreed to close.
    const bool fecha = TF_DetailGrid5::FormClose();
    // the answer Cancel keeps the window open, and with it the link
    if (fecha)
        ligacao_->fecha();
    return fecha;
}

void TF_BalancaDetalheItem::hideEvent(QHideEvent* event)
{
    // also a window ended without its close (done, reject) lets the port go
    if (!event->spontaneous())
        ligacao_->fecha();
    TF_DetailGrid5::hideEvent(event);
}

// ---- captures -------------------------------------------------------------------------------

double TF_BalancaDetalheItem::peso(const QString& campo) const
{
    const QVariant v = MainTable->value(campo);
    // A Null weight reads as 0, so an empty side counts as not weighed.
    return v.isNull() ? 0.0 : v.toDouble();
}

void TF_BalancaDetalheItem::grava(const QString& campo, const QVariant& valor)
{
    // The row is put into edit first, because setValue needs an editing row.
    if (!MainTable->isEditing())
        MainTable->edit();
    MainTable->setValue(campo, valor);
}

void TF_BalancaDetalheItem::captura(bool saida)
{
    // With no open trip query, the capture does nothing.
    if (!MainTable || !MainTable->isActive())
        return;
    const QString campoPeso = saida ? kPesoSaida : kPesoEntrada;
    const QString campoData = saida ? QStringLiteral("DATA_SAIDA") : QStringLiteral("DATA_ENTRADA");
    const QString campoUsuario = saida ? QStringLiteral("USUARIO_SAIDA") : QStringLiteral("USUARIO_ENTRADA");
    // what is being typed (a date not yet left) reaches its field first
    if (auto* link = dynamic_cast<data::DataLink*>(focusWidget()))
        link->updateData();
    // the date held by the side's date edit when the user may type it, else the server's
    auto carimbaData = [&] {
        // item::usaDataDigitada decides, from the typing right and the field's value, whether the
        // typed date stands. Otherwise the server's date and time are written.
        const QVariant digitada = MainTable->value(campoData);
        grava(campoData, item::usaDataDigitada(origem_.permiteAlterarPeso, digitada) ? digitada
                                                                                     : QVariant(retornaDataServidor()));
    };
    if (!origem_.arquivoBalancao.isNull()) {
        // the weight file: a missing one stops the capture with its message; one that could not be
        // read is gone, and the weight and its date stay as they were
        const QString arquivo = origem_.arquivoBalancao.toString();
        // The file's state decides the branch: not found aborts with its message, read writes the
        // weight, and any other state writes neither weight nor date.
        const captura::PesoArquivo lido = captura::lePesoArquivo(arquivo);
        if (lido.situacao == captura::Arquivo::NaoEncontrado) {
            ui::warning(captura::mensagemArquivoNaoEncontrado(arquivo));
            ui::abort();
        }
        if (lido.situacao == captura::Arquivo::Lido) {
            grava(campoPeso, lido.peso);
            carimbaData();
            // A file reading is noted with no stability value, because a file has no indicator.
            trilha_.registra({saida ? trilha::Peso::ItemSaida : trilha::Peso::ItemEntrada, lido.peso, trilha::Origem::Arquivo, std::nullopt});
        }
    } else {
        // the last stable weight this dialog's link read for this row (0: none); never an older
        // one while the scale moves
        if (ligacao_->ultimaEstavel() == false) {
            // An unstable scale aborts before anything of this side is written.
            ui::warning(captura::mensagemPesoInstavel());
            ui::abort();
        }
        const double lido = ligacao_->numero();
        grava(campoPeso, lido);
        carimbaData();
        // A scale reading is noted with the link's stability flag beside the weight.
        trilha_.registra({saida ? trilha::Peso::ItemSaida : trilha::Peso::ItemEntrada, lido, trilha::Origem::Balanca,
                          ligacao_->ultimaEstavel()});
    }
    // The side's user is stamped on both paths, after the weight.
    grava(campoUsuario, retornaUsuario());
    // The link's number is zeroed once it has been written, so the next capture takes the link's
    // next value.
    ligacao_->zeraNumero();
    // The difference follows the new weight at once, without waiting for the edit to be left.
    calculaDiferenca();
}

// Inside the save's transaction: the trip's typed weights join its captures, all written.
void TF_BalancaDetalheItem::gravaTrilha()
{
    // With no row, there is nothing to attach the trail to.
    if (!MainTable || !MainTable->isActive() || MainTable->isEmpty())
        return;
    // For each side, the current weight is passed to the trail as typed when it differs from the
    // value loaded. For example, old 0 and current 12500 gives changed true, while an unchanged
    // 12500 gives false. A Null reads as 0 on both sides of that comparison.
    for (const auto& [campo, p] : {std::pair{kPesoSaida, trilha::Peso::ItemSaida}, std::pair{kPesoEntrada, trilha::Peso::ItemEntrada}}) {
        const double atual = MainTable->value(campo).toDouble();
        trilha_.completaDigitado(p, atual, atual != MainTable->oldValue(campo).toDouble());
    }
    // The trail is written on the row's own connection, keyed by weighing, trip and station, so it
    // joins the save's transaction.
    trilha_.grava(MainTable->connection(), MainTable->value(QStringLiteral("ID_PESAGEM")), MainTable->value(QStringLiteral("ID_PESAGEM_ITEM")),
                  retornaNomeEstacao());
}

void TF_BalancaDetalheItem::btnPesoBrutoSaidaClick()
{
    // true selects the exit side's fields.
    captura(true);
}

void TF_BalancaDetalheItem::btnPesoBrutoEntradaClick()
{
    // false selects the entry side's fields.
    captura(false);
}

void TF_BalancaDetalheItem::edtPesoBrutoSaidaExit()
{
    calculaDiferenca();
}

void TF_BalancaDetalheItem::edtPesoBrutoEntradaExit()
{
    calculaDiferenca();
}

void TF_BalancaDetalheItem::calculaDiferenca()
{
    if (!MainTable || !MainTable->isActive() || MainTable->isEmpty())
        return;
    // item::diferenca gets the raw values, Nulls included, and the rules decide how to treat them.
    const double d = item::diferenca(MainTable->value(kPesoSaida), MainTable->value(kPesoEntrada));
    // a computed column of the item query: shown, never written by the update statements
    if (MainTable->isEditing() && MainTable->hasField(kDiferenca))
        MainTable->setValue(kDiferenca, d);
    // The colour is set even when the row is not being edited, so a row only being viewed still
    // shows its difference in the rules' colour.
    corTexto(txtDiferenca, item::corDiferenca(d));
}
