/*
 * Builds and runs the release dialog for a load-list or tare divergence. The caller fills
 * dadosJustificativa. The show lays out two manually placed five-cell rows of the mode's weights
 * and limits, and the user types a justification capped at kMaximoLiberacao characters. Gravar
 * validates the text, then in mode 'P' writes the release through justificativa::gravaLiberacao,
 * while in mode 'T' it only keeps the trimmed text for the caller. In both modes it then mails the
 * supervisors from the hidden templates. resultadoOk_, set by the save, decides when the click
 * handler ends whether the window is accepted; every close clears what was shown.
 */
#include "dialogs/U_PesagemJustificativaDivergenciaCarregamento.h"

#include "host/U_Datamodule_Library.h"
#include "host/U_VALMO.h"
#include "platform/data/DbError.h"
#include "platform/text/FormatFloat.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/SemTravar.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

TF_PesagemJustificativaDivergenciaCarregamento* F_PesagemJustificativaDivergenciaCarregamento = nullptr;

namespace {

// The rows have no layout: FormResize sets each cell's geometry.
QLabel* celula(QWidget* pai, const QString& nome)
{
    auto* c = new QLabel(pai);
    c->setObjectName(nome);
    c->setFrameStyle(QFrame::Panel | QFrame::Raised);
    c->setLineWidth(1);
    c->setAlignment(Qt::AlignCenter);
    return c;
}

// A hidden panel, kept out of the layout, holding a read-only memo; the memo is returned and the
// panel is written through painelCriado, which must not be null.
QPlainTextEdit* memoOculto(QWidget* pai, const QString& painel, const QString& memo, QWidget** painelCriado)
{
    auto* p = new QWidget(pai);
    p->setObjectName(painel);
    p->setVisible(false);
    auto* l = new QVBoxLayout(p);
    auto* m = new QPlainTextEdit(p);
    m->setObjectName(memo);
    m->setReadOnly(true);
    l->addWidget(m);
    *painelCriado = p;
    return m;
}

// The integer mask is for whole kilograms; the decimal one keeps three places, used for the load
// lists' weight and its difference.
const QString kMascaraInteira = QStringLiteral("###,###,##0");
const QString kMascaraDecimal = QStringLiteral("###,###,##0.000");

} // namespace

