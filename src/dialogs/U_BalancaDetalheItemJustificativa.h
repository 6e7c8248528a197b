#pragma once

#include "framework/C_Form5.h"

class QLabel;
class QPlainTextEdit;

// The justification of one divergent partial-weighing item. It only collects the text: the
// caller writes it into the item when vConfirma is true after the modal show.
//
// "&Ok" accepts a text of at least 15 characters (trimmed) and closes; "&Sair", Escape and the
// close box leave vConfirma false.
class TF_BalancaDetalheItemJustificativa : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_BalancaDetalheItemJustificativa(QWidget* parent = nullptr);

    QToolButton* btnOk;
    QLabel* Label1;
    QPlainTextEdit* edtJustificativa;

    bool vConfirma = false;

    void FormShow();
    void btnOkClick();
    void B_SairClick() override;

protected:
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;
};

extern TF_BalancaDetalheItemJustificativa* F_BalancaDetalheItemJustificativa;
