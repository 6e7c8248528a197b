#pragma once

#include <QDialog>

// The weighing register: the window the host opens.
class TF_Balanca : public QDialog {
    Q_OBJECT
public:
    explicit TF_Balanca(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
};

extern TF_Balanca* F_Balanca;
