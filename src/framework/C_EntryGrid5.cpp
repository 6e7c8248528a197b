/*
 * Base window for list-and-edit screens. It holds a toolbar of standard buttons, a popup menu
 * whose actions carry the shortcuts, the main dataset MainTable with its update object and data
 * source, and a dataset of filter criteria. Each time code shows the window, it reopens the
 * criteria, reads the session's rights, opens MainTable and sets the buttons; MainTable's
 * after-open, after-post and after-delete hooks set the buttons again. Closing runs FormClose and
 * destruction runs FormDestroy. Printing uses the first of Grid, cxGridTV or cxGridBandTV that is
 * set. Sorting edits the grid dataset's SQL lines and reopens the dataset.
 */
#include "framework/C_EntryGrid5.h"

#include "framework/C_FiltroGlobal2.h"
#include "framework/C_Global_Form5.h"
#include "framework/U_Listagem5.h"
#include "framework/U_Preview.h"
#include "framework/SqlMarcadores.h"
#include "host/U_Datamodule_Library.h"
#include "host/U_VALMO.h"
#include "platform/data/Query.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/Guard.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The WHERE 1 = 0 clause returns no rows. The padded blank columns only give the criteria dataset
// its fields and widths: conector 2, campo 30, operador 15, and valor1 and valor2 40 each.
QStringList criterioSql()
{
    return {QStringLiteral("SELECT rpad(' ', 2) conector, rpad(' ', 30) campo, rpad(' ', 15) operador,"),
            QStringLiteral("       rpad(' ', 40) valor1, rpad(' ', 40) valor2"),
            QStringLiteral(" WHERE 1 = 0")};
}

} // namespace

