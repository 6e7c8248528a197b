#pragma once

#include "dialogs/C_Login.h"

class QAction;
class QMenu;

// The supervisor's confirmation: a database user and password proven by a second connection to
// the session's own server (confirmacao::credenciaisValidas). It only answers whether they are
// valid and hands back the user name; the caller checks the release right itself.
//
// Calling contract: the caller makes a new instance, shows it modally (exec), reads conectou and,
// when true, Edit1's text; then releases it. Enter confirms and Escape cancels wherever the focus
// is. A failed attempt shows "Senha e usuário não combinam !" and leaves the dialog open; the
// database's own error text is never shown.
class TF_LoginOrdemCompra : public TCF_Login {
    Q_OBJECT
public:
    explicit TF_LoginOrdemCompra(QWidget* parent = nullptr);
    ~TF_LoginOrdemCompra() override;

    bool conectou = false;
    QString current_user;
    qint64 codigo_user = 0;
    // the confirmed login's one-time consent to a release, made on its own connection (empty
    // when it holds no release right): the caller hands it to the write it allows
    QString consentimento;

    QMenu* PopupMenu1;
    QAction* Ok1;
    QAction* Cancel1;

    void FormActivate();
    void B_OkClick();
    void B_CancelClick();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void retranslateUi() override;

private:
    bool ativacaoFalhou_ = false;   // the activation's error was shown (not again until it works)
};
