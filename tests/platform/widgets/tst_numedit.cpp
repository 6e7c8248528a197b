// The numeric edit as a widget (Brazilian settings): the fixed text while focused and the grouped
// painting while not, keys typed through the rules, Backspace, mouse clicks, the range check that
// keeps the focus, and the value read and written through the text.
#include "platform/widgets/NumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

class NumEditContado : public TNumEdit {
public:
    using TNumEdit::TNumEdit;
    int bips = 0;

protected:
    void bip() override { ++bips; }
};

// Sends a key that types `texto` (QTest builds the text from the key only for plain ASCII keys).
void tecla(QWidget* w, Qt::Key key, const QString& texto, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mod, texto);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mod, texto);
    QApplication::sendEvent(w, &release);
}

} // namespace

class TestNumEdit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void valorPeloTexto();
    void exibicaoSemFoco_data();
    void exibicaoSemFoco();
    void pinturaSemFocoMostraOAgrupado_data();
    void pinturaSemFocoMostraOAgrupado();
    void focoEntraReescreveESeleciona();
    void digitacao();
    void pontoViraVirgula();
    void backspaceApagaSoOAnterior();
    void teclaRecusadaBipa();
    void menosAlternaOSinal();
    void recortarEColar();
    void cliques();
    void faixa_data();
    void faixa();
    void foraDaFaixaChamaOEvento();
    void janelaQueSaiNaoConfere();
    void duasForaDaFaixa();
    void decimaisReescrevem();

private:
    QWidget* janela_ = nullptr;
    NumEditContado* edit_ = nullptr;
    QLineEdit* outro_ = nullptr;
};

void TestNumEdit::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TestNumEdit::init()
{
    janela_ = new QWidget;
    auto* l = new QVBoxLayout(janela_);
    edit_ = new NumEditContado(janela_);
    edit_->setObjectName(QStringLiteral("NumEdit1"));
    outro_ = new QLineEdit(janela_);
    l->addWidget(edit_);
    l->addWidget(outro_);
    janela_->show();
    janela_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(janela_));
    outro_->setFocus(Qt::OtherFocusReason);
    QVERIFY(outro_->hasFocus());
}

void TestNumEdit::cleanup()
{
    delete janela_;
    janela_ = nullptr;
}

void TestNumEdit::valorPeloTexto()
{
    QCOMPARE(edit_->Decimals(), 2);
    QVERIFY(edit_->ShowSeparator());
    QCOMPARE(edit_->Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    edit_->setValue(-1234.567);
    QCOMPARE(edit_->text(), QStringLiteral("-1234,57"));
    QCOMPARE(edit_->Value(), -1234.57);
    edit_->setText(QStringLiteral("1.234,5"));
    QCOMPARE(edit_->Value(), 1234.5);
    // a control still showing its own name reads 0 (its name would read 1)
    edit_->setText(QStringLiteral("NumEdit1"));
    QCOMPARE(edit_->Value(), 0.0);
}

void TestNumEdit::exibicaoSemFoco_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("decimais");
    QTest::addColumn<bool>("separador");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("exibido");

    QTest::newRow("separators shown") << 1234567.5 << 2 << true << "1234567,50" << "1.234.567,50";
    QTest::newRow("separators off") << 1234567.5 << 2 << false << "1234567,50" << "1234567,50";
    QTest::newRow("no decimals (the preview's page number)") << 1234.0 << 0 << true << "1234" << "1.234";
    QTest::newRow("negative") << -9876.25 << 1 << true << "-9876,3" << "-9.876,3";
}

void TestNumEdit::exibicaoSemFoco()
{
    QFETCH(double, valor);
    QFETCH(int, decimais);
    QFETCH(bool, separador);
    QFETCH(QString, texto);
    QFETCH(QString, exibido);
    edit_->setDecimals(decimais);
    edit_->setShowSeparator(separador);
    edit_->setValue(valor);
    QCOMPARE(edit_->text(), texto);
    QCOMPARE(edit_->textoExibido(), exibido);
}

