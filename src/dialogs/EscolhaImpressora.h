#pragma once

#include "framework/C_Form5.h"
#include "platform/print/SaidaImpressora.h"

#include <optional>

class QAction;
class QLineEdit;
class QListWidget;
class QRadioButton;

// The printer of a raw job (the dot-matrix ticket): one of the CUPS queues, or a file or device
// path. It only chooses: the caller says where the choice is kept.
//
// Calling contract: make an instance with the queues (impressao::filasCups) and the current
// destination, exec() it; destino() holds the choice after an accept. A current queue missing
// from the list is added to it, so the setting is not lost while CUPS is not answering. Enter
// confirms ("&Ok", or a double click on a queue), Escape and "&Sair" cancel. Picking a queue or
// typing a path selects its option; "..." opens a save dialog for the path. Ok refuses an option
// without a queue or path.
class TF_EscolhaImpressora : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_EscolhaImpressora(const QStringList& filas, const std::optional<impressao::Destino>& atual, QWidget* parent = nullptr);

    QToolButton* btnOk;
    QAction* Ok1;
    QRadioButton* rbFila;
    QListWidget* lstFilas;
    QRadioButton* rbArquivo;
    QLineEdit* edtCaminho;
    QToolButton* btnProcurar;

    // The choice, after an accept; nothing otherwise.
    const std::optional<impressao::Destino>& destino() const { return destino_; }

    void btnOkClick();
    void btnProcurarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;

private:
    std::optional<impressao::Destino> destino_;
};

// Lists the CUPS queues (without freezing the window), shows the dialog over parent with atual
// chosen, and returns the choice, or nothing when it was cancelled.
std::optional<impressao::Destino> escolheImpressora(QWidget* parent, const std::optional<impressao::Destino>& atual);
