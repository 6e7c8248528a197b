#pragma once

#include "dialogs/JustificativaLiberacao.h"
#include "framework/C_Form5.h"

#include <array>

class QLabel;
class QPlainTextEdit;

// The release of a weight divergence: shows the figures, takes the justification (at least 10
// characters, trimmed), and in mode 'P' stamps the release on every load list of the weighing;
// then mails the releasing user's superiors through the mail library. Mode 'T' only hands the
// trimmed text back in dadosJustificativa.strJustificativa.
//
// Calling contract: the caller makes a new instance, fills dadosJustificativa (all but
// strJustificativa, and ultimaPesagem outside mode 'T'), shows it modally and releases it. It
// closes accepted once the release is written (or, in mode 'T', the text accepted), also when the
// e-mail then fails (the error reaches the error window); a failed write leaves it open.
class TF_PesagemJustificativaDivergenciaCarregamento : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_PesagemJustificativaDivergenciaCarregamento(QWidget* parent = nullptr);

    QToolButton* btnGravar;
    QLabel* pnlMensagemSuperior;
    QWidget* pnlGrade;
    QWidget* pnlColunas;
    QWidget* pnlLinhas;
    std::array<QLabel*, 5> pnlCol;   // pnlCol01 .. pnlCol05
    std::array<QLabel*, 5> pnlLin;   // pnlLin01 .. pnlLin05
    QLabel* lblMensagemJustificativa;
    QLabel* Label1;
    QPlainTextEdit* memoJustificativa;
    QWidget* pnlCorpoEmailPeso;
    QPlainTextEdit* mmNotificacaoPeso;
    QWidget* pnlCorpoEmailTara;
    QPlainTextEdit* mmNotificacaoTara;

    justificativa::TDadosJustificativa dadosJustificativa;

    void FormShow();
    void FormClose();
    void FormResize();
    void btnGravarClick();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void retranslateUi() override;

private:
    bool validaJustificativa();
    bool gravaJustificativa();
    void enviaEmail();
    struct Email {
        justificativa::ContaEmail conta;
        QString destinatarios, assunto, corpo;
    };
    // The message, or why there is none (the text the user is told).
    std::optional<Email> montaEmail(QString& motivo);
    bool resultadoOk_ = false;   // the modal result was set: close once the handler ends
};

extern TF_PesagemJustificativaDivergenciaCarregamento* F_PesagemJustificativaDivergenciaCarregamento;