// Unfocused, the control looks like a line edit holding the grouped text.
void TestNumEdit::pinturaSemFocoMostraOAgrupado_data()
{
    QTest::addColumn<int>("alinhamento");
    QTest::addColumn<bool>("habilitado");

    QTest::newRow("right") << int(Qt::AlignRight) << true;
    QTest::newRow("left") << int(Qt::AlignLeft) << true;
    QTest::newRow("centre") << int(Qt::AlignHCenter) << true;
    QTest::newRow("disabled") << int(Qt::AlignRight) << false;
}

void TestNumEdit::pinturaSemFocoMostraOAgrupado()
{
    QFETCH(int, alinhamento);
    QFETCH(bool, habilitado);
    const Qt::Alignment a = Qt::Alignment(alinhamento) | Qt::AlignVCenter;
    edit_->setValue(1234567.5);
    edit_->setAlignment(a);
    edit_->setEnabled(habilitado);
    QLineEdit referencia(janela_);
    QLineEdit semSeparador(janela_);
    for (QLineEdit* l : {&referencia, &semSeparador}) {
        l->setGeometry(edit_->geometry());
        l->setAlignment(a);
        l->setEnabled(habilitado);
    }
    referencia.setText(QStringLiteral("1.234.567,50"));
    semSeparador.setText(edit_->text());
    const QImage pintado = edit_->grab().toImage();
    QCOMPARE(pintado, referencia.grab().toImage());
    QVERIFY(pintado != semSeparador.grab().toImage());
}

void TestNumEdit::focoEntraReescreveESeleciona()
{
    edit_->setText(QStringLiteral("1.234,5"));
    edit_->setFocus(Qt::TabFocusReason);
    QVERIFY(edit_->hasFocus());
    QCOMPARE(edit_->text(), QStringLiteral("1234,50"));
    QCOMPARE(edit_->selectedText(), edit_->text());
    // while focused the control paints as the line edit it is (no separators)
    QCOMPARE(edit_->textoExibido(), QStringLiteral("1.234,50"));
    QLineEdit referencia(janela_);
    referencia.setGeometry(edit_->geometry());
    referencia.setAlignment(edit_->alignment());
    referencia.setText(QStringLiteral("1.234,50"));
    QVERIFY(edit_->grab().toImage() != referencia.grab().toImage());
    // setValue while focused selects the new text
    edit_->setCursorPosition(1);
    edit_->setValue(7);
    QCOMPARE(edit_->text(), QStringLiteral("7,00"));
    QCOMPARE(edit_->selectedText(), QStringLiteral("7,00"));
}

void TestNumEdit::digitacao()
{
    edit_->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit_, QStringLiteral("12,5"));
    QCOMPARE(edit_->text(), QStringLiteral("12,5"));
    QCOMPARE(edit_->Value(), 12.5);
    QTest::keyClick(edit_, Qt::Key_7);
    QTest::keyClick(edit_, Qt::Key_8); // past the decimals, caret at the end
    QCOMPARE(edit_->text(), QStringLiteral("12,57"));
    QCOMPARE(edit_->bips, 1);
    QTest::keyClick(edit_, Qt::Key_A);
    QCOMPARE(edit_->bips, 2);
    // Ctrl+Z is one of the control characters the rules refuse
    QTest::keyClick(edit_, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit_->bips, 3);
    QCOMPARE(edit_->text(), QStringLiteral("12,57"));
    // leaving keeps what was typed; the painting groups it
    outro_->setFocus(Qt::TabFocusReason);
    QVERIFY(outro_->hasFocus());
    QCOMPARE(edit_->text(), QStringLiteral("12,57"));
}

void TestNumEdit::pontoViraVirgula()
{
    edit_->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit_, Qt::Key_3);
    tecla(edit_, Qt::Key_Period, QStringLiteral("."));
    QCOMPARE(edit_->text(), QStringLiteral("3,"));
    // the keypad's decimal key too
    edit_->selectAll();
    tecla(edit_, Qt::Key_Period, QStringLiteral("."), Qt::KeypadModifier);
    QCOMPARE(edit_->text(), QStringLiteral(","));
    QCOMPARE(edit_->bips, 0);
}

