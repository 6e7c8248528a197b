#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;
class QToolButton;
class TNumEdit;
namespace impressao {
class Relatorio;
}

// The print preview: the pages of one report with page navigation, zoom, print and save as PDF.
// The caller creates it, runs Execute with the report (modal) and releases it. The page-number
// edit takes the focus when the window opens and carries the keyboard: Enter goes to the typed
// page, Page Up/Down scroll and turn pages, Ctrl+Home/End go to the first/last page, Home/End to
// the top/bottom of the page, the arrows scroll. Ctrl+P prints, Ctrl+G goes to the page edit,
// Ctrl+Z to the zoom list, Ctrl+S saves a PDF, Escape closes.
class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    QPrintPreviewWidget* ppViewer1;
    QWidget* Panel1;
    QLabel* L_Status;
    QToolBar* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QToolButton* B_SalvaPdf;
    QToolButton* SpeedButton3;   // first page
    QToolButton* SpeedButton4;   // prior page
    QToolButton* SpeedButton5;   // next page
    QToolButton* SpeedButton6;   // last page
    QLabel* Label1;              // "Paginação"
    TNumEdit* NumEdit1;
    QLabel* Label2;              // "Zoom"
    QComboBox* AdrockComboBox1;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* SalvaPdf1;
    QAction* Sair1;

    // Binds the report and shows the window modally.
    int Execute(impressao::Relatorio& report);

    // The page shown (from 1) and the number of pages.
    int paginaAtual() const;
    int paginas() const;

    // How printing asks for the printer (Qt's print dialog); tests replace it. Returns false when
    // the user cancels.
    using DialogoImpressao = std::function<bool(QPrinter& printer, QWidget* parent)>;
    static DialogoImpressao& dialogoImpressao();

    // Handlers.
    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    bool NumEdit1KeyDown(int key, Qt::KeyboardModifiers shift);
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void AdrockComboBox1Change();
    void B_ImprimeClick();
    void B_SalvaPdfClick();
    void B_SairClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void irParaPagina(int pagina);
    // Scrolling inside the shown page (vertical scroll positions of the viewer).
    struct Faixa {
        int topo = 0;     // scroll position showing the page's top
        int fundo = 0;    // scroll position showing the page's bottom
    };
    Faixa faixaDaPagina(int pagina) const;
    void rolaVertical(int posicao);
    impressao::Relatorio* report_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    bool Executed = false;
};
