#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

// The login form's layout: a picture, the text "Digite o nome e a Senha do Usuário", the user and
// password edits, and a tool bar with "&OK" and "&Cancel". No behaviour of its own.
class TCF_Login : public QDialog {
    Q_OBJECT
public:
    explicit TCF_Login(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label1;
    QLineEdit* Edit1;   // user
    QLabel* Label2;
    QLineEdit* Edit2;   // password
    QWidget* Panel_ToolBar;
    QToolBar* ToolBar1;
    QToolButton* B_Ok;
    QToolButton* B_Cancel;

protected:
    void changeEvent(QEvent* event) override;
    virtual void retranslateUi();
};
