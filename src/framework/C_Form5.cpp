/*
 * A plain dialog built on TF_Global_Form5. It adds a Sair button to the inherited tool bar and a
 * context menu whose Sair action also answers to Escape anywhere in the window. Enter moves focus
 * through an EnterAsTab helper. Both Sair commands end in B_SairClick, which closes the window.
 */
#include "framework/C_Form5.h"

#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/Guard.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

TF_Single_Form5::TF_Single_Form5(QWidget* parent)
    : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    // Adds the minimize button and system menu, and removes the maximize button.
    setWindowFlags((windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint) & ~Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    B_Sair = criaBotaoBarra(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("Fechar a tela"),
                            style()->standardIcon(QStyle::SP_DialogCloseButton));
    // the plain dialog's strip is low: captions beside the glyphs
    B_Sair->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QString());
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    // The window-wide context and addAction make Escape work without the menu open.
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    ui::onSignal(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { PopupMenu3->popup(mapToGlobal(p)); });

    ui::onSignal(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    ui::onSignal(Sair1, &QAction::triggered, this, [this] { Sair1Click(); });
    enter_ = new ui::EnterAsTab(this, true);
    // Called qualified inside the constructor; it sets the base's texts first, then the two Sair
    // captions.
    TF_Single_Form5::retranslateUi();
}

void TF_Single_Form5::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    B_Sair->setText(tr("&Sair"));
    Sair1->setText(tr("&Sair"));
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    // a click on the button, whatever its enabled state
    B_SairClick();
}
