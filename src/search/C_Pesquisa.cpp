/*
 * Builds the shared modal picker, which has a tool bar with OK and Cancela, a word panel, and a
 * grid bound through DS_Query to a query that is created lazily on the session database. It also
 * builds a word-search variant that adds column, operator and case controls and writes a filter
 * line into the query's statement. Buttons, menu items, the grid's double click and the Enter and
 * Escape keys all reach the same virtual handlers: B_OKClick, B_CancelaClick and the variant's
 * localiza. Query() binds the query's lifetime to the session database's signals, and liberaQuery
 * undoes that binding. showEvent runs FormShow with exibindo_ set, so that aceita delays an accept
 * asked for during the show until the modal loop runs.
 */
#include "search/C_Pesquisa.h"

#include "host/U_Datamodule_Library.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/Guard.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// A caption without its mnemonic marks, as a screen reader says it.
QString semAtalho(QString texto)
{
    // An escaped "&&" is first parked as a control character so that the single-ampersand removal
    // below leaves it alone; for example "Mi&núsculas" becomes "Minúsculas" and "A && B" becomes
    // "A & B".
    texto.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    texto.remove(QLatin1Char('&'));
    texto.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return texto;
}

// The operators' names as the user reads them (the symbols need no translation).
[[maybe_unused]] const char* const kNomesOperadores[] = {
    QT_TRANSLATE_NOOP("TCF_PesquisaPalavra", "Iniciado"),
    QT_TRANSLATE_NOOP("TCF_PesquisaPalavra", "Finalizado"),
    QT_TRANSLATE_NOOP("TCF_PesquisaPalavra", "Contendo"),
};

// Looks the operator's Portuguese name up as a source text in the "TCF_PesquisaPalavra" context,
// so a name with no translation comes back unchanged.
QString nomeOperador(const QString& operador)
{
    return QCoreApplication::translate("TCF_PesquisaPalavra", operador.toUtf8().constData());
}

} // namespace

QString teclaEnter()
{
    // Native text makes the key name in the menus' shortcut column match the platform's own
    // spelling.
    return QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText);
}

// ---------------------------------------------------------------------------------------------
// TCF_Pesquisa

