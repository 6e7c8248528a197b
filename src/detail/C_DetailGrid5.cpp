/*
 * A modal dialog base for editing one record of a caller's dataset. The constructor builds a tool
 * bar with new, save and exit buttons, matching window-wide menu items, and a second menu of add,
 * modify and delete items that has no handlers here. NovoRegistro, AlteraRegistro and
 * ConsultaRegistro store MainTable, put it into insert or edit (or disable saving) and run the
 * dialog with exec; ExcluiRegistro deletes without showing it. Grava posts and applies the changes
 * in a transaction, calling OnCommit before the commit. When updates are forbidden, the first
 * activation disables buttons, menu items and grids and records their states in SavedObjects,
 * which desfazSomenteLeitura restores on the next new record.
 */
#include "detail/C_DetailGrid5.h"

#include "framework/C_Global_Form5.h"
#include "framework/SqlMarcadores.h"
#include "host/U_Datamodule_Library.h"
#include "host/U_VALMO.h"
#include "platform/data/Query.h"
#include "platform/widgets/DbControls.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QSet>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {
constexpr int kSim = 6;   // the Yes answer of the delete question

// A menu item (not a tool bar's hold on a button, nor a control's own action).
bool ehItemDeMenu(QAction* a)
{
    // Widget actions are excluded even when a menu holds them.
    if (qobject_cast<QWidgetAction*>(a))
        return false;
    // An action counts only when some menu holds it; one held only by a tool bar or by a control
    // gives false.
    for (QObject* o : a->associatedObjects())
        if (qobject_cast<QMenu*>(o))
            return true;
    return false;
}
} // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
    // Minimize and system menu are added and maximize removed, so the dialog can be minimized but
    // not maximized.
    setWindowFlags((windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint) & ~Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const FaixaBarra faixa = criaFaixaBarra(this);
    Panel_ToolBar = faixa.Panel_ToolBar;
    ToolBar1 = faixa.ToolBar1;
    layout->addWidget(Panel_ToolBar);
    corpo_ = new QWidget(this);
    corpo_->setObjectName(QStringLiteral("corpo"));
    // The body takes stretch 1, so it gets all the height left under the tool bar strip.
    layout->addWidget(corpo_, 1);

    QStyle* st = style();
    B_Novo = criaBotaoBarra(ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("Gravar e inserir um registro"), st->standardIcon(QStyle::SP_FileIcon));
    B_Grava = criaBotaoBarra(ToolBar1, QStringLiteral("B_Grava"), QStringLiteral("Gravar e fechar a tela"), st->standardIcon(QStyle::SP_DialogSaveButton));
    B_Sair = criaBotaoBarra(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("Fechar a janela"), st->standardIcon(QStyle::SP_DialogCloseButton));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // With janela true the action is also added to the dialog with a window shortcut context, so
    // its key works anywhere in the window with the menu closed; PopupMenu2 items pass false, so
    // Adiciona1's Insert does not compete with Novo1's at window level.
    auto item = [this](QMenu* menu, const char* name, const QKeySequence& key, bool janela) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        if (janela) {
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
        return a;
    };
    Novo1 = item(PopupMenu1, "Novo1", QKeySequence(Qt::Key_Insert), true);
    Grava1 = item(PopupMenu1, "Grava1", QKeySequence(Qt::CTRL | Qt::Key_S), true);
    Sair1 = item(PopupMenu1, "Sair1", QKeySequence(Qt::Key_Escape), true);
    // item grids of descendants attach this one; it has no handlers here
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Adiciona1 = item(PopupMenu2, "Adiciona1", QKeySequence(Qt::Key_Insert), false);
    Modifica1 = item(PopupMenu2, "Modifica1", QKeySequence(Qt::Key_Return), false);
    Exclui1 = item(PopupMenu2, "Exclui1", QKeySequence(Qt::CTRL | Qt::Key_Delete), false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click anywhere on the dialog opens PopupMenu1 at the cursor.
    ui::onSignal(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });

    ui::onSignal(B_Novo, &QToolButton::clicked, this, [this] { B_NovoClick(); });
    ui::onSignal(B_Grava, &QToolButton::clicked, this, [this] { B_GravaClick(); });
    ui::onSignal(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    ui::onSignal(Novo1, &QAction::triggered, this, [this] { Novo1Click(); });
    ui::onSignal(Grava1, &QAction::triggered, this, [this] { Grava1Click(); });
    ui::onSignal(Sair1, &QAction::triggered, this, [this] { Sair1Click(); });

    enter_ = new ui::EnterAsTab(this, true);
    // Qualified calls: from a constructor only this class's versions can run, so overrides in
    // descendants are not reached from here.
    TF_DetailGrid5::retranslateUi();
    TF_DetailGrid5::FormCreate();
}

TF_DetailGrid5::~TF_DetailGrid5() = default;

QString TF_DetailGrid5::IDS_0()
{
    return tr("Deseja excluir registro?");
}

QString TF_DetailGrid5::IDS_1()
{
    return tr("Dados alterados. Deseja gravar o registro?");
}

void TF_DetailGrid5::retranslateUi()
{
    B_Novo->setText(tr("&Novo"));
    Novo1->setText(tr("&Novo"));
    B_Grava->setText(tr("&Grava"));
    Grava1->setText(tr("&Grava"));
    B_Sair->setText(tr("&Sair"));
    Sair1->setText(tr("&Sair"));
    Adiciona1->setText(tr("&Adiciona"));
    Modifica1->setText(tr("&Modifica"));
    Exclui1->setText(tr("&Exclui"));
}

void TF_DetailGrid5::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    // FormActivate runs on every activation but does work only while SaveObjectsNow is set.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::guardedOnce(ativacaoFalhou_, [this] { FormActivate(); });
    QDialog::changeEvent(event);
}

