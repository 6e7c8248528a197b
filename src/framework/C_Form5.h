#pragma once

#include "framework/C_Global_Form5.h"

class QAction;
class QMenu;
class QToolButton;
namespace ui {
class EnterAsTab;
}

// A plain dialog window: "Sair" closes it, Escape anywhere does the same, Enter moves to the
// next control (memos keep Enter for a new line; grids select their next column).
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    virtual void B_SairClick();
    void Sair1Click();

protected:
    void retranslateUi() override;

private:
    ui::EnterAsTab* enter_;
};
