/*
 * Builds the printer-choice dialog in code and keeps the choice in destino_. The constructor lays
 * out the queue option with its list and the path option with its edit and browse button,
 * preselects from the current destination, and wires the controls so that picking or typing
 * selects the matching option. btnOkClick checks the chosen option and accepts, and
 * btnProcurarClick fills the path from a save dialog. escolheImpressora lists the CUPS queues
 * before showing the dialog modally.
 */
#include "dialogs/EscolhaImpressora.h"

#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/SemTravar.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using impressao::Destino;

TF_EscolhaImpressora::TF_EscolhaImpressora(const QStringList& filas, const std::optional<Destino>& atual, QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_EscolhaImpressora"));
    resize(420, 320);
    btnOk = criaBotaoBarra(ToolBar1, QStringLiteral("btnOk"), QString(), style()->standardIcon(QStyle::SP_DialogOkButton),
                           acaoDe(ToolBar1, B_Sair));
    // The OK button takes the Sair button's tool-button style so the two match on the tool bar.
    btnOk->setToolButtonStyle(B_Sair->toolButtonStyle());
    // Enter confirms wherever the focus is (a shortcut comes before the window's Enter-as-Tab)
    Ok1 = new QAction(this);
    Ok1->setObjectName(QStringLiteral("Ok1"));
    Ok1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // With window context the shortcut fires from any child of this window, including the list and
    // the path edit.
    Ok1->setShortcutContext(Qt::WindowShortcut);
    addAction(Ok1);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 8, 8, 8);
    rbFila = new QRadioButton(corpo());
    rbFila->setObjectName(QStringLiteral("rbFila"));
    layout->addWidget(rbFila);
    lstFilas = new QListWidget(corpo());
    lstFilas->setObjectName(QStringLiteral("lstFilas"));
    lstFilas->addItems(filas);
    layout->addWidget(lstFilas);
    rbArquivo = new QRadioButton(corpo());
    rbArquivo->setObjectName(QStringLiteral("rbArquivo"));
    layout->addWidget(rbArquivo);
    auto* linhaCaminho = new QHBoxLayout;
    edtCaminho = new QLineEdit(corpo());
    edtCaminho->setObjectName(QStringLiteral("edtCaminho"));
    linhaCaminho->addWidget(edtCaminho);
    btnProcurar = new QToolButton(corpo());
    btnProcurar->setObjectName(QStringLiteral("btnProcurar"));
    btnProcurar->setText(QStringLiteral("..."));
    // StrongFocus lets the browse button be reached with Tab as well as by a click.
    btnProcurar->setFocusPolicy(Qt::StrongFocus);
    linhaCaminho->addWidget(btnProcurar);
    layout->addLayout(linhaCaminho);

    // the current destination; a saved queue CUPS does not list now stays on the list
    if (atual && atual->tipo == Destino::Tipo::Fila) {
        // Example: a current queue "lp2" missing from the CUPS answer is appended, searched for
        // again and made current.
        auto achados = lstFilas->findItems(atual->nome, Qt::MatchExactly);
        if (achados.isEmpty()) {
            lstFilas->addItem(atual->nome);
            achados = lstFilas->findItems(atual->nome, Qt::MatchExactly);
        }
        lstFilas->setCurrentItem(achados.first());
        rbFila->setChecked(true);
    } else if (atual) {
        edtCaminho->setText(atual->nome);
        rbArquivo->setChecked(true);
    } else if (lstFilas->count() > 0) {
        // Without a current destination the first queue is preselected. With no queues at all,
        // only the path option is checked.
        lstFilas->setCurrentRow(0);
        rbFila->setChecked(true);
    } else {
        rbArquivo->setChecked(true);
    }

    // A null item, as when the list loses its current item, leaves the options alone.
    ui::onSignal(lstFilas, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            rbFila->setChecked(true);
    });
    ui::onSignal(lstFilas, &QListWidget::itemDoubleClicked, this, [this] { btnOkClick(); });
    ui::onSignal(edtCaminho, &QLineEdit::textEdited, this, [this] { rbArquivo->setChecked(true); });
    // Choosing the queue option selects the first queue when none is current, so OK then has a
    // queue to use.
    ui::onSignal(rbFila, &QRadioButton::clicked, this, [this] {
        if (!lstFilas->currentItem() && lstFilas->count() > 0)
            lstFilas->setCurrentRow(0);
        lstFilas->setFocus(Qt::OtherFocusReason);
    });
    ui::onSignal(rbArquivo, &QRadioButton::clicked, this, [this] { edtCaminho->setFocus(Qt::OtherFocusReason); });
    ui::onSignal(btnProcurar, &QToolButton::clicked, this, [this] { btnProcurarClick(); });
    ui::onSignal(btnOk, &QToolButton::clicked, this, [this] { btnOkClick(); });
    ui::onSignal(Ok1, &QAction::triggered, this, [this] { btnOkClick(); });
    TF_EscolhaImpressora::retranslateUi();
}