void TestNumEdit::backspaceApagaSoOAnterior()
{
    edit_->setText(QStringLiteral("1,23"));
    edit_->setFocus(Qt::TabFocusReason);
    edit_->setCursorPosition(3);
    QTest::keyClick(edit_, Qt::Key_Backspace);
    QCOMPARE(edit_->text(), QStringLiteral("1,3"));
    QCOMPARE(edit_->cursorPosition(), 2);
    // Delete and the arrows go to the line edit as well
    QTest::keyClick(edit_, Qt::Key_Left);
    QTest::keyClick(edit_, Qt::Key_Delete);
    QCOMPARE(edit_->text(), QStringLiteral("13"));
    QCOMPARE(edit_->bips, 0);
}

void TestNumEdit::teclaRecusadaBipa()
{
    edit_->setText(QStringLiteral("-5"));
    edit_->setFocus(Qt::TabFocusReason);
    edit_->setCursorPosition(0);
    QTest::keyClick(edit_, Qt::Key_1); // in front of the minus
    QTest::keyClick(edit_, Qt::Key_Backspace);
    QCOMPARE(edit_->text(), QStringLiteral("-5,00"));
    QCOMPARE(edit_->bips, 2);
    edit_->setDecimals(0);
    edit_->setCursorPosition(1);
    tecla(edit_, Qt::Key_Comma, QStringLiteral(","));
    QCOMPARE(edit_->text(), QStringLiteral("-5"));
    QCOMPARE(edit_->bips, 3);
}

void TestNumEdit::menosAlternaOSinal()
{
    edit_->setText(QStringLiteral("12,50"));
    edit_->setFocus(Qt::TabFocusReason);
    edit_->setCursorPosition(2);
    QTest::keyClick(edit_, Qt::Key_Minus);
    QCOMPARE(edit_->text(), QStringLiteral("-12,50"));
    QCOMPARE(edit_->cursorPosition(), 3);
    QTest::keyClick(edit_, Qt::Key_Minus);
    QCOMPARE(edit_->text(), QStringLiteral("12,50"));
    QCOMPARE(edit_->cursorPosition(), 2);
    // a second separator moves the caret behind the first one
    edit_->setCursorPosition(0);
    tecla(edit_, Qt::Key_Comma, QStringLiteral(","));
    QCOMPARE(edit_->text(), QStringLiteral("12,50"));
    QCOMPARE(edit_->cursorPosition(), 3);
    QCOMPARE(edit_->bips, 0);
}

void TestNumEdit::recortarEColar()
{
    edit_->setText(QStringLiteral("4,25"));
    edit_->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit_, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(edit_->text(), QString());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("4,25"));
    QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit_->text(), QStringLiteral("4,25"));
    QCOMPARE(edit_->bips, 0);
}

void TestNumEdit::cliques()
{
    edit_->setValue(321);
    const QPoint meio = edit_->rect().center();
    // the click that gives the focus selects all
    QTest::mouseClick(edit_, Qt::LeftButton, Qt::NoModifier, meio);
    QVERIFY(edit_->hasFocus());
    QCOMPARE(edit_->selectedText(), QStringLiteral("321,00"));
    // a click while focused places the caret
    QTest::mouseClick(edit_, Qt::LeftButton, Qt::NoModifier, meio);
    QVERIFY(!edit_->hasSelectedText());
}

void TestNumEdit::faixa_data()
{
    QTest::addColumn<double>("minimo");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<double>("valor");
    QTest::addColumn<bool>("sai");

    QTest::newRow("no range") << 0.0 << 0.0 << -5000.0 << true;
    QTest::newRow("inside") << 1.0 << 10.0 << 5.0 << true;
    QTest::newRow("on the lower bound") << 1.0 << 10.0 << 1.0 << true;
    QTest::newRow("on the upper bound") << 1.0 << 10.0 << 10.0 << true;
    QTest::newRow("below") << 1.0 << 10.0 << 0.99 << false;
    QTest::newRow("above") << 1.0 << 10.0 << 10.01 << false;
    QTest::newRow("minimum 10 and maximum 0: nothing is in range") << 10.0 << 0.0 << 5.0 << false;
    QTest::newRow("maximum 0 alone is a range") << 0.0 << 0.0 << 0.0 << true;
    QTest::newRow("negative range") << -10.0 << -1.0 << 0.0 << false;
}