TCF_Pesquisa::TCF_Pesquisa(QWidget* parent)
    : QDialog(parent)
    , DS_Query(new data::DataSource(this))
{
    // Only the title, system menu and close hints are set, so the dialog gets no minimise or
    // maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    DS_Query->setObjectName(QStringLiteral("DS_Query"));
    resize(560, 400);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; spacing: 2px; }"));
    ToolBar1->setIconSize(QSize(20, 20));
    layout->addWidget(ToolBar1);
    QStyle* st = style();
    B_OK = criaBotaoBarra(QStringLiteral("B_OK"), st->standardIcon(QStyle::SP_DialogOkButton));
    B_Cancela = criaBotaoBarra(QStringLiteral("B_Cancela"), st->standardIcon(QStyle::SP_DialogCancelButton));
    B_Tabela = criaBotaoBarra(QStringLiteral("B_Tabela"), st->standardIcon(QStyle::SP_FileDialogDetailedView));
    setBotaoVisivel(B_Tabela, false);
    auto* linha = new QFrame(this);
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    layout->addWidget(linha);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    layout->addWidget(Panel1);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setMinimumWidth(160);
    // The filter lets eventFilter select the word again when the focus comes back with window
    // activation (see focaPalavra).
    Word_Search->installEventFilter(this);

    grade_ = new ui::DbGrid(this);
    grade_->setDataSource(DS_Query);
    grade_->setContextMenuPolicy(Qt::CustomContextMenu);
    QFont negrito = grade_->horizontalHeader()->font();
    negrito.setBold(true);
    grade_->horizontalHeader()->setFont(negrito);
    // the row under the cursor in the selection colours
    grade_->gridModel()->setCellStyle([this](int, int, bool focada) {
        ui::CellStyle s;
        if (focada) {
            s.background = palette().color(QPalette::Highlight);
            s.foreground = palette().color(QPalette::HighlightedText);
        }
        return s;
    });
    // Stretch factor 1 gives the grid all the spare height; the tool bar, line and panel keep
    // their size hints.
    layout->addWidget(grade_, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The captions start empty and retranslateUi and the variants' translators fill them, so a
    // language change relabels every item.
    Localizar1 = PopupMenu1->addAction(QString());
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    Localizar1->setShortcut(QKeySequence(Qt::Key_F3));
    Localizar1->setShortcutContext(Qt::WindowShortcut);
    // Because the action is also added to the dialog, F3 works outside the popup in any child
    // widget; a disabled action ignores the key, which lets FormShow switch F3 on and off.
    addAction(Localizar1);   // F3 anywhere in the dialog, while the item is enabled
    OK1 = PopupMenu1->addAction(QString());
    OK1->setObjectName(QStringLiteral("OK1"));
    Cancela1 = PopupMenu1->addAction(QString());
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    ui::onSignal(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });
    // Grid positions are relative to its viewport, so the viewport maps them; the dialog itself
    // maps its own point.
    ui::onSignal(grade_, &QWidget::customContextMenuRequested, this,
                 [this](const QPoint& p) { PopupMenu1->popup(grade_->viewport()->mapToGlobal(p)); });

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar2 = PopupMenu2->addAction(QString());
    Localizar2->setObjectName(QStringLiteral("Localizar2"));
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::onSignal(Word_Search, &QWidget::customContextMenuRequested, this,
                 [this](const QPoint& p) { PopupMenu2->popup(Word_Search->mapToGlobal(p)); });

    // Since every route calls these virtual handlers, overriding B_OKClick or localiza changes the
    // buttons, menus, double click and keys together.
    ui::onSignal(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    ui::onSignal(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    ui::onSignal(Localizar1, &QAction::triggered, this, [this] { localiza(); });
    ui::onSignal(OK1, &QAction::triggered, this, [this] { B_OKClick(); });
    ui::onSignal(Cancela1, &QAction::triggered, this, [this] { B_CancelaClick(); });
    ui::onSignal(Localizar2, &QAction::triggered, this, [this] { Localizar2Click(); });
    ui::onSignal(grade_, &ui::DbGrid::rowDoubleClicked, this, [this] { DBGrid1DblClick(); });
    ui::onSignal(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
}

TCF_Pesquisa::~TCF_Pesquisa()
{
    // DS_Query is detached and the session connections are dropped before the dataset is freed, so
    // no later session signal can reach a freed query.
    liberaQuery();
}

data::Dataset& TCF_Pesquisa::Query()
{
    // After the first call the same dataset is returned until liberaQuery resets it; the next call
    // then builds a new one and connects again.
    if (query_)
        return *query_;
    // Fails with std::logic_error while the session data module does not exist yet.
    if (!DataModule_Library)
        throw std::logic_error("A pesquisa precisa do módulo de dados da sessão");
    TDatabase* banco = DataModule_Library->Database1;
    query_ = std::make_unique<data::Dataset>(banco->session());
    // Every open calls the virtual QueryAfterOpen, which a variant can use to rebuild the grid's
    // columns.
    query_->afterOpen = [this](data::Dataset&) { QueryAfterOpen(); };
    DS_Query->setDataset(query_.get());
    // a new binding of the session closes the rows of the former one; the session's end takes
    // the query with it
    sessaoFechando_ = connect(banco, &TDatabase::closingDataSets, this, [this] {
        if (query_)
            query_->close();
    });
    // Once the database object is gone, the next Query() builds on whatever Database1 points to at
    // that time.
    sessaoDestruida_ = connect(banco, &QObject::destroyed, this, [this] { liberaQuery(); });
    return *query_;
}

void TCF_Pesquisa::liberaQuery()
{
    // On a connection that was never made, disconnect just returns false.
    disconnect(sessaoFechando_);
    disconnect(sessaoDestruida_);
    DS_Query->setDataset(nullptr);
    query_.reset();
}

QToolButton* TCF_Pesquisa::criaBotaoBarra(const QString& objectName, const QIcon& icone)
{
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(objectName);
    b->setAutoRaise(true);
    // With NoFocus, clicking a button leaves the keyboard focus in the word or the grid, where
    // keyPressEvent reads Enter.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(65, 26);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIcon(icone);
    b->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; }"));
    // addWidget wraps the button in a tool-bar action, and setBotaoVisivel and botaoVisivel look
    // that action up again.
    ToolBar1->addWidget(b);
    return b;
}

void TCF_Pesquisa::setBotaoVisivel(QToolButton* botao, bool visivel)
{
    // Qt does not honour show or hide on a widget placed in a tool bar, so visibility goes through
    // the wrapping action, found by a linear search. A button outside the tool bar falls back to
    // its own visibility.
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == botao) {
            a->setVisible(visivel);
            return;
        }
    botao->setVisible(visivel);
}

