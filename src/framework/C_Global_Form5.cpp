/*
 * Builds the parts shared by the module's dialog windows. criaFaixaBarra makes the white strip of
 * spacer, tool bar and sunken line, and criaBotaoBarra adds flat caption buttons to such a bar.
 * atalhoBotao binds a window-wide key to one of those buttons, using acaoDe to find the button's
 * bar action. TF_Global_Form5 stacks that strip above an empty body widget and redoes its texts
 * through the virtual retranslateUi when the language changes.
 */
#include "framework/C_Global_Form5.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
void fundoBranco(QWidget* w)
{
    // A child widget paints its palette's Window colour only with auto-fill on; without it the
    // white would not show.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
}
} // namespace

FaixaBarra criaFaixaBarra(QWidget* parent)
{
    FaixaBarra f;
    f.Panel_ToolBar = new QWidget(parent);
    f.Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    fundoBranco(f.Panel_ToolBar);
    auto* strip = new QVBoxLayout(f.Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    f.Panel_TopToolBar = new QWidget(f.Panel_ToolBar);
    f.Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    // The window fixes the strip at 37 px and the bar at 30, so this 5 px spacer leaves 2 px for
    // the line below.
    f.Panel_TopToolBar->setFixedHeight(5);
    strip->addWidget(f.Panel_TopToolBar);
    f.ToolBar1 = new QToolBar(f.Panel_ToolBar);
    f.ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    f.ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; spacing: 2px; }"));
    f.ToolBar1->setIconSize(QSize(20, 20));
    strip->addWidget(f.ToolBar1);
    f.Bevel_Panel = new QFrame(f.Panel_ToolBar);
    f.Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    f.Bevel_Panel->setFrameShape(QFrame::HLine);
    f.Bevel_Panel->setFrameShadow(QFrame::Sunken);
    strip->addWidget(f.Bevel_Panel);
    return f;
}

QToolButton* criaBotaoBarra(QToolBar* barra, const QString& objectName, const QString& dica, const QIcon& icone,
                            QAction* antes)
{
    auto* b = new QToolButton(barra);
    b->setObjectName(objectName);
    b->setToolTip(dica);
    b->setAutoRaise(true);
    // The button takes no focus, so clicking it leaves the keyboard on the control being edited.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(65, 26);
    b->setToolButtonStyle(icone.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    b->setIcon(icone);
    b->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; }"));
    if (antes)
        barra->insertWidget(antes, b);
    else
        barra->addWidget(b);
    return b;
}

QAction* acaoDe(QToolBar* barra, QWidget* w)
{
    // Linear scan of the bar's actions; a widget that is not on this bar gives null.
    for (QAction* a : barra->actions())
        if (barra->widgetForAction(a) == w)
            return a;
    return nullptr;
}

QAction* atalhoBotao(QWidget* janela, QToolBar* barra, QToolButton* botao, const QKeySequence& tecla, const QString& nome)
{
    auto* atalho = new QAction(janela);
    atalho->setObjectName(nome);
    atalho->setShortcut(tecla);
    atalho->setShortcutContext(Qt::WindowShortcut);
    janela->addAction(atalho);
    // The connection's context is botao, so it ends when the button is destroyed. Visibility is
    // checked on the bar action because a tool-bar widget is hidden through its action; a hidden
    // or disabled button ignores the key.
    QObject::connect(atalho, &QAction::triggered, botao, [barra, botao] {
        QAction* a = acaoDe(barra, botao);
        if (a && a->isVisible() && botao->isEnabled())
            botao->click();   // its own handler runs, through the guard
    });
    return atalho;
}

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    resize(398, 210);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const FaixaBarra faixa = criaFaixaBarra(this);
    Panel_ToolBar = faixa.Panel_ToolBar;
    Panel_TopToolBar = faixa.Panel_TopToolBar;
    ToolBar1 = faixa.ToolBar1;
    Bevel_Panel = faixa.Bevel_Panel;
    Panel_ToolBar->setFixedHeight(37);
    ToolBar1->setFixedHeight(30);
    Panel_Separator_1 = new QWidget(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    // The bar has no action yet, so value(0) yields null and the separator is appended; later
    // buttons follow it.
    ToolBar1->insertWidget(ToolBar1->actions().value(0), Panel_Separator_1);
    layout->addWidget(Panel_ToolBar);

    corpo_ = new QWidget(this);
    corpo_->setObjectName(QStringLiteral("corpo"));
    layout->addWidget(corpo_, 1);
    // Qualified so the base's title is set here; a derived window sets its own texts in its own
    // constructor.
    TF_Global_Form5::retranslateUi();
}

void TF_Global_Form5::retranslateUi()
{
    setWindowTitle(tr("<Inserir um Título>"));
}

void TF_Global_Form5::changeEvent(QEvent* event)
{
    // Because retranslateUi is virtual, a derived window's version runs on a language change.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}
