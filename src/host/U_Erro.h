#pragma once

#include <QDialog>

#include <deque>
#include <exception>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The one place where errors that no window handles end: the database gives the friendly text
// shown to the operator; the error's own text stays available for support ("Copiar informações
// técnicas"). Errors of the on-line accounting posting (text with "CTB_ONLINE") are recorded,
// listed and cleared instead of shown; when that fails, the error is shown after all. Errors
// raised while the window shows are queued and shown one after another.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    void Translate(QObject* sender, const std::exception& e);

    // The error's own text as the error window takes it (SQLSTATE, message and detail for
    // database errors).
    static QString textoDoErro(const std::exception& e);
    static QString mensagemDoBanco(const std::exception& e, const QString& texto, const QString& mensagem);

    // Shows the accounting inconsistency listing when it has rows (installed by the listing window).
    static std::function<void()>& listagemInconsistencias();

    QString sMensagemTecnica;

    QLabel* Image1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void tratarContabilizacao(const std::exception& e);

    // Errors waiting to be shown: one raised while the window shows is shown after it.
    struct Pendente {
        QString mensagem, tecnica;
    };
    std::deque<Pendente> pendentes_;
    bool exibindo_ = false;
};

extern TF_Erro* F_Erro;