TF_EntryGrid5::TF_EntryGrid5(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_EntryGrid5"));
    // Both datasets are built on this session connection.
    data::Connection& db = DataModule_Library->Database1->session();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Template_Panel1 = new QWidget(this);
    Template_Panel1->setObjectName(QStringLiteral("Template_Panel1"));
    auto* tl = new QVBoxLayout(Template_Panel1);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    const FaixaBarra faixa = criaFaixaBarra(Template_Panel1);
    Panel_ToolBar = faixa.Panel_ToolBar;
    Panel_TopToolBar = faixa.Panel_TopToolBar;
    ToolBar1 = faixa.ToolBar1;
    Bevel_Panel = faixa.Bevel_Panel;
    tl->addWidget(Panel_ToolBar);
    layout->addWidget(Template_Panel1);
    corpo_ = new QWidget(this);
    corpo_->setObjectName(QStringLiteral("corpo"));
    layout->addWidget(corpo_, 1);

    QStyle* st = style();
    Template_Separator1 = ToolBar1->addSeparator();
    B_Novo = criaBotaoBarra(ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("Cria um novo registro"), st->standardIcon(QStyle::SP_FileIcon));
    B_Altera = criaBotaoBarra(ToolBar1, QStringLiteral("B_Altera"), QStringLiteral("Altera o registro corrente"), st->standardIcon(QStyle::SP_FileDialogDetailedView));
    B_Exclui = criaBotaoBarra(ToolBar1, QStringLiteral("B_Exclui"), QStringLiteral("Exclui o registro corrente"), st->standardIcon(QStyle::SP_TrashIcon));
    Template_Separator2 = ToolBar1->addSeparator();
    B_Localiza = criaBotaoBarra(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("Localiza um registro"), st->standardIcon(QStyle::SP_BrowserReload));
    B_Pesquisa_Principal = criaBotaoBarra(ToolBar1, QStringLiteral("B_Pesquisa_Principal"), QStringLiteral("Localiza um registro"), st->standardIcon(QStyle::SP_FileDialogContentsView));
    B_Filtro = criaBotaoBarra(ToolBar1, QStringLiteral("B_Filtro"), QStringLiteral("Filtra os dados"), st->standardIcon(QStyle::SP_FileDialogListView));
    B_Print = criaBotaoBarra(ToolBar1, QStringLiteral("B_Print"), QStringLiteral("Imprime relatório de conferência"), st->standardIcon(QStyle::SP_DriveFDIcon));
    Template_Separator3 = ToolBar1->addSeparator();
    B_Sair = criaBotaoBarra(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("Fechar a janela"), st->standardIcon(QStyle::SP_DialogCloseButton));
    // A button on a toolbar is hidden through the action that holds it, so this goes through
    // setBotaoVisivel.
    setBotaoVisivel(B_Pesquisa_Principal, false);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each action is also added to the window, so its shortcut works while the menu is closed;
    // WindowShortcut keeps it to this window.
    auto item = [this](const char* name, const QKeySequence& key) {
        QAction* a = PopupMenu1->addAction(QString());
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    Novo1 = item("Novo1", QKeySequence(Qt::Key_Insert));
    Altera1 = item("Altera1", QKeySequence(Qt::ALT | Qt::Key_Return));
    // Takes both the main Return key and the keypad Enter.
    Altera1->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
    Exclui1 = item("Exclui1", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    N1 = PopupMenu1->addSeparator();
    Filtro1 = item("Filtro1", QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = item("Imprime1", QKeySequence(Qt::CTRL | Qt::Key_P));
    N2 = PopupMenu1->addSeparator();
    Sair1 = item("Sair1", QKeySequence(Qt::ALT | Qt::Key_F4));
    setContextMenuPolicy(Qt::CustomContextMenu);
    ui::onSignal(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });

    ui::onSignal(B_Novo, &QToolButton::clicked, this, [this] { B_NovoClick(); });
    ui::onSignal(B_Altera, &QToolButton::clicked, this, [this] { B_AlteraClick(); });
    ui::onSignal(B_Exclui, &QToolButton::clicked, this, [this] { B_ExcluiClick(); });
    ui::onSignal(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    ui::onSignal(B_Filtro, &QToolButton::clicked, this, [this] { B_FiltroClick(); });
    ui::onSignal(B_Print, &QToolButton::clicked, this, [this] { B_PrintClick(); });
    ui::onSignal(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    // each item runs its button's handler, whatever the button's own state
    ui::onSignal(Novo1, &QAction::triggered, this, [this] { Novo1Click(); });
    ui::onSignal(Altera1, &QAction::triggered, this, [this] { Altera1Click(); });
    ui::onSignal(Exclui1, &QAction::triggered, this, [this] { Exclui1Click(); });
    ui::onSignal(Filtro1, &QAction::triggered, this, [this] { Filtro1Click(); });
    ui::onSignal(Imprime1, &QAction::triggered, this, [this] { Imprime1Click(); });
    ui::onSignal(Sair1, &QAction::triggered, this, [this] { Sair1Click(); });

    MainTable = new data::Dataset(db);
    // The update object has no parent; the destructor deletes it together with the datasets.
    UPD_MainTable = new data::UpdateSql();
    MainTable->setUpdateObject(UPD_MainTable);
    DS_MainTable = new data::DataSource(MainTable, this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    MainTable->afterOpen = [this](data::Dataset&) { MainTableAfterOpen(); };
    MainTable->afterPost = [this](data::Dataset&) { MainTableAfterPost(); };
    MainTable->afterDelete = [this](data::Dataset&) { MainTableAfterDelete(); };
    MainTable->afterInsert = [this](data::Dataset&) { MainTableAfterInsert(); };
    MainTable->beforePost = [this](data::Dataset&) { MainTableBeforePost(); };
    MainTable->beforeDelete = [this](data::Dataset&) { MainTableBeforeDelete(); };
    MainTable->afterScroll = [this](data::Dataset&) { MainTableAfterScroll(); };

    // a new binding of the session closes the lists opened on the former one
    ui::onSignal(DataModule_Library->Database1, &TDatabase::closingDataSets, this, [this] {
        MainTable->close();
        // The lambda reads the member when the signal fires, so creating the criteria dataset only
        // after this connection is fine.
        Q_Criterio_Filtro2->close();
    });

    Q_Criterio_Filtro2 = new data::Dataset(db);
    Q_Criterio_Filtro2->setLines(criterioSql());
    // Each statement is only an SQL comment, so the criteria rows can be edited, inserted and
    // deleted while posting changes no table.
    Upd_Criterio = new data::UpdateSql({QStringLiteral("/* inserido para permitir alterar */")},
                                       {QStringLiteral("/* inserido para permitir inserir */")},
                                       {QStringLiteral("/* inserido para permitir excluir */")});
    Q_Criterio_Filtro2->setUpdateObject(Upd_Criterio);

    TF_EntryGrid5::retranslateUi();
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    // FormDestroy closes MainTable before anything is deleted. The data source is then deleted
    // before the dataset it wraps, and each update object after its dataset.
    ui::guarded([this] { FormDestroy(); });
    delete DS_MainTable;
    DS_MainTable = nullptr;
    delete MainTable;
    delete UPD_MainTable;
    delete Q_Criterio_Filtro2;
    delete Upd_Criterio;
}

void TF_EntryGrid5::retranslateUi()
{
    setWindowTitle(tr("EntryGrid5"));
    B_Novo->setText(tr("&Novo"));
    Novo1->setText(tr("&Novo"));
    B_Altera->setText(tr("&Altera"));
    Altera1->setText(tr("&Altera"));
    B_Exclui->setText(tr("&Exclui"));
    Exclui1->setText(tr("&Exclui"));
    B_Localiza->setText(tr("&Localiza"));
    B_Pesquisa_Principal->setText(tr("&Pesquisa"));
    B_Filtro->setText(tr("&Filtro"));
    Filtro1->setText(tr("&Filtro"));
    B_Print->setText(tr("&Imprime"));
    Imprime1->setText(tr("&Imprime"));
    B_Sair->setText(tr("&Sair"));
    Sair1->setText(tr("&Sair"));
}

void TF_EntryGrid5::changeEvent(QEvent* event)
{
    // A language switch renames the buttons and menu items again.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_EntryGrid5::setBotaoVisivel(QToolButton* botao, bool visivel)
{
    // Buttons that are not on ToolBar1 are left untouched.
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == botao)
            a->setVisible(visivel);
}

bool TF_EntryGrid5::botaoVisivel(QToolButton* botao) const
{
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == botao)
            return a->isVisible();
    // A button not found on ToolBar1 falls back on its own hidden flag.
    return !botao->isHidden();
}

void TF_EntryGrid5::setKeyPreview(bool on)
{
    // Deletes any previous handler first, so calling this twice does not stack handlers; deleting
    // null does nothing.
    delete enter_;
    enter_ = on ? new ui::EnterAsTab(this, false) : nullptr;
}

void TF_EntryGrid5::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show caused by code runs FormShow. A window-system show, such as restoring from
    // minimized, does not.
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TF_EntryGrid5::closeEvent(QCloseEvent* event)
{
    // While closing, fechando_ is true, so the reject() that QDialog::closeEvent makes goes
    // straight to QDialog::reject instead of calling close() again. The rollback puts the flag
    // back when the function returns.
    const QScopedValueRollback<bool> fechando(fechando_, true);
    ui::guarded([this] { FormClose(); });
    // hides the window through reject()
    QDialog::closeEvent(event);
}

void TF_EntryGrid5::reject()
{
    // the dialog's own way out closes without the close event: it goes the ordinary way instead
    if (fechando_)
        QDialog::reject();
    else
        close();
}

void TF_EntryGrid5::keyPressEvent(QKeyEvent* event)
{
    // no Escape command in a list window (the dialog would take Escape for a reject)
    if (event->matches(QKeySequence::Cancel)) {
        // The key is ignored, so it passes to the parent widget instead of closing the dialog.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_EntryGrid5::lerDireitos()
{
    const DireitosSessao d = lerDireitosSessao();
    // Each NO_ flag that is set stops the matching command in Ativa_Desativa_Botoes.
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

void TF_EntryGrid5::FormShow()
{
    // Reopening the no-row criteria query starts each showing without the criteria of the last
    // one.
    Q_Criterio_Filtro2->reopen();
    // The rights are read before MainTable opens, because its after-open hook sets the buttons
    // from them.
    lerDireitos();
    MainTable->open();
    // Sets the buttons again after the rights are known, whether or not opening ran the after-open
    // hook.
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose()
{
    Q_Criterio_Filtro2->close();
}

void TF_EntryGrid5::FormDestroy()
{
    MainTable->close();
}

void TF_EntryGrid5::MainTableAfterOpen()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->setEnabled(!NO_Insert);
    // A closed table counts as empty, like one with no rows.
    const bool vazio = !MainTable->isActive() || MainTable->isEmpty();
    // a hidden button is never touched; NO_Delete leaves a visible Exclui as it was
    if (!vazio) {
        if (botaoVisivel(B_Altera))
            B_Altera->setEnabled(true);
        if (botaoVisivel(B_Exclui) && !NO_Delete)
            B_Exclui->setEnabled(true);
        if (botaoVisivel(B_Print))
            B_Print->setEnabled(true);
    } else {
        for (QToolButton* b : {B_Altera, B_Exclui, B_Print})
            if (botaoVisivel(b))
                b->setEnabled(false);
    }
    // Menu items copy their button's state, so a hidden button's menu item keeps whatever state
    // that button last had.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::B_LocalizaClick()
{
    // Only clears the focus.
    if (QWidget* w = focusWidget())
        w->clearFocus();
}

void TF_EntryGrid5::B_FiltroClick()
{
    TF_FiltroGlobal2 dialogo(this);
    // F_FiltroGlobal2 points at the stack dialog only while it runs; Limpa sets it back to null on
    // any way out.
    F_FiltroGlobal2 = &dialogo;
    struct Limpa {
        TF_FiltroGlobal2*& ref;
        ~Limpa() { ref = nullptr; }
    } limpa{F_FiltroGlobal2};
    copiaCriterios(*Q_Criterio_Filtro2, dialogo.Q_Criterio);
    dialogo.Filtro(*MainTable);
    // The criteria are copied back only when the dialog reports OK, so a cancelled filter keeps
    // the previous criteria.
    if (dialogo.OK)
        copiaCriterios(dialogo.Q_Criterio, *Q_Criterio_Filtro2);
}

void TF_EntryGrid5::B_PrintClick()
{
    // The variant is 0 for Grid, 1 for cxGridTV and 2 for cxGridBandTV, taken from the first one
    // that is set, and passed on as TF_Listagem5::Variante.
    int variante = -1;
    ui::DbGrid* grade = nullptr;
    if (Grid) {
        variante = 0;
        grade = Grid;
    } else if (cxGridTV) {
        variante = 1;
        grade = cxGridTV;
    } else if (cxGridBandTV) {
        variante = 2;
        grade = cxGridBandTV;
    }
    // With no grid, or with an empty listagem function, nothing is printed.
    if (!grade || !listagem())
        return;
    // The report title is "Listagem " followed by the window title.
    listagem()(this, variante, grade, tr("Listagem ") + windowTitle());
}

TF_EntryGrid5::Listagem& TF_EntryGrid5::listagem()
{
    // the list report of the grid, shown in the preview; released on every path
    static Listagem f = [](QWidget* owner, int variante, ui::DbGrid* grid, const QString& titulo) {
        // F_Listagem5 points at the stack report only while the preview runs; Limpa resets it on
        // any way out.
        TF_Listagem5 relatorio;
        struct Limpa {
            ~Limpa() { F_Listagem5 = nullptr; }
        } limpa;
        F_Listagem5 = &relatorio;
        relatorio.CriaRelatorio(grid, TF_Listagem5::Variante(variante));
        relatorio.QRLabel1 = titulo;
        TF_Preview preview(owner);
        preview.Execute(relatorio);
    };
    // A reference to the static is returned, so assigning to it changes printing for every window
    // of this class.
    return f;
}

void TF_EntryGrid5::B_SairClick()
{
    close();
}

void TF_EntryGrid5::CliqueTitulo(ui::DbGrid* grid, int column)
{
    ui::Ampulheta ampulheta;
    if (!grid || column < 0 || column >= int(grid->columns().size()))
        return;
    data::Dataset* ds = grid->dataSource() ? grid->dataSource()->dataset() : nullptr;
    if (!ds)
        return;
    QStringList linhas = ds->lines();
    // No direction is given here. The rewritten lines take effect only when the dataset is
    // reopened.
    framework::ordenaLista(linhas, grid->columns()[size_t(column)].field);
    ds->setLines(linhas);
    ds->open();
}

void TF_EntryGrid5::CliqueTituloCxGrid(ui::DbGrid* view, int column)
{
    // the view's focused column decides; the clicked column is not consulted
    Q_UNUSED(column);
    if (view)
        ordenaPelaColuna(view, view->selectedColumn());
}

// The order a view was last sorted in is kept on the view itself: the header flips its own sort
// indicator on a click before the click is reported, so the indicator cannot tell.
void TF_EntryGrid5::ordenaPelaColuna(ui::DbGrid* view, int column)
{
    ui::Ampulheta ampulheta;
    if (!view || column < 0 || column >= int(view->columns().size()))
        return;
    data::Dataset* ds = view->dataSource() ? view->dataSource()->dataset() : nullptr;
    if (!ds)
        return;
    const QString campo = view->columns()[size_t(column)].field;
    // This is true only when the last sort of this view was on the same field and ascending, and
    // then this click sorts DESC. Clicking data three times gives ASC, then DESC, then ASC;
    // clicking another field always starts with ASC.
    const bool ascendente = view->property("ordemCampo").toString() == campo && view->property("ordemAscendente").toBool();
    const QString direcao = iif(ascendente, QStringLiteral("DESC"), QStringLiteral("ASC")).toString();
    QStringList linhas = ds->lines();
    framework::ordenaLista(linhas, campo, direcao);
    ds->setLines(linhas);
    ds->open();
    // The new field and direction are stored on the view so the next click can flip them.
    view->setProperty("ordemCampo", campo);
    view->setProperty("ordemAscendente", !ascendente);
    view->horizontalHeader()->setSortIndicatorShown(true);
    // The indicator is set after the sort so it shows the direction just applied.
    view->horizontalHeader()->setSortIndicator(column, ascendente ? Qt::DescendingOrder : Qt::AscendingOrder);
}
