// The printer choice: what it shows for the current destination, choosing a queue or a path by
// keyboard, the refusals of an empty option, and Escape returning nothing.
#include "dialogs/EscolhaImpressora.h"
#include "platform/widgets/MessageBox.h"
#include "support/RodaModal.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using impressao::Destino;

// Lets a data column hold an optional destination, with an empty optional for "nothing saved".
Q_DECLARE_METATYPE(std::optional<Destino>)

namespace {

// Plays the CUPS queue list; the order matters, because keyboard moves and "the first queue" rows
// depend on it.
const QStringList kFilas{QStringLiteral("Epson_LX300"), QStringLiteral("HP_Balanca"), QStringLiteral("PDF")};

QString filaAtual(const TF_EscolhaImpressora& d)
{
    return d.lstFilas->currentItem() ? d.lstFilas->currentItem()->text() : QString();
}

} // namespace

class TestEscolhaImpressora : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void preselecao_data();
    void preselecao();
    void escolheFilaPeloTeclado();
    void escolheCaminhoPeloTeclado();
    void digitarCaminhoMarcaArquivo();
    void procurarPreencheCaminho();
    void opcaoVaziaRecusada_data();
    void opcaoVaziaRecusada();
    void escapeNaoEscolhe();
    void controlesNomeados();
    void listaAsFilasDoCups();
};

void TestEscolhaImpressora::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TestEscolhaImpressora::preselecao_data()
{
    QTest::addColumn<QStringList>("filas");
    QTest::addColumn<std::optional<Destino>>("atual");
    QTest::addColumn<bool>("fila");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<int>("itens");
    QTest::addColumn<QString>("foco");

    // Row rules: a saved queue missing from the list is added to it (4 items), and so is one saved
    // with no list at all (1 item). A saved path selects the file option with focus on the path
    // field. Nothing saved picks the first queue, or the file option when there are no queues.
    QTest::newRow("a listed queue") << kFilas << std::optional(Destino::fila("HP_Balanca")) << true << "HP_Balanca" << "" << 3 << "lstFilas";
    QTest::newRow("a queue CUPS does not list now is kept")
        << kFilas << std::optional(Destino::fila("Antiga")) << true << "Antiga" << "" << 4 << "lstFilas";
    QTest::newRow("a saved queue and no CUPS") << QStringList{} << std::optional(Destino::fila("Epson_LX300")) << true << "Epson_LX300" << ""
                                               << 1 << "lstFilas";
    QTest::newRow("a path") << kFilas << std::optional(Destino::caminho("/dev/usb/lp0")) << false << "" << "/dev/usb/lp0" << 3 << "edtCaminho";
    QTest::newRow("nothing saved: the first queue") << kFilas << std::optional<Destino>() << true << "Epson_LX300" << "" << 3 << "lstFilas";
    QTest::newRow("nothing saved and no queue: a path") << QStringList{} << std::optional<Destino>() << false << "" << "" << 0 << "edtCaminho";
}

