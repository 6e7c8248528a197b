#pragma once

#include "platform/data/Dataset.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
namespace ui {
class DbGrid;
class EnterAsTab;
}

// A component state saved by the read-only presentation.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;   // "TSpeedButton", "TMenuItem" or "TDBGrid"
    bool Enabled = false;
    bool ReadOnly = false;
};

// The template of the record detail windows. The caller hands it a cached-updates dataset
// (NovoRegistro, AlteraRegistro, ExcluiRegistro, ConsultaRegistro); "Grava" posts the record and
// applies the cache inside a database transaction (a savepoint when the host has one open, which
// stays open). When an entry operation returns, the caller's dataset is never left in Edit or
// Insert.
class TF_DetailGrid5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget* parent = nullptr);
    ~TF_DetailGrid5() override;

    QWidget* Panel_ToolBar;
    QToolBar* ToolBar1;
    QToolButton* B_Novo;
    QToolButton* B_Grava;
    QToolButton* B_Sair;
    QMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Grava1;
    QAction* Sair1;
    QMenu* PopupMenu2;
    QAction* Adiciona1;
    QAction* Modifica1;
    QAction* Exclui1;

    data::Dataset* MainTable = nullptr;
    QPointer<QWidget> FirstTabField;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    bool SaveObjectsNow = false;
    // Entries 0 to 512; entry 0 parks the show handler. The template's own commands (Novo, Grava
    // and the menu items but Sair) take the first entries, so they are governed whatever the
    // window owns; past the capacity, further components stay as they are.
    static constexpr int kMaxSavedObjects = 513;
    std::vector<TSavedObject> SavedObjects;
    int SavedObjectsCount = 0;
    // Called inside the transaction after the apply, before the commit: false after a save,
    // true after a delete.
    std::function<void(bool)> OnCommit;

    // Where a descendant puts its controls (below the tool bar).
    QWidget* corpo() const { return corpo_; }

    // Entry operations.
    void NovoRegistro(data::Dataset& MTable);
    void AlteraRegistro(data::Dataset& MTable);
    void ExcluiRegistro(data::Dataset& MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(data::Dataset& MTable);

    // Steps.
    // Runs once a save is committed (the cached changes are the new snapshot).
    virtual void gravado() {}
    // The window's own checks of a record about to be saved, run by every save (Grava, Novo, "Sim"
    // in the close question) before the post: a refusal shows its message and aborts.
    virtual void validaGravacao() {}
    virtual void Novo();
    virtual void Altera();
    void Grava();
    void Cancela();
    void ExecutaOnExit();

    // Handlers; a descendant's override runs the template's first.
    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();
    void Novo1Click() { B_NovoClick(); }
    void Grava1Click() { B_GravaClick(); }
    void Sair1Click() { B_SairClick(); }
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormActivate();
    // Returns false when the window must stay open.
    virtual bool FormClose();
    void CliqueTitulo(ui::DbGrid* grid, int column);

    // The question texts, in the current language.
    static QString IDS_0();
    static QString IDS_1();

    // The show handler is parked while the window is read-only.
    bool showHandlerParked() const { return showParked_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    virtual void retranslateUi();

private:
    void lerRestricoes();
    void exibeModal();
    void cancelaPendente();
    void desfazSomenteLeitura();
    QWidget* corpo_;
    ui::EnterAsTab* enter_;
    bool showParked_ = false;
    bool ativacaoFalhou_ = false;   // the activation's error was shown (not again until it works)
};