bool TCF_Pesquisa::botaoVisivel(QToolButton* botao) const
{
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == botao)
            return a->isVisible();
    // isHidden is used rather than isVisible, so an unhidden button reads as visible even while
    // the dialog itself is not shown.
    return !botao->isHidden();
}

void TCF_Pesquisa::retranslateUi()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Tabela->setText(tr("&Tabela"));
    // Enter and Escape are read by keyPressEvent (Enter means another thing in the word): the
    // items only show their keys
    OK1->setText(tr("OK") + QLatin1Char('\t') + teclaEnter());
    Cancela1->setText(tr("Cancela") + QLatin1Char('\t') + QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText));
    for (QToolButton* b : {B_OK, B_Cancela, B_Tabela})
        b->setAccessibleName(semAtalho(b->text()));
    ToolBar1->setAccessibleName(tr("Comandos da pesquisa"));
    Panel1->setAccessibleName(tr("Pesquisa por palavra"));
    Word_Search->setAccessibleName(tr("Palavra a pesquisar"));
    grade_->setAccessibleName(tr("Registros encontrados"));
}

void TCF_Pesquisa::changeEvent(QEvent* event)
{
    // A LanguageChange arrives each time translators change, and every caption is set again here,
    // so retranslateUi must be safe to repeat.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TCF_Pesquisa::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows coming from the window system, such as restoring a minimised window, skip FormShow, so
    // the query is only reopened on a show or exec made by the program.
    if (event->spontaneous())
        return;
    // exibindo_ is true only while FormShow runs, and the rollback puts it back even when FormShow
    // throws.
    const QScopedValueRollback<bool> exibindo(exibindo_, true);
    ui::guarded([this] { FormShow(); });
}

void TCF_Pesquisa::focaPalavra()
{
    Word_Search->setFocus();
    Word_Search->selectAll();
    // If the dialog is not yet active, activation will move the focus back and drop the selection,
    // so the flag asks eventFilter to select the text once more.
    selecionaAoAtivar_ = !isActiveWindow();
}