void TestEscolhaImpressora::preselecao()
{
    QFETCH(QStringList, filas);
    QFETCH(std::optional<Destino>, atual);
    QFETCH(bool, fila);
    QFETCH(QString, item);
    QFETCH(QString, caminho);
    QFETCH(int, itens);
    QFETCH(QString, foco);

    ui::ScriptedMessages mensagens;
    TF_EscolhaImpressora d(filas, atual);
    QCOMPARE(d.windowTitle(), QStringLiteral("Impressora"));
    // The lambda runs while the dialog is up as a modal, so the checks see it shown and can close
    // it by keyboard.
    testui::rodaModal<TF_EscolhaImpressora>(d, [&](TF_EscolhaImpressora& dlg) {
        QCOMPARE(dlg.rbFila->isChecked(), fila);
        QCOMPARE(dlg.rbArquivo->isChecked(), !fila);
        QCOMPARE(filaAtual(dlg), item);
        QCOMPARE(dlg.edtCaminho->text(), caminho);
        QCOMPARE(dlg.lstFilas->count(), itens);
        // Focus is set once the dialog is shown, so the check retries until some widget holds it.
        QTRY_VERIFY(dlg.focusWidget());
        QCOMPARE(dlg.focusWidget()->objectName(), foco);
        // Enter takes what is shown (an empty path is refused below)
        if (fila || !caminho.isEmpty())
            QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(mensagens.texts(), QStringList{});
    // Only rows where Enter was pressed are checked for acceptance; the row with no queue and no
    // path is not.
    if (fila || !caminho.isEmpty()) {
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(d.destino() && *d.destino() == (fila ? Destino::fila(item) : Destino::caminho(caminho)));
    }
}

void TestEscolhaImpressora::escolheFilaPeloTeclado()
{
    ui::ScriptedMessages mensagens;
    // Starts from a path so that Alt+F has to switch options; the first queue then becomes
    // current.
    TF_EscolhaImpressora d(kFilas, Destino::caminho("/tmp/ticket.prn"));
    testui::rodaModal<TF_EscolhaImpressora>(d, [](TF_EscolhaImpressora& dlg) {
        // Alt+F picks the queue option and goes to the list; Down moves to the next queue
        QTest::keyClick(&dlg, Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(dlg.focusWidget(), dlg.lstFilas);
        QVERIFY(dlg.rbFila->isChecked());
        QCOMPARE(filaAtual(dlg), QStringLiteral("Epson_LX300"));
        QTest::keyClick(dlg.lstFilas, Qt::Key_Down);
        QCOMPARE(filaAtual(dlg), QStringLiteral("HP_Balanca"));
        QTest::keyClick(dlg.lstFilas, Qt::Key_Return);
    });
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(d.destino() && *d.destino() == Destino::fila("HP_Balanca"));
}

void TestEscolhaImpressora::escolheCaminhoPeloTeclado()
{
    ui::ScriptedMessages mensagens;
    TF_EscolhaImpressora d(kFilas, Destino::fila("PDF"));
    testui::rodaModal<TF_EscolhaImpressora>(d, [](TF_EscolhaImpressora& dlg) {
        QTest::keyClick(&dlg, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(dlg.focusWidget(), dlg.edtCaminho);
        QVERIFY(dlg.rbArquivo->isChecked());
        QTest::keyClicks(dlg.edtCaminho, QStringLiteral("/dev/usb/lp0"));
        // Enter on the keypad accepts the same as Return.
        QTest::keyClick(dlg.edtCaminho, Qt::Key_Enter, Qt::KeypadModifier);
    });
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(d.destino() && *d.destino() == Destino::caminho("/dev/usb/lp0"));
}

// Typing a path is choosing it, even with the focus brought there by Tab; picking a queue again
// is choosing the queue.
void TestEscolhaImpressora::digitarCaminhoMarcaArquivo()
{
    ui::ScriptedMessages mensagens;
    TF_EscolhaImpressora d(kFilas, Destino::fila("PDF"));
    testui::rodaModal<TF_EscolhaImpressora>(d, [](TF_EscolhaImpressora& dlg) {
        // Focus arrives as if by Tab, and typing alone is enough to switch the option to file.
        dlg.edtCaminho->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(dlg.edtCaminho, QStringLiteral("saida.prn"));
        QVERIFY(dlg.rbArquivo->isChecked());
        dlg.lstFilas->setFocus(Qt::TabFocusReason);
        // The list kept PDF (row 2) as current, so Up lands on HP_Balanca (row 1) and switches the
        // option back to queue.
        QTest::keyClick(dlg.lstFilas, Qt::Key_Up);
        QVERIFY(dlg.rbFila->isChecked());
        QCOMPARE(filaAtual(dlg), QStringLiteral("HP_Balanca"));
        dlg.edtCaminho->setFocus(Qt::TabFocusReason);
        // End and then "2" append to the text kept from before, which gives "saida.prn2" and
        // switches back to file.
        QTest::keyClick(dlg.edtCaminho, Qt::Key_End);
        QTest::keyClicks(dlg.edtCaminho, QStringLiteral("2"));
        QTest::keyClick(dlg.edtCaminho, Qt::Key_Return);
    });
    QVERIFY(d.destino() && *d.destino() == Destino::caminho("saida.prn2"));
}

// "..." offers a save dialog starting at the typed path; what it returns becomes the path.
void TestEscolhaImpressora::procurarPreencheCaminho()
{
    ui::ScriptedMessages mensagens;
    QTemporaryDir dir;
    const QString escolhido = dir.filePath(QStringLiteral("ticket.prn"));
    TF_EscolhaImpressora d(kFilas, Destino::fila("PDF"));
    testui::rodaModal<TF_EscolhaImpressora>(d, [&](TF_EscolhaImpressora& dlg) {
        QString inicial;
        // Matches the next window by no particular name; the handler checks that it got a
        // QFileDialog.
        ui::WhenShown arquivo(QString(), [&](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            QVERIFY(fd);
            inicial = fd->directory().absolutePath();
            fd->selectFile(escolhido);
            static_cast<QDialog*>(fd)->accept(); // QFileDialog::accept, which checks the name
        });
        // The trailing slash makes the typed path a folder, and the file dialog has to open on
        // that folder itself.
        dlg.edtCaminho->setText(dir.path() + QStringLiteral("/"));
        dlg.btnProcurar->click();
        QVERIFY(arquivo.fired());
        QCOMPARE(inicial, dir.path());
        QCOMPARE(dlg.edtCaminho->text(), escolhido);
        QVERIFY(dlg.rbArquivo->isChecked());
        QCOMPARE(dlg.focusWidget(), dlg.edtCaminho);
        dlg.btnOk->click();
    });
    QVERIFY(d.destino() && *d.destino() == Destino::caminho(escolhido));
}

void TestEscolhaImpressora::opcaoVaziaRecusada_data()
{
    QTest::addColumn<QStringList>("filas");
    QTest::addColumn<bool>("fila");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");

    QTest::newRow("no path") << kFilas << false << "Informe o arquivo ou dispositivo." << "edtCaminho";
    QTest::newRow("no queue to pick") << QStringList{} << true << "Escolha uma fila de impressão." << "lstFilas";
}

void TestEscolhaImpressora::opcaoVaziaRecusada()
{
    QFETCH(QStringList, filas);
    QFETCH(bool, fila);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    ui::ScriptedMessages mensagens;
    // A path of two spaces counts as empty, so the file option is refused just as with no text.
    TF_EscolhaImpressora d(filas, Destino::caminho("  "));
    testui::rodaModal<TF_EscolhaImpressora>(d, [&](TF_EscolhaImpressora& dlg) {
        (fila ? dlg.rbFila : dlg.rbArquivo)->click();
        dlg.btnOk->click();
        // One message only, the dialog stays open, and focus goes to the control that was left
        // empty.
        QCOMPARE(mensagens.texts(), QStringList{mensagem});
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.focusWidget()->objectName(), foco);
    });
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(!d.destino());
}

void TestEscolhaImpressora::escapeNaoEscolhe()
{
    ui::ScriptedMessages mensagens;
    TF_EscolhaImpressora d(kFilas, Destino::fila("PDF"));
    bool fechou = false;
    testui::rodaModal<TF_EscolhaImpressora>(d, [&](TF_EscolhaImpressora& dlg) {
        // The Down key changes the current queue, but Escape still leaves destino() empty.
        QTest::keyClick(dlg.lstFilas, Qt::Key_Down); // a change, then given up
        QTest::keyClick(dlg.lstFilas, Qt::Key_Escape);
        fechou = !dlg.isVisible();
    });
    QVERIFY(fechou);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(!d.destino());
}

void TestEscolhaImpressora::controlesNomeados()
{
    TF_EscolhaImpressora d(kFilas, std::nullopt);
    const QList<QWidget*> controles{d.rbFila, d.lstFilas, d.rbArquivo, d.edtCaminho, d.btnProcurar, d.btnOk, d.B_Sair};
    for (QWidget* w : controles) {
        const auto* botao = qobject_cast<QAbstractButton*>(w);
        // Each control needs a name, taken from its accessible name or else from its button text
        // with the '&' mnemonic marker removed.
        const QString nome = !w->accessibleName().isEmpty() ? w->accessibleName() : botao ? botao->text().remove('&') : QString();
        QVERIFY2(!nome.isEmpty(), qPrintable(w->objectName()));
    }
    QCOMPARE(d.lstFilas->accessibleName(), QStringLiteral("Filas de impressão"));
    QCOMPARE(d.edtCaminho->accessibleName(), QStringLiteral("Caminho do arquivo ou dispositivo"));
}

// The ready-made call lists the queues lpstat gives (a stand-in first on PATH) and returns the
// choice.
void TestEscolhaImpressora::listaAsFilasDoCups()
{
    ui::ScriptedMessages mensagens;
    QTemporaryDir dir;
    // A shell script named lpstat that prints two queues is put first on PATH, so the dialog lists
    // exactly those; PATH is restored right after the call.
    QFile lpstat(dir.filePath(QStringLiteral("lpstat")));
    QVERIFY(lpstat.open(QIODevice::WriteOnly));
    lpstat.write("#!/bin/sh\nprintf 'Epson\\nTicket\\n'\n");
    lpstat.close();
    lpstat.setPermissions(lpstat.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()) + ":" + path);

    QStringList mostradas;
    // Matched by object name, so the cast to the dialog type is made without a check.
    ui::WhenShown quando(QStringLiteral("F_EscolhaImpressora"), [&](QWidget* w) {
        auto* d = static_cast<TF_EscolhaImpressora*>(w);
        for (int i = 0; i < d->lstFilas->count(); ++i)
            mostradas << d->lstFilas->item(i)->text();
        // Row 1 is "Ticket", the queue the result has to name.
        d->lstFilas->setCurrentRow(1);
        d->btnOk->click();
    });
    // The saved destination is a path, not a queue, so no extra queue is added and the list holds
    // only what lpstat printed.
    const std::optional<Destino> escolhido = escolheImpressora(nullptr, Destino::caminho("/tmp/x.prn"));
    qputenv("PATH", path);
    QVERIFY(quando.fired());
    QCOMPARE(mostradas, (QStringList{"Epson", "Ticket"}));
    QVERIFY(escolhido && *escolhido == Destino::fila("Ticket"));
}

QTEST_MAIN(TestEscolhaImpressora)
#include "tst_escolhaimpressora.moc"
