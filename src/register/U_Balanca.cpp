#include "register/U_Balanca.h"

#include <QEvent>

TF_Balanca* F_Balanca = nullptr;

TF_Balanca::TF_Balanca(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Balanca"));
    resize(972, 490);
    retranslateUi();
}

void TF_Balanca::retranslateUi()
{
    setWindowTitle(tr("Balança"));
}

void TF_Balanca::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}