bool TCF_Pesquisa::eventFilter(QObject* watched, QEvent* event)
{
    // Only a FocusIn caused by window activation uses up the flag; other focus changes leave it
    // pending.
    if (watched == Word_Search && event->type() == QEvent::FocusIn && selecionaAoAtivar_
        && static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason) {
        selecionaAoAtivar_ = false;
        // The selection is delayed to the next turn of the event loop, after the line edit has
        // handled this FocusIn itself.
        QTimer::singleShot(0, Word_Search, [this] { Word_Search->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}

void TCF_Pesquisa::aceita()
{
    if (!exibindo_) {
        accept();
        return;
    }
    // the modal loop has not started yet: an accept now would leave it running
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            accept();
    });
}

void TCF_Pesquisa::B_OKClick()
{
    aceita();
}

void TCF_Pesquisa::B_CancelaClick()
{
    reject();
}

void TCF_Pesquisa::Localizar2Click()
{
    // The guard also runs when localiza throws, for example on the silent abort. It skips the
    // focus move if an accepted search has already hidden the dialog.
    auto focaGrade = qScopeGuard([this] {
        if (isVisible())
            grade_->setFocus();
    });
    localiza();
}

void TCF_Pesquisa::Word_SearchChange()
{
    // botaoPesquisa is pure virtual; this runs on every text change, including clear(), so the
    // button follows the word.
    botaoPesquisa()->setEnabled(!Word_Search->text().isEmpty());
}

void TCF_Pesquisa::colunasDaQuery()
{
    data::Dataset& q = Query();
    std::vector<ui::GridColumn> colunas;
    // One grid column per field in field order, so grid column i is field i; ordenaPelaGrade
    // relies on this to find the field of a clicked title.
    for (int i = 0; i < q.fieldCount(); ++i) {
        ui::GridColumn c;
        c.field = q.fieldName(i);
        // a ROWID column is never shown
        c.visible = q.fieldName(i).toUpper() != QLatin1String("ROWID");
        colunas.push_back(c);
    }
    grade_->setColumns(std::move(colunas));
    grade_->resizeColumnsToContents();
}

void TCF_Pesquisa::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is masked out so the keypad's Enter counts as unmodified; Ctrl+Enter or
    // Shift+Escape fall through to QDialog.
    const bool semModificador = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (semModificador && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // the word's own menu takes Enter first
        if (focusWidget() == Word_Search)
            ui::guarded([this] { Localizar2Click(); });
        else
            ui::guarded([this] { B_OKClick(); });
        // Accepting the event keeps QDialog from also treating Enter as a default-button press or
        // Escape as a reject.
        event->accept();
        return;
    }
    if (semModificador && event->key() == Qt::Key_Escape) {
        ui::guarded([this] { B_CancelaClick(); });
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// TCF_PesquisaPalavra

TCF_PesquisaPalavra::TCF_PesquisaPalavra(QWidget* parent)
    : TCF_Pesquisa(parent)
{
    // The panel's controls are created here but laid out later by montaPainel.
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox1->setMinimumContentsLength(14);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    RadioMaiuscula = new QRadioButton(Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    // Maiúsculas is the default case mode.
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));

    ui::onSignal(grade(), &ui::DbGrid::titleClicked, this, [this](int coluna) { ordenaPelaGrade(coluna); });
}

void TCF_PesquisaPalavra::montaPainel(QWidget* ultimo, bool minusculaPrimeiro)
{
    auto* painel = new QHBoxLayout(Panel1);
    painel->setContentsMargins(6, 4, 6, 4);
    painel->addWidget(Word_Search, 2);
    painel->addWidget(ComboBox1, 1);
    painel->addWidget(ComboBox2);
    const std::vector<QWidget*> ordem = minusculaPrimeiro
        ? std::vector<QWidget*>{Word_Search, ComboBox1, ComboBox2, RadioMinuscula, RadioMaiuscula, RadioIdentico}
        : std::vector<QWidget*>{Word_Search, ComboBox1, ComboBox2, RadioMaiuscula, RadioMinuscula, RadioIdentico};
    // Indices 0 to 2 were already added above with their stretch factors, so this loop adds only
    // the case radios, in the chosen order.
    for (size_t i = 3; i < ordem.size(); ++i)
        painel->addWidget(ordem[i]);
    // The optional last control joins the row but not the tab chain built below.
    if (ultimo)
        painel->addWidget(ultimo);
    // The tab order is chained pairwise through all six controls, for example Word_Search to
    // ComboBox1 and on to the last radio.
    for (size_t i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

void TCF_PesquisaPalavra::retranslateUi()
{
    TCF_Pesquisa::retranslateUi();
    ComboBox1->setAccessibleName(tr("Coluna da pesquisa"));
    ComboBox2->setAccessibleName(tr("Operador da pesquisa"));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    for (QRadioButton* r : {RadioMaiuscula, RadioMinuscula, RadioIdentico})
        r->setAccessibleName(semAtalho(r->text()));
    for (int i = 0; i < ComboBox2->count(); ++i)
        ComboBox2->setItemText(i, nomeOperador(ComboBox2->itemData(i).toString()));
}

void TCF_PesquisaPalavra::defineOperadores(const QStringList& operadores)
{
    ComboBox2->clear();
    for (const QString& o : operadores)
        ComboBox2->addItem(nomeOperador(o), o);
}

QString TCF_PesquisaPalavra::operador() const
{
    return ComboBox2->currentData().toString();
}

pesquisa::ModoCaixa TCF_PesquisaPalavra::modoCaixa() const
{
    if (RadioMaiuscula->isChecked())
        return pesquisa::ModoCaixa::Maiusculas;
    if (RadioMinuscula->isChecked())
        return pesquisa::ModoCaixa::Minusculas;
    // Idêntico is the fallback whenever neither of the other radios is checked.
    return pesquisa::ModoCaixa::Identico;
}

QString TCF_PesquisaPalavra::Predicado(const QString& operador, const QString& valor)
{
    const pesquisa::Comparacao c = pesquisa::predicado(operador, valor);
    // Binding the value as a parameter means the returned comparison text refers to the parameter
    // instead of embedding the word.
    Query().setParam(pesquisa::kParametroPalavra, c.valor);
    return c.texto;
}

void TCF_PesquisaPalavra::insereFiltro()
{
    data::Dataset& q = Query();
    const QString coluna = ComboBox1->currentText();
    // A column missing from colunaTexto_ is treated as text, for example before preencheColunas
    // has run.
    const bool texto = colunaTexto_.value(coluna.toUpper(), true);
    const pesquisa::ModoCaixa modo = modoCaixa();
    // The line is WHERE, then the column expression shaped by case mode and type, then the
    // comparison. Building it also binds the word, because Predicado sets Query's parameter.
    const QString linha = QStringLiteral("WHERE ") + pesquisa::expressaoColuna(coluna, modo, texto, operador())
        + QLatin1Char(' ') + Predicado(operador(), pesquisa::palavraNoModo(Word_Search->text(), modo));
    // A copy of the statement lines is edited and written back; the query is not reopened here.
    QStringList linhas = q.lines();
    pesquisa::aplicaFiltro(linhas, linha);
    q.setLines(linhas);
}

void TCF_PesquisaPalavra::preencheColunas()
{
    data::Dataset& q = Query();
    QStringList nomes;
    // Rebuilt from the fields now open, so the types of an earlier statement do not linger.
    colunaTexto_.clear();
    for (int i = 0; i < q.fieldCount(); ++i) {
        nomes << q.fieldName(i);
        // of two columns with one name, the first one counts (as the dataset finds fields)
        if (!colunaTexto_.contains(q.fieldName(i).toUpper()))
            colunaTexto_.insert(q.fieldName(i).toUpper(), q.fieldType(i).id() == QMetaType::QString);
    }
    ComboBox1->clear();
    ComboBox1->addItems(nomes);
}

void TCF_PesquisaPalavra::ordenaPelaGrade(int coluna)
{
    ui::Ampulheta ampulheta;
    const auto& colunas = grade()->columns();
    // An index outside the grid's columns, such as -1, returns without touching the query.
    if (coluna < 0 || coluna >= int(colunas.size()))
        return;
    data::Dataset& q = Query();
    QStringList linhas = q.lines();
    // The clicked grid index is mapped to its field name through the columns set by
    // colunasDaQuery.
    pesquisa::ordenaPor(linhas, colunas[size_t(coluna)].field);
    q.setLines(linhas);
    q.open();
}

void TCF_PesquisaPalavra::traduzLocalizar(QToolButton* botao)
{
    botao->setText(tr("&Localizar"));
    botao->setToolTip(tr("Localiza um registro"));
    botao->setAccessibleName(tr("Localizar"));
    Localizar1->setText(tr("&Localizar"));
    // Localizar2 shows Enter as its key because keyPressEvent sends Enter in the word to
    // Localizar2Click.
    Localizar2->setText(tr("Localizar") + QLatin1Char('\t') + teclaEnter());
}
