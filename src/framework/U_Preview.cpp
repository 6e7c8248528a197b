/*
 * Shows a report in a print preview dialog and prints it or saves it as PDF. Execute gives the
 * preview's own screen-resolution printer the report's layout and runs the dialog. The preview
 * widget asks for pages through paintRequested, which draws only while Execute holds the report.
 * The page-number edit keeps the keyboard: an event filter sends its focus changes and keys to
 * NumEdit1Enter, NumEdit1Exit and NumEdit1KeyDown. These move between pages, or scroll within one,
 * using positions faixaDaPagina reads from the preview's inner graphics view.
 */
#include "framework/U_Preview.h"

#include "framework/C_Global_Form5.h"
#include "platform/print/Relatorio.h"
#include "platform/widgets/ArquivoSalvar.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/NumEdit.h"

#include <QComboBox>
#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TF_Preview::TF_Preview(QWidget* parent)
    : QDialog(parent)
    , printer_(std::make_unique<QPrinter>(QPrinter::ScreenResolution))
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 700);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    FaixaBarra faixa = criaFaixaBarra(this);
    ToolBar1 = faixa.ToolBar1;
    raiz->addWidget(faixa.Panel_ToolBar);
    QStyle* st = style();
    B_Sair = criaBotaoBarra(ToolBar1, QStringLiteral("B_Sair"), QString(), st->standardIcon(QStyle::SP_DialogCloseButton));
    B_Imprime = criaBotaoBarra(ToolBar1, QStringLiteral("B_Imprime"), QString(), st->standardIcon(QStyle::SP_DialogSaveButton));
    B_SalvaPdf = criaBotaoBarra(ToolBar1, QStringLiteral("B_SalvaPdf"), QString(), st->standardIcon(QStyle::SP_DriveFDIcon));
    ToolBar1->addSeparator();
    SpeedButton3 = criaBotaoBarra(ToolBar1, QStringLiteral("SpeedButton3"), QString(), st->standardIcon(QStyle::SP_MediaSkipBackward));
    SpeedButton4 = criaBotaoBarra(ToolBar1, QStringLiteral("SpeedButton4"), QString(), st->standardIcon(QStyle::SP_MediaSeekBackward));
    SpeedButton5 = criaBotaoBarra(ToolBar1, QStringLiteral("SpeedButton5"), QString(), st->standardIcon(QStyle::SP_MediaSeekForward));
    SpeedButton6 = criaBotaoBarra(ToolBar1, QStringLiteral("SpeedButton6"), QString(), st->standardIcon(QStyle::SP_MediaSkipForward));
    // The navigation buttons show only their arrows; retranslateUi gives them tooltips but no
    // caption.
    for (QToolButton* b : {SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6})
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->addSeparator();

    auto* campos = new QWidget(ToolBar1);
    auto* cl = new QHBoxLayout(campos);
    cl->setContentsMargins(6, 0, 6, 0);
    Label1 = new QLabel(campos);
    Label1->setObjectName(QStringLiteral("Label1"));
    NumEdit1 = new TNumEdit(campos);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setAlignment(Qt::AlignCenter);
    // No decimals, so the edit holds whole page numbers.
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    NumEdit1->setFixedWidth(70);
    Label1->setBuddy(NumEdit1);
    Label2 = new QLabel(campos);
    Label2->setObjectName(QStringLiteral("Label2"));
    AdrockComboBox1 = new QComboBox(campos);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    Label2->setBuddy(AdrockComboBox1);
    cl->addWidget(Label1);
    cl->addWidget(NumEdit1);
    cl->addSpacing(12);
    cl->addWidget(Label2);
    cl->addWidget(AdrockComboBox1);
    ToolBar1->addWidget(campos);

    // The preview draws on printer_, which is at screen resolution; printing builds a printer of
    // its own.
    ppViewer1 = new QPrintPreviewWidget(printer_.get(), this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setViewMode(QPrintPreviewWidget::SinglePageView);
    ppViewer1->fitToWidth();
    // The preview takes no focus, so arrow and page keys stay with NumEdit1, where the filter
    // turns them into scrolling.
    ppViewer1->setFocusPolicy(Qt::NoFocus);
    raiz->addWidget(ppViewer1, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* pl = new QHBoxLayout(Panel1);
    pl->setContentsMargins(6, 2, 6, 2);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    pl->addWidget(L_Status);
    raiz->addWidget(Panel1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each menu item is also added to the window, so its shortcut works while the menu is closed.
    auto item = [this](const char* nome, const QKeySequence& tecla) {
        QAction* a = PopupMenu1->addAction(QString());
        a->setObjectName(QString::fromLatin1(nome));
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    Imprime1 = item("Imprime1", QKeySequence(Qt::CTRL | Qt::Key_P));
    Irparapgina1 = item("Irparapgina1", QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = item("Zoom1", QKeySequence(Qt::CTRL | Qt::Key_Z));
    SalvaPdf1 = item("SalvaPdf1", QKeySequence(Qt::CTRL | Qt::Key_S));
    // Escape clicks B_Sair, which closes the window.
    Sair1 = item("Sair1", QKeySequence(Qt::Key_Escape));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });

    ui::onSignal(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    ui::onSignal(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });
    ui::onSignal(B_SalvaPdf, &QToolButton::clicked, this, [this] { B_SalvaPdfClick(); });
    // Navigation relies on the clamp in irParaPagina: previous on page 1 stays on page 1, and next
    // on the last page stays there.
    ui::onSignal(SpeedButton3, &QToolButton::clicked, this, [this] { irParaPagina(1); });
    ui::onSignal(SpeedButton4, &QToolButton::clicked, this, [this] { irParaPagina(paginaAtual() - 1); });
    ui::onSignal(SpeedButton5, &QToolButton::clicked, this, [this] { irParaPagina(paginaAtual() + 1); });
    ui::onSignal(SpeedButton6, &QToolButton::clicked, this, [this] { irParaPagina(paginas()); });
    // Shortcuts click the buttons, so keys and mouse share one handler. Ctrl+G and Ctrl+Z only
    // move the focus to the page edit or the zoom box.
    ui::onSignal(Imprime1, &QAction::triggered, this, [this] { B_Imprime->click(); });
    ui::onSignal(Irparapgina1, &QAction::triggered, this, [this] { NumEdit1->setFocus(Qt::ShortcutFocusReason); });
    ui::onSignal(Zoom1, &QAction::triggered, this, [this] { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); });
    ui::onSignal(SalvaPdf1, &QAction::triggered, this, [this] { B_SalvaPdf->click(); });
    ui::onSignal(Sair1, &QAction::triggered, this, [this] { B_Sair->click(); });
    ui::onSignal(AdrockComboBox1, &QComboBox::activated, this, [this] { AdrockComboBox1Change(); });
    // Whenever the preview is rebuilt, the edit and the status line follow its current page.
    ui::onSignal(ppViewer1, &QPrintPreviewWidget::previewChanged, this, [this] {
        ppViewer1PageChange();
        ppViewer1StatusChange();
    });
    connect(ppViewer1, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        ui::guarded([&] {
            // Outside Execute report_ is null, so the page stays blank.
            if (!report_)
                return;
            QPainter painter(printer);
            report_->desenha(painter, *printer);
        });
    });
    NumEdit1->installEventFilter(this);
    retranslateUi();
}