TF_PesagemJustificativaDivergenciaCarregamento::TF_PesagemJustificativaDivergenciaCarregamento(QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_PesagemJustificativaDivergenciaCarregamento"));
    resize(760, 400);
    btnGravar = criaBotaoBarra(ToolBar1, QStringLiteral("btnGravar"), QString(), style()->standardIcon(QStyle::SP_DialogSaveButton),
                               acaoDe(ToolBar1, B_Sair));
    btnGravar->setToolButtonStyle(B_Sair->toolButtonStyle());

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);

    pnlMensagemSuperior = new QLabel(corpo());
    pnlMensagemSuperior->setObjectName(QStringLiteral("pnlMensagemSuperior"));
    pnlMensagemSuperior->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlMensagemSuperior->setAlignment(Qt::AlignCenter);
    pnlMensagemSuperior->setMinimumHeight(36);
    pnlMensagemSuperior->setStyleSheet(QStringLiteral("QLabel { color: maroon; font-weight: bold; font-size: 11pt; }"));
    layout->addWidget(pnlMensagemSuperior);

    pnlGrade = new QWidget(corpo());
    pnlGrade->setObjectName(QStringLiteral("pnlGrade"));
    auto* grade = new QVBoxLayout(pnlGrade);
    grade->setContentsMargins(10, 10, 10, 10);
    grade->setSpacing(0);
    pnlColunas = new QWidget(pnlGrade);
    pnlColunas->setObjectName(QStringLiteral("pnlColunas"));
    pnlColunas->setFixedHeight(26);
    pnlLinhas = new QWidget(pnlGrade);
    pnlLinhas->setObjectName(QStringLiteral("pnlLinhas"));
    pnlLinhas->setFixedHeight(26);
    grade->addWidget(pnlColunas);
    grade->addWidget(pnlLinhas);
    for (int i = 0; i < 5; ++i) {
        // Names run pnlCol01 to pnlCol05 and pnlLin01 to pnlLin05, the number padded to two
        // digits.
        pnlCol[size_t(i)] = celula(pnlColunas, QStringLiteral("pnlCol%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        pnlCol[size_t(i)]->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
        pnlLin[size_t(i)] = celula(pnlLinhas, QStringLiteral("pnlLin%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    }
    // With no layout in the rows, their resizes are caught here to place the cells again.
    pnlColunas->installEventFilter(this);
    pnlLinhas->installEventFilter(this);
    layout->addWidget(pnlGrade);

    auto* baixo = new QVBoxLayout();
    baixo->setContentsMargins(10, 0, 10, 0);
    lblMensagemJustificativa = new QLabel(corpo());
    lblMensagemJustificativa->setObjectName(QStringLiteral("lblMensagemJustificativa"));
    lblMensagemJustificativa->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    baixo->addWidget(lblMensagemJustificativa);
    Label1 = new QLabel(corpo());
    Label1->setObjectName(QStringLiteral("Label1"));
    baixo->addWidget(Label1);
    memoJustificativa = new QPlainTextEdit(corpo());
    memoJustificativa->setObjectName(QStringLiteral("memoJustificativa"));
    memoJustificativa->setTabChangesFocus(true);
    Label1->setBuddy(memoJustificativa);
    baixo->addWidget(memoJustificativa, 1);
    layout->addLayout(baixo, 1);

    mmNotificacaoPeso = memoOculto(corpo(), QStringLiteral("pnlCorpoEmailPeso"), QStringLiteral("mmNotificacaoPeso"), &pnlCorpoEmailPeso);
    mmNotificacaoTara = memoOculto(corpo(), QStringLiteral("pnlCorpoEmailTara"), QStringLiteral("mmNotificacaoTara"), &pnlCorpoEmailTara);
    // The templates are loaded once; montaEmail takes the one matching the mode.
    mmNotificacaoPeso->setPlainText(justificativa::modeloCorpoPeso());
    mmNotificacaoTara->setPlainText(justificativa::modeloCorpoTara());

    // at most 1020 characters, however they arrive (typing or pasting)
    ui::onSignal(memoJustificativa, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = memoJustificativa->toPlainText();
        if (t.size() <= justificativa::kMaximoLiberacao)
            return;
        // Signals are blocked so the shortened text does not re-enter this handler. The cursor is
        // put back at the end, since resetting the text moves it to the start. Example: pasting
        // 1100 characters keeps the first 1020.
        const QSignalBlocker sem(memoJustificativa);
        memoJustificativa->setPlainText(t.left(justificativa::kMaximoLiberacao));
        memoJustificativa->moveCursor(QTextCursor::End);
    });
    ui::onSignal(btnGravar, &QToolButton::clicked, this, [this] {
        // the modal result set by the save closes the window when the handler ends, on every path
        struct FechaAoFim {
            // The destructor runs whenever the lambda ends, so the accept follows the mail send,
            // and a path that leaves resultadoOk_ false keeps the window open.
            TF_PesagemJustificativaDivergenciaCarregamento* d;
            ~FechaAoFim()
            {
                if (d->resultadoOk_)
                    d->accept();
            }
        } fecha{this};
        // Reset on every click, so a failed retry cannot inherit an earlier success.
        resultadoOk_ = false;
        btnGravarClick();
    });
    TF_PesagemJustificativaDivergenciaCarregamento::retranslateUi();
}

void TF_PesagemJustificativaDivergenciaCarregamento::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Justificativa Diferença de Peso"));
    btnGravar->setText(tr("&Gravar"));
    btnGravar->setToolTip(tr("Gravar Justificativa"));
    btnGravar->setAccessibleName(tr("Gravar"));
    lblMensagemJustificativa->setText(tr("Justifique a diferença para continuar!"));
    Label1->setText(tr("&Justificativa"));
    memoJustificativa->setAccessibleName(tr("Justificativa"));
    pnlMensagemSuperior->setAccessibleName(tr("Mensagem"));
    for (int i = 0; i < 5; ++i) {
        pnlCol[size_t(i)]->setAccessibleName(tr("Título da coluna %1").arg(i + 1));
        pnlLin[size_t(i)]->setAccessibleName(tr("Valor da coluna %1").arg(i + 1));
    }
    mmNotificacaoPeso->setAccessibleName(tr("Modelo do e-mail de divergência de peso"));
    mmNotificacaoTara->setAccessibleName(tr("Modelo do e-mail de divergência de tara"));
    // Refills the grid so its titles follow the new language while shown.
    if (isVisible())
        FormShow();
}

bool TF_PesagemJustificativaDivergenciaCarregamento::eventFilter(QObject* o, QEvent* e)
{
    // A resize of either row places both rows again; it is harmless for the other one.
    if ((o == pnlColunas || o == pnlLinhas) && e->type() == QEvent::Resize)
        ui::guarded([this] { FormResize(); });
    return TF_Single_Form5::eventFilter(o, e);
}

// Cells 1 to 4 take a fifth of the row each (rounded), cell 5 the rest; each row from its own width.
void TF_PesagemJustificativaDivergenciaCarregamento::FormResize()
{
    auto dispoe = [](QWidget* linha, const std::array<QLabel*, 5>& celulas) {
        const int w = linha->width();
        // Rounding can shrink the last cell: width 503 gives a fifth of 101, cells one to four end
        // at 404, and cell five takes 99.
        const int quinto = int(std::lround(w / 5.0));
        int x = 0;
        for (int i = 0; i < 5; ++i) {
            const int largura = i < 4 ? quinto : w - 4 * quinto;
            celulas[size_t(i)]->setGeometry(x, 0, largura, linha->height());
            x += largura;
        }
    };
    dispoe(pnlColunas, pnlCol);
    dispoe(pnlLinhas, pnlLin);
}

void TF_PesagemJustificativaDivergenciaCarregamento::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    ui::guarded([this] { FormShow(); });
}

void TF_PesagemJustificativaDivergenciaCarregamento::FormShow()
{
    const justificativa::TDadosJustificativa& d = dadosJustificativa;
    pnlMensagemSuperior->setText(d.strMensagem);
    // Any type other than 'T' shows the load-list layout.
    const bool tara = d.tipo == QLatin1Char('T');
    const QString kg = QStringLiteral(" Kg");
    const QString titulos[5] = {tara ? tr("Pesagem Anterior") : tr("Pesagem Caminhão"),
                                tara ? tr("Pesagem Atual") : tr("Peso Carregamento"), tr("Diferença"), tr("Limite Maior"),
                                tr("Limite Menor")};
    // The first column and both limits always use whole kilograms; only in mode 'P' do the second
    // column and the difference show decimals.
    const QString valores[5] = {text::formatFloat(d.pesagem1, kMascaraInteira) + kg,
                                text::formatFloat(d.pesagem2, tara ? kMascaraInteira : kMascaraDecimal) + kg,
                                text::formatFloat(d.diferenca, tara ? kMascaraInteira : kMascaraDecimal) + kg,
                                text::formatFloat(d.limiteMaior, kMascaraInteira) + kg,
                                text::formatFloat(d.limiteMenor, kMascaraInteira) + kg};
    for (int i = 0; i < 5; ++i) {
        pnlCol[size_t(i)]->setText(titulos[i]);
        pnlLin[size_t(i)]->setText(valores[i]);
    }
    // Placed now, so the cells do not wait for a later resize to get their geometry.
    FormResize();
    memoJustificativa->setFocus(Qt::OtherFocusReason);
}

// Every way out of the window (accepted, "Sair", Escape, the close box) passes here.
void TF_PesagemJustificativaDivergenciaCarregamento::done(int r)
{
    // Runs before the base closes, on every path. dadosJustificativa is not cleared, so the caller
    // can still read strJustificativa afterwards.
    ui::guarded([this] { FormClose(); });
    TF_Single_Form5::done(r);
}

void TF_PesagemJustificativaDivergenciaCarregamento::FormClose()
{
    pnlMensagemSuperior->clear();
    for (int i = 0; i < 5; ++i) {
        pnlCol[size_t(i)]->clear();
        pnlLin[size_t(i)]->clear();
    }
    memoJustificativa->clear();
}

void TF_PesagemJustificativaDivergenciaCarregamento::btnGravarClick()
{
    // validaJustificativa has already warned and moved the focus; resultadoOk_ is still false, so
    // the window is not accepted.
    if (!validaJustificativa())
        ui::abort();
    // A failed write sends no mail and leaves the window open for another try.
    if (!gravaJustificativa())
        return;
    // The mail follows only a successful save, and its outcome does not undo the release.
    enviaEmail();
}

bool TF_PesagemJustificativaDivergenciaCarregamento::validaJustificativa()
{
    if (justificativa::justificativaValida(memoJustificativa->toPlainText(), justificativa::kMinimoLiberacao))
        return true;
    ui::message(tr("A justificativa deverá conter pelo menos 10 (Dez) caracteres!"), ui::Icon::Warning, ui::Button::Ok);
    memoJustificativa->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TF_PesagemJustificativaDivergenciaCarregamento::gravaJustificativa()
{
    // Mode 'T' writes nothing here; the caller takes the trimmed text from dadosJustificativa.
    if (dadosJustificativa.tipo == QLatin1Char('T')) {
        dadosJustificativa.strJustificativa = memoJustificativa->toPlainText().trimmed();
        resultadoOk_ = true;
        return true;
    }
    try {
        // The release receives the memo text untrimmed, as typed; only the mail and mode 'T' use
        // the trimmed copy.
        justificativa::gravaLiberacao(DataModule_Library->Database1->connection(), dadosJustificativa.idPesagem,
                                      dadosJustificativa.versaoPesagem,
                                      dadosJustificativa.consentimento, memoJustificativa->toPlainText());
    } catch (const std::exception& e) {
        const auto* banco = dynamic_cast<const data::DbError*>(&e);
        // A database rule refusal shows the rule's own text; any other exception shows its what()
        // text.
        const QString motivo = banco && banco->isRuleRefusal() ? data::textoDaRegra(banco->message()) : QString::fromUtf8(e.what());
        ui::message(tr("Operação Cancelada! Erro ao gravar justificativa. ") + QLatin1Char('\n') + motivo,
                    ui::Icon::Error, ui::Button::Ok);
        return false;
    }
    // Reached only after gravaLiberacao returned without raising.
    resultadoOk_ = true;
    return true;
}

std::optional<TF_PesagemJustificativaDivergenciaCarregamento::Email> TF_PesagemJustificativaDivergenciaCarregamento::montaEmail(QString& motivo)
{
    data::Connection& db = DataModule_Library->Database1->connection();
    Email m;
    std::optional<justificativa::ContaEmail> conta = justificativa::contaEmail(db, dadosJustificativa.codigoEmpresa);
    // A missing account and an empty recipient list each stop the mail with a reason; the release
    // is already written by then.
    if (!conta) {
        motivo = tr("A empresa da pesagem não tem conta de e-mail que este usuário possa usar.");
        return std::nullopt;
    }
    m.conta = *conta;
    m.destinatarios = justificativa::destinatarios(db, dadosJustificativa.usuario);
    if (m.destinatarios.isEmpty()) {
        motivo = tr("Nenhum superior do usuário tem endereço de e-mail cadastrado.");
        return std::nullopt;
    }
    // Set before the subject and body are made, since both read it from dadosJustificativa.
    dadosJustificativa.strJustificativa = memoJustificativa->toPlainText().trimmed();
    m.assunto = justificativa::assunto(dadosJustificativa);
    const bool tara = dadosJustificativa.tipo == QLatin1Char('T');
    // The message's date is the server's, not the station's clock.
    m.corpo = justificativa::corpoEmail(db, tara ? mmNotificacaoTara->toPlainText() : mmNotificacaoPeso->toPlainText(),
                                        dadosJustificativa, retornaDataServidor());
    return m;
}

void TF_PesagemJustificativaDivergenciaCarregamento::enviaEmail()
{
    QString motivo;
    const std::optional<Email> m = montaEmail(motivo);
    if (!m) {
        // the release stays written; the user knows the superiors were not told
        ui::warning(tr("A liberação foi gravada, mas o e-mail não foi enviado: ") + motivo);
        return;
    }
    // Everything is built before the send, so the blocking step only sends the mail.
    const envio::ArgumentosEnviar a = justificativa::argumentosEnviar(m->conta, m->destinatarios, m->assunto, m->corpo);
    ui::semTravar(this, tr("Enviando o e-mail de liberação..."), [&a] { envio::enviar(a); });
}