void TF_EscolhaImpressora::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Impressora"));
    btnOk->setText(tr("&Ok"));
    btnOk->setToolTip(tr("Confirma a impressora escolhida"));
    btnOk->setAccessibleName(tr("Ok"));
    B_Sair->setAccessibleName(tr("Sair"));
    rbFila->setText(tr("&Fila de impressão"));
    lstFilas->setAccessibleName(tr("Filas de impressão"));
    rbArquivo->setText(tr("&Arquivo ou dispositivo"));
    edtCaminho->setAccessibleName(tr("Caminho do arquivo ou dispositivo"));
    btnProcurar->setToolTip(tr("Procurar arquivo"));
    btnProcurar->setAccessibleName(tr("Procurar arquivo"));
}

void TF_EscolhaImpressora::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    // Focus is placed after the base show handler, on the control of whichever option is checked.
    ui::guarded([this] {
        if (rbFila->isChecked())
            lstFilas->setFocus(Qt::OtherFocusReason);
        else
            edtCaminho->setFocus(Qt::OtherFocusReason);
    });
}

void TF_EscolhaImpressora::btnOkClick()
{
    if (rbFila->isChecked()) {
        QListWidgetItem* item = lstFilas->currentItem();
        if (!item) {
            ui::message(tr("Escolha uma fila de impressão."), ui::Icon::Warning, ui::Button::Ok);
            lstFilas->setFocus(Qt::OtherFocusReason);
            return;
        }
        // destino_ is set only on these two paths, just before accept. A refused OK leaves the
        // dialog open and destino_ unchanged.
        destino_ = Destino::fila(item->text());
    } else {
        // The path is trimmed, so one made only of blanks counts as empty.
        const QString caminho = edtCaminho->text().trimmed();
        if (caminho.isEmpty()) {
            ui::message(tr("Informe o arquivo ou dispositivo."), ui::Icon::Warning, ui::Button::Ok);
            edtCaminho->setFocus(Qt::OtherFocusReason);
            return;
        }
        destino_ = Destino::caminho(caminho);
    }
    accept();
}

void TF_EscolhaImpressora::btnProcurarClick()
{
    // a device such as /dev/usb/lp0 exists already: no question about replacing it
    const QString caminho = QFileDialog::getSaveFileName(this, tr("Arquivo ou dispositivo"), edtCaminho->text(), QString(), nullptr,
                                                         QFileDialog::DontConfirmOverwrite);
    // An empty result means the save dialog was cancelled, and the edit keeps its text.
    if (caminho.isEmpty())
        return;
    edtCaminho->setText(caminho);
    rbArquivo->setChecked(true);
    edtCaminho->setFocus(Qt::OtherFocusReason);
}

std::optional<Destino> escolheImpressora(QWidget* parent, const std::optional<Destino>& atual)
{
    QStringList filas;
    // The queue list is filled before the dialog exists, so the constructor receives the complete
    // list.
    ui::semTravar(parent, TF_EscolhaImpressora::tr("Procurando as impressoras..."), [&filas] { filas = impressao::filasCups(); });
    TF_EscolhaImpressora dialogo(filas, atual, parent);
    // Any result other than Accepted, such as Escape or Sair, returns nothing.
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.destino();
}
