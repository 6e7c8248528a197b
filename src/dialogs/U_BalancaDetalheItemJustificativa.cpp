/*
 * Builds the modal dialog that collects one divergent item's justification: a label, a text box
 * and an "Ok" button placed on the inherited tool bar ahead of "Sair". Ok closes only when the
 * trimmed text reaches justificativa::kMinimoItem, and it sets vConfirma first. Sair clears
 * vConfirma before the base closes the window. Nothing is written here; the caller reads the text
 * after the modal show.
 */
#include "dialogs/U_BalancaDetalheItemJustificativa.h"

#include "dialogs/JustificativaLiberacao.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TF_BalancaDetalheItemJustificativa* F_BalancaDetalheItemJustificativa = nullptr;

TF_BalancaDetalheItemJustificativa::TF_BalancaDetalheItemJustificativa(QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_BalancaDetalheItemJustificativa"));
    resize(460, 260);
    btnOk = criaBotaoBarra(ToolBar1, QStringLiteral("btnOk"), QString(), style()->standardIcon(QStyle::SP_DialogOkButton),
                           acaoDe(ToolBar1, B_Sair));
    // Copying Sair's button style keeps the two tool bar buttons alike.
    btnOk->setToolButtonStyle(B_Sair->toolButtonStyle());

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 8, 8, 8);
    Label1 = new QLabel(corpo());
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    edtJustificativa = new QPlainTextEdit(corpo());
    edtJustificativa->setObjectName(QStringLiteral("edtJustificativa"));
    edtJustificativa->setTabChangesFocus(true);
    Label1->setBuddy(edtJustificativa);
    layout->addWidget(edtJustificativa);

    ui::onSignal(btnOk, &QToolButton::clicked, this, [this] { btnOkClick(); });
    // The qualified call fills the texts once the widgets above exist.
    TF_BalancaDetalheItemJustificativa::retranslateUi();
}

void TF_BalancaDetalheItemJustificativa::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Justificativa Divergência"));
    btnOk->setText(tr("&Ok"));
    btnOk->setToolTip(tr("Confirma e Fecha"));
    btnOk->setAccessibleName(tr("Ok"));
    Label1->setText(tr("&Justificativa"));
    edtJustificativa->setAccessibleName(tr("Justificativa"));
}

void TF_BalancaDetalheItemJustificativa::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    ui::guarded([this] { FormShow(); });
}

// The text takes the focus ("Ok" is first on the tool bar since the window was made, "Sair" right
// behind it).
void TF_BalancaDetalheItemJustificativa::FormShow()
{
    edtJustificativa->setFocus(Qt::OtherFocusReason);
}

void TF_BalancaDetalheItemJustificativa::btnOkClick()
{
    // The check trims first, so a short word padded with blanks fails. On failure the dialog stays
    // open with the focus back in the text.
    if (!justificativa::justificativaValida(edtJustificativa->toPlainText(), justificativa::kMinimoItem)) {
        ui::message(tr("É necessário informar uma justificativa maior que quinze caracteres!"), ui::Icon::Warning, ui::Button::Ok);
        edtJustificativa->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Set before accept so the caller sees the confirmation as soon as the modal show returns.
    vConfirma = true;
    accept();
}

void TF_BalancaDetalheItemJustificativa::B_SairClick()
{
    // Cleared here so an instance shown again after an earlier Ok does not report that old
    // confirmation.
    vConfirma = false;
    TF_Single_Form5::B_SairClick();
}
