/*
 * Drives the supervisor confirmation dialog. A context menu and window-wide Enter and Escape
 * shortcuts reach B_OkClick and B_CancelClick, which the tool buttons also call. On each
 * activation the user name is refilled and the focus goes to the password. B_OkClick proves the
 * credentials through confirmacao::credenciaisValidas on the session's connection, which also
 * returns consentimento. Success sets conectou, current_user and codigo_user and accepts; failure
 * clears them and leaves the dialog open. Every way out clears the password field.
 */
#include "dialogs/U_LoginOrdemCompra.h"

#include "dialogs/ConfirmacaoLogin.h"
#include "host/U_Datamodule_Library.h"
#include "host/U_VALMO.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

TF_LoginOrdemCompra::TF_LoginOrdemCompra(QWidget* parent)
    : TCF_Login(parent)
{
    setObjectName(QStringLiteral("F_LoginOrdemCompra"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Ok1 = PopupMenu1->addAction(QString());
    Ok1->setObjectName(QStringLiteral("Ok1"));
    // Return and Enter both confirm, as the two keys reach Qt separately.
    Ok1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancel1 = PopupMenu1->addAction(QString());
    Cancel1->setObjectName(QStringLiteral("Cancel1"));
    Cancel1->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QAction* a : {Ok1, Cancel1}) {
        // Window context lets the actions fire whatever child holds the focus; the actions must be
        // added to the window for that.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    // With the custom policy, a right click emits a widget-local position, mapped to global for
    // the popup.
    ui::onSignal(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });
    ui::onSignal(Ok1, &QAction::triggered, this, [this] { B_OkClick(); });
    ui::onSignal(Cancel1, &QAction::triggered, this, [this] { B_CancelClick(); });
    ui::onSignal(B_Ok, &QToolButton::clicked, this, [this] { B_OkClick(); });
    ui::onSignal(B_Cancel, &QToolButton::clicked, this, [this] { B_CancelClick(); });
    // Both fields start empty; Edit1 is refilled on activation.
    Edit1->clear();
    Edit2->clear();
    TF_LoginOrdemCompra::retranslateUi();
}

TF_LoginOrdemCompra::~TF_LoginOrdemCompra()
{
    // nothing of the password outlives the dialog
    Edit2->clear();
}

void TF_LoginOrdemCompra::retranslateUi()
{
    TCF_Login::retranslateUi();
    Ok1->setText(tr("&Ok"));
    Cancel1->setText(tr("&Cancel"));
}

void TF_LoginOrdemCompra::changeEvent(QEvent* event)
{
    // ActivationChange arrives on losing the activation too; isActiveWindow keeps only the gain.
    // The flag keeps a failing activation from showing its error again until one works.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::guardedOnce(ativacaoFalhou_, [this] { FormActivate(); });
    TCF_Login::changeEvent(event);
}

// Enter and Escape act wherever the focus is (the line edits would otherwise take them).
void TF_LoginOrdemCompra::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ui::guarded([this] { B_OkClick(); });
        return;
    case Qt::Key_Escape:
        ui::guarded([this] { B_CancelClick(); });
        return;
    default:
        TCF_Login::keyPressEvent(event);
    }
}

void TF_LoginOrdemCompra::FormActivate()
{
    // Each activation replaces whatever name was typed with retornaUsuario's.
    Edit1->setText(retornaUsuario());
    Edit2->setFocus(Qt::OtherFocusReason);
}

void TF_LoginOrdemCompra::B_OkClick()
{
    data::Connection& sessao = DataModule_Library->Database1->connection();
    const QString usuario = Edit1->text();
    // consentimento is filled by the check itself, through the pointer.
    if (!confirmacao::credenciaisValidas(sessao, usuario, Edit2->text(), &consentimento)) {
        // A failure clears every result, so an earlier success on this instance cannot be read as
        // the current answer, and discards any consent the call wrote.
        conectou = false;
        current_user.clear();
        consentimento.clear();
        Edit2->clear();
        ui::error(tr("Senha e usuário não combinam !"));
        Edit2->setFocus(Qt::OtherFocusReason);
        return;
    }
    conectou = true;
    current_user = usuario;
    // The user code is looked up only after the credentials hold.
    codigo_user = confirmacao::codigoUsuario(sessao, current_user);
    Edit2->clear();
    accept();
}

void TF_LoginOrdemCompra::B_CancelClick()
{
    Edit2->clear();
    reject();
}