void TF_DetailGrid5::FormCreate()
{
    // A no-op default lets Grava and ExcluiRegistro call OnCommit without a check.
    OnCommit = [](bool) {};
    FirstTabField = nullptr;
}

void TF_DetailGrid5::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows caused by the system, such as restoring a minimized window, do not move the focus, and
    // while showParked_ is set FormShow is skipped.
    if (!event->spontaneous() && !showParked_)
        ui::guarded([this] { FormShow(); });
}

void TF_DetailGrid5::FormShow()
{
    // FirstTabField is null after FormCreate, so no focus moves unless a descendant sets it.
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible())
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetailGrid5::lerRestricoes()
{
    const DireitosSessao d = lerDireitosSessao();
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

void TF_DetailGrid5::cancelaPendente()
{
    if (MainTable && MainTable->isEditing())
        MainTable->cancel();
}

void TF_DetailGrid5::exibeModal()
{
    struct Depois {
        TF_DetailGrid5* self;
        // Runs when exec returns or throws, so a record still in insert or edit is cancelled;
        // guarded keeps an error there from leaving the destructor.
        ~Depois() { ui::guarded([this] { self->cancelaPendente(); }); }
    } depois{this};
    exec();
}

void TF_DetailGrid5::desfazSomenteLeitura()
{
    // Bounded by both the count and the vector size. Entry 0 holds no object; reaching it releases
    // the show handler. Example: after 5 controls were saved the count is 6 and entries 1 to 5 get
    // back their enabled or readOnly state.
    for (int i = 0; i < SavedObjectsCount && i < int(SavedObjects.size()); ++i) {
        if (i == 0) {
            showParked_ = false;
            continue;
        }
        TSavedObject& s = SavedObjects[size_t(i)];
        if (!s.SavedObject)
            continue;
        if (s.SavedClass == QLatin1String("TSpeedButton") || s.SavedClass == QLatin1String("TMenuItem")) {
            if (auto* w = qobject_cast<QWidget*>(s.SavedObject))
                w->setEnabled(s.Enabled);
            else if (auto* a = qobject_cast<QAction*>(s.SavedObject))
                a->setEnabled(s.Enabled);
        } else if (s.SavedClass == QLatin1String("TDBGrid")) {
            s.SavedObject->setProperty("readOnly", s.ReadOnly);
        }
    }
    SavedObjectsCount = 0;
    SavedObjects.clear();
    SaveObjectsNow = false;
}

void TF_DetailGrid5::NovoRegistro(data::Dataset& MTable)
{
    MainTable = &MTable;
    lerRestricoes();
    // A new record always starts with the controls restored, even after a read-only session.
    desfazSomenteLeitura();
    Novo();
    exibeModal();
}

void TF_DetailGrid5::AlteraRegistro(data::Dataset& MTable)
{
    MainTable = &MTable;
    lerRestricoes();
    // Releases a show handler parked by an earlier read-only session, so FormShow runs on this
    // showing.
    if (showParked_ && SavedObjectsCount > 0)
        showParked_ = false;
    // With NO_Update the next activation makes the window read-only; otherwise nothing is
    // switched.
    SaveObjectsNow = NO_Update;
    Altera();
    exibeModal();
}

void TF_DetailGrid5::ExcluiRegistro(data::Dataset& MTable, bool Pergunta, int Retorno)
{
    if (Pergunta)
        Retorno = ui::message(IDS_0(), ui::Icon::Confirmation, ui::Button::Yes | ui::Button::No) == ui::Button::Yes ? kSim : 7;
    if (Retorno != kSim)
        return;
    MainTable = &MTable;
    data::Transaction transacao(MTable.connection());
    try {
        MTable.deleteRecord();
        MTable.applyUpdates();
        // Called inside the transaction with true for a delete, so an exception from it rolls the
        // delete back.
        OnCommit(true);
        transacao.commit();
    } catch (...) {
        transacao.rollback();
        // The cached updates are dropped before the exception is passed on.
        Cancela();
        throw;
    }
    // The cached updates are cleared only after the database commit succeeded.
    MTable.commitUpdates();
}

void TF_DetailGrid5::ConsultaRegistro(data::Dataset& MTable)
{
    MainTable = &MTable;
    const bool grava = Grava1->isEnabled();
    const bool novo = Novo1->isEnabled();
    // The saved states are put back by Restaura when exec returns, even by an exception, so a
    // consultation leaves the buttons as it found them.
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    struct Restaura {
        TF_DetailGrid5* self;
        bool grava, novo;
        ~Restaura()
        {
            self->B_Grava->setEnabled(grava);
            self->Grava1->setEnabled(grava);
            self->B_Novo->setEnabled(novo);
            self->Novo1->setEnabled(novo);
        }
    } restaura{this, grava, novo};
    exec();
}

void TF_DetailGrid5::Novo()
{
    MainTable->insert();
}

void TF_DetailGrid5::Altera()
{
    MainTable->edit();
}

void TF_DetailGrid5::Grava()
{
    // a transaction of its own, or a savepoint inside the host's open one (left open)
    data::Transaction transacao(MainTable->connection());
    try {
        // Checked first, so a failed validation rolls back before anything is posted.
        validaGravacao();
        if (MainTable->isEditing())
            MainTable->post();
        MainTable->applyUpdates();
        OnCommit(false);
        transacao.commit();
    } catch (...) {
        transacao.rollback();
        // back into edit, so that the user can correct and save again
        if (!MainTable->isEditing() && MainTable->isActive() && !MainTable->isEmpty())
            Altera();
        throw;
    }
    MainTable->commitUpdates();
    // a save cut by a lost connection and made again: the operator learns which way it went
    switch (MainTable->takeRecovery()) {
    case data::Dataset::Recovery::AlreadySaved:
        ui::message(tr("A gravação interrompida pela queda da conexão já tinha sido concluída no banco de dados: "
                       "nada foi gravado em dobro."),
                    ui::Icon::Information);
        break;
    case data::Dataset::Recovery::SentAgain:
        ui::message(tr("A gravação interrompida pela queda da conexão não tinha chegado ao banco de dados: foi feita agora."),
                    ui::Icon::Information);
        break;
    case data::Dataset::Recovery::None:
        break;
    }
    gravado();
}

void TF_DetailGrid5::Cancela()
{
    if (MainTable)
        MainTable->cancelUpdates();
}

void TF_DetailGrid5::ExecutaOnExit()
{
    QWidget* ativo = focusWidget();
    auto* edit = qobject_cast<ui::DbEdit*>(ativo);
    std::function<void()> handler;
    // The handler is taken out of the control so the focus-out from clearFocus cannot fire it; it
    // is then called once directly, and Restaura puts it back and returns the focus after that
    // call.
    if (edit)
        std::swap(handler, edit->OnExit);
    struct Restaura {
        ui::DbEdit* edit;
        QWidget* ativo;
        std::function<void()>& handler;
        ~Restaura()
        {
            if (edit)
                std::swap(handler, edit->OnExit);
            if (ativo && ativo->isEnabled() && ativo->isVisible())
                ativo->setFocus(Qt::OtherFocusReason);
        }
    } restaura{edit, ativo, handler};
    // the text reaches its field without the handler firing (also when the window is not the
    // active one and so gets no focus-out)
    if (auto* link = dynamic_cast<data::DataLink*>(ativo))
        link->updateData();
    if (ativo)
        ativo->clearFocus();
    if (handler)
        handler();
}

void TF_DetailGrid5::B_GravaClick()
{
    ExecutaOnExit();
    // If Grava throws, close is not reached and the window stays open for correction.
    Grava();
    close();
}

void TF_DetailGrid5::B_NovoClick()
{
    ExecutaOnExit();
    Grava();
    // Save first, then start the next record and focus its first field.
    Novo();
    FormShow();
}

void TF_DetailGrid5::B_SairClick()
{
    close();
}

void TF_DetailGrid5::FormActivate()
{
    if (!SaveObjectsNow)
        return;
    show();
    SavedObjects.clear();
    // SavedObjectsCount counts this entry too, so at most kMaxSavedObjects minus one controls are
    // recorded.
    SavedObjects.push_back(TSavedObject{});   // entry 0: the parked show handler
    showParked_ = true;
    SavedObjectsCount = 1;
    // the template's own commands first, so that no number of components leaves them out;
    // then every component in order, up to the capacity
    QList<QObject*> componentes{B_Novo, B_Grava, Novo1, Grava1, Adiciona1, Modifica1, Exclui1};
    const QSet<QObject*> proprios(componentes.begin(), componentes.end());
    // findChildren searches all descendants; the template's own commands, already listed, are
    // skipped.
    for (QObject* o : findChildren<QObject*>())
        if (!proprios.contains(o))
            componentes << o;
    for (QObject* o : componentes) {
        if (SavedObjectsCount >= kMaxSavedObjects)
            break;   // the capacity is reached: the rest stays as it is
        TSavedObject s;
        s.SavedObject = o;
        // B_Sair and Sair1 stay enabled so a read-only window can still be closed.
        if (auto* b = qobject_cast<QToolButton*>(o); b && b != B_Sair) {
            s.SavedClass = QStringLiteral("TSpeedButton");
            s.Enabled = b->isEnabled();
            b->setEnabled(false);
        } else if (auto* a = qobject_cast<QAction*>(o); a && a != Sair1 && !a->isSeparator() && ehItemDeMenu(a)) {
            s.SavedClass = QStringLiteral("TMenuItem");
            s.Enabled = a->isEnabled();
            a->setEnabled(false);
        } else if (qobject_cast<ui::DbGrid*>(o)) {
            s.SavedClass = QStringLiteral("TDBGrid");
            s.ReadOnly = o->property("readOnly").toBool();
            o->setProperty("readOnly", true);
        } else {
            // Any other object is neither changed nor recorded.
            continue;
        }
        SavedObjects.push_back(s);
        ++SavedObjectsCount;
    }
    // Cleared so the switch happens once per AlteraRegistro.
    SaveObjectsNow = false;
}

bool TF_DetailGrid5::FormClose()
{
    // No question when there is no table or updates are forbidden.
    if (!MainTable || NO_Update)
        return true;
    if (MainTable->isEditing())
        ExecutaOnExit();
    if (!(MainTable->updatesPending() || registroModificado(MainTable)))
        return true;
    // Yes saves and closes, No discards and closes, Cancel or any other answer keeps the window
    // open.
    switch (ui::message(IDS_1(), ui::Icon::Confirmation, ui::Button::Yes | ui::Button::No | ui::Button::Cancel)) {
    case ui::Button::Yes:
        Grava();
        return true;
    case ui::Button::No:
        Cancela();
        return true;
    default:
        return false;
    }
}

void TF_DetailGrid5::closeEvent(QCloseEvent* event)
{
    bool fecha = false;
    // If FormClose throws, for example from a failed save, fecha stays false and the close is
    // ignored.
    ui::guarded([&] { fecha = FormClose(); });
    if (!fecha) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TF_DetailGrid5::CliqueTitulo(ui::DbGrid* grid, int column)
{
    ui::Ampulheta ampulheta;
    // Out-of-range columns and grids without a dataset are ignored.
    if (!grid || column < 0 || column >= int(grid->columns().size()) || !grid->dataSource() || !grid->dataSource()->dataset())
        return;
    data::Dataset* ds = grid->dataSource()->dataset();
    // The dataset's lines are sorted by the clicked column's field and the dataset is reopened
    // with them.
    QStringList linhas = ds->lines();
    framework::ordenaDetalhe(linhas, grid->columns()[size_t(column)].field);
    ds->setLines(linhas);
    ds->open();
}