TF_Preview::~TF_Preview() = default;

TF_Preview::DialogoImpressao& TF_Preview::dialogoImpressao()
{
    // One static function for all previews, returned by reference so a caller can replace it;
    // B_ImprimeClick treats an empty one as a cancel. The default shows QPrintDialog on the given
    // printer and is true only on accept.
    static DialogoImpressao f = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialogo(&printer, parent);
        dialogo.setObjectName(QStringLiteral("dlgImpressao"));
        return dialogo.exec() == QDialog::Accepted;
    };
    return f;
}

void TF_Preview::retranslateUi()
{
    setWindowTitle(tr("Visualização"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    B_Sair->setAccessibleName(tr("Sair"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    B_Imprime->setAccessibleName(tr("Imprime"));
    B_SalvaPdf->setText(tr("Salvar P&DF"));
    B_SalvaPdf->setToolTip(tr("Salvar o relatório em um arquivo PDF"));
    B_SalvaPdf->setAccessibleName(tr("Salvar PDF"));
    SpeedButton3->setToolTip(tr("Primeira página"));
    SpeedButton3->setAccessibleName(tr("Primeira página"));
    SpeedButton4->setToolTip(tr("Página anterior"));
    SpeedButton4->setAccessibleName(tr("Página anterior"));
    SpeedButton5->setToolTip(tr("Próxima página"));
    SpeedButton5->setAccessibleName(tr("Próxima página"));
    SpeedButton6->setToolTip(tr("Última página"));
    SpeedButton6->setAccessibleName(tr("Última página"));
    Label1->setText(tr("Paginação"));
    NumEdit1->setToolTip(tr("Ir para a página ..."));
    NumEdit1->setAccessibleName(tr("Paginação"));
    Label2->setText(tr("Zoom"));
    AdrockComboBox1->setToolTip(tr("Zoom"));
    AdrockComboBox1->setAccessibleName(tr("Zoom"));
    // Keeps the zoom choice across the rebuild. On the constructor's call the box is empty and
    // currentIndex is -1, hence the max with 0.
    const int atual = std::max(0, AdrockComboBox1->currentIndex());
    AdrockComboBox1->clear();
    // The order matters: AdrockComboBox1Change maps indexes 0 to 2 to zoom modes and 3 to 8 to the
    // percentages.
    AdrockComboBox1->addItems({tr("Largura da Página"), tr("Página Inteira"), tr("Tamanho Normal"), QStringLiteral("10%"),
                               QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                               QStringLiteral("150%")});
    AdrockComboBox1->setCurrentIndex(atual);
    Imprime1->setText(tr("Imprime"));
    Irparapgina1->setText(tr("Ir para página ..."));
    Zoom1->setText(tr("Zoom"));
    SalvaPdf1->setText(tr("Salvar PDF"));
    Sair1->setText(tr("Sair"));
}

void TF_Preview::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

int TF_Preview::Execute(impressao::Relatorio& report)
{
    report_ = &report;
    // Full page puts the painter's origin at the paper's corner, so the report's own page layout
    // sets the margins.
    printer_->setFullPage(true);
    printer_->setPageLayout(report.layoutPagina());
    printer_->setDocName(report.titulo());
    setWindowState(windowState() | Qt::WindowMaximized);
    // The report must outlive exec; report_ is cleared afterwards, so a late paint request draws
    // nothing.
    const int r = exec();
    report_ = nullptr;
    return r;
}

void TF_Preview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::guarded([this] { FormShow(); });
}

void TF_Preview::FormShow()
{
    // Reset on each show, so the focus below rebuilds the preview once for the new report.
    Executed = false;
    AdrockComboBox1->setCurrentIndex(0);
    // Focusing the edit sends FocusIn, which the event filter turns into NumEdit1Enter.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

int TF_Preview::paginaAtual() const
{
    return ppViewer1->currentPage();
}

int TF_Preview::paginas() const
{
    return ppViewer1->pageCount();
}

void TF_Preview::NumEdit1Enter()
{
    // Only the first focus after a show rebuilds the preview; later returns of focus, such as
    // after a zoom choice, do not.
    if (Executed)
        return;
    Executed = true;
    ppViewer1->updatePreview();
    ppViewer1PageChange();
    ppViewer1StatusChange();
}

void TF_Preview::NumEdit1Exit()
{
    // The edit's double value is truncated to a page number; irParaPagina clamps it.
    irParaPagina(int(NumEdit1->Value()));
}

void TF_Preview::irParaPagina(int pagina)
{
    // With no pages yet there is nothing to move to.
    if (paginas() <= 0)
        return;
    // For example 0 becomes page 1, and 12 with 10 pages becomes 10; the view then scrolls to that
    // page's top.
    pagina = std::clamp(pagina, 1, paginas());
    ppViewer1->setCurrentPage(pagina);
    rolaVertical(faixaDaPagina(pagina).topo);
    ppViewer1PageChange();
    ppViewer1StatusChange();
}

void TF_Preview::ppViewer1PageChange()
{
    // The edit is left alone only when it has focus and already shows the page, so its text is not
    // rewritten needlessly.
    if (!NumEdit1->hasFocus() || NumEdit1->Value() != paginaAtual())
        NumEdit1->setValue(paginaAtual());
}

void TF_Preview::ppViewer1StatusChange()
{
    // Shows current page and page count, or "..." while there are no pages.
    L_Status->setText(paginas() > 0 ? tr("Página %1 de %2").arg(paginaAtual()).arg(paginas()) : QStringLiteral("..."));
}

void TF_Preview::AdrockComboBox1Change()
{
    switch (AdrockComboBox1->currentIndex()) {
    case 0:
        ppViewer1->fitToWidth();
        break;
    case 1:
        ppViewer1->fitInView();
        break;
    case 2:
        ppViewer1->setZoomMode(QPrintPreviewWidget::CustomZoom);
        ppViewer1->setZoomFactor(1.0);
        break;
    default: {
        static const int percentuais[] = {10, 25, 50, 75, 100, 150};
        // Indexes 3 to 8 map to the table: index 5 gives i 2, 50%, factor 0.5. Index 2 and index 7
        // both end at factor 1.0.
        const int i = AdrockComboBox1->currentIndex() - 3;
        if (i >= 0 && i < 6) {
            ppViewer1->setZoomMode(QPrintPreviewWidget::CustomZoom);
            ppViewer1->setZoomFactor(percentuais[i] / 100.0);
        }
    }
    }
    // Focus returns to the edit so the keys scroll again; Executed is already set, so the preview
    // is not rebuilt.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::B_ImprimeClick()
{
    if (!report_)
        return;
    // A separate high-resolution printer takes the report's layout and name before the dialog,
    // which may change them; the preview's printer is not touched.
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(report_->layoutPagina());
    printer.setDocName(report_->titulo());
    if (!dialogoImpressao() || !dialogoImpressao()(printer, this))
        return;
    // The hourglass object lives until imprime returns.
    ui::Ampulheta ampulheta;
    impressao::imprime(*report_, printer);
}

void TF_Preview::B_SalvaPdfClick()
{
    if (!report_)
        return;
    QString nome = report_->titulo().trimmed();
    // Each run of characters other than word characters, hyphen and space becomes one "_":
    // "Vendas: Total" gives "Vendas_ Total". The result is only the suggested file name.
    nome.replace(QRegularExpression(QStringLiteral("[^\\w\\- ]+")), QStringLiteral("_"));
    const QString arquivo = ui::arquivoParaSalvar(this, QStringLiteral("dlgSalvaPdf"), tr("Salvar PDF"),
                                                  {tr("Documento PDF (*.pdf)")}, QStringLiteral("pdf"), nome);
    // Nothing is saved without a file name.
    if (arquivo.isEmpty())
        return;
    ui::Ampulheta ampulheta;
    impressao::salvaPdf(*report_, arquivo);
}

void TF_Preview::B_SairClick()
{
    close();
}

// --- scrolling in the page shown ---------------------------------------------------------------

TF_Preview::Faixa TF_Preview::faixaDaPagina(int pagina) const
{
    Faixa f;
    // The preview widget's own graphics view is found by type; without it or its scene a default
    // Faixa comes back.
    auto* view = ppViewer1->findChild<QGraphicsView*>();
    if (!view || !view->scene())
        return f;
    // the pages are the scene's top-level items, one under the other
    std::vector<QGraphicsItem*> paginasCena;
    for (QGraphicsItem* it : view->scene()->items())
        if (!it->parentItem())
            paginasCena.push_back(it);
    std::sort(paginasCena.begin(), paginasCena.end(),
              [](QGraphicsItem* a, QGraphicsItem* b) { return a->sceneBoundingRect().top() < b->sceneBoundingRect().top(); });
    // A page outside the scene's pages also gives a default Faixa.
    if (pagina < 1 || pagina > int(paginasCena.size()))
        return f;
    const QRectF r = paginasCena[size_t(pagina - 1)]->sceneBoundingRect();
    QScrollBar* bar = view->verticalScrollBar();
    // scroll position that puts scene point y at the viewport's top
    auto posicao = [&](double y) {
        // mapFromScene gives y in the viewport at the current scroll, so adding the bar's value
        // makes it absolute. With the bar at 200 and the page top shown 150 px down, the result is
        // 350.
        const int atual = bar->value();
        const int desloc = view->mapFromScene(QPointF(r.left(), y)).y();
        return atual + desloc;
    };
    f.topo = std::clamp(posicao(r.top()), bar->minimum(), bar->maximum());
    // fundo puts the page bottom at the viewport's bottom but never above topo, so a page shorter
    // than the viewport has fundo equal to topo.
    f.fundo = std::clamp(posicao(r.bottom()) - view->viewport()->height(), f.topo, bar->maximum());
    return f;
}

void TF_Preview::rolaVertical(int posicao)
{
    if (auto* view = ppViewer1->findChild<QGraphicsView*>())
        view->verticalScrollBar()->setValue(posicao);
}

bool TF_Preview::NumEdit1KeyDown(int key, Qt::KeyboardModifiers shift)
{
    auto* view = ppViewer1->findChild<QGraphicsView*>();
    if (!view)
        return false;
    QScrollBar* v = view->verticalScrollBar();
    QScrollBar* h = view->horizontalScrollBar();
    const int pagina = paginaAtual();
    const Faixa f = faixaDaPagina(pagina);
    // Ctrl alone: with Shift or Alt also held, Home and End act as if Ctrl were not pressed.
    const bool soCtrl = (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter goes to the typed page without leaving the edit.
        NumEdit1Exit();
        return true;
    case Qt::Key_PageUp:
        // Inside the page, PageUp moves up ten steps but not above its top. Once at the top, it
        // shows the previous page from its bottom.
        if (v->value() > f.topo) {
            v->setValue(std::max(f.topo, v->value() - 10 * v->singleStep()));
        } else {
            const int anterior = std::max(1, pagina - 1);
            ppViewer1->setCurrentPage(anterior);
            v->setValue(faixaDaPagina(anterior).fundo);
        }
        break;
    case Qt::Key_PageDown:
        // At or below the page's bottom, PageDown shows the next page from its top; on the last
        // page nothing moves. Otherwise it goes down ten steps, stopping at fundo.
        if (v->value() >= f.fundo) {
            if (pagina < paginas()) {
                ppViewer1->setCurrentPage(pagina + 1);
                v->setValue(faixaDaPagina(pagina + 1).topo);
            }
        } else {
            v->setValue(std::min(f.fundo, v->value() + 10 * v->singleStep()));
        }
        break;
    case Qt::Key_End:
        // Ctrl+End goes to the last page; End alone goes to the bottom of the current one.
        if (soCtrl)
            irParaPagina(paginas());
        else
            v->setValue(f.fundo);
        break;
    case Qt::Key_Home:
        if (soCtrl)
            irParaPagina(1);
        else
            v->setValue(f.topo);
        break;
    case Qt::Key_Left:
        h->setValue(h->value() - h->singleStep());
        break;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        break;
    case Qt::Key_Up:
        v->setValue(v->value() - v->singleStep());
        break;
    case Qt::Key_Down:
        v->setValue(v->value() + v->singleStep());
        break;
    default:
        // Any other key, such as a digit, is left for the edit itself.
        return false;
    }
    // After any handled key the edit and status line are brought in line with the page now shown.
    ppViewer1PageChange();
    ppViewer1StatusChange();
    return true;
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == NumEdit1) {
        // Focus in and out of the edit drive the preview rebuild and the jump to the typed page;
        // the event then still reaches the base handler.
        if (event->type() == QEvent::FocusIn)
            ui::guarded([this] { NumEdit1Enter(); });
        else if (event->type() == QEvent::FocusOut)
            ui::guarded([this] { NumEdit1Exit(); });
        else if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            bool tratada = false;
            ui::guarded([&] { tratada = NumEdit1KeyDown(k->key(), k->modifiers()); });
            // A handled key is consumed so the edit does not also act on it, for example by
            // stepping its value on Up or Down.
            if (tratada)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
