/*
 * Builds the login dialog's widgets in code: a tool-bar strip with OK and Cancel buttons sits
 * above a grid holding a question icon, a prompt and the user and password edits. Every visible
 * text is then filled by retranslateUi, which runs again on each language change.
 */
#include "dialogs/C_Login.h"

#include "framework/C_Global_Form5.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TCF_Login::TCF_Login(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CF_Login"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const FaixaBarra faixa = criaFaixaBarra(this);
    Panel_ToolBar = faixa.Panel_ToolBar;
    ToolBar1 = faixa.ToolBar1;
    QStyle* st = style();
    B_Ok = criaBotaoBarra(ToolBar1, QStringLiteral("B_Ok"), QString(), st->standardIcon(QStyle::SP_DialogOkButton));
    B_Cancel = criaBotaoBarra(ToolBar1, QStringLiteral("B_Cancel"), QString(), st->standardIcon(QStyle::SP_DialogCancelButton));
    layout->addWidget(Panel_ToolBar);

    auto* corpo = new QWidget(this);
    auto* g = new QGridLayout(corpo);
    Image1 = new QLabel(corpo);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(st->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    Label3 = new QLabel(corpo);
    Label3->setObjectName(QStringLiteral("Label3"));
    Edit1 = new QLineEdit(corpo);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(corpo);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    Label1 = new QLabel(corpo);
    Label1->setBuddy(Edit1);
    Label2 = new QLabel(corpo);
    Label2->setBuddy(Edit2);
    // The icon spans the three rows of column 0. The prompt spans columns 1 and 2 of row 0, and
    // each label sits left of its edit in rows 1 and 2.
    g->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
    g->addWidget(Label3, 0, 1, 1, 2);
    g->addWidget(Label1, 1, 1);
    g->addWidget(Edit1, 1, 2);
    g->addWidget(Label2, 2, 1);
    g->addWidget(Edit2, 2, 2);
    layout->addWidget(corpo, 1);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // This qualified call runs only this class's version, as any call from a constructor does, so
    // a subclass that overrides retranslateUi must fill its own texts.
    TCF_Login::retranslateUi();
}

void TCF_Login::changeEvent(QEvent* event)
{
    // On a language change every text is read again from the current translation, and the base
    // handler still runs afterwards.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TCF_Login::retranslateUi()
{
    setWindowTitle(tr("Login"));
    Label3->setText(tr("Digite o nome e a Senha do Usuário"));
    Label1->setText(tr("Usuário"));
    Label2->setText(tr("Senha"));
    B_Ok->setText(tr("&OK"));
    B_Cancel->setText(tr("&Cancel"));
    Edit1->setAccessibleName(tr("Usuário"));
    Edit2->setAccessibleName(tr("Senha"));
    B_Ok->setAccessibleName(tr("OK"));
    B_Cancel->setAccessibleName(tr("Cancelar"));
}
