#pragma once

#include <QDialog>

class QFrame;
class QToolBar;
class QVBoxLayout;

// The root of the module's plain dialog windows: a white tool-bar strip across the top.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QWidget* Panel_ToolBar;
    QFrame* Bevel_Panel;
    QWidget* Panel_TopToolBar;
    QToolBar* ToolBar1;
    QWidget* Panel_Separator_1;

    // Where a descendant puts its controls (below the tool-bar strip).
    QWidget* corpo() const { return corpo_; }

protected:
    void changeEvent(QEvent* event) override;
    virtual void retranslateUi();

private:
    QWidget* corpo_;
};

// The white tool-bar strip of the templates: Panel_ToolBar holding a 5 px spacer
// (Panel_TopToolBar), the tool bar (ToolBar1) and a bottom line (Bevel_Panel).
struct FaixaBarra {
    QWidget* Panel_ToolBar;
    QWidget* Panel_TopToolBar;
    QToolBar* ToolBar1;
    QFrame* Bevel_Panel;
};
FaixaBarra criaFaixaBarra(QWidget* parent);

// A tool-bar button of the templates: flat, bold navy caption under its glyph; at the end of the
// bar, or before the action antes.
class QAction;
class QToolButton;
QToolButton* criaBotaoBarra(QToolBar* barra, const QString& objectName, const QString& dica, const QIcon& icone = QIcon(),
                            QAction* antes = nullptr);
// The bar's action that holds the widget w (null when none does).
QAction* acaoDe(QToolBar* barra, QWidget* w);
// A shortcut anywhere in the window that clicks a button of its bar while the button is shown
// and enabled.
class QKeySequence;
QAction* atalhoBotao(QWidget* janela, QToolBar* barra, QToolButton* botao, const QKeySequence& tecla, const QString& nome);