void TestNumEdit::faixa()
{
    QFETCH(double, minimo);
    QFETCH(double, maximo);
    QFETCH(double, valor);
    QFETCH(bool, sai);
    edit_->setMinValue(minimo);
    edit_->setMaxValue(maximo);
    edit_->setValue(valor);
    edit_->setFocus(Qt::TabFocusReason);
    edit_->setCursorPosition(1);
    QTest::keyClick(edit_, Qt::Key_Tab);
    if (sai) {
        QTest::qWait(20);
        QVERIFY(outro_->hasFocus());
        QCOMPARE(edit_->bips, 0);
    } else {
        QTRY_VERIFY(edit_->hasFocus());
        QCOMPARE(QApplication::focusWidget(), edit_);
        QCOMPARE(edit_->selectedText(), edit_->text());
        QCOMPARE(edit_->bips, 1);
        // a click on the other control does not keep the focus there either
        QTest::mouseClick(outro_, Qt::LeftButton);
        QTRY_VERIFY(edit_->hasFocus());
        QCOMPARE(edit_->bips, 2);
        QTest::qWait(20);
        QVERIFY(edit_->hasFocus());
    }
}

void TestNumEdit::foraDaFaixaChamaOEvento()
{
    QList<TNumEdit*> chamadas;
    edit_->OnOutOfRange = [&](TNumEdit* sender) { chamadas << sender; };
    edit_->setMinValue(1);
    edit_->setMaxValue(2);
    edit_->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit_, QStringLiteral("3"));
    outro_->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(edit_->hasFocus());
    QCOMPARE(chamadas, QList<TNumEdit*>{edit_});
    QCOMPARE(edit_->bips, 0); // the event instead of the beep
    // once corrected, the focus leaves
    QTest::keyClicks(edit_, QStringLiteral("2"));
    outro_->setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    QVERIFY(outro_->hasFocus());
    QCOMPARE(chamadas.size(), 1);
}

// Another window taking the focus is no exit from the control: nothing is checked, and back in
// the window the text is as it was.
void TestNumEdit::janelaQueSaiNaoConfere()
{
    edit_->setMinValue(1);
    edit_->setMaxValue(2);
    edit_->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit_, QStringLiteral("9,"));
    QWidget outra;
    outra.show();
    outra.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&outra));
    QCOMPARE(edit_->bips, 0);
    janela_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(janela_));
    QVERIFY(edit_->hasFocus());
    QCOMPARE(edit_->text(), QStringLiteral("9,"));
    QCOMPARE(edit_->bips, 0);
}

// Leaving one out-of-range edit for another: the focus goes back to the first, and the second,
// only passed through, checks nothing (no ping-pong between the two).
void TestNumEdit::duasForaDaFaixa()
{
    auto* segundo = new NumEditContado(janela_);
    janela_->layout()->addWidget(segundo);
    segundo->show();
    for (TNumEdit* e : {static_cast<TNumEdit*>(edit_), static_cast<TNumEdit*>(segundo)}) {
        e->setMinValue(10);
        e->setMaxValue(20);
    }
    edit_->setFocus(Qt::TabFocusReason);
    segundo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(edit_->hasFocus());
    QTest::qWait(50);
    QVERIFY(edit_->hasFocus());
    QCOMPARE(edit_->bips, 1);
    QCOMPARE(segundo->bips, 0);
}

void TestNumEdit::decimaisReescrevem()
{
    edit_->setValue(1.5);
    edit_->setDecimals(0);
    QCOMPARE(edit_->text(), QStringLiteral("2"));
    edit_->setDecimals(3);
    QCOMPARE(edit_->text(), QStringLiteral("2,000"));
}

QTEST_MAIN(TestNumEdit)
#include "tst_numedit.moc"
